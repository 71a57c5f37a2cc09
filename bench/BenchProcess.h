#pragma once
// What the benchmarks that time a step in a process of its own share: the
// step's peak memory, running the benchmark itself on one step and reading
// the figures it printed, and timing plain SQL run by the sqlite3 shell
// (a whole script by the clock, or each statement by the shell's timer).
//
// A step prints "<ms> <peak KB> [<yields>]" on one line.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QVariant>
#include <QStringList>

#include <algorithm>
#include <memory>
#include <cstdio>
#include <ctime>
#include <sys/resource.h>

namespace BenchProcess {

// The monotonic clock in nanoseconds, the same in every process: a parent
// notes it before starting a child, the child (the program's start-up
// report) when it reaches a point.
inline qint64 monotonicNs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return qint64(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

inline long peakKb()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

struct Figures
{
    qint64 ms = -1;   // -1: the step failed
    long kb = 0;
    long yields = 0;
};

// Runs this program with the step's arguments and reads its figures.
inline Figures runSelf(const QStringList &args)
{
    QProcess p;
    p.start(QCoreApplication::applicationFilePath(), args);
    p.waitForFinished(-1);
    Figures f;
    if (p.exitCode() != 0) {
        std::fprintf(stderr, "%s failed: %s\n", qPrintable(args.join(' ')), p.readAllStandardError().constData());
        return f;
    }
    const QList<QByteArray> parts = p.readAllStandardOutput().trimmed().split(' ');
    f.ms = parts.value(0).toLongLong();
    f.kb = parts.value(1).toLong();
    f.yields = parts.value(2).toLong();
    return f;
}

// The time the sqlite3 shell takes for the SQL on the file (its output
// dropped), by the clock from the shell's start to its end, start included;
// -1 when it fails. For scripts that write (a journal, syncs to the disk):
// their time is mostly waits that CPU time would leave out. For statements
// that read, timed to the microsecond, see shellRounds.
inline qint64 runShell(const QString &file, const QString &sql)
{
    QElapsedTimer t;
    t.start();
    QProcess p;
    p.setStandardOutputFile(QProcess::nullDevice());
    p.start(QStringLiteral("sqlite3"), {file});
    p.waitForStarted();
    p.write(sql.toUtf8());
    p.closeWriteChannel();
    p.waitForFinished(-1);
    const QByteArray err = p.readAllStandardError();
    if (p.exitCode() != 0 || !err.isEmpty()) {
        std::fprintf(stderr, "sqlite3 failed: %s\n", err.constData());
        return -1;
    }
    return t.elapsed();
}

// The times of statements in the sqlite3 shell, read to the microsecond.
//
// `.timer on` prints "Run Time: real 0.001 user 0.000393 sys 0.000000" after
// each statement. Its `real` comes from a clock of whole milliseconds (each
// end rounded down), so a statement of a fraction of a millisecond reads 0
// or 1 and a ratio against it means nothing. Its `user` and `sys` are the
// process's CPU time (getrusage), to the microsecond: their sum is the floor
// taken here. The shell runs one thread and reads a file the page cache
// holds (the statements run once before they are timed), so its CPU time is
// its working time; it is never more than its wall time, so a floor read
// this way never flatters the program measured against it, and a busy
// machine that puts the shell aside does not lengthen it.
//
// The statements run rounds + 1 times in one session of `sqlite3 -readonly`
// (their rows thrown away); the first round warms the cache. The answer
// holds, for each later round, the sum of its statements' times in
// milliseconds; empty when the shell fails or prints too few times.
inline QList<double> shellRounds(const QString &file, const QStringList &statements, int rounds)
{
    if (statements.isEmpty() || rounds < 1)
        return {};
    QString script = QStringLiteral(".timer on\n.output /dev/null\n");
    for (int round = 0; round <= rounds; ++round) {
        for (const QString &s : statements)
            script += s + QStringLiteral(";\n");
    }
    QProcess p;
    p.start(QStringLiteral("sqlite3"), {QStringLiteral("-readonly"), file});
    p.waitForStarted();
    p.write(script.toUtf8());
    p.closeWriteChannel();
    p.waitForFinished(-1);
    // The timer's lines go to standard output; the rows to /dev/null.
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    const QByteArray err = p.readAllStandardError();
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0 || !err.isEmpty()) {
        std::fprintf(stderr, "sqlite3: %s\n", err.left(300).constData());
        return {};
    }
    static const QRegularExpression timer(
        QStringLiteral("Run Time: real [0-9.]+ user ([0-9.]+) sys ([0-9.]+)"));
    QList<double> times;
    for (auto it = timer.globalMatch(out); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        times << (m.captured(1).toDouble() + m.captured(2).toDouble()) * 1000.0;
    }
    const qsizetype n = statements.size();
    if (times.size() != (rounds + 1) * n) {
        std::fprintf(stderr, "sqlite3: %lld times for %lld statements\n", static_cast<long long>(times.size()),
                     static_cast<long long>((rounds + 1) * n));
        return {};
    }
    QList<double> sums;
    for (int round = 1; round <= rounds; ++round) {
        double sum = 0;
        for (qsizetype k = 0; k < n; ++k)
            sum += times[round * n + k];
        sums << sum;
    }
    return sums;
}

// The median, the least and the most of a list of times (-1 when it is
// empty).
inline double medianOf(QList<double> v)
{
    if (v.isEmpty())
        return -1;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

inline double leastOf(const QList<double> &v)
{
    return v.isEmpty() ? -1 : *std::min_element(v.begin(), v.end());
}

inline double mostOf(const QList<double> &v)
{
    return v.isEmpty() ? -1 : *std::max_element(v.begin(), v.end());
}

// The machine's load over 1, 5 and 15 minutes, as printed with figures.
inline QString loadAverage()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()).section(QLatin1Char(' '), 0, 2)
                                       : QStringLiteral("?");
}

