// The main window's answers to the document list: selection, double click,
// keys, File menu entries, requests and colours; the context menu and its
// commands; the column header's sort and menu.

#include "MainCommandsFixture.h"
#include "TestFiles.h"

#include "app/App.h"
#include "app/KtColor.h"
#include "app/KtModule.h"
#include "app/KtRename.h"
#include "controls/KtSearchField.h"
#include "controls/ListBox.h"
#include "controls/MenuButton.h"
#include "mainwindow/ToolbarPart.h"
#include "output/OutputOpen.h"
#include "sourcelist/SourceListPart.h"
#include "texts/MainMenu.h"
#include "texts/SharedTexts.h"
#include "viewer/DocViewPart.h"
#include "viewer/KtPreview.h"
#include "viewer/ViewerPart.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTreeView>

namespace {

// Builds a one-character key text from a character code, so the tests can hand KeyDown control
// characters that are awkward to write in a literal: key(32) is a single space.
QString key(ushort code)
{
    return QString(QChar(code));
}

// Encodes a small picture in memory for the Preview column of Scan. Its 8 by 8 size is what the
// request test later looks for in the picture it gets back.
QByteArray jpeg()
{
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    // The buffer writes into bytes through the pointer, so bytes has to be declared before it and
    // outlive it.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    return bytes;
}

// A menu as lines: "caption=tag", submenus indented, "*" for a check mark.
QStringList outline(const QMenu &menu, const QString &indent = QString())
{
    // An entry without data still gets its line, ending in a bare "=", because value(0) of an
    // empty list is an empty string. A checked entry inside a submenu comes out as "
    // Quittances=DocTyp|RE*": two spaces, caption, tag, mark.
    QStringList out;
    for (QAction *a : menu.actions()) {
        if (a->isSeparator())
            out << indent + "-";
        else if (a->menu())
            out << indent + a->text() + ">" << outline(*a->menu(), indent + "  ");
        else
            out << indent + a->text() + "=" + a->data().toStringList().value(0) + (a->isChecked() ? "*" : "");
    }
    return out;
}

// The action of that tag (and caption, when given), at any depth.
QAction *find(const QMenu &menu, const QString &tag, const QString &caption = QString())
{
    // Searches depth first in menu order and returns the first match. The caption is compared with
    // the second string of the action's data, not with the text on display. Null means no match,
    // which the popUpMenu hook passes on as if the menu had been dismissed.
    for (QAction *a : menu.actions()) {
        // An action that carries a submenu is only searched through; its own tag is not compared,
        // so a heading cannot be chosen.
        if (a->menu()) {
            if (QAction *inner = find(*a->menu(), tag, caption))
                return inner;
        } else if (a->data().toStringList().value(0) == tag
                   && (caption.isEmpty() || a->data().toStringList().value(1) == caption)) {
            return a;
        }
    }
    return nullptr;
}

} // namespace

// Puts two hooks in place of the outside world: the pop-up menu is recorded and answered from
// choice, and files meant for the desktop end up in opened. A test sets the answer first, then
// calls the handler, then reads what was recorded.
class MainListHandlersTest : public MainCommandsTest
{
protected:
    // The base set-up has to run first, since the lines after it work on home and main, which come
    // from the base class.
    void SetUp() override
    {
        MainCommandsTest::SetUp();
        App::CachesPath = home.file("Caches");
        // Returning true reports the file as opened, so the calling code carries on as after a
        // success while only the path is noted.
        OutputOpen::setOpenerForTest([this](const QUrl &url) {
            opened << url.toLocalFile();
            return true;
        });
        // Stands in for showing the menu, so no test waits for a click. The outline is taken
        // before the chosen action is returned, so shown holds the check marks as they were before
        // the command took effect.
        main->popUpMenu = [this](QMenu &menu, const QPoint &) -> QAction * {
            ++menus;
            shown = outline(menu);
            return choice.isEmpty() ? nullptr : find(menu, choice, choiceCaption);
        };
    }

    // A contextual click on the row, choosing the entry of that tag.
    void contextClick(int row, const QString &tag, const QString &caption = QString())
    {
        // The answer must be in place before CellClick, because the popUpMenu hook reads it during
        // that call. It stays set afterwards and would answer the next menu too, unless a test
        // changes it.
        choice = tag;
        choiceCaption = caption;
        // Without this flag the same click brings up no menu.
        main->listPage()->KtListItems->ContextualPress = true;
        main->commands()->KtListItems_CellClick(main->listPage()->KtListItems, row);
    }

