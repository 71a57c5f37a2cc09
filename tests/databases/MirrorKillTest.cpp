// A mirror killed in the middle of its transaction leaves the destination
// as it was: the next connection rolls the half-written file back from its
// journal.

#include "SyncTestUtil.h"
#include "TempHome.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <csignal>

using namespace SyncTest;

// The mirror runs in a child process because SIGKILL stops it without destructors or a rollback of
// its own, which an in-process run could not imitate. The target's content is hashed before the
// child starts and again after its death, and the two must agree.
TEST_F(TempHomeTest, MirrorKilledMidRunLeavesTheDestinationAsItWas)
{
    const QString source = home.file(QStringLiteral("source.vellumrydb"));
    const QString original = home.file(QStringLiteral("original.vellumrydb"));
    const QString target = home.file(QStringLiteral("target.vellumrydb"));
    ArchiveFixture::Options o;
    o.documents = 1500;
    o.textChars = 1500;
    ASSERT_TRUE(ArchiveFixture::build(source, o));
    // A different count, seed and change stamp make the target's content differ from the source,
    // so the mirror has rows to write.
    o.documents = 1200;
    o.seed = 2;
    o.changeStamp = 3786900000;
    ASSERT_TRUE(ArchiveFixture::build(original, o));
    ASSERT_TRUE(QFile::copy(original, target));
    QByteArray snapshot;
    {
        // The block ends this connection before the child opens the same file.
        Database db = open(target);
        snapshot = dumpHash(db);
    }

    QProcess child;
    child.start(QStringLiteral(VELLUMRY_MIRROR_CHILD), {source, target, QStringLiteral("2000")});
    ASSERT_TRUE(child.waitForStarted(10000));
    QByteArray output;
    // Output is gathered across reads, since "paused" may arrive in pieces. A child that exits
    // early also ends the loop, and the assertions below then show what it printed.
    while (!output.contains("paused") && child.state() == QProcess::Running) {
        child.waitForReadyRead(30000);
        output += child.readAllStandardOutput();
    }
    ASSERT_TRUE(output.contains("step 1000")) << output.constData();
    ASSERT_TRUE(output.contains("paused")) << output.constData() << child.readAllStandardError().constData();
    // Mid-transaction, with rows already in the file and its journal hot.
    EXPECT_TRUE(QFileInfo::exists(target + QStringLiteral("-journal")));
    // Differing bytes show that uncommitted pages reached the file. Without them the kill would
    // leave nothing to roll back.
    EXPECT_NE(readFile(target), readFile(original));

    // The child is still blocked on standard input here, as the test never writes to it.
    ASSERT_EQ(::kill(pid_t(child.processId()), SIGKILL), 0);
    ASSERT_TRUE(child.waitForFinished(10000));
    EXPECT_EQ(child.exitStatus(), QProcess::CrashExit);
    EXPECT_FALSE(child.readAllStandardOutput().contains("done"));

    Database db = open(target);
    EXPECT_EQ(db.scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    EXPECT_EQ(dumpHash(db), snapshot);
}
