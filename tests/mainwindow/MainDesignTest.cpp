// The main window as built from its design: the control registry and its
// accessors, the frame, the pages, the places and anchors of the controls,
// the design values the window is known to start with, the timers, the cover,
// the index rebuild thread and the menu-bar accessors.

#include "app/KtColor.h"
#include "app/KtRename.h"
#include "app/KtMsgDialog.h"
#include "controls/ControlCanvas.h"
#include "controls/KtButton.h"
#include "controls/KtSpinner.h"
#include "controls/Splitter.h"
#include "databases/DatabasesPart.h"
#include "datepicker/KtCalender.h"
#include "controls/KtCheckBox.h"
#include "controls/KtEditLabel.h"
#include "controls/KtSearchField.h"
#include "controls/KtSearchResult.h"
#include "controls/KtSlider.h"
#include "controls/KtSwitch.h"
#include "controls/ListBox.h"
#include "controls/MenuButton.h"
#include "controls/WindowControls.h"
#include "doclist/KtListBox.h"
#include "filing/EntryFormPart.h"
#include "doclist/KtInfoList.h"
#include "mainwindow/Main.h"
#include "mainwindow/ListPagePart.h"
#include "textindex/TextIndexPart.h"
#include "mainwindow/ToolbarPart.h"
#include "filing/PageListPart.h"
#include "mainwindow/MainDesign.h"
#include "platform/AppFolders.h"
#include "platform/ModeTimer.h"
#include "platform/BehindTask.h"
#include "sourcelist/KtDragInfo.h"
#include "sourcelist/SourceListPart.h"
#include "tags/KtTags.h"
#include "tags/TagsPart.h"
#include "textindex/KtExtractOCR.h"
#include "texts/Languages.h"
#include "texts/MainMenu.h"
#include "texts/Pictures.h"
#include "viewer/DocViewPart.h"
#include "viewer/KtPreview.h"
#include "viewer/ViewerPart.h"
#include "viewer/WebView.h"
#include "TempHome.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>

#include <cstdlib>
#include <gtest/gtest.h>

namespace {

// Every accessor of a control, named like it: the window's own (X) and
// those of its parts (P, with the part's accessor); a part's private control
// is reached through the window's registry only (R).
#define VELLUMRY_CONTROLS(X, P, R)                                                                                       \
    X(MainPage) P(entryForm, RoundRectangleAdd) P(entryForm, CanvasScroll) P(entryForm, CanvasAddTitle) P(entryForm, TextTitle) P(entryForm, LabelAmount) P(entryForm, PopupCurrency)    \
    P(entryForm, FieldAmount) P(entryForm, FieldDate) P(entryForm, FieldReference) P(entryForm, FieldCompany) P(entryForm, FieldCategory) P(entryForm, PopupType) P(entryForm, LabelMonth)          \
    P(entryForm, FieldWarranty) P(entryForm, TextIsWarranty1) P(entryForm, CheckWarranty) P(entryForm, FieldDateContract) P(entryForm, PopupContract) P(entryForm, TextAreaDetail)       \
    P(entryForm, DateContractOK) P(entryForm, DateInvoiceOK) P(tags, KtTags1) P(entryForm, DateInvoiceOK2) P(entryForm, FieldDate2) P(entryForm, LabelDate2) P(entryForm, LabelDate)           \
    P(entryForm, LabelReference) P(entryForm, LabelCompany) P(entryForm, LabelCategory) P(entryForm, LabelTyp) P(entryForm, LabelTags) P(entryForm, LabelAmount2) P(entryForm, LabelIsWarranty)     \
    P(entryForm, LabelIsWarranty2) P(entryForm, LabelDetail) P(entryForm, LabelDateInvoiceWarning) P(entryForm, LabelDateInvoiceWarning2) P(entryForm, KtSearchResult1)       \
    P(entryForm, ScrollAdd) P(entryForm, CanvasLineDetail) P(docView, CanvasFondView) P(docView, BouttonViewClose) P(entryForm, RoundRectangleScanFiles)                  \
    R(ListScan) R(ButtonAddScan) P(entryForm, ButtonOpenScan) P(entryForm, TextAddScan) P(pageList, CanvasPicImport)     \
    P(entryForm, LabelSearchFor) P(entryForm, SwitchDataAnalysis) P(entryForm, ProgressOCR) R(ButtonDataInfo) R(ButtonScanFolder)   \
    P(entryForm, RoundRectangleSave) P(entryForm, CanvasFloppy) P(entryForm, TextAddScan1) P(entryForm, ButtonSave) P(entryForm, ButtonCancel) P(pageList, KtCheckNoFile)     \
    P(entryForm, CanvasFondAdd) P(entryForm, ButtonAddClose) P(docView, CanvasBottomView) P(docView, TextPageView) P(docView, ButtonPLeft) P(docView, ButtonPRight)              \
    P(entryForm, CanvasSaveInfo) P(entryForm, Label1) P(entryForm, LabelCheckCompagny) P(entryForm, LabelCheckReference) P(entryForm, LabelCheckDate) P(entryForm, Label5)               \
    P(entryForm, CanvasSaveInfo1) P(entryForm, CanvasSaveInfo2) P(entryForm, CanvasSaveInfo3) P(entryForm, CanvasSaveInfo4) P(listPage, KtListItems) R(TimerScan)  \
    P(sourceList, ListDB) X(TimerOpen) P(listPage, LabelSearch) P(toolbar, LabelAction) P(toolbar, LabelPrint) P(listPage, TextPage) P(listPage, LabelInfo)            \
    P(listPage, Splitter1) P(toolbar, LabelDBOption) P(listPage, TimerUpdateSearch) P(toolbar, ButtonAdd) P(toolbar, ButtonDBOption) P(toolbar, ButtonDelete) P(toolbar, ButtonEdit)    \
    P(toolbar, ButtonPrint) P(toolbar, ButtonViewDoc) P(toolbar, ButtonViewlist) P(toolbar, ButtonViewTable) P(toolbar, ButtonViewGrid) P(listPage, BouttonPrevious)          \
    P(listPage, BouttonNext) P(viewer, KtPreview1) P(toolbar, MenuSplitter2) P(toolbar, MenuSplitter1) P(listPage, SepListV) P(toolbar, ButtonShare) P(toolbar, LabelShare)            \
    P(listPage, KtSearchField1) P(docView, TimerViewKeyDown) P(tags, TimerOpenWinAddFolder) P(textIndex, ThreadDocIndex) P(viewer, HTMLScan) P(listPage, PopupCurrencyInfo)  \
    X(TimerSpace) P(listPage, SliderSizeM2) P(listPage, SliderSizeM1) P(toolbar, LabelList) P(textIndex, KtExtractOCR1) P(textIndex, TimerStartIndex)                     \
    P(textIndex, TimerAutoComplete) P(textIndex, TimerThreadEnd) X(TimerHide) X(CanvasHide) R(KtDragInfo1) X(KtCalender1)        \
    X(KtRename1) P(listPage, KtInfoList1)

// The class a design kind is built as.
QString classOfKind(const QString &kind)
{
    // The answer is handed to inherits(), so a control built as a subclass of the class named here
    // passes as well.
    static const QHash<QString, QString> classes = {
        {"page panel", "QStackedWidget"}, {"canvas", "ControlCanvas"},   {"label", "QLabel"},
        {"pop-up menu", "PopupMenu"},     {"text field", "TextField"},    {"combo box", "ComboBox"},
        {"check box", "QCheckBox"},       {"text area", "TextArea"},      {"scroll bar", "QScrollBar"},
        {"push button", "PushButton"},    {"list box", "ListBox"},        {"progress wheel", "KtSpinner"},
        {"web view", "WebView"},          {"timer", "ModeTimer"},         {"thread", "BehindTask"},
    };
    // A kind without a row answers itself: a kind that is already a class name, such as
    // KtExtractOCR, needs no entry above.
    return classes.value(kind, kind);
}

// A control's place in the window's content.
QRect placeOf(const Main &window, const QWidget *control)
{
    // Counts from the content's corner however deeply the control is nested. FieldCompany lies at
    // 109, 164 in a canvas at 319, 80 and so answers 428, 244. mapTo needs the central widget to
    // be an ancestor of the control.
    return QRect(control->mapTo(window.centralWidget(), QPoint(0, 0)), control->size());
}

// Gives each test a window of its own, built over the temporary home. The window is a member, so
// it is constructed after the TempHomeTest base and before SetUp, and destroyed after TearDown:
// the dialog script is in force for the test's body, not for the building of the window. No
// archive is open unless a test opens one.
class MainDesignTest : public TempHomeTest
{
protected:
    void SetUp() override { KtMsgDialog::queueAnswers({}); }
    void TearDown() override { KtMsgDialog::resetScript(); }
    Main window;
};

} // namespace

