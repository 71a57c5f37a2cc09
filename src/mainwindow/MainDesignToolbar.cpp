// The toolbar as designed: the picture buttons in their groups, the two
// separators and the captions under the groups.

#include "mainwindow/Main.h"

#include "controls/MenuButton.h"
#include "mainwindow/DesignFonts.h"
#include "output/OutputPart.h"
#include "texts/Pictures.h"
#include "texts/SharedTexts.h"

#include <QLabel>

// Builds a table that pairs each toolbar control's name with a closure that makes the control; no
// widget exists until its closure is run. Three local helpers do the shared work for captions,
// picture buttons and separators, and each stores the new widget in the window's member passed to
// it by reference. Clicks go either to a handler of this window or, for printing and sharing, to
// the output part, which has to exist by the time those two closures run.
Main::Makers Main::toolbarMakers()
{
    const auto caption = [this](QLabel *&slot, const QString &text, Qt::Alignment align) {
        auto *l = slot = designed(new QLabel(text));
        l->setFont(DesignFonts::smallSystem());
        // Callers pass only the horizontal half: LabelDBOption gives AlignLeft and ends up as
        // AlignLeft | AlignVCenter.
        l->setAlignment(align | Qt::AlignVCenter);
        l->setTextInteractionFlags(Qt::NoTextInteraction);
        // Without this QLabel guesses the format, and a translated text that looks like markup
        // would be rendered as rich text.
        l->setTextFormat(Qt::PlainText);
    };
    // A picture button with its Action handler (none: a part's, connected
    // by the caller) and, for the view switches, the colour handler; the
    // others keep the colours of their own painting.
    const auto button = [this](MenuButton *&slot, const QImage &picture, bool isSwitch,
                               void (Main::*action)(MenuButton *),
                               void (Main::*colour)(MenuButton *, QColor &) = nullptr) {
        // The member is set here, before the helper returns, so a caller can connect the same
        // button right afterwards.
        MenuButton *b = slot = designed(new MenuButton);
        b->setPicture(picture);
        b->setCaption(QString());
        b->setIsSwitch(isSwitch);
        b->setIsInvers(false);
        b->setIsLabelButton(false);
        b->setSelectionType(0);
        b->setSelected(false);
        b->setFocusPolicy(Qt::NoFocus);
        // The lambda copies the member pointer, because it runs long after this helper's
        // parameters are gone. With this window as context object, the connection ends when the
        // window is destroyed.
        if (action)
            connect(b, &MenuButton::Action, this, [this, action](MenuButton *sender) { (this->*action)(sender); });
        if (colour)
            b->ButtonColor = [this, colour](MenuButton *sender, QColor &c) { (this->*colour)(sender, c); };
    };
    const auto splitter = [this](MenuSplitter *&slot) {
        slot = designed(new MenuSplitter);
        slot->setFocusPolicy(Qt::NoFocus);
    };
    // The closures outlive this function, so they copy the helpers instead of referring to them.
    // Members such as ButtonAdd are still reached through this, so the slot reference binds to the
    // window's own pointer and not to a copy.
    return {
        {QStringLiteral("LabelAction"), [=, this]() { caption(LabelAction, Languages::Cons_Action(), Qt::AlignHCenter); }},
        {QStringLiteral("LabelPrint"), [=, this]() { caption(LabelPrint, Languages::Cons_Print(), Qt::AlignHCenter); }},
        {QStringLiteral("LabelDBOption"), [=, this]() { caption(LabelDBOption, Languages::Cons_Database(), Qt::AlignLeft); }},
        {QStringLiteral("ButtonAdd"), [=, this]() { button(ButtonAdd, Pictures::PicButAdd(), false, &Main::ButtonAdd_Action); }},
        {QStringLiteral("ButtonDBOption"), [=, this]() {
             button(ButtonDBOption, Pictures::PicButDB(), false, &Main::ButtonDBOption_Action);
         }},
        {QStringLiteral("ButtonDelete"), [=, this]() {
             button(ButtonDelete, Pictures::PicButDel(), false, &Main::ButtonDelete_Action);
         }},
        {QStringLiteral("ButtonEdit"), [=, this]() { button(ButtonEdit, Pictures::PicButEdit(), false, &Main::ButtonEdit_Action); }},
        {QStringLiteral("ButtonPrint"), [=, this]() {
             button(ButtonPrint, Pictures::PicButPrint(), false, nullptr);
             // Has to follow button(), which sets ButtonPrint; before that the member does not yet
             // point to the new button.
             connect(ButtonPrint, &MenuButton::Action, m_output, &OutputPart::ButtonPrint_Action);
         }},
        {QStringLiteral("ButtonViewDoc"), [=, this]() {
             // The four view buttons pass true together with a colour handler; the other buttons
             // pass false and leave ButtonColor unassigned.
             button(ButtonViewDoc, Pictures::PicButView(), true, &Main::ButtonViewDoc_Action, &Main::ButtonViewDoc_ButtonColor);
         }},
        {QStringLiteral("ButtonViewlist"), [=, this]() {
             button(ButtonViewlist, Pictures::PicButList(), true, &Main::ButtonViewlist_Action,
                    &Main::ButtonViewlist_ButtonColor);
         }},
        {QStringLiteral("ButtonViewTable"), [=, this]() {
             button(ButtonViewTable, Pictures::PicButTable(), true, &Main::ButtonViewTable_Action,
                    &Main::ButtonViewTable_ButtonColor);
         }},
        {QStringLiteral("ButtonViewGrid"), [=, this]() {
             button(ButtonViewGrid, Pictures::PicButGrid(), true, &Main::ButtonViewGrid_Action,
                    &Main::ButtonViewGrid_ButtonColor);
         }},
        {QStringLiteral("MenuSplitter2"), [=, this]() { splitter(MenuSplitter2); }},
        {QStringLiteral("MenuSplitter1"), [=, this]() { splitter(MenuSplitter1); }},
        {QStringLiteral("ButtonShare"), [=, this]() {
             button(ButtonShare, Pictures::PicButShare(), false, nullptr);
             // m_output is read when the closure runs, not when the table is built.
             connect(ButtonShare, &MenuButton::Action, m_output, &OutputPart::ButtonShare_Action);
         }},
        {QStringLiteral("LabelShare"), [=, this]() { caption(LabelShare, Languages::Cons_Share(), Qt::AlignHCenter); }},
        {QStringLiteral("LabelList"), [=, this]() { caption(LabelList, Languages::Cons_Presentation(), Qt::AlignHCenter); }},
    };
}
