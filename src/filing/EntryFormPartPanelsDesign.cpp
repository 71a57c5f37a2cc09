// The entry page's pages panel (but the page list's own controls, which
// filing/PageListPartDesign.cpp makes), its save panel and the save-check
// panel as designed; and the entry page's default and cancel buttons, which
// Return and Escape press.

#include "filing/EntryFormPart.h"

#include "app/KtColor.h"
#include "controls/ControlCanvas.h"
#include "controls/ControlDesigner.h"
#include "controls/KtSpinner.h"
#include "controls/KtSwitch.h"
#include "controls/WindowControls.h"
#include "mainwindow/DesignFonts.h"
#include "texts/SharedTexts.h"

#include <QKeyEvent>
#include <QLabel>

namespace {

// Wrapped labels start at the top of their frame, single-line ones are centred in its height. The
// label has no parent yet; the callers pass it on to the designer.
QLabel *label(const QString &text, const QFont &font, bool multiline)
{
    auto *l = new QLabel(text);
    l->setFont(font);
    l->setAutoFillBackground(false);
    l->setWordWrap(multiline);
    l->setAlignment(Qt::AlignLeft | (multiline ? Qt::AlignTop : Qt::AlignVCenter));
    l->setTextInteractionFlags(Qt::NoTextInteraction);
    l->setTextFormat(Qt::PlainText); // texts from the archive are shown as typed
    return l;
}

// Return and Escape that no control of the entry page took press its
// default and cancel buttons, as a dialog's would; a disabled or hidden
// button is not pressed. The detail text keeps its Return.
class EntryKeys : public QObject
{
public:
    // Takes references to the form's button slots rather than the buttons, so a slot filled later
    // is still seen. The page becomes the parent and deletes the filter along with itself.
    EntryKeys(QWidget *page, PushButton *const &save, PushButton *const &cancel)
        : QObject(page), m_save(save), m_cancel(cancel)
    {
        // Qt hands a key press that the focused control ignores on to its parents, so a filter on
        // the page sees just the keys left over by the controls in it.
        page->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        // Keypad Enter carries the keypad modifier, so that one must pass, and Shift is let
        // through too. Ctrl, Alt or Meta with Return or Escape leaves the event to others.
        if (key->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier))
            return false;
        PushButton *button = nullptr;
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            button = m_save;
        else if (key->key() == Qt::Key_Escape)
            button = m_cancel;
        // The null test covers a slot not filled yet. isVisible is also false while a parent is
        // hidden, so nothing is pressed when the page is not showing.
        if (!button || !button->isEnabled() || !button->isVisible())
            return false;
        // Returning true ends the event here; otherwise the same key would travel on to the page
        // and its parents.
        button->click();
        return true;
    }

private:
    // Made at the save button's row: the cancel button, a row later, is
    // read through its slot.
    PushButton *const &m_save;
    // Both references point at members of the form, which must outlive this filter.
    PushButton *const &m_cancel;
};

} // namespace