// A ratio of a figure to its floor as printed: "n/m" (not measurable) when
// the floor is not above 0.
inline QByteArray ratioText(double ours, double floor)
{
    return floor > 0 ? QByteArray::number(ours / floor, 'f', 2) : QByteArrayLiteral(" n/m");
}

// A bound value written as an SQL literal, for statements the shell runs.
inline QString sqlLiteral(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::UnknownType:
        return QStringLiteral("NULL");
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return QString::number(v.toLongLong());
    case QMetaType::Double:
        return QString::number(v.toDouble(), 'g', 17);
    default:
        return QLatin1Char('\'') + v.toString().replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
    }
}

// The statement with its values written in, and the program's whole-tag
// function written as the shell can run it: the tag between separators
// inside the separated tag text (exact, as the fixtures store tags trimmed).
inline QString forShell(const QString &sql, const QVariantList &values)
{
    QString out;
    int next = 0;
    for (const QChar c : sql) {
        if (c == QLatin1Char('?') && next < values.size())
            out += sqlLiteral(values[next++]);
        else
            out += c;
    }
    static const QRegularExpression hastag(QStringLiteral("hastag\\(Tags, ('(?:[^']|'')*')\\)"));
    return out.replace(hastag, QStringLiteral("(instr('</tags>'||Tags||'</tags>', '</tags>'||\\1||'</tags>')>0)"));
}

// The environment of a step run in a throw-away home: the window's folders
// (settings, archives) live in it.
inline QProcessEnvironment homeEnvironment(const QString &home)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home);
    return env;
}

// A throw-away home made under [folder] (arguments: [documents=100000]
// [folder]) whose database folder holds an archive that a run of this
// program built ("build <file> <documents>", printing its time in ms); its
// environment points the window's folders there. ok is false when the
// build failed.
struct BuiltArchive
{
    std::unique_ptr<QTemporaryDir> home;
    QProcessEnvironment env;
    QString name = QStringLiteral("Bench.vellumrydb");
    bool ok = false;
};

inline BuiltArchive buildArchive(const QStringList &args, const QString &homePrefix)
{
    BuiltArchive b;
    const int documents = args.size() > 1 ? args[1].toInt() : 100000;
    const QString base = args.size() > 2 ? args[2] : QDir::tempPath();
    b.home = std::make_unique<QTemporaryDir>(base + QLatin1Char('/') + homePrefix + QStringLiteral("-XXXXXX"));
    const QString path = b.home->path();
    b.env = homeEnvironment(path);
    const QString dbDir = path + QStringLiteral("/data/TervoxSoftware/Vellumry/DB");
    QDir().mkpath(dbDir);

    QProcess step;
    step.setProcessEnvironment(b.env);
    step.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    step.start(QCoreApplication::applicationFilePath(),
               {QStringLiteral("build"), dbDir + QLatin1Char('/') + b.name, QString::number(documents)});
    step.waitForFinished(-1);
    if (step.exitCode() != 0)
        return b;
    std::printf("%d documents: archive %.0f MB built in %s ms\n\n", documents,
                QFileInfo(dbDir + QLatin1Char('/') + b.name).size() / 1048576.0,
                step.readAllStandardOutput().trimmed().constData());
    std::fflush(stdout);
    b.ok = true;
    return b;
}

// The driver of a benchmark that builds its archive (buildArchive) and
// measures in another run of itself ("run <archive name> <home>"). The
// measuring run's exit code.
inline int buildThenRun(const QStringList &args, const QString &homePrefix)
{
    const BuiltArchive b = buildArchive(args, homePrefix);
    if (!b.ok)
        return 1;
    QProcess step;
    step.setProcessEnvironment(b.env);
    step.setProcessChannelMode(QProcess::ForwardedChannels);
    step.start(QCoreApplication::applicationFilePath(), {QStringLiteral("run"), b.name, b.home->path()});
    step.waitForFinished(-1);
    return step.exitCode();
}

} // namespace BenchProcess
