// The entry page's pages panel (but the page list's own controls, which
// filing/PageListPartDesign.cpp makes), its save panel and the save-check
// panel as designed; and the entry page's default and cancel buttons, which
// Return and Escape press.

#include "mainwindow/Main.h"

#include "textindex/TextIndexPart.h"
#include "filing/EntryFormPart.h"

#include "controls/ControlCanvas.h"
#include "controls/KtSpinner.h"
#include "controls/KtSwitch.h"
#include "controls/WindowControls.h"
#include "mainwindow/DesignFonts.h"
#include "texts/SharedTexts.h"

#include <QKeyEvent>
#include <QLabel>
#include <QStackedWidget>

namespace {

// Builds a label without a parent in one of two layouts. With multiline the text wraps and starts
// at the top, so further lines grow downwards; without it the text stays on one line, centred
// vertically. LabelSearchFor and TextAddScan1 use the wrapping form.
QLabel *label(const QString &text, const QFont &font, bool transparent, bool multiline)
{
    auto *l = new QLabel(text);
    l->setFont(font);
    l->setAutoFillBackground(!transparent);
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
    // The filter becomes a child of the page, so it is deleted with the page and its creator need
    // not keep the pointer. The page is used at once and must not be null.
    EntryKeys(QWidget *page, Main *window) : QObject(page), m_window(window) { page->installEventFilter(this); }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        // Shift and the keypad flag are ignored, and any other modifier leaves the key alone.
        // Enter on the keypad carries KeypadModifier, which the mask removes, so it counts as
        // Return; Ctrl+Return keeps ControlModifier and passes through unhandled.
        if (key->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier))
            return false;
        // Stays null for every key but Return, Enter and Escape, and the test below then lets the
        // event go on.
        PushButton *button = nullptr;
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            button = m_window->entryForm()->ButtonSave;
        else if (key->key() == Qt::Key_Escape)
            button = m_window->entryForm()->ButtonCancel;
        // isVisible() is also false when a panel around the button is hidden, so a key cannot
        // press a button the user has no way to see.
        if (!button || !button->isEnabled() || !button->isVisible())
            return false;
        // Pressing the button itself, and not calling the form's handler, keeps one path for mouse
        // and keyboard. Returning true then ends the event here.
        button->click();
        return true;
    }

private:
    // Not owned. It is followed at each key press to find the current buttons, so the window must
    // outlive the page's key events.
    Main *m_window;
};

} // namespace