TEST_F(MainDesignTest, RegistryHoldsEveryControlOnceUnderItsNameAndClass)
{
    // The design table is the reference: the registry must list the same names in the same order,
    // so a control added to one and not to the other fails here.
    const QList<MainDesign::Control> &design = MainDesign::controls();
    QStringList designOrder;
    for (const MainDesign::Control &c : design)
        designOrder << c.name;
    EXPECT_EQ(window.controlNames(), designOrder);

    // Each accessor answers the registered control of its name and class,
    // the same object every time.
    QSet<QObject *> objects;
    int accessors = 0;
// The accessor is written out twice on purpose, so that an accessor making a new object at each
// call fails the second comparison. ASSERT_NE leaves the test at once on a null answer, before
// objectName() is called on it.
#define VELLUMRY_CHECK_AT(accessor, name)                                                                              \
    {                                                                                                                 \
        ++accessors;                                                                                                  \
        QObject *made = accessor;                                                                                     \
        ASSERT_NE(made, nullptr) << #name;                                                                            \
        EXPECT_EQ(window.control(QStringLiteral(#name)), made) << #name;                                              \
        EXPECT_EQ(accessor, made) << #name;                                                                           \
        EXPECT_EQ(made->objectName(), QStringLiteral(#name));                                                         \
        EXPECT_TRUE(made->inherits(classOfKind(MainDesign::control(QStringLiteral(#name))->kind).toLatin1()))        \
            << #name << " is a " << made->metaObject()->className();                                                  \
        objects.insert(made);                                                                                         \
    }
#define VELLUMRY_CHECK(name) VELLUMRY_CHECK_AT(window.name, name)
#define VELLUMRY_CHECK_PART(part, name) VELLUMRY_CHECK_AT(window.part()->name, name)
// For these controls the accessor is the registry lookup itself, so what is really checked is that
// the control exists, bears its name and has its class.
#define VELLUMRY_CHECK_REGISTERED(name) VELLUMRY_CHECK_AT(window.control(QStringLiteral(#name)), name)
    // Expands the list at the top with the three checks, one block for each control. A new control
    // needs its entry there, and both counts of 125 below raised with it.
    VELLUMRY_CONTROLS(VELLUMRY_CHECK, VELLUMRY_CHECK_PART, VELLUMRY_CHECK_REGISTERED)
#undef VELLUMRY_CHECK_REGISTERED
#undef VELLUMRY_CHECK_PART
#undef VELLUMRY_CHECK
#undef VELLUMRY_CHECK_AT
    EXPECT_EQ(accessors, 125);
    // As many different objects as accessors: no two names answer the same control.
    EXPECT_EQ(objects.size(), 125);
    EXPECT_EQ(window.control(QStringLiteral("NoSuchControl")), nullptr);
    EXPECT_EQ(window.control<QLabel>(QStringLiteral("FieldCompany")), nullptr); // another class: no answer
}

// Labels show book names, field captions, currencies and folder paths as
// they were typed: a name like "<b>Bills</b>" is never read as markup.
TEST_F(MainDesignTest, NoLabelReadsItsTextAsMarkup)
{
    // The search goes down through all levels, so labels inside compound controls are checked too,
    // not only those of the design.
    const QList<QLabel *> labels = window.findChildren<QLabel *>();
    // Without this, a search that found nothing would let the loop pass without checking anything.
    ASSERT_GT(labels.size(), 20);
    for (const QLabel *label : labels)
        EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->objectName().toStdString();
}

// The sizes are those of the central widget, not of the window with its menu bar and frame; the
// design's coordinates count from that same content area.
TEST_F(MainDesignTest, FrameAsDesignedWithItsMinimum)
{
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Tervox Vellumry"));
    EXPECT_EQ(window.centralWidget()->size(), QSize(1346, 978));
    EXPECT_EQ(window.centralWidget()->minimumSize(), QSize(1096, 680));
    EXPECT_EQ(window.maximumSize(), QSize(32000, 32000));
    ASSERT_NE(window.menuBar(), nullptr);
    EXPECT_EQ(window.menuBar()->actions().size(), 4);
    // However small it is asked to become, the content keeps its minimum.
    window.show();
    // Below the minimum on both axes, so width and height are each put to the test.
    window.resize(400, 300);
    // Lets the resize reach the content before it is measured.
    QCoreApplication::processEvents();
    EXPECT_GE(window.centralWidget()->width(), 1096);
    EXPECT_GE(window.centralWidget()->height(), 680);
}

TEST_F(MainDesignTest, OpensOnTheListPageWithItsDesignedControlsShown)
{
    // isVisible is true only when the control and all its ancestors are shown, so nothing would
    // count before this line, and controls of the pages behind count as not visible.
    window.show();
    ASSERT_EQ(window.MainPage->currentIndex(), 0);
    QStringList shownOnPages;
    QStringList shownOnWindow;
    for (const MainDesign::Control &c : MainDesign::controls()) {
        // Timers and the thread are no widgets: the cast answers null and they are skipped.
        auto *w = qobject_cast<QWidget *>(window.control(c.name));
        if (!w || !w->isVisible())
            continue;
        // MainPage belongs to the window but is the panel that holds the pages, so it is counted
        // with neither group.
        if (c.page == MainDesign::WindowPage && c.name != "MainPage")
            shownOnWindow << c.name;
        else if (c.page > MainDesign::WindowPage)
            shownOnPages << c.name;
    }
    EXPECT_EQ(shownOnPages, QStringList{"KtListItems"});
    // The design table has 36 controls on the window itself besides MainPage. The nine named below
    // start hidden, which leaves 27.
    EXPECT_EQ(shownOnWindow.size(), 27);
    for (const char *hidden : {"HTMLScan", "PopupCurrencyInfo", "SliderSizeM1", "SliderSizeM2", "CanvasHide",
                               "KtDragInfo1", "KtCalender1", "KtRename1", "KtInfoList1"})
        EXPECT_FALSE(shownOnWindow.contains(QLatin1String(hidden))) << hidden;

    // Another page hides the list with its page, and nothing of the window.
    window.MainPage->setCurrentIndex(2);
    EXPECT_FALSE(window.listPage()->KtListItems->isVisible());
    EXPECT_TRUE(window.entryForm()->FieldCompany->isVisible());
    EXPECT_TRUE(window.sourceList()->ListDB->isVisible());
    EXPECT_TRUE(window.listPage()->KtSearchField1->isVisible());
}

// The window is not shown here, so these are the places of the design itself. Once the window is
// shown and resized, the layout pass moves some of them: the page area, at 309, 71 here, starts at
// 293, 75 in the test of the anchors.
TEST_F(MainDesignTest, ControlsLieAtTheirWindowPlaces)
{
    // The rectangles count from the content's corner, as placeOf answers them, not from each
    // control's parent. A negative left edge parks a control outside the content: HTMLScan starts
    // at -46 and is 34 wide, so it ends 12 short of the left edge.
    struct Place
    {
        QWidget *control;
        QRect rect;
    } places[] = {
        {window.MainPage, {309, 71, 1043, 883}},
        {window.entryForm()->CanvasScroll, {319, 80, 468, 524}},
        {window.entryForm()->FieldCompany, {428, 244, 350, 22}},
        {window.tags()->KtTags1, {428, 209, 350, 29}},
        {window.entryForm()->ScrollAdd, {791, 83, 15, 517}},
        {window.entryForm()->ButtonAddClose, {826, 72, 22, 22}},
        {window.control<ListBox>(QStringLiteral("ListScan")), {327, 697, 314, 183}},
        {window.entryForm()->ButtonSave, {659, 889, 140, 20}},
        {window.entryForm()->CanvasSaveInfo4, {350, 847, 16, 16}},
        {window.listPage()->KtListItems, {329, 89, 1003, 826}},
        {window.sourceList()->ListDB, {0, 75, 279, 357}},
        {window.listPage()->KtSearchField1, {1086, 25, 240, 28}},
        {window.toolbar()->ButtonShare, {672, 23, 41, 32}},
        {window.toolbar()->LabelList, {254, 55, 132, 16}},
        {window.docView()->TextPageView, {1150, 924, 182, 18}},
        {window.docView()->ButtonPRight, {650, 917, 32, 32}},
        {window.viewer()->HTMLScan, {-46, 186, 34, 44}},
        {window.CanvasHide, {-44, 20, 34, 29}},
        {window.listPage()->KtInfoList1, {-94, 701, 300, 160}},
    };
    for (const Place &p : places)
        EXPECT_EQ(placeOf(window, p.control), p.rect) << p.control->objectName().toStdString();
    // The grid slider takes the place of the table slider when it opens.
    EXPECT_EQ(placeOf(window, window.listPage()->SliderSizeM2), QRect(1180, 958, 128, 18));
    // Both sliders share one rectangle, so showing the two at once would lay one over the other.
    EXPECT_EQ(placeOf(window, window.listPage()->SliderSizeM1), QRect(1180, 958, 128, 18));
}

// Grows the content from 1346 x 978 to 1446 x 1028 and checks each kind of anchor against those
// two sizes. The expected numbers hold only for the design size as the start, so a change of the
// design size changes nearly all of them.
TEST_F(MainDesignTest, AnchoredControlsFollowTheWindowsSize)
{
    window.show();
    const QSize before = window.centralWidget()->size();
    window.resize(window.width() + 100, window.height() + 50);
    QCoreApplication::processEvents();
    // Everything below is computed from this growth, so a window system that refused the new size
    // stops the test here instead of failing each place in turn.
    ASSERT_EQ(window.centralWidget()->size(), before + QSize(100, 50));
    // The view page is made current before its controls are measured, since a stacked widget gives
    // its size to the page it shows.
    window.MainPage->setCurrentIndex(1);
    QCoreApplication::processEvents();
    // Its left edge moves by the full 100, from 1086 to 1186, while its top and size stay.
    EXPECT_EQ(placeOf(window, window.listPage()->KtSearchField1), QRect(1186, 25, 240, 28));     // right
    // The layout pass places the toolbar after the list's left edge, the page
    // area right of the separator and the status line centred under it.
    EXPECT_EQ(placeOf(window, window.toolbar()->ButtonAdd), QRect(517, 23, 32, 32));
    const QRect status = placeOf(window, window.listPage()->LabelInfo);
    EXPECT_EQ(status.top(), 1007);                                                   // bottom
    // QRect::center() works in whole numbers, so two widths of which one is odd and one even can
    // be centred and still differ by one.
    EXPECT_LE(std::abs(status.center().x() - placeOf(window, window.MainPage).center().x()), 1);
    // The separator covers 290 to 293, exactly where the page area begins, and runs from 75 down
    // to 75 + 929 = 1004, which is 24 above the content's foot.
    EXPECT_EQ(placeOf(window, window.listPage()->SepListV), QRect(290, 75, 3, 929));             // top and bottom
    // 293 + 1153 = 1446: from the separator to the content's new right edge.
    EXPECT_EQ(placeOf(window, window.docView()->CanvasFondView), QRect(293, 75, 1153, 24));     // across
    // 962 + 42 = 1004, so the band ends level with the separator.
    EXPECT_EQ(placeOf(window, window.docView()->CanvasBottomView), QRect(293, 962, 1153, 42));  // across, at the foot
    // 1244 + 182 = 1426, which is 20 short of the right edge at 1446. The top follows the added
    // height: 924 + 50 = 974.
    EXPECT_EQ(placeOf(window, window.docView()->TextPageView), QRect(1244, 974, 182, 18));      // its right end
    // The band's middle is near 869 (293 + 1153 / 2), and the button ends at 822 + 32 = 854, to
    // the left of it.
    EXPECT_EQ(placeOf(window, window.docView()->ButtonPLeft), QRect(822, 967, 32, 32));         // left of the band's centre
    window.MainPage->setCurrentIndex(0);
    QCoreApplication::processEvents();
    // The list page is current again, so the list has its final size. It fills the same 293 to
    // 1446 and 75 to 1004 as the view page did.
    EXPECT_EQ(placeOf(window, window.listPage()->KtListItems), QRect(293, 75, 1153, 929));       // the whole page area
}

TEST_F(MainDesignTest, LaterControlsLieAboveEarlierOnes)
{
    // Qt stacks siblings in the order of children(), later ones on top, so the higher index lies
    // above. An index means something only under a common parent, hence the first condition, which
    // also fails the check when one of the two controls is moved to another canvas.
    const auto above = [](QWidget *upper, QWidget *lower) {
        const QObjectList siblings = upper->parentWidget()->children();
        return upper->parentWidget() == lower->parentWidget() && siblings.indexOf(upper) > siblings.indexOf(lower);
    };
    EXPECT_TRUE(above(window.entryForm()->KtSearchResult1, window.entryForm()->FieldCompany));
    EXPECT_TRUE(above(window.entryForm()->KtSearchResult1, window.entryForm()->FieldCategory));
    EXPECT_TRUE(above(window.entryForm()->CanvasSaveInfo, window.entryForm()->RoundRectangleScanFiles));
    EXPECT_TRUE(above(window.entryForm()->CanvasSaveInfo, window.entryForm()->RoundRectangleSave));
    EXPECT_TRUE(above(window.entryForm()->CheckWarranty, window.entryForm()->TextIsWarranty1));
    // The cover and the floating controls are the last of the window.
    const QObjectList top = window.centralWidget()->children();
    QStringList last;
    // Looks at the very end of the list, so any widget added to the content after these five fails
    // the test: it would lie above the cover.
    for (qsizetype i = top.size() - 5; i < top.size(); ++i)
        last << top[i]->objectName();
    EXPECT_EQ(last, (QStringList{"CanvasHide", "KtDragInfo1", "KtCalender1", "KtRename1", "KtInfoList1"}));
}

TEST_F(MainDesignTest, ToolbarHasFourButtonsEnabledAndNoneSelected)
{
    // The order of this list is the order in which enabled is filled, and so the order expected
    // below.
    const QList<MenuButton *> buttons = {window.toolbar()->ButtonAdd,     window.toolbar()->ButtonDBOption,  window.toolbar()->ButtonDelete,
                                         window.toolbar()->ButtonEdit,    window.toolbar()->ButtonPrint,     window.toolbar()->ButtonViewDoc,
                                         window.toolbar()->ButtonViewlist, window.toolbar()->ButtonViewTable, window.toolbar()->ButtonViewGrid,
                                         window.toolbar()->ButtonShare};
    QStringList enabled;
    for (MenuButton *b : buttons) {
        if (b->isEnabled())
            enabled << b->objectName();
        EXPECT_FALSE(b->Selected()) << b->objectName().toStdString();
        // Only the four view switches answer for their colour.
        const bool view = b == window.toolbar()->ButtonViewDoc || b == window.toolbar()->ButtonViewlist || b == window.toolbar()->ButtonViewTable
                          || b == window.toolbar()->ButtonViewGrid;
        // The four view buttons must be switches and the other six must not, so both directions
        // are checked in one comparison.
        EXPECT_EQ(b->isSwitch(), view) << b->objectName().toStdString();
        EXPECT_EQ(bool(b->ButtonColor), view) << b->objectName().toStdString();
    }
    // No archive is open in this test, so adding, deleting, editing, printing, viewing and sharing
    // are off, while the database button stays usable to open one.
    EXPECT_EQ(enabled, (QStringList{"ButtonDBOption", "ButtonViewlist", "ButtonViewTable", "ButtonViewGrid"}));
    // The captions in French.
    EXPECT_EQ(window.toolbar()->LabelDBOption->text(), QStringLiteral("Base de données"));
    EXPECT_EQ(window.toolbar()->LabelList->text(), QStringLiteral("Présentation"));
    EXPECT_EQ(window.toolbar()->LabelAction->text(), QStringLiteral("Action"));
    EXPECT_EQ(window.toolbar()->LabelShare->text(), QStringLiteral("Partager"));
}

// Values of the list page before any archive is opened: the ranges of the two size sliders, the
// paging controls, the search field and the splitters.
TEST_F(MainDesignTest, BottomBarAndSlidersAsDesigned)
{
    EXPECT_EQ(window.listPage()->SliderSizeM1->Minimum(), 128);
    EXPECT_EQ(window.listPage()->SliderSizeM1->Maximum(), 512);
    EXPECT_EQ(window.listPage()->SliderSizeM2->Minimum(), 212);
    EXPECT_EQ(window.listPage()->SliderSizeM2->Maximum(), 536);
    // Opening returns each slider to its minimum, within its range.
    EXPECT_EQ(window.listPage()->SliderSizeM1->Value(), 128);
    EXPECT_EQ(window.listPage()->SliderSizeM2->Value(), 212);
    // isHidden asks for the control's own state. isVisible would be false for every control here,
    // since the window is never shown in this test.
    EXPECT_TRUE(window.listPage()->SliderSizeM1->isHidden());
    EXPECT_TRUE(window.listPage()->SliderSizeM2->isHidden());
    EXPECT_FALSE(window.listPage()->TextPage->isEnabled());
    EXPECT_FALSE(window.listPage()->BouttonPrevious->isEnabled());
    EXPECT_FALSE(window.listPage()->BouttonNext->isEnabled());
    EXPECT_EQ(window.listPage()->LabelSearch->text(), QStringLiteral("Recherche"));
    EXPECT_TRUE(window.listPage()->KtSearchField1->UseMenu());
    EXPECT_FALSE(window.listPage()->KtSearchField1->UseSearchPlus());
    EXPECT_EQ(window.listPage()->KtListItems->DisplayMode, KtListBox::ViewModeList);
    // One column of the source list is shown and no header.
    EXPECT_TRUE(window.sourceList()->ListDB->isHeaderHidden());
    // Starts at 1 because column 0 is the one that stays shown.
    for (int c = 1; c < window.sourceList()->ListDB->model()->columnCount(); ++c)
        EXPECT_TRUE(window.sourceList()->ListDB->isColumnHidden(c)) << c;
    // One bound is read from each of the two splitters: the lower one from Splitter1, the upper
    // one from SepListV.
    EXPECT_EQ(window.listPage()->Splitter1->PosMin(), 180);
    EXPECT_EQ(window.listPage()->SepListV->PosMax(), 420);
}

TEST_F(MainDesignTest, EntryFormStartsInFrenchWithItsWarrantyRowDisabled)
{
    EXPECT_EQ(window.entryForm()->TextTitle->text(), QStringLiteral("Ajouter une facture"));
    // Six captions have set French texts and refuse editing. The five in the loop after them are
    // the opposite case: editable, and without a text while no archive is open.
    const QList<std::pair<KtEditLabel *, QString>> fixed = {
        {window.entryForm()->LabelTyp, "Type"},         {window.entryForm()->LabelTags, "Tags"},          {window.entryForm()->LabelAmount2, "Montant"},
        {window.entryForm()->LabelIsWarranty, "Garantie"}, {window.entryForm()->LabelIsWarranty2, "Contrat"}, {window.entryForm()->LabelDetail, "Détail"}};
    for (const auto &[caption, text] : fixed) {
        EXPECT_EQ(caption->Value(), text);
        EXPECT_FALSE(caption->isEditable()) << text.toStdString();
    }
    for (KtEditLabel *renamable :
         {window.entryForm()->LabelCompany, window.entryForm()->LabelReference, window.entryForm()->LabelCategory, window.entryForm()->LabelDate, window.entryForm()->LabelDate2}) {
        EXPECT_TRUE(renamable->Value().isEmpty()) << renamable->objectName().toStdString();
        EXPECT_TRUE(renamable->isEditable());
    }
    // The duration starts at "0", and field and unit are disabled together, matching the unchecked
    // CheckWarranty below.
    EXPECT_EQ(window.entryForm()->FieldWarranty->currentText(), QStringLiteral("0"));
    EXPECT_FALSE(window.entryForm()->FieldWarranty->isEnabled());
    EXPECT_EQ(window.entryForm()->LabelMonth->text(), QStringLiteral("mois"));
    EXPECT_FALSE(window.entryForm()->LabelMonth->isEnabled());
    EXPECT_EQ(window.entryForm()->CheckWarranty->text(), QStringLiteral("Oui"));
    EXPECT_FALSE(window.entryForm()->CheckWarranty->isChecked());
    // The casts give the list one element type, since an initializer list cannot be deduced from
    // different pointer classes. isHidden is asked because the window is never shown here, so
    // isVisible would be false for everything.
    for (QWidget *hidden : {static_cast<QWidget *>(window.entryForm()->FieldDateContract), static_cast<QWidget *>(window.entryForm()->KtSearchResult1),
                            static_cast<QWidget *>(window.entryForm()->LabelDateInvoiceWarning),
                            static_cast<QWidget *>(window.entryForm()->LabelDateInvoiceWarning2)})
        EXPECT_TRUE(hidden->isHidden()) << hidden->objectName().toStdString();
    EXPECT_EQ(window.entryForm()->LabelDateInvoiceWarning->text(), QStringLiteral("Date"));
    EXPECT_FALSE(window.entryForm()->LabelDateInvoiceWarning2->isEnabled());
    EXPECT_EQ(window.entryForm()->FieldCompany->maxLength(), 255);
    EXPECT_EQ(window.entryForm()->FieldReference->maxLength(), 255);
    // The contract kinds are there once the window is built, the first chosen.
    ASSERT_EQ(window.entryForm()->PopupContract->ListCount(), 5);
    EXPECT_EQ(window.entryForm()->PopupContract->Text(), QStringLiteral("Non"));
    EXPECT_EQ(window.entryForm()->PopupContract->itemText(4), QStringLiteral("Expiré le"));
    // The save area: Save disabled, the check panel, wheel and folder button hidden.
    EXPECT_FALSE(window.entryForm()->ButtonSave->isEnabled());
    EXPECT_TRUE(window.entryForm()->CanvasSaveInfo->isHidden());
    EXPECT_TRUE(window.entryForm()->ProgressOCR->isHidden());
    EXPECT_FALSE(window.pageList()->importFolderButtonShown());
    EXPECT_EQ(window.pageList()->KtCheckNoFile->Caption(), QStringLiteral("Sauvegarder sans fichier"));
    EXPECT_EQ(window.entryForm()->LabelCheckDate->text(), QStringLiteral("Date"));
    EXPECT_FALSE(window.entryForm()->SwitchDataAnalysis->isON());
    EXPECT_EQ(window.pageList()->pageCount(), 0);
    // ListScan has no accessor on its part, so it is fetched from the registry with its class.
    EXPECT_TRUE(window.control<ListBox>(QStringLiteral("ListScan"))->isHeaderHidden());
}

// Starts in FieldCategory and presses Tab eight times, noting where the focus lands. The pop-up
// menus are passed over, and so is FieldWarranty, which is disabled as long as its box is
// unchecked.
TEST_F(MainDesignTest, TabRunsDownTheFormPastThePopUps)
{
    window.show();
    window.MainPage->setCurrentIndex(2);
    window.activateWindow();
    // focusWidget() answers null while no window of the application is active, so the key presses
    // below would have no receiver.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    window.entryForm()->FieldCategory->setFocus();
    QStringList visited;
    for (int i = 0; i < 8; ++i) {
        // Goes to whatever has the focus at that moment, so each press continues from where the
        // last one ended.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget *focus = QApplication::focusWidget();
        // A compound control counts under its own name.
        while (focus && !window.control(focus->objectName()))
            focus = focus->parentWidget();
        visited << (focus ? focus->objectName() : QString());
    }
    EXPECT_EQ(visited, (QStringList{"KtTags1", "FieldCompany", "FieldReference", "FieldDate", "FieldDate2", "FieldAmount",
                                    "CheckWarranty", "TextAreaDetail"}));
    // The detail text moves on with Tab instead of taking a tab character.
    window.entryForm()->TextAreaDetail->setPlainText(QStringLiteral("x"));
    // If the area took the tab character, the text would no longer be just "x".
    QTest::keyClick(window.entryForm()->TextAreaDetail, Qt::Key_Tab);
    EXPECT_EQ(window.entryForm()->TextAreaDetail->toPlainText(), QStringLiteral("x"));
}

// Return and Escape act on the page's buttons from within its fields. The spies count the buttons'
// Action signals, so what follows from a save or a cancel is not looked at here.
TEST_F(MainDesignTest, ReturnAndEscapePressSaveAndCancelOnTheEntryPage)
{
    window.show();
    window.MainPage->setCurrentIndex(2);
    QSignalSpy saved(window.entryForm()->ButtonSave, &PushButton::Action);
    QSignalSpy cancelled(window.entryForm()->ButtonCancel, &PushButton::Action);
    QTest::keyClick(window.entryForm()->FieldCompany, Qt::Key_Return);
    EXPECT_EQ(saved.count(), 0); // Save is disabled
    // The key press is the same as before: only the state of the button decides whether it acts.
    window.entryForm()->ButtonSave->setEnabled(true);
    QTest::keyClick(window.entryForm()->FieldCompany, Qt::Key_Return);
    EXPECT_EQ(saved.count(), 1);
    // The text area keeps Return for itself, so the count stays at 1 and the text becomes a single
    // line break.
    QTest::keyClick(window.entryForm()->TextAreaDetail, Qt::Key_Return); // a new line of the detail
    EXPECT_EQ(saved.count(), 1);
    EXPECT_EQ(window.entryForm()->TextAreaDetail->toPlainText(), QStringLiteral("\n"));
    QTest::keyClick(window.entryForm()->FieldReference, Qt::Key_Escape);
    EXPECT_EQ(cancelled.count(), 1);
}

// The rows lie on the scrolled canvas and move, while the panel's frame, the scroll bar and the
// line of the detail stay. Both groups are measured before and after, in the coordinates of the
// content.
TEST_F(MainDesignTest, ScrollingMovesTheRowsNotThePanel)
{
    const QRect company = placeOf(window, window.entryForm()->FieldCompany);
    const QRect popup = placeOf(window, window.entryForm()->KtSearchResult1);
    const QRect fixedBefore[] = {placeOf(window, window.entryForm()->RoundRectangleAdd), placeOf(window, window.entryForm()->ScrollAdd),
                                 placeOf(window, window.entryForm()->CanvasLineDetail), placeOf(window, window.entryForm()->CanvasFondAdd)};
    // One step of the bar moves the rows by 8: value 5 gives a ScrollPos of 40 and places 40
    // higher.
    window.entryForm()->ScrollAdd->setValue(5);
    EXPECT_EQ(placeOf(window, window.entryForm()->FieldCompany), company.translated(0, -40));
    // The result list must move with the rows, or it would open away from the field it belongs to.
    EXPECT_EQ(placeOf(window, window.entryForm()->KtSearchResult1), popup.translated(0, -40));
    EXPECT_EQ(window.entryForm()->ScrollPos, 40);
    const QRect fixedAfter[] = {placeOf(window, window.entryForm()->RoundRectangleAdd), placeOf(window, window.entryForm()->ScrollAdd),
                                placeOf(window, window.entryForm()->CanvasLineDetail), placeOf(window, window.entryForm()->CanvasFondAdd)};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(fixedAfter[i], fixedBefore[i]) << i;
    // Back at 0 the field is exactly at its first place, so the shift follows from the bar's value
    // and does not add up over several moves.
    window.entryForm()->ScrollAdd->setValue(0);
    EXPECT_EQ(placeOf(window, window.entryForm()->FieldCompany), company);
}

TEST_F(MainDesignTest, PropertiesStartAtTheirConstructionValues)
{
    // -1 stands for no page pointed at, since 0 would be the first one; DragedOnFolder starts at
    // the same value.
    EXPECT_EQ(window.pageList()->pointedPage(), -1);
    EXPECT_EQ(window.sourceList()->DragedOnFolder, -1);
    EXPECT_TRUE(window.MovableBackground);
    EXPECT_FALSE(window.viewer()->AcrobatInstalled);
    for (bool mode : window.state.PreviewMode)
        EXPECT_FALSE(mode);
    EXPECT_EQ(window.textIndex()->ThreadIndexValue.load(), 0);
    // An empty optional, so a date not yet set cannot be mistaken for a real one.
    EXPECT_FALSE(window.entryForm()->InvoiceDate.has_value());
    // The value is already true here and must stay so: MoveByBackground stores what it is given
    // and does not toggle.
    window.MoveByBackground(true);
    EXPECT_TRUE(window.MovableBackground);
    window.MoveByBackground(false);
    EXPECT_FALSE(window.MovableBackground);
}

TEST_F(MainDesignTest, OnlyTheSpaceTimerTicksAfterBuilding)
{
    // The design's timers with their periods in milliseconds. A new timer belongs in this list, or
    // nothing checks that it stays off after building.
    const QList<std::pair<ModeTimer *, int>> periods = {
        {window.control<ModeTimer>(QStringLiteral("TimerScan")), 5000},         {window.TimerOpen, 200},        {window.listPage()->TimerUpdateSearch, 5},
        {window.docView()->TimerViewKeyDown, 100},   {window.tags()->TimerOpenWinAddFolder, 20}, {window.TimerSpace, 200},
        {window.textIndex()->TimerStartIndex, 750},    {window.textIndex()->TimerAutoComplete, 20}, {window.textIndex()->TimerThreadEnd, 50},
        {window.TimerHide, 20}};
    QList<std::shared_ptr<QSignalSpy>> spies;
    for (const auto &[timer, period] : periods) {
        EXPECT_EQ(timer->Period(), period) << timer->objectName().toStdString();
        // Single for TimerSpace alone; any other timer running after building fails here, before
        // the wait begins.
        EXPECT_EQ(timer->RunMode(), timer == window.TimerSpace ? ModeTimer::Single : ModeTimer::Off)
            << timer->objectName().toStdString();
        // QSignalSpy is a QObject and cannot be copied, so the list holds shared pointers. The
        // spies stand before any event loop turns and so miss no tick.
        spies << std::make_shared<QSignalSpy>(timer, &ModeTimer::Action);
    }
    // Set so that the tick can be seen to clear it: the last check on it would pass without the
    // timer if it started as false.
    window.SpaceKeyUsed = true;
    // The space timer's one tick; by then the others, started, would have
    // ticked too.
    QSignalSpy space(window.TimerSpace, &ModeTimer::Action);
    // Ends at the first tick, due after about 200 ms; the 30 seconds are a limit for slow
    // machines, not a delay.
    EXPECT_TRUE(QTest::qWaitFor([&] { return space.count() > 0; }, 30000));
    for (int i = 0; i < periods.size(); ++i)
        EXPECT_EQ(spies[i]->count(), periods[i].first == window.TimerSpace ? 1 : 0)
            << periods[i].first->objectName().toStdString();
    EXPECT_FALSE(window.SpaceKeyUsed);
    // The rebuild, designed with the others, waits to be started.
    EXPECT_FALSE(window.textIndex()->ThreadDocIndex->isRunning());
}

// Runs the cover once in the dark and once in the light appearance, each time from SubHideMe(true)
// through its ticks to SubHideMe(false). The second round also shows that a cover which has been
// used starts again at 255.
TEST_F(MainDesignTest, CoverDarkensToTheFloorOfTheAppearanceAndSwallowsInput)
{
    for (const bool dark : {true, false}) {
        KtColor::setDarkModeForTest(dark);
        window.SubHideMe(true);
        EXPECT_EQ(window.hideValue, 255);
        EXPECT_FALSE(window.CanvasHide->isHidden());
        // In the design the cover is a small control parked at -44, 20, so showing it must also
        // stretch it over the whole content.
        EXPECT_EQ(window.CanvasHide->geometry(), window.centralWidget()->rect());
        EXPECT_EQ(window.TimerHide->RunMode(), ModeTimer::Multiple);
        // The ticks are called directly and no event loop turns, so the timer adds none of its
        // own. Twenty must be enough to go from 255 down to 142 in the dark, a fall of 113, or to
        // 192 in the light, a fall of 63, and a tick beyond the floor must not lower the value
        // further.
        for (int tick = 0; tick < 20; ++tick)
            window.TimerHide_Action();
        EXPECT_EQ(window.hideValue, dark ? 142 : 192);
        EXPECT_EQ(window.TimerHide->RunMode(), ModeTimer::Off);
        // true means the event was taken, so neither a click nor a key gets past the cover.
        EXPECT_TRUE(window.CanvasHide->onPress(QPointF(5, 5)));
        EXPECT_TRUE(window.CanvasHide->onKey(QStringLiteral("a")));
        window.SubHideMe(false);
        EXPECT_TRUE(window.CanvasHide->isHidden());
    }
    // The appearance is shared by the whole program, so it is put back for the tests that follow.
    // The checks above are all EXPECTs, so this line is reached even when one fails.
    KtColor::setDarkModeForTest(false);
}

// Follows one rebuild from its start to the tick of TimerThreadEnd, then looks at the window's own
// connection, which must still be open and without a transaction of its own.
TEST_F(MainDesignTest, IndexRebuildRunsOnItsOwnConnectionAndEndsThroughTheTimer)
{
    ASSERT_TRUE(AppFolders::ensure());
    window.databases()->SubDBOpen(QStringLiteral("Archive.vellumrydb"));
    ASSERT_TRUE(window.db.isOpen());
    // Created before the start, so the end cannot be missed.
    QSignalSpy ended(window.textIndex()->TimerThreadEnd, &ModeTimer::Action);
    ASSERT_TRUE(window.textIndex()->SubStartDocIndex());
    // wait() turns the event loop that the timer needs in order to tick. It answers false when
    // three seconds pass without the signal.
    EXPECT_TRUE(ended.wait(3000));
    // The progress starts at 0, as checked in the test of the construction values, and stands at
    // 100 when the run has ended.
    EXPECT_EQ(window.textIndex()->ThreadIndexValue.load(), 100);
    EXPECT_FALSE(window.textIndex()->ThreadDocIndex->isRunning());
    // The window's connection was not used by the run.
    EXPECT_TRUE(window.db.isOpen());
    EXPECT_FALSE(window.db.inTransaction());
}

TEST_F(MainDesignTest, WebViewWaitsHiddenWithoutAPageAndServesTheEditEntries)
{
    // Besides being hidden, the view has no page yet. The last check of this test asks again, so
    // nothing in between may create one.
    EXPECT_TRUE(window.viewer()->HTMLScan->isHidden());
    EXPECT_FALSE(window.viewer()->HTMLScan->hasPage());
    // Set before the loads are asked for, because the second one names a file under this folder.
    window.viewer()->HTMLScan->setCachesFolder(home.file(QStringLiteral("Caches")));
    // A web address is refused, while the file under the caches folder is accepted. a.pdf is never
    // created here, so the answer comes from the address and not from the file's presence.
    EXPECT_FALSE(window.viewer()->HTMLScan->acceptLoad(QUrl(QStringLiteral("https://example.com")), true, true));
    EXPECT_TRUE(window.viewer()->HTMLScan->acceptLoad(
        QUrl::fromLocalFile(home.file(QStringLiteral("Caches/a.pdf"))), true, false));
    // The five editing entries belong to the view while it has the focus;
    // without a page they do nothing and make none.
    for (const char *entry : {"EditClear", "EditCopy", "EditCut", "EditPaste", "EditSelectAll"})
        EXPECT_TRUE(window.viewer()->HTMLScan->EditCommand(QLatin1String(entry))) << entry;
    EXPECT_FALSE(window.viewer()->HTMLScan->hasPage());
}

// Checks that each accessor answers the entry of its own name, with the right kind (separator,
// submenu or plain entry) and the right menu role.
TEST_F(MainDesignTest, MenuAccessorsAnswerTheEntriesOfTheirNamesWithTheirRoles)
{
    const QList<std::pair<QAction *, QString>> entries = {
        {window.toolbar()->FileMenu(), "FileMenu"},           {window.toolbar()->FichierAdd(), "FichierAdd"},
        {window.toolbar()->UntitledSeparator(), "UntitledSeparator"}, {window.toolbar()->FichierDisplay(), "FichierDisplay"},
        {window.toolbar()->FichierEdit(), "FichierEdit"},     {window.toolbar()->FichierRemove(), "FichierRemove"},
        {window.toolbar()->FichierTypeDoc(), "FichierTypeDoc"}, {window.toolbar()->FichierCategory(), "FichierCategory"},
        {window.toolbar()->FichierTags(), "FichierTags"},     {window.toolbar()->FichierGroup(), "FichierGroup"},
        {window.toolbar()->UntitledSeparator0(), "UntitledSeparator0"}, {window.toolbar()->FichierBackup(), "FichierBackup"},
        {window.toolbar()->FichierRestore(), "FichierRestore"}, {window.toolbar()->FichierSync(), "FichierSync"},
        {window.toolbar()->FichierExport(), "FichierExport"}, {window.toolbar()->FichierEmptyTrash(), "FichierEmptyTrash"},
        {window.toolbar()->UntitledSeparator1(), "UntitledSeparator1"}, {window.toolbar()->FichierPrint(), "FichierPrint"},
        {window.toolbar()->FichierPrintList(), "FichierPrintList"}, {window.toolbar()->WindowClose(), "WindowClose"},
        {window.toolbar()->FileQuit(), "FileQuit"},           {window.toolbar()->EditMenu(), "EditMenu"},
        {window.toolbar()->EditCut(), "EditCut"},             {window.toolbar()->EditCopy(), "EditCopy"},
        {window.toolbar()->EditPaste(), "EditPaste"},         {window.toolbar()->EditClear(), "EditClear"},
        {window.toolbar()->UntitledMenu0(), "UntitledMenu0"}, {window.toolbar()->EditSelectAll(), "EditSelectAll"},
        {window.toolbar()->EditPrefs(), "EditPrefs"},         {window.toolbar()->WindowMenu(), "WindowMenu"},
        {window.toolbar()->WindowDock(), "WindowDock"},       {window.toolbar()->WindowZoom(), "WindowZoom"},
        {window.toolbar()->UntitledSeparator2(), "UntitledSeparator2"}, {window.toolbar()->WindowFullScreen(), "WindowFullScreen"},
        {window.toolbar()->UntitledSeparator3(), "UntitledSeparator3"}, {window.toolbar()->WindowMain(), "WindowMain"},
        {window.toolbar()->HelpMenu(), "HelpMenu"},           {window.toolbar()->HelpAbout(), "HelpAbout"},
        {window.toolbar()->HelpResetMSG(), "HelpResetMSG"},   {window.toolbar()->HelpSep(), "HelpSep"},
        {window.toolbar()->HelpOnWeb(), "HelpOnWeb"},         {window.toolbar()->HelpUserGuide(), "HelpUserGuide"}};
    ASSERT_EQ(entries.size(), 42);
    for (const auto &[entry, name] : entries) {
        // Stops the test at a missing entry, since the next checks use the pointer.
        ASSERT_NE(entry, nullptr) << name.toStdString();
        EXPECT_EQ(entry->objectName(), name);
        // UntitledMenu0 is a separator too, in spite of its name, as are the entries called
        // UntitledSeparator and HelpSep.
        EXPECT_EQ(entry->isSeparator(), name.startsWith("Untitled") || name == "HelpSep") << name.toStdString();
        // Six entries open a menu: the four of the bar (FileMenu, EditMenu, WindowMenu, HelpMenu)
        // and the two submenus FichierTypeDoc and FichierCategory.
        const bool holdsMenu = (name.endsWith("Menu") && name != "UntitledMenu0") || name == "FichierTypeDoc"
                               || name == "FichierCategory";
        EXPECT_EQ(entry->menu() != nullptr, holdsMenu) << name.toStdString();
    }
    // On macOS, Qt moves entries into the application menu by these roles. HelpSep has the same
    // role as HelpResetMSG so that the separator goes with it. FichierAdd has NoRole, which keeps
    // it in its own menu; the default role would let Qt guess from the caption.
    const QList<std::pair<QAction *, QAction::MenuRole>> roles = {
        {window.toolbar()->HelpAbout(), QAction::AboutRole},
        {window.toolbar()->HelpResetMSG(), QAction::ApplicationSpecificRole},
        {window.toolbar()->HelpSep(), QAction::ApplicationSpecificRole},
        {window.toolbar()->EditPrefs(), QAction::PreferencesRole},
        {window.toolbar()->FileQuit(), QAction::QuitRole},
        {window.toolbar()->FichierAdd(), QAction::NoRole}};
    for (const auto &[entry, role] : roles)
        EXPECT_EQ(entry->menuRole(), role) << entry->objectName().toStdString();
    // The entries are the shared menu bar's: a caption set through one is
    // the caption every window shows.
    EXPECT_EQ(window.toolbar()->FichierTags(), MainMenu::instance()->entry(QStringLiteral("FichierTags")));
}

// Pictures that cannot be had and a language without its texts leave
// buttons without picture and captions in French, in a window built whole.
TEST_F(MainDesignTest, MissingPicturesAndTextsLeaveTheWindowWhole)
{
    // Remembered because the folder is one setting for the whole program, not one for each window.
    const QString pictures = Pictures::folder();
    // This folder is never created, so no picture can be found in it.
    Pictures::setFolder(home.file(QStringLiteral("no-pictures")));
    Languages::setLanguage(QStringLiteral("XX"));
    {
        // A second window, built while both settings are spoilt; the fixture's own was built
        // before them. The block ends its life before the settings are put back.
        Main bare;
        bare.show();
        // All 125 controls are there, so neither a missing picture nor a missing text stops the
        // building halfway.
        EXPECT_EQ(bare.controlNames().size(), 125);
        EXPECT_TRUE(bare.toolbar()->ButtonAdd->myPic().isNull());
        EXPECT_TRUE(bare.docView()->ButtonPLeft->myPic().isNull());
        // "XX" has no texts, and the captions fall back to the French ones instead of staying
        // empty.
        EXPECT_EQ(bare.toolbar()->LabelDBOption->text(), QStringLiteral("Base de données"));
        EXPECT_EQ(bare.entryForm()->ButtonSave->text(), QStringLiteral("Sauvegarder"));
    }
    // Language and folder are shared, so both are put back for the tests that follow.
    Languages::setLanguage(QString());
    Pictures::setFolder(pictures);
    window.show();
    // The same button has its picture in the fixture's window, so the null pictures above come
    // from the missing folder and not from the button.
    EXPECT_FALSE(window.toolbar()->ButtonAdd->myPic().isNull());
}
