// The list page, the left column, the search field and the bottom bar as
// designed: the document list, the source list, the separator with its grip,
// the preview's page arrows and counter, the status text with the currency
// icon and bubble, and the size sliders; and the document view page.

#include "mainwindow/Main.h"

#include "mainwindow/ListPagePart.h"

#include "commands/CommandsPart.h"
#include "controls/ControlCanvas.h"
#include "controls/KtSearchField.h"
#include "controls/KtSlider.h"
#include "controls/ListBox.h"
#include "controls/MenuButton.h"
#include "controls/SourceListModel.h"
#include "controls/Splitter.h"
#include "doclist/KtListBox.h"
#include "mainwindow/DesignFonts.h"
#include "doclist/KtInfoList.h"
#include "mainwindow/MainDesign.h"
#include "output/OutputPart.h"
#include "platform/ModeTimer.h"
#include "sourcelist/SourceListPart.h"
#include "texts/Pictures.h"
#include "texts/SharedTexts.h"
#include "viewer/KtPreview.h"
#include "viewer/ViewerPart.h"
#include "viewer/DocViewPart.h"

#include <QLabel>
#include <QMimeData>

Main::Makers Main::listPageMakers()
{
    const auto smallLabel = [this](QLabel *&slot, const QString &text, Qt::Alignment align) {
        QLabel *l = slot = designed(new QLabel(text));
        l->setFont(DesignFonts::smallSystem());
        l->setAlignment(align | Qt::AlignVCenter);
        l->setTextInteractionFlags(Qt::NoTextInteraction);
        l->setTextFormat(Qt::PlainText); // currencies from the archive are shown as stored
    };
    const auto pageArrow = [this](MenuButton *&slot, const QImage &picture, void (ViewerPart::*action)(MenuButton *)) {
        MenuButton *b = slot = designed(new MenuButton);
        b->setPicture(picture);
        b->setCaption(QString());
        b->setIsSwitch(false);
        b->setIsInvers(false);
        b->setIsLabelButton(false);
        b->setSelectionType(0);
        b->setSelected(false);
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &MenuButton::Action, this, [this, action](MenuButton *sender) { (m_viewer->*action)(sender); });
    };
    return {
        {QStringLiteral("KtListItems"), [this]() {
             KtListBox *l = m_listPage->KtListItems = designed(new KtListBox);
             l->DisplayMode = KtListBox::ViewModeList;
             l->ShowScroll = true;
             l->SortedColumn = 0;
             l->UsesPixelDeltas = -1;
             l->LastScrollValue = -10;
             l->NewWidth = false;
             l->GridDivision = 0;
             l->GridWidth = 0;
             l->DisplayScrollBack = false;
             l->setFocusPolicy(Qt::NoFocus);
             connect(l, &KtListBox::Change, this, [this]() { m_commands->KtListItems_Change(); });
             connect(l, &KtListBox::DoubleClick, this, [this, l](int row) { m_commands->KtListItems_DoubleClick(l, row); });
             connect(l, &KtListBox::CellClick, this, [this, l](int row) { m_commands->KtListItems_CellClick(l, row); });
             connect(l, &KtListBox::EnableMenuItems, this, [this, l]() { m_commands->KtListItems_EnableMenuItems(l); });
             l->KeyDown = [this, l](const QString &key) { return m_commands->KtListItems_KeyDown(l, key); };
             connect(l, &KtListBox::HeaderPressed, this,
                     [this, l](int column, bool descending) { m_commands->KtListItems_HeaderPressed(l, column, descending); });
             l->GetRowDetail = [this, l](const QString &key) { return m_commands->KtListItems_GetRowDetail(l, key); };
             l->GetRowPicture = [this, l](const QString &key) { return m_commands->KtListItems_GetRowPicture(l, key); };
             connect(l, &KtListBox::DragDocument, this, [this, l](int x, int y) { m_output->KtListItems_DragDocument(l, x, y); });
             l->GetRowDoc = [this, l](const QString &key) { return m_commands->KtListItems_GetRowDoc(l, key); };
             connect(l, &KtListBox::ModeChanged, this, [this, l]() { m_commands->KtListItems_ModeChanged(l); });
             connect(l, &KtListBox::HeaderMenu, this,
                     [this, l](int column, int x, int y) { m_commands->KtListItems_HeaderMenu(l, column, x, y); });
             l->AccentColor = [this, l](QColor &colour) { m_commands->KtListItems_AccentColor(l, colour); };
             l->TypeColor = [this, l](const QString &code) { return m_commands->KtListItems_TypeColor(l, code); };
         }},
        {QStringLiteral("LabelSearch"), [=, this]() { smallLabel(m_listPage->LabelSearch, Languages::Cons_Search(), Qt::AlignHCenter); }},
        {QStringLiteral("TextPage"), [=, this]() { smallLabel(m_listPage->TextPage, Languages::Cons_Page(), Qt::AlignLeft); }},
        {QStringLiteral("LabelInfo"), [=, this]() { smallLabel(m_listPage->LabelInfo, QString(), Qt::AlignHCenter); }},
        {QStringLiteral("Splitter1"), [this]() {
             Splitter *s = m_listPage->Splitter1 = designed(new Splitter);
             s->setPosMin(0);
             s->setPosMax(0);
             s->setFocusPolicy(Qt::NoFocus);
             connect(s, &SplitterBase::Moved, this, [this, s]() { m_listPage->Splitter1_Moved(s); });
             connect(s, &SplitterBase::Finisch, this, [this, s]() { m_listPage->Splitter1_Finisch(s); });
         }},
        {QStringLiteral("TimerUpdateSearch"), [this]() {
             m_listPage->TimerUpdateSearch = designed(new ModeTimer(5, ModeTimer::Off, this));
             connect(m_listPage->TimerUpdateSearch, &ModeTimer::Action, this, [this]() { m_listPage->TimerUpdateSearch_Action(); });
         }},
        {QStringLiteral("BouttonPrevious"), [=, this]() {
             pageArrow(m_listPage->BouttonPrevious, Pictures::PicButLeft(), &ViewerPart::BouttonPrevious_Action);
         }},
        {QStringLiteral("BouttonNext"), [=, this]() {
             pageArrow(m_listPage->BouttonNext, Pictures::PicButRight(), &ViewerPart::BouttonNext_Action);
         }},
        {QStringLiteral("KtPreview1"), [this]() {
             KtPreview *pane = m_viewer->makeKtPreview1();
             // Documents dragged out of the list show the page this pane shows.
             output()->previewPicture = [pane]() { return pane->picture(); };
         }},
        {QStringLiteral("SepListV"), [this]() {
             VSplit *s = m_listPage->SepListV = designed(new VSplit);
             s->setPosMin(0);
             s->setPosMax(0);
             connect(s, &SplitterBase::Moved, this, [this, s]() { m_listPage->SepListV_Moved(s); });
             connect(s, &SplitterBase::Finisch, this, [this, s]() { m_listPage->SepListV_Finisch(s); });
         }},
        {QStringLiteral("KtSearchField1"), [this]() {
             KtSearchField *f = m_listPage->KtSearchField1 = designed(new KtSearchField);
             f->setUseMenu(true);
             f->setUseSearchPlus(false);
             connect(f, &KtSearchField::Search, this, [this]() { m_listPage->KtSearchField1_Search(); });
             connect(f, &KtSearchField::Menu, this, [this]() { m_listPage->KtSearchField1_Menu(); });
             connect(f, &KtSearchField::Delete, this, [this]() { m_listPage->KtSearchField1_Delete(); });
         }},
        {QStringLiteral("PopupCurrencyInfo"), [this]() {
             ControlCanvas *c = m_listPage->PopupCurrencyInfo = designed(new ControlCanvas);
             c->onEnter = [this]() { m_listPage->PopupCurrencyInfo_MouseEnter(); };
             c->onLeave = [this]() { m_listPage->PopupCurrencyInfo_MouseExit(); };
             c->onPaint = [this](QPainter &g) { m_listPage->PopupCurrencyInfo_Paint(g); };
         }},
        {QStringLiteral("SliderSizeM2"), [this]() {
             // Made with its design; it opens as it is made, which moves it
             // onto the place of SliderSizeM1.
             new KtSlider({QSize(128, 18), 212, 536, 256}, nullptr, [this](KtSlider &s) {
                 m_listPage->SliderSizeM2 = designed(&s);
                 s.setFocusPolicy(Qt::NoFocus);
                 connect(&s, &KtSlider::ValueChanged, this, [this, &s](qint64 value) { m_listPage->SliderSizeM2_ValueChanged(&s, value); });
                 connect(&s, &KtSlider::Open, this, [this, &s]() { m_listPage->SliderSizeM2_Open(&s); });
                 s.ActiveColor = [this, &s](QColor &colour) { m_listPage->SliderSizeM2_ActiveColor(&s, colour); };
             });
         }},
        {QStringLiteral("SliderSizeM1"), [this]() {
             new KtSlider({QSize(128, 18), 128, 512, 128}, nullptr, [this](KtSlider &s) {
                 m_listPage->SliderSizeM1 = designed(&s);
                 s.setFocusPolicy(Qt::NoFocus);
                 connect(&s, &KtSlider::ValueChanged, this, [this, &s](qint64 value) { m_listPage->SliderSizeM1_ValueChanged(&s, value); });
                 s.ActiveColor = [this, &s](QColor &colour) { m_listPage->SliderSizeM1_ActiveColor(&s, colour); };
             });
         }},
        {QStringLiteral("KtInfoList1"), [this]() {
             KtInfoList *bubble = m_listPage->KtInfoList1 = designed(new KtInfoList);
             bubble->arrowPos = 0;
             bubble->myInfo.clear();
             bubble->myTitle.clear();
             bubble->setFocusPolicy(Qt::ClickFocus);
         }},
    };
}

// The document view page as designed: the title band with its close button
// and the bottom band with the page arrows and the page position, made by
// the document view part, and the web view between them, made by the
// viewer part.
Main::Makers Main::viewPageMakers()
{
    return {
        {QStringLiteral("CanvasFondView"), [this]() { m_docView->makeCanvasFondView(); }},
        {QStringLiteral("BouttonViewClose"), [this]() { m_docView->makeBouttonViewClose(); }},
        {QStringLiteral("CanvasBottomView"), [this]() { m_docView->makeCanvasBottomView(); }},
        {QStringLiteral("TextPageView"), [this]() { m_docView->makeTextPageView(); }},
        {QStringLiteral("ButtonPLeft"), [this]() { m_docView->makeButtonPLeft(); }},
        {QStringLiteral("ButtonPRight"), [this]() { m_docView->makeButtonPRight(); }},
        {QStringLiteral("HTMLScan"), [this]() { m_viewer->makeHTMLScan(); }},
    };
}
