// The main window's document list on real archive files: the first load
// and its slices, totals, selections kept across reloads, the search field
// and its menu, and bad input.

#include "ArchiveFixture.h"
#include "../doclist/ListTestSupport.h"
#include "RecordingStoreUi.h"
#include "SpinUntil.h"
#include "StoreTestUtil.h"
#include "TempHome.h"
#include "TestFiles.h"

#include "app/KtColor.h"
#include "app/KtModule.h"
#include "app/KtMsgDialog.h"
#include "controls/BusySign.h"
#include "controls/ControlCanvas.h"
#include "controls/KtSearchField.h"
#include "controls/ListBox.h"
#include "controls/MenuButton.h"
#include "controls/WindowControls.h"
#include "databases/DatabasesPart.h"
#include "doclist/DocListTexts.h"
#include "doclist/KtListBox.h"
#include "filing/EntryFormPart.h"
#include "doclist/KtInfoList.h"
#include "doclist/ListReader.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/ListPagePart.h"
#include "mainwindow/ToolbarPart.h"
#include "doclist/StatusMeasure.h"
#include "platform/AppFolders.h"
#include "platform/ModeTimer.h"
#include "controls/SourceListModel.h"
#include "sourcelist/SourceListPart.h"
#include "store/SearchText.h"
#include "store/StoreSchema.h"
#include "viewer/DocViewPart.h"

#include <QAction>
#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPaintEvent>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QSet>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QThread>
#include <QTimer>

namespace {

// Error dialogs shown since the test began.
QStringList errorsShown()
{
    QStringList out;
    for (const KtMsgDialog::Shown &d : KtMsgDialog::shownDialogs()) {
        if (d.form == QLatin1String("Error"))
            out << d.message + QLatin1Char('\n') + d.explanation;
    }
    return out;
}

} // namespace

class MainListTest : public TempHomeTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(AppFolders::ensure());
        KtMsgDialog::queueAnswers({});
        main = MainWindow::make();
        ui = std::make_shared<RecordingStoreUi>();
        main->databases()->setStoreUi(ui);
        // The settings' currencies: an opened archive keeps them.
        main->entryForm()->PopupCurrency->AddRow(QStringLiteral("CHF"));
        main->state.DefaultCurrency = QStringLiteral("CHF");
        main->state.DefaultSort = 1;
        main->state.InverseSortDirection = true;
        main->sourceList()->Var_Total = {{"IN", true}, {"RE", true}, {"WA", false}, {"DO", false}, {"US", false}};
    }
    void TearDown() override
    {
        main.reset();
        KtMsgDialog::resetScript();
    }

    QString dbFile(const QString &name) const { return QDir(AppFolders::dbPath()).filePath(name); }

    // An archive of the given size in the database folder, its search texts
    // and the list's indexes built, then changed by the statements.
    QString archive(const QString &name, int documents, const QStringList &sql = {})
    {
        ArchiveFixture::Options o;
        o.documents = documents;
        o.textChars = 40;
        o.seed = 11;
        QString error;
        const QString path = dbFile(name);
        EXPECT_TRUE(ArchiveFixture::build(path, o, &error)) << error.toStdString();
        Database db;
        EXPECT_TRUE(db.open(path));
        RecordingStoreUi quiet;
        EXPECT_TRUE(SearchText::rebuild(db, &quiet));
        // Used before: the list's indexes are made (a large archive without
        // them reads its first rows behind the window).
        EXPECT_TRUE(StoreSchema::ensureListIndexes(db));
        for (const QString &s : sql)
            EXPECT_TRUE(db.exec(s)) << db.errorMessage().toStdString();
        return path;
    }

    void open(const QString &name, const QList<SourceRow> &rows = {sourceRow("DB", "1", "Not ToDel")})
    {
        main->databases()->SubDBOpen(name);
        ASSERT_TRUE(main->db.isOpen());
        main->sourceList()->ListDBRows->clear();
        for (const SourceRow &r : rows)
            main->sourceList()->ListDBRows->appendRow(r);
    }

    // Runs the slice timer's ticks until loading ends, and the event loop
    // while the ticks wait for rows the reader reads behind the window.
    int finishLoading()
    {
        int ticks = 0;
        QElapsedTimer t;
        t.start();
        while (ticks < 1000 && t.elapsed() < 30000) {
            if (main->listPage()->TimerUpdateSearch->isActive()) {
                main->listPage()->TimerUpdateSearch_Action();
                ++ticks;
            } else if (main->listPage()->SearchOffset != 0 && main->listPage()->listReadWaiting(ListReader::Ids)) {
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            } else {
                break;
            }
        }
        return ticks;
    }

    QStringList listed() const
    {
        QStringList ids;
        for (int i = 0; i < main->listPage()->KtListItems->ListCount(); ++i)
            ids << main->listPage()->KtListItems->Cell(i, ListRow::KeyColumn);
        return ids;
    }

    QStringList sql(const QString &statement)
    {
        return firstColumn(main->db, statement);
    }

    // Per-currency sums of the statement's (currency, amount) rows.
    CurrencyTotals sums(const QString &statement)
    {
        CurrencyTotals out;
        Statement st = main->db.prepare(statement);
        while (st.next())
            out[st.text(0)] = KtAmount::fromDouble(st.real(1));
        return out;
    }

    ListFormatScope format;
    std::unique_ptr<MainWindow> main;
    std::shared_ptr<RecordingStoreUi> ui;
};


