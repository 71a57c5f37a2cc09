// Copying documents into another archive: 10,000 documents (a tenth of
// them already in the target) into an archive of 100,000, timed in a
// process of its own (for its peak memory), against a floor: the same rows
// inserted with INSERT ... SELECT from the attached source, in one
// transaction, by the sqlite3 shell on a copy of the same target. A
// second, smaller copy shows whether the peak memory follows the number of
// documents.
//
//   bench_copy [target documents=100000] [copied=10000] [folder]
//   bench_copy build <file> <documents> <seed>            (internal steps)
//   bench_copy duplicates <source> <target> <count> <target documents>
//   bench_copy copy <source> <target> <count>

#include "ArchiveFixture.h"
#include "BenchProcess.h"

#include "databases/ArchiveCopy.h"
#include "platform/Database.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <sys/resource.h>

namespace {

using BenchProcess::Figures;
using BenchProcess::peakKb;
using BenchProcess::runSelf;
using BenchProcess::runShell;

const QMap<QString, QString> kBooks = {{QStringLiteral("IN"), QStringLiteral("Factures")},
                                       {QStringLiteral("RE"), QStringLiteral("Quittances")},
                                       {QStringLiteral("WA"), QStringLiteral("Bons de garantie")},
                                       {QStringLiteral("DO"), QStringLiteral("Documents")},
                                       {QStringLiteral("US"), QStringLiteral("Options")},
                                       {QStringLiteral("01"), QStringLiteral("Voitures")}};

int step(const QStringList &args)
{
    const QString what = args.value(1);
    QElapsedTimer t;
    t.start();
    int checks = 0;   // how often the copy asked whether it is given up
    if (what == QLatin1String("build")) {
        ArchiveFixture::Options o;
        o.documents = args.value(3).toInt();
        o.seed = args.value(4).toUInt();
        QString error;
        if (!ArchiveFixture::build(args.value(2), o, &error)) {
            std::fprintf(stderr, "build failed: %s\n", qPrintable(error));
            return 1;
        }
    } else if (what == QLatin1String("duplicates")) {
        // Documents of the source take the keys of documents spread over the
        // target, so the copy finds them there.
        Database source;
        if (!source.open(args.value(2)))
            return 1;
        const int count = args.value(4).toInt();
        const qint64 targets = qMax(1, args.value(5).toInt());
        if (!source.execute(QStringLiteral("ATTACH DATABASE ? AS t"), {args.value(3)}))
            return 1;
        Transaction tx(source);
        // Every tenth document of the source.
        for (int n = 1; n <= count; ++n) {
            const qint64 from = 1 + (n * 7919LL) % targets;
            if (!source.execute(QStringLiteral("UPDATE Item SET (Name,Info,ItemDate,Amount) = "
                                               "(SELECT Name,Info,ItemDate,Amount FROM t.Item WHERE ID=?) WHERE ID=?"),
                                {from, qint64(n) * 10}))
                return 1;
        }
        if (!tx.commit())
            return 1;
    } else if (what == QLatin1String("copy")) {
        Database source, target;
        if (!source.open(args.value(2), Database::Mode::ReadOnly) || !target.open(args.value(3)))
            return 1;
        QList<ArchiveCopy::Row> rows;
        Statement ids = source.prepare(QStringLiteral("SELECT Typ, ID FROM Item ORDER BY ID LIMIT ?"));
        ids.bind(1, args.value(4).toInt());
        while (ids.next())
            rows.append({ids.text(0), ids.text(1)});
        ids = Statement();
        ArchiveCopy::Copier copier(source, target, kBooks, QDateTime::currentDateTime(), [&checks]() {
            ++checks;
            return false;
        });
        const ArchiveCopy::Outcome outcome = copier.run(rows);
        if (!outcome.ok) {
            std::fprintf(stderr, "copy failed: %s\n", qPrintable(outcome.error));
            return 1;
        }
    }
    std::printf("%lld %ld %d\n", static_cast<long long>(t.elapsed()), peakKb(), checks);
    return 0;
}

bool copy(const QString &from, const QString &to)
{
    QFile::remove(to);
    return QFile::copy(from, to);
}

// The floor: the documents, their pages and their texts inserted straight
// from the attached source under new IDs, in one transaction.
QString floorSql(const QString &source, int count)
{
    return QStringLiteral(
               "ATTACH DATABASE '%1' AS s;\nBEGIN;\n"
               "CREATE TEMP TABLE base AS SELECT ifnull(max(ID),0) AS off FROM main.Item;\n"
               "INSERT INTO main.Item (ID,Typ,SaveDate,Name,Info,Category,ItemDate,Amount,Currency,Warranty,"
               "WarrantyTime,WRDate,ContractTyp,ContractDate,ToDel,Detail,Search,Tags,ItemDate2) "
               "SELECT ID+(SELECT off FROM base),Typ,SaveDate,Name,Info,Category,ItemDate,Amount,Currency,Warranty,"
               "WarrantyTime,WRDate,ContractTyp,ContractDate,ToDel,Detail,Search,Tags,ItemDate2 "
               "FROM s.Item WHERE ID<=%2;\n"
               "INSERT INTO main.Scan (ItemID,Page,Preview,Typ,FileName,Image) "
               "SELECT ItemID+(SELECT off FROM base),Page,Preview,Typ,FileName,Image FROM s.Scan WHERE ItemID<=%2;\n"
               "INSERT INTO main.DocIndex (ItemID,OCR,KeyWords) "
               "SELECT ItemID+(SELECT off FROM base),OCR,KeyWords FROM s.DocIndex WHERE ItemID<=%2;\n"
               "UPDATE main.Config SET Value='1' WHERE Name='DBLastChange';\nCOMMIT;\n")
        .arg(source)
        .arg(count);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() > 2 && !args[1].at(0).isDigit())
        return step(args);