    // Adds a row by hand: amount and currency as shown, trash mark, ID.
    void addRow(const QString &amount, const QString &currency, bool trash, const QString &id)
    {
        // Fills only the cells the selection handler is tested on. The amount is given as text the
        // way the list shows it, thousands mark included, as in "1'234.50". LastIndex is read
        // right after AddRow, so it is the new row.
        KtListBox *list = main->listPage()->KtListItems;
        list->AddRow(QStringLiteral("IN"));
        const int r = list->LastIndex();
        list->Cell(r, 6, amount);
        list->Cell(r, 12, currency);
        list->Cell(r, 13, trash ? QStringLiteral("X") : QString());
        list->Cell(r, ListRow::KeyColumn, id);
    }

    // Takes positions in the list, whereas select takes document IDs. Everything is deselected
    // first, so the given rows are the whole selection and not an addition to the previous case's.
    void selectRows(const QList<int> &rows)
    {
        main->listPage()->KtListItems->Items.DeselectAll();
        for (const int r : rows)
            main->listPage()->KtListItems->Selected(r, true);
    }

    // Needed by the tests that check keyboard focus, which a window that is not shown and active
    // does not get. The return type is void because ASSERT_TRUE can only be used in such a
    // function.
    void showWindow()
    {
        main->show();
        main->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(main.get()));
    }

    // The opener captures this fixture, so it is replaced by an empty one before the fixture goes
    // away; otherwise a later call would reach a destroyed object.
    void TearDown() override
    {
        OutputOpen::setOpenerForTest({});
        MainCommandsTest::TearDown();
    }

    // Counts the menus since SetUp and is not reset within a test, so 0 after a call proves that
    // no menu has come up so far.
    int menus = 0;
    QStringList opened;   // files handed to the desktop
    // The outline of the latest menu; a call that shows none leaves the previous outline standing.
    QStringList shown;
    // The tag to choose in the next menu. Empty means the menu is closed without a choice.
    QString choice;
    // Tells apart entries that share one tag, such as the categories under "CAT"; empty accepts
    // the first entry with the tag.
    QString choiceCaption;
};

// Works on five rows added by hand, without opening an archive. They cover two rows of the same
// currency, another currency, an amount without a currency and a row marked as trash.
TEST_F(MainListHandlersTest, SelectionSetsToolbarPageLabelsAndTheSelectedTotals)
{
    addRow("10.00", "EUR", false, "1");
    addRow("2.50", "EUR", false, "2");
    addRow("7.00", "CHF", false, "3");
    addRow("1'234.50", "", false, "4");
    addRow("3.00", "EUR", true, "5");
    const struct
    {
        // Positions of the rows added above, 0 to 4, not their IDs "1" to "5".
        QList<int> rows;
        std::array<bool, 5> buttons;   // view, edit, delete, print, share
        // Expected totals in cents, one per currency. Rows 0, 1 and 2 give 10.00 + 2.50 = 1250 for
        // EUR and 700 for CHF, never added together. Row 3 reads "1'234.50" as 123450 under the
        // empty currency, and the trash row 4 still counts with 300.
        CurrencyTotals sums;
        // "kept" is the text put in before each case, so it means the handler left the label
        // alone. Only the empty selection writes "Document 0/0".
        const char *pageLabel;
    } cases[] = {
        {{}, {false, false, false, false, false}, {}, "Document 0/0"},
        {{0}, {true, true, true, true, true}, {{"EUR", KtAmount::fromCents(1000)}}, "kept"},
        {{4}, {true, false, true, true, true}, {{"EUR", KtAmount::fromCents(300)}}, "kept"},
        // The document view offers View and Edit for the document it shows,
        // the current row, whatever else is selected (the list page does not).
        {{0, 1, 2}, {true, true, true, true, true},
         {{"EUR", KtAmount::fromCents(1250)}, {"CHF", KtAmount::fromCents(700)}}, "kept"},
        {{3}, {true, true, true, true, true}, {{"", KtAmount::fromCents(123450)}}, "kept"},
    };
    // On the document view page: the preview pane is left alone.
    main->MainPage->setCurrentIndex(1);
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.rows.size() << " rows from " << c.rows.value(0));
        // Page numbers other than 0 and a recognisable label text are set for every case, so that
        // a reset and an untouched label can both be told from what the last case left.
        main->viewer()->ActualPage = 3;
        main->viewer()->TotalPage = 5;
        main->listPage()->TextPage->setText("kept");
        main->docView()->TextPageView->setText("kept");
        selectRows(c.rows);
        // The signal is emitted by hand once the selection is complete, so the results below are
        // those of the final selection.
        emit main->listPage()->KtListItems->Change();
        // In the order of the buttons field: view, edit, delete, print, share. The loop compares
        // the two by index.
        const MenuButton *buttons[] = {main->toolbar()->ButtonViewDoc, main->toolbar()->ButtonEdit, main->toolbar()->ButtonDelete,
                                       main->toolbar()->ButtonPrint, main->toolbar()->ButtonShare};
        for (size_t b = 0; b < 5; ++b)
            EXPECT_EQ(buttons[b]->isEnabled(), c.buttons[b]) << "button " << b;
        EXPECT_EQ(main->listPage()->CurrencySel, c.sums);
        EXPECT_EQ(main->listPage()->TextPage->text(), c.pageLabel);
        EXPECT_EQ(main->docView()->TextPageView->text(), c.pageLabel);
        // The page numbers go back to 0 in every case, even where the labels keep their text.
        EXPECT_EQ(main->viewer()->ActualPage, 0);
        EXPECT_EQ(main->viewer()->TotalPage, 0);
    }
}

