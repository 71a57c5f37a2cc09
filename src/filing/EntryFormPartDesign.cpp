// The entry page's form as designed: the form panel with the canvas that
// carries its rows, the rows' captions, fields, marks and hints, the
// suggestion popup, the scroll bar and foot line, and the title band with
// its close button. Each control gets its texts, its design values, then
// its handlers; the window places them in its design order.

#include "filing/EntryFormPart.h"

#include "controls/ControlCanvas.h"
#include "controls/ControlDesigner.h"
#include "controls/KtButton.h"
#include "controls/KtEditLabel.h"
#include "controls/KtSearchResult.h"
#include "controls/WindowControls.h"
#include "mainwindow/DesignFonts.h"
#include "texts/SharedTexts.h"

#include <QCheckBox>
#include <QLabel>
#include <QScrollBar>

namespace {

// The label is made without a parent; every caller hands it straight to designed(). Vertical
// centring is added to whatever horizontal alignment comes in, so Qt::AlignRight gives
// right-aligned text centred in its height.
QLabel *label(const QString &text, const QFont &font, bool transparent, Qt::Alignment align = Qt::AlignLeft)
{
    auto *l = new QLabel(text);
    l->setFont(font);
    l->setAlignment(align | Qt::AlignVCenter);
    // A label that is not transparent fills its own rectangle before its text is drawn; a
    // transparent one lets the canvas behind show through.
    l->setAutoFillBackground(!transparent);
    l->setTextInteractionFlags(Qt::NoTextInteraction);
    l->setTextFormat(Qt::PlainText); // book names and captions are shown as typed
    return l;
}

} // namespace

