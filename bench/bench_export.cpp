// The export run on a large archive: every document's stored files written
// into an empty folder, with the two index files, in a process of its own
// (for its peak memory), compared with the sqlite3 shell writing the same
// Scan.Image blobs with writefile() into an empty folder on the same file
// system, under the same names in the same sub-folders: each round checks
// that both trees hold the same files with the same sizes. The run syncs
// the file system before it ends done; the shell does not.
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
#include <QMap>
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

// The book names of the fixture's book codes.
const QHash<QString, QString> &bookNames()
{
    static const QHash<QString, QString> books = {{QStringLiteral("IN"), QStringLiteral("Factures")},
                                                  {QStringLiteral("RE"), QStringLiteral("Quittances")},
                                                  {QStringLiteral("WA"), QStringLiteral("Bons de garantie")},
                                                  {QStringLiteral("DO"), QStringLiteral("Documents")},
                                                  {QStringLiteral("US"), QStringLiteral("Options")},
                                                  {QStringLiteral("01"), QStringLiteral("Nouveau dossier 01")}};
    return books;
}

// The rows the document list would hold for every document, in ID order.
QList<ExportRow> listRows(Database &db)
{
    const QHash<QString, QString> &books = bookNames();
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

// A text as a literal of SQL (the shell's script is the floor's input).
QString literal(const QString &text)
{
    QString quoted = text;
    return u'\'' + quoted.replace(u'\'', QStringLiteral("''")) + u'\'';
}

// Runs a script in the sqlite3 shell with these arguments;
// false when the shell failed or complained.
bool shell(const QStringList &arguments, const QString &script)
{
    QProcess p;
    p.start(QStringLiteral("sqlite3"), arguments);
    p.waitForStarted();
    p.write(script.toUtf8());
    p.closeWriteChannel();
    p.waitForFinished(-1);
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0 && p.readAllStandardError().isEmpty();
}

// The paths the program gives the stored files in the per-book run, made
// before the floor's rounds as the program's list rows are made before its
// run: table Names (r: the Scan row, path: below the chosen folder), in the
// order of writing. Each file goes into its book's sub-folder, named by its
// company, "_n" for the n-th earlier file of that name and type in the
// book, and the type's extension. Every round checks that the floor's tree
// is the program's.
bool makeNames(const QString &archive, const QString &names)
{
    QString book = QStringLiteral("CASE i.Typ");
    const QHash<QString, QString> &books = bookNames();
    for (auto b = books.cbegin(); b != books.cend(); ++b)
        book += QStringLiteral(" WHEN %1 THEN %2").arg(literal(b.key()), literal(b.value()));
    book += QStringLiteral(" END");
    return shell({names},
                 QStringLiteral(
                     "ATTACH %1 AS a;\n"
                     "CREATE TABLE Names AS SELECT r, book || '/' || name || CASE WHEN n = 1 THEN '' ELSE '_' || (n - 1)"
                     " END || extension AS path FROM (SELECT s.rowid AS r, s.ItemID AS item, s.Page AS page, %2 AS book,"
                     " i.Name AS name, CASE s.Typ WHEN 'application/pdf' THEN '.pdf' WHEN 'image/jpeg' THEN '.jpg' END"
                     " AS extension, row_number() OVER (PARTITION BY i.Typ, i.Name, s.Typ ORDER BY s.ItemID, s.Page,"
                     " s.rowid) AS n FROM a.Scan s JOIN a.Item i ON i.ID = s.ItemID) ORDER BY item, page, r;\n")
                     .arg(literal(archive), book));
}

// The floor's script. All in one, stored names: every stored file under its
// stored name. Per book: every stored file under its path in the names
// table (writefile() makes a missing folder).
QString shellScript(const QString &folder, const QString &names, int layout)
{
    if (layout == LayoutAllInOne)
        return QStringLiteral("SELECT count(writefile(%1 || FileName, Image)) FROM Scan ORDER BY ItemID, Page;\n")
            .arg(literal(folder + u'/'));
    return QStringLiteral("ATTACH %1 AS x;\n"
                          "SELECT count(writefile(%2 || p.path, s.Image)) FROM x.Names p JOIN Scan s ON s.rowid = p.r"
                          " ORDER BY p.rowid;\n")
        .arg(literal(names), literal(folder + u'/'));
}

// The floor: the shell writes every stored file as the program names and
// places it.
Figures runShell(const QString &file, const QString &folder, const QString &names, int layout)
{
    Figures f;
    const qint64 cpuStart = cpuMs(RUSAGE_CHILDREN);
    QElapsedTimer t;
    t.start();
    QProcess p;
    p.start(QStringLiteral("sqlite3"), {QStringLiteral("-readonly"), file});
    p.waitForStarted();
    p.write(shellScript(folder, names, layout).toUtf8());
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

// The files under folder (their paths below it) with their sizes, the
// index files left out.
void filesIn(const QString &folder, const QString &below, QMap<QString, qint64> *files)
{
    for (const QFileInfo &i : QDir(folder).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
        const QString path = below + i.fileName();
        if (i.isDir())
            filesIn(i.filePath(), path + u'/', files);
        else if (!(below.isEmpty() && (i.fileName() == ExportIndex::TextFile || i.fileName() == ExportIndex::HtmlFile)))
            files->insert(path, i.size());
    }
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
        const QString names = dir + QStringLiteral("/names%1.db").arg(n);
        if (runSelf({QStringLiteral("build"), archive, QString::number(n)}).ms < 0 || !makeNames(archive, names)) {
            std::fprintf(stderr, "the archive or the floor's names could not be made\n");
            return 1;
        }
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
                const Figures shell = runShell(archive, b, names, r.layout);
                floor << shell.ms;
                floorCpu << shell.cpu;
                QMap<QString, qint64> ourFiles, floorFiles;
                filesIn(a, QString(), &ourFiles);
                filesIn(b, QString(), &floorFiles);
                if (f.ms < 0 || shell.ms < 0 || ourFiles != floorFiles || ourFiles.size() != pages) {
                    std::fprintf(stderr, "%s: %lld files written, %lld by the floor, %lld stored, trees %s\n", r.name,
                                 static_cast<long long>(ourFiles.size()), static_cast<long long>(floorFiles.size()),
                                 static_cast<long long>(pages), ourFiles == floorFiles ? "alike" : "differ");
                    return 1;
                }
                written = int(ourFiles.size());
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
