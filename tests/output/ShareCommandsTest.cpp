/*
 * Checks how written files are packed into one zip and how a file is handed to a mail composer.
 * The archive tests fill a folder under the temporary home, ask for a free archive name, zip the
 * folder and read the result back with unzip. The mail tests first compare the command chosen for
 * a pair of settings with the expected program and arguments. They then run such commands with
 * PATH changed, so that a script or nothing at all answers in place of an installed composer.
 */
#include "output/ShareCommands.h"

#include "QStringPrinter.h"
#include "StubPrograms.h"
#include "TempHome.h"
#include "TestFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

using ShareCommandsTest = TempHomeTest;

TEST_F(ShareCommandsTest, ArchiveNamesCountFilesAndStepPastTakenOnes)
{
    const QString caches = home.file(QStringLiteral("Caches"));
    QDir().mkpath(caches);
    EXPECT_EQ(ShareArchive::archivePath(caches, 1), caches + QStringLiteral("/Vellumry_1_Files.zip"));
    // The number after the name is the file count, and a further suffix appears once that name is
    // taken: with 3 files, a taken Vellumry_3_Files.zip leads to _1, and a taken _1 leads to _2.
    writeFile(caches + QStringLiteral("/Vellumry_3_Files.zip"));
    EXPECT_EQ(ShareArchive::archivePath(caches, 3), caches + QStringLiteral("/Vellumry_3_Files_1.zip"));
    writeFile(caches + QStringLiteral("/Vellumry_3_Files_1.zip"));
    EXPECT_EQ(ShareArchive::archivePath(caches, 3), caches + QStringLiteral("/Vellumry_3_Files_2.zip"));
}

TEST_F(ShareCommandsTest, ArchiveHoldsExactlyTheWrittenFilesAtItsTop)
{
    const QString share = home.file(QStringLiteral("Caches/VellumryFiles"));
    const QStringList names = {QStringLiteral("scan.pdf"), awkwardName() + QStringLiteral(".jpg"),
                               QStringLiteral("File_000003.png")};
    for (const QString &name : names)
        writeFile(share + QLatin1Char('/') + name, name.toUtf8());
    const QString archive = ShareArchive::archivePath(home.file(QStringLiteral("Caches")), names.size());
    const CommandResult zipped = ShareArchive::zip(archive, share);
    ASSERT_TRUE(zipped.ok()) << zipped.outputText().toStdString() << zipped.errorString.toStdString();

    // The -t option makes unzip check the stored data of the entries, and -Z1 below lists bare
    // entry names, one to a line. A folder prefix stored by the zip step would show in that list
    // and break the comparison.
    EXPECT_TRUE(CommandRunner::run(QStringLiteral("unzip"), {QStringLiteral("-tq"), archive}).ok());
    const CommandResult listed = CommandRunner::run(QStringLiteral("unzip"), {QStringLiteral("-Z1"), archive});
    QStringList inside = listed.outputText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // The order of entries in the archive is no part of the rule, so both lists are sorted before
    // they are compared.
    inside.sort();
    QStringList expected = names;
    expected.sort();
    EXPECT_EQ(inside, expected);
}

TEST_F(ShareCommandsTest, ZipOfAnEmptyFolderFailsWithItsOutput)
{
    const QString share = home.file(QStringLiteral("Caches/VellumryFiles"));
    QDir().mkpath(share);
    const CommandResult zipped = ShareArchive::zip(ShareArchive::archivePath(home.file(QStringLiteral("Caches")), 0), share);
    // Tells a zip that ran and refused from one that could not be started. The message may come on
    // either output stream, so the last check joins the two.
    EXPECT_TRUE(zipped.started);
    EXPECT_NE(zipped.exitCode, 0);
    EXPECT_FALSE((zipped.outputText() + QString::fromUtf8(zipped.errorOutput)).trimmed().isEmpty());
}

