// The main window's tag methods: the tag list and the match function after
// an open, what applying, adding, renaming and deleting a tag do to the
// documents, the change stamp and the dialogs, and the source list's tag
// rows afterwards.

#include "TagsTestSupport.h"
#include "WritesEnded.h"

#include "databases/DatabasesPart.h"
#include "commands/CommandsPart.h"
#include "sourcelist/SourceListPart.h"
#include "store/ChangeStamp.h"
#include "doclist/ListReader.h"
#include "tags/TagRows.h"
#include "tags/TagStore.h"
#include "tags/TagSql.h"
#include "tags/TagsPart.h"
#include "texts/SharedTexts.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QThread>
#include <QtTest/QTest>


namespace {

class MainTagsTest : public MainArchiveTest
{
protected:
    void SetUp() override
    {
        MainArchiveTest::SetUp();
        ASSERT_TRUE(ChangeStamp::write(main->db, 100));
    }
    QString stamp()
    {
        return main->db.scalar(QStringLiteral("SELECT Value FROM Config WHERE Name='DBLastChange'")).toString();
    }
    void refuseUpdates()
    {
        ASSERT_TRUE(main->db.exec(QStringLiteral(
            "CREATE TRIGGER refuse BEFORE UPDATE ON Item BEGIN SELECT RAISE(ABORT, 'forced failure'); END")));
    }
    QString lastError()
    {
        const auto shown = KtMsgDialog::shownDialogs();
        return shown.isEmpty() || shown.last().form != QLatin1String("Error")
                   ? QString()
                   : shown.last().message + QLatin1Char('\n') + shown.last().explanation;
    }
    // The source list as "caption:kind:mark", one per row in list order.
    QStringList sourceList()
    {
        QStringList out;
        for (const SourceRow &r : main->sourceList()->ListDBRows->sourceRows())
            out << r.cells[SourceRow::Caption] + QLatin1Char(':') + r.cells[SourceRow::NodeKind] + QLatin1Char(':')
                       + r.cells[SourceRow::FilterMark];
        return out;
    }
    QString selectedCaption() { return main->sourceList()->ListDB->currentIndex().data().toString(); }
    // A book row, the Tags folder opened on the tag list, the row of the tag
    // marked as the filter and selected (none for an empty tag).
    void tagRows(const QString &marked)
    {
        SourceListModel *rows = main->sourceList()->ListDBRows;
        rows->clear();
        rows->appendRow(sourceRow(QStringLiteral("Factures"), QStringLiteral("IN"), marked.isEmpty() ? "1" : "",
                                  QStringLiteral("Not ToDel AND Typ=?"), {QStringLiteral("IN")}));
        const QModelIndex folder = rows->appendRow(sourceRow(QStringLiteral("Tags"), QStringLiteral("TAG"), "", ""));
        for (const QString &tag : main->tags()->Var_Tags) {
            SourceRow r = TagRows::tagRow(tag);
            if (tag == marked)
                r.cells[SourceRow::FilterMark] = QStringLiteral("1");
            const QModelIndex at = rows->appendRow(r, folder);
            if (tag == marked)
                main->sourceList()->ListDB->setCurrentIndex(at);
        }
        main->sourceList()->ListDB->expand(folder);
        if (marked.isEmpty())
            main->sourceList()->ListDB->setCurrentIndex(rows->index(0, 0));
    }
};

} // namespace

TEST_F(MainTagsTest, AnOpenReadsTheTagListAndRegistersTheMatch)
{
    document(QStringLiteral("Home</tags>Car"));
    document(QStringLiteral("Car</tags></tags>Bank "));
    document(QStringLiteral("Trash only"), true);
    main->databases()->SubDBOpen(QStringLiteral("Archive.vellumrydb"));
    ASSERT_TRUE(main->db.isOpen());
    EXPECT_EQ(main->tags()->Var_Tags, QStringList({"Bank", "Car", "Home", "Trash only"}));
    EXPECT_EQ(main->db.scalar(QStringLiteral("SELECT count(*) FROM Item WHERE ") + TagSql::matchClause(),
                              {QStringLiteral("car")})
                  .toInt(),
              2);
}

