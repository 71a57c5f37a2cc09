// The main window's source list on a small archive: the rebuild from the
// books, folders opened and closed, clicks and their marks, the context
// menus' commands, renames, drops of documents and the painting of the rows
// (with light and dark pictures in build/…/sourcelist/ to look at).

#include "SourceFixture.h"

#include "RecordingStoreUi.h"
#include "TempHome.h"

#include "app/KtColor.h"
#include "commands/CommandsPart.h"
#include "app/KtModule.h"
#include "app/KtMsgDialog.h"
#include "controls/KtSearchField.h"
#include "controls/KtSearchResult.h"
#include "controls/WindowControls.h"
#include "controls/SourceListModel.h"
#include "databases/DatabasesPart.h"
#include "doclist/KtListBox.h"
#include "doclist/ListPaintCache.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/ListPagePart.h"
#include "textindex/TextIndexPart.h"
#include "filing/EntryFormPart.h"
#include "output/OutputPart.h"
#include "platform/AppFolders.h"
#include "platform/ModeTimer.h"
#include "sourcelist/KtDragInfo.h"
#include "sourcelist/SourceListPart.h"
#include "sourcelist/SourceListView.h"
#include "tags/BookColorMenu.h"
#include "tags/TagsPart.h"
#include "texts/Languages.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QStackedWidget>
#include <QTest>
#include <QTreeView>
#include <QUrl>

using namespace SourceFixture;

namespace {

QStringList shown(const QString &form)
{
    QStringList out;
    for (const KtMsgDialog::Shown &d : KtMsgDialog::shownDialogs()) {
        if (d.form == form)
            out << d.message + QLatin1Char('|') + d.explanation;
    }
    return out;
}

} // namespace

class MainSourceListTest : public TempHomeTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(AppFolders::ensure());
        Languages::setLanguage(QStringLiteral("FR"));
        KtMsgDialog::queueAnswers({});
        main = MainWindow::make();
        main->databases()->setStoreUi(std::make_shared<RecordingStoreUi>());
        main->sourceList()->Today = [] { return QDate(2024, 6, 15); };
        main->databases()->SubDBOpen(QStringLiteral("Books"));
        ASSERT_TRUE(main->db.isOpen());
        insertDocs(main->db);
        // A book of the user's, grouped by category.
        ASSERT_TRUE(main->db.exec(QStringLiteral("INSERT INTO Book VALUES (12, 'Voiture', '07', 3, 0, '96')")));
        main->sourceList()->ListDB->resize(279, 640);
        main->show();
        main->listPage()->setListTrace([this](const QString &sql, const QVariantList &) {
            // One reload reads its first rows once: along the order's index
            // (the walk), or by the whole statement, or both: the walk, the
            // look whether it covered every document, then the whole
            // statement.
            const bool walk = sql.contains(QLatin1String(" LIMIT ?")) && sql.contains(QLatin1String(" OFFSET ?"));
            const bool whole = sql.contains(QLatin1String(" LIMIT ?")) && !walk;
            if (walk || (whole && !afterWalk))
                ++reloads;
            afterWalk = sql.startsWith(QLatin1String("SELECT NOT EXISTS (SELECT 1 FROM Item LIMIT 1 OFFSET ?)"));
            counted += int(sql.count(QLatin1String("FILTER (WHERE")));
            if (sql.contains(QLatin1String(" GROUP BY 1")))
                ++grouped;
        });
        main->sourceList()->SubDBReadBook();
        main->tags()->SubDBReadTags();
        reloads = 0;
    }
    void TearDown() override
    {
        main.reset();
        KtMsgDialog::resetScript();
        Languages::setLanguage(QString());
    }

    SourceListModel &rows() const { return *main->sourceList()->ListDBRows; }
    QString cell(int row, int column) const { return rows().Cell(row, column); }
    // The first row of the kind or book code from a row on, -1 for none.
    int rowOf(const QString &kind, int from = 0) const
    {
        for (int i = from; i < rows().ListCount(); ++i) {
            if (cell(i, SourceRow::NodeKind) == kind)
                return i;
        }
        return -1;
    }
    QStringList column(int c) const
    {
        QStringList out;
        for (int i = 0; i < rows().ListCount(); ++i)
            out << cell(i, c);
        return out;
    }
    QString marks() const
    {
        QString m;
        for (int i = 0; i < rows().ListCount(); ++i)
            m += cell(i, SourceRow::FilterMark).isEmpty() ? QStringLiteral(".") : cell(i, SourceRow::FilterMark);
        return m;
    }
    QString sql(const QString &statement) { return main->db.scalar(statement).toString(); }
    // Chooses the entry of the next context menu whose tag is given ("" dismisses it).
    void chooseNext(const QString &tag)
    {
        main->popUpMenu = [tag](QMenu &menu, const QPoint &) -> QAction * {
            QList<QMenu *> menus{&menu};
            while (!menus.isEmpty()) {
                QMenu *m = menus.takeFirst();
                for (QAction *a : m->actions()) {
                    if (a->menu())
                        menus << a->menu();
                    else if (!tag.isEmpty() && a->data().toString() == tag)
                        return a;
                }
            }
            return nullptr;
        };
    }
    // A click of the left button on a row, as the list raises it.
    void click(int row) { main->sourceList()->ListDB_CellClick(main->sourceList()->ListDB, row, 0, 5, 5); }
    // A click of the right button on a row of the list on screen.
    void contextClick(int row)
    {
        const QModelIndex index = rows().indexOfRow(row);
        main->sourceList()->ListDB->scrollTo(index);
        QTest::mouseClick(main->sourceList()->ListDB->viewport(), Qt::RightButton, Qt::NoModifier,
                          main->sourceList()->ListDB->visualRect(index).center());
    }
    QStringList listed() const
    {
        QStringList ids;
        for (int i = 0; i < main->listPage()->KtListItems->ListCount(); ++i)
            ids << main->listPage()->KtListItems->Cell(i, 20);
        ids.sort();
        return ids;
    }

    std::unique_ptr<MainWindow> main;
    int reloads = 0;
    bool afterWalk = false;   // the last statement looked whether a walk covered every document
    int counted = 0;   // conditions counted one by one
    int grouped = 0;   // folders whose rows were counted in one pass
};

