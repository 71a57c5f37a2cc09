// Database files as the main window drives them: the copy into another
// archive with its report, the search hits in other archives, the name
// dialog, the folder dialogs and the console, on temporary folders under
// the offscreen platform. Also writes pictures of the dialogs in both
// appearances into the build folder, for a person to look at.

#include "DatabasesTestSupport.h"
#include "RecordingStoreUi.h"
#include "TempHome.h"

#include "app/App.h"
#include "app/KtColor.h"
#include "app/KtMsgDialog.h"
#include "databases/ArchiveCopy.h"
#include "databases/DatabasesPart.h"
#include "databases/WinAddDB.h"
#include "databases/WinDBPath.h"
#include "databases/WinDBpathError.h"
#include "databases/WinSQL.h"
#include "databases/WinSync.h"
#include "controls/ControlCanvas.h"
#include "controls/KtSearchField.h"
#include "doclist/KtListBox.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/ListPagePart.h"
#include "textindex/TextIndexPart.h"
#include "platform/AppFolders.h"
#include "platform/BehindTask.h"
#include "sourcelist/SourceListPart.h"
#include "store/ArchiveFiles.h"
#include "store/StoreText.h"
#include "store/StoreUi.h"
#include "texts/Languages.h"
#include "texts/SharedTexts.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QMenu>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <cerrno>
#include <functional>
#include <optional>

using namespace DatabasesTest;

namespace {

// Gives each test its own main window on a temporary home. The dialogs are made without being
// handed that window, and they share static state: the hooks for file and folder questions,
// App::DBPath, App::MsgButton, the language and the list of shown messages. SetUp and TearDown
// therefore put that state in order around each test; a new hook used by a test belongs in
// TearDown as well.
class DatabaseWindowsTest : public TempHomeTest
{
protected:
    void SetUp() override
    {
        // The folders must be there before the window is made and before their canonical path is
        // read below. If this fails, the test body is skipped but TearDown still runs, with main
        // empty.
        ASSERT_TRUE(AppFolders::ensure());
        App::DBPath.clear();
        App::MsgButton = 0;
        // French is fixed because several tests compare labels with literal French words such as
        // "Emplacement par défaut".
        Languages::setLanguage(QStringLiteral("FR"));
        // Message dialogs are scripted in this fixture. The tests read what was shown through
        // shown() and do not press buttons in them.
        KtMsgDialog::queueAnswers({});
        main = MainWindow::make();
        ui = std::make_shared<RecordingStoreUi>();
        // The fixture keeps its own share of the recorder, so a test can read ui->errors, and a
        // second window made within a test can be given the same one.
        main->databases()->setStoreUi(ui);
        main->sourceList()->Var_Book = {{QStringLiteral("IN"), QStringLiteral("Factures")}};
        // Canonical, because the dialogs report canonical paths and the tests compare them as
        // strings. A temporary folder reached through a symbolic link would otherwise differ in
        // spelling.
        folder = QFileInfo(AppFolders::dbPath()).canonicalFilePath();
    }
    void TearDown() override
    {
        // The window goes first, while the hooks and the scripted messages it may still use are in
        // place.
        main.reset();
        // Objects given to deleteLater() wait for an event loop, and none is running here. Sending
        // the events by hand ends them before the next test makes its own windows.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        KtMsgDialog::resetScript();
        Languages::setLanguage(QString());
        App::DBPath.clear();
        // Hooks set by the tests capture local variables or the fixture by reference. Left in
        // place, they would be called by a later test after those are gone.
        WinAddDB::renameFile = {};
        WinDBPath::chooseFolder = {};
        WinDBPath::runModal = {};
        WinSQL::confirm = {};
        WinSQL::message = {};
        WinSQL::chooseExportFile = {};
    }

    // Builds the path only; the file need not exist. Tests use it both for archives they make and
    // for ones they expect to be missing.
    QString dbFile(const QString &name) const { return QDir(folder).filePath(name); }
    QString archive(const QString &name) { return makeArchive(dbFile(name)); }
    // The archive "Maison" with three documents, opened in the window.
    void openMaison()
    {
        // The documents get the IDs 1, 2 and 3 in the order of the names below: Garage Rossi,
        // IKEA, Coop. The copy tests select by these numbers, so the order must stay.
        archive(QStringLiteral("Maison.vellumrydb"));
        {
            // The inner block ends this separate connection before the window opens the same
            // archive.
            Database db;
            ASSERT_TRUE(db.open(dbFile(QStringLiteral("Maison.vellumrydb"))));
            for (const char *name : {"Garage Rossi", "IKEA", "Coop"})
                addDocument(db, {{QStringLiteral("Name"), QString::fromLatin1(name)},
                                 {QStringLiteral("Search"), QString::fromLatin1(name).toLower()}});
        }
        // Takes a file name within the store folder, not a path.
        main->databases()->SubDBOpen(QStringLiteral("Maison.vellumrydb"));
        // A failure leaves this helper but not the test that called it; the errors collected by
        // the recorder are printed to explain it.
        ASSERT_TRUE(main->db.isOpen()) << qPrintable(ui->errors.join('\n'));
    }
    // A dialog that has closed is still reported by exists() until its deferred deletion is
    // carried out. Tests call this before they check exists() or ask instance() for a fresh
    // dialog.
    static void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    // A copy into another archive, run to its answer (none: given up).
    std::optional<QString> copyTo(const QString &name)
    {
        // Kept apart from the result, since an empty result is itself an answer: it means that the
        // copy was given up.
        bool answered = false;
        std::optional<QString> result;
        main->databases()->SubCopyItemsTo(name, [&](const std::optional<QString> &r) {
            answered = true;
            result = r;
        });
        // The wait handles events as it goes, so an answer that arrives through the event loop can
        // come in.
        EXPECT_TRUE(QTest::qWaitFor([&] { return answered; }, 30000)) << name.toStdString();
        return result;
    }
    // The selection of the list: documents by ID in list order, the selected rows.
    void listDocuments(const QList<int> &ids, const QList<int> &selected)
    {
        // Replaces the whole list. Column 0 takes the key of the book set up in SetUp and column
        // 20 the document's ID as text; a copy finds its documents through these cells, so the IDs
        // must exist in the open archive for a copy to have anything to take.
        KtListBox &list = *main->listPage()->KtListItems;
        list.DeleteAllRows();
        for (const int id : ids) {
            list.AddRow(QString());
            list.Cell(list.LastIndex(), 0, QStringLiteral("IN"));
            list.Cell(list.LastIndex(), 20, QString::number(id));
        }
        // These are row positions counted from 0, not IDs.
        for (const int row : selected)
            list.Selected(row, true);
    }
    QList<KtMsgDialog::Shown> shown() const { return KtMsgDialog::shownDialogs(); }