    const int targetDocs = args.size() > 1 ? args[1].toInt() : 100000;
    const int copied = args.size() > 2 ? args[2].toInt() : 10000;
    QTemporaryDir tmp(args.size() > 3 ? args[3] + QStringLiteral("/bench-XXXXXX")
                                      : QDir::tempPath() + QStringLiteral("/bench-XXXXXX"));
    const QString dir = tmp.path();
    const QString base = dir + QStringLiteral("/target.vellumrydb"), source = dir + QStringLiteral("/source.vellumrydb");
    const QString a = dir + QStringLiteral("/a.vellumrydb"), b = dir + QStringLiteral("/b.vellumrydb");
    const Figures built = runSelf({QStringLiteral("build"), base, QString::number(targetDocs), QStringLiteral("1")});
    const Figures builtSource =
        runSelf({QStringLiteral("build"), source, QString::number(copied), QStringLiteral("2")});
    runSelf({QStringLiteral("duplicates"), source, base, QString::number(copied / 10), QString::number(targetDocs)});
    std::printf("target: %d documents, %.0f MB (built in %lld ms); source: %d documents, %.0f MB (%lld ms), "
                "%d of them already in the target\n",
                targetDocs, QFileInfo(base).size() / 1048576.0, static_cast<long long>(built.ms), copied,
                QFileInfo(source).size() / 1048576.0, static_cast<long long>(builtSource.ms), copied / 10);

    for (const int n : {copied / 10, copied}) {
        copy(base, a);
        copy(base, b);
        const Figures ours = runSelf({QStringLiteral("copy"), source, a, QString::number(n)});
        const qint64 shell = runShell(b, floorSql(source, n));
        std::printf("copy of %6d documents %9lld ms  (sqlite3 shell INSERT ... SELECT %7lld ms, ratio %.2f)  "
                    "peak %7ld KB  cancel checks %ld\n",
                    n, static_cast<long long>(ours.ms), static_cast<long long>(shell),
                    shell > 0 ? double(ours.ms) / double(shell) : 0.0, ours.kb, ours.yields);
        std::fflush(stdout);
    }
    return 0;
}
