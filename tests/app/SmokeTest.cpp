// Starts the real program in a fresh home, lets it run, and asks it to quit.

#include "TempHome.h"
#include "TestFiles.h"
#include "platform/Database.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>
#include <gtest/gtest.h>

using SmokeTest = TempHomeTest;

namespace {

QProcessEnvironment offscreenEnvironment()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return env;
}

// Runs the program until it is asked to quit; true when it quit cleanly.
bool runAndQuit(const QString &exe)
{
    QProcess app;
    app.setProcessEnvironment(offscreenEnvironment());
    app.setProcessChannelMode(QProcess::ForwardedChannels);
    app.start(exe, {QStringLiteral("-platform"), QStringLiteral("offscreen")});
    if (!app.waitForStarted(10000) || app.waitForFinished(1500))
        return false;
    app.terminate();
    return app.waitForFinished(15000) && app.exitStatus() == QProcess::NormalExit && app.exitCode() == 0;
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
    // Still running after two seconds: start-up did not fail or crash.
    EXPECT_FALSE(app.waitForFinished(2000));
    ASSERT_EQ(app.state(), QProcess::Running);

    // A second launch with a document hands it to the running program and
    // ends at once; the running one goes on.
    QProcess second;
    second.setProcessEnvironment(env);
    second.setProcessChannelMode(QProcess::ForwardedChannels);
    second.start(exe, {QStringLiteral("-platform"), QStringLiteral("offscreen"), home.file(QStringLiteral("scan.pdf"))});
    ASSERT_TRUE(second.waitForFinished(15000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(app.state(), QProcess::Running);

    app.terminate(); // SIGTERM: the program closes as on a normal quit
    ASSERT_TRUE(app.waitForFinished(15000));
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
    ASSERT_TRUE(runAndQuit(QStringLiteral(VELLUMRY_EXE)));
    Database db;
    ASSERT_TRUE(db.open(home.path() + QStringLiteral("/.local/share/TervoxSoftware/Vellumry/DB/VellumryDB.vellumrydb"),
                        Database::Mode::ReadOnly));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT Value FROM Config WHERE Name='DBVersion'")).toString(),
              QStringLiteral("5.4.0"));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM Book")).toInt(), 5);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM Item")).toInt(), 1);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT Typ FROM Scan WHERE ItemID=1 AND Page=1")).toString(),
              QStringLiteral("application/pdf"));
    EXPECT_EQ(db.scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
}
