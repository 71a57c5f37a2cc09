// The main window's sharing, mailing and dragging out of stored files.

#include "databases/DatabasesPart.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/ListPagePart.h"
#include "mainwindow/ToolbarPart.h"

#include "../doclist/ListTestSupport.h"
#include "ArchiveFixture.h"
#include "EventLoopProbe.h"
#include "QStringPrinter.h"
#include "StoredFileRows.h"
#include "RecordingStoreUi.h"
#include "SmallFileSystem.h"
#include "StubPrograms.h"
#include "TempHome.h"
#include "TestFiles.h"
#include "app/App.h"
#include "app/DesktopOpen.h"
#include "app/KtModule.h"
#include "app/KtModuleServices.h"
#include "app/KtMsgDialog.h"
#include "controls/KtSearchField.h"
#include "controls/MenuButton.h"
#include "controls/SourceListModel.h"
#include "doclist/KtListBox.h"
#include "output/WinPrint.h"
#include "output/OutputOpen.h"
#include "output/OutputPart.h"
#include "output/ShareCommands.h"
#include "platform/AppFolders.h"
#include "platform/CommandRunner.h"
#include "sourcelist/SourceListPart.h"
#include "store/ArchiveFiles.h"
#include "store/SearchText.h"
#include "texts/MainMenu.h"
#include "texts/Languages.h"
#include "texts/SharedTexts.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>
#include <QDrag>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMimeData>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

const QByteArray &pdf = samplePdf;
const QByteArray &jpeg = sampleJpeg;

// Gives each test a main window on a new, empty archive in a temporary home. Folders and files
// that would be opened on the desktop are recorded in opened instead, and message boxes are kept
// for the test to read. Tests add stored files, run a command, wait for its end and then look at
// the folders, the recorded paths and the messages.
class MainOutputTest : public TempHomeTest
{
protected:
    void SetUp() override
    {
        // No file manager answers on a bus here: showing opens the folder.
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + QFile::encodeName(home.file(QStringLiteral("no-bus"))));
        // The messages are compared with their French wording.
        Languages::setLanguage(QStringLiteral("FR"));
        KtMsgDialog::queueAnswers({});
        // The folders must exist before the caches path is taken from them, and the window is made
        // after App::CachesPath is set.
        ASSERT_TRUE(AppFolders::ensure());
        App::CachesPath = AppFolders::cachesPath();
        caches = App::CachesPath;
        share = caches + QStringLiteral("/VellumryFiles");
        window = MainWindow::make();
        ASSERT_EQ(ArchiveFiles::createFile(window->db, home.path(), QStringLiteral("Fresh"), nullptr),
                  ArchiveFiles::CreateStatus::Created);
        // Answers true, so the program takes the opening as done. It captures the fixture, which
        // is why TearDown removes it again.
        OutputOpen::setOpenerForTest([this](const QUrl &url) {
            opened.append(url.toLocalFile());
            return true;
        });
    }
    void TearDown() override
    {
        // The window goes first, while the opener and the message script are still in place for
        // whatever it does while closing.
        window.reset();
        OutputOpen::setOpenerForTest({});
        KtMsgDialog::resetScript();
        Languages::setLanguage(QString());
        App::CachesPath.clear();
    }
    // Without a name the stored file has none of its own, and the name of the written file must be
    // made up from a number.
    void addFile(qint64 id, const QByteArray &image, const QString &typ, const QString &name = QString())
    {
        addStoredFile(window->db, id, image, typ, name);
    }
    // The share menu's command, waited for until it has ended.
    void shareAndWait(const QString &tag, const QStringList &ids)
    {
        // SubShare returns while the files are still being written, so a look at the share folder
        // right after it would come too early.
        window->output()->SubShare(tag, ids);
        EXPECT_TRUE(QTest::qWaitFor([this] { return !window->output()->busy(); }, 60000));
    }
    // Sorted by name, so the result can be compared as a list. A folder that does not exist gives
    // an empty list too, so an empty result does not prove that the folder is there.
    static QStringList entries(const QString &folder)
    {
        return QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    }
    // Message and explanation of each dialog joined into one text, so a single comparison covers
    // both as well as the number of dialogs.
    QStringList shown() const
    {
        QStringList out;
        for (const KtMsgDialog::Shown &s : KtMsgDialog::shownDialogs())
            out.append(s.message + QStringLiteral(" | ") + s.explanation);
        return out;
    }
    // Asks unzip for the bare names, one per line. They are sorted because the order of packing
    // does not matter; capitals sort before small letters, so "File_" comes ahead of "a b".
    QStringList unzipped(const QString &archive) const
    {
        const CommandResult r = CommandRunner::run(QStringLiteral("unzip"), {QStringLiteral("-Z1"), archive});
        QStringList names = r.outputText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        names.sort();
        return names;
    }

    std::unique_ptr<MainWindow> window;
    QString caches;
    QString share;
    QStringList opened;
};

