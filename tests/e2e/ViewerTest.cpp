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

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QStandardPaths>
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


// Long enough for a PDF's viewer on a busy machine.
constexpr int WebViewLimitMs = 30000;

// The pages of the test PDF: each filled with a colour of its own, crossed
// by dark lines at uneven heights, so that where the viewer stands shows on
// screen as the page's colour and the lines' places.
const QColor PageColours[] = {QColor(220, 40, 40),  QColor(40, 180, 60),  QColor(40, 80, 220),
                              QColor(240, 160, 20), QColor(150, 40, 200), QColor(20, 190, 200),
                              QColor(200, 200, 40), QColor(120, 70, 30)};
constexpr int PageCount = 8;

QByteArray colouredPdf(int pages)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setPageSize(QPageSize(QPageSize::A5));
    writer.setPageOrientation(QPageLayout::Landscape);
    writer.setResolution(72);
    QPainter p(&writer);
    const QSize size = writer.pageLayout().paintRectPixels(72).size();
    for (int i = 0; i < pages; ++i) {
        if (i > 0)
            writer.newPage();
        p.fillRect(QRect(QPoint(0, 0), size), PageColours[i % PageCount]);
        for (int k = 1, y = 12; y < size.height(); ++k, y += 9 * k)
            p.fillRect(QRect(0, y, size.width(), 3), Qt::black);
    }
    p.end();
    return bytes;
}

bool nearColour(QRgb c, const QColor &colour)
{
    return std::abs(qRed(c) - colour.red()) <= 30 && std::abs(qGreen(c) - colour.green()) <= 30
        && std::abs(qBlue(c) - colour.blue()) <= 30;
}

// Where the viewer stands, as the screen shows it: the page whose colour
// covers most of the view ("-1" when none), then the colours and lines down
// the middle of the view, which any move changes.
QString viewerPlace(E2eProgram &program)
{
    const QString file = QDir(E2eProgram::shotFolder()).filePath(QStringLiteral("viewer-keys.png"));
    QFile::remove(file);
    if (program.ask(QStringLiteral("webscreen ") + file) != QLatin1String("ok"))
        return QString();
    const QImage image = QImage(file).convertToFormat(QImage::Format_RGB32);
    if (image.isNull())
        return QString();
    int counts[PageCount] = {};
    for (int y = 0; y < image.height(); y += 4)
        for (int x = 0; x < image.width(); x += 4)
            for (int i = 0; i < PageCount; ++i)
                if (nearColour(image.pixel(x, y), PageColours[i]))
                    ++counts[i];
    int best = -1;
    for (int i = 0; i < PageCount; ++i)
        if (counts[i] > 20 && (best < 0 || counts[i] > counts[best]))
            best = i;
    QString column;
    for (int y = 0; y < image.height(); ++y)
        column += qGray(image.pixel(image.width() / 2, y)) < 60 ? QLatin1Char('#') : QLatin1Char('.');
    return QString::number(best) + QLatin1Char(' ') + column;
}

int placePage(const QString &place)
{
    return place.isEmpty() ? -2 : place.section(QLatin1Char(' '), 0, 0).toInt();
}

// Keys typed on the keyboard, as the window system sends them (XTest) to
// the window that holds its focus.
bool typeOnDisplay(const QString &display, const QString &window, const QStringList &keys)
{
    QProcess xdotool;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display);
    xdotool.setProcessEnvironment(env);
    xdotool.start(QStringLiteral("xdotool"), QStringList{QStringLiteral("windowfocus"), QStringLiteral("--sync"), window,
                                                         QStringLiteral("key"), QStringLiteral("--delay"),
                                                         QStringLiteral("30")}
                                                 + keys);
    return xdotool.waitForFinished(30000) && xdotool.exitStatus() == QProcess::NormalExit && xdotool.exitCode() == 0;
}

