#pragma once
// The entry page's form: the form panel with the canvas that carries its
// rows, the rows' captions, fields, marks and hints, the suggestion popup,
// the scroll bar and foot line, and the title band with its close button;
// the company, reference and category fields with the suggestion popup
// they share, and the renamable captions. The window makes it before its
// controls, places the controls in design order and links it to the parts
// it reads and drives (Links).

#include "controls/ControlDesigner.h"
#include "controls/PopupRow.h"
#include "filing/PageListPart.h"
#include "filing/ScanFiles.h"
#include "store/WriteAside.h"

#include <QColor>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPoint>
#include <QRect>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class ComboBox;
class Database;
struct SqlFilter;
class KtSpinner;
class KtSwitch;
class PushButton;
class QPainter;
struct KtFieldMemo;
class ControlCanvas;
class KtButton;
class KtEditLabel;
class KtSearchResult;
class PopupMenu;
class QAction;
class QCheckBox;
class QLabel;
class QMenu;
class QScrollBar;
class QWidget;
class TextArea;
class TextField;
struct WindowState;
namespace EntryForm {
enum class Field;
}
namespace SourceTargets {
struct EntryFill;
}

class EntryFormPart : public QObject
{
    Q_OBJECT
public:
    // What the part reads of the rest of the window and asks of it, each
    // answered by the part that owns it.
    struct Links
    {
        // Ends typing in the tag field.
        std::function<void()> tagsClearFocus;
        // Adds a tag to the tag field.
        std::function<void(const QString &tag)> addTag;
        // Rebuilds the suggestion popup for the field FieldType names.
        std::function<void(bool show)> searchField;
        // Fills reference, book, tags, category and warranty from the company's documents.
        std::function<void(const QString &id)> autoCompleteCategory;
        // Writes the archive's field captions.
        std::function<void()> saveCaptions;
        // Hides the document list's rename bubble.
        std::function<void()> hideListRename;
        // The page shown (the list 0, the document 1, the entry 2), and a
        // page to show.
        std::function<int()> page;
        std::function<void(int page)> showPage;
        // The document list focused as a whole, or its rows focused; its
        // current row taken away; a document's thumbnail forgotten.
        std::function<void()> focusList;
        std::function<void()> focusListRows;
        std::function<void()> clearListRow;
        std::function<void(qint64 id)> forgetListPicture;
        // The date picker: the tag it was opened for while it is open (none
        // when closed), and opened for a date at a point of the screen with
        // its arrow there, waiting for the date chosen (none: closed without
        // one).
        std::function<std::optional<int>()> datePickerShown;
        std::function<std::optional<QDateTime>(const QDateTime &start, const QPoint &at, int arrowPos, int tag)>
            pickDate;
        // The list read again (after a filing) or read with a condition.
        std::function<void()> readList;
        // The list shows the possible duplicates the condition finds.
        std::function<void(const SqlFilter &condition)> readDuplicates;
        // The currency totals of the list computed again.
        std::function<void()> currencyTotal;
        // The window's controls placed again for its size.
        std::function<void()> resizeWindow;
        // Opens the preferences on a page.
        std::function<void(int page)> openPrefs;
        // Registers a page file for text extraction.
        std::function<void(const QString &path)> registerScanText;
        // Runs a write on the archive: on a large one aside from the
        // window's thread, through a connection of its own, while the window
        // goes on painting; then its answer here with the codes of the
        // connection it ran on. Unset: the work runs here on the window's
        // connection.
        WriteAside::Link writeAside;
        // ---- the suggestion popup's events, answered by the text index: a
        // row chosen (confirmed, or only highlighted), Tab, the popup left,
        // and a key typed in its list (true: taken).
        std::function<void(const QString &text, bool confirmed)> suggestionChosen;
        std::function<void()> suggestionTab;
        std::function<void()> suggestionsLeft;
        std::function<bool(const QString &key)> suggestionKey;
        // ---- the page list: the pages, those ticked and the one chosen, the
        // user's own choice, the filing without a file, and the list's upkeep.
        std::function<int()> pageCount;
        std::function<QList<PageListPart::Page>()> pages;
        std::function<QList<PageListPart::Page>()> tickedPages;
        std::function<int()> tickedPageCount;
        std::function<QStringList()> pageFiles;
        std::function<PageListPart::Page()> chosenPage;
        std::function<void(int row)> choosePage;
        std::function<void()> chooseFirstPage;
        std::function<bool()> pageChoiceByHand;
        std::function<void(bool byHand)> setPageChoiceByHand;
        std::function<bool()> noFileChosen;
        std::function<void(bool chosen)> setNoFile;
        std::function<void()> startPagesOver;
        std::function<void()> removeAllPages;
        std::function<void(const QString &name, const QString &path, const QString &typeName, const QString &storeName)>
            appendStoredPage;
        std::function<void(const QStringList &paths)> removeFiledPages;
        std::function<void()> addImportedPages;
        std::function<void()> updatePageList;
        std::function<void()> sortPages;
        std::function<void()> countTickedPages;
        std::function<void()> forgetDroppedPages;
        std::function<void()> repaintImportPicture;
        // ---- the viewer: the preview pane of the chosen page (shown,
        // repainted, emptied), the entry page's view of a page (read,
        // emptied, the file it shows) and the preview read again.
        std::function<void()> showPreview;
        std::function<void()> repaintPreview;
        std::function<void()> resetPreview;
        std::function<void()> readPageView;
        std::function<void()> clearPageView;
        std::function<void(const QString &path)> setViewedFile;
        std::function<void()> readPreview;
        // ---- the tags: the tag field's control, its tags as text, set,
        // emptied; the archive's tags kept and their list refreshed; the
        // add-book window opened once the book pop-up has closed.
        std::function<QWidget *()> tagsWidget;
        std::function<QString()> tagsText;
        std::function<void(const QString &tagText)> setTagsText;
        std::function<void()> clearTags;
        std::function<void(const std::optional<QString> &oldTags, const QString &newTags)> keepTags;
        std::function<void(bool selectTagsFolder)> refreshTags;
        std::function<void()> openAddBookLater;
        // ---- the books of the source list: their codes, a book's name and
        // colour (none of its own), the book of the list's filter row ("").
        std::function<QStringList()> bookCodes;
        std::function<QString(const QString &code)> bookName;
        std::function<std::optional<QColor>(const QString &code)> bookColour;
        std::function<QString()> filterBook;
        // ---- the open archive: its folder, gone from its disk (told),
        // changed by a write (stamped already or not), its captions and
        // hidden columns read again.
        std::function<QString()> storeFolder;
        std::function<bool()> archiveGone;
        std::function<void()> archiveStamped;
        std::function<void()> archiveChanged;
        std::function<void()> readCaptions;
        std::function<void()> readHiddenColumns;
    };

