#pragma once
// The entry page's form: the form panel with the canvas that carries its
// rows, the rows' captions, fields, marks and hints, the suggestion popup,
// the scroll bar and foot line, and the title band with its close button;
// the company, reference and category fields with the suggestion popup
// they share, and the renamable captions. The window makes it before its
// controls, places the controls in design order and links it to the parts
// it reads and drives (Links).

#include <QObject>
#include <QString>

#include <functional>

class ComboBox;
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
        // Whether the pages panel's data analysis switch is on.
        std::function<bool()> dataAnalysisOn;
        // Scrolls the form so that a field that gains the focus shows.
        std::function<void(QWidget *field)> scrollIntoView;
        // Enables Save exactly when the form can be filed.
        std::function<void()> saveCheckEnable;
        // A change the user made to a field's control.
        std::function<void(const QWidget *control)> changedByHand;
        // Writes the archive's field captions.
        std::function<void()> saveCaptions;
        // Hides the document list's rename bubble.
        std::function<void()> hideListRename;
    };

    EntryFormPart(WindowState &state, Links links, QObject *parent = nullptr);

    // ---- the controls, made by the window's design in design order: the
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
    // The Shift and Ctrl keys and the mouse buttons held now (tests answer
    // here).
    std::function<Qt::KeyboardModifiers()> KeyboardNow;
    std::function<Qt::MouseButtons()> MouseButtonsNow;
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

private:
    WindowState &m_state;
    Links m_links;
    // A field takes the popup over: it hangs under the field, empty and
    // hidden, and offers the field's values at once when the setting says so.
    void takePopup(QWidget *field, const QString &type);
    // Every change of a suggesting field's text (line breaks already gone).
    void suggestingTextChanged(QWidget *field, const QString &text, bool category);
    // Leaving a suggesting field: a popup with rows stays, an empty one goes.
    void leaveSuggestingField();
    // A caption's rename starts: the suggestions and the list's rename bubble close.
    void startRename();
};
