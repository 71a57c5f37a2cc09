// Whole-archive passes of the document database on a large archive: the
// maintenance pass, the search-text rebuild and the upgrade of a 5.0 file,
// each timed in a process of its own (for its peak memory) and compared
// with the same UPDATEs run as plain SQL by the sqlite3 shell on a copy of
// the same file. Then the program itself (VELLUMRY_EXE) started on a copy of
// the 5.0 file, in five processes on each platform it can show on
// (offscreen, and xcb when DISPLAY is set): from its start to its window
// shown and first painted, the upgrade's wait panel painted, the first rows
// and rest, and the longest time its event loop did not turn, as the
// program reports them (VELLUMRY_STARTUP_REPORT). The panel is to be
// painted within 0.5 s of the window's first paint, after which the
// upgrade starts.
//
//   bench_store [documents=100000] [folder]        runs everything
//   bench_store build <file> <documents> <layout>  (internal steps)
//   bench_store maintenance|rebuild|upgrade <file>

#include "ArchiveFixture.h"
#include "BenchArchive.h"
#include "BenchProcess.h"

#include "platform/Database.h"
#include "store/Maintenance.h"
#include "store/SearchText.h"
#include "store/StoreUi.h"
#include "store/VersionCheck.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

namespace {

using BenchProcess::Figures;
using BenchProcess::peakKb;
using BenchProcess::runSelf;
using BenchProcess::runShell;

constexpr int Processes = 5;

// Tells a failure on standard error.
class FailureUi : public StoreUi
{
public:
    void error(const QString &m, const QString &e) override
    {
        std::fprintf(stderr, "error: %s %s\n", qPrintable(m), qPrintable(e));
        failed = true;
    }
    bool failed = false;
};

int step(const QStringList &args)
{
    const QString what = args.value(1), file = args.value(2);
    QElapsedTimer t;
    t.start();
    FailureUi ui;
    if (what == QLatin1String("build")) {
        ArchiveFixture::Options o;
        o.documents = args.value(3).toInt();
        o.layout = args.value(4) == QLatin1String("5.0") ? ArchiveFixture::Layout::V50 : ArchiveFixture::Layout::V540;
        o.stalePasses = true;
        QString error;
        if (!ArchiveFixture::build(file, o, &error)) {
            std::fprintf(stderr, "build failed: %s\n", qPrintable(error));
            return 1;
        }
    } else {
        Database db;
        if (what != QLatin1String("upgrade") && !db.open(file))
            return 1;
        bool ok = false;
        if (what == QLatin1String("maintenance"))
            ok = Maintenance::run(db, &ui);
        else if (what == QLatin1String("rebuild"))
            ok = SearchText::rebuild(db, &ui);
        else if (what == QLatin1String("upgrade"))
            ok = VersionCheck::check(file, &ui).usable;
        if (!ok || ui.failed)
            return 1;
    }
    std::printf("%lld %ld\n", static_cast<long long>(t.elapsed()), peakKb());
    return 0;
}

bool copy(const QString &from, const QString &to)
{
    QFile::remove(to);
    return QFile::copy(from, to);
}

// The same UPDATEs as plain SQL: the search text as the lower-cased join of
// the ten fields (the shell has no folding of accents), dates and flags as
// the passes write them.
const char *kSearchSql =
    "UPDATE Item SET SaveDate=SaveDate, ItemDate=ItemDate, "
    "ItemDate2=CASE WHEN length(ItemDate2)=10 THEN ItemDate2 END, WRDate=CASE WHEN length(WRDate)=10 THEN WRDate END, "
    "Search=trim(lower(replace(replace(ifnull(Category,'')||'|'||ifnull(Tags,'')||'|'||ifnull(Name,'')||'|'||"
    "ifnull(Info,'')||'|'||ifnull(strftime('%d.%m.%Y',ItemDate),'')||'|'||ifnull(strftime('%d.%m.%Y',ItemDate2),'')||'|'||"
    "printf('%.2f',Amount)||'|'||ifnull(Currency,'')||'|'||ifnull(strftime('%d.%m.%Y',ContractDate),'')||'|'||"
    "ifnull(Detail,''),char(10),' '),'  ',' ')));\n";

QString maintenanceSql()
{
    return QStringLiteral(
               "BEGIN;\nUPDATE Item SET WRDate=date(ItemDate, '+'||ifnull(WarrantyTime,0)||' months') "
               "WHERE Warranty AND length(ItemDate)=10;\nCOMMIT;\nBEGIN;\n")
           + QString::fromLatin1(kSearchSql)
           + QStringLiteral(
               "COMMIT;\nBEGIN;\nUPDATE Item SET ToDel=0 WHERE ToDel IS NULL OR ToDel='';\nCOMMIT;\nBEGIN;\n"
               "UPDATE Scan SET Typ=CASE WHEN instr(lower(CAST(substr(Image,1,25) AS TEXT)),'pdf') "
               "THEN 'application/pdf' ELSE 'image/jpeg' END WHERE Typ='';\nCOMMIT;\n");
}

QString rebuildSql()
{
    return QStringLiteral("BEGIN;\n") + QString::fromLatin1(kSearchSql) + QStringLiteral("COMMIT;\n");
}

QString upgradeSql()
{
    // Step 5.0.2: the text cleaned (prefix, trailer, escapes, folding) as far
    // as plain SQL can; step 5.3.0: the search text.
    return QStringLiteral(
               "BEGIN;\nUPDATE DocIndex SET OCR=trim(lower(replace(replace(replace(replace(substr(OCR,5,"
               "instr(lower(OCR),'kmditemversion')-5),'%C3%A9','e'),'\\U00e9','e'),'\"',''),'  ',' ')));\n"
               "UPDATE Config SET Value='5.0.2' WHERE Name='DBVersion';\nCOMMIT;\nBEGIN;\n")
           + QString::fromLatin1(kSearchSql)
           + QStringLiteral("UPDATE Config SET Value='5.3.0' WHERE Name='DBVersion';\nCOMMIT;\n");
}

// The program's start on a copy of the older file, as it reports it: ms
// from its start to each point, the longest gap in ms ("gap"); empty when
// it reported nothing.
QMap<QByteArray, double> shippedStart(const QString &old, const QString &platform)
{
    QTemporaryDir home;
    const QString appFolder = home.path() + QStringLiteral("/data/TervoxSoftware/Vellumry");
    const QString name = QStringLiteral("Older.vellumrydb");
    QDir().mkpath(appFolder + QStringLiteral("/DB"));
    if (!QFile::copy(old, appFolder + QStringLiteral("/DB/") + name) || !BenchArchive::writeSettings(name, appFolder))
        return {};
    const QString report = home.filePath(QStringLiteral("startup"));
    QProcessEnvironment env = BenchProcess::homeEnvironment(home.path());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
    env.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
    env.insert(QStringLiteral("VELLUMRY_STARTUP_REPORT"), report);
    QProcess p;
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.setStandardOutputFile(QProcess::nullDevice());
    const qint64 started = BenchProcess::monotonicNs();
    p.start(QStringLiteral(VELLUMRY_EXE), {});
    if (!p.waitForFinished(600000)) {
        p.kill();
        p.waitForFinished(5000);
    }
    QFile f(report);
    QMap<QByteArray, double> points;
    if (!f.open(QIODevice::ReadOnly))
        return points;
    for (const QByteArray &line : f.readAll().split('\n')) {
        const QList<QByteArray> w = line.split(' ');
        if (w.size() >= 2)
            points[w[0]] = (w[1].toLongLong() - started) / 1e6;
        if (w.size() == 3 && w[0] == "at_rest")
            points["gap"] = w[2].toDouble();
    }
    return points;
}

void reportShipped(const QString &old)
{
    QStringList platforms = {QStringLiteral("offscreen")};
    if (!qEnvironmentVariableIsEmpty("DISPLAY"))
        platforms << QStringLiteral("xcb");
    const QList<QByteArray> points = {"window_shown", "window_painted", "panel_painted", "first_rows", "at_rest", "gap"};
    for (const QString &platform : platforms) {
        std::printf("upgrade of a 5.0 file in the program (%s), ms from its start, median / worst of %d processes, "
                    "load %s:\n",
                    qPrintable(platform), Processes, qPrintable(BenchProcess::loadAverage()));
        QMap<QByteArray, QList<double>> seen;
        QList<double> panelAfterPaint;
        bool wrong = false;
        for (int i = 0; i < Processes; ++i) {
            const QMap<QByteArray, double> one = shippedStart(old, platform);
            for (const QByteArray &point : points)
                if (one.contains(point))
                    seen[point] << one.value(point);
            if (!one.contains("window_painted") || !one.contains("panel_painted") || !one.contains("at_rest"))
                wrong = true;
            else
                panelAfterPaint << one.value("panel_painted") - one.value("window_painted");
        }
        for (const QByteArray &point : points)
            std::printf("  %-16s %9.0f / %9.0f\n", point.constData(), BenchProcess::medianOf(seen.value(point)),
                        BenchProcess::mostOf(seen.value(point)));
        const double worst = BenchProcess::mostOf(panelAfterPaint);
        std::printf("  %-16s %9.0f / %9.0f   goal <= 500 ms: %s%s\n", "panel - painted",
                    BenchProcess::medianOf(panelAfterPaint), worst, worst <= 500 ? "ok" : "OVER",
                    wrong ? "   WRONG (a process did not report its window, panel or rest)" : "");
        const double longestGap = BenchProcess::mostOf(seen.value("gap"));
        std::printf("  (gap: the longest time the event loop did not turn, ms; goal <= 100 ms on the worst: %s)\n",
                    longestGap >= 0 && longestGap <= 100 ? "ok" : "OVER");
        std::fflush(stdout);
    }
}

void report(const char *name, const Figures &ours, qint64 shell)
{
    std::printf("%-26s %9lld ms  (sqlite3 shell %9lld ms, ratio %.2f)  peak %7ld KB\n", name,
                static_cast<long long>(ours.ms), static_cast<long long>(shell),
                shell > 0 ? double(ours.ms) / double(shell) : 0.0, ours.kb);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() > 2 && !args[1].at(0).isDigit())
        return step(args);