    EntryFormPart(WindowState &state, Links links, QObject *parent = nullptr);
    // The makers of the form's controls by their designed names
    // (src/filing/EntryFormPartDesign.cpp); the window calls each at its
    // row of the design.
    ControlDesigner::Makers makers(ControlDesigner &design);
    const Links &links() const { return m_links; }
    // ---- the window's accent colour, which the text analysis switch shows
    // while enabled: linked by the window before the controls are made.
    void followAccentColour(std::function<QColor()> accent) { m_accentColour = std::move(accent); }
    // The window's shared state, as the form's own helpers read it.
    WindowState &state() const { return m_state; }

    // ---- the controls, made by makers() in design order: the
    // form panel, the canvas that carries its rows and scrolls them
    // together, its scroll bar and foot line, and the title band with its
    // close button.
    ControlCanvas *RoundRectangleAdd = nullptr;
    ControlCanvas *CanvasScroll = nullptr;
    ControlCanvas *CanvasAddTitle = nullptr;
    QLabel *TextTitle = nullptr;
    QLabel *LabelAmount = nullptr;
    PopupMenu *PopupCurrency = nullptr;
    TextField *FieldAmount = nullptr;
    ComboBox *FieldDate = nullptr;
    TextField *FieldReference = nullptr;
    TextField *FieldCompany = nullptr;
    ComboBox *FieldCategory = nullptr;
    PopupMenu *PopupType = nullptr;
    QLabel *LabelMonth = nullptr;
    ComboBox *FieldWarranty = nullptr;
    QLabel *TextIsWarranty1 = nullptr;
    QCheckBox *CheckWarranty = nullptr;
    ComboBox *FieldDateContract = nullptr;
    PopupMenu *PopupContract = nullptr;
    TextArea *TextAreaDetail = nullptr;
    ControlCanvas *DateContractOK = nullptr;
    ControlCanvas *DateInvoiceOK = nullptr;
    ControlCanvas *DateInvoiceOK2 = nullptr;
    ComboBox *FieldDate2 = nullptr;
    KtEditLabel *LabelDate2 = nullptr;
    KtEditLabel *LabelDate = nullptr;
    KtEditLabel *LabelReference = nullptr;
    KtEditLabel *LabelCompany = nullptr;
    KtEditLabel *LabelCategory = nullptr;
    KtEditLabel *LabelTyp = nullptr;
    KtEditLabel *LabelTags = nullptr;
    KtEditLabel *LabelAmount2 = nullptr;
    KtEditLabel *LabelIsWarranty = nullptr;
    KtEditLabel *LabelIsWarranty2 = nullptr;
    KtEditLabel *LabelDetail = nullptr;
    QLabel *LabelDateInvoiceWarning = nullptr;
    QLabel *LabelDateInvoiceWarning2 = nullptr;
    KtSearchResult *KtSearchResult1 = nullptr;
    QScrollBar *ScrollAdd = nullptr;
    ControlCanvas *CanvasLineDetail = nullptr;
    ControlCanvas *CanvasFondAdd = nullptr;
    KtButton *ButtonAddClose = nullptr;