// Stores PDFs as the pages of two documents of an archive the program has
// not opened yet: the first of several pages, the second made of three PDFs
// of one page each. Their IDs, or none when the archive could not be written.
QStringList storePdfDocuments(const QString &archive)
{
    const QStringList ids = sqlite(archive, QStringLiteral("SELECT DISTINCT ItemID FROM Scan ORDER BY ItemID LIMIT 2"));
    if (ids.size() != 2 || ids[0].toInt() <= 0 || ids[1].toInt() <= 0)
        return {};
    const QDir folder(E2eProgram::shotFolder());
    const QString several = folder.filePath(QStringLiteral("keys-several.pdf"));
    const QString one = folder.filePath(QStringLiteral("keys-one.pdf"));
    for (const auto &[path, pages] : {std::pair{several, PageCount}, std::pair{one, 1}}) {
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly) || out.write(colouredPdf(pages)) < 0)
            return {};
    }
    const auto quoted = [](QString text) { return QLatin1Char('\'') + text.replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\''); };
    const QString a = QString::number(ids[0].toInt()), b = QString::number(ids[1].toInt());
    QString script = QStringLiteral("CREATE TEMP TABLE p AS SELECT Preview FROM Scan WHERE ItemID=%1 ORDER BY Page LIMIT 1;"
                                    "DELETE FROM Scan WHERE ItemID IN (%1,%2);"
                                    "INSERT INTO Scan VALUES (%1,1,(SELECT Preview FROM p),readfile(%3),'application/pdf','');")
                         .arg(a, b, quoted(several));
    for (int page = 1; page <= 3; ++page)
        script += QStringLiteral("INSERT INTO Scan VALUES (%1,%2,(SELECT Preview FROM p),readfile(%3),'application/pdf','');")
                      .arg(b, QString::number(page), quoted(one));
    QProcess shell;
    shell.start(QStringLiteral("sqlite3"), {archive, script});
    if (!shell.waitForFinished(60000) || shell.exitCode() != 0)
        return {};
    return {a, b};
}