TEST_F(MainSourceListTest, RebuildLaysOutTheBooksAndKeepsTheFilterByItsKind)
{
    EXPECT_EQ(column(SourceRow::NodeKind),
              QStringList({"GDBT", "DB", "WA", "DO", "IN", "US", "RE", "07", "CAT", "TAG", "IsW", "IsC", "TR", "GT",
                           "GT", "OT", "OP", "OP", "OP", "OP"}));
    EXPECT_EQ(cell(2, SourceRow::Caption), "Bons de garantie");
    EXPECT_EQ(cell(7, SourceRow::Caption), "Voiture");
    EXPECT_EQ(cell(16, SourceRow::Caption), "Année en cours 2024");
    EXPECT_EQ(marks(), ".1.............2....");
    EXPECT_EQ(main->sourceList()->ListDB_ListIndex(), 1);
    // Counts on every row that has a condition, from the reload that ends the rebuild.
    EXPECT_EQ(cell(1, SourceRow::NodeCount), "10");
    EXPECT_EQ(cell(rowOf("TR"), SourceRow::NodeCount), "2");
    EXPECT_EQ(cell(rowOf("07"), SourceRow::NodeCount), "1");
    EXPECT_EQ(cell(rowOf("OT"), SourceRow::NodeCount), "");
    EXPECT_EQ(main->sourceList()->Var_Book.keys(), QStringList({"WA", "DO", "IN", "US", "RE", "07"}));
    EXPECT_EQ(main->sourceList()->Var_Color.value("07"), BookColorMenu::colour(96));
    EXPECT_EQ(main->sourceList()->Var_Icon.size(), 6);
    EXPECT_FALSE(main->sourceList()->Var_IconDark.value("in").isNull());
    EXPECT_TRUE(main->listPage()->KtListItems->dicIcon.contains("07"));
    EXPECT_EQ(listed().size(), 10);

    // A marked book keeps its mark; a marked sub-folder gives it to its book.
    click(rowOf("RE"));
    main->sourceList()->SubDBReadBook();
    EXPECT_EQ(marks()[rowOf("RE")], '1');
    const int in = rowOf("IN");
    main->sourceList()->ListDB_SetExpanded(in, true);
    click(in + 1);
    main->sourceList()->SubDBReadBook();
    EXPECT_EQ(marks()[rowOf("IN")], '1');
    EXPECT_EQ(main->sourceList()->ListDB_ListIndex(), rowOf("IN"));
    EXPECT_FALSE(main->sourceList()->ListDB_Expanded(rowOf("IN")));   // every folder closed

    // Two rows of one code give one book row, with the values of the last;
    // a crafted code is a code like another, shown and selected as it is.
    ASSERT_TRUE(main->db.exec("INSERT INTO Book VALUES (1, 'Zeta', 'IN', 0, 1, '60'); "
                              "INSERT INTO Book VALUES (13, 'Crafted', 'X'' OR ''1''=''1', 0, 0, '0')"));
    main->sourceList()->SubDBReadBook();
    EXPECT_EQ(column(SourceRow::NodeKind).count("IN"), 1);
    EXPECT_EQ(cell(rowOf("IN"), SourceRow::Caption), "Zeta");
    EXPECT_EQ(main->sourceList()->Var_Color.value("IN"), BookColorMenu::colour(60));
    EXPECT_EQ(main->sourceList()->SubFolderValue("IN"), 0);
    const int crafted = rowOf("X' OR '1'='1");
    ASSERT_NE(crafted, -1);
    EXPECT_EQ(cell(crafted, SourceRow::NodeCount), "0");
    click(crafted);
    EXPECT_EQ(listed(), QStringList());

    // With no book at all the fixed rows stay and the filter falls back to all data.
    click(rowOf("RE"));
    ASSERT_TRUE(main->db.exec("DELETE FROM Book"));
    main->sourceList()->SubDBReadBook();
    EXPECT_EQ(column(SourceRow::NodeKind),
              QStringList({"GDBT", "DB", "CAT", "TAG", "IsW", "IsC", "TR", "GT", "GT", "OT", "OP", "OP", "OP", "OP"}));
    EXPECT_EQ(marks(), ".1.......2....");
    EXPECT_EQ(listed().size(), 10);
}

TEST_F(MainSourceListTest, FoldersOpenIntoTheirChildrenAndCloseWithTheirMarks)
{
    // Opening a folder counts its own rows only, its companies in one pass;
    // closing and opening it again, with nothing changed, counts nothing.
    counted = 0;
    grouped = 0;
    const int in = rowOf("IN");
    main->sourceList()->ListDB_SetExpanded(in, true);
    EXPECT_EQ(counted, 0);
    EXPECT_EQ(grouped, 1);
    main->sourceList()->ListDB_SetExpanded(in, false);
    main->sourceList()->ListDB_SetExpanded(in, true);
    EXPECT_EQ(counted, 0);
    EXPECT_EQ(grouped, 1);
    // The warranty states are counted each by itself.
    main->sourceList()->ListDB_SetExpanded(rowOf("IsW"), true);
    EXPECT_EQ(counted, 2);
    EXPECT_EQ(grouped, 1);
    EXPECT_EQ(cell(in + 1, SourceRow::Caption), "L'Atelier");
    EXPECT_EQ(cell(in + 2, SourceRow::Caption), "Zèbre");
    EXPECT_EQ(cell(in + 3, SourceRow::NodeKind), "US");
    EXPECT_EQ(cell(in + 1, SourceRow::NodeCount), "1");
    EXPECT_EQ(rows().parentRow(in + 2), in);
    EXPECT_EQ(main->sourceList()->ListDB_ListIndex(), 1);   // the selection follows the mark, not the index

    // A sub-folder marked, then its book closed: the book takes the mark and
    // the list is read again with the book's documents.
    click(in + 2);
    EXPECT_EQ(listed(), QStringList({"3"}));
    reloads = 0;
    main->sourceList()->ListDB_SetExpanded(in, false);
    EXPECT_EQ(cell(in + 1, SourceRow::NodeKind), "US");
    EXPECT_EQ(marks()[in], '1');
    EXPECT_EQ(reloads, 1);
    EXPECT_EQ(listed(), QStringList({"1", "2", "3"}));
    EXPECT_EQ(main->sourceList()->ListDB_ListIndex(), in);

    // A category marked, then the categories closed: the categories take it.
    const int cat = rowOf("CAT");
    main->sourceList()->ListDB_SetExpanded(cat, true);
    EXPECT_EQ(column(SourceRow::Caption).mid(cat + 1, 6),
              QStringList({"a%_b", "Auto", "auto", "Impôts", "Maison", "Santé"}));
    click(cat + 2);
    EXPECT_EQ(listed(), QStringList({"3"}));
    main->sourceList()->ListDB_SetExpanded(cat, false);
    EXPECT_EQ(marks()[cat], '1');
    EXPECT_EQ(listed(), QStringList({"1", "11", "13", "3", "5", "7", "8"}));

    // A year marked, then the current year closed: it takes the date mark.
    const int year = rowOf("OP");
    main->sourceList()->ListDB_SetExpanded(year, true);
    EXPECT_EQ(cell(year + 1, SourceRow::Caption), "Toute l'année 2023");
    EXPECT_EQ(cell(rowOf("OF", year + 1) + 4, SourceRow::Caption), "Toute l'année 2019");
    EXPECT_EQ(cell(year + 5, SourceRow::NodeCount), "0");   // 2019: only in the trash
    click(year + 2);
    EXPECT_EQ(listed(), QStringList({"5"}));   // categorised documents of 2022
    main->sourceList()->ListDB_SetExpanded(year, false);
    EXPECT_EQ(marks()[year], '2');
    EXPECT_EQ(listed(), QStringList({"1", "11", "3", "7"}));

    // Folders whose children hold no mark close without a reload.
    main->sourceList()->ListDB_SetExpanded(rowOf("IsW"), true);
    main->sourceList()->ListDB_SetExpanded(rowOf("IsC"), true);
    EXPECT_EQ(cell(rowOf("IsW") + 1, SourceRow::NodeKind), "FLIW");
    EXPECT_EQ(cell(rowOf("IsC") + 4, SourceRow::NodeKind), "CNT4");
    EXPECT_EQ(cell(rowOf("IsC") + 4, SourceRow::NodeCount), "1");
    reloads = 0;
    main->sourceList()->ListDB_SetExpanded(rowOf("IsC"), false);
    EXPECT_EQ(reloads, 0);
    EXPECT_EQ(main->sourceList()->ListDB_ListIndex(), cat);
}

