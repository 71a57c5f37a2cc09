// The text extractor: the queue worked off by its worker thread, the
// immediate extraction, and the reading of real PDF files.

#include "HostilePdfs.h"
#include "QStringPrinter.h"
#include "TempHome.h"
#include "TestFiles.h"

#include "platform/PdfWorker.h"
#include "textindex/KtExtractOCR.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QMutex>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSemaphore>
#include <QSignalSpy>
#include <QThread>

namespace {

// A text source that answers "text of <file name>" and records each call.
// A call for the gate path made by the worker thread waits until the test
// opens the gate, so the test knows which file is in work.
struct FakeSource {
    QMutex mutex;
    QStringList calls;
    QString gate;
    QSemaphore entered;
    QSemaphore open;

    KtExtractOCR::TextSource source()
    {
        return [this](const QString &path, const std::function<bool()> &) {
            {
                QMutexLocker lock(&mutex);
                calls << path;
            }
            if (path == gate && QThread::currentThread() != QCoreApplication::instance()->thread()) {
                entered.release();
                open.acquire();
            }
            return QStringLiteral("text of ") + path.section(QLatin1Char('/'), -1);
        };
    }
    int callsOf(const QString &path)
    {
        QMutexLocker lock(&mutex);
        return int(calls.count(path));
    }
};

// Everything the extractor raised, in order: "Finish <path> <text>",
// "Status true/false".
struct EventLog {
    QStringList events;
    explicit EventLog(KtExtractOCR &x)
    {
        QObject::connect(&x, &KtExtractOCR::Finish, &x, [this](const QString &path, const QString &text) {
            events << QStringLiteral("Finish %1 %2").arg(path, text).trimmed();
        });
        QObject::connect(&x, &KtExtractOCR::StatusChanged, &x, [this](bool busy) {
            events << (busy ? QStringLiteral("Status true") : QStringLiteral("Status false"));
        });
    }
    // Runs the event loop until the busy period has ended.
    bool waitIdle()
    {
        const QDeadlineTimer deadline(30000);
        while (!deadline.hasExpired()) {
            if (!events.isEmpty() && events.last() == QLatin1String("Status false"))
                return true;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            QThread::msleep(2);
        }
        return false;
    }
};

QString writePdf(const QString &path, const QStringList &pages)
{
    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(QPageSize::A4));
    QPainter p(&writer);
    for (int i = 0; i < pages.size(); ++i) {
        if (i > 0)
            writer.newPage();
        p.drawText(QPointF(300, 600), pages.at(i));
    }
    p.end();
    return path;
}

// An extractor reading through the fake source, with its events logged.
class ExtractQueueTest : public ::testing::Test
{
protected:
    ExtractQueueTest() { x.setTextSource(fake.source()); }
    // A test that stopped early must not leave the worker waiting.
    ~ExtractQueueTest() override { fake.open.release(100); }
    // Queues the gate file and waits until the worker holds on it, so that
    // files queued next wait behind it.
    ::testing::AssertionResult holdWorkerOn(const QString &gate)
    {
        fake.gate = gate;
        x.AddFile(gate);
        if (!fake.entered.tryAcquire(1, 5000))
            return ::testing::AssertionFailure() << "the worker never took " << gate.toStdString();
        return ::testing::AssertionSuccess();
    }

    FakeSource fake;
    KtExtractOCR x;
    EventLog log{x};
};

} // namespace

TEST_F(ExtractQueueTest, ThreeFilesArriveInQueueOrderWithTheBusyWheelBetween)
{
    // The first file holds the worker, so all three wait before any hand-over.
    ASSERT_TRUE(holdWorkerOn(QStringLiteral("/in/a.pdf")));
    x.AddFile(QStringLiteral("/in/b.pdf"));
    x.AddFile(QStringLiteral("/in/c.pdf"));
    fake.open.release();
    ASSERT_TRUE(log.waitIdle());
    EXPECT_EQ(log.events, QStringList({QStringLiteral("Finish /in/a.pdf text of a.pdf"), QStringLiteral("Status true"),
                                       QStringLiteral("Finish /in/b.pdf text of b.pdf"), QStringLiteral("Status true"),
                                       QStringLiteral("Finish /in/c.pdf text of c.pdf"), QStringLiteral("Status false")}));
    EXPECT_TRUE(x.queuedPaths().isEmpty());

    // A single file: no busy wheel, only the end of the busy period.
    log.events.clear();
    x.AddFile(QStringLiteral("/in/d.pdf"));
    ASSERT_TRUE(log.waitIdle());
    EXPECT_EQ(log.events, QStringList({QStringLiteral("Finish /in/d.pdf text of d.pdf"), QStringLiteral("Status false")}));
}

