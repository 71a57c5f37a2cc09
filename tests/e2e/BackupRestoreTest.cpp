// Backup and restore as a user does them: the archive backed up from the
// File menu into a file typed into the file dialog, a document then trashed
// and the trash emptied, the backup restored from the File menu. The archive
// is afterwards what was backed up, row for row, and opens again at the
// next start; the replaced state stays beside it as the kept copy.

#include "E2eProgram.h"
#include "QStringPrinter.h"
#include "TempHome.h"
#include "platform/AppFolders.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

const auto nonEmpty = [](const QString &v) { return !v.isEmpty(); };

// What an archive holds, as rows to compare: every document with its
// fields and every stored file with its size and a digest of its bytes.
QStringList contents(const QString &archive)
{
    return sqlite(archive, QStringLiteral("SELECT ID, ToDel, Company, Category, Amount, Typ FROM Item ORDER BY ID"))
         + sqlite(archive, QStringLiteral("SELECT ItemID, FileName, length(Image), substr(hex(Image), 1, 64), "
                                          "substr(hex(Image), -64) FROM Scan ORDER BY ItemID, rowid"))
         + sqlite(archive, QStringLiteral("SELECT count(*) FROM DocIndex"));
}

// Starts the program and waits for the archive's rows to show.
bool startShowing(E2eProgram &program, int rows)
{
    program.setEnv(QStringLiteral("LANG"), QStringLiteral("en_GB.UTF-8"));
    if (!program.start())
        return false;
    const QString want = QString::number(rows);
    return program.waitFor(QStringLiteral("rows"), [&](const QString &v) { return v == want; }, 120000) == want;
}

// Types a path into the open file dialog and takes it; "" when done.
QString typeIntoFileDialog(E2eProgram &program, const QString &path)
{
    const auto dialogShown = [](const QString &v) { return v.contains(QLatin1String("QFileDialog")); };
    if (!program.waitFor(QStringLiteral("windows"), dialogShown, 5000).contains(QLatin1String("QFileDialog")))
        return QStringLiteral("no file dialog: ") + program.value(QStringLiteral("dialog"));
    if (program.ask(QStringLiteral("retype fileNameEdit ") + path) != QLatin1String("ok")
        || program.ask(QStringLiteral("key fileNameEdit Return")) != QLatin1String("ok"))
        return QStringLiteral("path not typed");
    return {};
}

// Waits for the message that ends a step, answers it; its text.
QString takeMessage(E2eProgram &program, const QString &shot)
{
    // A message, not the file dialog that is closing.
    const auto message = [](const QString &v) { return !v.isEmpty() && !v.contains(QLatin1String("|Cancel")); };
    const QString text = program.waitFor(QStringLiteral("dialog"), message, 20000);
    program.ask(QStringLiteral("grabtop ") + QDir(E2eProgram::shotFolder()).filePath(shot + QStringLiteral(".png")));
    program.ask(QStringLiteral("answer default"));
    program.waitFor(QStringLiteral("dialog"), [](const QString &v) { return v.isEmpty(); }, 5000);
    return text;
}

} // namespace

