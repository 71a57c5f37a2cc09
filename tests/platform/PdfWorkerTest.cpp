// The PDF worker: a process of its own that reads PDF files with a deadline
// per request, kept between requests, ended and started afresh when a file
// holds it past its deadline, crashes it or takes too much memory, and
// ended at once by stop() whatever it is doing.

#include "HostilePdfs.h"
#include "SpinUntil.h"
#include "TempHome.h"
#include "TestFiles.h"
#include "TextPdfs.h"
#include "../viewer/TiffPages.h"

#include "platform/PdfWorker.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QThread>
#include <QTimer>
#include <QCoreApplication>

#include <algorithm>
#include <atomic>
#include <optional>
#include <csignal>
#include <thread>

namespace {

QByteArray soundPdf(const QString &text)
{
    return TextPdfs::pages({text});
}

PdfJob::Request textOf(const QString &path)
{
    PdfJob::Request request;
    request.want = PdfJob::Request::Text | PdfJob::Request::Picture;
    request.path = path;
    request.box = QSize(380, 520);
    return request;
}

bool alive(qint64 pid)
{
    return pid > 0 && ::kill(pid_t(pid), 0) == 0;
}

// Whether the process has gone within a generous limit.
bool gone(qint64 pid)
{
    QElapsedTimer t;
    t.start();
    while (alive(pid) && t.elapsed() < 10000)
        QThread::msleep(10);
    return !alive(pid);
}

// Waits until the worker is on a request (its process runs).
bool working(const PdfWorker &worker)
{
    QElapsedTimer t;
    t.start();
    while (worker.workerPid() == 0 && t.elapsed() < 10000)
        QThread::msleep(5);
    return worker.workerPid() != 0;
}

class PdfWorkerTest : public TempHomeTest
{
protected:
    void SetUp() override
    {
        qputenv("VELLUMRY_PDF_DEADLINE_MS", "1500");
        qputenv("VELLUMRY_PDF_MEMORY_MB", "320");
    }
    void TearDown() override
    {
        PdfWorker::shared().stop();
        qunsetenv("VELLUMRY_PDF_DEADLINE_MS");
        qunsetenv("VELLUMRY_PDF_MEMORY_MB");
        qunsetenv("VELLUMRY_PDF_WORKER");
    }
    // A worker of our own making: a shell script, executable unless told.
    QString fakeWorker(const QString &name, const QByteArray &script, bool executable = true)
    {
        const QString path = put(name, "#!/bin/sh\n" + script + "\n");
        if (executable)
            QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner);
        return path;
    }
    QString put(const QString &name, const QByteArray &bytes)
    {
        const QString path = home.file(name);
        writeFile(path, bytes);
        return path;
    }
};

} // namespace

// Every hostile file gets an answer within its deadline and leaves a worker
// that reads the next sound file; the worker is kept between sound files
// and replaced only after one it could not finish.
TEST_F(PdfWorkerTest, HostileFilesAnswerWithinTheDeadlineAndSoundOnesStillRead)
{
    using Outcome = PdfJob::Answer::Outcome;
    const QByteArray sound = soundPdf(QStringLiteral("Rechnung Fenstermontage"));
    const QString good = put(QStringLiteral("good.pdf"), sound);
    const struct {
        const char *name;
        QByteArray bytes;
        QList<Outcome> outcomes; // those it may give
        bool workerEnds;
    } cases[] = {
        {"a page tree that contains itself", HostilePdfs::looping(), {Outcome::Failed}, true},
        // Inflated past the worker's memory limit: it dies.
        {"a flate bomb", HostilePdfs::flateBomb(512), {Outcome::Failed}, true},
        {"a truncated file", HostilePdfs::truncated(sound), {Outcome::Unreadable, Outcome::Read}, false},
        {"a JPEG named .pdf", HostilePdfs::jpeg(), {Outcome::Unreadable}, false},
        {"an empty file", QByteArray(), {Outcome::Unreadable}, false},
    };
    PdfWorker &worker = PdfWorker::shared();
    PdfJob::Answer first = worker.ask(textOf(good));
    ASSERT_EQ(first.outcome, Outcome::Read);
    EXPECT_TRUE(first.text.contains(QStringLiteral("Fenstermontage")));
    EXPECT_FALSE(first.pictureBits.isEmpty());
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = put(QStringLiteral("hostile.pdf"), c.bytes);
        const int started = worker.workersStarted();
        const qint64 pid = worker.workerPid();
        QElapsedTimer t;
        t.start();
        const PdfJob::Answer answer = worker.ask(textOf(path));
        EXPECT_LT(t.elapsed(), 1500 + 3000);
        EXPECT_TRUE(c.outcomes.contains(answer.outcome)) << int(answer.outcome);
        if (c.workerEnds) {
            EXPECT_EQ(answer.outcome, Outcome::Failed);
            // The file's own fault: it is not read again while it stays as it is.
            EXPECT_EQ(answer.failure, PdfJob::Answer::Failure::FileFault);
            EXPECT_TRUE(gone(pid));
            QElapsedTimer again;
            again.start();
            EXPECT_EQ(worker.ask(textOf(path)).failure, PdfJob::Answer::Failure::FileFault);
            EXPECT_LT(again.elapsed(), 500);
        }
        // The next sound file reads, by the same worker unless it had to go.
        const PdfJob::Answer next = worker.ask(textOf(good));
        EXPECT_EQ(next.outcome, Outcome::Read);
        EXPECT_EQ(next.text, first.text);
        EXPECT_EQ(next.pictureBits, first.pictureBits);
        if (answer.outcome != Outcome::Failed)
            EXPECT_EQ(worker.workersStarted(), started);
        else
            EXPECT_EQ(worker.workersStarted(), started + 1);
    }
}

