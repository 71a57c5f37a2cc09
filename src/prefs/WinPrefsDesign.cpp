// The design of the preferences window: every control with its place, text,
// font and start state, in creation order, and the handlers bound to its
// events. Places are measured from the top left of the window's content;
// the pages begin under the header band, at 70.

#include "prefs/WinPrefs.h"

#include "app/KtColor.h"
#include "app/KtFormat.h"
#include "controls/KtSearchField.h"
#include "controls/PrefButton.h"
#include "prefs/CurrencyLists.h"
#include "sourcelist/SourceListTexts.h"
#include "texts/Languages.h"
#include "texts/Pictures.h"
#include "texts/SharedTexts.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTimer>

namespace {

// Builds the window's widgets and wires them to the handlers of WinPrefs. Small helpers construct
// each kind of control under its page and pass it through place, which gives it name, geometry and
// font. CreateControls then runs three steps in a fixed order: the first makes the MainPage stack,
// and the later ones add their pages to it, so a page's number is simply the order of creation.
// Start states are set before the signals are connected. Pop-ups are created without rows; filling
// them and loading the stored settings come later, while Active is false.
enum class Font { System, SystemBold, Small };

// Works on a copy of the font the widget already has, so family and other traits stay as inherited
// and only weight or size changes. System returns it unaltered.
QFont fontOf(const QWidget *w, Font kind)
{
    QFont f = w->font();
    if (kind == Font::SystemBold)
        f.setBold(true);
    if (kind == Font::Small) {
        // Qt reports a point size of -1 when a font was given in pixels, so the unit in use has to
        // be found first. Small takes two off with a floor: 13 points become 11, 9 points become 8
        // rather than 7, and 11 pixels become 10.
        if (f.pointSizeF() > 0)
            f.setPointSizeF(qMax(8.0, f.pointSizeF() - 2.0));
        else
            f.setPixelSize(qMax(10, f.pixelSize() - 2));
    }
    return f;
}

// A control's place on its page: the design measures from the window's
// content, the page starts at the header band's foot.
QRect onPage(int left, int top, int width, int height)
{
    // Only the top is shifted, because the page stack begins at the left edge of the content. A
    // heading designed at 80 lands at 10 on its page.
    return QRect(left, top - PrefsLayout::HeaderHeight, width, height);
}

// Returns the same pointer with its concrete type, so creation and assignment to a member fit in
// one expression. The widget must already have its parent when it comes here: the parent owns it,
// and the geometry is relative to that parent.
template <class W>
W *place(W *w, const char *name, const QRect &rect, Font font = Font::System)
{
    w->setObjectName(QLatin1String(name));
    w->setGeometry(rect);
    // The font is derived from the widget's current one, which is why this works only as a single
    // step: a second call with Small would shrink the text again.
    w->setFont(fontOf(w, font));
    return w;
}

// Text passes through Languages::forDisplay before it reaches the label. With multiLine the text
// wraps and starts at the top of its rectangle; otherwise it stays on one line and is centred
// vertically.
QLabel *label(QWidget *page, const char *name, const QRect &rect, const QString &text, Font font = Font::System,
              Qt::Alignment align = Qt::AlignLeft, bool multiLine = false)
{
    auto *l = place(new QLabel(Languages::forDisplay(text), page), name, rect, font);
    // Without this QLabel guesses the format from the content, and a text that looks like markup
    // would be rendered as rich text.
    l->setTextFormat(Qt::PlainText);
    // A one-line caption stands level with the control beside it.
    l->setAlignment(align | (multiLine ? Qt::AlignTop : Qt::AlignVCenter));
    l->setWordWrap(multiLine);
    return l;
}

// The captions of the left column of the general page stand right-aligned
// before the controls at 280.
QLabel *caption(QWidget *page, const char *name, const QRect &rect, const QString &text, Font font = Font::System,
                bool multiLine = false)
{
    // Captions at 20 with a width of 240 end at 260, which leaves a gap of 20 before the controls
    // at 280. Changing either number moves the right edge that all of them share.
    return label(page, name, rect, text, font, Qt::AlignRight, multiLine);
}

QCheckBox *checkBox(QWidget *page, const char *name, const QRect &rect, const QString &text, bool ticked)
{
    auto *c = place(new QCheckBox(Languages::forDisplay(text), page), name, rect);
    // The start state is set before the caller connects toggled, so it reaches no handler and
    // writes no setting.
    c->setChecked(ticked);
    return c;
}

// The pop-up comes back empty, with a current index of -1. The Open methods add its rows, and the
// Change handlers ignore a negative index for this reason.
QComboBox *popup(QWidget *page, const char *name, const QRect &rect)
{
    return place(new QComboBox(page), name, rect);
}

// A horizontal line in the separator colour of the appearance in use.
class Separator : public QFrame
{
public:
    using QFrame::QFrame;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter g(this);
        // Draws one pixel row just above the middle: with the height of 4 used on the pages, 4 / 2
        // - 1 gives row 1. The colour is asked for at every paint and not stored, so a repaint
        // follows a changed appearance.
        g.fillRect(QRect(0, height() / 2 - 1, width(), 1), KtColor::KtseparatorColor());
    }
};