    const QList<int> sizes = {10000, args.size() > 1 ? args[1].toInt() : 100000};
    QTemporaryDir tmp(args.size() > 2 ? args[2] + QStringLiteral("/bench-XXXXXX") : QDir::tempPath() + QStringLiteral("/bench-XXXXXX"));
    const QString dir = tmp.path();
    for (const int n : sizes) {
        const QString base = dir + QStringLiteral("/base.vellumrydb"), old = dir + QStringLiteral("/v50.vellumrydb");
        const QString a = dir + QStringLiteral("/a.vellumrydb"), b = dir + QStringLiteral("/b.vellumrydb");
        QFile::remove(base);
        QFile::remove(old);
        const Figures built = runSelf({QStringLiteral("build"), base, QString::number(n), QStringLiteral("5.4.0")});
        const Figures builtOld = runSelf({QStringLiteral("build"), old, QString::number(n), QStringLiteral("5.0")});
        std::printf("\n%d documents: archive %.0f MB built in %lld ms; 5.0 archive %.0f MB built in %lld ms\n", n,
                    QFileInfo(base).size() / 1048576.0, static_cast<long long>(built.ms),
                    QFileInfo(old).size() / 1048576.0, static_cast<long long>(builtOld.ms));

        copy(base, a);
        copy(base, b);
        report("maintenance pass", runSelf({QStringLiteral("maintenance"), a}), runShell(b, maintenanceSql()));
        copy(base, a);
        copy(base, b);
        report("search-text rebuild", runSelf({QStringLiteral("rebuild"), a}), runShell(b, rebuildSql()));
        copy(old, a);
        copy(old, b);
        report("upgrade of a 5.0 file", runSelf({QStringLiteral("upgrade"), a}), runShell(b, upgradeSql()));
        std::fflush(stdout);
        reportShipped(old);
    }
    return 0;
}
