// The web view's engine lives in a module that the view loads when the
// engine starts. Found, it shows pages; missing, broken or not a module of
// ours, the user is told once, and the view stays empty and answers every
// call without the engine.

#include "TempHome.h"

#include "app/InputHold.h"
#include "app/KtMsgDialog.h"
#include "viewer/WebView.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QLibraryInfo>
#include <QOpenGLContext>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <optional>
#include <set>

namespace {

class WebEngineModuleTest : public TempHomeTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // Information dialogs are recorded instead of shown.
        KtMsgDialog::queueAnswers({});
    }
    void TearDown() override
    {
        KtMsgDialog::resetScript();
        WebView::setEngineModuleFile(QString());
    }

    QUrl base() const { return QUrl::fromLocalFile(dir.path() + QLatin1Char('/')); }

    QTemporaryDir dir;
};

// (Each test runs in a process of its own under ctest; these run before the
// module is loaded, which then stays.)
TEST_F(WebEngineModuleTest, AModuleThatCannotBeLoadedIsToldOnceAndTheViewStaysEmpty)
{
    const QString broken = dir.filePath(QStringLiteral("libvellumry_web.so"));
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a library");
    file.close();
    const QString qtCore = QDir(QLibraryInfo::path(QLibraryInfo::LibrariesPath)).filePath(QStringLiteral("libQt6Core.so.6"));
    ASSERT_TRUE(QFile::exists(qtCore));
    const struct {
        const char *what;
        QString file;
        QString inError;
    } cases[] = {
        {"missing", dir.filePath(QStringLiteral("gone/libvellumry_web.so")), QStringLiteral("gone/libvellumry_web.so")},
        {"not a library", broken, broken},
        {"a library of another kind", qtCore, QStringLiteral("not a web engine module")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        KtMsgDialog::clearShownDialogs();
        WebView::setEngineModuleFile(c.file);
        WebView view;
        view.resize(400, 300);
        view.show();
        // Loaded on a thread of its own for the first load, the failure
        // comes back to the window's thread: the load ends, without a page.
        view.LoadPage(QStringLiteral("<p>first</p>"), base());
        EXPECT_TRUE(view.isLoading());
        ASSERT_TRUE(QTest::qWaitFor([&view] { return !view.isLoading(); }, 30000));
        // Every way in asks for the engine; none fails.
        WebView::startEngine();
        view.LoadPage(QStringLiteral("<p>page</p>"), base());
        view.LoadURL(QUrl::fromLocalFile(dir.filePath(QStringLiteral("page.html"))));
        view.makePage();
        view.ExecuteJavaScript(QStringLiteral("document.title = 'x'"));
        EXPECT_TRUE(view.EditCommand(QStringLiteral("EditCopy")));
        EXPECT_EQ(view.pageSettings(), nullptr);
        EXPECT_FALSE(WebView::engineStarted());
        EXPECT_FALSE(view.hasPage());
        EXPECT_EQ(view.page(), nullptr);
        EXPECT_TRUE(view.url().isEmpty());
        // No load runs, so no sign turns.
        EXPECT_FALSE(view.isLoading());
        EXPECT_FALSE(view.busyShown());
        EXPECT_TRUE(WebView::engineVersion().isEmpty());

        const QString error = WebView::engineModuleError();
        EXPECT_TRUE(error.contains(c.inError)) << error.toStdString();
        const QList<KtMsgDialog::Shown> shown = KtMsgDialog::shownDialogs();
        ASSERT_EQ(shown.size(), 1) << "told once, however often the engine is asked for";
        EXPECT_EQ(shown[0].form, QStringLiteral("Warning"));
        EXPECT_FALSE(shown[0].message.isEmpty());
        EXPECT_TRUE(shown[0].explanation.contains(error)) << shown[0].explanation.toStdString();
    }
}

// Whoever asks for the module while its libraries load is answered once
// the load is done: before its thread ends, and after it has ended but
// before its hand-over to the window's thread has run.
TEST_F(WebEngineModuleTest, EveryCallerOfTheBackgroundLoadIsAnswered)
{
    WebView::setEngineModuleFile(dir.filePath(QStringLiteral("gone/libvellumry_web.so")));
    QObject context;
    int early = 0;
    int late = 0;
    WebView::loadEngineModuleInBackground(&context, [&early] { ++early; });
    // The thread's work ends while no event is handled here.
    QElapsedTimer clock;
    clock.start();
    while (WebView::engineModuleLoading() && clock.elapsed() < 30000)
        QThread::yieldCurrentThread();
    ASSERT_FALSE(WebView::engineModuleLoading());
    WebView::loadEngineModuleInBackground(&context, [&late] { ++late; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return early == 1 && late == 1; }, 30000));
    // Once loaded (or failed), a caller is answered in a later turn.
    int after = 0;
    WebView::loadEngineModuleInBackground(&context, [&after] { ++after; });
    EXPECT_EQ(after, 0);
    ASSERT_TRUE(QTest::qWaitFor([&after] { return after == 1; }, 30000));
    EXPECT_EQ(early, 1);
    EXPECT_EQ(late, 1);
    EXPECT_EQ(KtMsgDialog::shownDialogs().size(), 1);
}