    // ---- shared by the fields
    // The Shift and Ctrl keys and the mouse buttons held now, as the window
    // system tells them outside a key handler (tests answer here). Inside
    // a field's key handler the key press's own modifiers hold.
    std::function<Qt::KeyboardModifiers()> KeyboardNow;
    std::function<Qt::MouseButtons()> MouseButtonsNow;
    Qt::KeyboardModifiers modifiersNow() const;
    bool SubShiftHeld() const;
    // Ctrl (the shortcuts' key) held: such a key is a shortcut, no typing.
    bool SubCommandHeld() const;
    bool SubMouseHeld() const;
    // Places the suggestion popup under an entry field: 18 pixels further
    // left, at the field's bottom edge, 36 pixels wider.
    void SubPlacePopup(QWidget *field);
    // A text field's key while it owns the visible suggestion popup: moves
    // the highlight, takes a row, closes the popup (next: the field Tab goes
    // to; taken: what runs after a row was taken). True when the key was
    // taken.
    bool SubPopupKey(QWidget *field, const QString &key, QWidget *next, const std::function<void()> &taken);
    // The suggestion popup as another field drives it: whether it shows,
    // its rows, the row chosen in it (none), the highlight moved by Up or
    // Down, the popup hidden, and kept one pixel under a field that grows.
    bool suggestionsShown() const;
    QStringList suggestions() const;
    std::optional<QString> chosenSuggestion() const;
    void stepSuggestion(ushort key);
    void hideSuggestions();
    void hangPopupUnder(QWidget *field);
    // ---- what the text index asks of the form, by field: a field's text,
    // that text set, the field focused (its text selected when asked),
    // whether it holds the focus, and its frame in the coordinates of the
    // suggestion popup's parent (empty without one); the book chosen by its
    // code and the code chosen ("" none); the warranty box; the pages
    // panel's busy wheel shown and turning, or hidden.
    QString text(EntryForm::Field field) const;
    void setText(EntryForm::Field field, const QString &text);
    void focus(EntryForm::Field field, bool selectAll, Qt::FocusReason reason = Qt::OtherFocusReason);
    bool hasFocus(EntryForm::Field field) const;
    QRect fieldGeometry(EntryForm::Field field) const;
    void chooseBookCode(const QString &code);
    QString bookCode() const;
    void setWarranty(bool on);
    bool warranty() const;
    void showTextBusy(bool busy);
    // ---- what the window asks of the form: the captions of the renamable
    // fields (company, reference, category, first and second date) shown
    // and in the save check; the form scrolled to its top; the text
    // analysis switch enabled; the detail field's colours following the
    // desktop's; the title band repainted, and the area under it where the
    // web view shows a page (measured on onto, down to the container's
    // bottom less bottomBand; none before the band is made); the currency
    // pop-up's row chosen (-1 none, or no pop-up), and its rows and row set
    // without raising its change.
    void showCaptions(const QString &company, const QString &reference, const QString &category, const QString &date,
                      const QString &date2);
    void scrollToTop();
    void enableDataAnalysis(bool on);
    void followDesktopColours();
    void repaintBand();
    std::optional<QRect> webViewArea(const QWidget *onto, const QWidget *container, int bottomBand) const;
    int currencyIndex() const;
    void setCurrencyPopup(const QList<PopupRow> &rows, int index);
    // The suggestion popup as the text index fills it: fitted to its rows
    // or not, its rows replaced (scrolled to the top), hung under a field's
    // frame keeping its left edge and width and shown, shown as it is, and
    // the company candidates shown under the company field's frame.
    void fitSuggestionsToRows(bool fits);
    void setSuggestionRows(const QStringList &rows);
    void hangSuggestionsUnder(const QRect &field);
    void showSuggestions();
    void showCandidatesUnder(const QRect &field, const QStringList &rows);
    // A hand edit of a field: the form is not saved, and (unless a suggestion
    // is writing) the form counts as changed by hand. typedOnly: the edit
    // is of a field the company filling does not write (company, reference,
    // dates, amount), so that choosing a company still fills the others.
    void SubMarkHandEdit(bool typedOnly);
    // Whether choosing a company fills the other fields from its documents.
    bool SubFillFromCompanyAllowed() const;
    // Choosing a company: fills reference, book, category, tags and
    // warranty from its documents when allowed, and moves to the reference.
    // True when it filled.
    bool SubFillFromCompany();
    // Tests choose a row of the category menu here (null: the menu pops up;
    // a null answer: dismissed).
    std::function<QAction *(QMenu *)> CategoryMenuChooser;
    // What a double-clicked source-list row gives the form.
    void SubFillEntryForm(const SourceTargets::EntryFill &fill);

