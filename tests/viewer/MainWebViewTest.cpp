// The main window's web view for real, offscreen with the sandbox off: the
// check whether it shows PDF files, a stored PDF reaching the PDF viewer, a
// picture whose name needs escaping, the warning page when the PDF viewer is
// off, files dropped on it, keys and new windows. Every wait is bounded.

#include "HostilePdfs.h"
#include "WebViewTestSupport.h"

#include "app/App.h"
#include "app/KtMsgDialog.h"
#include "controls/ListBox.h"
#include "databases/DatabasesPart.h"
#include "doclist/KtListBox.h"
#include "mainwindow/MainWindow.h"
#include "filing/PageListPart.h"
#include "output/OutputPart.h"
#include "platform/Database.h"
#include "platform/PdfWorker.h"
#include "viewer/ViewerPart.h"
#include "viewer/WebPictures.h"
#include "viewer/WebView.h"
#include "EventLoopProbe.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMimeData>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineSettings>

#include <csignal>
#include <optional>

using namespace WebViewTest;

TEST_F(MainWebViewTest, TheCheckFindsThePdfViewerAndPagesShowInIt)
{
    ASSERT_TRUE(runCheck());
    EXPECT_FALSE(main->viewer()->AcrobatInstalled);
    EXPECT_TRUE(QFile::exists(QDir(App::CachesPath).filePath(QStringLiteral("getplugins.html"))));

    // A stored PDF on the document view page reaches the PDF viewer.
    const QString id = storePages(0, {{ArchiveFixture::smallPdf(), QStringLiteral("application/pdf")},
                                      {ArchiveFixture::smallJpeg(), QStringLiteral("image/jpeg")}});
    showDocument(0);
    ASSERT_TRUE(waitLoaded());
    EXPECT_EQ(js(QStringLiteral("document.contentType")).toString(), QStringLiteral("application/pdf"));

    // A picture on the entry page whose name holds a quote, "<", "#", "%"
    // and blanks: the picture page shows it.
    QTemporaryDir import;
    const QString jpeg = QDir(import.path()).filePath(QStringLiteral("a \"b<c#d%e.jpg"));
    writeFile(jpeg, ArchiveFixture::smallJpeg());
    main->MainPage->setCurrentIndex(2);
    main->pageList()->removeAllPages();
    main->pageList()->SubAppendScanRow(QStringLiteral("x"), jpeg, QString(), QString(), QString(), false);
    main->pageList()->choosePage(0);
    main->viewer()->SubReadScanView();
    ASSERT_TRUE(waitLoaded());
    EXPECT_TRUE(waitFor([this] { return js(QStringLiteral("document.images.length ? document.images[0].naturalWidth : 0")).toInt() == 48; }));

    // A PDF of the import folder is shown from where it lies.
    const QString pdf = QDir(import.path()).filePath(QStringLiteral("scan 1.pdf"));
    writeFile(pdf, ArchiveFixture::smallPdf());
    main->control<ListBox>(QStringLiteral("ListScan"))->setCell(0, 1, pdf);
    main->viewer()->SubReadScanView();
    ASSERT_TRUE(waitLoaded());
    EXPECT_EQ(main->viewer()->HTMLScan->url(), QUrl::fromLocalFile(pdf));
    EXPECT_EQ(js(QStringLiteral("document.contentType")).toString(), QStringLiteral("application/pdf"));

    // Back on the list page the shown file is let go for the blank page,
    // and the old blank page file is removed.
    const QString nil = QDir(App::CachesPath).filePath(QStringLiteral("Nil.html"));
    writeFile(nil, "old");
    main->MainPage->setCurrentIndex(0);
    ASSERT_TRUE(waitLoaded());
    EXPECT_EQ(js(QStringLiteral("document.contentType")).toString(), QStringLiteral("text/html"));
    EXPECT_EQ(js(QStringLiteral("document.images.length")).toInt(), 0);
    EXPECT_FALSE(QFile::exists(nil));
    EXPECT_TRUE(noErrors());
    Q_UNUSED(id);
}

