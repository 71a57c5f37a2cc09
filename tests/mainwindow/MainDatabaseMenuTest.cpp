// The database button's menu over a temporary database folder: its rows,
// the exact file a row opens (never a new one), the folder shown, and a
// disabled button.

#include "DatabasesTestSupport.h"
#include "RecordingStoreUi.h"
#include "TempHome.h"

#include "app/App.h"
#include "app/KtMsgDialog.h"
#include "controls/MenuButton.h"
#include "databases/DatabasesPart.h"
#include "databases/WinAddDB.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/ToolbarPart.h"
#include "output/OutputPart.h"
#include "platform/AppFolders.h"
#include "texts/Languages.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QSignalSpy>
#include <QTimer>
#include <gtest/gtest.h>

using namespace DatabasesTest;

namespace {

// Drives the database menu without putting it on screen. The popUpMenu hook set in SetUp stands in
// for the menu's own display: it records the rows in shown, runs beforeChoice, and answers the
// action whose text equals choose, or none. A test therefore sets choose, calls click() and then
// checks shown, files(), LastOpenDB and the window's connection.
class MainDatabaseMenuTest : public TempHomeTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(AppFolders::ensure());
        App::DBPath.clear();
        Languages::setLanguage(QStringLiteral("FR"));
        KtMsgDialog::queueAnswers({});
        main = MainWindow::make();
        main->databases()->setStoreUi(std::make_shared<RecordingStoreUi>());
        // canonicalFilePath answers an empty string for a path that does not exist, so the folder
        // must be there by now. It also resolves links, which is why the path given to showFolder
        // is made canonical too before it is compared.
        folder = QFileInfo(AppFolders::dbPath()).canonicalFilePath();
        // The menu as shown, and the entry to choose by its text ("" none).
        main->popUpMenu = [this](QMenu &menu, const QPoint &) -> QAction * {
            // Emptied at each opening, so after several clicks shown holds the rows of the last
            // menu only.
            shown.clear();
            QAction *pick = nullptr;
            for (QAction *a : menu.actions()) {
                shown << (a->isSeparator() ? QStringLiteral("-")
                                           : a->text() + (a->isChecked() ? QStringLiteral(" *") : QString()));
                // The text is compared without the " *" mark, which exists only in shown: choose
                // stays "x.vellumrydb" even while that row is checked.
                if (!a->isSeparator() && a->text() == choose)
                    pick = a;
            }
            // Runs after the rows are built and before the choice is answered, so a test can
            // change the folder at exactly that moment.
            if (beforeChoice)
                beforeChoice();
            return pick;
        };
    }
    void TearDown() override
    {
        // The window goes first, while its dialogs are still scripted and the language and path it
        // ran with still hold.
        main.reset();
        KtMsgDialog::resetScript();
        Languages::setLanguage(QString());
        App::DBPath.clear();
    }

    QString dbFile(const QString &name) const { return QDir(folder).filePath(name); }
    void click() { main->toolbar()->ButtonDBOption_Action(main->toolbar()->ButtonDBOption); }
    // The folder's files, without the journal SQLite keeps beside an archive
    // while a transaction runs (the list's indexes are made in the
    // background after an opening).
    QStringList files() const
    {
        QStringList names = QDir(folder).entryList(QDir::Files, QDir::Name);
        names.removeIf([](const QString &n) { return n.endsWith(QLatin1String("-journal")); });
        return names;
    }

    std::unique_ptr<MainWindow> main;
    QString folder;
    QStringList shown;
    QString choose;
    std::function<void()> beforeChoice;
};

