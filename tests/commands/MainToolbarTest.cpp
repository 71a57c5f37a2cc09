// The toolbar's add, edit and delete buttons and their File menu entries:
// which service each calls with which document, nothing without a current
// row, and the entry page's delete acting on the document being edited; the
// document view page's arrows.

#include "MainCommandsFixture.h"

#include "controls/MenuButton.h"
#include "mainwindow/ToolbarPart.h"
#include "texts/MainMenu.h"
#include "viewer/DocViewPart.h"
#include "viewer/ViewerPart.h"

#include <QLabel>

// Both ways lead to the entry page (2). The button also removes the selection and the current row,
// while the menu entry leaves the two selected rows as they are.
TEST_F(MainCommandsTest, ToolbarAddClearsTheSelectionAndTheMenuKeepsIt)
{
    const QList<qint64> docs = open(QStringLiteral("Add"), {{}, {}, {}});
    select({docs[0], docs[2]});
    main->toolbar()->ButtonAdd_Action(main->toolbar()->ButtonAdd);
    EXPECT_EQ(main->listPage()->KtListItems->SelCount(), 0);
    EXPECT_EQ(main->listPage()->KtListItems->ListIndex(), -1);
    EXPECT_EQ(main->MainPage->currentIndex(), 2);

    // The button has changed both the page and the selection, so both are set up again before the
    // menu entry is tried.
    main->MainPage->setCurrentIndex(0);
    select({docs[0], docs[2]});
    EXPECT_TRUE(MainMenu::instance()->trigger(QStringLiteral("FichierAdd"), main.get()));
    EXPECT_EQ(main->listPage()->KtListItems->SelCount(), 2);
    EXPECT_EQ(main->MainPage->currentIndex(), 2);
}

TEST_F(MainCommandsTest, EditOpensTheCurrentRowOnlyAndNothingWithoutOne)
{
    const QList<qint64> docs = open(QStringLiteral("Edit"), {{}, {}});
    // The button and the menu entry go through the same checks, so they cannot drift apart
    // unnoticed.
    const QList<std::function<void()>> commands = {
        [&]() { main->toolbar()->ButtonEdit_Action(main->toolbar()->ButtonEdit); },
        [&]() { MainMenu::instance()->trigger(QStringLiteral("FichierEdit"), main.get()); },
    };
    for (const auto &command : commands) {
        // In the second round an edit has already been started by the first, yet RecordEdit is
        // expected to be false again after this return to the list page.
        main->MainPage->setCurrentIndex(0);
        main->listPage()->KtListItems->ListIndex(-1);
        command();
        EXPECT_FALSE(main->state.RecordEdit);
        EXPECT_EQ(main->MainPage->currentIndex(), 0);

        // Several selected: the current (first selected) row alone.
        select({docs[1], docs[0]});
        // The documents were given in reverse, but the row that comes first in the list, docs[0],
        // is the one opened.
        command();
        EXPECT_TRUE(main->state.RecordEdit);
        EXPECT_EQ(main->state.RecordID, QString::number(docs[0]));
    }
    // The menu's display entry without a current row: no page change.
    main->MainPage->setCurrentIndex(0);
    main->listPage()->KtListItems->ListIndex(-1);
    // The trigger still returns true: the entry was handled, it just had no document to show.
    EXPECT_TRUE(MainMenu::instance()->trigger(QStringLiteral("FichierDisplay"), main.get()));
    EXPECT_EQ(main->MainPage->currentIndex(), 0);
}

