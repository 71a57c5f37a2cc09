// Starts the real program in a fresh home, lets it run, and asks it to quit.

#include "RunningProgram.h"
#include "SmallFileSystem.h"
#include "TempHome.h"
#include "TestFiles.h"
#include "platform/Database.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>
#include <memory>

using SmokeTest = TempHomeTest;

namespace {

// Runs the program until it is asked to quit, once it handles the quit
// itself and, when a file is named, once that file is there; true when it
// quit cleanly.
bool runAndQuit(const QString &exe, const QString &readyFile = QString())
{
    QProcess app;
    app.setProcessEnvironment(offscreenEnvironment());
    app.setProcessChannelMode(QProcess::ForwardedChannels);
    app.start(exe, {QStringLiteral("-platform"), QStringLiteral("offscreen")});
    if (!app.waitForStarted(10000) || (!readyFile.isEmpty() && !waitForFile(app, readyFile)))
        return false;
    return quitProgram(app);
}

// The program started in the current home, its output kept apart.
std::unique_ptr<QProcess> start()
{
    auto app = std::make_unique<QProcess>();
    app->setProcessEnvironment(offscreenEnvironment());
    app->start(QStringLiteral(VELLUMRY_EXE), {QStringLiteral("-platform"), QStringLiteral("offscreen")});
    return app;
}

QString appFolder(const TempHome &home)
{
    return home.path() + QStringLiteral("/.local/share/TervoxSoftware/Vellumry");
}

// The default archive; it appears whole, once start-up has made it.
QString defaultArchive(const TempHome &home)
{
    return appFolder(home) + QStringLiteral("/DB/VellumryDB.vellumrydb");
}

} // namespace

TEST_F(SmokeTest, StartsAndQuitsCleanlyWhenAsked)
{
    const QString exe = QStringLiteral(VELLUMRY_EXE);
    ASSERT_FALSE(exe.isEmpty());
    QProcess app;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    app.setProcessEnvironment(env);
    app.setProcessChannelMode(QProcess::ForwardedChannels);
    app.start(exe, {QStringLiteral("-platform"), QStringLiteral("offscreen")});
    ASSERT_TRUE(app.waitForStarted(10000));
    // Start-up went through to the archive it opens, without failing or
    // crashing on the way.
    ASSERT_TRUE(waitForFile(app, defaultArchive(home)));
    ASSERT_EQ(app.state(), QProcess::Running);

    // A second launch with a document hands it to the running program and
    // ends at once; the running one goes on.
    QProcess second;
    second.setProcessEnvironment(env);
    second.setProcessChannelMode(QProcess::ForwardedChannels);
    second.start(exe, {QStringLiteral("-platform"), QStringLiteral("offscreen"), home.file(QStringLiteral("scan.pdf"))});
    ASSERT_TRUE(second.waitForFinished(QuitLimitMs));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(app.state(), QProcess::Running);

    // SIGTERM, once the program handles it: it closes as on a normal quit.
    ASSERT_TRUE(waitForQuitHandler(app));
    app.terminate();
    ASSERT_TRUE(app.waitForFinished(QuitLimitMs));
    EXPECT_EQ(app.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(app.exitCode(), 0);

    const QString root = home.path() + QStringLiteral("/.local/share/TervoxSoftware/Vellumry");
    EXPECT_TRUE(QFileInfo(root + QStringLiteral("/Caches/Print")).isDir());
    EXPECT_TRUE(QFileInfo(root + QStringLiteral("/Caches/VellumryFiles")).isDir());
    EXPECT_TRUE(QFileInfo(root + QStringLiteral("/DB")).isDir());
}

TEST_F(SmokeTest, WritesItsSettingsOnQuitAndReadsThemBackOnTheNextStart)
{
    const QString exe = QStringLiteral(VELLUMRY_EXE);
    const QString plist = home.path()
                          + QStringLiteral("/.local/share/TervoxSoftware/Vellumry/Configurations.plist");
    ASSERT_TRUE(runAndQuit(exe));
    QByteArray first = readFile(plist);
    ASSERT_FALSE(first.isEmpty());
    EXPECT_EQ(QString::fromUtf8(first).count(QRegularExpression(QStringLiteral("<key>"))), 41);

    // A value changed in the file survives the next start and quit: it was
    // read back, not replaced by a default.
    const QByteArray marked = QByteArray(first).replace("<string>myExport-#SU-#RF-</string>",
                                                        "<string>smoke-#SU-</string>");
    ASSERT_NE(marked, first) << first.constData();
    QFile out(plist);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write(marked);
    out.close();
    ASSERT_TRUE(runAndQuit(exe));
    EXPECT_TRUE(readFile(plist).contains("<string>smoke-#SU-</string>"));
}

TEST_F(SmokeTest, FirstStartCreatesTheDefaultArchive)
{
    ASSERT_TRUE(runAndQuit(QStringLiteral(VELLUMRY_EXE), defaultArchive(home)));
    Database db;
    ASSERT_TRUE(db.open(defaultArchive(home), Database::Mode::ReadOnly));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT Value FROM Config WHERE Name='DBVersion'")).toString(),
              QStringLiteral("5.4.0"));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM Book")).toInt(), 5);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM Item")).toInt(), 1);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT Typ FROM Scan WHERE ItemID=1 AND Page=1")).toString(),
              QStringLiteral("application/pdf"));
    EXPECT_EQ(db.scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
}