TEST_F(MainListTest, FirstLoadThenSlicesUntilAnEmptySlice)
{
    struct Tick
    {
        int rows;
        int offset;
        bool newWidth;
        bool running;
    };
    struct Case
    {
        int documents;
        QList<Tick> ticks;
    };
    const QList<Case> cases = {
        {100, {{100, 0, false, false}}},
        {250, {{250, 1600, true, true}, {250, 0, true, false}}},
        {1600, {{1600, 1600, false, true}, {1600, 0, false, false}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.documents);
        const QString name = QStringLiteral("Slices%1.vellumrydb").arg(c.documents);
        // The longest company belongs to the document listed last.
        archive(name, c.documents, {"UPDATE Item SET ToDel=0",
                                    "UPDATE Item SET Name='" + QString(60, 'W') + "' WHERE ID=(SELECT ID FROM Item "
                                    "ORDER BY ItemDate, ID LIMIT 1)"});
        open(name);
        // Slices of a fixed size, whose ends can be checked.
        main->listPage()->setListSliceTime(0);
        main->listPage()->SubReadItem();
        EXPECT_EQ(main->listPage()->KtListItems->ListCount(), 100);
        EXPECT_EQ(main->listPage()->SearchOffset, 100);
        EXPECT_TRUE(main->listPage()->TimerUpdateSearch->isActive());
        EXPECT_EQ(main->listPage()->TimerUpdateSearch->interval(), 5);
        EXPECT_TRUE(main->listPage()->KtListItems->NewWidth);
        EXPECT_EQ(main->listPage()->KtListItems->TextLen[4], 8);  // "15.06.24"
        EXPECT_EQ(main->listPage()->KtListItems->TextLen[1] == 60, c.documents == 100);
        for (const Tick &t : c.ticks) {
            main->listPage()->KtListItems->NewWidth = false;
            main->listPage()->TimerUpdateSearch_Action();
            EXPECT_EQ(main->listPage()->KtListItems->ListCount(), t.rows);
            EXPECT_EQ(main->listPage()->SearchOffset, t.offset);
            EXPECT_EQ(main->listPage()->KtListItems->NewWidth, t.newWidth);
            EXPECT_EQ(main->listPage()->TimerUpdateSearch->isActive(), t.running);
            // From the first slice on: the lengths of the whole result.
            EXPECT_EQ(main->listPage()->KtListItems->TextLen[1], 60);
            EXPECT_EQ(main->listPage()->KtListItems->TextLen[6],
                      sql("SELECT MAX(LENGTH(Amount)) FROM Item").value(0).toInt() + 1);
        }
        EXPECT_EQ(listed(), sql("SELECT ID FROM Item ORDER BY ItemDate DESC, ID DESC"));
        EXPECT_TRUE(errorsShown().isEmpty()) << errorsShown().join('\n').toStdString();
    }
}

TEST_F(MainListTest, EqualKeysListEveryDocumentOnceWithTotalsToTheCent)
{
    archive("Same.vellumrydb", 3000, {"UPDATE Item SET Name='Même', ItemDate='2020-01-01'"});
    open("Same.vellumrydb");
    const QStringList up = sql("SELECT ID FROM Item WHERE Not ToDel ORDER BY ID");
    QStringList down = up;
    std::reverse(down.begin(), down.end());

    main->listPage()->SubReadItem();
    finishLoading();
    EXPECT_EQ(listed(), down);   // the default order, newest date first, ties by ID
    EXPECT_EQ(main->listPage()->CurrencyTotal, sums("SELECT Currency, SUM(Amount) FROM Item WHERE Not ToDel AND Typ IN "
                                        "('IN','RE') GROUP BY Currency"));
    main->listPage()->UserItemsSort = {1, false};
    main->listPage()->SubReadItem();
    finishLoading();
    EXPECT_EQ(listed(), up);
}

TEST_F(MainListTest, WritesBetweenSlicesNeitherRepeatNorSkipDocuments)
{
    archive("Busy.vellumrydb", 3000, {"UPDATE Item SET ToDel=0"});
    open("Busy.vellumrydb");
    main->listPage()->SubReadItem();
    main->listPage()->TimerUpdateSearch_Action();
    const QStringList before = sql("SELECT ID FROM Item ORDER BY ItemDate DESC, ID DESC");
    const QString listedGone = before.at(50), laterGone = before.at(2000), moved = before.at(2500);
    // A document already listed and one still to come are deleted, one still
    // to come gets a key that sorts it first, a new one is filed.
    ASSERT_TRUE(main->db.execute("DELETE FROM Item WHERE ID IN (?,?)", {listedGone, laterGone}));
    ASSERT_TRUE(main->db.execute("UPDATE Item SET ItemDate='2099-01-01' WHERE ID=?", {moved}));
    ASSERT_TRUE(main->db.execute("INSERT INTO Item (Typ, Name, ItemDate, ToDel) VALUES ('IN','New','2099-01-01',0)"));
    finishLoading();

    QStringList expected = before;
    expected.removeOne(laterGone);
    const QStringList after = listed();
    EXPECT_EQ(after, expected);
    EXPECT_EQ(QSet<QString>(after.begin(), after.end()).size(), after.size());
}

// On a large archive the rest of the list comes from the reader, read in
// list order in one pass. What is written after the window asked for it, by
// the window's connection (committed or not) or by another, is followed as
// on a small archive: the documents are those of the order the reader read,
// none twice, a deleted one gives no row, a changed one shows its new values.
TEST_F(MainListTest, TheRestReadBehindTheWindowFollowsWritesBetweenSlices)
{
    archive("Behind.vellumrydb", 3000, {"UPDATE Item SET ToDel=0"});
    open("Behind.vellumrydb");
    main->listPage()->setListBackgroundFrom(1000);
    main->listPage()->setListSliceTime(0);
    const QStringList before = sql("SELECT ID FROM Item ORDER BY ItemDate DESC, ID DESC");
    // Until the first slice of the rest is listed: ticks by hand, the event
    // loop only while they wait for the reader (so the timer never ticks).
    auto firstSlice = [&] {
        main->listPage()->SubReadItem();
        QElapsedTimer t;
        t.start();
        while (main->listPage()->KtListItems->ListCount() <= 100 && t.elapsed() < 10000) {
            if (main->listPage()->TimerUpdateSearch->isActive())
                main->listPage()->TimerUpdateSearch_Action();
            else
                QCoreApplication::processEvents(QEventLoop::AllEvents);
        }
        EXPECT_GT(main->listPage()->KtListItems->ListCount(), 100);
        EXPECT_LT(main->listPage()->KtListItems->ListCount(), 2000);
    };
    firstSlice();
    finishLoading();
    ASSERT_EQ(listed(), before);
    EXPECT_EQ(main->listPage()->KtListItems->TextLen[1], sql("SELECT MAX(LENGTH(Name)) FROM Item").value(0).toInt());

    enum class Writer { Window, WindowUncommitted, Other };
    for (const Writer writer : {Writer::Window, Writer::WindowUncommitted, Writer::Other}) {
        SCOPED_TRACE(int(writer));
        const QStringList order = sql("SELECT ID FROM Item ORDER BY ItemDate DESC, ID DESC");
        firstSlice();
        const QString listedGone = order.at(50), laterGone = order.at(2000), moved = order.at(2500),
                      changed = order.at(2200);
        Database other;
        Database &db = writer == Writer::Other ? other : main->db;
        if (writer == Writer::Other) {
            ASSERT_TRUE(other.open(main->db.path()));
        }
        if (writer == Writer::WindowUncommitted) {
            ASSERT_TRUE(db.exec("BEGIN"));
        }
        ASSERT_TRUE(db.execute("DELETE FROM Item WHERE ID IN (?,?)", {listedGone, laterGone}));
        ASSERT_TRUE(db.execute("UPDATE Item SET ItemDate='2099-01-01' WHERE ID=?", {moved}));
        ASSERT_TRUE(db.execute("UPDATE Item SET Name='Changed meanwhile' WHERE ID=?", {changed}));
        ASSERT_TRUE(db.execute("INSERT INTO Item (Typ, Name, ItemDate, ToDel) VALUES ('IN','New','2099-01-01',0)"));
        finishLoading();
        QStringList expected = order;
        expected.removeOne(laterGone);
        const QStringList after = listed();
        EXPECT_EQ(after, expected);
        const int row = int(after.indexOf(changed));
        EXPECT_EQ(main->listPage()->KtListItems->Cell(row, 1), "Changed meanwhile");
        if (writer == Writer::WindowUncommitted) {
            ASSERT_TRUE(db.exec("ROLLBACK"));
        }
    }
    EXPECT_TRUE(errorsShown().isEmpty()) << errorsShown().join('\n').toStdString();
}

// On a large archive the rest of the list and the source list's counts are
// read by the reader thread: the ticks take the rows it brings, waiting
// when it has brought none yet, the counts come by a queued call; rows, lengths, counts and selection are
// those of the load in place, and a reload drops what was asked for before.
TEST_F(MainListTest, ALargeArchiveReadsItsIdsAndCountsBehindTheWindow)
{
    archive("Large.vellumrydb", 1800, {"UPDATE Item SET ToDel=0 WHERE ID % 7 <> 0",
                                       "UPDATE Item SET Name='" + QString(60, 'W') + "' WHERE ID=(SELECT ID FROM Item "
                                       "ORDER BY ItemDate, ID LIMIT 1)"});
    open("Large.vellumrydb", {sourceRow("DB", "1", "Not ToDel"), sourceRow("TR", "", "ToDel"),
                              sourceRow("IN", "", "Not ToDel AND Typ=?", {"IN"})});
    auto counts = [&]() {
        QStringList out;
        for (const SourceRow &r : main->sourceList()->ListDBRows->sourceRows())
            out << r.cells[SourceRow::NodeCount];
        return out;
    };
    const auto wait = &spinUntil;
    // The load in place, for comparison.
    main->listPage()->KtSearchField1->setText("facture");
    main->listPage()->SubReadItem();
    finishLoading();
    const QStringList rowsInPlace = listed();
    const QStringList countsInPlace = counts();
    const auto lengthsInPlace = main->listPage()->KtListItems->TextLen;
    ASSERT_GT(rowsInPlace.size(), 150);

    main->listPage()->setListBackgroundFrom(1000);
    // A write that changes no count: the counts are taken afresh.
    ASSERT_TRUE(main->db.execute("UPDATE Item SET Info=Info WHERE ID=1"));
    for (int i = 0; i < main->sourceList()->ListDBRows->ListCount(); ++i)
        main->sourceList()->ListDBRows->setCell(i, SourceRow::NodeCount, "old");
    // Asked for "rappel" first, then the same search again before anything
    // came: only the last answers are taken.
    main->listPage()->KtSearchField1->setText("rappel");
    main->listPage()->SubReadItem();
    main->listPage()->TimerUpdateSearch_Action();
    main->listPage()->KtSearchField1->setText("facture");
    main->listPage()->SubReadItem();
    EXPECT_EQ(main->listPage()->KtListItems->ListCount(), 100);
    EXPECT_TRUE(main->listPage()->listCountsWaiting());
    EXPECT_EQ(counts(), QStringList({"old", "old", "old"}));
    // The rest of the list is asked for with the first rows: the reader
    // reads it, then the counts.
    EXPECT_TRUE(main->listPage()->listReadWaiting(ListReader::Ids));
    ASSERT_TRUE(wait([&] { return !main->listPage()->listCountsWaiting(); }));
    EXPECT_EQ(counts(), countsInPlace);
    finishLoading();
    EXPECT_EQ(listed(), rowsInPlace);
    EXPECT_EQ(main->listPage()->KtListItems->TextLen, lengthsInPlace);
    EXPECT_EQ(main->listPage()->SearchOffset, 0);

    // A listing wants every row at once: read in place, the reader's IDs
    // dropped; the current row comes back from a later slice.
    main->listPage()->KtListItems->ListIndex(120);
    const QString current = main->listPage()->KtListItems->Cell(120, ListRow::KeyColumn);
    main->listPage()->SubReadItem();
    main->listPage()->TimerUpdateSearch_Action();
    main->listPage()->SubListWhole();
    EXPECT_EQ(listed(), rowsInPlace);
    EXPECT_EQ(main->listPage()->KtListItems->Cell(main->listPage()->KtListItems->ListIndex(), ListRow::KeyColumn), current);
    EXPECT_EQ(main->listPage()->SearchOffset, 0);
    QCoreApplication::processEvents();
    EXPECT_FALSE(main->listPage()->TimerUpdateSearch->isActive());
    EXPECT_EQ(listed(), rowsInPlace);

    // A given condition replaces the load whose IDs are asked for: they
    // never come into its list.
    main->listPage()->SubReadItem();
    main->listPage()->TimerUpdateSearch_Action();
    QThread::msleep(200);                      // the IDs are read: their answer waits in the queue
    main->listPage()->SubReadItem(SqlFilter{"Item.ID IN (?,?)", {rowsInPlace.value(0), rowsInPlace.value(1)}});
    for (int i = 0; i < 40; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    EXPECT_EQ(listed(), rowsInPlace.mid(0, 2));
    EXPECT_FALSE(main->listPage()->TimerUpdateSearch->isActive());

    // The archive closed while the reader counts and reads: nothing comes after.
    ASSERT_TRUE(main->db.execute("UPDATE Item SET Info=Info WHERE ID=1"));
    main->listPage()->SubReadItem();
    main->listPage()->TimerUpdateSearch_Action();
    EXPECT_TRUE(main->listPage()->listCountsWaiting());
    QThread::msleep(200);
    main->sourceList()->ListDBRows->setCell(1, SourceRow::NodeCount, "closed");
    main->db.close();
    emit main->databaseClosed();
    for (int i = 0; i < 40; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    EXPECT_EQ(counts().value(1), "closed");
    EXPECT_EQ(main->listPage()->KtListItems->ListCount(), 0);
    EXPECT_FALSE(main->listPage()->TimerUpdateSearch->isActive());
    EXPECT_TRUE(errorsShown().isEmpty()) << errorsShown().join('\n').toStdString();
}

// Whether the archive is large (its passes over every document read
// behind the window) is asked again once the archive has changed: a write
// of the window's connection that carries the highest ID past the mark
// sends the next reload's rest to the reader, and one that brings it back
// keeps them in place.
TEST_F(MainListTest, TheNextReloadFollowsTheArchiveGrowingLargeAndSmall)
{
    archive("Grows.vellumrydb", 300, {"UPDATE Item SET ToDel=0"});
    open("Grows.vellumrydb");
    main->listPage()->setListBackgroundFrom(1000);
    auto idsBehind = [&] {
        main->listPage()->SubReadItem();
        const bool behind = main->listPage()->listReadWaiting(ListReader::Ids);
        finishLoading();
        EXPECT_TRUE(spinUntil([&] { return !main->listPage()->listCountsWaiting(); }));
        return behind;
    };
    const QString highest = sql("SELECT MAX(ID) FROM Item").value(0);
    EXPECT_FALSE(idsBehind());
    EXPECT_FALSE(idsBehind());
    ASSERT_TRUE(main->db.execute("UPDATE Item SET ID=5000 WHERE ID=?", {highest}));
    EXPECT_TRUE(idsBehind());
    EXPECT_EQ(main->listPage()->KtListItems->ListCount(), 300);
    ASSERT_TRUE(main->db.execute("UPDATE Item SET ID=? WHERE ID=5000", {highest}));
    EXPECT_FALSE(idsBehind());
    EXPECT_EQ(main->listPage()->KtListItems->ListCount(), 300);
    EXPECT_TRUE(errorsShown().isEmpty()) << errorsShown().join('\n').toStdString();
}

// On a large archive the first rows of a reload are read apart from the
// window's connection: what the window has just written is listed at once,
// committed or not yet, and so is what another connection wrote.
TEST_F(MainListTest, ALargeArchiveListsAtOnceWhatWasJustWritten)
{
    archive("Fresh.vellumrydb", 1200, {"UPDATE Item SET ToDel=0"});
    open("Fresh.vellumrydb");
    main->listPage()->setListBackgroundFrom(1000);
    auto firstListed = [&] {
        main->listPage()->SubReadItem();
        return main->listPage()->KtListItems->Cell(0, ListRow::KeyColumn);
    };
    const QString before = firstListed();
    finishLoading();
    ASSERT_TRUE(main->db.execute("UPDATE Item SET ItemDate='2999-01-01' WHERE ID=7"));
    EXPECT_EQ(firstListed(), "7");
    finishLoading();
    ASSERT_TRUE(main->db.exec("BEGIN"));
    ASSERT_TRUE(main->db.execute("UPDATE Item SET ItemDate='3000-01-01' WHERE ID=8"));
    EXPECT_EQ(firstListed(), "8");
    finishLoading();
    ASSERT_TRUE(main->db.exec("ROLLBACK"));
    EXPECT_EQ(firstListed(), "7");
    finishLoading();
    {
        Database other;
        ASSERT_TRUE(other.open(main->db.path()));
        ASSERT_TRUE(other.execute("UPDATE Item SET ItemDate='3001-01-01' WHERE ID=9"));
    }
    EXPECT_EQ(firstListed(), "9");
    finishLoading();
    EXPECT_NE(before, "9");
    EXPECT_TRUE(errorsShown().isEmpty()) << errorsShown().join('\n').toStdString();
}

// A search of the extracted texts may pass over every document before it
// finds the first rows: on a large archive they are read by the reader. The
// window lists nothing meanwhile and goes on answering; a newer search
// replaces the older, whose rows never come; the rows that come are those
// of the load in place; a listing of every row reads them in place.
TEST_F(MainListTest, ASearchOfTheExtractedTextsReadsItsFirstRowsBehindTheWindow)
{
    archive("Texts.vellumrydb", 1800, {"UPDATE Item SET ToDel=0 WHERE ID % 5 <> 0"});
    open("Texts.vellumrydb");
    const auto wait = &spinUntil;
    main->state.SearchAll = true;
    // In place, for comparison.
    main->listPage()->KtSearchField1->setText("abonnement");
    main->listPage()->SubReadItem();
    EXPECT_FALSE(main->listPage()->listFirstRowsWaiting());
    finishLoading();
    const QStringList inPlace = listed();
    ASSERT_GT(inPlace.size(), 150);
    ASSERT_LT(inPlace.size(), 1800);

    main->listPage()->setListBackgroundFrom(1000);
    main->listPage()->KtSearchField1->setText("rechnung");
    main->listPage()->SubReadItem();
    EXPECT_TRUE(main->listPage()->listFirstRowsWaiting());
    EXPECT_EQ(main->listPage()->KtListItems->ListCount(), 0);
    EXPECT_FALSE(main->listPage()->TimerUpdateSearch->isActive());
    EXPECT_EQ(main->listPage()->SearchOffset, 100);
    main->listPage()->KtSearchField1->setText("abonnement");
    main->listPage()->SubReadItem();
    ASSERT_TRUE(wait([&] { return !main->listPage()->listFirstRowsWaiting(); }));
    EXPECT_EQ(listed(), inPlace.mid(0, 100));
    // The load goes on: its ticks run, or they wait for the rows the
    // reader still reads (a tick can come before them on a busy machine).
    EXPECT_NE(main->listPage()->SearchOffset, 0);
    EXPECT_TRUE(main->listPage()->TimerUpdateSearch->isActive() || main->listPage()->listReadWaiting(ListReader::Ids));
    ASSERT_TRUE(wait([&] { return main->listPage()->SearchOffset == 0 && !main->listPage()->listCountsWaiting(); }));
    EXPECT_EQ(listed(), inPlace);

    // A listing of every row while the first rows are asked for.
    main->listPage()->SubReadItem();
    EXPECT_TRUE(main->listPage()->listFirstRowsWaiting());
    main->listPage()->SubListWhole();
    EXPECT_FALSE(main->listPage()->listFirstRowsWaiting());
    EXPECT_EQ(listed(), inPlace);
    EXPECT_EQ(main->listPage()->SearchOffset, 0);
    for (int i = 0; i < 40; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    EXPECT_EQ(listed(), inPlace);

    // The archive closed while the reader reads the first rows: nothing comes.
    main->listPage()->SubReadItem();
    EXPECT_TRUE(main->listPage()->listFirstRowsWaiting());
    main->db.close();
    emit main->databaseClosed();
    for (int i = 0; i < 40; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    EXPECT_FALSE(main->listPage()->listFirstRowsWaiting());
    EXPECT_EQ(main->listPage()->KtListItems->ListCount(), 0);
    EXPECT_FALSE(main->listPage()->TimerUpdateSearch->isActive());

    // Without search words, or searching the documents' own texts only, the
    // first rows are read in place.
    open("Texts.vellumrydb");
    main->listPage()->setListBackgroundFrom(1000);
    for (const auto &[text, all] : {std::pair{"", true}, std::pair{"abonnement", false}}) {
        main->state.SearchAll = all;
        main->listPage()->KtSearchField1->setText(text);
        main->listPage()->SubReadItem();
        EXPECT_FALSE(main->listPage()->listFirstRowsWaiting()) << text;
        EXPECT_EQ(main->listPage()->KtListItems->ListCount(), 100) << text;
    }
    EXPECT_TRUE(errorsShown().isEmpty()) << errorsShown().join('\n').toStdString();
}

// A search of the extracted texts shows the busy sign in the middle of the
// list from its key until its last row has come, and meanwhile the status
// line of a list still empty does not say that nothing was found. One
// statement passes over every text, whether the word is rare or common.
TEST_F(MainListTest, ASearchOfTheExtractedTextsShowsThatItLooksUntilItEnds)
{
    // A NULL date: the walk along the date index never covers the whole
    // archive, so a rare word's first rows come from a pass over every text.
    archive("Look.vellumrydb", 1800,
            {"UPDATE Item SET ToDel=0", "UPDATE DocIndex SET OCR = OCR || ' oryctolagus' WHERE ItemID=77",
             "UPDATE Item SET ItemDate=NULL WHERE ID=5"});
    open("Look.vellumrydb");
    main->listPage()->setListBackgroundFrom(1000);
    main->state.SearchAll = true;
    ASSERT_EQ(sql("SELECT COUNT(DISTINCT ItemID) FROM DocIndex WHERE OCR LIKE '%oryctolagus%'"), QStringList{"1"});
    QStringList ran;
    main->listPage()->setListTrace([&](const QString &statement, const QVariantList &) { ran << statement; });
    // Statements that look into the texts, but for the walk over the
    // newest documents along the date index.
    auto passes = [&] {
        return std::count_if(ran.cbegin(), ran.cend(), [](const QString &s) {
            return s.contains("DocIndex.OCR LIKE") && !s.contains(" OFFSET ");
        });
    };
    struct Case
    {
        const char *word;
        int rows;   // -1: more than the first rows
    };
    for (const Case &c : {Case{"oryctolagus", 1}, Case{"zygomorphie", 0}, Case{"abonnement", -1}}) {
        SCOPED_TRACE(c.word);
        ran.clear();
        main->listPage()->KtSearchField1->setText(QString::fromLatin1(c.word));
        main->listPage()->SubReadItem();
        auto *sign = main->listPage()->KtListItems->findChild<BusySign *>(QStringLiteral("ListSearchSign"));
        ASSERT_TRUE(sign);
        ASSERT_TRUE(main->listPage()->listFirstRowsWaiting());
        EXPECT_TRUE(sign->isOn());
        EXPECT_TRUE(sign->isVisibleTo(main.get()));
        EXPECT_LE((sign->geometry().center() - main->listPage()->KtListItems->rect().center()).manhattanLength(), 2);
        EXPECT_EQ(main->listPage()->KtListItems->ListCount(), 0);
        EXPECT_EQ(main->listPage()->LabelInfo->text(), QString());
        if (c.rows < 0) {
            // The first rows come while the rest is still looked for.
            ASSERT_TRUE(spinUntil([&] { return !main->listPage()->listFirstRowsWaiting(); }));
            EXPECT_EQ(main->listPage()->KtListItems->ListCount(), 100);
            EXPECT_TRUE(sign->isOn());
            EXPECT_TRUE(main->listPage()->LabelInfo->text().startsWith("Trouvé 100 entrées")) << main->listPage()->LabelInfo->text().toStdString();
        }
        // The search has ended when its last slice has come and the sign is off.
        ASSERT_TRUE(spinUntil(
            [&] { return !main->listPage()->listFirstRowsWaiting() && main->listPage()->SearchOffset == 0 && !sign->isOn(); }));
        const int rows = main->listPage()->KtListItems->ListCount();
        if (c.rows >= 0)
            EXPECT_EQ(rows, c.rows);
        else
            EXPECT_GT(rows, 150);
        EXPECT_FALSE(sign->isVisibleTo(main.get()));
        // (A single row found is selected: "Sélectionné 1 entrée ...".)
        EXPECT_TRUE(main->listPage()->LabelInfo->text().contains(QStringLiteral(" %1 entr").arg(rows)))
            << main->listPage()->LabelInfo->text().toStdString();
        EXPECT_EQ(passes(), 1) << ran.join('\n').toStdString();
        if (c.rows == 1) {
            EXPECT_EQ(listed(), QStringList{"77"});
        }
    }
    // The reader's answer that the rest is read can come after the slices
    // took its last rows and ended the load: the sign goes with that answer.
    main->listPage()->KtSearchField1->setText("abonnement");
    main->listPage()->SubReadItem();
    ASSERT_TRUE(spinUntil([&] { return !main->listPage()->listFirstRowsWaiting(); }));
    main->listPage()->holdListAnswers(true);
    ASSERT_TRUE(spinUntil([&] { return main->listPage()->SearchOffset == 0; }));
    {
        auto *sign = main->listPage()->KtListItems->findChild<BusySign *>(QStringLiteral("ListSearchSign"));
        ASSERT_TRUE(sign);
        main->listPage()->holdListAnswers(false);
        ASSERT_TRUE(spinUntil([&] { return !sign->isOn(); }));
        EXPECT_FALSE(sign->isVisibleTo(main.get()));
        EXPECT_TRUE(main->listPage()->LabelInfo->text().contains(QStringLiteral(" %1 entr").arg(main->listPage()->KtListItems->ListCount())))
            << main->listPage()->LabelInfo->text().toStdString();
    }

    // A search given up for the whole list: the sign goes at once.
    main->listPage()->KtSearchField1->setText("abonnement");
    main->listPage()->SubReadItem();
    auto *sign = main->listPage()->KtListItems->findChild<BusySign *>(QStringLiteral("ListSearchSign"));
    ASSERT_TRUE(sign && sign->isOn());
    main->listPage()->KtSearchField1->setText(QString());
    main->listPage()->SubReadItem();
    EXPECT_FALSE(sign->isOn());
    EXPECT_FALSE(sign->isVisibleTo(main.get()));
    EXPECT_TRUE(main->listPage()->LabelInfo->text().startsWith("Trouvé 100 entrées")) << main->listPage()->LabelInfo->text().toStdString();
    finishLoading();
    EXPECT_TRUE(errorsShown().isEmpty()) << errorsShown().join('\n').toStdString();
}

// A search of the extracted texts typed on after its beginning found
// nothing reads no text again: the list shows empty at once, with no busy
// sign, while nothing was written to the archive since. A word's end taken
// back, the documents' own texts searched instead, or a commit since (of
// this connection or of another, as the text extraction writes) read again
// and find what the archive holds.
TEST_F(MainListTest, AWordWhoseBeginningFoundNothingReadsNoTextAgain)
{
    archive("Absent.vellumrydb", 1800, {"UPDATE Item SET ToDel=0"});
    open("Absent.vellumrydb");
    main->listPage()->setListBackgroundFrom(1000);
    main->state.SearchAll = true;
    QStringList ran;
    main->listPage()->setListTrace([&](const QString &statement, const QVariantList &) { ran << statement; });
    const auto reads = [&] {
        return std::count_if(ran.cbegin(), ran.cend(), [](const QString &s) { return s.contains("FROM Item WHERE"); });
    };
    const auto ended = [&] {
        return !main->listPage()->listFirstRowsWaiting() && main->listPage()->SearchOffset == 0
               && !main->listPage()->listReadWaiting(ListReader::Ids);
    };
    const auto search = [&](const QString &text) {
        ran.clear();
        main->listPage()->KtSearchField1->setText(text);
        main->listPage()->SubReadItem();
    };
    ASSERT_EQ(sql("SELECT COUNT(*) FROM DocIndex WHERE OCR LIKE '%zygo%'"), QStringList{"0"});

    search("zygo");
    ASSERT_TRUE(spinUntil(ended));
    EXPECT_GT(reads(), 0);
    EXPECT_EQ(main->listPage()->KtListItems->ListCount(), 0);
    const QString nothing = main->listPage()->LabelInfo->text();
    EXPECT_FALSE(nothing.isEmpty());

    // Typed on, or a word more: empty at once, nothing read.
    for (const char *text : {"zygom", "zygomorph", "zygomorph abonnement", "Zygomorph!"}) {
        SCOPED_TRACE(text);
        search(QString::fromLatin1(text));
        EXPECT_TRUE(ended());
        EXPECT_EQ(reads(), 0) << ran.join('\n').toStdString();
        EXPECT_EQ(main->listPage()->KtListItems->ListCount(), 0);
        auto *sign = main->listPage()->KtListItems->findChild<BusySign *>(QStringLiteral("ListSearchSign"));
        EXPECT_TRUE(!sign || !sign->isOn());
        EXPECT_EQ(main->listPage()->LabelInfo->text(), nothing);
    }

    // Read again: a word's end taken back, the documents' own texts only.
    search("zyg");
    EXPECT_TRUE(main->listPage()->listFirstRowsWaiting());
    ASSERT_TRUE(spinUntil(ended));
    EXPECT_GT(reads(), 0);
    main->state.SearchAll = false;
    search("zygomorph");
    ASSERT_TRUE(spinUntil(ended));
    EXPECT_GT(reads(), 0);
    main->state.SearchAll = true;

    // A commit of the window's connection, then one of another connection:
    // each word is read again, and found.
    search("zygomorphie");
    ASSERT_TRUE(spinUntil(ended));
    EXPECT_EQ(main->listPage()->KtListItems->ListCount(), 0);
    search("zygomorphie");
    EXPECT_EQ(reads(), 0);
    ASSERT_TRUE(main->db.execute("UPDATE DocIndex SET OCR = OCR || ' zygomorphie' WHERE ItemID=?", {77}));
    search("zygomorphie");
    ASSERT_TRUE(spinUntil(ended));
    EXPECT_GT(reads(), 0);
    EXPECT_EQ(listed(), QStringList{"77"});

    search("zygomorphies");
    ASSERT_TRUE(spinUntil(ended));
    EXPECT_EQ(main->listPage()->KtListItems->ListCount(), 0);
    search("zygomorphiest");
    EXPECT_EQ(reads(), 0);
    {
        Database other;
        ASSERT_TRUE(other.open(dbFile("Absent.vellumrydb")));
        ASSERT_TRUE(other.execute("UPDATE DocIndex SET OCR = OCR || ' zygomorphiest' WHERE ItemID=?", {78}));
    }
    search("zygomorphiest");
    ASSERT_TRUE(spinUntil(ended));
    EXPECT_GT(reads(), 0);
    EXPECT_EQ(listed(), QStringList{"78"});
    EXPECT_TRUE(errorsShown().isEmpty()) << errorsShown().join('\n').toStdString();
}

// On a large archive, where the walk along the order's index does not give
// a list's first rows (the trash holding a few documents or none, among
// documents of which one is undated), the statement that finds them passes
// over every document: the reader runs it. Meanwhile the window lists
// nothing under the busy sign and does not say that nothing was found; the
// rows that come are those of the load in place, and a newer reload drops
// the answer of the older one. The same holds in the order by ID alone (no
// default order), walked along the table itself; there the walk looks at
// the first 4,000 documents, which would be every document of a smaller
// archive.
TEST_F(MainListTest, AListTheWalkDoesNotFillReadsItsFirstRowsBehindTheWindow)
{
    struct Order
    {
        const char *name;
        int defaultSort;
        int documents;
    };
    for (const Order &order : {Order{"by date", 1, 1800}, Order{"by ID", -1, 4200}}) {
        SCOPED_TRACE(order.name);
        main->state.DefaultSort = order.defaultSort;
        const QString file = QStringLiteral("Sparse%1.vellumrydb").arg(order.documents);
        archive(file, order.documents,
                {"UPDATE Item SET ToDel=(ID % 300 = 0)", "UPDATE Item SET ItemDate=NULL WHERE ID=5"});
        const SourceRow trash = sourceRow("TR", "1", "ToDel");
        const SourceRow all = sourceRow("DB", "1", "Not ToDel");
        open(file, {trash});
        auto show = [&](const SourceRow &row) {
            main->sourceList()->ListDBRows->clear();
            main->sourceList()->ListDBRows->appendRow(row);
            main->listPage()->SubReadItem();
        };
        auto sign = [&] { return main->listPage()->KtListItems->findChild<BusySign *>(QStringLiteral("ListSearchSign")); };
        auto settled = [&] {
            return spinUntil([&] {
                return !main->listPage()->listFirstRowsWaiting() && !main->listPage()->listCountsWaiting() && main->listPage()->SearchOffset == 0
                       && !main->listPage()->TimerUpdateSearch->isActive();
            });
        };
        auto inPlace = [&](const SourceRow &row) {
            main->listPage()->setListBackgroundFrom(1000000);
            show(row);
            EXPECT_FALSE(main->listPage()->listFirstRowsWaiting());
            finishLoading();
            main->listPage()->setListBackgroundFrom(1000);
            return listed();
        };

        struct Case
        {
            const char *name;
            const char *write;   // by another connection before the reload, "" none
            int rows;
        };
        const Case cases[] = {
            {"a few in the trash", "", order.documents / 300},
            {"the trash emptied", "UPDATE Item SET ToDel=0", 0},
        };
        for (const Case &c : cases) {
            SCOPED_TRACE(c.name);
            if (*c.write) {
                Database other;
                ASSERT_TRUE(other.open(main->db.path()));
                ASSERT_TRUE(other.exec(QString::fromLatin1(c.write)));
            }
            const QStringList expected = inPlace(trash);
            ASSERT_EQ(expected.size(), c.rows);
            show(trash);
            ASSERT_TRUE(main->listPage()->listFirstRowsWaiting());
            EXPECT_EQ(main->listPage()->KtListItems->ListCount(), 0);
            ASSERT_TRUE(sign());
            EXPECT_TRUE(sign()->isOn());
            EXPECT_TRUE(sign()->isVisibleTo(main.get()));
            EXPECT_EQ(main->listPage()->LabelInfo->text(), QString());
            ASSERT_TRUE(settled());
            EXPECT_EQ(listed(), expected);
            EXPECT_FALSE(sign()->isOn());
            EXPECT_TRUE(main->listPage()->LabelInfo->text().contains(QStringLiteral(" %1 entr").arg(c.rows)))
                << main->listPage()->LabelInfo->text().toStdString();
        }

        // The whole list, whose first rows the walk gives, replaces the trash
        // asked of the reader: the trash's answer never comes.
        ASSERT_TRUE(main->db.exec("UPDATE Item SET ToDel=(ID % 300 = 0)"));
        const QStringList everything = inPlace(all);
        show(trash);
        ASSERT_TRUE(main->listPage()->listFirstRowsWaiting());
        show(all);
        EXPECT_FALSE(main->listPage()->listFirstRowsWaiting());
        EXPECT_FALSE(sign()->isOn());
        EXPECT_EQ(listed(), everything.mid(0, 100));
        ASSERT_TRUE(settled());
        EXPECT_EQ(listed(), everything);
        EXPECT_TRUE(errorsShown().isEmpty()) << errorsShown().join('\n').toStdString();
    }
}

TEST_F(MainListTest, SelectionComesBackAcrossAResortAndLaterSlices)
{
    archive("Select.vellumrydb", 3000, {"UPDATE Item SET ToDel=0"});
    open("Select.vellumrydb");
    // Slices of a fixed size: the slice of each row is known.
    main->listPage()->setListSliceTime(0);
    main->listPage()->SubReadItem();
    finishLoading();
    KtListBox *list = main->listPage()->KtListItems;
    QStringList chosen;
    for (int row : {10, 1700, 2900}) {
        list->Items.Selected(row, true);
        chosen << list->Cell(row, ListRow::KeyColumn);
    }

    QSignalSpy changes(list, &KtListBox::Change);
    main->listPage()->UserItemsSort = {6, true};
    main->listPage()->SubReadItem();
    finishLoading();
    const QStringList order = sql("SELECT ID FROM Item ORDER BY Amount DESC, ID DESC");
    ASSERT_EQ(listed(), order);
    QSet<int> slices;
    for (const QString &id : chosen) {
        const int row = int(order.indexOf(id));
        EXPECT_TRUE(list->Selected(row)) << id.toStdString();
        slices.insert(row < 100 ? 0 : 1 + (row - 100) / 1500);
    }
    EXPECT_EQ(list->SelCount(), 3);
    EXPECT_EQ(changes.count(), slices.size());  // once per load or slice that restored a row
    EXPECT_EQ(main->listPage()->CurrencySel, sums("SELECT Currency, SUM(Amount) FROM Item WHERE ID IN (" + chosen.join(',')
                                      + ") GROUP BY Currency"));

    // One selected row: it alone is current again.
    list->ListIndex(list->ListCount() - 1);
    const QString last = list->Cell(list->ListCount() - 1, ListRow::KeyColumn);
    main->listPage()->UserItemsSort = {1, false};
    main->listPage()->SubReadItem();
    finishLoading();
    ASSERT_NE(list->ListIndex(), -1);
    EXPECT_EQ(list->Cell(list->ListIndex(), ListRow::KeyColumn), last);
    EXPECT_EQ(list->SelCount(), 1);
}

TEST_F(MainListTest, EndOfLoadingMakesALoneRowCurrentAndDisablesTheButtonsMeanwhile)
{
    archive("Lone.vellumrydb", 30, {"UPDATE Item SET ToDel=1 WHERE ID<>7", "UPDATE Item SET ToDel=0 WHERE ID=7"});
    open("Lone.vellumrydb");
    QSignalSpy changes(main->listPage()->KtListItems, &KtListBox::Change);
    main->listPage()->SubReadItem();
    EXPECT_EQ(main->listPage()->KtListItems->ListIndex(), -1);
    main->listPage()->TimerUpdateSearch_Action();
    // The lone row made current: the toolbar follows the selection.
    EXPECT_TRUE(main->toolbar()->ButtonEdit->isEnabled());
    EXPECT_TRUE(main->toolbar()->ButtonShare->isEnabled());
    EXPECT_FALSE(main->listPage()->TimerUpdateSearch->isActive());
    EXPECT_EQ(main->listPage()->KtListItems->ListIndex(), 0);
    EXPECT_EQ(changes.count(), 1);
    // The preview shows the lone document from its first page.
    const qsizetype pages = sql("SELECT Page FROM Scan WHERE ItemID=7").size();
    const QString counter = pages > 0 ? QStringLiteral("Document 1/%1").arg(pages) : QStringLiteral("Document 0/0");
    EXPECT_EQ(main->listPage()->TextPage->text(), counter);
    EXPECT_EQ(main->docView()->TextPageView->text(), counter);

    // On another page loading ends without choosing a row.
    main->MainPage->setCurrentIndex(2);
    main->listPage()->KtListItems->ListIndex(-1);
    main->toolbar()->ButtonEdit->setEnabled(true);
    main->toolbar()->ButtonShare->setEnabled(true);
    main->listPage()->SubReadItem();
    finishLoading();
    EXPECT_EQ(main->listPage()->KtListItems->ListIndex(), -1);
    // No current row while loading: the buttons are off.
    EXPECT_FALSE(main->toolbar()->ButtonEdit->isEnabled());
    EXPECT_FALSE(main->toolbar()->ButtonShare->isEnabled());
    EXPECT_EQ(main->listPage()->SearchOffset, 0);
}

// The toolbar's command buttons follow one rule, whatever changed last: a
// reload behind the entry page that brings the list's selection back does
// not offer Edit or View for the list's row while a stored document is
// edited (Edit would load the row again over the form).
TEST_F(MainListTest, AReloadBehindTheEntryPageLeavesItsButtonsAsThePageWants)
{
    archive("Behind.vellumrydb", 30);
    open("Behind.vellumrydb");
    main->listPage()->SubReadItem();
    finishLoading();
    KtListBox *list = main->listPage()->KtListItems;
    ASSERT_GT(list->ListCount(), 2);
    list->ListIndex(1);
    ToolbarPart *bar = main->toolbar();
    const auto states = [bar]() {
        QString out;
        for (MenuButton *b : {bar->ButtonAdd, bar->ButtonViewDoc, bar->ButtonEdit, bar->ButtonDelete, bar->ButtonPrint,
                              bar->ButtonShare, bar->ButtonDBOption})
            out += b->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
        return out;
    };
    EXPECT_EQ(states(), QStringLiteral("1111111"));

    main->entryForm()->SubRecordEdit(list->Cell(1, ListRow::KeyColumn));
    ASSERT_EQ(main->MainPage->currentIndex(), 2);
    EXPECT_EQ(states(), QStringLiteral("0001000"));
    // The list reloads behind the page and takes its selection back.
    QSignalSpy changes(list, &KtListBox::Change);
    main->listPage()->SubReadItem();
    finishLoading();
    ASSERT_EQ(list->ListIndex(), 1);
    ASSERT_GE(changes.count(), 1);
    EXPECT_EQ(states(), QStringLiteral("0001000"));

    // Back on the list page the buttons are the selection's again.
    main->MainPage->setCurrentIndex(0);
    EXPECT_EQ(states(), QStringLiteral("1111111"));
}

TEST_F(MainListTest, AGivenConditionListsItsFirstHundredWithoutSlices)
{
    archive("Given.vellumrydb", 300);
    open("Given.vellumrydb", {});  // no source-list row marked: the condition stands alone
    main->listPage()->duplicateData = true;
    main->listPage()->SubReadItem(SqlFilter{"Item.ID <= ?", {250}});
    EXPECT_EQ(main->listPage()->KtListItems->ListCount(), 100);
    EXPECT_FALSE(main->listPage()->TimerUpdateSearch->isActive());
    EXPECT_FALSE(main->listPage()->duplicateData);
    EXPECT_EQ(listed(), sql("SELECT ID FROM Item WHERE ID <= 250 ORDER BY ItemDate DESC, ID DESC LIMIT 100"));
}

TEST_F(MainListTest, NoMarkedRowListsNothingAndEndsAtTheFirstTick)
{
    archive("Unmarked.vellumrydb", 20);
    open("Unmarked.vellumrydb", {sourceRow("DB", "", "Not ToDel"), sourceRow("OT", "2", "")});
    main->listPage()->SubReadItem();
    EXPECT_EQ(main->listPage()->KtListItems->ListCount(), 0);
    EXPECT_EQ(finishLoading(), 1);
    EXPECT_TRUE(errorsShown().isEmpty());
    EXPECT_EQ(main->listPage()->LabelInfo->text(), "Trouvé 0 entrée pour un total de .00 CHF");
    EXPECT_FALSE(main->listPage()->LabelInfo->isHidden());
    EXPECT_TRUE(main->listPage()->PopupCurrencyInfo->isHidden());
}

TEST_F(MainListTest, AFailingConditionIsToldOnceAndItsCountStaysEmpty)
{
    archive("Broken.vellumrydb", 20);
    open("Broken.vellumrydb", {sourceRow("XX", "1", "NoSuchColumn=?", {1}), sourceRow("DB", "", "Not ToDel")});
    main->listPage()->SubReadItem();
    finishLoading();
    EXPECT_EQ(main->listPage()->KtListItems->ListCount(), 0);
    const QStringList errors = errorsShown();
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors.first().contains("no such column")) << errors.first().toStdString();
    const auto rows = main->sourceList()->ListDBRows->sourceRows();
    EXPECT_EQ(rows[0].cells[SourceRow::NodeCount], "");
    EXPECT_EQ(rows[1].cells[SourceRow::NodeCount], sql("SELECT COUNT(*) FROM Item WHERE Not ToDel").value(0));
}

TEST_F(MainListTest, StatusLineAndCurrencyIconFollowTheListAndThePage)
{
    archive("Status.vellumrydb", 200, {"UPDATE Item SET ToDel=0, Typ='IN'"});
    open("Status.vellumrydb");
    main->listPage()->SubReadItem();
    EXPECT_TRUE(main->listPage()->LabelInfo->text().startsWith("Trouvé 100 entrées pour un total de "));
    main->listPage()->TimerUpdateSearch_Action();
    const QString chf = KtFormat::KtFormat(
        sums("SELECT Currency, SUM(Amount) FROM Item GROUP BY Currency").value("CHF"), false);
    EXPECT_EQ(main->listPage()->LabelInfo->text(), "Trouvé 200 entrées pour un total de " + chf + " CHF");
    EXPECT_FALSE(main->listPage()->PopupCurrencyInfo->isHidden());  // four currencies
    EXPECT_EQ(main->listPage()->PopupCurrencyInfo->x(), main->listPage()->LabelInfo->x() + main->listPage()->LabelInfo->width());
    // Over one page frame, the window's layout pass leaves the line and the
    // icon where the totals put them.
    main->SubResize();
    main->listPage()->SubCurrencyTotal();
    const QRect line = main->listPage()->LabelInfo->geometry();
    const int icon = main->listPage()->PopupCurrencyInfo->x();
    main->SubResize();
    EXPECT_EQ(main->listPage()->LabelInfo->geometry(), line);
    EXPECT_EQ(main->listPage()->PopupCurrencyInfo->x(), icon);

    main->TimerOpen->start();  // start-up pending: nothing changes
    {
        // The page alone changes (its change handler hides the line itself).
        const QSignalBlocker pageOnly(main->MainPage);
        main->MainPage->setCurrentIndex(1);
    }
    main->listPage()->SubCurrencyTotal();
    EXPECT_FALSE(main->listPage()->LabelInfo->isHidden());
    main->TimerOpen->stop();
    main->listPage()->duplicateData = true;
    main->listPage()->SubCurrencyTotal();
    EXPECT_TRUE(main->listPage()->LabelInfo->isHidden());
    EXPECT_TRUE(main->listPage()->PopupCurrencyInfo->isHidden());
    EXPECT_EQ(main->listPage()->LabelInfo->text(), "Appuyez sur ESC pour revenir à la liste complète");
}

// The status line's measure is that of a scratch picture's painter, and it
// follows a change of the application's font.
TEST(StatusMeasureTest, MeasuresAsAScratchPainterAndFollowsTheApplicationFont)
{
    auto fresh = [](const QString &text) {
        QImage scratch(2, 2, QImage::Format_ARGB32);
        QPainter p(&scratch);
        return QFontMetricsF(p.font(), &scratch).horizontalAdvance(text);
    };
    const QString text = QStringLiteral("Trouvé 100 entrées pour un total de 1'234.50 CHF");
    const QFont before = QGuiApplication::font();
    EXPECT_DOUBLE_EQ(StatusMeasure::textWidth(text), fresh(text));
    EXPECT_DOUBLE_EQ(StatusMeasure::textWidth(text), fresh(text));
    const double narrow = StatusMeasure::textWidth(text);
    QFont larger = before;
    larger.setPointSizeF(before.pointSizeF() * 2);
    QGuiApplication::setFont(larger);
    EXPECT_DOUBLE_EQ(StatusMeasure::textWidth(text), fresh(text));
    EXPECT_GT(StatusMeasure::textWidth(text), narrow);
    QGuiApplication::setFont(before);
    EXPECT_DOUBLE_EQ(StatusMeasure::textWidth(text), narrow);
}

TEST_F(MainListTest, TheFirstArchiveOpenedBeforeAnyCurrencyIsKnownTotalsInTheDefaultOne)
{
    // Settings without currencies: the default one comes with the archive,
    // after its list was read; the status line speaks of it at once.
    archive("NoCurrency.vellumrydb", 20, {"UPDATE Item SET ToDel=1"});
    main->entryForm()->PopupCurrency->clear();
    main->state.DefaultCurrency.clear();
    main->databases()->SubDBOpen("NoCurrency.vellumrydb");
    ASSERT_TRUE(main->db.isOpen());
    EXPECT_EQ(main->state.DefaultCurrency, "EUR");
    EXPECT_EQ(main->listPage()->LabelInfo->text(), "Trouvé 0 entrée pour un total de .00 EUR");
}

TEST_F(MainListTest, SourceListCountsAfterEveryReload)
{
    archive("Counts.vellumrydb", 60);
    open("Counts.vellumrydb", {sourceRow("GDBT", "", ""), sourceRow("DB", "1", "Not ToDel"),
                               sourceRow("TR", "", "ToDel"), sourceRow("IN", "", "Not ToDel AND Typ=?", {"IN"})});
    main->sourceList()->ListDBRows->setCell(main->sourceList()->ListDBRows->index(0, 0), SourceRow::NodeCount, "keep");
    main->listPage()->KtSearchField1->setText("facture");   // reloads through the field's Search event
    auto counts = [&]() {
        QStringList out;
        for (const SourceRow &r : main->sourceList()->ListDBRows->sourceRows())
            out << r.cells[SourceRow::NodeCount];
        return out;
    };
    const QStringList all = {"keep", sql("SELECT COUNT(*) FROM Item WHERE Not ToDel").value(0),
                             sql("SELECT COUNT(*) FROM Item WHERE ToDel").value(0),
                             sql("SELECT COUNT(*) FROM Item WHERE Not ToDel AND Typ='IN'").value(0)};
    EXPECT_EQ(counts(), all);
    EXPECT_EQ(listed().size(), sql("SELECT COUNT(*) FROM Item WHERE Not ToDel AND Search LIKE '%facture%'")
                                   .value(0).toInt());
    main->state.RadioTotalItems = 1;
    main->listPage()->SubListTotalItems();
    EXPECT_EQ(counts().value(1), sql("SELECT COUNT(*) FROM Item WHERE Not ToDel AND Search LIKE '%facture%'").value(0));
}

TEST_F(MainListTest, RowsOfAnOpenFolderAreRowsOfTheList)
{
    archive("Folder.vellumrydb", 80);
    open("Folder.vellumrydb", {});
    SourceListModel *rows = main->sourceList()->ListDBRows;
    const QModelIndex folder = rows->appendRow(sourceRow("CAT", "", ""));
    rows->appendRow(sourceRow("CA", "", "Not ToDel AND Category=?", {"Maison"}), folder);
    const QModelIndex autos = rows->appendRow(sourceRow("CA", "1", "Not ToDel AND Category=?", {"Auto"}), folder);
    rows->appendRow(sourceRow("TR", "1", "ToDel"));  // marked too, but after the folder's rows
    main->listPage()->SubReadItem();
    finishLoading();
    EXPECT_EQ(listed(), sql("SELECT ID FROM Item WHERE Not ToDel AND Category='Auto' ORDER BY ItemDate DESC, ID DESC"));
    EXPECT_EQ(rows->row(autos).cells[SourceRow::NodeCount], QString::number(listed().size()));
    EXPECT_EQ(rows->row(folder).cells[SourceRow::NodeCount], "");
    EXPECT_EQ(rows->rowsInOrder().size(), 4);
}

TEST_F(MainListTest, CountsAreKeptUntilTheArchiveChanges)
{
    const QString path = archive("Kept.vellumrydb", 30, {"UPDATE Item SET ToDel=0"});
    open("Kept.vellumrydb", {sourceRow("DB", "1", "Not ToDel"), sourceRow("TR", "", "ToDel")});
    int counted = 0;
    main->listPage()->setListTrace([&](const QString &statement, const QVariantList &) {
        counted += statement.contains("FILTER") ? 1 : 0;
    });
    auto trash = [&]() { return main->sourceList()->ListDBRows->sourceRows().value(1).cells[SourceRow::NodeCount]; };
    main->listPage()->SubReadItem();
    EXPECT_EQ(counted, 1);
    main->listPage()->KtSearchField1->setText("facture");   // every document counts: nothing to count again
    main->listPage()->UserItemsSort = {2, false};
    main->listPage()->SubReadItem();
    EXPECT_EQ(counted, 1);
    EXPECT_EQ(trash(), "0");

    ASSERT_TRUE(main->db.execute("UPDATE Item SET ToDel=1 WHERE ID=3"));   // through the window
    main->listPage()->SubListTotalItems();
    EXPECT_EQ(trash(), "1");
    Database other;                                                        // from elsewhere
    ASSERT_TRUE(other.open(path));
    ASSERT_TRUE(other.execute("UPDATE Item SET ToDel=1 WHERE ID IN (4,5)"));
    main->listPage()->SubListTotalItems();
    EXPECT_EQ(trash(), "3");
    EXPECT_EQ(counted, 3);
}

// The list shows its first rows before the source list's counts are taken
// (they take longer on a large archive), once on the screen and not before.
// While a search of the extracted texts reads its first rows behind the
// window, the window does not paint the whole source list: it is painted
// whole once the rows are shown (the window is then free for the rows as
// soon as they come), and also when the archive is closed meanwhile.
TEST_F(MainListTest, TheWholeSourceListIsPaintedOnceTheFirstRowsReadBehindAreShown)
{
    archive("Behind.vellumrydb", 1800, {"UPDATE Item SET ToDel=0 WHERE ID % 5 <> 0"});
    open("Behind.vellumrydb");
    main->listPage()->setListBackgroundFrom(1000);
    main->state.SearchAll = true;
    main->show();
    ASSERT_TRUE(spinUntil([&] { return main->listPage()->SearchOffset == 0 && !main->listPage()->listCountsWaiting(); }));
    struct WholePaints : QObject
    {
        MainWindow *main = nullptr;
        int whileWaiting = 0;
        int after = 0;
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            auto *viewport = static_cast<QWidget *>(watched);
            if (event->type() == QEvent::Paint
                && static_cast<QPaintEvent *>(event)->rect().contains(viewport->rect()))
                ++(main->listPage()->listFirstRowsWaiting() ? whileWaiting : after);
            return false;
        }
    } paints;
    paints.main = main.get();
    main->sourceList()->ListDB->viewport()->installEventFilter(&paints);

    for (const bool close : {false, true}) {
        paints.whileWaiting = paints.after = 0;
        main->listPage()->KtSearchField1->setText(close ? "rechnung" : "abonnement");
        main->listPage()->SubReadItem();
        ASSERT_TRUE(main->listPage()->listFirstRowsWaiting()) << close;
        if (close) {
            main->db.close();
            emit main->databaseClosed();
        }
        EXPECT_TRUE(spinUntil([&] { return paints.after > 0; })) << close;
        EXPECT_EQ(paints.whileWaiting, 0) << close;
        // The first rows (and maybe rows of the rest that followed them).
        if (close)
            EXPECT_EQ(main->listPage()->KtListItems->ListCount(), 0);
        else
            EXPECT_GE(main->listPage()->KtListItems->ListCount(), 100);
    }
    main->hide();
    EXPECT_TRUE(errorsShown().isEmpty()) << errorsShown().join('\n').toStdString();
}

TEST_F(MainListTest, FirstRowsArePaintedBeforeTheSourceListIsCounted)
{
    archive("Paint.vellumrydb", 30, {"UPDATE Item SET ToDel=0"});
    open("Paint.vellumrydb", {sourceRow("DB", "1", "Not ToDel"), sourceRow("TR", "", "ToDel")});
    struct RowPaints : QObject
    {
        KtListBox *list = nullptr;
        int count = 0;
        bool eventFilter(QObject *, QEvent *event) override
        {
            count += event->type() == QEvent::Paint && list->ListCount() > 0;
            return false;
        }
    } paints;
    paints.list = main->listPage()->KtListItems;
    main->listPage()->KtListItems->installEventFilter(&paints);
    for (QWidget *w : main->listPage()->KtListItems->findChildren<QWidget *>())
        w->installEventFilter(&paints);
    QList<int> paintedAtCount;
    main->listPage()->setListTrace([&](const QString &statement, const QVariantList &) {
        if (statement.contains("FILTER"))
            paintedAtCount << paints.count;
    });

    main->listPage()->SubReadItem();                  // hidden: nothing is painted
    ASSERT_EQ(paintedAtCount.size(), 1);
    EXPECT_EQ(paintedAtCount[0], 0);

    main->show();
    QCoreApplication::processEvents();
    ASSERT_TRUE(main->db.execute("UPDATE Item SET ToDel=1 WHERE ID=2"));   // counted afresh
    const int before = paints.count;
    main->listPage()->SubReadItem();
    ASSERT_EQ(paintedAtCount.size(), 2);
    EXPECT_GT(paintedAtCount[1], before);
    main->hide();
}

// On an archive smaller than the walk's window the walk along the order's
// index reads every document: its rows are the whole answer, even fewer
// than a hundred, and the whole statement does not run after it. A NULL
// date lies outside the walk's range: then the whole statement runs.
TEST_F(MainListTest, ASmallArchiveReadsItsFirstRowsOnceAlongTheIndex)
{
    struct Case
    {
        const char *what;
        QStringList sql;
        QString search;
        int statements;   // first-rows statements of one reload
    };
    const QString everyDate = "UPDATE Item SET ToDel=0, ItemDate=COALESCE(ItemDate, '2020-01-01')";
    const QList<Case> cases = {
        {"every date set", {everyDate}, "", 1},
        {"every date set, a search", {everyDate}, "facture", 1},
        {"every date set, nothing found", {everyDate}, "zzzz-no-such-word", 1},
        {"a NULL date", {everyDate, "UPDATE Item SET ItemDate=NULL WHERE ID=7"}, "", 2},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString name = QStringLiteral("Small%1.vellumrydb").arg(n++);
        archive(name, 40, c.sql);
        open(name);
        ASSERT_TRUE(listIndexesMade(main->db));
        main->listPage()->KtSearchField1->setText(c.search);
        QStringList firstRows;
        main->listPage()->setListTrace([&](const QString &statement, const QVariantList &) {
            if (statement.contains(" LIMIT ?"))
                firstRows << statement;
        });
        main->listPage()->SubReadItem();
        EXPECT_EQ(firstRows.size(), c.statements);
        EXPECT_TRUE(firstRows.value(0).contains(" OFFSET ?"));   // the walk came first
        finishLoading();
        const QString where = c.search.isEmpty() ? QStringLiteral("Not ToDel")
                                                 : QStringLiteral("Not ToDel AND Search LIKE '%") + c.search + "%'";
        EXPECT_EQ(listed(), sql("SELECT ID FROM Item WHERE " + where + " ORDER BY ItemDate DESC, ID DESC"));
        main->listPage()->setListTrace({});
        main->listPage()->KtSearchField1->setText(QString());
    }
}

// Whether the order's index is there is asked again once the archive's
// schema changes: the walk along it stops when the index is dropped by
// another connection and comes back with it.
TEST_F(MainListTest, TheWalkAlongTheIndexFollowsTheIndexAsItGoesAndComes)
{
    archive("Walk.vellumrydb", 40, {"UPDATE Item SET ToDel=0, ItemDate=COALESCE(ItemDate, '2020-01-01')"});
    open("Walk.vellumrydb");
    ASSERT_TRUE(listIndexesMade(main->db));
    QStringList firstRows;
    main->listPage()->setListTrace([&](const QString &statement, const QVariantList &) {
        if (statement.contains(" LIMIT ?"))
            firstRows << statement;
    });
    auto walked = [&] {
        firstRows.clear();
        main->listPage()->SubReadItem();
        finishLoading();
        return !firstRows.isEmpty() && firstRows.first().contains(" OFFSET ?");
    };
    EXPECT_TRUE(walked());
    EXPECT_TRUE(walked());
    Database other;
    ASSERT_TRUE(other.open(main->db.path()));
    ASSERT_TRUE(other.exec("DROP INDEX idx_ItemItemDate"));
    EXPECT_FALSE(walked());
    ASSERT_TRUE(other.exec(StoreSchema::listIndexes().at(1)));
    EXPECT_TRUE(walked());
    main->listPage()->setListTrace({});
}

TEST_F(MainListTest, ClearingTheFieldDropsSelectionAndSortAndReloads)
{
    archive("Clear.vellumrydb", 120, {"UPDATE Item SET ToDel=0"});
    open("Clear.vellumrydb");
    main->listPage()->KtSearchField1->setText("zzzz-no-such-word");
    EXPECT_EQ(main->listPage()->KtListItems->ListCount(), 0);
    main->listPage()->UserItemsSort = {2, true};
    main->listPage()->KtListItems->SortedColumn = 2;
    main->listPage()->KtSearchField1->setText("");
    main->listPage()->KtListItems->ListIndex(0);
    emit main->listPage()->KtSearchField1->Delete();
    EXPECT_EQ(main->listPage()->KtListItems->ListIndex(), -1);
    EXPECT_EQ(main->listPage()->KtListItems->SortedColumn, -1);
    EXPECT_TRUE(main->listPage()->UserItemsSort.isEmpty());
    EXPECT_EQ(main->listPage()->KtListItems->ListCount(), 100);
    EXPECT_EQ(main->listPage()->KtListItems->Cell(0, ListRow::KeyColumn),
              sql("SELECT ID FROM Item ORDER BY ItemDate DESC, ID DESC LIMIT 1").value(0));
}

TEST_F(MainListTest, BadInputStillLoadsAndWritesNothing)
{
    const QString path = archive("Odd.vellumrydb", 40, {
        "UPDATE Item SET ToDel=0",
        "UPDATE Item SET Amount=NULL, Currency='' WHERE ID=1",
        "UPDATE Item SET Amount='abc', Typ='' WHERE ID=2",
        "UPDATE Item SET ItemDate='2024-13-45', ItemDate2='yesterday', WRDate='x', Warranty=1, WarrantyTime=12, "
        "ContractTyp=4, ContractDate=17 WHERE ID=3",
        "UPDATE Item SET Search='qzx''vwy 9q9% a_b jk\\wq' WHERE ID=4",
        "UPDATE Item SET Search='axb' WHERE ID=5"});
    open("Odd.vellumrydb");
    main->sourceList()->Var_Total = {{"IN", true}, {"RE", true}, {"WA", true}, {"DO", true}, {"US", true}, {"01", true}};
    main->db.close();
    const QByteArray hash = fileHash(path);
    main->databases()->SubDBOpen("Odd.vellumrydb");

    main->listPage()->SubReadItem();
    finishLoading();
    ASSERT_EQ(main->listPage()->KtListItems->ListCount(), 40);
    const int r1 = main->listPage()->KtListItems->Items.RowOfKey("1"), r2 = main->listPage()->KtListItems->Items.RowOfKey("2"),
              r3 = main->listPage()->KtListItems->Items.RowOfKey("3");
    EXPECT_EQ(main->listPage()->KtListItems->Cell(r1, 6), ".00");
    EXPECT_EQ(main->listPage()->KtListItems->Cell(r2, 0), "");
    EXPECT_EQ(main->listPage()->KtListItems->Cell(r3, 4), "");
    EXPECT_EQ(main->listPage()->KtListItems->Cell(r3, 7), "");
    EXPECT_EQ(main->listPage()->KtListItems->Cell(r3, 8), " ");
    EXPECT_EQ(main->listPage()->KtListItems->Cell(r3, 11), "X");

    struct Search
    {
        QString text;
        QStringList ids;
    };
    const QList<Search> searches = {
        {"Qzx'Vwy", {"4"}}, {"9q9%", {"4"}}, {"a_b", {"4"}}, {"jk\\wq", {"4"}}, {"\"'%?", {}}, {QString(5000, 'q'), {}}};
    for (const Search &s : searches) {
        main->listPage()->KtSearchField1->setText(s.text);
        finishLoading();
        if (!s.ids.isEmpty()) {
            EXPECT_EQ(listed(), s.ids) << s.text.left(20).toStdString();
        }
    }
    main->listPage()->KtSearchField1->setText("?%;:()");   // only punctuation: every document
    finishLoading();
    EXPECT_EQ(main->listPage()->KtListItems->ListCount(), 40);
    EXPECT_TRUE(errorsShown().isEmpty()) << errorsShown().join('\n').toStdString();
    main->db.close();
    EXPECT_EQ(fileHash(path), hash);
}

TEST_F(MainListTest, SearchMenuOffersTheOtherArchivesThatFindTheText)
{
    archive("VellumryDB.vellumrydb", 5, {"UPDATE Item SET Search='facture'"});
    const QStringList hits = {"UPDATE Item SET Search='rien'", "UPDATE Item SET Search='une facture' WHERE ID<=2"};
    archive("Family.vellumrydb", 6, hits);
    archive("a.vellumrydb.vellumrydb", 3, hits);
    archive("R&D.vellumrydb", 3, hits);
    const QString locked = archive("Locked.vellumrydb", 3, hits);
    archive("Office.vellumrydb", 4, {"UPDATE Item SET Search='rien'"});
    writeFile(dbFile("notes.txt"), "facture");
    writeFile(dbFile("Empty.vellumrydb"));
    writeFile(dbFile("Damaged.vellumrydb"), QByteArray("SQLite format 3") + QByteArray(3000, '\x5a'));
    {
        Database foreign;
        ASSERT_TRUE(foreign.open(dbFile("Foreign.vellumrydb"), Database::Mode::ReadWriteCreate));
        ASSERT_TRUE(foreign.exec("CREATE TABLE Item (ID INTEGER PRIMARY KEY, Search TEXT); "
                                 "INSERT INTO Item (Search) VALUES ('facture')"));
    }
    QMap<QString, QByteArray> hashes;
    for (const QString &n : QDir(AppFolders::dbPath()).entryList(QDir::Files))
        hashes[n] = fileHash(dbFile(n));

    open("VellumryDB.vellumrydb");
    Database holder;  // keeps one archive locked while the menu looks
    ASSERT_TRUE(holder.open(locked));
    ASSERT_TRUE(holder.exec("BEGIN EXCLUSIVE"));

    QStringList captions, disabled;
    QString chooseCaption;
    int menus = 0;
    main->popUpMenu = [&](QMenu &menu, const QPoint &) -> QAction * {
        ++menus;
        captions.clear();
        disabled.clear();
        QAction *chosen = nullptr;
        const QList<QAction *> top = menu.actions();
        for (QAction *a : top) {
            if (!a->isEnabled())
                disabled << a->text();
            if (a->menu()) {
                for (QAction *s : a->menu()->actions()) {
                    captions << s->text();
                    if (s->text() == chooseCaption)
                        chosen = s;
                }
            } else if (a->text() == chooseCaption) {
                chosen = a;
            }
        }
        return chosen;
    };

    main->listPage()->KtSearchField1->setText("  ");
    emit main->listPage()->KtSearchField1->Menu();
    EXPECT_EQ(captions, QStringList());
    EXPECT_EQ(disabled, QStringList({"Egalement trouvé dans"}));

    main->listPage()->KtSearchField1->setText("Facture");
    emit main->listPage()->KtSearchField1->Menu();
    // "&&" shows one "&": a name marks no shortcut.
    EXPECT_EQ(captions, QStringList({"Family", "R&&D", "a"}));
    EXPECT_TRUE(disabled.isEmpty());

    // The scope: the list reloads and the magnifier shows the wider search.
    chooseCaption = "Recherche sur tout le contenu du document";
    emit main->listPage()->KtSearchField1->Menu();
    EXPECT_TRUE(main->state.SearchAll);
    EXPECT_TRUE(main->listPage()->KtSearchField1->UseSearchPlus());
    chooseCaption = "Recherche dans les métadonnées du document";
    emit main->listPage()->KtSearchField1->Menu();
    EXPECT_FALSE(main->state.SearchAll);
    EXPECT_FALSE(main->listPage()->KtSearchField1->UseSearchPlus());

    main->listPage()->KtSearchField1->setEnabled(false);
    emit main->listPage()->KtSearchField1->Menu();
    EXPECT_EQ(menus, 4);  // a disabled field opens no menu
    main->listPage()->KtSearchField1->setEnabled(true);

    holder.exec("ROLLBACK");
    holder.close();
    for (auto it = hashes.cbegin(); it != hashes.cend(); ++it) {
        if (it.key() != "VellumryDB.vellumrydb") {
            EXPECT_EQ(fileHash(dbFile(it.key())), it.value()) << it.key().toStdString();
        }
    }
    // The archive probed is the archive opened.
    chooseCaption = "a";
    emit main->listPage()->KtSearchField1->Menu();
    EXPECT_EQ(main->LastOpenDB, "a.vellumrydb.vellumrydb");
    // The former archive's rows are gone: the list shows what the search
    // text finds in this one.
    QStringList rows = listed();
    rows.sort();
    EXPECT_EQ(rows, QStringList({"1", "2"}));
}

TEST_F(MainListTest, CurrencyIconOpensTheBubbleWithTheListedOrSelectedTotals)
{
    main->listPage()->PopupCurrencyInfo->move(788, 959);
    main->listPage()->CurrencyTotal = {{"USD", KtAmount::fromDouble(20)}, {"EUR", KtAmount::fromDouble(1234.5)}};
    main->listPage()->CurrencySel = {{"CHF", KtAmount::fromDouble(3)}};
    main->listPage()->PopupCurrencyInfo_MouseEnter();
    EXPECT_FALSE(main->listPage()->KtInfoList1->isHidden());
    EXPECT_EQ(main->listPage()->KtInfoList1->myTitle, "Valeur dans les différentes devises");
    EXPECT_EQ(main->listPage()->KtInfoList1->myInfo, "EUR|1,234.50\nUSD|20.00");
    EXPECT_EQ(main->listPage()->KtInfoList1->geometry(), QRect(646, 839, 300, 120));
    main->listPage()->PopupCurrencyInfo_MouseExit();
    EXPECT_TRUE(main->listPage()->KtInfoList1->TimerClose->isActive());

    archive("Pick.vellumrydb", 3, {"UPDATE Item SET ToDel=0"});
    open("Pick.vellumrydb");
    main->listPage()->SubReadItem();
    main->listPage()->KtListItems->Items.Selected(1, true);
    main->listPage()->PopupCurrencyInfo_MouseEnter();  // rows selected: the selection's totals
    EXPECT_EQ(main->listPage()->KtInfoList1->myInfo, "CHF|3.00");
    EXPECT_FALSE(main->listPage()->KtInfoList1->TimerClose->isActive());
}

// Pictures for a person to judge: the status line, its icon and the open
// bubble over three currencies, light and dark.
TEST_F(MainListTest, CurrencyBubblePictures)
{
    archive("Three.vellumrydb", 12,
            {"UPDATE Item SET ToDel=0, Typ='IN', Currency=CASE ID % 3 WHEN 0 THEN 'CHF' WHEN 1 THEN 'EUR' ELSE 'USD' END"});
    open("Three.vellumrydb");
    QWidget *holder = main->centralWidget();
    ASSERT_NE(holder, nullptr);
    const QString folder = QStringLiteral(VELLUMRY_BINARY_DIR "/currency-bubble");
    QDir().mkpath(folder);
    const QPalette original = qApp->palette();
    for (const bool dark : {false, true}) {
        QPalette palette = original;
        if (dark) {
            palette.setColor(QPalette::Window, QColor(40, 40, 40));
            palette.setColor(QPalette::WindowText, QColor(235, 235, 235));
            palette.setColor(QPalette::Text, QColor(235, 235, 235));
            palette.setColor(QPalette::Base, QColor(30, 30, 30));
            palette.setColor(QPalette::Link, QColor(0x34, 0x86, 0xFE));
        }
        qApp->setPalette(palette);
        QCoreApplication::sendPostedEvents();  // the controls take the new palette
        KtColor::KtdarkMode(KtColor::Refresh);
        KtModule::AppIcon();
        main->listPage()->SubReadItem();
        ASSERT_EQ(main->listPage()->CurrencyTotal.size(), 3);
        ASSERT_FALSE(main->listPage()->PopupCurrencyInfo->isHidden());
        main->listPage()->PopupCurrencyInfo_MouseEnter();

        main->listPage()->KtListItems->hide();  // the empty list's stripes would only distract
        const QRect area(440, 790, 720, 188);
        QImage picture(area.size() * 2, QImage::Format_ARGB32_Premultiplied);
        picture.setDevicePixelRatio(2);
        picture.fill(palette.color(QPalette::Window));
        holder->render(&picture, QPoint(), QRegion(area), QWidget::DrawChildren);
        const QString file = folder + (dark ? "/dark.png" : "/light.png");
        ASSERT_TRUE(picture.save(file));
        // The bubble's body, beside its rows, is painted in the appearance's fill.
        const QPoint body = main->listPage()->KtInfoList1->geometry().topLeft() - area.topLeft() + QPoint(15, 60);
        EXPECT_EQ(picture.pixelColor(body * 2), dark ? QColor(0x10, 0x10, 0x10) : QColor(255, 255, 255));
    }
    qApp->setPalette(original);
    KtColor::KtdarkMode(KtColor::Refresh);
}

// A document with a page filed while its text could not be read (its
// DocIndex row's text NULL) carries a mark on its row, with its tip, in the
// list read in place and in the list read behind the window; a document
// with a text, or with a text read empty, carries none. Once the archive's
// maintenance has read the text again, the mark goes.
TEST_F(MainListTest, ARowWhoseTextIsNotReadYetIsMarkedUntilTheMaintenanceReadsIt)
{
    const QString name = QStringLiteral("NotRead.vellumrydb");
    const QString path = archive(name, 6, {"UPDATE Item SET ToDel=0"});
    QString notRead, withText, empty;
    {
        Database db;
        ASSERT_TRUE(db.open(path));
        const QStringList all = firstColumn(db, QStringLiteral("SELECT ID FROM Item ORDER BY ID"));
        ASSERT_GE(all.size(), 3);
        notRead = all.at(0);
        withText = all.at(1);
        empty = all.at(2);
        ASSERT_TRUE(db.execute(QStringLiteral("UPDATE DocIndex SET OCR=NULL, KeyWords=NULL WHERE ItemID=?"), {notRead}));
        ASSERT_TRUE(db.execute(QStringLiteral("UPDATE DocIndex SET OCR='', KeyWords='' WHERE ItemID=?"), {empty}));
        ASSERT_GT(db.scalar(QStringLiteral("SELECT count(*) FROM DocIndex WHERE ItemID=? AND OCR<>''"), {withText})
                      .toLongLong(),
                  0);
    }
    open(name);
    KtModule::AppIcon();   // the program loads its icons as it starts
    KtListBox *list = main->listPage()->KtListItems;

    // The mark's pixels: the icon's colour within the first column of the row.
    auto marked = [&](const QString &key) {
        const int row = int(listed().indexOf(key));
        EXPECT_GE(row, 0);
        // Every row in sight.
        list->resize(1000, (list->ListCount() + 2) * 20 + 40);
        list->ViewMode(KtListBox::ViewModeList);
        QImage canvas(list->CanvasList->size(), QImage::Format_ARGB32_Premultiplied);
        canvas.fill(Qt::white);
        list->CanvasList->render(&canvas);
        const int top = row * list->RowHeight - list->ScrollValue;
        for (int y = std::max(0, top); y < top + list->RowHeight && y < canvas.height(); ++y)
            for (int x = 14; x < 32; ++x) {
                const QColor c = canvas.pixelColor(x, y);
                if (c.red() > 150 && c.green() > 70 && c.green() < 120 && c.blue() < 60)
                    return true;
            }
        return false;
    };
    auto tip = [&](const QString &key) {
        const int row = int(listed().indexOf(key));
        return list->tipAt(QPoint(100, row * list->RowHeight - list->ScrollValue + list->RowHeight / 2));
    };

    for (const bool behind : {false, true}) {
        SCOPED_TRACE(behind ? "read behind the window" : "read in place");
        main->listPage()->setListBackgroundFrom(behind ? 1 : 1000000);
        list->setTextNotRead({});
        main->listPage()->SubReadItem();
        finishLoading();
        ASSERT_TRUE(QTest::qWaitFor([&]() { return list->textNotRead(notRead); }, 30000));
        EXPECT_FALSE(list->textNotRead(withText));
        EXPECT_FALSE(list->textNotRead(empty));
        EXPECT_TRUE(marked(notRead));
        EXPECT_FALSE(marked(withText));
        EXPECT_FALSE(marked(empty));
        EXPECT_EQ(tip(notRead), Languages::Cons_TextNotRead());
        EXPECT_TRUE(tip(withText).isEmpty());
        EXPECT_TRUE(tip(empty).isEmpty());
        // Nothing of this load answers later.
        ASSERT_TRUE(QTest::qWaitFor(
            [&]() { return !main->listPage()->listReadWaiting(ListReader::TextNotRead); }, 30000));
    }
    main->listPage()->setListBackgroundFrom(1000000);

    // The maintenance reads the page again: its row loses the mark without
    // a reload of the list.
    bool ended = false;
    main->databases()->SubUpdateDBIndex(true, [&](const std::optional<QString> &failure) {
        EXPECT_FALSE(failure.has_value()) << failure.value_or(QString()).toStdString();
        ended = true;
    });
    ASSERT_TRUE(QTest::qWaitFor([&]() { return ended; }, 60000));
    EXPECT_EQ(sql(QStringLiteral("SELECT count(*) FROM DocIndex WHERE OCR IS NULL")), QStringList{"0"});
    ASSERT_TRUE(QTest::qWaitFor([&]() { return !list->textNotRead(notRead); }, 30000));
    EXPECT_FALSE(marked(notRead));
    EXPECT_TRUE(tip(notRead).isEmpty());
    EXPECT_TRUE(errorsShown().isEmpty()) << errorsShown().join('\n').toStdString();
}