    // ---- the company, reference and category fields (the control first,
    // then the event's arguments; a Boolean result true takes the event)
    void FieldCompany_GotFocus(TextField *field);
    bool FieldCompany_KeyDown(TextField *field, const QString &key);
    void FieldCompany_LostFocus(TextField *field);
    void FieldCompany_TextChange(TextField *field);
    void FieldReference_GotFocus(TextField *field);
    void FieldReference_LostFocus(TextField *field);
    bool FieldReference_KeyDown(TextField *field, const QString &key);
    void FieldReference_TextChange(TextField *field);
    void FieldCategory_GotFocus(ComboBox *field);
    bool FieldCategory_KeyDown(ComboBox *field, const QString &key);
    void FieldCategory_LostFocus(ComboBox *field);
    void FieldCategory_TextChanged(ComboBox *field);
    bool FieldCategory_MouseDown(ComboBox *field, int x, int y);

    // ---- the captions: the renamable ones store the caption entered with
    // the open archive; the fixed ones answer nothing.
    void LabelDate2_Action(KtEditLabel *label);
    void LabelDate2_Edit(KtEditLabel *label);
    void LabelDate_Action(KtEditLabel *label);
    void LabelDate_Edit(KtEditLabel *label);
    void LabelReference_Action(KtEditLabel *label);
    void LabelReference_Edit(KtEditLabel *label);
    void LabelCompany_Action(KtEditLabel *label);
    void LabelCompany_Edit(KtEditLabel *label);
    void LabelCategory_Action(KtEditLabel *label);
    void LabelCategory_Edit(KtEditLabel *label);
    void LabelTyp_Action(KtEditLabel *label);
    void LabelTyp_Edit(KtEditLabel *label);
    void LabelTags_Action(KtEditLabel *label);
    void LabelTags_Edit(KtEditLabel *label);
    void LabelAmount2_Action(KtEditLabel *label);
    void LabelAmount2_Edit(KtEditLabel *label);
    void LabelIsWarranty_Action(KtEditLabel *label);
    void LabelIsWarranty_Edit(KtEditLabel *label);
    void LabelIsWarranty2_Action(KtEditLabel *label);
    void LabelIsWarranty2_Edit(KtEditLabel *label);
    void LabelDetail_Action(KtEditLabel *label);
    void LabelDetail_Edit(KtEditLabel *label);