// Returns name and maker pairs as entryFormMakers does; a control is created when its maker runs.
// Most handlers lie in the form part, but the data analysis switch asks the text index part for
// its colour.
Main::Makers Main::entryPagesMakers()
{
    // Unlike the form's canvas helper, this one binds the paint handler as well and returns the
    // canvas, so that a maker such as CanvasFloppy's can add further handlers.
    const auto canvas = [this](ControlCanvas *&slot, void (EntryFormPart::*paint)(ControlCanvas *, QPainter &)) {
        ControlCanvas *c = slot = designed(new ControlCanvas);
        EntryFormPart *form = m_entryForm;
        c->onPaint = [form, c, paint](QPainter &g) { (form->*paint)(c, g); };
        return c;
    };
    // Sets the field and caption only; each maker connects Action itself.
    const auto pushButton = [this](PushButton *&slot, const QString &caption) {
        PushButton *b = slot = designed(new PushButton);
        b->setText(caption);
        return b;
    };
    return {
        {QStringLiteral("RoundRectangleScanFiles"), [=, this]() {
             canvas(m_entryForm->RoundRectangleScanFiles, &EntryFormPart::RoundRectangleScanFiles_Paint);
         }},
        {QStringLiteral("ButtonOpenScan"), [=, this]() {
             PushButton *b = pushButton(m_entryForm->ButtonOpenScan, Languages::Cons_OpenScan());
             connect(b, &PushButton::Action, this, [this, b]() { m_entryForm->ButtonOpenScan_Action(b); });
         }},
        {QStringLiteral("TextAddScan"), [this]() {
             m_entryForm->TextAddScan = designed(label(Languages::Cons_AddScanFile(), DesignFonts::system(18, true), true, false));
         }},
        {QStringLiteral("LabelSearchFor"), [this]() {
             m_entryForm->LabelSearchFor = designed(label(Languages::Cons_DataAnalysis(), DesignFonts::smallSystem(), true, true));
         }},
        {QStringLiteral("SwitchDataAnalysis"), [this]() {
             KtSwitch *s = m_entryForm->SwitchDataAnalysis = designed(new KtSwitch);
             s->setIsON(false);
             s->setPosX(0);
             // Neither a click nor Tab moves the focus to the switch, so using it leaves the focus
             // in the field being edited.
             s->setFocusPolicy(Qt::NoFocus);
             // The handler writes the colour through the reference, so the parameter must stay a
             // reference.
             s->ActiveColor = [this, s](QColor &colour) { m_textIndex->SwitchDataAnalysis_ActiveColor(s, colour); };
         }},
        {QStringLiteral("ProgressOCR"), [this]() { m_entryForm->ProgressOCR = designed(new KtSpinner); }},
        {QStringLiteral("RoundRectangleSave"), [=, this]() { canvas(m_entryForm->RoundRectangleSave, &EntryFormPart::RoundRectangleSave_Paint); }},
        {QStringLiteral("CanvasFloppy"), [=, this]() {
             ControlCanvas *c = canvas(m_entryForm->CanvasFloppy, &EntryFormPart::CanvasFloppy_Paint);
             c->onEnter = [this, c]() { m_entryForm->CanvasFloppy_MouseEnter(c); };
             c->onLeave = [this, c]() { m_entryForm->CanvasFloppy_MouseExit(c); };
         }},
        {QStringLiteral("TextAddScan1"), [this]() {
             m_entryForm->TextAddScan1 = designed(label(Languages::Cons_Save(), DesignFonts::system(18, true), true, true));
         }},
        {QStringLiteral("ButtonSave"), [=, this]() {
             PushButton *b = pushButton(m_entryForm->ButtonSave, Languages::Cons_Save());
             // Qt lets Return press a default button only inside a QDialog, so in this window the
             // flag alone is not enough and EntryKeys does the work. It is installed on widget(2)
             // because the panel counts from 0: EntryPage is 3, and 3 - 1 = 2. The panel's pages
             // must exist before this maker runs.
             b->setDefault(true);
             // Return and Escape on the entry page press the two buttons.
             new EntryKeys(MainPage->widget(2), this);
             connect(b, &PushButton::Action, this, [this, b]() { m_entryForm->ButtonSave_Action(b); });
         }},
        {QStringLiteral("ButtonCancel"), [=, this]() {
             PushButton *b = pushButton(m_entryForm->ButtonCancel, Languages::Cons_Cancel());
             connect(b, &PushButton::Action, this, [this, b]() { m_entryForm->ButtonCancel_Action(b); });
             // Bound in addition to Action; the result goes back to the button, so this is an
             // assigned callback.
             b->MouseDown = [this, b](int x, int y) { return m_entryForm->ButtonCancel_MouseDown(b, x, y); };
         }},
        {QStringLiteral("CanvasSaveInfo"), [=, this]() { canvas(m_entryForm->CanvasSaveInfo, &EntryFormPart::CanvasSaveInfo_Paint); }},
        // The bubble's lines are drawn on the bubble itself.
        {QStringLiteral("Label1"), [this]() {
             m_entryForm->Label1 = designed(label(Languages::Cons_SaveInfo(), DesignFonts::system(0, true), true, false));
         }},
        {QStringLiteral("LabelCheckCompagny"), [this]() {
             m_entryForm->LabelCheckCompagny = designed(label(Languages::Cons_Company(), DesignFonts::smallSystem(true), true, false));
         }},
        {QStringLiteral("LabelCheckReference"), [this]() {
             m_entryForm->LabelCheckReference = designed(label(Languages::Cons_Reference(), DesignFonts::smallSystem(true), true, false));
         }},
        {QStringLiteral("LabelCheckDate"), [this]() {
             m_entryForm->LabelCheckDate = designed(label(Languages::Cons_Date(), DesignFonts::smallSystem(true), true, false));
         }},
        {QStringLiteral("Label5"), [this]() {
             // Shows the same localised text as TextAddScan, so a change to that text alters both
             // labels.
             m_entryForm->Label5 = designed(label(Languages::Cons_AddScanFile(), DesignFonts::smallSystem(true), true, false));
         }},
        {QStringLiteral("CanvasSaveInfo1"), [=, this]() { canvas(m_entryForm->CanvasSaveInfo1, &EntryFormPart::CanvasSaveInfo1_Paint); }},
        {QStringLiteral("CanvasSaveInfo2"), [=, this]() { canvas(m_entryForm->CanvasSaveInfo2, &EntryFormPart::CanvasSaveInfo2_Paint); }},
        {QStringLiteral("CanvasSaveInfo3"), [=, this]() { canvas(m_entryForm->CanvasSaveInfo3, &EntryFormPart::CanvasSaveInfo3_Paint); }},
        {QStringLiteral("CanvasSaveInfo4"), [=, this]() { canvas(m_entryForm->CanvasSaveInfo4, &EntryFormPart::CanvasSaveInfo4_Paint); }},
    };
}
