// The commands on documents and tags on a large archive, where their write
// runs behind the window while the window goes on: what the window shows
// afterwards is what a full read gives, a failed write leaves the archive
// as it was and is told, and keys typed during the write act once it has
// ended, in order, where the focus is then.

#include "MainCommandsFixture.h"
#include "WritesEnded.h"

#include "app/InputHold.h"
#include "controls/BusySign.h"
#include "controls/KtSearchField.h"
#include "controls/SourceListModel.h"
#include "doclist/ListReader.h"
#include "sourcelist/SourceListPart.h"
#include "store/ListIndexBuild.h"
#include "tags/TagStore.h"
#include "tags/TagsPart.h"
#include "texts/SharedTexts.h"

#include <QLineEdit>
#include <QtTest/QTest>

#include <sqlite3.h>

#include <atomic>
#include <mutex>
#include <thread>

namespace {

class MainCommandsAsideTest : public MainCommandsTest
{
protected:
    // 24 documents with tags, the last 8 in the trash, listed by ID; later
    // lists are read as on a large archive.
    QList<qint64> openLarge()
    {
        QList<Doc> docs;
        for (int i = 0; i < 24; ++i) {
            Doc d;
            d.name = QStringLiteral("Company %1").arg(i);
            d.toDel = i >= 16;
            d.pages = 1;
            docs << d;
        }
        const QList<qint64> ids = open(QStringLiteral("Large"), docs);
        for (int i = 0; i < ids.size(); ++i) {
            const QString tags = i % 3 == 0 ? QStringLiteral("Travail</tags>Urgent") : QStringLiteral("Maison");
            EXPECT_TRUE(main->db.execute(QStringLiteral("UPDATE Item SET Tags=? WHERE ID=?"), {tags, ids[i]}));
        }
        main->tags()->SubDBReadTags();
        reload();
        main->listPage()->setListBackgroundFrom(1);
        return ids;
    }

    // Selects the documents at these places of ids.
    void selectAt(const QList<qint64> &ids, const QList<int> &places)
    {
        QList<qint64> chosen;
        for (const int i : places)
            chosen << ids[i];
        select(chosen);
    }