// On a large archive the tag list is read by the list's reader: it comes a
// moment after the open, and never over a list read in place since.
TEST_F(MainTagsTest, OnALargeArchiveTheTagListComesFromTheReader)
{
    document(QStringLiteral("Home</tags>Car"));
    document(QStringLiteral("Bank"));
    main->listPage()->setListBackgroundFrom(1);
    auto settle = [](const std::function<bool()> &done) {
        QElapsedTimer t;
        t.start();
        while (!done() && t.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        return done();
    };
    main->databases()->SubDBOpen(QStringLiteral("Archive.vellumrydb"));
    ASSERT_TRUE(main->db.isOpen());
    EXPECT_TRUE(main->tags()->Var_Tags.isEmpty());
    ASSERT_TRUE(settle([&] { return !main->tags()->Var_Tags.isEmpty(); }));
    EXPECT_EQ(main->tags()->Var_Tags, QStringList({"Bank", "Car", "Home"}));

    main->databases()->SubDBOpen(QStringLiteral("Archive.vellumrydb"));
    QThread::msleep(200);                          // the reader's answer waits in the queue
    document(QStringLiteral("New"));
    main->tags()->SubDBReadTags();
    const QStringList inPlace = {"Bank", "Car", "Home", "New"};
    EXPECT_EQ(main->tags()->Var_Tags, inPlace);
    for (int i = 0; i < 40; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    EXPECT_EQ(main->tags()->Var_Tags, inPlace);
}

// On a large archive no tag command reads the tag list on the window's
// thread: it follows from what the command wrote, or, where a tag another
// document may hold left, it is read behind and comes a moment later. Either
// way it ends as a full read gives it.
TEST_F(MainTagsTest, OnALargeArchiveEachTagCommandLeavesTheListAFullReadGives)
{
    const qint64 a = document(QStringLiteral("Home</tags>Car"));
    const qint64 b = document(QStringLiteral("car</tags>Bank"));
    const qint64 trashed = document(QStringLiteral("Bank</tags>Old"), true);
    main->databases()->SubDBOpen(QStringLiteral("Archive.vellumrydb"));
    ASSERT_TRUE(main->db.isOpen());
    // The list shows every document, the trash's too.
    main->sourceList()->ListDBRows->clear();
    main->sourceList()->ListDB->setCurrentIndex(main->sourceList()->ListDBRows->appendRow(
        sourceRow(QStringLiteral("Tout"), QStringLiteral("DB"), "1", QStringLiteral("Item.ID>?"), {0})));
    main->listPage()->setListBackgroundFrom(1);
    const auto readDone = [&] { return !main->listPage()->listReadWaiting(ListReader::Tags); };
    ASSERT_TRUE(QTest::qWaitFor(readDone, 10000));

    struct Command
    {
        const char *what;
        QList<qint64> selected;
        std::function<void()> run;
        bool behind;   // the list is read behind
    };
    const QList<Command> commands{
        {"apply, a tag another holds left", {a}, [&] { main->tags()->SubUpdateTag(QStringLiteral("Car</tags>Taxes")); },
         true},
        {"apply, new tags", {a}, [&] { main->tags()->SubUpdateTag(QStringLiteral("Car</tags>Taxes</tags>Zoo")); }, false},
        {"drop on a tag row", {b}, [&] { main->tags()->SubAddTag(QStringLiteral("Zoo")); }, false},
        {"rename", {}, [&] { main->tags()->SubDBTagRename(QStringLiteral("Tax"), QStringLiteral("taxes")); }, false},
        {"delete",
         {},
         [&] {
             KtMsgDialog::queueAnswers({QStringLiteral("yes")});
             main->tags()->SubDeleteTAG(QStringLiteral("BANK"));
         },
         false},
        {"delete for good",
         {trashed},
         [&] {
             KtMsgDialog::queueAnswers({QStringLiteral("yes")});
             main->commands()->SubConfirmDelFromTrash();
         },
         true},
    };
    for (const Command &command : commands) {
        SCOPED_TRACE(command.what);
        if (!command.selected.isEmpty()) {
            // Selected in a list read in place.
            main->listPage()->setListBackgroundFrom(1000000);
            select(command.selected);
            main->listPage()->setListBackgroundFrom(1);
        }
        command.run();
        const std::optional<bool> behind = afterWrites<bool>(
            main->listPage(), [&] { return main->listPage()->listReadWaiting(ListReader::Tags); });
        ASSERT_TRUE(behind.has_value());
        EXPECT_EQ(*behind, command.behind);
        ASSERT_TRUE(QTest::qWaitFor(readDone, 10000));
        EXPECT_EQ(main->tags()->Var_Tags, TagStore::readTagList(main->db));
    }
    EXPECT_EQ(main->tags()->Var_Tags, QStringList({"Car", "Tax", "Zoo"}));
}

TEST_F(MainTagsTest, ApplyAndDropChangeTheSelectionAndStampAfterTheCommit)
{
    const qint64 untagged = document(QString());
    const qint64 home = document(QStringLiteral("Home"));
    const qint64 taxes = document(QStringLiteral("Taxes"));
    const qint64 other = document(QStringLiteral("Home"));

    select({untagged, home, taxes});
    main->tags()->SubAddTag(QStringLiteral("Tax"));
    EXPECT_EQ(tagsOf(untagged), QStringLiteral("Tax"));
    EXPECT_EQ(tagsOf(home), QStringLiteral("Tax</tags>Home"));
    EXPECT_EQ(tagsOf(taxes), QStringLiteral("Tax</tags>Taxes"));
    EXPECT_EQ(tagsOf(other), QStringLiteral("Home"));
    EXPECT_NE(stamp(), QStringLiteral("100"));
    // The reload kept the selection.
    EXPECT_EQ(main->commands()->SubSelectedIDs().size(), 3);

    ASSERT_TRUE(ChangeStamp::write(main->db, 100));
    select({home});
    main->tags()->SubUpdateTag(QStringLiteral("B</tags>A"));
    EXPECT_EQ(tagsOf(home), QStringLiteral("B</tags>A"));
    EXPECT_EQ(tagsOf(untagged), QStringLiteral("Tax"));
    EXPECT_EQ(main->tags()->Var_Tags, QStringList({"A", "B", "Home", "Tax", "Taxes"}));
    EXPECT_NE(stamp(), QStringLiteral("100"));

    // A failure: the database's message, nothing changed, no stamp.
    ASSERT_TRUE(ChangeStamp::write(main->db, 100));
    refuseUpdates();
    select({home});
    main->tags()->SubUpdateTag(QStringLiteral("C"));
    EXPECT_EQ(tagsOf(home), QStringLiteral("B</tags>A"));
    EXPECT_EQ(stamp(), QStringLiteral("100"));
    EXPECT_TRUE(lastError().startsWith(Languages::Cons_Error()));
    EXPECT_TRUE(lastError().contains(QStringLiteral("forced failure")));
}

TEST_F(MainTagsTest, RenameAndDeleteOverTheWholeArchive)
{
    const qint64 lower = document(QStringLiteral("tax"));
    const qint64 sole = document(QStringLiteral("TAX"));
    const qint64 longer = document(QStringLiteral("Taxes</tags>l'été"));
    main->tags()->SubDBReadTags();

    // A blank name and one holding the separator are refused before anything.
    EXPECT_FALSE(main->tags()->SubDBTagRename(QStringLiteral("  "), QStringLiteral("tax")));
    EXPECT_FALSE(main->tags()->SubDBTagRename(QStringLiteral("a</tags>b"), QStringLiteral("tax")));
    // A tag nobody holds: nothing happens at all.
    EXPECT_TRUE(main->tags()->SubDBTagRename(QStringLiteral("x"), QStringLiteral("pet")));
    EXPECT_EQ(stamp(), QStringLiteral("100"));

    EXPECT_TRUE(main->tags()->SubDBTagRename(QStringLiteral("Tax"), QStringLiteral("tax")));
    EXPECT_EQ(tagsOf(lower), QStringLiteral("Tax"));
    EXPECT_EQ(tagsOf(sole), QStringLiteral("Tax"));
    EXPECT_EQ(tagsOf(longer), QStringLiteral("Taxes</tags>l'été"));
    EXPECT_NE(stamp(), QStringLiteral("100"));

    // Delete asks first; Cancel changes nothing.
    ASSERT_TRUE(ChangeStamp::write(main->db, 100));
    KtMsgDialog::queueAnswers({QStringLiteral("cancel")});
    main->tags()->SubDeleteTAG(QString::fromUtf8("L'ÉTÉ"));
    EXPECT_EQ(tagsOf(longer), QStringLiteral("Taxes</tags>l'été"));
    ASSERT_FALSE(KtMsgDialog::shownDialogs().isEmpty());
    EXPECT_EQ(KtMsgDialog::shownDialogs().last().message, Languages::Cons_ConfirmDelTAG());
    KtMsgDialog::queueAnswers({QStringLiteral("yes")});
    main->tags()->SubDeleteTAG(QString::fromUtf8("L'ÉTÉ"));
    EXPECT_EQ(tagsOf(longer), QStringLiteral("Taxes"));
    EXPECT_EQ(main->tags()->Var_Tags, QStringList({"Tax", "Taxes"}));
    EXPECT_NE(stamp(), QStringLiteral("100"));

    // A failed delete is reported, rolled back and not stamped.
    ASSERT_TRUE(ChangeStamp::write(main->db, 100));
    refuseUpdates();
    KtMsgDialog::queueAnswers({QStringLiteral("yes")});
    main->tags()->SubDeleteTAG(QStringLiteral("Tax"));
    EXPECT_EQ(tagsOf(lower), QStringLiteral("Tax"));
    EXPECT_EQ(stamp(), QStringLiteral("100"));
    EXPECT_TRUE(lastError().contains(QStringLiteral("forced failure")));
}

TEST_F(MainTagsTest, TagRowsAreRebuiltAndTheFilterFollows)
{
    const qint64 a = document(QStringLiteral("tax</tags>Home"));
    document(QStringLiteral("Car"));
    main->tags()->SubDBReadTags();

    // Renaming the marked tag row (its caption edited in place first): it
    // stays the filter under its new name.
    tagRows(QStringLiteral("tax"));
    main->sourceList()->ListDBRows->setCell(main->sourceList()->ListDB->currentIndex(), SourceRow::Caption, QStringLiteral("Taxe"));
    EXPECT_TRUE(main->tags()->SubDBTagRename(QStringLiteral("Taxe"), QStringLiteral("tax")));
    EXPECT_EQ(sourceList(), QStringList({"Factures:IN:", "Tags:TAG:", "Car:STAG:", "Home:STAG:", "Taxe:STAG:1"}));
    EXPECT_EQ(selectedCaption(), QStringLiteral("Taxe"));
    // The rebuilt rows list their documents through the bound tag.
    const SourceRow taxe = main->sourceList()->ListDBRows->sourceRows().last();
    EXPECT_EQ(taxe.condition().values, QVariantList({QStringLiteral("Taxe")}));
    EXPECT_EQ(main->commands()->SubSelectedIDs(), QList<qint64>());
    main->listPage()->SubReadItem();
    ASSERT_EQ(main->listPage()->KtListItems->ListCount(), 1);
    EXPECT_EQ(main->listPage()->KtListItems->Cell(0, ListRow::KeyColumn).toLongLong(), a);

    // Deleting the marked tag: the Tags folder becomes the filter.
    KtMsgDialog::queueAnswers({QStringLiteral("yes")});
    main->tags()->SubDeleteTAG(QStringLiteral("Taxe"));
    EXPECT_EQ(sourceList(), QStringList({"Factures:IN:", "Tags:TAG:1", "Car:STAG:", "Home:STAG:"}));
    EXPECT_EQ(selectedCaption(), QStringLiteral("Tags"));

    // Deleting while a book is the filter: the Tags folder is the only filter row after it.
    tagRows(QString());
    KtMsgDialog::queueAnswers({QStringLiteral("yes")});
    main->tags()->SubDeleteTAG(QStringLiteral("Car"));
    EXPECT_EQ(sourceList(), QStringList({"Factures:IN:", "Tags:TAG:1", "Home:STAG:"}));

    // Applying tags keeps a book filter as it was, and rebuilds the rows.
    tagRows(QString());
    select({a});
    main->tags()->SubUpdateTag(QStringLiteral("Home</tags>New"));
    EXPECT_EQ(sourceList(), QStringList({"Factures:IN:1", "Tags:TAG:", "Home:STAG:", "New:STAG:"}));

    // A closed Tags folder gets no rows.
    main->sourceList()->ListDB->collapse(main->sourceList()->ListDBRows->index(1, 0));
    main->sourceList()->ListDBRows->removeChildren(main->sourceList()->ListDBRows->index(1, 0));
    select({a});
    main->tags()->SubUpdateTag(QStringLiteral("Home"));
    EXPECT_EQ(sourceList(), QStringList({"Factures:IN:1", "Tags:TAG:"}));
}
