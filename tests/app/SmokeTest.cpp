// Starts the real program in a fresh home, lets it run, and asks it to quit.

#include "TempHome.h"

#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>
#include <gtest/gtest.h>

using SmokeTest = TempHomeTest;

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
