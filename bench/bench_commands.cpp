// The commands on selected documents on a large archive (real page files
// and extracted texts), each on a fresh copy of the same prepared file.
//
// First the database work alone: deleting 5,000 trashed documents for good,
// emptying a trash of 10,000, trashing and recovering 20,000, moving 20,000
// to another book and giving them a category. Each figure is the median of
// three runs, compared with the sqlite3 shell running the same statements
// (IDs and values written in, one transaction per command) on a copy of
// the same file.
//
// Then what a user feels of each command in the shown window, set up as
// the program sets itself up (its working folders, and its web engine
// started with its PDF check answered once the list is at rest), the list of
// every document loaded and the documents selected, and of the save of a
// document edited on the entry page: opened by the program with its page
// drawn, its reference set, then Save; and on the user's own path, the
// first row of "all documents" (a PDF of 36 pages) clicked, Edit clicked,
// the reference typed half a second after the entry page shows, then Save
// clicked while the entry page's viewer still loads the PDF, or once it has
// drawn it (the event loop is probed every millisecond): when the window's event loop first turns
// after the command's start (it answers), the freeze (the longest stretch
// the window's thread spends away from its events until the list is back
// and every read behind is over), when the command's own run ended (its
// write, which runs aside on a large archive, and what follows it) and
// when the window is at rest. Next to it the floor: the same database work
// alone in a process of its own. Median and worst of five processes, with
// the load; the entry page's commands offscreen and, when there is a
// display, again on it (xcb). After each command the window is checked:
// the archive holds what it was to write, the list shows the documents of
// its node that a full read gives, and the node's count and the tag list
// are those a full read gives. A wrong result prints FAILED and the run exits with 1.
// Beside them, the frames the window drew from the command's start to at
// rest (median): on a display that composes every frame of the window
// whole, each costs a copy of the whole window. BENCH_COMMANDS_GAPS=<ms>
// prints each stretch longer than that away from the events with its frames
// and its monotonic clock, to cut a recording (perf --clockid=monotonic).
//
//   bench_commands [documents=100000] [folder]        runs everything
//   bench_commands <documents> <folder> <command>...  only these commands in the window
//   bench_commands core <scenario> <file>              (internal steps)
//   bench_commands window <command> <file>
//   bench_commands floor <command> <file>

#include "ArchiveFixture.h"
#include "BenchPdf.h"

#include "app/App.h"
#include "app/KtMsgDialog.h"
#include "app/WorkingFolders.h"
#include "commands/CommandsPart.h"
#include "commands/DocumentCommands.h"
#include "controls/ListBox.h"
#include "controls/MenuButton.h"
#include "controls/WindowControls.h"
#include "controls/SourceListModel.h"
#include "databases/DatabasesPart.h"
#include "filing/EntryFormPart.h"
#include "doclist/KtListBox.h"
#include "doclist/ListReader.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/ListPagePart.h"
#include "platform/AppFolders.h"
#include "platform/ModeTimer.h"
#include "platform/Database.h"
#include "sourcelist/SourceListPart.h"
#include "sourcelist/SourceNodes.h"
#include "store/SearchText.h"
#include "store/StoreUi.h"
#include "tags/TagStore.h"
#include "tags/TagText.h"
#include "tags/TagsPart.h"
#include "viewer/ViewerPart.h"
#include "viewer/WebView.h"
#include "viewer/WebEngineStart.h"
#include "mainwindow/ToolbarPart.h"

#include <QApplication>
#include <QBuffer>
#include <QLineEdit>
#include <QPainter>
#include <QPdfWriter>
#include <QStackedWidget>
#include <QTest>
#include <QDir>
#include <QEventLoop>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace {

constexpr int Runs = 3;
constexpr int WindowRuns = 5;   // processes, a whole copy of the archive each
constexpr double FreezeGoal = 100;   // ms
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

// The load averages of the machine.
QString loadText()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()).section(QLatin1Char(' '), 0, 2)
                                       : QStringLiteral("?");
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