// The first document has two pages, the second none of its own settings, and the third lies in the
// trash. The clicks cover each value of DoubleClickOption, then a selection of two and of none.
TEST_F(MainListHandlersTest, DoubleClickAndFileMenuFollowTheSelection)
{
    const QList<qint64> docs = open("Double", {{.pages = 2}, {}, {.toDel = true}});
    const QString first = QString::number(docs[0]);
    // Shown on the document view page (1), opened for editing (2), or its
    // files handed to the desktop.
    const struct
    {
        // With one row selected, 0 shows the document, 1 edits it, 2 hands its files to the
        // desktop, and 3 does nothing.
        int option;
        QList<int> selected;
        int page;
        // The expected edit, written as a call with the document's ID; empty when no edit may
        // start.
        QStringList reached;
        // The number of files handed over: 2 for the first document, one for each of its pages.
        int opened;
    } clicks[] = {
        {0, {0}, 1, {}, 0},
        {1, {0}, 2, {"SubRecordEdit(" + first + ")"}, 0},
        {2, {0}, 0, {}, 2},
        {3, {0}, 0, {}, 0},
        {0, {0, 1}, 0, {}, 0},
        {1, {}, 0, {}, 0},
    };
    for (const auto &c : clicks) {
        SCOPED_TRACE(c.option);
        QList<qint64> ids;
        for (const int i : c.selected)
            ids << docs[i];
        select(ids);
        // Each click starts from the list page. The case after the edit also expects RecordEdit to
        // be false again, though nothing in this loop clears it directly.
        main->MainPage->setCurrentIndex(0);
        opened.clear();
        main->state.DoubleClickOption = c.option;
        // The row passed is 0 in every case, so the last two show that the selection decides: with
        // two rows or none selected, the click does nothing although it names a valid row.
        main->commands()->KtListItems_DoubleClick(main->listPage()->KtListItems, 0);
        EXPECT_EQ(main->MainPage->currentIndex(), c.page);
        // Turns the edit state into the same text as the case table, so one comparison covers both
        // whether an edit began and for which document.
        EXPECT_EQ(main->state.RecordEdit ? QStringList{"SubRecordEdit(" + main->state.RecordID + ")"} : QStringList(), c.reached);
        EXPECT_EQ(opened.size(), c.opened);
    }

    // Display, edit, print, delete, book: on, on, on, on, on for one document.
    const struct
    {
        QList<int> selected;
        // Two documents switch off display and edit, which take a single one, while print, delete
        // and book stay on. The trash document keeps its edit entry, unlike the toolbar's edit
        // button, which is off for a trash row.
        std::array<bool, 5> on;
    } entries[] = {
        {{0}, {true, true, true, true, true}},
        {{2}, {true, true, true, true, true}},
        {{0, 1}, {false, false, true, true, true}},
        {{}, {false, false, false, false, false}},
    };
    // In the order of the on field, as the loop compares by index.
    const char *names[] = {"FichierDisplay", "FichierEdit", "FichierPrint", "FichierRemove", "FichierTypeDoc"};
    for (const auto &m : entries) {
        SCOPED_TRACE(m.selected.size());
        QList<qint64> ids;
        for (const int i : m.selected)
            ids << docs[i];
        select(ids);
        main->commands()->KtListItems_EnableMenuItems(main->listPage()->KtListItems);
        for (size_t n = 0; n < 5; ++n)
            EXPECT_EQ(MainMenu::instance()->isEnabled(names[n]), m.on[n]) << names[n];
    }
}

