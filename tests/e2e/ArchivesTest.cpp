// Several archives: a second archive made and renamed from the database
// button's menu, the first opened again from the same menu and a document
// copied into the second through the list's menu; the sqlite3 shell then
// reads both files.

#include "ArchiveFixture.h"
#include "E2eProgram.h"
#include "QStringPrinter.h"
#include "TempHome.h"
#include "platform/AppFolders.h"
#include "platform/Database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// Opens the database button's menu and chooses an entry of it.
void chooseFromDatabaseMenu(E2eProgram &program, const QString &entry)
{
    ASSERT_EQ(program.ask(QStringLiteral("press ButtonDBOption")), QStringLiteral("ok"));
    const QString menu =
        program.waitFor(QStringLiteral("popup"), [](const QString &v) { return !v.isEmpty(); }, 5000);
    ASSERT_TRUE(menu.split(QLatin1Char('|')).contains(entry)) << menu.toStdString();
    ASSERT_EQ(program.ask(QStringLiteral("popupchoose ") + entry), QStringLiteral("ok"));
}

// Names the archive in the open New/Rename window and confirms it; with a
// picture name, a picture of the window once named.
void nameArchive(E2eProgram &program, const QString &name, const QString &picture = QString())
{
    const QString dialog =
        program.waitFor(QStringLiteral("dialog"), [](const QString &v) { return !v.isEmpty(); }, 5000);
    ASSERT_FALSE(dialog.isEmpty()) << "no window to name the archive";
    ASSERT_EQ(program.ask(QStringLiteral("retype FieldName ") + name), QStringLiteral("ok"));
    ASSERT_EQ(program.ask(QStringLiteral("text FieldName")), QStringLiteral("ok ") + name)
        << program.value(QStringLiteral("dialog")).toStdString();
    if (!picture.isEmpty())
        program.ask(QStringLiteral("grabtop ") + QDir(E2eProgram::shotFolder()).filePath(picture + QStringLiteral(".png")));
    ASSERT_EQ(program.ask(QStringLiteral("answer OK")), QStringLiteral("ok"));
    EXPECT_EQ(program.waitFor(QStringLiteral("dialog"), [](const QString &v) { return v.isEmpty(); }, 5000), QString())
        << name.toStdString();
}

} // namespace

TEST(ArchivesTest, SecondArchiveMadeRenamedAndFilledByCopy)
{
    TempHome home;
    const QDir folder(AppFolders::dbPath());
    QString error;
    const QString first = buildLastOpenArchive(8, 100, &error);
    ASSERT_FALSE(first.isEmpty()) << error.toStdString();
    const QStringList firstBefore = sqlite(first, QStringLiteral("SELECT Name, Amount FROM Item ORDER BY ID"));

    E2eProgram program;
    program.setEnv(QStringLiteral("LANG"), QStringLiteral("en_GB.UTF-8"));
    ASSERT_TRUE(program.start()) << program.errors().toStdString();
    ASSERT_TRUE(program.showsArchive(QStringLiteral("VellumryDB")))
        << program.errors().toStdString();
    const QString live = sqlite(first, QStringLiteral("SELECT count(*) FROM Item WHERE NOT ToDel")).value(0);
    ASSERT_EQ(program.waitFor(QStringLiteral("rows"), [&](const QString &v) { return v == live; }, 10000), live);

    // A new archive, opened at once and empty.
    chooseFromDatabaseMenu(program, QStringLiteral("Create a New Database..."));
    nameArchive(program, QStringLiteral("Second"), QStringLiteral("50-new-archive"));
    EXPECT_TRUE(program.showsArchive(QStringLiteral("Second"), 10000));
    const QString second = folder.filePath(QStringLiteral("Second.vellumrydb"));
    ASSERT_TRUE(QFileInfo::exists(second));
    EXPECT_EQ(sqlite(second, QStringLiteral("SELECT count(*) FROM Item")), QStringList{QStringLiteral("0")});
    EXPECT_EQ(program.waitFor(QStringLiteral("rows"), [](const QString &v) { return v == QLatin1String("0"); }, 5000),
              QStringLiteral("0"));

    // Renamed: the file moves, the window follows, nothing else changes.
    chooseFromDatabaseMenu(program, QStringLiteral("Rename Current Database"));
    nameArchive(program, QStringLiteral("Accounts 2024"));
    EXPECT_TRUE(program.showsArchive(QStringLiteral("Accounts 2024"), 10000));
    const QString renamed = folder.filePath(QStringLiteral("Accounts 2024.vellumrydb"));
    EXPECT_FALSE(QFileInfo::exists(second)) << program.value(QStringLiteral("title")).toStdString() << " | "
                                            << folder.entryList(QDir::Files).join(QLatin1Char(',')).toStdString();
    ASSERT_TRUE(QFileInfo::exists(renamed));
    EXPECT_EQ(sqlite(renamed, QStringLiteral("PRAGMA integrity_check")), QStringList{QStringLiteral("ok")});

    // Back to the first archive from the same menu.
    chooseFromDatabaseMenu(program, QStringLiteral("VellumryDB"));
    EXPECT_TRUE(program.showsArchive(QStringLiteral("VellumryDB"), 10000));
    ASSERT_EQ(program.waitFor(QStringLiteral("rows"), [&](const QString &v) { return v == live; }, 10000), live);

    // A document copied into the renamed archive through the list's menu.
    ASSERT_EQ(program.ask(QStringLiteral("clickrow 0")), QStringLiteral("ok"));
    const QString id0 = program.value(QStringLiteral("cell 0 20"));
    const QString name0 = sqlite(first, QStringLiteral("SELECT Name FROM Item WHERE ID = %1").arg(id0.toLongLong())).value(0);
    ASSERT_FALSE(name0.isEmpty()) << id0.toStdString();
    ASSERT_EQ(program.ask(QStringLiteral("rclickrow 0")), QStringLiteral("ok"));
    const QString rowMenu =
        program.waitFor(QStringLiteral("popup"), [](const QString &v) { return !v.isEmpty(); }, 5000);
    ASSERT_EQ(program.ask(QStringLiteral("popupchoose Add the selected items to")), QStringLiteral("ok"))
        << rowMenu.toStdString();
    const QString targets = program.waitFor(
        QStringLiteral("popup"), [](const QString &v) { return v.contains(QLatin1String("Accounts 2024")); }, 5000);
    ASSERT_TRUE(targets.contains(QLatin1String("Accounts 2024"))) << targets.toStdString();
    ASSERT_EQ(program.ask(QStringLiteral("popupchoose Accounts 2024")), QStringLiteral("ok"));
    const QString report =
        program.waitFor(QStringLiteral("dialog"), [](const QString &v) { return !v.isEmpty(); }, 10000);
    program.ask(QStringLiteral("grabtop ") + QDir(E2eProgram::shotFolder()).filePath(QStringLiteral("51-copied.png")));
    EXPECT_TRUE(report.contains(QLatin1String("Accounts 2024"))) << report.toStdString();
    EXPECT_EQ(program.ask(QStringLiteral("answer default")), QStringLiteral("ok"));
    program.waitFor(QStringLiteral("dialog"), [](const QString &v) { return v.isEmpty(); }, 5000);

    EXPECT_EQ(sqlite(renamed, QStringLiteral("SELECT count(*) FROM Item")), QStringList{QStringLiteral("1")});
    EXPECT_EQ(sqlite(renamed, QStringLiteral("SELECT count(*) FROM Item WHERE Name = '%1'")
                                  .arg(QString(name0).replace(QLatin1Char('\''), QStringLiteral("''")))),
              QStringList{QStringLiteral("1")})
        << name0.toStdString();
    // The first archive is untouched by the copy.
    EXPECT_EQ(sqlite(first, QStringLiteral("SELECT Name, Amount FROM Item ORDER BY ID")), firstBefore);

    EXPECT_TRUE(program.quit()) << program.errors().toStdString();
}