    // Every row of the list, its cells joined.
    QStringList listRows() const
    {
        QStringList out;
        KtListBox *list = main->listPage()->KtListItems;
        for (int r = 0; r < list->ListCount(); ++r) {
            QStringList cells;
            for (int c = 0; c <= 13; ++c)
                cells << list->Cell(r, c);
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    }

    // The list read to its end, the counts and the tag list come, nothing
    // waits on the reader.
    bool settled() const
    {
        if (main->listPage()->TimerUpdateSearch->isActive())
            return false;
        for (int channel = 0; channel < ListReader::ChannelCount; ++channel)
            if (main->listPage()->listReadWaiting(channel))
                return false;
        return true;
    }

    QString countShown() const
    {
        const QList<QModelIndex> rows = main->sourceList()->ListDBRows->rowsInOrder();
        return rows.isEmpty() ? QString() : main->sourceList()->ListDBRows->row(rows.first()).cells[SourceRow::NodeCount];
    }

    // Counts the commits of the window's connection into *count from now
    // on; nullptr stops counting.
    void countWindowCommits(int *count)
    {
        if (!count) {
            sqlite3_commit_hook(main->db.handle(), nullptr, nullptr);
            return;
        }
        sqlite3_commit_hook(
            main->db.handle(),
            [](void *counted) {
                ++*static_cast<int *>(counted);
                return 0;
            },
            count);
    }

    // Runs a command and waits until its write and what follows it have ended.
    void runToItsEnd(const std::function<void()> &command)
    {
        command();
        ASSERT_TRUE(writesEnded(main->listPage()));
    }

    BusySign *writeSign() const { return main->listPage()->KtListItems->findChild<BusySign *>(QStringLiteral("WriteAsideSign")); }
};

} // namespace

TEST_F(MainCommandsAsideTest, EachCommandLeavesWhatAFullReadGivesAndAKeyDuringItsWriteActsAfterIt)
{
    struct Case
    {
        const char *name;
        QList<int> selected;   // by position
        std::function<void()> run;
        QStringList answers;
        // The change stamp is written by the command's own write, aside:
        // the window's connection commits nothing (its commit would wait
        // for the reader's passes over every document).
        bool stampAside;
    };
    const QList<Case> cases = {
        {"to the trash", {1, 4, 7}, [&] { main->commands()->SubConfirmDel(); }, {"yes"}, true},
        {"out of the trash", {16, 17}, [&] { main->commands()->SubRecoverTrash(); }, {}, true},
        {"delete for good", {18, 19, 2}, [&] { main->commands()->SubConfirmDelFromTrash(); }, {"yes"}, true},
        {"empty the trash", {}, [&] { main->commands()->SubConfirmEmptyTrash(); }, {"yes"}, true},
        {"to another book", {3, 5}, [&] { main->commands()->SubUpdateTypeAll(QStringLiteral("WA")); }, {}, true},
        {"a category", {5, 6}, [&] { main->commands()->SubUpdateCategory(QStringLiteral("Taxes")); }, {}, true},
        {"apply tags", {0, 8}, [&] { main->tags()->SubUpdateTag(QStringLiteral("Famille</tags>2024")); }, {}, false},
        {"rename a tag", {}, [&] { main->tags()->SubDBTagRename(QStringLiteral("Travaux"), QStringLiteral("Travail")); }, {}, false},
        {"delete a tag", {}, [&] { main->tags()->SubDeleteTAG(QStringLiteral("Urgent")); }, {"yes"}, false},
    };
    const QList<qint64> ids = openLarge();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(QTest::qWaitFor([&] { return settled(); }, 20000));
        selectAt(ids, c.selected);
        KtMsgDialog::queueAnswers(c.answers);
        KtMsgDialog::clearShownDialogs();
        clearStamp();
        int windowCommits = 0;
        countWindowCommits(&windowCommits);

        // Another connection holds the write lock, so the command's write
        // waits until the window has been looked at and given a key.
        Database other;
        ASSERT_TRUE(other.open(main->db.path()));
        ASSERT_TRUE(other.exec(QStringLiteral("BEGIN IMMEDIATE")));
        bool aside = false, signShown = false, keyActed = true;
        QTimer::singleShot(0, main.get(), [&] {
            aside = main->listPage()->writingAside();
            signShown = writeSign() && !writeSign()->isHidden() && writeSign()->isOn();
            const int before = main->listPage()->KtListItems->ListIndex();
            QTest::keyClick(main->listPage()->KtListItems->CanvasList, Qt::Key_Down);
            keyActed = main->listPage()->KtListItems->ListIndex() != before;
            other.exec(QStringLiteral("ROLLBACK"));
        });
        runToItsEnd(c.run);
        // The key is kept, and acts once the write has answered.
        ASSERT_TRUE(QTest::qWaitFor([] { return InputHold::keysKept() == 0; }, 20000));
        countWindowCommits(nullptr);
        other.close();
        EXPECT_TRUE(stamped());
        if (c.stampAside) {
            EXPECT_EQ(windowCommits, 0);
        }
        EXPECT_TRUE(aside);
        EXPECT_TRUE(signShown);
        EXPECT_FALSE(keyActed) << "the key acted during the write";
        EXPECT_FALSE(InputHold::holding());
        EXPECT_FALSE(main->listPage()->writingAside());
        EXPECT_EQ(writeSign(), nullptr);
        EXPECT_EQ(dialogs().filter(QStringLiteral("Error")), QStringList());

        // Input is taken again once the write has ended.
        ASSERT_TRUE(QTest::qWaitFor([&] { return settled(); }, 20000));
        KtListBox *list = main->listPage()->KtListItems;
        if (list->ListCount() > 1) {
            list->ListIndex(0);
            QTest::keyClick(list->CanvasList, Qt::Key_Down);
            EXPECT_EQ(list->ListIndex(), 1);
        }

        // The rows, the count and the tag list are those a full read gives.
        const QStringList shown = listRows();
        EXPECT_EQ(countShown(), main->db.scalar(QStringLiteral("SELECT COUNT(*) FROM Item")).toString());
        EXPECT_EQ(main->tags()->Var_Tags, TagStore::readTagList(main->db));
        main->listPage()->setListBackgroundFrom(1000000);
        reload();
        EXPECT_EQ(shown, listRows());
        main->listPage()->setListBackgroundFrom(1);
    }
    EXPECT_EQ(main->tags()->Var_Tags, QStringList({"2024", "Famille", "Maison", "Travaux"}));
    EXPECT_EQ(main->db.scalar(QStringLiteral("SELECT COUNT(*) FROM Item WHERE ToDel")).toInt(), 0);
    EXPECT_EQ(main->db.scalar(QStringLiteral("SELECT COUNT(*) FROM Item")).toInt(), 24 - 2 - 7);
}