// The return value tells whether the key was used. The search field, the page shown and the focus
// are checked beside it, since a key can act and still return false.
TEST_F(MainListHandlersTest, KeysSearchViewOrMoveTheFocus)
{
    const QList<qint64> docs = open("Keys", {{}, {}});
    showWindow();
    KtSearchField *search = main->listPage()->KtSearchField1;

    select({docs[0]});
    EXPECT_TRUE(main->commands()->KtListItems_KeyDown(main->listPage()->KtListItems, key(32)));
    EXPECT_EQ(main->MainPage->currentIndex(), 1);
    main->MainPage->setCurrentIndex(0);

    // Space with two rows: not used, and nothing typed.
    select(docs);
    EXPECT_FALSE(main->commands()->KtListItems_KeyDown(main->listPage()->KtListItems, key(32)));
    EXPECT_EQ(search->Text(), QString());

    // Letters are added to what the field already holds, so "a" then "b" gives "ab"; key(27) then
    // empties it.
    EXPECT_TRUE(main->commands()->KtListItems_KeyDown(main->listPage()->KtListItems, "a"));
    EXPECT_TRUE(main->commands()->KtListItems_KeyDown(main->listPage()->KtListItems, "b"));
    EXPECT_EQ(search->Text(), "ab");
    EXPECT_TRUE(main->commands()->KtListItems_KeyDown(main->listPage()->KtListItems, key(27)));
    EXPECT_EQ(search->Text(), QString());

    main->listPage()->KtListItems->SetFocus();
    // The focus moves to the source list even though the key is reported as not used.
    EXPECT_FALSE(main->commands()->KtListItems_KeyDown(main->listPage()->KtListItems, key(28)));
    EXPECT_TRUE(main->sourceList()->ListDB->hasFocus());
    // Neither of these two keys is used, and the check after them shows that they do not open the
    // document view either.
    EXPECT_FALSE(main->commands()->KtListItems_KeyDown(main->listPage()->KtListItems, key(30)));
    EXPECT_FALSE(main->commands()->KtListItems_KeyDown(main->listPage()->KtListItems, key(13)));
    EXPECT_EQ(main->MainPage->currentIndex(), 0);
}

// Keys pressed on the focused list: only what is typed (with or without
// Shift) goes to the search field; with Ctrl, Alt or Meta held a letter is
// a command, and reaches the search field neither as itself nor otherwise.
TEST_F(MainListHandlersTest, OnlyPlainTypingReachesTheSearchField)
{
    // Sends real key events to the list, where the test before calls the KeyDown handler directly,
    // because the modifiers are not part of the handler's key text.
    open("Typing", {{}, {}});
    showWindow();
    KtSearchField *search = main->listPage()->KtSearchField1;
    const struct
    {
        char key;
        // Shift and the keypad modifier still count as typing, so a 7 from the keypad is searched.
        // Ctrl with Shift and Ctrl with Alt are tested as well as each alone.
        Qt::KeyboardModifiers modifiers;
        const char *searched;
    } cases[] = {
        {'f', Qt::NoModifier, "f"},
        {'F', Qt::ShiftModifier, "F"},
        {'7', Qt::KeypadModifier, "7"},
        {'f', Qt::ControlModifier, ""},
        {'F', Qt::ControlModifier | Qt::ShiftModifier, ""},
        {'z', Qt::AltModifier, ""},
        {'f', Qt::AltModifier, ""},   // a menu title's letter
        {'f', Qt::MetaModifier, ""},
        {'q', Qt::ControlModifier | Qt::AltModifier, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.key << " with " << c.modifiers.toInt());
        // Emptied for each case, since typed letters are added to the text already there.
        search->setText(QString());
        main->listPage()->KtListItems->SetFocus();
        // Key events go to the list's inner canvas, so the test waits until that widget, and not
        // just the list, has the focus.
        ASSERT_TRUE(QTest::qWaitFor([&]() { return main->listPage()->KtListItems->CanvasList->hasFocus(); }));
        QTest::keyClick(main->listPage()->KtListItems->CanvasList, c.key, c.modifiers);
        EXPECT_EQ(search->Text(), QString::fromLatin1(c.searched));
        // A menu the key opened closes again.
        while (QWidget *popup = QApplication::activePopupWidget())
            popup->close();
    }
}

