// The main window's own timers, cover panel and floating controls as
// designed: among them the rename bubble and the date picker (the text
// index's, the page list's, the tags' and the source list's make their
// own).

#include "mainwindow/Main.h"

#include "controls/ControlCanvas.h"
#include "platform/ModeTimer.h"
#include "app/KtRename.h"
#include "datepicker/KtCalender.h"

Main::Makers Main::floatingMakers()
{
    // A timer with its period and designed mode, its Action bound to its
    // handler.
    const auto timer = [this](ModeTimer *&slot, int period, int mode, void (Main::*handler)()) {
        return [this, &slot, period, mode, handler]() {
            slot = designed(new ModeTimer(period, ModeTimer::Off, this));
            slot->setRunMode(mode);
            connect(slot, &ModeTimer::Action, this, [this, handler]() { (this->*handler)(); });
        };
    };
    return {
        {QStringLiteral("TimerOpen"), timer(TimerOpen, 200, ModeTimer::Off, &Main::TimerOpen_Action)},
        // Designed running: it ticks once, 200 ms after the window is built.
        {QStringLiteral("TimerSpace"), timer(TimerSpace, 200, ModeTimer::Single, &Main::TimerSpace_Action)},
        {QStringLiteral("TimerHide"), timer(TimerHide, 20, ModeTimer::Off, &Main::TimerHide_Action)},
        {QStringLiteral("CanvasHide"), [this]() {
             CanvasHide = designed(new ControlCanvas);
             CanvasHide->setFocusPolicy(Qt::ClickFocus);
             CanvasHide->onPaint = [this](QPainter &g) { CanvasHide_Paint(CanvasHide, g); };
             CanvasHide->onPress = [this](QPointF at) { return CanvasHide_MouseDown(CanvasHide, int(at.x()), int(at.y())); };
             CanvasHide->onKey = [this](const QString &key) { return CanvasHide_KeyDown(CanvasHide, key); };
         }},
        {QStringLiteral("KtCalender1"), [this]() { KtCalender1 = makeKtCalender1(); }},
        {QStringLiteral("KtRename1"), [this]() { KtRename1 = makeKtRename1(); }},
    };
}

// The rename bubble of the document list's header menu.
KtRename *Main::makeKtRename1()
{
    // Hidden at its design place until its PopUp places it; it takes the
    // focus when shown, never by Tab.
    auto *bubble = designed(new KtRename);
    bubble->setFocusPolicy(Qt::ClickFocus);
    bubble->setAlphaValue(40);
    bubble->arrowPos = 0;
    bubble->myClose = false;
    bubble->myID = -1;
    bubble->newName.clear();
    return bubble;
}

// The window's one date picker, shared by the entry form's date fields.
KtCalender *Main::makeKtCalender1()
{
    // Placed on the window itself, not inside a page; focusable by click and
    // by PopUp, never by Tab. The settings reader sets state.FirstDayOfWeek.
    auto *picker = designed(new KtCalender);
    picker->setFocusPolicy(Qt::ClickFocus);
    picker->alphaValue = 40;
    picker->arrowPos = 0;
    picker->FirstDayOfWeek = 0;
    picker->isOver = false;
    picker->Month.clear();
    picker->MouseOver = nullptr;
    picker->myClose = false;
    picker->SelDay = 0;
    picker->SelYear = 0;
    picker->Tag = 0;
    return picker;
}
