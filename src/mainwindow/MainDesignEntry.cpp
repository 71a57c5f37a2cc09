// The entry page's form as designed: the form panel with the canvas that
// carries its rows, the rows' captions, fields, marks and hints, the
// suggestion popup, the scroll bar and foot line, and the title band with
// its close button. Each control gets its texts, its design values, then
// its handlers.

#include "mainwindow/Main.h"

#include "textindex/TextIndexPart.h"
#include "controls/ControlCanvas.h"
#include "controls/KtButton.h"
#include "controls/KtEditLabel.h"
#include "controls/KtSearchResult.h"
#include "controls/WindowControls.h"
#include "filing/EntryFormPart.h"
#include "mainwindow/DesignFonts.h"
#include "tags/KtTags.h"
#include "tags/TagsPart.h"
#include "texts/SharedTexts.h"

#include <QCheckBox>
#include <QLabel>
#include <QScrollBar>

namespace {

// Builds one text label for the form and hands it back without a parent. The align argument
// supplies only the horizontal part, since vertical centring is added inside: the Qt::AlignRight
// passed for TextIsWarranty1 becomes right-aligned and vertically centred, and callers that leave
// it out get left and centred.
QLabel *label(const QString &text, const QFont &font, bool transparent, Qt::Alignment align = Qt::AlignLeft)
{
    auto *l = new QLabel(text);
    l->setFont(font);
    l->setAlignment(align | Qt::AlignVCenter);
    // An opaque label has Qt fill its rectangle before the text is drawn, while a transparent one
    // lets whatever lies behind show through. LabelAmount is the one label of this table that asks
    // for the opaque form.
    l->setAutoFillBackground(!transparent);
    // The user can neither select the text nor follow a link in it, so the label stays a passive
    // caption.
    l->setTextInteractionFlags(Qt::NoTextInteraction);
    l->setTextFormat(Qt::PlainText); // book names and captions are shown as typed
    return l;
}

} // namespace

