// The add-book window over a main window with an open archive: the code it
// chooses, the name check, OK, Cancel, a failed insert, the colour menu and
// the grouping pop-up, and pictures of it for a person to look at
// (addfolder/ in the build folder).

#include "TagsTestSupport.h"

#include "app/KtModule.h"
#include "controls/ControlCanvas.h"
#include "controls/WindowControls.h"
#include "filing/EntryFormPart.h"
#include "sourcelist/SourceListPart.h"
#include "tags/BookColorMenu.h"
#include "tags/NewBook.h"
#include "tags/TagsPart.h"
#include "tags/TagsTexts.h"
#include "tags/WinAddFolder.h"
#include "texts/SharedTexts.h"

#include "../controls/ControlsTestSupport.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>

namespace {

class WinAddFolderTest : public MainArchiveTest
{
protected:
    void SetUp() override
    {
        MainArchiveTest::SetUp();
        main->Var_Company = QStringLiteral("Fournisseur");
        main->Var_Reference = QStringLiteral("Référence");
        main->Var_Category = QStringLiteral("Catégorie");
        // The source list's part: a row per book, rebuilt when the books are
        // read, the marks kept by code.
        QObject::connect(main->sourceList(), &SourceListPart::booksChanged, main.get(), [this]() {
            QHash<QString, QString> marks;
            for (const SourceRow &r : main->sourceList()->ListDBRows->sourceRows())
                marks.insert(r.cells[SourceRow::NodeKind], r.cells[SourceRow::FilterMark]);
            main->sourceList()->ListDBRows->clear();
            for (const QString &code : main->sourceList()->Var_Book.keys())
                main->sourceList()->ListDBRows->appendRow(sourceRow(main->sourceList()->Var_Book.value(code), code, marks.value(code),
                                                      QStringLiteral("Not ToDel AND Typ=?"), {code}));
            main->sourceList()->ListDBRows->appendRow(sourceRow(QStringLiteral("Tags"), QStringLiteral("TAG"),
                                                  marks.value(QStringLiteral("TAG")), QString()));
        });
        main->sourceList()->ListDBRows->clear();
        main->sourceList()->SubDBReadBook();
        markRow(QStringLiteral("RE"));
        // No book chosen yet (opening the archive chose its first one): the
        // filter row's book is taken.
        main->entryForm()->PopupType->setListIndex(-1);
        main->entryForm()->SubPopupType();
    }

    void addBook(const QString &code, const QString &name)
    {
        ASSERT_TRUE(NewBook::insert(main->db, {name, code, 0, true, 0}, nullptr));
    }
    // Makes the row of this node kind the only filter row.
    void markRow(const QString &kind)
    {
        for (const QModelIndex &i : main->sourceList()->ListDBRows->rowsInOrder()) {
            const bool it = main->sourceList()->ListDBRows->row(i).cells[SourceRow::NodeKind] == kind;
            main->sourceList()->ListDBRows->setCell(i, SourceRow::FilterMark, it ? QStringLiteral("1") : QString());
        }
    }
    QString popupShows() { return main->entryForm()->PopupType->currentText(); }
    int books() { return main->db.scalar(QStringLiteral("SELECT count(*) FROM Book")).toInt(); }
    bool bandShown(const WinAddFolder &w) { return !w.RecError()->isHidden(); }
    // The codes of the rows marked "1".
    QStringList marked()
    {
        QStringList out;
        for (const SourceRow &r : main->sourceList()->ListDBRows->sourceRows()) {
            if (r.cells[SourceRow::FilterMark] == QLatin1String("1"))
                out << r.cells[SourceRow::NodeKind];
        }
        return out;
    }
};

} // namespace

TEST_F(WinAddFolderTest, TheSmallestFreeCodeNamesTheNewBook)
{
    for (const char *code : {"01", "02", "04"})
        addBook(QString::fromLatin1(code), QStringLiteral("Book %1").arg(QString::fromLatin1(code)));
    WinAddFolder w(main->tags());
    ASSERT_TRUE(w.prepare());
    EXPECT_EQ(w.FolderTyp, QStringLiteral("03"));
    EXPECT_EQ(w.FieldName()->text(), QStringLiteral("Nouveau dossier 03"));
    EXPECT_FALSE(bandShown(w));
    EXPECT_TRUE(w.ButtonOK()->isEnabled());
    EXPECT_EQ(w.Labelproject()->text(), QStringLiteral("Ajouter un nouveau dossier"));
    EXPECT_EQ(w.PopupOption()->currentText(), QStringLiteral("Aucun"));
    EXPECT_TRUE(w.CheckTotal()->isChecked());
    EXPECT_EQ(w.FolderColor, 0);

    w.ButtonOK_Action();
    Statement st = main->db.prepare(QStringLiteral("SELECT ID, Name FROM Book WHERE Typ='03'"));
    ASSERT_TRUE(st.next());
    EXPECT_EQ(st.int64(0), 8);
    EXPECT_EQ(st.text(1), QStringLiteral("Nouveau dossier 03"));
}