TEST(BackupRestoreTest, RestoredBackupIsTheArchiveAsBackedUp)
{
    TempHome home;
    QString error;
    const QString archive = buildLastOpenArchive(8, 200, &error);
    ASSERT_FALSE(archive.isEmpty()) << error.toStdString();
    // Typed without the extension, as people do: the file gets it.
    const QString typed = QDir::home().filePath(QStringLiteral("Backups/VellumryDB 2026-12-14"));
    const QString backup = typed + QStringLiteral(".vellumrydb");
    ASSERT_TRUE(QDir().mkpath(QFileInfo(backup).path()));
    const int live = sqlite(archive, QStringLiteral("SELECT count(*) FROM Item WHERE NOT ToDel")).value(0).toInt();
    ASSERT_GT(live, 1);
    const QStringList backedUp = contents(archive);

    E2eProgram program;
    ASSERT_TRUE(startShowing(program, live)) << program.errors().toStdString();

    // The backup, into a file typed into the save dialog.
    ASSERT_EQ(program.ask(QStringLiteral("menu Backup...")), QStringLiteral("ok"));
    ASSERT_EQ(typeIntoFileDialog(program, typed), QString());
    const QString saved = takeMessage(program, QStringLiteral("37-backup-done"));
    EXPECT_TRUE(saved.contains(QLatin1String("The database was backed up successfully."))) << saved.toStdString();
    EXPECT_TRUE(saved.contains(backup)) << saved.toStdString();
    ASSERT_TRUE(QFileInfo(backup).isFile());
    EXPECT_EQ(sqlite(backup, QStringLiteral("PRAGMA integrity_check")), QStringList{QStringLiteral("ok")});
    EXPECT_EQ(contents(backup), backedUp);
    const QString want = QString::number(live);
    EXPECT_EQ(program.waitFor(QStringLiteral("rows"), [&](const QString &v) { return v == want; }, 10000), want);

    // The archive changes: the first document trashed, the trash emptied.
    ASSERT_EQ(program.ask(QStringLiteral("clickrow 0")), QStringLiteral("ok"));
    ASSERT_EQ(program.ask(QStringLiteral("press ButtonDelete")), QStringLiteral("ok"));
    ASSERT_FALSE(program.waitFor(QStringLiteral("dialog"), nonEmpty, 5000).isEmpty());
    ASSERT_EQ(program.ask(QStringLiteral("answer default")), QStringLiteral("ok"));
    const QString fewer = QString::number(live - 1);
    ASSERT_EQ(program.waitFor(QStringLiteral("rows"), [&](const QString &v) { return v == fewer; }, 10000), fewer);
    ASSERT_EQ(program.ask(QStringLiteral("menu Empty Trash")), QStringLiteral("ok"));
    const QString question = program.waitFor(QStringLiteral("dialog"), nonEmpty, 5000);
    ASSERT_EQ(program.ask(QStringLiteral("answer default")), QStringLiteral("ok")) << question.toStdString();
    const QString counted = QString::number(live - 1);
    const auto emptied = [&](const QString &) {
        return sqlite(archive, QStringLiteral("SELECT count(*) FROM Item")).value(0) == counted;
    };
    EXPECT_EQ(program.waitFor(QStringLiteral("ping"), emptied, 10000), QStringLiteral("pong"));
    const QStringList changed = contents(archive);
    ASSERT_NE(changed, backedUp);

    // The preferences' database page open meanwhile shows the entries.
    ASSERT_EQ(program.ask(QStringLiteral("menu Preferences...")), QStringLiteral("ok"));
    ASSERT_FALSE(program.waitFor(QStringLiteral("prop ToolbarMenu#3 visible"),
                                 [](const QString &v) { return v == QLatin1String("true"); }, 5000)
                     .isEmpty());
    ASSERT_EQ(program.ask(QStringLiteral("click ToolbarMenu#3")), QStringLiteral("ok"));
    EXPECT_EQ(program.value(QStringLiteral("text LabelTotalItems")), QStringLiteral(": ") + counted);

    // The restore: confirmed, the backup typed into the open dialog.
    ASSERT_EQ(program.ask(QStringLiteral("menu Restore...")), QStringLiteral("ok"));
    const QString confirm = program.waitFor(QStringLiteral("dialog"), nonEmpty, 5000);
    EXPECT_TRUE(confirm.contains(QLatin1String("replace the current database"))) << confirm.toStdString();
    ASSERT_EQ(program.ask(QStringLiteral("answer Yes")), QStringLiteral("ok")) << confirm.toStdString();
    ASSERT_EQ(typeIntoFileDialog(program, backup), QString());
    const QString restored = takeMessage(program, QStringLiteral("38-restore-done"));
    EXPECT_TRUE(restored.contains(QLatin1String("The database was restored successfully."))) << restored.toStdString();
    EXPECT_EQ(program.waitFor(QStringLiteral("rows"), [&](const QString &v) { return v == want; }, 10000), want);
    program.shot(QStringLiteral("39-restored"));
    // The open database page shows the restored archive.
    EXPECT_EQ(program.value(QStringLiteral("text LabelTotalItems")),
              QStringLiteral(": ") + sqlite(archive, QStringLiteral("SELECT count(*) FROM Item")).value(0));
    program.ask(QStringLiteral("grabwindow WinPrefs ")
                + QDir(E2eProgram::shotFolder()).filePath(QStringLiteral("39-restored-database.png")));

    // A file that is no archive is refused with a message; the open
    // archive stays as it is.
    const QString junk = QDir::home().filePath(QStringLiteral("Backups/notes.vellumrydb"));
    {
        QFile file(junk);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("These are no archive's bytes.\n");
    }
    ASSERT_EQ(program.ask(QStringLiteral("menu Restore...")), QStringLiteral("ok"));
    ASSERT_FALSE(program.waitFor(QStringLiteral("dialog"), nonEmpty, 5000).isEmpty());
    ASSERT_EQ(program.ask(QStringLiteral("answer Yes")), QStringLiteral("ok"));
    ASSERT_EQ(typeIntoFileDialog(program, junk), QString());
    const QString refused = takeMessage(program, QStringLiteral("40-restore-refused"));
    EXPECT_FALSE(refused.contains(QLatin1String("successfully"))) << refused.toStdString();
    EXPECT_EQ(program.value(QStringLiteral("rows")), want);
    EXPECT_TRUE(program.value(QStringLiteral("title")).endsWith(QLatin1String(": VellumryDB")));
    EXPECT_TRUE(program.quit()) << program.errors().toStdString();

    EXPECT_EQ(sqlite(archive, QStringLiteral("PRAGMA integrity_check")), QStringList{QStringLiteral("ok")});
    EXPECT_EQ(contents(archive), backedUp);
    // The backup itself was only read; the replaced state is kept beside.
    EXPECT_EQ(contents(backup), backedUp);
    const QString kept = QDir(AppFolders::dbPath()).filePath(QStringLiteral("VellumryDB.old"));
    EXPECT_EQ(contents(kept), changed);

    E2eProgram again;
    ASSERT_TRUE(startShowing(again, live)) << again.errors().toStdString();
    EXPECT_TRUE(again.value(QStringLiteral("title")).endsWith(QLatin1String(": VellumryDB")));
    EXPECT_TRUE(again.quit()) << again.errors().toStdString();
}