// So many documents, at most a quarter of the archive, spread evenly over it.
QList<qint64> spread(int wanted, int documents)
{
    QList<qint64> ids;
    wanted = std::min(wanted, documents / 4);
    if (wanted <= 0)
        return ids;
    const double step = double(documents) / wanted;
    for (int i = 0; i < wanted; ++i)
        ids << 1 + qint64(i * step);
    return ids;
}

// The selected documents of a scenario.
QList<qint64> chosen(const QString &scenario, int documents)
{
    int wanted = 0;
    for (const Scenario &s : kScenarios)
        if (scenario == QLatin1String(s.name))
            wanted = s.wanted;
    return spread(wanted, documents);
}

QString idList(const QList<qint64> &ids)
{
    QStringList out;
    for (const qint64 id : ids)
        out << QString::number(id);
    return out.join(QLatin1Char(','));
}

// The trash holding exactly these documents.
bool prepareTrash(const QString &file, const QList<qint64> &trashed)
{
    Database db;
    if (!db.open(file) || !db.exec(QStringLiteral("UPDATE Item SET ToDel=0")))
        return false;
    return trashed.isEmpty() || db.exec(QStringLiteral("UPDATE Item SET ToDel=1 WHERE ID IN (%1)").arg(idList(trashed)));
}