// Returns a table that pairs each control's name with a closure that makes it. Calling this method
// creates no control; a control comes into being when its closure runs, and m_entryForm has to be
// set by then, because the closures store the new control in that part's fields and bind its
// handlers there.
Main::Makers Main::entryFormMakers()
{
    // A canvas of the form, its events bound by the caller.
    const auto canvas = [this](ControlCanvas *&slot) {
        // The slot is a reference to the form part's own pointer field, so the field is filled
        // before the caller binds any handler. A handler that looks the canvas up through the form
        // part therefore finds it from its first event on.
        slot = designed(new ControlCanvas);
        return slot;
    };
    // Takes the paint handler as a pointer to a member function, so one helper serves every
    // painted canvas of the form. The form part is looked up when the maker runs and then kept as
    // a plain pointer in onPaint, so it has to live at least as long as the canvas can be painted.
    const auto paintBy = [this](ControlCanvas *c, void (EntryFormPart::*handler)(ControlCanvas *, QPainter &)) {
        EntryFormPart *form = m_entryForm;
        c->onPaint = [form, c, handler](QPainter &g) { (form->*handler)(c, g); };
    };
    // A text field of the form with its three or four handlers.
    const auto textField = [this](TextField *&slot, int maxLength) {
        slot = designed(new TextField);
        // A maxLength of 0 means that no limit is set here and the field keeps its own.
        // FieldAmount passes 0, while FieldReference and FieldCompany pass 255 and so take at most
        // 255 characters.
        if (maxLength > 0)
            slot->setMaxLength(maxLength);
        return slot;
    };
    // A combo box of the form: automatic completion off, no rows.
    const auto comboBox = [this](ComboBox *&slot) {
        slot = designed(new ComboBox);
        return slot;
    };
    // Makes the menu and fills its field but adds no rows. The makers that use it bind events and
    // leave the content to the form part.
    const auto popupMenu = [this](PopupMenu *&slot) {
        slot = designed(new PopupMenu);
        return slot;
    };
    // A caption of a row: its text from a localised text or, renamable,
    // empty until an archive names it.
    const auto caption = [this](KtEditLabel *&slot, const QString &value, bool editable,
                                void (EntryFormPart::*action)(KtEditLabel *),
                                void (EntryFormPart::*edit)(KtEditLabel *)) {
        // The closures below capture the local pointer c by value and not the slot reference, so
        // they keep naming this caption whatever the field holds later.
        KtEditLabel *c = slot = designed(new KtEditLabel);
        // Value and editable state are set before the two signals are connected, so nothing these
        // setters may emit reaches the form's handlers while the caption is still being built.
        c->setValue(value);
        c->setEditable(editable);
        EntryFormPart *form = m_entryForm;
        // The form part is the context object of both connections, so Qt drops them when either
        // the caption or the part is destroyed. Both handlers are bound for fixed captions too;
        // the editable flag alone tells the two sorts apart here.
        connect(c, &KtEditLabel::Action, form, [form, c, action]() { (form->*action)(c); });
        connect(c, &KtEditLabel::Edit, form, [form, c, edit]() { (form->*edit)(c); });
    };

    // The makers run after this method has returned, so the helper lambdas, which are locals, must
    // be captured by value through [=]. Capturing them by reference would leave the closures with
    // dangling references. The helpers themselves hold nothing but the window pointer, which makes
    // the copies cheap.
    return {
        {QStringLiteral("RoundRectangleAdd"), [=, this]() {
             ControlCanvas *c = canvas(m_entryForm->RoundRectangleAdd);
             // Qt paints no background of its own first, so what the paint handler leaves
             // uncovered shows whatever lies behind the canvas.
             c->setAutoFillBackground(false);
             paintBy(c, &EntryFormPart::RoundRectangleAdd_Paint);
             // The position arrives in fractions and int() cuts it towards zero, so a press at
             // 12.7 is handled as 12. The handler's result is returned to the canvas, so it must
             // not be dropped here.
             c->onPress = [this, c](QPointF at) { return m_entryForm->RoundRectangleAdd_MouseDown(c, int(at.x()), int(at.y())); };
         }},
        {QStringLiteral("CanvasScroll"), [=, this]() {
             ControlCanvas *c = canvas(m_entryForm->CanvasScroll);
             // Position and both wheel distances pass through unchanged, and the handler's result
             // goes back to the canvas. This canvas gets a wheel handler only and no paint
             // handler, unlike the other canvases of this table.
             c->onWheel = [this, c](QPoint at, int dx, int dy) {
                 return m_entryForm->CanvasScroll_MouseWheel(c, at.x(), at.y(), dx, dy);
             };
         }},
        {QStringLiteral("CanvasAddTitle"), [=, this]() { paintBy(canvas(m_entryForm->CanvasAddTitle), &EntryFormPart::CanvasAddTitle_Paint); }},
        {QStringLiteral("TextTitle"), [this]() {
             // The localised text is fetched once, when the maker runs, and nothing in this maker
             // refreshes it later.
             m_entryForm->TextTitle = designed(label(Languages::Cons_AddInvoice(), DesignFonts::system(18, true), true));
         }},
        {QStringLiteral("LabelAmount"), [this]() {
             // Starts without text; the form part has to supply it through the LabelAmount field.
             m_entryForm->LabelAmount = designed(label(QString(), DesignFonts::smallSystem(), false));
         }},
        {QStringLiteral("PopupCurrency"), [=, this]() {
             PopupMenu *p = popupMenu(m_entryForm->PopupCurrency);
             connect(p, &PopupMenu::Change, this, [this, p]() { m_entryForm->PopupCurrency_Change(p); });
         }},
        {QStringLiteral("FieldAmount"), [=, this]() {
             TextField *f = textField(m_entryForm->FieldAmount, 0);
             f->setAlignment(Qt::AlignLeft);
             // These closures capture the window and read m_entryForm anew at each event, whereas
             // the paintBy and caption helpers keep the pointer they found at build time.
             // Replacing the form part later would thus reach one sort of handler and not the
             // other.
             connect(f, &TextField::GotFocus, this, [this, f]() { m_entryForm->FieldAmount_GotFocus(f); });
             // KeyDown is an assigned callback and not a signal because its result matters: what
             // the handler returns goes back to the field. Assigning it again replaces the earlier
             // handler, where a second connect would add one.
             f->KeyDown = [this, f](const QString &key) { return m_entryForm->FieldAmount_KeyDown(f, key); };
             connect(f, &TextField::TextChange, this, [this, f]() { m_entryForm->FieldAmount_TextChange(f); });
         }},
        {QStringLiteral("FieldDate"), [=, this]() {
             ComboBox *f = comboBox(m_entryForm->FieldDate);
             connect(f, &ComboBox::LostFocus, this, [this, f]() { m_entryForm->FieldDate_LostFocus(f); });
             connect(f, &ComboBox::GotFocus, this, [this, f]() { m_entryForm->FieldDate_GotFocus(f); });
             f->KeyDown = [this, f](const QString &key) { return m_entryForm->FieldDate_KeyDown(f, key); };
             connect(f, &ComboBox::TextChanged, this, [this, f]() { m_entryForm->FieldDate_TextChanged(f); });
             // The press handler returns its result to the combo box, so this is a callback like
             // KeyDown; the focus and text events, which return nothing, are signals.
             f->MouseDown = [this, f](int x, int y) { return m_entryForm->FieldDate_MouseDown(f, x, y); };
         }},
        {QStringLiteral("FieldReference"), [=, this]() {
             EntryFormPart *p = m_entryForm;
             TextField *f = textField(m_entryForm->FieldReference, 255);
             // Here the form part itself is the context object and is captured directly, so these
             // connections end with the part. FieldCompany and FieldCategory are bound the same
             // way.
             connect(f, &TextField::GotFocus, p, [p, f]() { p->FieldReference_GotFocus(f); });
             connect(f, &TextField::LostFocus, p, [p, f]() { p->FieldReference_LostFocus(f); });
             f->KeyDown = [p, f](const QString &key) { return p->FieldReference_KeyDown(f, key); };
             connect(f, &TextField::TextChange, p, [p, f]() { p->FieldReference_TextChange(f); });
         }},
        {QStringLiteral("FieldCompany"), [=, this]() {
             EntryFormPart *p = m_entryForm;
             TextField *f = textField(m_entryForm->FieldCompany, 255);
             connect(f, &TextField::GotFocus, p, [p, f]() { p->FieldCompany_GotFocus(f); });
             f->KeyDown = [p, f](const QString &key) { return p->FieldCompany_KeyDown(f, key); };
             connect(f, &TextField::LostFocus, p, [p, f]() { p->FieldCompany_LostFocus(f); });
             connect(f, &TextField::TextChange, p, [p, f]() { p->FieldCompany_TextChange(f); });
         }},
        {QStringLiteral("FieldCategory"), [=, this]() {
             EntryFormPart *p = m_entryForm;
             ComboBox *f = comboBox(m_entryForm->FieldCategory);
             connect(f, &ComboBox::GotFocus, p, [p, f]() { p->FieldCategory_GotFocus(f); });
             f->KeyDown = [p, f](const QString &key) { return p->FieldCategory_KeyDown(f, key); };
             connect(f, &ComboBox::LostFocus, p, [p, f]() { p->FieldCategory_LostFocus(f); });
             connect(f, &ComboBox::TextChanged, p, [p, f]() { p->FieldCategory_TextChanged(f); });
             f->MouseDown = [p, f](int x, int y) { return p->FieldCategory_MouseDown(f, x, y); };
         }},
        {QStringLiteral("PopupType"), [=, this]() {
             PopupMenu *p = popupMenu(m_entryForm->PopupType);
             connect(p, &PopupMenu::Change, this, [this, p]() { m_entryForm->PopupType_Change(p); });
         }},
        {QStringLiteral("LabelMonth"), [this]() {
             m_entryForm->LabelMonth = designed(label(Languages::Cons_Month(), DesignFonts::smallSystem(), true));
         }},
        {QStringLiteral("FieldWarranty"), [=, this]() {
             ComboBox *f = comboBox(m_entryForm->FieldWarranty);
             // The single row "0" is added and selected before TextChanged is connected. In the
             // opposite order, selecting the row could run FieldWarranty_TextChanged while later
             // controls of the form do not exist yet.
             f->AddRow(QStringLiteral("0"));
             f->setCurrentIndex(0);
             connect(f, &ComboBox::GotFocus, this, [this, f]() { m_entryForm->FieldWarranty_GotFocus(f); });
             f->MouseDown = [this, f](int x, int y) { return m_entryForm->FieldWarranty_MouseDown(f, x, y); };
             connect(f, &ComboBox::TextChanged, this, [this, f]() { m_entryForm->FieldWarranty_TextChanged(f); });
         }},
        {QStringLiteral("TextIsWarranty1"), [this]() {
             m_entryForm->TextIsWarranty1 = designed(label(Languages::Cons_WarrantyTime(), DesignFonts::system(12), true, Qt::AlignRight));
         }},
        {QStringLiteral("CheckWarranty"), [this]() {
             QCheckBox *c = m_entryForm->CheckWarranty = designed(new QCheckBox(Languages::Cons_Yes()));
             c->setChecked(false);
             // toggled fires whenever the state changes, also when code calls setChecked, and not
             // only on a click. Code that fills the form therefore runs CheckWarranty_Action too
             // if it changes the box; setting the state the box already has emits nothing.
             connect(c, &QCheckBox::toggled, this, [this, c]() { m_entryForm->CheckWarranty_Action(c); });
         }},
        {QStringLiteral("FieldDateContract"), [=, this]() {
             ComboBox *f = comboBox(m_entryForm->FieldDateContract);
             // Binds the same five events as FieldDate, but to handlers of its own. FieldDate2
             // follows the same pattern, so a change in how date fields react usually concerns all
             // three makers.
             connect(f, &ComboBox::LostFocus, this, [this, f]() { m_entryForm->FieldDateContract_LostFocus(f); });
             connect(f, &ComboBox::GotFocus, this, [this, f]() { m_entryForm->FieldDateContract_GotFocus(f); });
             f->KeyDown = [this, f](const QString &key) { return m_entryForm->FieldDateContract_KeyDown(f, key); };
             connect(f, &ComboBox::TextChanged, this, [this, f]() { m_entryForm->FieldDateContract_TextChanged(f); });
             f->MouseDown = [this, f](int x, int y) { return m_entryForm->FieldDateContract_MouseDown(f, x, y); };
         }},
        {QStringLiteral("PopupContract"), [=, this]() {
             // Its five rows come with its Open event, once the window is built.
             PopupMenu *p = popupMenu(m_entryForm->PopupContract);
             connect(p, &PopupMenu::Change, this, [this, p]() { m_entryForm->PopupContract_Change(p); });
             connect(p, &PopupMenu::Open, this, [this, p]() { m_entryForm->PopupContract_Open(p); });
         }},
        {QStringLiteral("TextAreaDetail"), [this]() {
             // Plain text; Tab moves on. Spell checking is not offered by
             // the platform's text area and is left out.
             TextArea *a = m_entryForm->TextAreaDetail = designed(new TextArea);
             a->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
             // Goes together with the wrap mode below: lines break at the width of the widget, so
             // there is nothing to scroll to sideways and only the vertical bar can appear.
             a->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
             a->setLineWrapMode(QPlainTextEdit::WidgetWidth);
             connect(a, &TextArea::TextChange, this, [this, a]() { m_entryForm->TextAreaDetail_TextChange(a); });
             // The wheel goes through the form part first, and the returned result tells the text
             // area the outcome, as with CanvasScroll.
             a->MouseWheel = [this, a](int x, int y, int dx, int dy) { return m_entryForm->TextAreaDetail_MouseWheel(a, x, y, dx, dy); };
             connect(a, &TextArea::GotFocus, this, [this, a]() { m_entryForm->TextAreaDetail_GotFocus(a); });
             connect(a, &TextArea::LostFocus, this, [this, a]() { m_entryForm->TextAreaDetail_LostFocus(a); });
             a->KeyDown = [this, a](const QString &key) { return m_entryForm->TextAreaDetail_KeyDown(a, key); };
         }},
        {QStringLiteral("DateContractOK"), [=, this]() { paintBy(canvas(m_entryForm->DateContractOK), &EntryFormPart::DateContractOK_Paint); }},
        {QStringLiteral("DateInvoiceOK"), [=, this]() { paintBy(canvas(m_entryForm->DateInvoiceOK), &EntryFormPart::DateInvoiceOK_Paint); }},
        {QStringLiteral("DateInvoiceOK2"), [=, this]() { paintBy(canvas(m_entryForm->DateInvoiceOK2), &EntryFormPart::DateInvoiceOK2_Paint); }},
        {QStringLiteral("FieldDate2"), [=, this]() {
             ComboBox *f = comboBox(m_entryForm->FieldDate2);
             connect(f, &ComboBox::GotFocus, this, [this, f]() { m_entryForm->FieldDate2_GotFocus(f); });
             f->KeyDown = [this, f](const QString &key) { return m_entryForm->FieldDate2_KeyDown(f, key); };
             connect(f, &ComboBox::TextChanged, this, [this, f]() { m_entryForm->FieldDate2_TextChanged(f); });
             f->MouseDown = [this, f](int x, int y) { return m_entryForm->FieldDate2_MouseDown(f, x, y); };
             connect(f, &ComboBox::LostFocus, this, [this, f]() { m_entryForm->FieldDate2_LostFocus(f); });
         }},
        {QStringLiteral("LabelDate2"), [=, this]() {
             // The captions made with an empty text and editable true are the renamable ones.
             // Their text must come from outside this table, so they stay blank until it is set.
             caption(m_entryForm->LabelDate2, QString(), true, &EntryFormPart::LabelDate2_Action, &EntryFormPart::LabelDate2_Edit);
         }},
        {QStringLiteral("LabelDate"), [=, this]() {
             caption(m_entryForm->LabelDate, QString(), true, &EntryFormPart::LabelDate_Action, &EntryFormPart::LabelDate_Edit);
         }},
        {QStringLiteral("LabelReference"), [=, this]() {
             caption(m_entryForm->LabelReference, QString(), true, &EntryFormPart::LabelReference_Action, &EntryFormPart::LabelReference_Edit);
         }},
        {QStringLiteral("LabelCompany"), [=, this]() {
             caption(m_entryForm->LabelCompany, QString(), true, &EntryFormPart::LabelCompany_Action, &EntryFormPart::LabelCompany_Edit);
         }},
        {QStringLiteral("LabelCategory"), [=, this]() {
             caption(m_entryForm->LabelCategory, QString(), true, &EntryFormPart::LabelCategory_Action, &EntryFormPart::LabelCategory_Edit);
         }},
        {QStringLiteral("LabelTyp"), [=, this]() {
             // From here the captions are fixed: they take a localised text at once and pass false
             // for editable.
             caption(m_entryForm->LabelTyp, Languages::Cons_Type(), false, &EntryFormPart::LabelTyp_Action, &EntryFormPart::LabelTyp_Edit);
         }},
        {QStringLiteral("LabelTags"), [=, this]() {
             caption(m_entryForm->LabelTags, Languages::Cons_Tags(), false, &EntryFormPart::LabelTags_Action, &EntryFormPart::LabelTags_Edit);
         }},
        {QStringLiteral("LabelAmount2"), [=, this]() {
             caption(m_entryForm->LabelAmount2, Languages::Cons_Amount(), false, &EntryFormPart::LabelAmount2_Action, &EntryFormPart::LabelAmount2_Edit);
         }},
        {QStringLiteral("LabelIsWarranty"), [=, this]() {
             caption(m_entryForm->LabelIsWarranty, Languages::Cons_IsWarranty(), false, &EntryFormPart::LabelIsWarranty_Action,
                     &EntryFormPart::LabelIsWarranty_Edit);
         }},
        {QStringLiteral("LabelIsWarranty2"), [=, this]() {
             caption(m_entryForm->LabelIsWarranty2, Languages::Cons_Contract(), false, &EntryFormPart::LabelIsWarranty2_Action,
                     &EntryFormPart::LabelIsWarranty2_Edit);
         }},
        {QStringLiteral("LabelDetail"), [=, this]() {
             caption(m_entryForm->LabelDetail, Languages::Cons_Detail(), false, &EntryFormPart::LabelDetail_Action, &EntryFormPart::LabelDetail_Edit);
         }},
        {QStringLiteral("LabelDateInvoiceWarning"), [this]() {
             m_entryForm->LabelDateInvoiceWarning = designed(label(QStringLiteral("Date"), DesignFonts::smallSystem(), true));
         }},
        {QStringLiteral("LabelDateInvoiceWarning2"), [this]() {
             m_entryForm->LabelDateInvoiceWarning2 = designed(label(QStringLiteral("Date"), DesignFonts::smallSystem(), true));
         }},
        {QStringLiteral("KtSearchResult1"), [this]() {
             KtSearchResult *r = m_entryForm->KtSearchResult1 = designed(new KtSearchResult);
             // The popup's pointer lives in the form part, but its events go to the text index
             // part. m_textIndex is read when an event fires and not when the maker runs, so it
             // has to be set before the popup is first used.
             connect(r, &KtSearchResult::ItemSelected, this,
                     [this, r](const QString &text, bool confirmed) { m_textIndex->KtSearchResult1_ItemSelected(r, text, confirmed); });
             connect(r, &KtSearchResult::Tab, this, [this, r]() { m_textIndex->KtSearchResult1_Tab(r); });
             connect(r, &KtSearchResult::LostFocus, this, [this, r]() { m_textIndex->KtSearchResult1_LostFocus(r); });
             r->KeyDown = [this, r](const QString &key) { return m_textIndex->KtSearchResult1_KeyDown(r, key); };
         }},
        {QStringLiteral("ScrollAdd"), [this]() {
             QScrollBar *b = m_entryForm->ScrollAdd = designed(new QScrollBar(Qt::Vertical));
             // The bar runs over a fixed scale of 0 to 100 and not over pixels, so the value
             // handler has to convert it to a distance. A page step of 20 crosses the scale in
             // five steps (20, 40, 60, 80, 100), and the handle takes 20 / (100 + 20), one sixth
             // of the track.
             b->setRange(0, 100);
             b->setValue(0);
             b->setSingleStep(1);
             b->setPageStep(20);
             // With tracking on, valueChanged is sent continuously while the handle is dragged;
             // without it the form would move only when the handle is released.
             b->setTracking(true);
             // Lets the bar take the focus by click as well as by Tab, which the arrow and page
             // keys need. It is set after designed() has returned, so it replaces any focus policy
             // given there.
             b->setFocusPolicy(Qt::StrongFocus);
             // Connected last, so that setting the range and value above cannot call
             // ScrollAdd_ValueChanged during building.
             connect(b, &QScrollBar::valueChanged, this, [this, b]() { m_entryForm->ScrollAdd_ValueChanged(b); });
         }},
        {QStringLiteral("CanvasLineDetail"), [=, this]() {
             paintBy(canvas(m_entryForm->CanvasLineDetail), &EntryFormPart::CanvasLineDetail_Paint);
         }},
        {QStringLiteral("CanvasFondAdd"), [=, this]() { paintBy(canvas(m_entryForm->CanvasFondAdd), &EntryFormPart::CanvasFondAdd_Paint); }},
        {QStringLiteral("ButtonAddClose"), [this]() {
             KtButton *b = m_entryForm->ButtonAddClose = designed(new KtButton);
             // The button is given no caption here and is drawn by its paint handler, so the
             // tooltip is what puts its purpose into words.
             b->setToolTip(Languages::Cons_Cancel());
             b->setPressed(false);
             b->setWinActive(false);
             // Paint and Action pass the button along as an argument, so these closures need to
             // capture only the window.
             b->Paint = [this](KtButton *button, QPainter &g) { m_entryForm->ButtonAddClose_Paint(button, g); };
             connect(b, &KtButton::Action, this, [this](KtButton *button) { m_entryForm->ButtonAddClose_Action(button); });
         }},
    };
}