TEST_F(MainCommandsAsideTest, AFailedWriteLeavesTheArchiveAsItWasAndIsTold)
{
    struct Case
    {
        const char *name;
        QList<int> selected;
        std::function<void()> run;
        QStringList answers;
    };
    const QList<Case> cases = {
        {"to the trash", {1, 4}, [&] { main->commands()->SubConfirmDel(); }, {"yes"}},
        {"delete for good", {18, 17}, [&] { main->commands()->SubConfirmDelFromTrash(); }, {"yes"}},
        {"a category", {4, 6}, [&] { main->commands()->SubUpdateCategory(QStringLiteral("Taxes")); }, {}},
        {"rename a tag", {}, [&] { main->tags()->SubDBTagRename(QStringLiteral("Travaux"), QStringLiteral("Travail")); }, {}},
    };
    const QList<qint64> ids = openLarge();
    // Every change of one document fails, on any connection.
    for (const char *event : {"UPDATE", "DELETE"})
        ASSERT_TRUE(main->db.exec(QStringLiteral("CREATE TRIGGER refuse_%1 BEFORE %1 ON Item WHEN OLD.ID IN (%2, %3) "
                                                 "BEGIN SELECT RAISE(ABORT, 'forced'); END")
                                      .arg(QLatin1String(event))
                                      .arg(ids[4])
                                      .arg(ids[18])));
    clearStamp();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(QTest::qWaitFor([&] { return settled(); }, 20000));
        selectAt(ids, c.selected);
        const QStringList before = contents(main->db);
        const QStringList tags = main->tags()->Var_Tags;
        KtMsgDialog::queueAnswers(c.answers);
        KtMsgDialog::clearShownDialogs();
        runToItsEnd(c.run);
        EXPECT_EQ(dialogs().filter(QStringLiteral("Error")),
                  QStringList{QStringLiteral("Error: ") + Languages::Cons_Error() + QStringLiteral(" / forced")});
        EXPECT_EQ(contents(main->db), before);
        EXPECT_FALSE(stamped());
        ASSERT_TRUE(QTest::qWaitFor([&] { return settled(); }, 20000));
        EXPECT_EQ(main->tags()->Var_Tags, tags);
    }
}

