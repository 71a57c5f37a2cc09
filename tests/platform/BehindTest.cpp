// Work behind the window: its answer reaches the asking object's thread
// between events, a cancelled task gives no answer, and an answer for an
// object that is gone is dropped.

#include "platform/Behind.h"

#include "SpinUntil.h"

#include <QCoreApplication>
#include <QSemaphore>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>

TEST(Behind, TheAnswerReachesTheAskingObjectsThreadOnceTheWorkHasEnded)
{
    QObject asker;
    QThread *workedOn = nullptr;
    QThread *answeredOn = nullptr;
    int answer = 0;
    const QFuture<int> f = Behind::run([&workedOn] {
        workedOn = QThread::currentThread();
        return 42;
    });
    Behind::then(f, &asker, [&](int value) {
        answeredOn = QThread::currentThread();
        answer = value;
    });
    ASSERT_TRUE(spinUntil([&] { return answer != 0; }));
    EXPECT_EQ(answer, 42);
    EXPECT_NE(workedOn, QThread::currentThread());
    EXPECT_EQ(answeredOn, QThread::currentThread());

    // A task with nothing to give says it has ended all the same.
    bool ended = false;
    Behind::then(Behind::run([] {}), &asker, [&] { ended = true; });
    EXPECT_TRUE(spinUntil([&] { return ended; }));
}

TEST(Behind, ACancelledTaskStopsAtItsNextCheckAndGivesNoAnswer)
{
    QObject asker;
    QSemaphore started;
    std::atomic<int> steps{0};
    QFuture<int> f = Behind::run([&](QPromise<int> &promise) {
        started.release();
        while (!promise.isCanceled())
            QThread::msleep(1), ++steps;
        // Stopped: no result.
    });
    bool answered = false;
    bool sawEnd = false;
    Behind::then(f, &asker, [&](int) { answered = true; });
    Behind::ended(f, &asker, [&](const QFuture<int> &done) { sawEnd = done.isCanceled(); });
    ASSERT_TRUE(started.tryAcquire(1, 30000));
    f.cancel();
    ASSERT_TRUE(spinUntil([&] { return sawEnd; }));
    EXPECT_TRUE(Behind::waitForAll(30000));
    EXPECT_FALSE(answered);
}

TEST(Behind, AnAnswerForAnObjectThatIsGoneIsDropped)
{
    auto asker = std::make_unique<QObject>();
    QSemaphore release;
    bool answered = false;
    const QFuture<int> f = Behind::run([&release] {
        release.acquire();
        return 1;
    });
    Behind::then(f, asker.get(), [&](int) { answered = true; });
    asker.reset();
    release.release();
    ASSERT_TRUE(Behind::waitForAll(30000));
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
    EXPECT_FALSE(answered);
}
