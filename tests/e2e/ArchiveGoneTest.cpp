// The archive's folder deleted while the program runs, as a removed disk or
// a synchronised folder takes it: a change is refused with the message that
// the archive's file is gone and where it was, not SQLite's "attempt to
// write a readonly database"; at the next start the user hears that the
// last archive no longer exists before an empty one is made in its place.

#include "E2eProgram.h"
#include "QStringPrinter.h"
#include "TempHome.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

const auto nonEmpty = [](const QString &v) { return !v.isEmpty(); };

bool startInEnglish(E2eProgram &program)
{
    program.setEnv(QStringLiteral("LANG"), QStringLiteral("en_GB.UTF-8"));
    return program.start();
}

} // namespace

TEST(ArchiveGoneTest, AnArchiveWhoseFolderIsDeletedIsToldThenAndAtTheNextStart)
{
    TempHome home;
    QString error;
    const QString archive = buildLastOpenArchive(4, 100, &error);
    ASSERT_FALSE(archive.isEmpty()) << error.toStdString();
    const QString live = sqlite(archive, QStringLiteral("SELECT count(*) FROM Item WHERE NOT ToDel")).value(0);

    {
        E2eProgram program;
        ASSERT_TRUE(startInEnglish(program)) << program.errors().toStdString();
        ASSERT_EQ(program.waitFor(QStringLiteral("rows"), [&](const QString &v) { return v == live; }, 30000), live);

        // The folder goes with the archive in it.
        ASSERT_TRUE(QDir(QFileInfo(archive).path()).removeRecursively());

        // A document moved to the trash: confirmed, then refused with where the file was.
        ASSERT_EQ(program.ask(QStringLiteral("clickrow 0")), QStringLiteral("ok"));
        ASSERT_EQ(program.ask(QStringLiteral("press ButtonDelete")), QStringLiteral("ok"));
        ASSERT_FALSE(program.waitFor(QStringLiteral("dialog"), nonEmpty, 5000).isEmpty());
        ASSERT_EQ(program.ask(QStringLiteral("answer default")), QStringLiteral("ok"));
        const auto gone = [](const QString &v) { return v.contains(QLatin1String("no longer exists")); };
        const QString told = program.waitFor(QStringLiteral("dialog"), gone, 10000);
        EXPECT_TRUE(told.contains(QLatin1String("The archive file no longer exists."))) << told.toStdString();
        EXPECT_TRUE(told.contains(archive)) << told.toStdString();
        EXPECT_FALSE(told.contains(QLatin1String("readonly"))) << told.toStdString();
        program.ask(QStringLiteral("grabtop ") + QDir(E2eProgram::shotFolder()).filePath(QStringLiteral("80-archive-gone.png")));
        ASSERT_EQ(program.ask(QStringLiteral("answer default")), QStringLiteral("ok"));
        program.waitFor(QStringLiteral("dialog"), [](const QString &v) { return v.isEmpty(); }, 5000);
        EXPECT_TRUE(program.quit()) << program.errors().toStdString();
    }

    // The next start says so before it makes anything.
    E2eProgram again;
    ASSERT_TRUE(startInEnglish(again)) << again.errors().toStdString();
    const auto missing = [](const QString &v) { return v.contains(QLatin1String("opened last time")); };
    const QString said = again.waitFor(QStringLiteral("dialog"), missing, 20000);
    EXPECT_TRUE(said.contains(QLatin1String("The archive opened last time no longer exists."))) << said.toStdString();
    EXPECT_TRUE(said.contains(archive)) << said.toStdString();
    EXPECT_TRUE(said.contains(QLatin1String("A new, empty archive is created under this name."))) << said.toStdString();
    EXPECT_FALSE(QFileInfo::exists(archive));
    again.ask(QStringLiteral("grabtop ") + QDir(E2eProgram::shotFolder()).filePath(QStringLiteral("81-last-archive-missing.png")));
    ASSERT_EQ(again.ask(QStringLiteral("answer default")), QStringLiteral("ok")) << said.toStdString();
    EXPECT_TRUE(again.showsArchive(QStringLiteral("VellumryDB")));
    EXPECT_TRUE(QFileInfo(archive).isFile());
    EXPECT_TRUE(again.quit()) << again.errors().toStdString();
}
