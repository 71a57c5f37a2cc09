// Typing in the entry form on a large archive: a reference of one company,
// a company and a category, key by key, into the window's own fields
// (offscreen); then a company taken from the popup with Return, which fills
// the form from the company's latest documents (one company filed often
// and lately, one filed once, before every other document). For each key, what the window's thread does for it (the key
// itself, then the offer of the rows once they are read) and how long until
// the rows show, next to its floor: the same statement with the same values
// in `sqlite3 -readonly` on the same file (the median of five warm rounds,
// each timed alone). Five processes; per field,
// the median of their medians and the worst key of all. The rows shown after
// each key are compared with the statement's own answer on the window's
// connection: a difference prints WRONG and the benchmark exits with 1.
// Taking a company: the work of the Return key on the window's thread and
// the time until the form is filled, next to the fill's own statements
// run once on a warm connection; the fields filled are compared with them.
//
//   bench_typing [documents=100000] [folder]    runs everything
//   bench_typing build <file> <documents>       (internal steps)
//   bench_typing run <archive name> <home>

#include "BenchArchive.h"
#include "BenchProcess.h"

#include "app/KtMsgDialog.h"
#include "controls/KtSearchResult.h"
#include "controls/KtSwitch.h"
#include "controls/WindowControls.h"
#include "filing/EntryFormPart.h"
#include "doclist/ListReader.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/ListPagePart.h"
#include "platform/AppFolders.h"
#include "platform/Database.h"
#include "textindex/CompanyFill.h"
#include "textindex/TypingSuggestions.h"
#include "viewer/WebEngineStart.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <iterator>
#include <cstdio>
#include <functional>

