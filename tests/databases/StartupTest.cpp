// Starts the real program with a custom database folder that is missing:
// start-up waits in the missing-folder dialog, and its Quit (here asked by
// SIGTERM, as a log-out or a terminal would) ends the program with exit
// code 0 before any archive is opened or created.

#include "TempHome.h"

#include "platform/AppFolders.h"
#include "settings/Settings.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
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

    QProcess app;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    app.setProcessEnvironment(env);
    app.setProcessChannelMode(QProcess::ForwardedChannels);
    app.start(QStringLiteral(VELLUMRY_EXE), {QStringLiteral("-platform"), QStringLiteral("offscreen")});
    ASSERT_TRUE(app.waitForStarted(10000));
    // Waiting in the dialog: a normal start would have opened (and here
    // created) an archive well within this time.
    EXPECT_FALSE(app.waitForFinished(2500));
    EXPECT_EQ(archivesUnder(home.path()), QStringList());

    app.terminate();
    ASSERT_TRUE(app.waitForFinished(15000));
    EXPECT_EQ(app.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(app.exitCode(), 0);
    EXPECT_EQ(archivesUnder(home.path()), QStringList());
    EXPECT_FALSE(QFile::exists(missing));
    // The settings were not rewritten: the custom folder is still asked for.
    QFile f(plist);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), settings);
}
