/*
 * Queues PDF paths and delivers their texts in queue order. AddFile adds an entry and starts the
 * worker with the first file; work takes the first waiting entry, extracts it unlocked, stores the
 * text and posts handOver to the object's thread, which emits Finish for as long as the head of
 * the queue is done. m_mutex guards the entries, the tickets and the text source. FileData goes
 * past the queue, and close ends all of it for good.
 */
#include "textindex/KtExtractOCR.h"

#include "platform/Behind.h"
#include "platform/PdfWorker.h"

#include <QMetaObject>

namespace {

// Keeps two cases apart: a failed worker gives nothing, while a file that is not readable as a PDF
// gives an empty text, which counts as read. textOf merges the two.
std::optional<QString> textRead(PdfJob::Request request, const std::function<bool()> &cancelled)
{
    request.want = PdfJob::Request::Text;
    const PdfJob::Answer answer = PdfWorker::shared().ask(std::move(request), cancelled);
    if (answer.outcome == PdfJob::Answer::Outcome::Failed)
        return std::nullopt;
    return answer.outcome == PdfJob::Answer::Outcome::Unreadable ? QString() : answer.text;
}

QString textOf(PdfJob::Request request, const std::function<bool()> &cancelled)
{
    return textRead(std::move(request), cancelled).value_or(QString());
}

} // namespace

KtExtractOCR::KtExtractOCR(QObject *parent) : QObject(parent)
{
    m_source = [](const QString &path, const std::function<bool()> &cancelled) { return pdfText(path, cancelled); };
}

KtExtractOCR::~KtExtractOCR()
{
    // The worker uses this object's members, so it must have ended before they are destroyed.
    close();
}

QString KtExtractOCR::passwordMarker()
{
    return QString::fromLatin1(PdfJob::kPasswordMarker);
}

QString KtExtractOCR::pdfText(const QString &path, const std::function<bool()> &cancelled)
{
    PdfJob::Request request;
    request.path = path;
    return textOf(std::move(request), cancelled);
}

QString KtExtractOCR::pdfText(const QByteArray &bytes, const std::function<bool()> &cancelled)
{
    if (bytes.isEmpty())
        return QString();
    PdfJob::Request request;
    request.bytes = bytes;
    return textOf(std::move(request), cancelled);
}

std::optional<QString> KtExtractOCR::pdfTextRead(const QByteArray &bytes, const std::function<bool()> &cancelled)
{
    // Empty bytes count as read with an empty text, not as a failure, and the worker is not asked.
    if (bytes.isEmpty())
        return QString();
    PdfJob::Request request;
    request.bytes = bytes;
    return textRead(std::move(request), cancelled);
}

void KtExtractOCR::setTextSource(TextSource source)
{
    QMutexLocker lock(&m_mutex);
    m_source = std::move(source);
}

QString KtExtractOCR::extract(const QString &path, const std::function<bool()> &cancelled) const
{
    if (!path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        return QString();
    TextSource source;
    {
        QMutexLocker lock(&m_mutex);
        // Copied under the lock and called outside it, so a long extraction does not block the
        // queue.
        source = m_source;
    }
    return source ? source(path, cancelled) : QString();
}

void KtExtractOCR::AddFile(const QString &path)
{
    {
        QMutexLocker lock(&m_mutex);
        if (m_closed)
            return;
        auto it = std::find_if(m_entries.begin(), m_entries.end(), [&](const Entry &e) { return e.path == path; });
        if (it == m_entries.end()) {
            m_entries.append(Entry{path, QString(), m_nextTicket++, State::Waiting});
        } else if (it->state != State::Waiting) {
            // Read it again: the result of the running extraction is dropped.
            it->text.clear();
            // The entry keeps its place but gets a new ticket: if 3 is in work and becomes 4, work
            // finds no entry 3 and drops that result.
            it->ticket = m_nextTicket++;
            it->state = State::Waiting;
        }
        m_wake.wakeOne();
    }
    m_active = true;
    if (!m_started) {
        m_started = true;
        m_worker = Behind::run([this](QPromise<void> &promise) { work(promise); });
    }
}

QString KtExtractOCR::FileData(const QString &path)
{
    takeOut(path);
    return extract(path, [this]() { return m_closed.load(); });
}

// With A in work and B done, B waits behind A. Once FileData removes A, only the call posted here
// is sure to deliver B without a further result.
void KtExtractOCR::takeOut(const QString &path)
{
    bool removed = false;
    {
        QMutexLocker lock(&m_mutex);
        removed = m_entries.removeIf([&](const Entry &e) { return e.path == path; }) > 0;
    }
    // The entries behind it may now be the next to hand over, or the
    // queue may have become empty.
    if (removed)
        QMetaObject::invokeMethod(this, &KtExtractOCR::handOver, Qt::QueuedConnection);
}

QStringList KtExtractOCR::queuedPaths() const
{
    QMutexLocker lock(&m_mutex);
    QStringList paths;
    for (const Entry &e : m_entries)
        paths << e.path;
    return paths;
}

void KtExtractOCR::close()
{
    {
        // Under the lock: the worker asks for the cancel before each wait.
        QMutexLocker lock(&m_mutex);
        m_closed = true;
        m_worker.cancel();
        m_wake.wakeAll();
    }
    // Waited for without the lock, because the worker must take the mutex again before it can
    // leave its loop.
    m_worker.waitForFinished();
}

void KtExtractOCR::work(QPromise<void> &promise)
{
    const auto cancelled = [&promise]() { return promise.isCanceled(); };
    QMutexLocker lock(&m_mutex);
    while (!cancelled()) {
        auto it = std::find_if(m_entries.begin(), m_entries.end(),
                               [](const Entry &e) { return e.state == State::Waiting; });
        if (it == m_entries.end()) {
            // Waiting releases the mutex. After any wake-up, the loop checks both the cancel and
            // the queue again.
            m_wake.wait(&m_mutex);
            continue;
        }
        it->state = State::Working;
        // Copied because the iterator may no longer hold once the lock is released and the list
        // can change.
        const QString path = it->path;
        const quint64 ticket = it->ticket;
        lock.unlock();
        const QString text = extract(path, cancelled);
        lock.relock();
        if (cancelled())
            break;
        // The entry may have left the queue (FileData) or been queued again
        // meanwhile: then its ticket has changed and this result is dropped.
        auto mine = std::find_if(m_entries.begin(), m_entries.end(),
                                 [&](const Entry &e) { return e.ticket == ticket; });
        if (mine != m_entries.end()) {
            mine->text = text;
            mine->state = State::Done;
        }
        QMetaObject::invokeMethod(this, &KtExtractOCR::handOver, Qt::QueuedConnection);
    }
}

void KtExtractOCR::handOver()
{
    for (;;) {
        Entry head;
        {
            QMutexLocker lock(&m_mutex);
            if (m_closed || m_entries.isEmpty() || m_entries.first().state != State::Done)
                break;
            // Taken out under the lock but emitted after it: a handler may call AddFile, which
            // locks the same non-recursive mutex.
            head = m_entries.takeFirst();
        }
        emit Finish(head.path, head.text);
        // Asked after Finish: its handler may have queued a further file.
        if (!queuedPaths().isEmpty())
            emit StatusChanged(true);
    }
    // Several posted calls may find the queue empty; m_active lets only the first report it. It is
    // cleared before the signal, so a handler that queues a file starts a new busy period.
    if (m_active && !m_closed && queuedPaths().isEmpty()) {
        m_active = false;
        emit StatusChanged(false);
    }
}