TEST_F(WinAddFolderTest, ACodeDocumentsStillCarryIsNotFree)
{
    // Documents of books this file has no row for (brought from elsewhere):
    // a new book with one of their codes would start out holding them.
    addBook(QStringLiteral("01"), QStringLiteral("Book 01"));
    for (const char *code : {"02", "03", "02"})
        ASSERT_TRUE(main->db.execute(QStringLiteral("INSERT INTO Item (Typ, Name, ToDel) VALUES (?, 'x', 0)"),
                                     {QString::fromLatin1(code)}));
    WinAddFolder w(main->tags());
    ASSERT_TRUE(w.prepare());
    EXPECT_EQ(w.FolderTyp, QStringLiteral("04"));
}

TEST_F(WinAddFolderTest, Code64WhenTheRestIsTakenAndRefusedWhenItIsToo)
{
    for (int i = 1; i <= 63; ++i)
        addBook(QString::number(i).rightJustified(2, QLatin1Char('0')), QStringLiteral("B%1").arg(i));
    {
        WinAddFolder w(main->tags());
        ASSERT_TRUE(w.prepare());
        EXPECT_EQ(w.FolderTyp, QStringLiteral("64"));
        EXPECT_EQ(w.FieldName()->text(), QStringLiteral("Nouveau dossier 64"));
        w.ButtonOK_Action();
        EXPECT_EQ(main->db.scalar(QStringLiteral("SELECT ID FROM Book WHERE Typ='64'")).toInt(), 69);
    }
    const int before = books();
    KtMsgDialog::clearShownDialogs();
    // No window opens; the user is told why.
    WinAddFolder::AddFolder(main->tags());
    EXPECT_EQ(books(), before);
    ASSERT_EQ(KtMsgDialog::shownDialogs().size(), 1);
    EXPECT_EQ(KtMsgDialog::shownDialogs()[0].explanation, Languages::Cons_NoFreeFolderCode());
}