TEST_F(ExtractQueueTest, APathQueuedTwiceIsReadOnceAndAgainAfterItsFinish)
{
    ASSERT_TRUE(holdWorkerOn(QStringLiteral("/in/hold.pdf")));
    x.AddFile(QStringLiteral("/in/twice.pdf"));
    x.AddFile(QStringLiteral("/in/twice.pdf"));
    EXPECT_EQ(x.queuedPaths(), QStringList({fake.gate, QStringLiteral("/in/twice.pdf")}));
    fake.open.release();
    ASSERT_TRUE(log.waitIdle());
    EXPECT_EQ(fake.callsOf(QStringLiteral("/in/twice.pdf")), 1);
    EXPECT_EQ(log.events.filter(QStringLiteral("Finish /in/twice.pdf")).size(), 1);

    log.events.clear();
    x.AddFile(QStringLiteral("/in/twice.pdf"));
    ASSERT_TRUE(log.waitIdle());
    EXPECT_EQ(fake.callsOf(QStringLiteral("/in/twice.pdf")), 2);
    EXPECT_EQ(log.events.filter(QStringLiteral("Finish /in/twice.pdf")).size(), 1);
}

TEST_F(ExtractQueueTest, FileDataTakesAFileOutOfTheQueueWaitingOrInWork)
{
    ASSERT_TRUE(holdWorkerOn(QStringLiteral("/in/work.pdf")));
    x.AddFile(QStringLiteral("/in/waiting.pdf"));
    x.AddFile(QStringLiteral("/in/last.pdf"));

    // Waiting: its text at once, from the caller's thread.
    EXPECT_EQ(x.FileData(QStringLiteral("/in/waiting.pdf")), QStringLiteral("text of waiting.pdf"));
    // In work: read again here; the worker's result is dropped when it comes.
    EXPECT_EQ(x.FileData(fake.gate), QStringLiteral("text of work.pdf"));
    EXPECT_EQ(x.queuedPaths(), QStringList({QStringLiteral("/in/last.pdf")}));
    fake.open.release();
    ASSERT_TRUE(log.waitIdle());
    EXPECT_EQ(log.events, QStringList({QStringLiteral("Finish /in/last.pdf text of last.pdf"), QStringLiteral("Status false")}));
    EXPECT_EQ(fake.callsOf(QStringLiteral("/in/waiting.pdf")), 1);
}

TEST_F(ExtractQueueTest, FileDataOnTheOnlyWaitingFileEndsTheBusyPeriod)
{
    ASSERT_TRUE(holdWorkerOn(QStringLiteral("/in/first.pdf")));
    x.AddFile(QStringLiteral("/in/second.pdf"));
    EXPECT_EQ(x.FileData(fake.gate), QStringLiteral("text of first.pdf"));
    EXPECT_EQ(x.FileData(QStringLiteral("/in/second.pdf")), QStringLiteral("text of second.pdf"));
    fake.open.release();
    ASSERT_TRUE(log.waitIdle());
    EXPECT_EQ(log.events, QStringList({QStringLiteral("Status false")}));
}

TEST_F(ExtractQueueTest, OnlyPdfNamesAreReadWhateverTheirCase)
{
    x.AddFile(QStringLiteral("/in/SCAN.PDF"));
    x.AddFile(QStringLiteral("/in/photo.jpg"));
    x.AddFile(QStringLiteral("/in/notes.pdf.txt"));
    ASSERT_TRUE(log.waitIdle());
    EXPECT_EQ(fake.calls, QStringList({QStringLiteral("/in/SCAN.PDF")}));
    // Every queued file is handed over, the others with the empty text.
    EXPECT_EQ(log.events.filter(QStringLiteral("Finish")),
              QStringList({QStringLiteral("Finish /in/SCAN.PDF text of SCAN.PDF"), QStringLiteral("Finish /in/photo.jpg"),
                           QStringLiteral("Finish /in/notes.pdf.txt")}));
    EXPECT_EQ(x.FileData(QStringLiteral("/in/photo.jpeg")), QString());
    EXPECT_EQ(fake.calls.size(), 1);
}

TEST_F(ExtractQueueTest, ClosingStopsTheWorkerAndDropsWhatIsLeft)
{
    ASSERT_TRUE(holdWorkerOn(QStringLiteral("/in/long.pdf")));
    x.AddFile(QStringLiteral("/in/never.pdf"));
    // The gate opens a moment after the close has begun.
    QThread *opener = QThread::create([&]() {
        QThread::msleep(50);
        fake.open.release();
    });
    opener->start();
    x.close();
    ASSERT_TRUE(opener->wait(5000));
    delete opener;
    QCoreApplication::processEvents();
    EXPECT_TRUE(log.events.isEmpty());
    EXPECT_EQ(fake.callsOf(QStringLiteral("/in/never.pdf")), 0);
    x.AddFile(QStringLiteral("/in/after.pdf")); // ignored once closed
    EXPECT_TRUE(x.queuedPaths().contains(QStringLiteral("/in/never.pdf")));
    EXPECT_FALSE(x.queuedPaths().contains(QStringLiteral("/in/after.pdf")));
}

