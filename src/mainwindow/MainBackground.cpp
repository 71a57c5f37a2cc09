// The main window's own surface: the toolbar band behind the toolbar (the
// window has no title-bar look of its own there), the frame lines above and
// below the pages, the accent colour the controls ask for, and moving the
// window by dragging the band.

#include "mainwindow/Main.h"

#include "mainwindow/ListPagePart.h"

#include "app/KtColor.h"
#include "app/KtModule.h"
#include "app/KtModuleServices.h"
#include "controls/WindowControls.h"
#include "filing/EntryFormPart.h"
#include "mainwindow/ToolbarPart.h"

#include <QEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

namespace {

// Routes the content widget's paint and pointer events to the window.
class SurfaceFilter : public QObject
{
public:
    explicit SurfaceFilter(Main *window) : QObject(window), m_window(window) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *content = static_cast<QWidget *>(watched);
        switch (event->type()) {
        case QEvent::Paint: {
            // The content draws nothing itself: the band goes under the
            // controls, which paint after it.
            QPainter g(content);
            m_window->Event_Paint(g, content->width());
            return false;
        }
        case QEvent::MouseMove: {
            const auto *e = static_cast<QMouseEvent *>(event);
            if (e->buttons() == Qt::NoButton)
                m_window->Event_MouseMove(int(e->position().x()), int(e->position().y()));
            return false;
        }
        case QEvent::MouseButtonPress: {
            const auto *e = static_cast<QMouseEvent *>(event);
            if (e->button() != Qt::LeftButton)
                return false;
            m_window->Event_MouseMove(int(e->position().x()), int(e->position().y()));
            QWindow *handle = m_window->windowHandle();
            // The window system moves the window while the button is held.
            if (m_window->MovableBackground && handle && handle->startSystemMove())
                return true;
            return false;
        }
        default:
            return false;
        }
    }

private:
    Main *m_window;
};

} // namespace

void Main::SubBackgroundOpen()
{
    QWidget *content = centralWidget();
    if (!content)
        return;
    content->setMouseTracking(true);
    content->installEventFilter(new SurfaceFilter(this));
    // The accent colour follows the application to the front and behind
    // (after the application object has noted it).
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this]() {
        SubAccentColor();
        update();
    });
    SubAccentColor();
}

void Main::Event_Paint(QPainter &g, int width)
{
    const QRect separator = m_listPage->separatorFrame();
    const int band = separator.y();
    // The band, in the header colours, or before the newer look the band
    // picture while in front and a flat grey behind.
    const QRect area(0, 0, width, band);
    if (KtColor::KtBigSur()) {
        g.fillRect(area, KtModule::AppActive ? KtColor::KtheaderColor() : KtColor::KtheaderDisabledColor());
    } else if (!KtModule::AppActive) {
        g.fillRect(area, KtColor::grey(KtColor::KtdarkMode() ? 46 : 246));
    } else if (!KtModule::PicToolBkg.isNull()) {
        g.drawImage(area, KtModule::PicToolBkg);
    } else {
        g.fillRect(area, KtColor::KtheaderColor());
    }
    // The last row of the band and the first row of the bottom bar.
    g.setPen(KtColor::KtpanelFrameColor());
    g.drawLine(0, band - 1, width, band - 1);
    const int bottom = separator.y() + separator.height();
    g.drawLine(0, bottom, width, bottom);
}

void Main::Event_MouseMove(int x, int y)
{
    Q_UNUSED(x);
    // Over a toolbar button or the search field the window does not move.
    MoveByBackground(KtModule::enableMove && y < m_listPage->separatorFrame().y());
}

// A press on the background: a context click in the band offers the
// toolbar's label modes.
void Main::mousePressEvent(QMouseEvent *event)
{
    const QPoint at = centralWidget() ? centralWidget()->mapFrom(this, event->position().toPoint())
                                      : event->position().toPoint();
    m_toolbar->Event_MouseDown(at.x(), at.y(), event->button() == Qt::RightButton, event->globalPosition().toPoint());
    QMainWindow::mousePressEvent(event);
}

void Main::SubAccentColor()
{
    myAccentColor = KtModule::AppActive ? KtColor::KtaccentColor() : KtColor::KtdisabledControlColor();
    m_entryForm->followDesktopColours();
}
