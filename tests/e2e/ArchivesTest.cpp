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
#include <gtest/gtest.h>

namespace {

auto titleEnds(const QString &name)
{
    return [name](const QString &t) { return t.endsWith(QStringLiteral(": ") + name); };
}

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
    ASSERT_TRUE(AppFolders::ensure());
    const QDir folder(AppFolders::dbPath());
    const QString first = folder.filePath(QStringLiteral("VellumryDB.vellumrydb"));
    ArchiveFixture::Options options;
    options.documents = 8;
    options.textChars = 100;
    QString error;
    ASSERT_TRUE(ArchiveFixture::build(first, options, &error)) << error.toStdString();
    ASSERT_TRUE(writeLastOpenSettings());
    const QStringList firstBefore = sqlite(first, QStringLiteral("SELECT Name, Amount FROM Item ORDER BY ID"));

    E2eProgram program;
    program.setEnv(QStringLiteral("LANG"), QStringLiteral("en_GB.UTF-8"));
    ASSERT_TRUE(program.start()) << program.errors().toStdString();
    ASSERT_TRUE(titleEnds(QStringLiteral("VellumryDB"))(
        program.waitFor(QStringLiteral("title"), titleEnds(QStringLiteral("VellumryDB")), 30000)))
        << program.errors().toStdString();
    const QString live = sqlite(first, QStringLiteral("SELECT count(*) FROM Item WHERE NOT ToDel")).value(0);
    ASSERT_EQ(program.waitFor(QStringLiteral("rows"), [&](const QString &v) { return v == live; }, 10000), live);

    // A new archive, opened at once and empty.
    chooseFromDatabaseMenu(program, QStringLiteral("Create a New Database..."));
    nameArchive(program, QStringLiteral("Second"), QStringLiteral("50-new-archive"));
    EXPECT_TRUE(titleEnds(QStringLiteral("Second"))(
        program.waitFor(QStringLiteral("title"), titleEnds(QStringLiteral("Second")), 10000)));
    const QString second = folder.filePath(QStringLiteral("Second.vellumrydb"));
    ASSERT_TRUE(QFileInfo::exists(second));
    EXPECT_EQ(sqlite(second, QStringLiteral("SELECT count(*) FROM Item")), QStringList{QStringLiteral("0")});
    EXPECT_EQ(program.waitFor(QStringLiteral("rows"), [](const QString &v) { return v == QLatin1String("0"); }, 5000),
              QStringLiteral("0"));

    // Renamed: the file moves, the window follows, nothing else changes.
    chooseFromDatabaseMenu(program, QStringLiteral("Rename Current Database"));
    nameArchive(program, QStringLiteral("Accounts 2024"));
    EXPECT_TRUE(titleEnds(QStringLiteral("Accounts 2024"))(
        program.waitFor(QStringLiteral("title"), titleEnds(QStringLiteral("Accounts 2024")), 10000)));
    const QString renamed = folder.filePath(QStringLiteral("Accounts 2024.vellumrydb"));
    EXPECT_FALSE(QFileInfo::exists(second)) << program.value(QStringLiteral("title")).toStdString() << " | "
                                            << folder.entryList(QDir::Files).join(QLatin1Char(',')).toStdString();
    ASSERT_TRUE(QFileInfo::exists(renamed));
    EXPECT_EQ(sqlite(renamed, QStringLiteral("PRAGMA integrity_check")), QStringList{QStringLiteral("ok")});

    // Back to the first archive from the same menu.
    chooseFromDatabaseMenu(program, QStringLiteral("VellumryDB"));
    EXPECT_TRUE(titleEnds(QStringLiteral("VellumryDB"))(
        program.waitFor(QStringLiteral("title"), titleEnds(QStringLiteral("VellumryDB")), 10000)));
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
    ASSERT_TRUE(AppFolders::ensure());
    const QDir folder(AppFolders::dbPath());
    const QString first = folder.filePath(QStringLiteral("VellumryDB.vellumrydb"));
    ArchiveFixture::Options options;
    options.documents = 6;
    options.textChars = 100;
    QString error;
    ASSERT_TRUE(ArchiveFixture::build(first, options, &error)) << error.toStdString();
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
    ASSERT_TRUE(writeLastOpenSettings());

    E2eProgram program;
    program.setEnv(QStringLiteral("LANG"), QStringLiteral("en_GB.UTF-8"));
    ASSERT_TRUE(program.start()) << program.errors().toStdString();
    ASSERT_TRUE(titleEnds(QStringLiteral("VellumryDB"))(
        program.waitFor(QStringLiteral("title"), titleEnds(QStringLiteral("VellumryDB")), 30000)))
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
    EXPECT_TRUE(titleEnds(QStringLiteral("Old Papers"))(
        program.waitFor(QStringLiteral("title"), titleEnds(QStringLiteral("Old Papers")), 10000)));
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