    // A test may end the window itself by resetting this, as the copy that is given up by the
    // window's end does; code that runs after that must check it first.
    std::unique_ptr<MainWindow> main;
    std::shared_ptr<RecordingStoreUi> ui;
    QString folder;
};

// ------------------------------------------------------------------- copying

TEST_F(DatabaseWindowsTest, CopiesTheSelectedRowsInListOrderAndReports)
{
    openMaison();
    archive(QStringLiteral("Budget.vellumrydb"));
    // Rows 0 and 2 of the list {3, 2, 1} are the documents 3 and 1, Coop and Garage Rossi. IKEA in
    // row 1 is not selected and must not arrive in the target.
    listDocuments({3, 2, 1}, {0, 2});
    main->databases()->SubCopyItemsToAndReport(QStringLiteral("Budget.vellumrydb"));
    // Behind the window: the window stays open, no other copy is offered,
    // until its answer has come.
    EXPECT_TRUE(main->databases()->busy());
    EXPECT_TRUE(main->databases()->SubOtherDBFiles().isEmpty());
    // The report is shown after the copy has stopped being busy, so once it is there the checks
    // below can look at busy() without waiting again.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shown().isEmpty(); }, 30000));
    EXPECT_FALSE(main->databases()->busy());
    // With the copy over, the other archives are offered again; the open one, Maison, is not among
    // them.
    EXPECT_EQ(main->databases()->SubOtherDBFiles(), QStringList{QStringLiteral("Budget.vellumrydb")});
    ASSERT_EQ(shown().size(), 1);
    EXPECT_EQ(shown().last().form, QStringLiteral("Info"));
    EXPECT_EQ(shown().last().message, Languages::Cons_CopyToOK());
    EXPECT_EQ(shown().last().explanation, QStringLiteral("Maison -> Budget"));
    Database target;
    ASSERT_TRUE(target.open(dbFile(QStringLiteral("Budget.vellumrydb"))));
    // The target numbers the documents anew in the order of the list: Coop, ID 3 in the source,
    // becomes 1, and Garage Rossi, ID 1 in the source, becomes 2.
    EXPECT_EQ(rowsOf(target, QStringLiteral("SELECT ID,Name,Typ FROM Item ORDER BY ID")),
              (QStringList{QStringLiteral("1|Coop|IN"), QStringLiteral("2|Garage Rossi|IN")}));
    // The open archive was only read.
    EXPECT_EQ(rowsOf(main->db, QStringLiteral("SELECT count(*) FROM Item")), QStringList{QStringLiteral("3")});
}

TEST_F(DatabaseWindowsTest, TargetsThatAreRefusedStayAsTheyWere)
{
    openMaison();
    // The list's indexes are made in the background after the opening; the
    // file's bytes are compared once they are in.
    ASSERT_TRUE(listIndexesMade(main->db));
    {
        QFile notes(dbFile(QStringLiteral("Notes.vellumrydb")));
        // The name has the ending of an archive but the content does not, so the refusal has to
        // come from looking into the file.
        ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
        notes.write("not an archive");
    }
    archive(QStringLiteral("Budget.vellumrydb"));
    listDocuments({1}, {0});
    struct Case { QString name; QString result; };
    // The open archive is recognised with and without its ending. A name without a file, a file
    // that is no archive and a name that contains a folder give the version error instead.
    const QList<Case> cases = {
        {QStringLiteral("Maison.vellumrydb"), StoreText::restoreSameFileText()},
        {QStringLiteral("Maison"), StoreText::restoreSameFileText()},
        {QStringLiteral("Nowhere"), Languages::Cons_VersError()},
        {QStringLiteral("Notes.vellumrydb"), Languages::Cons_VersError()},
        {QStringLiteral("../DB/Budget.vellumrydb"), Languages::Cons_VersError()},
    };
    // Hidden files are listed too, so a side file left behind would show, as would a "Nowhere"
    // archive created by the attempt.
    const QStringList before = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    const QByteArray maison = fileHash(dbFile(QStringLiteral("Maison.vellumrydb")));
    const QByteArray notes = fileHash(dbFile(QStringLiteral("Notes.vellumrydb")));
    for (const Case &c : cases)
        EXPECT_EQ(copyTo(c.name), c.result) << c.name.toStdString();
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), before);
    EXPECT_EQ(fileHash(dbFile(QStringLiteral("Notes.vellumrydb"))), notes);
    // Closed before the file is read again, so the comparison also covers anything that closing
    // writes into it.
    main->db.close();
    EXPECT_EQ(fileHash(dbFile(QStringLiteral("Maison.vellumrydb"))), maison);
    // The report below starts from an open archive again, so that the missing target is the one
    // reason for its refusal.
    main->databases()->SubDBOpen(QStringLiteral("Maison.vellumrydb"));

    // The report shows the reason under the error heading.
    main->databases()->SubCopyItemsToAndReport(QStringLiteral("Nowhere"));
    // No waiting here: a refused target is reported before the call returns, unlike a copy that
    // really starts.
    ASSERT_FALSE(shown().isEmpty());
    EXPECT_EQ(shown().last().form, QStringLiteral("Error"));
    EXPECT_EQ(shown().last().message, Languages::Cons_Error());
    EXPECT_EQ(shown().last().explanation, Languages::Cons_VersError());
}

