// Many-page TIFF scans opened with the shipped program (the vellumry
// executable) as a user opens them from the file manager: the program runs
// on an archive and is at rest, then a later start hands it the file, which
// joins a new entry and shows in the entry page's viewer. Timed by the
// program itself (VELLUMRY_VIEW_REPORT): from the hand-over to the file's
// page shown and to its pictures settled, and the window's longest stop
// (the longest time its event loop did not turn) over that time. Beside it,
// its floor: the same file's decoding alone in this process (the reader
// opened, its pages counted, and the pages the program converted decoded at
// the same size), without any window.
//
// Two files, made at run time: 100 pages of A4 at 300 dpi (a plausible scan
// of a whole file: black and white, PackBits) and 10,000 pages of A4 at 100
// dpi; before them, the same hand-over of a small JPEG that the web engine
// draws itself, nothing converted: the hand-over's own stops (the new
// entry, the entry page shown, the engine's load). Each in three
// processes, offscreen and, when DISPLAY is set, on xcb.
// The window's longest stop must stay under 100 ms in every run; a run
// whose page never shows, or a stop over the bound, prints WRONG and the
// exit status is not zero.
//
//   bench_pictures [folder] [processes=3]

#include "BenchArchive.h"
#include "BenchProcess.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QtEndian>

#include <cstdio>

namespace {

constexpr double StopBound = 100;

// One page in black and white, PackBits-compressed rows: a margin, lines of
// "text" (short bars of varying lengths) and a mark that differs by page.
QByteArray packedPage(int width, int height, int page)
{
    QImage image(width, height, QImage::Format_Mono);
    image.setColor(0, qRgb(255, 255, 255));
    image.setColor(1, qRgb(0, 0, 0));
    image.fill(0);
    {
        QPainter p(&image);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::color1);
        const int line = std::max(4, height / 80);
        quint32 seed = quint32(page) * 2654435761u + 17;
        for (int y = height / 10; y < height * 9 / 10; y += line * 2) {
            int x = width / 10;
            while (x < width * 8 / 10) {
                seed = seed * 1664525u + 1013904223u;
                const int word = line + int(seed % quint32(line * 5));
                p.drawRect(x, y, word, line);
                x += word + line;
            }
        }
        p.drawRect(width / 10 + (page % 50) * width / 70, height / 20, width / 20, line * 2);
    }
    QByteArray out;
    const int bytes = (width + 7) / 8;
    for (int y = 0; y < height; ++y) {
        const auto *row = image.constScanLine(y);
        int i = 0;
        while (i < bytes) {
            int run = 1;
            while (i + run < bytes && run < 128 && row[i + run] == row[i])
                ++run;
            if (run >= 2) {
                out.append(char(1 - run));
                out.append(char(row[i]));
                i += run;
                continue;
            }
            int literal = 1;
            while (i + literal < bytes && literal < 128
                   && !(i + literal + 1 < bytes && row[i + literal] == row[i + literal + 1]))
                ++literal;
            out.append(char(literal - 1));
            out.append(reinterpret_cast<const char *>(row + i), literal);
            i += literal;
        }
    }
    return out;
}

// A TIFF of that many pages (each its own directory, as scanners write
// them), every page the same size; written as it goes.
bool writeTiff(const QString &path, int pages, int width, int height, int dpi)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    const auto u16 = [](QByteArray &b, quint16 v) {
        const quint16 le = qToLittleEndian(v);
        b.append(reinterpret_cast<const char *>(&le), 2);
    };
    const auto u32 = [](QByteArray &b, quint32 v) {
        const quint32 le = qToLittleEndian(v);
        b.append(reinterpret_cast<const char *>(&le), 4);
    };
    QByteArray head("II\x2A\x00", 4);
    u32(head, 8);
    f.write(head);
    // A few distinct pages, repeated: the file's size, not the drawing,
    // is what the benchmark needs.
    QList<QByteArray> drawn;
    for (int i = 0; i < 7; ++i)
        drawn << packedPage(width, height, i);
    for (int page = 0; page < pages; ++page) {
        const QByteArray &rows = drawn[page % drawn.size()];
        const quint32 here = quint32(f.pos());
        struct Entry { quint16 tag, type; quint32 count, value; };
        const quint16 count = 11;
        const quint32 directorySize = 2 + count * 12 + 4;
        const quint32 resolution = here + directorySize;
        const quint32 data = resolution + 8;
        const bool last = page + 1 == pages;
        const quint32 next = last ? 0 : data + quint32(rows.size()) + (rows.size() % 2);
        const Entry entries[] = {
            {256, 4, 1, quint32(width)}, {257, 4, 1, quint32(height)}, {258, 3, 1, 1}, {259, 3, 1, 32773},
            {262, 3, 1, 0}, {273, 4, 1, data}, {277, 3, 1, 1}, {278, 4, 1, quint32(height)},
            {279, 4, 1, quint32(rows.size())}, {282, 5, 1, resolution}, {283, 5, 1, resolution},
        };
        QByteArray directory;
        u16(directory, count);
        for (const Entry &e : entries) {
            u16(directory, e.tag);
            u16(directory, e.type);
            u32(directory, e.count);
            u32(directory, e.value);
        }
        u32(directory, next);
        u32(directory, quint32(dpi));
        u32(directory, 1);
        directory.append(rows);
        if (rows.size() % 2)
            directory.append('\0');
        if (f.write(directory) != directory.size())
            return false;
    }
    return f.flush();
}