namespace {
// The command lines of this process's child processes.
QStringList childCommands()
{
    QStringList found;
    const QString self = QString::number(QCoreApplication::applicationPid());
    for (const QString &pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // pid (name) state ppid ...: the name may hold blanks.
        const QByteArray line = stat.readAll();
        const QList<QByteArray> rest = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (rest.value(1) != self.toLatin1())
            continue;
        QFile cmd(QStringLiteral("/proc/%1/cmdline").arg(pid));
        if (cmd.open(QIODevice::ReadOnly))
            found << QString::fromLocal8Bit(cmd.readAll().replace('\0', ' '));
    }
    return found;
}
} // namespace

// The check starts the web engine in steps, each in a turn of the event
// loop of its own, so that the window answers between them. Even without
// the engine's sandbox (as here), page processes come from the engine's one
// zygote, never forked from this program itself: each such fork would cost
// the window a page fault on every page it writes again.
// A new entry shows the blank page and, in the same turn, the first PDF of
// the import folder: the PDF is the program's own load too, whichever
// navigation the engine asks about first, and it shows. On a busy machine
// the engine may report the blank page's load as started only once the
// PDF's load has ended: the wait for the PDF's page goes on all the same.
TEST_F(MainWebViewTest, APdfOfTheImportFolderShownRightAfterTheBlankPageShows)
{
    ASSERT_TRUE(runCheck());
    QTemporaryDir import;
    const QString pdf = QDir(import.path()).filePath(QStringLiteral("scan 1.pdf"));
    writeFile(pdf, ArchiveFixture::smallPdf());
    // Wide enough for the PDF viewer's page beside its thumbnails: the
    // PDF's load waits for the worker's picture of its first page, and the
    // blank page's navigation is asked meanwhile.
    main->resize(1500, 900);
    main->SubResize();
    main->MainPage->setCurrentIndex(2);
    main->pageList()->removeAllPages();
    main->pageList()->SubAppendScanRow(QStringLiteral("x"), pdf, QString(), QString(), QString(), false);
    WebView *view = main->viewer()->HTMLScan;
    // The engine may report the end of the blank page's load after the PDF's
    // load was asked, well or not. The end of that load, as the engine
    // reported it, is kept; the last round replays it as the PDF's load is
    // asked: the view goes on loading on its ground.
    std::optional<QWebEngineLoadingInfo> blankEnd;
    bool replay = false;
    std::optional<bool> loadingOnGroundAfterReplay;
    const auto isPdf = [&pdf](const QUrl &url) { return url.isLocalFile() && url.toLocalFile() == pdf; };
    QObject::connect(view->page(), &QWebEnginePage::loadingChanged, view, [&](const QWebEngineLoadingInfo &info) {
        if (!blankEnd && !isPdf(info.url()) && info.status() == QWebEngineLoadingInfo::LoadSucceededStatus)
            blankEnd = info;
    });
    QObject::connect(view, &WebView::LoadAsked, view, [&](const QUrl &url) {
        if (replay && isPdf(url)) {
            replay = false;
            emit view->page()->loadingChanged(*blankEnd);
            loadingOnGroundAfterReplay = view->isLoading() && view->groundShown();
        }
    });
    // The blank page alone first: its end is reported apart.
    main->viewer()->SubClearScanView();
    ASSERT_TRUE(waitLoaded());
    ASSERT_TRUE(blankEnd.has_value()) << "the blank page's load never ended";
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        replay = round == 2;
        main->viewer()->SubClearScanView();
        main->pageList()->choosePage(0);
        main->viewer()->SubReadScanView();
        // One ground from then until the viewer's page: the blank page's
        // load ending meanwhile never uncovers the engine's drawing.
        QSignalSpy drawn(view, &WebView::FirstPageShown);
        bool uncovered = false;
        QElapsedTimer waited;
        waited.start();
        if (round == 1) {
            while (!view->awaitingFirstPage() && drawn.isEmpty() && waited.elapsed() < WebView::FirstPageLimitMs)
                QTest::qWait(2);
            ASSERT_TRUE(drawn.isEmpty()) << "drawn before the late start could be reported";
            ASSERT_TRUE(view->awaitingFirstPage());
            emit view->page()->loadStarted();
        }
        while (drawn.isEmpty() && waited.elapsed() < WebView::FirstPageLimitMs + 30000) {
            uncovered = uncovered || !view->groundShown();
            QTest::qWait(2);
        }
        EXPECT_FALSE(drawn.isEmpty()) << "the PDF's page was never drawn";
        EXPECT_FALSE(uncovered) << "the ground went before the viewer's page";
        if (round == 2) {
            ASSERT_TRUE(loadingOnGroundAfterReplay.has_value()) << "the PDF's load was never asked";
            EXPECT_TRUE(*loadingOnGroundAfterReplay) << "the blank page's late end ended the PDF's load";
        }
        EXPECT_TRUE(waitFor([this, view] {
            return settled() && !view->isLoading() && view->page()->url() == view->url();
        }));
        EXPECT_EQ(view->page()->url(), QUrl::fromLocalFile(pdf));
        EXPECT_EQ(js(QStringLiteral("document.contentType")).toString(), QStringLiteral("application/pdf"));
    }
}