    // ---- the entry page's pages panel, save panel and save-check panel
    ControlCanvas *RoundRectangleScanFiles = nullptr;
    PushButton *ButtonOpenScan = nullptr;
    QLabel *TextAddScan = nullptr;
    QLabel *LabelSearchFor = nullptr;
    KtSwitch *SwitchDataAnalysis = nullptr;
    KtSpinner *ProgressOCR = nullptr;
    ControlCanvas *RoundRectangleSave = nullptr;
    ControlCanvas *CanvasFloppy = nullptr;
    QLabel *TextAddScan1 = nullptr;
    PushButton *ButtonSave = nullptr;     // the entry page's default button (Return)
    PushButton *ButtonCancel = nullptr;   // … and its cancel button (Escape)
    ControlCanvas *CanvasSaveInfo = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *LabelCheckCompagny = nullptr;
    QLabel *LabelCheckReference = nullptr;
    QLabel *LabelCheckDate = nullptr;
    QLabel *Label5 = nullptr;
    ControlCanvas *CanvasSaveInfo1 = nullptr;
    ControlCanvas *CanvasSaveInfo2 = nullptr;
    ControlCanvas *CanvasSaveInfo3 = nullptr;
    ControlCanvas *CanvasSaveInfo4 = nullptr;

    // ---- the window's layout pass (mainwindow/MainLayout.cpp) reads the
    // form's panels and has it place its rows, panels and scroll bar.
    // Whether the controls it reads and places are made (it waits for
    // them); the title band's frame in the entry page; the detail field's
    // height (22 before it is made); the form panel's and the save panel's
    // tops in the entry page; the scroll bar's value.
    bool layoutReady() const;
    QRect titleBandFrame() const;
    int detailHeight() const;
    int formPanelTop() const;
    int savePanelTop() const;
    int scrollValue() const;
    // The rows at their tops (by their designed names) in the canvas that
    // carries them; that canvas as high as its content, the form panel at
    // its height, and the pages panel at its top and height (none below
    // 0); the scroll bar shown with its largest value and its value, or
    // hidden at 0.
    void placeRows(const QList<QPair<QString, int>> &tops);
    void placePanels(int contentHeight, int formPanelHeight, int pagesPanelTop, int pagesPanelHeight);
    void placeScrollBar(bool shown, int maximum, int value);

