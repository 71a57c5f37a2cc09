/*
 * Builds archives of several layouts with ArchiveFixture, and files that are no archive, and
 * checks what VersionCheck::check makes of them: its Result, the messages and wait windows
 * recorded by RecordingStoreUi, and the file itself. A typical test makes a file, closes its own
 * connection, runs the check and opens the file again to look at schema, version row and data.
 * Where a file must stay as it is, its hashes before and after the check are compared. The last
 * test holds an upgrade step through a hook to see how the threads work together.
 */
#include "ArchiveFixture.h"
#include "StoreTestUtil.h"
#include "RecordingStoreUi.h"
#include "SmallFileSystem.h"
#include "TempHome.h"
#include "TestFiles.h"

#include "store/StoreSchema.h"
#include "store/StoreText.h"
#include "store/VersionCheck.h"

#include <QDir>
#include <QFile>

#include <condition_variable>
#include <mutex>

using ArchiveFixture::Layout;

TEST(VersionCheck, VersionNumbers)
{
    // The three parts weigh 100, 10 and 1, so 4.0.2 gives 402. Missing or unreadable parts count
    // as 0: 6 gives 600, x.1 gives 10. A part above 9 runs into the next place: 4.10 is 4*100 +
    // 10*10 = 500, the same as 5.0.
    const std::pair<const char *, int> cases[] = {{"4.0.2", 402}, {"4.1", 410}, {"5.0", 500}, {"5.0.2", 502},
                                                  {"5.3.0", 530}, {"5.4.0", 540}, {"4.10", 500}, {"", 0},
                                                  {"x.1", 10},    {"6", 600},     {"5.3.0beta", 530}};
    for (const auto &[text, number] : cases)
        EXPECT_EQ(VersionCheck::versionNumber(QString::fromLatin1(text)), number) << text;
}

class VersionCheckTest : public TempHomeTest
{
protected:
    // Builds an archive under a new name in the test's home and returns its path; the counter in
    // the name lets a test hold several files side by side. A failed build is reported with
    // EXPECT_TRUE because the ASSERT macros return without a value and cannot stand in a function
    // that returns a string.
    QString make(Layout layout, int documents = 6, bool changeRow = true)
    {
        const QString path = home.file(QStringLiteral("v%1.vellumrydb").arg(++m_count));
        ArchiveFixture::Options o;
        o.layout = layout;
        o.documents = documents;
        o.withChangeRow = changeRow;
        o.textChars = 300;
        QString error;
        EXPECT_TRUE(ArchiveFixture::build(path, o, &error)) << qPrintable(error);
        return path;
    }
    int m_count = 0;
};