TEST_F(MainWebViewTest, TheCheckStartsTheEngineInStepsAndPageProcessesComeFromItsZygote)
{
    // The engine starts once per process: an earlier test of this process
    // (the whole binary run at once) has started it already.
    if (WebView::engineStarted())
        GTEST_SKIP() << "the web engine already runs in this process; run this test alone (ctest does)";
    ASSERT_FALSE(main->viewer()->HTMLScan->hasPage());
    // The engine waits while the archive's list indexes are built (the test
    // below covers that wait); this archive's, made at its first opening,
    // may still be built on a busy machine.
    ASSERT_TRUE(waitFor([this] { return !main->databases()->listIndexBuildRunning(); }));
    main->viewer()->SubCheckAcrobatReader();
    // Its libraries load on a thread of their own first: nothing has
    // started in this turn. Once they are loaded, the engine starts, and the
    // page waits for a turn of its own.
    EXPECT_FALSE(WebView::engineStarted());
    std::optional<std::pair<bool, bool>> afterLoad; // engine started, page made
    WebView::loadEngineModuleInBackground(main.get(), [&] {
        afterLoad = {WebView::engineStarted(), main->viewer()->HTMLScan->hasPage()};
    });
    ASSERT_TRUE(waitFor([&] { return afterLoad.has_value(); }));
    EXPECT_TRUE(afterLoad->first);
    EXPECT_FALSE(afterLoad->second);
    QElapsedTimer t;
    t.start();
    // One turn at a time: the page is made in a turn that loads nothing.
    while (!main->viewer()->HTMLScan->hasPage() && t.elapsed() < 30000)
        QCoreApplication::processEvents();
    ASSERT_TRUE(main->viewer()->HTMLScan->hasPage());
    EXPECT_EQ(started, 0);
    EXPECT_FALSE(main->viewer()->HTMLScan->isLoading());
    EXPECT_TRUE(main->viewer()->HTMLScan->loadedBase().isEmpty());
    // Then the check's page loads and answers.
    ASSERT_TRUE(waitFor([this] {
        for (const QString &s : statuses)
            if (s.startsWith(QStringLiteral("navigator.pdfViewerEnabled:"), Qt::CaseInsensitive))
                return true;
        return false;
    }));
    EXPECT_FALSE(main->viewer()->AcrobatInstalled);

    // The check's page has answered from its page process, and none of
    // this program's children is one: the zygote made it.
    const QStringList children = childCommands();
    const std::string shown = children.join('\n').toStdString();
    EXPECT_EQ(children.filter(QStringLiteral("--type=zygote")).size(), 1) << shown;
    EXPECT_TRUE(children.filter(QStringLiteral("--type=renderer")).isEmpty()) << shown;
}

