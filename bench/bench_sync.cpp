// Mirroring a large archive into an empty one, then the same pair again
// (nothing differs), each in a process of its own for its peak memory. The
// floor is the same rows copied by the sqlite3 shell with INSERT … SELECT
// from the attached source in one transaction, on a copy of the same empty
// archive. Two sizes show whether the peak memory grows with the archive.
//
//   bench_sync [documents=100000] [folder]     runs everything
//   bench_sync build <file> <documents>        (internal steps)
//   bench_sync mirror <source> <destination>
//   bench_sync read <source> <destination>
//
// A second mirror of the same pair changes nothing but must still read both
// files: its goal is set against that reading (every row of the mirrored
// tables of both files with the columns it compares, through SQLite, one
// file after the other), not against the copy, which reads one file and
// writes the other.

#include "ArchiveFixture.h"
#include "BenchProcess.h"

#include "databases/DatabaseMirror.h"
#include "platform/Database.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>

namespace {

using BenchProcess::Figures;
using BenchProcess::peakKb;
using BenchProcess::runSelf;
using BenchProcess::runShell;

int step(const QStringList &args)
{
    const QString what = args.value(1);
    QElapsedTimer t;
    t.start();
    long yields = 0;
    if (what == QLatin1String("build")) {
        ArchiveFixture::Options o;
        o.documents = args.value(3).toInt();
        QString error;
        if (!ArchiveFixture::build(args.value(2), o, &error)) {
            std::fprintf(stderr, "build failed: %s\n", qPrintable(error));
            return 1;
        }
    } else if (what == QLatin1String("mirror")) {
        Database source, destination;
        if (!source.open(args.value(2)) || !destination.open(args.value(3)))
            return 1;
        DatabaseMirror::Hooks hooks;
        hooks.yield = [&]() { ++yields; };
        const DatabaseMirror::Result r = DatabaseMirror::run(source, destination, true, hooks);
        if (!r.ok) {
            std::fprintf(stderr, "mirror failed: %s\n", qPrintable(r.message));
            return 1;
        }
    } else if (what == QLatin1String("read")) {
        // Every row of the mirrored tables of both files with the columns a
        // mirror compares (not a page's file nor a text's keywords, which
        // it reads only for a row it writes): what a mirror that finds
        // nothing to change must read at least.
        qint64 bytes = 0;
        for (const QString &file : {args.value(2), args.value(3)}) {
            Database db;
            if (!db.open(file, Database::Mode::ReadOnly))
                return 1;
            for (const char *sql : {"SELECT ID,Typ,SaveDate,Name,Info,Category,ItemDate,Amount,Currency,Warranty,"
                                    "WarrantyTime,WRDate,ContractTyp,ContractDate,ToDel,Detail,Search,Tags,ItemDate2 "
                                    "FROM Item",
                                    "SELECT rowid,ItemID,Page,Preview,Typ,FileName FROM Scan",
                                    "SELECT rowid,ItemID,OCR FROM DocIndex"}) {
                Statement rows = db.prepare(QString::fromLatin1(sql));
                while (rows.next()) {
                    for (int c = 0; c < rows.columnCount(); ++c)
                        bytes += rows.bytes(c).size();
                }
                if (rows.hasError())
                    return 1;
            }
        }
        if (bytes == 0)
            return 1;
    } else {
        return 2;
    }
    std::printf("%lld %ld %ld\n", static_cast<long long>(t.elapsed()), peakKb(), yields);
    return 0;
}

// The source's rows, keys included, copied as they are.
QString floorSql(const QString &source)
{
    QString quoted = source;
    quoted.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QStringLiteral("ATTACH '%1' AS s;\nBEGIN;\n"
                          "INSERT INTO Item SELECT * FROM s.Item;\n"
                          "INSERT INTO Scan (rowid,ItemID,Page,Preview,Image,Typ,FileName) "
                          "SELECT rowid,ItemID,Page,Preview,Image,Typ,FileName FROM s.Scan;\n"
                          "INSERT INTO DocIndex (rowid,ItemID,OCR,KeyWords) SELECT rowid,ItemID,OCR,KeyWords FROM s.DocIndex;\n"
                          "COMMIT;\n")
        .arg(quoted);
}

bool copy(const QString &from, const QString &to)
{
    QFile::remove(to);
    QFile::remove(to + QStringLiteral("-journal"));
    return QFile::copy(from, to);
}

// False when the step or the floor failed: no figure, and no goal met.
bool report(const char *name, const Figures &ours, const char *floorName, qint64 floor, double goal)
{
    if (ours.ms < 0 || floor <= 0) {
        std::printf("%-22s WRONG: the %s failed\n", name, ours.ms < 0 ? "mirror" : "floor");
        return false;
    }
    const double ratio = double(ours.ms) / double(floor);
    std::printf("%-22s %9lld ms  (%s floor %9lld ms, ratio %.2f, goal %.1f: %s)  peak %7ld KB\n", name,
                static_cast<long long>(ours.ms), floorName, static_cast<long long>(floor), ratio, goal,
                ratio <= goal ? "met" : "MISSED", ours.kb);
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() > 2 && !args[1].at(0).isDigit())
        return step(args);

    const QList<int> sizes = {10000, args.size() > 1 ? args[1].toInt() : 100000};
    QTemporaryDir tmp(args.size() > 2 ? args[2] + QStringLiteral("/bench-XXXXXX")
                                      : QDir::tempPath() + QStringLiteral("/bench-XXXXXX"));
    const QString dir = tmp.path();
    const QString empty = dir + QStringLiteral("/empty.vellumrydb");
    if (runSelf({QStringLiteral("build"), empty, QStringLiteral("0")}).ms < 0)
        return 1;
    bool ok = true;
    for (const int n : sizes) {
        const QString source = dir + QStringLiteral("/source.vellumrydb");
        const QString a = dir + QStringLiteral("/a.vellumrydb"), b = dir + QStringLiteral("/b.vellumrydb");
        QFile::remove(source);
        const Figures built = runSelf({QStringLiteral("build"), source, QString::number(n)});
        if (built.ms < 0)
            return 1;
        std::printf("\n%d documents: archive %.0f MB built in %lld ms\n", n, QFileInfo(source).size() / 1048576.0,
                    static_cast<long long>(built.ms));

        copy(empty, b);
        const qint64 floor = runShell(b, floorSql(source));
        copy(empty, a);
        ok = report("first mirror", runSelf({QStringLiteral("mirror"), source, a}), "copy", floor, 2.0) && ok;
        const qint64 readFloor = runSelf({QStringLiteral("read"), source, a}).ms;
        ok = report("second mirror (same)", runSelf({QStringLiteral("mirror"), source, a}), "read", readFloor, 2.0) && ok;
        std::fflush(stdout);
        QFile::remove(a);
        QFile::remove(b);
    }
    return ok ? 0 : 1;
}