TEST_F(MainListHandlersTest, RequestsViewModeAndColours)
{
    const QList<qint64> docs = open("Requests", {{.detail = "Line 1\nLine 2"}, {}});
    // The pages are stored out of order, 2, 1, 3, and only page 1 has a picture. Getting an 8 by 8
    // image back therefore shows that page 1 was read and not merely the first row inserted.
    main->db.execute("INSERT INTO Scan (ItemID, Page, Preview) VALUES (?, 2, ''), (?, 1, ?), (?, 3, '')",
                     {docs[0], docs[0], jpeg(), docs[0]});
    const QString a = QString::number(docs[0]);
    const QString b = QString::number(docs[1]);
    EXPECT_EQ(main->commands()->KtListItems_GetRowDetail(main->listPage()->KtListItems, a), "Line 1\nLine 2");
    EXPECT_EQ(main->commands()->KtListItems_GetRowPicture(main->listPage()->KtListItems, a).size(), QSize(8, 8));
    EXPECT_EQ(main->commands()->KtListItems_GetRowDoc(main->listPage()->KtListItems, a), 3);
    // A document without detail or pages, a text that is no number and an empty ID all get the
    // same empty answers: no text, a null picture and 0 pages.
    for (const QString &none : {b, QString("x"), QString()}) {
        EXPECT_EQ(main->commands()->KtListItems_GetRowDetail(main->listPage()->KtListItems, none), QString());
        EXPECT_TRUE(main->commands()->KtListItems_GetRowPicture(main->listPage()->KtListItems, none).isNull());
        EXPECT_EQ(main->commands()->KtListItems_GetRowDoc(main->listPage()->KtListItems, none), 0);
    }
    // The list asks through its hooks.
    EXPECT_EQ(main->listPage()->KtListItems->raiseGetRowDoc(a), 3);

    // Indexed by view mode. The order 1, 2, 0, 1 expects true, false, false, true, so the preview
    // must switch off and also come back on.
    main->state.PreviewMode = {false, true, false, true};
    for (const int mode : {1, 2, 0, 1}) {
        main->listPage()->KtListItems->ViewMode(mode);
        EXPECT_EQ(main->viewer()->KtPreview1->isPreviewMode, main->state.PreviewMode[size_t(mode)]) << mode;
    }

    // Selected rows: the accent colour at a quarter of transparency,
    // whatever the list proposed.
    main->myAccentColor = QColor(10, 120, 230);
    EXPECT_EQ(main->listPage()->KtListItems->raiseAccentColor(QColor(140, 168, 200)), KtColor::rgbt(10, 120, 230, 64));

    // The type is looked up without regard to case, so "in" finds the entry for "IN". A type
    // without an entry gets the frame colour.
    main->sourceList()->Var_Color = {{"IN", QColor(Qt::red)}};
    EXPECT_EQ(main->listPage()->KtListItems->raiseTypeColor("IN"), QColor(Qt::red));
    EXPECT_EQ(main->listPage()->KtListItems->raiseTypeColor("in"), QColor(Qt::red));
    EXPECT_EQ(main->listPage()->KtListItems->raiseTypeColor(""), KtColor::KtframeColor());
}

// Two things must both hold for a menu: the press was contextual and the list has a current row.
// Each is taken away in turn before the menu is expected.
TEST_F(MainListHandlersTest, ContextMenuAppearsOnContextualClicksOnly)
{
    const QList<qint64> docs = open("Menu", {{.typ = "RE", .name = "ACME", .category = "Taxes"}, {.name = "Beta"}});
    main->sourceList()->Var_Book = {{"IN", "Factures"}, {"RE", "Quittances"}};
    select({docs[0]});
    main->listPage()->KtListItems->ContextualPress = false;
    main->commands()->KtListItems_CellClick(main->listPage()->KtListItems, 0);
    EXPECT_EQ(menus, 0);
    // No current row: no menu either.
    main->listPage()->KtListItems->ListIndex(-1);
    contextClick(0, QString());
    EXPECT_EQ(menus, 0);

    // The current row was removed just above, so the document is selected again; this time the
    // count must rise to 1.
    select({docs[0]});
    contextClick(0, QString());
    ASSERT_EQ(menus, 1);
    // Only the first five entries are compared in order; the book and category submenus are
    // checked by single lines, where the "*" marks the document's present book and category.
    EXPECT_EQ(shown.mid(0, 5), (QStringList{"Afficher=Display", "Modifier=Edit", "Imprimer=Print",
                                            "Ouvrir le document=Open", "Copier les données sélectionnées=CopyMeta"}));
    EXPECT_TRUE(shown.contains("  Quittances=DocTyp|RE*"));
    EXPECT_TRUE(shown.contains("  Taxes=CAT*"));
    // Nothing chosen: nothing changed.
    EXPECT_TRUE(dialogs().isEmpty());
}

