/*
 * Holds up start-up while the custom database folder is missing, until a usable folder is found or
 * the user quits. The constructor both builds and shows the dialog, so the first instance() call
 * puts it on screen. ButtonModify_Action runs the folder dialog and rereads the settings it may
 * have changed; ButtonOk_Action closes only if those settings name a usable folder. Both read the
 * shared state of DatabasesPart, and quitting is remembered in m_quit.
 */
#include "databases/WinDBpathError.h"

#include "app/App.h"
#include "app/KtModule.h"
#include "app/MainWindowLink.h"
#include "app/WindowState.h"
#include "controls/ControlCanvas.h"
#include "databases/DatabaseWindows.h"
#include "databases/DatabasesPart.h"
#include "databases/WinDBPath.h"
#include "texts/Languages.h"
#include "texts/SharedTexts.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

QPointer<WinDBpathError> WinDBpathError::s_instance;

// The first call also beeps and shows the dialog, as the constructor does both. To ask whether the
// dialog is there, use exists(), which makes nothing.
WinDBpathError *WinDBpathError::instance()
{
    if (!s_instance)
        s_instance = new WinDBpathError();
    return s_instance;
}

bool WinDBpathError::exists()
{
    return !s_instance.isNull();
}

// Draws on a transparent ground, so the corners around the disc stay clear. The disc spans 4 to
// 124 and the cross 42 to 86, both centred on 64.
QImage WinDBpathError::makeIcon()
{
    QImage icon(128, 128, QImage::Format_ARGB32_Premultiplied);
    icon.fill(Qt::transparent);
    QPainter g(&icon);
    g.setRenderHint(QPainter::Antialiasing);
    // No pen for the disc, which would otherwise get an outline; the cross then sets its own.
    g.setPen(Qt::NoPen);
    g.setBrush(QColor(214, 40, 40));
    g.drawEllipse(QRectF(4, 4, 120, 120));
    QPen cross(Qt::white, 14, Qt::SolidLine, Qt::RoundCap);
    g.setPen(cross);
    g.drawLine(QPointF(42, 42), QPointF(86, 86));
    g.drawLine(QPointF(86, 42), QPointF(42, 86));
    return icon;
}

WinDBpathError::WinDBpathError()
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(Cons_Title());
    setModal(true);
    setFixedSize(560, 180);

    ButtonModify = new QPushButton(Languages::Cons_Edit(), this);
    ButtonModify->setGeometry(328, 140, 100, 20);
    ButtonModify->setAutoDefault(false);
    connect(ButtonModify, &QPushButton::clicked, this, &WinDBpathError::ButtonModify_Action);
    ButtonOk = new QPushButton(QStringLiteral("OK"), this);
    ButtonOk->setGeometry(440, 140, 100, 20);
    ButtonOk->setDefault(true);
    connect(ButtonOk, &QPushButton::clicked, this, &WinDBpathError::ButtonOk_Action);
    auto *icon = new ControlCanvas(this);
    icon->setGeometry(20, 20, 64, 64);
    icon->onPaint = [this](QPainter &g) {
        // The canvas is made before myIcon is filled at the end of the constructor, so an empty
        // image has to be allowed for.
        if (!myIcon.isNull())
            KtModule::DrawRetina(&g, myIcon, 0, 0);
    };
    CanvasIcon = icon;
    ButtonQuit = new QPushButton(Languages::Cons_Quit(), this);
    ButtonQuit->setGeometry(216, 140, 100, 20);
    ButtonQuit->setAutoDefault(false);
    connect(ButtonQuit, &QPushButton::clicked, this, &WinDBpathError::ButtonQuit_Action);
    LabelInfo = new QLabel(this);
    LabelInfo->setGeometry(116, 87, 424, 41);
    LabelInfo->setFont(DatabaseWindows::smallFont(font()));
    LabelInfo->setWordWrap(true);
    LabelInfo->setTextFormat(Qt::PlainText); // a folder path, shown as it is named
    LabelInfo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    LabelMsg = new QLabel(Cons_Msg().replace(QLatin1Char('\r'), QLatin1Char('\n')), this);
    LabelMsg->setGeometry(116, 20, 424, 64);
    LabelMsg->setFont(DatabaseWindows::boldFont(font()));
    LabelMsg->setWordWrap(true);
    LabelMsg->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setTabOrder(ButtonModify, ButtonOk);
    setTabOrder(ButtonOk, ButtonQuit);

    // Opening.
    myIcon = makeIcon();
    App::MsgButton = -1;
    const DatabasesPart *part = DatabasesPart::instance();
    LabelInfo->setText(part ? part->state().CustomerDBpath : QString());
    QApplication::beep();
    // Comes last, so that the icon and the folder path are in place when the dialog appears.
    KtModule::KtShowWithinMain(this, false);
}

// Rereads the settings whichever way the folder dialog ended. This dialog stays open even after a
// good choice; the user still confirms it with OK.
void WinDBpathError::ButtonModify_Action()
{
    WinDBPath::Show();
    const DatabasesPart *part = DatabasesPart::instance();
    if (!part)
        return;
    LabelInfo->setText(part->state().UseDefaultDBPath ? QDir::toNativeSeparators(part->storeFolder())
                                                      : part->state().CustomerDBpath);
}

// With the default folder in use the dialog closes at once. A custom folder is tested again, so
// one that has come back in the meantime, such as a drive plugged in, is accepted. If the test
// fails the dialog simply stays.
void WinDBpathError::ButtonOk_Action()
{
    DatabasesPart *part = DatabasesPart::instance();
    if (!part)
        return;
    if (part->state().UseDefaultDBPath) {
        accept();
        return;
    }
    const QFileInfo folder(part->state().CustomerDBpath);
    // A relative path is refused because it would be resolved against the current working
    // directory, which can differ from one start to the next.
    if (!part->state().CustomerDBpath.isEmpty() && folder.isAbsolute() && folder.isDir()) {
        part->setStoreFolder(part->state().CustomerDBpath);
        accept();
    }
}

void WinDBpathError::ButtonQuit_Action()
{
    // Set before the dialog closes, so that code reacting to the close already finds quitChosen()
    // true.
    m_quit = true;
    QDialog::reject();
}

// Escape, and the window manager's close box (which rejects), are Quit.
void WinDBpathError::reject()
{
    ButtonQuit_Action();
}

void WinDBpathError::changeEvent(QEvent *event)
{
    MainWindowLink::coverWhenActivated(this, event);
    QDialog::changeEvent(event);
}
