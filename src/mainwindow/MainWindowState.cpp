// The main window's own state: the movable background, the cover that dims
// the window while a dialog shows, and the pause of Escape and Space after a
// page change.

#include "mainwindow/Main.h"

#include "app/KtColor.h"
#include "app/KtModuleServices.h"
#include "controls/ControlCanvas.h"
#include "platform/ModeTimer.h"

#include <QChildEvent>
#include <QEvent>
#include <QPointer>
#include <QStackedWidget>

#include <algorithm>

namespace {

// Keeps the cover above the window's other controls while it lies on them:
// a control added to the window or raised after the cover was laid on (the
// web view, say, or a panel coming to the front) would otherwise be drawn
// over it, undimmed, and take the clicks the cover must take. Only the
// floating controls made after the cover lie above it, in their own order.
//
// The cover takes the presses only while the window is in front. A press
// on the window while it is behind is the user bringing it to the front:
// the window system makes the window active in answer to that press, after
// it, and with no window manager nothing else does when the window or
// message in front closes (the keys typed meanwhile still reach the window
// under the pointer). Such a press goes through to the control under the
// pointer, and the activation that follows takes the cover away.
class CoverOnTop : public QObject
{
public:
    CoverOnTop(QWidget *cover, QList<QPointer<QWidget>> floating)
        : QObject(cover), m_cover(cover), m_floating(std::move(floating))
    {
    }

    // Watches every control beside the cover, then puts the cover on top.
    void lay()
    {
        QWidget *parent = m_cover->parentWidget();
        if (!parent)
            return;
        parent->installEventFilter(this);
        for (QObject *child : parent->children())
            watch(child);
        restack();
        followActivation();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (m_restacking || m_cover->isHidden())
            return false;
        if (event->type() == QEvent::ChildAdded && watched == m_cover->parentWidget()) {
            watch(static_cast<QChildEvent *>(event)->child());
            restack();
        } else if (event->type() == QEvent::ZOrderChange && watched != m_cover->parentWidget()) {
            restack();
        } else if ((event->type() == QEvent::WindowActivate || event->type() == QEvent::WindowDeactivate)
                   && watched == m_cover->parentWidget()) {
            followActivation();
        }
        return false;
    }

private:
    void watch(QObject *child)
    {
        if (child && child != m_cover && child->isWidgetType())
            child->installEventFilter(this);
    }

    void followActivation()
    {
        m_cover->setAttribute(Qt::WA_TransparentForMouseEvents, !m_cover->isActiveWindow());
    }

    void restack()
    {
        m_restacking = true;
        m_cover->raise();
        for (const QPointer<QWidget> &w : std::as_const(m_floating))
            if (w && w->parentWidget() == m_cover->parentWidget())
                w->raise();
        m_restacking = false;
    }

    QWidget *m_cover;
    QList<QPointer<QWidget>> m_floating;
    bool m_restacking = false;
};

} // namespace

void Main::MoveByBackground(bool b)
{
    // Moving the window by its background is the window's layout's work;
    // here the flag is kept.
    if (b == MovableBackground)
        return;
    MovableBackground = b;
}

void Main::SubHideMe(bool show)
{
    // Laid on again, the fade starts over from clear.
    hideValue = 255;
    if (show) {
        CanvasHide->setGeometry(QRect(QPoint(0, 0), centralWidget()->size()));
        CanvasHide->show();
        auto *onTop = CanvasHide->findChild<CoverOnTop *>(QString(), Qt::FindDirectChildrenOnly);
        if (!onTop) {
            QList<QPointer<QWidget>> floating;
            for (const char *name : {"KtDragInfo1", "KtCalender1", "KtRename1", "KtInfoList1"})
                floating << qobject_cast<QWidget *>(control(QString::fromLatin1(name)));
            onTop = new CoverOnTop(CanvasHide, floating);
        }
        onTop->lay();
        CanvasHide->update();
        TimerHide->setRunMode(ModeTimer::Multiple);
    } else {
        CanvasHide->setGeometry(-20, 0, 10, 10);
        CanvasHide->hide();
        TimerHide->setRunMode(ModeTimer::Off);
    }
    update();
}

void Main::TimerHide_Action()
{
    // Darker step by step, down to the floor of the appearance.
    const bool dark = KtColor::KtdarkMode();
    const int floor = dark ? 142 : 192;
    hideValue = std::max(floor, hideValue - (dark ? 16 : 8));
    if (hideValue == floor)
        TimerHide->setRunMode(ModeTimer::Off);
    CanvasHide->update();
}

void Main::CanvasHide_Paint(ControlCanvas *canvas, QPainter &g)
{
    if (KtModule::AppActive && canvas->isVisible())
        g.fillRect(canvas->rect(), KtColor::rgbt(16, 16, 16, hideValue));
}

bool Main::CanvasHide_MouseDown(ControlCanvas *, int, int)
{
    return true;
}

bool Main::CanvasHide_KeyDown(ControlCanvas *, const QString &)
{
    return true;
}

void Main::TimerSpace_Action()
{
    SpaceKeyUsed = false;
}

int MainWindow::shownPage() const
{
    return MainPage ? MainPage->currentIndex() : -1;
}

QRect MainWindow::pagesOnScreen() const
{
    return MainPage ? QRect(MainPage->mapToGlobal(QPoint(0, 0)), MainPage->size()) : QRect();
}