TEST_F(MainOutputTest, ShareFolderOperationsKeepOrRemoveTheArchive)
{
    writeFile(caches + QStringLiteral("/Vellumry_2_Files.zip"), "zip");
    writeFile(share + QStringLiteral("/scan.pdf"), "x");
    // With false the share folder is emptied and the archive in the caches folder stays; with true
    // the archive goes as well.
    window->output()->SubDelVellumryFiles(false);
    EXPECT_TRUE(QFileInfo::exists(caches + QStringLiteral("/Vellumry_2_Files.zip")));
    EXPECT_TRUE(entries(share).isEmpty());
    window->output()->SubDelVellumryFiles(true);
    EXPECT_FALSE(QFileInfo::exists(caches + QStringLiteral("/Vellumry_2_Files.zip")));

    // Taking the folder away first shows that SubDelPrint also makes it when it is missing, and
    // does not just empty it.
    QDir(caches).rmdir(QStringLiteral("Print"));
    window->output()->SubDelPrint();
    EXPECT_TRUE(QFileInfo(caches + QStringLiteral("/Print")).isDir());
}

TEST_F(MainOutputTest, ShowDocumentsWritesTheirFilesAndShowsTheFolder)
{
    // A file left by an earlier share must be gone afterwards, or the user would pass it on with
    // the new ones.
    writeFile(share + QStringLiteral("/old.pdf"), "from the last share");
    addFile(1, pdf, QStringLiteral("application/pdf"), QStringLiteral("scan.pdf"));
    // The same name as in document 1. The second file of the share gets its number added and
    // becomes scan_000002.pdf instead of replacing the first.
    addFile(2, pdf, QStringLiteral("application/pdf"), QStringLiteral("scan.pdf"));
    // The number in a made-up name counts files and not documents: this is the third file although
    // it belongs to document 2, so it becomes File_000003.jpg.
    addFile(2, jpeg, QStringLiteral("image/jpeg"));
    // Document 3 starts with an empty file, and the expected list has nothing from this document,
    // not even the PDF added after it.
    addFile(3, QByteArray(), QStringLiteral("application/pdf"));
    addFile(3, pdf, QStringLiteral("application/pdf"));
    shareAndWait(QStringLiteral("ShowDoc"), {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
    EXPECT_EQ(entries(share), (QStringList{QStringLiteral("File_000003.jpg"), QStringLiteral("scan.pdf"),
                                           QStringLiteral("scan_000002.pdf")}));
    // The folder is opened once, not each file in it.
    EXPECT_EQ(opened, QStringList{share});
    EXPECT_TRUE(KtMsgDialog::shownDialogs().isEmpty());
}

TEST_F(MainOutputTest, ZipAndShowLeavesTheArchiveAloneInTheShareFolder)
{
    addFile(1, pdf, QStringLiteral("application/pdf"), QStringLiteral("scan.pdf"));
    addFile(2, jpeg, QStringLiteral("image/jpeg"));
    // Quotes, a dollar sign and backticks mean something to a shell. The name must come out of the
    // archive exactly as stored, which holds only if no shell reads it on the way.
    addFile(2, pdf, QStringLiteral("application/pdf"), QStringLiteral("a b \"c\" $d `e`.pdf"));
    shareAndWait(QStringLiteral("ShowZip"), {QStringLiteral("1"), QStringLiteral("2")});
    // The 3 counts the packed files, not the two documents. The single files are no longer in the
    // share folder once the archive stands there.
    EXPECT_EQ(entries(share), QStringList{QStringLiteral("Vellumry_3_Files.zip")});
    EXPECT_EQ(unzipped(share + QStringLiteral("/Vellumry_3_Files.zip")),
              (QStringList{QStringLiteral("File_000002.jpg"), QStringLiteral("a b \"c\" $d `e`.pdf"), QStringLiteral("scan.pdf")}));
    EXPECT_EQ(opened, QStringList{share});

    // Nothing to pack: zip refuses, and the user is told what it said.
    opened.clear();
    // Document 9 was never added, so it has no file.
    shareAndWait(QStringLiteral("ShowZip"), {QStringLiteral("9")});
    ASSERT_EQ(KtMsgDialog::shownDialogs().size(), 1);
    EXPECT_EQ(KtMsgDialog::shownDialogs().at(0).message, Languages::Cons_Error());
    // The wording is that of the zip program, so the test just asks that there is some.
    EXPECT_FALSE(KtMsgDialog::shownDialogs().at(0).explanation.isEmpty());
    EXPECT_TRUE(opened.isEmpty());
}

// A folder of the archive's name that the emptying must keep (it holds a
// file) stands in the share folder, so the packed archive cannot take its
// place: the user is told where the archive lies, and neither the file
// manager nor the mail program gets a path that is no archive.
TEST_F(MainOutputTest, AnArchiveThatCannotTakeItsPlaceIsToldAndNeitherShownNorMailed)
{
    StubPrograms stubs({QStringLiteral("thunderbird")});
    addFile(1, pdf, QStringLiteral("application/pdf"), QStringLiteral("bill.pdf"));
    addFile(2, jpeg, QStringLiteral("image/jpeg"));
    // System sharing off together with mail client 2 leads to thunderbird, so the stub would
    // record a call if a mail were started.
    window->state.UseSystemShare = false;
    window->state.MailClient = 2;
    const QString blocked = share + QStringLiteral("/Vellumry_2_Files.zip");
    for (const QString &tag : {QStringLiteral("ShowZip"), QStringLiteral("Email")}) {
        SCOPED_TRACE(tag.toStdString());
        // Each round starts with no dialogs recorded; otherwise the count of one below would fail
        // in the second round.
        KtMsgDialog::resetScript();
        KtMsgDialog::queueAnswers({});
        opened.clear();
        // The archive of the round before would make the check for the packed file pass even if
        // nothing had been packed this time.
        for (const QString &zip : QDir(caches).entryList({QStringLiteral("*.zip")}, QDir::Files))
            QFile::remove(QDir(caches).filePath(zip));
        // Writing a file below this path makes a folder with the archive's own name, and the file
        // in it keeps the folder from being cleared away.
        writeFile(blocked + QStringLiteral("/kept.txt"), "kept");
        shareAndWait(tag, {QStringLiteral("1"), QStringLiteral("2")});
        const QString packed = caches + QStringLiteral("/Vellumry_2_Files.zip");
        // The archive is packed in the caches folder first and moved from there. When the move
        // fails it stays where it was packed, and that is the path the message must give.
        ASSERT_TRUE(QFileInfo(packed).isFile());
        ASSERT_EQ(KtMsgDialog::shownDialogs().size(), 1);
        const KtMsgDialog::Shown &told = KtMsgDialog::shownDialogs().at(0);
        EXPECT_EQ(told.message, Languages::Cons_Error());
        EXPECT_TRUE(told.explanation.startsWith(
            QStringLiteral("L’archive zip n’a pas pu être placée dans le dossier de partage (") + blocked))
            << told.explanation.toStdString();
        // The path stands between two line feeds, on a line of its own, where it is easy to copy.
        EXPECT_TRUE(told.explanation.contains(QLatin1Char('\n') + packed + QLatin1Char('\n')))
            << told.explanation.toStdString();
        EXPECT_TRUE(opened.isEmpty());
        EXPECT_TRUE(stubs.calls(QStringLiteral("thunderbird")).isEmpty());
        EXPECT_TRUE(QFileInfo(blocked).isDir());
    }
    Languages::setLanguage(QStringLiteral("DE"));
    QString message;
    // Called directly with an archive that does not exist, so the move fails without a share being
    // run; the reason comes back through the last argument, in the language now set.
    EXPECT_FALSE(ShareArchive::moveToShareFolder(caches + QStringLiteral("/none.zip"), blocked, &message));
    EXPECT_TRUE(message.startsWith(QStringLiteral("Das Zip-Archiv konnte nicht"))) << message.toStdString();
}

TEST_F(MainOutputTest, MailTakesTheOneFileOrTheArchiveOfSeveral)
{
    StubPrograms stubs({QStringLiteral("xdg-email"), QStringLiteral("thunderbird")});
    addFile(1, pdf, QStringLiteral("application/pdf"), QStringLiteral("bill.pdf"));
    addFile(2, jpeg, QStringLiteral("image/jpeg"));
    // System sharing hands the mail to xdg-email; switched off further down, the mail client
    // number decides instead.
    window->state.UseSystemShare = true;
    shareAndWait(QStringLiteral("Email"), {QStringLiteral("1")});
    ASSERT_EQ(stubs.calls(QStringLiteral("xdg-email")).size(), 1);
    // A single file is attached as it is, without packing. Each argument is passed separately, so
    // a subject with blanks needs no quoting.
    EXPECT_EQ(stubs.calls(QStringLiteral("xdg-email")).at(0),
              (QStringList{QStringLiteral("--subject"), Languages::Cons_EmailSubject(), QStringLiteral("--body"),
                           QStringLiteral("\n\n\n"), QStringLiteral("--attach"), share + QStringLiteral("/bill.pdf")}));

    window->state.UseSystemShare = false;
    window->state.MailClient = 2;
    shareAndWait(QStringLiteral("Email"), {QStringLiteral("1"), QStringLiteral("2")});
    // Two files are packed, and the share folder holds just the archive; bill.pdf from the first
    // mail is gone.
    EXPECT_EQ(entries(share), QStringList{QStringLiteral("Vellumry_2_Files.zip")});
    ASSERT_EQ(stubs.calls(QStringLiteral("thunderbird")).size(), 1);
    // Thunderbird takes the attachment as a file URL in single quotes inside one argument, unlike
    // the plain path given to xdg-email.
    EXPECT_EQ(stubs.calls(QStringLiteral("thunderbird")).at(0),
              (QStringList{QStringLiteral("-compose"), QStringLiteral("attachment='") + QUrl::fromLocalFile(share).toString()
                                                           + QStringLiteral("/Vellumry_2_Files.zip'")}));

    // No stored file: no mail, no archive, nothing told.
    shareAndWait(QStringLiteral("Email"), {QStringLiteral("9")});
    // Still the one call from before. The share folder is emptied all the same, so the archive of
    // the last mail does not stay behind.
    EXPECT_EQ(stubs.calls(QStringLiteral("thunderbird")).size(), 1);
    EXPECT_TRUE(entries(share).isEmpty());
    EXPECT_TRUE(KtMsgDialog::shownDialogs().isEmpty());
}

TEST_F(MainOutputTest, AMailProgramThatFailsIsToldWithItsOutput)
{
    StubPrograms stubs({QStringLiteral("xdg-email")});
    // A stub that ends with an error code and prints a line, as the real program does when it
    // finds no mail client.
    stubs.answer(QStringLiteral("xdg-email"), 4, "xdg-email: no mail client found\n");
    addFile(1, pdf, QStringLiteral("application/pdf"));
    window->state.MailClient = 0;
    shareAndWait(QStringLiteral("Email"), {QStringLiteral("1")});
    // What the program printed becomes the message, without its closing line feed, and the fixed
    // mail error text becomes the explanation.
    EXPECT_EQ(shown(), QStringList{QStringLiteral("xdg-email: no mail client found | ") + Languages::Cons_MailError()});
}

// The files are written behind a window that goes on answering, here while
// the archive is held by another connection; the cancel key stops the
// writing before the next document, and nothing is packed or shown.
TEST_F(MainOutputTest, TheCancelKeyStopsBeforeTheNextDocument)
{
    addFile(1, pdf, QStringLiteral("application/pdf"), QStringLiteral("first.pdf"));
    addFile(2, pdf, QStringLiteral("application/pdf"), QStringLiteral("second.pdf"));
    window->show();
    // Holds the archive locked on the window's own connection, so the writing, which reads through
    // another one, has to wait. That gives the test time to cancel before the first document is
    // done.
    ASSERT_TRUE(window->db.exec(QStringLiteral("BEGIN EXCLUSIVE")));
    QSignalSpy ended(window->output(), &OutputPart::workEnded);
    EventLoopProbe probe;
    window->output()->SubShare(QStringLiteral("ShowZip"), {QStringLiteral("1"), QStringLiteral("2")});
    EXPECT_TRUE(window->output()->busy());
    QElapsedTimer held;
    held.start();
    // The event loop keeps running for these 300 milliseconds, and the probe measures whether it
    // stalls while the writer waits for the lock.
    EXPECT_TRUE(QTest::qWaitFor([&] { return held.elapsed() > 300; }, 30000));
    // Pressed while the lock is still held. Releasing the lock first could let both documents
    // through before the key arrives.
    QTest::keyClick(window.get(), Qt::Key_Escape);
    ASSERT_TRUE(window->db.exec(QStringLiteral("ROLLBACK")));
    EXPECT_TRUE(QTest::qWaitFor([this] { return !window->output()->busy(); }, 60000));
    EXPECT_LT(probe.longestMs(), EventLoopProbe::NeverWaitedMs);
    // The end is signalled once for a cancelled run too, so code waiting for it is not left
    // hanging.
    EXPECT_EQ(ended.count(), 1);
    // The test does not ask about first.pdf, since the cancel takes effect between documents and
    // the first may still be written.
    EXPECT_FALSE(entries(share).contains(QStringLiteral("second.pdf")));
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(QDir(caches).entryList({QStringLiteral("*.zip")}).isEmpty());
}

TEST_F(MainOutputTest, ShareButtonOffersItsMenuAndSharesTheSelectedRows)
{
    addFile(1, pdf, QStringLiteral("application/pdf"), QStringLiteral("one.pdf"));
    addFile(2, pdf, QStringLiteral("application/pdf"), QStringLiteral("two.pdf"));
    addFile(3, pdf, QStringLiteral("application/pdf"), QStringLiteral("three.pdf"));
    // The documents are added in the order 3, 2, 1, so a row's index differs from its document's
    // ID. The selected rows 0 and 2 are documents 3 and 1, and a command that mixed up index and
    // ID would share the wrong files.
    for (const char *id : {"3", "2", "1"}) {
        window->listPage()->KtListItems->AddRow(QStringLiteral("B"));
        window->listPage()->KtListItems->Cell(window->listPage()->KtListItems->LastIndex(), 20, QLatin1String(id));
    }
    window->listPage()->KtListItems->Selected(0, true);
    window->listPage()->KtListItems->Selected(2, true);
    writeFile(share + QStringLiteral("/last.pdf"), "from the last share");

    QStringList offered;
    QString choose;
    int menus = 0;
    // Stands in for the popup, which would wait for a mouse click. It notes what the menu offers,
    // with "-" for a separator, and returns the entry whose data equals choose. With choose empty
    // it returns null, as if the menu had been dismissed.
    window->popUpMenu = [&](QMenu &menu, const QPoint &) -> QAction * {
        ++menus;
        offered.clear();
        QAction *chosen = nullptr;
        for (QAction *a : menu.actions()) {
            offered.append(a->isSeparator() ? QStringLiteral("-") : a->data().toString());
            if (!choose.isEmpty() && a->data().toString() == choose)
                chosen = a;
        }
        return chosen;
    };
    // The button raises its action also while disabled: nothing happens then.
    window->toolbar()->ButtonShare->setEnabled(false);
    emit window->toolbar()->ButtonShare->Action(window->toolbar()->ButtonShare);
    EXPECT_EQ(menus, 0);

    window->toolbar()->ButtonShare->setEnabled(true);
    window->state.UseSystemShare = false;
    // With system sharing off and no mail client chosen, the menu offers neither the mail entry
    // nor the separator below it.
    window->state.MailClient = -1;
    emit window->toolbar()->ButtonShare->Action(window->toolbar()->ButtonShare); // dismissed
    EXPECT_EQ(offered, (QStringList{QStringLiteral("ShowDoc"), QStringLiteral("ShowZip")}));
    // Dismissing the menu leaves the files of the last share alone; the folder is emptied once a
    // command has been chosen.
    EXPECT_EQ(entries(share), QStringList{QStringLiteral("last.pdf")});

    window->state.MailClient = 1;
    choose = QStringLiteral("ShowDoc");
    emit window->toolbar()->ButtonShare->Action(window->toolbar()->ButtonShare);
    EXPECT_TRUE(QTest::qWaitFor([this] { return !window->output()->busy(); }, 60000));
    EXPECT_EQ(offered, (QStringList{QStringLiteral("Email"), QStringLiteral("-"), QStringLiteral("ShowDoc"),
                                    QStringLiteral("ShowZip")}));
    // Just the files of the two selected rows, and last.pdf is gone.
    EXPECT_EQ(entries(share), (QStringList{QStringLiteral("one.pdf"), QStringLiteral("three.pdf")}));
    EXPECT_EQ(opened, QStringList{share});
}

TEST_F(MainOutputTest, PrintButtonAndMenuOpenThePrintWindowOnTheSelection)
{
    for (int i = 0; i < 3; ++i) {
        window->listPage()->KtListItems->AddRow(QStringLiteral("B"));
        window->listPage()->KtListItems->Cell(i, 20, QString::number(i + 1));
        // Selects rows 0 and 2 and leaves the middle one out, which gives the two documents named
        // in the message.
        window->listPage()->KtListItems->Selected(i, i != 1);
    }
    writeFile(caches + QStringLiteral("/Print/old.pdf"), "x");
    QStringList messages;
    // The print window is modal, so the command that opens it does not return before it is closed.
    // This has to be called ahead of each command; a tenth of a second later it finds the open
    // window, keeps its text and cancels it.
    const auto closeWhenShown = [&messages]() {
        QTimer::singleShot(100, [&messages]() {
            auto *print = qobject_cast<WinPrint *>(QApplication::activeModalWidget());
            ASSERT_NE(print, nullptr);
            messages.append(print->LabelMsg->text());
            print->ButtonCancel->click();
        });
    };
    window->show();
    window->toolbar()->ButtonPrint->setEnabled(false);
    emit window->toolbar()->ButtonPrint->Action(window->toolbar()->ButtonPrint); // nothing while disabled
    EXPECT_TRUE(messages.isEmpty());
    window->toolbar()->ButtonPrint->setEnabled(true);
    closeWhenShown();
    emit window->toolbar()->ButtonPrint->Action(window->toolbar()->ButtonPrint);
    closeWhenShown();
    EXPECT_TRUE(MainMenu::instance()->trigger(QStringLiteral("FichierPrint"), window.get()));
    ASSERT_EQ(messages.size(), 2);
    EXPECT_TRUE(messages.at(0).startsWith(QStringLiteral("les 2 documents sélectionnés")));
    // The menu command must open the window on the same selection as the button.
    EXPECT_EQ(messages.at(1), messages.at(0));
    // The old file left in the print folder is gone even though both windows were cancelled.
    EXPECT_TRUE(entries(caches + QStringLiteral("/Print")).isEmpty());
}

class PrintListTest : public MainOutputTest
{
protected:
    // A member and not a local of the test: it is made before SetUp creates the window and lives
    // until after TearDown.
    ListFormatScope format;
};

TEST_F(PrintListTest, PageHoldsEveryRowOfTheListOnceItIsWhollyLoaded)
{
    // The window made by SetUp is taken down before the next one is made, so two main windows do
    // not exist at once.
    window.reset();
    window = MainWindow::make();
    window->databases()->setStoreUi(std::make_shared<RecordingStoreUi>());
    ArchiveFixture::Options o;
    // More than the 100 rows loaded at first, so a listing printed too early would be short.
    o.documents = 250;
    o.textChars = 20;
    const QString path = QDir(AppFolders::dbPath()).filePath(QStringLiteral("Maison.vellumrydb"));
    ASSERT_TRUE(ArchiveFixture::build(path, o));
    {
        // A separate connection that prepares the archive. The block closes it before the window
        // opens the same file.
        Database db;
        ASSERT_TRUE(db.open(path));
        RecordingStoreUi quiet;
        ASSERT_TRUE(SearchText::rebuild(db, &quiet));
        // The first source row asks for documents that are not marked as deleted, so the mark is
        // cleared everywhere to let all 250 through.
        ASSERT_TRUE(db.exec(QStringLiteral("UPDATE Item SET ToDel=0")));
        // One name with markup in it, to see that the page escapes what comes from the archive.
        ASSERT_TRUE(db.execute(QStringLiteral("UPDATE Item SET Name=? WHERE ID=(SELECT MIN(ID) FROM Item)"),
                               {QStringLiteral("<b>R&D</b>")}));
    }
    window->databases()->SubDBOpen(QStringLiteral("Maison.vellumrydb"));
    ASSERT_TRUE(window->db.isOpen());
    window->sourceList()->ListDBRows->clear();
    SourceRow all = sourceRow(QStringLiteral("DB"), QStringLiteral("1"), QStringLiteral("Not ToDel"), {},
                              QStringLiteral("Toutes les données"));
    all.cells[SourceRow::MenuKind] = QStringLiteral("NEW");
    window->sourceList()->ListDBRows->appendRow(all);
    // The date lies so far back that the filter does not narrow the list. The row is there for its
    // name, which the page must quote.
    window->sourceList()->ListDBRows->appendRow(sourceRow(QStringLiteral("OP"), QStringLiteral("2"), QStringLiteral("ItemDate>=?"),
                                            {QStringLiteral("1900-01-01")}, QStringLiteral("Année en cours")));
    window->listPage()->SubReadItem();
    ASSERT_EQ(window->listPage()->KtListItems->ListCount(), 100); // the rest comes in slices
    // One selected row, to show that the listing covers the whole list and not the selection.
    window->listPage()->KtListItems->Selected(0, true);
    {
        // The page quotes the field's text; the list stays as it was loaded.
        const QSignalBlocker quiet(window->listPage()->KtSearchField1);
        window->listPage()->KtSearchField1->setText(QStringLiteral("  <x>  "));
    }

    opened.clear();
    EXPECT_TRUE(MainMenu::instance()->trigger(QStringLiteral("FichierPrintList"), window.get()));
    EXPECT_TRUE(window->output()->busy()) << "the page is made behind the window";
    ASSERT_TRUE(QTest::qWaitFor([this] { return !window->output()->busy(); }, 60000));
    const QString listing = caches + QStringLiteral("/listing.html");
    // The page itself is opened, not its folder. If nothing was opened, the messages shown to the
    // user are printed to explain why.
    ASSERT_EQ(opened, QStringList{listing}) << shown().join(u'\n').toStdString();
    const QString page = QString::fromUtf8(readFile(listing));
    // Counts the opening tags of document rows. The totals rows are not counted, because their tag
    // carries a style.
    EXPECT_EQ(page.count(QStringLiteral("\n     <tr>\n")), 250);
    EXPECT_TRUE(page.contains(QStringLiteral("<h2>Tervox Vellumry :  Maison</h2>")));
    // The search text arrives without its outer blanks, with its angle brackets escaped and inside
    // quotes.
    EXPECT_TRUE(page.contains(QStringLiteral(" Toutes les données / Année en cours / '&lt;x&gt;'</p>")));
    EXPECT_TRUE(page.contains(QStringLiteral("<td>&lt;b&gt;R&amp;D&lt;/b&gt;</td>")));
    // Bold tags alone would prove nothing, as the totals use them too, so the check looks for the
    // tag together with the unescaped name.
    EXPECT_FALSE(page.contains(QStringLiteral("<b>R&D")));
    EXPECT_TRUE(page.trimmed().endsWith(QStringLiteral("</html>")));
}

// The desktop finds no application for a file (xdg-open ends with its own
// code 3): the user is told what could not be opened, why and where it
// lies, for the zip shown in its folder, the listing page, a document
// opened in another application and the user guide.
TEST_F(MainOutputTest, WhatTheDesktopCannotOpenIsToldWithItsCauseAndFolder)
{
    StubPrograms stubs({QStringLiteral("xdg-open")});
    stubs.answer(QStringLiteral("xdg-open"), 3, "xdg-open: no method available for opening\n");
    // Takes away the recording opener set by SetUp, so the program goes on to call xdg-open, which
    // is the stub here.
    OutputOpen::setOpenerForTest({});
    addFile(1, pdf, QStringLiteral("application/pdf"), QStringLiteral("scan.pdf"));
    const QString guide =
        QDir(KtModule::ResourcesPath()).filePath(KtModule::UserGuideFile(Languages::Cons_Lang(QString())));
    // One command for each way a file reaches the desktop. For the document opened elsewhere the
    // file name is not known beforehand, so just its folder is checked.
    const struct
    {
        const char *what;
        std::function<void()> act;
        QString opened;   // what xdg-open was given ("": a name of its own in this folder)
        QString folder;   // where the message says it lies
    } cases[] = {
        {"zip and show", [&] { shareAndWait(QStringLiteral("ShowZip"), {QStringLiteral("1")}); }, share, share},
        {"the listing page", [&] { window->output()->SubPrintList(); }, caches + QStringLiteral("/listing.html"), caches},
        {"a document in another application", [&] { window->output()->SubOpenInPreview(QStringLiteral("1")); }, QString(),
         caches},
        {"the user guide", [] { KtModule::KtUserGuide(); }, guide, QFileInfo(guide).absolutePath()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared for each case, so that the first dialog is this command's own and the count of
        // one at the end holds.
        KtMsgDialog::clearShownDialogs();
        // The calls add up over the cases, so a new one is recognised by the count having grown by
        // one.
        const qsizetype calls = stubs.calls(QStringLiteral("xdg-open")).size();
        c.act();
        // The program's failure is known only after it has ended, so the message can come after
        // the command has returned.
        ASSERT_TRUE(QTest::qWaitFor([] { return !KtMsgDialog::shownDialogs().isEmpty(); }, 20000));
        const KtMsgDialog::Shown told = KtMsgDialog::shownDialogs().constFirst();
        // False when xdg-open was not started. The path is then the expected one, as there is no
        // recorded call to read it from.
        const bool reached = stubs.calls(QStringLiteral("xdg-open")).size() == calls + 1;
        const QString path = reached ? stubs.calls(QStringLiteral("xdg-open")).constLast().value(0) : c.opened;
        if (!c.opened.isEmpty()) {
            EXPECT_EQ(path, c.opened);
        } else {
            EXPECT_EQ(QFileInfo(path).absolutePath(), c.folder);
        }
        // The guide is not installed beside a test program: that is told too.
        const QString why = reached ? DesktopOpen::noApplicationReason(path) : DesktopOpen::missingReason();
        // The program is started exactly when the file exists; a missing file is told without
        // trying.
        EXPECT_EQ(reached, QFileInfo::exists(c.opened.isEmpty() ? path : c.opened));
        EXPECT_EQ(told.form, QStringLiteral("Warning"));
        // The blanks inside the French quotation marks are no-break spaces, so the marks are not
        // torn from the name at a line end.
        EXPECT_EQ(told.message, QStringLiteral("«\u00A0") + QFileInfo(path).fileName() + QStringLiteral("\u00A0» n’a pas pu être ouvert."));
        EXPECT_EQ(told.explanation, why + QStringLiteral("\nEmplacement: ") + c.folder);
        if (reached) {
            EXPECT_TRUE(why.startsWith(QStringLiteral("Aucune application n’est définie par défaut pour ce type de fichier (")))
                << why.toStdString();
        }
        EXPECT_EQ(KtMsgDialog::shownDialogs().size(), 1);
    }
    // The reason names the file's type, which for the listing is text/html.
    EXPECT_TRUE(DesktopOpen::noApplicationReason(caches + QStringLiteral("/listing.html")).contains(QStringLiteral("text/html")));
}

// Adds a list of its own and catches each drag before it starts. A real one would need a pointer
// and would wait for the drop. What the drag carries is copied into the members below for the
// tests to compare.
class DragOutTest : public MainOutputTest
{
protected:
    void SetUp() override
    {
        // The base part makes the window whose startDrag is replaced here, so it has to run first.
        MainOutputTest::SetUp();
        list = std::make_unique<KtListBox>();
        list->ColumnCount(9);
        window->output()->startDrag = [this](QDrag *drag) {
            // Read in the middle of the drag, since the flag is set just for its duration and is
            // false again when the command returns.
            selfDragedWhileDragging = window->output()->SelfDraged;
            urls = drag->mimeData()->urls();
            hasImage = drag->mimeData()->hasImage();
            hotSpot = drag->hotSpot();
            picture = drag->pixmap().toImage();
            ++drags;
            // The hook takes over the drag and must delete it. The data and the picture belong to
            // it, so they are copied out before this line.
            delete drag;
        };
    }
    // Rows get the IDs 1, 2, 3 and so on in column 20, whether or not a document with that ID has
    // a stored file.
    void fill(int rows)
    {
        for (int i = 0; i < rows; ++i) {
            list->AddRow(QStringLiteral("B"));
            list->Cell(list->LastIndex(), 20, QString::number(i + 1));
        }
    }
    void selectAll()
    {
        for (int i = 0; i < list->ListCount(); ++i)
            list->Selected(i, true);
    }
    QString dragFolder() const { return caches + QStringLiteral("/Tervox Export"); }

    std::unique_ptr<KtListBox> list;
    int drags = 0;
    bool selfDragedWhileDragging = false;
    QList<QUrl> urls;
    bool hasImage = false;
    QPoint hotSpot;
    QImage picture;
};

TEST_F(DragOutTest, OneFileIsDraggedItselfSeveralAsTheirFolder)
{
    addFile(1, pdf, QStringLiteral("application/pdf"));
    addFile(2, pdf, QStringLiteral("application/pdf"), QStringLiteral("scan.pdf"));
    addFile(3, pdf, QStringLiteral("application/pdf"), QStringLiteral("scan.pdf"));
    fill(3);
    list->Selected(0, true);
    window->output()->KtListItems_DragDocument(list.get(), 40, 50);
    ASSERT_EQ(drags, 1);
    // The unnamed file gets the document's number and its place in that document: document 1,
    // first file.
    EXPECT_EQ(urls, QList<QUrl>{QUrl::fromLocalFile(dragFolder() + QStringLiteral("/File_000001-1.pdf"))});
    EXPECT_EQ(hotSpot, QPoint(0, 10));
    EXPECT_EQ(picture.size(), QSize(128, 128));
    EXPECT_TRUE(selfDragedWhileDragging);
    EXPECT_FALSE(window->output()->SelfDraged);

    list->ViewMode(1);
    selectAll();
    window->output()->KtListItems_DragDocument(list.get(), 40, 50);
    // Three files travel as a single URL, that of the folder holding them.
    EXPECT_EQ(urls, QList<QUrl>{QUrl::fromLocalFile(dragFolder())});
    // The call passes the same position as before, yet the hot spot has moved from 10 to 32, now
    // that the list is in view mode 1 and all rows are selected.
    EXPECT_EQ(hotSpot, QPoint(0, 32));
    // Both stored names "scan.pdf" arrive: the drop gets every file counted.
    EXPECT_EQ(entries(dragFolder()), (QStringList{QStringLiteral("File_000001-1.pdf"), QStringLiteral("scan.pdf"),
                                                  QStringLiteral("scan_2.pdf")}));
}

TEST_F(DragOutTest, AboveSixtyFourDocumentsOnlyTheAdviceIsDragged)
{
    addFile(1, pdf, QStringLiteral("application/pdf"));
    // Shows whether the drag folder is touched: it must survive the refused drag and be gone after
    // the next one that is carried out.
    writeFile(dragFolder() + QStringLiteral("/kept.pdf"), "from the last drag");
    // One more than the limit. Just document 1 has a file, so it is the selected documents that
    // count and not their files.
    fill(65);
    selectAll();
    window->output()->KtListItems_DragDocument(list.get(), 40, 50);
    ASSERT_EQ(drags, 1);
    // No file is offered to the drop; the drag carries just a picture of the advice, 640 by 200.
    EXPECT_TRUE(urls.isEmpty());
    EXPECT_TRUE(hasImage);
    EXPECT_EQ(picture.size(), QSize(640, 200));
    EXPECT_EQ(hotSpot, QPoint(0, 0));
    EXPECT_EQ(entries(dragFolder()), QStringList{QStringLiteral("kept.pdf")});

    // Leaves 64 selected rows, exactly the limit, which is still allowed.
    list->Selected(64, false);
    window->output()->KtListItems_DragDocument(list.get(), 40, 50);
    // Of the 64 documents one has a file, so that file is dragged itself and not the folder.
    EXPECT_EQ(urls, QList<QUrl>{QUrl::fromLocalFile(dragFolder() + QStringLiteral("/File_000001-1.pdf"))});
    EXPECT_EQ(entries(dragFolder()), QStringList{QStringLiteral("File_000001-1.pdf")});
    EXPECT_FALSE(window->output()->SelfDraged);
}

TEST_F(DragOutTest, AFullDiskStopsTheDragAndIsTold)
{
    // The folder must exist first, because the small file system is mounted on it.
    QDir().mkpath(dragFolder());
    SmallFileSystem small(dragFolder(), "64k");
    if (!small.mounted())
        GTEST_SKIP() << "no small file system can be mounted here";
    // 256 KB into a file system of 64 KB: the write must fail, whatever else takes up room there.
    addFile(1, QByteArray(256 * 1024, 'x'), QStringLiteral("application/pdf"));
    fill(1);
    selectAll();
    window->output()->KtListItems_DragDocument(list.get(), 40, 50);
    // No drag starts with a file that is cut short, and the flag is not left set by the early end.
    EXPECT_EQ(drags, 0);
    EXPECT_FALSE(window->output()->SelfDraged);
    ASSERT_EQ(KtMsgDialog::shownDialogs().size(), 1);
    // The explanation begins with the full path of the file that could not be written, on a line
    // of its own.
    EXPECT_TRUE(KtMsgDialog::shownDialogs().at(0).explanation.startsWith(dragFolder() + QStringLiteral("/File_000001-1.pdf\n")));
}

} // namespace
