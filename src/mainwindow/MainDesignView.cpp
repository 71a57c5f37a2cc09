// The document view page as designed: the title band with its close button
// and the bottom band with the page arrows and the page position.

#include "mainwindow/Main.h"

#include "controls/ControlCanvas.h"
#include "controls/KtButton.h"
#include "controls/MenuButton.h"
#include "mainwindow/DesignFonts.h"
#include "texts/Pictures.h"
#include "texts/SharedTexts.h"
#include "viewer/ViewerPart.h"

#include <QLabel>

Main::Makers Main::viewPageMakers()
{
    const auto canvas = [this](ControlCanvas *&slot, void (Main::*paint)(ControlCanvas *, QPainter &)) {
        ControlCanvas *c = slot = designed(new ControlCanvas);
        c->onPaint = [this, c, paint](QPainter &g) { (this->*paint)(c, g); };
    };
    const auto arrow = [this](MenuButton *&slot, const QImage &picture, void (Main::*action)(MenuButton *),
                              void (Main::*colour)(MenuButton *, QColor &)) {
        MenuButton *b = slot = designed(new MenuButton);
        b->setPicture(picture);
        b->setCaption(QString());
        b->setIsInvers(true);
        b->setIsLabelButton(false);
        b->setIsSwitch(false);
        b->setSelectionType(0);
        b->setSelected(false);
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &MenuButton::Action, this, [this, action](MenuButton *sender) { (this->*action)(sender); });
        b->ButtonColor = [this, colour](MenuButton *sender, QColor &c) { (this->*colour)(sender, c); };
    };
    return {
        {QStringLiteral("CanvasFondView"), [=, this]() { canvas(CanvasFondView, &Main::CanvasFondView_Paint); }},
        {QStringLiteral("BouttonViewClose"), [this]() {
             KtButton *b = BouttonViewClose = designed(new KtButton);
             b->setToolTip(Languages::Cons_Cancel());
             b->setPressed(false);
             b->setWinActive(false);
             b->Paint = [this](KtButton *button, QPainter &g) { BouttonViewClose_Paint(button, g); };
             connect(b, &KtButton::Action, this, [this](KtButton *button) { BouttonViewClose_Action(button); });
         }},
        {QStringLiteral("CanvasBottomView"), [=, this]() { canvas(CanvasBottomView, &Main::CanvasBottomView_Paint); }},
        {QStringLiteral("TextPageView"), [this]() {
             QLabel *l = TextPageView = designed(new QLabel(Languages::Cons_Page()));
             l->setFont(DesignFonts::system());
             l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
             l->setTextInteractionFlags(Qt::NoTextInteraction);
             l->setTextFormat(Qt::PlainText);
             QPalette white = l->palette();
             white.setColor(QPalette::WindowText, Qt::white);
             l->setPalette(white);
         }},
        {QStringLiteral("ButtonPLeft"), [=, this]() {
             arrow(ButtonPLeft, Pictures::PicPLeft(), &Main::ButtonPLeft_Action, &Main::ButtonPLeft_ButtonColor);
         }},
        {QStringLiteral("ButtonPRight"), [=, this]() {
             arrow(ButtonPRight, Pictures::PicPRight(), &Main::ButtonPRight_Action, &Main::ButtonPRight_ButtonColor);
         }},
        {QStringLiteral("HTMLScan"), [this]() { m_viewer->makeHTMLScan(); }},
    };
}
