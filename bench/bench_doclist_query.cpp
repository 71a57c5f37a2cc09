// The document list on a large archive, driven through the main window as
// the program drives it (offscreen): the first hundred rows of a reload, the
// whole list through the slice timer up to the list's real end (the reader's
// rows and counts included), the same after a write through the window's
// connection (as a save leaves it), a one- and a two-word search, a search
// of the extracted texts for a common word and for a word no text holds,
// that word typed on one letter more (no text read again, no statement of
// it may name the texts), the currency totals and the totals of a selection
// of every row. The rows listed, the totals and the searches' rows are
// checked against the shell's; a failed check prints WRONG and the
// benchmark exits with 1.
//
// The measuring part runs in at least five processes, one after the other,
// on one archive; each takes the median of its warm runs of a step. For
// each step the best, the median and the worst of the processes are
// printed. Goals of time and of ratio are judged on the median, freezes
// (the longest pass of the event loop) and memory on the worst.
//
// A step's floor is the user's work done once: one SELECT of the same rows
// in the same order (the list's row columns, its WHERE and its ORDER BY,
// LIMIT 100 for first rows) in `sqlite3 -readonly` on the same file, warm,
// timed to the microsecond (its CPU time, see BenchProcess::shellRounds),
// the faster of the ORDER BY as written and with its first key kept off an
// index. Each process times its floors in the same run as its steps, so the
// ratio holds under a load that lengthens both. A ratio goal whose floor
// cannot be measured prints n/m and WRONG. Memory: the whole process with
// the list loaded against 300 MB, and the list's own growth against 100 MB.
//
//   bench_doclist_query [documents=100000] [folder] [processes=5]
//   bench_doclist_query build <file> <documents>       (internal steps)
//   bench_doclist_query run <name>

#include "ArchiveFixture.h"
#include "BenchProcess.h"

#include "app/KtMsgDialog.h"
#include "commands/CommandsPart.h"
#include "controls/KtSearchField.h"
#include "controls/SourceListModel.h"
#include "databases/DatabasesPart.h"
#include "doclist/FreeBehind.h"
#include "doclist/KtListBox.h"
#include "doclist/ListLoader.h"
#include "doclist/ListQuery.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/ListPagePart.h"
#include "platform/AppFolders.h"
#include "platform/Database.h"
#include "platform/ModeTimer.h"
#include "sourcelist/SourceListPart.h"
#include "store/SearchText.h"
#include "store/StoreSchema.h"
#include "store/StoreUi.h"
#include "viewer/WebEngineStart.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcessEnvironment>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <malloc.h>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int Runs = 3;   // warm runs of a step in one process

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
// microsecond (BenchProcess::shellRounds): the script runs Runs + 1 times in
// one session; the median of the last Runs. -1 when the shell cannot run them.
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
    // The list's indexes are made here, as a used archive holds them: else
    // the first measuring process would build them behind its window while
    // it is timed, and the shell's floors would meet the build's lock.
    if (!StoreSchema::ensureListIndexes(db))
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

// The floor of a list's rows: one SELECT of the rows of the selection in the
// list's order (the first limit of them when limit > 0), the row columns
// only, the faster of the order as written and kept off an index.
double rowsFloor(const QString &file, const ListQuery::Selection &selection, const QString &order, int limit)
{
    const auto rows = ListQuery::rowsStatement(selection, order);
    if (!rows)
        return -1;
    QString sql = BenchProcess::forShell(rows->text, rows->values);
    // The row columns alone: the lengths the program reads with them are
    // left to it.
    static const QRegularExpression lengths(QStringLiteral(", LENGTH\\(Name\\).*? FROM Item WHERE "));
    sql.replace(lengths, QStringLiteral(" FROM Item WHERE "));
    if (limit > 0)
        sql += QStringLiteral(" LIMIT ") + QString::number(limit);
    QString plain = sql;
    plain.replace(QStringLiteral(" order by +"), QStringLiteral(" order by "));
    double best = -1;
    for (const QString &form : plain == sql ? QStringList{sql} : QStringList{sql, plain}) {
        const double ms = shellMs(file, {form});
        if (ms > 0 && (best < 0 || ms < best))
            best = ms;
    }
    return best;
}

// One figure of this process: "fig <key> <ms> <floor ms>" (-1: none).
void figure(const char *key, double ms, double floor = -1)
{
    std::printf("fig %s %.3f %.3f\n", key, ms, floor);
    std::fflush(stdout);
}