TEST_F(ShareCommandsTest, MailGoesToTheComposerOfTheChosenClient)
{
    const QString file = QStringLiteral("/tmp/Caches/VellumryFiles/it's, a file.pdf");
    const QString subject = QStringLiteral("Nouveaux documents");
    const QStringList xdg = {QStringLiteral("--subject"), subject, QStringLiteral("--body"), QStringLiteral("\n\n\n"),
                             QStringLiteral("--attach"), file};
    // With systemShare set the client number has no effect: -1 and 2 both give xdg-email. Without
    // it, 0 and 1 give xdg-email, 2 gives thunderbird, and the numbers outside that range, -1 and
    // 3, give an empty program.
    const struct {
        bool systemShare;
        int client;
        const char *program;
    } cases[] = {{true, -1, "xdg-email"}, {true, 2, "xdg-email"}, {false, 0, "xdg-email"},
                 {false, 1, "xdg-email"}, {false, 2, "thunderbird"}, {false, -1, ""}, {false, 3, ""}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.systemShare << " " << c.client);
        const MailHandOff::Command command = MailHandOff::command(c.systemShare, c.client, file, subject);
        EXPECT_EQ(command.program, QString::fromUtf8(c.program));
        // The offer and the command must agree, or the menu would show a mail entry that has
        // nothing to start.
        EXPECT_EQ(MailHandOff::offered(c.systemShare, c.client), !command.program.isEmpty());
        if (command.program == u"xdg-email") {
            EXPECT_EQ(command.arguments, xdg);
        }
    }
    // The compose argument is one value: quote and comma of the path are
    // encoded, so they cannot end it.
    const MailHandOff::Command thunderbird = MailHandOff::command(false, 2, file, subject);
    ASSERT_EQ(thunderbird.arguments.size(), 2);
    EXPECT_EQ(thunderbird.arguments.at(0), QStringLiteral("-compose"));
    EXPECT_EQ(thunderbird.arguments.at(1),
              QStringLiteral("attachment='file:///tmp/Caches/VellumryFiles/it%27s%2C%20a%20file.pdf'"));
    // Decoding the URL gives the first path back: %27 is the quote, %2C the comma and %20 a space.
    EXPECT_EQ(QUrl(QStringLiteral("file:///tmp/Caches/VellumryFiles/it%27s%2C%20a%20file.pdf")).toLocalFile(), file);
    // Without a file: the subject and the body alone.
    EXPECT_EQ(MailHandOff::command(true, 0, QString(), subject).arguments, xdg.mid(0, 4));
}

TEST_F(ShareCommandsTest, ComposerGetsThePathAsOneArgumentAndFailuresCarryItsOutput)
{
    StubPrograms stubs({QStringLiteral("xdg-email")});
    const QString file = home.file(awkwardName() + QStringLiteral(".pdf"));
    QString output;
    EXPECT_TRUE(MailHandOff::run(MailHandOff::command(true, -1, file, QStringLiteral("S")), &output));
    // An assertion rather than an expectation, because at(0) below needs a recorded call.
    ASSERT_EQ(stubs.calls(QStringLiteral("xdg-email")).size(), 1);
    EXPECT_EQ(stubs.calls(QStringLiteral("xdg-email")).at(0).last(), file);

    // From here the script prints this line and exits with 3. The run must report failure and hand
    // over the text without its final newline.
    stubs.answer(QStringLiteral("xdg-email"), 3, "xdg-email: no method available for opening 'mailto:'\n");
    EXPECT_FALSE(MailHandOff::run(MailHandOff::command(true, -1, file, QStringLiteral("S")), &output));
    EXPECT_EQ(output, QStringLiteral("xdg-email: no method available for opening 'mailto:'"));
}

TEST_F(ShareCommandsTest, AMissingComposerIsAFailureThatNamesIt)
{
    // PATH belongs to the whole process, so it is kept here and put back at the end. The checks in
    // between are expectations, which let the test go on to that last line when they fail.
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(home.path()));
    QString output;
    EXPECT_FALSE(MailHandOff::run(MailHandOff::command(false, 2, QStringLiteral("/tmp/x.pdf"), QString()), &output));
    EXPECT_TRUE(output.startsWith(QLatin1String("thunderbird"))) << output.toStdString();
    qputenv("PATH", path);
}

TEST_F(ShareCommandsTest, AComposerStillRunningAfterTheWaitHasStartedWell)
{
    // No script is asked for, but the object still puts its folder first on PATH, so the
    // thunderbird written below is found there. The old PATH stays behind it, which lets the
    // script find sleep.
    StubPrograms stubs({});
    const QString slow = stubs.folder() + QStringLiteral("/thunderbird");
    writeFile(slow, "#!/bin/sh\nexec sleep 5\n");
    QFile::setPermissions(slow, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    QString output;
    // The script sleeps for 5 seconds and the wait is 200 milliseconds, so the program is still
    // running when the wait ends. That counts as success.
    EXPECT_TRUE(MailHandOff::run(MailHandOff::command(false, 2, QStringLiteral("/tmp/x.pdf"), QString()), &output, 200));
}

} // namespace
