// The page list's handlers: selection, ticks, double click and
// Space, the memo kept before the selection moves, renaming in place,
// reordering by dragging, the hover thumbnail and the painting of the bars.

#include "filing/PageListPart.h"

#include "app/WindowState.h"

#include "app/FileTypes.h"
#include "app/KtColor.h"
#include "controls/KtCheckBox.h"
#include "controls/ListBox.h"
#include "filing/EntryFormPart.h"
#include "filing/PageList.h"

#include <QPainter>
#include <QPainterPath>
#include <QSignalBlocker>
#include <QStandardItemModel>

using namespace PageList;

namespace {

// Makes the name cell of a row editable or not, without the list taking
// the change for the user's (a flag change is an item change too).
void setEditable(ListBox *list, int row, bool editable)
{
    QStandardItem *item = row >= 0 ? list->rows()->item(row, PageList::Name) : nullptr;
    if (!item)
        return;
    const QSignalBlocker quiet(list->rows());
    item->setFlags(editable ? item->flags() | Qt::ItemIsEditable : item->flags() & ~Qt::ItemIsEditable);
}

// The bar behind a row's name, from x 20 to 2 pixels before the right edge.
// The selection and hover bar of a name cell begins right of the tick box
// and ends 2 pixels before the cell's right edge; its ends are rounded.
constexpr int kBarLeft = 20;
constexpr int kBarRightGap = 2;
// The name stays this far inside the bar's rounded ends, so that no letter
// of a selected row (drawn white) falls beside the bar onto the panel.
constexpr int kBarTextInset = 6;

QPainterPath rowBar(const QRect &cell)
{
    QPainterPath bar;
    bar.addRoundedRect(QRectF(kBarLeft, 0, std::max(0, cell.width() - kBarLeft - kBarRightGap), cell.height()), 6, 9);
    return bar;
}

} // namespace

void PageListPart::SubScanPagesChanged()
{
    m_links.pagesChanged();
}

void PageListPart::ListScan_Change(ListBox *list)
{
    if (!list->isEnabled())
        return;
    const int row = list->ListIndex();
    if (row < 0) {
        MouseOverListScan = -1;
        m_links.clearPageView();
        return;
    }
    if (list->Cell(row, Path) != m_links.shownPage()) {
        // The values typed so far belong to the page shown until now, whatever
        // moved the selection (a click, the arrow keys, the program): they
        // are kept before the suggestion empties the form for the new page.
        SubKeepMemoOfShownPage(list);
        if (!list->CellCheck(row, Name)) {
            if (!m_links.editing()) {
                // A new document's page is the one chosen; stored pages of
                // an edited one are never unticked by a choice.
                list->setCellCheck(row, Name, true);
                for (int other = 0; other < list->ListCount(); ++other) {
                    if (other != row && !isSource(list->Cell(other, Source), cacheSource()))
                        list->setCellCheck(other, Name, false);
                }
            }
            ListScanManualSelect = false;
            KtCheckNoFile->setValue(false);
            MouseOverListScan = row;
            m_links.saveCheckEnable();
            SubCountSelectedScan();
        }
        m_links.forgetHandChanges();
        m_links.readPageView();
    }
    // The suggestion runs once the selection has settled.
    m_links.startSuggestion();
}

void PageListPart::SubKeepMemoOfShownPage(ListBox *list)
{
    if (m_links.editing() || m_links.shownPage().isEmpty() || !m_links.memoWanted())
        return;
    // Only a page still listed: a row taken away takes its memo along.
    for (int row = 0; row < list->ListCount(); ++row) {
        if (list->Cell(row, Path) == m_links.shownPage()) {
            m_links.keepMemo(m_links.shownPage());
            return;
        }
    }
}

void PageListPart::SubScanTickChanged(int row)
{
    SubCountSelectedScan();
    if (TotalSelectedScan > 0) {
        KtCheckNoFile->setValue(false);
        MouseOverListScan = row;
        ListScanManualSelect = false;
    } else {
        ListScanManualSelect = true;
    }
    m_links.saveCheckEnable();
    SubScanPagesChanged();
    m_state.FileNameEdit = false;
}

void PageListPart::ListScan_CellAction(ListBox *list, int row, int column)
{
    if (column != Name || row < 0)
        return;
    if (!m_state.FileNameEdit) {
        SubScanTickChanged(row);
        return;
    }
    // The commit of a rename: the type's extension is kept, and a name that
    // is only that extension, or could not name a file, gives way to the
    // name before.
    const QString name = renamedPage(list->Cell(row, Name), ScanType::SubExtension(list->Cell(row, Type)),
                                     FileNameValue);
    list->setCell(row, Name, name);
    list->setCell(row, StoreName, name);
    setEditable(list, row, false);
    SubScanPagesChanged();
    m_links.saveCheckEnable();
    m_state.FileNameEdit = false;
}

void PageListPart::SubScanRename(int row)
{
    m_state.FileNameEdit = true;
    FileNameValue = ListScan->Cell(row, Name);
    setEditable(ListScan, row, true);
    ListScan->edit(ListScan->rows()->index(row, Name));
}

