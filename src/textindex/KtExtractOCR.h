#pragma once
// The text extractor: the text layer of PDF files, read by the PDF worker
// (platform/PdfWorker.h), each file within the worker's deadline.
//
// Two ways in. AddFile queues a file; one worker of the extractor, a task
// behind the window (platform/Behind.h) with no database, works the queue
// off, one file after the other, and each result reaches the owner's
// thread as Finish, in queue order. Cancelling the worker's future is how
// it is stopped. FileData extracts one file at once on the caller's thread
// and takes the file out of the queue first.
//
// The queue is guarded by a mutex around each single operation only, never
// across an extraction, so AddFile, FileData and the hand-over never wait
// for a running extraction. The worker remembers the entry it took by a
// ticket: FileData on the file in work only drops its later Finish, and a
// file queued again while it is in work is extracted again.
//
// Files that do not end in ".pdf" (any case) give the empty text without
// being read; a damaged or empty PDF, and one the worker could not read
// within its deadline, gives the empty text; a PDF that asks for a
// password gives "Password Encrypted: ". Finish still comes for every
// queued file, and nothing is ever shown to the user.

#include <QFuture>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QPromise>
#include <QStringList>
#include <QWaitCondition>

#include <atomic>
#include <functional>
#include <optional>

class KtExtractOCR : public QObject
{
    Q_OBJECT
public:
    // Reads the text of one PDF file. cancelled, asked while it reads,
    // answers true once the reading is to be given up (only when the
    // extractor is closed).
    using TextSource = std::function<QString(const QString &path, const std::function<bool()> &cancelled)>;

    explicit KtExtractOCR(QObject *parent = nullptr);
    // Closes the extractor (see close()).
    ~KtExtractOCR() override;

    // Queues a file. A file already waiting keeps its place; one in work or
    // extracted but not yet handed over is set back to waiting and read
    // again. Call on the owner's thread.
    void AddFile(const QString &path);

    // The text of the file, at once, on the calling thread (any thread; the
    // window's keeps its events turning meanwhile, without user input).
    // The file leaves the queue first, so no Finish comes for it.
    QString FileData(const QString &path);

    // The text reader (default: pdfText). Set it before the first file.
    void setTextSource(TextSource source);

    // Files not handed over yet, in queue order.
    QStringList queuedPaths() const;

    // Stops the worker, giving up the file in work, and waits for it; the
    // queue stays as it is and no further Finish comes. Called when the
    // window closes.
    void close();

    // The text of every page of a PDF file (from its path or its bytes),
    // pages joined by a line feed, read by the PDF worker; the empty text
    // when it cannot be read as a PDF or not within the worker's deadline;
    // "Password Encrypted: " when it asks for a password. cancelled, asked
    // while the worker reads, gives the reading up (the empty text).
    static QString pdfText(const QString &path, const std::function<bool()> &cancelled = {});
    static QString pdfText(const QByteArray &bytes, const std::function<bool()> &cancelled = {});
    // The same, with nothing when the PDF worker gave no answer (it failed,
    // or the reading was given up): the text is then not read at all.
    static std::optional<QString> pdfTextRead(const QByteArray &bytes, const std::function<bool()> &cancelled = {});

    // The marker put in front of the text of a protected PDF.
    static QString passwordMarker();

signals:
    // A queued file's text, on the owner's thread, once per queued file.
    void Finish(const QString &path, const QString &text);
    // True when a result has been handed over and further files wait; false
    // when the queue has become empty. A busy period that handles a single
    // file raises only the false.
    void StatusChanged(bool busy);

private:
    enum class State { Waiting, Working, Done };
    struct Entry {
        QString path;
        QString text;
        quint64 ticket = 0;
        State state = State::Waiting;
    };

    QString extract(const QString &path, const std::function<bool()> &cancelled) const;
    // Takes the file out of the queue before it is read at once.
    void takeOut(const QString &path);
    void work(QPromise<void> &promise);
    void handOver();

    mutable QMutex m_mutex;
    QWaitCondition m_wake;
    QList<Entry> m_entries;
    quint64 m_nextTicket = 1;
    std::atomic<bool> m_closed{false};
    QFuture<void> m_worker; // owner's thread only
    bool m_started = false;
    TextSource m_source;
    bool m_active = false; // a busy period runs (owner's thread only)
};
