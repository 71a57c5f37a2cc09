// The export run on a large archive: every document's stored files written
// into an empty folder, with the two index files, in a process of its own
// (for its peak memory), compared with the sqlite3 shell writing the same
// Scan.Image blobs with writefile() into an empty folder on the same file
// system.
//
//   bench_export [documents=10000] [folder]          runs everything
//   bench_export build <file> <documents>            (internal steps)
//   bench_export export <file> <folder> <layout> <scheme>

#include "ArchiveFixture.h"

#include "output/ExportRun.h"
#include "platform/Database.h"
#include "texts/Languages.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <sys/resource.h>

namespace {

// The process's peak resident size (VmHWM: that of this program alone; the
// rusage figure would carry the parent's from before the start).
long peakKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

// Processor time (user and system) of this process or of its finished
// children, in milliseconds: steadier than the wall clock on a busy machine.
qint64 cpuMs(int who)
{
    rusage u{};
    getrusage(who, &u);
    return (qint64(u.ru_utime.tv_sec) + u.ru_stime.tv_sec) * 1000 + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1000;
}

// The rows the document list would hold for every document, in ID order.
QList<ExportRow> listRows(Database &db)
{
    const QHash<QString, QString> books = {{QStringLiteral("IN"), QStringLiteral("Factures")},
                                           {QStringLiteral("RE"), QStringLiteral("Quittances")},
                                           {QStringLiteral("WA"), QStringLiteral("Bons de garantie")},
                                           {QStringLiteral("DO"), QStringLiteral("Documents")},
                                           {QStringLiteral("US"), QStringLiteral("Options")},
                                           {QStringLiteral("01"), QStringLiteral("Nouveau dossier 01")}};
    QList<ExportRow> rows;
    Statement st = db.prepare(QStringLiteral(
        "SELECT ID, Typ, Name, Info, Category, ItemDate, Amount, Currency, ContractTyp FROM Item ORDER BY ID"));
    while (st.next()) {
        ExportRow r;
        r.listRow = int(rows.size());
        r.documentId = st.text(0);
        r.bookCode = st.text(1);
        r.bookName = books.value(r.bookCode);
        r.company = st.text(2);
        r.reference = st.text(3);
        r.category = st.text(4);
        const QDate d = QDate::fromString(st.text(5), Qt::ISODate);
        r.date = d.toString(QStringLiteral("dd.MM.yy"));
        r.amount = QString::number(st.real(6), 'f', 2);
        r.currency = st.text(7);
        r.contractKind = st.text(8);
        rows << r;
    }
    return rows;
}

int step(const QStringList &args)
{
    const QString what = args.value(1), file = args.value(2);
    if (what == QLatin1String("build")) {
        ArchiveFixture::Options o;
        o.documents = args.value(3).toInt();
        o.textChars = 100;
        QString error;
        if (!ArchiveFixture::build(file, o, &error)) {
            std::fprintf(stderr, "build failed: %s\n", qPrintable(error));
            return 1;
        }
        return 0;
    }
    Database db;
    if (!db.open(file, Database::Mode::ReadOnly))
        return 1;
    const QString folder = args.value(3);
    // The list holds its rows before the export starts: only the run is timed.
    const QList<ExportRow> rows = listRows(db);
    const long rowsKb = peakKb();
    QElapsedTimer t;
    t.start();
    const qint64 cpuStart = cpuMs(RUSAGE_SELF);
    ExportRun::Options o;
    o.choices = {args.value(4).toInt(), args.value(5).toInt(), true};
    o.pattern = QStringLiteral("myExport-#SU-#RF-");
    o.headings = ExportIndex::Headings::withCaptions(QStringLiteral("Fournisseur"), QStringLiteral("Libellé"),
                                                    QStringLiteral("Catégorie"), QStringLiteral("Date"),
                                                    QStringLiteral("Date 2"));
    ExportRun::Hooks h;
    h.chooseFolder = [folder] { return folder; };
    int yields = 0;
    h.yield = [&yields] { ++yields; };
    bool failed = false;
    h.error = [&failed](const QString &m, const QString &e) {
        std::fprintf(stderr, "error: %s %s\n", qPrintable(m), qPrintable(e));
        failed = true;
    };
    ExportRun run;
    if (run.run(&db, rows, o, h) != ExportRun::End::Done || failed)
        return 1;
    std::printf("%lld %ld %d %lld %ld\n", static_cast<long long>(t.elapsed()), peakKb(), yields,
                static_cast<long long>(cpuMs(RUSAGE_SELF) - cpuStart), rowsKb);
    return 0;
}

struct Figures
{
    qint64 ms = -1;
    long kb = 0;
    qint64 cpu = -1;
    long rowsKb = 0;
};

Figures runSelf(const QStringList &args)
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
    f.cpu = parts.value(3).toLongLong();
    f.rowsKb = parts.value(4).toLong();
    return f;
}

