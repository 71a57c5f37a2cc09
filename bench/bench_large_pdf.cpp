// Filing one very large PDF (default 200 MB of incompressible page pictures)
// into a fresh archive, step by step as Save does it: the text, the whole
// read, the thumbnail, the insert and commit; with the peak memory. The
// file is made at run time.
//
//   bench_large_pdf [megabytes=200] [folder]

#include "BenchPdf.h"
#include "filing/DocumentRows.h"
#include "filing/FilingRecord.h"
#include "filing/ScanFiles.h"
#include "platform/Database.h"
#include "store/ArchiveFiles.h"
#include "store/StoreText.h"
#include "textindex/KtExtractOCR.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <sys/resource.h>

namespace {

long peakMb()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss >> 10;
}

// Pages of noise pictures (about 7 MB each) and a line of text, until the
// file holds the size asked for.
bool writeLargePdf(const QString &path, qint64 megabytes)
{
    QImage noise(2500, 2500, QImage::Format_RGB32);
    quint32 seed = 7;
    QPdfWriter writer(path);
    QPainter p(&writer);
    const int pages = int(std::max<qint64>(1, megabytes / 7));
    for (int page = 0; page < pages; ++page) {
        if (page > 0)
            writer.newPage();
        BenchPdf::fillNoise(noise, seed);
        p.drawImage(QRect(0, 600, 8000, 8000), noise);
        p.drawText(QPointF(300, 300), QStringLiteral("Rechnung Seite %1").arg(page + 1));
    }
    return p.end();
}

double ms(const QElapsedTimer &t)
{
    return t.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char *argv[])
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    const qint64 megabytes = args.size() > 1 ? args[1].toLongLong() : 200;
    QTemporaryDir tmp(args.size() > 2 ? args[2] + QStringLiteral("/bench-XXXXXX")
                                      : QDir::tempPath() + QStringLiteral("/bench-XXXXXX"));
    const QString pdf = tmp.filePath(QStringLiteral("large.pdf"));
    QElapsedTimer t;
    t.start();
    if (!writeLargePdf(pdf, megabytes)) {
        std::fprintf(stderr, "the PDF could not be written\n");
        return 1;
    }
    std::printf("PDF: %lld MB, made in %.1f s\n", QFileInfo(pdf).size() >> 20, t.elapsed() / 1000.0);

    Database db;
    if (ArchiveFiles::createFile(db, tmp.path(), QStringLiteral("Large"), nullptr) != ArchiveFiles::CreateStatus::Created) {
        std::fprintf(stderr, "the archive could not be made\n");
        return 1;
    }
    const long before = peakMb();
    DocumentRows::Page page;
    t.restart();
    page.text = StoreText::clear(KtExtractOCR::pdfText(pdf), true);
    std::printf("text: %.1f ms (%lld characters)\n", ms(t), qint64(page.text.size()));
    bool ok = false;
    t.restart();
    page.image = ScanFiles::readWhole(pdf, &ok);
    std::printf("whole read: %.1f ms (%s)\n", ms(t), ok ? "ok" : "FAILED");
    t.restart();
    page.preview = ScanFiles::preview(pdf);
    std::printf("thumbnail: %.1f ms (%s)\n", ms(t), page.preview.isEmpty() ? "none" : "made");
    page.typ = QStringLiteral("application/pdf");
    page.fileName = QStringLiteral("large.pdf");
    FilingRecord::Form f;
    f.docType = QStringLiteral("IN");
    f.company = QStringLiteral("Large Co");
    f.invoiceDate = QDate(2024, 3, 15);
    QString error;
    t.restart();
    const qint64 id = DocumentRows::insert(db, FilingRecord::itemRow(f, QDateTime::currentDateTime(), false), {page}, &error);
    std::printf("insert and commit: %.1f ms (%s)\n", ms(t), id ? "filed" : qPrintable(error));
    std::printf("peak memory: %ld MB (%ld MB before filing)\n", peakMb(), before);
    return id ? 0 : 1;
}
