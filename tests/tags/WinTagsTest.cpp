// The tag window over a main window with an archive and a document list:
// the rows it shows for a selection, switching, Add and its pending row,
// Apply, the context menu's Delete, its design, and pictures of it for a
// person to look at (tags/ in the build folder).

#include "TagsTestSupport.h"

#include "app/KtColor.h"
#include "app/KtModule.h"
#include "controls/KtButton.h"
#include "tags/TagsPart.h"
#include "texts/MainMenu.h"
#include "texts/SharedTexts.h"

#include "../controls/ControlsTestSupport.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace {

class WinTagsTest : public MainArchiveTest
{
protected:
    // Documents with these tag texts; their IDs in order.
    QList<qint64> documents(const QStringList &tagTexts)
    {
        QList<qint64> ids;
        for (const QString &tags : tagTexts)
            ids << document(tags);
        main->tags()->SubDBReadTags();
        return ids;
    }
    // Return in the name being typed (the list ends the edit on its next turn).
    void submit(WinTags *w)
    {
        QTest::keyClick(w->editor(), Qt::Key_Return);
        QCoreApplication::processEvents();
    }
    // "name:1" per row.
    QStringList shown(const WinTags &w)
    {
        QStringList out;
        for (const auto &r : w.rows().rows())
            out << r.name + (r.on ? QStringLiteral(":1") : QStringLiteral(":0"));
        return out;
    }
    WinTags *open()
    {
        WinTags *w = WinTags::Show(main->tags());
        EXPECT_TRUE(KtModule::WinTagsOpen);
        return w;
    }
};

} // namespace

TEST_F(WinTagsTest, RowsFollowTheSelectionWithExactTags)
{
    const QList<qint64> ids = documents({"A", "B", "Carpet", "", "Car</tags>pet"});
    select({});
    WinTags *w = open();
    EXPECT_EQ(w->rows().count(), 0);               // nothing selected
    EXPECT_FALSE(w->ButtonAdd()->isEnabled());
    EXPECT_FALSE(w->ButtonApply()->isEnabled());

    const struct
    {
        QList<qint64> selected;
        QStringList rows;
    } cases[] = {
        {{ids[0], ids[1]}, {"A:1", "B:1", "Car:0", "Carpet:0", "pet:0"}},
        {{ids[2]}, {"A:0", "B:0", "Car:0", "Carpet:1", "pet:0"}},
        {{ids[0], ids[2]}, {"A:1", "B:0", "Car:0", "Carpet:1", "pet:0"}},
        {{ids[3]}, {"A:0", "B:0", "Car:0", "Carpet:0", "pet:0"}},
    };
    for (const auto &c : cases) {
        select(c.selected);
        // The document list asks for the refresh; one follows on the next turn.
        QCoreApplication::processEvents();
        EXPECT_EQ(shown(*w), c.rows);
        EXPECT_TRUE(w->ButtonAdd()->isEnabled());
        EXPECT_TRUE(w->ButtonApply()->isEnabled());
    }

    // A second Show brings the same window forward without a refresh.
    w->ListTags_CellClick(0, false);
    EXPECT_EQ(WinTags::Show(main->tags()), w);
    EXPECT_EQ(shown(*w).first(), QStringLiteral("A:1"));
    w->close();
    EXPECT_FALSE(KtModule::WinTagsOpen);
    EXPECT_EQ(WinTags::instance(), nullptr);
}

TEST_F(WinTagsTest, ApplyGivesEverySelectedDocumentTheTagsThatAreOn)
{
    const QList<qint64> ids = documents({"A", "B", "Home"});
    select({ids[0], ids[1]});
    WinTags *w = open();
    EXPECT_EQ(shown(*w), QStringList({"A:1", "B:1", "Home:0"}));
    // A press on the name switches like one on the switch.
    const QModelIndex homeName = w->ListTags()->model()->index(2, 1);
    QTest::mouseClick(w->ListTags()->viewport(), Qt::LeftButton, {}, w->ListTags()->visualRect(homeName).center());
    EXPECT_EQ(shown(*w), QStringList({"A:1", "B:1", "Home:1"}));
    w->ButtonApply_Action();
    EXPECT_EQ(tagsOf(ids[0]), QStringLiteral("A</tags>B</tags>Home"));
    EXPECT_EQ(tagsOf(ids[1]), QStringLiteral("A</tags>B</tags>Home"));
    EXPECT_EQ(tagsOf(ids[2]), QStringLiteral("Home"));

    // Everything off: no tags at all.
    for (int i = 0; i < w->rows().count(); ++i)
        w->ListTags_CellClick(i, false);
    w->ButtonApply_Action();
    EXPECT_EQ(tagsOf(ids[0]), QString());
    EXPECT_EQ(shown(*w), QStringList({"Home:0"}));
}