QFrame *separator(QWidget *page, const char *name, const QRect &rect)
{
    return place(new Separator(page), name, rect);
}

QPushButton *pushButton(QWidget *page, const char *name, const QRect &rect, const QString &text)
{
    auto *b = place(new QPushButton(text, page), name, rect);
    // A default or auto-default button in a Qt dialog is pressed by Return even when another
    // control has the focus. Both are turned off so that Return cannot start a button's action by
    // accident.
    b->setAutoDefault(false);
    b->setDefault(false);
    return b;
}

QLineEdit *field(QWidget *page, const char *name, const QRect &rect)
{
    auto *f = place(new QLineEdit(page), name, rect, Font::Small);
    // The user can select and copy the path but not type one. Text arrives through loadScannerPage
    // and the two choose-button handlers, which check that the file or folder exists first.
    f->setReadOnly(true);
    f->setFrame(true);
    f->setAttribute(Qt::WA_MacShowFocusRect, false);
    return f;
}

// The stack takes the page over and numbers it by order of insertion, from 0. The first page added
// also becomes the current one.
QWidget *newPage(QStackedWidget *panel, const char *name)
{
    auto *page = new QWidget(panel);
    page->setObjectName(QLatin1String(name));
    panel->addWidget(page);
    return page;
}

} // namespace

// The order matters twice: _CreateControls0 makes MainPage, which the other two need, and the
// pages must be added in the order of the page buttons, general, currency, scanner and database,
// for their numbers to agree.
void WinPrefs::CreateControls()
{
    _CreateControls0();
    _CreateControls1();
    _CreateControls2();
}