// While the archive's list indexes are built on their thread (here held
// back by another connection's write lock), the check leaves the engine
// unstarted: its start holds the window while it waits for its first helper
// process, and the build's writes to the disk stretch that wait. Once the
// build has ended the engine starts and the check runs.
TEST_F(MainWebViewTest, TheEngineStartsOnlyOnceTheListIndexesAreBuilt)
{
    if (WebView::engineStarted())
        GTEST_SKIP() << "the web engine already runs in this process; run this test alone (ctest does)";
    const QString path = main->db.path();
    ASSERT_TRUE(main->db.exec(QStringLiteral("DROP INDEX IF EXISTS idx_ItemSaveDate")));
    Database writer;
    ASSERT_TRUE(writer.open(path));
    ASSERT_TRUE(writer.exec(QStringLiteral("BEGIN IMMEDIATE")));
    main->databases()->SubDBOpen(QFileInfo(path).fileName());
    ASSERT_TRUE(main->databases()->listIndexBuildRunning());

    main->viewer()->SubCheckAcrobatReader();
    // The check's own step runs first once the libraries are loaded.
    std::optional<bool> startedAfterLoad;
    WebView::loadEngineModuleInBackground(main.get(), [&] { startedAfterLoad = WebView::engineStarted(); });
    ASSERT_TRUE(waitFor([&] { return startedAfterLoad.has_value(); }));
    EXPECT_FALSE(*startedAfterLoad);
    EXPECT_TRUE(main->databases()->listIndexBuildRunning());

    ASSERT_TRUE(writer.exec(QStringLiteral("ROLLBACK")));
    writer.close();
    ASSERT_TRUE(waitFor([this] { return !main->databases()->listIndexBuildRunning(); }));
    ASSERT_TRUE(waitFor([this] {
        for (const QString &s : statuses)
            if (s.startsWith(QStringLiteral("navigator.pdfViewerEnabled:"), Qt::CaseInsensitive))
                return true;
        return false;
    }));
    EXPECT_TRUE(WebView::engineStarted());
    EXPECT_FALSE(main->viewer()->AcrobatInstalled);
}

// A document opened before the check has run stays shown: the check waits
// for the list page to load its own page.
// The widget a person sees at the middle of the view: the last shown child
// there in stacking order (QWidget::childAt passes over the spinner, which
// lets the mouse through).
static QWidget *topAtCentre(QWidget *view)
{
    const QObjectList kids = view->children();
    for (auto it = kids.crbegin(); it != kids.crend(); ++it) {
        auto *w = qobject_cast<QWidget *>(*it);
        if (w && w->isVisible() && w->geometry().contains(view->rect().center()))
            return w;
    }
    return nullptr;
}

TEST_F(MainWebViewTest, TheLoadingSignStaysAboveTheEnginesDrawingUntilThePageIsDrawn)
{
    // The first document starts the engine: its drawing widget joins the
    // view while the load runs, and the sign stays in front of it.
    storePages(0, {{ArchiveFixture::smallPdf(), QStringLiteral("application/pdf")}});
    WebView *view = main->viewer()->HTMLScan;
    showDocument(0);
    ASSERT_TRUE(view->isLoading());
    EXPECT_TRUE(view->busyShown());
    // In the middle of the view, with its spinner at full size.
    const QWidget *sign = view->findChild<QWidget *>(QStringLiteral("WebViewBusy"), Qt::FindDirectChildrenOnly);
    ASSERT_NE(sign, nullptr);
    EXPECT_LE((sign->geometry().center() - view->rect().center()).manhattanLength(), 2);
    EXPECT_GE(sign->width(), 32);
    int seenWithEngine = 0;
    bool engineBefore = false;
    QElapsedTimer limit;
    limit.start();
    while (view->isLoading() && limit.elapsed() < 30000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        if (!view->isLoading())
            break;
        QWidget *top = topAtCentre(view);
        const bool engine = view->focusProxy() && view->focusProxy()->isVisible();
        // A turn of the event loop after the engine's widget came.
        if (engine && engineBefore) {
            ++seenWithEngine;
            ASSERT_TRUE(view->busyShown());
            ASSERT_TRUE(top && top->objectName() == QLatin1String("WebViewBusy"))
                << (top ? top->metaObject()->className() : "nothing") << " stands in front of the sign";
        }
        engineBefore = engine;
    }
    EXPECT_FALSE(view->isLoading()) << "the load did not end";
    EXPECT_GT(seenWithEngine, 0) << "the load ended before the engine's widget showed";
    // Ended, the PDF viewer draws the first page a while later: the sign
    // stays until a frame of the view shows it, then goes (or once the
    // wait's limit has passed: on a very busy machine the page may come
    // later still).
    QSignalSpy pageShown(view, &WebView::FirstPageShown);
    QElapsedTimer waited;
    waited.start();
    QWidget *engine = view->findChild<QWidget *>(QStringLiteral("WebViewEngine"), Qt::FindDirectChildrenOnly);
    ASSERT_NE(engine, nullptr);
    if (view->awaitingFirstPage()) {
        EXPECT_TRUE(view->busyShown());
        ASSERT_TRUE(pageShown.wait(WebView::FirstPageLimitMs + 10000));
    }
    const bool drawn = WebView::showsPdfPage(engine->grab().toImage());
    EXPECT_TRUE(drawn || waited.elapsed() >= WebView::FirstPageLimitMs - 2000)
        << "the sign went before the page showed, after " << waited.elapsed() << " ms";
    EXPECT_FALSE(view->busyShown());
    EXPECT_NE(topAtCentre(view)->objectName(), QStringLiteral("WebViewBusy"));
}