// The trash as the scenario needs it: holding exactly the chosen documents
// (deleting and emptying), or empty.
bool prepare(const QString &file, const QString &scenario)
{
    const bool trashed = scenario == QLatin1String("delete") || scenario == QLatin1String("empty");
    return prepareTrash(file, trashed ? chosen(scenario, documentsIn(file)) : QList<qint64>());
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
    const QString array = QLatin1Char('[') + idList(ids) + QLatin1Char(']');
    if (scenario == QLatin1String("delete")) {
        const QString named =
            QStringLiteral("SELECT ID FROM Item WHERE ToDel AND ID IN (SELECT value FROM json_each('%1'))").arg(array);
        s += QStringLiteral("BEGIN;\nDELETE FROM DocIndex WHERE ItemID IN (%1);\n"
                            "DELETE FROM Scan WHERE ItemID IN (%1);\nDELETE FROM Item WHERE ID IN (%1);\nCOMMIT;\n")
                 .arg(named);
    } else if (scenario == QLatin1String("empty")) {
        s += QStringLiteral("BEGIN;\nDELETE FROM DocIndex WHERE ItemID IN (SELECT ID FROM Item WHERE ToDel);\n"
                            "DELETE FROM Scan WHERE ItemID IN (SELECT ID FROM Item WHERE ToDel);\n"
                            "DELETE FROM Item WHERE ToDel;\nCOMMIT;\n");
    } else if (scenario == QLatin1String("trash")) {
        for (const int mark : {1, 0})
            s += QStringLiteral("BEGIN;\nUPDATE Item SET ToDel=%1 WHERE ID IN (SELECT value FROM json_each('%2'));\n"
                                "COMMIT;\n")
                     .arg(mark)
                     .arg(array);
    } else {
        s += QStringLiteral("BEGIN;\nUPDATE Item SET Typ='WA', Warranty=CASE WHEN 1 THEN 1 WHEN IFNULL(CAST("
                            "WarrantyTime AS INTEGER), 0)=0 THEN 0 ELSE Warranty END "
                            "WHERE ID IN (SELECT value FROM json_each('%1'));\nCOMMIT;\n")
                 .arg(array);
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

// ---- each command in the window

// A command as the window runs it, and its database work alone.
struct WindowCommand
{
    const char *name;
    int selected;      // documents selected, spread over the archive
    bool inTrash;      // the selected documents lie in the trash (else it is empty)
    int answers;       // questions it asks (answered yes)
    std::function<void(MainWindow &)> run;
    std::function<bool(Database &, const QList<qint64> &)> work;
    // Whether the archive holds what the command was to write.
    std::function<bool(Database &, const QList<qint64> &)> written;
    // What the user did before the click, once the documents are selected;
    // it may name the documents it chose itself.
    std::function<void(MainWindow &, QList<qint64> &)> prepare = {};
    // The first row's document shows a PDF of many pages (a real
    // invoice's scan), as on the user's archive.
    bool firstRowPdf = false;
};

// The reference an edited document is saved with.
const QString EditedReference = QStringLiteral("R-2026-edited");

// Lets the window's loop run for ms.
void runFor(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// Lets the window's loop run until done holds, for at most two minutes.
bool runUntil(const std::function<bool()> &done)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < 120000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
}

// The viewer has drawn the document's page.
bool viewerDrawn(MainWindow &m)
{
    const WebView *web = m.viewer()->HTMLScan;
    return !web || (!web->isLoading() && !web->awaitingFirstPage());
}

// What a user does before saving an edit: in "all documents" a click on
// the first row, Edit, then, half a second after the entry page shows (its
// viewer still loading the page, for a quick user), the reference typed
// anew; with drawn, the viewer's page is on screen before Save. The
// document edited is the first row's.
void editFirstRow(MainWindow &m, QList<qint64> &ids, bool drawn)
{
    KtListBox *list = m.listPage()->KtListItems;
    QWidget *canvas = list->CanvasList;
    list->Items.DeselectAll();
    bool clicked = false;
    for (int y = 2; y < canvas->height() && !clicked; y += 2) {
        if (list->rowAt(canvas->width() / 3, y) == 0) {
            QTest::mouseClick(canvas, Qt::LeftButton, {}, QPoint(canvas->width() / 3, y + 4));
            clicked = true;
        }
    }
    if (!clicked || list->ListIndex() != 0)
        std::fprintf(stderr, "the first row was not clicked\n");
    ids = {list->Cell(0, ListRow::KeyColumn).toLongLong()};
    runFor(100);
    QTest::mouseClick(m.toolbar()->ButtonEdit, Qt::LeftButton);
    if (!runUntil([&] { return m.MainPage->currentIndex() != 0 && m.state.RecordEdit; }))
        std::fprintf(stderr, "the entry page did not show\n");
    runFor(500);
    QLineEdit *field = m.entryForm()->FieldReference;
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, EditedReference);
    if (drawn)
        runUntil([&] { return viewerDrawn(m); });
    std::fprintf(stderr, "Save clicked with the viewer %s\n", viewerDrawn(m) ? "drawn" : "still loading");
}

bool savedWell(Database &db, const QList<qint64> &ids)
{
    return db.scalar(QStringLiteral("SELECT Info FROM Item WHERE ID=?"), {ids.value(0)}).toString() == EditedReference;
}

bool writeEdit(Database &db, const QList<qint64> &ids)
{
    return db.execute(QStringLiteral("UPDATE Item SET Info=? WHERE ID=?"), {EditedReference, ids.value(0)});
}

// Puts the PDF as the only page of the first document of "all documents"
// (the lowest ID outside the trash).
bool firstRowGetsPdf(const QString &file)
{
    Database db;
    if (!db.open(file))
        return false;
    const QVariant id = db.scalar(QStringLiteral("SELECT MIN(ID) FROM Item WHERE NOT ToDel"));
    const QByteArray pdf = BenchPdf::manyPages(36);
    return db.execute(QStringLiteral("DELETE FROM Scan WHERE ItemID=?"), {id})
           && db.execute(QStringLiteral("INSERT INTO Scan (ItemID, Page, Preview, Image, Typ, FileName) VALUES "
                                        "(?,1,?,?,'application/pdf','Facture.pdf')"),
                         {id, ArchiveFixture::smallJpeg(), pdf});
}

// How many of the documents the condition holds for (bound array of IDs).
int countOf(Database &db, const QString &condition, const QList<qint64> &ids, const QVariantList &values = {})
{
    QStringList numbers;
    for (const qint64 id : ids)
        numbers << QString::number(id);
    QVariantList bound = values;
    bound << QLatin1Char('[') + numbers.join(QLatin1Char(',')) + QLatin1Char(']');
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM Item WHERE (%1) AND ID IN (SELECT value FROM json_each(?))")
                         .arg(condition),
                     bound)
        .toInt();
}

bool tagListHolds(Database &db, const QString &tag)
{
    return TagText::listHolds(TagStore::readTagList(db), tag);
}