// The module's load may fail while the window waits with the user's input
// held (an archive being upgraded at start-up): the warning then comes once
// the wait has ended, drawn, and a click on its button answers it. Opened
// during the wait it could take neither a click nor a key.
TEST_F(WebEngineModuleTest, AMissingModuleIsToldOnceTheWaitHasEndedAndCanBeAnswered)
{
    KtMsgDialog::resetScript();   // the real dialog
    WebView::setEngineModuleFile(dir.filePath(QStringLiteral("gone/libvellumry_web.so")));
    struct Seen
    {
        bool shown = false;
        bool duringHold = false;
        int colours = 0;
        bool answered = false;
    } seen;
    // Looks at the warning from inside its own wait: notes what it finds,
    // clicks its button, and closes it if the click was not taken.
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible() || seen.shown)
            return;
        seen.shown = true;
        seen.duringHold = InputHold::holding();
        const QImage drawn = box->grab().toImage();
        std::set<QRgb> colours;
        for (int y = 0; y < drawn.height(); y += 4)
            for (int x = 0; x < drawn.width(); x += 4)
                colours.insert(drawn.pixel(x, y));
        seen.colours = int(colours.size());
        QPushButton *button = box->findChildren<QPushButton *>().value(0);
        if (button)
            QTest::mouseClick(button, Qt::LeftButton);
        seen.answered = !box->isVisible();
        if (!seen.answered)
            box->reject();
    });
    look.start(10);

    auto hold = std::make_optional<InputHold>();
    QObject context;
    bool loadEnded = false;
    WebView::loadEngineModuleInBackground(&context, [&loadEnded] { loadEnded = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return loadEnded; }, 30000));
    EXPECT_FALSE(WebView::engineModuleError().isEmpty());
    // Nothing opens while the wait lasts.
    QTest::qWait(50);
    EXPECT_FALSE(seen.shown) << "the warning opened while the input was held";
    hold.reset();
    ASSERT_TRUE(QTest::qWaitFor([&] { return seen.shown; }, 30000));
    EXPECT_FALSE(seen.duringHold);
    EXPECT_GT(seen.colours, 2) << "the warning was not drawn";
    EXPECT_TRUE(seen.answered) << "the warning did not take the click on its button";
}

TEST_F(WebEngineModuleTest, TheBuiltModuleIsFoundAndShowsPages)
{
    // The drawing context the engine shares is made with the application
    // (the start-up asked for it); the module's libraries load on a thread
    // of their own, then the load is finished on the window's.
    EXPECT_NE(QOpenGLContext::globalShareContext(), nullptr);
    QObject context;
    bool loaded = false;
    WebView::loadEngineModuleInBackground(&context, [&loaded] { loaded = WebView::loadEngineModule(); });
    EXPECT_FALSE(loaded);
    ASSERT_TRUE(QTest::qWaitFor([&loaded] { return loaded; }, 30000)) << WebView::engineModuleError().toStdString();
    ASSERT_TRUE(WebView::loadEngineModule());
    EXPECT_TRUE(WebView::engineModuleError().isEmpty());
    EXPECT_FALSE(WebView::engineVersion().isEmpty());

    WebView view;
    view.setCachesFolder(dir.path());
    view.resize(400, 300);
    view.show();
    QSignalSpy status(&view, &WebView::StatusChanged);
    view.LoadPage(QStringLiteral("<html><head><title>shown</title></head><body>page</body></html>"), base());
    // The engine starts in a turn of its own, the page is made in the next.
    EXPECT_TRUE(view.isLoading());
    ASSERT_TRUE(QTest::qWaitFor([&view] { return view.hasPage(); }, 30000));
    EXPECT_TRUE(WebView::engineStarted());
    ASSERT_NE(view.page(), nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&view] { return !view.isLoading(); }, 60000)) << "the page never ended loading";
    EXPECT_TRUE(QTest::qWaitFor([&status] {
        for (const QList<QVariant> &s : status)
            if (s.value(0).toString() == QLatin1String("shown"))
                return true;
        return false;
    }, 30000));
    // The engine's view covers the web view; its drawing widget takes the
    // keys for it.
    const QWidget *engine = view.findChild<QWidget *>(QStringLiteral("WebViewEngine"), Qt::FindDirectChildrenOnly);
    ASSERT_NE(engine, nullptr);
    EXPECT_EQ(engine->geometry(), view.rect());
    view.resize(500, 350);
    EXPECT_TRUE(QTest::qWaitFor([&] { return view.width() == 500 && engine->geometry() == view.rect(); }, 10000));
    EXPECT_TRUE(QTest::qWaitFor([&view] { return view.focusProxy() != nullptr; }, 30000));
    EXPECT_TRUE(KtMsgDialog::shownDialogs().isEmpty());
}

// A load asked before the engine has started leaves the window at once:
// the libraries load behind it and the engine starts in later turns, while
// the view shows its sign. What was asked for last is what shows.
TEST_F(WebEngineModuleTest, ALoadAskedBeforeTheEngineWaitsForIt)
{
    WebView view;
    view.setCachesFolder(dir.path());
    view.resize(400, 300);
    view.show();
    QSignalSpy status(&view, &WebView::StatusChanged);
    view.LoadPage(QStringLiteral("<html><head><title>first</title></head><body>first</body></html>"), base());
    EXPECT_FALSE(WebView::engineStarted());
    EXPECT_FALSE(view.hasPage());
    EXPECT_TRUE(view.isLoading());
    EXPECT_TRUE(view.busyShown());
    view.LoadPage(QStringLiteral("<html><head><title>second</title></head><body>second</body></html>"), base());
    EXPECT_FALSE(view.hasPage());
    ASSERT_TRUE(QTest::qWaitFor([&view] { return view.hasPage(); }, 60000)) << WebView::engineModuleError().toStdString();
    const auto titled = [&status](const char *title) {
        for (const QList<QVariant> &s : status)
            if (s.value(0).toString() == QLatin1String(title))
                return true;
        return false;
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return titled("second") && !view.isLoading(); }, 60000));
    EXPECT_FALSE(titled("first"));
    EXPECT_TRUE(KtMsgDialog::shownDialogs().isEmpty());
}

} // namespace