TEST(ArchivesTest, SearchNamesOtherArchivesWithHitsAndOpensThem)
{
    TempHome home;
    const QDir folder(AppFolders::dbPath());
    QString error;
    const QString first = buildLastOpenArchive(6, 100, &error);
    ASSERT_FALSE(first.isEmpty()) << error.toStdString();
    // Two more archives: one holding the word searched for, one without it.
    const QString withWord = folder.filePath(QStringLiteral("Old Papers.vellumrydb"));
    const QString without = folder.filePath(QStringLiteral("Empty Shelf.vellumrydb"));
    ASSERT_TRUE(QFile::copy(first, withWord));
    ASSERT_TRUE(QFile::copy(first, without));
    {
        Database db;
        ASSERT_TRUE(db.open(withWord, Database::Mode::ReadWrite));
        // The search text follows the name, as when the program saves it.
        ASSERT_TRUE(db.execute(QStringLiteral("UPDATE Item SET Name = ?, Search = Search || ' quokkaworks ltd' WHERE ID = "
                                              "(SELECT min(ID) FROM Item WHERE NOT ToDel)"),
                               {QStringLiteral("Quokkaworks Ltd")}));
        ASSERT_EQ(db.changes(), 1);
    }

    E2eProgram program;
    program.setEnv(QStringLiteral("LANG"), QStringLiteral("en_GB.UTF-8"));
    ASSERT_TRUE(program.start()) << program.errors().toStdString();
    ASSERT_TRUE(program.showsArchive(QStringLiteral("VellumryDB")))
        << program.errors().toStdString();
    const QString live = sqlite(first, QStringLiteral("SELECT count(*) FROM Item WHERE NOT ToDel")).value(0);
    ASSERT_EQ(program.waitFor(QStringLiteral("rows"), [&](const QString &v) { return v == live; }, 10000), live);

    // Not in the open archive: an empty list, and the search's menu names
    // the one other archive that has it.
    ASSERT_EQ(program.ask(QStringLiteral("keys KtSearchField1 Quokkaworks")), QStringLiteral("ok"));
    EXPECT_EQ(program.waitFor(QStringLiteral("rows"), [](const QString &v) { return v == QLatin1String("0"); }, 5000),
              QStringLiteral("0"));
    ASSERT_EQ(program.ask(QStringLiteral("press CanvasSearch")), QStringLiteral("ok"));
    const QString menu =
        program.waitFor(QStringLiteral("popup"), [](const QString &v) { return !v.isEmpty(); }, 5000);
    ASSERT_EQ(program.ask(QStringLiteral("popupchoose Also found in")), QStringLiteral("ok")) << menu.toStdString();
    const QString others = program.waitFor(
        QStringLiteral("popup"), [&](const QString &v) { return !v.isEmpty() && v != menu; }, 5000);
    EXPECT_EQ(others, QStringLiteral("Old Papers"));
    program.ask(QStringLiteral("grabtop ") + QDir(E2eProgram::shotFolder()).filePath(QStringLiteral("52-found-in.png")));

    // Chosen, that archive opens with the hit listed.
    ASSERT_EQ(program.ask(QStringLiteral("popupchoose Old Papers")), QStringLiteral("ok"));
    EXPECT_TRUE(program.showsArchive(QStringLiteral("Old Papers"), 10000));
    EXPECT_EQ(program.waitFor(QStringLiteral("rows"), [](const QString &v) { return v == QLatin1String("1"); }, 5000),
              QStringLiteral("1"));
    EXPECT_EQ(program.value(QStringLiteral("cell 0 1")), QStringLiteral("Quokkaworks Ltd"));
    // The counter beside the page arrows speaks of the hit's own stored
    // pages, not of the documents listed; the next arrow turns the page.
    const QString hitPages = sqlite(withWord, QStringLiteral("SELECT count(*) FROM Scan WHERE ItemID = "
                                                             "(SELECT ID FROM Item WHERE Name = 'Quokkaworks Ltd')"))
                                 .value(0);
    ASSERT_EQ(hitPages, QStringLiteral("2")) << "the fixture's hit has two pages";
    EXPECT_EQ(program.value(QStringLiteral("text TextPage")), QStringLiteral("Document 1/2"));
    ASSERT_EQ(program.ask(QStringLiteral("click BouttonNext")), QStringLiteral("ok"));
    EXPECT_EQ(program.value(QStringLiteral("text TextPage")), QStringLiteral("Document 2/2"));
    program.shot(QStringLiteral("53-opened-other"));

    EXPECT_TRUE(program.quit()) << program.errors().toStdString();
}

