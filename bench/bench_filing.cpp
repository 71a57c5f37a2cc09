// Filing a new document on a large archive: Save of a document whose page is
// a 20-page PDF (one reading of the PDF by the PDF worker for thumbnail and text, duplicate check,
// whole read, insert and commit) against its floor, QtPdf alone in the same run (load, the text of
// the 20 pages, the render of page 1). Also the duplicate check alone and
// the peak memory. Each figure is the median of several runs.
//
//   bench_filing [documents=100000] [folder]

#include "ArchiveFixture.h"

#include "filing/DocumentRows.h"
#include "filing/FilingRecord.h"
#include "filing/ScanFiles.h"
#include "platform/Database.h"
#include "store/StoreText.h"
#include "textindex/KtExtractOCR.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <sys/resource.h>

namespace {

long peakKb()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values.at(values.size() / 2);
}

bool writePdf(const QString &path)
{
    QPdfWriter writer(path);
    QPainter p(&writer);
    for (int page = 0; page < 20; ++page) {
        if (page > 0)
            writer.newPage();
        QString text;
        for (int line = 0; line < 40; ++line)
            text += QStringLiteral("Rechnung %1 Zeile %2 Fenstermontage Lieferung Betrag 1'234.50 CHF\n").arg(page).arg(line);
        p.drawText(QRectF(300, 300, 9000, 13000), Qt::TextWordWrap, text);
    }
    return p.end();
}

// QtPdf alone: what any filing of this file must do at least.
double floorMs(const QString &pdf)
{
    QElapsedTimer t;
    t.start();
    QPdfDocument doc;
    doc.load(pdf);
    qint64 chars = 0;
    for (int page = 0; page < doc.pageCount(); ++page)
        chars += doc.getAllText(page).text().size();
    const QSizeF points = doc.pagePointSize(0);
    const QSize size = ScanFiles::previewSize(points.toSize());
    const QImage first = doc.render(0, size);
    if (chars == 0 || first.isNull())
        std::fprintf(stderr, "floor: no text or no picture\n");
    return t.nsecsElapsed() / 1e6;
}

struct SaveTimes
{
    double text = 0;
    double duplicate = 0;
    double read = 0;
    double thumbnail = 0;
    double write = 0;
    double total = 0;
};

SaveTimes saveOnce(Database &db, const QString &pdf, int round)
{
    SaveTimes out;
    QElapsedTimer t;
    t.start();
    // As the filing reads a page not extracted yet: one reading of the PDF
    // by the PDF worker for its thumbnail and its text; then the duplicate
    // check.
    DocumentRows::Page page;
    QString read;
    page.preview = ScanFiles::preview(pdf, nullptr, &read);
    out.thumbnail = t.nsecsElapsed() / 1e6;
    QElapsedTimer d;
    d.start();
    const QString text = StoreText::clear(read, true);
    out.text = d.nsecsElapsed() / 1e6;
    d.restart();
    QList<qint64> found = FilingRecord::sameData(db, QStringLiteral("Menuiserie Dupont"),
                                                 QStringLiteral("R-%1").arg(round), QDate(2024, 3, 15), 1234.5);
    found << FilingRecord::sameText(db, text);
    out.duplicate = d.nsecsElapsed() / 1e6;

    bool ok = false;
    d.restart();
    page.image = ScanFiles::readWhole(pdf, &ok);
    out.read = d.nsecsElapsed() / 1e6;
    d.restart();
    page.text = text;
    page.typ = QStringLiteral("application/pdf");
    page.fileName = QStringLiteral("scan.pdf");
    FilingRecord::Form f;
    f.docType = QStringLiteral("IN");
    f.company = QStringLiteral("Menuiserie Dupont");
    f.reference = QStringLiteral("R-%1").arg(round);
    f.invoiceDate = QDate(2024, 3, 15);
    f.amount = 1234.5;
    f.currency = QStringLiteral("CHF");
    QString error;
    if (DocumentRows::insert(db, FilingRecord::itemRow(f, QDateTime::currentDateTime(), false), {page}, &error) == 0)
        std::fprintf(stderr, "insert failed: %s\n", qPrintable(error));
    out.write = d.nsecsElapsed() / 1e6;
    out.total = t.nsecsElapsed() / 1e6;
    return out;
}