// A PDF the viewer will never draw a page of ends the sign as soon as that
// is read, not at the wait's limit (for one that holds the PDF library, at
// the page check's deadline), and the view says that the page could not be
// read; a PDF locked by a password ends the sign once the viewer shows,
// asking for it. In the document view and on the entry page.
TEST_F(MainWebViewTest, APdfThatShowsNoPageEndsTheSignAndSaysSo)
{
    QByteArray noPages = ArchiveFixture::smallPdf();
    noPages.replace("/Kids [3 0 R] /Count 1", "/Kids []      /Count 0");
    QFile lockedFile(QStringLiteral(VELLUMRY_SOURCE_DIR "/tests/textindex/data/locked.pdf"));
    ASSERT_TRUE(lockedFile.open(QIODevice::ReadOnly));
    const QByteArray locked = lockedFile.readAll();
    QTemporaryDir import;
    WebView *view = main->viewer()->HTMLScan;
    const struct {
        const char *what;
        QByteArray pdf;
        bool entryPage;
        bool unreadable;
    } cases[] = {
        {"a damaged PDF in the document view", ArchiveFixture::smallPdf().left(60), false, true},
        {"a PDF without pages in the document view", noPages, false, true},
        {"a damaged PDF on the entry page", QByteArray(300, 'x').prepend("%PDF-1.4\n"), true, true},
        {"an empty PDF on the entry page", QByteArray(), true, true},
        {"a PDF locked by a password", locked, false, false},
        // The PDF library loops on it for good: the page check's deadline
        // ends the wait.
        {"a page tree that contains itself in the document view", HostilePdfs::looping(), false, true},
        {"a page tree that contains itself on the entry page", HostilePdfs::looping() + "% other\n", true, true},
    };
    qputenv("VELLUMRY_PDF_DEADLINE_MS", "3000");
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QSignalSpy shown(view, &WebView::FirstPageShown);
        QSignalSpy unreadable(view, &WebView::PdfUnreadable);
        // The PDF's own load: its address and end.
        QUrl pdfUrl;
        QElapsedTimer sinceLoad;
        const QMetaObject::Connection ended = QObject::connect(view, &WebView::loadFinished, view, [&](bool) {
            if (pdfUrl.isEmpty() && view->url().path().endsWith(QLatin1String(".pdf"))) {
                pdfUrl = view->url();
                sinceLoad.start();
            }
        });
        if (c.entryPage) {
            const QString pdf = QDir(import.path()).filePath(QStringLiteral("scan %1.pdf").arg(++n));
            writeFile(pdf, c.pdf);
            main->MainPage->setCurrentIndex(2);
            main->pageList()->removeAllPages();
            main->pageList()->SubAppendScanRow(QStringLiteral("x"), pdf, QString(), QString(), QString(), false);
            main->pageList()->choosePage(0);
            main->viewer()->SubReadScanView();
        } else {
            main->MainPage->setCurrentIndex(0);
            ASSERT_TRUE(waitFor([this] { return !main->viewer()->HTMLScan->isLoading(); }));
            storePages(0, {{c.pdf, QStringLiteral("application/pdf")}});
            showDocument(0);
        }
        ASSERT_TRUE(view->isLoading());
        EXPECT_TRUE(view->busyShown());
        // The PDF's load ends; the sign stays until what the viewer can
        // draw of it is known, well before the wait's limit.
        ASSERT_TRUE(waitFor([&] { return shown.count() > 0 || (!view->isLoading() && !view->awaitingFirstPage()); },
                            WebView::FirstPageLimitMs + 60000));
        QObject::disconnect(ended);
        ASSERT_FALSE(pdfUrl.isEmpty()) << "the PDF's load failed";
        ASSERT_EQ(shown.count(), 1);
        EXPECT_LT(sinceLoad.elapsed(), WebView::FirstPageLimitMs);
        EXPECT_EQ(unreadable.count(), c.unreadable ? 1 : 0);
        if (c.unreadable) {
            EXPECT_EQ(unreadable.value(0).value(0).toUrl(), pdfUrl);
            // The page that says so replaces the empty viewer.
            ASSERT_TRUE(waitFor([&] {
                return view->url().fileName().startsWith(QLatin1String("ScanView")) && settled() && !view->isLoading();
            }));
            // In words true at that moment: a file of the entry page is
            // not in the archive yet, and an empty one has nothing to open.
            const WebPictures::Place place = c.entryPage ? WebPictures::Place::Entry : WebPictures::Place::Archive;
            const QString told = c.pdf.isEmpty() ? WebPictures::emptyText(place) : WebPictures::damagedText(place);
            const QString text = js(QStringLiteral("document.body.innerText")).toString();
            EXPECT_TRUE(text.contains(told)) << text.toStdString();
        } else {
            // The viewer asks for the password itself.
            EXPECT_EQ(view->url(), pdfUrl);
            EXPECT_TRUE(WebView::showsPdfViewer(
                view->findChild<QWidget *>(QStringLiteral("WebViewEngine"))->grab().toImage()));
            EXPECT_EQ(js(QStringLiteral("document.contentType")).toString(), QStringLiteral("application/pdf"));
        }
        EXPECT_FALSE(view->busyShown());
        EXPECT_FALSE(view->awaitingFirstPage());
    }
    EXPECT_TRUE(noErrors());
}

