#include "app/App.h"
#include "app/FontConfigStart.h"
#include "app/KtMsgDialog.h"
#include "databases/DatabasesPart.h"
#include "databases/KtUpdateDB.h"
#include "databases/WinDBpathError.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/ListPagePart.h"
#include "textindex/TextIndexPart.h"
#include "platform/AppFolders.h"
#include "platform/DocumentChannel.h"
#include "platform/InstanceLock.h"
#include "platform/Behind.h"
#include "platform/PdfWorker.h"
#include "platform/SignalQuit.h"
#include "settings/SettingsPart.h"
#include "texts/Languages.h"
#include "viewer/ViewerPart.h"
#include "viewer/WebEngineStart.h"
#include "doclist/ListReader.h"
#include "controls/PrefButton.h"
#include "prefs/PrefsLayout.h"
#include "prefs/WinPrefs.h"
#include "sourcelist/SourceListPart.h"
#include "viewer/WebView.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTimer>

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstring>
#include <cstdio>
#include <ctime>
#include <memory>
#include <optional>

namespace {

// VELLUMRY_STARTUP_REPORT=<file>: the start-up as the program takes it,
// timed for its benchmark (bench/bench_program.cpp). Written to the file:
// "window_shown <monotonic ns>" when the window is first shown,
// "window_painted <monotonic ns>" when the event loop first turns after the
// window's first paint (its frame handed to the screen), "panel_painted
// <monotonic ns>" the same for an upgrade's wait panel (an older archive),
// "first_rows <monotonic ns> <rows>" when the list first paints rows, then
// "at_rest <monotonic ns> <longest gap ms>" once the list is whole, the web
// engine has started and loaded its PDF check and the list's indexes of an
// older archive are made, the longest time the event loop did not turn
// from the window's first show to then; the program then ends. Before it,
// "engine_started <monotonic ns> <monotonic ns>" when the web engine's
// start began and ended (it holds the window's thread meanwhile), and,
// when the indexes were made meanwhile: "index_build <monotonic ns of its
// end> <longest gap ms>", the longest time the event loop did not turn
// while they were being made. From the start, "sql <ns> <JSON [text,
// values...]>" for each statement of the list before it runs.
//
// VELLUMRY_LIST_REPORT=<file> writes the same lines, then, instead of
// ending at rest, goes on with the list as a user's keys and clicks (sent
// by its benchmark) change it, each line with the monotonic clock:
// "key <ns> <passes>" and "click <ns>" as a key or a mouse button reaches
// the window; "rows <ns> <rows> <passes>" when
// the list first paints after the input, its first rows no longer awaited
// (a list known to be empty runs no statement), and "whole <ns> <rows> <passes>" when it is
// whole after that; passes counts the statements that went over the
// extracted texts of every selected document on any connection of the list
// since the start (a read given up by a later key counts too). "gap <ns of
// its end> <ms>" for each time of 5 ms or more the event loop did not turn;
// "place search <x> <y>", "place first_row <x> <y>" (the document list's
// first row), "place main_page <x> <y> <width> <height>" (the pages the list
// and the document view take turns on) and "row <index> <x> <y> <kind>
// <filtered>" (the source list's rows) and "row_current <index>" at rest,
// "place view <x> <y> <width> <height>" when the document view's web view is
// first painted shown, "place prefs_<page>
// <x> <y>" for the buttons of the preferences' pages when they are first
// painted ("prefs_shown <ns>"), and "prefs_page <ns> <page>" when a page of
// theirs is painted shown. Points on the screen, for the benchmark's clicks.
class StartupReport : public QObject
{
public:
    StartupReport(MainWindow *window, const QString &file, bool stay)
        : QObject(window), m_window(window), m_out(file), m_stay(stay)
    {
        if (!m_out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return;
        watchList(m_stay);
        // Every paint: the list's, the window's own and the wait panel's,
        // which is made later.
        qApp->installEventFilter(this);
        m_tick.setTimerType(Qt::PreciseTimer);
        m_tick.setInterval(2);
        connect(&m_tick, &QTimer::timeout, this, [this] {
            const qint64 now = monotonicNs();
            m_longest = std::max(m_longest, now - m_last);
            if (m_resting && now - m_last >= 5000000)
                write("gap %lld %.1f\n", now, (now - m_last) / 1e6);
            const bool building = m_window->databases()->listIndexBuildRunning();
            if (m_building || building)
                m_longestBuild = std::max(m_longestBuild, now - m_last);
            m_last = now;
            if (m_paintSeen && !m_painted) {
                m_painted = true;
                write("window_painted %lld\n", now);
            }
            if (m_panelPaintSeen && !m_panelPainted) {
                m_panelPainted = true;
                write("panel_painted %lld\n", now);
            }
            if (m_building && !building)
                write("index_build %lld %.1f\n", now, m_longestBuild / 1e6);
            m_building = building;
            if (m_resting) {
                if (m_rowsShown && listWhole()) {
                    m_rowsShown = false;
                    write("whole %lld %d %d\n", now, m_window->listPage()->rowCount(), s_textPasses.load());
                }
            } else if (m_firstRows && !building && atRest()) {
                write("engine_started %lld %lld\n", WebView::engineStartBegan(), WebView::engineStartEnded());
                write("at_rest %lld %.1f\n", now, m_longest / 1e6);
                if (!m_stay) {
                    m_tick.stop();
                    QCoreApplication::quit();
                    return;
                }
                m_resting = true;
                writePlaces();
            }
        });
    }
    // From the window's first show.
    void start()
    {
        m_last = monotonicNs();
        write("window_shown %lld\n", m_last);
        m_tick.start();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (m_resting)
            seeInput(watched, event);
        if (event->type() == QEvent::Paint) {
            if (watched == m_window)
                m_paintSeen = true;
            else if (qobject_cast<KtUpdateDB *>(watched))
                m_panelPaintSeen = true;
        }
        const ListPagePart *list = m_window->listPage();
        if (!m_firstRows && event->type() == QEvent::Paint && list->rowCount() > 0
            && list->isDocumentList(qobject_cast<QWidget *>(watched))) {
            m_firstRows = true;
            write("first_rows %lld %d\n", monotonicNs(), list->rowCount());
        }
        return false;
    }

private:
    static qint64 monotonicNs()
    {
        timespec ts{};
        clock_gettime(CLOCK_MONOTONIC, &ts);
        return qint64(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
    }
    // The statements that go over the extracted texts of every selected
    // document (all that look into them but the walk over the newest
    // documents along the order's index), counted as each starts.
    static int countTextPass(unsigned, void *, void *statement, void *)
    {
        const char *sql = sqlite3_sql(static_cast<sqlite3_stmt *>(statement));
        if (sql && std::strstr(sql, "DocIndex.OCR LIKE") && !std::strstr(sql, " OFFSET "))
            ++s_textPasses;
        return 0;
    }
    void watchList(bool passes)
    {
        m_window->listPage()->setListTrace([this](const QString &sql, const QVariantList &values) {
            QJsonArray statement{sql};
            for (const QVariant &v : values)
                statement.append(QJsonValue::fromVariant(v));
            write("sql %lld %s\n", monotonicNs(), QJsonDocument(statement).toJson(QJsonDocument::Compact).constData());
        });
        if (!passes)
            return;
        ListReader::registerSetup(QStringLiteral("report.textPasses"), [](Database &db) {
            sqlite3_trace_v2(db.handle(), SQLITE_TRACE_STMT, &countTextPass, nullptr);
            return true;
        });
        if (m_window->state.db.handle())
            sqlite3_trace_v2(m_window->state.db.handle(), SQLITE_TRACE_STMT, &countTextPass, nullptr);
    }
    bool listWhole() const
    {
        const ListPagePart *list = m_window->listPage();
        return list->SearchOffset == 0 && !list->listCountsWaiting() && !list->listFirstRowsWaiting();
    }
    // A key or a button as it reaches a window of the program (once, at the
    // window, not again at each widget it passes), the list's paints after
    // it, and the preferences' paints.
    void seeInput(QObject *watched, QEvent *event)
    {
        const QEvent::Type type = event->type();
        if ((type == QEvent::KeyPress || type == QEvent::MouseButtonPress) && watched->isWindowType()) {
            if (type == QEvent::KeyPress)
                write("key %lld %d\n", monotonicNs(), s_textPasses.load());
            else
                write("click %lld\n", monotonicNs());
            m_awaitRows = true;
            return;
        }
        if (type != QEvent::Paint)
            return;
        const ViewerPart *viewer = m_window->viewer();
        if (!m_viewPlaced && viewer->isShownWebView(qobject_cast<QWidget *>(watched))) {
            m_viewPlaced = true;
            const QRect at = viewer->webViewOnScreen();
            write("place view %d %d %d %d\n", at.x(), at.y(), at.width(), at.height());
        }
        const ListPagePart *list = m_window->listPage();
        if (m_awaitRows && !list->listFirstRowsWaiting() && list->isDocumentList(qobject_cast<QWidget *>(watched))) {
            m_awaitRows = false;
            m_rowsShown = true;
            write("rows %lld %d %d\n", monotonicNs(), list->rowCount(), s_textPasses.load());
            return;
        }
        WinPrefs *prefs = WinPrefs::exists() ? WinPrefs::instance() : nullptr;
        if (!prefs)
            return;
        if (watched == prefs && !m_prefsShown) {
            m_prefsShown = true;
            write("prefs_shown %lld\n", monotonicNs());
            for (int i = 0; i < PrefsLayout::PageCount; ++i) {
                const QWidget *button = prefs->ToolbarMenu(i);
                const QPoint at = button->mapToGlobal(button->rect().center());
                write("place prefs_%d %d %d\n", i, at.x(), at.y());
            }
        }
        if (prefs->pagesShown() && prefs->shownPage() != m_prefsPage
            && prefs->onPages(qobject_cast<QWidget *>(watched))) {
            m_prefsPage = prefs->shownPage();
            write("prefs_page %lld %d\n", monotonicNs(), m_prefsPage);
        }
    }
    void writePlaces()
    {
        const QPoint at = m_window->listPage()->searchFieldCentre();
        write("place search %d %d\n", at.x(), at.y());
        const QPoint row = m_window->listPage()->firstRowCentreOnScreen();
        write("place first_row %d %d\n", row.x(), row.y());
        const QRect page = m_window->pagesOnScreen();
        write("place main_page %d %d %d %d\n", page.x(), page.y(), page.width(), page.height());
        const SourceListPart *sources = m_window->sourceList();
        const QList<SourceRow> rows = sources->rows();
        for (int i = 0; i < rows.size(); ++i) {
            const std::optional<QPoint> p = sources->rowCentreOnScreen(i);
            if (!p)
                continue;
            write("row %d %d %d %s %d\n", i, p->x(), p->y(), qPrintable(rows[i].cell(SourceRow::NodeKind).left(8)),
                  rows[i].cell(SourceRow::FilterClause).isEmpty() ? 0 : 1);
        }
        write("row_current %d\n", m_window->sourceList()->ListDB_ListIndex());
    }
    bool atRest() const
    {
        const ViewerPart::WebState web = m_window->viewer()->webState();
        return m_window->listPage()->SearchOffset == 0 && !m_window->listPage()->listCountsWaiting() && web.hasPage
               && !web.loading && web.loadedFile == QLatin1String("getplugins.html");
    }
    template <typename... Args>
    void write(const char *format, Args... args)
    {
        m_out.write(QString::asprintf(format, args...).toLatin1());
        m_out.flush();
    }

    MainWindow *m_window;
    QFile m_out;
    QTimer m_tick;
    qint64 m_last = 0;
    qint64 m_longest = 0;
    qint64 m_longestBuild = 0;
    bool m_building = false;   // the list's indexes were being made at the last turn
    bool m_firstRows = false;
    bool m_paintSeen = false;
    bool m_painted = false;
    bool m_panelPaintSeen = false;
    bool m_panelPainted = false;
    // Going on after the start-up (VELLUMRY_LIST_REPORT).
    bool m_stay = false;
    bool m_resting = false;
    bool m_awaitRows = false;            // input came; its list's paint not yet written
    bool m_rowsShown = false;            // rows written; the list whole not yet
    bool m_prefsShown = false;
    bool m_viewPlaced = false;
    int m_prefsPage = -1;
    static inline std::atomic<int> s_textPasses{0};
};

// VELLUMRY_VIEW_REPORT=<file>: documents handed over by a later start (a
// file opened with the program from the file manager), as the window takes
// them, timed for their benchmark (bench/bench_pictures.cpp). Written to the
// file: "at_rest <monotonic ns>" once the start-up is at rest (the list
// whole, the web engine started and its PDF check loaded); for each
// hand-over "received <monotonic ns>", then "shown <monotonic ns> <longest
// gap ms>" once the entry page's viewer has loaded the page of the file,
// and "settled <monotonic ns> <longest gap ms> <pictures>" once no picture
// of it has been on its way for a second: the longest time the event loop did
// not turn since the hand-over, and the pictures of the file converted.
class ViewReport : public QObject
{
public:
    ViewReport(MainWindow *window, DocumentChannel *channel, const QString &file)
        : QObject(window), m_window(window), m_out(file)
    {
        if (!m_out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return;
        connect(channel, &DocumentChannel::documentsReceived, this, [this] {
            m_longest = 0;
            m_last = monotonicNs();
            m_state = State::Received;
            write("received %lld\n", m_last);
        });
        m_tick.setTimerType(Qt::PreciseTimer);
        m_tick.setInterval(2);
        connect(&m_tick, &QTimer::timeout, this, [this] {
            const qint64 now = monotonicNs();
            m_longest = std::max(m_longest, now - m_last);
            m_last = now;
            const ViewerPart::WebState web = m_window->viewer()->webState();
            switch (m_state) {
            case State::Starting:
                if (web.hasPage && !web.loading && web.loadedFile == QLatin1String("getplugins.html")) {
                    m_state = State::Resting;
                    write("at_rest %lld\n", now);
                }
                break;
            case State::Received:
                if (m_window->shownPage() == 2 && web.hasPage && !web.loading && !web.loadExpected
                    && !web.picturesPending) {
                    m_state = State::Shown;
                    m_written = web.picturesWritten;
                    m_sinceChange.start();
                    write("shown %lld %.1f\n", now, m_longest / 1e6);
                }
                break;
            case State::Shown:
                if (const int written = web.picturesWritten; written != m_written || web.picturesConverting) {
                    m_written = written;
                    m_sinceChange.start();
                } else if (m_sinceChange.elapsed() >= 1000) {
                    m_state = State::Resting;
                    write("settled %lld %.1f %d\n", now, m_longest / 1e6, m_written);
                }
                break;
            case State::Resting:
                break;
            }
        });
        m_last = monotonicNs();
        m_tick.start();
    }

private:
    static qint64 monotonicNs()
    {
        timespec ts{};
        clock_gettime(CLOCK_MONOTONIC, &ts);
        return qint64(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
    }
    template <typename... Args>
    void write(const char *format, Args... args)
    {
        m_out.write(QString::asprintf(format, args...).toLatin1());
        m_out.flush();
    }

    enum class State { Starting, Resting, Received, Shown };
    MainWindow *m_window;
    QFile m_out;
    QTimer m_tick;
    State m_state = State::Starting;
    qint64 m_last = 0;
    qint64 m_longest = 0;
    int m_written = 0;
    QElapsedTimer m_sinceChange;
};

// Set by a quit signal. A quit asked before the main loop runs (while
// start-up waits in a message, say) ends only the loops running then; the
// flag keeps the main loop from starting at all.
bool quitAsked = false;
} // namespace

int main(int argc, char *argv[])
{
    // A write over the file-size limit the program was started with
    // (ulimit -f) fails with EFBIG and is told like any other failed write,
    // the old files kept, instead of ending the program without a word.
    std::signal(SIGXFSZ, SIG_IGN);
    // A quit asked by a signal at any moment of the start waits until the
    // event loop can close in order, rather than ending the program with
    // its lock and unwritten settings left behind.
    SignalQuit::catchEarly();
    // What the web engine needs settled before the application object and
    // any thread exist.
    WebEngineStart::prepare();
    // The font configuration loads beside the application object's start;
    // the window waits for it before its first text is measured.
    FontConfigStart fonts;
    fonts.begin();
    // One program per data folder (settled below): the lock's first attempt
    // starts now, beside the application object's start.
    QDir().mkpath(AppFolders::appPath());
    InstanceLock instance(QDir(AppFolders::appPath()).filePath(QString::fromLatin1(InstanceLock::FileName)));
    instance.tryInBackground();
    App app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vellumry"));
    QApplication::setOrganizationName(QStringLiteral("TervoxSoftware"));
    QApplication::setApplicationVersion(QStringLiteral("5.5"));
    QApplication::setDesktopFileName(QStringLiteral("vellumry"));

    // One program per data folder, settled before anything of the folder is
    // read or written: a later start hands its documents to the running one
    // and ends. The running one may still be starting, so the later one
    // waits a while for it to answer.
    const QStringList documents = DocumentChannel::pathsFromArguments(QApplication::arguments().mid(1));
    DocumentChannel channel;
    const auto handOver = [&channel](const QStringList &files) { return channel.forwardToRunning(files, 2000); };
    switch (instance.claim(documents, handOver, 20000)) {
    case InstanceLock::Outcome::Holder:
        break;
    case InstanceLock::Outcome::HandedOver:
        return 0;
    case InstanceLock::Outcome::NoAnswer: {
        // Started from the desktop, nobody reads standard error: the user
        // is told which folder the silent copy holds and what to do.
        const QString folder = QDir::toNativeSeparators(AppFolders::appPath());
        std::fprintf(stderr, "Vellumry already runs for %s but does not answer; this start ends.\n",
                     folder.toLocal8Bit().constData());
        KtMsgDialog::Error(Languages::lookup(QStringLiteral("App.Cons_NotAnswering"),
                                             QStringLiteral("Vellumry est déjà ouvert mais ne répond pas.")),
                           Languages::replaceFirst(
                               Languages::lookup(QStringLiteral("App.Cons_NotAnsweringInfo"),
                                                 QStringLiteral("Une autre copie du programme utilise le dossier "
                                                                "«\u00A0$$\u00A0» mais n’a pas répondu. Fermez-la "
                                                                "ou attendez qu’elle réponde, puis relancez "
                                                                "Vellumry.")),
                               QStringLiteral("$$"), folder));
        return 1;
    }
    case InstanceLock::Outcome::Unavailable:
        // No lock can be had here; the open step reports the folder if it
        // cannot be used. A running program that answers still gets the
        // documents.
        std::fprintf(stderr, "%s\n", instance.errorText().toLocal8Bit().constData());
        if (channel.forwardToRunning(documents, 2000))
            return 0;
        break;
    }

    QObject::connect(&channel, &DocumentChannel::documentsReceived, [](const QStringList &files) {
        for (const QString &file : files)
            App::Event_OpenDocument(file);
        if (MainWindow *main = MainWindow::instance()) {
            main->show();
            main->raise();
            main->activateWindow();
        }
    });
    channel.listen();

    std::unique_ptr<MainWindow> window;
    try {
        if (!App::Event_Open())
            return 0; // the folder error has been shown

        // The application object lives until the fonts' thread has ended
        // (the waits below and at a failed start): that thread fills the
        // toolkit's font database too, while the window's first,
        // text-free steps are made.
        fonts.fillFontDatabase();
        window = MainWindow::make(nullptr, [&fonts] { fonts.wait(); });
        fonts.wait();
        MainWindow *w = window.get();
        // A quit asked by a signal (log-out, a service stopping the program)
        // may have nobody at the screen: it never waits on a dialog, what
        // would be shown goes to standard error. While start-up waits in the
        // missing-folder dialog, it is that dialog's Quit.
        // The signal may arrive while a question or a menu waits, its
        // caller's handler below it on the stack: every event loop is ended
        // first (a question then answers as if cancelled, a menu as if
        // dismissed, and none opens again), and the window closes once they
        // have all returned, never under a handler of a window it closes.
        SignalQuit::install([w]() {
            quitAsked = true;
            // No PDF holds the quit: every wait on the PDF worker ends now.
            PdfWorker::shared().stop();
            if (WinDBpathError::exists() && WinDBpathError::instance()->isVisible()) {
                WinDBpathError::instance()->ButtonQuit_Action();
                return;
            }
            KtMsgDialog::setUnattended(true);
            // A running index rebuild is asked to stop and waited for, so
            // the window may close.
            w->textIndex()->SubStopDocIndex();
            // A write running aside ends first, with what follows it.
            w->listPage()->afterWrites([]() { QCoreApplication::exit(0); });
        });
        w->Event_Open();
        // Quit in the missing-folder dialog: the program ends before any
        // archive is opened, and the settings stay as they were.
        if (w->QuitAtStartUp)
            return 0;
        // Settings are written when the program quits, however it was asked
        // to; the close step writes them when the window closes.
        QObject::connect(&app, &QCoreApplication::aboutToQuit, w, [w]() {
            if (!w->Closed)
                w->settings()->SubConfigWrite();
        });
        StartupReport *report = nullptr;
        if (const QString file = qEnvironmentVariable("VELLUMRY_LIST_REPORT"); !file.isEmpty())
            report = new StartupReport(w, file, true);
        else if (const QString file = qEnvironmentVariable("VELLUMRY_STARTUP_REPORT"); !file.isEmpty())
            report = new StartupReport(w, file, false);
        if (const QString file = qEnvironmentVariable("VELLUMRY_VIEW_REPORT"); !file.isEmpty())
            new ViewReport(w, &channel, file);
        window->show();
        if (report)
            report->start();
        for (const QString &file : documents)
            App::Event_OpenDocument(file);
    } catch (const std::exception &error) {
        fonts.wait();
        // An error of the start-up itself gets the same last chance as one
        // raised later; without a main window there is nothing to go on with.
        App::Event_UnhandledException(&error);
        if (!window)
            return 1;
    }
    const int code = quitAsked ? 0 : app.exec();
    // Ended by a signal: the window's orderly close step, now that nothing
    // runs below it.
    if (window && !window->Closed)
        window->close();
    // Nothing behind the window outlives the program: the window goes first
    // (its parts end the work they keep behind it), then, with the PDF
    // worker ended so that no task waits on it, the tasks still running (a
    // write, a pass the close asked to stop) end before the application
    // object goes.
    window.reset();
    PdfWorker::shared().stop();
    if (!Behind::waitForAll(5000))
        std::fprintf(stderr, "Work behind the window was still running when the program ended.\n");
    return code;
}
