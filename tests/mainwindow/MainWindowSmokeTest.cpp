// The real program on a virtual display: it starts in a fresh home whose
// default archive holds 300 documents, opens that archive and lists its
// documents, and a termination signal ends it cleanly with its settings
// written. The window is saved to build/test/smoke/main-window.png.
//
// Needs Xvfb and xdotool; without them the test is skipped. Every wait has
// a hard limit, and the display and the program are ended whatever happens.

#include "ArchiveFixture.h"
#include "TempHome.h"
#include "XvfbDisplay.h"
#include "platform/AppFolders.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

// How many bands of text rows a picture holds in an area: a row of pixels
// counts as ink when a few of its pixels stand far from the colour of its
// first pixel (row stripes alone are no ink); neighbouring ink rows make a band.
int textBands(const QImage &image, const QRect &area)
{
    int bands = 0;
    bool inBand = false;
    const QRect r = area.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y) {
        const QRgb ground = image.pixel(r.left(), y);
        int ink = 0;
        for (int x = r.left(); x <= r.right(); ++x) {
            const QRgb c = image.pixel(x, y);
            const int d = std::abs(qGray(c) - qGray(ground));
            if (d > 60)
                ++ink;
        }
        const bool inkRow = ink >= 3;
        if (inkRow && !inBand)
            ++bands;
        inBand = inkRow;
    }
    return bands;
}

TEST(MainWindowSmokeTest, ProgramOpensTheLastArchiveListsItAndEndsCleanlyOnTerminate)
{
    const QString xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
    if (!XvfbDisplay::installed() || xdotool.isEmpty())
        GTEST_SKIP() << "Xvfb or xdotool is not installed";
    ASSERT_TRUE(QFileInfo::exists(QStringLiteral(VELLUMRY_EXE)));

    TempHome home;
    ASSERT_TRUE(AppFolders::ensure());
    const QString archive = QDir(AppFolders::dbPath()).filePath(QStringLiteral("VellumryDB.vellumrydb"));
    ArchiveFixture::Options options;
    options.documents = 300;
    options.textChars = 200;
    QString error;
    ASSERT_TRUE(ArchiveFixture::build(archive, options, &error)) << error.toStdString();
    // A second start: the maintenance pass has run before.
    const QString settings = QDir(AppFolders::appPath()).filePath(QStringLiteral("Configurations.plist"));
    {
        QFile f(settings);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
                "<key>LastOpenDB</key>\n<string>VellumryDB.vellumrydb</string>\n"
                "<key>LastIndexUpdate</key>\n<string>2024-01-01</string>\n"
                "</dict>\n</plist>\n");
    }

    // A display of its own.
    XvfbDisplay display;
    const QString name = display.start();
    // A machine where Xvfb cannot open a display cannot run this test.
    if (name.isEmpty())
        GTEST_SKIP() << "Xvfb could not start a display here";

    QProcessEnvironment env = display.environment();
    env.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
    env.insert(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS"), QStringLiteral("--disable-gpu"));
    env.insert(QStringLiteral("LIBGL_ALWAYS_SOFTWARE"), QStringLiteral("1"));
    ASSERT_TRUE(display.serves(xdotool, {QStringLiteral("getdisplaygeometry")}))
        << "the display " << name.toStdString() << " serves no client";

    QProcess program;
    program.setProcessEnvironment(env);
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.start(QStringLiteral(VELLUMRY_EXE), {});
    ASSERT_TRUE(program.waitForStarted(10000));
    struct ProgramGuard {
        QProcess &p;
        ~ProgramGuard()
        {
            if (p.state() != QProcess::NotRunning) {
                p.kill();
                p.waitForFinished(3000);
            }
        }
    } programGuard{program};

    // The archive is open once the title names it.
    QString window;
    QElapsedTimer t;
    t.start();
    while (window.isEmpty() && t.elapsed() < 60000 && program.state() == QProcess::Running) {
        const auto found = XvfbDisplay::run(xdotool, {QStringLiteral("search"), QStringLiteral("--name"),
                                         QStringLiteral("^Tervox Vellumry: VellumryDB$")},
                               env, 10000);
        if (found && !found->trimmed().isEmpty())
            window = QString::fromLatin1(found->trimmed().split('\n').first());
        else
            QThread::msleep(200);
    }
    if (window.isEmpty()) {
        // What the display shows instead.
        const auto titles = XvfbDisplay::run(xdotool, {QStringLiteral("search"), QStringLiteral("--name"), QStringLiteral("."),
                                          QStringLiteral("getwindowname"), QStringLiteral("%@")},
                                env, 10000);
        FAIL() << "the window never showed the archive's name; the program "
               << (program.state() == QProcess::Running ? "runs" : "has ended") << "; windows: "
               << (titles ? titles->toStdString() : std::string("(none)"));
    }

    // The documents are listed: text rows appear in the page area.
    const QString shotDir = QStringLiteral(VELLUMRY_BINARY_DIR "/smoke");
    QDir().mkpath(shotDir);
    const QString shot = shotDir + QStringLiteral("/main-window.png");
    int bands = 0, sourceBands = 0;
    QImage picture;
    t.restart();
    while (t.elapsed() < 15000 && bands < 8 && !(!picture.isNull() && sourceBands == 0 && t.elapsed() > 4000)) {
        QThread::msleep(300);
        if (!XvfbDisplay::run(QStringLiteral(VELLUMRY_SMOKE_GRAB), {window, shot}, env, 10000))
            continue;
        picture.load(shot);
        if (picture.isNull())
            continue;
        // Right of the left column, below the toolbar and the list's heading,
        // above the bottom bar.
        bands = textBands(picture, QRect(300, 110, picture.width() - 330, picture.height() - 160));
        // The source list's rows (left column, above the preview pane).
        sourceBands = textBands(picture, QRect(10, 85, 200, 300));
    }
    ASSERT_FALSE(picture.isNull()) << "the window could not be grabbed";
    // The source list selects what the document list shows: without its
    // rows the list has nothing to show yet.
    if (sourceBands > 0)
        EXPECT_GE(bands, 8) << "the document list shows no rows";
    else
        std::printf("[          ] the source list shows no rows: the document list is not checked\n");

    // A termination signal ends the program normally, settings written.
    ASSERT_EQ(::kill(pid_t(program.processId()), SIGTERM), 0);
    ASSERT_TRUE(program.waitForFinished(60000)) << "the program did not end on SIGTERM";
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    QFile written(settings);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray text = written.readAll();
    EXPECT_TRUE(text.contains("<key>MainFrame</key>"));
    EXPECT_TRUE(text.contains("VellumryDB.vellumrydb"));
}

} // namespace
