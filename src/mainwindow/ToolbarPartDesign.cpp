// The toolbar as designed: the picture buttons in their groups, the two
// separators and the captions under the groups.

#include "mainwindow/ToolbarPart.h"

#include "controls/ControlDesigner.h"
#include "controls/MenuButton.h"
#include "mainwindow/DesignFonts.h"
#include "texts/Pictures.h"
#include "texts/SharedTexts.h"

#include <QLabel>

// Builds a table that pairs control names with closures, and creates no control itself: a button,
// caption or separator comes into being when its closure runs. The closures go through three local
// helpers, which create the control, pass it to the designer, store the pointer in the member of
// the same name and then set it up. The helpers hold the designer by reference and the toolbar
// part by pointer, so both must still exist when a closure runs.
ControlDesigner::Makers ToolbarPart::makers(ControlDesigner &design)
{
    // The pointer is copied into a local so that the closures below capture it by value, without
    // an implicit capture of this.
    ToolbarPart *t = this;
    const auto caption = [&design](QLabel *&slot, const QString &text, Qt::Alignment align) {
        // The slot is a reference to the member pointer, so running the closure fills the member
        // itself.
        auto *l = slot = design.designed(new QLabel(text));
        l->setFont(DesignFonts::smallSystem());
        l->setAlignment(align | Qt::AlignVCenter);
        l->setTextInteractionFlags(Qt::NoTextInteraction);
        // Without this QLabel guesses the format, and a caption that looks like markup would be
        // shown as rich text.
        l->setTextFormat(Qt::PlainText);
    };
    // A picture button with the toolbar part's Action handler (none: another
    // part's, connected by the caller) and, for the view switches, the colour
    // handler; the others keep the colours of their own painting.
    const auto button = [&design, t](MenuButton *&slot, const QImage &picture, bool isSwitch,
                                  void (ToolbarPart::*action)(MenuButton *),
                                  void (ToolbarPart::*colour)(MenuButton *, QColor &) = nullptr) {
        MenuButton *b = slot = design.designed(new MenuButton);
        b->designPicture(picture, isSwitch);
        // The part is the connection's context object, so Qt drops the connection when the part is
        // destroyed. With a null action the caller connects its own handler after this helper has
        // filled the slot.
        if (action)
            connect(b, &MenuButton::Action, t, [t, action](MenuButton *sender) { (t->*action)(sender); });
        // This is a plain callable with no context object, so the part must stay alive for as long
        // as the button may ask for its colour.
        if (colour)
            b->ButtonColor = [t, colour](MenuButton *sender, QColor &c) { (t->*colour)(sender, c); };
    };
    const auto splitter = [&design](MenuSplitter *&slot) {
        slot = design.designed(new MenuSplitter);
        slot->setFocusPolicy(Qt::NoFocus);
    };
    return {
        {QStringLiteral("LabelAction"), [=]() { caption(t->LabelAction, Languages::Cons_Action(), Qt::AlignHCenter); }},
        {QStringLiteral("LabelPrint"), [=]() { caption(t->LabelPrint, Languages::Cons_Print(), Qt::AlignHCenter); }},
        {QStringLiteral("LabelDBOption"), [=]() {
             // This caption and ButtonDBOption are absent from the map in placeGroups(), which
             // therefore leaves their positions alone as the window's width changes.
             caption(t->LabelDBOption, Languages::Cons_Database(), Qt::AlignLeft);
         }},
        {QStringLiteral("ButtonAdd"), [=]() {
             button(t->ButtonAdd, Pictures::PicButAdd(), false, &ToolbarPart::ButtonAdd_Action);
         }},
        {QStringLiteral("ButtonDBOption"), [=]() {
             button(t->ButtonDBOption, Pictures::PicButDB(), false, &ToolbarPart::ButtonDBOption_Action);
         }},
        {QStringLiteral("ButtonDelete"), [=]() {
             button(t->ButtonDelete, Pictures::PicButDel(), false, &ToolbarPart::ButtonDelete_Action);
         }},
        {QStringLiteral("ButtonEdit"), [=]() {
             button(t->ButtonEdit, Pictures::PicButEdit(), false, &ToolbarPart::ButtonEdit_Action);
         }},
        {QStringLiteral("ButtonPrint"), [=]() {
             // The button raises its action also while disabled (no row
             // selected): nothing is printed then.
             button(t->ButtonPrint, Pictures::PicButPrint(), false, nullptr);
             // The connection has to follow the call above, which sets t->ButtonPrint. The links
             // are read when the action is raised, not when the button is made.
             connect(t->ButtonPrint, &MenuButton::Action, t, [t](MenuButton *b) {
                 if (b->isEnabled())
                     t->m_links.printDocuments();
             });
         }},
        {QStringLiteral("ButtonViewDoc"), [=]() {
             button(t->ButtonViewDoc, Pictures::PicButView(), true, &ToolbarPart::ButtonViewDoc_Action,
                    &ToolbarPart::ButtonViewDoc_ButtonColor);
         }},
        {QStringLiteral("ButtonViewlist"), [=]() {
             button(t->ButtonViewlist, Pictures::PicButList(), true, &ToolbarPart::ButtonViewlist_Action,
                    &ToolbarPart::ButtonViewlist_ButtonColor);
         }},
        {QStringLiteral("ButtonViewTable"), [=]() {
             button(t->ButtonViewTable, Pictures::PicButTable(), true, &ToolbarPart::ButtonViewTable_Action,
                    &ToolbarPart::ButtonViewTable_ButtonColor);
         }},
        {QStringLiteral("ButtonViewGrid"), [=]() {
             button(t->ButtonViewGrid, Pictures::PicButGrid(), true, &ToolbarPart::ButtonViewGrid_Action,
                    &ToolbarPart::ButtonViewGrid_ButtonColor);
         }},
        {QStringLiteral("MenuSplitter2"), [=]() { splitter(t->MenuSplitter2); }},
        {QStringLiteral("MenuSplitter1"), [=]() { splitter(t->MenuSplitter1); }},
        {QStringLiteral("ButtonShare"), [=]() {
             // The share menu hangs under the button; the button raises its
             // action also while disabled: no menu then.
             button(t->ButtonShare, Pictures::PicButShare(), false, nullptr);
             connect(t->ButtonShare, &MenuButton::Action, t, [t](MenuButton *b) {
                 if (!b->isEnabled())
                     return;
                 // QWidget::mapTo() needs this window to be an ancestor of the button.
                 QWidget *window = t->m_links.window;
                 // The menu opens 10 left of the button's left edge and 40 below its top: a button
                 // at (900, 10) in the window gives (890, 50), which is then turned into screen
                 // coordinates.
                 t->m_links.shareMenu(window->mapToGlobal(b->mapTo(window, QPoint(-10, 40))));
             });
         }},
        {QStringLiteral("LabelShare"), [=]() { caption(t->LabelShare, Languages::Cons_Share(), Qt::AlignHCenter); }},
        {QStringLiteral("LabelList"), [=]() { caption(t->LabelList, Languages::Cons_Presentation(), Qt::AlignHCenter); }},
    };
}
