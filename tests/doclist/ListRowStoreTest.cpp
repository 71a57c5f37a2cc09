/*
 * Checks the row store behind the document list, then the helper that frees large data away from
 * the calling thread. The store tests fill a fresh ListRowStore through addDocument, change cells,
 * selection or keys by row number, and read back through the matching getters. They rely on rows
 * being numbered from 0 in the order they are added. The FreeBehind test hands over an object
 * whose destructor records its thread, then drives the event loop by hand to see when that
 * destructor runs.
 */
#include "doclist/FreeBehind.h"
#include "doclist/ListRowStore.h"

#include <QCoreApplication>
#include <QThread>

#include <gtest/gtest.h>
#include <atomic>
#include <functional>
#include <vector>

namespace {

// Fills a row the way the main window does: AddRow with the book code, then
// the cells 1 to 20.
void addDocument(ListRowStore &s, int id)
{
    // Book codes repeat every three ids (id 17 gives B2), so column 0 does not identify a row; the
    // key column does.
    const int r = s.AddRow(QStringLiteral("B%1").arg(id % 3));
    // Each value names its own column and id, so a cell read from the wrong place cannot match:
    // column 4 of id 5 holds "c4-5". The key column holds the bare id instead.
    for (int c = 1; c < ListRow::CellCount; ++c)
        s.Cell(r, c, c == ListRow::KeyColumn ? QString::number(id)
                                             : QStringLiteral("c%1-%2").arg(c).arg(id));
}

} // namespace

TEST(ListRowStore, CellsOfEveryColumnReadBackAfterLaterRows)
{
    ListRowStore s;
    for (int id = 0; id < 50; ++id)
        addDocument(s, id);
    EXPECT_EQ(s.ListCount(), 50);
    EXPECT_EQ(s.LastIndex(), 49);
    // Ids start at 0 here, so row number and id are equal; the rows tried are the first, an inner
    // one and the last.
    for (int r : {0, 17, 49}) {
        EXPECT_EQ(s.Cell(r, 0), QStringLiteral("B%1").arg(r % 3));
        // Stops before column 20, which holds the key and is checked separately below.
        for (int c = 1; c < 20; ++c)
            EXPECT_EQ(s.Cell(r, c), QStringLiteral("c%1-%2").arg(c).arg(r)) << r << "/" << c;
        EXPECT_EQ(s.Cell(r, 20), QString::number(r));
        EXPECT_EQ(s.RowKey(r), QString::number(r));
    }
    // Rewriting a cell of an earlier row keeps its neighbours, also empty ones.
    s.Cell(5, 9, QStringLiteral("nine"));
    // QString compares null and empty as equal, so the checks against QString() accept either.
    s.Cell(5, 3, QString());
    s.Cell(6, 1, QStringLiteral("x"));
    EXPECT_EQ(s.Cell(5, 9), QStringLiteral("nine"));
    EXPECT_EQ(s.Cell(5, 3), QString());
    EXPECT_EQ(s.Cell(5, 4), QStringLiteral("c4-5"));
    EXPECT_EQ(s.Cell(5, 20), QStringLiteral("5"));
    EXPECT_EQ(s.Cell(6, 1), QStringLiteral("x"));
    const ListRow row = s.Row(5);
    EXPECT_EQ(row.cells[9], QStringLiteral("nine"));
    EXPECT_EQ(row.cells[2], QStringLiteral("c2-5"));
    // A row with no cell set reads as empty cells.
    s.AddRow(QString());
    // Fifty rows exist already, so these two become 50 and 51. The filled row after the empty one
    // shows that an empty row does not take its neighbour's text.
    s.AddRow(QStringLiteral("Z"));
    EXPECT_EQ(s.Cell(50, 0), QString());
    EXPECT_EQ(s.Cell(50, 20), QString());
    EXPECT_EQ(s.Cell(51, 0), QStringLiteral("Z"));
}