TEST_F(WinTagsTest, AddTracksItsPendingRowAndApplyEndsTheEdit)
{
    const qint64 doc = documents({"Invoice"}).first();
    select({doc});
    WinTags *w = open();
    w->show();
    w->ButtonAdd_Action();
    ASSERT_NE(w->editor(), nullptr);
    EXPECT_EQ(w->rows().count(), 2);
    w->ButtonAdd_Action();                          // still unnamed: nothing
    EXPECT_EQ(w->rows().count(), 2);

    // A name in use is dropped at the end of the edit; the row in use keeps its state.
    QTest::keyClicks(w->editor(), QStringLiteral("invoice"));
    submit(w);
    EXPECT_EQ(shown(*w), QStringList({"Invoice:1"}));

    // Two new names that differ in case, the second still being typed when Apply is pressed.
    w->ButtonAdd_Action();
    QTest::keyClicks(w->editor(), QStringLiteral("  Taxes "));
    submit(w);
    w->ButtonAdd_Action();
    ASSERT_NE(w->editor(), nullptr);
    QTest::keyClicks(w->editor(), QStringLiteral("taxes"));
    w->ListTags_CellClick(0, false);                // Invoice off
    w->ButtonApply_Action();
    EXPECT_EQ(tagsOf(doc), QStringLiteral("Taxes"));
    EXPECT_EQ(shown(*w), QStringList({"Taxes:1"}));

    // The separator cannot be typed into a name: the row stays open with its text.
    w->ButtonAdd_Action();
    QTest::keyClicks(w->editor(), QStringLiteral("a</tags>b"));
    submit(w);
    ASSERT_NE(w->editor(), nullptr);
    EXPECT_EQ(w->editor()->text(), QStringLiteral("a</tags>b"));
    EXPECT_EQ(w->rows().count(), 2);
    w->endEdit();
    w->ButtonApply_Action();
    EXPECT_EQ(tagsOf(doc), QStringLiteral("Taxes"));
}

// The box of a new tag stops taking keys at the longest a tag may be, as
// the entry form's tag field does (a character outside the basic plane
// counts once); pasted text keeps what fits; Apply stores what the box shows.
TEST_F(WinTagsTest, TheBoxOfANewTagTakesNoMoreThanATagHolds)
{
    const qint64 doc = documents({"Invoice"}).first();
    select({doc});
    const QString full(TagText::MaxLength, QLatin1Char('x'));
    const QString smile = QString::fromUtf8("\xF0\x9F\x98\x80");
    const QString almost(TagText::MaxLength - 1, QLatin1Char('y'));
    const struct
    {
        const char *name;
        QStringList keys;   // each one key press, with its text
        bool home;          // the cursor goes to the start before the last key
        QString pasted;     // then pasted with Ctrl+V, when not empty
        QString shown;
    } cases[] = {
        {"typed past the end", QStringList(TagText::MaxLength + 19, QStringLiteral("x")), false, {}, full},
        {"one pair, one character", QStringList(almost.size(), QStringLiteral("y")) << smile << QStringLiteral("z"),
         false, {}, almost + smile},
        {"typed at the start of a full name", QStringList(TagText::MaxLength, QStringLiteral("x")) << QStringLiteral("A"),
         true, {}, full},
        {"pasted", {QStringLiteral("a"), QStringLiteral("b")}, false, QString(60, QLatin1Char('p')),
         QStringLiteral("ab") + QString(TagText::MaxLength - 2, QLatin1Char('p'))},
    };
    WinTags *w = open();
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        w->ButtonAdd_Action();
        QLineEdit *box = w->editor();
        ASSERT_NE(box, nullptr);
        for (int i = 0; i < c.keys.size(); ++i) {
            if (c.home && i == c.keys.size() - 1)
                QTest::keyClick(box, Qt::Key_Home);
            QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, c.keys.at(i), Qt::NoModifier);
        }
        if (!c.pasted.isEmpty()) {
            QGuiApplication::clipboard()->setText(c.pasted);
            QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        }
        EXPECT_EQ(box->text(), c.shown);
        box->clear();
        w->endEdit();
    }

    // What the box shows is what is stored.
    w->ButtonAdd_Action();
    ASSERT_NE(w->editor(), nullptr);
    QTest::keyClicks(w->editor(), QString(51, QLatin1Char('t')));
    w->ButtonApply_Action();
    EXPECT_EQ(tagsOf(doc), QStringLiteral("Invoice</tags>") + QString(TagText::MaxLength, QLatin1Char('t')));
}

// The box of a new tag can be seen before anything is typed into it: it
// stands out from the list's panel colour, light and dark.
TEST_F(WinTagsTest, TheBoxOfANewTagShowsBeforeTyping)
{
    select({documents({"Invoice"}).first()});
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        ControlsTest::ScopedPalette palette(dark ? ControlsTest::darkPalette() : ControlsTest::lightPalette());
        WinTags *w = open();
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
        w->ButtonAdd_Action();
        QLineEdit *box = w->editor();
        ASSERT_NE(box, nullptr);
        ASSERT_TRUE(box->isVisible());
        EXPECT_TRUE(box->text().isEmpty());
        const QImage shot = w->grab().toImage();
        const QRect at(box->mapTo(w, QPoint(0, 0)), box->size());
        const QColor panel = KtColor::KtpanelBackColor();
        const QColor inside = shot.pixelColor(at.center());
        const auto differs = [](const QColor &a, const QColor &b) {
            return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) > 24;
        };
        EXPECT_TRUE(differs(inside, panel)) << inside.name().toStdString() << " on " << panel.name().toStdString();
        EXPECT_TRUE(QDir().mkpath(QStringLiteral(VELLUMRY_BINARY_DIR "/tags")));
        EXPECT_TRUE(shot.save(QStringLiteral(VELLUMRY_BINARY_DIR "/tags/wintags-new-tag-%1.png")
                                  .arg(dark ? QStringLiteral("dark") : QStringLiteral("light"))));
        w->close();
        QCoreApplication::processEvents();
    }
}

