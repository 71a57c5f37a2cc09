// The commands on selected documents on a large archive (real page files
// and extracted texts), each on a fresh copy of the same prepared file:
// deleting 5,000 trashed documents for good, emptying a trash of 10,000,
// trashing and recovering 20,000, moving 20,000 to another book and giving
// them a category. Each figure is the median of three runs, compared with
// the sqlite3 shell running the same statements (IDs and values written in,
// one transaction per command) on a copy of the same file. Then each whole
// command as the window runs it (question answered, list read again), run
// once, and the peak memory of the process that ran it.
//
//   bench_commands [documents=100000] [folder]        runs everything
//   bench_commands core <scenario> <file>              (internal steps)
//   bench_commands window <scenario> <file>

#include "ArchiveFixture.h"

#include "app/KtMsgDialog.h"
#include "commands/DocumentCommands.h"
#include "controls/SourceListModel.h"
#include "doclist/KtListBox.h"
#include "mainwindow/Main.h"
#include "platform/AppFolders.h"
#include "platform/ModeTimer.h"
#include "platform/Database.h"
#include "store/SearchText.h"
#include "store/StoreUi.h"
#include "viewer/WebEngineStart.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int Runs = 3;
constexpr int WindowRuns = 1;   // a whole copy of the archive each
constexpr double Goal = 1.5;

long statusKb(const char *field)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : f.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? -1 : v[v.size() / 2];
}