TEST_F(MainSourceListTest, OpenedFoldersFollowChangedDocuments)
{
    // Invoices by company and the categories opened, a company chosen.
    const int in = rowOf("IN");
    main->sourceList()->ListDB_SetExpanded(in, true);
    main->sourceList()->ListDB_SetExpanded(rowOf("CAT"), true);
    click(in + 2);
    ASSERT_EQ(cell(in + 2, SourceRow::Caption), "Zèbre");
    EXPECT_EQ(listed(), QStringList({"3"}));

    // Another company's document renamed: a new sub-folder, counted; the
    // chosen one keeps its mark and lists nothing new.
    ASSERT_TRUE(main->db.exec("UPDATE Item SET Name='Aardvark', Category='Zoo' WHERE ID=1"));
    reloads = 0;
    main->databases()->SubDBChanged();
    EXPECT_EQ(column(SourceRow::Caption).mid(in + 1, 2), QStringList({"Aardvark", "Zèbre"}));
    EXPECT_EQ(cell(in + 1, SourceRow::NodeCount), "1");
    EXPECT_EQ(marks()[in + 2], '1');
    EXPECT_EQ(reloads, 0);
    const int zoo = int(column(SourceRow::Caption).indexOf("Zoo"));
    ASSERT_GT(zoo, rowOf("CAT"));
    EXPECT_EQ(cell(zoo, SourceRow::NodeKind), "SCAT");
    EXPECT_EQ(cell(zoo, SourceRow::NodeCount), "1");
    EXPECT_EQ(main->sourceList()->ListDB_ListIndex(), in + 2);

    // The chosen company's only document renamed: its sub-folder goes, the
    // book takes the mark and lists its documents.
    ASSERT_TRUE(main->db.exec("UPDATE Item SET Name='Yak' WHERE ID=3"));
    main->databases()->SubDBChanged();
    EXPECT_EQ(column(SourceRow::Caption).mid(in + 1, 2), QStringList({"Aardvark", "Yak"}));
    EXPECT_EQ(marks()[in], '1');
    EXPECT_EQ(marks().count('1'), 1);
    EXPECT_EQ(listed(), QStringList({"1", "2", "3"}));
    EXPECT_EQ(main->sourceList()->ListDB_ListIndex(), in);

    // Nothing changed: the rows stay as they are.
    reloads = 0;
    main->databases()->SubDBChanged();
    EXPECT_EQ(reloads, 0);
}

TEST_F(MainSourceListTest, ClicksMoveTheMarksAndReadTheListWhenItChanges)
{
    const int re = rowOf("RE");
    click(re);
    EXPECT_EQ(reloads, 1);
    EXPECT_EQ(listed(), QStringList({"5", "6"}));
    click(re);   // the selected, marked row again
    EXPECT_EQ(reloads, 1);
    click(0);    // the heading: selected, nothing else
    EXPECT_EQ(main->sourceList()->ListDB_ListIndex(), 0);
    EXPECT_EQ(marks()[re], '1');
    EXPECT_EQ(reloads, 1);
    click(re);   // marked but not selected: read again
    EXPECT_EQ(reloads, 2);
    const int month = rowOf("OP") + 3;
    click(month);   // a date row narrows the book
    EXPECT_EQ(listed(), QStringList());
    click(rowOf("OT"));
    EXPECT_EQ(listed(), QStringList({"5", "6"}));
    click(rowOf("TR"));   // the trash ignores the date
    EXPECT_EQ(listed(), QStringList({"12", "4"}));
    EXPECT_EQ(marks().count('1'), 1);
    EXPECT_EQ(marks().count('2'), 1);
    EXPECT_FALSE(main->sourceList()->ListDB_CellClick(main->sourceList()->ListDB, rows().ListCount(), 0, 5, 5));   // below the rows

    // A contextual click marks first; a row without a menu answers handled.
    chooseNext(QString());
    contextClick(rowOf("OP"));
    EXPECT_EQ(marks()[rowOf("OP")], '2');
    contextClick(rowOf("RE"));   // menu dismissed
    EXPECT_EQ(marks()[rowOf("RE")], '1');
}

TEST_F(MainSourceListTest, BookMenuColoursRegroupsCountsAndDeletes)
{
    const QString stamp = sql("SELECT Value FROM Config WHERE Name='DBLastChange'");
    // Colour: written, the list rebuilt with the new icon, no change stamp.
    chooseNext("HSV|48");
    contextClick(rowOf("RE"));
    EXPECT_EQ(sql("SELECT Color FROM Book WHERE Typ='RE'"), "48");
    EXPECT_EQ(main->sourceList()->Var_Color.value("RE"), BookColorMenu::colour(48));
    EXPECT_EQ(marks()[rowOf("RE")], '1');
    // The menu on its own carries out its command and marks no row.
    chooseNext("HSV|8");
    EXPECT_TRUE(main->sourceList()->SubListDBMenu(main->sourceList()->ListDB, rowOf("IN")));
    EXPECT_EQ(sql("SELECT Color FROM Book WHERE Typ='IN'"), "8");
    EXPECT_NE(marks()[rowOf("IN")], '1');
    EXPECT_FALSE(main->sourceList()->SubListDBMenu(main->sourceList()->ListDB, rows().ListCount()));   // below the rows

    // Grouping: an expanded book comes back marked, selected and expanded by
    // its new option; a book set to none comes back as a plain row.
    const int doc = rowOf("DO");
    main->sourceList()->ListDB_SetExpanded(doc, true);
    click(doc);
    chooseNext("VAL|2");
    contextClick(doc);
    EXPECT_EQ(sql("SELECT Option FROM Book WHERE Typ='DO'"), "2");
    EXPECT_TRUE(main->sourceList()->ListDB_Expanded(rowOf("DO")));
    EXPECT_EQ(cell(rowOf("DO") + 1, SourceRow::Caption), "50_50");
    EXPECT_EQ(marks().indexOf('1'), rowOf("DO"));
    EXPECT_EQ(main->sourceList()->ListDB_ListIndex(), rowOf("DO"));
    EXPECT_EQ(marks()[rowOf("OT")], '2');
    chooseNext("VAL|0");
    contextClick(rowOf("DO"));
    EXPECT_FALSE(rows().isFolder(rows().indexOfRow(rowOf("DO"))));
    EXPECT_EQ(cell(rowOf("DO") + 1, SourceRow::NodeKind), "IN");

    // Totals: written with the change stamp.
    main->db.execute("UPDATE Config SET Value='1' WHERE Name='DBLastChange'");
    chooseNext("NoTotal");
    contextClick(rowOf("IN"));
    EXPECT_EQ(sql("SELECT Total FROM Book WHERE Typ='IN'"), "0");
    EXPECT_FALSE(main->sourceList()->Var_Total.value("IN"));
    EXPECT_NE(sql("SELECT Value FROM Config WHERE Name='DBLastChange'"), "1");
    Q_UNUSED(stamp)

    // Deleting: a user book whose only documents lie in the trash.
    ASSERT_TRUE(main->db.exec("INSERT INTO Book VALUES (14, 'Vide', '09', 0, 0, '8'); "
                              "INSERT INTO Item (Typ, Name, ToDel, Search) VALUES ('09', 'Old', 1, '')"));
    main->sourceList()->SubDBReadBook();
    const int empty = rowOf("09");
    EXPECT_EQ(cell(empty, SourceRow::NodeCount), "0");
    KtMsgDialog::queueAnswers({"yes"});
    chooseNext("DelFolder");
    contextClick(empty);
    EXPECT_EQ(rowOf("09"), -1);
    EXPECT_EQ(sql("SELECT COUNT(*) FROM Book WHERE Typ='09'"), "0");
    EXPECT_EQ(sql("SELECT Typ||'|'||Name FROM Item WHERE Name='Old'"), "|Old");
    EXPECT_EQ(marks().indexOf('1'), 1);   // the deleted book was marked: all data now
    EXPECT_EQ(shown("Delete").value(0),
              "Voulez-vous réellement supprimer ce dossier?|Ce dossier est vide et sera immédiatement supprimé. "
              "Vous pouvez recréer un nouveau dossier à tout moment.");

    // A book whose shown count leaves out documents the search does not find
    // is still not empty: nothing is asked, nothing deleted.
    main->state.RadioTotalItems = 1;
    main->listPage()->KtSearchField1->setText("nothingmatches");
    const int car = rowOf("07");
    EXPECT_EQ(cell(car, SourceRow::NodeCount), "0");
    KtMsgDialog::clearShownDialogs();
    chooseNext("DelFolder");
    contextClick(car);
    EXPECT_NE(rowOf("07"), -1);
    EXPECT_EQ(sql("SELECT COUNT(*) FROM Item WHERE Typ='07'"), "1");
    EXPECT_TRUE(shown("Delete").isEmpty());
    EXPECT_EQ(shown("Info").value(0).section('|', 0, 0), "Supprimer un dossier non vide?");
}

