// The document list on a large archive, driven through the main window as
// the program drives it (offscreen): the first hundred rows of a reload, the
// whole list through the slice timer up to the list's real end (the reader's
// IDs and counts included), a one- and a two-word search, the currency
// totals and the totals of a selection of every row. The rows listed, the
// totals and the searches' rows are checked against the shell's (the
// search of the extracted texts, whose first rows come from the list's
// reader thread, is judged on its first rows' time and on every row of it
// against the shell); a failed
// check prints WRONG and the benchmark exits with 1. Each figure
// is the median of five warm runs, compared with the very statements the
// window ran (values written in) timed by the sqlite3 shell on the same
// file, also warm, each statement to the microsecond (its CPU time, see
// BenchProcess::shellRounds). The first rows are judged twice: the whole
// step against its time goal, and its statements as the window's loader
// runs them against the shell. A ratio goal whose floor cannot be measured
// prints n/m and WRONG. Memory: the whole process with the list loaded
// against 300 MB, and the list's own growth against 100 MB.
//
//   bench_doclist_query [documents=100000] [folder]    runs everything
//   bench_doclist_query build <file> <documents>       (internal steps)
//   bench_doclist_query run <name> <workdir>

#include "ArchiveFixture.h"
#include "BenchProcess.h"

#include "app/KtMsgDialog.h"
#include "controls/KtSearchField.h"
#include "controls/SourceListModel.h"
#include "doclist/KtListBox.h"
#include "mainwindow/ListLoader.h"
#include "mainwindow/ListQuery.h"
#include "mainwindow/Main.h"
#include "platform/AppFolders.h"
#include "platform/Database.h"
#include "platform/ModeTimer.h"
#include "store/SearchText.h"
#include "store/StoreSchema.h"
#include "store/StoreUi.h"
#include "viewer/WebEngineStart.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QThreadPool>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int Runs = 5;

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

double median(const QList<double> &v)
{
    return BenchProcess::medianOf(v);
}

// ---- the statements the window ran, with their values written in

struct Statements
{
    QStringList sql;
    void clear() { sql.clear(); }
};

// Milliseconds of the statements in the sqlite3 shell, each timed to the
// microsecond (BenchProcess::shellRounds): the script runs six times in one
// session; the median of the last five. -1 when the shell cannot run them.
double shellMs(const QString &file, const QStringList &statements)
{
    return BenchProcess::medianOf(BenchProcess::shellRounds(file, statements, Runs));
}

