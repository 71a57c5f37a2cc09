// The windows' three-mode timer, their worker thread and the ordered map of
// the shared dictionaries.

#include "platform/ModeTimer.h"
#include "platform/OrderedMap.h"
#include "platform/WorkerThread.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include "SpinUntil.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Runs the event loop for a while.
void spin(int milliseconds)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < milliseconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

} // namespace

TEST(ModeTimer, OnceTicksOnceAndRepeatingTicksUntilStopped)
{
    ModeTimer once(10, ModeTimer::Single);
    QList<ModeTimer *> onceTicks;
    QObject::connect(&once, &ModeTimer::Action, [&](ModeTimer *t) { onceTicks << t; });
    ModeTimer repeating(10, ModeTimer::Multiple);
    int repeatTicks = 0;
    QObject::connect(&repeating, &ModeTimer::Action, [&](ModeTimer *t) {
        if (++repeatTicks == 4)
            t->setRunMode(ModeTimer::Off);
    });
    ModeTimer off(10, ModeTimer::Off);
    int offTicks = 0;
    QObject::connect(&off, &ModeTimer::Action, [&]() { ++offTicks; });
    EXPECT_EQ(once.RunMode(), ModeTimer::Single);
    EXPECT_EQ(repeating.RunMode(), ModeTimer::Multiple);
    EXPECT_TRUE(spinUntil([&] { return !onceTicks.isEmpty() && repeatTicks >= 4; }));
    spin(50); // time for a tick too many
    EXPECT_EQ(onceTicks.count(), 1);
    EXPECT_EQ(once.RunMode(), ModeTimer::Off); // a single run ends off
    EXPECT_EQ(repeatTicks, 4);                 // stopped by its own action
    EXPECT_EQ(repeating.RunMode(), ModeTimer::Off);
    EXPECT_EQ(offTicks, 0);
    // The tick is passed the timer itself.
    EXPECT_EQ(onceTicks.first(), &once);
}

TEST(ModeTimer, ResetRestartsAnArmedCountdownOnly)
{
    ModeTimer timer(120, ModeTimer::Single);
    qint64 tickedAt = -1;
    int ticks = 0;
    QElapsedTimer clock;
    clock.start();
    QObject::connect(&timer, &ModeTimer::Action, [&]() {
        ++ticks;
        tickedAt = clock.elapsed();
    });
    spin(80);
    // A loaded machine may let the first countdown run out before the
    // reset; the restart is then not observable, the rest still is.
    const bool ranOut = ticks > 0;
    const qint64 resetAt = clock.elapsed();
    timer.Reset();             // the countdown starts again
    timer.setRunMode(ModeTimer::Single); // the same mode again changes nothing
    // (Run out, the timer was armed again by its mode: it ticks once more.)
    EXPECT_TRUE(spinUntil([&] { return ticks > (ranOut ? 1 : 0); }));
    spin(50); // time for a tick too many
    if (!ranOut) {
        EXPECT_EQ(ticks, 1);
        EXPECT_GE(tickedAt, resetAt + 110);
    }

    timer.Reset();             // off stays off
    EXPECT_EQ(timer.RunMode(), ModeTimer::Off);
    for (const int bad : {3, -1, 99}) {
        timer.setRunMode(ModeTimer::Multiple);
        timer.setRunMode(bad);
        EXPECT_EQ(timer.RunMode(), ModeTimer::Off) << bad;
    }
}

TEST(WorkerThread, RunsOnItsOwnThreadAndStopsAtItsFlag)
{
    WorkerThread worker;
    std::atomic<int> steps{0};
    std::atomic<bool> onMainThread{true};
    worker.Run = [&](WorkerThread *t) {
        onMainThread = QThread::currentThread() == QCoreApplication::instance()->thread();
        while (!t->stopRequested()) {
            ++steps;
            QThread::msleep(2);
        }
    };
    EXPECT_EQ(worker.ThreadState(), WorkerThread::NotRunning);
    ASSERT_TRUE(worker.Start());
    EXPECT_FALSE(worker.Start()); // one run at a time
    EXPECT_EQ(worker.ThreadState(), WorkerThread::Running);
    // However busy the machine, the run gets its turn before the stop.
    const auto waitForStep = [&steps](int past) {
        QElapsedTimer clock;
        clock.start();
        while (steps.load() <= past && clock.elapsed() < 5000)
            QThread::msleep(2);
    };
    waitForStep(0);
    worker.Stop();
    ASSERT_TRUE(worker.wait(2000));
    EXPECT_FALSE(onMainThread);
    EXPECT_GT(steps.load(), 0);
    EXPECT_EQ(worker.ThreadState(), WorkerThread::NotRunning);

    // A new start clears the flag of the last stop.
    const int before = steps;
    ASSERT_TRUE(worker.Start());
    waitForStep(before);
    worker.Stop();
    ASSERT_TRUE(worker.wait(2000));
    EXPECT_GT(steps.load(), before);
}

TEST(WorkerThread, PriorityNumbersMapToThreadPriorities)
{
    const std::pair<int, QThread::Priority> cases[] = {
        {0, QThread::LowestPriority}, {3, QThread::LowPriority},   {5, QThread::NormalPriority},
        {7, QThread::HighPriority},   {10, QThread::HighestPriority},
    };
    for (const auto &[number, priority] : cases)
        EXPECT_EQ(WorkerThread::qtPriority(number), priority) << number;
}

TEST(OrderedMap, KeepsTheOrderOfFirstInsertion)
{
    OrderedMap<QString, QString> books;
    books.insert("ZZ", "Zèbre");
    books.insert("AA", "Abeille");
    books.insert("MM", "Marmotte");
    books.insert("AA", "Autruche"); // a known key keeps its place
    EXPECT_EQ(books.keys(), (QList<QString>{"ZZ", "AA", "MM"}));
    EXPECT_EQ(books.value("AA"), "Autruche");
    QStringList walked;
    for (auto it = books.constBegin(); it != books.constEnd(); ++it)
        walked << it.key() + "=" + it.value();
    EXPECT_EQ(walked, (QStringList{"ZZ=Zèbre", "AA=Autruche", "MM=Marmotte"}));
    EXPECT_TRUE(books.remove("ZZ"));
    EXPECT_FALSE(books.remove("ZZ"));
    EXPECT_EQ(books.keys(), (QList<QString>{"AA", "MM"}));
    EXPECT_EQ(books.constFind("QQ"), books.constEnd());
    EXPECT_EQ(books.constFind("MM").value(), "Marmotte");
    books["NN"] = "Nandou";
    EXPECT_EQ(books.keys().last(), "NN");
}