// Runs the commands one after the other on the same archive, so later checks build on earlier
// changes: the category that DELCAT removes is the one CAT has just set.
TEST_F(MainListHandlersTest, ContextMenuCommandsActOnTheRightRows)
{
    const QList<qint64> docs = open("Commands", {{.name = "ACME", .category = "Home", .pages = 1}, {.name = "Beta"},
                                                 {.name = "Gamma", .toDel = true}});
    const QString a = QString::number(docs[0]);
    const QString b = QString::number(docs[1]);
    main->sourceList()->Var_Book = {{"IN", "Factures"}, {"WA", "Garanties"}};
    QClipboard *clipboard = QGuiApplication::clipboard();

    // Edit and Open act on the current document.
    select({docs[0]});
    contextClick(0, "Edit");
    EXPECT_TRUE(main->state.RecordEdit);
    EXPECT_EQ(main->state.RecordID, a);
    contextClick(0, "Open");
    EXPECT_EQ(opened.size(), 1);
    // The tag window, not modal.
    contextClick(0, "TAG");
    EXPECT_TRUE(KtModule::WinTagsOpen);

    // The print and export windows, shown modally over the selection.
    for (const char *window : {"Print", "Export"}) {
        QString modal;
        // The window blocks contextClick until it is closed, so the timer is started beforehand
        // and fires inside the window's own event loop. It notes the class name and closes the
        // window, which lets the call return. If no modal window is up, the name stays empty and
        // the comparison fails.
        QTimer::singleShot(0, [&]() {
            if (QWidget *w = QApplication::activeModalWidget()) {
                modal = QString::fromLatin1(w->metaObject()->className());
                w->close();
            }
        });
        select({docs[0]});
        contextClick(0, window);
        EXPECT_EQ(modal, QStringLiteral("Win") + window);
    }

    select({docs[0]});
    contextClick(0, "CopyComp");
    EXPECT_EQ(clipboard->text(), "ACME");

    select({docs[0], docs[1]});
    // Copies one line per selected row below a line of headings, separated by tabs: two rows give
    // three lines, with no line break at the end. An empty field keeps its place, hence the two
    // tabs between "ACME" and "Home".
    contextClick(1, "CopyMeta");
    const QStringList lines = clipboard->text().split('\n');
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], "Fournisseur\tLibellé\tCatégorie\tDate\tDate 2\tMontant\tFin de garantie\tContrats");
    EXPECT_TRUE(lines[1].startsWith("ACME\t\tHome\t")) << lines[1].toStdString();
    EXPECT_TRUE(lines[2].startsWith("Beta\t")) << lines[2].toStdString();

    // Several selected: the book and category go to all of them.
    contextClick(1, "DocTyp|WA");
    // All categories share the tag "CAT", so the caption picks the right one. A book needs none,
    // as its code is part of the tag.
    contextClick(1, "CAT", "Home");
    EXPECT_EQ(rows(main->db, "SELECT Typ, Category FROM Item WHERE ID IN (?, ?)", {docs[0], docs[1]}),
              (QStringList{"WA,Home", "WA,Home"}));
    select({docs[0], docs[1]});
    contextClick(0, "DELCAT");
    // Counts over the whole table: both selected documents lost their category, though only row 0
    // was clicked, and the third never had one.
    EXPECT_EQ(rows(main->db, "SELECT COUNT(*) FROM Item WHERE Category<>''"), QStringList{"0"});

    // Display selects the clicked row first; Remove names the current one.
    select({docs[0]});
    main->MainPage->setCurrentIndex(0);
    // The clicked row differs from the selected one here, so the list must move to it before the
    // document view opens.
    contextClick(rowOf(docs[1]), "Display");
    EXPECT_EQ(main->listPage()->KtListItems->ListIndex(), rowOf(docs[1]));
    EXPECT_EQ(main->MainPage->currentIndex(), 1);
    KtMsgDialog::queueAnswers({"cancel"});
    // Takes out the dialogs reported so far, so that the count below covers only the question
    // Remove asks.
    dialogs();
    contextClick(rowOf(docs[1]), "Remove");
    // The ID is set before the question is answered, so it names the document even though the
    // answer was to cancel.
    EXPECT_EQ(main->state.RecordID, b);
    EXPECT_EQ(dialogs().size(), 1);

    // A document of the trash: the trash menu.
    select({docs[2]});
    // The first entry shows that a trash document gets a menu of its own, and afterwards no
    // document is marked as deleted any more.
    contextClick(rowOf(docs[2]), "Recover");
    EXPECT_EQ(shown.first(), "Rétablir=Recover");
    EXPECT_EQ(rows(main->db, "SELECT COUNT(*) FROM Item WHERE ToDel"), QStringList{"0"});
}