namespace {

// The columns the synchronisation compares and copies, in a fixed order.
const QString kItemColumns = QStringLiteral(
    "ID, Typ, SaveDate, Name, Info, Category, ItemDate, Amount, Currency, Warranty, WarrantyTime, WRDate, "
    "ContractTyp, ContractDate, ToDel, Detail, Search, Tags, ItemDate2");

QStringList items(const QString &archive, const QString &where = QStringLiteral("1"))
{
    return sqlite(archive, QStringLiteral("SELECT %1 FROM Item WHERE %2 ORDER BY ID").arg(kItemColumns, where));
}

QStringList pages(const QString &archive)
{
    return sqlite(archive, QStringLiteral("SELECT rowid, ItemID, Page, Typ, FileName, length(Preview), length(Image), "
                                          "hex(substr(Image, 1, 16)) FROM Scan ORDER BY rowid"));
}

QStringList texts(const QString &archive)
{
    return sqlite(archive, QStringLiteral("SELECT rowid, ItemID, OCR, KeyWords FROM DocIndex ORDER BY rowid"));
}

QString stamp(const QString &archive)
{
    return sqlite(archive, QStringLiteral("SELECT Value FROM Config WHERE Name = 'DBLastChange'")).value(0);
}

// The whole content of an archive that a run may touch.
QStringList content(const QString &archive)
{
    return items(archive) + pages(archive) + texts(archive)
        + sqlite(archive, QStringLiteral("SELECT * FROM Book ORDER BY ID"))
        + sqlite(archive, QStringLiteral("SELECT * FROM Config ORDER BY rowid"));
}

// Chooses the File menu's synchronise entry and the other archive in its
// file dialog, as a user types a path there; the synchronisation window's
// explanation, or a text naming what went wrong.
QString openSync(E2eProgram &program, const QString &other)
{
    const QString opened = program.ask(QStringLiteral("menu Synchronize..."));
    if (opened != QLatin1String("ok"))
        return QStringLiteral("no synchronise entry: ") + opened;
    if (!program.waitFor(QStringLiteral("windows"), [](const QString &v) { return v.contains(QLatin1String("QFileDialog")); },
                         5000)
             .contains(QLatin1String("QFileDialog")))
        return QStringLiteral("no file dialog");
    if (program.ask(QStringLiteral("retype fileNameEdit ") + other) != QLatin1String("ok")
        || program.ask(QStringLiteral("key fileNameEdit Return")) != QLatin1String("ok"))
        return QStringLiteral("file not typed");
    // The window, or a message instead of it.
    const QString shown = program.waitFor(QStringLiteral("dialog"), [](const QString &v) { return !v.isEmpty(); }, 10000);
    if (!program.value(QStringLiteral("windows")).contains(QLatin1String("|WinSync|")))
        return QStringLiteral("no synchronisation window: ") + shown;
    return program.value(QStringLiteral("text LabelInfo"));
}

// Runs the mirroring with the window's button and waits for its outcome; the
// explanation shown then.
QString synchronise(E2eProgram &program)
{
    if (program.ask(QStringLiteral("press ButtonSync")) != QLatin1String("ok"))
        return QStringLiteral("no synchronise button");
    return program.waitFor(
        QStringLiteral("text ButtonSync"), [](const QString &v) { return v == QLatin1String("OK"); }, 20000)
               == QLatin1String("OK")
        ? program.value(QStringLiteral("text LabelInfo"))
        : QStringLiteral("the mirroring did not end: ") + program.value(QStringLiteral("text LabelInfo"));
}

// "OK" closes the window.
bool closeSync(E2eProgram &program)
{
    return program.ask(QStringLiteral("press ButtonSync")) == QLatin1String("ok")
        && !program.waitFor(QStringLiteral("windows"), [](const QString &v) { return !v.contains(QLatin1String("|WinSync|")); },
                            5000)
                .contains(QLatin1String("|WinSync|"));
}

const QString kSelectedToLocal = QStringLiteral("The data of the selected database (on the right) will be copied to the local");
const QString kLocalToSelected = QStringLiteral("The data of the local database (currently used by Vellumry) will be copied");
const QString kDone = QStringLiteral("The data have been synchronized successfully.");

} // namespace

