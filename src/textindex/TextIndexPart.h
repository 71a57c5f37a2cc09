#pragma once
// The main window's text index and suggestions: the text extractor of the
// page files, the rebuild of the archive's text index behind the window,
// the company suggestion and the suggestion popup of the entry form's
// fields. The window makes it before its controls, places its extractor,
// rebuild and timers in design order and links it to the parts it reads and
// drives (Parts, Links).

#include <QObject>
#include <QPromise>
#include <QSet>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>

class CompanySuggester;
class Database;
class EntryFormPart;
class KtExtractOCR;
class KtSearchResult;
class KtSwitch;
class ModeTimer;
class PageListPart;
class QColor;
class QWidget;
class SourceListPart;
class SuggestionForm;
class TagsPart;
class ViewerPart;
class BehindTask;
struct WindowState;

class TextIndexPart : public QObject
{
    Q_OBJECT
public:
    // What the part asks of the rest of the window, each answered by the
    // part that owns it.
    struct Links
    {
        // The window: parent of the extractor, the rebuild and the timers.
        QWidget *window = nullptr;
        // Registers a control made by the part under the name being designed.
        std::function<void(QObject *control)> design;
        // The page the window shows (0 the list, 1 the document, 2 the entry).
        std::function<int()> currentPage;
        // Empties the caches folder (true: keeping the files of an edit in progress).
        std::function<void(bool keepEdit)> deleteCaches;
        // Asks for the document list to be read again.
        std::function<void()> reloadDocuments;
        // The accent colour of the desktop.
        std::function<QColor()> accentColor;
        // A read on the list's reader behind the window, and its cancel.
        std::function<bool(int channel, std::function<bool(Database &reader)> work, std::function<void(bool ok)> done)>
            listReadBehind;
        std::function<void(int channel)> listReadCancel;
    };
    // The other parts of the window it reads and drives, made before it.
    struct Parts
    {
        EntryFormPart *entryForm = nullptr;
        PageListPart *pageList = nullptr;
        TagsPart *tags = nullptr;
        ViewerPart *viewer = nullptr;
        SourceListPart *sourceList = nullptr;
    };

    TextIndexPart(WindowState &state, Links links, Parts parts, QObject *parent = nullptr);
    ~TextIndexPart() override;
    WindowState &state() const { return m_state; }
    const Links &links() const { return m_links; }
    EntryFormPart *entryForm() const { return m_parts.entryForm; }
    PageListPart *pageList() const { return m_parts.pageList; }
    TagsPart *tags() const { return m_parts.tags; }
    ViewerPart *viewer() const { return m_parts.viewer; }
    SourceListPart *sourceList() const { return m_parts.sourceList; }

    // The main window's text extractor (made in src/textindex/MainTextIndex.cpp).
    KtExtractOCR *KtExtractOCR1 = nullptr;
    KtExtractOCR *makeKtExtractOCR1();
    void KtExtractOCR1_Finish(KtExtractOCR *extractor, const QString &path, const QString &text);
    void KtExtractOCR1_StatusChanged(KtExtractOCR *extractor, bool busy);
    // The index rebuild, behind the window. Its run works on a connection
    // of its own to the archive file named by DocIndexArchive (set by
    // SubStartDocIndex on the main thread, read by the run), publishes its
    // progress in ThreadIndexValue and stops when its future is cancelled;
    // its end (BehindTask::ended) arms TimerThreadEnd on the main thread.
    BehindTask *ThreadDocIndex = nullptr;
    std::atomic<int> ThreadIndexValue{0};
    QString DocIndexArchive;
    bool SubStartDocIndex();
    // Stops a running rebuild and waits until it has ended, before the
    // archive file is copied, replaced or renamed (the old index stays
    // whole); true when one was running.
    bool SubStopDocIndex();
    // Whether a rebuild runs: the window stays open until it has ended.
    bool docIndexRunning() const;
    void ThreadDocIndex_Run(QPromise<void> &promise);
    ModeTimer *TimerStartIndex = nullptr;   // 750 ms: queues the import folder's files
    ModeTimer *TimerAutoComplete = nullptr; // 20 ms: the company suggestion
    ModeTimer *TimerThreadEnd = nullptr;    // 50 ms: after the index rebuild
    void TimerStartIndex_Action();
    void TimerAutoComplete_Action();
    void TimerThreadEnd_Action();
    // Registers a page file in DicScanPath and queues it for extraction; a
    // file already registered keeps its entry and is not read again. The
    // extractor's Finish updates registered files only.
    void SubRegisterScanText(const QString &path);
    // The company suggestion for the selected page: the page's memo, or the
    // company found from its text (src/textindex/MainSuggestions.cpp). True
    // when it wrote the form (emptied, restored or filled it).
    bool SubAutoCompleteSupplier();
    // Fills reference, book, tags, category and warranty from a stored
    // document (its ID as text) or from the company's documents ("").
    void SubAutoCompleteCategory(const QString &id);
    // Rebuilds the suggestion popup for the field FieldType names.
    void SubSearchField(bool show);
    // The entry form as the suggestions reach it (by default the window's
    // own controls; tests put a recording one in place).
    SuggestionForm *suggestionForm();
    void setSuggestionForm(std::shared_ptr<SuggestionForm> form);
    // The suggestion's in-memory indexes of the open archive.
    CompanySuggester *companySuggester();
    // Another archive, or the same file replaced by a restore: its change
    // counters start afresh, so the suggestion's indexes are dropped.
    void SubArchiveChanged();
    // A suggestion waits for the indexes being built in the background;
    // their hand-over runs it again unless the form was typed in meanwhile.
    bool SuggestionWaiting = false;
    void SubSuggestionIndexReady();
    // Shows and turns the busy wheel of the pages panel, or hides it.
    void SubTextBusy(bool busy);
    void SwitchDataAnalysis_ActiveColor(KtSwitch *control, QColor &colour);
    void KtSearchResult1_ItemSelected(KtSearchResult *popup, const QString &text, bool confirmed);
    void KtSearchResult1_Tab(KtSearchResult *popup);
    void KtSearchResult1_LostFocus(KtSearchResult *popup);
    bool KtSearchResult1_KeyDown(KtSearchResult *popup, const QString &key);

private:
    // Page files whose text the extractor has handed over: one left empty
    // by it is not read again for a suggestion.
    QSet<QString> m_textsRead;
    // The page file whose text the suggestion waits for.
    QString m_suggestionWaitsFor;
    WindowState &m_state;
    Links m_links;
    Parts m_parts;
    std::shared_ptr<SuggestionForm> m_suggestionForm;
    std::shared_ptr<CompanySuggester> m_companySuggester;
};