// stop() ends a worker that loops at once: a thread waiting for it gets
// Failed, nothing waits for the deadline, and the next request starts a
// fresh worker. A wait given up by its caller ends the worker too.
TEST_F(PdfWorkerTest, StopAndCancelEndALoopingWorkerAtOnce)
{
    qputenv("VELLUMRY_PDF_DEADLINE_MS", "60000");
    const QString looping = put(QStringLiteral("loop.pdf"), HostilePdfs::looping());
    const QString good = put(QStringLiteral("good.pdf"), soundPdf(QStringLiteral("Lieferschein")));
    PdfWorker &worker = PdfWorker::shared();
    for (const bool byStop : {true, false}) {
        SCOPED_TRACE(byStop ? "stop" : "cancel");
        std::atomic<bool> cancel{false};
        std::atomic<int> outcome{-1};
        QElapsedTimer answered;
        std::thread waiting([&]() {
            const PdfJob::Answer a = worker.ask(textOf(looping), [&cancel]() { return cancel.load(); });
            answered.start();
            outcome = int(a.outcome);
        });
        ASSERT_TRUE(working(worker));
        const qint64 pid = worker.workerPid();
        QThread::msleep(300); // deep in the loop
        ASSERT_TRUE(alive(pid));
        EXPECT_EQ(outcome.load(), -1);
        QElapsedTimer t;
        t.start();
        if (byStop)
            worker.stop();
        else
            cancel = true;
        waiting.join();
        EXPECT_LT(t.elapsed(), 1000);
        EXPECT_EQ(outcome.load(), int(PdfJob::Answer::Outcome::Failed));
        EXPECT_TRUE(gone(pid));
        const PdfJob::Answer next = worker.ask(textOf(good));
        EXPECT_EQ(next.outcome, PdfJob::Answer::Outcome::Read);
        EXPECT_TRUE(next.text.contains(QStringLiteral("Lieferschein")));
        EXPECT_NE(worker.workerPid(), pid);
    }
}

// A read the window's thread waits for goes first: a looping request of
// another thread gives way to it and is asked again (and still ends at its
// deadline). Answers asked for without waiting come by callback on their
// context's thread, never to a context that has gone.
// A worker started ahead of a request serves it: no second start.
TEST_F(PdfWorkerTest, APreparedWorkerServesTheNextRequest)
{
    const QString good = put(QStringLiteral("good.pdf"), soundPdf(QStringLiteral("Rechnung")));
    PdfWorker &worker = PdfWorker::shared();
    worker.stop();
    const int started = worker.workersStarted();
    worker.prepare();
    ASSERT_TRUE(working(worker));
    const qint64 pid = worker.workerPid();
    worker.prepare();
    const PdfJob::Answer answer = worker.ask(textOf(good));
    EXPECT_EQ(answer.outcome, PdfJob::Answer::Outcome::Read);
    EXPECT_TRUE(answer.text.contains(QStringLiteral("Rechnung")));
    EXPECT_EQ(worker.workersStarted(), started + 1);
    EXPECT_EQ(worker.workerPid(), pid);
}

