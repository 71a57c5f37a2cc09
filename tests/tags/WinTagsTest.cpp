// The tag window over a main window with an archive and a document list:
// the rows it shows for a selection, switching, Add and its pending row,
// Apply, the context menu's Delete, its design, and pictures of it for a
// person to look at (tags/ in the build folder).

#include "app/KtColor.h"
#include "app/KtModule.h"
#include "app/KtMsgDialog.h"
#include "controls/KtButton.h"
#include "doclist/KtListBox.h"
#include "mainwindow/Main.h"
#include "platform/Database.h"
#include "store/ArchiveFiles.h"
#include "tags/TagText.h"
#include "tags/WinTags.h"
#include "texts/Languages.h"
#include "texts/SharedTexts.h"

#include "../controls/ControlsTestSupport.h"
#include "QStringPrinter.h"
#include "RecordingStoreUi.h"
#include "TempHome.h"

#include <QAction>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class WinTagsTest : public TempHomeTest
{
protected:
    void SetUp() override
    {
        Languages::setLanguage(QStringLiteral("FR"));
        KtMsgDialog::queueAnswers({});
        main.setStoreUi(std::make_shared<RecordingStoreUi>());
        ASSERT_EQ(ArchiveFiles::createFile(main.db, home.path(), QStringLiteral("Fresh"), nullptr),
                  ArchiveFiles::CreateStatus::Created);
        list.ColumnCount(21);
        main.KtListItems = &list;
    }
    void TearDown() override
    {
        if (WinTags *w = WinTags::instance())
            delete w;
        main.KtListItems = nullptr;
        KtMsgDialog::resetScript();
        Languages::setLanguage(QString());
    }

    // Documents with these tag texts, listed in the document list.
    void documents(const QStringList &tagTexts)
    {
        for (const QString &tags : tagTexts) {
            ASSERT_TRUE(main.db.execute(QStringLiteral("INSERT INTO Item (Tags, Search, ToDel) VALUES (?, ?, 0)"),
                                        {tags, TagText::rewriteSearch(QStringLiteral("c|x|n"), tags)}));
            list.AddRow(QString());
            list.Cell(list.LastIndex(), 20, QString::number(main.db.lastInsertRowId()));
        }
        main.SubDBReadTags();
    }
    void select(const QList<int> &rows)
    {
        for (int i = 0; i < list.ListCount(); ++i)
            list.Selected(i, rows.contains(i));
        if (rows.size() == 1)
            list.ListIndex(rows.first());
    }
    QString tagsOf(int row)
    {
        return main.db.scalar(QStringLiteral("SELECT Tags FROM Item WHERE ID=?"), {list.Cell(row, 20).toLongLong()})
            .toString();
    }
    // "name:1" per row.
    QStringList shown(const WinTags &w)
    {
        QStringList out;
        for (const auto &r : w.rows().rows())
            out << r.name + (r.on ? QStringLiteral(":1") : QStringLiteral(":0"));
        return out;
    }
    // Return in the name being typed (the list ends the edit on its next turn).
    void submit(WinTags *w)
    {
        QTest::keyClick(w->editor(), Qt::Key_Return);
        QCoreApplication::processEvents();
    }
    WinTags *open()
    {
        WinTags *w = WinTags::Show(&main);
        EXPECT_TRUE(KtModule::WinTagsOpen);
        return w;
    }

    Main main;
    KtListBox list;
};

} // namespace