// Two archives with different documents synchronised one way, then the
// other, through the File menu's command and its window; sqlite3 then finds
// in each what the mirroring rules say: the destination follows the source
// by key (changes, new documents, pages and texts, books, the change stamp),
// deletes what the source lacks only when asked to, and keeps a text that
// differs only in letter case.
TEST(ArchivesTest, SynchronisedBothWaysEachFollowsTheOther)
{
    TempHome home;
    const QDir folder(AppFolders::dbPath());
    QString error;
    const QString local = buildLastOpenArchive(30, 100, &error);
    ASSERT_FALSE(local.isEmpty()) << error.toStdString();
    const ArchiveFixture::Options options; // the fixture's defaults, its change stamp among them

    // The branch office's archive: once a copy, since then one document
    // renamed, one deleted, one added (with its page and text), a book
    // added, and changed an hour after the local one.
    const QString branch = QDir(home.path()).filePath(QStringLiteral("Branch office.vellumrydb"));
    ASSERT_TRUE(QFile::copy(local, branch));
    const QStringList ids = sqlite(local, QStringLiteral("SELECT ID FROM Item WHERE NOT ToDel ORDER BY ID"));
    ASSERT_GE(ids.size(), 10);
    const qint64 renamed = ids[2].toLongLong(), deleted = ids[3].toLongLong(), model = ids[4].toLongLong();
    const qint64 added = 5000;
    const qint64 branchStamp = options.changeStamp + 3600;
    {
        Database db;
        ASSERT_TRUE(db.open(branch, Database::Mode::ReadWrite));
        ASSERT_TRUE(db.execute(QStringLiteral("UPDATE Item SET Name = ?, Amount = 1234.5 WHERE ID = ?"),
                               {QStringLiteral("Renamed in the branch"), renamed}));
        for (const char *table : {"Scan", "DocIndex"})
            ASSERT_TRUE(db.execute(QStringLiteral("DELETE FROM %1 WHERE ItemID = ?").arg(QLatin1String(table)), {deleted}));
        ASSERT_TRUE(db.execute(QStringLiteral("DELETE FROM Item WHERE ID = ?"), {deleted}));
        ASSERT_TRUE(db.execute(QStringLiteral("INSERT INTO Item (%1) SELECT ?, Typ, SaveDate, 'Only in the branch', Info, "
                                              "Category, ItemDate, Amount, Currency, Warranty, WarrantyTime, WRDate, "
                                              "ContractTyp, ContractDate, ToDel, Detail, Search, Tags, ItemDate2 "
                                              "FROM Item WHERE ID = ?")
                                   .arg(kItemColumns),
                               {added, model}));
        ASSERT_TRUE(db.execute(QStringLiteral("INSERT INTO Scan (ItemID, Page, Preview, Image, Typ, FileName) "
                                              "SELECT ?, Page, Preview, Image, Typ, FileName FROM Scan WHERE ItemID = ?"),
                               {added, model}));
        ASSERT_TRUE(db.execute(QStringLiteral("INSERT INTO DocIndex (ItemID, OCR, KeyWords) "
                                              "SELECT ?, OCR || ' branchword', KeyWords FROM DocIndex WHERE ItemID = ?"),
                               {added, model}));
        ASSERT_TRUE(db.execute(QStringLiteral("INSERT INTO Book (ID, Name, Typ, Option, Total) "
                                              "VALUES ((SELECT max(ID) + 1 FROM Book), 'Branch book', '07', 0, 1)")));
        ASSERT_TRUE(db.execute(QStringLiteral("UPDATE Config SET Value = ? WHERE Name = 'DBLastChange'"),
                               {QString::number(branchStamp)}));
    }
    const QStringList branchBefore = content(branch);
    ASSERT_NE(items(branch), items(local));

    E2eProgram program;
    program.setEnv(QStringLiteral("LANG"), QStringLiteral("en_GB.UTF-8"));
    ASSERT_TRUE(program.start()) << program.errors().toStdString();
    ASSERT_TRUE(program.showsArchive(QStringLiteral("VellumryDB")))
        << program.errors().toStdString();
    const QString live = sqlite(local, QStringLiteral("SELECT count(*) FROM Item WHERE NOT ToDel")).value(0);
    ASSERT_EQ(program.waitFor(QStringLiteral("rows"), [&](const QString &v) { return v == live; }, 10000), live);

    // One way: the branch, changed last, is proposed as the source; with the
    // deletion box ticked (as the window opens) the local archive becomes
    // its copy.
    const QString proposed = openSync(program, branch);
    EXPECT_TRUE(proposed.startsWith(kSelectedToLocal)) << proposed.toStdString();
    EXPECT_EQ(program.value(QStringLiteral("prop CheckSyncDel checked")), QStringLiteral("true"));
    EXPECT_EQ(program.value(QStringLiteral("text LabelDBName2")), QStringLiteral(": Branch office.vellumrydb"));
    program.ask(QStringLiteral("grabtop ") + QDir(E2eProgram::shotFolder()).filePath(QStringLiteral("54-sync-proposed.png")));
    EXPECT_EQ(synchronise(program), kDone);
    program.ask(QStringLiteral("grabtop ") + QDir(E2eProgram::shotFolder()).filePath(QStringLiteral("55-sync-done.png")));
    // The panels show the counts after the run.
    EXPECT_EQ(program.value(QStringLiteral("text LabelTotalItems")), program.value(QStringLiteral("text LabelTotalItems2")));
    ASSERT_TRUE(closeSync(program));

    EXPECT_EQ(items(local), items(branch));
    EXPECT_EQ(pages(local), pages(branch));
    EXPECT_EQ(texts(local), texts(branch));
    EXPECT_EQ(items(local, QStringLiteral("ID = %1").arg(deleted)), QStringList());
    EXPECT_EQ(sqlite(local, QStringLiteral("SELECT count(*) FROM Scan WHERE ItemID = %1").arg(deleted)).value(0),
              QStringLiteral("0"));
    EXPECT_EQ(sqlite(local, QStringLiteral("SELECT Name FROM Item WHERE ID = %1").arg(renamed)).value(0),
              QStringLiteral("Renamed in the branch"));
    EXPECT_EQ(sqlite(local, QStringLiteral("SELECT count(*) FROM DocIndex WHERE ItemID = %1 AND OCR LIKE '%branchword'")
                                .arg(added)),
              sqlite(branch, QStringLiteral("SELECT count(*) FROM DocIndex WHERE ItemID = %1").arg(model)));
    EXPECT_EQ(sqlite(local, QStringLiteral("SELECT Name FROM Book WHERE Name = 'Branch book'")),
              QStringList{QStringLiteral("Branch book")});
    EXPECT_EQ(stamp(local), QString::number(branchStamp));
    // The source is only read.
    EXPECT_EQ(content(branch), branchBefore);
    // The window's list and source list show the archive as it is now.
    const QString liveNow = sqlite(local, QStringLiteral("SELECT count(*) FROM Item WHERE NOT ToDel")).value(0);
    EXPECT_EQ(program.waitFor(QStringLiteral("rows"), [&](const QString &v) { return v == liveNow; }, 10000), liveNow);
    QStringList shown;
    for (int row = 0; row < liveNow.toInt(); ++row)
        shown << program.value(QStringLiteral("cell %1 1").arg(row));
    EXPECT_TRUE(shown.contains(QLatin1String("Only in the branch"))) << shown.join(u',').toStdString();
    EXPECT_TRUE(shown.contains(QLatin1String("Renamed in the branch")));
    EXPECT_TRUE(program.value(QStringLiteral("items ListDB")).contains(QLatin1String("Branch book")));

    // Meanwhile the branch adds a document, changes a note and writes a
    // company in capitals; locally a document goes to the trash, which
    // makes the local archive the one changed last.
    const qint64 noted = ids[6].toLongLong(), capitals = ids[7].toLongLong(), kept = 6000;
    {
        Database db;
        ASSERT_TRUE(db.open(branch, Database::Mode::ReadWrite));
        ASSERT_TRUE(db.execute(QStringLiteral("INSERT INTO Item (%1) SELECT ?, Typ, SaveDate, 'Kept in the branch', Info, "
                                              "Category, ItemDate, Amount, Currency, Warranty, WarrantyTime, WRDate, "
                                              "ContractTyp, ContractDate, ToDel, Detail, Search, Tags, ItemDate2 "
                                              "FROM Item WHERE ID = ?")
                                   .arg(kItemColumns),
                               {kept, model}));
        ASSERT_TRUE(db.execute(QStringLiteral("UPDATE Item SET Info = 'Changed in the branch' WHERE ID = ?"), {noted}));
        ASSERT_TRUE(db.execute(QStringLiteral("UPDATE Item SET Name = upper(Name) WHERE ID = ?"), {capitals}));
    }
    const QString capitalName = sqlite(branch, QStringLiteral("SELECT Name FROM Item WHERE ID = %1").arg(capitals)).value(0);
    ASSERT_NE(capitalName, sqlite(local, QStringLiteral("SELECT Name FROM Item WHERE ID = %1").arg(capitals)).value(0));

    ASSERT_EQ(program.ask(QStringLiteral("clickrow 0")), QStringLiteral("ok"));
    const QString trashed = program.value(QStringLiteral("cell 0 20"));
    ASSERT_EQ(program.ask(QStringLiteral("press ButtonDelete")), QStringLiteral("ok"));
    ASSERT_FALSE(program.waitFor(QStringLiteral("dialog"), [](const QString &v) { return !v.isEmpty(); }, 5000).isEmpty());
    ASSERT_EQ(program.ask(QStringLiteral("answer default")), QStringLiteral("ok"));
    const QString fewer = QString::number(liveNow.toInt() - 1);
    ASSERT_EQ(program.waitFor(QStringLiteral("rows"), [&](const QString &v) { return v == fewer; }, 10000), fewer);
    EXPECT_EQ(sqlite(local, QStringLiteral("SELECT ToDel FROM Item WHERE ID = %1").arg(trashed.toLongLong())).value(0),
              QStringLiteral("1"));
    EXPECT_GT(stamp(local).toLongLong(), branchStamp);

    // The other way: the local archive is proposed as the source; the arrow
    // turns the direction round and back; without the deletion box the
    // branch keeps the document only it holds.
    const QString proposedBack = openSync(program, branch);
    EXPECT_TRUE(proposedBack.startsWith(kLocalToSelected)) << proposedBack.toStdString();
    ASSERT_EQ(program.ask(QStringLiteral("click CanvasSync")), QStringLiteral("ok"));
    EXPECT_TRUE(program.value(QStringLiteral("text LabelInfo")).startsWith(kSelectedToLocal));
    ASSERT_EQ(program.ask(QStringLiteral("click CanvasSync")), QStringLiteral("ok"));
    EXPECT_TRUE(program.value(QStringLiteral("text LabelInfo")).startsWith(kLocalToSelected));
    ASSERT_EQ(program.ask(QStringLiteral("click CheckSyncDel")), QStringLiteral("ok"));
    EXPECT_EQ(program.value(QStringLiteral("prop CheckSyncDel checked")), QStringLiteral("false"));
    program.ask(QStringLiteral("grabtop ") + QDir(E2eProgram::shotFolder()).filePath(QStringLiteral("56-sync-back.png")));
    const QStringList localBefore = content(local);
    EXPECT_EQ(synchronise(program), kDone);
    ASSERT_TRUE(closeSync(program));

    const QString others = QStringLiteral("ID NOT IN (%1, %2)").arg(kept).arg(capitals);
    EXPECT_EQ(items(branch, others), items(local, others));
    EXPECT_EQ(pages(branch), pages(local));
    EXPECT_EQ(texts(branch), texts(local));
    EXPECT_EQ(sqlite(branch, QStringLiteral("SELECT ToDel FROM Item WHERE ID = %1").arg(trashed.toLongLong())).value(0),
              QStringLiteral("1"));
    EXPECT_EQ(sqlite(branch, QStringLiteral("SELECT Info FROM Item WHERE ID = %1").arg(noted)),
              sqlite(local, QStringLiteral("SELECT Info FROM Item WHERE ID = %1").arg(noted)));
    EXPECT_EQ(sqlite(branch, QStringLiteral("SELECT Name FROM Item WHERE ID = %1").arg(kept)).value(0),
              QStringLiteral("Kept in the branch"));
    EXPECT_EQ(sqlite(branch, QStringLiteral("SELECT Name FROM Item WHERE ID = %1").arg(capitals)).value(0), capitalName);
    EXPECT_EQ(stamp(branch), stamp(local));
    EXPECT_EQ(content(local), localBefore);
    for (const QString &archive : {local, branch})
        EXPECT_EQ(sqlite(archive, QStringLiteral("PRAGMA integrity_check")), QStringList{QStringLiteral("ok")});

    EXPECT_TRUE(program.quit()) << program.errors().toStdString();
    // The folder of the file chosen is kept for the next choice.
    QFile settings(QDir(AppFolders::appPath()).filePath(QStringLiteral("Configurations.plist")));
    ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
    const QString written = QString::fromUtf8(settings.readAll());
    EXPECT_TRUE(written.contains(QRegularExpression(QStringLiteral("<key>DBSyncPath</key>\\s*<string>%1</string>")
                                                        .arg(QRegularExpression::escape(home.path())))))
        << written.toStdString();
}

