// The main window's commands that change documents, through the dialog
// seam: what each asks, and what follows by its outcome (change stamp,
// tags, reload, page); the merge and its entry page; the File menu's
// entries bound to them.

#include "MainCommandsFixture.h"
#include "SmallFileSystem.h"
#include "TestFiles.h"

#include "databases/DatabasesPart.h"
#include "mainwindow/ToolbarPart.h"
#include "store/StoreText.h"
#include "tags/TagsPart.h"
#include "texts/MainMenu.h"

#include <cerrno>
#include <cstring>

namespace {

// How the archive stands when the command runs. Failing arms failOn for each of the case's
// documents; Closed shuts the database once the documents exist.
enum class Db { Open, Failing, Closed };

} // namespace

// Each case builds its own archive, puts selection, designated document, page and dialog answer in
// place, empties the recorders, then runs the command through its member pointer and compares
// dialogs, tags, reload, page and rows. A new case needs a row in the table, not new code.
TEST_F(MainCommandsTest, TrashCommandsAskThenFollowTheirOutcome)
{
    // Documents 0 and 1 filed, 2 in the trash.
    struct Case
    {
        const char *name;
        void (CommandsPart::*command)();
        QList<int> selected;   // documents selected, by position
        // Matters where one row is selected: "trash one" selects document 0 but designates 1, and
        // expects 1 and 2 in the trash, with 0 still filed.
        int designated;        // RecordID's document, -1 none
        // The empty string queues no answer, for commands that run without asking or have nothing
        // to ask about.
        const char *answer;
        Db db;
        const char *question;  // "" none asked
        // The tags flag means that Var_Tags was rebuilt, seen by the loss of a marker put there
        // beforehand. The stamp flag is not compared when the archive is closed.
        bool error, stamp, tags, reload;
        // 1 means that the command left the page alone, 0 that it switched to another.
        int pageAfter;         // from the document view page (1)
        // Positions in ascending order, because the query they are compared with sorts by ID. Not
        // compared for a closed archive.
        QList<int> trashedAfter;
        QList<int> goneAfter;
    };
    // The failing rows differ on purpose of the command: trashing two leaves page and list alone
    // after an error, while trashing one still goes to page 0 and reloads. Deleting one for good
    // refreshes the tags and reloads even when it fails, but emptying the trash does neither. A
    // change that treats failures alike would break some of these rows.
    const QList<Case> cases = {
        {"trash two", &CommandsPart::SubConfirmDel, {0, 1}, 2, "yes", Db::Open,
         "Voulez-vous réellement supprimer les 2 enregistrements sélectionnés ? / Les fichiers seront déplacés dans "
         "la corbeille.",
         false, true, false, true, 0, {0, 1, 2}, {}},
        {"trash two, failing", &CommandsPart::SubConfirmDel, {0, 1}, -1, "yes", Db::Failing,
         "Voulez-vous réellement supprimer les 2 enregistrements sélectionnés ? / Les fichiers seront déplacés dans "
         "la corbeille.",
         true, false, false, false, 1, {2}, {}},
        // One selected: the designated document, not the selected row.
        {"trash one", &CommandsPart::SubConfirmDel, {0}, 1, "yes", Db::Open,
         "Voulez-vous réellement supprimer cet enregistrement? / Le fichier sera déplacé dans la corbeille.", false,
         true, false, true, 0, {1, 2}, {}},
        {"trash one, failing", &CommandsPart::SubConfirmDel, {0}, 0, "yes", Db::Failing,
         "Voulez-vous réellement supprimer cet enregistrement? / Le fichier sera déplacé dans la corbeille.", true,
         false, false, true, 0, {2}, {}},
        {"trash, cancelled", &CommandsPart::SubConfirmDel, {0, 1}, 0, "cancel", Db::Open,
         "Voulez-vous réellement supprimer les 2 enregistrements sélectionnés ? / Les fichiers seront déplacés dans "
         "la corbeille.",
         false, false, false, false, 1, {2}, {}},
        {"trash, no archive", &CommandsPart::SubConfirmDel, {0}, 0, "yes", Db::Closed,
         "Voulez-vous réellement supprimer cet enregistrement? / Le fichier sera déplacé dans la corbeille.", false,
         false, false, true, 0, {}, {}},
        {"recover", &CommandsPart::SubRecoverTrash, {2}, -1, "", Db::Open, "", false, true, false, true, 1, {}, {}},
        {"recover nothing", &CommandsPart::SubRecoverTrash, {}, -1, "", Db::Open, "", false, false, false, true, 1, {2}, {}},
        {"recover, failing", &CommandsPart::SubRecoverTrash, {0, 2}, -1, "", Db::Failing, "", true, false, false, true, 1,
         {2}, {}},
        {"drop on the trash", &CommandsPart::SubDeleteSelection, {1}, -1, "", Db::Open, "", false, true, false, true, 1,
         {1, 2}, {}},
        {"drop nothing on the trash", &CommandsPart::SubDeleteSelection, {}, -1, "", Db::Open, "", false, true, false, true,
         1, {2}, {}},
        // A filed document in the selection is kept.
        {"delete for good", &CommandsPart::SubConfirmDelFromTrash, {0, 2}, -1, "yes", Db::Open,
         "Voulez-vous réellement supprimer ces fichiers de la corbeille? / ATTENTION: Cette action est irréversible !",
         false, true, true, true, 1, {}, {2}},
        {"delete one for good, failing", &CommandsPart::SubConfirmDelFromTrash, {2}, -1, "yes", Db::Failing,
         "Voulez-vous réellement supprimer ce fichier de la corbeille? / ATTENTION: Cette action est irréversible !",
         true, false, true, true, 1, {2}, {}},
        {"delete for good, cancelled", &CommandsPart::SubConfirmDelFromTrash, {2}, -1, "cancel", Db::Open,
         "Voulez-vous réellement supprimer ce fichier de la corbeille? / ATTENTION: Cette action est irréversible !",
         false, false, false, false, 1, {2}, {}},
        {"empty the trash", &CommandsPart::SubConfirmEmptyTrash, {}, -1, "yes", Db::Open,
         "Voulez-vous réellement vider la corbeille? / ATTENTION: Cette action est irréversible !", false, true, true,
         true, 0, {}, {2}},
        {"empty the trash, failing", &CommandsPart::SubConfirmEmptyTrash, {}, -1, "yes", Db::Failing,
         "Voulez-vous réellement vider la corbeille? / ATTENTION: Cette action est irréversible !", true, false,
         false, false, 1, {2}, {}},
        // Nothing to empty: no question.
        {"empty the trash, no archive", &CommandsPart::SubConfirmEmptyTrash, {}, -1, "", Db::Closed, "", false, false,
         false, true, 0, {}, {}},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh name per case, Trash1, Trash2 and so on, keeps the rows one case leaves behind
        // out of the next. The identifiers are known only from here on, which is why the table
        // speaks of positions.
        const QList<qint64> docs = open(QStringLiteral("Trash%1").arg(++n), {{.pages = 2}, {.pages = 1},
                                                                            {.toDel = true, .pages = 2}});
        QList<qint64> selected;
        for (const int i : c.selected)
            selected << docs[i];
        select(selected);
        // RecordID is text, so no designated document is written as an empty string rather than as
        // -1.
        main->state.RecordID = c.designated >= 0 ? QString::number(docs[c.designated]) : QString();
        // Starting on page 1 makes both outcomes visible: a switch to 0 and no switch at all.
        main->MainPage->setCurrentIndex(1);
        // The stamp, list and dialog recorders are reset after the setup, so that what they report
        // below comes from the command alone. Reading dialogs() also empties it, hence the call
        // with its result dropped.
        clearStamp();
        markList();
        dialogs();
        // No document carries this tag, so a list rebuilt from the archive cannot contain it.
        main->tags()->Var_Tags = {"marker"};
        // Armed after the documents were stored, or creating them would fail as well. Every
        // document is covered, so the error comes up whichever one the command touches first.
        if (c.db == Db::Failing) {
            for (const qint64 id : docs)
                failOn(main->db, id);
        }
        if (c.db == Db::Closed)
            main->db.close();
        // The question is answered from this queue, so the answer has to be there before the
        // command starts.
        if (*c.answer)
            KtMsgDialog::queueAnswers({QString::fromLatin1(c.answer)});

        (main->commands()->*c.command)();

        // The whole list is compared, question before error, so a surplus dialog or a wrong order
        // fails as surely as a missing one.
        QStringList expected;
        if (*c.question)
            expected << (QStringLiteral("Delete: ") + QString::fromUtf8(c.question));
        if (c.error)
            expected << QStringLiteral("Error: L'erreur suivante s'est produite lors de la dernière opération: / "
                                       "forced");
        EXPECT_EQ(dialogs(), expected);
        // Negated: the marker's absence is what counts as refreshed tags.
        EXPECT_EQ(!main->tags()->Var_Tags.contains("marker"), c.tags);
        EXPECT_EQ(reloaded(), c.reload);
        EXPECT_EQ(main->MainPage->currentIndex(), c.pageAfter);
        // The checks below query the archive, which is no longer open in these cases.
        if (c.db == Db::Closed)
            continue;
        EXPECT_EQ(stamped(), c.stamp);
        QStringList trashed, gone;
        for (const int i : c.trashedAfter)
            trashed << QString::number(docs[i]);
        for (const int i : c.goneAfter)
            gone << QString::number(docs[i]);
        EXPECT_EQ(rows(main->db, "SELECT ID FROM Item WHERE ToDel ORDER BY ID"), trashed);
        // One sum over the document's row, its pages and its index entries. Counts cannot be
        // negative, so 0 proves that all three are gone; document 2 with its two pages left behind
        // in Scan would give at least 2.
        for (const QString &id : gone) {
            EXPECT_EQ(rows(main->db, "SELECT (SELECT COUNT(*) FROM Item WHERE ID=?1) + (SELECT COUNT(*) FROM Scan "
                                     "WHERE ItemID=?1) + (SELECT COUNT(*) FROM DocIndex WHERE ItemID=?1)",
                           {id}),
                      QStringList{"0"});
        }
    }
}