// The page buttons, the page panel with the general page, and the timers.
void WinPrefs::_CreateControls0()
{
    // Pictures and captions are parallel arrays read with the same index. Each holds four entries,
    // so PageCount must not grow without adding to both.
    const std::array<QImage, 4> pictures = {Pictures::PicSetting(), Pictures::PicDollar(), Pictures::PicConfig(),
                                            Pictures::PicDBpref()};
    const std::array<QString, 4> captions = {Languages::Cons_Option(), Cons_Currency(), Cons_Settings(),
                                             Languages::Cons_Database()};
    for (int i = 0; i < PrefsLayout::PageCount; ++i) {
        auto *b = new PrefButton(m_content);
        b->setObjectName(QStringLiteral("ToolbarMenu"));
        // The four buttons share one object name, so this number is what tells them apart.
        b->setProperty("index", i);
        b->setPicture(pictures[size_t(i)]);
        b->setText(captions[size_t(i)]);
        // Buttons of 46 stand 58 apart, leaving gaps of 12: their left edges are 156, 214, 272 and
        // 330. They end at 66, just above the pages.
        b->setGeometry(156 + 58 * i, 20, 46, 46);
        b->setAttribute(Qt::WA_TranslucentBackground);
        // Keeps the page buttons out of the tab order and leaves the focus where it was when one
        // is clicked.
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &PrefButton::Action, this, [this](PrefButton *sender) { ToolbarMenu_Action(sender); });
        connect(b, &PrefButton::Open, this, [this](PrefButton *sender) { ToolbarMenu_Open(sender); });
        // This is a function member and not a signal: the button calls it and the handler answers
        // by writing into the colour reference.
        b->ButtonColor = [this](PrefButton *sender, QColor &colour) { ToolbarMenu_ButtonColor(sender, colour); };
        m_toolbar[size_t(i)] = b;
    }

    MainPage = new QStackedWidget(m_content);
    MainPage->setObjectName(QStringLiteral("MainPage"));
    // The general page needs the most height: its last row is designed at 680 with a height of 20,
    // so it ends at 630 on the page, within the 650 given here.
    MainPage->setGeometry(0, PrefsLayout::HeaderHeight, PrefsLayout::WindowWidth, 650);
    MainPage->setVisible(false);

    // Both timers only get their interval and handler here and are not started. They repeat once
    // running, at 20 ms about fifty times a second and at 250 ms four times.
    TimerWinHeight = new QTimer(this);
    TimerWinHeight->setObjectName(QStringLiteral("TimerWinHeight"));
    TimerWinHeight->setInterval(20);
    connect(TimerWinHeight, &QTimer::timeout, this, [this]() { TimerWinHeight_Action(); });
    TimerUpdate = new QTimer(this);
    TimerUpdate->setObjectName(QStringLiteral("TimerUpdate"));
    TimerUpdate->setInterval(250);
    connect(TimerUpdate, &QTimer::timeout, this, [this]() { TimerUpdate_Action(); });

    // Page 0: the document list and display; new entries; mail.
    QWidget *p = newPage(MainPage, "PageGeneral");
    Label19 = label(p, "Label19", onPage(20, 80, 520, 22), Cons_DisplayOption(), Font::SystemBold);
    Label17 = caption(p, "Label17", onPage(20, 110, 240, 53), Cons_TotalFound(), Font::System, true);
    m_radioGroup = new QButtonGroup(this);
    const std::array<QString, 2> totals = {Cons_TotalOption1(), Cons_TotalOption2()};
    for (int i = 0; i < 2; ++i) {
        auto *r = place(new QRadioButton(totals[size_t(i)], p), "RadioTotalItems", onPage(280, 110 + 25 * i, 260, 20));
        r->setProperty("index", i);
        // The group id equals the array index, and RadioTotalItems_Action stores that id as the
        // setting, so the order of the two buttons must stay as it is.
        m_radioGroup->addButton(r, i);
        m_radioTotalItems[size_t(i)] = r;
    }
    // One button is chosen from the start, since loadGeneralPage leaves the choice alone when the
    // stored value is neither 0 nor 1. It comes before the connection below, so no handler runs.
    m_radioTotalItems[0]->setChecked(true);
    connect(m_radioGroup, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        // Moving the choice emits idToggled twice, once for the button that goes off and once for
        // the one that comes on. Only the second counts; otherwise the old id would be stored too
        // and the sources recounted twice.
        if (checked)
            RadioTotalItems_Action(id);
    });
    Label16 = caption(p, "Label16", onPage(20, 170, 240, 20), Cons_DefaultListSort());
    PopupListSort = popup(p, "PopupListSort", onPage(280, 170, 180, 20));
    Label18 = caption(p, "Label18", onPage(20, 195, 240, 45), Cons_SortInfo(), Font::Small, true);
    CheckInverseSortDirection =
        checkBox(p, "CheckInverseSortDirection", onPage(280, 200, 260, 20), Cons_SortDirection(), false);
    Label24 = caption(p, "Label24", onPage(20, 235, 240, 20), Languages::Cons_DoubleClick());
    PopupDoubleClick = popup(p, "PopupDoubleClick", onPage(280, 235, 180, 20));
    Label7 = caption(p, "Label7", onPage(20, 268, 240, 20), Languages::Cons_ListHeader(), Font::System, true);
    CheckShowDBName = checkBox(p, "CheckShowDBName", onPage(280, 268, 272, 20), Languages::Cons_ShowDBName(), false);
    Label26 = caption(p, "Label26", onPage(20, 300, 240, 20), Cons_NumberFormatting(), Font::System, true);
    PopupKtFormat = popup(p, "PopupKtFormat", onPage(280, 300, 180, 20));
    Label27 = caption(p, "Label27", onPage(20, 332, 240, 20), Languages::Cons_DateDisplay(), Font::System, true);
    CheckUse4Digits = checkBox(p, "CheckUse4Digits", onPage(280, 332, 272, 20), Languages::Cons_Use4Digits(), false);
    Separator1 = separator(p, "Separator1", onPage(20, 370, 520, 4));
    Label20 = label(p, "Label20", onPage(20, 385, 520, 22), Cons_AddNewData(), Font::SystemBold);
    Label6 = caption(p, "Label6", onPage(20, 415, 240, 20), Cons_DisplaySearchList(), Font::System, true);
    CheckDisplaySearchList =
        checkBox(p, "CheckDisplaySearchList", onPage(280, 415, 260, 20), Cons_DisplayNow(), true);
    Label14 = caption(p, "Label14", onPage(20, 450, 240, 20), Cons_FirstDay());
    PopupFirstDay = popup(p, "PopupFirstDay", onPage(280, 450, 180, 20));
    Label21 = caption(p, "Label21", onPage(20, 485, 240, 20), Cons_DefaultListSortScan());
    PopupListSortScan = popup(p, "PopupListSortScan", onPage(280, 485, 180, 20));
    CheckInverseSortDirectionScan =
        checkBox(p, "CheckInverseSortDirectionScan", onPage(280, 515, 260, 20), Cons_SortDirection(), false);
    CheckSelectFirstFile =
        checkBox(p, "CheckSelectFirstFile", onPage(280, 540, 260, 20), Cons_SelectFirstFile(), false);
    Label25 = caption(p, "Label25", onPage(20, 565, 240, 20), Languages::Cons_AddDocument());
    CheckKeepEnteredData =
        checkBox(p, "CheckKeepEnteredData", onPage(280, 565, 260, 20), Languages::Cons_KeepEnteredData(), false);
    Separator2 = separator(p, "Separator2", onPage(20, 605, 520, 4));
    Label22 = label(p, "Label22", onPage(20, 620, 520, 22), Languages::Cons_SendByMail(), Font::SystemBold);
    // While this is ticked the mail client pop-up below is disabled. That state is not set here
    // but by loadGeneralPage, and afterwards by CheckSystemShare_Action.
    CheckSystemShare =
        checkBox(p, "CheckSystemShare", onPage(280, 650, 260, 20), Languages::Cons_UseSystemShare(), true);
    Label23 = caption(p, "Label23", onPage(20, 680, 240, 20), Cons_DefaultMailClient());
    PopupListMailClient = popup(p, "PopupListMailClient", onPage(280, 680, 180, 20));

    // Binds a pop-up to its member handler. The control and the handler are captured by value
    // because the connection outlives this function; the signal's row number is dropped, as the
    // handler reads it from the pop-up.
    auto onRow = [this](QComboBox *c, void (WinPrefs::*handler)(QComboBox *)) {
        connect(c, &QComboBox::currentIndexChanged, this, [this, c, handler]() { (this->*handler)(c); });
    };
    auto onTick = [this](QCheckBox *c, void (WinPrefs::*handler)(QCheckBox *)) {
        connect(c, &QCheckBox::toggled, this, [this, c, handler]() { (this->*handler)(c); });
    };
    // Filling a pop-up later moves its index from -1 to 0 and so fires these connections. The
    // handlers return while Active is false, which keeps opening and loading from overwriting
    // stored settings.
    onRow(PopupListSort, &WinPrefs::PopupListSort_Change);
    onTick(CheckInverseSortDirection, &WinPrefs::CheckInverseSortDirection_Action);
    onRow(PopupDoubleClick, &WinPrefs::PopupDoubleClick_Change);
    onTick(CheckShowDBName, &WinPrefs::CheckShowDBName_Action);
    onRow(PopupKtFormat, &WinPrefs::PopupKtFormat_Change);
    onTick(CheckUse4Digits, &WinPrefs::CheckUse4Digits_Action);
    onTick(CheckDisplaySearchList, &WinPrefs::CheckDisplaySearchList_Action);
    onRow(PopupFirstDay, &WinPrefs::PopupFirstDay_Change);
    onRow(PopupListSortScan, &WinPrefs::PopupListSortScan_Change);
    onTick(CheckInverseSortDirectionScan, &WinPrefs::CheckInverseSortDirectionScan_Action);
    onTick(CheckSelectFirstFile, &WinPrefs::CheckSelectFirstFile_Action);
    onTick(CheckKeepEnteredData, &WinPrefs::CheckKeepEnteredData_Action);
    onTick(CheckSystemShare, &WinPrefs::CheckSystemShare_Action);
    onRow(PopupListMailClient, &WinPrefs::PopupListMailClient_Change);

    // Tab order; the last stop is CheckUse4Digits, as designed.
    const QList<QWidget *> order = {RadioTotalItems(0),     RadioTotalItems(1),
                                    PopupListSort,          CheckInverseSortDirection,
                                    PopupDoubleClick,       CheckShowDBName,
                                    PopupKtFormat,          CheckDisplaySearchList,
                                    PopupFirstDay,          PopupListSortScan,
                                    CheckInverseSortDirectionScan, CheckSelectFirstFile,
                                    CheckKeepEnteredData,   CheckSystemShare,
                                    PopupListMailClient,    CheckUse4Digits};
    // setTabOrder places the second widget right after the first, so the pairs must run from front
    // to back, each starting where the last one ended. The sixteen entries give fifteen pairs.
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order.at(i - 1), order.at(i));
}