TEST_F(WinAddFolderTest, NameCheck)
{
    addBook(QStringLiteral("01"), QStringLiteral("L'été"));
    addBook(QStringLiteral("02"), QStringLiteral("Nouveau dossier 03"));
    WinAddFolder w(main->tags());
    ASSERT_TRUE(w.prepare());
    // The default name is taken already: the band shows at once.
    EXPECT_TRUE(bandShown(w));
    EXPECT_FALSE(w.ButtonOK()->isEnabled());
    const struct
    {
        const char *name;
        bool band;
        bool ok;
    } cases[] = {
        {"   ", false, false},
        {"FACTURES", true, false},            // a default book
        {"  Voiture  ", false, true},
        {"l'été", true, false},
        {"L'ÉTÉ", true, false},
        {"Été", false, true},
        {"'; DROP TABLE Book; --", false, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        w.FieldName()->setText(QString::fromUtf8(c.name));
        EXPECT_EQ(bandShown(w), c.band);
        EXPECT_EQ(w.ButtonOK()->isEnabled(), c.ok);
    }
    // Without an open archive the name cannot be checked: OK stays off.
    main->db.close();
    w.FieldName()->setText(QStringLiteral("Autre"));
    EXPECT_FALSE(bandShown(w));
    EXPECT_FALSE(w.ButtonOK()->isEnabled());
}

TEST_F(WinAddFolderTest, OkStoresTheBookAsChosenAndMarksItsRow)
{
    EXPECT_EQ(marked(), QStringList({"RE"}));
    EXPECT_EQ(popupShows(), QStringLiteral("Quittances"));
    WinAddFolder w(main->tags());
    ASSERT_TRUE(w.prepare());
    ASSERT_EQ(w.PopupOption()->count(), 5);
    EXPECT_EQ(w.PopupOption()->itemText(0), QStringLiteral("Fournisseur"));
    w.FieldName()->setText(QStringLiteral("  Voiture "));
    w.PopupOption()->setCurrentIndex(1);
    w.CheckTotal()->setChecked(false);
    w.FolderColor = 147;
    w.show();
    QTest::keyClick(w.FieldName(), Qt::Key_Return);
    EXPECT_FALSE(w.isVisible());

    Statement st = main->db.prepare(QStringLiteral("SELECT ID, Name, Typ, Option, Total, Color FROM Book WHERE Typ='01'"));
    ASSERT_TRUE(st.next());
    EXPECT_EQ(st.int64(0), 6);
    EXPECT_EQ(st.text(1), QStringLiteral("Voiture"));
    EXPECT_EQ(st.int64(3), 2);
    EXPECT_FALSE(st.boolean(4));
    EXPECT_EQ(st.int64(5), 147);
    EXPECT_EQ(main->sourceList()->Var_Book.value(QStringLiteral("01")), QStringLiteral("Voiture"));
    // The new book's row is the only filter row and the selected one; it lists no document.
    EXPECT_EQ(marked(), QStringList({"01"}));
    EXPECT_EQ(main->sourceList()->ListDB->currentIndex().data().toString(), QStringLiteral("Voiture"));
    EXPECT_EQ(main->listPage()->KtListItems->ListCount(), 0);
    // On the list page the book pop-up offers the new book without choosing it.
    const QList<PopupRow> rows = main->entryForm()->PopupType->rows();
    ASSERT_GE(rows.size(), 3);
    EXPECT_TRUE(std::any_of(rows.cbegin(), rows.cend(), [](const PopupRow &r) {
        return r.tag == QLatin1String("SelFolder|01") && r.text == QLatin1String("Voiture");
    }));
    EXPECT_TRUE(rows[rows.size() - 2].separator);
    EXPECT_EQ(rows.last().tag, QStringLiteral("AddNew"));
    EXPECT_EQ(popupShows(), QStringLiteral("Quittances"));

    // On the entry page the new book becomes the entry's book.
    main->MainPage->setCurrentIndex(2);
    WinAddFolder second(main->tags());
    ASSERT_TRUE(second.prepare());
    second.FieldName()->setText(QStringLiteral("Jardin"));
    second.ButtonOK_Action();
    EXPECT_EQ(popupShows(), QStringLiteral("Jardin"));
    EXPECT_EQ(main->state.DocType, QStringLiteral("02"));
}

TEST_F(WinAddFolderTest, CancelEscapeAndADisabledOkChangeNothing)
{
    const int before = books();
    const struct
    {
        int page;
        const char *marked;
        const char *popupAfter;
    } cases[] = {
        {0, "RE", "Nouveau dossier"},     // the list page: the pop-up stays on its add-book row
        {2, "RE", "Quittances"},          // the entry page: back to the filter row's book
        {2, "TAG", "Bons de garantie"},   // a tag row is the filter: the first row (books by name)
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.page << " " << c.marked);
        main->MainPage->setCurrentIndex(c.page);
        markRow(QString::fromLatin1(c.marked));
        // As the pop-up leaves it when the add-book row was chosen.
        {
            const QSignalBlocker quiet(main->entryForm()->PopupType);
            main->entryForm()->PopupType->setListIndex(main->entryForm()->PopupType->ListCount() - 1);
        }
        WinAddFolder w(main->tags());
        ASSERT_TRUE(w.prepare());
        w.show();
        w.FieldName()->setText(QStringLiteral(" "));
        QTest::keyClick(w.FieldName(), Qt::Key_Return);   // OK is off: nothing
        EXPECT_TRUE(w.isVisible());
        QTest::keyClick(w.FieldName(), Qt::Key_Escape);
        EXPECT_FALSE(w.isVisible());
        if (c.page == 2)
            EXPECT_EQ(popupShows(), QString::fromLatin1(c.popupAfter));
        else
            EXPECT_EQ(main->entryForm()->PopupType->ListIndex(), main->entryForm()->PopupType->ListCount() - 1);
    }
    // The window manager's close is Cancel too.
    WinAddFolder w(main->tags());
    ASSERT_TRUE(w.prepare());
    w.show();
    w.close();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(books(), before);
    EXPECT_TRUE(w.windowFlags().testFlag(Qt::CustomizeWindowHint));
    EXPECT_FALSE(w.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_EQ(w.size(), QSize(580, 272));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Tervox Vellumry"));
}

TEST_F(WinAddFolderTest, AFailedInsertIsReportedAndNothingIsMarked)
{
    ASSERT_TRUE(main->db.exec(QStringLiteral(
        "CREATE TRIGGER refuse BEFORE INSERT ON Book BEGIN SELECT RAISE(ABORT, 'disk says no'); END")));
    const int before = books();
    WinAddFolder w(main->tags());
    ASSERT_TRUE(w.prepare());
    KtMsgDialog::clearShownDialogs();
    w.ButtonOK_Action();
    EXPECT_EQ(books(), before);
    ASSERT_EQ(KtMsgDialog::shownDialogs().size(), 1);
    EXPECT_EQ(KtMsgDialog::shownDialogs()[0].form, QStringLiteral("Error"));
    EXPECT_EQ(KtMsgDialog::shownDialogs()[0].message, Languages::Cons_Error());
    EXPECT_TRUE(KtMsgDialog::shownDialogs()[0].explanation.contains(QStringLiteral("disk says no")));
    EXPECT_EQ(marked(), QStringList({"RE"}));
    EXPECT_FALSE(main->db.inTransaction());
}

TEST_F(WinAddFolderTest, ColourMenuSetsTheColourOfSwatchAndIcon)
{
    KtModule::AppIcon();
    WinAddFolder w(main->tags());
    ASSERT_TRUE(w.prepare());
    int seen = 0;
    bool openWhileShown = false;
    main->popUpMenu = [&](QMenu &menu, const QPoint &) -> QAction * {
        openWhileShown = w.MenuOpen;
        const QList<QAction *> actions = menu.actions();
        EXPECT_EQ(actions.size(), 31);
        EXPECT_TRUE(actions[25]->isSeparator());
        int checked = 0;
        for (QAction *a : actions)
            checked += a->isChecked() ? 1 : 0;
        EXPECT_EQ(checked, seen == 0 ? 1 : 0);
        // The swatches are the source list's.
        EXPECT_EQ(actions[27]->icon().pixmap(QSize(32, 18)).toImage(),
                  BookColorMenu::swatch(147).pixmap(QSize(32, 18)).toImage());
        ++seen;
        return seen == 1 ? actions[27] : nullptr;   // grey 2, then dismissed
    };
    w.CanvasColor_MouseDown();
    EXPECT_TRUE(openWhileShown);
    EXPECT_FALSE(w.MenuOpen);
    EXPECT_EQ(w.FolderColor, 147);
    w.FolderColor = 2;   // a number the menu does not offer: nothing checked
    w.CanvasColor_MouseDown();
    EXPECT_EQ(w.FolderColor, 2);

    // The icon is drawn in the colour: red for 0, only greys for 147.
    auto icon = [&](int colour) {
        w.FolderColor = colour;
        return ControlsTest::render(w.CanvasFolder(), Qt::white);
    };
    const QImage red = icon(0);
    const QImage grey = icon(147);
    int reddish = 0, coloured = 0, dark = 0;
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            const QColor r = red.pixelColor(x, y), g = grey.pixelColor(x, y);
            reddish += r.red() > r.green() + 80 && r.green() == r.blue();
            coloured += std::abs(g.red() - g.green()) > 2 || std::abs(g.green() - g.blue()) > 2;
            dark += g.red() < 128;
        }
    }
    EXPECT_GT(reddish, 64 * 64 / 4);
    EXPECT_EQ(coloured, 0);
    EXPECT_GT(dark, 64 * 64 / 4);
}