// The archive file names differ in case on purpose: the test relies on a file system where "Open"
// and "open", or the two spellings of the ending, are different files.
TEST_F(MainListHandlersTest, CopyToNamesTheListedFileExactlyAndNeverTheOpenArchive)
{
    const QList<qint64> docs = open("Open", {{.name = "Copied"}});
    // An archive whose ending is written in capitals, beside names that are
    // no archive to copy into.
    {
        // A scope of its own ends this database object before the file is renamed below.
        Database target;
        ASSERT_EQ(ArchiveFiles::createFile(target, AppFolders::dbPath(), "X", nullptr),
                  ArchiveFiles::CreateStatus::Created);
        ASSERT_TRUE(target.exec("CREATE TABLE Book (ID Integer,Name VarChar,Typ VarChar,Option Integer, Total "
                                "Boolean, Color VarChar)"));
    }
    ASSERT_TRUE(QFile::rename(dbFile("X.vellumrydb"), dbFile("X.VELLUMRYDB")));
    // The first two are listed, as "open" and "a", with only the ending cut off for the caption.
    // The hidden file and the text file must stay out of the menu.
    for (const char *name : {"open.vellumrydb", "a.vellumrydb.vellumrydb", ".hidden.vellumrydb", "notes.txt"})
        writeFile(dbFile(name), "x");
    // A folder with the right ending must not be offered as an archive.
    QDir().mkpath(dbFile("Folder.vellumrydb"));

    select({docs[0]});
    contextClick(0, "CopyTo", "X");
    const qsizetype heading = shown.indexOf("Ajouter les éléments sélectionnés dans>");
    ASSERT_GE(heading, 0);
    // The order ignores case: with capitals first, "X" would come before "a". The separator
    // directly after the three shows that nothing else is listed, neither the open archive nor the
    // folder.
    EXPECT_EQ(shown.mid(heading + 1, 4), (QStringList{"  a=CopyTo", "  open=CopyTo", "  X=CopyTo", "-"}));
    // The copy runs behind the window; its report follows its end.
    ASSERT_TRUE(QTest::qWaitFor([&]() { return !main->databases()->copying(); }, 30000));
    EXPECT_EQ(dialogs(), QStringList{"Info: Les données ont été copiées avec succès. / Open -> X"});
    // A file name rebuilt from the caption and the usual ending would have made a second archive
    // here; the copy must go into the file with the capital ending.
    EXPECT_FALSE(QFileInfo::exists(dbFile("X.vellumrydb")));
    Database target;
    ASSERT_TRUE(target.open(dbFile("X.VELLUMRYDB")));
    EXPECT_EQ(rows(target, "SELECT Name FROM Item"), QStringList{"Copied"});

    // A file that is no archive: the error, and the file as it was.
    contextClick(0, "CopyTo", "a");
    EXPECT_EQ(dialogs(),
              QStringList{"Error: L'erreur suivante s'est produite lors de la dernière opération: / "
                          + Languages::Cons_VersError()});
    // The file must still hold just the "x" written at the start, so the failed attempt changed
    // nothing in it.
    EXPECT_EQ(readFile(dbFile("a.vellumrydb.vellumrydb")), "x");
}

