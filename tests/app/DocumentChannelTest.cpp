// Documents handed from a later launch to the running one.

#include "TempHome.h"
#include "TestFiles.h"
#include "platform/DocumentChannel.h"

#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <gtest/gtest.h>

namespace {

// The running program: a channel listening on its own thread, so the
// sending side may wait for its answer.
class RunningSide
{
public:
    explicit RunningSide(const QString &name)
    {
        // The thread must run its event loop before the blocking calls below, or they would wait
        // for ever.
        thread.start();
        channel = new DocumentChannel(name);
        channel->moveToThread(&thread);
        // The receiver lives in the test's thread, so the paths are queued to it there. The list
        // is then used by one thread only, but it fills only while that thread handles events.
        QObject::connect(channel, &DocumentChannel::documentsReceived, &receiver,
                         [this](const QStringList &paths) { received << paths; });
        // Listening starts on the channel's own thread. The call blocks, so the result is set
        // before the constructor returns.
        QMetaObject::invokeMethod(channel, [this]() { listening = channel->listen(); },
                                  Qt::BlockingQueuedConnection);
    }
    ~RunningSide()
    {
        // The channel is deleted on the thread it lives in, and before quit(): once the event loop
        // has ended, this blocking call would not return.
        QMetaObject::invokeMethod(channel, [this]() { delete channel; }, Qt::BlockingQueuedConnection);
        thread.quit();
        thread.wait();
    }
    QThread thread;
    DocumentChannel *channel = nullptr;
    QObject receiver;
    QList<QStringList> received;
    bool listening = false;
};

using DocumentChannelTest = TempHomeTest;

} // namespace

TEST_F(DocumentChannelTest, ALaterLaunchHandsItsPathsToTheRunningOne)
{
    const QString name = DocumentChannel::defaultServerName();
    RunningSide running(name);
    ASSERT_TRUE(running.listening);

    // A blank, a line break, quotes, a bar and a non-ASCII letter: none of them may split or
    // change a path on its way.
    const QStringList paths = {QStringLiteral("/tmp/a b.pdf"), QStringLiteral("/tmp/line\nbreak.jpg"),
                               QStringLiteral("/tmp/é|\"quoted\".png")};
    DocumentChannel later(name);
    EXPECT_TRUE(later.forwardToRunning(paths));
    // The forward can succeed before the queued signal has reached this thread, so the test runs
    // its event loop until the paths arrive.
    ASSERT_TRUE(QTest::qWaitFor([&]() { return !running.received.isEmpty(); }, 5000));
    EXPECT_EQ(running.received.first(), paths);

    // A launch without documents still reaches it (to bring it to the front).
    EXPECT_TRUE(later.forwardToRunning({}));
    ASSERT_TRUE(QTest::qWaitFor([&]() { return running.received.size() == 2; }, 5000));
    EXPECT_TRUE(running.received[1].isEmpty());
}

TEST_F(DocumentChannelTest, WithoutARunningProgramNothingIsForwarded)
{
    DocumentChannel alone(DocumentChannel::defaultServerName());
    EXPECT_FALSE(alone.forwardToRunning({QStringLiteral("/tmp/x.pdf")}, 500));

    // A socket file left behind by a program that ended abruptly is replaced.
    const QString stale = home.file(QStringLiteral("stale-socket"));
    writeFile(stale);
    // An ordinary file stands at the socket's path. Forwarding to it must fail, and listen() must
    // still succeed there.
    DocumentChannel fresh(stale);
    EXPECT_FALSE(fresh.forwardToRunning({}, 500));
    EXPECT_TRUE(fresh.listen());
}

TEST_F(DocumentChannelTest, SeparateHomesUseSeparateChannels)
{
    // Taken before the second home exists, since the name depends on the home in use at the moment
    // of the call.
    const QString first = DocumentChannel::defaultServerName();
    TempHome other;
    EXPECT_NE(DocumentChannel::defaultServerName(), first);
}

TEST(DocumentChannelArgs, CommandLinePathsBecomeAbsolute)
{
    const QStringList paths = DocumentChannel::pathsFromArguments(
        {QStringLiteral("rel.pdf"), QStringLiteral("-flag"), QStringLiteral("file:///tmp/u%20rl.pdf"),
         QStringLiteral("https://example.com/x.pdf"), QStringLiteral("/abs/y.png")});
    // The option and the web address are dropped, so three of five arguments remain. The check
    // stops the test before the indexes below could run past the end.
    ASSERT_EQ(paths.size(), 3);
    // The path must be resolved in the later launch, as the running program may have another
    // working directory.
    EXPECT_EQ(paths[0], QFileInfo(QStringLiteral("rel.pdf")).absoluteFilePath());
    EXPECT_EQ(paths[1], QStringLiteral("/tmp/u rl.pdf"));
    EXPECT_EQ(paths[2], QStringLiteral("/abs/y.png"));
}