// The window answers and closes at once while the page check of the
// document shown loops in the PDF worker, and takes the worker with it.
TEST_F(MainWebViewTest, TheWindowClosesAtOnceWhileThePageCheckLoops)
{
    qputenv("VELLUMRY_PDF_DEADLINE_MS", "600000");
    // The engine started first, as the program starts it with the window:
    // its start holds the window for its first helper process (seconds on
    // a busy machine), which is not what is measured here.
    WebView::startEngine();
    ASSERT_TRUE(WebView::engineStarted());
    storePages(0, {{HostilePdfs::looping(), QStringLiteral("application/pdf")}});
    showDocument(0);
    ASSERT_TRUE(waitFor([] { return PdfWorker::shared().workerPid() != 0; }, 60000));
    const qint64 worker = PdfWorker::shared().workerPid();
    // The window answers while the worker loops.
    EventLoopProbe probe;
    QTest::qWait(1000);
    probe.pause();
    EXPECT_LT(probe.longestMs(), EventLoopProbe::NeverWaitedMs);
    ASSERT_EQ(::kill(pid_t(worker), 0), 0);
    EXPECT_EQ(PdfWorker::shared().workerPid(), worker); // still on the page check
    // The time the window's thread was held closing, less what it stood
    // queued for a processor: a close that waited on the worker (looping
    // for ten minutes) would pass it whatever the machine's load.
    HeldClock closing;
    main->close();
    main.reset();
    EXPECT_LT(closing.elapsed(), 3000);
    EXPECT_NE(::kill(pid_t(worker), 0), 0);
    qunsetenv("VELLUMRY_PDF_DEADLINE_MS");
}