TEST_F(TempHomeTest, RealPdfsGiveEveryPageFromFileOrMemory)
{
    const QString two = writePdf(home.file(QStringLiteral("two.pdf")),
                                 {QStringLiteral("Swisscom Rechnung"), QStringLiteral("Seite zwei Betrag")});
    const QString text = KtExtractOCR::pdfText(two);
    EXPECT_TRUE(text.contains(QStringLiteral("Swisscom Rechnung"))) << qPrintable(text);
    EXPECT_TRUE(text.contains(QStringLiteral("Seite zwei Betrag")));
    EXPECT_LT(text.indexOf(QStringLiteral("Swisscom")), text.indexOf(QStringLiteral("Seite")));
    QFile f(two);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(KtExtractOCR::pdfText(f.readAll()), text);

    // Protected (made once with: qpdf --encrypt secret owner 256): the marker alone.
    const QString locked = QStringLiteral(VELLUMRY_SOURCE_DIR "/tests/textindex/data/locked.pdf");
    EXPECT_EQ(KtExtractOCR::pdfText(locked), QStringLiteral("Password Encrypted: "));
    QFile lf(locked);
    ASSERT_TRUE(lf.open(QIODevice::ReadOnly));
    EXPECT_EQ(KtExtractOCR::pdfText(lf.readAll()), QStringLiteral("Password Encrypted: "));

    // Damaged, empty, missing: no text.
    const QString damaged = home.file(QStringLiteral("damaged.pdf"));
    writeFile(damaged, "%PDF-1.4\nnot really");
    EXPECT_EQ(KtExtractOCR::pdfText(damaged), QString());
    EXPECT_EQ(KtExtractOCR::pdfText(QByteArray("%PDF-1.4\nnot really")), QString());
    EXPECT_EQ(KtExtractOCR::pdfText(QByteArray()), QString());
    EXPECT_EQ(KtExtractOCR::pdfText(home.file(QStringLiteral("missing.pdf"))), QString());

    // Through the queue with the real reader, a protected file included.
    KtExtractOCR x;
    EventLog log(x);
    x.AddFile(two);
    x.AddFile(locked);
    x.AddFile(damaged);
    ASSERT_TRUE(log.waitIdle());
    const QStringList finishes = log.events.filter(QStringLiteral("Finish"));
    ASSERT_EQ(finishes.size(), 3);
    EXPECT_TRUE(finishes.at(0).contains(QStringLiteral("Seite zwei Betrag")));
    EXPECT_EQ(finishes.at(1), QStringLiteral("Finish %1 Password Encrypted:").arg(locked));
    EXPECT_EQ(finishes.at(2), QStringLiteral("Finish %1").arg(damaged));
}

TEST_F(TempHomeTest, FileDataReadsEveryPageOfAPdfOnly)
{
    KtExtractOCR extractor;
    const QString guide = QStringLiteral(VELLUMRY_BINARY_DIR "/share/vellumry/UserGuideDE.pdf");
    const QString text = extractor.FileData(guide);
    EXPECT_TRUE(text.contains(QStringLiteral("Benutzerhandbuch"))) << qPrintable(text);
    EXPECT_TRUE(text.contains(QStringLiteral("Garantiescheine")));

    // Not a ".pdf" name, or not a PDF inside: no text.
    const QString copy = home.file(QStringLiteral("guide.PDF.txt"));
    ASSERT_TRUE(QFile::copy(guide, copy));
    EXPECT_EQ(extractor.FileData(copy), QString());
    const QString fake = home.file(QStringLiteral("fake.pdf"));
    writeFile(fake, "not a pdf");
    EXPECT_EQ(extractor.FileData(fake), QString());
    EXPECT_EQ(extractor.FileData(home.file(QStringLiteral("missing.pdf"))), QString());
}

// Closing while the real reader is deep in a file that holds the PDF worker
// for good: the read is given up through the worker at once, long before
// its deadline, and the worker is ended; nothing is handed over.
TEST_F(TempHomeTest, ClosingGivesUpTheReadInWorkThroughThePdfWorker)
{
    qputenv("VELLUMRY_PDF_DEADLINE_MS", "120000");
    const QString looping = home.file(QStringLiteral("loop.pdf"));
    writeFile(looping, HostilePdfs::looping());
    PdfWorker &worker = PdfWorker::shared();
    worker.stop(); // the worker that starts next is the one on this file
    KtExtractOCR x;
    EventLog log(x);
    x.AddFile(looping);
    QElapsedTimer clock;
    clock.start();
    while (worker.workerPid() == 0 && clock.elapsed() < 30000)
        QThread::msleep(5);
    const qint64 pid = worker.workerPid();
    ASSERT_NE(pid, 0);
    clock.restart();
    x.close();
    EXPECT_LT(clock.elapsed(), 30000);
    QCoreApplication::processEvents();
    EXPECT_TRUE(log.events.isEmpty());
    clock.restart();
    while (worker.workerPid() == pid && clock.elapsed() < 30000)
        QThread::msleep(5);
    EXPECT_NE(worker.workerPid(), pid);
    worker.stop();
    qunsetenv("VELLUMRY_PDF_DEADLINE_MS");
}