// The currency page.
void WinPrefs::_CreateControls1()
{
    QWidget *p = newPage(MainPage, "PageCurrency");
    Label8 = label(p, "Label8", onPage(20, 80, 520, 22), Cons_CurrencySel(), Font::SystemBold);
    Label5 = label(p, "Label5", onPage(20, 110, 520, 100), Cons_CurrencyText(), Font::Small, Qt::AlignLeft, true);
    // The personal list and the catalogue beside it end level: 220 + 250 and 250 + 220 both give
    // 470. A change to one height needs the other changed as well.
    ListCurrency = place(new CurrencyPersonalList(p), "ListCurrency", onPage(20, 220, 95, 250), Font::Small);
    SearchCurrency = place(new KtSearchField(p), "SearchCurrency", onPage(134, 220, 406, 28));
    SearchCurrency->setUseMenu(false);
    SearchCurrency->setUseSearchPlus(false);
    ListCurrencyAll =
        place(new CurrencyCatalogueList(p), "ListCurrencyAll", onPage(134, 250, 406, 220), Font::Small);

    connect(SearchCurrency, &KtSearchField::Search, this, [this]() { SearchCurrency_Search(); });
    // The lists call these function members directly and use what they return. A code travels from
    // a catalogue row through DragRow, and the personal list hands the dropped text to DropObject.
    ListCurrencyAll->DragRow = [this]() { return ListCurrencyAll_DragRow(); };
    ListCurrency->DropObject = [this](const QString &text) { ListCurrency_DropObject(text); };
    ListCurrency->DragReorderRows = [this]() { return ListCurrency_DragReorderRows(); };
    ListCurrency->KeyDown = [this](int key) { return ListCurrency_KeyDown(key); };

    // Tab goes from the catalogue to the personal list and then to the search field, although the
    // search field stands above the catalogue.
    setTabOrder(ListCurrencyAll, ListCurrency);
    setTabOrder(ListCurrency, SearchCurrency);
}