QString quoted(const QString &text)
{
    return QLatin1Char('\'') + QString(text).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

// ---- the four scenarios

struct Scenario
{
    const char *name;
    int wanted;   // documents selected (at most a quarter of the archive)
};
const Scenario kScenarios[] = {{"delete", 5000}, {"empty", 10000}, {"trash", 20000}, {"refile", 20000}};

int documentsIn(const QString &file)
{
    Database db;
    return db.open(file) ? db.scalar(QStringLiteral("SELECT MAX(ID) FROM Item")).toInt() : 0;
}

// The selected documents, spread evenly over the archive.
QList<qint64> chosen(const QString &scenario, int documents)
{
    int wanted = 0;
    for (const Scenario &s : kScenarios)
        if (scenario == QLatin1String(s.name))
            wanted = std::min(s.wanted, documents / 4);
    QList<qint64> ids;
    const double step = double(documents) / wanted;
    for (int i = 0; i < wanted; ++i)
        ids << 1 + qint64(i * step);
    return ids;
}

QString idList(const QList<qint64> &ids)
{
    QStringList out;
    for (const qint64 id : ids)
        out << QString::number(id);
    return out.join(QLatin1Char(','));
}

// The trash as the scenario needs it: holding exactly the chosen documents
// (deleting and emptying), or empty.
bool prepare(const QString &file, const QString &scenario)
{
    Database db;
    if (!db.open(file) || !db.exec(QStringLiteral("UPDATE Item SET ToDel=0")))
        return false;
    if (scenario == QLatin1String("delete") || scenario == QLatin1String("empty"))
        return db.exec(QStringLiteral("UPDATE Item SET ToDel=1 WHERE ID IN (%1)")
                           .arg(idList(chosen(scenario, documentsIn(file)))));
    return true;
}

// The statements the commands run, with their values written in.
QString shellScript(const QString &file, const QString &scenario)
{
    const QList<qint64> ids = chosen(scenario, documentsIn(file));
    QString s;
    auto transaction = [&](const std::function<void(qint64)> &perId) {
        s += QStringLiteral("BEGIN;\n");
        for (const qint64 id : ids)
            perId(id);
        s += QStringLiteral("COMMIT;\n");
    };
    if (scenario == QLatin1String("delete")) {
        transaction([&](qint64 id) {
            s += QStringLiteral("SELECT 1 FROM Item WHERE ID=%1 AND ToDel;\nDELETE FROM DocIndex WHERE ItemID=%1;\n"
                                "DELETE FROM Scan WHERE ItemID=%1;\nDELETE FROM Item WHERE ID=%1;\n")
                     .arg(id);
        });
    } else if (scenario == QLatin1String("empty")) {
        s += QStringLiteral("BEGIN;\nDELETE FROM DocIndex WHERE ItemID IN (SELECT ID FROM Item WHERE ToDel);\n"
                            "DELETE FROM Scan WHERE ItemID IN (SELECT ID FROM Item WHERE ToDel);\n"
                            "DELETE FROM Item WHERE ToDel;\nCOMMIT;\n");
    } else if (scenario == QLatin1String("trash")) {
        for (const int mark : {1, 0})
            transaction([&](qint64 id) { s += QStringLiteral("UPDATE Item SET ToDel=%1 WHERE ID=%2;\n").arg(mark).arg(id); });
    } else {
        transaction([&](qint64 id) {
            s += QStringLiteral("UPDATE Item SET Typ='WA', Warranty=CASE WHEN 1 THEN 1 WHEN IFNULL(CAST(WarrantyTime "
                                "AS INTEGER), 0)=0 THEN 0 ELSE Warranty END WHERE ID=%1;\n")
                     .arg(id);
        });
        Database db;
        db.open(file);
        Statement read = db.prepare(QStringLiteral("SELECT Search FROM Item WHERE ID=?"));
        transaction([&](qint64 id) {
            read.reset();
            read.bind(1, id);
            const QString search = read.next() ? read.text(0) : QString();
            s += QStringLiteral("SELECT Search FROM Item WHERE ID=%1;\nUPDATE Item SET Category='Taxes', Search=%2 "
                                "WHERE ID=%1;\n")
                     .arg(id)
                     .arg(quoted(DocumentCommands::searchWithCategory(search, QStringLiteral("Taxes"))));
        });
    }
    return s;
}

// ---- internal steps (each in a process of its own)

int core(const QString &scenario, const QString &file)
{
    Database db;
    if (!db.open(file))
        return 1;
    const QList<qint64> ids = chosen(scenario, documentsIn(file));
    QElapsedTimer t;
    t.start();
    bool ok = true;
    if (scenario == QLatin1String("delete")) {
        ok = DocumentCommands::deleteForGood(db, ids).committed;
    } else if (scenario == QLatin1String("empty")) {
        ok = DocumentCommands::emptyTrash(db).committed;
    } else if (scenario == QLatin1String("trash")) {
        ok = DocumentCommands::setTrashed(db, ids, true).committed && DocumentCommands::setTrashed(db, ids, false).committed;
    } else {
        ok = DocumentCommands::moveToBook(db, ids, QStringLiteral("WA")).committed
             && DocumentCommands::setCategory(db, ids, QStringLiteral("Taxes")).committed;
    }
    const double ms = t.nsecsElapsed() / 1e6;
    std::printf("%.3f %ld %d\n", ms, statusKb("VmHWM:"), ok ? 1 : 0);
    return ok ? 0 : 1;
}

int window(const QString &scenario, const QString &file)
{
    AppFolders::ensure();
    KtMsgDialog::setUnattended(true);
    const QString name = QFileInfo(file).fileName();
    Main main;
    main.setStoreUi(std::make_shared<StoreUi>());
    main.DefaultSort = -1;
    main.SubDBOpen(name);
    if (!main.db.isOpen())
        return 1;
    SourceRow all;
    all.cells[SourceRow::NodeKind] = QStringLiteral("DB");
    all.cells[SourceRow::FilterMark] = QStringLiteral("1");
    all.setCondition({QStringLiteral("Item.ID>?"), {0}});
    main.ListDBRows->appendRow(all);
    auto finish = [&]() {
        while (main.TimerUpdateSearch->isActive())
            main.TimerUpdateSearch_Action();
    };
    main.SubReadItem();
    finish();
    const QList<qint64> ids = chosen(scenario, documentsIn(main.db.path()));
    KtListBox *list = main.KtListItems;
    for (const qint64 id : ids)
        list->Selected(list->Items.RowOfKey(QString::number(id)), true);
    const long before = statusKb("VmHWM:");

    // The questions are answered yes.
    KtMsgDialog::setUnattended(false);
    KtMsgDialog::queueAnswers({QStringLiteral("yes"), QStringLiteral("yes")});
    QElapsedTimer t;
    t.start();
    if (scenario == QLatin1String("delete")) {
        main.SubConfirmDelFromTrash();
    } else if (scenario == QLatin1String("empty")) {
        main.SubConfirmEmptyTrash();
    } else if (scenario == QLatin1String("trash")) {
        main.SubConfirmDel();
        finish();
        main.SubRecoverTrash();
    } else {
        main.SubUpdateTypeAll(QStringLiteral("WA"));
        finish();
        main.SubUpdateCategory(QStringLiteral("Taxes"));
    }
    finish();
    const double ms = t.nsecsElapsed() / 1e6;
    const bool ok = KtMsgDialog::pendingAnswers() == (scenario == QLatin1String("delete")
                                                              || scenario == QLatin1String("empty")
                                                              || scenario == QLatin1String("trash")
                                                          ? 1
                                                          : 2);
    std::printf("%.3f %ld %d %ld\n", ms, statusKb("VmHWM:"), ok ? 1 : 0, before);
    return 0;
}

// ---- the driver

bool copy(const QString &from, const QString &to)
{
    QFile::remove(to);
    return QFile::copy(from, to);
}

QStringList runSelf(const QStringList &args, const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment())
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(QCoreApplication::applicationFilePath(), args);
    p.waitForFinished(-1);
    if (p.exitCode() != 0)
        std::fprintf(stderr, "%s: %s\n", qPrintable(args.join(' ')), p.readAllStandardError().constData());
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed().split(QLatin1Char(' '));
}