// The SQL console, opened as its user does (the preferences' database page
// chosen with Alt and Shift held), runs a read-only query typed into its
// SELECT line: the rows and headings it shows equal what sqlite3 reads, the
// count and time labels follow, nothing is asked, a click copies a cell and
// the archive stays as it was.
TEST(ArchivesTest, ConsoleShowsAReadOnlyQueryAsSqliteReadsIt)
{
    TempHome home;
    QString error;
    const QString archive = buildLastOpenArchive(12, 100, &error);
    ASSERT_FALSE(archive.isEmpty()) << error.toStdString();

    E2eProgram program;
    program.setEnv(QStringLiteral("LANG"), QStringLiteral("en_GB.UTF-8"));
    ASSERT_TRUE(program.start()) << program.errors().toStdString();
    ASSERT_TRUE(program.showsArchive(QStringLiteral("VellumryDB")))
        << program.errors().toStdString();
    const QString live = sqlite(archive, QStringLiteral("SELECT count(*) FROM Item WHERE NOT ToDel")).value(0);
    ASSERT_EQ(program.waitFor(QStringLiteral("rows"), [&](const QString &v) { return v == live; }, 10000), live);

    // A plain click on the database page shows the page only.
    ASSERT_EQ(program.ask(QStringLiteral("menu Preferences...")), QStringLiteral("ok"));
    ASSERT_TRUE(program
                    .waitFor(QStringLiteral("windows"),
                             [](const QString &v) { return v.contains(QLatin1String("WinPrefs|")); }, 5000)
                    .contains(QLatin1String("WinPrefs|")));
    ASSERT_EQ(program.ask(QStringLiteral("click ToolbarMenu#3")), QStringLiteral("ok"));
    EXPECT_FALSE(program.value(QStringLiteral("windows")).contains(QLatin1String("|WinSQL|")));
    // With Alt and Shift held the console opens on the first table.
    ASSERT_EQ(program.ask(QStringLiteral("click ToolbarMenu#0")), QStringLiteral("ok"));
    ASSERT_EQ(program.ask(QStringLiteral("clickwith ToolbarMenu#3 Alt+Shift")), QStringLiteral("ok"));
    ASSERT_TRUE(program
                    .waitFor(QStringLiteral("windows"),
                             [](const QString &v) { return v.contains(QLatin1String("|WinSQL|")); }, 5000)
                    .contains(QLatin1String("|WinSQL|")))
        << program.value(QStringLiteral("windows")).toStdString();
    const QString table = program.value(QStringLiteral("text PopupSQLTable"));
    ASSERT_FALSE(table.isEmpty());
    const QString tableRows = sqlite(archive, QStringLiteral("SELECT count(*) FROM \"%1\"").arg(table)).value(0);
    EXPECT_EQ(program.value(QStringLiteral("text LabelSqlFound")), QStringLiteral("Total items found : ") + tableRows);
    EXPECT_EQ(program.value(QStringLiteral("text FieldSQLSelect")), QStringLiteral("SELECT * FROM ") + table);

    const QStringList before = content(archive);
    const QString query = QStringLiteral("SELECT ID, Name, Amount, Currency FROM Item WHERE NOT ToDel AND Amount > 50 "
                                         "ORDER BY Amount DESC, ID");
    ASSERT_EQ(program.ask(QStringLiteral("retype FieldSQLSelect ") + query), QStringLiteral("ok"));
    ASSERT_EQ(program.ask(QStringLiteral("key FieldSQLSelect Return")), QStringLiteral("ok"));
    const QStringList expected = sqlite(archive, query);
    ASSERT_GE(expected.size(), 2) << "the fixture has documents over 50";
    const QString shown = program.value(QStringLiteral("cells ListSQLQuery"));
    QStringList wanted{QStringLiteral("ID/Name/Amount/Currency")};
    for (const QString &row : expected)
        wanted << QString(row).replace(u'|', u'/');
    EXPECT_EQ(shown, wanted.join(u'|'));
    EXPECT_EQ(program.value(QStringLiteral("text LabelSqlFound")),
              QStringLiteral("Total items found : %1").arg(expected.size()));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^SQL ms : [0-9']+[.,][0-9]{2}$"))
                    .match(program.value(QStringLiteral("text LabelSqlMs")))
                    .hasMatch())
        << program.value(QStringLiteral("text LabelSqlMs")).toStdString();
    // A read-only query asks nothing.
    EXPECT_EQ(program.value(QStringLiteral("dialog")), QString());
    program.ask(QStringLiteral("grabwindow ListSQLQuery ")
                + QDir(E2eProgram::shotFolder()).filePath(QStringLiteral("57-console-query.png")));

    // A click copies the cell's text.
    ASSERT_EQ(program.ask(QStringLiteral("clickcell ListSQLQuery 1 1")), QStringLiteral("ok"));
    EXPECT_EQ(program.value(QStringLiteral("clipboard")), expected[1].section(u'|', 1, 1));

    // No rows: an empty list under the headings it had.
    ASSERT_EQ(program.ask(QStringLiteral("retype FieldSQLSelect SELECT Name FROM Item WHERE 0")), QStringLiteral("ok"));
    ASSERT_EQ(program.ask(QStringLiteral("key FieldSQLSelect Return")), QStringLiteral("ok"));
    EXPECT_EQ(program.value(QStringLiteral("cells ListSQLQuery")), QStringLiteral("ID/Name/Amount/Currency"));
    EXPECT_EQ(program.value(QStringLiteral("text LabelSqlFound")), QStringLiteral("Total items found : 0"));

    EXPECT_EQ(content(archive), before);
    EXPECT_TRUE(program.quit()) << program.errors().toStdString();
}

