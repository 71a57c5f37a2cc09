#include "textindex/KtExtractOCR.h"

#include <QBuffer>
#include <QMetaObject>
#include <QPdfDocument>
#include <QPdfSelection>
#include <QThread>

namespace {

QString pagesText(QPdfDocument &doc, QPdfDocument::Error error, const std::atomic<bool> *stop)
{
    if (error == QPdfDocument::Error::IncorrectPassword)
        return KtExtractOCR::passwordMarker();
    if (error != QPdfDocument::Error::None)
        return QString();
    QStringList pages;
    for (int i = 0; i < doc.pageCount(); ++i) {
        if (stop && stop->load())
            break;
        pages << doc.getAllText(i).text();
    }
    return pages.join(QLatin1Char('\n'));
}

} // namespace

KtExtractOCR::KtExtractOCR(QObject *parent) : QObject(parent)
{
    m_source = [](const QString &path, const std::atomic<bool> &stop) { return pdfText(path, &stop); };
}

KtExtractOCR::~KtExtractOCR()
{
    close();
}

QString KtExtractOCR::passwordMarker()
{
    return QStringLiteral("Password Encrypted: ");
}

QString KtExtractOCR::pdfText(const QString &path, const std::atomic<bool> *stop)
{
    QPdfDocument doc;
    const QPdfDocument::Error error = doc.load(path);
    return pagesText(doc, error, stop);
}

QString KtExtractOCR::pdfText(const QByteArray &bytes, const std::atomic<bool> *stop)
{
    if (bytes.isEmpty())
        return QString();
    QByteArray data = bytes; // the buffer needs a byte array of its own to point at
    QBuffer buffer(&data);
    if (!buffer.open(QIODevice::ReadOnly))
        return QString();
    QPdfDocument doc;
    doc.load(&buffer); // a buffer is read at once: the status is final here
    return pdfText(doc, stop);
}

QString KtExtractOCR::pdfText(QPdfDocument &doc, const std::atomic<bool> *stop)
{
    QPdfDocument::Error error = QPdfDocument::Error::None;
    if (doc.status() != QPdfDocument::Status::Ready) {
        error = doc.error();
        if (error == QPdfDocument::Error::None)
            error = QPdfDocument::Error::Unknown;
    }
    return pagesText(doc, error, stop);
}

void KtExtractOCR::setTextSource(TextSource source)
{
    QMutexLocker lock(&m_mutex);
    m_source = std::move(source);
    m_ownSource = false;
}

QString KtExtractOCR::extract(const QString &path) const
{
    if (!path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        return QString();
    TextSource source;
    {
        QMutexLocker lock(&m_mutex);
        source = m_source;
    }
    return source ? source(path, m_stop) : QString();
}

void KtExtractOCR::AddFile(const QString &path)
{
    {
        QMutexLocker lock(&m_mutex);
        if (m_stop)
            return;
        auto it = std::find_if(m_entries.begin(), m_entries.end(), [&](const Entry &e) { return e.path == path; });
        if (it == m_entries.end()) {
            m_entries.append(Entry{path, QString(), m_nextTicket++, State::Waiting});
        } else if (it->state != State::Waiting) {
            // Read it again: the result of the running extraction is dropped.
            it->text.clear();
            it->ticket = m_nextTicket++;
            it->state = State::Waiting;
        }
        m_wake.wakeOne();
    }
    m_active = true;
    if (!m_thread) {
        m_thread = QThread::create([this]() { work(); });
        m_thread->setObjectName(QStringLiteral("KtExtractOCR"));
        m_thread->start();
    }
}

QString KtExtractOCR::FileData(const QString &path)
{
    takeOut(path);
    return extract(path);
}

QString KtExtractOCR::FileData(const QString &path, QPdfDocument &loaded)
{
    const QPdfDocument::Status status = loaded.status();
    bool own = false;
    {
        QMutexLocker lock(&m_mutex);
        own = m_ownSource;
    }
    if (!own || !path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive)
        || (status != QPdfDocument::Status::Ready && status != QPdfDocument::Status::Error))
        return FileData(path);
    takeOut(path);
    return pdfText(loaded, &m_stop);
}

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
        QMutexLocker lock(&m_mutex);
        m_stop = true;
        m_wake.wakeAll();
    }
    if (m_thread) {
        m_thread->wait();
        delete m_thread;
        m_thread = nullptr;
    }
}

void KtExtractOCR::work()
{
    QMutexLocker lock(&m_mutex);
    while (!m_stop) {
        auto it = std::find_if(m_entries.begin(), m_entries.end(),
                               [](const Entry &e) { return e.state == State::Waiting; });
        if (it == m_entries.end()) {
            m_wake.wait(&m_mutex);
            continue;
        }
        it->state = State::Working;
        const QString path = it->path;
        const quint64 ticket = it->ticket;
        lock.unlock();
        const QString text = extract(path);
        lock.relock();
        if (m_stop)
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
            if (m_stop || m_entries.isEmpty() || m_entries.first().state != State::Done)
                break;
            head = m_entries.takeFirst();
        }
        emit Finish(head.path, head.text);
        // Asked after Finish: its handler may have queued a further file.
        if (!queuedPaths().isEmpty())
            emit StatusChanged(true);
    }
    if (m_active && !m_stop && queuedPaths().isEmpty()) {
        m_active = false;
        emit StatusChanged(false);
    }
}
