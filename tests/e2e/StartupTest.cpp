// Starts the program with a custom database folder that is missing:
// start-up waits in the missing-folder dialog, and its Quit (here asked by
// SIGTERM, as a log-out or a terminal would) ends the program with exit
// code 0 before any archive is opened or created.

#include "E2eProgram.h"
#include "TempHome.h"

#include "platform/AppFolders.h"
#include "settings/Settings.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <gtest/gtest.h>

using StartupTest = TempHomeTest;

namespace {

QStringList archivesUnder(const QString &root)
{
    QStringList found;
    QDirIterator it(root, {QStringLiteral("*.vellumrydb*")}, QDir::Files | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        found << it.next();
    return found;
}

} // namespace

TEST_F(StartupTest, MissingCustomFolderThenQuitEndsBeforeAnyArchiveOpens)
{
    const QString missing = home.file(QStringLiteral("Volumes/Archives"));
    Settings s;
    s.useDefaultDBPath = false;
    s.dbPath = missing;
    s.lastOpenDB = QStringLiteral("Maison.vellumrydb");
    s.winWidth = 1100;
    s.winHeight = 700;
    ASSERT_TRUE(QDir().mkpath(AppFolders::appPath()));
    const QString plist = QDir(AppFolders::appPath()).filePath(QString::fromLatin1(SettingsFile::FileName));
    const QByteArray settings = SettingsFile::compose(s, QStringLiteral("vellumry"), QStringLiteral("1"));
    {
        QFile f(plist);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(settings);
    }

    E2eProgram program;
    ASSERT_TRUE(program.start()) << program.errors().toStdString();
    // Start-up waits in the dialog, the only window shown.
    const auto inDialog = [](const QString &windows) {
        return windows.startsWith(QLatin1String("WinDBpathError|")) && !windows.contains(QLatin1Char(';'));
    };
    const QString windows = program.waitFor(QStringLiteral("windows"), inDialog, 120000);
    ASSERT_TRUE(inDialog(windows)) << windows.toStdString() << "\n" << program.errors().toStdString();
    EXPECT_EQ(archivesUnder(home.path()), QStringList());

    EXPECT_TRUE(program.quit()) << program.errors().toStdString();
    EXPECT_EQ(archivesUnder(home.path()), QStringList());
    EXPECT_FALSE(QFile::exists(missing));
    // The settings were not rewritten: the custom folder is still asked for.
    QFile f(plist);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), settings);
}