TEST_F(VersionCheckTest, EveryOlderLayoutEndsAtTheCurrentSchema)
{
    struct Case { Layout layout; int waits; };
    // One wait window for the whole upgrade, however many of its steps ask for it.
    const Case cases[] = {{Layout::V30, 1}, {Layout::V40, 1}, {Layout::V402, 1}, {Layout::V41, 1},
                          {Layout::V50, 1}, {Layout::V502, 1}};
    for (const Case &c : cases) {
        const QString path = make(c.layout);
        RecordingStoreUi ui;
        const VersionCheck::Result r = VersionCheck::check(path, &ui);
        SCOPED_TRACE(ArchiveFixture::versionText(c.layout).toStdString());
        EXPECT_TRUE(r.usable);
        EXPECT_TRUE(r.upgraded);
        EXPECT_TRUE(r.searchRebuilt);
        EXPECT_EQ(r.converted, c.layout == Layout::V30);
        EXPECT_TRUE(ui.errors.isEmpty()) << qPrintable(ui.errors.join('\n'));
        EXPECT_EQ(ui.waitShown, c.waits);
        EXPECT_EQ(ui.waitClosed, c.waits);

        Database db;
        ASSERT_TRUE(db.open(path, Database::Mode::ReadOnly));
        EXPECT_EQ(column(db, QStringLiteral("SELECT Value FROM Config WHERE Name='DBVersion'")),
                  QStringList({QStringLiteral("5.3.0")}));
        for (const char *col : {"Tags", "ItemDate2"})
            EXPECT_TRUE(StoreSchema::hasColumn(db, QStringLiteral("Item"), QString::fromLatin1(col))) << col;
        EXPECT_TRUE(StoreSchema::hasColumn(db, QStringLiteral("DocIndex"), QStringLiteral("KeyWords")));
        EXPECT_TRUE(StoreSchema::hasIndex(db, QStringLiteral("idx_ScanItemID")));
        EXPECT_TRUE(StoreSchema::hasIndex(db, QStringLiteral("idx_DocItemID")));
        EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM Item WHERE Search IS NULL OR Search=''")).toInt(), 0);
        // The comparison needs the Layout enumerators to stand in the order of their versions.
        if (c.layout < Layout::V50) {   // later files got their keywords when filed
            EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM DocIndex WHERE KeyWords IS NULL OR KeyWords=''")).toInt(), 0);
        }
        // No text may keep any of the three leftovers. In the second pattern ESCAPE makes the
        // backslash quote the percent sign, so it looks for %C3 itself; the third has no ESCAPE,
        // so there the backslash is an ordinary character.
        EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM DocIndex WHERE OCR LIKE '%kmditem%' OR OCR LIKE '%\\%C3%' ESCAPE '\\' OR OCR LIKE '%\\U00%'")).toInt(), 0);
        // A second check finds nothing to do.
        db.close();
        // Taken after the first check has upgraded the file, so equal hashes mean that the second
        // one changed nothing.
        const QByteArray before = fileHash(path);
        RecordingStoreUi again;
        EXPECT_TRUE(VersionCheck::check(path, &again).usable);
        EXPECT_EQ(again.waitShown, 0);
        EXPECT_EQ(fileHash(path), before);
    }
}

TEST_F(VersionCheckTest, CurrentAndLaterFilesAreAcceptedUntouched)
{
    for (const Layout l : {Layout::V530, Layout::V540}) {
        const QString path = make(l);
        const QByteArray before = fileHash(path);
        RecordingStoreUi ui;
        const VersionCheck::Result r = VersionCheck::check(path, &ui);
        EXPECT_TRUE(r.usable);
        EXPECT_FALSE(r.upgraded);
        EXPECT_EQ(ui.waitShown, 0);
        EXPECT_EQ(fileHash(path), before);
    }
    const QString later = make(Layout::V540);
    {
        Database db;
        ASSERT_TRUE(db.open(later));
        // 9.1 counts as 910, beyond the layouts used here; such a file is to be accepted as it
        // stands, neither refused nor rewritten.
        ASSERT_TRUE(db.execute(QStringLiteral("UPDATE Config SET Value='9.1' WHERE Name='DBVersion'")));
    }
    const QByteArray before = fileHash(later);
    EXPECT_TRUE(VersionCheck::check(later, nullptr).usable);
    EXPECT_EQ(fileHash(later), before);
}

TEST_F(VersionCheckTest, ConversionOf30TakesTheChangeTimeOrNow)
{
    // The two files differ only in the change row: the first has a time to carry over, the second
    // has none and gets the time of the check.
    const QString with = make(Layout::V30, 2, true);
    const QString without = make(Layout::V30, 2, false);
    ASSERT_TRUE(VersionCheck::check(with, nullptr).usable);
    const qint64 before = QDateTime::currentSecsSinceEpoch();
    ASSERT_TRUE(VersionCheck::check(without, nullptr).usable);
    Database db;
    ASSERT_TRUE(db.open(with, Database::Mode::ReadOnly));
    EXPECT_EQ(configValue(db, QStringLiteral("DBLastChange")), QStringLiteral("3786912000"));
    EXPECT_TRUE(db.tableExists(QStringLiteral("Version")));   // left in the file
    ASSERT_TRUE(db.open(without, Database::Mode::ReadOnly));
    const qint64 stamp = configValue(db, QStringLiteral("DBLastChange")).toLongLong();
    // The time of the check, on the 1904 clock (local time, so allow a day).
    const qint64 unixOf1904 = QDateTime(QDate(1904, 1, 1), QTime(0, 0), Qt::UTC).toSecsSinceEpoch();
    EXPECT_NEAR(double(stamp), double(before - unixOf1904), 86400.0 + 60);
}