// The counterpart of the "empty the trash" case above, where the same command moves from page 1 to
// page 0. From page 2 it has to stay.
TEST_F(MainCommandsTest, EmptyingTheTrashLeavesTheEntryPageWhereItIs)
{
    // The only document is a trashed one, so an Item count of 0 shows that the command did run to
    // its end.
    open(QStringLiteral("EntryPage"), {{.toDel = true}});
    main->MainPage->setCurrentIndex(2);
    KtMsgDialog::queueAnswers({"yes"});
    main->commands()->SubConfirmEmptyTrash();
    EXPECT_EQ(main->MainPage->currentIndex(), 2);
    EXPECT_EQ(rows(main->db, "SELECT COUNT(*) FROM Item"), QStringList{"0"});
}

// Key, menu entry and button are each used on a chosen current row, and the question that appears
// tells which command was picked. RecordID must follow the row.
TEST_F(MainCommandsTest, TheDeleteKeyButtonAndEntryPickTheCommandByTheCurrentRow)
{
    const QList<qint64> docs = open(QStringLiteral("Keys"), {{}, {.toDel = true}});
    // Gives the first dialog up to its first slash, trimmed: "Delete: A? / B" becomes "Delete:
    // A?". Without a dialog it gives an empty string. Each call empties the log, so the next one
    // sees only newer dialogs.
    auto asked = [&]() {
        const QStringList d = dialogs();
        return d.isEmpty() ? QString() : d.first().section(QLatin1Char('/'), 0, 0).trimmed();
    };
    // No current row: nothing asked, RecordID untouched.
    main->listPage()->KtListItems->ListIndex(-1);
    // A value that is no document number, so any assignment by the key handler would show.
    main->state.RecordID = "keep";
    dialogs();
    // Character 8 is Backspace; Delete, 127, is used further down. The false result goes with
    // nothing having been done.
    EXPECT_FALSE(main->commands()->KtListItems_KeyDown(main->listPage()->KtListItems, QString(QChar(8))));
    EXPECT_EQ(asked(), QString());
    EXPECT_EQ(main->state.RecordID, "keep");

    // One answer for each of the four questions below. Cancelling them keeps document 0 filed and
    // document 1 in the trash, which the later steps depend on.
    KtMsgDialog::queueAnswers({"cancel", "cancel", "cancel", "cancel"});
    main->listPage()->KtListItems->ListIndex(rowOf(docs[0]));
    EXPECT_TRUE(main->commands()->KtListItems_KeyDown(main->listPage()->KtListItems, QString(QChar(127))));
    EXPECT_EQ(asked(), "Delete: Voulez-vous réellement supprimer cet enregistrement?");
    EXPECT_EQ(main->state.RecordID, QString::number(docs[0]));

    main->listPage()->KtListItems->ListIndex(rowOf(docs[1]));
    // The same entry leads to the question for good deletion here, because the current row is now
    // the trashed document.
    EXPECT_TRUE(MainMenu::instance()->trigger(QStringLiteral("FichierRemove"), main.get()));
    EXPECT_EQ(asked(), "Delete: Voulez-vous réellement supprimer ce fichier de la corbeille?");
    EXPECT_EQ(main->state.RecordID, QString::number(docs[1]));
    main->listPage()->KtListItems->ListIndex(rowOf(docs[0]));
    main->toolbar()->ButtonDelete_Action(main->toolbar()->ButtonDelete);
    EXPECT_EQ(asked(), "Delete: Voulez-vous réellement supprimer cet enregistrement?");

    // Document 0, a filed one, is still the current row: emptying the trash does not depend on it.
    EXPECT_TRUE(MainMenu::instance()->trigger(QStringLiteral("FichierEmptyTrash"), main.get()));
    EXPECT_EQ(asked(), "Delete: Voulez-vous réellement vider la corbeille?");
}

