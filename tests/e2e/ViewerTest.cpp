// The viewer and the windows around it as a person meets them: the window's
// first frame at start, the document view page left by Escape or Space
// while its web view has the keyboard focus, the preferences window closed
// by Escape and by its own File menu, and the preview pane of a new entry.
// Keys come the way the keyboard's do: the window system hands them to the
// active window, which gives them to the control that has the focus.

#include "E2eProgram.h"
#include "QStringPrinter.h"
#include "TempHome.h"
#include "XvfbDisplay.h"
#include "platform/AppFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

bool is(const QString &v, const char *wanted)
{
    return v == QLatin1String(wanted);
}

// Started in English on an archive of a few documents, every one with its
// pages stored under their own file names; the list shows them.
bool startOnArchive(E2eProgram &program, int documents, QString *archive)
{
    QString error;
    *archive = buildLastOpenArchive(documents, 100, &error);
    if (archive->isEmpty()) {
        ADD_FAILURE() << error.toStdString();
        return false;
    }
    program.setEnv(QStringLiteral("LANG"), QStringLiteral("en_GB.UTF-8"));
    if (!program.start()) {
        ADD_FAILURE() << program.errors().toStdString();
        return false;
    }
    return program.waitFor(QStringLiteral("rows"), [](const QString &v) { return v.toInt() > 0; }, 30000).toInt() > 0;
}

// The document view page shows a row's document and its load has ended: the
// web view holds the keyboard focus, as it takes it.
bool showDocument(E2eProgram &program, int row)
{
    if (program.ask(QStringLiteral("clickrow %1").arg(row)) != QLatin1String("ok")
        || program.ask(QStringLiteral("click ButtonViewDoc")) != QLatin1String("ok"))
        return false;
    if (!is(program.waitFor(QStringLiteral("page"), [](const QString &v) { return is(v, "1"); }, 10000), "1"))
        return false;
    const auto loaded = [](const QString &v) {
        const QStringList parts = v.split(QLatin1Char(' '));
        return parts.size() == 3 && parts[0] == QLatin1String("1") && parts[1].startsWith(QLatin1String("file:"))
            && parts[1] == parts[2];
    };
    return loaded(program.waitFor(QStringLiteral("web"), loaded, 30000))
        && is(program.waitFor(QStringLiteral("webbusy"), [](const QString &v) { return is(v, "0 0"); }, 30000),
              "0 0");
}

bool showFirstDocument(E2eProgram &program)
{
    return showDocument(program, 0);
}

// Whether a picture of the web view shows paper with writing on it: the
// page's white spans a good part of the view's width in its rows, and
// between the page's white margins there is dark ink.
bool showsWrittenPaper(const QImage &picture)
{
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    const auto white = [&image](int x, int y) {
        const QRgb c = image.pixel(x, y);
        return qRed(c) >= 240 && qGreen(c) >= 240 && qBlue(c) >= 240;
    };
    // The page's left and right edges: those of the longest white run.
    int left = 0, right = -1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0, run = 0; x < image.width(); ++x) {
            run = white(x, y) ? run + 1 : 0;
            if (run > right - left + 1) {
                left = x - run + 1;
                right = x;
            }
        }
    }
    if (right - left + 1 < image.width() / 4)
        return false;
    int ink = 0;
    for (int y = 0; y < image.height(); ++y) {
        if (!white(left + 2, y) || !white(right - 2, y))
            continue;
        for (int x = left + 2; x <= right - 2; ++x)
            ink += qGray(image.pixel(x, y)) < 100 ? 1 : 0;
    }
    return ink >= 20;
}

TEST(ViewerTest, TheFirstFrameIsFinishedAndTheWindowIsNeverMadeAnew)
{
    TempHome home;
    E2eProgram program;
    QString archive;
    ASSERT_TRUE(startOnArchive(program, 6, &archive));
    // The web engine has started and shown a document: its drawing surface
    // joined the window without the window being made again.
    ASSERT_TRUE(showFirstDocument(program));
    const QStringList start = program.value(QStringLiteral("startframe")).split(QLatin1Char('|'));
    ASSERT_EQ(start.size(), 3) << start.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(start[0], QStringLiteral("1")) << "the main window was made anew after it showed";
    // The status line never shows its template: empty, or a filled line.
    EXPECT_FALSE(start[1].contains(QLatin1String("$$"))) << start[1].toStdString();
    const QString status = program.value(QStringLiteral("text LabelInfo"));
    program.ask(QStringLiteral("click BouttonViewClose"));
    // Back on the list, the line counts the selected document.
    const QString listed = program.waitFor(QStringLiteral("text LabelInfo"),
                                           [](const QString &v) { return v.startsWith(QLatin1String("1 entry")); }, 10000);
    EXPECT_TRUE(listed.startsWith(QLatin1String("1 entry selected, totaling "))) << listed.toStdString();
    EXPECT_FALSE(listed.contains(QLatin1String("$$"))) << listed.toStdString();
    EXPECT_FALSE(status.contains(QLatin1String("$$"))) << status.toStdString();
    EXPECT_TRUE(program.quit()) << program.errors().toStdString();
}

