/*
 * Turns list cells into packed rows and back, and keeps the selection and the key look-up in step
 * with them. Writes go to one unpacked row, m_pending, and flushPending packs it back before
 * another row takes its place, so reads must ask m_pendingRow first. Selection changes keep m_sel,
 * m_selCount and m_first agreeing with each other. RowOfKey fills its map from the rows on demand,
 * and noteKey keeps that map right when a key cell is written.
 */
#include "doclist/ListRowStore.h"

#include "doclist/FreeBehind.h"

#include <algorithm>
#include <memory>

// The cells after the first start empty because m_pending is blank whenever no row is pending. The
// row's packed form stays empty until the next flush.
int ListRowStore::AddRow(const QString &text)
{
    flushPending();
    m_rows.push_back();
    m_sel.push_back(0);
    m_pendingRow = int(m_rows.size()) - 1;
    m_pending.cells[0] = text;
    m_lastIndex = m_pendingRow;
    return m_lastIndex;
}

int ListRowStore::AddPacked(Packed &&row)
{
    flushPending();
    m_rows.push_back();
    m_sel.push_back(0);
    m_lastIndex = int(m_rows.size()) - 1;
    m_rows[size_t(m_lastIndex)] = std::move(row);
    return m_lastIndex;
}

void ListRowStore::reserve(int rows)
{
    if (rows > 0) {
        m_rows.reserve(size_t(rows));
        m_sel.reserve(size_t(rows));
    }
}

// The pending row is read from m_pending, as its packed form is out of date. Otherwise a cell runs
// from the end of the one before to its own: cells "A", "" and "BC" have ends 1, 1 and 3, so cell
// 2 starts at 1 and is 2 long.
QStringView ListRowStore::CellView(int row, int column) const
{
    if (!validCell(row, column))
        return {};
    if (row == m_pendingRow)
        return m_pending.cells[size_t(column)];
    const Packed &p = m_rows[size_t(row)];
    const quint32 start = column == 0 ? 0 : p.end[size_t(column) - 1];
    return QStringView(p.text).mid(start, p.end[size_t(column)] - start);
}

QString ListRowStore::Cell(int row, int column) const
{
    if (row == m_pendingRow && validCell(row, column))
        return m_pending.cells[size_t(column)];
    return CellView(row, column).toString();
}

void ListRowStore::Cell(int row, int column, const QString &text)
{
    if (!validCell(row, column))
        return;
    if (row != m_pendingRow)
        makePending(row);
    QString &cell = m_pending.cells[size_t(column)];
    // Must come before the assignment: cell still holds the old key here.
    if (column == ListRow::KeyColumn)
        noteKey(row, cell, text);
    cell = text;
}

ListRow ListRowStore::Row(int row) const
{
    ListRow r;
    if (row < 0 || row >= ListCount())
        return r;
    for (int c = 0; c < ListRow::CellCount; ++c)
        r.cells[size_t(c)] = Cell(row, c);
    return r;
}

ListRowStore::Packed ListRowStore::pack(const std::array<QString, ListRow::CellCount> &cells)
{
    Packed p;
    qsizetype total = 0;
    for (const QString &c : cells)
        total += c.size();
    // An empty row keeps a null text and all ends at 0, which CellView reads as empty cells.
    if (total == 0)
        return p;
    p.text = QString(total, Qt::Uninitialized);
    QChar *out = p.text.data();
    quint32 at = 0;
    for (size_t c = 0; c < cells.size(); ++c) {
        const QString &cell = cells[c];
        std::copy(cell.constData(), cell.constData() + cell.size(), out + at);
        at += quint32(cell.size());
        p.end[c] = at;
    }
    return p;
}

void ListRowStore::flushPending()
{
    if (m_pendingRow < 0)
        return;
    m_rows[size_t(m_pendingRow)] = pack(m_pending.cells);
    for (QString &c : m_pending.cells)
        c = QString();
    m_pendingRow = -1;
}

// Flushes first, since unpacking overwrites the cells of the row pending until now.
void ListRowStore::makePending(int row)
{
    flushPending();
    const Packed &p = m_rows[size_t(row)];
    for (int c = 0; c < ListRow::CellCount; ++c) {
        const quint32 start = c == 0 ? 0 : p.end[size_t(c) - 1];
        m_pending.cells[size_t(c)] = QStringView(p.text).mid(start, p.end[size_t(c)] - start)
                                         .toString();
    }
    m_pendingRow = row;
}

void ListRowStore::noteKey(int row, const QString &oldKey, const QString &newKey)
{
    // Rows beyond the indexed ones are read when the map is next used.
    if (m_keyDirty || row >= m_keyIndexed)
        return;
    if (!oldKey.isEmpty()) {
        // Another row may carry the old key too: index again on the next look-up.
        m_keyDirty = true;
        return;
    }
    // A row indexed while its key was empty was passed over by the scan, so its key is entered
    // here.
    if (!newKey.isEmpty() && !m_keyRow.contains(newKey))
        m_keyRow.insert(newKey, row);
}

