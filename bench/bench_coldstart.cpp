// What a cold start of the shipped program reads from the disk: the
// vellumry executable started as a user starts it (offscreen, or on xcb
// under xvfb-run) on an archive of the settings, until it is at rest (the
// list whole, the web engine started and its PDF check loaded), when it
// ends by itself (VELLUMRY_STARTUP_REPORT). Before each cold start every
// file the program mapped in a first, warm start (its libraries, the web
// engine's, its resource packs and data, the program, the archive) is put
// out of the page cache (posix_fadvise DONTNEED; with "drop", the whole
// page cache is dropped as well, which needs root).
//
// Printed per start: the bytes read from the disk (read_bytes of
// /proc/<pid>/io) by the program with the engine's helper processes, the
// time to its first rows and the longest gap of its window's thread from
// the window's first show until at rest, as the program reports them.
// The best, the median and the worst of the cold starts follow.
//
// A page that another running process maps stays in memory whatever is
// asked: on a machine where other programs of the same libraries run (a
// desktop, tests in parallel), fewer bytes are read than on one alone.
//
//   bench_coldstart [documents=20000] [starts=5] [drop]
//
// The figure that counts is the median disk read of a cold start; the
// start-up's own goals (first rows, longest gap) are bench_program's.

#include "BenchArchive.h"
#include "BenchProcess.h"

#include "platform/AppFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

// A field of a process's io accounting ("read_bytes", "rchar"); -1 when it
// cannot be read.
qint64 ioField(const QString &pid, const QByteArray &field = "read_bytes")
{
    QFile io(QStringLiteral("/proc/%1/io").arg(pid));
    if (!io.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : io.readAll().split('\n')) {
        if (line.startsWith(field + ':'))
            return line.mid(field.size() + 1).trimmed().toLongLong();
    }
    return -1;
}

qint64 readBytes(const QString &pid)
{
    return ioField(pid);
}

// The files a process maps now.
QSet<QString> mappedFiles(qint64 pid)
{
    QSet<QString> files;
    QFile maps(QStringLiteral("/proc/%1/maps").arg(pid));
    if (!maps.open(QIODevice::ReadOnly))
        return files;
    for (const QByteArray &line : maps.readAll().split('\n')) {
        const int slash = line.indexOf(" /");
        if (slash < 0)
            continue;
        const QString path = QString::fromLocal8Bit(line.mid(slash + 1).trimmed());
        if (!path.startsWith(QLatin1String("/dev/")) && !path.startsWith(QLatin1String("/memfd"))
            && !path.endsWith(QLatin1String("(deleted)")) && QFileInfo(path).isFile())
            files.insert(path);
    }
    return files;
}

// Puts the file out of the page cache (pages another process maps stay).
void evict(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    ::close(fd);
}

struct Start {
    qint64 readBytes = -1;    // the program and its reaped helpers
    qint64 ownBytes = -1;     // the program alone, last seen while it ran
    // What the program asked to read through read() (rchar), from the disk
    // or from memory alike: files read whole show here whatever the cache
    // held and however far the disk reads ahead.
    qint64 ownAsked = -1;
    double firstRows = -1;    // ms from its start
    double longestGap = -1;   // ms, from the window's first show to at rest
};

// Starts the shipped program once; the files it maps are added to mapped.
Start startProgram(QSet<QString> &mapped)
{
    QTemporaryDir dir;
    const QString report = dir.filePath(QStringLiteral("startup"));
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.setStandardOutputFile(QProcess::nullDevice());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("VELLUMRY_STARTUP_REPORT"), report);
    p.setProcessEnvironment(env);
    Start start;
    // A process waited for adds its io accounting, and that of the
    // processes it waited for (the engine's helpers), to its parent's.
    const qint64 before = readBytes(QStringLiteral("self"));
    const qint64 started = BenchProcess::monotonicNs();
    p.start(QStringLiteral(VELLUMRY_EXE), {});
    if (!p.waitForStarted(30000))
        return start;
    const QString pid = QString::number(p.processId());
    while (!p.waitForFinished(20)) {
        mapped.unite(mappedFiles(p.processId()));
        start.ownBytes = std::max(start.ownBytes, readBytes(pid));
        start.ownAsked = std::max(start.ownAsked, ioField(pid, "rchar"));
        if (BenchProcess::monotonicNs() - started > 120000000000LL) {
            p.kill();
            p.waitForFinished(5000);
            return start;
        }
    }
    const qint64 after = readBytes(QStringLiteral("self"));
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return start;
    start.readBytes = before >= 0 && after >= 0 ? after - before : -1;
    QFile f(report);
    if (!f.open(QIODevice::ReadOnly))
        return start;
    for (const QByteArray &line : f.readAll().split('\n')) {
        const QList<QByteArray> w = line.split(' ');
        if (w.size() == 3 && w[0] == "first_rows")
            start.firstRows = (w[1].toLongLong() - started) / 1e6;
        else if (w.size() == 3 && w[0] == "at_rest")
            start.longestGap = w[2].toDouble();
    }
    return start;
}