// On a desktop display the window draws its frames itself, as plain
// pictures: the web engine's views draw in software among its widgets
// rather than making every frame of the window go through OpenGL, and the
// viewer still shows a PDF's page on screen.
TEST(ViewerTest, OnADisplayTheWindowIsNotComposedThroughOpenGLAndThePdfViewerShowsThePage)
{
    if (!XvfbDisplay::installed())
        GTEST_SKIP() << "Xvfb is not installed";
    XvfbDisplay display;
    if (display.start().isEmpty())
        GTEST_SKIP() << "Xvfb could not start a display here";
    TempHome home;
    E2eProgram program;
    program.setDisplay(display.name());
    QString archive;
    ASSERT_TRUE(startOnArchive(program, 6, &archive));
    EXPECT_EQ(program.value(QStringLiteral("surface")), QStringLiteral("raster")) << "at start";
    // The first document stored as a PDF (the others are pictures).
    int row = 0;
    for (; row < 6; ++row) {
        ASSERT_TRUE(showDocument(program, row)) << program.errors().toStdString();
        if (program.value(QStringLiteral("web")).endsWith(QLatin1String(".pdf")))
            break;
        ASSERT_EQ(program.ask(QStringLiteral("click BouttonViewClose")), QStringLiteral("ok"));
        ASSERT_EQ(program.waitFor(QStringLiteral("page"), [](const QString &v) { return is(v, "0"); }, 10000),
                  QStringLiteral("0"));
    }
    ASSERT_LT(row, 6) << "no document of the archive is a PDF";
    EXPECT_EQ(program.value(QStringLiteral("surface")), QStringLiteral("raster")) << "with the PDF viewer shown";
    // What the display shows: the page, drawn by the PDF viewer.
    QDir().mkpath(E2eProgram::shotFolder());
    const QString picture = QDir(E2eProgram::shotFolder()).filePath(QStringLiteral("viewer-on-display.png"));
    QFile::remove(picture);
    const auto pageShown = [&picture](const QString &) { return showsWrittenPaper(QImage(picture)); };
    program.waitFor(QStringLiteral("webscreen ") + picture, pageShown, 60000);
    EXPECT_TRUE(pageShown(QString())) << "no page on screen; see " << picture.toStdString();
    EXPECT_TRUE(program.quit()) << program.errors().toStdString();
}

TEST(ViewerTest, EscapeAndSpaceLeaveTheDocumentViewWhileItsWebViewHasTheFocus)
{
    TempHome home;
    E2eProgram program;
    QString archive;
    ASSERT_TRUE(startOnArchive(program, 4, &archive));
    for (const char *key : {"Escape", "Space"}) {
        SCOPED_TRACE(key);
        ASSERT_TRUE(showFirstDocument(program)) << program.errors().toStdString();
        // The viewer shows a PDF under the document's stored file name (a
        // picture comes through the picture page).
        const QString id = program.value(QStringLiteral("cell 0 20"));
        const QString shown = QUrl(program.value(QStringLiteral("web")).section(QLatin1Char(' '), 2, 2)).toLocalFile();
        if (!shown.endsWith(QLatin1String(".html"))) {
            EXPECT_EQ(QFileInfo(shown).fileName(), QStringLiteral("scan_%1_1.pdf").arg(id));
        }
        EXPECT_TRUE(shown.startsWith(AppFolders::cachesPath() + QLatin1Char('/'))) << shown.toStdString();
        const QString focus = program.value(QStringLiteral("focus"));
        program.shot(QStringLiteral("viewer-document-") + QLatin1String(key));
        ASSERT_EQ(program.ask(QStringLiteral("windowkey ") + QLatin1String(key)), QStringLiteral("ok"));
        EXPECT_EQ(program.waitFor(QStringLiteral("page"), [](const QString &v) { return is(v, "0"); }, 10000),
                  QStringLiteral("0"))
            << "the key did not leave the page; the focus was on " << focus.toStdString();
    }
    EXPECT_TRUE(program.quit()) << program.errors().toStdString();
}