// The file's decoding alone, as the worker does it for the pages shown:
// the reader opened, its pages counted, and that many pages decoded.
double decodingAlone(const QString &path, int pages)
{
    QElapsedTimer t;
    t.start();
    QImageReader probe(path);
    probe.setDecideFormatFromContent(true);
    const int count = probe.imageCount();
    for (int page = 0; page < std::min(pages, count); ++page) {
        QImageReader reader(path, probe.format());
        if (page > 0 && !reader.jumpToImage(page))
            return -1;
        QImage image = reader.read();
        if (image.isNull())
            return -1;
        image.convertTo(QImage::Format_RGB32);
    }
    return t.nsecsElapsed() / 1e6;
}

struct Shown
{
    double shownMs = -1;   // hand-over to the file's page shown
    double settledMs = -1; // to its pictures settled
    double stop = -1;      // the window's longest stop, hand-over to settled
    int pictures = 0;
};

QMap<QByteArray, QList<QByteArray>> readReport(const QString &file)
{
    QMap<QByteArray, QList<QByteArray>> lines;
    QFile f(file);
    if (f.open(QIODevice::ReadOnly))
        for (const QByteArray &line : f.readAll().split('\n')) {
            const QList<QByteArray> w = line.split(' ');
            if (w.size() >= 2)
                lines[w[0]] = w;
        }
    return lines;
}

// Waits for the report to hold the line, at most ms; the line when it came.
QList<QByteArray> waitForLine(const QString &file, const QByteArray &key, int ms, const QProcess &program)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms && program.state() != QProcess::NotRunning) {
        const auto lines = readReport(file);
        if (lines.contains(key))
            return lines.value(key);
        QThread::msleep(20);
    }
    return {};
}

Shown openInProgram(const QString &home, const QString &tiff, const QString &platform)
{
    Shown shown;
    const QString report = QDir(home).filePath(QStringLiteral("view-report"));
    QFile::remove(report);
    QProcessEnvironment env = BenchProcess::homeEnvironment(home);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
    env.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
    QProcess program;
    QProcessEnvironment programEnv = env;
    programEnv.insert(QStringLiteral("VELLUMRY_VIEW_REPORT"), report);
    program.setProcessEnvironment(programEnv);
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.setStandardOutputFile(QProcess::nullDevice());
    program.start(QStringLiteral(VELLUMRY_EXE), {});
    program.waitForStarted(30000);
    const auto end = [&program] {
        program.terminate();
        if (!program.waitForFinished(20000)) {
            program.kill();
            program.waitForFinished(5000);
        }
    };
    if (waitForLine(report, "at_rest", 120000, program).isEmpty()) {
        std::fprintf(stderr, "the program did not come to rest (%s, exit %d)\n",
                     program.state() != QProcess::NotRunning ? "running" : "ended", program.exitCode());
        end();
        return shown;
    }
    // The user opens the file with the program: a later start hands it over.
    QProcess opener;
    opener.setProcessEnvironment(env);
    opener.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    opener.start(QStringLiteral(VELLUMRY_EXE), {tiff});
    opener.waitForFinished(60000);
    const QList<QByteArray> settled = waitForLine(report, "settled", 600000, program);
    const auto lines = readReport(report);
    end();
    const QList<QByteArray> received = lines.value("received");
    const QList<QByteArray> seen = lines.value("shown");
    if (received.size() < 2 || seen.size() < 3 || settled.size() < 4) {
        std::fprintf(stderr, "the file's page was not shown\n");
        return shown;
    }
    const qint64 from = received[1].toLongLong();
    shown.shownMs = (seen[1].toLongLong() - from) / 1e6;
    shown.settledMs = (settled[1].toLongLong() - from) / 1e6;
    shown.stop = settled[2].toDouble();
    shown.pictures = settled[3].toInt();
    return shown;
}

} // namespace

