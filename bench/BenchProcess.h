#pragma once
// What the benchmarks that time a step in a process of its own share: the
// step's peak memory, running the benchmark itself on one step and reading
// the figures it printed, and timing plain SQL run by the sqlite3 shell.
//
// A step prints "<ms> <peak KB> [<yields>]" on one line.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QStringList>

#include <cstdio>
#include <sys/resource.h>

namespace BenchProcess {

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
// dropped); -1 when it fails.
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

} // namespace BenchProcess