TEST_F(MainCommandsTest, MovingAndRecategorisingStampAfterACommitAndReloadAlways)
{
    // The two documents start in different books, and the second already has its warranty mark.
    // After the move to WA both must read WA with Warranty 1.
    const QList<qint64> docs = open(QStringLiteral("Refile"), {{.typ = "IN", .search = "old|t|c"},
                                                               {.typ = "RE", .warranty = true, .warrantyTime = 0}});
    select(docs);
    clearStamp();
    markList();
    // The File menu's generated entries reach the same commands.
    MainMenu::instance()->moveToBook(QStringLiteral("WA"));
    EXPECT_TRUE(stamped());
    EXPECT_TRUE(reloaded());
    EXPECT_EQ(rows(main->db, "SELECT Typ, Warranty FROM Item ORDER BY ID"), (QStringList{"WA,1", "WA,1"}));

    select({docs[0]});
    MainMenu::instance()->setCategory(QStringLiteral("Taxes"));
    // The category is also the first part of the search text, in lower case: "old|t|c" becomes
    // "taxes|t|c", and the other parts stay.
    EXPECT_EQ(rows(main->db, "SELECT Category, Search FROM Item WHERE ID=?", {docs[0]}),
              QStringList{"Taxes,taxes|t|c"});

    // A failing statement: the error, no stamp, the reload all the same.
    failOn(main->db, docs[1]);
    select(docs);
    clearStamp();
    markList();
    dialogs();
    // An empty category would clear the field. Document 0 is selected too but not set to fail, so
    // its unchanged "Taxes" below shows that a failure on one document leaves no partial change on
    // the other.
    main->commands()->SubUpdateCategory(QString());
    EXPECT_EQ(dialogs().size(), 1);
    EXPECT_FALSE(stamped());
    EXPECT_TRUE(reloaded());
    EXPECT_EQ(rows(main->db, "SELECT Category FROM Item WHERE ID=?", {docs[0]}), QStringList{"Taxes"});

    // No archive: nothing written, the list read again.
    main->db.close();
    // The list is marked again because the reload seen above would otherwise count for this
    // command too.
    markList();
    main->commands()->SubUpdateTypeAll(QStringLiteral("DO"));
    EXPECT_TRUE(reloaded());
    EXPECT_TRUE(dialogs().isEmpty());
}

