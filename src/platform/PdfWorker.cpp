#include "platform/PdfWorker.h"

#include "platform/Behind.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QMetaObject>
#include <QPointer>
#include <QProcess>
#include <QThread>

#include <algorithm>
#include <csignal>
#include <cstdio>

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

PdfJob::Answer failed(quint64 id)
{
    PdfJob::Answer answer;
    answer.id = id;
    answer.outcome = PdfJob::Answer::Outcome::Failed;
    return answer;
}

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
    // first, and never waits longer than one deadline, whatever the worker
    // was busy with.
    const QCoreApplication *app = QCoreApplication::instance();
    const bool window = app && QThread::currentThread() == app->thread();
    if (window)
        ++m_windowWaits;
    submit(job, window);
    const QDeadlineTimer limit(window ? deadlineMs() : -1);
    std::unique_lock lock(waiter->mutex);
    while (!waiter->answer) {
        if ((cancelled && cancelled()) || limit.hasExpired()) {
            job->abandoned = true;
            return failed(job->request.id);
        }
        waiter->done.wait_for(lock, std::chrono::milliseconds(20));
    }
    return *waiter->answer;
}

void PdfWorker::ask(Request request, QObject *context, std::function<void(const Answer &)> done, bool first)
{
    auto job = std::make_shared<Job>();
    job->request = std::move(request);
    job->deliver = [target = QPointer<QObject>(context), done = std::move(done)](const Answer &answer) {
        if (QObject *object = target.data())
            QMetaObject::invokeMethod(object, [target, done, answer]() {
                if (target)
                    done(answer);
            }, Qt::QueuedConnection);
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
    const auto end = [&]() {
        if (!process)
            return;
        process->kill();
        process->waitForFinished(1000);
        process.reset();
        m_pid = 0;
    };
    const auto stopping = [&promise]() { return promise.isCanceled(); };
    // The worker could not read it: remembered, while the file stays as it
    // is, so that its thumbnail, text and page check wait for it once.
    const auto givenUp = [this](const Job &job) {
        if (job.request.path.isEmpty())
            return;
        std::lock_guard lock(m_mutex);
        m_givenUp.insert(fileKey(job.request.path));
    };
    // The file a request reads, as the messages name it.
    const auto named = [](const Job &job) {
        return job.request.path.isEmpty() ? QStringLiteral("a PDF in memory") : job.request.path;
    };
    // A request of the window's thread waits behind another one.
    const auto preempted = [this](const Job &job) {
        std::lock_guard lock(m_mutex);
        return !job.urgent && !m_queue.empty() && m_queue.front()->urgent;
    };
    // The worker running, started when it is not.
    const auto running = [&]() {
        if (process && process->state() == QProcess::Running)
            return true;
        end();
        received.clear();
        process = std::make_unique<QProcess>();
        process->setProgram(program());
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process->start(QIODevice::ReadWrite);
        if (!process->waitForStarted(5000)) {
            std::fprintf(stderr, "The PDF worker %s did not start: %s\n", qPrintable(program()),
                         qPrintable(process->errorString()));
            process.reset();
            return false;
        }
        m_pid = process->processId();
        ++m_started;
        return true;
    };
    // The answer; nothing when the request gave way to one of the window's
    // thread and is to be asked again.
    const auto run = [&](Job &job) -> std::optional<Answer> {
        const Answer none = failed(job.request.id);
        if (!job.request.path.isEmpty()) {
            std::lock_guard lock(m_mutex);
            if (m_givenUp.contains(fileKey(job.request.path)))
                return none;
        }
        if (!running())
            return none;
        process->write(PdfJob::frame(job.request));
        const QDeadlineTimer deadline(deadlineMs());
        for (;;) {
            bool bad = false;
            if (const std::optional<QByteArray> payload = PdfJob::takeFrame(received, &bad)) {
                const std::optional<Answer> answer = PdfJob::readAnswer(*payload);
                if (answer && answer->id == job.request.id)
                    return *answer;
                std::fprintf(stderr, "The PDF worker answered out of step on %s; it is started again.\n",
                             qPrintable(named(job)));
                end(); // out of step: no later answer can be trusted
                return none;
            }
            if (job.abandoned || stopping()) {
                end();
                return none;
            }
            if (preempted(job)) {
                end();
                return std::nullopt;
            }
            // Past its deadline, crashed, or ended by its memory limit.
            if (bad || deadline.hasExpired() || process->state() != QProcess::Running) {
                std::fprintf(stderr, "The PDF worker gave up on %s: %s.\n",
                             qPrintable(named(job)),
                             bad                     ? "its answer was damaged"
                             : deadline.hasExpired() ? "past its deadline"
                                                     : "it ended (crashed or passed its memory limit)");
                end();
                givenUp(job);
                return none;
            }
            const int slice = int(std::clamp<qint64>(deadline.remainingTime(), 1, 20));
            if (process->bytesToWrite() > 0)
                process->waitForBytesWritten(slice);
            else
                process->waitForReadyRead(slice);
            received += process->readAllStandardOutput();
        }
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
            running();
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
