/*
 * Runs the archive copy, rename and restore functions on real files in a temporary home folder and
 * checks the bytes and names they leave behind. A restore takes two calls: prepareRestore checks
 * the chosen backup and returns the path of a prepared copy, then swapIn puts that copy under the
 * live name and keeps the replaced file as .old. Until swapIn runs, the live file must stay
 * untouched. Failures are judged by the folder's contents as well as by the result, because a
 * stray temporary file is a failure too.
 */
#include "ArchiveFixture.h"
#include "StoreTestUtil.h"
#include "RecordingStoreUi.h"
#include "SmallFileSystem.h"
#include "TempHome.h"
#include "TestFiles.h"

#include "store/ArchiveFiles.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <cerrno>
#include <cstring>

namespace {
// Hidden files are included because temporary copies have names starting with a dot; without
// QDir::Hidden a leftover would go unseen. Subfolders are left out, and sorting by name lets
// callers compare with a fixed list.
QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}
} // namespace

TEST_F(TempHomeTest, CopyReplacesTheTargetOnlyWhenComplete)
{
    const QString src = home.file(QStringLiteral("a.vellumrydb")), dst = home.file(QStringLiteral("b.vellumrydb"));
    // 3 << 20 is 3145728 bytes, far longer than the old target, so a partial copy could not pass
    // the comparison below.
    writeFile(src, QByteArray(3 << 20, 'n'));
    writeFile(dst, "old backup");
    ArchiveFiles::CopyResult r = ArchiveFiles::copyFile(src, dst);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(readFile(dst), QByteArray(3 << 20, 'n'));

    // A copy that fails (missing source, missing folder) leaves no trace and the old target whole.
    writeFile(dst, "old backup");
    r = ArchiveFiles::copyFile(home.file(QStringLiteral("missing")), dst);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.code, 0);
    EXPECT_EQ(readFile(dst), QByteArray("old backup"));
    r = ArchiveFiles::copyFile(src, home.file(QStringLiteral("nofolder/x.vellumrydb")));
    EXPECT_FALSE(r.ok);
    // The exact list matters: a temporary file left by either failed copy would show up as a third
    // name.
    EXPECT_EQ(entries(home.path()), QStringList({QStringLiteral("a.vellumrydb"), QStringLiteral("b.vellumrydb")}));
}

TEST_F(TempHomeTest, EmptyBaseNamesAreRecovered)
{
    const QString first = home.file(QStringLiteral(".vellumrydb"));
    writeFile(first, "1");
    EXPECT_EQ(ArchiveFiles::recoverEmptyName(first), home.file(QStringLiteral("Recovery.vellumrydb")));
    // A base name of blanks counts as empty too. Recovery.vellumrydb is taken by the first file,
    // so this one gets four digits in brackets, and the first must keep its content.
    const QString second = home.file(QStringLiteral("  .vellumrydb"));
    writeFile(second, "2");
    const QString renamed = ArchiveFiles::recoverEmptyName(second);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("/Recovery \\(\\d{4}\\)\\.vellumrydb$")).match(renamed).hasMatch())
        << qPrintable(renamed);
    EXPECT_EQ(readFile(renamed), QByteArray("2"));
    EXPECT_EQ(readFile(home.file(QStringLiteral("Recovery.vellumrydb"))), QByteArray("1"));
    // A name with a real base comes back unchanged. No such file was written here, so the answer
    // depends on the name alone.
    const QString normal = home.file(QStringLiteral("Home.vellumrydb"));
    EXPECT_EQ(ArchiveFiles::recoverEmptyName(normal), normal);
}

// A backup onto a full disk: the system's error number and its words, the
// previous backup whole, no temporary file left.
TEST_F(TempHomeTest, CopyOntoAFullDiskKeepsTheOldTarget)
{
    const QString folder = home.file(QStringLiteral("small"));
    // The old backup of a few bytes fits into 256k, but the source of 1 << 20 bytes (1048576) is
    // four times the size of the disk, so the copy must run out of space on its way.
    SmallFileSystem disk(folder, "256k");
    if (!disk.mounted())
        GTEST_SKIP() << "no small file system may be mounted here";
    const QString src = home.file(QStringLiteral("a.vellumrydb"));
    const QString dst = folder + QStringLiteral("/backup.vellumrydb");
    writeFile(src, QByteArray(1 << 20, 'n'));
    writeFile(dst, "old backup");
    const ArchiveFiles::CopyResult r = ArchiveFiles::copyFile(src, dst);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.code, ENOSPC);
    EXPECT_EQ(r.message, QString::fromLocal8Bit(std::strerror(ENOSPC)));
    EXPECT_EQ(readFile(dst), QByteArray("old backup"));
    EXPECT_EQ(entries(folder), QStringList{QStringLiteral("backup.vellumrydb")});
}