QString shellText(const QString &file, const QString &sql)
{
    QProcess p;
    p.start(QStringLiteral("sqlite3"), {QStringLiteral("-readonly"), file, sql});
    p.waitForFinished(-1);
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

// ---- steps

int build(const QString &file, int documents)
{
    QElapsedTimer t;
    t.start();
    ArchiveFixture::Options o;
    o.documents = documents;
    o.textChars = 1000;
    QString error;
    if (!ArchiveFixture::build(file, o, &error)) {
        std::fprintf(stderr, "build failed: %s\n", qPrintable(error));
        return 1;
    }
    Database db;
    StoreUi quiet;
    if (!db.open(file) || !SearchText::rebuild(db, &quiet))
        return 1;
    std::printf("%lld\n", static_cast<long long>(t.elapsed()));
    return 0;
}

SourceRow row(const QString &kind, const QString &mark, const QString &sql, const QVariantList &values = {})
{
    SourceRow r;
    r.cells[SourceRow::Caption] = kind;
    r.cells[SourceRow::NodeKind] = kind;
    r.cells[SourceRow::FilterMark] = mark;
    r.setCondition({sql, values});
    return r;
}

// The rows a source list of this archive would show.
QList<SourceRow> sourceRows()
{
    QList<SourceRow> rows = {row("GDBT", "", ""), row("DB", "1", QLatin1String(StoreSchema::kNotInTrash))};
    for (const char *book : {"IN", "RE", "WA", "DO", "US", "01"})
        rows << row(book, "", StoreSchema::notInTrashAnd(QStringLiteral("Typ=?")), {QString::fromLatin1(book)});
    rows << row("CAT", "", "");
    for (const char *c : {"Maison", "Auto", "Santé", "Impôts", "Assurances", "Loisirs"})
        rows << row("CA", "", StoreSchema::notInTrashAnd(QStringLiteral("Category=?")), {QString::fromUtf8(c)});
    rows << row("TAG", "", "");
    for (const char *t : {"Urgent", "Famille", "Travail", "2024"})
        rows << row("TA", "", StoreSchema::notInTrashAnd(QStringLiteral("('</tags>'||Tags||'</tags>') LIKE ?")),
                    {QStringLiteral("%</tags>") + QString::fromLatin1(t) + QStringLiteral("</tags>%")});
    rows << row("IsW", "", StoreSchema::notInTrashAnd(QStringLiteral("Warranty")))
         << row("IsC", "", StoreSchema::notInTrashAnd(QStringLiteral("ContractTyp>0")))
         << row("GT", "", "") << row("OP", "", "strftime('%Y',ItemDate)=?", {QStringLiteral("2024")})
         << row("OP", "", "ItemDate>=?", {QStringLiteral("2023-06-01")})
         << row("OP", "", "ItemDate>=?", {QStringLiteral("2024-05-01")}) << row("OT", "2", "")
         << row("TR", "", "ToDel");
    return rows;
}

int runAll(const QString &name)
{
    AppFolders::ensure();
    KtMsgDialog::setUnattended(true);  // a failure is told on the way, never waited for
    const QString file = QDir(AppFolders::dbPath()).filePath(name);
    Main main;
    main.setStoreUi(std::make_shared<StoreUi>());
    main.DefaultSort = 1;
    main.InverseSortDirection = true;
    main.DefaultCurrency = QStringLiteral("CHF");
    main.Var_Total = {{"IN", true}, {"RE", true}, {"WA", false}, {"DO", false}, {"US", false}};
    main.SubDBOpen(name);
    if (!main.db.isOpen())
        return 1;
    for (const SourceRow &r : sourceRows())
        main.ListDBRows->appendRow(r);

    Statements trace;
    bool recording = false;
    main.setListTrace([&](const QString &sql, const QVariantList &values) {
        if (recording)
            trace.sql << BenchProcess::forShell(sql, values);
    });
    QElapsedTimer t;
    const long rssBefore = statusKb("VmRSS:");
    bool wrong = false;

    // Until the list has loaded to its end and the reader has brought
    // every count: the list's real end, not a pause of the slice timer
    // while the reader reads the IDs.
    auto settle = [&] {
        QElapsedTimer limit;
        limit.start();
        while ((main.SearchOffset != 0 || main.listCountsWaiting() || main.listFirstRowsWaiting())
               && limit.elapsed() < 600000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (main.SearchOffset != 0 || main.listCountsWaiting() || main.listFirstRowsWaiting()) {
            std::printf("the list never came to its end   WRONG\n");
            wrong = true;
        }
    };

    // Runs one measured action Runs times after one warm-up; the statements
    // the action ran (the last run's) are kept. Each run starts on a list at
    // rest.
    auto measure = [&](const std::function<void()> &prepare, const std::function<void()> &action) {
        QList<double> ms;
        for (int i = 0; i <= Runs; ++i) {
            settle();
            if (prepare)
                prepare();
            recording = i == Runs;
            trace.clear();
            t.start();
            action();
            const double e = t.nsecsElapsed() / 1e6;
            recording = false;
            if (i > 0)
                ms << e;
        }
        settle();
        return median(ms);
    };
    // A figure next to its floor. A ratio goal against a floor that could
    // not be measured (the shell failed) cannot be judged: WRONG.
    auto line = [&](const char *what, double ours, double floor, double limitRatio, double limitMs) {
        const bool measurable = floor > 0;
        const bool ok = (limitRatio <= 0 || (measurable && ours / floor <= limitRatio))
                        && (limitMs <= 0 || ours <= limitMs);
        const char *verdict = limitRatio > 0 && !measurable ? "no floor   WRONG" : ok ? "ok" : "OVER";
        wrong = wrong || (limitRatio > 0 && !measurable);
        std::printf("%-34s %9.2f ms   shell %9.2f ms   ratio %5s   %s\n", what, ours, floor,
                    BenchProcess::ratioText(ours, floor).constData(), verdict);
    };
    // Runs the event loop until the condition holds (the reader answers).
    auto waitUntil = [&](const std::function<bool()> &done) {
        while (!done())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    };

    // The first-rows statements of a step (its trace) as the window's
    // loader runs them on its connection, their rows read, against the
    // shell: the first-rows statement's goal is 1.5 times the shell.
    auto statements = [&](const QString &searchText, const QStringList &stepSql) {
        const ListQuery::Selection selection =
            ListQuery::fromSourceRows(main.ListDBRows->sourceRows(), searchText, main.SearchAll);
        const QString order = ListQuery::orderBy(main.UserItemsSort, main.DefaultSort, main.InverseSortDirection);
        const auto whole = ListQuery::firstRowsStatement(selection, order, 100);
        const auto walk = ListQuery::firstRowsByIndex(selection, order, 100, 4000);
        const auto complete = ListQuery::firstRowsByIndexComplete(order, 4000);
        QList<double> ms;
        QStringList ran;
        // The former list's rows are freed on a pool thread after a reload;
        // the statements are timed once that is done, alone as in the shell.
        QThreadPool::globalInstance()->waitForDone();
        for (int i = 0; i <= Runs && whole; ++i) {
            ListLoader::First read;
            QString error;
            t.start();
            const bool ok = ListLoader::readFirst(main.db, walk, complete, 100, *whole, &read, &error);
            const double e = t.nsecsElapsed() / 1e6;
            if (!ok)
                break;
            if (i > 0)
                ms << e;
            ran.clear();
            for (const ListQuery::Sql &sql : read.ran)
                ran << BenchProcess::forShell(sql.text, sql.values);
        }
        // The same statements as the step ran.
        if (ran != stepSql.filter(QStringLiteral(" LIMIT "))) {
            std::printf("  the loader ran other statements than the step   WRONG\n");
            wrong = true;
        }
        line("  of which the statements", median(ms), shellMs(file, ran), 1.5, 0);
    };

    // First hundred rows of a reload (the rows and their lengths; the counts
    // and the IDs come from the reader later).
    // The step (a whole list cleared, the statements, the rows made and
    // shown, the status line) against its goal of 50 ms, its ratio to the
    // statements alone printed; then the statements alone as the window's
    // loader runs them (on its connection, their rows read), against the
    // shell.
    const double first = measure({}, [&] { main.SubReadItem(); });
    const QStringList firstSql = trace.sql;
    const double firstFloor = shellMs(file, firstSql);
    line("first 100 rows", first, firstFloor, 0, 50);
    statements(QString(), firstSql);
    // The counts are kept while the archive does not change: recounted after
    // a change made through the window's connection, up to the reader's
    // answer.
    const double counts = measure([&] { main.db.exec(QStringLiteral("UPDATE Config SET Value=Value WHERE Name='DBVersion'")); },
                                  [&] {
                                      main.SubListTotalItems();
                                      waitUntil([&] { return !main.listCountsWaiting(); });
                                  });
    const QStringList countSql = trace.sql;
    line("  source-list counts, recounted", counts, shellMs(file, countSql), 0, 0);
    std::printf("%-34s %9.0f %%  of a reload after a change (first rows + counts)\n", "  counts' share",
                100.0 * counts / (first + counts));

    // The whole list, the slice timer driven by the event loop, to the list's
    // real end (the load ends by setting its offset back to 0). The longest
    // pass of the event loop while it loads is the longest the window waits
    // for a slice (the reload's first rows are the figure above).
    // The slice timer's ticks are timed apart: from the timer's event to the
    // end of its action.
    struct TickWatch : QObject
    {
        QElapsedTimer since;
        double longest = 0;
        bool eventFilter(QObject *, QEvent *e) override
        {
            if (e->type() == QEvent::Timer)
                since.start();
            return false;
        }
    } ticks;
    main.TimerUpdateSearch->installEventFilter(&ticks);
    QObject::connect(main.TimerUpdateSearch, &ModeTimer::Action, &ticks, [&ticks] {
        if (ticks.since.isValid())
            ticks.longest = std::max(ticks.longest, ticks.since.nsecsElapsed() / 1e6);
        ticks.since.invalidate();
    });
    QList<double> longestPass, longestTick;
    auto whole = [&] {
        main.SubReadItem();
        double longest = 0;
        ticks.longest = 0;
        QElapsedTimer pass;
        while (main.SearchOffset != 0) {
            pass.start();
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
            longest = std::max(longest, pass.nsecsElapsed() / 1e6);
        }
        longestPass << longest;
        longestTick << ticks.longest;
    };
    const double all = measure({}, whole);
    main.TimerUpdateSearch->removeEventFilter(&ticks);
    const QStringList wholeSql = trace.sql;
    std::sort(longestPass.begin(), longestPass.end());
    std::sort(longestTick.begin(), longestTick.end());
    std::printf("%-34s %9.1f ms   (median of the runs' longest; worst %.1f ms; goal <= 16 ms)   %s\n",
                "  longest slice tick", median(longestTick), longestTick.isEmpty() ? -1.0 : longestTick.last(),
                median(longestTick) <= 16 ? "ok" : "OVER");
    std::printf("%-34s %9.1f ms   (median of the runs' longest; worst %.1f ms)\n", "  longest event-loop pass",
                median(longestPass), longestPass.isEmpty() ? -1.0 : longestPass.last());
    const int listed = main.KtListItems->ListCount();
    QSet<QString> ids;
    for (int i = 0; i < listed; ++i)
        ids.insert(main.KtListItems->Cell(i, 20));
    line("whole list (timer-driven)", all, shellMs(file, wholeSql), 0, 1000);
    const double work = measure({}, [&] {
        main.SubReadItem();
        main.SubListWhole();
    });
    std::printf("%-34s %9.1f ms   (the ticks back to back, without the timer's waits)\n", "  of which work", work);
    const int listedWhole = main.KtListItems->ListCount();
    const long rssAfter = statusKb("VmRSS:");
    const QString expected = shellText(file, QStringLiteral("SELECT COUNT(*) FROM Item WHERE Not ToDel"));
    const bool listedOk = listed == expected.toInt() && ids.size() == listed && listedWhole == listed;
    wrong = wrong || !listedOk;
    std::printf("%-34s %9d rows, %d distinct, %d read back to back (expected %s)   %s\n", "  listed", listed,
                int(ids.size()), listedWhole, qPrintable(expected), listedOk ? "ok" : "WRONG");
    // The whole process against the program's memory goal at 100,000
    // documents (300 MB), and the list's own growth (its rows, amounts,
    // IDs and dates, over the window before loading) against the 100 MB
    // its row store is given.
    const bool rssOk = rssAfter / 1024 <= 300 && (rssAfter - rssBefore) / 1024 <= 100;
    std::printf("%-34s %9ld MB (goal 300 MB); the list's own %ld MB (goal 100 MB; window before loading %ld MB)   %s\n",
                "  RSS with the list loaded", rssAfter / 1024, (rssAfter - rssBefore) / 1024, rssBefore / 1024,
                rssOk ? "ok" : "OVER");

    // Currency totals against the shell's sums, to the cent.
    const QString sums = shellText(file, QStringLiteral("SELECT Currency, printf('%.2f', SUM(Amount)) FROM Item "
                                                        "WHERE Not ToDel AND Typ IN ('IN','RE') GROUP BY Currency"));
    QStringList ours;
    for (auto it = main.CurrencyTotal.cbegin(); it != main.CurrencyTotal.cend(); ++it)
        ours << it.key() + QLatin1Char('|') + QString::number(double(qRound64(it.value().units() / 100.0)) / 100.0, 'f', 2);
    const bool sumsOk = ours.join(QLatin1Char('\n')) == sums;
    wrong = wrong || !sumsOk;
    std::printf("%-34s %s   %s\n", "CurrencyTotal", qPrintable(ours.join(QStringLiteral(", "))),
                sumsOk ? "= shell SUM ok" : qPrintable(QStringLiteral("shell: ") + sums + QStringLiteral("   WRONG")));

    // Totals of every row selected.
    main.KtListItems->Items.SelectAll();
    const double selectAll = measure({}, [&] { main.KtListItems_Change(); });
    line("select-all totals", selectAll,
         shellMs(file, {QStringLiteral("SELECT Currency, SUM(Amount) FROM Item WHERE Not ToDel GROUP BY Currency")}),
         1.2, 0);
    main.KtListItems->Items.DeselectAll();

    // Searches: the first rows after typing (on the reader when the
    // extracted texts are searched too), then their number checked against
    // the shell's once the list has loaded.
    auto search = [&](const char *what, const QString &text) {
        const double ms = measure([&] { main.KtSearchField1->setText(QString()); }, [&] {
            main.KtSearchField1->setText(text);
            waitUntil([&] { return !main.listFirstRowsWaiting(); });
        });
        const QStringList stepSql = trace.sql;
        if (main.SearchAll) {
            // The first rows come from the list's reader thread: judged by
            // time, their ratio to a statement of half a millisecond shown
            // only. The search's rows, from the text set to the list whole,
            // against the shell's time for the same statements.
            line(what, ms, shellMs(file, stepSql), 0, 100);
            const double rows = measure([&] { main.KtSearchField1->setText(QString()); }, [&] {
                main.KtSearchField1->setText(text);
                waitUntil([&] { return !main.listFirstRowsWaiting() && main.SearchOffset == 0; });
            });
            line("  every row of the search", rows, shellMs(file, trace.sql), 1.5, 0);
        } else {
            line(what, ms, shellMs(file, stepSql), 1.2, 0);
        }
        statements(text, stepSql);
        const auto sql = ListQuery::idsStatement(ListQuery::fromSourceRows(main.ListDBRows->sourceRows(), text,
                                                                           main.SearchAll),
                                                 main.SubDefaultSort());
        const QString count = sql ? shellText(file, QStringLiteral("SELECT COUNT(*) FROM (")
                                                        + BenchProcess::forShell(sql->text, sql->values)
                                                        + QLatin1Char(')'))
                                  : QString();
        const bool ok = count.toInt() == main.KtListItems->ListCount() && main.KtListItems->ListCount() > 0;
        wrong = wrong || !ok;
        std::printf("%-34s %9d rows (shell %s)   %s\n", "  listed", main.KtListItems->ListCount(), qPrintable(count),
                    ok ? "ok" : "WRONG");
    };
    search("search \"facture\" first slice", QStringLiteral("facture"));
    search("search \"facture chf\" first slice", QStringLiteral("facture chf"));
    main.SearchAll = true;
    search("search \"facture\", extracted texts", QStringLiteral("facture"));
    if (wrong)
        std::printf("\nWRONG: a check failed\n");
    return wrong ? 1 : 0;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc > 1 && QByteArray(argv[1]) == "build") {
        QCoreApplication app(argc, argv);
        return build(app.arguments().value(2), app.arguments().value(3).toInt());
    }
    if (argc > 1 && QByteArray(argv[1]) == "run") {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        WebEngineStart::prepare({true, QStringLiteral(VELLUMRY_WEB_MODULE_FILE)});
        QApplication app(argc, argv);
        return runAll(app.arguments().value(2));
    }

    QCoreApplication app(argc, argv);
    return BenchProcess::buildThenRun(app.arguments(), QStringLiteral("bench-list"));
}