// The floor: the shell writes every stored file under its stored name.
Figures runShell(const QString &file, const QString &folder)
{
    Figures f;
    const qint64 cpuStart = cpuMs(RUSAGE_CHILDREN);
    QElapsedTimer t;
    t.start();
    QProcess p;
    p.start(QStringLiteral("sqlite3"), {QStringLiteral("-readonly"), file});
    p.waitForStarted();
    p.write(QStringLiteral("SELECT count(writefile('%1/' || FileName, Image)) FROM Scan ORDER BY ItemID, Page;\n")
                .arg(folder)
                .toUtf8());
    p.closeWriteChannel();
    p.waitForFinished(-1);
    if (p.exitCode() != 0 || !p.readAllStandardError().isEmpty())
        return f;
    f.ms = t.elapsed();
    f.cpu = cpuMs(RUSAGE_CHILDREN) - cpuStart;
    return f;
}

qint64 median(QList<qint64> v)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? -1 : v.at(v.size() / 2);
}

int filesIn(const QString &folder)
{
    int n = 0;
    for (const QFileInfo &i : QDir(folder).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
        n += i.isDir() ? filesIn(i.filePath()) : 1;
    }
    return n;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() > 2 && !args[1].at(0).isDigit())
        return step(args);
    Languages::setLanguage(QStringLiteral("FR"));

    const int documents = args.size() > 1 ? args[1].toInt() : 10000;
    QTemporaryDir tmp(args.size() > 2 ? args[2] + QStringLiteral("/bench-XXXXXX")
                                      : QDir::tempPath() + QStringLiteral("/bench-XXXXXX"));
    const QString dir = tmp.path();
    const struct {
        const char *name;
        int layout, scheme;
    } runs[] = {{"all in one, stored names", 4, 2}, {"per book, company names", 0, 0}};
    for (const int n : {documents / 4, documents}) {
        const QString archive = dir + QStringLiteral("/export%1.vellumrydb").arg(n);
        if (runSelf({QStringLiteral("build"), archive, QString::number(n)}).ms < 0)
            return 1;
        Database db;
        db.open(archive, Database::Mode::ReadOnly);
        const qint64 pages = db.scalar(QStringLiteral("SELECT count(*) FROM Scan")).toLongLong();
        const qint64 bytes = db.scalar(QStringLiteral("SELECT sum(length(Image)) FROM Scan")).toLongLong();
        db.close();
        std::printf("\n%d documents, %lld stored files, %.1f MB of files\n", n, static_cast<long long>(pages),
                    bytes / 1048576.0);
        for (const auto &r : runs) {
            QList<qint64> ours, floor, oursCpu, floorCpu;
            long kb = 0, rowsKb = 0;
            int written = 0;
            for (int round = 0; round < 7; ++round) {
                const QString a = dir + QStringLiteral("/a%1").arg(round), b = dir + QStringLiteral("/b%1").arg(round);
                QDir().mkpath(a);
                QDir().mkpath(b);
                const Figures f = runSelf({QStringLiteral("export"), archive, a, QString::number(r.layout),
                                           QString::number(r.scheme)});
                ours << f.ms;
                oursCpu << f.cpu;
                kb = std::max(kb, f.kb);
                rowsKb = std::max(rowsKb, f.rowsKb);
                const Figures shell = runShell(archive, b);
                floor << shell.ms;
                floorCpu << shell.cpu;
                written = filesIn(a);
                QDir(a).removeRecursively();
                QDir(b).removeRecursively();
            }
            const qint64 o = median(ours), s = median(floor), oc = median(oursCpu), sc = median(floorCpu);
            std::printf("%-26s wall %5lld ms (sqlite3 writefile %5lld ms, ratio %.2f)  processor %5lld ms (%5lld ms, "
                        "ratio %.2f)  peak %6ld KB (%6ld KB before the run)  files %d\n",
                        r.name, static_cast<long long>(o), static_cast<long long>(s), s > 0 ? double(o) / double(s) : 0.0,
                        static_cast<long long>(oc), static_cast<long long>(sc), sc > 0 ? double(oc) / double(sc) : 0.0,
                        kb, rowsKb, written);
            std::fflush(stdout);
        }
    }
    return 0;
}
