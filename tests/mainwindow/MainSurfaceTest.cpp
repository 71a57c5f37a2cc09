// The main window's own surface and edges: the toolbar band and frame
// lines, moving by the band, the accent colour, the separator and its grip,
// drops of files and text, and the books read when an archive opens.

#include "app/KtColor.h"
#include "app/KtModuleServices.h"
#include "app/KtMsgDialog.h"
#include "controls/ListBox.h"
#include "controls/MenuButton.h"
#include "controls/Splitter.h"
#include "controls/WindowControls.h"
#include "databases/DatabasesPart.h"
#include "doclist/KtListBox.h"
#include "mainwindow/Main.h"
#include "mainwindow/ListPagePart.h"
#include "mainwindow/ToolbarPart.h"
#include "filing/PageListPart.h"
#include "filing/EntryFormPart.h"
#include "output/OutputPart.h"
#include "platform/AppFolders.h"
#include "platform/ModeTimer.h"
#include "settings/SettingsPart.h"
#include "TempHome.h"
#include "TestFiles.h"
#include "sourcelist/SourceListPart.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The application state, the move switch, the colour probes and the dialog script are static and
// outlive a test, so TearDown puts them back for the next one. The base class goes first in SetUp
// and last in TearDown, which keeps its temporary home in place around the fixture's own steps.
class MainSurfaceTest : public TempHomeTest
{
protected:
    void SetUp() override
    {
        TempHomeTest::SetUp();
        KtMsgDialog::queueAnswers({});
        ASSERT_TRUE(AppFolders::ensure());
        KtModule::AppActive = true;
        KtModule::enableMove = true;
    }
    void TearDown() override
    {
        KtModule::AppActive = false;
        KtModule::enableMove = true;
        KtColor::setProbesForTest(0, 0);
        KtMsgDialog::resetScript();
        TempHomeTest::TearDown();
    }
};

// The mask drops the alpha byte, as rgb() does for the expected colour, so that two pixels compare
// by red, green and blue alone.
QRgb pixel(const QImage &image, int x, int y)
{
    return image.pixel(x, y) & 0xffffff;
}

QRgb rgb(const QColor &c)
{
    return c.rgb() & 0xffffff;
}

TEST_F(MainSurfaceTest, BandAndFrameLinesFollowTheToolbarModeAndTheApplicationState)
{
    // With 1 as the second value the band takes its header colours from the application state. The
    // last part of the test sets -1 and gets a flat grey instead.
    KtColor::setProbesForTest(0, 1);
    Main window;
    window.show();
    QWidget *content = window.centralWidget();
    for (bool captions : {true, false}) {
        for (bool active : {true, false}) {
            SCOPED_TRACE(testing::Message() << "captions " << captions << " active " << active);
            // SubIconAndText applies the mode held in the state, so the field has to be set before
            // the call.
            window.state.IconAndText = captions;
            window.toolbar()->SubIconAndText();
            KtModule::AppActive = active;
            // grab() paints the widget at once, so the picture shows the state set just above
            // without waiting for a repaint.
            const QImage shot = content->grab().toImage();
            // The band includes its frame line as the last row. With captions that is row 74, and
            // rows 2 and 73 must have the fill; without them the line is row 59. Reading the two
            // neighbouring rows catches a band that is one pixel too high or too low.
            const int band = captions ? 75 : 60;
            const QRgb fill = rgb(active ? KtColor::KtheaderColor() : KtColor::KtheaderDisabledColor());
            EXPECT_EQ(pixel(shot, 2, 2), fill);
            EXPECT_EQ(pixel(shot, 2, band - 2), fill);
            EXPECT_EQ(pixel(shot, 2, band - 1), rgb(KtColor::KtpanelFrameColor()));
            EXPECT_EQ(pixel(shot, content->width() - 2, band - 1), rgb(KtColor::KtpanelFrameColor()));
            // The first row of the bottom bar, whatever the band's height.
            EXPECT_EQ(pixel(shot, 2, content->height() - 24), rgb(KtColor::KtpanelFrameColor()));
        }
    }
    // The older look: a flat grey behind, by the appearance.
    KtColor::setProbesForTest(0, -1);
    KtModule::AppActive = false;
    for (bool dark : {false, true}) {
        KtColor::setDarkModeForTest(dark);
        const QImage shot = content->grab().toImage();
        EXPECT_EQ(pixel(shot, 2, 2), rgb(dark ? QColor(46, 46, 46) : QColor(246, 246, 246))) << dark;
    }
    KtColor::KtdarkMode(KtColor::Refresh);
    // Painting leaves the accent colour alone: it is taken on activation and
    // palette changes only.
    window.myAccentColor = Qt::red;
    content->grab();
    EXPECT_EQ(window.myAccentColor, QColor(Qt::red));
}

