// The install step into a fresh prefix: the program, its desktop entry,
// icon, archive file type and user guides land where a desktop looks for
// them, and the installed program finds its guides there.

#include "RunningProgram.h"
#include "TempHome.h"
#include "TestFiles.h"
#include "platform/Database.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The defaults describe a failed run: -1 with no output stands until a tool has really finished,
// so comparing the code with 0 also catches a tool that never started.
struct ToolRun
{
    int exitCode = -1;
    QString output;
};

// Blocks until the tool ends, at most 10 seconds for its start and 120 more for its work. On
// either timeout the caller gets the default result, without the output so far.
ToolRun run(const QString &program, const QStringList &arguments)
{
    QProcess p;
    // Error output joins standard output, so a failed check prints both and a test for empty
    // output covers both.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, arguments);
    ToolRun r;
    if (!p.waitForStarted(10000) || !p.waitForFinished(120000))
        return r;
    r.output = QString::fromLocal8Bit(p.readAll());
    // The exit code means something only after a normal exit; a crash is reported as -1.
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return r;
}

// Each test installs into its own temporary prefix, which is removed again with the fixture.
class InstallTest : public TempHomeTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(prefix.isValid());
        const ToolRun installed = run(QStringLiteral(VELLUMRY_CMAKE),
                                  {QStringLiteral("--install"), QStringLiteral(VELLUMRY_BINARY_DIR),
                                   QStringLiteral("--prefix"), prefix.path()});
        ASSERT_EQ(installed.exitCode, 0) << installed.output.toStdString();
    }
    QString at(const QString &relative) const { return prefix.filePath(relative); }

    QTemporaryDir prefix;
};

} // namespace

TEST_F(InstallTest, PutsEveryPieceWhereTheDesktopLooks)
{
    const QFileInfo program(at(QStringLiteral("bin/vellumry")));
    EXPECT_TRUE(program.isFile() && program.isExecutable());
    // The size is checked too, since an empty file would still count as a file.
    for (const char *file : {"share/applications/vellumry.desktop", "share/mime/packages/vellumry.xml",
                             "share/icons/hicolor/scalable/apps/vellumry.svg", "share/vellumry/UserGuideFR.pdf",
                             "share/vellumry/UserGuideDE.pdf", "share/vellumry/UserGuideEN.pdf"}) {
        const QFileInfo info(at(QString::fromLatin1(file)));
        EXPECT_TRUE(info.isFile() && info.size() > 0) << file;
    }
    EXPECT_TRUE(readFile(at(QStringLiteral("share/vellumry/UserGuideEN.pdf"))).startsWith("%PDF-"));

    // The entry starts the installed program by name with the files handed
    // over, under the installed icon.
    const QString entry = QString::fromUtf8(readFile(at(QStringLiteral("share/applications/vellumry.desktop"))));
    // The line breaks on both sides pin the whole line: "TryExec=vellumry %F" or further arguments
    // after %F would not match.
    EXPECT_TRUE(entry.contains(QStringLiteral("\nExec=vellumry %F\n")));
    EXPECT_TRUE(entry.contains(QStringLiteral("\nIcon=vellumry\n")));
    // The semicolon ends a list item, so a longer type that merely begins with "image/png" does
    // not pass for it.
    for (const char *type : {"application/pdf", "image/jpeg", "image/png", "image/tiff", "application/x-vellumry-archive"})
        EXPECT_TRUE(entry.contains(QString::fromLatin1(type) + QLatin1Char(';'))) << type;
    const QString validator = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    if (!validator.isEmpty()) {
        const ToolRun checked = run(validator, {at(QStringLiteral("share/applications/vellumry.desktop"))});
        EXPECT_EQ(checked.exitCode, 0) << checked.output.toStdString();
        // The validator can exit with 0 and still print warnings; these fail the test as well.
        EXPECT_TRUE(checked.output.trimmed().isEmpty()) << checked.output.toStdString();
    }

    // The archive type is known by its name once the desktop's type database
    // is brought up to date.
    const QString updater = QStandardPaths::findExecutable(QStringLiteral("update-mime-database"));
    // Skipping leaves the test at once, so checks that don't need this tool belong above this
    // line.
    if (updater.isEmpty())
        GTEST_SKIP() << "update-mime-database is not installed";
    // Builds the type database inside the prefix from the installed package file, leaving the
    // desktop's own database alone.
    const ToolRun updated = run(updater, {at(QStringLiteral("share/mime"))});
    ASSERT_EQ(updated.exitCode, 0) << updated.output.toStdString();
    const QString globs = QString::fromUtf8(readFile(at(QStringLiteral("share/mime/globs2"))));
    // A line in globs2 reads weight:type:pattern, as in
    // "50:application/x-vellumry-archive:*.vellumrydb"; starting at the colon leaves the weight
    // open.
    EXPECT_TRUE(globs.contains(QStringLiteral(":application/x-vellumry-archive:*.vellumrydb"))) << globs.toStdString();
}

TEST_F(InstallTest, InstalledProgramFilesItsGuideAsTheFirstDocument)
{
    QProcess app;
    app.setProcessEnvironment(offscreenEnvironment());
    app.start(at(QStringLiteral("bin/vellumry")), {QStringLiteral("-platform"), QStringLiteral("offscreen")});
    ASSERT_TRUE(app.waitForStarted(10000));
    const QString archive = home.path() + QStringLiteral("/.local/share/TervoxSoftware/Vellumry/DB/VellumryDB.vellumrydb");
    ASSERT_TRUE(waitForFile(app, archive)) << app.readAllStandardError().toStdString();
    // The program has to end before its archive is opened below, so that the counts are read from
    // a finished state.
    ASSERT_TRUE(quitProgram(app)) << app.readAllStandardError().toStdString();

    Database db;
    ASSERT_TRUE(db.open(archive, Database::Mode::ReadOnly));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM Item")).toInt(), 1);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT Typ FROM Scan WHERE ItemID=1 AND Page=1")).toString(),
              QStringLiteral("application/pdf"));
}