// On an older archive whose list indexes are being made, the build lets go
// of the lock for a command's write and takes it again only after the
// change stamp that follows the command on the same connection: the stamp
// is written there, and the window's connection commits nothing (its
// commit would wait for the build on the window's thread).
TEST_F(MainCommandsAsideTest, ACommandWhileTheListIndexesAreMadeWritesItsStampOnItsOwnConnection)
{
    const QList<qint64> ids = openLarge();
    ASSERT_TRUE(QTest::qWaitFor([&] { return settled(); }, 20000));
    ASSERT_TRUE(main->db.exec(QStringLiteral("DROP INDEX IF EXISTS idx_ItemSaveDate; DROP INDEX IF EXISTS idx_ItemItemDate")));
    clearStamp();
    // Each try of the build holds the lock until it is asked to let go or
    // the test lets it commit; it tries again almost at once after a write.
    std::atomic<bool> mayCommit{false};
    std::atomic<int> tries{0};
    ListIndexBuild::Options o;
    o.quiet = std::chrono::milliseconds(1);
    o.holding = [&](const std::function<bool()> &lettingGo) {
        ++tries;
        while (!mayCommit && !lettingGo())
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    };
    auto build = ListIndexBuild::start(main->db, o);
    ASSERT_TRUE(build);
    ASSERT_TRUE(QTest::qWaitFor([&] { return tries > 0; }, 20000));

    selectAt(ids, {1, 4, 7});
    KtMsgDialog::queueAnswers({QStringLiteral("yes")});
    KtMsgDialog::clearShownDialogs();
    int windowCommits = 0;
    countWindowCommits(&windowCommits);
    runToItsEnd([&] { main->commands()->SubConfirmDel(); });
    countWindowCommits(nullptr);
    EXPECT_EQ(dialogs().filter(QStringLiteral("Error")), QStringList());
    EXPECT_TRUE(stamped());
    EXPECT_EQ(windowCommits, 0);
    EXPECT_EQ(main->db.scalar(QStringLiteral("SELECT COUNT(*) FROM Item WHERE ToDel")).toInt(), 8 + 3);

    // The build goes on afterwards and makes the indexes.
    mayCommit = true;
    EXPECT_TRUE(build->wait());
    EXPECT_EQ(main->db.scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name IN "
                                             "('idx_ItemSaveDate', 'idx_ItemItemDate')")).toInt(), 2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return settled(); }, 20000));
    const QStringList shown = listRows();
    main->listPage()->setListBackgroundFrom(1000000);
    reload();
    EXPECT_EQ(shown, listRows());
}

// Writes run one at a time: one asked for while another runs aside starts
// once the running one has answered, and the window's state of a write
// running lasts until the last answer.
TEST_F(MainCommandsAsideTest, AWriteAskedForWhileAnotherRunsFollowsItsAnswer)
{
    openLarge();
    ASSERT_TRUE(QTest::qWaitFor([&] { return settled(); }, 20000));
    std::mutex mutex;
    QStringList steps;
    const auto note = [&](const QString &step) {
        std::lock_guard lock(mutex);
        steps << step;
    };
    ListPagePart *list = main->listPage();
    bool writingBetween = false;
    list->writeAside([&](Database &) { note(QStringLiteral("work 1")); },
                     [&](const WriteAside::Codes &) {
                         note(QStringLiteral("answer 1"));
                         writingBetween = list->writingAside();
                     });
    list->writeAside([&](Database &to) { note(to.isOpen() ? QStringLiteral("work 2") : QStringLiteral("closed")); },
                     [&](const WriteAside::Codes &) { note(QStringLiteral("answer 2")); });
    ASSERT_TRUE(writesEnded(list));
    EXPECT_EQ(steps, QStringList({"work 1", "answer 1", "work 2", "answer 2"}));
    EXPECT_FALSE(writingBetween) << "the answer of a write comes once it has ended";
    EXPECT_FALSE(list->writingAside());
    EXPECT_EQ(writeSign(), nullptr);
}