// Builds a table from control name to a function that makes the control; nothing is created until
// the designer runs an entry. Each function fills the form's own pointer and wires the events. The
// functions keep pointers to the form and the designer, so both must still exist when they run.
ControlDesigner::Makers EntryFormPart::panelMakers(ControlDesigner &design)
{
    // The functions below capture by value, and capturing the reference itself would copy the
    // designer; the pointer keeps them all on the same one.
    ControlDesigner *const d = &design;
    // Fills the slot and ties the canvas to its paint method. The paint function holds the canvas
    // itself, not the slot, so it passes the right canvas even if the slot changes later.
    const auto canvas = [this, d](ControlCanvas *&slot, void (EntryFormPart::*paint)(ControlCanvas *, QPainter &)) {
        ControlCanvas *c = slot = d->designed(new ControlCanvas);
        EntryFormPart *form = this;
        c->onPaint = [form, c, paint](QPainter &g) { (form->*paint)(c, g); };
        return c;
    };
    const auto pushButton = [d](PushButton *&slot, const QString &caption) {
        PushButton *b = slot = d->designed(new PushButton);
        b->setText(caption);
        return b;
    };
    return {
        {QStringLiteral("RoundRectangleScanFiles"), [=, this]() {
             canvas(RoundRectangleScanFiles, &EntryFormPart::RoundRectangleScanFiles_Paint);
         }},
        {QStringLiteral("ButtonOpenScan"), [=, this]() {
             PushButton *b = pushButton(ButtonOpenScan, Languages::Cons_OpenScan());
             // With the form as context object, Qt drops the connection when the form is
             // destroyed.
             connect(b, &PushButton::Action, this, [this, b]() { ButtonOpenScan_Action(b); });
         }},
        {QStringLiteral("TextAddScan"), [=, this]() {
             TextAddScan = d->designed(label(Languages::Cons_AddScanFile(), DesignFonts::system(18, true), false));
         }},
        {QStringLiteral("LabelSearchFor"), [=, this]() {
             LabelSearchFor = d->designed(label(Languages::Cons_DataAnalysis(), DesignFonts::smallSystem(), true));
         }},
        {QStringLiteral("SwitchDataAnalysis"), [=, this]() {
             KtSwitch *s = SwitchDataAnalysis = d->designed(new KtSwitch);
             s->setIsON(false);
             s->setPosX(0);
             // Without focus, a click on the switch leaves the keyboard in the field being typed
             // in.
             s->setFocusPolicy(Qt::NoFocus);
             // The window's accent colour while enabled.
             s->ActiveColor = [this, s](QColor &colour) {
                 // Asked again at each call instead of stored, so a changed accent colour or
                 // enabled state shows at the next painting.
                 colour = s->isEnabled() ? m_accentColour() : KtColor::KtdisabledControlColor();
             };
         }},
        {QStringLiteral("ProgressOCR"), [=, this]() { ProgressOCR = d->designed(new KtSpinner); }},
        {QStringLiteral("RoundRectangleSave"), [=, this]() { canvas(RoundRectangleSave, &EntryFormPart::RoundRectangleSave_Paint); }},
        {QStringLiteral("CanvasFloppy"), [=, this]() {
             // Besides painting, this canvas follows the mouse: entering and leaving it are passed
             // to the form's handlers.
             ControlCanvas *c = canvas(CanvasFloppy, &EntryFormPart::CanvasFloppy_Paint);
             c->onEnter = [this, c]() { CanvasFloppy_MouseEnter(c); };
             c->onLeave = [this, c]() { CanvasFloppy_MouseExit(c); };
         }},
        {QStringLiteral("TextAddScan1"), [=, this]() {
             TextAddScan1 = d->designed(label(Languages::Cons_Save(), DesignFonts::system(18, true), true));
         }},
        {QStringLiteral("ButtonSave"), [=, this]() {
             // RoundRectangleSave must be made before this entry runs, as its parent is taken as
             // the page for the key filter. ButtonCancel may still be null here.
             PushButton *b = pushButton(ButtonSave, Languages::Cons_Save());
             // Qt lets a default button answer Return by itself only inside a dialog; on this page
             // the key filter does the pressing.
             b->setDefault(true);
             // Return and Escape on the entry page (the page the save panel
             // lies on) press the two buttons.
             new EntryKeys(RoundRectangleSave->parentWidget(), ButtonSave, ButtonCancel);
             connect(b, &PushButton::Action, this, [this, b]() { ButtonSave_Action(b); });
         }},
        {QStringLiteral("ButtonCancel"), [=, this]() {
             PushButton *b = pushButton(ButtonCancel, Languages::Cons_Cancel());
             connect(b, &PushButton::Action, this, [this, b]() { ButtonCancel_Action(b); });
             // The handler's result goes back to the button, so it must keep returning a value
             // that suits MouseDown.
             b->MouseDown = [this, b](int x, int y) { return ButtonCancel_MouseDown(b, x, y); };
         }},
        {QStringLiteral("CanvasSaveInfo"), [=, this]() { canvas(CanvasSaveInfo, &EntryFormPart::CanvasSaveInfo_Paint); }},
        // The bubble's lines are drawn on the bubble itself.
        {QStringLiteral("Label1"), [=, this]() {
             Label1 = d->designed(label(Languages::Cons_SaveInfo(), DesignFonts::system(0, true), false));
         }},
        {QStringLiteral("LabelCheckCompagny"), [=, this]() {
             LabelCheckCompagny = d->designed(label(Languages::Cons_Company(), DesignFonts::smallSystem(true), false));
         }},
        {QStringLiteral("LabelCheckReference"), [=, this]() {
             // Wrapping is off for these check labels, so a translation wider than the frame is
             // cut off, not carried to a second line.
             LabelCheckReference = d->designed(label(Languages::Cons_Reference(), DesignFonts::smallSystem(true), false));
         }},
        {QStringLiteral("LabelCheckDate"), [=, this]() {
             LabelCheckDate = d->designed(label(Languages::Cons_Date(), DesignFonts::smallSystem(true), false));
         }},
        {QStringLiteral("Label5"), [=, this]() {
             // Shares its caption with TextAddScan, so a change to that text shows in both places.
             Label5 = d->designed(label(Languages::Cons_AddScanFile(), DesignFonts::smallSystem(true), false));
         }},
        {QStringLiteral("CanvasSaveInfo1"), [=, this]() { canvas(CanvasSaveInfo1, &EntryFormPart::CanvasSaveInfo1_Paint); }},
        {QStringLiteral("CanvasSaveInfo2"), [=, this]() { canvas(CanvasSaveInfo2, &EntryFormPart::CanvasSaveInfo2_Paint); }},
        {QStringLiteral("CanvasSaveInfo3"), [=, this]() { canvas(CanvasSaveInfo3, &EntryFormPart::CanvasSaveInfo3_Paint); }},
        {QStringLiteral("CanvasSaveInfo4"), [=, this]() { canvas(CanvasSaveInfo4, &EntryFormPart::CanvasSaveInfo4_Paint); }},
    };
}