// The book menu as shown: captions from data as plain text, the colour
// entries with the add-book window's swatches, the book's colour checked.
TEST_F(MainSourceListTest, BookMenuShowsPlainCaptionsAndTheSharedSwatches)
{
    KtModule::AppIcon();
    main->Var_Company = QStringLiteral("R&D");
    QStringList grouping;
    QList<QAction *> colours;
    QImage swatch16;
    main->popUpMenu = [&](QMenu &menu, const QPoint &) -> QAction * {
        const QList<QAction *> items = menu.actions();
        for (QAction *a : items[2]->menu()->actions())
            grouping << a->text();
        colours = items[1]->menu()->actions();
        swatch16 = colours.value(4)->icon().pixmap(QSize(32, 18)).toImage();
        for (QAction *a : colours) {
            if (a->isChecked())
                grouping << a->data().toString();
        }
        return nullptr;
    };
    contextClick(rowOf("RE"));
    EXPECT_EQ(grouping, QStringList({"R&&D", "Libellé", "Catégorie", "", "Aucun", "HSV|16"}));
    ASSERT_EQ(colours.size(), 31);
    EXPECT_EQ(swatch16, BookColorMenu::swatch(16).pixmap(QSize(32, 18)).toImage());
}

TEST_F(MainSourceListTest, AFailedWriteIsToldAndRolledBack)
{
    ASSERT_TRUE(main->db.exec("UPDATE Config SET Value='1' WHERE Name='DBLastChange'; "
                              "CREATE TRIGGER NoBookWrites BEFORE UPDATE ON Book "
                              "BEGIN SELECT RAISE(ABORT, 'the books are locked'); END"));
    chooseNext("WithTotal");
    contextClick(rowOf("WA"));
    EXPECT_EQ(shown("Error"),
              QStringList({"L'erreur suivante s'est produite lors de la dernière opération:|the books are locked"}));
    EXPECT_EQ(sql("SELECT Total FROM Book WHERE Typ='WA'"), "0");
    EXPECT_EQ(sql("SELECT Value FROM Config WHERE Name='DBLastChange'"), "1");   // no change stamp
    EXPECT_FALSE(main->db.inTransaction());

    KtMsgDialog::clearShownDialogs();
    chooseNext("HSV|0");
    contextClick(rowOf("RE"));
    EXPECT_EQ(shown("Error").size(), 1);
    EXPECT_EQ(sql("SELECT Color FROM Book WHERE Typ='RE'"), "16");

    // A name given in place: the old name comes back when it cannot be stored.
    const int in = rowOf("IN");
    KtMsgDialog::clearShownDialogs();
    rows().setData(rows().indexOfRow(in), "Rechnungen");
    QCoreApplication::processEvents();
    EXPECT_EQ(shown("Error").size(), 1);
    EXPECT_EQ(sql("SELECT Name FROM Book WHERE Typ='IN'"), "Factures");
    EXPECT_EQ(cell(in, SourceRow::Caption), "Factures");
    EXPECT_EQ(main->sourceList()->Var_Book.value("IN"), "Factures");
    EXPECT_FALSE(main->sourceList()->Var_Total.value("WA"));
    EXPECT_EQ(sql("SELECT Value FROM Config WHERE Name='DBLastChange'"), "1");
}

TEST_F(MainSourceListTest, RenamingBooksAndTags)
{
    auto rename = [this](int row, const QString &text) {
        ASSERT_TRUE(rows().setData(rows().indexOfRow(row), text));
        QCoreApplication::processEvents();   // the edit's end comes once the editor has closed
    };
    const int in = rowOf("IN");
    rename(in, "quittances");   // another book's name in other case: refused
    EXPECT_EQ(cell(in, SourceRow::Caption), "Factures");
    EXPECT_EQ(sql("SELECT Name FROM Book WHERE Typ='IN'"), "Factures");
    rename(in, "  Rechnungen ");
    EXPECT_EQ(cell(in, SourceRow::Caption), "Rechnungen");
    EXPECT_EQ(sql("SELECT Name FROM Book WHERE Typ='IN'"), "Rechnungen");
    EXPECT_NE(main->entryForm()->PopupType->findText("Rechnungen"), -1);   // the entry form's books follow
    rename(in, "   ");          // blank: the default name, shown and stored
    EXPECT_EQ(cell(in, SourceRow::Caption), "Factures");
    EXPECT_EQ(sql("SELECT Name FROM Book WHERE Typ='IN'"), "Factures");
    const int car = rowOf("07");
    rename(car, "");
    EXPECT_EQ(cell(car, SourceRow::Caption), "Nouveau dossier 07");
    rename(rowOf("RE"), "QUITTANCES");   // its own name in other case
    EXPECT_EQ(sql("SELECT Name FROM Book WHERE Typ='RE'"), "QUITTANCES");
    // Only captions of books and tags can be edited.
    EXPECT_FALSE(rows().setData(rows().indexOfRow(rowOf("CAT")), "x"));

    // Tags: a blank name, one holding the separator or another tag's name is
    // refused; a change of case alone goes through, in every document.
    const int tags = rowOf("TAG");
    main->sourceList()->ListDB_SetExpanded(tags, true);
    auto tagRow = [&](const QString &tag) {
        for (int i = tags + 1; i < rows().ListCount(); ++i) {
            if (cell(i, SourceRow::NodeKind) == "STAG" && cell(i, SourceRow::Caption).compare(tag, Qt::CaseInsensitive) == 0)
                return i;
        }
        return -1;
    };
    auto tagsOf = [&](int id) { return sql(QStringLiteral("SELECT Tags FROM Item WHERE ID=%1").arg(id)); };
    const int carRow = tagRow("car");
    ASSERT_NE(carRow, -1);
    const QString carCaption = cell(carRow, SourceRow::Caption);
    for (const char *refused : {"  ", "a</tags>b", "CARGO"}) {
        rename(carRow, QString::fromUtf8(refused));
        EXPECT_EQ(cell(carRow, SourceRow::Caption), carCaption) << refused;
    }
    EXPECT_EQ(tagsOf(1), "car");
    EXPECT_EQ(tagsOf(2), "cargo");
    rename(carRow, "CAR");
    EXPECT_EQ(tagsOf(1), "CAR");
    EXPECT_EQ(tagsOf(7), "CAR");
    EXPECT_EQ(tagsOf(2), "cargo");
    rename(tagRow("l'été"), "été ");
    EXPECT_EQ(tagsOf(5), "été");
    EXPECT_EQ(tagsOf(11), "a%b</tags>été");
    EXPECT_NE(tagRow("été"), -1);
}