TEST(ListRowStore, IndexesOutsideTheRowsAndCellsAreHarmless)
{
    ListRowStore s;
    EXPECT_EQ(s.Cell(0, 0), QString());
    addDocument(s, 1);
    // With one row, index 1 is the first past the end; likewise column 21 is the first past the
    // key column.
    EXPECT_EQ(s.Cell(1, 0), QString());
    EXPECT_EQ(s.Cell(-1, 0), QString());
    EXPECT_EQ(s.Cell(0, 21), QString());
    EXPECT_EQ(s.Cell(0, -1), QString());
    // Writing past the end must not create rows, hence the count of 1 below.
    s.Cell(3, 1, QStringLiteral("ignored"));
    s.Cell(0, 25, QStringLiteral("ignored"));
    EXPECT_EQ(s.ListCount(), 1);
    EXPECT_FALSE(s.Selected(7));
    EXPECT_FALSE(s.Selected(-1));
    s.Selected(7, true);
    EXPECT_EQ(s.SelCount(), 0);
    s.ListIndex(7); // no such row: nothing selected
    EXPECT_EQ(s.ListIndex(), -1);
    EXPECT_EQ(s.ColumnSortDirection(-1), 0);
    EXPECT_EQ(s.ColumnSortDirection(99), 0);
    s.ColumnSortDirection(99, 1);
    s.ColumnAlignment(-3, 3);
    EXPECT_EQ(s.ColumnAlignment(-3), 0);
}

TEST(ListRowStore, SelectionCountAndFirstRowFollowEveryChange)
{
    ListRowStore s;
    for (int id = 0; id < 20; ++id)
        addDocument(s, id);
    EXPECT_EQ(s.ListIndex(), -1);
    // Setting ListIndex selects that row alone, while Selected adds or removes one row and leaves
    // the others.
    s.ListIndex(7);
    EXPECT_EQ(s.ListIndex(), 7);
    EXPECT_EQ(s.SelCount(), 1);
    s.Selected(12, true);
    s.Selected(3, true);
    // Row 3 was selected last but is returned because it is the topmost, not because it is the
    // latest.
    EXPECT_EQ(s.ListIndex(), 3);
    EXPECT_EQ(s.SelCount(), 3);
    s.Selected(3, true); // already selected: no double count
    EXPECT_EQ(s.SelCount(), 3);
    // Taking away the first selected row makes the next one down the answer: 3, then 7, then 12,
    // then -1 when none is left.
    s.Selected(3, false);
    EXPECT_EQ(s.ListIndex(), 7);
    s.Selected(7, false);
    EXPECT_EQ(s.ListIndex(), 12);
    s.Selected(12, false);
    EXPECT_EQ(s.ListIndex(), -1);
    EXPECT_EQ(s.SelCount(), 0);

    s.SelectAll();
    EXPECT_EQ(s.SelCount(), 20);
    EXPECT_EQ(s.ListIndex(), 0);
    s.ListIndex(15); // row 15 alone
    EXPECT_EQ(s.SelCount(), 1);
    EXPECT_TRUE(s.Selected(15));
    EXPECT_FALSE(s.Selected(0));
    s.ListIndex(-1);
    EXPECT_EQ(s.SelCount(), 0);
    EXPECT_EQ(s.ListIndex(), -1);

    s.SelectAll();
    // The selection has to go with the rows, or a count of 20 would outlive them.
    s.DeleteAllRows();
    EXPECT_EQ(s.SelCount(), 0);
    EXPECT_EQ(s.ListIndex(), -1);
    EXPECT_EQ(s.LastIndex(), -1);
}

// The rows every command on the selection works on (export, copy to
// another archive, drag and print), top to bottom.
TEST(ListRowStore, SelectedRowsComeTopToBottom)
{
    QList<int> all, allBut10;
    for (int row = 0; row < 20; ++row) {
        all << row;
        if (row != 10)
            allBut10 << row;
    }
    const struct
    {
        const char *what;
        std::function<void(ListRowStore &)> change;
        QList<int> rows;
    } cases[] = {
        {"none", [](ListRowStore &) {}, {}},
        {"one", [](ListRowStore &s) { s.ListIndex(7); }, {7}},
        {"added above and below",
         [](ListRowStore &s) {
             // This comes first because it clears any other selection; 12 is then added before 3,
             // so the expected order can come only from row position.
             s.ListIndex(7);
             s.Selected(12, true);
             s.Selected(3, true);
         },
         {3, 7, 12}},
        {"the first one taken away",
         [](ListRowStore &s) {
             s.Selected(3, true);
             s.Selected(12, true);
             s.Selected(3, false);
         },
         {12}},
        {"first and last rows",
         [](ListRowStore &s) {
             s.Selected(19, true);
             s.Selected(0, true);
         },
         {0, 19}},
        {"all", [](ListRowStore &s) { s.SelectAll(); }, all},
        {"all but one",
         [](ListRowStore &s) {
             s.SelectAll();
             s.Selected(10, false);
         },
         allBut10},
        {"rows that do not exist",
         [](ListRowStore &s) {
             s.Selected(20, true);
             s.Selected(-1, true);
         },
         {}},
        {"emptied list",
         [](ListRowStore &s) {
             s.SelectAll();
             s.DeleteAllRows();
         },
         {}},
    };
    for (const auto &c : cases) {
        // A new store for each case keeps one case's selection out of the next.
        ListRowStore s;
        for (int id = 0; id < 20; ++id)
            addDocument(s, id);
        c.change(s);
        EXPECT_EQ(s.SelectedRows(), c.rows) << c.what;
        EXPECT_EQ(s.SelectedRows().size(), s.SelCount()) << c.what;
    }
}