double mb(qint64 bytes)
{
    return bytes / 1048576.0;
}

} // namespace

int main(int argc, char **argv)
{
    const int documents = argc > 1 ? std::max(100, QByteArray(argv[1]).toInt()) : 20000;
    const int starts = argc > 2 ? std::max(1, QByteArray(argv[2]).toInt()) : 5;
    const bool dropAll = argc > 3 && QByteArray(argv[3]) == "drop";
    QTemporaryDir home(QDir::tempPath() + QStringLiteral("/bench-coldstart-XXXXXX"));
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/data")).toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/config")).toLocal8Bit());
    qputenv("XDG_CACHE_HOME", (home.path() + QStringLiteral("/cache")).toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", home.path().toLocal8Bit());
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication app(argc, argv);
    if (!AppFolders::ensure())
        return 1;
    const QString archive = QDir(AppFolders::dbPath()).filePath(QStringLiteral("Bench.vellumrydb"));
    if (!BenchArchive::build(archive, documents) || !BenchArchive::writeSettings(QStringLiteral("Bench.vellumrydb")))
        return 1;
    std::printf("machine load (1, 5, 15 min): %s; %d cores; platform %s\n", qPrintable(BenchProcess::loadAverage()),
                QThread::idealThreadCount(), qgetenv("QT_QPA_PLATFORM").isEmpty() ? "xcb" : qgetenv("QT_QPA_PLATFORM").constData());

    // A warm start first: it names the files a start maps.
    QSet<QString> mapped = {archive, QStringLiteral(VELLUMRY_EXE)};
    const Start warm = startProgram(mapped);
    if (warm.readBytes < 0) {
        std::printf("WRONG: the warm start failed\n");
        return 1;
    }
    qint64 mappedSize = 0;
    for (const QString &file : std::as_const(mapped))
        mappedSize += QFileInfo(file).size();
    std::printf("warm start: read %.1f MB, first rows %.0f ms, longest gap %.1f ms; %lld files mapped, %.1f MB\n",
                mb(warm.readBytes), warm.firstRows, warm.longestGap, static_cast<long long>(mapped.size()),
                mb(mappedSize));

    std::printf("%-8s %18s %18s %18s %16s %16s\n", "cold", "read MB (all)", "read MB (own)", "read() MB (own)",
                "first rows ms", "longest gap ms");
    QList<double> read, asked, gaps, rows;
    int failed = 0;
    for (int run = 0; run < starts; ++run) {
        ::sync();
        if (dropAll) {
            QFile drop(QStringLiteral("/proc/sys/vm/drop_caches"));
            if (!drop.open(QIODevice::WriteOnly) || drop.write("3\n") != 2)
                std::fprintf(stderr, "the page cache cannot be dropped here: the files alone are put out\n");
        }
        for (const QString &file : std::as_const(mapped))
            evict(file);
        QSet<QString> seen;
        const Start s = startProgram(seen);
        mapped.unite(seen);
        if (s.readBytes < 0 || s.longestGap < 0) {
            std::printf("%-8d WRONG: the start failed\n", run + 1);
            ++failed;
            continue;
        }
        std::printf("%-8d %18.1f %18.1f %18.1f %16.0f %16.1f\n", run + 1, mb(s.readBytes), mb(s.ownBytes),
                    mb(s.ownAsked), s.firstRows, s.longestGap);
        std::fflush(stdout);
        read << mb(s.readBytes);
        asked << mb(s.ownAsked);
        gaps << s.longestGap;
        rows << s.firstRows;
    }
    if (read.isEmpty()) {
        std::printf("WRONG: no cold start ran\n");
        return 1;
    }
    const auto line = [](const char *what, QList<double> v) {
        std::sort(v.begin(), v.end());
        std::printf("%-34s best %8.1f  median %8.1f  worst %8.1f\n", what, v.first(), v.at(v.size() / 2), v.last());
    };
    line("cold start disk read (MB)", read);
    line("cold start read() asked (MB)", asked);
    line("cold start first rows (ms)", rows);
    line("cold start longest gap (ms)", gaps);
    return failed == 0 ? 0 : 1;
}