int main(int argc, char *argv[])
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString base = args.size() > 1 ? args[1] : QDir::tempPath();
    const int processes = args.size() > 2 ? std::max(1, args[2].toInt()) : 3;
    QTemporaryDir dir(base + QStringLiteral("/bench-pictures-XXXXXX"));
    const QString home = dir.path();
    dir.setAutoRemove(qEnvironmentVariableIsEmpty("BENCH_PICTURES_KEEP"));
    const QString appFolder = home + QStringLiteral("/data/TervoxSoftware/Vellumry");
    QDir().mkpath(appFolder + QStringLiteral("/DB"));
    if (!BenchArchive::build(appFolder + QStringLiteral("/DB/Bench.vellumrydb"), 1000)
        || !BenchArchive::writeSettings(QStringLiteral("Bench.vellumrydb"), appFolder)) {
        std::fprintf(stderr, "the archive could not be made\n");
        return 1;
    }
    struct File
    {
        const char *what;
        QString path;
        int pages, width, height, dpi;
    };
    const File files[] = {
        {"1 page, a small JPEG the web engine draws itself (the hand-over alone)",
         dir.filePath(QStringLiteral("photo.jpg")), 1, 600, 400, 0},
        {"100 pages, A4 at 300 dpi", dir.filePath(QStringLiteral("scan-100.tif")), 100, 2480, 3508, 300},
        {"10,000 pages, A4 at 100 dpi", dir.filePath(QStringLiteral("scan-10000.tif")), 10000, 827, 1169, 100},
    };
    for (const File &f : files) {
        if (f.dpi == 0) {
            QImage photo(f.width, f.height, QImage::Format_RGB32);
            photo.fill(QColor(200, 180, 120));
            if (!photo.save(f.path, "JPEG"))
                return 1;
            continue;
        }
        if (!writeTiff(f.path, f.pages, f.width, f.height, f.dpi) || QImageReader(f.path).imageCount() != f.pages) {
            std::fprintf(stderr, "%s: the TIFF could not be written\n", f.what);
            return 1;
        }
        std::printf("%s: %.1f MB\n", f.what, QFileInfo(f.path).size() / 1048576.0);
    }
    QStringList platforms = {QStringLiteral("offscreen")};
    if (!qEnvironmentVariableIsEmpty("DISPLAY"))
        platforms << QStringLiteral("xcb");
    bool wrong = false;
    for (const QString &platform : platforms) {
        for (const File &f : files) {
            std::printf("\n%s on %s, %d processes, load %s:\n", f.what, qPrintable(platform), processes,
                        qPrintable(BenchProcess::loadAverage()));
            QList<double> shownMs, settledMs, stops, floors;
            for (int i = 0; i < processes; ++i) {
                const Shown s = openInProgram(home, f.path, platform);
                if (s.stop < 0) {
                    wrong = true;
                    continue;
                }
                shownMs << s.shownMs;
                settledMs << s.settledMs;
                stops << s.stop;
                floors << decodingAlone(f.path, s.pictures);
                std::printf("  run %d: page shown %.0f ms, settled %.0f ms with %d pictures converted, "
                            "longest stop %.1f ms; the same decoding alone %.0f ms\n",
                            i + 1, s.shownMs, s.settledMs, s.pictures, s.stop, floors.last());
            }
            const double worst = BenchProcess::mostOf(stops);
            std::printf("  median: page shown %.0f ms, settled %.0f ms; decoding alone %.0f ms (%s x)\n",
                        BenchProcess::medianOf(shownMs), BenchProcess::medianOf(settledMs),
                        BenchProcess::medianOf(floors),
                        BenchProcess::ratioText(BenchProcess::medianOf(settledMs), BenchProcess::medianOf(floors))
                            .constData());
            const bool over = stops.isEmpty() || worst > StopBound;
            std::printf("  the window's longest stop: worst %.1f ms, median %.1f ms (goal < %.0f ms: %s)\n", worst,
                        BenchProcess::medianOf(stops), StopBound, over ? "OVER" : "ok");
            wrong = wrong || over;
            std::fflush(stdout);
        }
    }
    if (wrong)
        std::printf("\nWRONG: a page was not shown or the window stopped too long\n");
    return wrong ? 1 : 0;
}