TEST_F(PdfWorkerTest, TheWindowsThreadGoesFirstAndGetsAnswersByCallback)
{
    const QString looping = put(QStringLiteral("loop.pdf"), HostilePdfs::looping());
    const QString good = put(QStringLiteral("good.pdf"), soundPdf(QStringLiteral("Quittung")));
    PdfWorker &worker = PdfWorker::shared();
    std::atomic<int> stuck{-1};
    std::thread background([&]() { stuck = int(worker.ask(textOf(looping)).outcome); });
    ASSERT_TRUE(working(worker));
    QThread::msleep(200);
    QElapsedTimer t;
    t.start();
    const PdfJob::Answer first = worker.ask(textOf(good));
    EXPECT_LT(t.elapsed(), 1000);
    EXPECT_EQ(first.outcome, PdfJob::Answer::Outcome::Read);
    EXPECT_TRUE(first.text.contains(QStringLiteral("Quittung")));
    background.join();
    EXPECT_EQ(stuck.load(), int(PdfJob::Answer::Outcome::Failed));

    std::optional<PdfJob::Answer> came;
    auto gone = std::make_unique<QObject>();
    bool calledGone = false;
    worker.ask(textOf(good), gone.get(), [&](const PdfJob::Answer &) { calledGone = true; });
    gone.reset();
    QObject context;
    worker.ask(textOf(good), &context, [&](const PdfJob::Answer &a) {
        EXPECT_EQ(QThread::currentThread(), context.thread());
        came = a;
    });
    QElapsedTimer waited;
    waited.start();
    while (!came && waited.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    ASSERT_TRUE(came);
    EXPECT_EQ(came->outcome, PdfJob::Answer::Outcome::Read);
    EXPECT_TRUE(came->text.contains(QStringLiteral("Quittung")));
    EXPECT_FALSE(calledGone);
}

// An answer by callback is handed over on its context's own thread, which
// may destroy the context at any moment, the very moment the answer comes
// among them: the callback never runs once its context has gone, and the
// serving thread never touches the context. In half the rounds the
// callback's state notes a copy of it made on another thread than its
// context's (the answer is then being handed over there) and destroys the
// context right then, on its thread, as a busy machine may between a check
// and its use; in the others the context is destroyed as soon as it has
// asked, racing its answer.
TEST_F(PdfWorkerTest, AContextDestroyedOnItsThreadWhileItsAnswerComesNeverGetsIt)
{
    const QString good = put(QStringLiteral("good.pdf"), soundPdf(QStringLiteral("Lastschrift")));
    PdfWorker &worker = PdfWorker::shared();
    QThread owner;
    owner.start();
    struct State
    {
        QThread *owner = nullptr;
        QObject *context = nullptr;
        bool destroyWhenHandedOver = false;
        std::atomic<bool> handedOver{false};
        std::atomic<bool> gone{false};
        std::atomic<bool> called{false};
        std::atomic<bool> calledAfterGone{false};
        std::atomic<bool> calledElsewhere{false};
        void destroyContext() // on the owner thread
        {
            delete context;
            gone = true;
        }
    };
    struct Callback
    {
        std::shared_ptr<State> state;
        explicit Callback(std::shared_ptr<State> s) : state(std::move(s)) {}
        Callback(const Callback &other) : state(other.state)
        {
            if (QThread::currentThread() == state->owner || !state->destroyWhenHandedOver
                || state->handedOver.exchange(true))
                return;
            QMetaObject::invokeMethod(state->context, [s = state]() { s->destroyContext(); }, Qt::QueuedConnection);
            QElapsedTimer t;
            t.start();
            while (!state->gone && t.elapsed() < 10000)
                QThread::msleep(1);
        }
        Callback &operator=(const Callback &) = delete;
        void operator()(const PdfJob::Answer &) const
        {
            state->called = true;
            if (state->gone)
                state->calledAfterGone = true;
            if (QThread::currentThread() != state->owner)
                state->calledElsewhere = true;
        }
    };
    // Asked after each context: requests are served in order, so once its
    // answer has come, the context's answer has been handed over.
    auto *sentinel = new QObject;
    sentinel->moveToThread(&owner);
    std::atomic<int> sentinelAnswers{0};
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        const bool racing = round % 2 == 1;
        auto state = std::make_shared<State>();
        state->owner = &owner;
        state->destroyWhenHandedOver = !racing;
        QMetaObject::invokeMethod(
            sentinel,
            [&, state]() {
                state->context = new QObject;
                worker.ask(textOf(good), state->context, Callback(state));
                worker.ask(textOf(good), sentinel, [&](const PdfJob::Answer &) { ++sentinelAnswers; });
                if (racing)
                    QMetaObject::invokeMethod(state->context, [state]() { state->destroyContext(); },
                                              Qt::QueuedConnection);
            },
            Qt::BlockingQueuedConnection);
        ASSERT_TRUE(spinUntil([&] { return sentinelAnswers.load() == round + 1; }));
        if (!state->gone) {
            // Still there when its answer came: it got it.
            EXPECT_TRUE(state->called);
            QMetaObject::invokeMethod(sentinel, [state]() { state->destroyContext(); }, Qt::BlockingQueuedConnection);
        }
        EXPECT_FALSE(state->calledAfterGone);
        EXPECT_FALSE(state->calledElsewhere);
    }
    QMetaObject::invokeMethod(sentinel, [sentinel]() { delete sentinel; }, Qt::BlockingQueuedConnection);
    owner.quit();
    owner.wait();
}