// The duplicate check alone, and its search by text within it.
double duplicateOnlyMs(Database &db, const QString &text, double *byText)
{
    QElapsedTimer t;
    t.start();
    QList<qint64> found = FilingRecord::sameData(db, QStringLiteral("Nobody"), QStringLiteral("X"), QDate(2024, 1, 1), 1);
    QElapsedTimer x;
    x.start();
    found << FilingRecord::sameText(db, text);
    *byText = x.nsecsElapsed() / 1e6;
    return t.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char *argv[])
{
    // QtPdf needs a GUI application; no window is shown.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int documents = args.size() > 1 ? args[1].toInt() : 100000;
    QTemporaryDir tmp(args.size() > 2 ? args[2] + QStringLiteral("/bench-XXXXXX")
                                      : QDir::tempPath() + QStringLiteral("/bench-XXXXXX"));
    const QString archive = tmp.filePath(QStringLiteral("archive.vellumrydb"));
    const QString pdf = tmp.filePath(QStringLiteral("scan.pdf"));

    QElapsedTimer build;
    build.start();
    ArchiveFixture::Options o;
    o.documents = documents;
    QString error;
    if (!ArchiveFixture::build(archive, o, &error) || !writePdf(pdf)) {
        std::fprintf(stderr, "fixture failed: %s\n", qPrintable(error));
        return 1;
    }
    std::printf("fixture: %d documents, %.1f s, %lld MB; PDF of 20 pages, %lld KB\n", documents,
                build.elapsed() / 1000.0, QFileInfo(archive).size() >> 20, QFileInfo(pdf).size() >> 10);
    const long before = peakKb();

    Database db;
    if (!db.open(archive)) {
        std::fprintf(stderr, "open failed\n");
        return 1;
    }
    // As the first duplicate check of an archive does.
    QElapsedTimer indexing;
    indexing.start();
    const bool indexed = FilingRecord::ensureDuplicateIndexes(db);
    std::printf("indexes of the duplicate check: %s, %.1f s (once per archive)\n", indexed ? "made" : "FAILED", indexing.elapsed() / 1000.0);
    QList<double> floors, saves, duplicates, alone, aloneText, texts, reads, thumbnails, writes;
    // The first request starts the PDF worker, which later ones find running.
    QElapsedTimer started;
    started.start();
    const QString text = StoreText::clear(KtExtractOCR::pdfText(pdf), true);
    const double firstMs = started.nsecsElapsed() / 1e6;
    started.restart();
    const QString again = StoreText::clear(KtExtractOCR::pdfText(pdf), true);
    std::printf("text of the PDF: first request (the worker starts) %.1f ms, the next %.1f ms\n", firstMs,
                started.nsecsElapsed() / 1e6);
    {
        // The one reading gives the thumbnail and text two readings give.
        QString read;
        const QByteArray preview = ScanFiles::preview(pdf, nullptr, &read);
        if (text.isEmpty() || again != text || preview != ScanFiles::preview(pdf)
            || StoreText::clear(read, true) != text) {
            std::printf("thumbnail or text of the one reading differs from two readings: WRONG\n");
            return 1;
        }
    }
    for (int round = 0; round < 7; ++round) {
        floors << floorMs(pdf);
        const SaveTimes s = saveOnce(db, pdf, round);
        saves << s.total;
        duplicates << s.duplicate;
        texts << s.text;
        reads << s.read;
        thumbnails << s.thumbnail;
        writes << s.write;
        double byText = 0;
        alone << duplicateOnlyMs(db, text + QStringLiteral(" x"), &byText);
        aloneText << byText;
    }
    const double f = median(floors), s = median(saves);
    std::printf("QtPdf alone (load, text of 20 pages, page 1 rendered): %.1f ms\n", f);
    std::printf("Save of a new document (check, read, thumbnail, text, insert, commit): %.1f ms = %.2fx (goal <= 1.3x)\n",
                s, f > 0 ? s / f : 0.0);
    std::printf("  of which: load, thumbnail and text %.1f ms, text clean-up %.1f ms, read %.1f ms, insert and commit %.1f ms\n",
                median(thumbnails), median(texts), median(reads), median(writes));
    std::printf("duplicate check within Save: %.1f ms; alone (no match): %.1f ms, of which by text %.1f ms (goal <= 50 ms)\n",
                median(duplicates), median(alone), median(aloneText));
    std::printf("peak memory: %ld MB (%ld MB before the runs)\n", peakKb() / 1024, before / 1024);
    return 0;
}