// Walks through the ways out of a merge in turn: cancelled, too few documents, a failing
// statement, and last the merge that succeeds. The failed attempts must leave A and B intact for
// it.
TEST_F(MainCommandsTest, MergingOpensTheSurvivorStampedAndClearsTheMarkOnEveryEarlyExit)
{
    // A's pages are stored first; B is listed above A (the list is sorted by
    // ID descending).
    main->state.DefaultSort = 0;
    // Set before open(), so that the list is filled in this order.
    main->state.InverseSortDirection = true;
    const QList<qint64> docs = open(QStringLiteral("Merge"), {{.name = "A", .pages = 2}, {.name = "B", .pages = 3},
                                                              {.name = "C"}});
    const qint64 a = docs[0], b = docs[1];
    // The rest depends on B standing above A, since the documents are joined to the first of the
    // selection. Hence an assertion that ends the test.
    ASSERT_LT(rowOf(b), rowOf(a));

    // Cancelled: nothing at all.
    select({a, b});
    KtMsgDialog::queueAnswers({"cancel"});
    main->commands()->SubGroupItems();
    EXPECT_FALSE(main->state.RecordGroup);
    EXPECT_EQ(dialogs(), QStringList{"Ask2: Voulez-vous réellement regrouper les 2 enregistrements sélectionnés ? / "
                                     "Les documents seront joints au premier enregistrement de la sélection."});
    // One document: nothing to merge, the mark cleared again.
    select({a});
    KtMsgDialog::queueAnswers({"yes"});
    // Set by hand, so that the false below proves a clearing and not merely that the mark was not
    // set.
    main->state.RecordGroup = true;
    main->commands()->SubGroupItems();
    EXPECT_FALSE(main->state.RecordGroup);
    // A failing statement: the error, the mark cleared, no entry page.
    failOn(main->db, a);
    select({a, b});
    clearStamp();
    KtMsgDialog::queueAnswers({"yes"});
    main->commands()->SubGroupItems();
    EXPECT_FALSE(main->state.RecordGroup);
    EXPECT_FALSE(stamped());
    EXPECT_FALSE(main->state.RecordEdit);
    // Without this the merge below would run into the same forced error.
    stopFailing(main->db);

    // Merged: stamped at once, the list read again, the survivor opened.
    select({a, b});
    clearStamp();
    markList();
    KtMsgDialog::queueAnswers({"yes"});
    main->commands()->SubGroupItems();
    // Only the successful merge leaves the mark set, together with RecordEdit and the entry page.
    EXPECT_TRUE(main->state.RecordGroup);
    EXPECT_TRUE(stamped());
    EXPECT_TRUE(reloaded());
    EXPECT_TRUE(main->state.RecordEdit);
    // B survives although A was named first in select(): the order of the list decides.
    EXPECT_EQ(main->state.RecordID, QString::number(b));
    EXPECT_EQ(main->MainPage->currentIndex(), 2);
    EXPECT_EQ(rowOf(a), -1);
    // Each preview text names the document and page it came from, so the order can be read off.
    // A's two pages come first and B's own three follow, although B is the survivor.
    EXPECT_EQ(rows(main->db, "SELECT Preview FROM Scan WHERE ItemID=? ORDER BY Page", {b}),
              (QStringList{QString::number(a) + ":1", QString::number(a) + ":2", QString::number(b) + ":1",
                           QString::number(b) + ":2", QString::number(b) + ":3"}));
    EXPECT_TRUE(MainMenu::instance()->trigger(QStringLiteral("FichierGroup"), main.get()));
}