// A copy given up while it runs, by the cancel key or by the window's end
// (the program quits), leaves the other archive as it was; given up by the
// key, it says so. Escape that closes a menu opened meanwhile is the menu's
// and the copy goes on.
TEST_F(DatabaseWindowsTest, ACopyGivenUpWhileItRunsLeavesTheOtherArchiveAsItWas)
{
    for (const bool byKey : {true, false}) {
        SCOPED_TRACE(byKey ? "cancel key" : "window's end");
        if (!main) {
            main = MainWindow::make();
            main->databases()->setStoreUi(ui);
        }
        openMaison();
        archive(QStringLiteral("Budget.vellumrydb"));
        const QString budget = dbFile(QStringLiteral("Budget.vellumrydb"));
        const QByteArray before = fileHash(budget);
        listDocuments({1, 2, 3}, {0, 1, 2});
        // The first document is written; the copy then waits to be given up.
        std::atomic<int> copied{0};
        // Called by the copy after a document, on a thread other than the window's, which is why
        // the counter is atomic. It holds the copy there until stop() says that it is given up;
        // the limit of 30 seconds keeps a failing test from hanging.
        ArchiveCopy::Copier::documentDone = [&copied](const std::function<bool()> &stop) {
            ++copied;
            QElapsedTimer waited;
            waited.start();
            while (!stop() && waited.elapsed() < 30000)
                QThread::msleep(1);
        };
        main->databases()->SubCopyItemsToAndReport(QStringLiteral("Budget.vellumrydb"));
        // From here on the copy is known to stand in the middle, with one of three documents
        // written. Giving it up earlier would not show that written data is taken back.
        ASSERT_TRUE(QTest::qWaitFor([&] { return copied.load() == 1; }, 30000));
        EXPECT_TRUE(main->databases()->busy());
        if (byKey) {
            QMenu menu(main->listPage()->KtListItems);
            menu.addAction(QStringLiteral("Display"));
            menu.popup(main->listPage()->KtListItems->mapToGlobal(QPoint(20, 20)));
            // The key must meet an open menu, and a popup becomes active only after some events
            // have been handled.
            ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activePopupWidget() == &menu; }));
            QTest::keyClick(&menu, Qt::Key_Escape);
            EXPECT_TRUE(QTest::qWaitFor([&] { return !menu.isVisible(); })) << "the menu kept open";
            EXPECT_TRUE(main->databases()->busy()) << "the menu's Escape gave the copy up";
            // The same key, sent to the list with no menu open, is the one that gives the copy up.
            QTest::keyClick(main->listPage()->KtListItems, Qt::Key_Escape);
            EXPECT_TRUE(QTest::qWaitFor([&] { return !main->databases()->busy(); }, 30000));
        } else {
            // Destroying the window has to end the running copy by itself; nobody presses a key in
            // this round.
            main.reset();
        }
        // The hook refers to this round's counter, so it is removed before the counter goes out of
        // scope.
        ArchiveCopy::Copier::documentDone = nullptr;
        // Still 1: once told to stop, the copy did not go on to the second document.
        EXPECT_EQ(copied.load(), 1);
        if (byKey) {
            // Told once the copy's end has come back to the window, a turn
            // after the copy stopped being busy.
            EXPECT_TRUE(QTest::qWaitFor([&] { return !shown().isEmpty(); }, 30000));
            ASSERT_EQ(shown().size(), 1);
            EXPECT_EQ(shown().last().form, QStringLiteral("Info"));
            EXPECT_EQ(shown().last().message, StoreText::copyGivenUpText());
            EXPECT_EQ(shown().last().explanation, QStringLiteral("Maison -> Budget"));
            // The next round expects no message at all, so the one just checked must not stay in
            // the list.
            KtMsgDialog::clearShownDialogs();
        } else {
            // A window that is going away reports nothing, as nobody is left to read it.
            EXPECT_TRUE(shown().isEmpty());
        }
        // SQLite keeps a rollback journal under this name beside the archive while a change is
        // unfinished. If one were left, the archive would still need repairing at its next
        // opening, even with the transfer stopped.
        EXPECT_FALSE(QFile::exists(budget + QStringLiteral("-journal")));
        EXPECT_EQ(fileHash(budget), before);
        if (main)
            main->db.close();
        // Both archives are made afresh under the same names in the next round.
        QFile::remove(budget);
        QFile::remove(dbFile(QStringLiteral("Maison.vellumrydb")));
    }
}