// A system without any locale installed (C.UTF-8): the interface is French,
// and so are Qt's own file dialog and the list's dates, not English.
TEST(BackupRestoreTest, WithoutASystemLocaleTheFileDialogAndDatesSpeakTheInterfaceLanguage)
{
    TempHome home;
    QString error;
    const QString archive = buildLastOpenArchive(4, 50, &error);
    ASSERT_FALSE(archive.isEmpty()) << error.toStdString();
    const QStringList dated = sqlite(
        archive, QStringLiteral("SELECT ID, ItemDate FROM Item WHERE NOT ToDel AND length(ItemDate) = 10 LIMIT 1"));
    ASSERT_EQ(dated.size(), 1) << dated.join(QLatin1Char('\n')).toStdString();
    const QString live = sqlite(archive, QStringLiteral("SELECT count(*) FROM Item WHERE NOT ToDel")).value(0);

    E2eProgram program;
    program.setEnv(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    for (const char *name : {"LC_ALL", "LC_MESSAGES", "LC_TIME", "LC_NUMERIC", "LANGUAGE"})
        program.setEnv(QLatin1String(name), QString());
    ASSERT_TRUE(program.start()) << program.errors().toStdString();
    ASSERT_EQ(program.waitFor(QStringLiteral("rows"), [&](const QString &v) { return v == live; }, 30000), live);

    // The document's date as French dates are written (day, month, year).
    const QString id = dated.first().section(QLatin1Char('|'), 0, 0);
    const QDate date = QDate::fromString(dated.first().section(QLatin1Char('|'), 1, 1), Qt::ISODate);
    QString shown;
    for (int row = 0; row < live.toInt() && shown.isEmpty(); ++row)
        if (program.value(QStringLiteral("cell %1 20").arg(row)) == id)
            shown = program.value(QStringLiteral("cell %1 4").arg(row));
    EXPECT_EQ(shown, date.toString(QStringLiteral("dd/MM/yyyy")));

    // Qt's own save dialog, in French.
    ASSERT_EQ(program.ask(QStringLiteral("menu Backup...")), QStringLiteral("ok"));
    const auto dialogShown = [](const QString &v) { return v.contains(QLatin1String("QFileDialog")); };
    ASSERT_TRUE(program.waitFor(QStringLiteral("windows"), dialogShown, 5000).contains(QLatin1String("QFileDialog")));
    const QString dialog = program.waitFor(QStringLiteral("dialog"), nonEmpty, 5000);
    program.ask(QStringLiteral("grabtop ") + QDir(E2eProgram::shotFolder()).filePath(QStringLiteral("41-file-dialog-fr.png")));
    EXPECT_TRUE(dialog.contains(QLatin1String("Voir dans :"))) << dialog.toStdString();
    EXPECT_TRUE(dialog.contains(QLatin1String("|Annuler"))) << dialog.toStdString();
    EXPECT_FALSE(dialog.contains(QLatin1String("Look in"))) << dialog.toStdString();
    ASSERT_EQ(program.ask(QStringLiteral("answer Annuler")), QStringLiteral("ok")) << dialog.toStdString();
    EXPECT_EQ(program.waitFor(QStringLiteral("dialog"), [](const QString &v) { return v.isEmpty(); }, 5000), QString());
    EXPECT_TRUE(program.quit()) << program.errors().toStdString();
}

// Started with a file-size limit (`ulimit -f`), the program lives on when a
// write would pass it: the restore of a backup larger than the limit fails
// as on a full disk, with the system's own words and the folder it could
// not write, the open archive as it was.
TEST(BackupRestoreTest, RestorePastTheFileSizeLimitIsToldAndKeepsTheArchive)
{
    TempHome home;
    QString error;
    const QString large = buildLastOpenArchive(300, 6000, &error);
    ASSERT_FALSE(large.isEmpty()) << error.toStdString();
    const QString backup = QDir::home().filePath(QStringLiteral("Backups/Large.vellumrydb"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(backup).path()));
    ASSERT_TRUE(QFile::rename(large, backup));
    const QString archive = buildLastOpenArchive(3, 200, &error);
    ASSERT_FALSE(archive.isEmpty()) << error.toStdString();
    const QStringList before = contents(archive);
    const qint64 limit = 2 * 1024 * 1024;
    ASSERT_LT(QFileInfo(archive).size() * 4, limit);
    ASSERT_GT(QFileInfo(backup).size(), limit + 1024 * 1024);

    E2eProgram program;
    program.setFileSizeLimit(limit);
    ASSERT_TRUE(startShowing(program, 3)) << program.errors().toStdString();
    ASSERT_EQ(program.ask(QStringLiteral("menu Restore...")), QStringLiteral("ok"));
    ASSERT_FALSE(program.waitFor(QStringLiteral("dialog"), nonEmpty, 60000).isEmpty());
    ASSERT_EQ(program.ask(QStringLiteral("answer Yes")), QStringLiteral("ok"));
    ASSERT_EQ(typeIntoFileDialog(program, backup), QString());
    const QString told = takeMessage(program, QStringLiteral("41-restore-file-too-large"));
    EXPECT_TRUE(told.contains(QLatin1String("File too large"))) << told.toStdString();
    EXPECT_TRUE(told.contains(QDir::toNativeSeparators(AppFolders::dbPath()))) << told.toStdString();
    EXPECT_FALSE(told.contains(QLatin1String("Finder"))) << told.toStdString();
    EXPECT_FALSE(told.contains(QLatin1String("successfully"))) << told.toStdString();
    EXPECT_EQ(program.value(QStringLiteral("rows")), QStringLiteral("3"));
    EXPECT_TRUE(program.quit()) << program.errors().toStdString();
    EXPECT_EQ(contents(archive), before);
    // No part of the copy stays in the database folder.
    EXPECT_EQ(QDir(AppFolders::dbPath()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QFileInfo(archive).fileName()});
}