TEST_F(MainSurfaceTest, AccentColourFollowsTheApplicationStateAndPaletteChanges)
{
    Main window;
    // Set before the event is sent, because the handler picks the colour by the application state
    // at that moment.
    KtModule::AppActive = false;
    QEvent change(QEvent::PaletteChange);
    // sendEvent delivers before it returns, so the result can be checked on the next line.
    QApplication::sendEvent(&window, &change);
    EXPECT_EQ(window.myAccentColor, KtColor::KtdisabledControlColor());
    KtModule::AppActive = true;
    window.SubAccentColor();
    EXPECT_EQ(window.myAccentColor, KtColor::KtaccentColor());
}

TEST_F(MainSurfaceTest, PointerOverTheBandMakesTheWindowMovableUntilTheNextLayout)
{
    Main window;
    window.show();
    // Without captions the band is 60 rows high, which is why the cases below turn on rows 59 and
    // 60.
    window.state.IconAndText = false;
    window.toolbar()->SubIconAndText();
    QWidget *content = window.centralWidget();
    auto moveTo = [&](int y) {
        // No button is given, neither as the cause nor as held: hovering alone must set the flag,
        // before any press.
        QMouseEvent e(QEvent::MouseMove, QPointF(700, y), content->mapToGlobal(QPointF(700, y)), Qt::NoButton,
                      Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(content, &e);
    };
    // The cases share one window and run in order. The second follows one that left the flag set,
    // so it also shows that leaving the band clears it. The third and fourth use the same row 10
    // and differ in enableMove alone.
    struct Case {
        bool enableMove;
        int y;
        bool movable;
    } cases[] = {
        {true, 59, true},   // the band's last row
        {true, 60, false},  // the first row below it
        {true, 10, true},
        {false, 10, false}, // over a toolbar button or the search field
        {true, 400, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.y);
        KtModule::enableMove = c.enableMove;
        moveTo(c.y);
        EXPECT_EQ(window.MovableBackground, c.movable);
    }
    KtModule::enableMove = true;
    moveTo(10);
    // The flag must be set at this point, or the check after SubResize would pass without showing
    // anything.
    ASSERT_TRUE(window.MovableBackground);
    window.SubResize();
    EXPECT_FALSE(window.MovableBackground);
}

// Drags a splitter control by dx with the left button held.
void drag(QWidget *control, int dx)
{
    // The path is kept in global coordinates because the control moves under the pointer. Each
    // event works out its local position afresh; a local position fixed at the start would add the
    // control's own movement to the drag.
    const QPointF start = control->mapToGlobal(QPointF(1, 5));
    auto send = [&](QEvent::Type type, QPointF global, Qt::MouseButton button, Qt::MouseButtons held) {
        QMouseEvent e(type, control->mapFromGlobal(global), global, button, held, Qt::NoModifier);
        QApplication::sendEvent(control, &e);
    };
    send(QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
    // Ten small moves act like a real drag. For dx = -30 the pointer goes to -3, -6 and so on to
    // -30; dividing by 10.0 keeps fractions for other distances.
    for (int step = 1; step <= 10; ++step)
        send(QEvent::MouseMove, start + QPointF(dx * step / 10.0, 0), Qt::NoButton, Qt::LeftButton);
    // On release the left button is the cause but no longer held, so the two button arguments swap
    // their values from those of a move.
    send(QEvent::MouseButtonRelease, start + QPointF(dx, 0), Qt::LeftButton, Qt::NoButton);
}

TEST_F(MainSurfaceTest, SeparatorAndGripMoveTogetherWithinTheirBounds)
{
    Main window;
    window.show();
    // Each case starts where the one before it ended. The grip stays 6 to the left of the
    // separator, and whichever of the two is dragged is held between 180 and 420 by its own
    // position. So -500 on the separator gives 180 and 174, while the same drag on the grip stops
    // the grip at 180 and puts the separator at 186. From 420, a drag of -30 gives 390 and 384.
    struct Case {
        bool grip;
        int dx;
        int separator, gripLeft;
    } cases[] = {
        {false, -500, 180, 174},
        {true, -500, 186, 180},
        {false, 500, 420, 414},
        {false, -30, 390, 384},
        {true, 500, 426, 420},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.grip << " " << c.dx);
        // The two controls have different types, and the cast gives both branches the common type
        // QWidget pointer.
        drag(c.grip ? static_cast<QWidget *>(window.listPage()->Splitter1) : window.listPage()->SepListV, c.dx);
        EXPECT_EQ(window.listPage()->SepListV->x(), c.separator);
        EXPECT_EQ(window.listPage()->Splitter1->x(), c.gripLeft);
        // The left column and the pages follow at once.
        EXPECT_EQ(window.sourceList()->ListDB->width(), c.separator);
        // The pages begin 3 to the right of the separator's left edge: with the separator at 390
        // they start at 393.
        EXPECT_EQ(window.MainPage->x(), c.separator + 3);
    }
}

TEST_F(MainSurfaceTest, StoredSeparatorIsKeptUnlessItLeavesNoPageArea)
{
    const QString settings = QDir(AppFolders::appPath()).filePath(QStringLiteral("Configurations.plist"));
    // A stored 500 is kept although a drag stops at 420, so the upper drag bound does not apply to
    // stored values. 2000 is brought down to 693, and -20 is raised to 180, the lower bound of a
    // drag too.
    struct Case {
        const char *stored;
        int separator;
    } cases[] = {{"500", 500}, {"2000", 693}, {"-20", 180}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stored);
        QFile file(settings);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
                              "<key>MainSepV</key><integer>")
                   + c.stored + "</integer>\n</dict>\n</plist>\n");
        // Closing writes out the buffered bytes. It has to happen before SubConfigRead, which
        // would otherwise find an empty or partial file.
        file.close();
        Main window;
        window.settings()->SettingsDBpathErrorHook = [](const QString &) {};
        window.settings()->SubConfigRead();
        EXPECT_EQ(window.listPage()->SepListV->x(), c.separator);
        EXPECT_EQ(window.listPage()->Splitter1->x(), c.separator - 6);
    }
}