TEST(ViewerTest, EscapeAndFileCloseCloseThePreferences)
{
    TempHome home;
    E2eProgram program;
    QString archive;
    ASSERT_TRUE(startOnArchive(program, 2, &archive));
    const auto prefsShown = [](const QString &v) { return v.contains(QLatin1String("|WinPrefs|")); };
    // The third way: the window's own File menu, opened by a click on its
    // title, shows its entries (drawn, not an empty box) and Close is chosen
    // in it.
    const QString shown = QStringLiteral("shown File menu");
    for (const char *how : {"windowkey Escape", "menuin WinPrefs Close", "shown File menu"}) {
        SCOPED_TRACE(how);
        ASSERT_EQ(program.ask(QStringLiteral("menu Preferences...")), QStringLiteral("ok"));
        ASSERT_TRUE(prefsShown(program.waitFor(QStringLiteral("windows"), prefsShown, 10000)));
        ASSERT_EQ(program.ask(QStringLiteral("activate WinPrefs")), QStringLiteral("ok"));
        if (shown == QLatin1String(how)) {
            ASSERT_EQ(program.ask(QStringLiteral("menubaropen WinPrefs File")), QStringLiteral("ok"));
            const QStringList entries = program.value(QStringLiteral("popup")).split(QLatin1Char('|'));
            EXPECT_TRUE(entries.contains(QStringLiteral("Close"))) << entries.join(QLatin1Char('|')).toStdString();
            const QString picture = QDir(E2eProgram::shotFolder()).filePath(QStringLiteral("prefs-file-menu.png"));
            ASSERT_EQ(program.ask(QStringLiteral("popupgrab ") + picture), QStringLiteral("ok"));
            // Most of the menu is its light or dark ground with its entries
            // on it, never one black box.
            const QImage menu(picture);
            ASSERT_FALSE(menu.isNull());
            int black = 0;
            for (int y = 0; y < menu.height(); ++y)
                for (int x = 0; x < menu.width(); ++x)
                    black += qGray(menu.pixel(x, y)) < 8 ? 1 : 0;
            EXPECT_LT(black, menu.width() * menu.height() / 2) << picture.toStdString();
            ASSERT_EQ(program.ask(QStringLiteral("popupchoose Close")), QStringLiteral("ok"));
        } else {
            ASSERT_EQ(program.ask(QLatin1String(how)), QStringLiteral("ok"));
        }
        const QString windows =
            program.waitFor(QStringLiteral("windows"), [&](const QString &v) { return !prefsShown(v); }, 10000);
        EXPECT_FALSE(prefsShown(windows)) << windows.toStdString();
        // The main window stays.
        EXPECT_TRUE(windows.contains(QLatin1String("|Tervox Vellumry"))) << windows.toStdString();
    }
    EXPECT_TRUE(program.quit()) << program.errors().toStdString();
}

TEST(ViewerTest, ANewEntryShowsNothingOfTheDocumentSelectedBefore)
{
    TempHome home;
    E2eProgram program;
    QString archive;
    ASSERT_TRUE(startOnArchive(program, 3, &archive));
    ASSERT_EQ(program.ask(QStringLiteral("clickrow 1")), QStringLiteral("ok"));
    const QString selected = program.waitFor(
        QStringLiteral("preview"), [](const QString &v) { return !v.endsWith(QLatin1String(" 0x0")); }, 10000);
    ASSERT_FALSE(selected.endsWith(QLatin1String(" 0x0"))) << selected.toStdString();
    // The File menu's Add keeps the list's selection.
    ASSERT_EQ(program.ask(QStringLiteral("menu Add")), QStringLiteral("ok"));
    ASSERT_EQ(program.waitFor(QStringLiteral("page"), [](const QString &v) { return is(v, "2"); }, 10000),
              QStringLiteral("2"));
    EXPECT_EQ(program.waitFor(QStringLiteral("preview"),
                              [](const QString &v) { return v.endsWith(QLatin1String(" 0x0")); }, 10000)
                  .section(QLatin1Char(' '), 1),
              QStringLiteral("0x0"));
    program.shot(QStringLiteral("viewer-new-entry"));
    EXPECT_TRUE(program.quit()) << program.errors().toStdString();
}

} // namespace