TEST_F(WinTagsTest, RowsFollowTheSelectionWithExactTags)
{
    documents({"A", "B", "Carpet", "", "Car</tags>pet"});
    WinTags *w = open();
    EXPECT_EQ(w->rows().count(), 0);               // nothing selected
    EXPECT_FALSE(w->ButtonAdd()->isEnabled());
    EXPECT_FALSE(w->ButtonApply()->isEnabled());

    const struct
    {
        QList<int> selected;
        QStringList rows;
    } cases[] = {
        {{0, 1}, {"A:1", "B:1", "Car:0", "Carpet:0", "pet:0"}},
        {{2}, {"A:0", "B:0", "Car:0", "Carpet:1", "pet:0"}},
        {{0, 2}, {"A:1", "B:0", "Car:0", "Carpet:1", "pet:0"}},
        {{3}, {"A:0", "B:0", "Car:0", "Carpet:0", "pet:0"}},
    };
    for (const auto &c : cases) {
        select(c.selected);
        w->SubRefresh();
        EXPECT_EQ(shown(*w), c.rows);
        EXPECT_TRUE(w->ButtonAdd()->isEnabled());
        EXPECT_TRUE(w->ButtonApply()->isEnabled());
    }

    // A second Show brings the same window forward without a refresh.
    w->ListTags_CellClick(0, false);
    EXPECT_EQ(WinTags::Show(&main), w);
    EXPECT_EQ(shown(*w).first(), QStringLiteral("A:1"));
    w->close();
    EXPECT_FALSE(KtModule::WinTagsOpen);
    EXPECT_EQ(WinTags::instance(), nullptr);
}

TEST_F(WinTagsTest, ApplyGivesEverySelectedDocumentTheTagsThatAreOn)
{
    documents({"A", "B", "Home"});
    select({0, 1});
    WinTags *w = open();
    EXPECT_EQ(shown(*w), QStringList({"A:1", "B:1", "Home:0"}));
    // A press on the name switches like one on the switch.
    const QModelIndex homeName = w->ListTags()->model()->index(2, 1);
    QTest::mouseClick(w->ListTags()->viewport(), Qt::LeftButton, {}, w->ListTags()->visualRect(homeName).center());
    EXPECT_EQ(shown(*w), QStringList({"A:1", "B:1", "Home:1"}));
    w->ButtonApply_Action();
    EXPECT_EQ(tagsOf(0), QStringLiteral("A</tags>B</tags>Home"));
    EXPECT_EQ(tagsOf(1), QStringLiteral("A</tags>B</tags>Home"));
    EXPECT_EQ(tagsOf(2), QStringLiteral("Home"));

    // Everything off: no tags at all.
    for (int i = 0; i < w->rows().count(); ++i)
        w->ListTags_CellClick(i, false);
    w->ButtonApply_Action();
    EXPECT_EQ(tagsOf(0), QString());
    EXPECT_EQ(shown(*w), QStringList({"Home:0"}));
}

TEST_F(WinTagsTest, AddTracksItsPendingRowAndApplyEndsTheEdit)
{
    documents({"Invoice"});
    select({0});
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
    EXPECT_EQ(tagsOf(0), QStringLiteral("Taxes"));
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
    EXPECT_EQ(tagsOf(0), QStringLiteral("Taxes"));
}

TEST_F(WinTagsTest, DeleteFromTheContextMenuAfterConfirmation)
{
    documents({"Tax</tags>Home", "TAX"});
    select({0});
    WinTags *w = open();
    int menus = 0;
    w->popUpMenu = [&](QMenu &menu, const QPoint &) -> QAction * {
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
    EXPECT_EQ(tagsOf(1), QStringLiteral("TAX"));

    KtMsgDialog::queueAnswers({QStringLiteral("yes")});
    w->ListTags_CellClick(1, true);
    EXPECT_EQ(menus, 2);
    EXPECT_EQ(tagsOf(0), QStringLiteral("Home"));
    EXPECT_EQ(tagsOf(1), QString());
    EXPECT_EQ(main.Var_Tags, QStringList({"Home"}));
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
    main.db.close();
    w->SubRefresh();
    EXPECT_EQ(w->rows().count(), 0);
}

// Pictures: the window for a selection, light and dark.
TEST_F(WinTagsTest, WritesPictures)
{
    documents({QString::fromUtf8("Impôts 2024</tags>Maison"), QStringLiteral("Voiture"),
               QString::fromUtf8("l'été</tags>Banque populaire</tags>Assurance")});
    select({0, 1});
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