// A stored page whose file is empty says in the document view that it is
// empty, with nothing to open elsewhere; a document filed without a file
// shows the blank page.
TEST_F(MainWebViewTest, AnEmptyStoredPageSaysItIsEmpty)
{
    const struct {
        const char *what;
        QList<StoredPage> pages;
        bool told;
    } cases[] = {
        {"an empty PDF page", {{QByteArray(), QStringLiteral("application/pdf")}}, true},
        {"an empty picture page", {{QByteArray(), QStringLiteral("image/jpeg")}}, true},
        {"no page at all", {}, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        main->MainPage->setCurrentIndex(0);
        ASSERT_TRUE(waitFor([this] { return !main->viewer()->HTMLScan->isLoading(); }));
        seen = started;
        storePages(0, c.pages);
        showDocument(0);
        ASSERT_EQ(main->MainPage->currentIndex(), 1);
        ASSERT_TRUE(waitLoaded());
        const QString text = js(QStringLiteral("document.body.innerText")).toString();
        EXPECT_EQ(text.contains(WebPictures::emptyText(WebPictures::Place::Archive)), c.told) << text.toStdString();
    }
    EXPECT_TRUE(noErrors());
}

TEST_F(MainWebViewTest, TheCheckNeverReplacesAShownDocument)
{
    storePages(0, {{ArchiveFixture::smallPdf(), QStringLiteral("application/pdf")}});
    showDocument(0);
    ASSERT_TRUE(waitLoaded());
    ASSERT_EQ(main->MainPage->currentIndex(), 1);
    const QUrl shown = main->viewer()->HTMLScan->url();
    main->viewer()->SubCheckAcrobatReader();
    // Well past the engine's steps: the document is still there.
    QTest::qWait(1500);
    EXPECT_EQ(main->viewer()->HTMLScan->url(), shown);
    EXPECT_TRUE(statuses.filter(QStringLiteral("navigator.pdfViewerEnabled:"), Qt::CaseInsensitive).isEmpty());
    // Back on the list, the check runs.
    main->MainPage->setCurrentIndex(0);
    EXPECT_TRUE(waitFor([this] {
        return !statuses.filter(QStringLiteral("navigator.pdfViewerEnabled:"), Qt::CaseInsensitive).isEmpty();
    }));
    EXPECT_FALSE(main->viewer()->AcrobatInstalled);
}

TEST_F(MainWebViewTest, WithoutThePdfViewerPdfsGetTheWarningPage)
{
    main->viewer()->HTMLScan->pageSettings()->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    ASSERT_TRUE(runCheck());
    ASSERT_TRUE(main->viewer()->AcrobatInstalled);
    EXPECT_TRUE(main->viewer()->AdobePluginsPath.startsWith(QStringLiteral("Qt WebEngine ")));

    storePages(0, {{ArchiveFixture::smallPdf(), QStringLiteral("application/pdf")}});
    showDocument(0);
    ASSERT_TRUE(waitLoaded());
    EXPECT_EQ(js(QStringLiteral("document.contentType")).toString(), QStringLiteral("text/html"));
    const QString text = js(QStringLiteral("document.body.innerText")).toString();
    EXPECT_TRUE(text.contains(QStringLiteral("Visionneuse PDF"))) << text.toStdString();
    EXPECT_TRUE(text.contains(main->viewer()->AdobePluginsPath)) << text.toStdString();

    // Its button opens the document it stands for in its own application.
    QList<QUrl> opened;
    main->viewer()->openInApplication = [&opened](const QUrl &url) {
        opened << url;
        return true;
    };
    js(QStringLiteral("ShowPlugins()"));
    EXPECT_TRUE(waitFor([&opened] { return !opened.isEmpty(); }));
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0], QUrl::fromLocalFile(main->viewer()->ViewName));
    EXPECT_TRUE(noErrors());
}