// The trash commands on an archive that may not be written (a read-only
// disk) tell it as filing does: the path and the system's reason, never
// SQLite's words; the file stays as it was.
TEST_F(MainCommandsTest, TrashCommandsOnAReadOnlyArchiveAreToldAndWriteNothing)
{
    const QString data = home.file(QStringLiteral("readonly"));
    // A file system of the test's own can be turned read-only as a whole, which gives the system
    // error EROFS that the expected explanation is built from.
    SmallFileSystem disk(data, "1m");
    // Mounting depends on the rights of the machine running the test, so a refusal skips it rather
    // than failing it.
    if (!disk.mounted())
        GTEST_SKIP() << "no file system of the test's own can be mounted here";
    main->databases()->setStoreFolder(data);
    QList<qint64> docs;
    {
        // This connection lives in its own block and ends before the file's bytes are read and the
        // disk is locked.
        Database db;
        ASSERT_EQ(ArchiveFiles::createFile(db, data, QStringLiteral("Kept"), nullptr),
                  ArchiveFiles::CreateStatus::Created);
        // Chained shifts are evaluated from left to right, so position 0 is the filed document and
        // position 1 the trashed one.
        docs << addDoc(db, {.pages = 1}) << addDoc(db, {.toDel = true, .pages = 1});
    }
    const QString archive = data + QStringLiteral("/Kept.vellumrydb");
    const QByteArray before = readFile(archive);
    ASSERT_TRUE(disk.makeReadOnly());
    auto ui = std::make_shared<RecordingStoreUi>();
    // Must be in place before the archive is opened, since opening already reports the read-only
    // state, and that single notice is compared below.
    main->databases()->setStoreUi(ui);
    main->databases()->SubDBOpen(QStringLiteral("Kept.vellumrydb"));
    listEverything();
    const QString explanation = StoreText::readOnlyExplanation(archive, QString::fromLocal8Bit(std::strerror(EROFS)));
    EXPECT_EQ(ui->infos, QStringList{StoreText::readOnlyText() + QLatin1Char('\n') + explanation});

    struct Case
    {
        const char *name;
        void (CommandsPart::*command)();
        int selected;   // by position
        const char *answer;
    };
    // Each command gets the document it applies to: the filed one for trashing, the trashed one
    // for recovering and deleting.
    const Case cases[] = {
        {"trash", &CommandsPart::SubConfirmDel, 0, "yes"},
        {"drop on the trash", &CommandsPart::SubDeleteSelection, 0, ""},
        {"recover", &CommandsPart::SubRecoverTrash, 1, ""},
        {"delete for good", &CommandsPart::SubConfirmDelFromTrash, 1, "yes"},
        {"empty the trash", &CommandsPart::SubConfirmEmptyTrash, 1, "yes"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        select({docs[c.selected]});
        // SubConfirmDel takes the designated document when one row is selected, so both have to
        // name the same one.
        main->state.RecordID = QString::number(docs[c.selected]);
        dialogs();
        if (*c.answer)
            KtMsgDialog::queueAnswers({QString::fromLatin1(c.answer)});
        (main->commands()->*c.command)();
        QStringList shown = dialogs();
        // takeLast() needs a non-empty list, so the case must stop here if no dialog came.
        ASSERT_FALSE(shown.isEmpty());
        // The error has to be the last dialog. Taking it off leaves only questions for the loop,
        // or nothing for the commands that do not ask.
        EXPECT_EQ(shown.takeLast(), QStringLiteral("Error: ") + StoreText::readOnlyText() + QStringLiteral(" / ")
                                        + explanation);
        for (const QString &asked : shown)
            EXPECT_TRUE(asked.startsWith(QStringLiteral("Delete: "))) << qPrintable(asked);
        // The error belongs in the dialogs above; the store's own messages must not repeat it.
        EXPECT_TRUE(ui->errors.isEmpty()) << qPrintable(ui->errors.join('\n'));
        // With only document 1 in the trash after each command, the next case starts from the same
        // state.
        EXPECT_EQ(rows(main->db, "SELECT ID FROM Item WHERE ToDel"), QStringList{QString::number(docs[1])});
    }
    // The main window and its database go first, so anything written on closing would show too.
    // The bytes are compared inside EXPECT_TRUE, which keeps a failure from printing the whole
    // file.
    main.reset();
    EXPECT_TRUE(readFile(archive) == before);
}