// The window asked to close while a command's write runs aside stays until
// the write and what follows it have ended, then closes: the command's
// change is stored and the archive shut whole.
TEST_F(MainCommandsAsideTest, AWindowClosedDuringAWriteClosesOnceTheWriteHasEnded)
{
    const QList<qint64> ids = openLarge();
    ASSERT_TRUE(QTest::qWaitFor([&] { return settled(); }, 20000));
    const QString path = main->db.path();
    selectAt(ids, {1, 4});
    KtMsgDialog::queueAnswers({QStringLiteral("yes")});
    KtMsgDialog::clearShownDialogs();
    // Another connection holds the write lock until the window was asked to close.
    Database other;
    ASSERT_TRUE(other.open(path));
    ASSERT_TRUE(other.exec(QStringLiteral("BEGIN IMMEDIATE")));
    bool closedAtOnce = true, openMeanwhile = false;
    QTimer::singleShot(0, main.get(), [&] {
        closedAtOnce = main->close();
        openMeanwhile = main->db.isOpen() && !main->Closed;
        other.exec(QStringLiteral("ROLLBACK"));
    });
    main->commands()->SubConfirmDel();
    ASSERT_TRUE(QTest::qWaitFor([&] { return main->Closed; }, 60000));
    other.close();
    EXPECT_FALSE(closedAtOnce);
    EXPECT_TRUE(openMeanwhile);
    EXPECT_FALSE(main->db.isOpen());
    EXPECT_EQ(dialogs().filter(QStringLiteral("Error")), QStringList());
    Database check;
    ASSERT_TRUE(check.open(path));
    EXPECT_EQ(check.scalar(QStringLiteral("SELECT COUNT(*) FROM Item WHERE ToDel")).toInt(), 8 + 2);
    EXPECT_EQ(check.scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
}

// Text typed into the search field while a command's write runs aside (the
// busy sign over the list) is kept whole: once the write has answered it
// reaches the field, each key once and in the order typed, and keys typed
// after the write come after it.
TEST_F(MainCommandsAsideTest, TextTypedDuringAWriteReachesTheFocusWholeAndInOrder)
{
    const QList<qint64> ids = openLarge();
    ASSERT_TRUE(QTest::qWaitFor([&] { return settled(); }, 20000));
    main->show();
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
    QLineEdit *search = main->listPage()->KtSearchField1->FieldSearch();
    search->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return search->hasFocus(); }, 20000));
    selectAt(ids, {0, 1, 2, 3, 4, 5});

    // The write waits for another connection's lock while the keys come.
    Database other;
    ASSERT_TRUE(other.open(main->db.path()));
    ASSERT_TRUE(other.exec(QStringLiteral("BEGIN IMMEDIATE")));
    QString duringWrite = QStringLiteral("unseen");
    bool aside = false;
    QTimer::singleShot(0, main.get(), [&] {
        aside = main->listPage()->writingAside();
        QTest::keyClicks(search, QStringLiteral("fact"));
        QTest::keyClick(search, Qt::Key_Backspace);
        QTest::keyClicks(search, QStringLiteral("ture"));
        duringWrite = search->text();
        other.exec(QStringLiteral("ROLLBACK"));
    });
    main->commands()->SubUpdateCategory(QStringLiteral("Taxes"));
    // Keys typed right after the write's answer, the kept ones still on
    // their way, follow them.
    const std::optional<QString> atAnswer = afterWrites<QString>(main->listPage(), [&] {
        QTest::keyClicks(search, QStringLiteral(" 7"));
        return search->text();
    });
    ASSERT_TRUE(atAnswer);
    ASSERT_TRUE(QTest::qWaitFor([] { return InputHold::keysKept() == 0; }, 20000));
    other.close();

    EXPECT_TRUE(aside);
    EXPECT_EQ(duringWrite, QString()) << "the keys acted during the write";
    EXPECT_EQ(*atAnswer, QString()) << "the keys acted before the write's answer";
    EXPECT_EQ(search->text(), QStringLiteral("facture 7"));
    EXPECT_EQ(main->db.scalar(QStringLiteral("SELECT COUNT(*) FROM Item WHERE Category='Taxes'")).toInt(), 6);
}