namespace {

constexpr int Processes = 5;

struct Typing
{
    const char *field;   // the popup's field type
    const char *company; // the company field's text while typing
    const char *typed;   // typed key by key
};

// Texts of the generator's archive: a company holds about a 18th of the
// documents; its references hold their document's number.
const Typing Typings[] = {
    {"Reference", "Swisscom", "Rechnung 1"},
    {"Company", "", "Swissc"},
    {"Category", "", "Assur"},
};

// A company taken from the popup: typed, then its row taken with Return.
struct Taking
{
    const char *typed;
    const char *company;
};

// The second one is added to the generator's archive: filed once, before
// every other document, so the walk along the save date passes over all.
const Taking Takings[] = {
    {"Swissc", "Swisscom"},
    {"Atelier V", "Atelier Vieux-Port"},
};

TypingSuggestions::Query queryOf(const Typing &t, const QString &typed)
{
    const QString field = QString::fromLatin1(t.field);
    if (field == QLatin1String("Reference"))
        return TypingSuggestions::referencesQuery(QString::fromUtf8(t.company), typed);
    if (field == QLatin1String("Company"))
        return TypingSuggestions::companiesQuery(typed);
    return TypingSuggestions::categoriesQuery(typed);
}

using BenchProcess::loadAverage;

// A key pressed and the answer it asked of the list's reader on the
// channel: the work on the window's thread (the key, then the longest
// pass of the event loop while the answer is owed, which takes it), the
// time until it was taken (ms), and whether the reader was asked at all.
struct KeyTimes
{
    double window = 0;
    double answered = 0;
    bool behind = false;
};

KeyTimes timeKey(MainWindow &main, ListReader::Channel channel, const std::function<void()> &press)
{
    KeyTimes t;
    QElapsedTimer clock;
    clock.start();
    press();
    t.window = clock.nsecsElapsed() / 1e6;
    t.behind = main.listPage()->listReadWaiting(channel);
    double longest = 0;
    while (main.listPage()->listReadWaiting(channel)) {
        QElapsedTimer pass;
        pass.start();
        QCoreApplication::processEvents();
        longest = std::max(longest, pass.nsecsElapsed() / 1e6);
        QThread::usleep(100);
    }
    t.window += longest;
    t.answered = clock.nsecsElapsed() / 1e6;
    return t;
}

// One process: every typing, key by key. Prints per key
// "<field> <key> <window ms> <rows ms> <rows> <ok> <behind>".
int run(const QString &name)
{
    KtMsgDialog::setUnattended(true);
    const QString file = QDir(AppFolders::dbPath()).filePath(name);
    const std::unique_ptr<MainWindow> mainMade = MainWindow::make();
    MainWindow &main = *mainMade;
    main.resize(1346, 997);
    main.show();
    if (!main.db.open(file))
        return 1;
    main.MainPage->setCurrentIndex(2);
    KtSearchResult *popup = main.entryForm()->KtSearchResult1;
    // The archive's pages in the cache, as after the window's first reads.
    TypingSuggestions::run(main.db, TypingSuggestions::companiesQuery(QStringLiteral("x")));

    bool wrong = false;
    for (const Typing &t : Typings) {
        const QString field = QString::fromLatin1(t.field);
        QWidget *control = field == QLatin1String("Reference") ? static_cast<QWidget *>(main.entryForm()->FieldReference)
                           : field == QLatin1String("Company") ? static_cast<QWidget *>(main.entryForm()->FieldCompany)
                                                               : static_cast<QWidget *>(main.entryForm()->FieldCategory);
        QLineEdit *line = field == QLatin1String("Category") ? main.entryForm()->FieldCategory->lineEdit()
                                                             : static_cast<QLineEdit *>(control);
        // The form as the user left it, then the field clicked into.
        main.entryForm()->FieldCompany->setText(QString::fromUtf8(t.company));
        line->clear();
        main.activateWindow();
        control->setFocus(Qt::MouseFocusReason);
        const bool focused = QTest::qWaitFor([&] {
            const QWidget *focus = QApplication::focusWidget();
            return focus && (focus == control || control->isAncestorOf(focus));
        });
        while (main.listPage()->listReadWaiting(ListReader::Suggestions))
            QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        if (!focused || main.state.FieldType != field) {
            std::fprintf(stderr, "%s: the field did not take the focus\n", t.field);
            return 1;
        }
        popup->Hide();
        const QString word = QString::fromUtf8(t.typed);
        for (int k = 0; k < word.size(); ++k) {
            const KeyTimes times =
                timeKey(main, ListReader::Suggestions, [&] { QTest::keyClick(line, word.at(k).toLatin1()); });
            const double window = times.window, rowsMs = times.answered;
            const bool behind = times.behind;

            const QString typed = word.left(k + 1);
            const QStringList expected = TypingSuggestions::run(main.db, queryOf(t, typed));
            QStringList shown;
            for (int i = 0; i < popup->ListCount(); ++i)
                shown << popup->List(i);
            const bool hidden = expected.isEmpty()
                                || (expected.size() == 1
                                    && expected.first().compare(typed.trimmed(), Qt::CaseInsensitive) == 0);
            const bool ok = line->text() == typed
                            && (hidden ? popup->isHidden() : (!popup->isHidden() && shown == expected));
            wrong = wrong || !ok;
            if (!ok)
                std::fprintf(stderr, "%s \"%s\": %d rows shown%s, the statement gives %d; the field holds \"%s\"\n",
                             t.field, qPrintable(typed), int(shown.size()), popup->isHidden() ? " (hidden)" : "",
                             int(expected.size()), qPrintable(line->text() + QStringLiteral(" / ") + shown.mid(0, 8).join(QLatin1Char('|'))));
            std::printf("%s %d %.3f %.3f %d %d %d\n", t.field, k, window, rowsMs, int(expected.size()), ok ? 1 : 0,
                        behind ? 1 : 0);
        }
    }
    // Taking a company. Prints per company
    // "take <index> <window ms> <filled ms> <ok> <behind>".
    // Taking a company fills the form with the data analysis on.
    main.entryForm()->SwitchDataAnalysis->setValue(true);
    for (int i = 0; i < int(std::size(Takings)); ++i) {
        const Taking &t = Takings[i];
        const QString company = QString::fromUtf8(t.company);
        main.entryForm()->FieldReference->clear();
        main.entryForm()->FieldCategory->setText(QString());
        main.entryForm()->FieldCompany->clear();
        // A fresh form: nothing in it changed by hand yet (the category
        // typed above counts as such and would keep the fill away).
        main.state.DataManuelChanged = false;
        main.state.DataManuelTypedOnly = false;
        main.activateWindow();
        main.entryForm()->FieldCompany->setFocus(Qt::MouseFocusReason);
        QTest::keyClicks(main.entryForm()->FieldCompany, QString::fromUtf8(t.typed));
        const bool offered = QTest::qWaitFor([&] {
            return !main.listPage()->listReadWaiting(ListReader::Suggestions) && !popup->isHidden();
        });
        int row = -1;
        for (int r = 0; offered && r < popup->ListCount(); ++r)
            if (popup->List(r) == company)
                row = r;
        if (row < 0) {
            std::fprintf(stderr, "take \"%s\": not offered\n", t.company);
            return 1;
        }
        popup->setListIndex(row);
        const KeyTimes times =
            timeKey(main, ListReader::CompanyFill, [&] { QTest::keyClick(main.entryForm()->FieldCompany, Qt::Key_Return); });
        const double window = times.window, filledMs = times.answered;
        const bool behind = times.behind;
        const CompanyFill::Latest expected = CompanyFill::latest(main.db, company, QString());
        const QString category = expected.group ? expected.group->category : QString();
        const bool ok = main.entryForm()->FieldCompany->text() == company && main.entryForm()->FieldReference->text() == expected.reference
                        && main.entryForm()->FieldCategory->Text() == category;
        if (!ok)
            std::fprintf(stderr, "take \"%s\": reference \"%s\" category \"%s\", the statements give \"%s\" \"%s\"\n",
                         t.company, qPrintable(main.entryForm()->FieldReference->text()), qPrintable(main.entryForm()->FieldCategory->Text()),
                         qPrintable(expected.reference), qPrintable(category));
        wrong = wrong || !ok;
        std::printf("take %d %.3f %.3f %d %d\n", i, window, filledMs, ok ? 1 : 0, behind ? 1 : 0);
    }
    std::fflush(stdout);
    // The window closes as when the user quits, before it is destroyed.
    main.close();
    return wrong ? 1 : 0;
}

// The rare company of Takings: one document, saved before all others.
bool addRareCompany(const QString &file)
{
    Database db;
    return db.open(file)
           && db.execute(QStringLiteral("INSERT INTO Item (Typ, SaveDate, ItemDate, Name, Info, Category, ToDel) "
                                        "VALUES ('IN', (SELECT date(MIN(SaveDate), '-1 day') FROM Item), "
                                        "(SELECT MIN(ItemDate) FROM Item), ?, ?, ?, 0)"),
                         {QString::fromUtf8(Takings[1].company), QStringLiteral("Devis 12"), QStringLiteral("Maison")});
}

// The fill's statements for the company once on a warm connection: the
// median of five rounds, each timed alone.
double takeFloor(const QString &file, const QString &company)
{
    Database db;
    if (!db.open(file, Database::Mode::ReadOnly))
        return -1;
    CompanyFill::latest(db, company, QString());
    QList<double> rounds;
    for (int r = 0; r < 5; ++r) {
        QElapsedTimer t;
        t.start();
        CompanyFill::latest(db, company, QString());
        rounds << t.nsecsElapsed() / 1e6;
    }
    return BenchProcess::medianOf(rounds);
}

struct Key
{
    QList<double> window; // one per process
    QList<double> rows;
    int count = 0;
    bool behind = true;
};

int runAll(const QStringList &args)
{
    const int documents = args.size() > 1 ? args[1].toInt() : 100000;
    const QString base = args.size() > 2 ? args[2] : QDir::tempPath();
    QTemporaryDir tmp(base + QStringLiteral("/bench-typing-XXXXXX"));
    const QProcessEnvironment env = BenchProcess::homeEnvironment(tmp.path());
    const QString dbDir = tmp.path() + QStringLiteral("/data/TervoxSoftware/Vellumry/DB");
    QDir().mkpath(dbDir);
    const QString name = QStringLiteral("Bench.vellumrydb");
    const QString file = dbDir + QLatin1Char('/') + name;

    QProcess step;
    step.setProcessEnvironment(env);
    step.setProcessChannelMode(QProcess::ForwardedChannels);
    step.start(QCoreApplication::applicationFilePath(), {QStringLiteral("build"), file, QString::number(documents)});
    step.waitForFinished(-1);
    if (step.exitCode() != 0)
        return 1;

    bool wrong = false;
    // field -> keys -> figures of each process
    QMap<QString, QList<Key>> keys;
    QMap<int, Key> takes; // by company taken
    for (int p = 0; p < Processes; ++p) {
        QProcess one;
        one.setProcessEnvironment(env);
        one.setProcessChannelMode(QProcess::SeparateChannels);
        one.start(QCoreApplication::applicationFilePath(), {QStringLiteral("run"), name, tmp.path()});
        one.waitForFinished(-1);
        if (one.exitStatus() != QProcess::NormalExit || one.exitCode() != 0) {
            wrong = true;
            std::printf("process %d: exit %d   WRONG\n%s\n", p + 1, one.exitCode(),
                        one.readAllStandardError().right(600).constData());
        }
        for (const QByteArray &row : one.readAllStandardOutput().split('\n')) {
            const QList<QByteArray> c = row.trimmed().split(' ');
            if (c.size() == 6 && c[0] == "take") {
                Key &take = takes[c[1].toInt()];
                take.window << c[2].toDouble();
                take.rows << c[3].toDouble();
                take.behind = take.behind && c[5] == "1";
                if (c[4] != "1") {
                    wrong = true;
                    std::printf("take %s: the fields filled differ from the statements'   WRONG\n", c[1].constData());
                }
                continue;
            }
            if (c.size() != 7)
                continue;
            QList<Key> &list = keys[QString::fromLatin1(c[0])];
            const int k = c[1].toInt();
            while (list.size() <= k)
                list << Key();
            list[k].window << c[2].toDouble();
            list[k].rows << c[3].toDouble();
            list[k].count = c[4].toInt();
            list[k].behind = list[k].behind && c[6] == "1";
            if (c[5] != "1") {
                wrong = true;
                std::printf("%s key %d: the rows shown differ from the statement's   WRONG\n", c[0].constData(), k);
            }
        }
    }

    std::printf("%d documents, %d processes, load %s\n", documents, Processes, qPrintable(loadAverage()));
    std::printf("%-10s %-12s %6s | %-24s | %-24s | %9s %6s\n", "field", "typed", "rows", "window thread ms (median / worst)",
                "rows shown after ms", "floor ms", "ratio");
    for (const Typing &t : Typings) {
        const QList<Key> list = keys.value(QString::fromLatin1(t.field));
        const QString word = QString::fromUtf8(t.typed);
        if (list.size() != word.size()) {
            wrong = true;
            std::printf("%s: %d keys reported of %d   WRONG\n", t.field, int(list.size()), int(word.size()));
            continue;
        }
        QList<double> windowMedians, rowMedians;
        double windowWorst = 0, rowsWorst = 0;
        for (int k = 0; k < list.size(); ++k) {
            const Key &key = list[k];
            const double windowMedian = BenchProcess::medianOf(key.window);
            const double rowsMedian = BenchProcess::medianOf(key.rows);
            const double kw = *std::max_element(key.window.cbegin(), key.window.cend());
            const double kr = *std::max_element(key.rows.cbegin(), key.rows.cend());
            windowMedians << windowMedian;
            rowMedians << rowsMedian;
            windowWorst = std::max(windowWorst, kw);
            rowsWorst = std::max(rowsWorst, kr);
            // The floor: the key's statement once in the shell (median of
            // five warm rounds).
            const TypingSuggestions::Query q = queryOf(t, word.left(k + 1));
            const double floor =
                BenchProcess::medianOf(BenchProcess::shellRounds(file, {BenchProcess::forShell(q.sql, q.values)}, 5));
            if (floor < 0)
                wrong = true;
            std::printf("%-10s %-12s %6d | %9.2f / %9.2f %-5s | %9.2f / %9.2f     | %9.2f %6s%s\n", t.field,
                        qPrintable(QLatin1Char('"') + word.left(k + 1) + QLatin1Char('"')), key.count, windowMedian,
                        kw, kw <= 16 ? "" : "OVER", rowsMedian, kr, floor,
                        BenchProcess::ratioText(rowsMedian, floor).constData(),
                        key.behind ? "" : "  (read on the window's thread)");
        }
        std::printf("%-10s %-12s %6s | %9.2f / %9.2f %-5s | %9.2f / %9.2f     |  (all keys: median of medians / "
                    "worst)\n",
                    t.field, "all keys", "", BenchProcess::medianOf(windowMedians), windowWorst,
                    windowWorst <= 16 ? "ok" : "OVER", BenchProcess::medianOf(rowMedians), rowsWorst);
    }
    std::printf("\n%-22s | %-24s | %-24s | %9s %6s\n", "company taken", "window thread ms (median / worst)",
                "form filled after ms", "floor ms", "ratio");
    for (int i = 0; i < int(std::size(Takings)); ++i) {
        const Key take = takes.value(i);
        if (take.window.size() != Processes) {
            wrong = true;
            std::printf("%s: %d processes reported of %d   WRONG\n", Takings[i].company, int(take.window.size()),
                        Processes);
            continue;
        }
        const double windowMedian = BenchProcess::medianOf(take.window);
        const double filledMedian = BenchProcess::medianOf(take.rows);
        const double windowWorst = *std::max_element(take.window.cbegin(), take.window.cend());
        const double filledWorst = *std::max_element(take.rows.cbegin(), take.rows.cend());
        const double floor = takeFloor(file, QString::fromUtf8(Takings[i].company));
        if (floor < 0)
            wrong = true;
        std::printf("%-22s | %9.2f / %9.2f %-5s | %9.2f / %9.2f     | %9.2f %6s%s\n", Takings[i].company,
                    windowMedian, windowWorst, windowWorst <= 16 ? "ok" : "OVER", filledMedian, filledWorst, floor,
                    BenchProcess::ratioText(filledMedian, floor).constData(),
                    take.behind ? "" : "  (read on the window's thread)");
    }
    std::printf("floor of a company taken: the fill's statements once on a warm connection\n");
    std::printf("goal: a key's work on the window's thread <= 16 ms at 100,000 documents; load now %s\n",
                qPrintable(loadAverage()));
    return wrong ? 1 : 0;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc > 1 && QByteArray(argv[1]) == "build") {
        QCoreApplication app(argc, argv);
        const QString file = app.arguments().value(2);
        return BenchArchive::build(file, app.arguments().value(3).toInt()) && addRareCompany(file) ? 0 : 1;
    }
    if (argc > 1 && QByteArray(argv[1]) == "run") {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        WebEngineStart::prepare({true, QStringLiteral(VELLUMRY_WEB_MODULE_FILE)});
        QApplication app(argc, argv);
        return run(app.arguments().value(2));
    }
    QCoreApplication app(argc, argv);
    return runAll(app.arguments());
}