const QList<WindowCommand> &windowCommands()
{
    namespace DC = DocumentCommands;
    static const QList<WindowCommand> commands{
        {"delete for good", 5000, true, 1, [](MainWindow &m) { m.commands()->SubConfirmDelFromTrash(); },
         [](Database &db, const QList<qint64> &ids) { return DC::deleteForGood(db, ids).committed; },
         [](Database &db, const QList<qint64> &ids) { return countOf(db, QStringLiteral("1"), ids) == 0; }},
        {"empty the trash", 10000, true, 1, [](MainWindow &m) { m.commands()->SubConfirmEmptyTrash(); },
         [](Database &db, const QList<qint64> &) { return DC::emptyTrash(db).committed; },
         [](Database &db, const QList<qint64> &) {
             return db.scalar(QStringLiteral("SELECT COUNT(*) FROM Item WHERE ToDel")).toInt() == 0;
         }},
        {"to the trash", 20000, false, 1, [](MainWindow &m) { m.commands()->SubConfirmDel(); },
         [](Database &db, const QList<qint64> &ids) { return DC::setTrashed(db, ids, true).committed; },
         [](Database &db, const QList<qint64> &ids) {
             return countOf(db, QStringLiteral("ToDel"), ids) == ids.size();
         }},
        {"out of the trash", 20000, true, 0, [](MainWindow &m) { m.commands()->SubRecoverTrash(); },
         [](Database &db, const QList<qint64> &ids) { return DC::setTrashed(db, ids, false).committed; },
         [](Database &db, const QList<qint64> &ids) {
             return countOf(db, QStringLiteral("NOT ToDel"), ids) == ids.size();
         }},
        {"to another book", 20000, false, 0, [](MainWindow &m) { m.commands()->SubUpdateTypeAll(QStringLiteral("WA")); },
         [](Database &db, const QList<qint64> &ids) { return DC::moveToBook(db, ids, QStringLiteral("WA")).committed; },
         [](Database &db, const QList<qint64> &ids) {
             return countOf(db, QStringLiteral("Typ='WA' AND Warranty"), ids) == ids.size();
         }},
        {"a category", 20000, false, 0, [](MainWindow &m) { m.commands()->SubUpdateCategory(QStringLiteral("Taxes")); },
         [](Database &db, const QList<qint64> &ids) {
             return DC::setCategory(db, ids, QStringLiteral("Taxes")).committed;
         },
         [](Database &db, const QList<qint64> &ids) {
             return countOf(db, QStringLiteral("Category='Taxes'"), ids) == ids.size();
         }},
        {"rename a tag", 0, false, 0,
         [](MainWindow &m) { m.tags()->SubDBTagRename(QStringLiteral("Travaux"), QStringLiteral("Travail")); },
         [](Database &db, const QList<qint64> &) {
             return TagStore::renameTag(db, QStringLiteral("Travaux"), QStringLiteral("Travail")).ok;
         },
         [](Database &db, const QList<qint64> &) {
             return !tagListHolds(db, QStringLiteral("Travail")) && tagListHolds(db, QStringLiteral("Travaux"));
         }},
        {"delete a tag", 0, false, 1, [](MainWindow &m) { m.tags()->SubDeleteTAG(QStringLiteral("Urgent")); },
         [](Database &db, const QList<qint64> &) { return TagStore::deleteTag(db, QStringLiteral("Urgent")).ok; },
         [](Database &db, const QList<qint64> &) { return !tagListHolds(db, QStringLiteral("Urgent")); }},
        {"apply tags (tag window)", 20000, false, 0,
         [](MainWindow &m) { m.tags()->SubUpdateTag(QStringLiteral("Famille</tags>2024")); },
         [](Database &db, const QList<qint64> &ids) {
             return TagStore::setTags(db, ids, QStringLiteral("Famille</tags>2024")).ok;
         },
         [](Database &db, const QList<qint64> &ids) {
             return countOf(db, QStringLiteral("Tags=?"), ids,
                            {TagText::normalise(QStringLiteral("Famille</tags>2024"))})
                    == ids.size();
         }},
        // One document opened on the entry page, its reference changed, then
        // Save clicked: the window goes back to the list, read again.
        {"save an edited document", 1, false, 0, [](MainWindow &m) { m.entryForm()->ButtonSave_Action(nullptr); },
         writeEdit, savedWell,
         [](MainWindow &m, QList<qint64> &ids) {
             m.entryForm()->SubRecordEdit(QString::number(ids.value(0)));
             m.entryForm()->FieldReference->setText(EditedReference);
             m.state.DataNotSaved.set(true);
             runUntil([&] { return viewerDrawn(m); });
         }},
        // The user's path: the first row clicked, Edit, the reference typed
        // half a second later, then Save clicked while the entry page's
        // viewer still loads its PDF, or once it has drawn it.
        {"save, viewer loading", 0, false, 0,
         [](MainWindow &m) { QTest::mouseClick(m.entryForm()->ButtonSave, Qt::LeftButton); }, writeEdit, savedWell,
         [](MainWindow &m, QList<qint64> &ids) { editFirstRow(m, ids, false); }, true},
        {"save, viewer drawn", 0, false, 0,
         [](MainWindow &m) { QTest::mouseClick(m.entryForm()->ButtonSave, Qt::LeftButton); }, writeEdit, savedWell,
         [](MainWindow &m, QList<qint64> &ids) { editFirstRow(m, ids, true); }, true},
    };
    return commands;
}