TEST_F(MainListHandlersTest, HeaderClicksSortTheListWithTheIdAsTiebreak)
{
    const QList<qint64> docs = open("Sort", {{}, {}, {}, {}});
    // The first and third documents share the amount 5, so only the ID decides between them. By
    // position, ascending gives 1, 3, 0, 2 and descending 2, 0, 3, 1: the tiebreak turns round
    // together with the amount.
    const double amounts[] = {5, 1, 5, 3};
    for (int i = 0; i < 4; ++i)
        main->db.execute("UPDATE Item SET Amount=? WHERE ID=?", {amounts[i], docs[i]});
    const struct
    {
        int column;
        bool descending;
        // The sort the click must leave in UserItemsSort. Column 9 and -1 give the default sort,
        // which lists by ID and takes no notice of the direction.
        ListSort sort;
        const char *order;
    } cases[] = {
        {6, false, {6, false}, "Amount, ID"},
        {6, true, {6, true}, "Amount DESC, ID DESC"},
        {0, true, {0, true}, "Typ DESC, ID DESC"},
        {9, true, {}, "ID"},
        {-1, false, {}, "ID"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.order);
        main->commands()->KtListItems_HeaderPressed(main->listPage()->KtListItems, c.column, c.descending);
        EXPECT_EQ(main->listPage()->UserItemsSort, c.sort);
        // The list is filled in steps by a timer. The test runs the steps itself until the timer
        // stops, with a limit of 100 so that a timer that never stops fails the comparison instead
        // of hanging the test.
        for (int t = 0; main->listPage()->TimerUpdateSearch->isActive() && t < 100; ++t)
            main->listPage()->TimerUpdateSearch_Action();
        // The database supplies the expected order, so the test does not depend on the actual ID
        // values.
        EXPECT_EQ(listed(), rows(main->db, QStringLiteral("SELECT ID FROM Item ORDER BY ") + c.order));
    }
}

TEST_F(MainListHandlersTest, HeaderMenuHidesColumnsAndRenamesCaptions)
{
    open("Header", {{}});
    // Headings that offer neither renaming nor hiding: the counter must still be 0 after each.
    for (const int column : {0, 6, 7, 8, 9}) {
        main->commands()->KtListItems_HeaderMenu(main->listPage()->KtListItems, column, 10, 10);
        EXPECT_EQ(menus, 0) << column;
    }
    choice = "Hide5";
    main->commands()->KtListItems_HeaderMenu(main->listPage()->KtListItems, 3, 10, 10);
    // No entry carries a "*", because the outline was taken before "Hide5" took effect.
    EXPECT_EQ(shown, (QStringList{"Renommer ce champ=Rename", "-", "Masquer la colonne Catégorie=Hide3",
                                  "Masquer la colonne Date 2=Hide5", "Masquer la colonne Fin de garantie=Hide7",
                                  "Masquer la colonne Contrats=Hide8"}));
    EXPECT_TRUE(main->listPage()->KtListItems->HideColumn[5]);
    // The four flags stand for columns 3, 5, 7 and 8 in that order, so hiding column 5 sets the
    // second.
    EXPECT_EQ(main->db.scalar("SELECT Value FROM Config WHERE Name='#HideColumn'").toString(),
              "false,true,false,false");
    // Again, from another heading: shown again.
    main->commands()->KtListItems_HeaderMenu(main->listPage()->KtListItems, 1, 10, 10);
    // Now the entry is marked, as the column was hidden when the menu opened. The choice is still
    // "Hide5", and the same command shows the column again.
    EXPECT_TRUE(shown.contains("Masquer la colonne Date 2=Hide5*"));
    EXPECT_FALSE(main->listPage()->KtListItems->HideColumn[5]);
    EXPECT_EQ(main->db.scalar("SELECT Value FROM Config WHERE Name='#HideColumn'").toString(),
              "false,false,false,false");

    // Renaming: the bubble's answer becomes the caption, stored trimmed;
    // blanks bring the built-in caption back.
    showWindow();
    choice = "Rename";
    const struct
    {
        const char *typed;
        const char *caption;
        // An invalid QVariant means that no caption is stored. The second entry differs from the
        // present caption only in case, and both the caption and the stored text stay "Titre".
        QVariant stored;
    } renames[] = {{" Titre ", "Titre", "Titre"}, {"TITRE", "Titre", "Titre"}, {"  ", "Libellé", QVariant()}};
    for (const auto &r : renames) {
        SCOPED_TRACE(r.typed);
        // The menu command waits for the bubble's answer, so the typing is queued first and runs
        // during that wait. Return confirms the text, and the results can be checked as soon as
        // the call is back.
        QTimer::singleShot(0, [&]() {
            main->KtRename1->FieldName->setText(QString::fromUtf8(r.typed));
            QTest::keyClick(main->KtRename1->FieldName, Qt::Key_Return);
        });
        main->commands()->KtListItems_HeaderMenu(main->listPage()->KtListItems, 2, 200, 10);
        // The new caption has to reach three places: the window's own variable, the list heading
        // and the archive's Config table.
        EXPECT_EQ(main->Var_Reference, QString::fromUtf8(r.caption));
        EXPECT_EQ(main->listPage()->KtListItems->Heading[2], QString::fromUtf8(r.caption));
        EXPECT_EQ(main->db.scalar("SELECT Value FROM Config WHERE Name='#LabelReference'"), r.stored);
    }
}
