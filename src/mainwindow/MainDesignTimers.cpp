// The main window's timers, worker threads, cover panel and floating
// controls as designed.

#include "mainwindow/Main.h"

#include "platform/ModeTimer.h"

Main::Makers Main::floatingMakers()
{
    return {
        {QStringLiteral("TimerOpen"), [this]() {
             TimerOpen = designed(new ModeTimer(200, ModeTimer::Off, this));
             connect(TimerOpen, &ModeTimer::Action, this, [this]() { TimerOpen_Action(); });
         }},
        {QStringLiteral("KtExtractOCR1"), [this]() { KtExtractOCR1 = makeKtExtractOCR1(); }},
        {QStringLiteral("KtCalender1"), [this]() { KtCalender1 = makeKtCalender1(); }},
        {QStringLiteral("KtRename1"), [this]() { KtRename1 = makeKtRename1(); }},
    };
}
