/*
 * Holds the window's design as a table of rows and does the arithmetic that turns a row into a
 * widget's place. Main::CreateControls walks the table in number order and calls a maker for each
 * row, and designControl then uses toParent to change the row's window coordinates into the
 * parent's. From then on AnchorKeeper passes every size change of a container through anchored.
 * The table and its name index are each built once, at first use, and stay unchanged afterwards,
 * so pointers to rows can be kept. A parent's row must come before the rows of its children, or
 * designControl throws.
 */
#include "mainwindow/MainDesign.h"

#include <QHash>

#include <algorithm>

namespace MainDesign {

namespace {

// State flags of a row.
enum Flag { Hidden = 1, Disabled = 2, NoStop = 4 };

// Short forms that keep a row on one line. Two opposite edges together, such as L | R, make a
// control stretch along that axis; a single R or B makes it move; L | T alone leaves it where it
// is.
constexpr Anchors L = Left, T = Top, R = Right, B = Bottom;
// The page matters to designParent only when the parent is "MainPage": it takes page - 1 as the
// index into the stack, whose pages are made in the order PageList, PageView, PageEntry. These
// values must keep step with that order.
constexpr int W = WindowPage, LP = ListPage, VP = ViewPage, EP = EntryPage;

// The flags name the exceptions, so a row without them is shown, enabled and a tab stop. The place
// is given in window coordinates even for a deeply nested control; designControl does the
// conversion.
Control row(int number, const char *name, const char *kind, const char *parent, int page, int x, int y,
            int width, int height, Anchors anchors, int tab, int flags = 0)
{
    Control c;
    // The sort key of the table, and so the order of building. It must be unique, as the sort
    // promises no order between equal numbers.
    c.number = number;
    // The key that ties a row to its maker, to the registry and to the object name. CreateControls
    // throws when no maker has exactly this name, and designControl throws when a name comes
    // twice.
    c.name = QString::fromLatin1(name);
    c.kind = QString::fromLatin1(kind);
    // Either "window" or the name of a row with a lower number, because the parent widget is
    // looked up while the child is being made.
    c.parent = QString::fromLatin1(parent);
    c.page = page;
    c.rect = QRect(x, y, width, height);
    c.anchors = anchors;
    // Counts only among the controls of the same parent. Equal indexes keep the table's order:
    // ListScan and ButtonAddScan both have 0, so ListScan comes first in the chain.
    c.tabIndex = tab;
    // Each flag is its own bit, so they combine freely: Hidden | Disabled is 3, which clears
    // visible and enabled but leaves tabStop true, since 3 & 4 is 0.
    c.tabStop = !(flags & NoStop);
    c.visible = !(flags & Hidden);
    c.enabled = !(flags & Disabled);
    return c;
}

// Timers and threads: no parent, place or page.
Control hidden(int number, const char *name, const char *kind)
{
    // Everything not set here keeps the defaults of Control. Such a row still needs a maker of its
    // name, and an object made without a parent is given the main window as its owner.
    Control c;
    c.number = number;
    c.name = QString::fromLatin1(name);
    c.kind = QString::fromLatin1(kind);
    c.visible = false;
    return c;
}

// Makes a new list at each call. Other code goes through controls(), which calls this once, so
// that all row pointers lead into one list.
QList<Control> build()
{
    // To add a row, give it an unused number and name, put it after its parent, and provide a
    // maker for it. Some hidden controls are parked outside the window: HTMLScan starts at x -46
    // and is 34 wide, so it ends left of the edge. Its anchors are 0, so no AnchorKeeper ever
    // moves it.
    return {
        row(1, "MainPage", "page panel", "window", W, 309, 71, 1043, 883, L | T | R | B, 31),
        // The entry page's form.
        row(2, "RoundRectangleAdd", "canvas", "MainPage", EP, 313, 75, 500, 537, L | T, 0),
        row(3, "CanvasScroll", "canvas", "RoundRectangleAdd", EP, 319, 80, 468, 524, L | T, 57),
        row(4, "CanvasAddTitle", "canvas", "CanvasScroll", EP, 326, 89, 48, 48, L | T, 14),
        row(5, "TextTitle", "label", "CanvasScroll", EP, 428, 101, 342, 30, L | T | R, 15),
        row(6, "LabelAmount", "label", "CanvasScroll", EP, 650, 364, 128, 20, L | T, 21),
        row(7, "PopupCurrency", "pop-up menu", "CanvasScroll", EP, 560, 364, 80, 20, L | T, 8, NoStop),
        row(8, "FieldAmount", "text field", "CanvasScroll", EP, 428, 364, 120, 22, L | T, 7),
        row(9, "FieldDate", "combo box", "CanvasScroll", EP, 428, 304, 120, 20, L | T, 5),
        row(10, "FieldReference", "text field", "CanvasScroll", EP, 428, 274, 350, 22, L | T, 4),
        row(11, "FieldCompany", "text field", "CanvasScroll", EP, 428, 244, 350, 22, L | T, 3),
        row(12, "FieldCategory", "combo box", "CanvasScroll", EP, 428, 179, 210, 20, L | T, 1),
        row(13, "PopupType", "pop-up menu", "CanvasScroll", EP, 428, 149, 210, 20, L | T, 0, NoStop),
        row(14, "LabelMonth", "label", "CanvasScroll", EP, 650, 394, 128, 20, L | T, 22, Disabled),
        row(15, "FieldWarranty", "combo box", "CanvasScroll", EP, 560, 394, 80, 20, L | T, 10, Disabled),
        row(16, "TextIsWarranty1", "label", "CanvasScroll", EP, 479, 394, 76, 20, L | T, 23),
        row(17, "CheckWarranty", "check box", "CanvasScroll", EP, 428, 394, 60, 20, L | T, 9),
        row(18, "FieldDateContract", "combo box", "CanvasScroll", EP, 650, 426, 108, 20, L | T, 12, Hidden),
        row(19, "PopupContract", "pop-up menu", "CanvasScroll", EP, 428, 426, 210, 20, L | T, 11, NoStop),
        row(20, "TextAreaDetail", "text area", "CanvasScroll", EP, 428, 454, 350, 140, L | T, 13),
        row(21, "DateContractOK", "canvas", "CanvasScroll", EP, 762, 429, 16, 16, L | T, 24),
        row(22, "DateInvoiceOK", "canvas", "CanvasScroll", EP, 560, 307, 16, 16, L | T, 25),
        row(23, "KtTags1", "KtTags", "CanvasScroll", EP, 428, 209, 350, 29, L | T, 2),
        row(24, "DateInvoiceOK2", "canvas", "CanvasScroll", EP, 560, 337, 16, 16, L | T, 28),
        row(25, "FieldDate2", "combo box", "CanvasScroll", EP, 428, 334, 120, 20, L | T, 6),
        row(26, "LabelDate2", "KtEditLabel", "CanvasScroll", EP, 326, 333, 100, 22, L | T, 33),
        row(27, "LabelDate", "KtEditLabel", "CanvasScroll", EP, 326, 303, 100, 22, L | T, 32),
        row(28, "LabelReference", "KtEditLabel", "CanvasScroll", EP, 326, 274, 100, 22, L | T, 31),
        row(29, "LabelCompany", "KtEditLabel", "CanvasScroll", EP, 326, 244, 100, 22, L | T, 30),
        row(30, "LabelCategory", "KtEditLabel", "CanvasScroll", EP, 326, 178, 100, 22, L | T, 29),
        row(31, "LabelTyp", "KtEditLabel", "CanvasScroll", EP, 326, 148, 100, 22, L | T, 34),
        row(32, "LabelTags", "KtEditLabel", "CanvasScroll", EP, 326, 210, 100, 22, L | T, 35),
        row(33, "LabelAmount2", "KtEditLabel", "CanvasScroll", EP, 326, 365, 100, 22, L | T, 36),
        row(34, "LabelIsWarranty", "KtEditLabel", "CanvasScroll", EP, 326, 395, 100, 22, L | T, 37),
        row(35, "LabelIsWarranty2", "KtEditLabel", "CanvasScroll", EP, 326, 425, 100, 22, L | T, 38),
        row(36, "LabelDetail", "KtEditLabel", "CanvasScroll", EP, 326, 456, 100, 22, L | T, 39),
        row(37, "LabelDateInvoiceWarning", "label", "CanvasScroll", EP, 588, 306, 128, 20, L | T, 40, Hidden | Disabled),
        row(38, "LabelDateInvoiceWarning2", "label", "CanvasScroll", EP, 588, 336, 128, 20, L | T, 41, Hidden | Disabled),
        row(39, "KtSearchResult1", "KtSearchResult", "CanvasScroll", EP, 386, 124, 366, 168, L | T, 27, Hidden),
        row(40, "ScrollAdd", "scroll bar", "RoundRectangleAdd", EP, 791, 83, 15, 517, T | R | B, 58),
        row(41, "CanvasLineDetail", "canvas", "RoundRectangleAdd", EP, 319, 604, 468, 15, L | B, 59),
        // The document view page's title band.
        row(42, "CanvasFondView", "canvas", "MainPage", VP, 309, 71, 1043, 24, L | T | R, 0),
        row(43, "BouttonViewClose", "KtButton", "CanvasFondView", VP, 326, 72, 22, 22, L | T, 4),
        // The entry page's pages list and save area.
        row(44, "RoundRectangleScanFiles", "canvas", "MainPage", EP, 313, 624, 500, 271, L | T, 1),
        row(45, "ListScan", "list box", "RoundRectangleScanFiles", EP, 327, 697, 314, 183, L | T | B, 0),
        row(46, "ButtonAddScan", "push button", "RoundRectangleScanFiles", EP, 659, 697, 140, 20, L | T, 0),
        row(47, "ButtonOpenScan", "push button", "RoundRectangleScanFiles", EP, 659, 729, 140, 20, L | T, 1),
        row(48, "TextAddScan", "label", "RoundRectangleScanFiles", EP, 428, 650, 320, 30, L | T, 1),
        row(49, "CanvasPicImport", "canvas", "RoundRectangleScanFiles", EP, 326, 637, 48, 48, L | T, 2),
        row(50, "LabelSearchFor", "label", "RoundRectangleScanFiles", EP, 659, 765, 120, 20, L | T, 3, Disabled),
        row(51, "SwitchDataAnalysis", "KtSwitch", "RoundRectangleScanFiles", EP, 659, 787, 80, 22, L | T, 4),
        row(52, "ProgressOCR", "progress wheel", "RoundRectangleScanFiles", EP, 783, 765, 16, 16, L | T, 8, Hidden),
        row(53, "ButtonDataInfo", "MenuButton", "RoundRectangleScanFiles", EP, 751, 786, 24, 24, L | T, 9),
        row(54, "ButtonScanFolder", "MenuButton", "RoundRectangleScanFiles", EP, 751, 654, 24, 24, L | T, 10, Hidden),
        row(55, "RoundRectangleSave", "canvas", "MainPage", EP, 313, 876, 500, 72, L | B, 2),
        row(56, "CanvasFloppy", "canvas", "RoundRectangleSave", EP, 326, 889, 48, 48, L | T, 0),
        row(57, "TextAddScan1", "label", "RoundRectangleSave", EP, 386, 889, 192, 26, L | T, 1),
        row(58, "ButtonSave", "push button", "RoundRectangleSave", EP, 659, 889, 140, 20, L | B, 0, Disabled),
        row(59, "ButtonCancel", "push button", "RoundRectangleSave", EP, 659, 917, 140, 20, L | B, 1),
        row(60, "KtCheckNoFile", "KtCheckBox", "RoundRectangleSave", EP, 386, 915, 210, 22, L | B, 2),
        // The entry page's title band.
        row(61, "CanvasFondAdd", "canvas", "MainPage", EP, 817, 71, 535, 24, L | T | R, 4),
        row(62, "ButtonAddClose", "KtButton", "CanvasFondAdd", EP, 826, 72, 22, 22, L | T, 1),
        // The document view page's bottom band.
        row(63, "CanvasBottomView", "canvas", "MainPage", VP, 309, 912, 1043, 42, L | R | B, 4),
        row(64, "TextPageView", "label", "CanvasBottomView", VP, 1150, 924, 182, 18, R | B, 2),
        row(65, "ButtonPLeft", "MenuButton", "CanvasBottomView", VP, 596, 917, 32, 32, L | T, 0, Disabled),
        row(66, "ButtonPRight", "MenuButton", "CanvasBottomView", VP, 650, 917, 32, 32, L | T, 1, Disabled),
        // The entry page's save-check panel.
        row(67, "CanvasSaveInfo", "canvas", "MainPage", EP, 320, 745, 380, 160, L | B, 3, Hidden),
        row(68, "Label1", "label", "CanvasSaveInfo", EP, 354, 755, 318, 20, L | T, 0),
        row(69, "LabelCheckCompagny", "label", "CanvasSaveInfo", EP, 375, 785, 283, 20, L | T, 1),
        row(70, "LabelCheckReference", "label", "CanvasSaveInfo", EP, 375, 805, 283, 20, L | T, 2),
        row(71, "LabelCheckDate", "label", "CanvasSaveInfo", EP, 375, 825, 283, 20, L | T, 3),
        row(72, "Label5", "label", "CanvasSaveInfo", EP, 375, 845, 283, 20, L | T, 4),
        row(73, "CanvasSaveInfo1", "canvas", "CanvasSaveInfo", EP, 350, 787, 16, 16, L | T, 5),
        row(74, "CanvasSaveInfo2", "canvas", "CanvasSaveInfo", EP, 350, 807, 16, 16, L | T, 6),
        row(75, "CanvasSaveInfo3", "canvas", "CanvasSaveInfo", EP, 350, 827, 16, 16, L | T, 7),
        row(76, "CanvasSaveInfo4", "canvas", "CanvasSaveInfo", EP, 350, 847, 16, 16, L | T, 8),
        // The list page, the left column, the toolbar and the bottom bar.
        row(77, "KtListItems", "KtListBox", "MainPage", LP, 329, 89, 1003, 826, L | T | R | B, 3),
        hidden(78, "TimerScan", "timer"),
        row(79, "ListDB", "list box", "window", W, 0, 75, 279, 357, L | T, 47),
        hidden(80, "TimerOpen", "timer"),
        row(81, "LabelSearch", "label", "window", W, 1086, 55, 240, 16, T | R, 56),
        row(82, "LabelAction", "label", "window", W, 436, 55, 132, 16, L | T, 61),
        row(83, "LabelPrint", "label", "window", W, 596, 55, 60, 16, L | T, 64),
        row(84, "TextPage", "label", "window", W, 68, 958, 210, 18, L | B, 71, Disabled),
        row(85, "LabelInfo", "label", "window", W, 539, 957, 248, 20, L | B, 72),
        row(86, "Splitter1", "Splitter", "window", W, 285, 955, 12, 24, L | B, 74),
        row(87, "LabelDBOption", "label", "window", W, 20, 55, 100, 16, L | T, 78),
        hidden(88, "TimerUpdateSearch", "timer"),
        row(89, "ButtonAdd", "MenuButton", "window", W, 436, 23, 32, 32, L | T, 89, Disabled),
        row(90, "ButtonDBOption", "MenuButton", "window", W, 20, 23, 41, 32, L | T, 90),
        row(91, "ButtonDelete", "MenuButton", "window", W, 524, 23, 32, 32, L | T, 91, Disabled),
        row(92, "ButtonEdit", "MenuButton", "window", W, 480, 23, 32, 32, L | T, 92, Disabled),
        row(93, "ButtonPrint", "MenuButton", "window", W, 610, 23, 32, 32, L | T, 93, Disabled),
        row(94, "ButtonViewDoc", "MenuButton", "window", W, 383, 23, 32, 32, L | T, 94, Disabled),
        row(95, "ButtonViewlist", "MenuButton", "window", W, 245, 23, 32, 32, L | T, 95),
        row(96, "ButtonViewTable", "MenuButton", "window", W, 295, 23, 32, 32, L | T, 96),
        row(97, "ButtonViewGrid", "MenuButton", "window", W, 339, 23, 32, 32, L | T, 97),
        row(98, "BouttonPrevious", "MenuButton", "window", W, 14, 956, 20, 20, L | B, 98, Disabled),
        row(99, "BouttonNext", "MenuButton", "window", W, 36, 956, 20, 20, L | B, 99, Disabled),
        row(100, "KtPreview1", "KtPreview", "window", W, 0, 430, 279, 226, L | T, 102),
        row(101, "MenuSplitter2", "MenuSplitter", "window", W, 580, 23, 4, 32, L | T, 103),
        row(102, "MenuSplitter1", "MenuSplitter", "window", W, 424, 23, 4, 32, L | T, 104),
        row(103, "SepListV", "VSplit", "window", W, 290, 75, 3, 879, L | T | B, 55),
        row(104, "ButtonShare", "MenuButton", "window", W, 672, 23, 41, 32, L | T, 106, Disabled),
        row(105, "LabelShare", "label", "window", W, 660, 55, 69, 16, L | T, 107),
        row(106, "KtSearchField1", "KtSearchField", "window", W, 1086, 25, 240, 28, T | R, 109),
        hidden(107, "TimerViewKeyDown", "timer"),
        hidden(108, "TimerOpenWinAddFolder", "timer"),
        hidden(109, "ThreadDocIndex", "thread"),
        row(110, "HTMLScan", "web view", "window", W, -46, 186, 34, 44, 0, 0, Hidden),
        row(111, "PopupCurrencyInfo", "canvas", "window", W, 788, 959, 16, 16, R | B, 73, Hidden),
        hidden(112, "TimerSpace", "timer"),
        row(113, "SliderSizeM2", "KtSlider", "window", W, 1086, 958, 128, 18, R | B, 114, Hidden),
        row(114, "SliderSizeM1", "KtSlider", "window", W, 1180, 958, 128, 18, R | B, 115, Hidden),
        row(115, "LabelList", "label", "window", W, 254, 55, 132, 16, L | T, 116),
        hidden(116, "KtExtractOCR1", "KtExtractOCR"),
        hidden(117, "TimerStartIndex", "timer"),
        hidden(118, "TimerAutoComplete", "timer"),
        hidden(119, "TimerThreadEnd", "timer"),
        hidden(120, "TimerHide", "timer"),
        // The cover and the floating controls, last so that they lie above
        // everything.
        row(121, "CanvasHide", "canvas", "window", W, -44, 20, 34, 29, L | T | R | B, 117, Hidden),
        row(122, "KtDragInfo1", "KtDragInfo", "window", W, -134, -57, 113, 26, L | T, 118, Hidden),
        row(123, "KtCalender1", "KtCalender", "window", W, 144, 492, 268, 242, L | T, 111, Hidden),
        row(124, "KtRename1", "KtRename", "window", W, 144, 71, 260, 90, L | T, 112, Hidden),
        row(125, "KtInfoList1", "KtInfoList", "window", W, -94, 701, 300, 160, L | T, 113, Hidden),
    };
}

} // namespace

const QList<Control> &controls()
{
    // A function-local static: the lambda runs at the first call only, and the language makes that
    // first call safe across threads.
    static const QList<Control> table = [] {
        QList<Control> list = build();
        // The rows are already written in number order; sorting makes the number decide, wherever
        // a row stands in the text. Building depends on it, for parents before children and for
        // the floating controls coming last.
        std::sort(list.begin(), list.end(), [](const Control &a, const Control &b) { return a.number < b.number; });
        return list;
    }();
    return table;
}

// Returns null for an unknown name, and also for "window", which is no row; designRectOf handles
// that name before asking here. The row belongs to the table and must not be deleted. frameMakers
// uses the row of "MainPage" without a null test, so that name has to stay.
const Control *control(const QString &name)
{
    // Maps a name to its position in the sorted list, which makes each later lookup a hash access
    // instead of a search through the rows.
    static const QHash<QString, int> index = [] {
        QHash<QString, int> h;
        const QList<Control> &all = controls();
        // The position is stored, not the row's number: MainPage has number 1 but position 0. If a
        // name came twice, the later row would replace the earlier one here.
        for (int i = 0; i < all.size(); ++i)
            h.insert(all[i].name, i);
        return h;
    }();
    const auto found = index.constFind(name);
    // controls() gives a const reference, so indexing does not detach the list, and the address is
    // that of the shared row itself.
    return found == index.constEnd() ? nullptr : &controls()[*found];
}

QRect toParent(const QRect &windowRect, const QRect &parentWindowRect)
{
    // Both rectangles are in window coordinates, so one subtraction is enough at any depth of
    // nesting, and the size stays as it is. FieldAmount at (428, 364) inside CanvasScroll at (319,
    // 80) lands at (109, 284), still 120 by 22.
    return windowRect.translated(-parentWindowRect.topLeft());
}

// Works from the control's present geometry and the change in the parent's size, not from the
// design, so a place set at run time is carried along. The caller must pass the size that the
// present geometry belongs to; AnchorKeeper remembers the last one it saw for this.
QRect anchored(const QRect &current, Anchors anchors, const QSize &oldParent, const QSize &newParent)
{
    // Negative when the parent shrinks. The two axes are worked out independently of each other.
    const int dw = newParent.width() - oldParent.width();
    const int dh = newParent.height() - oldParent.height();
    QRect r = current;
    // Held at both sides, the left edge stays and the width takes the whole change: when the page
    // grows from 1043 to 1143, KtListItems goes from 1003 to 1103. The width stops at 0, so 30
    // less 50 gives 0 and not -20. With the right side alone, moveLeft shifts the control and
    // keeps its width, where setLeft would resize it.
    if ((anchors & Left) && (anchors & Right))
        r.setWidth(std::max(0, r.width() + dw));
    else if (anchors & Right)
        r.moveLeft(r.left() + dw);
    // The same rule for the height. If the window's content grows by 50, SepListV, held at top and
    // bottom, goes from 879 to 929 high. RoundRectangleSave, held at the bottom only, starts at y
    // 805 in its page; if the page loses 100 in height, it moves to 705 and stays 72 high.
    if ((anchors & Top) && (anchors & Bottom))
        r.setHeight(std::max(0, r.height() + dh));
    else if (anchors & Bottom)
        r.moveTop(r.top() + dh);
    // With L | T, or with no anchors, none of the branches above applies and the rectangle comes
    // back unchanged.
    return r;
}

} // namespace MainDesign