// Returns a table from control name to the function that builds that control. Nothing is built
// here: each member pointer is set only when its entry runs. The entries keep pointers to this
// form and to the designer, so both must still exist whenever an entry is called.
ControlDesigner::Makers EntryFormPart::makers(ControlDesigner &design)
{
    // The entries capture by value, and capturing the reference parameter that way would copy the
    // designer itself. A pointer keeps them all working on the caller's one.
    ControlDesigner *const d = &design;
    // A canvas of the form, its events bound by the caller.
    const auto canvas = [d](ControlCanvas *&slot) {
        // The slot is the form's own member, passed by reference, so the member is set before the
        // caller binds any event. The caller gets the plain pointer back and can keep it in its
        // handlers.
        slot = d->designed(new ControlCanvas);
        return slot;
    };
    const auto paintBy = [this](ControlCanvas *c, void (EntryFormPart::*handler)(ControlCanvas *, QPainter &)) {
        EntryFormPart *form = this;
        // The handler gets the canvas and the painter at each repaint and reads the form's state
        // then. That is why FieldDate_TextChanged() only has to call update() on a mark to have it
        // switch between OK and warning.
        c->onPaint = [form, c, handler](QPainter &g) { (form->*handler)(c, g); };
    };
    // A text field of the form with its three or four handlers.
    const auto textField = [d](TextField *&slot, int maxLength) {
        slot = d->designed(new TextField);
        // A length of 0 leaves the field's own limit untouched, as for the amount; the reference
        // and the company pass 255.
        if (maxLength > 0)
            slot->setMaxLength(maxLength);
        return slot;
    };
    // A combo box of the form: automatic completion off, no rows.
    const auto comboBox = [d](ComboBox *&slot) {
        slot = d->designed(new ComboBox);
        return slot;
    };
    const auto popupMenu = [d](PopupMenu *&slot) {
        // The menu starts without rows. The books' rows, for example, come later from
        // SubPopupType().
        slot = d->designed(new PopupMenu);
        return slot;
    };
    // A caption of a row: its text from a localised text or, renamable,
    // empty until an archive names it.
    const auto caption = [this, d](KtEditLabel *&slot, const QString &value, bool editable,
                                void (EntryFormPart::*action)(KtEditLabel *),
                                void (EntryFormPart::*edit)(KtEditLabel *)) {
        KtEditLabel *c = slot = d->designed(new KtEditLabel);
        // The text is set before the handlers are connected, so filling a caption here cannot run
        // a rename handler, which would store the text and save the captions.
        c->setValue(value);
        c->setEditable(editable);
        EntryFormPart *form = this;
        // The form is the connection's context object, so the connection ends with the form. Fixed
        // captions are connected in the same way; their handlers are empty.
        connect(c, &KtEditLabel::Action, form, [form, c, action]() { (form->*action)(c); });
        connect(c, &KtEditLabel::Edit, form, [form, c, edit]() { (form->*edit)(c); });
    };

    // Each entry copies the helpers above along with the pointers. They are locals of this method,
    // and a capture by reference would be left dangling once the table is returned.
    ControlDesigner::Makers made = {
        {QStringLiteral("RoundRectangleAdd"), [=, this]() {
             ControlCanvas *c = canvas(RoundRectangleAdd);
             // Qt paints no background for this canvas, so whatever the paint handler leaves out
             // shows what lies behind.
             c->setAutoFillBackground(false);
             paintBy(c, &EntryFormPart::RoundRectangleAdd_Paint);
             // The press position is cut to whole pixels, so 12.7 becomes 12, and the handler's
             // answer goes back to the canvas.
             c->onPress = [this, c](QPointF at) { return RoundRectangleAdd_MouseDown(c, int(at.x()), int(at.y())); };
         }},
        {QStringLiteral("CanvasScroll"), [=, this]() {
             ControlCanvas *c = canvas(CanvasScroll);
             c->onWheel = [this, c](QPoint at, int dx, int dy) {
                 return CanvasScroll_MouseWheel(c, at.x(), at.y(), dx, dy);
             };
         }},
        {QStringLiteral("CanvasAddTitle"), [=, this]() { paintBy(canvas(CanvasAddTitle), &EntryFormPart::CanvasAddTitle_Paint); }},
        {QStringLiteral("TextTitle"), [=, this]() {
             // This text is only the start: PopupType_Change() replaces it with the edit title, or
             // with the add text followed by the book's name.
             TextTitle = d->designed(label(Languages::Cons_AddInvoice(), DesignFonts::system(18, true), true));
         }},
        {QStringLiteral("LabelAmount"), [=, this]() {
             // Starts empty and is the one label here that fills its own background.
             LabelAmount = d->designed(label(QString(), DesignFonts::smallSystem(), false));
         }},
        {QStringLiteral("PopupCurrency"), [=, this]() {
             PopupMenu *p = popupMenu(PopupCurrency);
             connect(p, &PopupMenu::Change, this, [this, p]() { PopupCurrency_Change(p); });
         }},
        {QStringLiteral("FieldAmount"), [=, this]() {
             TextField *f = textField(FieldAmount, 0);
             f->setAlignment(Qt::AlignLeft);
             connect(f, &TextField::GotFocus, this, [this, f]() { FieldAmount_GotFocus(f); });
             // KeyDown is assigned and not connected because the field needs an answer back, which
             // a signal does not deliver well. In the date fields' handler, true goes with a
             // refused key and its beep, false lets the key through.
             f->KeyDown = [this, f](const QString &key) { return FieldAmount_KeyDown(f, key); };
             connect(f, &TextField::TextChange, this, [this, f]() { FieldAmount_TextChange(f); });
         }},
        {QStringLiteral("FieldDate"), [=, this]() {
             ComboBox *f = comboBox(FieldDate);
             // Leaving the field matters for its value: an empty field left by the keyboard takes
             // today's date, and a date that was read is written back in its full form.
             connect(f, &ComboBox::LostFocus, this, [this, f]() { FieldDate_LostFocus(f); });
             connect(f, &ComboBox::GotFocus, this, [this, f]() { FieldDate_GotFocus(f); });
             f->KeyDown = [this, f](const QString &key) { return FieldDate_KeyDown(f, key); };
             // Runs for typed text and for text set by code. writeDate() relies on this to refresh
             // the date, the hint and the mark after setText(); only a change made while the field
             // has the focus counts as made by hand.
             connect(f, &ComboBox::TextChanged, this, [this, f]() { FieldDate_TextChanged(f); });
             // The handler answers true for a press on the arrow, which opens the calendar or
             // finds it already open for this field, and false for a press elsewhere in the field.
             f->MouseDown = [this, f](int x, int y) { return FieldDate_MouseDown(f, x, y); };
         }},
        {QStringLiteral("FieldReference"), [=, this]() {
             EntryFormPart *p = this;
             TextField *f = textField(FieldReference, 255);
             connect(f, &TextField::GotFocus, p, [p, f]() { p->FieldReference_GotFocus(f); });
             connect(f, &TextField::LostFocus, p, [p, f]() { p->FieldReference_LostFocus(f); });
             f->KeyDown = [p, f](const QString &key) { return p->FieldReference_KeyDown(f, key); };
             connect(f, &TextField::TextChange, p, [p, f]() { p->FieldReference_TextChange(f); });
         }},
        {QStringLiteral("FieldCompany"), [=, this]() {
             EntryFormPart *p = this;
             TextField *f = textField(FieldCompany, 255);
             connect(f, &TextField::GotFocus, p, [p, f]() { p->FieldCompany_GotFocus(f); });
             f->KeyDown = [p, f](const QString &key) { return p->FieldCompany_KeyDown(f, key); };
             connect(f, &TextField::LostFocus, p, [p, f]() { p->FieldCompany_LostFocus(f); });
             connect(f, &TextField::TextChange, p, [p, f]() { p->FieldCompany_TextChange(f); });
         }},
        {QStringLiteral("FieldCategory"), [=, this]() {
             EntryFormPart *p = this;
             // Tab in the detail text jumps to this field, so it acts as the first stop of the
             // form's keyboard round.
             ComboBox *f = comboBox(FieldCategory);
             connect(f, &ComboBox::GotFocus, p, [p, f]() { p->FieldCategory_GotFocus(f); });
             f->KeyDown = [p, f](const QString &key) { return p->FieldCategory_KeyDown(f, key); };
             connect(f, &ComboBox::LostFocus, p, [p, f]() { p->FieldCategory_LostFocus(f); });
             connect(f, &ComboBox::TextChanged, p, [p, f]() { p->FieldCategory_TextChanged(f); });
             f->MouseDown = [p, f](int x, int y) { return p->FieldCategory_MouseDown(f, x, y); };
         }},
        {QStringLiteral("PopupType"), [=, this]() {
             PopupMenu *p = popupMenu(PopupType);
             // SubPopupType() depends on this connection: it clears the choice with signals
             // blocked, then chooses a row so that this handler sets the entry's book, colour and
             // title.
             connect(p, &PopupMenu::Change, this, [this, p]() { PopupType_Change(p); });
         }},
        {QStringLiteral("LabelMonth"), [=, this]() {
             LabelMonth = d->designed(label(Languages::Cons_Month(), DesignFonts::smallSystem(), true));
         }},
        {QStringLiteral("FieldWarranty"), [=, this]() {
             ComboBox *f = comboBox(FieldWarranty);
             // The row has to exist before index 0 can be chosen. Both steps come before the
             // connections, so the starting "0" does not run the text handler.
             f->AddRow(QStringLiteral("0"));
             f->setCurrentIndex(0);
             connect(f, &ComboBox::GotFocus, this, [this, f]() { FieldWarranty_GotFocus(f); });
             f->MouseDown = [this, f](int x, int y) { return FieldWarranty_MouseDown(f, x, y); };
             connect(f, &ComboBox::TextChanged, this, [this, f]() { FieldWarranty_TextChanged(f); });
         }},
        {QStringLiteral("TextIsWarranty1"), [=, this]() {
             TextIsWarranty1 = d->designed(label(Languages::Cons_WarrantyTime(), DesignFonts::system(12), true, Qt::AlignRight));
         }},
        {QStringLiteral("CheckWarranty"), [=, this]() {
             QCheckBox *c = CheckWarranty = d->designed(new QCheckBox(Languages::Cons_Yes()));
             c->setChecked(false);
             // toggled comes only when the state really changes, whether by a click or by
             // setChecked(). For a box that is already off, PopupType_Change() therefore calls the
             // handler itself.
             connect(c, &QCheckBox::toggled, this, [this, c]() { CheckWarranty_Action(c); });
         }},
        {QStringLiteral("FieldDateContract"), [=, this]() {
             // slotOf() recognises this field by comparing it with the member FieldDateContract,
             // which is set here before any handler is connected. Without that, its text would be
             // read into InvoiceDate, the fallback for a field it does not know.
             ComboBox *f = comboBox(FieldDateContract);
             connect(f, &ComboBox::LostFocus, this, [this, f]() { FieldDateContract_LostFocus(f); });
             connect(f, &ComboBox::GotFocus, this, [this, f]() { FieldDateContract_GotFocus(f); });
             f->KeyDown = [this, f](const QString &key) { return FieldDateContract_KeyDown(f, key); };
             connect(f, &ComboBox::TextChanged, this, [this, f]() { FieldDateContract_TextChanged(f); });
             f->MouseDown = [this, f](int x, int y) { return FieldDateContract_MouseDown(f, x, y); };
         }},
        {QStringLiteral("PopupContract"), [=, this]() {
             // Its five rows come with its Open event, once the window is built.
             PopupMenu *p = popupMenu(PopupContract);
             // The handler shows or hides FieldDateContract by the row chosen: row 1 hides it, row
             // 2 shows it. It uses that field without a null check, so the field must be built
             // before a change arrives.
             connect(p, &PopupMenu::Change, this, [this, p]() { PopupContract_Change(p); });
             connect(p, &PopupMenu::Open, this, [this, p]() { PopupContract_Open(p); });
         }},
        {QStringLiteral("TextAreaDetail"), [=, this]() {
             // Plain text; Tab moves on. Spell checking is not offered by
             // the platform's text area and is left out.
             TextArea *a = TextAreaDetail = d->designed(new TextArea);
             // The area is only 22 or 140 pixels high, depending on whether it holds text, so
             // longer text has to scroll inside it.
             a->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
             a->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
             // Lines wrap at the area's width, so nothing runs out sideways and the horizontal bar
             // can stay off.
             a->setLineWrapMode(QPlainTextEdit::WidgetWidth);
             // The first change also attaches the link marking to the area; later ones find it
             // there and add no second one.
             connect(a, &TextArea::TextChange, this, [this, a]() { TextAreaDetail_TextChange(a); });
             // Without the focus in the text, the handler moves ScrollAdd by the vertical wheel
             // distance. It answers false in either case.
             a->MouseWheel = [this, a](int x, int y, int dx, int dy) { return TextAreaDetail_MouseWheel(a, x, y, dx, dy); };
             connect(a, &TextArea::GotFocus, this, [this, a]() { TextAreaDetail_GotFocus(a); });
             connect(a, &TextArea::LostFocus, this, [this, a]() { TextAreaDetail_LostFocus(a); });
             a->KeyDown = [this, a](const QString &key) { return TextAreaDetail_KeyDown(a, key); };
         }},
        {QStringLiteral("DateContractOK"), [=, this]() { paintBy(canvas(DateContractOK), &EntryFormPart::DateContractOK_Paint); }},
        {QStringLiteral("DateInvoiceOK"), [=, this]() { paintBy(canvas(DateInvoiceOK), &EntryFormPart::DateInvoiceOK_Paint); }},
        {QStringLiteral("DateInvoiceOK2"), [=, this]() { paintBy(canvas(DateInvoiceOK2), &EntryFormPart::DateInvoiceOK2_Paint); }},
        {QStringLiteral("FieldDate2"), [=, this]() {
             // As with the contract date, slotOf() needs this member set to send the text to
             // InvoiceDate2 and to this field's own hint and mark.
             ComboBox *f = comboBox(FieldDate2);
             connect(f, &ComboBox::GotFocus, this, [this, f]() { FieldDate2_GotFocus(f); });
             f->KeyDown = [this, f](const QString &key) { return FieldDate2_KeyDown(f, key); };
             connect(f, &ComboBox::TextChanged, this, [this, f]() { FieldDate2_TextChanged(f); });
             f->MouseDown = [this, f](int x, int y) { return FieldDate2_MouseDown(f, x, y); };
             // Unlike the other two date fields, this one stays empty when left empty. The handler
             // is still needed to write a date that was read back in its full form.
             connect(f, &ComboBox::LostFocus, this, [this, f]() { FieldDate2_LostFocus(f); });
         }},
        {QStringLiteral("LabelDate2"), [=, this]() {
             // The five captions made with true can be renamed. Starting a rename closes the
             // suggestions; finishing it stores the text in this caption's own variable, here
             // Var_Date2, and saves the captions.
             caption(LabelDate2, QString(), true, &EntryFormPart::LabelDate2_Action, &EntryFormPart::LabelDate2_Edit);
         }},
        {QStringLiteral("LabelDate"), [=, this]() {
             caption(LabelDate, QString(), true, &EntryFormPart::LabelDate_Action, &EntryFormPart::LabelDate_Edit);
         }},
        {QStringLiteral("LabelReference"), [=, this]() {
             caption(LabelReference, QString(), true, &EntryFormPart::LabelReference_Action, &EntryFormPart::LabelReference_Edit);
         }},
        {QStringLiteral("LabelCompany"), [=, this]() {
             caption(LabelCompany, QString(), true, &EntryFormPart::LabelCompany_Action, &EntryFormPart::LabelCompany_Edit);
         }},
        {QStringLiteral("LabelCategory"), [=, this]() {
             caption(LabelCategory, QString(), true, &EntryFormPart::LabelCategory_Action, &EntryFormPart::LabelCategory_Edit);
         }},
        {QStringLiteral("LabelTyp"), [=, this]() {
             // From here on the captions are fixed: a localised text, not editable.
             caption(LabelTyp, Languages::Cons_Type(), false, &EntryFormPart::LabelTyp_Action, &EntryFormPart::LabelTyp_Edit);
         }},
        {QStringLiteral("LabelTags"), [=, this]() {
             caption(LabelTags, Languages::Cons_Tags(), false, &EntryFormPart::LabelTags_Action, &EntryFormPart::LabelTags_Edit);
         }},
        {QStringLiteral("LabelAmount2"), [=, this]() {
             caption(LabelAmount2, Languages::Cons_Amount(), false, &EntryFormPart::LabelAmount2_Action, &EntryFormPart::LabelAmount2_Edit);
         }},
        {QStringLiteral("LabelIsWarranty"), [=, this]() {
             caption(LabelIsWarranty, Languages::Cons_IsWarranty(), false, &EntryFormPart::LabelIsWarranty_Action,
                     &EntryFormPart::LabelIsWarranty_Edit);
         }},
        {QStringLiteral("LabelIsWarranty2"), [=, this]() {
             caption(LabelIsWarranty2, Languages::Cons_Contract(), false, &EntryFormPart::LabelIsWarranty2_Action,
                     &EntryFormPart::LabelIsWarranty2_Edit);
         }},
        {QStringLiteral("LabelDetail"), [=, this]() {
             caption(LabelDetail, Languages::Cons_Detail(), false, &EntryFormPart::LabelDetail_Action, &EntryFormPart::LabelDetail_Edit);
         }},
        {QStringLiteral("LabelDateInvoiceWarning"), [=, this]() {
             // The word is a filler until FieldDate_TextChanged() reads a date. It then puts the
             // date here and shows the label only if that differs from what the field holds.
             LabelDateInvoiceWarning = d->designed(label(QStringLiteral("Date"), DesignFonts::smallSystem(), true));
         }},
        {QStringLiteral("LabelDateInvoiceWarning2"), [=, this]() {
             LabelDateInvoiceWarning2 = d->designed(label(QStringLiteral("Date"), DesignFonts::smallSystem(), true));
         }},
        {QStringLiteral("KtSearchResult1"), [=, this]() {
             // The popup is shared by the form's fields: the date fields and the detail text hide
             // it when they get the focus, and starting a caption rename hides it too.
             KtSearchResult *r = KtSearchResult1 = d->designed(new KtSearchResult);
             // The text index answers the popup's events.
             connect(r, &KtSearchResult::ItemSelected, this,
                     [this](const QString &text, bool confirmed) { m_links.suggestionChosen(text, confirmed); });
             connect(r, &KtSearchResult::Tab, this, [this]() { m_links.suggestionTab(); });
             connect(r, &KtSearchResult::LostFocus, this, [this]() { m_links.suggestionsLeft(); });
             r->KeyDown = [this](const QString &key) { return m_links.suggestionKey(key); };
         }},
        {QStringLiteral("ScrollAdd"), [=, this]() {
             QScrollBar *b = ScrollAdd = d->designed(new QScrollBar(Qt::Vertical));
             // A scroll bar keeps its value within its range, so the wheel handler of the detail
             // text can add its distance unchecked: with this range, 95 plus 10 stops at 100.
             b->setRange(0, 100);
             // Range and value are set before valueChanged is connected, so setting up the bar
             // does not run the scroll handler.
             b->setValue(0);
             b->setSingleStep(1);
             b->setPageStep(20);
             // With tracking on, valueChanged comes throughout a drag, so the handler runs while
             // the bar moves and not just on release.
             b->setTracking(true);
             b->setFocusPolicy(Qt::StrongFocus);
             connect(b, &QScrollBar::valueChanged, this, [this, b]() { ScrollAdd_ValueChanged(b); });
         }},
        {QStringLiteral("CanvasLineDetail"), [=, this]() {
             paintBy(canvas(CanvasLineDetail), &EntryFormPart::CanvasLineDetail_Paint);
         }},
        {QStringLiteral("CanvasFondAdd"), [=, this]() { paintBy(canvas(CanvasFondAdd), &EntryFormPart::CanvasFondAdd_Paint); }},
        {QStringLiteral("ButtonAddClose"), [=, this]() {
             KtButton *b = ButtonAddClose = d->designed(new KtButton);
             b->setToolTip(Languages::Cons_Cancel());
             b->setPressed(false);
             b->setWinActive(false);
             // The button passes itself to both Paint and Action, so these handlers capture only
             // the form.
             b->Paint = [this](KtButton *button, QPainter &g) { ButtonAddClose_Paint(button, g); };
             connect(b, &KtButton::Action, this, [this](KtButton *button) { ButtonAddClose_Action(button); });
         }},
    };
    // Adds the makers that panelMakers() supplies, so the caller gets one table. With the insert
    // of Qt's maps, a name found in both would take the maker from panelMakers().
    made.insert(panelMakers(design));
    return made;
}