TEST_F(MainSourceListTest, TagRowsListTheDocumentsHoldingTheWholeTag)
{
    const int tags = rowOf("TAG");
    main->sourceList()->ListDB_SetExpanded(tags, true);
    QStringList shownTags;
    for (int i = tags + 1; cell(i, SourceRow::NodeKind) == "STAG"; ++i)
        shownTags << cell(i, SourceRow::Caption);
    EXPECT_EQ(shownTags, main->tags()->Var_Tags);
    const struct
    {
        const char *tag;
        QStringList listed;
    } cases[] = {
        {"car", {"1", "7"}},       // not "cargo", nor "oscar"; " Car " as well; the trashed one not
        {"cargo", {"2"}},
        {"a%_b", {}},              // only in the trash
        {"a_b", {"8"}},            // "_" and "%" are letters of the tag
        {"a%b", {"11"}},
        {"l'été", {"11", "5"}},
    };
    for (const auto &c : cases) {
        int row = -1;
        for (int i = tags + 1; row == -1 && cell(i, SourceRow::NodeKind) == "STAG"; ++i) {
            if (cell(i, SourceRow::Caption).compare(QString::fromUtf8(c.tag), Qt::CaseInsensitive) == 0)
                row = i;
        }
        ASSERT_NE(row, -1) << c.tag;
        click(row);
        EXPECT_EQ(listed(), c.listed) << c.tag;
        EXPECT_EQ(cell(row, SourceRow::NodeCount), QString::number(c.listed.size())) << c.tag;
    }
    // Closed with a tag as the filter: the Tags folder takes it.
    main->sourceList()->ListDB_SetExpanded(tags, false);
    EXPECT_EQ(marks()[tags], '1');
    EXPECT_EQ(listed(), QStringList({"1", "11", "2", "3", "5", "7", "8"}));
}

TEST_F(MainSourceListTest, KeysSelectionAndDoubleClicks)
{
    main->listPage()->KtSearchField1->setText("facture");
    main->sourceList()->ListDB->setFocus();
    EXPECT_FALSE(main->sourceList()->ListDB_KeyDown(main->sourceList()->ListDB, QString(QChar(27))));
    EXPECT_EQ(main->listPage()->KtSearchField1->Text(), "");
    EXPECT_FALSE(main->sourceList()->ListDB_KeyDown(main->sourceList()->ListDB, "a"));

    main->MainPage->setCurrentIndex(1);
    main->sourceList()->ListDB_SetListIndex(rowOf("RE"));
    EXPECT_EQ(main->MainPage->currentIndex(), 0);

    // Away from the entry page a double click opens or closes the folder.
    const int re = rowOf("RE");
    click(re);   // its first click
    main->sourceList()->ListDB_DoubleClick(main->sourceList()->ListDB);
    EXPECT_TRUE(main->sourceList()->ListDB_Expanded(re));
    main->sourceList()->ListDB_DoubleClick(main->sourceList()->ListDB);
    EXPECT_FALSE(main->sourceList()->ListDB_Expanded(re));
    // On the entry page it opens the folder and fills the form: a company
    // sub-folder gives the book and the company, empties the category and
    // leaves the focus in the reference field.
    main->MainPage->setCurrentIndex(2);
    main->entryForm()->PopupType->clear();
    for (const char *code : {"IN", "RE", "07"})
        main->entryForm()->PopupType->AddRow(QString::fromLatin1(code), QStringLiteral("SelFolder|") + QString::fromLatin1(code));
    main->entryForm()->FieldCategory->setText("Maison");
    const int in = rowOf("IN");
    click(in);
    main->sourceList()->ListDB_DoubleClick(main->sourceList()->ListDB);
    EXPECT_TRUE(main->sourceList()->ListDB_Expanded(in));
    EXPECT_EQ(main->entryForm()->PopupType->ListIndex(), 0);
    EXPECT_EQ(main->entryForm()->FieldCompany->text(), "");   // the book row gives the book only
    click(in + 2);
    main->entryForm()->PopupType->setListIndex(2);
    main->sourceList()->ListDB_DoubleClick(main->sourceList()->ListDB);
    EXPECT_EQ(main->entryForm()->PopupType->ListIndex(), 0);
    EXPECT_EQ(main->entryForm()->FieldCompany->text(), "Zèbre");
    EXPECT_EQ(main->entryForm()->FieldCategory->Text(), "");
    EXPECT_EQ(main->focusWidget(), main->entryForm()->FieldReference);
    EXPECT_TRUE(main->entryForm()->KtSearchResult1->isHidden());
    EXPECT_EQ(main->MainPage->currentIndex(), 2);
    // A contract row chooses its kind; a warranty row sets the box; the trash changes nothing.
    main->sourceList()->ListDB_SetExpanded(rowOf("IsC"), true);
    main->sourceList()->ListDB_SetExpanded(rowOf("IsW"), true);
    click(rowOf("CNT3"));
    main->sourceList()->ListDB_DoubleClick(main->sourceList()->ListDB);
    EXPECT_EQ(main->entryForm()->PopupContract->ListIndex(), 3);
    click(rowOf("FLIW"));
    main->sourceList()->ListDB_DoubleClick(main->sourceList()->ListDB);
    EXPECT_TRUE(main->entryForm()->CheckWarranty->isChecked());
    main->entryForm()->FieldCompany->setText("kept");
    click(rowOf("TR"));
    main->sourceList()->ListDB_DoubleClick(main->sourceList()->ListDB);
    EXPECT_EQ(main->entryForm()->FieldCompany->text(), "kept");
    EXPECT_EQ(main->entryForm()->PopupType->ListIndex(), 0);
    main->sourceList()->ListDB_SetListIndex(-1);
    main->entryForm()->FieldCompany->setText("");
    main->sourceList()->ListDB_DoubleClick(main->sourceList()->ListDB);   // nothing selected: nothing happens
    EXPECT_EQ(main->entryForm()->FieldCompany->text(), "");
}