// The row of the document list that shows a document; -1 when none does.
int rowOf(E2eProgram &program, const QString &id)
{
    const int rows = program.value(QStringLiteral("rows")).toInt();
    for (int row = 0; row < rows; ++row)
        if (program.value(QStringLiteral("cell %1 20").arg(row)) == id)
            return row;
    return -1;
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

// On a desktop display the page keys page a document right after the
// double-click that shows it, without a click into the page: typed at once,
// over the picture of its first page, and later once the PDF viewer has
// drawn it. A PDF of several pages moves its viewer; a document of several
// one-page PDFs turns its stored pages, its counter following.
TEST(ViewerTest, OnADisplayThePageKeysPageEveryDocumentRightAfterItsDoubleClick)
{
    if (!XvfbDisplay::installed())
        GTEST_SKIP() << "Xvfb is not installed";
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        GTEST_SKIP() << "xdotool is not installed";
    XvfbDisplay display;
    if (display.start().isEmpty())
        GTEST_SKIP() << "Xvfb could not start a display here";
    TempHome home;
    QString error;
    const QString archive = buildLastOpenArchive(4, 100, &error);
    ASSERT_FALSE(archive.isEmpty()) << error.toStdString();
    QDir().mkpath(E2eProgram::shotFolder());
    const QStringList ids = storePdfDocuments(archive);
    ASSERT_EQ(ids.size(), 2) << "the test's PDFs could not be stored";
    E2eProgram program;
    program.setDisplay(display.name());
    program.setEnv(QStringLiteral("LANG"), QStringLiteral("en_GB.UTF-8"));
    ASSERT_TRUE(program.start()) << program.errors().toStdString();
    ASSERT_GT(program.waitFor(QStringLiteral("rows"), [](const QString &v) { return v.toInt() > 0; }, 30000).toInt(), 0);
    const QString window = program.value(QStringLiteral("winid"));
    ASSERT_FALSE(window.isEmpty());
    const int several = rowOf(program, ids[0]);
    const int onePages = rowOf(program, ids[1]);
    ASSERT_GE(several, 0);
    ASSERT_GE(onePages, 0);
    const auto type = [&](const QStringList &keys) {
        EXPECT_TRUE(typeOnDisplay(display.name(), window, keys)) << keys.join(QLatin1Char(' ')).toStdString();
    };
    // Back on the list, the row double-clicked and the keys typed as soon
    // as the document view shows.
    const auto openAndType = [&](int row, const QStringList &keys) {
        if (program.value(QStringLiteral("page")) != QLatin1String("0")) {
            ASSERT_EQ(program.ask(QStringLiteral("click BouttonViewClose")), QStringLiteral("ok"));
            ASSERT_EQ(program.waitFor(QStringLiteral("page"), [](const QString &v) { return is(v, "0"); }, 10000),
                      QStringLiteral("0"));
        }
        ASSERT_EQ(program.ask(QStringLiteral("dclickrow %1").arg(row)), QStringLiteral("ok"));
        ASSERT_EQ(program.waitFor(QStringLiteral("page"), [](const QString &v) { return is(v, "1"); }, 10000),
                  QStringLiteral("1"));
        if (!keys.isEmpty())
            type(keys);
    };
    const auto settled = [&program] { return is(program.value(QStringLiteral("webbusy")), "0 0"); };
    // Where the viewer stands once it holds still there and has no load.
    const auto waitPlace = [&](const std::function<bool(const QString &)> &wanted) {
        QString last;
        program.waitFor(QStringLiteral("ping"),
                        [&](const QString &) {
                            const QString place = viewerPlace(program);
                            const bool done = settled() && place == last && wanted(place);
                            last = place;
                            return done;
                        },
                        WebViewLimitMs);
        return last;
    };
    const auto page = [](int wanted) { return [wanted](const QString &p) { return placePage(p) == wanted; }; };

    // The PDF of several pages, shown untouched: its first page at the top.
    openAndType(several, {});
    const QString top = waitPlace(page(0));
    ASSERT_EQ(placePage(top), 0) << "the viewer never showed the first page";
    // Typed right after the double-click, over the page's picture.
    openAndType(several, {QStringLiteral("End")});
    const QString end = waitPlace(page(PageCount - 1));
    EXPECT_EQ(placePage(end), PageCount - 1) << "End over the page's picture";
    openAndType(several, {QStringLiteral("Next")});
    EXPECT_GE(placePage(waitPlace([](const QString &p) { return placePage(p) > 0; })), 1)
        << "Page Down over the page's picture";
    // Two typed together: the second starts where the first has taken the
    // viewer (a screen up from the end), not from a place on its way.
    openAndType(several, {QStringLiteral("End"), QStringLiteral("Prior")});
    EXPECT_GE(placePage(waitPlace([&end](const QString &p) { return p != end && placePage(p) >= PageCount - 2; })),
              PageCount - 2)
        << "End and Page Up over the page's picture";
    openAndType(several, {QStringLiteral("Down")});
    EXPECT_NE(waitPlace([&top](const QString &p) { return placePage(p) == 0 && p != top; }), top)
        << "Down over the page's picture";
    // Typed once the viewer has taken over, still without a click.
    openAndType(several, {});
    ASSERT_EQ(waitPlace(page(0)), top);
    type({QStringLiteral("Down")});
    EXPECT_NE(waitPlace([&top](const QString &p) { return placePage(p) == 0 && p != top; }), top) << "Down";
    type({QStringLiteral("Home")});
    EXPECT_EQ(waitPlace([&top](const QString &p) { return p == top; }), top) << "Home";
    type({QStringLiteral("End")});
    EXPECT_EQ(waitPlace([&end](const QString &p) { return p == end; }), end) << "End";
    type({QStringLiteral("Up")});
    EXPECT_NE(waitPlace([&end](const QString &p) { return placePage(p) == PageCount - 1 && p != end; }), end) << "Up";
    type({QStringLiteral("Home"), QStringLiteral("Next")});
    EXPECT_GE(placePage(waitPlace([](const QString &p) { return placePage(p) > 0; })), 1) << "Page Down";

    // The document of three one-page PDFs: the keys turn its stored pages.
    const auto counter = [&program](int wanted) {
        const QString text = QStringLiteral("Document %1/3").arg(wanted);
        return program.waitFor(QStringLiteral("text TextPageView"), [&text](const QString &v) { return v == text; },
                               WebViewLimitMs);
    };
    const struct {
        QStringList keys;
        int page;
    } atOnce[] = {{{QStringLiteral("Next")}, 2},
                  {{QStringLiteral("End")}, 3},
                  {{QStringLiteral("Down"), QStringLiteral("Down")}, 3},
                  {{QStringLiteral("End"), QStringLiteral("Up")}, 2},
                  {{QStringLiteral("End"), QStringLiteral("Home")}, 1}};
    for (const auto &c : atOnce) {
        SCOPED_TRACE(c.keys.join(QLatin1Char(' ')).toStdString());
        openAndType(onePages, c.keys);
        EXPECT_EQ(counter(c.page), QStringLiteral("Document %1/3").arg(c.page));
        waitPlace([](const QString &p) { return placePage(p) >= 0; });
    }
    openAndType(onePages, {});
    waitPlace(page(0));
    const struct {
        const char *key;
        int page;
    } later[] = {{"Next", 2}, {"End", 3}, {"Up", 2}, {"Home", 1}, {"Down", 2}, {"Prior", 1}};
    for (const auto &c : later) {
        SCOPED_TRACE(c.key);
        type({QLatin1String(c.key)});
        EXPECT_EQ(counter(c.page), QStringLiteral("Document %1/3").arg(c.page));
        waitPlace([](const QString &p) { return placePage(p) >= 0; });
    }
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

