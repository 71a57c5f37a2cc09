// Work behind the window: its answer reaches the asking object's thread
// between events, a cancelled task gives no answer, and an answer for an
// object that is gone is dropped; a window's task runs one run at a time and
// is stopped and waited for through its future.

#include "platform/Behind.h"
#include "platform/BehindTask.h"

#include "SpinUntil.h"

#include <QCoreApplication>
#include <QPromise>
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

// A window's piece of work that runs behind it, one run at a time: a stop
// that waits returns only once the run has returned, and every run, also
// one stopped before the pool took it up, tells its end.
TEST(BehindTask, StopAndWaitReturnsOnceTheRunHasEndedAndEveryRunTellsItsEnd)
{
    BehindTask task;
    int ends = 0;
    QObject::connect(&task, &BehindTask::ended, [&ends] { ++ends; });
    std::atomic<int> runs{0};
    std::atomic<bool> returned{false};
    std::atomic<QThread *> workedOn{nullptr};
    task.Run = [&](QPromise<void> &promise) {
        workedOn = QThread::currentThread();
        returned = false;
        ++runs;
        while (!promise.isCanceled())
            QThread::msleep(2);
        // A stop that does not wait would return before this.
        QThread::msleep(50);
        returned = true;
    };
    EXPECT_FALSE(task.isRunning());
    EXPECT_FALSE(task.stopAndWait());
    for (int round = 1; round <= 2; ++round) {
        ASSERT_TRUE(task.Start());
        EXPECT_FALSE(task.Start());   // one run at a time
        EXPECT_TRUE(task.isRunning());
        ASSERT_TRUE(spinUntil([&] { return runs.load() == round; }));
        EXPECT_TRUE(task.stopAndWait());
        EXPECT_TRUE(returned.load());
        EXPECT_FALSE(task.isRunning());
        ASSERT_TRUE(spinUntil([&] { return ends == round; }));
    }
    EXPECT_NE(workedOn.load(), QThread::currentThread());

    // Every thread of the pool busy: the run waits in the queue, and a stop
    // then ends it at once without running it.
    QSemaphore gate;
    const int threads = Behind::pool().maxThreadCount();
    for (int i = 0; i < threads; ++i)
        Behind::run([&gate] { gate.acquire(); });
    ASSERT_TRUE(spinUntil([&] { return Behind::pool().activeThreadCount() == threads; }));
    ASSERT_TRUE(task.Start());
    EXPECT_TRUE(task.stopAndWait());
    EXPECT_FALSE(task.isRunning());
    gate.release(threads);
    ASSERT_TRUE(spinUntil([&] { return ends == 3; }));
    EXPECT_EQ(runs.load(), 2);
    ASSERT_TRUE(Behind::waitForAll(30000));
}
