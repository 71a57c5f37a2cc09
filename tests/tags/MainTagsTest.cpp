// The main window's tag methods: the tag list and the match function after
// an open, and what applying, adding, renaming and deleting a tag do to the
// documents, the change stamp, the dialogs and the window's other parts.

#include "app/KtMsgDialog.h"
#include "doclist/KtListBox.h"
#include "mainwindow/Main.h"
#include "platform/AppFolders.h"
#include "platform/Database.h"
#include "store/ChangeStamp.h"
#include "tags/TagSql.h"
#include "tags/TagText.h"
#include "texts/SharedTexts.h"

#include "QStringPrinter.h"
#include "RecordingStoreUi.h"
#include "TempHome.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

class MainTagsTest : public TempHomeTest
{
protected:
    void SetUp() override
    {
        KtMsgDialog::queueAnswers({});
        ASSERT_TRUE(AppFolders::ensure());
        main.setStoreUi(std::make_shared<RecordingStoreUi>());
        main.SubDBOpen(QStringLiteral("Archive.vellumrydb"));
        ASSERT_TRUE(main.db.isOpen());
        list.ColumnCount(21);
        main.KtListItems = &list;
        ASSERT_TRUE(ChangeStamp::write(main.db, 100));
    }
    void TearDown() override
    {
        main.KtListItems = nullptr;
        KtMsgDialog::resetScript();
    }

    int document(const QString &tags)
    {
        EXPECT_TRUE(main.db.execute(QStringLiteral("INSERT INTO Item (Tags, Search, ToDel) VALUES (?, ?, 0)"),
                                    {tags, TagText::rewriteSearch(QStringLiteral("c|x|n"), tags)}));
        list.AddRow(QString());
        list.Cell(list.LastIndex(), 20, QString::number(main.db.lastInsertRowId()));
        return list.LastIndex();
    }
    QString tagsOf(int row)
    {
        return main.db.scalar(QStringLiteral("SELECT Tags FROM Item WHERE ID=?"), {list.Cell(row, 20).toLongLong()})
            .toString();
    }
    QString stamp()
    {
        return main.db.scalar(QStringLiteral("SELECT Value FROM Config WHERE Name='DBLastChange'")).toString();
    }
    void refuseUpdates()
    {
        ASSERT_TRUE(main.db.exec(QStringLiteral(
            "CREATE TRIGGER refuse BEFORE UPDATE ON Item BEGIN SELECT RAISE(ABORT, 'forced failure'); END")));
    }
    QString lastError()
    {
        const auto shown = KtMsgDialog::shownDialogs();
        return shown.isEmpty() || shown.last().form != QLatin1String("Error")
                   ? QString()
                   : shown.last().message + QLatin1Char('\n') + shown.last().explanation;
    }

    Main main;
    KtListBox list;
};

} // namespace

TEST_F(MainTagsTest, AnOpenReadsTheTagListAndRegistersTheMatch)
{
    document(QStringLiteral("Home</tags>Car"));
    document(QStringLiteral("Car</tags></tags>Bank "));
    main.SubDBOpen(QStringLiteral("Archive.vellumrydb"));
    ASSERT_TRUE(main.db.isOpen());
    EXPECT_EQ(main.Var_Tags, QStringList({"Bank", "Car", "Home"}));
    EXPECT_EQ(main.db.scalar(QStringLiteral("SELECT count(*) FROM Item WHERE ") + TagSql::matchClause(),
                             {QStringLiteral("car")})
                  .toInt(),
              2);
}