// The scanner page and the database page.
void WinPrefs::_CreateControls2()
{
    QWidget *p = newPage(MainPage, "PageScanner");
    StaticText61 =
        label(p, "StaticText61", onPage(20, 110, 520, 80), Cons_ConfigText(), Font::Small, Qt::AlignLeft, true);
    Label9 = label(p, "Label9", onPage(20, 200, 520, 22), Cons_ScannerApp(), Font::SystemBold);
    Label4 = label(p, "Label4", onPage(20, 230, 520, 30), Cons_ScannerAppText(), Font::Small, Qt::AlignLeft, true);
    // The field is 22 high and its button 20, so the field starts one pixel higher, at 269 against
    // 270, to keep their middles level. The scan path row repeats this with 409 and 410.
    FieldScannerApp = field(p, "FieldScannerApp", onPage(20, 269, 400, 22));
    ButtonScannerApp = pushButton(p, "ButtonScannerApp", onPage(440, 270, 100, 20), Cons_Select());
    Separator4 = separator(p, "Separator4", onPage(20, 310, 520, 4));
    Label10 = label(p, "Label10", onPage(20, 330, 520, 22), Cons_ScanPath(), Font::SystemBold);
    Label3 = label(p, "Label3", onPage(20, 360, 520, 50), Cons_ScanPathText(), Font::Small, Qt::AlignLeft, true);
    FieldScanPath = field(p, "FieldScanPath", onPage(20, 409, 400, 22));
    ButtonScanPath = pushButton(p, "ButtonScanPath", onPage(440, 410, 100, 20), Cons_Select());
    CheckDelFilesInScanFolder =
        checkBox(p, "CheckDelFilesInScanFolder", onPage(20, 440, 520, 20), Cons_DelScanFile(), false);
    connect(ButtonScannerApp, &QPushButton::clicked, this, [this]() { ButtonScannerApp_Action(ButtonScannerApp); });
    connect(ButtonScanPath, &QPushButton::clicked, this, [this]() { ButtonScanPath_Action(ButtonScanPath); });
    connect(CheckDelFilesInScanFolder, &QCheckBox::toggled, this,
            [this]() { CheckDelFilesInScanFolder_Action(CheckDelFilesInScanFolder); });
    // Tab reaches each choose button before the field it fills, and the tick box comes between the
    // two pairs although it stands lowest on the page.
    setTabOrder(ButtonScannerApp, FieldScannerApp);
    setTabOrder(FieldScannerApp, CheckDelFilesInScanFolder);
    setTabOrder(CheckDelFilesInScanFolder, ButtonScanPath);
    setTabOrder(ButtonScanPath, FieldScanPath);

    QWidget *d = newPage(MainPage, "PageDatabase");
    Label11 = label(d, "Label11", onPage(20, 80, 408, 22), Cons_DBInfo(), Font::SystemBold);
    // Labels at 165 form the value column and start with the same text as their caption at 20. For
    // the rows down to the documents, the name ending in 1 is the caption and the plain name is
    // the value.
    LabelDBVersion = label(d, "LabelDBVersion", onPage(165, 118, 288, 20), Languages::Cons_Version());
    LabelDBVersion1 = label(d, "LabelDBVersion1", onPage(20, 120, 140, 20), Languages::Cons_Version());
    LabelDBName1 = label(d, "LabelDBName1", onPage(20, 140, 140, 20), Languages::Cons_Name());
    LabelDBName = label(d, "LabelDBName", onPage(165, 140, 288, 20), Languages::Cons_Name());
    LabelDBSize1 = label(d, "LabelDBSize1", onPage(20, 160, 140, 20), Languages::Cons_Size());
    LabelDBSize = label(d, "LabelDBSize", onPage(165, 160, 288, 20), Languages::Cons_Size());
    LabelTotalItems1 = label(d, "LabelTotalItems1", onPage(20, 180, 140, 20), Languages::Cons_TotalItems());
    LabelTotalItems = label(d, "LabelTotalItems", onPage(165, 180, 288, 20), Languages::Cons_TotalItems());
    LabelTotalDoc1 = label(d, "LabelTotalDoc1", onPage(20, 200, 140, 20), Languages::Cons_Documents());
    LabelTotalDoc = label(d, "LabelTotalDoc", onPage(165, 200, 288, 20), Languages::Cons_Documents());
    // This row breaks the naming pattern: LabelDBLocation is the caption itself, LabelTotalItems2
    // holds just the colon, and the value is LabelDBPath, which wraps over several lines.
    LabelDBLocation = label(d, "LabelDBLocation", onPage(20, 220, 140, 20), Languages::Cons_Location());
    LabelTotalItems2 = label(d, "LabelTotalItems2", onPage(165, 220, 5, 20), QStringLiteral(":"));
    LabelDBPath =
        label(d, "LabelDBPath", onPage(172, 225, 368, 60), QStringLiteral("Path"), Font::Small, Qt::AlignLeft, true);
    // Lets the user mark the path with the mouse and copy it, which a plain label does not allow.
    LabelDBPath->setTextInteractionFlags(Qt::TextSelectableByMouse);
    ButtonDBFolder = pushButton(d, "ButtonDBFolder", onPage(173, 305, 215, 20), Cons_ClickToChange());
    Separator5 = separator(d, "Separator5", onPage(20, 335, 520, 4));
    Label15 = label(d, "Label15", onPage(20, 355, 520, 22), Languages::Cons_DBIndexTitle(), Font::SystemBold);
    LabelDBVacuum =
        label(d, "LabelDBVacuum", onPage(20, 385, 520, 100), Cons_DBIndex(), Font::Small, Qt::AlignLeft, true);
    CheckDocIndex = checkBox(d, "CheckDocIndex", onPage(20, 485, 520, 20), Languages::Cons_DocIndex(), false);
    LabelIndexInfo = label(d, "LabelIndexInfo", onPage(20, 512, 188, 16), QString(), Font::Small);
    ProgressBar1 = place(new QProgressBar(d), "ProgressBar1", onPage(20, 525, 188, 20));
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);
    // The bar starts hidden but keeps its place in the button's row: it ends at 208, leaving 12
    // before ButtonVacuum at 220.
    ProgressBar1->setVisible(false);
    ButtonVacuum = pushButton(d, "ButtonVacuum", onPage(220, 525, 120, 20), Cons_Start());
    connect(ButtonDBFolder, &QPushButton::clicked, this, [this]() { ButtonDBFolder_Action(ButtonDBFolder); });
    connect(ButtonVacuum, &QPushButton::clicked, this, [this]() { ButtonVacuum_Action(ButtonVacuum); });
    // Tab starts at the button low on the page, goes up to the folder button and then to the tick
    // box, so the order differs from the one seen on screen.
    setTabOrder(ButtonVacuum, ButtonDBFolder);
    setTabOrder(ButtonDBFolder, CheckDocIndex);
}