// Picture files from outside are decoded by the worker too: a TIFF's
// format and number of pages, each page fitted into the box asked for; a
// file nothing reads answers Unreadable.
TEST_F(PdfWorkerTest, PicturesAreReadPageByPageFittedIntoTheirBox)
{
    using Outcome = PdfJob::Answer::Outcome;
    const auto filled = [](QSize size, QColor colour) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(colour);
        return image;
    };
    const QString tiff = put(QStringLiteral("scan.tif"),
                             TiffPages::make({filled({64, 48}, Qt::red), filled({80, 40}, Qt::green),
                                              filled({400, 200}, Qt::blue)}));
    const QString jpeg = home.file(QStringLiteral("photo.tif"));
    ASSERT_TRUE(filled({30, 20}, Qt::yellow).save(jpeg, "JPEG"));
    const auto ask = [](const QString &path, int page, QSize box) {
        PdfJob::Request request;
        request.want = PdfJob::Request::Image;
        request.path = path;
        request.page = page;
        request.box = box;
        return PdfWorker::shared().ask(std::move(request));
    };
    const auto picture = [](const PdfJob::Answer &a) {
        return QImage(reinterpret_cast<const uchar *>(a.pictureBits.constData()), a.pictureSize.width(),
                      a.pictureSize.height(), qsizetype(a.bytesPerLine), QImage::Format(a.pictureFormat))
            .copy();
    };

    const PdfJob::Answer probed = ask(tiff, 0, QSize());
    EXPECT_EQ(probed.outcome, Outcome::Read);
    EXPECT_EQ(probed.text, QStringLiteral("tiff"));
    EXPECT_EQ(probed.pages, 3);
    EXPECT_TRUE(probed.pictureBits.isEmpty());

    const PdfJob::Answer second = ask(tiff, 1, QSize(1000, 1000));
    EXPECT_EQ(second.outcome, Outcome::Read);
    ASSERT_EQ(second.pictureSize, QSize(80, 40));
    EXPECT_EQ(picture(second).pixelColor(10, 10), QColor(Qt::green));
    const PdfJob::Answer third = ask(tiff, 2, QSize(100, 100));
    ASSERT_EQ(third.pictureSize, QSize(100, 50));
    EXPECT_EQ(picture(third).pixelColor(50, 25), QColor(Qt::blue));
    const PdfJob::Answer past = ask(tiff, 3, QSize(100, 100));
    EXPECT_TRUE(past.pictureBits.isEmpty());

    const PdfJob::Answer photo = ask(jpeg, 0, QSize());
    EXPECT_EQ(photo.outcome, Outcome::Read);
    EXPECT_EQ(photo.text, QStringLiteral("jpeg"));
    EXPECT_EQ(photo.pages, 1);

    for (const QByteArray &bytes : {TiffPages::pict(), QByteArray(300, 'x'), TiffPages::make({filled({8, 8}, Qt::red)}).left(40)}) {
        const PdfJob::Answer unread = ask(put(QStringLiteral("bad.tif"), bytes), 0, QSize(100, 100));
        EXPECT_EQ(unread.outcome, Outcome::Unreadable);
        EXPECT_TRUE(unread.pictureBits.isEmpty());
    }
}

