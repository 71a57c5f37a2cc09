#include "platform/PdfWorker.h"

#include "platform/Behind.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <unistd.h>

struct PdfWorker::Job
{
    Request request;
    std::function<void(const Answer &)> deliver;
    std::atomic<bool> abandoned{false};
    bool urgent = false; // the window's thread waits for it
    bool startOnly = false; // only the worker started (prepare)
};

struct PdfWorker::Server
{
    QFuture<void> future;
    bool ended = false; // under the worker's mutex
};

namespace {

using Failure = PdfJob::Answer::Failure;

PdfJob::Answer failed(quint64 id, Failure failure = Failure::Stopped, const QString &problem = QString())
{
    PdfJob::Answer answer;
    answer.id = id;
    answer.outcome = PdfJob::Answer::Outcome::Failed;
    answer.failure = failure;
    answer.problem = problem;
    return answer;
}

// The processor time a process has used so far, in milliseconds; -1 when
// the system does not tell it.
qint64 processorMs(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (pid <= 0 || !stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray line = stat.readAll();
    // The fields after the program's name (which may hold blanks), from
    // the third on: the user and system times are the 14th and 15th.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return -1;
    bool userOk = false;
    bool systemOk = false;
    const qint64 ticks = fields[11].toLongLong(&userOk) + fields[12].toLongLong(&systemOk);
    static const long perSecond = sysconf(_SC_CLK_TCK);
    return userOk && systemOk && perSecond > 0 ? ticks * 1000 / perSecond : -1;
}

// What the worker's standard error passes on to the program's, per worker
// (a broken one is started once more for a request).
constexpr qsizetype kErrorPassedOn = 4 * 1024;
// What it may write there while it reads one file: past it the worker is
// taken as broken.
constexpr qsizetype kErrorAtMost = 1024 * 1024;
// Steps a worker may report for one file (a page each): past it, broken.
constexpr qint64 kStepsAtMost = 10'000'000;

void stopShared()
{
    PdfWorker::shared().stop();
}

} // namespace

QString PdfWorker::fileKey(const QString &path)
{
    const QFileInfo info(path);
    return path + QLatin1Char('\n') + QString::number(info.size()) + QLatin1Char('\n')
           + QString::number(info.lastModified().toMSecsSinceEpoch());
}

PdfWorker &PdfWorker::shared()
{
    // Never destroyed: it may be asked until the very end of the program.
    static PdfWorker *worker = []() {
        auto *w = new PdfWorker;
        // Before the application object waits for its thread pool.
        if (QCoreApplication::instance())
            qAddPostRoutine(stopShared);
        return w;
    }();
    return *worker;
}

QString PdfWorker::program()
{
    const QString named = qEnvironmentVariable("VELLUMRY_PDF_WORKER");
    if (!named.isEmpty())
        return named;
    const QDir programDir(QCoreApplication::applicationDirPath());
    return QDir::cleanPath(QDir(programDir.filePath(QStringLiteral(VELLUMRY_PDF_WORKER_INSTALLED)))
                               .filePath(QStringLiteral(VELLUMRY_PDF_WORKER_NAME)));
}

int PdfWorker::deadlineMs()
{
    bool ok = false;
    const int ms = qEnvironmentVariableIntValue("VELLUMRY_PDF_DEADLINE_MS", &ok);
    return ok && ms > 0 ? ms : 10000;
}

PdfWorker::Answer PdfWorker::ask(Request request, const std::function<bool()> &cancelled)
{
    struct Waiter {
        std::mutex mutex;
        std::condition_variable done;
        std::optional<Answer> answer;
    };
    auto waiter = std::make_shared<Waiter>();
    auto job = std::make_shared<Job>();
    job->request = std::move(request);
    job->deliver = [waiter](const Answer &answer) {
        std::lock_guard lock(waiter->mutex);
        waiter->answer = answer;
        waiter->done.notify_all();
    };
    // The window's thread waits only for reads the user waits for: it goes
    // first. Every caller waits by the same rule, the worker's: as long as
    // the worker reads the file step by step, until it stops stepping.
    const QCoreApplication *app = QCoreApplication::instance();
    const bool window = app && QThread::currentThread() == app->thread();
    if (window)
        ++m_windowWaits;
    submit(job, window);
    std::unique_lock lock(waiter->mutex);
    while (!waiter->answer) {
        if (cancelled && cancelled()) {
            job->abandoned = true;
            return failed(job->request.id);
        }
        waiter->done.wait_for(lock, std::chrono::milliseconds(20));
    }
    return *waiter->answer;
}

void PdfWorker::ask(Request request, QObject *context, std::function<void(const Answer &)> done, bool first)
{
    // The answer travels as a future's result: its watcher, a child of
    // context made here on context's thread, hands it over there, and goes
    // with context. The serving thread never touches context.
    auto promise = std::make_shared<QPromise<Answer>>();
    promise->start();
    Behind::then(promise->future(), context, std::move(done));
    auto job = std::make_shared<Job>();
    job->request = std::move(request);
    job->deliver = [promise](const Answer &answer) {
        promise->addResult(answer);
        promise->finish();
    };
    submit(job, first);
}

void PdfWorker::prepare()
{
    if (m_pid.load() > 0)
        return;
    auto job = std::make_shared<Job>();
    job->startOnly = true;
    job->deliver = [](const Answer &) {};
    submit(job, false);
}

void PdfWorker::submit(const std::shared_ptr<Job> &job, bool first)
{
    {
        std::lock_guard lock(m_mutex);
        job->request.id = m_nextId++;
        if (!m_stopping) {
            job->urgent = first;
            if (first)
                m_queue.push_front(job);
            else
                m_queue.push_back(job);
            if (!m_server) {
                auto server = std::make_shared<Server>();
                server->future = Behind::run([this, server](QPromise<void> &promise) {
                    serve(promise);
                    {
                        std::lock_guard lock(m_mutex);
                        server->ended = true;
                    }
                    m_wake.notify_all();
                });
                m_server = std::move(server);
            }
            m_wake.notify_all();
            return;
        }
    }
    job->deliver(failed(job->request.id));
}

void PdfWorker::stop()
{
    std::deque<std::shared_ptr<Job>> open;
    std::shared_ptr<Server> server;
    {
        std::lock_guard lock(m_mutex);
        if (m_stopping)
            return;
        m_stopping = true;
        open.swap(m_queue);
        server = m_server;
        // Under the lock: the serving task asks for the cancel before each wait.
        if (server)
            server->future.cancel();
        m_wake.notify_all();
    }
    // The worker may be deep in the library: it is not asked, it is ended.
    if (const qint64 pid = m_pid.load(); pid > 0)
        ::kill(pid_t(pid), SIGKILL);
    for (const auto &job : open)
        job->deliver(failed(job->request.id));
    std::unique_lock lock(m_mutex);
    // The serving task ends within a slice of its wait once the worker is
    // gone (one cancelled before it began never runs); one that does not
    // end is left behind, and a later request starts another.
    if (server) {
        const QDeadlineTimer limit(2000);
        while (!server->ended && !server->future.isFinished() && !limit.hasExpired())
            m_wake.wait_for(lock, std::chrono::milliseconds(10));
        if (!server->ended && !server->future.isFinished())
            std::fprintf(stderr, "The PDF worker's serving task did not end.\n");
    }
    m_server.reset();
    m_stopping = false;
}

void PdfWorker::serve(QPromise<void> &promise)
{
    std::unique_ptr<QProcess> process;
    QByteArray received;
    qsizetype errorPassedOn = 0; // of the running worker's standard error
    const auto end = [&]() {
        if (!process)
            return;
        process->kill();
        process->waitForFinished(1000);
        process.reset();
        m_pid = 0;
    };
    const auto stopping = [&promise]() { return promise.isCanceled(); };
    // The file a request reads, as the messages name it.
    const auto named = [](const Job &job) {
        return job.request.path.isEmpty() ? QStringLiteral("a PDF in memory") : job.request.path;
    };
    // The file's own fault: remembered while the file stays as it is, so
    // that its thumbnail, text and page check wait for it once.
    const auto giveUp = [this, &named](const Job &job, const QString &why) {
        std::fprintf(stderr, "The PDF worker gave up on %s: %s; it is not read again until it changes.\n",
                     qPrintable(named(job)), qPrintable(why));
        if (job.request.path.isEmpty())
            return;
        std::lock_guard lock(m_mutex);
        m_givenUp.insert(fileKey(job.request.path));
    };
    // A request of the window's thread waits behind another one.
    const auto preempted = [this](const Job &job) {
        std::lock_guard lock(m_mutex);
        return !job.urgent && !m_queue.empty() && m_queue.front()->urgent;
    };
    // What the worker wrote to its standard error, passed on to the
    // program's up to a small limit per worker; the rest is left out.
    const auto passOnErrors = [&]() -> qsizetype {
        const QByteArray written = process->readAllStandardError();
        const qsizetype room = std::max<qsizetype>(0, kErrorPassedOn - errorPassedOn);
        if (room > 0 && !written.isEmpty()) {
            const QByteArray shown = written.left(room);
            std::fwrite(shown.constData(), 1, size_t(shown.size()), stderr);
            if (written.size() > room)
                std::fprintf(stderr, "\n(The PDF worker's further messages are left out.)\n");
        }
        errorPassedOn += written.size();
        return written.size();
    };
    // The worker running, started when it is not; the system's reason when
    // it cannot be started.
    const auto running = [&](QString *why) {
        if (process && process->state() == QProcess::Running)
            return true;
        end();
        received.clear();
        errorPassedOn = 0;
        process = std::make_unique<QProcess>();
        process->setProgram(program());
        process->setProcessChannelMode(QProcess::SeparateChannels);
        process->start(QIODevice::ReadWrite);
        if (!process->waitForStarted(5000)) {
            const QString error = QStringLiteral("%1: %2").arg(program(), process->errorString());
            std::fprintf(stderr, "The PDF worker did not start: %s\n", qPrintable(error));
            if (why)
                *why = error;
            process.reset();
            return false;
        }
        m_pid = process->processId();
        ++m_started;
        return true;
    };
    // One try of the request; nothing when it gave way to one of the
    // window's thread and is to be asked again.
    const auto attempt = [&](Job &job) -> std::optional<Answer> {
        const quint64 id = job.request.id;
        QString why;
        if (!running(&why))
            return failed(id, Failure::NoWorker, why);
        process->write(PdfJob::frame(job.request));
        const quint32 longest = PdfJob::longestAnswer(job.request);
        // The deadline counts from the worker's last step. Past it, a
        // worker that spent a tenth of that time or more working (its own
        // processor time) loops on the file; one that hardly worked was
        // stopped, or starved on a machine that is too busy.
        const qint64 pid = process->processId();
        qint64 processorAtStep = processorMs(pid);
        QElapsedTimer sinceStep;
        sinceStep.start();
        qint64 steps = 0;
        qsizetype errorWritten = 0;
        const auto broke = [&](const char *what) {
            std::fprintf(stderr, "The PDF worker %s on %s; it is started again.\n", what, qPrintable(named(job)));
            end();
            return failed(id, Failure::WorkerBroke, QString::fromLatin1(what));
        };
        for (;;) {
            bool bad = false;
            std::optional<QByteArray> payload = PdfJob::takeFrame(received, &bad, longest);
            while (payload && payload->isEmpty()) {
                // A step: the deadline starts again.
                if (++steps > kStepsAtMost)
                    return broke("reported steps without end");
                processorAtStep = processorMs(pid);
                sinceStep.restart();
                payload = PdfJob::takeFrame(received, &bad, longest);
            }
            if (payload) {
                const std::optional<Answer> answer = PdfJob::readAnswer(*payload);
                if (answer && answer->id == id)
                    return *answer;
                return broke("answered out of step"); // no later answer can be trusted
            }
            if (bad)
                return broke("answered more than was asked");
            if (job.abandoned || stopping()) {
                end();
                return failed(id);
            }
            if (preempted(job)) {
                end();
                return std::nullopt;
            }
            if (process->state() != QProcess::Running) {
                // Ended by its own code: the file crashed it or took more
                // than its memory limit. Otherwise it was ended from outside.
                const bool byTheFile = process->exitStatus() == QProcess::NormalExit
                                       && (process->exitCode() == PdfJob::kExitCrashed
                                           || process->exitCode() == PdfJob::kExitOutOfMemory);
                if (byTheFile) {
                    const QString why = process->exitCode() == PdfJob::kExitOutOfMemory
                                            ? QStringLiteral("it passed its memory limit")
                                            : QStringLiteral("it crashed");
                    end();
                    giveUp(job, why);
                    return failed(id, Failure::FileFault, why);
                }
                return broke("ended");
            }
            if (const qint64 waited = sinceStep.elapsed(); waited >= deadlineMs()) {
                const qint64 processor = processorMs(pid);
                const bool measured = processor >= 0 && processorAtStep >= 0;
                end();
                if (!measured || (processor - processorAtStep) * 10 >= waited) {
                    giveUp(job, QStringLiteral("it worked %1 ms without a step")
                                    .arg(measured ? processor - processorAtStep : waited));
                    return failed(id, Failure::FileFault, QStringLiteral("looping"));
                }
                std::fprintf(stderr, "The PDF worker took no step in %lld ms on %s, hardly working; it is asked "
                                     "again later.\n",
                             qlonglong(waited), qPrintable(named(job)));
                return failed(id, Failure::TooSlow, QStringLiteral("no step"));
            }
            if (process->bytesToWrite() > 0)
                process->waitForBytesWritten(20);
            else
                process->waitForReadyRead(20);
            received += process->readAllStandardOutput();
            errorWritten += passOnErrors();
            if (errorWritten > kErrorAtMost)
                return broke("wrote too much to its standard error");
        }
    };
    // The answer: a worker that broke is started afresh and asked once
    // more, as the file is not at fault.
    const auto run = [&](Job &job) -> std::optional<Answer> {
        if (!job.request.path.isEmpty()) {
            std::lock_guard lock(m_mutex);
            if (m_givenUp.contains(fileKey(job.request.path)))
                return failed(job.request.id, Failure::FileFault, QStringLiteral("given up before"));
        }
        std::optional<Answer> answer = attempt(job);
        if (answer && answer->failure == Failure::WorkerBroke && !job.abandoned && !stopping())
            answer = attempt(job);
        return answer;
    };
    for (;;) {
        std::shared_ptr<Job> job;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [&]() { return stopping() || !m_queue.empty(); });
            if (stopping())
                break;
            job = m_queue.front();
            m_queue.pop_front();
        }
        if (job->startOnly) {
            running(nullptr);
        } else if (job->abandoned) {
            job->deliver(failed(job->request.id));
        } else if (const std::optional<Answer> answer = run(*job)) {
            job->deliver(*answer);
        } else {
            // Asked again after the window's request.
            std::lock_guard lock(m_mutex);
            if (stopping())
                job->deliver(failed(job->request.id));
            else
                m_queue.insert(m_queue.begin() + 1, job);
        }
    }
    end();
}