// On the entry page the edited document counts, not the list's current row, so the two differ in
// every case. The button and the menu entry take turns, and a document from the trash is deleted
// for good where the others are only marked.
TEST_F(MainCommandsTest, DeleteOnTheEntryPageActsOnTheEditedDocumentAlone)
{
    // 0 and 1 filed, 2 in the trash.
    struct Case {
        const char *name;
        int edited;          // -1: a new document is filed
        int listRow;         // the list's current row meanwhile, -1 none
        const char *answer;
        bool byMenu;
        // The dialog expected, as its kind, text and detail; empty when no question may be asked.
        const char *question;
        int pageAfter;
        // The ID here is a position, 0 to 2, since the real IDs are known only once the archive is
        // open. A position missing from the list means the document is gone from the table.
        QStringList toDelAfter;   // "ID,ToDel" of the documents left
    };
    const QList<Case> cases = {
        {"edited, another row current", 0, 1, "yes", false,
         "Delete: Voulez-vous réellement supprimer cet enregistrement? / Le fichier sera déplacé dans la corbeille.",
         0, {"0,1", "1,0", "2,1"}},
        {"edited, no row current, by the menu", 1, -1, "yes", true,
         "Delete: Voulez-vous réellement supprimer cet enregistrement? / Le fichier sera déplacé dans la corbeille.",
         0, {"0,0", "1,1", "2,1"}},
        {"edited, cancelled", 0, 2, "cancel", false,
         "Delete: Voulez-vous réellement supprimer cet enregistrement? / Le fichier sera déplacé dans la corbeille.",
         2, {"0,0", "1,0", "2,1"}},
        {"edited from the trash", 2, 0, "yes", true,
         "Delete: Voulez-vous réellement supprimer ce fichier de la corbeille? / ATTENTION: Cette action est "
         "irréversible !",
         0, {"0,0", "1,0"}},
        {"a new document", -1, 0, "yes", false, "", 2, {"0,0", "1,0", "2,1"}},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Every case gets an archive of its own, Entry0 to Entry4, so a deletion in one cannot
        // affect the next.
        const QList<qint64> docs = open(QStringLiteral("Entry%1").arg(n++), {{}, {}, {.toDel = true}});
        // Replaces the position before the comma by the real ID and keeps the mark: if docs[2] is
        // 7, "2,1" becomes "7,1".
        auto positions = [&](QStringList byPosition) {
            for (QString &row : byPosition)
                row = QString::number(docs[row.section(QLatin1Char(','), 0, 0).toInt()]) + QLatin1Char(',')
                      + row.section(QLatin1Char(','), 1);
            return byPosition;
        };
        main->state.RecordEdit = c.edited >= 0;
        main->state.RecordID = c.edited >= 0 ? QString::number(docs[c.edited]) : QString();
        main->MainPage->setCurrentIndex(2);
        // Set once more after the page change, so that the delete finds the value this case asks
        // for whatever the change did to it.
        main->state.RecordEdit = c.edited >= 0;
        main->listPage()->KtListItems->ListIndex(c.listRow >= 0 ? rowOf(docs[c.listRow]) : -1);
        // Drops dialogs left from opening the archive, so that only the delete question is
        // compared below.
        dialogs();
        KtMsgDialog::queueAnswers({c.answer});
        if (c.byMenu)
            EXPECT_TRUE(MainMenu::instance()->trigger(QStringLiteral("FichierRemove"), main.get()));
        else
            main->toolbar()->ButtonDelete_Action(main->toolbar()->ButtonDelete);
        // The first character tells an empty question from a real one; for an empty one, no dialog
        // at all is expected.
        EXPECT_EQ(dialogs(), *c.question ? QStringList{QString::fromUtf8(c.question)} : QStringList());
        EXPECT_EQ(main->MainPage->currentIndex(), c.pageAfter);
        EXPECT_EQ(rows(main->db, "SELECT ID, ToDel FROM Item ORDER BY ID"), positions(c.toDelAfter));
        // A case that asks nothing leaves its queued answer unused; emptying the queue keeps it
        // from answering a later question.
        KtMsgDialog::queueAnswers({});
        main->MainPage->setCurrentIndex(0);
    }
}

TEST_F(MainCommandsTest, PageArrowsStepWithinTheDocumentsPages)
{
    const QList<qint64> docs = open(QStringLiteral("Pages"), {{.pages = 3}});
    select({docs[0]});
    // Starts from 0 pages, so the 3 found afterwards must come from SubReadPreview.
    main->viewer()->TotalPage = 0;
    main->viewer()->SubReadPreview();
    ASSERT_EQ(main->viewer()->TotalPage, 3);
    ASSERT_EQ(main->viewer()->ActualPage, 1);
    // At the first page the previous arrow does nothing.
    main->docView()->ButtonPLeft_Action(main->docView()->ButtonPLeft);
    EXPECT_EQ(main->viewer()->ActualPage, 1);
    main->docView()->ButtonPRight_Action(main->docView()->ButtonPRight);
    main->docView()->ButtonPRight_Action(main->docView()->ButtonPRight);
    EXPECT_EQ(main->viewer()->ActualPage, 3);
    // The list page's label follows the arrows of the document view; the last check reads the
    // view's own label after stepping back.
    EXPECT_TRUE(main->listPage()->TextPage->text().endsWith(QStringLiteral(" 3/3")));
    // At the last page the next arrow does nothing.
    main->docView()->ButtonPRight_Action(main->docView()->ButtonPRight);
    EXPECT_EQ(main->viewer()->ActualPage, 3);
    main->docView()->ButtonPLeft_Action(main->docView()->ButtonPLeft);
    EXPECT_EQ(main->viewer()->ActualPage, 2);
    EXPECT_TRUE(main->docView()->TextPageView->text().endsWith(QStringLiteral(" 2/3")));
}