// A worker that is missing, cannot run, hangs, is killed, answers garbage,
// too much or floods its standard error fails the request with that cause,
// within a bounded time, and never gives the file up: the same file reads
// as soon as a sound worker serves again.
TEST_F(PdfWorkerTest, AWorkerFaultIsToldByItsCauseAndLeavesTheFileToBeReadAgain)
{
    using Failure = PdfJob::Answer::Failure;
    qputenv("VELLUMRY_PDF_DEADLINE_MS", "400");
    const QString good = put(QStringLiteral("good.pdf"), soundPdf(QStringLiteral("Wartungsvertrag")));
    const struct {
        const char *name;
        QString program;
        Failure failure;
    } cases[] = {
        {"missing", home.file(QStringLiteral("no-such-worker")), Failure::NoWorker},
        {"not executable", fakeWorker(QStringLiteral("plain.sh"), "exit 0", false), Failure::NoWorker},
        {"hanging", fakeWorker(QStringLiteral("hang.sh"), "exec sleep 600"), Failure::TooSlow},
        {"killed", fakeWorker(QStringLiteral("killed.sh"), "kill -KILL $$"), Failure::WorkerBroke},
        {"crashing by itself", fakeWorker(QStringLiteral("segv.sh"), "kill -SEGV $$"), Failure::WorkerBroke},
        {"garbage", fakeWorker(QStringLiteral("garbage.sh"), "printf '\\000\\000\\000\\020garbage-garbage!'; exec sleep 600"),
         Failure::WorkerBroke},
        // Announces an answer of 512 MiB: refused at its length, not waited for.
        {"oversized", fakeWorker(QStringLiteral("huge.sh"), "printf '\\040\\000\\000\\000'; exec sleep 600"),
         Failure::WorkerBroke},
        {"flooding its standard error", fakeWorker(QStringLiteral("chatty.sh"), "exec yes 'worker noise' >&2"),
         Failure::WorkerBroke},
    };
    PdfWorker &worker = PdfWorker::shared();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        worker.stop(); // the next request starts this worker
        qputenv("VELLUMRY_PDF_WORKER", c.program.toLocal8Bit());
        testing::internal::CaptureStderr();
        QElapsedTimer t;
        t.start();
        const PdfJob::Answer answer = worker.ask(textOf(good));
        const qint64 took = t.elapsed();
        const std::string told = testing::internal::GetCapturedStderr();
        EXPECT_EQ(answer.outcome, PdfJob::Answer::Outcome::Failed);
        EXPECT_EQ(answer.failure, c.failure) << int(answer.failure) << " " << told;
        EXPECT_LT(took, 3 * 400 + 4000);
        // The worker's noise reaches the program's standard error only in part.
        EXPECT_LT(told.size(), 16u * 1024);
        qunsetenv("VELLUMRY_PDF_WORKER");
        // The sound worker reads with the program's own deadline: a short
        // one is a busy machine's to break while the worker starts.
        qunsetenv("VELLUMRY_PDF_DEADLINE_MS");
        const PdfJob::Answer next = worker.ask(textOf(good));
        qputenv("VELLUMRY_PDF_DEADLINE_MS", "400");
        EXPECT_EQ(next.outcome, PdfJob::Answer::Outcome::Read) << int(next.failure);
        EXPECT_TRUE(next.text.contains(QStringLiteral("Wartungsvertrag")));
    }
    qunsetenv("VELLUMRY_PDF_DEADLINE_MS");
}

// A worker killed from outside while it reads is started afresh and asked
// once more: the request is answered as if nothing had happened.
TEST_F(PdfWorkerTest, AWorkerKilledOnARequestIsStartedAgainForIt)
{
    const QString good = put(QStringLiteral("good.pdf"), soundPdf(QStringLiteral("Mietvertrag")));
    // The first worker hangs on the request and is killed; the second is
    // the real one.
    const QString real = PdfWorker::program();
    const QString marker = home.file(QStringLiteral("first-started"));
    qputenv("VELLUMRY_PDF_WORKER",
            fakeWorker(QStringLiteral("once.sh"),
                       QStringLiteral("if [ -e '%1' ]; then exec '%2'; fi\ntouch '%1'\nexec sleep 600")
                           .arg(marker, real)
                           .toLocal8Bit())
                .toLocal8Bit());
    PdfWorker &worker = PdfWorker::shared();
    std::optional<PdfJob::Answer> answer;
    std::thread asking([&]() { answer = worker.ask(textOf(good)); });
    ASSERT_TRUE(working(worker));
    const qint64 pid = worker.workerPid();
    QElapsedTimer t;
    t.start();
    while (!QFileInfo::exists(marker) && t.elapsed() < 10000)
        QThread::msleep(5);
    ::kill(pid_t(pid), SIGKILL);
    asking.join();
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->outcome, PdfJob::Answer::Outcome::Read);
    EXPECT_TRUE(answer->text.contains(QStringLiteral("Mietvertrag")));
}