TEST_F(MainSourceListTest, DocumentsDroppedOnARow)
{
    ASSERT_TRUE(main->listPage()->KtListItems->ListCount() >= 4);
    main->output()->SelfDraged = true;
    int row = rowOf("RE");
    int parent = -1, location = 0;
    main->sourceList()->ListDB_SetExpanded(row, true);
    int child = row + 1;
    EXPECT_FALSE(main->sourceList()->ListDB_DragOverRow(main->sourceList()->ListDB, 50, 100, nullptr, Qt::MoveAction, child, parent, location));
    EXPECT_EQ(main->sourceList()->DragedOnFolder, row + 1);
    EXPECT_FALSE(main->control<KtDragInfo>(QStringLiteral("KtDragInfo1"))->isHidden());
    EXPECT_EQ(main->control<KtDragInfo>(QStringLiteral("KtDragInfo1"))->InfoText(), "Déplacez la sélection vers: Quittances");
    EXPECT_EQ(main->control<KtDragInfo>(QStringLiteral("KtDragInfo1"))->pos(), QPoint(40, 196));

    // Rows that take no documents refuse them and clear the highlight.
    for (int refused : {rowOf("OT"), rowOf("GDBT"), rowOf("CAT"), rows().ListCount()}) {
        main->sourceList()->DragedOnFolder = 3;
        EXPECT_TRUE(main->sourceList()->ListDB_DragOverRow(main->sourceList()->ListDB, 50, 100, nullptr, Qt::MoveAction, refused, parent, location)) << refused;
        EXPECT_EQ(main->sourceList()->DragedOnFolder, -1);
        EXPECT_TRUE(main->control<KtDragInfo>(QStringLiteral("KtDragInfo1"))->isHidden());
    }
    EXPECT_EQ(main->control<KtDragInfo>(QStringLiteral("KtDragInfo1"))->InfoText(), "Déplacez la sélection vers: Quittances");   // kept while hidden

    // Three documents: no question; they move to the book of the row's parent.
    auto select = [this](int n) {
        main->listPage()->KtListItems->Items.DeselectAll();
        for (int i = 0; i < n; ++i)
            main->listPage()->KtListItems->Items.Selected(i, true);
        return main->commands()->SubSelectedIDs();
    };
    // Book, category and trash of every document, to see what a drop changed.
    auto archive = [this] {
        QStringList out;
        Statement st = main->db.prepare(QStringLiteral("SELECT ID, Typ, Category, ToDel FROM Item ORDER BY ID"));
        while (st.next())
            out << st.text(0) + ':' + st.text(1) + ':' + st.text(2) + ':' + st.text(3);
        return out;
    };
    auto of = [this](const QList<qint64> &ids, const QString &column) {
        QStringList out;
        for (qint64 id : ids)
            out << main->db.scalar(QStringLiteral("SELECT ") + column + QStringLiteral(" FROM Item WHERE ID=?"), {id})
                       .toString();
        return out;
    };
    QList<qint64> ids = select(3);
    ASSERT_EQ(ids.size(), 3);
    main->sourceList()->ListDB_DropObjectOnRow(main->sourceList()->ListDB, 50, 100, nullptr, Qt::MoveAction, row + 1, row, 0);
    EXPECT_EQ(of(ids, "Typ"), QStringList({"RE", "RE", "RE"}));
    EXPECT_TRUE(shown("Ask").isEmpty());
    EXPECT_EQ(main->sourceList()->DragedOnFolder, -1);
    EXPECT_TRUE(main->control<KtDragInfo>(QStringLiteral("KtDragInfo1"))->isHidden());

    // Four or more: asked first; only "yes" goes on.
    ids = select(4);
    ASSERT_EQ(ids.size(), 4);
    main->sourceList()->ListDB_SetExpanded(rowOf("CAT"), true);
    const int sante = rowOf("SCAT") + 5;
    ASSERT_EQ(cell(sante, SourceRow::Caption), "Santé");
    KtMsgDialog::queueAnswers({"no", "yes"});
    QStringList before = archive();
    main->sourceList()->ListDB_DropObjectOnRow(main->sourceList()->ListDB, 50, 100, nullptr, Qt::MoveAction, sante, rowOf("CAT"), 0);
    EXPECT_EQ(archive(), before);
    main->sourceList()->ListDB_DropObjectOnRow(main->sourceList()->ListDB, 50, 100, nullptr, Qt::MoveAction, sante, rowOf("CAT"), 0);
    EXPECT_EQ(of(ids, "Category"), QStringList({"Santé", "Santé", "Santé", "Santé"}));
    EXPECT_EQ(shown("Ask").value(0), "Voulez-vous réellement\nChanger pour la catégorie: Santé?|");

    // The trash takes one document without a question; a row that is no
    // target takes nothing.
    ids = select(1);
    main->sourceList()->ListDB_DropObjectOnRow(main->sourceList()->ListDB, 50, 100, nullptr, Qt::MoveAction, rowOf("TR"), -1, 0);
    EXPECT_EQ(of(ids, "ToDel"), QStringList({"1"}));
    select(1);
    before = archive();
    main->sourceList()->ListDB_DropObjectOnRow(main->sourceList()->ListDB, 50, 100, nullptr, Qt::MoveAction, rowOf("OT"), -1, 0);
    EXPECT_EQ(archive(), before);

    // Other drags: nothing shown, nothing done.
    main->output()->SelfDraged = false;
    row = rowOf("TR");
    EXPECT_FALSE(main->sourceList()->ListDB_DragOverRow(main->sourceList()->ListDB, 50, 100, nullptr, Qt::MoveAction, row, parent, location));
    EXPECT_EQ(main->sourceList()->DragedOnFolder, -1);
    main->sourceList()->ListDB_DropObjectOnRow(main->sourceList()->ListDB, 50, 100, nullptr, Qt::MoveAction, row, -1, 0);
    EXPECT_EQ(archive(), before);
    main->sourceList()->DragedOnFolder = 2;
    main->sourceList()->ListDB_DragExit(main->sourceList()->ListDB, nullptr, Qt::MoveAction);
    EXPECT_EQ(main->sourceList()->DragedOnFolder, -1);

    // Only the document list's own drags of files are taken.
    QMimeData files;
    files.setUrls({QUrl::fromLocalFile("/tmp/a.pdf")});
    QMimeData picture;
    picture.setImageData(QImage(4, 4, QImage::Format_ARGB32));
    EXPECT_TRUE(main->sourceList()->isDocumentDrag(&files, main->listPage()->KtListItems));
    EXPECT_FALSE(main->sourceList()->isDocumentDrag(&picture, main->listPage()->KtListItems));
    EXPECT_FALSE(main->sourceList()->isDocumentDrag(&files, main->sourceList()->ListDB));
    EXPECT_FALSE(main->sourceList()->isDocumentDrag(&files, nullptr));
    // Files dragged from another program are not taken at all.
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    enter.setAccepted(true);
    QCoreApplication::sendEvent(main->sourceList()->ListDB->viewport(), &enter);
    EXPECT_FALSE(enter.isAccepted());
}

TEST(KtDragInfo, SizeAndPlaceFollowTheTextsAndThePointer)
{
    const struct
    {
        double text, name, height;
        int x, y;
        QRect frame;
    } cases[] = {
        {100.4, 50.9, 15.7, 50, 100, QRect(40, 196, 171, 25)},
        {0, 80, 14, 0, 0, QRect(-10, 96, 100, 24)},
        {700, 300, 45.2, 10, -20, QRect(0, 76, 1020, 55)},
    };
    for (const auto &c : cases)
        EXPECT_EQ(KtDragInfo::frameFor(c.text, c.name, c.height, c.x, c.y), c.frame);

    QWidget window;
    window.resize(600, 400);
    KtDragInfo label(&window);
    EXPECT_FALSE(label.isVisible());
    EXPECT_FALSE(label.hasFocus());
    EXPECT_TRUE(label.testAttribute(Qt::WA_TransparentForMouseEvents));
    window.show();
    label.InfoText(QString(), "Déplacez la sélection à la corbeille", 50, 100);
    EXPECT_TRUE(label.isVisible());
    EXPECT_EQ(label.pos(), QPoint(40, 196));
    EXPECT_EQ(label.InfoText(), "Déplacez la sélection à la corbeille");
    const QRect small = label.geometry();
    label.InfoText("Ajouter le TAG: ", "car", 50, 100);
    EXPECT_EQ(label.InfoText(), "Ajouter le TAG: car");
    const QString wide = QStringLiteral("wide words ").repeated(40);
    label.InfoText(wide, wide, 0, 0);
    EXPECT_GT(label.width(), 1280);   // both measured whole, though each is drawn cut at 640
    EXPECT_GT(label.height(), small.height());   // wrapped at 640
    label.Hide();
    EXPECT_FALSE(label.isVisible());
    EXPECT_EQ(label.InfoText(), wide + wide);
}

namespace {

QPalette listPalette(bool dark)
{
    QPalette p;
    const QColor window = dark ? QColor(40, 40, 40) : QColor(236, 236, 236);
    const QColor text = dark ? QColor(230, 230, 230) : Qt::black;
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, dark ? QColor(30, 30, 30) : Qt::white);
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, window);
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::Highlight, dark ? QColor(27, 149, 254) : QColor(7, 75, 240));
    p.setColor(QPalette::HighlightedText, Qt::white);
    return p;
}

// The application palette and the appearance for one scope.
class AppearanceScope
{
public:
    explicit AppearanceScope(bool dark) : m_old(QApplication::palette())
    {
        QApplication::setPalette(listPalette(dark));
        KtColor::KtdarkMode(KtColor::Refresh);
        KtModule::AppIcon();
    }
    ~AppearanceScope()
    {
        QApplication::setPalette(m_old);
        KtColor::KtdarkMode(KtColor::Refresh);
        KtModule::AppIcon();
    }

private:
    QPalette m_old;
};

QImage grabbed(QWidget *w)
{
    QImage image(w->size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    w->render(&image);
    return image;
}

} // namespace