TEST_F(MainTagsTest, ApplyAndDropChangeTheSelectionAndStampAfterTheCommit)
{
    const int untagged = document(QString());
    const int home = document(QStringLiteral("Home"));
    const int taxes = document(QStringLiteral("Taxes"));
    QSignalSpy rows(&main, &Main::tagRowsRefreshRequested);
    QSignalSpy reloads(&main, &Main::documentsReloadRequested);

    for (int i : {untagged, home, taxes})
        list.Selected(i, true);
    main.SubAddTag(QStringLiteral("Tax"));
    EXPECT_EQ(tagsOf(untagged), QStringLiteral("Tax"));
    EXPECT_EQ(tagsOf(home), QStringLiteral("Tax</tags>Home"));
    EXPECT_EQ(tagsOf(taxes), QStringLiteral("Tax</tags>Taxes"));
    EXPECT_NE(stamp(), QStringLiteral("100"));
    EXPECT_EQ(rows.size(), 0);                      // a drop rebuilds no tag rows
    EXPECT_EQ(reloads.size(), 1);

    ASSERT_TRUE(ChangeStamp::write(main.db, 100));
    list.Selected(untagged, false);
    list.Selected(taxes, false);
    list.ListIndex(home);
    main.SubUpdateTag(QStringLiteral("B</tags>A"));
    EXPECT_EQ(tagsOf(home), QStringLiteral("B</tags>A"));
    EXPECT_EQ(tagsOf(untagged), QStringLiteral("Tax"));
    EXPECT_EQ(main.Var_Tags, QStringList({"A", "B", "Tax", "Taxes"}));
    EXPECT_NE(stamp(), QStringLiteral("100"));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_FALSE(rows[0][0].toBool());

    // A failure: the database's message, nothing changed, no stamp.
    ASSERT_TRUE(ChangeStamp::write(main.db, 100));
    refuseUpdates();
    main.SubUpdateTag(QStringLiteral("C"));
    EXPECT_EQ(tagsOf(home), QStringLiteral("B</tags>A"));
    EXPECT_EQ(stamp(), QStringLiteral("100"));
    EXPECT_TRUE(lastError().startsWith(Languages::Cons_Error()));
    EXPECT_TRUE(lastError().contains(QStringLiteral("forced failure")));
}

TEST_F(MainTagsTest, RenameAndDeleteOverTheWholeArchive)
{
    const int lower = document(QStringLiteral("tax"));
    const int sole = document(QStringLiteral("TAX"));
    const int longer = document(QStringLiteral("Taxes</tags>l'été"));
    main.SubDBReadTags();
    QSignalSpy rows(&main, &Main::tagRowsRefreshRequested);

    // A blank name and one holding the separator are refused before anything.
    EXPECT_FALSE(main.SubDBTagRename(QStringLiteral("  "), QStringLiteral("tax")));
    EXPECT_FALSE(main.SubDBTagRename(QStringLiteral("a</tags>b"), QStringLiteral("tax")));
    // A tag nobody holds: nothing happens at all.
    EXPECT_TRUE(main.SubDBTagRename(QStringLiteral("x"), QStringLiteral("pet")));
    EXPECT_EQ(rows.size(), 0);
    EXPECT_EQ(stamp(), QStringLiteral("100"));

    EXPECT_TRUE(main.SubDBTagRename(QStringLiteral("Tax"), QStringLiteral("tax")));
    EXPECT_EQ(tagsOf(lower), QStringLiteral("Tax"));
    EXPECT_EQ(tagsOf(sole), QStringLiteral("Tax"));
    EXPECT_EQ(tagsOf(longer), QStringLiteral("Taxes</tags>l'été"));
    EXPECT_NE(stamp(), QStringLiteral("100"));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_TRUE(rows[0][0].toBool());

    // Delete asks first; Cancel changes nothing.
    ASSERT_TRUE(ChangeStamp::write(main.db, 100));
    KtMsgDialog::queueAnswers({QStringLiteral("cancel")});
    main.SubDeleteTAG(QString::fromUtf8("L'ÉTÉ"));
    EXPECT_EQ(tagsOf(longer), QStringLiteral("Taxes</tags>l'été"));
    ASSERT_FALSE(KtMsgDialog::shownDialogs().isEmpty());
    EXPECT_EQ(KtMsgDialog::shownDialogs().last().message, Languages::Cons_ConfirmDelTAG());
    KtMsgDialog::queueAnswers({QStringLiteral("yes")});
    main.SubDeleteTAG(QString::fromUtf8("L'ÉTÉ"));
    EXPECT_EQ(tagsOf(longer), QStringLiteral("Taxes"));
    EXPECT_EQ(main.Var_Tags, QStringList({"Tax", "Taxes"}));
    EXPECT_NE(stamp(), QStringLiteral("100"));

    // A failed delete is reported, rolled back and not stamped.
    ASSERT_TRUE(ChangeStamp::write(main.db, 100));
    refuseUpdates();
    KtMsgDialog::queueAnswers({QStringLiteral("yes")});
    main.SubDeleteTAG(QStringLiteral("Tax"));
    EXPECT_EQ(tagsOf(lower), QStringLiteral("Tax"));
    EXPECT_EQ(stamp(), QStringLiteral("100"));
    EXPECT_TRUE(lastError().contains(QStringLiteral("forced failure")));
}