TEST_F(TempHomeTest, RestoreChecksACopyAndKeepsTheReplacedFile)
{
    const QString live = home.file(QStringLiteral("VellumryDB.vellumrydb"));
    const QString backup = home.file(QStringLiteral("backup.vellumrydb"));
    ArchiveFixture::Options o;
    o.documents = 3;
    ASSERT_TRUE(ArchiveFixture::build(live, o));
    // The options are reused, so the backup also has 3 documents; the other layout and seed tell
    // it apart from the live archive.
    o.layout = ArchiveFixture::Layout::V41;
    o.seed = 7;
    ASSERT_TRUE(ArchiveFixture::build(backup, o));
    // Both contents are taken before the restore, since the live file is replaced later and its
    // old bytes must turn up in the kept file.
    const QByteArray liveBytes = readFile(live), backupBytes = readFile(backup);

    RecordingStoreUi ui;
    ArchiveFiles::PreparedRestore p = ArchiveFiles::prepareRestore(backup, live, &ui);
    ASSERT_TRUE(p.ok);
    EXPECT_EQ(readFile(backup), backupBytes);   // the chosen backup itself is only read
    EXPECT_EQ(readFile(live), liveBytes);
    // Starts at -1 so that the 0 expected below proves swapIn set it.
    int code = -1;
    ASSERT_TRUE(ArchiveFiles::swapIn(p.tempPath, live, &code));
    EXPECT_EQ(code, 0);
    // The kept name is the live name with its suffix replaced: VellumryDB.vellumrydb becomes
    // VellumryDB.old.
    EXPECT_EQ(readFile(home.file(QStringLiteral("VellumryDB.old"))), liveBytes);
    Database db;
    ASSERT_TRUE(db.open(live, Database::Mode::ReadOnly));
    EXPECT_EQ(configValue(db, QStringLiteral("DBVersion")), QStringLiteral("5.3.0"));
    db.close();

    // A refused file: nothing changes, no temporary file stays.
    const QString junk = home.file(QStringLiteral("junk.vellumrydb"));
    writeFile(junk, "junk");
    // The live file now holds the restored archive, so the refusals below are compared with these
    // bytes and not with liveBytes.
    const QByteArray now = readFile(live);
    p = ArchiveFiles::prepareRestore(junk, live, &ui);
    EXPECT_FALSE(p.ok);
    EXPECT_TRUE(p.notArchive);
    EXPECT_EQ(readFile(live), now);
    // A damaged archive (pages overwritten in the middle): refused as well.
    const QString damaged = home.file(QStringLiteral("damaged.vellumrydb"));
    ASSERT_TRUE(QFile::copy(backup, damaged));
    {
        // The inner scope closes the file, so the damage is written out before prepareRestore
        // reads it.
        QFile f(damaged);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // Keeps the damage inside the file. With more than 40000 bytes the write starts at 20000
        // or later and its 16384 bytes end before the file does, so neither the start of the
        // archive nor its size changes.
        ASSERT_GT(f.size(), 40000);
        f.seek(f.size() / 2);
        f.write(QByteArray(16384, '\xA5'));
    }
    p = ArchiveFiles::prepareRestore(damaged, live, &ui);
    EXPECT_FALSE(p.ok);
    EXPECT_TRUE(p.notArchive);
    EXPECT_EQ(readFile(live), now);
    // Covers the accepted restore as well as the two refused ones: swapIn has to move the prepared
    // copy away, and a refusal has to remove its own.
    for (const QString &name : entries(home.path()))
        EXPECT_FALSE(name.contains(QStringLiteral("restore"))) << qPrintable(name);
}

// A crash between the steps of the swap must still find an archive under
// the live name: at the moment between them, the live file is whole.
TEST_F(TempHomeTest, SwapKeepsAnArchiveUnderTheLiveNameAtEveryStep)
{
    const QString live = home.file(QStringLiteral("VellumryDB.vellumrydb"));
    const QString kept = home.file(QStringLiteral("VellumryDB.old"));
    const QString temp = home.file(QStringLiteral(".VellumryDB.vellumrydb.restore-1"));
    writeFile(live, "live");
    // A kept copy from an earlier restore is already there, so the swap must replace it and not
    // fail on the taken name.
    writeFile(kept, "older kept copy");
    writeFile(temp, "restored");
    QByteArray midway;
    // swapIn calls this hook between its steps. If the live file were moved aside first, midway
    // would not read "live".
    ArchiveFiles::swapStep = [&]() { midway = readFile(live); };
    int code = -1;
    EXPECT_TRUE(ArchiveFiles::swapIn(temp, live, &code));
    // The hook outlives this test but refers to its local variables, so it must be cleared before
    // they go out of scope.
    ArchiveFiles::swapStep = nullptr;
    EXPECT_EQ(midway, QByteArray("live"));
    EXPECT_EQ(readFile(live), QByteArray("restored"));
    EXPECT_EQ(readFile(kept), QByteArray("live"));
    EXPECT_FALSE(QFileInfo::exists(temp));

    // The prepared copy vanished: the live file stays, and no kept copy
    // shares its blocks.
    EXPECT_FALSE(ArchiveFiles::swapIn(temp, live, &code));
    EXPECT_EQ(code, ENOENT);
    EXPECT_EQ(readFile(live), QByteArray("restored"));
    EXPECT_FALSE(QFileInfo::exists(kept));
}