    // ---- filing: the document in the form, its checks, filing and saving
    // What the application object and the hand-over of documents call: a
    // new entry (src/filing/MainFilingForm.cpp). The main window links it to
    // the shared services through MainWindowLink.
    void SubAdd(bool selectFirst);              // start a new entry
    QByteArray SubOpenScanPreview(const QString &path, bool warn);
    QByteArray SubOpenScan(const QString &path);
    // Scrolls the entry form so that a field that gains the focus shows.
    void SubScrollIntoView(QWidget *field);
    // The focus step of the amount, warranty and detail fields: ends tag
    // typing, hides the suggestions, brings the field into view.
    void SubEntryFieldFocus(QWidget *field);
    // Spells the warranty duration out in LabelMonth; sets DataNotSaved.
    void SubLabelMonth();
    // Tests choose a row of the warranty menu here instead of a user (null:
    // the menu pops up).
    std::function<QAction *(QMenu *)> WarrantyMenuChooser;
    // Opens the preferences on their currency page (set by the preferences).
    std::function<void()> OpenCurrencyPrefs;
    // The one step of every change the user makes to a field of the entry
    // form, given its control, whatever that is (typed, pasted, ticked,
    // chosen with keys or the mouse): SubMarkHandEdit, typed-only unless the
    // field is one that choosing a company fills (src/filing/MainEntryHand.cpp).
    void SubChangedByHand(const QWidget *control);
    // The control of a field, and the field a control is (none: no field).
    QWidget *SubEntryFieldWidget(EntryForm::Field field) const;
    std::optional<EntryForm::Field> SubEntryFieldOf(const QWidget *control) const;
    // Connects the user's own changes of every field's control (never the
    // program's) to SubChangedByHand.
    void SubHandChangesOpen();
    // The form as a memo of the page file at path (empty: of the selected
    // page row, or "NoFile"), and back.
    void SubUpdateFieldMemo(const QString &path = QString());
    // Puts the memo of a page file back into the form (false, changing
    // nothing, when there is none).
    bool SubRestoreFieldMemo(const QString &path);
    // One of category, tags, company, reference, first date and amount is
    // filled: page list clicks, added files and the duplicates store a memo.
    bool SubFieldMemoWanted() const;
    // Moves the "NoFile" memo to the only page row, when the setting keeps
    // typed values (after files were added).
    void SubMoveNoFileMemo();
    // Marks web and mail addresses in the detail text; a Ctrl+click opens
    // them (http, https and mailto only).
    void SubCheckDetailURL();
    // Enables Save exactly when the form can be filed; redraws the save picture.
    void SubSaveCheckEnable();
    // Filing as Save and Cancel use it: the duplicate check (true: file),
    // filing the new document and saving the edited one (true when it
    // worked), emptying the form for the next document and leaving it.
    bool SubCheckBeforeAdd();
    bool SubAddToDB();
    // Saves the edited document, then done(saved): at once when the save is
    // refused or runs on the window's connection, once its write has ended
    // when that runs aside.
    void SubSaveToDB(std::function<void(bool saved)> done = nullptr);
    void SubClearInputFields(bool keepPage);
    void SubAddCancel();
    // Whether the entry form may be left with what it holds: nothing unsaved,
    // or the user answered "no" to the question whether to save it ("yes"
    // and "cancel" stay, Save at hand). Leaving the page asks it.
    bool SubMayLeaveEntry();
    // Whether the program may quit now with what the entry form holds:
    // nothing unsaved, "no" to the same question, or "yes" and Save filed
    // the document. When Save's checks or questions stop it, the form
    // stays. A Save that waits for its pages first answers false and calls
    // quitOnceFiled once it has filed; a quit during a Save's wait does not
    // wait: "yes" files at once, its PDFs not read yet stored as they are
    // (the placeholder, no text), "no" gives that Save up.
    bool SubMayQuitEntry(const std::function<void()> &quitOnceFiled = nullptr);
    // A quit's "yes" waits for its Save to file (SubMayQuitEntry answered
    // false and calls quitOnceFiled later, or not when the Save fails).
    bool SubQuitWaits() const { return m_quitWaits; }
    // Rebuilds the entry form's book pop-up from Var_Book: one row per book
    // (tag "SelFolder|" and its code), a separator and the add-book row (tag
    // "AddNew"); the book chosen before stays chosen, else the book of the
    // source list's filter row (src/filing/MainBookPopup.cpp).
    void SubPopupType();
    // Prepares the entry form for the archive just opened: preview pane,
    // built-in currencies when the currency pop-up has none, book pop-up,
    // list headings, and no memos of the previous archive.
    void SubInit();
    // Appends the currency codes the pop-up does not hold yet (three
    // capitals each), in their order (src/filing/MainFilingWrite.cpp).
    void SubAddcurrency(const QStringList &codes);
    // Loads document id into the entry form for editing: fields, its pages
    // as ticked "CACHE" rows (copies in the caches folder), then the import
    // folder's files (src/filing/MainRecordEdit.cpp).
    void SubRecordEdit(const QString &id);
    // Runs in place of the microsecond counter that names cached pages (tests).
    std::function<qint64()> CacheCounter;