TEST_F(MainWebViewTest, DropsKeysLinksAndNewWindows)
{
    QTemporaryDir import;
    const QString pdf = QDir(import.path()).filePath(QStringLiteral("dropped.pdf"));
    writeFile(pdf, ArchiveFixture::smallPdf());
    main->MainPage->setCurrentIndex(2);
    main->viewer()->SubClearScanView();
    ASSERT_TRUE(waitLoaded());
    WebView *view = main->viewer()->HTMLScan;
    QWidget *inner = view->focusProxy();
    ASSERT_NE(inner, nullptr);

    // A file dragged over the view is recorded; leaving forgets it.
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(pdf)});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(inner, &enter);
    EXPECT_EQ(main->viewer()->DragObj, QDir::toNativeSeparators(pdf));
    QDragLeaveEvent leave;
    QApplication::sendEvent(inner, &leave);
    EXPECT_TRUE(main->viewer()->DragObj.isEmpty());

    // Dropped on the entry page, the file joins the pages instead of being
    // shown: its load is cancelled and the record emptied.
    QApplication::sendEvent(inner, &enter);
    const QUrl shown = view->url();
    EXPECT_FALSE(view->acceptLoad(QUrl::fromLocalFile(pdf), true, false));
    EXPECT_TRUE(main->viewer()->DragObj.isEmpty());
    // On the document view page every load stays cancelled while a file is
    // recorded; documents dragged out of the program are never held up.
    QApplication::sendEvent(inner, &enter);
    main->MainPage->setCurrentIndex(1);
    EXPECT_FALSE(view->acceptLoad(QUrl::fromLocalFile(QDir(App::CachesPath).filePath(QStringLiteral("Nil.html"))), true, true));
    EXPECT_EQ(main->viewer()->DragObj, QDir::toNativeSeparators(pdf));
    main->output()->SelfDraged = true;
    EXPECT_TRUE(view->acceptLoad(QUrl::fromLocalFile(QDir(App::CachesPath).filePath(QStringLiteral("Nil.html"))), true, true));
    main->output()->SelfDraged = false;
    EXPECT_EQ(view->url(), shown);
    // A finished load forgets it.
    main->viewer()->HTMLScan_DocumentComplete(view, QString());
    EXPECT_TRUE(main->viewer()->DragObj.isEmpty());

    // A key typed in the view is taken from it, and the focus leaves it.
    main->MainPage->setCurrentIndex(2);
    view->setFocus();
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    EXPECT_TRUE(QApplication::sendEvent(inner, &down) || down.isAccepted());
    EXPECT_FALSE(inner->hasFocus());

    // A new window opens the shown file outside and no window here: the
    // page list's selected file, then the document view page's copy.
    QList<QUrl> opened;
    main->viewer()->openInApplication = [&opened](const QUrl &url) {
        opened << url;
        return true;
    };
    main->pageList()->removeAllPages();
    main->pageList()->SubAppendScanRow(QStringLiteral("dropped.pdf"), pdf, QString(), QString(), QString(), false);
    main->pageList()->choosePage(0);
    EXPECT_EQ(main->viewer()->HTMLScan_NewWindow(view, QString()), nullptr);
    main->pageList()->choosePage(-1);
    EXPECT_EQ(main->viewer()->HTMLScan_NewWindow(view, QString()), nullptr);
    main->MainPage->setCurrentIndex(1);
    main->viewer()->ViewName = pdf;
    EXPECT_EQ(main->viewer()->HTMLScan_NewWindow(view, QString()), nullptr);
    main->viewer()->ViewName = pdf + QStringLiteral(".gone");
    EXPECT_EQ(main->viewer()->HTMLScan_NewWindow(view, QString()), nullptr);
    main->MainPage->setCurrentIndex(0);
    main->viewer()->ViewName = pdf;
    EXPECT_EQ(main->viewer()->HTMLScan_NewWindow(view, QString()), nullptr);
    EXPECT_EQ(opened, (QList<QUrl>{QUrl::fromLocalFile(pdf), QUrl::fromLocalFile(pdf)}));

    // A web link followed in a shown page opens outside; the page stays.
    QList<QUrl> outside;
    view->OpenOutside = [&outside](const QUrl &url) { outside << url; };
    const QString page = QDir(App::CachesPath).filePath(QStringLiteral("link.html"));
    writeFile(page, "<html><body><a id=\"l\" href=\"https://example.com/terms\">terms</a></body></html>");
    view->LoadURL(QUrl::fromLocalFile(page));
    ASSERT_TRUE(waitLoaded());
    js(QStringLiteral("document.getElementById('l').click()"));
    EXPECT_TRUE(waitFor([&outside] { return !outside.isEmpty(); }, 10000));
    EXPECT_EQ(outside, (QList<QUrl>{QUrl(QStringLiteral("https://example.com/terms"))}));
    EXPECT_EQ(view->url(), QUrl::fromLocalFile(page));
}