// What a copy or restore killed on its way left (archive-sized hidden
// copies) goes with the next copy or restore of the same file; other
// hidden files stay.
TEST_F(TempHomeTest, LeftoversOfAKilledCopyOrRestoreGoWithTheNext)
{
    const QString live = home.file(QStringLiteral("VellumryDB.vellumrydb"));
    const QString backup = home.file(QStringLiteral("backup.vellumrydb"));
    ArchiveFixture::Options o;
    o.documents = 2;
    ASSERT_TRUE(ArchiveFixture::build(live, o));
    o.seed = 4;
    ASSERT_TRUE(ArchiveFixture::build(backup, o));
    // A copy's temporary name is a dot, the target's name, then .part- and six characters. When
    // the target is itself a restore's hidden copy, the name therefore starts with two dots, as in
    // the third entry. The second is the journal of a restore copy.
    const QStringList left = {QStringLiteral(".VellumryDB.vellumrydb.restore-a1B2c3"),
                              QStringLiteral(".VellumryDB.vellumrydb.restore-a1B2c3-journal"),
                              QStringLiteral("..VellumryDB.vellumrydb.restore-a1B2c3.part-x9Y8z7"),
                              QStringLiteral(".backup.vellumrydb.part-x9Y8z7")};
    for (const QString &name : left)
        writeFile(home.file(name), "left by a kill");
    // Has the same pattern but belongs to a target that is neither copied nor restored here, so it
    // must survive.
    writeFile(home.file(QStringLiteral(".other.vellumrydb.part-x9Y8z7")), "someone else's");

    RecordingStoreUi ui;
    const ArchiveFiles::PreparedRestore p = ArchiveFiles::prepareRestore(backup, live, &ui);
    ASSERT_TRUE(p.ok);
    int code = 0;
    ASSERT_TRUE(ArchiveFiles::swapIn(p.tempPath, live, &code));
    // Writes onto backup.vellumrydb, the target that the .part- leftover with that name belongs
    // to.
    ASSERT_TRUE(ArchiveFiles::copyFile(live, backup).ok);
    // The listing is taken after all three calls, so it does not tell which of them removed which
    // leftover. Sorting is case-sensitive, which puts "V" before "b".
    EXPECT_EQ(entries(home.path()),
              QStringList({QStringLiteral(".other.vellumrydb.part-x9Y8z7"), QStringLiteral("VellumryDB.old"),
                           QStringLiteral("VellumryDB.vellumrydb"), QStringLiteral("backup.vellumrydb")}));
}

TEST_F(TempHomeTest, RestoreWithoutAnOpenArchiveTakesAFreeName)
{
    // The folder holds a refused default file and the journal of "Family".
    const QString folder = home.file(QStringLiteral("db"));
    ASSERT_TRUE(QDir().mkpath(folder));
    writeFile(QDir(folder).filePath(QStringLiteral("VellumryDB.vellumrydb")), "refused");
    writeFile(QDir(folder).filePath(QStringLiteral("Family.vellumrydb-journal")), "journal");
    // The chosen file's base name is kept and its suffix becomes .vellumrydb, whatever it was:
    // copy.db gives copy.vellumrydb. When both that name and the default are taken, a number is
    // added: Family gives "Family (2)". A name starting with a dot is not kept and falls back to
    // the default, here numbered because the refused file holds it.
    const struct
    {
        const char *chosen;
        const char *target;
    } cases[] = {
        {"Household 2024.vellumrydb", "Household 2024.vellumrydb"},
        {"copy.VellumryDB", "copy.vellumrydb"},
        {"copy.db", "copy.vellumrydb"},
        {"VellumryDB.vellumrydb", "VellumryDB (2).vellumrydb"},   // its name and the default are taken
        {"Family.vellumrydb", "Family (2).vellumrydb"},           // a journal takes the name as well
        {".hidden.vellumrydb", "VellumryDB (2).vellumrydb"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ArchiveFiles::restoreTargetIn(folder, QStringLiteral("/backups/") + QString::fromLatin1(c.chosen)),
                  QDir(folder).filePath(QString::fromLatin1(c.target)))
            << c.chosen;
    // The default name, when it is free.
    QFile::remove(QDir(folder).filePath(QStringLiteral("VellumryDB.vellumrydb")));
    EXPECT_EQ(ArchiveFiles::restoreTargetIn(folder, QStringLiteral("/backups/.vellumrydb")),
              QDir(folder).filePath(QStringLiteral("VellumryDB.vellumrydb")));
    // Choosing a target creates nothing: after all the calls the folder holds just the journal.
    EXPECT_EQ(entries(folder), QStringList({QStringLiteral("Family.vellumrydb-journal")}));
}