void PageListPart::ListScan_CellLostFocus(ListBox *list, int row, int column)
{
    Q_UNUSED(column);
    setEditable(list, row, false);
    m_state.FileNameEdit = false;
    FileNameValue.clear();
}

void PageListPart::ListScan_DoubleClick(ListBox *list)
{
    const int row = list->ListIndex();
    if (row < 0)
        return;
    // Editing toggles; a new document's page is only ever ticked this way.
    list->setCellCheck(row, Name, m_links.editing() ? !list->CellCheck(row, Name) : true);
    SubScanTickChanged(row);
}

bool PageListPart::ListScan_KeyDown(ListBox *list, const QString &key)
{
    if (key != QLatin1String(" "))
        return false;
    const int row = list->ListIndex();
    if (row >= 0) {
        list->setCellCheck(row, Name, !list->CellCheck(row, Name));
        m_links.saveCheckEnable();
        SubCountSelectedScan();
        SubScanPagesChanged();
    }
    return true;
}

bool PageListPart::ListScan_CellClick(ListBox *list, int row, int column, int x, int y)
{
    Q_UNUSED(row);
    Q_UNUSED(column);
    Q_UNUSED(x);
    Q_UNUSED(y);
    if (!list->isEnabled())
        return true;
    // The values typed so far belong to the page selected until now.
    if (list->ListIndex() >= 0 && !m_links.editing() && m_links.memoWanted())
        m_links.keepMemo(QString());
    return false;
}

bool PageListPart::ListScan_DragReorderRows(ListBox *list, int newPosition, int oldPosition)
{
    Q_UNUSED(list);
    Q_UNUSED(newPosition);
    Q_UNUSED(oldPosition);
    ListScanManualSort = true;
    SubScanPagesChanged();
    return false;
}

void PageListPart::ListScan_GotFocus(ListBox *list)
{
    Q_UNUSED(list);
    m_links.hideSuggestions();
}

void PageListPart::ListScan_MouseMove(ListBox *list, int x, int y)
{
    if (!list->isEnabled())
        return;
    const int row = list->RowFromXY(x, y);
    if (row < 0) {
        m_links.setPreview();
        return;
    }
    if (row == MouseOverListScan)
        return;
    m_links.previewPicture(SubScanThumbnail(row), false);
    MouseOverListScan = row;
    list->viewport()->update();
}

void PageListPart::ListScan_MouseExit(ListBox *list)
{
    Q_UNUSED(list);
    m_links.setPreview();
}

bool PageListPart::ListScan_CellBackgroundPaint(ListBox *list, QPainter &g, int row, int column)
{
    const QRect cell = g.clipBoundingRect().toAlignedRect();
    const QColor panel = KtColor::KtpanelBackColor();
    g.fillRect(cell, panel);
    // The room below the last row takes the panel's colour too.
    if (list->viewport()->backgroundRole() != QPalette::Window || list->palette().color(QPalette::Window) != panel) {
        QPalette p = list->palette();
        p.setColor(QPalette::Window, panel);
        list->setPalette(p);
        list->viewport()->setBackgroundRole(QPalette::Window);
    }
    // The tick boxes stand out on the panel in either appearance: the
    // style draws their outline from the palette, close to the panel's
    // colour when it is dark.
    list->CheckOutline = KtColor::KtcheckOutlineColor();
    if (column != Name || m_state.FileNameEdit)
        return true;
    const QColor accent = m_links.accentColor();
    const int selected = list->ListIndex();
    if (row == selected) {
        // The name is white on the bar: a bar on which white would not read
        // (a light accent, the grey one behind) is darkened.
        g.fillPath(rowBar(cell), KtColor::plateUnder(QColor(255, 255, 255), accent, panel));
    } else if (list->isActiveWindow() && row >= 0 && row < list->ListCount() && row == MouseOverListScan) {
        // The accent colour seen through: transparency 172 inside, 142 for the frame.
        QColor fill = accent;
        fill.setAlpha(255 - 172);
        QColor frame = accent;
        frame.setAlpha(255 - 142);
        g.fillPath(rowBar(cell), fill);
        g.setPen(QPen(frame, 1));
        g.drawPath(rowBar(cell).translated(0.5, 0.5));
    }
    return true;
}

bool PageListPart::ListScan_CellTextPaint(ListBox *list, QPainter &g, int row, int column, int x, int y)
{
    const QRect cell = g.clipBoundingRect().toAlignedRect();
    const QColor ink = row == list->ListIndex() && column == Name ? QColor(255, 255, 255) : KtColor::KttextColor();
    const QString text = list->Cell(row, column);
    g.setPen(ink);
    g.setFont(list->font());
    const int left = column == Name ? std::max(x, kBarLeft + kBarTextInset) : x;
    const int right = column == Name ? cell.width() - kBarRightGap - kBarTextInset : cell.width() - 2;
    g.drawText(left, y, g.fontMetrics().elidedText(text, Qt::ElideRight, std::max(0, right - left)));
    return true;
}