const WindowCommand *windowCommand(const QString &name)
{
    for (const WindowCommand &c : windowCommands())
        if (name == QLatin1String(c.name))
            return &c;
    return nullptr;
}

// The window at rest: the list read to its end, nothing waiting on its reader.
bool atRest(MainWindow &main)
{
    if (main.listPage()->TimerUpdateSearch->isActive())
        return false;
    for (int channel = 0; channel < ListReader::ChannelCount; ++channel)
        if (main.listPage()->listReadWaiting(channel))
            return false;
    return true;
}

struct Freeze
{
    double answer = -1;   // the command's start until the window's event loop turns again
    double worst = 0;     // the longest stretch away from events, until at rest
    double done = -1;     // the command's own run (its write, then what follows it)
    double rest = -1;     // the command's start to at rest
    int frames = 0;       // frames the window drew meanwhile
};

// Counts the frames a window draws: each is one update request the window
// takes, posted for an update() or sent at once for a repaint().
class FrameCounter : public QObject
{
public:
    explicit FrameCounter(QWidget *window) : m_window(window) { window->installEventFilter(this); }
    int frames = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_window && event->type() == QEvent::UpdateRequest)
            ++frames;
        return false;
    }

private:
    QWidget *m_window;
};

// Runs the command from the event loop, as a click would, and probes the
// loop every millisecond until the window is at rest.
Freeze freezeOf(MainWindow &main, const std::function<void()> &command)
{
    Freeze f;
    QElapsedTimer clock;
    double last = -1;
    // BENCH_COMMANDS_GAPS=<ms>: each stretch longer than that away from the
    // events, on standard error, with its monotonic clock (as perf's
    // --clockid=monotonic records it) to cut a recording to it.
    const double gapsOver = qEnvironmentVariableIsSet("BENCH_COMMANDS_GAPS")
                                ? qEnvironmentVariable("BENCH_COMMANDS_GAPS").toDouble()
                                : -1;
    qint64 started = 0;
    FrameCounter counter(&main);
    int framesBefore = 0;   // at the stretch's start
    QEventLoop loop;
    QTimer probe;
    probe.setTimerType(Qt::PreciseTimer);
    probe.setInterval(1);
    QObject::connect(&probe, &QTimer::timeout, &loop, [&]() {
        if (last < 0)
            return;
        const double now = clock.nsecsElapsed() / 1e6;
        if (f.answer < 0)
            f.answer = now;
        if (gapsOver >= 0 && now - last > gapsOver)
            std::fprintf(stderr, "gap %.1f ms from %.1f ms, %d frames (monotonic %.3f s to %.3f s)\n", now - last,
                         last, counter.frames - framesBefore, (started + last * 1e6) / 1e9,
                         (started + now * 1e6) / 1e9);
        framesBefore = counter.frames;
        f.worst = std::max(f.worst, now - last);
        last = now;
        // While the command runs (its write aside answers on the loop) the
        // window is not at rest, whatever it waits for.
        if (f.done >= 0 && atRest(main)) {
            f.rest = now;
            f.frames = counter.frames;
            loop.quit();
        }
    });
    QTimer::singleShot(0, &loop, [&]() {
        clock.start();
        counter.frames = 0;
        timespec ts{};
        clock_gettime(CLOCK_MONOTONIC, &ts);
        started = qint64(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
        last = 0;
        command();
        const double returned = clock.nsecsElapsed() / 1e6;
        // A command that never let the loop turn answered at its end.
        f.worst = std::max(f.worst, returned - last);
        if (f.answer < 0)
            f.answer = returned;
        last = returned;
        // Its own run ends with what follows its write: at once when that
        // ran in place, else once the write aside has answered.
        main.listPage()->afterWrites([&]() { f.done = clock.nsecsElapsed() / 1e6; });
    });
    probe.start();
    QTimer::singleShot(300000, &loop, &QEventLoop::quit);
    loop.exec();
    return f;
}

// What is wrong with the window and the archive once the command is at
// rest; empty when nothing is: the archive holds what the command wrote,
// the list shows exactly the documents of its node a full read gives, the
// node's count and the tag list are those a full read gives.
QString wrongResult(MainWindow &main, const WindowCommand &command, const QList<qint64> &ids)
{
    if (!command.written(main.db, ids))
        return QStringLiteral("the archive does not hold what the command wrote");
    const QModelIndex node = main.sourceList()->ListDB->currentIndex();
    if (!node.isValid())
        return QStringLiteral("no source-list row is selected");
    const SqlFilter condition = main.sourceList()->ListDBRows->row(node).condition();
    Statement read = main.db.prepare(QStringLiteral("SELECT ID FROM Item WHERE ") + condition.sql);
    read.bindAll(condition.values);
    QSet<QString> full;
    while (read.next())
        full.insert(QString::number(read.int64(0)));
    if (read.hasError())
        return QStringLiteral("the node's documents cannot be read: ") + main.db.errorMessage();
    QSet<QString> shown;
    KtListBox *list = main.listPage()->KtListItems;
    for (int r = 0; r < list->ListCount(); ++r)
        shown.insert(list->Cell(r, ListRow::KeyColumn));
    if (shown != full || list->ListCount() != full.size())
        return QStringLiteral("the list shows %1 rows, a full read %2 documents")
            .arg(list->ListCount())
            .arg(full.size());
    const QString count = main.sourceList()->ListDBRows->row(node).cells[SourceRow::NodeCount];
    if (!count.isEmpty() && count != QString::number(full.size()))
        return QStringLiteral("the node's count reads %1, a full read %2").arg(count).arg(full.size());
    if (main.tags()->Var_Tags != TagStore::readTagList(main.db))
        return QStringLiteral("the tag list is not the one a full read gives");
    return QString();
}

// Starts the web engine and runs the PDF check as the program does at its
// start once the list is at rest; true once the check's page has answered.
bool engineChecked(MainWindow &main)
{
    WebView *web = main.viewer()->HTMLScan;
    bool answered = false;
    const QMetaObject::Connection watch = QObject::connect(web, &WebView::StatusChanged, [&](const QString &status) {
        answered = answered || status.startsWith(QLatin1String("navigator.pdfViewerEnabled:"), Qt::CaseInsensitive);
    });
    main.viewer()->SubCheckAcrobatReader();
    QElapsedTimer waited;
    waited.start();
    auto checked = [&] {
        return answered && web->hasPage() && !web->isLoading()
               && web->loadedBase().fileName() == QLatin1String("getplugins.html");
    };
    while (!checked() && waited.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QObject::disconnect(watch);
    if (!checked())
        std::fprintf(stderr, "the web engine's start and PDF check never ended\n");
    return checked();
}

int window(const QString &name, const QString &file)
{
    const WindowCommand *command = windowCommand(name);
    if (!command)
        return 1;
    AppFolders::ensure();
    // The working folders as the program makes them at its start: leaving
    // a page parks the web view on a blank page written in Caches.
    const WorkingFolders folders = WorkingFolders::create();
    App::AppPath = folders.appPath;
    App::CachesPath = folders.cachesPath;
    if (App::CachesPath.isEmpty())
        return 1;
    KtMsgDialog::setUnattended(true);
    const std::unique_ptr<MainWindow> mainMade = MainWindow::make();
    MainWindow &main = *mainMade;
    main.databases()->setStoreUi(std::make_shared<StoreUi>());
    main.state.DefaultSort = -1;
    if (command->firstRowPdf && !firstRowGetsPdf(file))
        return 1;
    main.databases()->SubDBOpen(QFileInfo(file).fileName());
    if (!main.db.isOpen())
        return 1;
    main.setWindowState(Qt::WindowNoState);
    main.resize(1346, 900);
    main.show();
    // Whatever the open and the showing start ends first; then the list of
    // the command's node read to its end.
    QElapsedTimer settle;
    settle.start();
    auto settleDown = [&]() {
        while (!atRest(main) && settle.elapsed() < 120000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    };
    settleDown();
    // The node a user runs the command from: the trash, or all documents.
    const QString node = command->inTrash ? QString(SourceNodes::Trash) : QString(SourceNodes::AllData);
    bool found = false;
    for (const QModelIndex &i : main.sourceList()->ListDBRows->rowsInOrder()) {
        const bool chosen = !found && main.sourceList()->ListDBRows->row(i).cells[SourceRow::NodeKind] == node;
        main.sourceList()->ListDBRows->setCell(i, SourceRow::FilterMark, chosen ? QStringLiteral("1") : QString());
        if (chosen) {
            main.sourceList()->ListDB->setCurrentIndex(i);
            found = true;
        }
    }
    if (!found)
        return 1;
    main.listPage()->SubReadItem();
    main.listPage()->SubListWhole();
    settleDown();
    // As the program does once its list is at rest: the web engine starts
    // and its PDF check loads and answers, before the user acts.
    if (!engineChecked(main))
        return 1;
    const QList<qint64> ids = spread(command->selected, documentsIn(main.db.path()));
    KtListBox *list = main.listPage()->KtListItems;
    for (const qint64 id : ids)
        list->Selected(list->Items.RowOfKey(QString::number(id)), true);
    if (command->selected > 0 && list->SelCount() != ids.size()) {
        std::fprintf(stderr, "%d of %lld documents selected (%d listed)\n", list->SelCount(),
                     static_cast<long long>(ids.size()), list->ListCount());
        return 1;
    }
    QList<qint64> edited = ids;
    if (command->prepare)
        command->prepare(main, edited);
    KtMsgDialog::setUnattended(false);
    QStringList answers;
    for (int i = 0; i < command->answers; ++i)
        answers << QStringLiteral("yes");
    KtMsgDialog::queueAnswers(answers);
    const Freeze f = freezeOf(main, [&]() { command->run(main); });
    QString wrong = wrongResult(main, *command, edited);
    if (wrong.isEmpty() && command->prepare && main.MainPage->currentIndex() != 0)
        wrong = QStringLiteral("the window did not go back to the list");
    if (!wrong.isEmpty())
        std::fprintf(stderr, "%s: %s\n", command->name, qPrintable(wrong));
    const bool ok = KtMsgDialog::pendingAnswers() == 0 && f.rest >= 0 && wrong.isEmpty();
    std::printf("%.3f %.3f %.3f %.3f %d %d\n", f.answer, f.worst, f.done, f.rest, ok ? 1 : 0, f.frames);
    return ok ? 0 : 1;
}

int floorOf(const QString &name, const QString &file)
{
    const WindowCommand *command = windowCommand(name);
    Database db;
    if (!command || !db.open(file))
        return 1;
    QList<qint64> ids = spread(command->selected, documentsIn(file));
    // A command on the document the user opens: the first row's.
    if (command->selected == 0 && command->prepare)
        ids = {db.scalar(QStringLiteral("SELECT MIN(ID) FROM Item WHERE NOT ToDel")).toLongLong()};
    QElapsedTimer t;
    t.start();
    const bool ok = command->work(db, ids);
    std::printf("%.3f %d\n", t.nsecsElapsed() / 1e6, ok ? 1 : 0);
    return ok ? 0 : 1;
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

int runAll(int documents, QString folder, const QStringList &only)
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

    bool coreFailed = false;
    for (const Scenario &s : kScenarios) {
        if (!only.isEmpty())
            break;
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
        coreFailed = coreFailed || !ok;

    }

    // Each command in the window next to its floor.
    std::printf("\nwhat the window does (ms; median / worst of %d processes; load %s)\n", WindowRuns,
                qPrintable(loadText()));
    std::printf("%-30s %17s %17s %17s %17s %9s %7s %7s  %s\n", "command", "answers", "freeze", "write done", "at rest",
                "floor", "ratio", "frames", "goal");
    bool failed = coreFailed;
    for (const WindowCommand &c : windowCommands()) {
        const QString name = QString::fromLatin1(c.name);
        if (!only.isEmpty() && !only.contains(name))
            continue;
        const QList<qint64> trashed = c.inTrash ? spread(c.selected, documents) : QList<qint64>();
        if (!copy(base, prepared) || !prepareTrash(prepared, trashed))
            return 1;
        // The commands of the entry page also on the display (xcb, when
        // there is one): there each frame is also put on the screen, and
        // the web view's engine draws for it.
        QStringList platforms{QStringLiteral("offscreen")};
        if (c.prepare && !qEnvironmentVariableIsEmpty("DISPLAY"))
            platforms << QStringLiteral("xcb");
        for (const QString &platform : platforms) {
            QProcessEnvironment shown = env;
            shown.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
            QList<double> answer, worst, done, rest, floor, frames;
            bool ok = true;
            for (int run = 0; run < WindowRuns; ++run) {
                QDir(home).removeRecursively();
                const QString dbFolder = home + QStringLiteral("/data/TervoxSoftware/Vellumry/DB");
                QDir().mkpath(dbFolder);
                const QString file = dbFolder + QStringLiteral("/Bench.vellumrydb");
                copy(prepared, file);
                const QStringList r = runSelf({QStringLiteral("window"), name, file}, shown);
                answer << r.value(0).toDouble();
                worst << r.value(1).toDouble();
                done << r.value(2).toDouble();
                rest << r.value(3).toDouble();
                ok = ok && r.value(4) == QLatin1String("1");
                frames << r.value(5).toDouble();
                copy(prepared, work);
                const QStringList f = runSelf({QStringLiteral("floor"), name, work});
                floor << f.value(0).toDouble();
                ok = ok && f.value(1) == QLatin1String("1");
            }
            auto worstOf = [](const QList<double> &v) { return v.isEmpty() ? -1 : *std::max_element(v.begin(), v.end()); };
            const double fl = median(floor);
            failed = failed || !ok;
            const QString row = platform == QLatin1String("offscreen") ? name : name + QStringLiteral(" (") + platform + QLatin1Char(')');
            std::printf("%-30s %7.1f / %7.1f %7.1f / %7.1f %7.1f / %7.1f %7.1f / %7.1f %9.1f %7.2f %7.0f  %s\n",
                        qPrintable(row), median(answer), worstOf(answer), median(worst), worstOf(worst), median(done),
                        worstOf(done), median(rest), worstOf(rest), fl, fl > 0 ? median(done) / fl : 0.0, median(frames),
                        !ok ? "FAILED" : (worstOf(worst) <= FreezeGoal && worstOf(answer) <= FreezeGoal ? "ok" : "OVER"));
            std::fflush(stdout);
        }
    }
    // A command whose result was wrong fails the run.
    return failed ? 1 : 0;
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
    if (args.value(0) == QLatin1String("floor"))
        return floorOf(args.value(1), args.value(2));
    return runAll(args.value(0, QStringLiteral("100000")).toInt(), args.value(1), args.mid(2));
}
