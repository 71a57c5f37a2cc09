#pragma once
// The row store of the document list: rows of 21 text cells, one selection
// flag per row, and the column settings of the list-mode columns.
//
// Rows are kept packed (one string per row plus the end offset of each cell)
// so that a list of 100,000 documents stays small. The row being filled (the
// last one added, or the last one whose cell was set) is kept unpacked until
// another row is added or set, so a fill of AddRow plus twenty Cell
// assignments costs one packing per row.
//
// Reading ListIndex, Selected and SelCount costs O(1): the count of selected
// rows and the first selected row are kept up to date as flags change.
//
// Indexes outside the rows or the cells are not errors here: reads answer an
// empty text or False, writes are ignored.

#include <QHash>
#include <QList>
#include <QString>
#include <QStringView>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

// One row of the document list: 0 book code, 1 company, 2 reference,
// 3 category, 4 and 5 dates, 6 amount, 7 warranty end, 8 contract date,
// 10 under warranty, 11 warranty, 12 currency, 13 in the trash, 14 contract
// kind, 16 book code, 17 tags, 20 the document ID (the row key).
struct ListRow
{
    static constexpr int CellCount = 21;
    static constexpr int KeyColumn = 20;
    std::array<QString, CellCount> cells;
};

// The row key: the document ID as text, cell 20 of a row.
using RowKey = QString;

class ListRowStore
{
public:
    static constexpr int MaxColumns = 33;

    // A row as the store keeps it: the texts of its cells one after the
    // other, and where each ends.
    struct Packed
    {
        QString text;
        std::array<quint32, ListRow::CellCount> end{};
    };
    // The packed form of the cells; any thread may pack rows for AddPacked.
    static Packed pack(const std::array<QString, ListRow::CellCount> &cells);

    // Rows and cells.
    int AddRow(const QString &text);
    // Adds a row packed already (pack), as AddRow and a Cell for each of
    // its cells would.
    int AddPacked(Packed &&row);
    int LastIndex() const { return m_lastIndex; }
    int ListCount() const { return int(m_rows.size()); }
    QString Cell(int row, int column) const;
    // The cell's text without a copy; valid until the store changes.
    QStringView CellView(int row, int column) const;
    void Cell(int row, int column, const QString &text);
    ListRow Row(int row) const;
    void DeleteAllRows();
    void reserve(int rows);

    // Selection.
    int ListIndex() const { return m_first; }
    // Row n alone selected; -1 (or no row) selects none.
    void ListIndex(int n);
    bool Selected(int row) const
    {
        return row >= 0 && row < int(m_sel.size()) && m_sel[size_t(row)] != 0;
    }
    void Selected(int row, bool flag);
    int SelCount() const { return m_selCount; }
    // The selected rows, top to bottom; the walk starts at the first one and
    // ends at the last.
    QList<int> SelectedRows() const;
    void SelectAll();
    void DeselectAll();

    // Columns.
    int ColumnCount() const { return m_columnCount; }
    void ColumnCount(int n);
    int ColumnAlignment(int column) const;
    void ColumnAlignment(int column, int alignment);
    int ColumnSortDirection(int column) const;
    void ColumnSortDirection(int column, int direction);
    QString ColumnWidths;

    // Keys: the row key of a row, and a row that carries a key (-1 when no
    // row does).
    QStringView RowKey(int row) const { return CellView(row, ListRow::KeyColumn); }
    int RowOfKey(const QString &key) const;

private:
    bool validCell(int row, int column) const
    {
        return row >= 0 && row < ListCount() && column >= 0 && column < ListRow::CellCount;
    }
    void flushPending();
    void makePending(int row);
    void noteKey(int row, const QString &oldKey, const QString &newKey);

    // Rows in fixed blocks: a growing list never moves the rows it holds,
    // so adding a row costs the same at row 100 and at row 100,000.
    class Blocks
    {
    public:
        static constexpr size_t Shift = 12;
        static constexpr size_t Size = size_t(1) << Shift;
        size_t size() const { return m_size; }
        Packed &operator[](size_t i) { return m_blocks[i >> Shift][i & (Size - 1)]; }
        const Packed &operator[](size_t i) const { return m_blocks[i >> Shift][i & (Size - 1)]; }
        void push_back()
        {
            // A block's room is taken at once but its rows are made one by
            // one: the memory of rows not yet listed is never touched, so
            // the first rows of a list do not wait for a whole block.
            if ((m_size >> Shift) == m_blocks.size()) {
                m_blocks.emplace_back();
                m_blocks.back().reserve(Size);
            }
            m_blocks.back().emplace_back();
            ++m_size;
        }
        void clear()
        {
            m_blocks.clear();
            m_size = 0;
        }
        void reserve(size_t n) { m_blocks.reserve((n + Size - 1) >> Shift); }

    private:
        std::vector<std::vector<Packed>> m_blocks;
        size_t m_size = 0;
    };
    Blocks m_rows;
    std::vector<quint8> m_sel;
    int m_selCount = 0;
    int m_first = -1;
    int m_lastIndex = -1;

    int m_pendingRow = -1;
    ListRow m_pending;

    // Row of each key. Built on the first look-up and extended by the rows
    // added since, so filling the list never waits for the map to grow;
    // built again after a key of an indexed row was overwritten.
    mutable QHash<QString, int> m_keyRow;
    mutable int m_keyIndexed = 0;
    mutable bool m_keyDirty = false;

    int m_columnCount = 1;
    std::array<int, MaxColumns> m_alignment{};
    std::array<int, MaxColumns> m_sortDirection{};
};