TEST_F(MainSourceListTest, RowsArePaintedByTheirMarksCountsAndIcons)
{
    KtModule::AppActive = true;
    QTreeView *list = main->sourceList()->ListDB;
    list->resize(279, 640);
    list->scrollToTop();
    auto centre = [&](int row) { return list->visualRect(rows().indexOfRow(row)).center().y(); };
    auto pixel = [&](const QImage &image, int x, int row) { return QColor(image.pixel(x, centre(row))); };
    auto close = [](const QColor &a, const QColor &b) {
        return std::abs(a.red() - b.red()) <= 2 && std::abs(a.green() - b.green()) <= 2
               && std::abs(a.blue() - b.blue()) <= 2;
    };

    // A book sub-folder marked, a year marked, the categories open, a drop target.
    const int in = rowOf("IN");
    main->sourceList()->ListDB_SetExpanded(in, true);
    click(in + 1);
    main->sourceList()->ListDB_SetExpanded(rowOf("CAT"), true);
    const int year = rowOf("OP");
    click(year + 1);
    const int trash = rowOf("TR");
    main->sourceList()->DragedOnFolder = trash;
    const int width = list->viewport()->width();

    // The pixel of a band of the row that stands out most from a colour.
    auto mostContrast = [&](const QImage &image, int row, int left, int right, const QColor &from) {
        const QRect band = list->visualRect(rows().indexOfRow(row));
        double best = 1;
        for (int y = band.top(); y <= band.bottom(); ++y)
            for (int x = left; x <= right; ++x)
                best = std::max(best, KtColor::contrast(QColor(image.pixel(x, y)), from));
        return best;
    };
    const QColor white(255, 255, 255);
    for (bool dark : {false, true}) {
        const AppearanceScope scope(dark);
        const QImage image = grabbed(list);
        const QColor side = KtColor::KtsideListColor();
        // The marks' colours, darkened where their white captions would not
        // read on them (the light ones).
        const QColor marked = pixel(image, 3, in + 1);
        const QColor dated = pixel(image, 3, year + 1);
        EXPECT_TRUE(close(marked, KtColor::plateUnder(white, KtColor::KtSideListSelectColor(), side))) << dark;
        EXPECT_TRUE(close(dated, KtColor::plateUnder(white, KtColor::KtSideListFilterColor(), side))) << dark;
        EXPECT_GE(KtColor::contrast(white, marked), 4.5) << dark;
        EXPECT_GE(KtColor::contrast(white, dated), 4.5) << dark;
        if (dark) { // white reads on the dark marks as they are
            EXPECT_TRUE(close(marked, KtColor::KtSideListSelectColor()));
            EXPECT_TRUE(close(dated, KtColor::KtSideListFilterColor()));
        }
        const QColor dateBadge = pixel(image, width - 8, year + 1);
        EXPECT_TRUE(close(dateBadge, QColor(176, 88, 28))) << dateBadge.name().toStdString();
        EXPECT_TRUE(close(pixel(image, 3, rowOf("OT")), side)) << dark;
        EXPECT_TRUE(close(pixel(image, 3, 0), side)) << dark;
        // The badge of the marked row is blue, of an unmarked row an outline.
        const QColor badge = pixel(image, width - 8, in + 1);
        EXPECT_TRUE(close(badge, QColor(40, 110, 170))) << badge.name().toStdString();
        EXPECT_TRUE(close(pixel(image, width - 8, 1), side)) << dark;
        // Numbers, headings and the captions of marked rows read at 4.5 : 1.
        EXPECT_GE(KtColor::contrast(white, badge), 4.5) << dark;
        EXPECT_GE(KtColor::contrast(white, dateBadge), 4.5) << dark;
        EXPECT_GE(mostContrast(image, 1, width - 40, width - 1, side), 4.5) << "unmarked count, " << dark;
        EXPECT_GE(mostContrast(image, 0, 0, width / 2, side), 4.5) << "heading, " << dark;
        // The drop target is greyed over its background.
        const QColor target = pixel(image, 3, trash);
        EXPECT_FALSE(close(target, KtColor::KtsideListColor())) << dark;
        const int grey = dark ? 232 : 32;
        const QColor ground = KtColor::KtsideListColor();
        const int expected = (ground.red() * (255 - 43) + grey * 43) / 255;
        EXPECT_NEAR(target.red(), expected, 3) << dark;
    }
    // In the background the marks turn grey; the badges too.
    KtModule::AppActive = false;
    const QImage back = grabbed(list);
    EXPECT_TRUE(close(pixel(back, 3, in + 1),
                      KtColor::plateUnder(white, KtColor::KtdisabledControlColor(), KtColor::KtsideListColor())));
    EXPECT_GE(KtColor::contrast(white, pixel(back, 3, in + 1)), 4.5);
    EXPECT_TRUE(close(pixel(back, width - 8, in + 1), QColor(168, 168, 168)));
    EXPECT_GE(mostContrast(back, in + 1, width - 40, width - 1, QColor(168, 168, 168)), 4.5) << "count behind";
    KtModule::AppActive = true;
}

TEST_F(MainSourceListTest, PicturesOfTheListInBothAppearances)
{
    KtModule::AppActive = true;
    main->state.ShowDBName = true;
    main->resize(900, 700);
    QTreeView *list = main->sourceList()->ListDB;
    list->resize(279, 800);
    main->sourceList()->ListDB_SetExpanded(rowOf("DO"), true);   // a company written like markup shows as it is
    const int in = rowOf("IN");
    main->sourceList()->ListDB_SetExpanded(in, true);
    click(in + 1);
    main->sourceList()->ListDB_SetExpanded(rowOf("CAT"), true);
    click(rowOf("OP") + 1);
    main->sourceList()->ListDB_SetExpanded(rowOf("OP"), true);
    click(rowOf("OF") + 1);

    // The colour submenu of a book, as its menu shows it: it is taller than
    // the test's screen, so its end is shown again beside it.
    QImage colours, coloursEnd;
    main->popUpMenu = [&](QMenu &menu, const QPoint &) -> QAction * {
        for (QAction *a : menu.actions()) {
            if (a->menu() && colours.isNull()) {
                QMenu *sub = a->menu();
                sub->adjustSize();
                colours = grabbed(sub);
                const QList<QAction *> items = sub->actions();
                for (int i = 0; i < 18; ++i)
                    sub->removeAction(items[i]);
                sub->adjustSize();
                coloursEnd = grabbed(sub);
            }
        }
        return nullptr;
    };

    const QString dir = QStringLiteral(VELLUMRY_BINARY_DIR "/sourcelist");
    QDir().mkpath(dir);
    for (bool dark : {false, true}) {
        const AppearanceScope scope(dark);
        colours = QImage();
        contextClick(rowOf("RE"));
        click(rowOf("OF") + 1);   // the marks back where they were
        click(in + 1);
        // Documents dragged over the trash.
        main->output()->SelfDraged = true;
        int trash = rowOf("TR");
        int parent = -1, location = 0;
        const QRect trashRect = list->visualRect(rows().indexOfRow(trash));
        main->sourceList()->ListDB_DragOverRow(main->sourceList()->ListDB, 120, trashRect.center().y(), nullptr, Qt::MoveAction, trash, parent, location);
        const QImage rowsImage = grabbed(list);
        main->control<KtDragInfo>(QStringLiteral("KtDragInfo1"))->show();
        const QImage label = grabbed(main->control<KtDragInfo>(QStringLiteral("KtDragInfo1")));
        main->sourceList()->ListDB_DragExit(main->sourceList()->ListDB, nullptr, Qt::MoveAction);
        main->output()->SelfDraged = false;
        ASSERT_FALSE(colours.isNull());

        QImage sheet(rowsImage.width() + 60 + 2 * colours.width(),
                     std::max(rowsImage.height(), colours.height() + 40), QImage::Format_ARGB32);
        sheet.fill(dark ? QColor(40, 40, 40) : QColor(236, 236, 236));
        QPainter g(&sheet);
        g.drawImage(0, 0, rowsImage);
        g.drawImage(rowsImage.width() + 20, 20, colours);
        g.drawImage(rowsImage.width() + 40 + colours.width(), 20, coloursEnd);
        // The label where it shows beside the pointer, above everything.
        g.drawImage(120 - 10, trashRect.center().y() + 21, label);
        g.end();
        EXPECT_TRUE(sheet.save(dir + (dark ? QStringLiteral("/dark.png") : QStringLiteral("/light.png"))));
    }
}