// The caller owns the returned object. Strings that begin with "http" become web addresses and the
// rest local files, so a case can mix both in one list.
QMimeData *filesData(const QStringList &paths)
{
    auto *data = new QMimeData;
    QList<QUrl> urls;
    for (const QString &p : paths)
        urls << (p.startsWith(QLatin1String("http")) ? QUrl(p) : QUrl::fromLocalFile(p));
    data->setUrls(urls);
    return data;
}

// Drops the data on the window's content at a point, as the window system would.
void dropOn(QWidget *target, QPoint at, const QMimeData *data)
{
    // Qt hands a drop to the widget that accepted the drag enter, so the enter event has to be
    // sent first. Both events only point to the data, which must outlive this call.
    QDragEnterEvent enter(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QDropEvent drop(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
}

// The page list's row of a file, -1 for none.
int pageRow(const PageListPart &pages, const QString &file)
{
    // The list holds absolute paths with native separators, so the file is brought to the same
    // form before the search; a plain comparison of text would miss it.
    return int(pages.pageFiles().indexOf(QDir::toNativeSeparators(QFileInfo(file).absoluteFilePath())));
}

TEST_F(MainSurfaceTest, DroppedDocumentsStartAnEntryOrJoinTheOneShown)
{
    // An import folder with two pages, and the files to drop.
    const QString import = home.file(QStringLiteral("import"));
    const QString dropped = home.file(QStringLiteral("dropped"));
    ASSERT_TRUE(QDir().mkpath(import) && QDir().mkpath(dropped));
    for (const QString &f : {import + "/scan1.pdf", import + "/scan2.pdf", dropped + "/a.pdf"})
        writeFile(f, "%PDF-1.4\n%%EOF\n");
    writeFile(dropped + "/b.txt", "text");
    const QString pdf = dropped + "/a.pdf", text = dropped + "/b.txt";

    // The cases separate three rules. The first file decides: PDF then text is taken and leads to
    // the entry page, text then PDF is refused and the page stays 0. The page shown decides
    // between a new entry and the one already open. A web address, or a drag that began in the
    // list itself, changes nothing, even with a PDF name.
    struct Case {
        int page;
        QStringList files;
        bool selfDragged;
        int expectedPage;
        bool filed;       // the dropped PDF became a page
        bool newEntry;    // a new entry was started for it
    } cases[] = {
        {0, {pdf}, false, 2, true, true},
        {1, {pdf, text}, false, 2, true, true},              // later foreign files are passed over
        {2, {pdf}, false, 2, true, false},                   // joins the entry shown
        {0, {text, pdf}, false, 0, false, false},            // the first file decides
        {0, {"https://example.com/a.pdf"}, false, 0, false, false},
        {0, {pdf}, true, 0, false, false},                   // the list's own drag-out
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.page << " " << c.files.join(',').toStdString());
        // A new window for each case keeps pages and fields of the previous one out of the checks.
        Main window;
        window.setAcceptDrops(true); // as the open step does
        window.state.ScanPath = import;
        window.show();
        // The drop can only join an entry that has been started. ScanPath is set before this call,
        // since a new entry lists the pages of that folder.
        if (c.page == 2)
            window.entryForm()->SubAdd(true);
        window.MainPage->setCurrentIndex(c.page);
        // Typed after SubAdd, so that only the drop can clear it. Later the field tells the cases
        // apart: empty means a new entry, still filled means a joined one.
        window.entryForm()->FieldCompany->setText(QStringLiteral("typed before"));
        // Cleared after the text is set, which may itself mark the data as changed. If the flag is
        // set later, the drop did it.
        window.state.DataNotSaved.set(false);
        window.output()->SelfDraged = c.selfDragged;
        std::unique_ptr<QMimeData> data(filesData(c.files));
        // The point lies below the toolbar band and to the right of the left column.
        dropOn(&window, QPoint(700, 400), data.get());
        EXPECT_EQ(window.MainPage->currentIndex(), c.expectedPage);
        EXPECT_EQ(window.state.DataNotSaved.isSet(), c.filed);
        const int row = pageRow(*window.pageList(), pdf);
        EXPECT_EQ(row != -1, c.filed);
        EXPECT_EQ(pageRow(*window.pageList(), text), -1);
        if (c.filed) {
            EXPECT_TRUE(window.pageList()->pages().at(row).ticked);
            // A new entry lists the import folder's pages, none of them ticked;
            // a joined entry keeps what was typed.
            EXPECT_EQ(window.entryForm()->FieldCompany->text().isEmpty(), c.newEntry);
            for (const char *name : {"scan1.pdf", "scan2.pdf"}) {
                const int page = pageRow(*window.pageList(), import + "/" + name);
                ASSERT_NE(page, -1) << name;
                // In a joined entry the pages must still be listed, but their ticks are left
                // unchecked.
                if (c.newEntry) {
                    EXPECT_FALSE(window.pageList()->pages().at(page).ticked) << name;
                }
            }
        }
    }
}

TEST_F(MainSurfaceTest, DraggedTextMovesTheFocusToTheFieldUnderThePointer)
{
    Main window;
    window.setAcceptDrops(true);
    window.show();
    window.activateWindow();
    // A widget reports focus only while its window is active, so each hasFocus() check below
    // depends on this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QWidget *content = window.centralWidget();
    auto dragTextOver = [&](QWidget *over, const QString &text) {
        QMimeData data;
        data.setText(text);
        // The events go to the window, so the point near the top middle of the field is mapped in
        // two steps, from the field to the content and from there to the window.
        const QPoint at = content->mapTo(&window, over->mapTo(content, QPoint(over->width() / 2, 8)));
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&window, &enter);
        QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&window, &move);
    };
    // Not on the entry page: the focus stays.
    window.listPage()->KtListItems->setFocus();
    dragTextOver(window.entryForm()->FieldAmount, QStringLiteral("12.50"));
    EXPECT_TRUE(window.listPage()->KtListItems->hasFocus());

    window.MainPage->setCurrentIndex(2);
    // Lets the page change take effect before the field's position is worked out.
    QApplication::processEvents();
    dragTextOver(window.entryForm()->FieldAmount, QStringLiteral("12.50"));
    EXPECT_TRUE(window.entryForm()->FieldAmount->hasFocus());
    // "twelve" is not an amount, so the field must not take the focus and the page list gets it
    // instead.
    dragTextOver(window.entryForm()->FieldAmount, QStringLiteral("twelve"));
    // The list may pass the focus on to a widget inside it, so a focused descendant counts as
    // well.
    EXPECT_TRUE(window.control<ListBox>(QStringLiteral("ListScan"))->hasFocus() || window.control<ListBox>(QStringLiteral("ListScan"))->isAncestorOf(QApplication::focusWidget()));
    dragTextOver(window.entryForm()->FieldCompany, QStringLiteral("ACME"));
    EXPECT_TRUE(window.entryForm()->FieldCompany->hasFocus());

    // Over a field, the text is the field's only while it has the focus;
    // elsewhere it passes on to the window, which does nothing with it.
    struct Passed : QObject {
        int drops = 0;
        bool eventFilter(QObject *, QEvent *e) override
        {
            // Adds 1 for a drop and 0 for other events. Returning false lets the window handle the
            // event as usual, so counting does not change the outcome.
            drops += e->type() == QEvent::Drop;
            return false;
        }
    } passed;
    window.installEventFilter(&passed);
    auto dropTextOn = [&](QWidget *field, const QString &text) {
        QMimeData data;
        data.setText(text);
        // The event goes to the field itself, so the point is in the field's own coordinates.
        QDragEnterEvent enter(QPoint(5, 8), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(field, &enter);
        QDropEvent drop(QPoint(5, 8), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(field, &drop);
        return drop.isAccepted();
    };
    // Both fields are emptied, so any text found later came from the drop.
    window.entryForm()->FieldAmount->clear();
    window.entryForm()->FieldCompany->clear();
    // Both drops end up accepted, so the return value does not tell who took the text. The counter
    // does: it rises to 1 for "twelve", which went on to the window, and stays at 1 for "ACME",
    // which the field kept.
    EXPECT_TRUE(dropTextOn(window.entryForm()->FieldAmount, QStringLiteral("twelve")));
    EXPECT_EQ(passed.drops, 1);
    EXPECT_TRUE(window.entryForm()->FieldAmount->text().isEmpty());
    EXPECT_TRUE(dropTextOn(window.entryForm()->FieldCompany, QStringLiteral("ACME")));
    EXPECT_EQ(passed.drops, 1);
    EXPECT_EQ(window.entryForm()->FieldCompany->text(), QStringLiteral("ACME"));
    window.removeEventFilter(&passed);
}

TEST_F(MainSurfaceTest, OpeningAnArchiveReadsItsBooksAndAllowsNewDocuments)
{
    Main window;
    // The spy has to be connected before the open, or the first signal would be missed.
    QSignalSpy books(window.sourceList(), &SourceListPart::booksChanged);
    window.databases()->SubDBOpen(QStringLiteral("Archive.vellumrydb"));
    ASSERT_TRUE(window.db.isOpen());
    EXPECT_EQ(books.count(), 1);
    EXPECT_TRUE(window.sourceList()->Var_Book.contains(QStringLiteral("IN")));
    EXPECT_TRUE(window.toolbar()->ButtonAdd->isEnabled());

    // An archive that does not open leaves no books and no Add.
    ASSERT_TRUE(QDir(AppFolders::dbPath()).removeRecursively());
    window.databases()->SubDBOpen(QStringLiteral("Archive.vellumrydb"));
    EXPECT_FALSE(window.db.isOpen());
    // The signal also comes when the open fails, so listeners learn that the books are gone; the
    // count goes from 1 to 2.
    EXPECT_EQ(books.count(), 2);
    EXPECT_TRUE(window.sourceList()->Var_Book.isEmpty());
    EXPECT_FALSE(window.toolbar()->ButtonAdd->isEnabled());
}

} // namespace