// A check of this process: "check <text>", ending in ok or WRONG.
void check(const QString &text, bool ok, bool *wrong)
{
    std::printf("check %s   %s\n", qPrintable(text), ok ? "ok" : "WRONG");
    std::fflush(stdout);
    *wrong = *wrong || !ok;
}

int runAll(const QString &name)
{
    AppFolders::ensure();
    KtMsgDialog::setUnattended(true);  // a failure is told on the way, never waited for
    const QString file = QDir(AppFolders::dbPath()).filePath(name);
    const std::unique_ptr<MainWindow> mainMade = MainWindow::make();
    MainWindow &main = *mainMade;
    main.databases()->setStoreUi(std::make_shared<StoreUi>());
    main.state.DefaultSort = 1;
    main.state.InverseSortDirection = true;
    main.state.DefaultCurrency = QStringLiteral("CHF");
    main.sourceList()->Var_Total = {{"IN", true}, {"RE", true}, {"WA", false}, {"DO", false}, {"US", false}};
    main.databases()->SubDBOpen(name);
    if (!main.db.isOpen())
        return 1;
    for (const SourceRow &r : sourceRows())
        main.sourceList()->ListDBRows->appendRow(r);

    Statements trace;
    bool recording = false;
    main.listPage()->setListTrace([&](const QString &sql, const QVariantList &values) {
        if (recording)
            trace.sql << BenchProcess::forShell(sql, values);
    });
    QElapsedTimer t;
    const long rssBefore = statusKb("VmRSS:");
    bool wrong = false;

    // Until the list has loaded to its end and the reader has brought
    // every count: the list's real end, not a pause of the slice timer
    // while the reader reads.
    auto settle = [&] {
        QElapsedTimer limit;
        limit.start();
        while ((main.listPage()->SearchOffset != 0 || main.listPage()->listCountsWaiting() || main.listPage()->listFirstRowsWaiting())
               && limit.elapsed() < 600000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (main.listPage()->SearchOffset != 0 || main.listPage()->listCountsWaiting() || main.listPage()->listFirstRowsWaiting())
            check(QStringLiteral("the list never came to its end"), false, &wrong);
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
    // Runs the event loop until the condition holds (the reader answers).
    auto waitUntil = [&](const std::function<bool()> &done) {
        while (!done())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    };
    auto selectionOf = [&](const QString &searchText) {
        return ListQuery::fromSourceRows(main.sourceList()->ListDBRows->sourceRows(), searchText, main.state.SearchAll);
    };
    auto order = [&] { return ListQuery::orderBy(main.listPage()->UserItemsSort, main.state.DefaultSort, main.state.InverseSortDirection); };

    // The first-rows statements of a step (its trace) as the window's
    // loader runs them on its connection, their rows read, against one
    // SELECT of the same rows.
    auto statements = [&](const char *key, const QString &searchText, const QStringList &stepSql, double floor) {
        const ListQuery::Selection selection = selectionOf(searchText);
        const auto whole = ListQuery::firstRowsStatement(selection, order(), 100);
        const auto walk = ListQuery::firstRowsByIndex(selection, order(), 100, 4000);
        const auto complete = ListQuery::firstRowsByIndexComplete(order(), 4000);
        QList<double> ms;
        QStringList ran;
        // The former list's rows are freed on the pool after a reload;
        // the statements are timed once that is done, alone as in the shell.
        freesDone(60000);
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
        check(QStringLiteral("%1: the loader ran the step's statements").arg(QLatin1String(key)),
              ran == stepSql.filter(QStringLiteral(" LIMIT ")), &wrong);
        figure(key, median(ms), floor);
    };

    // First hundred rows of a reload (the rows and their lengths; the counts
    // and the rest come from the reader later): the step (a whole list
    // cleared, the statements, the rows made and shown, the status line),
    // then its statements alone as the window's loader runs them.
    const double firstFloor = rowsFloor(file, selectionOf(QString()), order(), 100);
    const double first = measure({}, [&] { main.listPage()->SubReadItem(); });
    figure("first_rows", first, firstFloor);
    statements("first_rows_statements", QString(), trace.sql, firstFloor);
    // The counts are kept while the archive does not change: recounted after
    // a change made through the window's connection, up to the reader's
    // answer. Their floor: the counting statement the window ran.
    const double counts = measure([&] { main.db.exec(QStringLiteral("UPDATE Config SET Value=Value WHERE Name='DBVersion'")); },
                                  [&] {
                                      main.listPage()->SubListTotalItems();
                                      waitUntil([&] { return !main.listPage()->listCountsWaiting(); });
                                  });
    figure("counts_recounted", counts, shellMs(file, trace.sql));

    // The whole list, the slice timer driven by the event loop, to the list's
    // real end (the load ends by setting its offset back to 0). The longest
    // pass of the event loop while it loads is the longest the window waits
    // for a slice (the reload's first rows are the figure above). The slice
    // timer's ticks are timed apart: from the timer's event to the end of
    // its action.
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
    main.listPage()->TimerUpdateSearch->installEventFilter(&ticks);
    QObject::connect(main.listPage()->TimerUpdateSearch, &ModeTimer::Action, &ticks, [&ticks] {
        if (ticks.since.isValid())
            ticks.longest = std::max(ticks.longest, ticks.since.nsecsElapsed() / 1e6);
        ticks.since.invalidate();
    });
    QList<double> longestPass, longestTick;
    auto toEnd = [&] {
        double longest = 0;
        ticks.longest = 0;
        QElapsedTimer pass;
        while (main.listPage()->SearchOffset != 0) {
            pass.start();
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
            longest = std::max(longest, pass.nsecsElapsed() / 1e6);
        }
        longestPass << longest;
        longestTick << ticks.longest;
    };
    const double wholeFloor = rowsFloor(file, selectionOf(QString()), order(), 0);
    const double all = measure({}, [&] {
        main.listPage()->SubReadItem();
        toEnd();
    });
    figure("whole_list", all, wholeFloor);
    const int listed = main.listPage()->KtListItems->ListCount();
    QSet<QString> ids;
    for (int i = 0; i < listed; ++i)
        ids.insert(main.listPage()->KtListItems->Cell(i, 20));
    const double work = measure({}, [&] {
        main.listPage()->SubReadItem();
        main.listPage()->SubListWhole();
    });
    figure("whole_list_at_once", work, wholeFloor);
    const int listedWhole = main.listPage()->KtListItems->ListCount();

    // After a write through the window's connection (a document's values
    // changed, as a save leaves them): the first rows back, then the whole
    // list, next to the same floors.
    int edits = 0;
    auto write = [&] {
        main.db.execute(QStringLiteral("UPDATE Item SET Info=? WHERE ID=(SELECT MAX(ID) FROM Item)"),
                        {QStringLiteral("edited %1").arg(++edits)});
    };
    const double afterFirst = measure(write, [&] { main.listPage()->SubReadItem(); });
    figure("after_write_first_rows", afterFirst, firstFloor);
    const double afterAll = measure(write, [&] {
        main.listPage()->SubReadItem();
        toEnd();
    });
    figure("after_write_whole_list", afterAll, wholeFloor);
    main.listPage()->TimerUpdateSearch->removeEventFilter(&ticks);
    figure("longest_slice_tick",
           longestTick.isEmpty() ? -1 : *std::max_element(longestTick.begin(), longestTick.end()));
    figure("longest_event_loop_pass",
           longestPass.isEmpty() ? -1 : *std::max_element(longestPass.begin(), longestPass.end()));

    // The list at rest, as a user sees it: half a second after a long list
    // has loaded, the program gives back the memory its reading threads
    // freed (on the pool).
    // The longest pass of the event loop meanwhile is the longest the
    // window stops while that runs.
    // The memory given back at rest, as the process's resident size shows
    // it: from the list whole to the list at rest.
    const long rssWhole = statusKb("VmRSS:");
    QElapsedTimer atRest;
    atRest.start();
    double restLongest = 0;
    while (atRest.elapsed() < 1000) {
        QElapsedTimer pass;
        pass.start();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        restLongest = std::max(restLongest, pass.nsecsElapsed() / 1e6);
    }
    freesDone(60000);
    figure("longest_pass_at_rest", restLongest);
    const long rssAfter = statusKb("VmRSS:");
    const QString expected = shellText(file, QStringLiteral("SELECT COUNT(*) FROM Item WHERE Not ToDel"));
    check(QStringLiteral("whole list: %1 rows, %2 distinct, %3 listed at once (shell %4)")
              .arg(listed)
              .arg(ids.size())
              .arg(listedWhole)
              .arg(expected),
          listed == expected.toInt() && ids.size() == listed && listedWhole == listed, &wrong);
    // The whole process against the program's memory goal at 100,000
    // documents (300 MB), and the list's own growth (its rows, amounts,
    // IDs and dates, over the window before loading) against the 100 MB
    // its row store is given.
    figure("rss_with_list_mb", rssAfter / 1024.0);
    figure("list_own_mb", (rssAfter - rssBefore) / 1024.0);
    figure("peak_mb", statusKb("VmHWM:") / 1024.0);
    figure("given_back_at_rest_mb", (rssWhole - rssAfter) / 1024.0);
    // What a further trim at rest would still give back: what the program's
    // own left behind.
    malloc_trim(0);
    figure("further_trim_at_rest_mb", (rssAfter - statusKb("VmRSS:")) / 1024.0);

    // Currency totals against the shell's sums, to the cent.
    const QString sums = shellText(file, QStringLiteral("SELECT Currency, printf('%.2f', SUM(Amount)) FROM Item "
                                                        "WHERE Not ToDel AND Typ IN ('IN','RE') GROUP BY Currency"));
    QStringList ours;
    for (auto it = main.listPage()->CurrencyTotal.cbegin(); it != main.listPage()->CurrencyTotal.cend(); ++it)
        ours << it.key() + QLatin1Char('|') + QString::number(double(qRound64(it.value().units() / 100.0)) / 100.0, 'f', 2);
    check(QStringLiteral("CurrencyTotal %1 = shell SUM %2")
              .arg(ours.join(QStringLiteral(", ")), QString(sums).replace(QLatin1Char('\n'), QStringLiteral(", "))),
          ours.join(QLatin1Char('\n')) == sums, &wrong);

    // Totals of every row selected.
    main.listPage()->KtListItems->Items.SelectAll();
    const double selectAll = measure({}, [&] { main.commands()->KtListItems_Change(); });
    figure("select_all_totals", selectAll,
           shellMs(file, {QStringLiteral("SELECT Currency, SUM(Amount) FROM Item WHERE Not ToDel GROUP BY Currency")}));
    main.listPage()->KtListItems->Items.DeselectAll();

    // Searches: the first rows after typing (on the reader when the
    // extracted texts are searched too), then their number checked against
    // the shell's once the list has loaded.
    // A word no text holds is another at each run (the same letters and one
    // more pair): the program keeps in mind a word that found nothing, and
    // a word that holds it needs no read; none of these holds another.
    int absent = 0;
    auto absentWord = [&absent](const QString &word) {
        const int n = absent++;
        return word + QChar(u'a' + (n / 26) % 26) + QChar(u'a' + n % 26);
    };
    auto search = [&](const char *key, const QString &text, bool none = false) {
        const double firstRows = rowsFloor(file, selectionOf(text), order(), 100);
        const double ms = measure([&] { main.listPage()->KtSearchField1->setText(QString()); }, [&] {
            main.listPage()->KtSearchField1->setText(none ? absentWord(text) : text);
            waitUntil([&] { return !main.listPage()->listFirstRowsWaiting(); });
        });
        const QStringList stepSql = trace.sql;
        figure(key, ms, firstRows);
        if (main.state.SearchAll) {
            // Every row of the search, from the text set to the list whole.
            const double rows = measure([&] { main.listPage()->KtSearchField1->setText(QString()); }, [&] {
                main.listPage()->KtSearchField1->setText(none ? absentWord(text) : text);
                waitUntil([&] { return !main.listPage()->listFirstRowsWaiting() && main.listPage()->SearchOffset == 0; });
            });
            figure((QByteArray(key) + "_rows").constData(), rows, rowsFloor(file, selectionOf(text), order(), 0));
        } else {
            statements((QByteArray(key) + "_statements").constData(), text, stepSql, firstRows);
        }
        const auto sql = ListQuery::idsStatement(selectionOf(text), main.listPage()->SubDefaultSort());
        const QString count = sql ? shellText(file, QStringLiteral("SELECT COUNT(*) FROM (")
                                                        + BenchProcess::forShell(sql->text, sql->values)
                                                        + QLatin1Char(')'))
                                  : QString();
        check(QStringLiteral("%1: %2 rows listed (shell %3)")
                  .arg(QLatin1String(key))
                  .arg(main.listPage()->KtListItems->ListCount())
                  .arg(count),
              count.toInt() == main.listPage()->KtListItems->ListCount()
                  && (none ? count == QLatin1String("0") : main.listPage()->KtListItems->ListCount() > 0),
              &wrong);
    };
    search("search_facture", QStringLiteral("facture"));
    search("search_facture_chf", QStringLiteral("facture chf"));
    main.state.SearchAll = true;
    search("search_all_facture", QStringLiteral("facture"));
    // A word no document and no text holds: every text is read for it once.
    search("search_all_absent", QStringLiteral("qxzvbwk"), true);
    // The same word typed on one letter more, a moment after its beginning
    // found nothing (the list at rest): no text is read again.
    QString typedOn;
    const double typed = measure(
        [&] {
            main.listPage()->KtSearchField1->setText(QString());
            waitUntil([&] { return main.listPage()->SearchOffset == 0; });
            typedOn = absentWord(QStringLiteral("qxzvbwk"));
            main.listPage()->KtSearchField1->setText(typedOn);
            waitUntil([&] {
                return !main.listPage()->listFirstRowsWaiting() && main.listPage()->SearchOffset == 0
                       && !main.listPage()->listCountsWaiting();
            });
        },
        [&] {
            main.listPage()->KtSearchField1->setText(typedOn + QLatin1Char('s'));
            waitUntil([&] { return !main.listPage()->listFirstRowsWaiting() && main.listPage()->SearchOffset == 0; });
        });
    figure("search_all_absent_typed_on", typed);
    check(QStringLiteral("search all typed on after nothing found: %1 rows, %2 statements read the texts")
              .arg(main.listPage()->KtListItems->ListCount())
              .arg(trace.sql.filter(QStringLiteral("DocIndex")).size()),
          main.listPage()->KtListItems->ListCount() == 0 && trace.sql.filter(QStringLiteral("DocIndex")).isEmpty(),
          &wrong);
    return wrong ? 1 : 0;
}

// ---- the driver

// A goal of a step: its figure's median against ms and its floor's ratio,
// or its worst against worst.
struct Goal
{
    const char *key;
    double ms = 0;       // the median at most this (0: none)
    double ratio = 0;    // the median's ratio to its floor at most this (0: none)
    double worst = 0;    // the worst at most this (0: none)
    const char *what = "";
};

using BenchProcess::loadAverage;

int drive(const QStringList &args)
{
    const int processes = std::max(5, args.size() > 3 ? args[3].toInt() : 5);
    const BenchProcess::BuiltArchive archive = BenchProcess::buildArchive(args, QStringLiteral("bench-list"));
    if (!archive.ok)
        return 1;
    QProcess step;
    step.setProcessEnvironment(archive.env);
    step.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    std::printf("machine load (1, 5, 15 min) before: %s; %d cores\n", qPrintable(loadAverage()),
                QThread::idealThreadCount());
    std::fflush(stdout);

    QStringList order;
    QMap<QString, QList<double>> ms, floors, ratios;
    QStringList checks;
    int failed = 0;
    // The load each process met: a goal of time missed at a busy moment
    // shows beside it.
    QStringList loads;
    for (int run = 0; run < processes; ++run) {
        loads << loadAverage().section(QLatin1Char(' '), 0, 0);
        step.start(QCoreApplication::applicationFilePath(), {QStringLiteral("run"), archive.name});
        step.waitForFinished(-1);
        const QList<QByteArray> lines = step.readAllStandardOutput().split('\n');
        if (step.exitStatus() != QProcess::NormalExit || step.exitCode() != 0) {
            std::printf("process %d failed\n", run + 1);
            ++failed;
        }
        for (const QByteArray &line : lines) {
            if (line.startsWith("check ")) {
                // Every check of the first process; later ones when they fail.
                if (run == 0 || line.endsWith("WRONG"))
                    checks << QString::fromUtf8(line.mid(6));
                continue;
            }
            const QList<QByteArray> f = line.trimmed().split(' ');
            if (f.size() != 4 || f[0] != "fig")
                continue;
            const QString key = QString::fromLatin1(f[1]);
            if (!order.contains(key))
                order << key;
            const double v = f[2].toDouble(), floor = f[3].toDouble();
            if (v >= 0)
                ms[key] << v;
            if (floor > 0)
                floors[key] << floor;
            if (v >= 0 && floor > 0)
                ratios[key] << v / floor;
        }
    }
    auto best = [](const QList<double> &v) { return BenchProcess::leastOf(v); };
    auto median = [](const QList<double> &v) { return BenchProcess::medianOf(v); };
    auto worst = [](const QList<double> &v) { return BenchProcess::mostOf(v); };

    std::printf("\n%d processes, each the median of %d warm runs of a step: best / median / worst of the processes\n"
                "(the ratio of each process to its own floor; ms, or MB where the step says so)\n"
                "machine load (1 min) as each process started: %s on %d cores\n\n",
                processes, Runs, qPrintable(loads.join(QStringLiteral(", "))), QThread::idealThreadCount());
    std::printf("%-30s %28s %28s %22s\n", "step", "program", "floor (one SELECT)", "ratio");
    for (const QString &key : order) {
        std::printf("%-30s", qPrintable(key));
        for (const auto *m : {&ms, &floors}) {
            const QList<double> &v = m->value(key);
            if (v.isEmpty())
                std::printf(" %28s", "-");
            else
                std::printf(" %8.1f /%8.1f /%8.1f", best(v), median(v), worst(v));
        }
        const QList<double> &r = ratios.value(key);
        if (r.isEmpty())
            std::printf(" %22s\n", "-");
        else
            std::printf("  %5.2f / %5.2f / %5.2f\n", best(r), median(r), worst(r));
    }
    std::printf("\n");
    for (const QString &c : std::as_const(checks))
        std::printf("%s\n", qPrintable(c));
    std::printf("\n");

    const QList<Goal> goals = {
        {"first_rows", 50, 0, 0, "first 100 rows of a reload (goal 50 ms)"},
        {"first_rows_statements", 0, 1.5, 0, "  their statements (goal 1.5x one SELECT)"},
        {"whole_list", 0, 1.5, 0, "whole list (goal 1.5x one SELECT)"},
        {"after_write_first_rows", 100, 0, 0, "after a write: first rows (goal 100 ms)"},
        {"after_write_whole_list", 0, 1.5, 0, "after a write: whole list (goal 1.5x)"},
        {"longest_slice_tick", 16, 0, 0, "longest slice tick (goal 16 ms)"},
        {"longest_event_loop_pass", 0, 0, 100, "longest event-loop pass, worst (goal 100 ms)"},
        {"select_all_totals", 0, 1.2, 0, "select-all totals (goal 1.2x)"},
        {"search_facture", 0, 1.2, 0, "search \"facture\" first rows (goal 1.2x)"},
        {"search_facture_chf", 0, 1.2, 0, "search \"facture chf\" first rows (goal 1.2x)"},
        {"search_all_facture", 100, 0, 0, "search all \"facture\" first rows (goal 100 ms)"},
        {"search_all_facture_rows", 0, 1.5, 0, "search all \"facture\" every row (goal 1.5x)"},
        {"search_all_absent_rows", 0, 1.5, 0, "search all of a word in no text, its answer (goal 1.5x)"},
        {"search_all_absent_typed_on", 16, 0, 0, "  that word typed on: no text read (goal 16 ms)"},
        {"longest_pass_at_rest", 0, 0, 100, "longest event-loop pass at rest, worst (goal 100 ms)"},
        {"rss_with_list_mb", 0, 0, 300, "RSS with the list loaded, worst (goal 300 MB)"},
        {"list_own_mb", 0, 0, 100, "the list's own memory, worst (goal 100 MB)"},
    };
    bool wrong = failed > 0;
    for (const Goal &g : goals) {
        const QString key = QString::fromLatin1(g.key);
        const double m = median(ms.value(key));
        const double f = median(floors.value(key));
        const double r = median(ratios.value(key));
        const double w = worst(ms.value(key));
        const bool measurable = m >= 0 && (g.ratio <= 0 || r > 0);
        const bool ok = measurable && (g.ms <= 0 || m <= g.ms) && (g.ratio <= 0 || r <= g.ratio)
                        && (g.worst <= 0 || w <= g.worst);
        wrong = wrong || !measurable;
        // Each figure beside its floor from the same processes.
        std::printf("%-50s median %9.1f, floor %8s, ratio %5s, worst %9.1f   %s\n", g.what, m,
                    f > 0 ? QByteArray::number(f, 'f', 2).constData() : "-",
                    r > 0 ? QByteArray::number(r, 'f', 2).constData() : " n/m", w,
                    !measurable ? "WRONG" : ok ? "ok" : "OVER");
    }
    for (const QString &c : std::as_const(checks))
        wrong = wrong || c.endsWith(QLatin1String("WRONG"));
    if (failed > 0)
        std::printf("%d of %d processes failed: WRONG\n", failed, processes);
    std::printf("machine load (1, 5, 15 min) after: %s; %d cores\n", qPrintable(loadAverage()),
                QThread::idealThreadCount());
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
    return drive(app.arguments());
}
