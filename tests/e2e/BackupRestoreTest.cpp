// Backup and restore as a user does them: the archive backed up from the
// File menu into a file typed into the file dialog, a document then trashed
// and the trash emptied, the backup restored from the File menu. The archive
// is afterwards what was backed up, row for row, and opens again at the
// next start; the replaced state stays beside it as the kept copy.

#include "E2eProgram.h"
#include "QStringPrinter.h"
#include "TempHome.h"
#include "platform/AppFolders.h"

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