// A file that only carries the archive's name ending is refused with a
// message and left as it was; an empty archive is so different from the open
// one that the window asks for the direction, and once it is chosen with the
// arrow the empty archive receives everything.
TEST(ArchivesTest, SynchronisingIntoAnEmptyArchiveAsksForTheDirection)
{
    TempHome home;
    QString error;
    const QString local = buildLastOpenArchive(10, 100, &error);
    ASSERT_FALSE(local.isEmpty()) << error.toStdString();
    const QString empty = home.file(QStringLiteral("New shelf.vellumrydb"));
    ArchiveFixture::Options none;
    none.documents = 0;
    ASSERT_TRUE(ArchiveFixture::build(empty, none, &error)) << error.toStdString();
    const QString bogus = home.file(QStringLiteral("Not an archive.vellumrydb"));
    const QByteArray bogusText = "just some notes, no database\n";
    {
        QFile f(bogus);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(bogusText), bogusText.size());
    }

    E2eProgram program;
    program.setEnv(QStringLiteral("LANG"), QStringLiteral("en_GB.UTF-8"));
    ASSERT_TRUE(program.start()) << program.errors().toStdString();
    ASSERT_TRUE(program.showsArchive(QStringLiteral("VellumryDB")))
        << program.errors().toStdString();
    const QString live = sqlite(local, QStringLiteral("SELECT count(*) FROM Item WHERE NOT ToDel")).value(0);
    ASSERT_EQ(program.waitFor(QStringLiteral("rows"), [&](const QString &v) { return v == live; }, 10000), live);
    const QStringList localBefore = content(local);

    // Not an archive: a message, no window, the file untouched.
    const QString refused = openSync(program, bogus);
    EXPECT_TRUE(refused.startsWith(QLatin1String("no synchronisation window")));
    EXPECT_TRUE(refused.contains(QStringLiteral("is not a “Tervox Vellumry” database"))) << refused.toStdString();
    program.ask(QStringLiteral("grabtop ") + QDir(E2eProgram::shotFolder()).filePath(QStringLiteral("58-sync-refused.png")));
    EXPECT_EQ(program.ask(QStringLiteral("answer default")), QStringLiteral("ok"));
    program.waitFor(QStringLiteral("dialog"), [](const QString &v) { return v.isEmpty(); }, 5000);
    QFile f(bogus);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), bogusText);

    // Very different: the direction is asked for, nothing can start yet,
    // and the deletion box is cleared.
    const QString asked = openSync(program, empty);
    EXPECT_TRUE(asked.startsWith(QLatin1String("The data of the two databases are very different!"))) << asked.toStdString();
    EXPECT_EQ(program.value(QStringLiteral("prop ButtonSync enabled")), QStringLiteral("false"));
    EXPECT_EQ(program.value(QStringLiteral("prop CheckSyncDel checked")), QStringLiteral("false"));
    program.ask(QStringLiteral("grabtop ") + QDir(E2eProgram::shotFolder()).filePath(QStringLiteral("59-sync-ask.png")));
    ASSERT_EQ(program.ask(QStringLiteral("click CanvasSync")), QStringLiteral("ok"));
    EXPECT_TRUE(program.value(QStringLiteral("text LabelInfo")).startsWith(kLocalToSelected));
    EXPECT_EQ(program.value(QStringLiteral("prop ButtonSync enabled")), QStringLiteral("true"));
    EXPECT_EQ(synchronise(program), kDone);
    ASSERT_TRUE(closeSync(program));

    EXPECT_EQ(items(empty), items(local));
    EXPECT_EQ(pages(empty), pages(local));
    EXPECT_EQ(texts(empty), texts(local));
    EXPECT_EQ(stamp(empty), stamp(local));
    EXPECT_EQ(sqlite(empty, QStringLiteral("SELECT ID, Name, Typ, Option, Total FROM Book ORDER BY ID")),
              sqlite(local, QStringLiteral("SELECT ID, Name, Typ, Option, Total FROM Book ORDER BY ID")));
    EXPECT_EQ(content(local), localBefore);
    EXPECT_EQ(program.value(QStringLiteral("rows")), live);

    EXPECT_TRUE(program.quit()) << program.errors().toStdString();
}