TEST_F(MainDatabaseMenuTest, ListsTheFolderArchivesSortedWithTheOpenOneChecked)
{
    // Made in the order gamma, beta, Alpha, so the expected order is not simply that of creation.
    for (const char *name : {"gamma.vellumrydb", "beta.vellumrydb", "Alpha.vellumrydb"})
        makeArchive(dbFile(QString::fromLatin1(name)));
    // A file with another ending in the same folder must not become a row.
    QFile text(dbFile(QStringLiteral("notes.txt")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.close();
    main->databases()->SubDBOpen(QStringLiteral("beta.vellumrydb"));
    ASSERT_TRUE(main->db.isOpen());
    click();
    EXPECT_EQ(shown, (QStringList{"Créer une nouvelle base de données...", "-", "Alpha", "beta *", "gamma", "-",
                                  "Renommer la base de données actuelle", "Afficher dans le gestionnaire de fichiers"}));
    // Dismissed: nothing changes.
    EXPECT_EQ(main->LastOpenDB, QStringLiteral("beta.vellumrydb"));
    EXPECT_TRUE(main->db.isOpen());
}

TEST_F(MainDatabaseMenuTest, ARowOpensItsExactFileAndNeverCreatesOne)
{
    makeArchive(dbFile(QStringLiteral("Maison.vellumrydb")));
    // This name ends in the suffix twice. The row drops one and reads "x.vellumrydb", which looks
    // like a file name itself: opening by the row's text would look for a file that is not there,
    // and files() would show one newly created.
    makeArchive(dbFile(QStringLiteral("x.vellumrydb.vellumrydb")));
    main->databases()->SubDBOpen(QStringLiteral("Maison.vellumrydb"));
    QSignalSpy closed(main.get(), &MainWindow::databaseClosed);

    choose = QStringLiteral("x.vellumrydb");
    click();
    EXPECT_EQ(main->LastOpenDB, QStringLiteral("x.vellumrydb.vellumrydb"));
    EXPECT_TRUE(main->db.isOpen());
    EXPECT_EQ(files(), (QStringList{"Maison.vellumrydb", "x.vellumrydb.vellumrydb"}));

    // The checked row opens the open archive again.
    closed.clear();
    // choose is unchanged, so this picks the row that is now checked; the one databaseClosed
    // signal shows that the archive was really closed and opened again.
    click();
    EXPECT_TRUE(shown.contains(QStringLiteral("x.vellumrydb *")));
    EXPECT_EQ(closed.count(), 1);
    EXPECT_EQ(main->LastOpenDB, QStringLiteral("x.vellumrydb.vellumrydb"));

    // A file gone between the listing and the choice: told, nothing created.
    choose = QStringLiteral("Maison");
    beforeChoice = [this]() { QFile::remove(dbFile(QStringLiteral("Maison.vellumrydb"))); };
    // Emptied so that the count of one below covers this click alone.
    KtMsgDialog::clearShownDialogs();
    click();
    ASSERT_EQ(KtMsgDialog::shownDialogs().size(), 1);
    EXPECT_EQ(KtMsgDialog::shownDialogs().first().form, QStringLiteral("Error"));
    EXPECT_EQ(files(), QStringList{"x.vellumrydb.vellumrydb"});
    EXPECT_EQ(main->LastOpenDB, QStringLiteral("x.vellumrydb.vellumrydb"));
    EXPECT_TRUE(main->db.isOpen());
}

TEST_F(MainDatabaseMenuTest, ShowOpensTheFolderAndChangesNothingElse)
{
    makeArchive(dbFile(QStringLiteral("Maison.vellumrydb")));
    main->databases()->SubDBOpen(QStringLiteral("Maison.vellumrydb"));
    QStringList opened;
    // Replaces the real opening of a folder, so no file manager starts; the path asked for is kept
    // instead.
    main->output()->showFolder = [&](const QString &path) { opened << path; };
    QSignalSpy closed(main.get(), &MainWindow::databaseClosed);
    choose = QStringLiteral("Afficher dans le gestionnaire de fichiers");
    click();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(QFileInfo(opened.first()).canonicalFilePath(), folder);
    EXPECT_EQ(closed.count(), 0);
    EXPECT_EQ(main->LastOpenDB, QStringLiteral("Maison.vellumrydb"));
}

TEST_F(MainDatabaseMenuTest, NewCancelledChangesNothingAndADisabledButtonShowsNoMenu)
{
    makeArchive(dbFile(QStringLiteral("Maison.vellumrydb")));
    main->databases()->SubDBOpen(QStringLiteral("Maison.vellumrydb"));
    choose = QStringLiteral("Créer une nouvelle base de données...");
    // Queued before the click, so it runs as soon as an event loop turns, even one inside the
    // click itself. Without a window to cancel it does nothing.
    QTimer::singleShot(0, []() {
        if (WinAddDB::exists())
            WinAddDB::instance()->ButtonCancel_Action();
    });
    click();
    EXPECT_EQ(files(), QStringList{"Maison.vellumrydb"});
    EXPECT_EQ(main->LastOpenDB, QStringLiteral("Maison.vellumrydb"));

    // The hook empties shown only when a menu opens, so the rows of the first click would
    // otherwise still be here and fail the check.
    shown.clear();
    main->toolbar()->ButtonDBOption->setEnabled(false);
    click();
    EXPECT_TRUE(shown.isEmpty());
}

} // namespace
