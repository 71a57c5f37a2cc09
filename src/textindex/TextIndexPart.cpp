// What the main window does with the text extraction: the extractor and its
// registry of page texts, the busy wheel, the start-up queueing of the
// import folder, and the rebuild of the text index behind the window.

#include "textindex/TextIndexPart.h"

#include "app/WindowState.h"
#include "filing/PageListPart.h"

#include "filing/EntryFormPart.h"

#include "app/KtModuleText.h"
#include "controls/KtSpinner.h"
#include "controls/KtSwitch.h"
#include "output/OutputPart.h"
#include "platform/ModeTimer.h"
#include "platform/BehindTask.h"
#include "textindex/CompanySuggester.h"
#include "textindex/DocIndexRebuild.h"
#include "textindex/KtExtractOCR.h"
#include "textindex/SuggestionForm.h"

#include <QStackedWidget>

TextIndexPart::TextIndexPart(WindowState &state, Links links, QObject *parent)
    : QObject(parent), m_state(state), m_links(std::move(links))
{
}

TextIndexPart::~TextIndexPart() = default;

void TextIndexPart::SubRegisterScanText(const QString &path)
{
    if (path.isEmpty() || m_state.DicScanPath.contains(path))
        return;
    m_state.DicScanPath.insert(path, QString());
    KtExtractOCR1->AddFile(path);
    // A suggestion for the page will be asked soon: its indexes are
    // brought up to date in the background meanwhile.
    if (m_state.db.isOpen() && m_links.dataAnalysis())
        companySuggester()->ready(m_state.db);
}

void TextIndexPart::KtExtractOCR1_Finish(KtExtractOCR *extractor, const QString &path, const QString &text)
{
    Q_UNUSED(extractor);
    // A file that has left the page list meanwhile stays forgotten, unless
    // the suggestion waits for its text (its page is the one shown).
    const bool awaited = !path.isEmpty() && path == m_suggestionWaitsFor;
    if (awaited)
        m_suggestionWaitsFor.clear();
    else if (!m_state.DicScanPath.contains(path))
        return;
    m_state.DicScanPath.insert(path, KtModule::SubClearString(text, true));
    m_textsRead.insert(path);
    // Only the selected page's text wakes the suggestion.
    if (m_links.currentPage() == 2 && !path.isEmpty()
        && (awaited || suggestionForm()->selectedPagePath().compare(path, Qt::CaseInsensitive) == 0))
        TimerAutoComplete->setRunMode(ModeTimer::Single);
}

void TextIndexPart::KtExtractOCR1_StatusChanged(KtExtractOCR *extractor, bool busy)
{
    // The busy wheel of the pages panel turns while files wait, and while
    // a suggestion waits for its indexes.
    Q_UNUSED(extractor);
    SubTextBusy(busy || SuggestionWaiting);
}

void TextIndexPart::SubTextBusy(bool busy)
{
    m_links.showTextBusy(busy);
}

void TextIndexPart::TimerStartIndex_Action()
{
    m_links.readImportedTexts();
    TimerStartIndex->setRunMode(ModeTimer::Off);
}

bool TextIndexPart::SubStartDocIndex()
{
    if (ThreadDocIndex->isRunning())
        return false;
    // Without an open archive the run ends at once, at 100.
    DocIndexArchive = m_state.db.isOpen() ? m_state.db.path() : QString();
    ThreadIndexValue = 10;
    return ThreadDocIndex->Start();
}

bool TextIndexPart::SubStopDocIndex()
{
    return ThreadDocIndex && ThreadDocIndex->stopAndWait();
}

bool TextIndexPart::docIndexRunning() const
{
    return ThreadDocIndex && ThreadDocIndex->isRunning();
}

void TextIndexPart::ThreadDocIndex_Run(QPromise<void> &promise)
{
    // Its own connection and its own PDF reader (from memory): nothing here
    // touches the window's connection or its controls. A stop keeps the old
    // index whole.
    DocIndexRebuild::run(
        DocIndexArchive,
        [&promise](const QByteArray &pdf) {
            return KtExtractOCR::pdfTextRead(pdf, [&promise]() { return promise.isCanceled(); });
        },
        ThreadIndexValue,
        [&promise]() { return promise.isCanceled(); });
}

void TextIndexPart::TimerThreadEnd_Action()
{
    // The preferences window, which starts the rebuild, leaves the entry
    // page usable meanwhile: the files of an edit in progress stay.
    m_links.deleteCaches(true);
    m_links.reloadDocuments();
    TimerThreadEnd->setRunMode(ModeTimer::Off);
}

QString TextIndexPart::pageText(const QString &path)
{
    return KtExtractOCR1->FileData(path);
}

void TextIndexPart::suggestSoon()
{
    TimerAutoComplete->setRunMode(ModeTimer::Single);
}

void TextIndexPart::readImportFolderSoon()
{
    TimerStartIndex->setRunMode(ModeTimer::Single);
}
