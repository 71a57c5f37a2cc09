// The list page's controls as designed: the document list, the search
// caption, the page counter and the status text, the separator's grip, the
// slice timer, the preview's page arrows, the separator, the search field,
// the currency icon and its bubble, and the two size sliders, each made
// with its design values and bound to its handlers.

#include "mainwindow/ListPagePart.h"

#include "controls/ControlCanvas.h"
#include "controls/KtSearchField.h"
#include "controls/KtSlider.h"
#include "controls/MenuButton.h"
#include "controls/Splitter.h"
#include "doclist/KtListBox.h"
#include "mainwindow/DesignFonts.h"
#include "doclist/KtInfoList.h"
#include "platform/ModeTimer.h"
#include "texts/Pictures.h"
#include "texts/SharedTexts.h"

#include <QLabel>

// Pairs each control's name with a function that makes it, so that building the table creates no
// control yet. A maker passes the new control through design.designed(), stores it in the page's
// member, sets its starting values and ties its events to the page's handlers or the window's
// links. The makers hold a reference to design and must not run after it is gone. The sliders'
// value handlers use KtListItems unchecked, so the list must exist before a slider reports a
// value.
ControlDesigner::Makers ListPagePart::makers(ControlDesigner &design)
{
    // The makers that use this helper and pageArrow copy them through [=], because both are locals
    // that end when makers() returns. The slot is a reference to the page's own pointer, so
    // setting it is what makes the label reachable for the other methods.
    const auto smallLabel = [&design](QLabel *&slot, const QString &text, Qt::Alignment align) {
        QLabel *l = slot = design.designed(new QLabel(text));
        l->setFont(DesignFonts::smallSystem());
        l->setAlignment(align | Qt::AlignVCenter);
        l->setTextInteractionFlags(Qt::NoTextInteraction);
        l->setTextFormat(Qt::PlainText); // currencies from the archive are shown as stored
    };
    const auto pageArrow = [this, &design](MenuButton *&slot, const QImage &picture, std::function<void()> action) {
        MenuButton *b = slot = design.designed(new MenuButton);
        b->designPicture(picture);
        // The connection keeps its own copy of the action, and with the page as its context Qt
        // drops it when the page is destroyed.
        connect(b, &MenuButton::Action, this, [action = std::move(action)]() { action(); });
    };
    return {
        {QStringLiteral("KtListItems"), [this, &design]() {
             KtListBox *l = KtListItems = design.designed(new KtListBox);
             l->DisplayMode = KtListBox::ViewModeList;
             l->ShowScroll = true;
             l->SortedColumn = 0;
             l->UsesPixelDeltas = -1;
             l->LastScrollValue = -10;
             // Nothing is to be measured yet; column changes and separator drags set this flag
             // later.
             l->NewWidth = false;
             l->GridDivision = 0;
             l->GridWidth = 0;
             l->DisplayScrollBack = false;
             l->setFocusPolicy(Qt::NoFocus);
             // Qt calls slots in the order they were connected, so any handler the window binds to
             // Change here runs before listChanged.
             m_links.bindListEvents(l);
             connect(l, &KtListBox::Change, this, &ListPagePart::listChanged);
         }},
        {QStringLiteral("LabelSearch"), [=, this]() { smallLabel(LabelSearch, Languages::Cons_Search(), Qt::AlignHCenter); }},
        {QStringLiteral("TextPage"), [=, this]() { smallLabel(TextPage, Languages::Cons_Page(), Qt::AlignLeft); }},
        {QStringLiteral("LabelInfo"), [=, this]() { smallLabel(LabelInfo, QString(), Qt::AlignHCenter); }},
        {QStringLiteral("Splitter1"), [this, &design]() {
             Splitter *s = Splitter1 = design.designed(new Splitter);
             // Both limits stay at 0 until openSeparator() sets the real drag range, for this grip
             // and for SepListV alike.
             s->setPosMin(0);
             s->setPosMax(0);
             s->setFocusPolicy(Qt::NoFocus);
             connect(s, &SplitterBase::Moved, this, [this, s]() { Splitter1_Moved(s); });
             connect(s, &SplitterBase::Finisch, this, [this, s]() { Splitter1_Finisch(s); });
         }},
        {QStringLiteral("TimerUpdateSearch"), [this, &design]() {
             // The window holds it.
             TimerUpdateSearch = design.designed(new ModeTimer(5, ModeTimer::Off, m_links.window));
             connect(TimerUpdateSearch, &ModeTimer::Action, this, [this]() { TimerUpdateSearch_Action(); });
         }},
        {QStringLiteral("BouttonPrevious"), [=, this]() {
             // The link is looked up at each press, not when the button is made, so a target put
             // into m_links later is still the one called.
             pageArrow(BouttonPrevious, Pictures::PicButLeft(), [this]() { m_links.previousPreviewPage(); });
         }},
        {QStringLiteral("BouttonNext"), [=, this]() {
             pageArrow(BouttonNext, Pictures::PicButRight(), [this]() { m_links.nextPreviewPage(); });
         }},
        {QStringLiteral("SepListV"), [this, &design]() {
             VSplit *s = SepListV = design.designed(new VSplit);
             s->setPosMin(0);
             s->setPosMax(0);
             // This separator and Splitter1 mark the same border: the handlers of each move the
             // other, keeping them FrameMemory::GripOffset apart.
             connect(s, &SplitterBase::Moved, this, [this, s]() { SepListV_Moved(s); });
             connect(s, &SplitterBase::Finisch, this, [this, s]() { SepListV_Finisch(s); });
         }},
        {QStringLiteral("KtSearchField1"), [this, &design]() {
             KtSearchField *f = KtSearchField1 = design.designed(new KtSearchField);
             f->setUseMenu(true);
             // Starts off; the search menu and setSearchAll() switch it along with the scope of
             // the search.
             f->setUseSearchPlus(false);
             connect(f, &KtSearchField::Search, this, [this]() { KtSearchField1_Search(); });
             connect(f, &KtSearchField::Menu, this, [this]() { KtSearchField1_Menu(); });
             connect(f, &KtSearchField::Delete, this, [this]() { KtSearchField1_Delete(); });
         }},
        {QStringLiteral("PopupCurrencyInfo"), [this, &design]() {
             ControlCanvas *c = PopupCurrencyInfo = design.designed(new ControlCanvas);
             // These are plain callbacks, not signals, so Qt does not disconnect them when the
             // page goes. They capture the page, which must outlive their use.
             c->onEnter = [this]() { PopupCurrencyInfo_MouseEnter(); };
             c->onLeave = [this]() { PopupCurrencyInfo_MouseExit(); };
             c->onPaint = [this](QPainter &g) { PopupCurrencyInfo_Paint(g); };
         }},
        {QStringLiteral("SliderSizeM2"), [this, &design]() {
             // Made with its design; it opens as it is made, which moves it
             // onto the place of SliderSizeM1.
             new KtSlider({QSize(128, 18), 212, 536, 256}, nullptr, [this, &design](KtSlider &s) {
                 SliderSizeM2 = design.designed(&s);
                 s.setFocusPolicy(Qt::NoFocus);
                 connect(&s, &KtSlider::ValueChanged, this, [this, &s](qint64 value) { SliderSizeM2_ValueChanged(&s, value); });
                 connect(&s, &KtSlider::Open, this, [this, &s]() { SliderSizeM2_Open(&s); });
                 // The handler answers by writing the window's accent colour into the reference it
                 // is given.
                 s.ActiveColor = [this, &s](QColor &colour) { SliderSizeM2_ActiveColor(&s, colour); };
             });
         }},
        {QStringLiteral("SliderSizeM1"), [this, &design]() {
             // No Open handler is needed here: this slider stays at its designed place, which is
             // the one SliderSizeM2 moves to.
             new KtSlider({QSize(128, 18), 128, 512, 128}, nullptr, [this, &design](KtSlider &s) {
                 SliderSizeM1 = design.designed(&s);
                 s.setFocusPolicy(Qt::NoFocus);
                 connect(&s, &KtSlider::ValueChanged, this, [this, &s](qint64 value) { SliderSizeM1_ValueChanged(&s, value); });
                 s.ActiveColor = [this, &s](QColor &colour) { SliderSizeM1_ActiveColor(&s, colour); };
             });
         }},
        {QStringLiteral("KtInfoList1"), [this, &design]() {
             KtInfoList *bubble = KtInfoList1 = design.designed(new KtInfoList);
             bubble->arrowPos = 0;
             // The bubble starts empty, as its title and text are handed over with each PopUp()
             // call.
             bubble->myInfo.clear();
             bubble->myTitle.clear();
             // ClickFocus lets a click focus the bubble but keeps it out of the Tab order.
             bubble->setFocusPolicy(Qt::ClickFocus);
         }},
    };
}
