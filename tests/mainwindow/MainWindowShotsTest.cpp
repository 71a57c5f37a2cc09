// Pictures of the main window for a person to look at, in the light and the
// dark appearance: the three list views, the document view page, the entry
// page, the window covered by a dialog, and the toolbar without captions.
// They are written to build/test/main-window-run/.

#include "ArchiveFixture.h"
#include "TempHome.h"
#include "app/KtColor.h"
#include "app/KtModuleServices.h"
#include "app/KtMsgDialog.h"
#include "controls/SourceListModel.h"
#include "doclist/KtListBox.h"
#include "mainwindow/Main.h"
#include "mainwindow/ListPagePart.h"
#include "textindex/TextIndexPart.h"
#include "mainwindow/ToolbarPart.h"
#include "filing/EntryFormPart.h"
#include "platform/AppFolders.h"
#include "platform/ModeTimer.h"
#include "sourcelist/SourceListPart.h"

#include <QApplication>
#include <QDir>
#include <QPalette>
#include <QStackedWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Builds a source list row by hand: its kind, caption and filter mark go into their cells, and the
// SQL text becomes the row's condition, whose second part stays empty.
SourceRow sourceRow(const QString &kind, const QString &caption, const QString &mark, const QString &sql)
{
    SourceRow r;
    r.cells[SourceRow::Caption] = caption;
    r.cells[SourceRow::NodeKind] = kind;
    r.cells[SourceRow::FilterMark] = mark;
    r.setCondition({sql, {}});
    return r;
}

// Stops at the first row whose FilterMark cell holds "1"; a list without rows gives false. The
// test adds a row of its own only in that case.
bool hasFilterRow(const Main &window)
{
    for (const SourceRow &r : window.sourceList()->ListDBRows->sourceRows())
        if (r.cells[SourceRow::FilterMark] == QLatin1String("1"))
            return true;
    return false;
}

// Lets the list load its slices and the window paint.
void settle()
{
    // Twenty waits of 20 ms make at least 400 ms. qWait keeps handling events meanwhile, so timers
    // and repaints go on.
    for (int i = 0; i < 20; ++i)
        QTest::qWait(20);
}

// Keeps the palette found before the test and puts it back afterwards, together with the flags, as
// these belong to the whole process and outlast the window.
class MainWindowShotsTest : public TempHomeTest
{
protected:
    void SetUp() override
    {
        TempHomeTest::SetUp();
        KtMsgDialog::setUnattended(true);
        ASSERT_TRUE(AppFolders::ensure());
        palette = QApplication::palette();
    }
    // Undoes the set-up in reverse order. The palette goes back before KtColor is refreshed, the
    // same order in which the test sets them, and the base class comes last.
    void TearDown() override
    {
        QApplication::setPalette(palette);
        KtColor::KtdarkMode(KtColor::Refresh);
        KtModule::AppActive = false;
        KtModule::AppStarted = false;
        KtMsgDialog::setUnattended(false);
        TempHomeTest::TearDown();
    }
    QPalette palette;
};

// Writes seven pictures for each appearance, fourteen in all. Only the grabbing and saving are
// checked; whether a picture looks right is left to the person.
TEST_F(MainWindowShotsTest, WritesTheWindowInEachViewAndAppearance)
{
    ArchiveFixture::Options options;
    options.documents = 120;
    options.textChars = 200;
    QString error;
    ASSERT_TRUE(ArchiveFixture::build(QDir(AppFolders::dbPath()).filePath(QStringLiteral("Shots.vellumrydb")), options,
                                      &error))
        << error.toStdString();
    const QString folder = QStringLiteral(VELLUMRY_BINARY_DIR "/main-window-run");
    QDir().mkpath(folder);

    for (const bool dark : {false, true}) {
        const QString appearance = dark ? QStringLiteral("dark") : QStringLiteral("light");
        SCOPED_TRACE(appearance.toStdString());
        // Starts from the saved palette, not the current one, so the light pass keeps the colours
        // as found. The dark pass replaces six roles and leaves the others alone.
        QPalette p = palette;
        if (dark) {
            p.setColor(QPalette::Window, QColor(50, 50, 50));
            p.setColor(QPalette::WindowText, QColor(230, 230, 230));
            p.setColor(QPalette::Base, QColor(30, 30, 30));
            p.setColor(QPalette::Text, QColor(230, 230, 230));
            p.setColor(QPalette::Button, QColor(60, 60, 60));
            p.setColor(QPalette::ButtonText, QColor(230, 230, 230));
        }
        QApplication::setPalette(p);
        KtColor::KtdarkMode(KtColor::Refresh);
        KtModule::AppActive = true;

        // Made after the palette is set and destroyed at the end of the pass, so no window carries
        // over from light to dark.
        Main window;
        window.state.LastIndexUpdate = QStringLiteral("2024-01-01");
        window.LastOpenDB = QStringLiteral("Shots.vellumrydb");
        window.state.IconAndText = true;
        window.resize(1346, 860);
        window.show();
        window.SubAccentColor();
        // Calls the start-up step directly instead of waiting for its timer. LastOpenDB must be
        // set by then, since the archive has to be open two lines further down.
        window.TimerOpen_Action();
        window.textIndex()->TimerStartIndex->setRunMode(ModeTimer::Off);
        ASSERT_TRUE(window.db.isOpen());
        // Until the source list builds its rows, all documents are listed.
        if (!hasFilterRow(window)) {
            window.sourceList()->ListDBRows->appendRow(sourceRow(QStringLiteral("DB"), QStringLiteral("Shots"), QStringLiteral("1"),
                                                   QStringLiteral("Not ToDel")));
            window.listPage()->SubReadItem();
        }
        settle();
        window.listPage()->KtListItems->ListIndex(1);

        // Waits before grabbing, then names the file by view and appearance, such as
        // list-dark.png. EXPECT lets the remaining pictures be made when one fails.
        auto shoot = [&](const QString &name) {
            settle();
            const QImage shot = window.grab().toImage();
            EXPECT_FALSE(shot.isNull());
            EXPECT_TRUE(shot.save(folder + QStringLiteral("/%1-%2.png").arg(name, appearance))) << name.toStdString();
        };
        window.toolbar()->ButtonViewlist_Action(nullptr);
        shoot(QStringLiteral("list"));
        window.toolbar()->ButtonViewTable_Action(nullptr);
        shoot(QStringLiteral("table"));
        window.toolbar()->ButtonViewGrid_Action(nullptr);
        shoot(QStringLiteral("grid"));
        window.toolbar()->ButtonViewDoc_Action(nullptr);
        shoot(QStringLiteral("view"));
        window.MainPage->setCurrentIndex(0);
        window.entryForm()->SubAdd(true);
        shoot(QStringLiteral("entry"));
        window.MainPage->setCurrentIndex(0);
        window.toolbar()->ButtonViewlist_Action(nullptr);
        window.SubHideMe(true);
        // Runs the timer's steps by hand until it is no longer active, so the cover is complete
        // before the picture is taken, whatever the clock does.
        while (window.TimerHide->isActive())
            window.TimerHide_Action();
        shoot(QStringLiteral("covered"));
        window.SubHideMe(false);
        // The flag is set first, as SubIconAndText takes no argument and the toolbar was filled
        // with captions before.
        window.state.IconAndText = false;
        window.toolbar()->SubIconAndText();
        shoot(QStringLiteral("icons-only"));
        window.listPage()->TimerUpdateSearch->stop();
    }
}

} // namespace
