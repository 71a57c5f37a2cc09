// What the main window does with the text extraction: the extractor and its
// registry of page texts, the busy wheel, the start-up queueing of the
// import folder, and the rebuild of the text index on its own thread.

#include "mainwindow/Main.h"

#include "filing/EntryFormPart.h"

#include "app/KtModuleText.h"
#include "controls/KtSpinner.h"
#include "controls/KtSwitch.h"
#include "output/OutputPart.h"
#include "platform/ModeTimer.h"
#include "platform/WorkerThread.h"
#include "textindex/CompanySuggester.h"
#include "textindex/DocIndexRebuild.h"
#include "textindex/KtExtractOCR.h"
#include "textindex/SuggestionForm.h"

#include <QStackedWidget>

KtExtractOCR *Main::makeKtExtractOCR1()
{
    auto *extractor = designed(new KtExtractOCR(this));
    connect(extractor, &KtExtractOCR::Finish, this, [this, extractor](const QString &path, const QString &text) {
        KtExtractOCR1_Finish(extractor, path, text);
    });
    connect(extractor, &KtExtractOCR::StatusChanged, this,
            [this, extractor](bool busy) { KtExtractOCR1_StatusChanged(extractor, busy); });
    return extractor;
}

void Main::SubRegisterScanText(const QString &path)
{
    if (path.isEmpty() || state.DicScanPath.contains(path))
        return;
    state.DicScanPath.insert(path, QString());
    KtExtractOCR1->AddFile(path);
    // A suggestion for the page will be asked soon: its indexes are
    // brought up to date in the background meanwhile.
    if (db.isOpen() && m_entryForm->SwitchDataAnalysis->Value())
        companySuggester()->ready(db);
}

void Main::KtExtractOCR1_Finish(KtExtractOCR *extractor, const QString &path, const QString &text)
{
    Q_UNUSED(extractor);
    // A file that has left the page list meanwhile stays forgotten.
    auto it = state.DicScanPath.find(path);
    if (it == state.DicScanPath.end())
        return;
    *it = KtModule::SubClearString(text, true);
    // Only the selected page's text wakes the suggestion.
    if (MainPage->currentIndex() == 2 && !path.isEmpty()
        && suggestionForm()->selectedPagePath().compare(path, Qt::CaseInsensitive) == 0)
        TimerAutoComplete->setRunMode(ModeTimer::Single);
}

void Main::KtExtractOCR1_StatusChanged(KtExtractOCR *extractor, bool busy)
{
    // The busy wheel of the pages panel turns while files wait, and while
    // a suggestion waits for its indexes.
    Q_UNUSED(extractor);
    SubTextBusy(busy || SuggestionWaiting);
}

void Main::SubTextBusy(bool busy)
{
    m_entryForm->ProgressOCR->setVisible(busy);
    if (busy)
        m_entryForm->ProgressOCR->ON();
    else
        m_entryForm->ProgressOCR->OFF();
}

void Main::TimerStartIndex_Action()
{
    SubReadScanList();
    TimerStartIndex->setRunMode(ModeTimer::Off);
}

bool Main::SubStartDocIndex()
{
    if (ThreadDocIndex->isRunning())
        return false;
    // Without an open archive the run ends at once, at 100.
    DocIndexArchive = db.isOpen() ? db.path() : QString();
    ThreadIndexValue = 10;
    return ThreadDocIndex->Start();
}

bool Main::SubStopDocIndex()
{
    if (!ThreadDocIndex || !ThreadDocIndex->isRunning())
        return false;
    ThreadDocIndex->Stop();
    ThreadDocIndex->wait();
    return true;
}

void Main::ThreadDocIndex_Run(WorkerThread *thread)
{
    // Its own connection and its own PDF reader (from memory): nothing here
    // touches the window's connection or its controls. A stop keeps the old
    // index whole.
    DocIndexRebuild::run(
        DocIndexArchive, [](const QByteArray &pdf) { return KtExtractOCR::pdfText(pdf); }, ThreadIndexValue,
        [thread]() { return thread->stopRequested(); });
    emit docIndexEnded();
}

void Main::TimerThreadEnd_Action()
{
    // The preferences window, which starts the rebuild, leaves the entry
    // page usable meanwhile: the files of an edit in progress stay.
    output()->SubDelCaches(true);
    emit documentsReloadRequested();
    TimerThreadEnd->setRunMode(ModeTimer::Off);
}