// The deadline counts from the worker's last step: a file far longer to
// read than the deadline is read whole, page after page, while a looping
// one is still stopped. The window's thread waits by the same rule, and a
// file given up is answered at once the next time.
TEST_F(PdfWorkerTest, ALongFileIsReadWholeWhileALoopingOneIsStopped)
{
    PdfWorker &worker = PdfWorker::shared();
    // The worker started and its library loaded first, under the program's
    // own deadline: its start on a busy machine is not what is judged.
    ASSERT_EQ(worker.ask(textOf(put(QStringLiteral("warm.pdf"), soundPdf(QStringLiteral("Start"))))).outcome,
              PdfJob::Answer::Outcome::Read);
    // A deadline long enough that a busy machine's pauses stay under it,
    // and a file read in several times its length (about 1.7 s here when
    // idle).
    qputenv("VELLUMRY_PDF_DEADLINE_MS", "1000");
    QStringList texts;
    for (int page = 1; page <= 6000; ++page)
        texts << QStringLiteral("Seite%1 Kontoauszug Zinsen Gebuehren Saldo").arg(page);
    const QString long_ = put(QStringLiteral("long.pdf"), TextPdfs::pages(texts));
    const QString looping = put(QStringLiteral("loop.pdf"), HostilePdfs::looping());
    QElapsedTimer t;
    t.start();
    const PdfJob::Answer whole = worker.ask(textOf(long_));
    const qint64 took = t.elapsed();
    ASSERT_EQ(whole.outcome, PdfJob::Answer::Outcome::Read) << int(whole.failure);
    EXPECT_EQ(whole.pages, 6000);
    EXPECT_TRUE(whole.text.contains(QStringLiteral("Seite6000 ")));
    std::printf("6000 pages read in %lld ms with a deadline of 1000 ms\n", qlonglong(took));

    // The looping file is stopped at each request; it is given up once the
    // worker was seen working on it (a machine too busy to let it work
    // makes that request "too slow", to be asked again).
    PdfJob::Answer stopped;
    for (int asked = 0; asked < 5 && stopped.failure != PdfJob::Answer::Failure::FileFault; ++asked) {
        t.restart();
        stopped = worker.ask(textOf(looping));
        EXPECT_EQ(stopped.outcome, PdfJob::Answer::Outcome::Failed);
        EXPECT_LT(t.elapsed(), 30000);
    }
    EXPECT_EQ(stopped.failure, PdfJob::Answer::Failure::FileFault);
    t.restart();
    EXPECT_EQ(worker.ask(textOf(looping)).failure, PdfJob::Answer::Failure::FileFault);
    // At once: reading it again would take the whole deadline.
    EXPECT_LT(t.elapsed(), 1000);
}

// An answer is bounded by what was asked: a picture by its box.
TEST_F(PdfWorkerTest, AnAnswerIsBoundedByWhatWasAsked)
{
    PdfJob::Request pages;
    pages.want = PdfJob::Request::Pages;
    PdfJob::Request picture;
    picture.want = PdfJob::Request::Picture;
    picture.box = QSize(380, 520);
    PdfJob::Request text;
    text.want = PdfJob::Request::Text;
    EXPECT_LT(PdfJob::longestAnswer(pages), 4096u);
    EXPECT_GE(PdfJob::longestAnswer(picture), 380u * 520 * 4);
    EXPECT_LT(PdfJob::longestAnswer(picture), 380u * 520 * 4 + 4096);
    EXPECT_GT(PdfJob::longestAnswer(text), quint32(2 * 16'000'000));

    // A frame longer than allowed is refused as soon as its length has come.
    QByteArray buffer = PdfJob::frame(PdfJob::Answer{});
    buffer.truncate(4);
    bool bad = false;
    EXPECT_FALSE(PdfJob::takeFrame(buffer, &bad, 2));
    EXPECT_TRUE(bad);
    // The worker's step is an empty frame.
    buffer = PdfJob::stepFrame();
    const std::optional<QByteArray> step = PdfJob::takeFrame(buffer, &bad, 2);
    ASSERT_TRUE(step);
    EXPECT_TRUE(step->isEmpty());
    EXPECT_FALSE(bad);
}
