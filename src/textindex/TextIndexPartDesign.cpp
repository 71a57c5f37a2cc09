// The text index's controls as designed: the rebuild of the index behind the
// window, the text extractor of the page files and the three timers, each
// made with its design values and bound to its handlers.

#include "textindex/TextIndexPart.h"

#include "platform/BehindTask.h"
#include "platform/ModeTimer.h"
#include "textindex/KtExtractOCR.h"

#include <QWidget>

ControlDesigner::Makers TextIndexPart::makers(ControlDesigner &design)
{
    // A timer of the index, held by the window, off until it is started.
    const auto timer = [this, &design](ModeTimer *&slot, int period, void (TextIndexPart::*handler)()) {
        return [this, &design, &slot, period, handler]() {
            slot = design.designed(new ModeTimer(period, ModeTimer::Off, m_links.window));
            connect(slot, &ModeTimer::Action, this, [this, handler]() { (this->*handler)(); });
        };
    };
    return {
        {QStringLiteral("ThreadDocIndex"), [this, &design]() {
             // The window holds it.
             BehindTask *rebuild = ThreadDocIndex = design.designed(new BehindTask(m_links.window));
             rebuild->Run = [this](QPromise<void> &promise) { ThreadDocIndex_Run(promise); };
             // The run's end reaches the window as a queued call.
             connect(rebuild, &BehindTask::ended, this, [this]() { TimerThreadEnd->setRunMode(ModeTimer::Single); });
         }},
        {QStringLiteral("KtExtractOCR1"), [this, &design]() { KtExtractOCR1 = makeKtExtractOCR1(design); }},
        {QStringLiteral("TimerStartIndex"), timer(TimerStartIndex, 750, &TextIndexPart::TimerStartIndex_Action)},
        {QStringLiteral("TimerAutoComplete"), timer(TimerAutoComplete, 20, &TextIndexPart::TimerAutoComplete_Action)},
        {QStringLiteral("TimerThreadEnd"), timer(TimerThreadEnd, 50, &TextIndexPart::TimerThreadEnd_Action)},
    };
}

KtExtractOCR *TextIndexPart::makeKtExtractOCR1(ControlDesigner &design)
{
    auto *extractor = design.designed(new KtExtractOCR(this));
    connect(extractor, &KtExtractOCR::Finish, this, [this, extractor](const QString &path, const QString &text) {
        KtExtractOCR1_Finish(extractor, path, text);
    });
    connect(extractor, &KtExtractOCR::StatusChanged, this,
            [this, extractor](bool busy) { KtExtractOCR1_StatusChanged(extractor, busy); });
    return extractor;
}
