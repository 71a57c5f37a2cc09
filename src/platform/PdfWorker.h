#pragma once
// The program's side of its PDF worker, a process of its own
// (PdfWorkerMain.cpp) that reads PDF files with the PDF library. That
// library serialises all its work behind one lock and cannot be
// interrupted: a file that makes it loop would hold every thread that
// touches a PDF, and the quit with them. The worker holds only itself.
//
// One worker serves the whole program, one request after the other, and is
// kept between requests so that a file costs no process start. The worker
// reports each step of a request (the file loaded, each page's text), and
// the deadline (deadlineMs) counts from the last step: a long file read
// steadily is read whole however busy the machine is. A worker past the
// deadline without a step that worked for a tenth of that time or more (its
// own processor time) loops on the file; one that hardly worked (stopped,
// or starved) is too slow. Either way it is killed, the request
// answers Failed with the cause (PdfJob::Answer::Failure), and the next
// request starts a fresh worker.
//
// A file is answered Failed at once, while it stays as it is (its path,
// size and time of change), only when it was at fault: it crashed the
// worker, took it past its memory limit or made it loop. A worker that
// was missing, killed from outside, stopped, too slow or that answered
// garbage leaves the file to be read at the next request; a worker that
// broke during a request is started afresh and asked once more. A PDF
// given by its bytes is read anew each time. Answers are bounded by what
// was asked (PdfJob::longestAnswer), and the worker's standard error
// reaches the program's only up to a few kilobytes.
//
// stop() kills the worker at once and answers every open request Failed;
// it runs when the window closes and when the application object goes,
// before the thread pool is waited for, so neither a quit nor a thread of
// the pool ever waits on a PDF.
//
// The requests travel through one long task behind the window
// (platform/Behind.h) that serves the pipe, so nobody's thread reads it;
// stop() cancels that task's future. The window's thread asks without
// waiting and gets its answer by callback (a save asks for its pages so
// too, and goes on with the answer); only a read that cannot go on without
// it (our own user guide) may wait there, by the same deadline rule.
// Work behind the window (the text extractor, the index rebuild, the
// viewer's page check) waits for its answer, or gives the wait up.

#include "platform/PdfJob.h"

#include <QObject>
#include <QPromise>
#include <QSet>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

class PdfWorker
{
public:
    using Answer = PdfJob::Answer;
    using Request = PdfJob::Request;

    // The program's one worker.
    static PdfWorker &shared();

    // The worker's program: VELLUMRY_PDF_WORKER when set, else the helper in
    // the program's library folder (where the build tree lays it out too).
    static QString program();
    // The deadline in milliseconds, counted from the worker's last step:
    // VELLUMRY_PDF_DEADLINE_MS when set, else 10 seconds.
    static int deadlineMs();

    // Asks and waits for the answer, by the deadline rule above (on the
    // window's thread: before the requests of other threads). cancelled,
    // asked now and then, gives up the wait (the answer is then Failed, and
    // a worker still on the request is ended); so does stop().
    Answer ask(Request request, const std::function<bool()> &cancelled = {});
    // Asks without waiting, from context's thread: done runs there, unless
    // context has gone by then. first: the user waits for it (a save's
    // pages): it goes before the other requests, as a wait of the window's
    // thread does.
    void ask(Request request, QObject *context, std::function<void(const Answer &)> done, bool first = false);

    // Starts the worker now, when none runs, and asks it nothing: a request
    // the user is about to wait for then finds it loaded.
    void prepare();

    // Kills the worker and answers every open request Failed; a later
    // request starts a new one.
    void stop();

    // A file as it lies now (its path, size and time of change): the same
    // key means the same content.
    static QString fileKey(const QString &path);

    // The running worker's process id (0 when none runs) and how many
    // workers were started so far.
    qint64 workerPid() const { return m_pid.load(); }
    int workersStarted() const { return m_started.load(); }
    // How many times the window's thread waited in ask() for an answer.
    int windowWaits() const { return m_windowWaits.load(); }

private:
    struct Job;
    struct Server;
    PdfWorker() = default;
    void submit(const std::shared_ptr<Job> &job, bool first);
    void serve(QPromise<void> &promise);

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::shared_ptr<Job>> m_queue;
    std::shared_ptr<Server> m_server; // the task serving the pipe, while one runs
    bool m_stopping = false;
    QSet<QString> m_givenUp; // files the worker could not read, as they were
    quint64 m_nextId = 1;
    std::atomic<qint64> m_pid{0};
    std::atomic<int> m_started{0};
    std::atomic<int> m_windowWaits{0};
};