TEST_F(DatabaseWindowsTest, OtherArchivesWithHitsForTheSearchText)
{
    archive(QStringLiteral("Budget.vellumrydb"));
    {
        Database db;
        ASSERT_TRUE(db.open(dbFile(QStringLiteral("Budget.vellumrydb"))));
        // The search text is stored in lower case and without accents, which is the form that the
        // typed text has to be brought into before it can match.
        addDocument(db, {{QStringLiteral("Search"), QStringLiteral("electricite de geneve|facture 7")}});
    }
    // Each name tries one rule of the listing: another ending, a hidden file, the ending in
    // capitals, and the ending not at the end. Only the third counts as an archive.
    for (const char *name : {"notes.txt", ".hidden.vellumrydb", "Alpha.VELLUMRYDB", "Zeta.vellumrydb.old"}) {
        QFile f(dbFile(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    openMaison();
    // Alpha is listed although it is an empty file, so the listing goes by names and does not open
    // anything. Maison is left out because it is the open archive.
    EXPECT_EQ(main->databases()->SubOtherDBFiles(), (QStringList{QStringLiteral("Alpha.VELLUMRYDB"), QStringLiteral("Budget.vellumrydb")}));
    // The search field's text, normalised as the stored search text is.
    main->listPage()->KtSearchField1->setText(QStringLiteral("  ÉLECTRICITÉ de Genève "));
    // The typed text becomes "electricite de geneve": outer spaces dropped, capitals lowered,
    // accents removed. That is part of the stored text, hence a hit.
    EXPECT_TRUE(main->databases()->SubReadOtherDB(QStringLiteral("Budget.vellumrydb")));
    // Rossi exists in the open archive but not in Budget, which shows that the named archive is
    // the one searched.
    main->listPage()->KtSearchField1->setText(QStringLiteral("Rossi"));
    EXPECT_FALSE(main->databases()->SubReadOtherDB(QStringLiteral("Budget.vellumrydb")));
    // A text that normalises to nothing finds any document.
    main->listPage()->KtSearchField1->setText(QStringLiteral("%?"));
    EXPECT_TRUE(main->databases()->SubReadOtherDB(QStringLiteral("Budget.vellumrydb")));
    // The name is used as given.
    main->listPage()->KtSearchField1->setText(QStringLiteral("electricite"));
    // The text would match in Budget, so the two refusals come from the names alone: no ending is
    // added and no path is followed.
    EXPECT_FALSE(main->databases()->SubReadOtherDB(QStringLiteral("Budget")));
    EXPECT_FALSE(main->databases()->SubReadOtherDB(QStringLiteral("../DB/Budget.vellumrydb")));
}

// --------------------------------------------------------------- name dialog

TEST_F(DatabaseWindowsTest, NameDialogFiltersAndTestsWhileTyping)
{
    openMaison();
    WinAddDB *dialog = WinAddDB::instance();
    // The argument chooses the task of the dialog: 0 prepares it for a new archive, 1 for renaming
    // the open one.
    dialog->prepare(0);
    EXPECT_EQ(dialog->LabelTitle->text(), Languages::Cons_CreateNewDB());
    EXPECT_FALSE(dialog->ButtonOK->isEnabled());
    QTest::keyClicks(dialog->FieldName, QStringLiteral("a:b;c/d\\e|f g"));
    EXPECT_EQ(dialog->FieldName->text(), QStringLiteral("a-b-c-d-e-f g"));
    EXPECT_TRUE(dialog->ButtonOK->isEnabled());

    // ok is the expected state of the OK button, band that of RecError, which marks a name that is
    // already taken.
    struct Case { QString text; bool ok; bool band; };
    // A taken name is found without regard to case and with or without the ending. A blank name
    // and one that starts with a dot also block OK, but without the band.
    const QList<Case> cases = {
        {QStringLiteral("maison"), false, true},
        {QStringLiteral("Maison.vellumrydb"), false, true},
        {QStringLiteral("Maison2"), true, false},
        {QStringLiteral("   "), false, false},
        {QStringLiteral(".secret"), false, false},
    };
    for (const Case &c : cases) {
        dialog->FieldName->setText(c.text);
        EXPECT_EQ(dialog->ButtonOK->isEnabled(), c.ok) << c.text.toStdString();
        // The dialog is not shown in this test, so isVisible() would be false for any part of it.
        // isVisibleTo() tells whether the band would appear with the dialog.
        EXPECT_EQ(dialog->RecError->isVisibleTo(dialog), c.band) << c.text.toStdString();
    }
    dialog->FieldName->setText(QString(80, QLatin1Char('x')));
    // 80 characters are put in and the field cuts them to its limit of 64.
    EXPECT_EQ(dialog->FieldName->text().size(), 64);
    dialog->ButtonCancel_Action();
    flushDeletes();
    EXPECT_FALSE(WinAddDB::exists());
}

TEST_F(DatabaseWindowsTest, NameDialogCreatesAndOpensTheArchive)
{
    openMaison();
    WinAddDB *dialog = WinAddDB::instance();
    dialog->prepare(0);
    // The outer spaces must be dropped and the ending added: " Neu " becomes Neu.vellumrydb.
    dialog->FieldName->setText(QStringLiteral(" Neu "));
    // A real click, not a direct call of the action, so it also proves that the button is enabled:
    // a disabled one would ignore it.
    QTest::mouseClick(dialog->ButtonOK, Qt::LeftButton);
    EXPECT_TRUE(QFile::exists(dbFile(QStringLiteral("Neu.vellumrydb"))));
    EXPECT_EQ(main->LastOpenDB, QStringLiteral("Neu.vellumrydb"));
    EXPECT_TRUE(main->db.isOpen());
    flushDeletes();
    EXPECT_FALSE(WinAddDB::exists());
}

// The index rebuild writes into the open archive on its own connection: a
// rename stops it first and starts it again on the renamed archive.
TEST_F(DatabaseWindowsTest, RenameStopsTheIndexRebuildWhileTheFileMoves)
{
    openMaison();
    std::atomic<int> runs{0};
    // Replaces the work of the rebuild by a loop that lasts until it is cancelled, so the rename
    // is sure to meet a running rebuild, however fast the real one would be.
    main->textIndex()->ThreadDocIndex->Run = [&](QPromise<void> &promise) {
        ++runs;
        while (!promise.isCanceled())
            QThread::msleep(2);
    };
    // A rebuild under way (one stopped before it began never runs).
    ASSERT_TRUE(main->textIndex()->SubStartDocIndex());
    ASSERT_TRUE(QTest::qWaitFor([&]() { return runs.load() == 1; }, 5000));
    QList<bool> rebuilding;
    // Notes whether the rebuild is running at the very moment the file is to move, then does the
    // real rename.
    WinAddDB::renameFile = [&](const QString &from, const QString &to, int *error) {
        rebuilding << main->textIndex()->ThreadDocIndex->isRunning();
        return ArchiveFiles::renameNoReplace(from, to, error);
    };
    WinAddDB *dialog = WinAddDB::instance();
    dialog->prepare(1);
    dialog->FieldName->setText(QStringLiteral("Haus"));
    dialog->ButtonOK_Action();
    // Exactly one entry, and it is false: the file was moved once, with the rebuild stopped.
    EXPECT_EQ(rebuilding, QList<bool>{false});
    EXPECT_EQ(main->LastOpenDB, QStringLiteral("Haus.vellumrydb"));
    EXPECT_TRUE(main->textIndex()->ThreadDocIndex->isRunning());
    // The second run proves that a new rebuild was started after the move, not that the first one
    // went on.
    EXPECT_TRUE(QTest::qWaitFor([&]() { return runs.load() == 2; }, 5000));
    EXPECT_EQ(QFileInfo(main->textIndex()->DocIndexArchive).fileName(), QStringLiteral("Haus.vellumrydb"));
    // Must come before the end of the test, because the loop on the other thread uses the local
    // counter.
    main->textIndex()->SubStopDocIndex();
    flushDeletes();
}

TEST_F(DatabaseWindowsTest, NameDialogRenamesTheOpenArchiveNeverOverAnother)
{
    openMaison();
    archive(QStringLiteral("Budget.vellumrydb"));
    const QByteArray budget = fileHash(dbFile(QStringLiteral("Budget.vellumrydb")));
    WinAddDB *dialog = WinAddDB::instance();
    dialog->prepare(1);
    EXPECT_EQ(dialog->LabelTitle->text(), WinAddDB::Cons_DBedit());
    EXPECT_EQ(dialog->FieldName->text(), QStringLiteral("Maison"));
    EXPECT_TRUE(dialog->ButtonOK->isEnabled());
    // The open archive's own name stands in the field and is not counted as taken.
    EXPECT_FALSE(dialog->RecError->isVisibleTo(dialog));
    // Three spellings of the taken name: plain, with a character after the ending, and in lower
    // case between spaces.
    for (const char *taken : {"Budget", "Budget.vellumrydbX", " budget.vellumrydb "}) {
        dialog->FieldName->setText(QString::fromLatin1(taken));
        EXPECT_FALSE(dialog->ButtonOK->isEnabled()) << taken;
        EXPECT_TRUE(dialog->RecError->isVisibleTo(dialog)) << taken;
    }

    // Refused by the file system: the message of its code, the dialog stays
    // and the archive is open as before.
    WinAddDB::renameFile = [](const QString &, const QString &, int *error) {
        *error = EACCES;
        // The hook reports failure as the real rename does: false as the result, with the system's
        // code in *error, from which the message is chosen.
        return false;
    };
    dialog->FieldName->setText(QStringLiteral("Haus "));
    dialog->ButtonOK_Action();
    ASSERT_FALSE(shown().isEmpty());
    EXPECT_EQ(shown().last().message, QStringLiteral("AccessDenied"));
    EXPECT_EQ(shown().last().explanation, QStringLiteral("Access was denied, the file is write protected."));
    flushDeletes();
    ASSERT_TRUE(WinAddDB::exists());
    EXPECT_TRUE(dialog->ButtonOK->isEnabled());
    EXPECT_EQ(main->LastOpenDB, QStringLiteral("Maison.vellumrydb"));
    EXPECT_TRUE(main->db.isOpen());

    WinAddDB::renameFile = {};
    // The field still holds "Haus ", so pressing OK again in the same dialog repeats the refused
    // rename, this time with the real function.
    dialog->ButtonOK_Action();
    EXPECT_FALSE(QFile::exists(dbFile(QStringLiteral("Maison.vellumrydb"))));
    EXPECT_EQ(main->LastOpenDB, QStringLiteral("Haus.vellumrydb"));
    EXPECT_EQ(main->windowTitle(), QStringLiteral("Tervox Vellumry: Haus"));
    // The three documents are still there under the new name, so it is the old archive that was
    // moved and not a new one that was made.
    EXPECT_EQ(rowsOf(main->db, QStringLiteral("SELECT count(*) FROM Item")), QStringList{QStringLiteral("3")});
    EXPECT_EQ(fileHash(dbFile(QStringLiteral("Budget.vellumrydb"))), budget);
    flushDeletes();

    // Renamed to its own name: opened again under it.
    dialog = WinAddDB::instance();
    dialog->prepare(1);
    dialog->ButtonOK_Action();
    EXPECT_EQ(main->LastOpenDB, QStringLiteral("Haus.vellumrydb"));
    EXPECT_TRUE(main->db.isOpen());
    flushDeletes();

    // Nothing to rename while no archive is open.
    main->db.close();
    dialog = WinAddDB::instance();
    dialog->prepare(1);
    EXPECT_FALSE(dialog->ButtonOK->isEnabled());
    dialog->ButtonCancel_Action();
}

// ------------------------------------------------------------ folder dialogs

TEST_F(DatabaseWindowsTest, FolderDialogOpensOnTheFolderInUse)
{
    {
        main->state.UseDefaultDBPath = true;
        WinDBPath dialog;
        // Making the dialog sets App::MsgButton to -1, meaning no answer yet. Later 0 stands for
        // Cancel and 2 for OK.
        EXPECT_EQ(App::MsgButton, -1);
        EXPECT_EQ(dialog.LabelDBPath->text(), QDir::toNativeSeparators(AppFolders::dbPath()));
        EXPECT_FALSE(dialog.ButtonDefaultDB->isEnabled());
        EXPECT_EQ(dialog.LabelPathActual->text(), QStringLiteral("Emplacement par défaut"));
    }
    {
        main->state.UseDefaultDBPath = false;
        // The folder is named in the settings but not created, and the dialog shows a dash in
        // place of its path.
        main->state.CustomerDBpath = home.file(QStringLiteral("Archives"));
        WinDBPath dialog;
        EXPECT_EQ(dialog.LabelDBPath->text(), QStringLiteral("-"));
        EXPECT_TRUE(dialog.ButtonDefaultDB->isEnabled());
        EXPECT_EQ(dialog.LabelPathActual->text(), QStringLiteral("Nouvel emplacement"));
        // OK without a choice changes nothing.
        openMaison();
        dialog.ButtonOk_Action();
        // OK is recorded as the answer even though nothing was chosen, so a caller cannot conclude
        // from 2 alone that the folder has changed.
        EXPECT_EQ(App::MsgButton, 2);
        EXPECT_TRUE(main->db.isOpen());
        EXPECT_FALSE(main->state.UseDefaultDBPath);
        EXPECT_EQ(main->databases()->storeFolder(), AppFolders::dbPath());
    }
}

TEST_F(DatabaseWindowsTest, FolderDialogChoicesTakeEffectOnOkOnly)
{
    const QString custom = home.file(QStringLiteral("Archives"));
    const QString locked = home.file(QStringLiteral("Locked"));
    ASSERT_TRUE(QDir().mkpath(custom));
    ASSERT_TRUE(QDir().mkpath(locked));
    // Leaves reading and entering allowed but not writing, which is the case the dialog has to
    // refuse.
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner);
    // Run as root every folder counts as writable: a file stands in.
    const QString unusable = QFileInfo(locked).isWritable() ? home.file(QStringLiteral("file.txt")) : locked;
    QFile(home.file(QStringLiteral("file.txt"))).open(QIODevice::WriteOnly);
    // A path that no step below chooses, so an unwanted change of the setting is noticed.
    main->state.CustomerDBpath = QStringLiteral("/somewhere/else");
    openMaison();

    QString answer;
    // Returns the variable by reference, so each block sets answer just before it presses the
    // button. An empty answer stands for a cancelled folder dialog.
    WinDBPath::chooseFolder = [&](QWidget *) { return answer; };
    {
        // The default button, then Cancel: nothing is kept.
        WinDBPath dialog;
        dialog.ButtonDefaultDB_Action();
        EXPECT_EQ(dialog.LabelPathActual->text(), QStringLiteral("Emplacement par défaut"));
        dialog.ButtonCancel_Action();
        EXPECT_EQ(App::MsgButton, 0);
        // The button changed the label in the dialog only; the setting would be written by OK.
        EXPECT_FALSE(main->state.UseDefaultDBPath);
        EXPECT_TRUE(main->db.isOpen());
    }
    {
        // A good folder, then an unusable one: the error, and no choice left.
        WinDBPath dialog;
        answer = custom;
        dialog.ButtonSelect_Action();
        EXPECT_EQ(dialog.LabelDBPath->text(), QFileInfo(custom).canonicalFilePath());
        answer = unusable;
        dialog.ButtonSelect_Action();
        EXPECT_EQ(shown().last().message, WinDBPath::Cons_Error());
        // The refused folder clears the choice, while the label goes on showing the last good one.
        // What OK will use is therefore NewDB, not the text on display.
        EXPECT_TRUE(dialog.NewDB.isEmpty());
        EXPECT_EQ(dialog.LabelDBPath->text(), QFileInfo(custom).canonicalFilePath());
        // A cancelled folder dialog drops a choice too.
        answer = custom;
        dialog.ButtonSelect_Action();
        answer.clear();
        dialog.ButtonSelect_Action();
        EXPECT_TRUE(dialog.NewDB.isEmpty());
        dialog.ButtonOk_Action();
        EXPECT_EQ(main->state.CustomerDBpath, QStringLiteral("/somewhere/else"));
        EXPECT_TRUE(main->db.isOpen());
    }
    {
        // The custom folder: kept in the form the settings reader reads back.
        WinDBPath dialog;
        // The slash at the end must not get into the settings: the canonical form checked below
        // has none.
        answer = custom + QStringLiteral("/");
        dialog.ButtonSelect_Action();
        EXPECT_TRUE(dialog.ButtonDefaultDB->isEnabled());
        dialog.ButtonOk_Action();
        EXPECT_EQ(App::MsgButton, 2);
        // With another folder in use, the archive opened from the old one is closed.
        EXPECT_FALSE(main->db.isOpen());
        EXPECT_FALSE(main->state.UseDefaultDBPath);
        EXPECT_EQ(main->state.CustomerDBpath, QFileInfo(custom).canonicalFilePath());
        EXPECT_EQ(main->databases()->storeFolder(), QFileInfo(custom).canonicalFilePath());
    }
    {
        // The default folder picked in the folder dialog shows as the default.
        WinDBPath dialog;
        answer = AppFolders::dbPath();
        dialog.ButtonSelect_Action();
        EXPECT_FALSE(dialog.ButtonDefaultDB->isEnabled());
        EXPECT_EQ(dialog.LabelPathActual->text(), QStringLiteral("Emplacement par défaut"));
        dialog.ButtonOk_Action();
        EXPECT_TRUE(main->state.UseDefaultDBPath);
        // Going back to the default folder switches the flag but keeps the custom path in the
        // settings.
        EXPECT_EQ(main->state.CustomerDBpath, QFileInfo(custom).canonicalFilePath());
        EXPECT_EQ(main->databases()->storeFolder(), folder);
    }
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST_F(DatabaseWindowsTest, MissingFolderDialogRetriesChangesOrQuits)
{
    const QString custom = home.file(QStringLiteral("Archives"));
    const QString other = home.file(QStringLiteral("Other"));
    ASSERT_TRUE(QDir().mkpath(other));
    main->state.CustomerDBpath = custom;
    main->state.UseDefaultDBPath = false;
    // Runs the dialog as start-up does; steps runs inside it.
    auto run = [&](const std::function<void(WinDBpathError &)> &steps) {
        // A dialog closed in the previous run may still wait for its deletion, and instance()
        // would hand out that old one.
        flushDeletes();
        // SubDBpathError() returns only when the dialog has closed, so the steps are queued
        // beforehand. The timer fires in the dialog's own event loop, where instance() gives the
        // dialog being shown.
        QTimer::singleShot(0, [&]() { steps(*WinDBpathError::instance()); });
        main->QuitAtStartUp = false;
        main->databases()->SubDBpathError();
    };

    // The folder comes back while the dialog is open.
    run([&](WinDBpathError &d) {
        EXPECT_EQ(d.LabelInfo->text(), custom);
        EXPECT_EQ(App::MsgButton, -1);
        d.ButtonOk->click();
        // The folder is still missing, so the first OK leaves the dialog open. Once the folder
        // exists, the second OK closes it.
        EXPECT_TRUE(d.isVisible());
        QDir().mkpath(custom);
        d.ButtonOk->click();
    });
    EXPECT_FALSE(main->QuitAtStartUp);
    EXPECT_EQ(main->databases()->storeFolder(), custom);
    // The folder is removed and the path remembered from the last run is forgotten, so the next
    // run starts with a missing folder again.
    QDir(custom).removeRecursively();
    App::DBPath.clear();

    // Change, Cancel there, OK: still missing; then Quit.
    WinDBPath::runModal = [](WinDBPath &d) { d.ButtonCancel_Action(); };
    // The folder dialog would wait for a person; the hook set above presses Cancel in its place.
    // The missing path stays on display and OK still does not close.
    run([&](WinDBpathError &d) {
        d.ButtonModify->click();
        EXPECT_EQ(App::MsgButton, 0);
        EXPECT_EQ(d.LabelInfo->text(), custom);
        d.ButtonOk->click();
        EXPECT_TRUE(d.isVisible());
        d.ButtonQuit->click();
    });
    EXPECT_TRUE(main->QuitAtStartUp);
    // After Quit the custom folder is not in use, since it is still missing; storeFolder() gives
    // the default one.
    EXPECT_EQ(main->databases()->storeFolder(), AppFolders::dbPath());

    // Escape is Quit too.
    run([&](WinDBpathError &d) { QTest::keyClick(&d, Qt::Key_Escape); });
    EXPECT_TRUE(main->QuitAtStartUp);

    // Change to another existing folder: shown, and OK closes on it.
    WinDBPath::chooseFolder = [&](QWidget *) { return other; };
    // Goes through the dialog as a user would, selecting the folder that chooseFolder gives and
    // confirming it, so the settings are changed by the dialog's own code.
    WinDBPath::runModal = [](WinDBPath &d) {
        d.ButtonSelect_Action();
        d.ButtonOk_Action();
    };
    run([&](WinDBpathError &d) {
        d.ButtonModify->click();
        EXPECT_EQ(d.LabelInfo->text(), QFileInfo(other).canonicalFilePath());
        QTest::keyClick(&d, Qt::Key_Return);
    });
    EXPECT_FALSE(main->QuitAtStartUp);
    EXPECT_EQ(main->databases()->storeFolder(), QFileInfo(other).canonicalFilePath());

    // Change to the default folder: OK closes without looking at the custom path.
    main->state.CustomerDBpath = custom;
    // Overwrites the previous hook. The custom path has just been set back to the folder that was
    // removed, so closing on OK shows that it is no longer looked at.
    WinDBPath::runModal = [](WinDBPath &d) {
        d.ButtonDefaultDB_Action();
        d.ButtonOk_Action();
    };
    run([&](WinDBpathError &d) {
        d.ButtonModify->click();
        EXPECT_EQ(d.LabelInfo->text(), folder);
        d.ButtonOk->click();
    });
    EXPECT_FALSE(main->QuitAtStartUp);
    EXPECT_TRUE(main->state.UseDefaultDBPath);
    EXPECT_EQ(main->databases()->storeFolder(), folder);
}

// ------------------------------------------------------------------- console

class ConsoleTest : public DatabaseWindowsTest
{
protected:
    void SetUp() override
    {
        // Must come first: openMaison() and the console need the main window that it makes.
        DatabaseWindowsTest::SetUp();
        openMaison();
        // Records each question and gives the prepared answer, which is false at first. A test
        // that wants a statement to run has to set answer to true before.
        WinSQL::confirm = [this](const QString &title, const QString &text) {
            asked << title + QStringLiteral(": ") + text;
            return answer;
        };
        WinSQL::message = [this](const QString &text) { told << text; };
        // instance() makes the console and Event_Open() fills it, so the archive must be open
        // before both.
        console = WinSQL::instance();
        console->Event_Open();
    }
    void TearDown() override
    {
        // Asked first because instance() would make a new console if a test had already deleted
        // its own. The console goes before the base class ends the main window and clears the
        // hooks.
        if (WinSQL::exists())
            delete WinSQL::instance();
        DatabaseWindowsTest::TearDown();
    }
    void enter(QLineEdit *line, const QString &text)
    {
        // Sets the text in one step, then runs the line as the Return key does.
        line->setText(text);
        QTest::keyClick(line, Qt::Key_Return);
    }
    int count(const QString &table = QStringLiteral("Item"))
    {
        // Reads through the window's own connection, so it sees the state that the console left
        // there. An empty result counts as 0.
        return rowsOf(main->db, QStringLiteral("SELECT count(*) FROM ") + table).value(0).toInt();
    }

    // Not owned by a smart pointer: a test that deletes the console must store the new one here.
    WinSQL *console = nullptr;
    bool answer = false;
    QStringList asked, told;
};

TEST_F(ConsoleTest, OpensOnTheFirstTableAndShowsAnyTable)
{
    EXPECT_EQ(console->PopupSQLTable->itemText(0), QStringLiteral("Item"));
    EXPECT_EQ(console->FieldSQLSelect->text(), QStringLiteral("SELECT * FROM Item"));
    EXPECT_EQ(console->Rows->rowCount(), 3);
    EXPECT_EQ(console->Rows->headings().value(3), QStringLiteral("Name"));
    EXPECT_EQ(console->LabelSqlFound->text(), QStringLiteral("Total items found : 3"));

    // A table whose name holds a quote; the console is opened afresh.
    ASSERT_TRUE(main->db.exec(QStringLiteral("CREATE TABLE \"Bob's\" (Since INTEGER, Note TEXT);"
                                             "INSERT INTO \"Bob's\" VALUES (-1, 'a'), (3786912000, 'b')")));
    // The new table was made behind the console's back, so the console is opened again to offer it
    // in its list.
    delete console;
    console = WinSQL::instance();
    console->Event_Open();
    console->PopupSQLTable->setCurrentText(QStringLiteral("Bob's"));
    // This name is put into double quotes, because the apostrophe would break the statement; Item
    // above needs none.
    EXPECT_EQ(console->FieldSQLSelect->text(), QStringLiteral("SELECT * FROM \"Bob's\""));
    ASSERT_EQ(console->Rows->rowCount(), 2);
    // Stamp columns show a date; the cell keeps its number for copies.
    const QModelIndex cell = console->Rows->index(0, 0);
    EXPECT_EQ(cell.data().toString(), QStringLiteral("--"));
    // The number counts seconds from the start of 1904: 3786912000 / 86400 = 43830 days, which is
    // 120 years. Only the first ten characters are compared, so whatever follows the day does not
    // matter.
    EXPECT_EQ(console->Rows->index(1, 0).data().toString().left(10), QStringLiteral("2024-01-01"));
    console->ListSQLQuery_CellClick(cell);
    // The copy holds the stored number and not the dashes on display, so it can be used in a
    // statement again.
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("-1"));
    // The line as shown runs.
    QTest::keyClick(console->FieldSQLSelect, Qt::Key_Return);
    EXPECT_EQ(console->Rows->rowCount(), 2);
    EXPECT_TRUE(console->LabelSqlMs->text().startsWith(QStringLiteral("SQL ms : ")));
    EXPECT_TRUE(told.isEmpty()) << qPrintable(told.join('\n'));
}

TEST_F(ConsoleTest, AWritingStatementInTheSelectLineIsAskedFor)
{
    enter(console->FieldSQLSelect, QStringLiteral("DELETE FROM Item WHERE Name='IKEA'"));
    EXPECT_EQ(asked, QStringList{QStringLiteral("SQL Execute: Do you want really execute this command?")});
    // The question was answered with no, so the three documents are still there.
    EXPECT_EQ(count(), 3);
    answer = true;
    enter(console->FieldSQLSelect, QStringLiteral("DELETE FROM Item WHERE Name='IKEA'"));
    EXPECT_EQ(count(), 2);
    // The change is complete once the line has run; a transaction left open would hold the archive
    // back from other connections.
    EXPECT_FALSE(main->db.inTransaction());
    // Other keys only count.
    QTest::keyClick(console->FieldSQLSelect, Qt::Key_A);
    // The count stays at 2, one for each Return, so a plain letter does not start the statement.
    EXPECT_EQ(asked.size(), 2);
}

TEST_F(ConsoleTest, ExecuteLineConfirmsRunsInATransactionAndRefillsTheList)
{
    enter(console->FieldSQLExecute, QStringLiteral("DELETE FROM Item"));
    EXPECT_EQ(count(), 3); // Cancel: nothing ran

    answer = true;
    // The first statement is valid and the second fails. With both in one transaction the deletion
    // is taken back, so 3 documents remain, where running them one by one would leave 0.
    enter(console->FieldSQLExecute, QStringLiteral("DELETE FROM Item; INSERT INTO Nowhere VALUES (1)"));
    EXPECT_EQ(told, QStringList{QStringLiteral("no such table: Nowhere")});
    EXPECT_EQ(count(), 3);
    EXPECT_EQ(console->Rows->rowCount(), 3);
    EXPECT_FALSE(main->db.inTransaction());

    told.clear();
    // Attaching another database is refused even after the question was answered with yes.
    enter(console->FieldSQLExecute, QStringLiteral("ATTACH DATABASE '%1' AS x").arg(dbFile(QStringLiteral("Maison.vellumrydb"))));
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told.first().contains(QStringLiteral("not authorized"))) << qPrintable(told.first());

    told.clear();
    enter(console->FieldSQLExecute, QStringLiteral("DELETE FROM Item WHERE Name<>'Coop'"));
    EXPECT_TRUE(told.isEmpty());
    EXPECT_EQ(count(), 1);
    // The list is filled again from the select line, which still reads the whole table, so it
    // shows the one document left.
    EXPECT_EQ(console->Rows->rowCount(), 1);
    EXPECT_EQ(console->LabelSqlFound->text(), QStringLiteral("Total items found : 1"));
}

TEST_F(ConsoleTest, WorksOnTheArchiveOpenAtEachAction)
{
    archive(QStringLiteral("Budget.vellumrydb"));
    main->databases()->SubDBOpen(QStringLiteral("Budget.vellumrydb"));
    QTest::keyClick(console->FieldSQLSelect, Qt::Key_Return);
    // Budget has no documents. A console that had kept the first connection would still show the
    // three of Maison.
    EXPECT_EQ(console->Rows->rowCount(), 0);
    main->db.close();
    QTest::keyClick(console->FieldSQLSelect, Qt::Key_Return);
    EXPECT_EQ(console->LabelSqlFound->text(), QStringLiteral("Total items found : 0"));
    console->ButtonVacuum_Action(); // nothing open: nothing done
    main->databases()->SubDBOpen(QStringLiteral("Maison.vellumrydb"));
    console->ButtonVacuum_Action();
    EXPECT_TRUE(told.isEmpty()) << qPrintable(told.join('\n'));
    // Qt::Key_Enter is the key of the number pad, a different code from Return, and it must run
    // the line too.
    QTest::keyClick(console->FieldSQLSelect, Qt::Key_Enter);
    EXPECT_EQ(console->Rows->rowCount(), 3);
}

TEST_F(ConsoleTest, ExportWritesEveryRowShown)
{
    const QString file = home.file(QStringLiteral("Export.xls"));
    QString suggested;
    // The empty name stands for a cancelled file dialog: the suggestion is made but no file is
    // written.
    WinSQL::chooseExportFile = [&](QWidget *, const QString &name) {
        suggested = name;
        return QString();
    };
    console->ButtonExportSQL_Action();
    EXPECT_TRUE(QFileInfo(suggested).fileName() == QStringLiteral("Export.xls"));
    EXPECT_FALSE(QFile::exists(file));

    // The export takes the rows on display, so the query with its two columns and its order
    // decides what the file holds.
    enter(console->FieldSQLSelect, QStringLiteral("SELECT Name, Amount FROM Item ORDER BY Name"));
    WinSQL::chooseExportFile = [&](QWidget *, const QString &) { return file; };
    console->ButtonExportSQL_Action();
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Tab-separated text with the headings as its first line. The archive was made without stating
    // an amount, so 120.5 is the value that addDocument() fills in.
    EXPECT_EQ(f.readAll(), QByteArray("Name\tAmount\nCoop\t120.5\nGarage Rossi\t120.5\nIKEA\t120.5\n"));
}

// ------------------------------------------------------------------ pictures

class Appearance
{
public:
    // Sets a light or dark palette for the whole application and keeps the former one for the
    // destructor, so the change lasts exactly as long as the object.
    explicit Appearance(bool dark) : m_old(QApplication::palette())
    {
        QPalette p;
        const QColor window = dark ? QColor(40, 40, 40) : QColor(236, 236, 236);
        const QColor text = dark ? QColor(230, 230, 230) : Qt::black;
        p.setColor(QPalette::Window, window);
        p.setColor(QPalette::WindowText, text);
        p.setColor(QPalette::Base, dark ? QColor(30, 30, 30) : Qt::white);
        p.setColor(QPalette::Text, text);
        p.setColor(QPalette::Button, dark ? QColor(60, 60, 60) : QColor(245, 245, 245));
        p.setColor(QPalette::ButtonText, text);
        QApplication::setPalette(p);
        // Follows the change of palette, as it does in the destructor, so that the refresh takes
        // place with the new palette in force.
        KtColor::KtdarkMode(KtColor::Refresh);
    }
    ~Appearance()
    {
        QApplication::setPalette(m_old);
        KtColor::KtdarkMode(KtColor::Refresh);
    }

private:
    QPalette m_old;
};

// Each window of this folder covers the main window when it comes to the
// front, and the main window uncovers itself when it is in front again.
TEST_F(DatabaseWindowsTest, EachWindowInFrontCoversTheMainWindow)
{
    // A window has to be shown before it can become the active one, which the loop relies on.
    main->show();
    // Functions rather than ready windows, so that each window is made in its own round, while no
    // other one of them exists.
    const std::function<QWidget *()> windows[] = {
        [] { return WinAddDB::instance(); },
        [] { return new WinDBPath; },
        [] { return WinDBpathError::instance(); },
        [] { return WinSQL::instance(); },
        [] { return new WinSync; },
    };
    for (const auto &make : windows) {
        // Turns null by itself if the window is deleted while hiding; deleting null afterwards
        // does nothing.
        QPointer<QWidget> w = make();
        SCOPED_TRACE(w->metaObject()->className());
        main->activateWindow();
        // Activation arrives through events, so the cover is checked only after the window has
        // really become active. This is done for both directions.
        ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
        EXPECT_TRUE(main->CanvasHide->isHidden());
        w->show();
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        EXPECT_FALSE(main->CanvasHide->isHidden());
        main->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
        EXPECT_TRUE(main->CanvasHide->isHidden());
        w->hide();
        delete w.data();
    }
}

TEST_F(DatabaseWindowsTest, PicturesOfTheDialogsInBothAppearances)
{
    openMaison();
    main->state.CustomerDBpath = QStringLiteral("/Volumes/Archives/Vellumry");
    // VELLUMRY_BINARY_DIR is a string literal supplied by the build and is joined to the folder
    // name by the compiler, so the pictures land outside the temporary home and outlast the test.
    const QString out = QStringLiteral(VELLUMRY_BINARY_DIR "/databases");
    ASSERT_TRUE(QDir().mkpath(out));
    for (const bool dark : {false, true}) {
        // Must exist before the dialogs of the round are made and is undone at the end of the
        // round, after they are gone.
        const Appearance appearance(dark);
        const QString suffix = dark ? QStringLiteral("-dark.png") : QStringLiteral("-light.png");
        // Shows the widget, lets the pending layout and paint events run, then takes the picture.
        // The picture must not be empty and must be saved, but it is not compared with anything.
        auto save = [&](QWidget *w, const QString &name) {
            w->show();
            QCoreApplication::processEvents();
            const QImage image = w->grab().toImage();
            EXPECT_FALSE(image.isNull()) << name.toStdString();
            EXPECT_TRUE(image.save(out + QLatin1Char('/') + name + suffix)) << name.toStdString();
            w->hide();
        };
        WinAddDB *add = WinAddDB::instance();
        add->prepare(0);
        add->FieldName->setText(QStringLiteral("Maison"));
        save(add, QStringLiteral("WinAddDB"));
        // Deleted so that the dark round gets a new dialog from instance(), made under the dark
        // palette, instead of the one from the light round.
        delete add;
        {
            WinDBPath path;
            save(&path, QStringLiteral("WinDBPath"));
        }
        WinDBpathError *missing = WinDBpathError::instance();
        save(missing, QStringLiteral("WinDBpathError"));
        delete missing;
        WinSQL *console = WinSQL::instance();
        console->Event_Open();
        save(console, QStringLiteral("WinSQL"));
        delete console;
    }
}

} // namespace