// Goes on from the first row not indexed yet. Where rows share a key, the scan keeps the topmost;
// an empty key is never entered and gives -1.
int ListRowStore::RowOfKey(const QString &key) const
{
    if (m_keyDirty) {
        m_keyRow.clear();
        m_keyIndexed = 0;
        m_keyDirty = false;
    }
    for (; m_keyIndexed < ListCount(); ++m_keyIndexed) {
        const QStringView k = RowKey(m_keyIndexed);
        if (k.isEmpty())
            continue;
        const QString text = k.toString();
        if (!m_keyRow.contains(text))
            m_keyRow.insert(text, m_keyIndexed);
    }
    return m_keyRow.value(key, -1);
}

void ListRowStore::DeleteAllRows()
{
    // Freeing a long list (a text per row and the key map) holds the
    // window for milliseconds at every reload: a pool thread frees it once
    // the rows that follow are shown (freeBehind). Its texts are this
    // store's own; a copy handed out shares them safely.
    if (m_rows.size() > Blocks::Size) {
        struct Old
        {
            Blocks rows;
            QHash<QString, int> keys;
        };
        auto old = std::make_unique<Old>();
        std::swap(old->rows, m_rows);
        old->keys.swap(m_keyRow);
        freeBehind(std::shared_ptr<Old>(std::move(old)));
    }
    // The column settings stay as they are; a row still pending is dropped unpacked.
    m_rows.clear();
    m_sel.clear();
    m_selCount = 0;
    m_first = -1;
    m_lastIndex = -1;
    m_pendingRow = -1;
    for (QString &c : m_pending.cells)
        c = QString();
    m_keyRow.clear();
    m_keyIndexed = 0;
    m_keyDirty = false;
}

void ListRowStore::DeselectAll()
{
    // With one row selected it can only be m_first, so moving a single selection does not touch
    // every flag.
    if (m_selCount == 1 && m_first >= 0)
        m_sel[size_t(m_first)] = 0;
    else if (m_selCount > 0)
        std::fill(m_sel.begin(), m_sel.end(), quint8(0));
    m_selCount = 0;
    m_first = -1;
}

void ListRowStore::SelectAll()
{
    std::fill(m_sel.begin(), m_sel.end(), quint8(1));
    m_selCount = ListCount();
    m_first = m_selCount > 0 ? 0 : -1;
}

void ListRowStore::ListIndex(int n)
{
    DeselectAll();
    if (n >= 0 && n < ListCount())
        Selected(n, true);
}

void ListRowStore::Selected(int row, bool flag)
{
    if (row < 0 || row >= ListCount())
        return;
    quint8 &s = m_sel[size_t(row)];
    // An unchanged flag must not be counted twice.
    if (flag == (s != 0))
        return;
    s = flag ? 1 : 0;
    if (flag) {
        ++m_selCount;
        if (m_first < 0 || row < m_first)
            m_first = row;
        return;
    }
    --m_selCount;
    if (row != m_first)
        return;
    m_first = -1;
    if (m_selCount == 0)
        return;
    // Only losing the first selected row needs a search, and only below it: with 2, 5 and 9
    // selected, clearing 2 finds 5, while clearing 5 leaves 2 first.
    const auto it = std::find(m_sel.begin() + row + 1, m_sel.end(), quint8(1));
    m_first = it == m_sel.end() ? -1 : int(it - m_sel.begin());
}

QList<int> ListRowStore::SelectedRows() const
{
    QList<int> rows;
    rows.reserve(m_selCount);
    // Stops once m_selCount rows are found, so the rows below the last selected one are not read.
    for (int row = m_first; row >= 0 && row < int(m_sel.size()) && rows.size() < m_selCount; ++row) {
        if (m_sel[size_t(row)] != 0)
            rows.append(row);
    }
    return rows;
}

void ListRowStore::ColumnCount(int n)
{
    // Held to 0 to MaxColumns, the size of the alignment and sort arrays.
    m_columnCount = std::clamp(n, 0, MaxColumns);
}

int ListRowStore::ColumnAlignment(int column) const
{
    return column >= 0 && column < MaxColumns ? m_alignment[size_t(column)] : 0;
}

void ListRowStore::ColumnAlignment(int column, int alignment)
{
    if (column >= 0 && column < MaxColumns)
        m_alignment[size_t(column)] = alignment;
}

int ListRowStore::ColumnSortDirection(int column) const
{
    return column >= 0 && column < MaxColumns ? m_sortDirection[size_t(column)] : 0;
}

void ListRowStore::ColumnSortDirection(int column, int direction)
{
    if (column >= 0 && column < MaxColumns)
        m_sortDirection[size_t(column)] = direction;
}