TEST(ListRowStore, KeysFindTheirRowsAfterRewritesAndRefills)
{
    ListRowStore s;
    // Keys start at 100 so that a key can't be mistaken for a row number: key 104 is in row 4.
    for (int id = 100; id < 110; ++id)
        addDocument(s, id);
    EXPECT_EQ(s.RowOfKey(QStringLiteral("104")), 4);
    EXPECT_EQ(s.RowOfKey(QStringLiteral("999")), -1);
    // Lookups have already run, so the rewrite must retire the old key as well as make the new one
    // findable.
    s.Cell(4, ListRow::KeyColumn, QStringLiteral("555"));
    EXPECT_EQ(s.RowOfKey(QStringLiteral("104")), -1);
    EXPECT_EQ(s.RowOfKey(QStringLiteral("555")), 4);
    EXPECT_EQ(s.RowOfKey(QStringLiteral("109")), 9);
    s.DeleteAllRows();
    EXPECT_EQ(s.RowOfKey(QStringLiteral("109")), -1);
    // Key 109 was in row 9 before the refill and must now be found in row 0.
    addDocument(s, 109);
    EXPECT_EQ(s.RowOfKey(QStringLiteral("109")), 0);
}

TEST(ListRowStore, ColumnSettings)
{
    ListRowStore s;
    EXPECT_EQ(s.ColumnCount(), 1);
    s.ColumnCount(9);
    EXPECT_EQ(s.ColumnCount(), 9);
    s.ColumnAlignment(6, 3);
    EXPECT_EQ(s.ColumnAlignment(6), 3);
    s.ColumnSortDirection(4, -1);
    EXPECT_EQ(s.ColumnSortDirection(4), -1);
    EXPECT_EQ(s.ColumnSortDirection(3), 0);
}

// What a long list lets go of is freed behind the window: nothing before
// the event loop turns (the rows that follow are made first), then on a
// pool thread.
TEST(FreeBehind, FreesOnAPoolThreadOnceTheEventLoopTurns)
{
    struct Freed
    {
        // Atomic because the destructor writes these on another thread while the test reads them
        // here.
        std::atomic<bool> done{false};
        std::atomic<QThread *> thread{nullptr};
    };
    struct Data
    {
        std::shared_ptr<Freed> freed;
        ~Data()
        {
            // Stored before done, so whoever sees done set also sees the thread.
            freed->thread = QThread::currentThread();
            freed->done = true;
        }
    };
    auto freed = std::make_shared<Freed>();
    auto data = std::make_shared<Data>();
    // The test keeps its own reference to the flags, so they stay readable after Data is
    // destroyed.
    data->freed = freed;
    // Moving gives up the test's reference; a copy kept here would hold Data alive and run its
    // destructor on this thread.
    freeBehind(std::move(data));
    // Succeeds although nothing has been freed: a free still waiting for the event loop does not
    // count as running. This makes the next check conclusive rather than a matter of timing.
    ASSERT_TRUE(freesDone(10000));
    EXPECT_FALSE(freed->done);
    // Lets the waiting free start; the wait that follows is needed because it finishes on another
    // thread.
    QCoreApplication::processEvents();
    ASSERT_TRUE(freesDone(10000));
    EXPECT_TRUE(freed->done);
    EXPECT_NE(freed->thread.load(), QThread::currentThread());

    // A list made whole at once starts the frees without the loop turning.
    auto again = std::make_shared<Freed>();
    auto more = std::make_shared<Data>();
    more->freed = again;
    freeBehind(std::move(more));
    freeBehindNow();
    ASSERT_TRUE(freesDone(10000));
    EXPECT_TRUE(again->done);
    EXPECT_NE(again->thread.load(), QThread::currentThread());
    // The turn asked for the first frees finds nothing left.
    QCoreApplication::processEvents();
}