TEST_F(WinTagsTest, DeleteFromTheContextMenuAfterConfirmation)
{
    const QList<qint64> ids = documents({"Tax</tags>Home", "TAX"});
    select({ids[0]});
    WinTags *w = open();
    int menus = 0;
    main->popUpMenu = [&](QMenu &menu, const QPoint &) -> QAction * {
        ++menus;
        EXPECT_EQ(menu.actions().size(), 1);
        EXPECT_EQ(menu.actions()[0]->text(), Languages::Cons_DelTag());
        return menu.actions()[0];
    };
    // Below the rows no menu opens.
    w->ListTags_CellClick(-1, true);
    EXPECT_EQ(menus, 0);

    KtMsgDialog::queueAnswers({QStringLiteral("cancel")});
    w->ListTags_CellClick(1, true);                 // "Tax"
    EXPECT_EQ(tagsOf(ids[1]), QStringLiteral("TAX"));

    KtMsgDialog::queueAnswers({QStringLiteral("yes")});
    w->ListTags_CellClick(1, true);
    EXPECT_EQ(menus, 2);
    EXPECT_EQ(tagsOf(ids[0]), QStringLiteral("Home"));
    EXPECT_EQ(tagsOf(ids[1]), QString());
    EXPECT_EQ(main->tags()->Var_Tags, QStringList({"Home"}));
    // The reload after the delete refreshes the window.
    QCoreApplication::processEvents();
    EXPECT_EQ(shown(*w), QStringList({"Home:1"}));
}

TEST_F(WinTagsTest, DesignAndAnchors)
{
    WinTags *w = open();
    EXPECT_EQ(w->windowTitle(), Languages::Cons_TagsSelection());
    EXPECT_TRUE(w->windowFlags().testFlag(Qt::Tool));
    EXPECT_EQ(w->size(), QSize(240, 380));
    EXPECT_EQ(w->minimumSize(), QSize(240, 300));
    EXPECT_EQ(w->maximumSize(), QSize(420, 1200));
    EXPECT_EQ(w->ListTags()->geometry(), QRect(10, 50, 220, 245));
    EXPECT_EQ(w->ButtonAdd()->geometry(), QRect(20, 308, 20, 20));
    EXPECT_EQ(w->ButtonApply()->geometry(), QRect(20, 340, 200, 20));
    EXPECT_EQ(w->LabelAdd()->text(), Languages::Cons_AddToDB());
    w->resize(300, 500);
    EXPECT_EQ(w->ListTags()->geometry(), QRect(10, 50, 280, 365));
    EXPECT_EQ(w->ButtonAdd()->geometry(), QRect(20, 428, 20, 20));
    EXPECT_EQ(w->LabelAdd()->geometry(), QRect(54, 427, 232, 22));
    EXPECT_EQ(w->ButtonApply()->geometry(), QRect(20, 460, 260, 20));
    EXPECT_EQ(w->Label1()->geometry(), QRect(10, 10, 280, 30));

    // Without an open archive the list stays empty.
    main->db.close();
    w->SubRefresh();
    EXPECT_EQ(w->rows().count(), 0);
}

// Pictures: the window for a selection, light and dark.
TEST_F(WinTagsTest, WritesPictures)
{
    const QList<qint64> ids = documents({QString::fromUtf8("Impôts 2024</tags>Maison"), QStringLiteral("Voiture"),
                                         QString::fromUtf8("l'été</tags>Banque populaire</tags>Assurance")});
    select({ids[0], ids[1]});
    const QString folder = QStringLiteral(VELLUMRY_BINARY_DIR "/tags");
    ASSERT_TRUE(QDir().mkpath(folder));
    for (const bool dark : {false, true}) {
        ControlsTest::ScopedPalette palette(dark ? ControlsTest::darkPalette() : ControlsTest::lightPalette());
        WinTags *w = open();
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
        EXPECT_TRUE(w->grab().save(folder + (dark ? QStringLiteral("/wintags-dark.png")
                                                  : QStringLiteral("/wintags-light.png"))));
        delete w;
    }
}

TEST_F(WinTagsTest, TheFileMenuOpensItAndTheMainWindowClosesIt)
{
    main->show();
    EXPECT_TRUE(MainMenu::instance()->trigger(QStringLiteral("FichierTags"), main.get()));
    ASSERT_NE(WinTags::instance(), nullptr);
    EXPECT_TRUE(WinTags::instance()->isVisible());
    main->close();
    EXPECT_EQ(WinTags::instance(), nullptr);
    EXPECT_FALSE(KtModule::WinTagsOpen);
}