    // The document in the entry form.
    std::optional<QDateTime> InvoiceDate, InvoiceDate2, ContractDate; // the dates as read
    int ScrollPos = 0;                  // scroll offset of the form, in pixels
    bool TextAreaDetailHasFocus = false;
    QHash<QString, std::shared_ptr<KtFieldMemo>> DicFieldAdd; // typed values by page file ("NoFile")
    // Handlers of the form's controls (the control first, then the event's
    // arguments; a Boolean result true takes the event).
    void RoundRectangleAdd_Paint(ControlCanvas *canvas, QPainter &g);
    bool RoundRectangleAdd_MouseDown(ControlCanvas *canvas, int x, int y);
    bool CanvasScroll_MouseWheel(ControlCanvas *canvas, int x, int y, int deltaX, int deltaY);
    void CanvasAddTitle_Paint(ControlCanvas *canvas, QPainter &g);
    void PopupCurrency_Change(PopupMenu *menu);
    // The currency pop-up's rows, and those rows set; then its codes closed
    // by a separator and the row that opens the currency preferences, the
    // first code chosen: its text (none without codes).
    QList<PopupRow> currencyRows() const;
    void setCurrencyRows(const QList<PopupRow> &rows);
    std::optional<QString> finishCurrencyRows();
    // The text analysis switch, and that switch set.
    bool dataAnalysis() const;
    void setDataAnalysis(bool on);
    void FieldAmount_GotFocus(TextField *field);
    bool FieldAmount_KeyDown(TextField *field, const QString &key);
    void FieldAmount_TextChange(TextField *field);
    void FieldDate_LostFocus(ComboBox *field);
    void FieldDate_GotFocus(ComboBox *field);
    bool FieldDate_KeyDown(ComboBox *field, const QString &key);
    void FieldDate_TextChanged(ComboBox *field);
    bool FieldDate_MouseDown(ComboBox *field, int x, int y);
    void PopupType_Change(PopupMenu *menu);
    // Chooses the book pop-up's row whose text is the name (without case):
    // the first such row, or every one in turn (the last stays).
    void SubChooseBook(const QString &name, bool firstOnly);
    // The book pop-up leaves the add-book row (the last) or no row for its
    // first row.
    void SubLeaveAddBookRow();
    void FieldWarranty_GotFocus(ComboBox *field);
    bool FieldWarranty_MouseDown(ComboBox *field, int x, int y);
    void FieldWarranty_TextChanged(ComboBox *field);
    void CheckWarranty_Action(QCheckBox *box);
    void FieldDateContract_LostFocus(ComboBox *field);
    void FieldDateContract_GotFocus(ComboBox *field);
    bool FieldDateContract_KeyDown(ComboBox *field, const QString &key);
    void FieldDateContract_TextChanged(ComboBox *field);
    bool FieldDateContract_MouseDown(ComboBox *field, int x, int y);
    void PopupContract_Change(PopupMenu *menu);
    void PopupContract_Open(PopupMenu *menu);
    void TextAreaDetail_TextChange(TextArea *area);
    bool TextAreaDetail_MouseWheel(TextArea *area, int x, int y, int deltaX, int deltaY);
    void TextAreaDetail_GotFocus(TextArea *area);
    void TextAreaDetail_LostFocus(TextArea *area);
    bool TextAreaDetail_KeyDown(TextArea *area, const QString &key);
    void DateContractOK_Paint(ControlCanvas *canvas, QPainter &g);
    void DateInvoiceOK_Paint(ControlCanvas *canvas, QPainter &g);
    void DateInvoiceOK2_Paint(ControlCanvas *canvas, QPainter &g);
    void FieldDate2_GotFocus(ComboBox *field);
    bool FieldDate2_KeyDown(ComboBox *field, const QString &key);
    void FieldDate2_TextChanged(ComboBox *field);
    bool FieldDate2_MouseDown(ComboBox *field, int x, int y);
    void FieldDate2_LostFocus(ComboBox *field);
    void ScrollAdd_ValueChanged(QScrollBar *bar);
    void CanvasLineDetail_Paint(ControlCanvas *canvas, QPainter &g);
    void CanvasFondAdd_Paint(ControlCanvas *canvas, QPainter &g);
    void ButtonAddClose_Paint(KtButton *button, QPainter &g);
    void ButtonAddClose_Action(KtButton *button);
    // Handlers of the pages panel and the save area.
    void RoundRectangleScanFiles_Paint(ControlCanvas *canvas, QPainter &g);
    void ButtonOpenScan_Action(PushButton *button);
    void RoundRectangleSave_Paint(ControlCanvas *canvas, QPainter &g);
    void CanvasFloppy_MouseEnter(ControlCanvas *canvas);
    void CanvasFloppy_MouseExit(ControlCanvas *canvas);
    void CanvasFloppy_Paint(ControlCanvas *canvas, QPainter &g);
    void ButtonSave_Action(PushButton *button);
    // What Save does. The ticked PDF pages are asked of the PDF worker
    // first, without waiting (after a new document's duplicate check); the
    // save goes on once they have come, at once when there is none to ask.
    // done, when given, learns whether the document was filed (or the edit
    // saved), once its write has ended. A Save while another waits is ignored.
    void SubSaveEntry(std::function<void(bool filed)> done = {});
    // A Save waits for its PDF pages: Save, Cancel and the close button
    // rest meanwhile.
    bool SubSaveWaits() const { return m_saveWaits; }
    // The first page of a ticked page file as the Save under way read it
    // (read here, a PDF waiting for the worker, when that Save did not).
    ScanFiles::FirstPage SubTickedFirstPage(const QString &path, bool withText);
    // Tells why the PDF worker could not read a page file, with what to do:
    // a missing worker once for the program's run, any other failure each
    // time (filedWithoutText: the page is filed all the same, its text to
    // be read again). Nothing for a read the program gave up itself.
    void warnPdfNotRead(const QString &path, PdfJob::Answer::Failure failure, bool filedWithoutText) const;
    // The Save that waits goes on now: its PDFs not come yet are stored as
    // they are; its done learns whether it filed.
    void SubSaveNow();
    // The Save that waits is given up: nothing is filed, the form stays.
    void SubDropSave();
    void ButtonCancel_Action(PushButton *button);
    bool ButtonCancel_MouseDown(PushButton *button, int x, int y);
    void CanvasSaveInfo_Paint(ControlCanvas *canvas, QPainter &g);
    void CanvasSaveInfo1_Paint(ControlCanvas *canvas, QPainter &g);
    void CanvasSaveInfo2_Paint(ControlCanvas *canvas, QPainter &g);
    void CanvasSaveInfo3_Paint(ControlCanvas *canvas, QPainter &g);
    void CanvasSaveInfo4_Paint(ControlCanvas *canvas, QPainter &g);
    QString LastSelectedScan;           // page whose text the suggestion used last

private:
    WindowState &m_state;
    Links m_links;
    std::function<QColor()> m_accentColour;
    // The makers of the pages panel, the save panel and the save-check panel
    // (src/filing/EntryFormPartPanelsDesign.cpp), part of makers().
    ControlDesigner::Makers panelMakers(ControlDesigner &design);
    // A field takes the popup over: it hangs under the field, empty and
    // hidden, and offers the field's values at once when the setting says so.
    void takePopup(QWidget *field, const QString &type);
    // Every change of a suggesting field's text (line breaks already gone).
    void suggestingTextChanged(QWidget *field, const QString &text, bool category);
    // Leaving a suggesting field: a popup with rows stays, an empty one goes.
    void leaveSuggestingField();
    // A caption's rename starts: the suggestions and the list's rename bubble close.
    void startRename();

    // The Save under way: the first pages of its ticked PDFs come from the
    // PDF worker by file, those asked are still to come; an answer of an
    // earlier round (a Save given up or gone on) is not taken.
    bool m_saveWaits = false;
    bool m_quitWaits = false;
    std::function<void(bool filed)> m_saveDone;
    QHash<QString, ScanFiles::FirstPage> m_pagesInHand;
    QSet<QString> m_pagesAsked;
    quint64 m_saveRound = 0;
    // Asks the PDF worker for the ticked pages (PDFs and pictures) not in
    // hand nor asked yet; once none is to come, the save goes on.
    void askTickedPages();
    QStringList tickedPagesNotInHand() const;
    // The rest of Save with the pages in hand: the checks, the questions
    // and the write. Whether it filed.
    void saveWithPagesInHand();
    void fileTheForm(std::function<void(bool filed)> done);
    void forgetPagesInHand();
    // Save, Cancel and the close button rest while a Save waits.
    void restWhileSaving(bool resting);
};