// A destination that another program holds locked (a second program on the
// same file, a file on a share in use): the run fails, the window says why,
// and neither archive has changed.
TEST(ArchivesTest, SynchronisingIntoALockedArchiveFailsAndChangesNothing)
{
    TempHome home;
    QString error;
    const QString local = buildLastOpenArchive(10, 100, &error);
    ASSERT_FALSE(local.isEmpty()) << error.toStdString();
    const ArchiveFixture::Options options; // the fixture's defaults, its change stamp among them
    // An older copy whose first document has another name.
    const QString other = home.file(QStringLiteral("Older copy.vellumrydb"));
    ASSERT_TRUE(QFile::copy(local, other));
    Database holder;
    ASSERT_TRUE(holder.open(other, Database::Mode::ReadWrite));
    ASSERT_TRUE(holder.execute(QStringLiteral("UPDATE Item SET Name = 'Older name' WHERE ID = (SELECT min(ID) FROM Item)")));
    ASSERT_TRUE(holder.execute(QStringLiteral("UPDATE Config SET Value = ? WHERE Name = 'DBLastChange'"),
                               {QString::number(options.changeStamp - 3600)}));
    const QStringList otherBefore = content(other);

    E2eProgram program;
    program.setEnv(QStringLiteral("LANG"), QStringLiteral("en_GB.UTF-8"));
    ASSERT_TRUE(program.start()) << program.errors().toStdString();
    ASSERT_TRUE(program.showsArchive(QStringLiteral("VellumryDB")))
        << program.errors().toStdString();
    const QString live = sqlite(local, QStringLiteral("SELECT count(*) FROM Item WHERE NOT ToDel")).value(0);
    ASSERT_EQ(program.waitFor(QStringLiteral("rows"), [&](const QString &v) { return v == live; }, 10000), live);
    const QStringList localBefore = content(local);

    const QString proposed = openSync(program, other);
    EXPECT_TRUE(proposed.startsWith(kLocalToSelected)) << proposed.toStdString();
    // Held for writing by another connection while the run writes.
    ASSERT_TRUE(holder.exec(QStringLiteral("BEGIN IMMEDIATE")));
    const QString failed = synchronise(program);
    EXPECT_TRUE(failed.startsWith(QLatin1String("The following error occurred during the last operation")))
        << failed.toStdString();
    EXPECT_TRUE(failed.contains(QLatin1String("<< ")) && failed.contains(QLatin1String("locked")))
        << failed.toStdString();
    EXPECT_EQ(program.value(QStringLiteral("prop ButtonCancel visible")), QStringLiteral("false"));
    program.ask(QStringLiteral("grabtop ") + QDir(E2eProgram::shotFolder()).filePath(QStringLiteral("60-sync-failed.png")));
    ASSERT_TRUE(closeSync(program));
    ASSERT_TRUE(holder.exec(QStringLiteral("ROLLBACK")));
    holder.close();

    EXPECT_EQ(content(other), otherBefore);
    EXPECT_EQ(content(local), localBefore);
    EXPECT_EQ(sqlite(other, QStringLiteral("PRAGMA integrity_check")), QStringList{QStringLiteral("ok")});
    EXPECT_TRUE(program.quit()) << program.errors().toStdString();
}