TEST_F(SmokeTest, TwoStartsAtOnceLeaveOneRunningAndItsArchive)
{
    // A few rounds, each in a fresh home: the race differs from run to run.
    for (int round = 0; round < 3; ++round) {
        TempHome fresh;
        std::unique_ptr<QProcess> apps[] = {start(), start()};
        ASSERT_TRUE(apps[0]->waitForStarted(10000) && apps[1]->waitForStarted(10000));

        // One of them hands over to the other and ends.
        int ended = -1;
        const QDeadlineTimer deadline(QuitLimitMs);
        while (ended < 0 && !deadline.hasExpired()) {
            for (int i = 0; i < 2 && ended < 0; ++i) {
                if (apps[i]->waitForFinished(100))
                    ended = i;
            }
        }
        ASSERT_GE(ended, 0) << "both starts still run";
        EXPECT_EQ(apps[ended]->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(apps[ended]->exitCode(), 0) << apps[ended]->readAllStandardError().toStdString();
        QProcess &running = *apps[1 - ended];
        const QString archive = appFolder(fresh) + QStringLiteral("/DB/VellumryDB.vellumrydb");
        ASSERT_TRUE(waitForFile(running, archive)) << running.readAllStandardError().toStdString();
        EXPECT_FALSE(running.waitForFinished(1000));

        ASSERT_TRUE(waitForQuitHandler(running));
        running.terminate();
        ASSERT_TRUE(running.waitForFinished(QuitLimitMs));
        EXPECT_EQ(running.exitCode(), 0);
        Database db;
        ASSERT_TRUE(db.open(archive, Database::Mode::ReadOnly));
        EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM Book")).toInt(), 5);
        EXPECT_EQ(db.scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
        // A clean end frees the data folder.
        EXPECT_FALSE(QFileInfo::exists(appFolder(fresh) + QStringLiteral("/Vellumry.lock")));
    }
}

TEST_F(SmokeTest, AProgramThatWasKilledDoesNotBlockTheNextStart)
{
    // Killed once it holds the data folder.
    const QString lock = appFolder(home) + QStringLiteral("/Vellumry.lock");
    std::unique_ptr<QProcess> first = start();
    ASSERT_TRUE(first->waitForStarted(10000));
    ASSERT_TRUE(waitForFile(*first, lock));
    first->kill();
    ASSERT_TRUE(first->waitForFinished(5000));
    ASSERT_TRUE(QFileInfo::exists(lock));

    // The next start takes the folder over and goes through to its archive.
    std::unique_ptr<QProcess> next = start();
    ASSERT_TRUE(next->waitForStarted(10000));
    ASSERT_TRUE(waitForFile(*next, defaultArchive(home))) << next->readAllStandardError().toStdString();
    ASSERT_TRUE(waitForQuitHandler(*next));
    next->terminate();
    ASSERT_TRUE(next->waitForFinished(QuitLimitMs));
    EXPECT_EQ(next->exitCode(), 0);
}

// Asked to quit by a signal, the program ends although its settings cannot
// be written: it says so on standard error instead of waiting on a dialog.
TEST_F(SmokeTest, QuitBySignalNeverWaitsOnADialog)
{
    // The settings file points into a folder that does not exist: nothing
    // to read at start, nothing can be written at the end.
    ASSERT_TRUE(QDir().mkpath(appFolder(home)));
    ASSERT_TRUE(QFile::link(home.file(QStringLiteral("missing/Configurations.plist")),
                            appFolder(home) + QStringLiteral("/Configurations.plist")));
    std::unique_ptr<QProcess> app = start();
    ASSERT_TRUE(app->waitForStarted(10000));
    ASSERT_TRUE(waitForQuitHandler(*app)) << app->readAllStandardError().toStdString();
    app->terminate();
    ASSERT_TRUE(app->waitForFinished(QuitLimitMs)) << "still running after SIGTERM";
    EXPECT_EQ(app->exitStatus(), QProcess::NormalExit);
    const QString errors = QString::fromLocal8Bit(app->readAllStandardError());
    EXPECT_TRUE(errors.contains(QStringLiteral("Configurations.plist"))) << errors.toStdString();
}

// The data folder on a disk that has filled up while the program ran: the
// settings written at the end cannot replace the file, which stays whole,
// and the quit asked by a signal still ends.
TEST_F(SmokeTest, FullDiskKeepsTheSettingsFileAndTheQuitEnds)
{
    const QString vendor = home.path() + QStringLiteral("/.local/share/TervoxSoftware");
    SmallFileSystem disk(vendor, "2m");
    if (!disk.mounted())
        GTEST_SKIP() << "no small file system may be mounted here";
    ASSERT_TRUE(runAndQuit(QStringLiteral(VELLUMRY_EXE)));
    const QString plist = appFolder(home) + QStringLiteral("/Configurations.plist");
    const QByteArray before = readFile(plist);
    ASSERT_EQ(before.count("<key>"), 41);

    std::unique_ptr<QProcess> app = start();
    ASSERT_TRUE(app->waitForStarted(10000));
    ASSERT_TRUE(waitForQuitHandler(*app)) << app->readAllStandardError().toStdString();
    ASSERT_TRUE(SmallFileSystem::fill(vendor + QStringLiteral("/filler")));
    app->terminate();
    ASSERT_TRUE(app->waitForFinished(QuitLimitMs)) << "still running after SIGTERM";
    const QString errors = QString::fromLocal8Bit(app->readAllStandardError());
    EXPECT_TRUE(errors.contains(QStringLiteral("Configurations.plist"))) << errors.toStdString();
    EXPECT_TRUE(readFile(plist) == before) << readFile(plist).size() << " bytes now";
}
