#pragma once
// The main window's text index and suggestions: the text extractor of the
// page files, the rebuild of the archive's text index behind the window,
// the company suggestion and the suggestion popup of the entry form's
// fields. The window makes it before its controls, places its extractor,
// rebuild and timers in design order and links it to the parts it reads and
// drives (Links).

#include "controls/ControlDesigner.h"

#include <QObject>
#include <QPromise>
#include <QRect>
#include <QSet>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>

class CompanySuggester;
class KtSearchResult;
class Database;
class KtExtractOCR;
class ModeTimer;
class QColor;
class QWidget;
class SuggestionForm;
class BehindTask;
struct WindowState;
namespace EntryForm {
enum class Field;
}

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
        // ---- the page list: the chosen page's file and where it came from
        // ("SCAN", "DRAG", "CACHE"; both "" with none chosen), whether typing
        // goes on without a page, the import folder's files queued for reading.
        std::function<QString()> chosenPagePath;
        std::function<QString()> chosenPageSource;
        std::function<bool()> typingWithoutPage;
        std::function<void()> readImportedTexts;
        // ---- the entry form by field: its text, set, focused (its text
        // selected when asked), holding the focus, its frame in the
        // coordinates of the suggestion popup's parent; the book by code,
        // the warranty box, the page memos, the form emptied, the company's
        // documents filling it (true: filled), the text analysis switch, the
        // pages panel's busy wheel, and the page analysed last.
        std::function<QString(EntryForm::Field field)> fieldText;
        std::function<void(EntryForm::Field field, const QString &text)> setFieldText;
        std::function<void(EntryForm::Field field, bool selectAll)> focusField;
        std::function<bool(EntryForm::Field field)> fieldHasFocus;
        std::function<QRect(EntryForm::Field field)> fieldGeometry;
        std::function<void(const QString &code)> chooseBook;
        std::function<QString()> book;
        std::function<void(bool on)> setWarranty;
        std::function<bool()> warranty;
        std::function<bool(const QString &path)> restoreMemo;
        std::function<void()> storeMemo;
        std::function<void()> clearForm;
        std::function<bool()> fillFromCompany;
        std::function<bool()> dataAnalysis;
        std::function<void(bool busy)> showTextBusy;
        std::function<QString()> lastAnalysedPage;
        std::function<void(const QString &path)> setLastAnalysedPage;
        // ---- the suggestion popup: shown, its rows, hidden, fitted to its
        // rows, its rows replaced, hung under a field's frame and shown,
        // shown as it is, the company candidates shown under a frame.
        std::function<bool()> suggestionsShown;
        std::function<QStringList()> suggestions;
        std::function<void()> hideSuggestions;
        std::function<void(bool fits)> fitSuggestionsToRows;
        std::function<void(const QStringList &rows)> setSuggestionRows;
        std::function<void(const QRect &field)> hangSuggestionsUnder;
        std::function<void()> showSuggestions;
        std::function<void(const QRect &field, const QStringList &rows)> showCandidatesUnder;
        // ---- the tag field: its tags, replaced, the tag being typed, the
        // focus given and taken, a chosen tag added (true: added), a key
        // typed on; the archive's tags.
        std::function<QStringList()> tags;
        std::function<void(const QStringList &tags)> setTags;
        std::function<QString()> typedTag;
        std::function<void()> focusTags;
        std::function<void()> tagsClearFocus;
        std::function<bool(const QString &tag)> addTag;
        std::function<void(const QString &key)> addTagKey;
        std::function<QStringList()> knownTags;
    };
    TextIndexPart(WindowState &state, Links links, QObject *parent = nullptr);
    ~TextIndexPart() override;
    WindowState &state() const { return m_state; }
    const Links &links() const { return m_links; }

    // ---- the makers of the index's rebuild, extractor and timers by their
    // designed names (src/textindex/TextIndexPartDesign.cpp); the window
    // calls each at its row of the design.
    ControlDesigner::Makers makers(ControlDesigner &design);

    // The main window's text extractor.
    KtExtractOCR *KtExtractOCR1 = nullptr;
    KtExtractOCR *makeKtExtractOCR1(ControlDesigner &design);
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
    // ---- asked by the window's steps and the other parts: a page file's
    // text extracted at once on the caller's thread; the company suggestion
    // run at the next tick of its timer (20 ms), and the import folder's
    // files queued for reading at the next tick of theirs (750 ms).
    QString pageText(const QString &path);
    void suggestSoon();
    void readImportFolderSoon();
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
    // The suggestion popup's events: a row chosen (confirmed, or only
    // highlighted), Tab, a key typed in its list (true: taken), the popup
    // left; the handlers of the popup's events answer through them.
    void suggestionChosen(const QString &text, bool confirmed);
    void suggestionTab();
    bool suggestionKey(const QString &key);
    void suggestionsLeft();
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
    std::shared_ptr<SuggestionForm> m_suggestionForm;
    std::shared_ptr<CompanySuggester> m_companySuggester;
};