// Pictures: the window with its default name, with the name-taken band, and
// its colour menu, in the light and dark appearance.
TEST_F(WinAddFolderTest, WritesPictures)
{
    KtModule::AppIcon();
    const QString folder = QStringLiteral(VELLUMRY_BINARY_DIR "/addfolder");
    ASSERT_TRUE(QDir().mkpath(folder));
    for (const bool dark : {false, true}) {
        ControlsTest::ScopedPalette palette(dark ? ControlsTest::darkPalette() : ControlsTest::lightPalette());
        const QString suffix = dark ? QStringLiteral("-dark.png") : QStringLiteral("-light.png");
        WinAddFolder w(main->tags());
        ASSERT_TRUE(w.prepare());
        w.FolderColor = 56;
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        EXPECT_TRUE(w.grab().save(folder + QStringLiteral("/default-name") + suffix));
        w.FieldName()->setText(QStringLiteral("factures"));
        EXPECT_TRUE(w.grab().save(folder + QStringLiteral("/name-taken") + suffix));
        main->popUpMenu = [&](QMenu &menu, const QPoint &at) -> QAction * {
            menu.popup(at);
            EXPECT_TRUE(QTest::qWaitForWindowExposed(&menu));
            EXPECT_TRUE(menu.grab().save(folder + QStringLiteral("/colour-menu") + suffix));
            menu.close();
            return nullptr;
        };
        w.CanvasColor_MouseDown();
        w.close();
    }
}

TEST_F(WinAddFolderTest, TheBookPopupsAddRowOpensTheWindowOnce)
{
    main->entryForm()->PopupType->setListIndex(main->entryForm()->PopupType->ListCount() - 1);
    EXPECT_EQ(main->tags()->TimerOpenWinAddFolder->RunMode(), ModeTimer::Single);
    QString shown;
    QTimer::singleShot(150, [&]() {
        if (auto *modal = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
            shown = modal->objectName();
            modal->reject();
        }
    });
    // The timer's tick opens the window modally; it closes on Cancel.
    EXPECT_TRUE(QTest::qWaitFor([&]() { return !shown.isEmpty(); }, 3000));
    EXPECT_EQ(shown, QStringLiteral("WinAddFolder"));
    EXPECT_EQ(main->tags()->TimerOpenWinAddFolder->RunMode(), ModeTimer::Off);
    // A book row makes its book the entry's book (the books come by name).
    main->entryForm()->PopupType->setListIndex(0);
    EXPECT_EQ(main->state.DocType, QStringLiteral("WA"));
}