TEST_F(MainSourceListTest, RenameFromTheMenuEditsTheCaptionInPlace)
{
    main->show();
    const int re = rowOf("RE");
    chooseNext("Rename");
    contextClick(re);
    auto *editor = main->sourceList()->ListDB->viewport()->findChild<QLineEdit *>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), "Quittances");
    // Escape leaves the name as it was.
    QTest::keyClick(editor, Qt::Key_Escape);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(cell(re, SourceRow::Caption), "Quittances");

    chooseNext("Rename");
    contextClick(re);
    editor = main->sourceList()->ListDB->viewport()->findChild<QLineEdit *>();
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    editor->insert("Tickets & <b>reçus</b>");
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(cell(re, SourceRow::Caption), "Tickets & <b>reçus</b>");
    EXPECT_EQ(sql("SELECT Name FROM Book WHERE Typ='RE'"), "Tickets & <b>reçus</b>");
    EXPECT_EQ(main->sourceList()->ListDB->viewport()->findChild<QLineEdit *>(), nullptr);   // the editor has gone
    main->hide();
}

TEST_F(MainSourceListTest, CaptionsAndNamesTheOtherPartsRead)
{
    // The categories row shows the archive's caption of the category field.
    main->Var_Category = "Rubrique";
    emit main->captionsChanged();
    EXPECT_EQ(cell(rowOf("CAT"), SourceRow::Caption), "Rubrique");
    main->databases()->SubDBOpen(QStringLiteral("Books"));
    EXPECT_EQ(cell(rowOf("CAT"), SourceRow::Caption), "Catégorie");
    // The document list names books as the books do.
    EXPECT_EQ(ListPaintCache::of(*main->listPage()->KtListItems).folderText("07"), "Voiture");
    EXPECT_EQ(ListPaintCache::of(*main->listPage()->KtListItems).folderText("in"), "Factures");

    // An open folder without children takes them when the tag list changes.
    main->tags()->Var_Tags.clear();
    const int tags = rowOf("TAG");
    main->sourceList()->ListDB_SetExpanded(tags, true);
    EXPECT_TRUE(main->sourceList()->ListDB_Expanded(tags));
    EXPECT_EQ(cell(tags + 1, SourceRow::NodeKind), "IsW");
    main->tags()->Var_Tags = {"car"};
    main->tags()->SubRefreshTAG(false);
    EXPECT_EQ(cell(tags + 1, SourceRow::Caption), "car");
    main->sourceList()->ListDB_SetExpanded(tags, false);
    EXPECT_EQ(cell(tags + 1, SourceRow::NodeKind), "IsW");
}

TEST_F(MainSourceListTest, MouseOnTheList)
{
    main->show();
    QWidget *viewport = main->sourceList()->ListDB->viewport();
    auto at = [&](int row, int x = 60) {
        return QPoint(x, main->sourceList()->ListDB->visualRect(rows().indexOfRow(row)).center().y());
    };
    const int re = rowOf("RE");
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, at(re));
    EXPECT_EQ(marks()[re], '1');
    EXPECT_EQ(main->sourceList()->ListDB_ListIndex(), re);
    EXPECT_EQ(listed(), QStringList({"5", "6"}));
    // The arrow opens the folder without marking it.
    const int in = rowOf("IN");
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, at(in, 7));
    EXPECT_TRUE(main->sourceList()->ListDB_Expanded(in));
    EXPECT_EQ(marks()[in], '.');
    EXPECT_EQ(cell(in + 1, SourceRow::Caption), "L'Atelier");
    // A double click on a row opens or closes it.
    const int doc = rowOf("DO");
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, at(doc));   // its first click
    QTest::mouseDClick(viewport, Qt::LeftButton, Qt::NoModifier, at(doc));
    EXPECT_TRUE(main->sourceList()->ListDB_Expanded(doc));
    // The right button marks the row and opens its menu.
    QStringList offered;
    main->popUpMenu = [&offered](QMenu &menu, const QPoint &) -> QAction * {
        for (QAction *a : menu.actions())
            offered << a->text();
        return nullptr;
    };
    QTest::mouseClick(viewport, Qt::RightButton, Qt::NoModifier, at(rowOf("TR")));
    EXPECT_EQ(marks()[rowOf("TR")], '1');
    EXPECT_EQ(offered, QStringList({"Vider la corbeille"}));
    // Below the rows nothing changes.
    const QString before = marks();
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, QPoint(60, viewport->height() - 3));
    EXPECT_EQ(marks(), before);
    // Escape in the list empties the search field.
    main->listPage()->KtSearchField1->setText("x");
    QTest::keyClick(main->sourceList()->ListDB, Qt::Key_Escape);
    EXPECT_EQ(main->listPage()->KtSearchField1->Text(), "");
    main->hide();
}

TEST_F(MainSourceListTest, StartUpAndEveryArchiveOpenedFillTheList)
{
    // The archive of the fixture, left as the last one opened.
    main.reset();
    const std::unique_ptr<MainWindow> startedMade = MainWindow::make();
    MainWindow &started = *startedMade;
    started.sourceList()->Today = [] { return QDate(2024, 6, 15); };
    started.state.LastIndexUpdate = QStringLiteral("2020-03-04");
    started.LastOpenDB = QStringLiteral("Books.vellumrydb");
    started.show();
    started.TimerOpen_Action();
    started.textIndex()->TimerStartIndex->setRunMode(ModeTimer::Off);
    KtModule::AppStarted = false;
    ASSERT_TRUE(started.db.isOpen());
    SourceListModel &list = *started.sourceList()->ListDBRows;
    auto countOf = [&list](const QString &kind) {
        const int row = list.firstRowWith(SourceRow::NodeKind, kind);
        return row == -1 ? QStringLiteral("none") : list.Cell(row, SourceRow::NodeCount);
    };
    // Books with their own names and counts, the trash, the filter on all data.
    EXPECT_EQ(countOf("DB"), "10");
    EXPECT_EQ(countOf("07"), "1");
    EXPECT_EQ(countOf("TR"), "2");
    EXPECT_EQ(list.Cell(list.firstRowWith(SourceRow::NodeKind, "07"), SourceRow::Caption), "Voiture");
    EXPECT_EQ(list.Cell(1, SourceRow::FilterMark), "1");
    EXPECT_EQ(started.listPage()->KtListItems->ListCount(), 10);
    EXPECT_TRUE(started.tags()->Var_Tags.contains("cargo"));

    // Another archive: its own books and counts; back again: the first's.
    started.databases()->SubDBOpen(QStringLiteral("Other"));
    EXPECT_EQ(countOf("DB"), "0");
    EXPECT_EQ(countOf("07"), "none");
    EXPECT_EQ(started.listPage()->KtListItems->ListCount(), 0);
    started.databases()->SubDBOpen(QStringLiteral("Books"));
    EXPECT_EQ(countOf("DB"), "10");
    EXPECT_EQ(countOf("07"), "1");
    // A name that cannot be opened: no archive, no books of the last one.
    started.databases()->setStoreUi(std::make_shared<RecordingStoreUi>());
    started.databases()->SubDBOpen(QStringLiteral("a/b"));
    EXPECT_FALSE(started.db.isOpen());
    EXPECT_EQ(countOf("07"), "none");
    EXPECT_EQ(countOf("DB"), "");
    EXPECT_EQ(started.listPage()->KtListItems->ListCount(), 0);
    started.hide();
}