TEST_F(VersionCheckTest, FilesThatAreNoArchiveAreRefusedByteForByte)
{
    QStringList paths;
    const QString other = home.file(QStringLiteral("other.sqlite"));
    {
        Database db;
        ASSERT_TRUE(db.open(other, Database::Mode::ReadWriteCreate));
        // The names Config and Item alone must not make a file an archive: these tables lack its
        // columns.
        ASSERT_TRUE(db.exec(QStringLiteral("CREATE TABLE Config (Name, Value); CREATE TABLE Item (x);")));
    }
    paths << other;
    const QString text = home.file(QStringLiteral("notes.vellumrydb"));
    writeFile(text, QByteArray("Just some notes, not a database at all.\n").repeated(200));
    paths << text;
    const QString empty = home.file(QStringLiteral("empty.vellumrydb"));
    {
        QFile f(empty);
        // Opening for writing creates the file with no bytes. SQLite takes such a file for an
        // empty database and opens it without an error, so the lack of tables has to tell it
        // apart.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    paths << empty;
    const QString foreign30 = make(Layout::V30);
    {
        Database db;
        ASSERT_TRUE(db.open(foreign30));
        // The tables stay those of a 3.0 file; only the version text changes, and that is enough
        // for a refusal.
        ASSERT_TRUE(db.execute(QStringLiteral("UPDATE Version SET Item='VellumryDB V 2.9' WHERE Item LIKE 'VellumryDB V%'")));
    }
    paths << foreign30;
    for (const QString &path : paths) {
        const QByteArray before = fileHash(path);
        RecordingStoreUi ui;
        EXPECT_FALSE(VersionCheck::check(path, &ui).usable) << qPrintable(path);
        EXPECT_EQ(fileHash(path), before) << qPrintable(path);
        // A journal left beside the file would be a trace of a write that the hash of the file
        // alone does not show.
        EXPECT_FALSE(QFile::exists(path + QStringLiteral("-journal")));
        EXPECT_TRUE(ui.errors.isEmpty());
    }
    EXPECT_FALSE(VersionCheck::check(home.file(QStringLiteral("missing.vellumrydb")), nullptr).usable);
    EXPECT_FALSE(VersionCheck::check(QString(), nullptr).usable);
    EXPECT_FALSE(VersionCheck::check(home.path(), nullptr).usable);
}

TEST_F(VersionCheckTest, FailedConversionLeavesThe30File)
{
    const QString path = make(Layout::V30);
    {
        Database db;
        ASSERT_TRUE(db.open(path));
        // The last index cannot be made: a table holds its name.
        ASSERT_TRUE(db.exec(QStringLiteral("CREATE TABLE idx_DocItemID (x)")));
    }
    RecordingStoreUi ui;
    EXPECT_FALSE(VersionCheck::check(path, &ui).usable);
    ASSERT_EQ(ui.errors.size(), 1);
    EXPECT_TRUE(ui.errors[0].startsWith(StoreText::errorText() + QLatin1Char('\n')));
    EXPECT_TRUE(ui.errors[0].contains(QStringLiteral("idx_DocItemID")));
    Database db;
    ASSERT_TRUE(db.open(path, Database::Mode::ReadOnly));
    // Had the conversion kept the work done before its last index, these would be there; their
    // absence shows that it is undone as a whole.
    EXPECT_FALSE(db.tableExists(QStringLiteral("Config")));
    EXPECT_FALSE(StoreSchema::hasColumn(db, QStringLiteral("Item"), QStringLiteral("Tags")));
    EXPECT_FALSE(StoreSchema::hasIndex(db, QStringLiteral("idx_ScanItemID")));
}

TEST_F(VersionCheckTest, FailedStepKeepsTheLastCompleteVersion)
{
    const QString path = make(Layout::V50);
    {
        Database db;
        ASSERT_TRUE(db.open(path));
        // Fires only for updates that set OCR, so the text repair of 5.0.2 fails while other
        // writes to DocIndex would pass.
        ASSERT_TRUE(db.exec(QStringLiteral("CREATE TRIGGER t BEFORE UPDATE OF OCR ON DocIndex "
                                           "BEGIN SELECT RAISE(ABORT, 'disk full'); END")));
    }
    RecordingStoreUi ui;
    EXPECT_FALSE(VersionCheck::check(path, &ui).usable);
    ASSERT_EQ(ui.errors.size(), 1);
    // The failed text repair is told under its own title.
    EXPECT_EQ(ui.errors[0], QStringLiteral("Update OCRdata error:\ndisk full"));
    Database db;
    ASSERT_TRUE(db.open(path, Database::Mode::ReadOnly));
    // The version moves only together with its step's rewrite.
    EXPECT_EQ(configValue(db, QStringLiteral("DBVersion")), QStringLiteral("5.0"));
    EXPECT_GT(db.scalar(QStringLiteral("SELECT count(*) FROM DocIndex WHERE OCR LIKE ' = %'")).toInt(), 0);
}

TEST_F(VersionCheckTest, FailedRoutineOfAStepIsToldUnderItsOwnTitle)
{
    // Each case lets one routine fail through a trigger and gives the title expected in the
    // message and the version the file must keep.
    const struct
    {
        Layout layout;
        const char *trigger;
        QString title;
        QString versionAfter;
    } cases[] = {
        {Layout::V502, "CREATE TRIGGER t BEFORE UPDATE OF Search ON Item BEGIN SELECT RAISE(ABORT, 'disk full'); END",
         QStringLiteral("Update Index error:"), QStringLiteral("5.0.2")},
        {Layout::V41, "CREATE TRIGGER t BEFORE UPDATE ON DocIndex BEGIN SELECT RAISE(ABORT, 'disk full'); END",
         QStringLiteral("Update KeyWords error:"), QStringLiteral("4.1")},
    };
    for (const auto &c : cases) {
        const QString path = make(c.layout);
        {
            Database db;
            ASSERT_TRUE(db.open(path));
            ASSERT_TRUE(db.exec(QString::fromLatin1(c.trigger)));
        }
        RecordingStoreUi ui;
        EXPECT_FALSE(VersionCheck::check(path, &ui).usable);
        ASSERT_EQ(ui.errors.size(), 1);
        EXPECT_EQ(ui.errors[0], c.title + QStringLiteral("\ndisk full"));
        // Compared with each other, not with a fixed count: a window that was shown must be closed
        // after a failure as well.
        EXPECT_EQ(ui.waitShown, ui.waitClosed);
        Database db;
        ASSERT_TRUE(db.open(path, Database::Mode::ReadOnly));
        EXPECT_EQ(configValue(db, QStringLiteral("DBVersion")), c.versionAfter);
    }
}

TEST_F(VersionCheckTest, MissingVersionRowIsAddedOnce)
{
    // With no version row to go by, the check runs every step on tables that are already those of
    // 5.0.2, so the steps have to cope with columns and indexes they find in place.
    const QString path = make(Layout::V502);
    {
        Database db;
        ASSERT_TRUE(db.open(path));
        ASSERT_TRUE(db.execute(QStringLiteral("DELETE FROM Config WHERE Name='DBVersion'")));
    }
    RecordingStoreUi ui;
    EXPECT_TRUE(VersionCheck::check(path, &ui).usable);
    EXPECT_EQ(ui.waitShown, 1);   // every step ran: 4.0.2 and 5.3.0 ask for the one wait window
    Database db;
    ASSERT_TRUE(db.open(path, Database::Mode::ReadOnly));
    EXPECT_EQ(column(db, QStringLiteral("SELECT Value FROM Config WHERE Name='DBVersion'")),
              QStringList({QStringLiteral("5.3.0")}));
}

TEST_F(VersionCheckTest, FileLeftWithAHotJournalIsRecoveredAndAccepted)
{
    const QString path = make(Layout::V540, 3);
    const QString copy = home.file(QStringLiteral("crashed.vellumrydb"));
    {
        Database db;
        ASSERT_TRUE(db.open(path));
        Transaction tx(db, true);
        // Not committed when the copies below are taken, so the three items must come back on
        // recovery.
        ASSERT_TRUE(db.exec(QStringLiteral("DELETE FROM Item")));
        // Spilling lets SQLite write changed pages to the file before the commit, and the cache of
        // one page set below leaves no room to hold them back. The old pages go to the journal
        // first, so file and journal together are what recovery needs.
        ASSERT_TRUE(db.exec(QStringLiteral("PRAGMA cache_spill=1")));
        // A copy taken now is what a crash in the middle of the write leaves.
        ASSERT_TRUE(db.exec(QStringLiteral("PRAGMA cache_size=1")));
        ASSERT_TRUE(db.exec(QStringLiteral("UPDATE DocIndex SET OCR=OCR||'x'")));
        ASSERT_TRUE(QFile::copy(path, copy));
        // SQLite looks for a journal under the database's own name plus -journal, so this one has
        // to follow the name of the copy; without it the unfinished write could not be rolled
        // back.
        ASSERT_TRUE(QFile::copy(path + QStringLiteral("-journal"), copy + QStringLiteral("-journal")));
    }
    RecordingStoreUi ui;
    EXPECT_TRUE(VersionCheck::check(copy, &ui).usable);
    Database db;
    ASSERT_TRUE(db.open(copy, Database::Mode::ReadOnly));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM Item")).toInt(), 3);
}

// A file that may not be written (here on a read-only disk) is never
// written to: an older archive that holds every column the program reads
// is usable as it is, one that needs new columns is refused; nothing is
// shown, no upgrade is tried, and a current one is accepted as ever.
TEST_F(VersionCheckTest, AnArchiveThatMayNotBeWrittenIsReadAsItIsNeverUpgraded)
{
    const QString folder = home.file(QStringLiteral("readonly"));
    SmallFileSystem disk(folder, "4m");
    if (!disk.mounted())
        GTEST_SKIP() << "no file system of the test's own can be mounted here";
    struct Case
    {
        Layout layout;
        const char *version;   // written over the layout's own, when given
        bool usable;
        // An upgrade was due but could not be made; false for a file that needs none.
        bool notUpgraded;
    };
    const Case cases[] = {
        {Layout::V30, nullptr, false, true},  {Layout::V402, nullptr, false, true},
        {Layout::V50, "4.10", true, true},    {Layout::V502, nullptr, true, true},
        {Layout::V540, nullptr, true, false},
    };
    QStringList paths;
    for (const Case &c : cases) {
        // The number in the name and the place in paths both follow the order of cases, so the
        // loop below can pair paths[i] with cases[i].
        const QString path = QDir(folder).filePath(QStringLiteral("v%1.vellumrydb").arg(paths.size()));
        ArchiveFixture::Options o;
        o.layout = c.layout;
        o.documents = 4;
        o.textChars = 300;
        ASSERT_TRUE(ArchiveFixture::build(path, o));
        if (c.version) {
            Database db;
            ASSERT_TRUE(db.open(path));
            ASSERT_TRUE(db.execute(QStringLiteral("UPDATE Config SET Value=? WHERE Name='DBVersion'"),
                                   {QString::fromLatin1(c.version)}));
        }
        paths << path;
    }
    // Only now, since building the archives and editing their versions both need to write.
    ASSERT_TRUE(disk.makeReadOnly());
    for (qsizetype i = 0; i < paths.size(); ++i) {
        const Case &c = cases[i];
        SCOPED_TRACE(c.version ? c.version : ArchiveFixture::versionText(c.layout).toLatin1().constData());
        const QByteArray before = fileHash(paths[i]);
        RecordingStoreUi ui;
        const VersionCheck::Result r = VersionCheck::check(paths[i], &ui);
        EXPECT_EQ(r.usable, c.usable);
        EXPECT_EQ(r.notUpgraded, c.notUpgraded);
        EXPECT_FALSE(r.upgraded);
        EXPECT_FALSE(r.stepFailed);
        EXPECT_TRUE(ui.errors.isEmpty()) << qPrintable(ui.errors.join('\n'));
        EXPECT_EQ(ui.waitShown, 0);
        EXPECT_EQ(fileHash(paths[i]), before);
    }
}

// An upgrade has the wait window from its first step on (here 5.0.2, a
// long pass over every text that is not one of the search-text steps), and
// the calling thread is asked to wait through it while one step holds the
// check: the first step is held at its start here until the wait window
// has been shown and the caller's wait has begun. A caller whose wait answers false
// (no window) waits for the end itself.
TEST_F(VersionCheckTest, ALongStepShowsTheWaitWindowAndTheCallerWaitsThroughIt)
{
    // Notes the two calls the held step waits for. The mutex is needed because that step stands on
    // another thread than the caller in waitUpgrade. The step tests the flags and not just the
    // signal, so a call made before it begins to wait is not missed.
    class WatchingUi : public RecordingStoreUi
    {
    public:
        void showUpgradeWait() override
        {
            RecordingStoreUi::showUpgradeWait();
            std::lock_guard lock(mutex);
            shown = true;
            changed.notify_all();
        }
        bool waitUpgrade(const QFuture<void> &upgrade) override
        {
            std::lock_guard lock(mutex);
            // Held by the step below until this wait has begun.
            waitedWhileRunning = !upgrade.isFinished();
            changed.notify_all();
            return false;
        }
        std::mutex mutex;
        std::condition_variable changed;
        bool shown = false;
        bool waitedWhileRunning = false;
    };
    const QString path = make(Layout::V50);
    WatchingUi ui;
    QStringList stepsRun;
    bool released = false;
    // The hook runs inside check and uses the test's locals by reference. stepsRun needs no lock,
    // as the test reads it only after check has returned.
    VersionCheck::stepStarting = [&](int step) {
        stepsRun << QString::number(step);
        if (step != 502)
            return;
        std::unique_lock lock(ui.mutex);
        // wait_for gives up the mutex while it waits, so the ui calls can take it and set their
        // flags. It returns the condition's last value: after 60 seconds without both calls the
        // test fails instead of hanging.
        released = ui.changed.wait_for(lock, std::chrono::seconds(60),
                                       [&] { return ui.shown && ui.waitedWhileRunning; });
    };
    const VersionCheck::Result r = VersionCheck::check(path, &ui);
    // The hook is static and outlives the test; left set, it would refer to locals that are gone
    // when a later check runs.
    VersionCheck::stepStarting = nullptr;
    EXPECT_TRUE(released) << "no wait window, or no wait, while the first step was held at its start";
    // From 5.0, which counts as 500, the steps with higher numbers run in rising order.
    EXPECT_EQ(stepsRun, QStringList({QStringLiteral("502"), QStringLiteral("530")}));
    EXPECT_TRUE(r.usable);
    EXPECT_TRUE(ui.errors.isEmpty()) << qPrintable(ui.errors.join('\n'));
    // One window for the whole upgrade: 5.3.0 asks for the one shown.
    EXPECT_EQ(ui.waitShown, 1);
    EXPECT_EQ(ui.waitClosed, 1);
    Database db;
    ASSERT_TRUE(db.open(path, Database::Mode::ReadOnly));
    EXPECT_EQ(configValue(db, QStringLiteral("DBVersion")), QStringLiteral("5.3.0"));
}