double shellMs(const QString &file, const QString &scriptFile)
{
    QProcess p;
    p.setStandardInputFile(scriptFile);
    p.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer t;
    t.start();
    p.start(QStringLiteral("sqlite3"), {QStringLiteral("-bail"), file});
    p.waitForFinished(-1);
    const double ms = t.nsecsElapsed() / 1e6;
    if (p.exitCode() != 0) {
        std::fprintf(stderr, "sqlite3: %s\n", p.readAllStandardError().constData());
        return -1;
    }
    return ms;
}

int runAll(int documents, QString folder)
{
    QTemporaryDir temp;
    if (folder.isEmpty())
        folder = temp.path();
    QDir().mkpath(folder);
    const QString base = QDir(folder).filePath(QStringLiteral("base%1.vellumrydb").arg(documents));
    if (!QFileInfo::exists(base)) {
        QElapsedTimer t;
        t.start();
        ArchiveFixture::Options o;
        o.documents = documents;
        o.textChars = 1000;
        QString error;
        Database db;
        StoreUi quiet;
        if (!ArchiveFixture::build(base, o, &error) || !db.open(base) || !SearchText::rebuild(db, &quiet)) {
            std::fprintf(stderr, "build failed: %s\n", qPrintable(error));
            return 1;
        }
        std::printf("archive of %d documents built in %lld ms\n", documents, static_cast<long long>(t.elapsed()));
    }
    std::printf("archive %s: %lld MB\n\n", qPrintable(QFileInfo(base).fileName()),
                static_cast<long long>(QFileInfo(base).size() >> 20));
    std::printf("%-40s %10s %10s %7s   %s\n", "database work", "ours", "shell", "ratio", "peak");

    const QString prepared = QDir(folder).filePath(QStringLiteral("prepared.vellumrydb"));
    const QString work = QDir(folder).filePath(QStringLiteral("work.vellumrydb"));
    const QString script = QDir(folder).filePath(QStringLiteral("floor.sql"));
    const QString home = QDir(folder).filePath(QStringLiteral("home"));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));

    QStringList wholeLines;
    for (const Scenario &s : kScenarios) {
        const QString name = QString::fromLatin1(s.name);
        if (!copy(base, prepared) || !prepare(prepared, name))
            return 1;
        QFile f(script);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 1;
        f.write(shellScript(prepared, name).toUtf8());
        f.close();

        QList<double> ours, shell;
        long peak = 0;
        bool ok = true;
        for (int run = 0; run < Runs; ++run) {
            copy(prepared, work);
            const QStringList r = runSelf({QStringLiteral("core"), name, work});
            ours << r.value(0).toDouble();
            peak = std::max(peak, r.value(1).toLong());
            ok = ok && r.value(2) == QLatin1String("1");
            copy(prepared, work);
            shell << shellMs(work, script);
        }
        const double o = median(ours), f0 = median(shell);
        const QString what = QStringLiteral("%1 (%2 documents)").arg(name).arg(chosen(name, documents).size());
        std::printf("%-40s %8.1f ms %8.1f ms %7.2f   %ld MB  %s\n", qPrintable(what), o, f0, f0 > 0 ? o / f0 : 0,
                    peak / 1024, !ok ? "FAILED" : (f0 > 0 && o / f0 <= Goal ? "ok" : "OVER"));

        // The whole command in the window: question, database, tags, stamp,
        // the list read again to its end.
        QDir(home).removeRecursively();
        QList<double> whole;
        long wholePeak = 0, listPeak = 0;
        for (int run = 0; run < WindowRuns; ++run) {
            const QString dbFolder = home + QStringLiteral("/data/TervoxSoftware/Vellumry/DB");
            QDir().mkpath(dbFolder);
            copy(prepared, dbFolder + QStringLiteral("/Bench.vellumrydb"));
            const QStringList r = runSelf({QStringLiteral("window"), name, dbFolder + QStringLiteral("/Bench.vellumrydb")}, env);
            whole << r.value(0).toDouble();
            wholePeak = std::max(wholePeak, r.value(1).toLong());
            listPeak = std::max(listPeak, r.value(3).toLong());
            ok = ok && r.value(2) == QLatin1String("1");
        }
        wholeLines << QStringLiteral("%1 %2 ms   peak %3 MB (list loaded: %4 MB)  %5")
                          .arg(what, -40)
                          .arg(median(whole), 8, 'f', 1)
                          .arg(wholePeak / 1024)
                          .arg(listPeak / 1024)
                          .arg(ok ? QStringLiteral("ok") : QStringLiteral("FAILED"));
    }
    std::printf("\nwhole command in the window (reload to the end included)\n");
    for (const QString &l : wholeLines)
        std::printf("%s\n", qPrintable(l));
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    WebEngineStart::prepare({true, QStringLiteral(VELLUMRY_WEB_MODULE_FILE)});
    QApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.value(0) == QLatin1String("core"))
        return core(args.value(1), args.value(2));
    if (args.value(0) == QLatin1String("window"))
        return window(args.value(1), args.value(2));
    return runAll(args.value(0, QStringLiteral("100000")).toInt(), args.value(1));
}
