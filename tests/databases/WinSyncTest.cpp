// The synchronisation window on pairs of temporary archives: what it shows
// in each state, the arrow and the buttons, the window while a mirror runs,
// pictures of every state, and the road in from the File menu.

#include "../controls/ControlsTestSupport.h"
#include "EventLoopProbe.h"
#include "RecordingStoreUi.h"
#include "SmallFileSystem.h"
#include "SyncTestUtil.h"
#include "TempHome.h"
#include "TestFiles.h"

#include "app/KtColor.h"
#include "app/KtMsgDialog.h"
#include "controls/KtButton.h"
#include "databases/DatabasesPart.h"
#include "databases/SyncStates.h"
#include "databases/WinSync.h"
#include "mainwindow/MainWindow.h"
#include "platform/AppFolders.h"
#include "store/ArchiveFiles.h"
#include "store/StoreText.h"
#include "store/StoreUi.h"
#include "texts/Languages.h"
#include "texts/MainMenu.h"
#include "texts/SharedTexts.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using namespace SyncTest;

namespace {

// The same value that emptyArchive writes by default. The tests add seconds to it to make one side
// later.
const qint64 kStamp = 3786912000;

// Documents 1..docs with pages spread over them, and the change stamp (none
// for no stamp).
void fill(Database &db, int docs, int pages, std::optional<qint64> stamp, const QString &name = QStringLiteral("Doc"))
{
    // One transaction for all rows, so that SQLite does not commit each insert on its own; one
    // test fills 900 rows per archive.
    ASSERT_TRUE(db.exec(QStringLiteral("BEGIN")));
    for (int id = 1; id <= docs; ++id)
        addItem(db, id, {{QStringLiteral("Name"), QStringLiteral("%1 %2").arg(name).arg(id)},
                         {QStringLiteral("ToDel"), false},
                         {QStringLiteral("ContractTyp"), 0}});
    // Pages go round the documents: with 10 documents, page 11 belongs to document 1 again. The
    // qMax keeps the remainder from dividing by zero when there are no documents.
    for (int p = 1; p <= pages; ++p)
        addScan(db, p, 1 + (p - 1) % qMax(docs, 1), 1, "preview", "image");
    ASSERT_TRUE(db.exec(QStringLiteral("COMMIT")));
    // An UPDATE changes nothing if the row is missing, so this relies on the DBLastChange row of a
    // freshly built archive. Without a stamp the row itself is removed, not emptied.
    if (stamp)
        ASSERT_TRUE(db.execute(QStringLiteral("UPDATE Config SET Value=? WHERE Name='DBLastChange'"), {QString::number(*stamp)}));
    else
        ASSERT_TRUE(db.exec(QStringLiteral("DELETE FROM Config WHERE Name='DBLastChange'")));
}

// Expected texts go through the same conversion as the window's labels, so that the comparison is
// made on what is shown.
QString display(const QString &text)
{
    return Languages::forDisplay(text);
}

// The controls' test palettes, with greyed text for what is disabled.
QPalette withDisabled(QPalette palette, const QColor &grey)
{
    // Only the Disabled group is changed; the active and inactive colours stay those of the given
    // palette.
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
        palette.setColor(QPalette::Disabled, role, grey);
    return palette;
}

} // namespace

// Holds a pair of archives and the window over them. The local archive stays open through one
// connection that the window borrows by pointer, while the other file is opened only for short
// steps, so that its bytes can be compared and its lock is free for the mirror.
class WinSyncTest : public TempHomeTest
{
protected:
    void SetUp() override
    {
        // The tests compare literal English captions, so the language must be set before a window
        // is built.
        Languages::setLanguage(QStringLiteral("EN"));
        KtMsgDialog::queueAnswers({});
        localPath = home.file(QStringLiteral("Local.vellumrydb"));
        ASSERT_TRUE(QDir(home.path()).mkpath(QStringLiteral("elsewhere")));
        otherPath = home.file(QStringLiteral("elsewhere/Other.vellumrydb"));
        freshPair();
    }
    void TearDown() override
    {
        // The window goes first because it points at the local connection. If the test already
        // closed it, the QPointer is null and the delete does nothing.
        delete window.data();
        local.close();
        KtMsgDialog::resetScript();
        Languages::setLanguage(QString());
    }

    // Both archives empty (again, for a test that goes through several pairs).
    void freshPair()
    {
        // The connection must let go of the file before it is removed and built anew; otherwise it
        // would go on working on the deleted one.
        local.close();
        QFile::remove(localPath);
        QFile::remove(otherPath);
        // A failing ASSERT leaves only this helper, not the calling test, which is why loops wrap
        // the call in ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(emptyArchive(localPath));
        ASSERT_TRUE(emptyArchive(otherPath));
        local = open(localPath);
    }

    // Needs a fresh pair: page rowids start at 1 in each archive, so filling a second time would
    // collide with the rows already there. The names start with Local or Other, which later shows
    // from which side a row came.
    void pair(int localDocs, int localPages, std::optional<qint64> localStamp, int otherDocs, int otherPages,
              std::optional<qint64> otherStamp)
    {
        fill(local, localDocs, localPages, localStamp, QStringLiteral("Local"));
        Database other = open(otherPath);
        fill(other, otherDocs, otherPages, otherStamp, QStringLiteral("Other"));
    }

    // The window as the main window opens it, shown without waiting.
    WinSync *openWindow()
    {
        // The archive, both hooks and the chosen path must be in place before SubUpdateInfos,
        // which reads the two sides and proposes a direction. The window has no parent; it ends by
        // its own closing, by a delete in the test or in TearDown.
        window = new WinSync;
        window->LocalDB = &local;
        window->ReadItemHook = [this]() { ++reloads; };
        window->LocalRewrittenHook = [this]() { ++rereads; };
        window->CheckDBFile = otherPath;
        window->SubUpdateInfos();
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
        return window;
    }

    // Clicks Synchronise and waits for the mirror it started to end.
    void synchronise(WinSync *w)
    {
        QTest::mouseClick(w->ButtonSync, Qt::LeftButton);
        // The wait keeps processing events, which the end of the run needs in order to reach the
        // window. A run that was refused at once is no longer running, so the wait returns
        // immediately.
        EXPECT_TRUE(QTest::qWaitFor([w] { return !w->isRunning(); }, 60000));
    }

    // True once the window has been destroyed. A closing window is only marked for deletion, so
    // the pending deletions are carried out here; after a true answer the test's plain pointer to
    // the window must not be used.
    bool closed()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return window.isNull();
    }

    qint64 count(const QString &path, const char *table)
    {
        // A connection of its own sees only what the mirror has committed.
        Database db = open(path);
        // A table name cannot be bound as a parameter, so it is put into the statement's text.
        return db.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(table))).toLongLong();
    }

    QString localPath, otherPath;
    Database local;
    // Becomes null by itself when the window is destroyed, which closed() and TearDown rely on.
    QPointer<WinSync> window;
    // The two counters run over the whole test; freshPair does not set them back.
    int reloads = 0;
    int rereads = 0;
};

TEST_F(WinSyncTest, DesignPlacesEveryControlInWindowCoordinates)
{
    WinSync *w = openWindow();
    EXPECT_EQ(w->size(), QSize(960, 470));
    // Equal minimum and maximum sizes mean that the window cannot be resized, so the fixed places
    // below hold.
    EXPECT_EQ(w->minimumSize(), w->maximumSize());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Synchronize"));
    const struct
    {
        const char *name;
        QRect rect;
    } places[] = {
        {"LabelInfo", {20, 355, 920, 65}},          {"GroupBox2", {490, 14, 450, 280}},
        {"LabelDBVersion", {179, 44, 190, 20}},     {"LabelTotalFilter11", {504, 124, 140, 20}},
        {"LabelTotalItems2", {649, 104, 280, 20}},  {"Label3", {649, 169, 5, 20}},
        {"LabelDBPath2", {656, 174, 273, 80}},      {"CanvasDate2", {590, 266, 250, 50}},
        {"ButtonSync", {800, 430, 140, 20}},        {"ButtonCancel", {708, 430, 80, 20}},
        {"CheckSyncDel", {20, 430, 676, 20}},       {"CanvasSync", {416, 220, 128, 128}},
        {"ProgressSync", {300, 395, 360, 20}},      {"LabelTitre", {20, 328, 384, 22}},
    };
    // Many controls are children of a group box, so each position is mapped to the window before
    // it is compared.
    for (const auto &p : places) {
        auto *c = w->findChild<QWidget *>(QString::fromLatin1(p.name));
        // A missing control must stop the test here, as the next line reads through the pointer.
        ASSERT_NE(c, nullptr) << p.name;
        EXPECT_EQ(QRect(c->mapTo(w, QPoint(0, 0)), c->size()), p.rect) << p.name;
    }
    // The arrow lies above both panels; the progress bar waits hidden.
    EXPECT_EQ(w->childAt(420, 230), w->CanvasSync);
    // The canvas covers x 416 to 543 and y 220 to 347, so the two points lie near opposite corners
    // of it.
    EXPECT_EQ(w->childAt(540, 340), w->CanvasSync);
    EXPECT_TRUE(w->ProgressSync->isHidden());
    EXPECT_TRUE(w->ButtonSync->isDefault());
    EXPECT_EQ(w->LabelDBVersion1->text(), QStringLiteral("Version"));
    EXPECT_EQ(w->LabelTitre->text(), QStringLiteral("Data synchronization:"));
}

TEST_F(WinSyncTest, EachProposalShowsItsLook)
{
    // The selected side has 10 documents and 20 pages in each row. With 8 local documents the
    // ratio is 80 percent, under the limit of 90, so equal stamps do not help and the state is 5.
    // Synchronise is then disabled until a direction is chosen, and the deletion box can be used
    // but starts unticked.
    const struct
    {
        const char *what;
        int localDocs;
        std::optional<qint64> localStamp, otherStamp;
        int state;
        bool ok, syncEnabled, cancelShown, deleteEnabled, deleteTicked;
    } cases[] = {
        {"same stamp and counts", 10, kStamp, kStamp, 0, true, true, false, false, true},
        {"local changed later", 10, kStamp + 1, kStamp, 1, false, true, true, true, true},
        {"selected changed later", 10, kStamp, kStamp + 60, 2, false, true, true, true, true},
        {"no stamps", 10, std::nullopt, std::nullopt, 1, false, true, true, true, true},
        {"very different", 8, kStamp, kStamp, 5, false, false, true, true, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // A pair that could not be rebuilt ends the test, since the rows of the previous case
        // would falsify the next.
        ASSERT_NO_FATAL_FAILURE(freshPair());
        pair(c.localDocs, 20, c.localStamp, 10, 20, c.otherStamp);
        WinSync *w = openWindow();
        EXPECT_EQ(w->SyncDir, c.state);
        EXPECT_EQ(w->LabelInfo->text(), display(WinSync::syncInfo(c.state)));
        EXPECT_EQ(w->ButtonSync->text(), c.ok ? QStringLiteral("OK") : QStringLiteral("Synchronize"));
        EXPECT_EQ(w->ButtonSync->isEnabled(), c.syncEnabled);
        // Asks for the button's own hidden flag, which does not depend on whether the window
        // around it is visible.
        EXPECT_EQ(!w->ButtonCancel->isHidden(), c.cancelShown);
        EXPECT_EQ(w->CheckSyncDel->isEnabled(), c.deleteEnabled);
        EXPECT_EQ(w->CheckSyncDel->isChecked(), c.deleteTicked);
        EXPECT_EQ(w->LabelTotalItems->text(), QStringLiteral(": %1").arg(c.localDocs));
        EXPECT_EQ(w->LabelTotalDoc2->text(), QStringLiteral(": 20"));
        EXPECT_EQ(w->LastChange1, c.localStamp);
        // The window must be gone before the next round closes and replaces the local archive it
        // points at.
        delete w;
    }
}

TEST_F(WinSyncTest, PanelsShowBothFiles)
{
    pair(12, 30, kStamp, 12, 30, kStamp);
    WinSync *w = openWindow();
    EXPECT_EQ(w->LabelDBVersion->text(), QStringLiteral(": 5.4.0"));
    EXPECT_EQ(w->LabelDBName->text(), QStringLiteral(": Local.vellumrydb"));
    EXPECT_EQ(w->LabelDBName2->text(), QStringLiteral(": Other.vellumrydb"));
    // The expected size is formatted by the window's own function, so this checks that the right
    // file was measured, not the format.
    EXPECT_EQ(w->LabelDBSize2->text(), QStringLiteral(": ") + WinSync::SubFileSize(QFileInfo(otherPath).size()));
    EXPECT_EQ(w->LabelTotalItems2->text(), QStringLiteral(": 12"));
    EXPECT_EQ(w->LabelTotalDoc->text(), QStringLiteral(": 30"));
    EXPECT_EQ(w->LabelDBPath->text(), QDir::toNativeSeparators(home.path()));
    EXPECT_EQ(w->LabelDBPath2->text(), QDir::toNativeSeparators(home.file(QStringLiteral("elsewhere"))));
    EXPECT_EQ(w->LastChange2, std::optional<qint64>(kStamp));

    // A chosen file that has gone cannot be connected: its panel empties,
    // and the counts read as none.
    w->CheckDBFile = home.file(QStringLiteral("gone.vellumrydb"));
    // Only this call reads the changed path; setting CheckDBFile alone leaves the panel as it was.
    w->SubUpdateInfos();
    for (QLabel *l : {w->LabelDBVersion2, w->LabelDBName2, w->LabelDBSize2, w->LabelTotalItems2, w->LabelTotalDoc2})
        EXPECT_EQ(l->text(), QStringLiteral(": ")) << l->objectName().toStdString();
    EXPECT_EQ(w->LabelDBPath2->text(), QStringLiteral("-"));
    // Twelve documents against none are not alike, so the earlier UpToDate gives way to the
    // question.
    EXPECT_EQ(w->SyncDir, SyncStates::AskDirection);
}

TEST_F(WinSyncTest, ArrowChoosesTheDirection)
{
    // 8 of 10 documents is 80 percent, so the window opens without a direction.
    pair(8, 20, kStamp, 10, 20, kStamp);
    WinSync *w = openWindow();
    ASSERT_EQ(w->SyncDir, SyncStates::AskDirection);
    const QPoint middle(64, 64);
    // The first click leaves the question for LocalToSelected, and each further one swaps the two
    // directions. The deletion box stays unticked throughout: choosing a direction by hand does
    // not bring the tick back.
    for (int expected : {1, 2, 1}) {
        QTest::mouseClick(w->CanvasSync, Qt::LeftButton, {}, middle);
        EXPECT_EQ(w->SyncDir, expected);
        EXPECT_EQ(w->LabelInfo->text(), display(WinSync::syncInfo(expected)));
        EXPECT_TRUE(w->ButtonSync->isEnabled());
        EXPECT_FALSE(w->CheckSyncDel->isChecked());
    }
    // A release outside the arrow is no click.
    QTest::mousePress(w->CanvasSync, Qt::LeftButton, {}, middle);
    EXPECT_TRUE(w->CanvasSync->Pressed());
    // Built by hand so that the move carries the held left button. At x 200 it is outside the
    // canvas, which is 128 wide.
    QMouseEvent move(QEvent::MouseMove, QPointF(200, 64), w->CanvasSync->mapToGlobal(QPointF(200, 64)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w->CanvasSync, &move);
    QTest::mouseRelease(w->CanvasSync, Qt::LeftButton, {}, QPoint(200, 64));
    // Still the direction left by the last turn of the loop; a counted click would have made it 2.
    EXPECT_EQ(w->SyncDir, 1);

    // The pressed look fills the arrow's face, and only while pressed.
    auto faceAt = [&](bool pressed) {
        // Sets the look directly, without a mouse event, so the direction is not touched while the
        // pixel is read.
        w->CanvasSync->setPressed(pressed);
        return w->CanvasSync->grab().toImage().pixelColor(64, 6);
    };
    EXPECT_EQ(faceAt(true).rgb(), KtColor::KtcontrolColor().rgb());
    EXPECT_NE(faceAt(false).rgb(), KtColor::KtcontrolColor().rgb());

    // Forced to a state that has no direction to turn. The marker text shows that the click does
    // not even rewrite the label.
    w->SyncDir = SyncStates::UpToDate;
    w->LabelInfo->setText(QStringLiteral("unchanged"));
    QTest::mouseClick(w->CanvasSync, Qt::LeftButton, {}, middle);
    EXPECT_EQ(w->SyncDir, 0);
    EXPECT_EQ(w->LabelInfo->text(), QStringLiteral("unchanged"));
}

// Synchronise mirrors, shows success with the new counts and reloads the
// list; OK then closes and reloads once more.
TEST_F(WinSyncTest, SynchroniseThenOK)
{
    pair(10, 20, kStamp + 1, 10, 20, kStamp);
    // Now 11 documents stand against 10. That is 90.9 percent, cut to 90, so the counts still pass
    // as alike and the later local stamp decides.
    addItem(local, 11, {{QStringLiteral("Name"), "Only here"}, {QStringLiteral("ToDel"), false}});
    WinSync *w = openWindow();
    ASSERT_EQ(w->SyncDir, SyncStates::LocalToSelected);
    synchronise(w);
    EXPECT_EQ(w->SyncDir, SyncStates::Done);
    EXPECT_EQ(w->LabelInfo->text(), display(WinSync::Cons_SyncInfo3()));
    EXPECT_EQ(w->LabelTotalItems2->text(), QStringLiteral(": 11"));
    // The destination takes over the stamp of the source, so both files would next compare as
    // equal.
    EXPECT_EQ(w->LastChange2, std::optional<qint64>(kStamp + 1));
    EXPECT_EQ(w->ButtonSync->text(), QStringLiteral("OK"));
    EXPECT_TRUE(w->ButtonCancel->isHidden());
    EXPECT_TRUE(w->ProgressSync->isHidden());
    EXPECT_EQ(reloads, 1);
    // The open archive was only read from, so its books and counts need no second reading.
    EXPECT_EQ(rereads, 0);
    EXPECT_EQ(count(otherPath, "Item"), 11);

    // The same button now closes the window, because the state has become Done.
    QTest::mouseClick(w->ButtonSync, Qt::LeftButton);
    EXPECT_TRUE(closed());
    EXPECT_EQ(reloads, 2);
}

// Mirroring into the open archive also has its books and counts read again.
TEST_F(WinSyncTest, MirrorIntoTheOpenArchiveRereadsIt)
{
    // The selected file is 5 seconds later, which turns the proposal towards the open archive.
    pair(10, 20, kStamp, 10, 20, kStamp + 5);
    {
        Database other = open(otherPath);
        // A sixth book beside the five the archives are built with, so its arrival can only come
        // from the mirror.
        ASSERT_TRUE(other.exec(QStringLiteral("INSERT INTO Book (ID, Name, Typ, Option, Total) VALUES (6, 'Travel', 'TR', 0, 0)")));
    }
    WinSync *w = openWindow();
    ASSERT_EQ(w->SyncDir, SyncStates::SelectedToLocal);
    synchronise(w);
    EXPECT_EQ(w->SyncDir, SyncStates::Done);
    EXPECT_EQ(rereads, 1);
    // Read through the connection that was open all along: the rewritten rows must be visible
    // there without opening the archive again.
    EXPECT_EQ(local.scalar(QStringLiteral("SELECT Name FROM Item WHERE ID=3")).toString(), QStringLiteral("Other 3"));
    EXPECT_EQ(local.scalar(QStringLiteral("SELECT Name FROM Book WHERE ID=6")).toString(), QStringLiteral("Travel"));
}

TEST_F(WinSyncTest, FailedMirrorShowsTheErrorInRedAndOKCloses)
{
    pair(10, 20, kStamp + 1, 10, 20, kStamp);
    // A document the destination lacks, so the mirror has to insert it and meets the trigger
    // below. 10 of 11 still counts as alike.
    addItem(local, 11);
    {
        Database other = open(otherPath);
        // RAISE(ABORT) makes the statement fail with the given text, which the window must then
        // show word for word.
        ASSERT_TRUE(other.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON Item BEGIN "
                                              "SELECT RAISE(ABORT, 'disk says no'); END")));
    }
    // Taken after the trigger is in place and its connection has gone out of scope, so that only
    // the mirror could change the bytes.
    const QByteArray before = readFile(otherPath);
    WinSync *w = openWindow();
    synchronise(w);
    EXPECT_EQ(w->SyncDir, SyncStates::Failed);
    EXPECT_EQ(w->SyncLastError, QStringLiteral("disk says no"));
    EXPECT_EQ(w->LabelInfo->text(), display(WinSync::Cons_SyncInfo4()) + QStringLiteral("\n\n<< disk says no >>"));
    EXPECT_TRUE(w->LabelInfo->alignment() & Qt::AlignHCenter);
    EXPECT_TRUE(w->LabelInfo->font().bold());
    EXPECT_EQ(w->LabelInfo->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    EXPECT_EQ(w->ButtonSync->text(), QStringLiteral("OK"));
    EXPECT_FALSE(w->CheckSyncDel->isEnabled());
    // Drops the window's own connection to the file before the bytes are compared.
    w->CheckDB.reset();
    EXPECT_EQ(readFile(otherPath), before);

    QTest::mouseClick(w->ButtonSync, Qt::LeftButton);
    // Read before closed(), which destroys the window.
    EXPECT_EQ(w->SyncDir, SyncStates::UpToDate);
    EXPECT_TRUE(closed());
    // One reload after the run and one on OK: a failed mirror reloads the list just as a
    // successful one does.
    EXPECT_EQ(reloads, 2);
}

// Without an open archive the local side is absent: either direction fails
// as not connected, in the error look, and the chosen file stays as it was.
TEST_F(WinSyncTest, WithoutAnOpenArchiveSynchroniseFailsAndTouchesNothing)
{
    pair(10, 20, kStamp + 1, 10, 20, kStamp);
    const QByteArray before = readFile(otherPath);
    // Both directions use the same pair without a rebuild, since neither run may change the chosen
    // file.
    for (int direction : {int(SyncStates::LocalToSelected), int(SyncStates::SelectedToLocal)}) {
        SCOPED_TRACE(direction);
        WinSync *w = openWindow();
        // The window was opened with the archive; taking it away needs a new SubUpdateInfos for
        // the panel and the proposal to follow.
        w->LocalDB = nullptr;
        w->SubUpdateInfos();
        EXPECT_EQ(w->LabelDBPath->text(), QStringLiteral("-"));
        // With the local side absent the window asks for a direction, so one click reaches
        // LocalToSelected and two reach SelectedToLocal.
        while (w->SyncDir != direction)
            QTest::mouseClick(w->CanvasSync, Qt::LeftButton, {}, QPoint(64, 64));
        // No waiting here: the refusal must be in place as soon as the click returns.
        QTest::mouseClick(w->ButtonSync, Qt::LeftButton);
        EXPECT_EQ(w->SyncDir, SyncStates::Failed);
        EXPECT_EQ(w->SyncLastError, QStringLiteral("unable to open database file"));
        EXPECT_EQ(w->LabelInfo->text(),
                  display(WinSync::Cons_SyncInfo4()) + QStringLiteral("\n\n<< unable to open database file >>"));
        EXPECT_EQ(rereads, 0);
        QTest::mouseClick(w->ButtonSync, Qt::LeftButton);
        EXPECT_TRUE(closed());
        EXPECT_EQ(readFile(otherPath), before);
    }
}

TEST_F(WinSyncTest, CancelClosesWithoutTouchingAnything)
{
    pair(10, 20, kStamp + 1, 10, 20, kStamp);
    // Closed so that the file is complete on disk before its bytes are taken, then opened again
    // for the window.
    local.close();
    const QByteArray localBytes = readFile(localPath), otherBytes = readFile(otherPath);
    local = open(localPath);
    WinSync *w = openWindow();
    QTest::mouseClick(w->ButtonCancel, Qt::LeftButton);
    EXPECT_TRUE(closed());
    // Cancelling does not reload the list, unlike OK.
    EXPECT_EQ(reloads, 0);
    local.close();
    EXPECT_EQ(readFile(localPath), localBytes);
    EXPECT_EQ(readFile(otherPath), otherBytes);
}

// While the mirror runs what could start, change or end the run is
// disabled, closing is refused, and the deletion choice stays the one it
// started with.
TEST_F(WinSyncTest, RunningMirrorLocksTheWindow)
{
    // Enough rows for the run to last over several passes of the event loop, so that the timer can
    // act while it is under way.
    pair(300, 600, kStamp + 1, 300, 600, kStamp);
    {
        Database other = open(otherPath);
        addItem(other, 5000);   // only the destination has it
    }
    WinSync *w = openWindow();
    ASSERT_EQ(w->SyncDir, SyncStates::LocalToSelected);
    ASSERT_TRUE(w->CheckSyncDel->isChecked());
    int seen = 0;
    bool everEnabled = false, progressShown = true;
    QTimer poke;
    // An interval of zero fires on every pass of the event loop.
    poke.setInterval(0);
    QObject::connect(&poke, &QTimer::timeout, [&]() {
        // Outside the run these calls would really close the window or start a mirror.
        if (!w->isRunning())
            return;
        ++seen;
        // Collected over all passes, so that a control enabled for a single moment is still
        // noticed.
        for (QWidget *c : std::initializer_list<QWidget *>{w->ButtonSync, w->ButtonCancel, w->CanvasSync, w->CheckSyncDel})
            everEnabled = everEnabled || c->isEnabled();
        // The bar's range is twice the 900 rows of the source, 300 documents and 600 pages; the
        // destination's extra document is not counted.
        progressShown = progressShown && w->ProgressSync->isVisible() && w->ProgressSync->maximum() == 2 * 900;
        // Works from code even though the box is disabled. The mirror must go on with the choice
        // it started with.
        w->CheckSyncDel->setChecked(false);
        w->close();
        w->reject();
        w->ButtonCancel_Action();
        w->CanvasSync_Action();
        // These direct calls pass by the disabled buttons, so each action has to refuse by itself
        // while a mirror runs.
        w->ButtonSync_Action();
    });
    poke.start();
    synchronise(w);
    poke.stop();

    // Without this the checks below would also pass if the timer had never met a running mirror.
    EXPECT_GT(seen, 0);
    EXPECT_FALSE(everEnabled);
    EXPECT_TRUE(progressShown);
    ASSERT_FALSE(closed());
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->SyncDir, SyncStates::Done);
    // A single reload shows that the repeated calls did not start a second run.
    EXPECT_EQ(reloads, 1);
    Database other = open(otherPath);
    // Document 5000 is gone although the box was unticked during the run.
    EXPECT_EQ(other.scalar(QStringLiteral("SELECT count(*) FROM Item WHERE ID=5000")).toInt(), 0);
}

// The mirror runs behind the window: Synchronise returns at once, the
// window's events go on while the mirror waits for the destination, held
// by another connection, and the mirror completes once that lets go.
TEST_F(WinSyncTest, AMirrorRunsBehindAWindowThatGoesOnAnswering)
{
    pair(10, 20, kStamp + 1, 10, 20, kStamp);
    addItem(local, 11, {{QStringLiteral("Name"), "Only here"}, {QStringLiteral("ToDel"), false}});
    WinSync *w = openWindow();
    ASSERT_EQ(w->SyncDir, SyncStates::LocalToSelected);
    Database holder = open(otherPath);
    // Takes SQLite's write lock at once, so the mirror cannot write to the destination until the
    // rollback.
    ASSERT_TRUE(holder.exec(QStringLiteral("BEGIN IMMEDIATE")));
    QSignalSpy ended(w, &WinSync::runEnded);

    // Made before the click, so the time the click itself takes is measured as well.
    EventLoopProbe probe;
    QTest::mouseClick(w->ButtonSync, Qt::LeftButton);
    EXPECT_TRUE(w->isRunning());
    QElapsedTimer held;
    held.start();
    // Waits by processing events, not by sleeping, so that the window gets its turn while the
    // destination is held.
    EXPECT_TRUE(QTest::qWaitFor([&] { return held.elapsed() > 300; }, 30000));
    EXPECT_TRUE(w->isRunning());
    ASSERT_TRUE(holder.exec(QStringLiteral("ROLLBACK")));
    EXPECT_TRUE(QTest::qWaitFor([w] { return !w->isRunning(); }, 60000));
    EXPECT_LT(probe.longestMs(), EventLoopProbe::NeverWaitedMs);
    // The end must be announced exactly once, though the run had to wait.
    EXPECT_EQ(ended.count(), 1);
    EXPECT_FALSE(WinSync::running());
    EXPECT_EQ(w->SyncDir, SyncStates::Done) << qPrintable(w->SyncLastError);
    EXPECT_EQ(reloads, 1);
    holder.close();
    // All 11 documents arrived: the wait only delayed the mirror.
    EXPECT_EQ(count(otherPath, "Item"), 11);
}

// Pictures of the window in each state, light and dark, to be looked at:
// build/…/sync/<state>-light.png and -dark.png.
TEST_F(WinSyncTest, PicturesOfEveryState)
{
    const QString dir = QStringLiteral(VELLUMRY_BINARY_DIR "/sync");
    ASSERT_TRUE(QDir().mkpath(dir));
    for (const bool dark : {false, true}) {
        // The palette applies for one turn of the outer loop and must be set before the windows
        // are built and drawn.
        const ControlsTest::ScopedPalette palette(dark ? withDisabled(ControlsTest::darkPalette(), QColor(110, 110, 110))
                                                       : withDisabled(ControlsTest::lightPalette(), QColor(160, 160, 160)));
        for (int state : {1, 2, 3, 4, 5}) {
            SCOPED_TRACE(state);
            ASSERT_NO_FATAL_FAILURE(freshPair());
            // State 2 is the one that needs a later selected file. For state 5 the stamps do not
            // matter, as 7 of 12 documents is 58 percent.
            const bool later = state != 2;
            pair(state == 5 ? 7 : 12, 30, later ? kStamp + 3600 : kStamp, 12, 30, later ? kStamp : kStamp + 7200);
            if (state == 4) {
                Database other = open(otherPath);
                // Documents present on both sides are brought over by an update, so this trigger,
                // unlike one on inserts, stops the run and gives state 4.
                ASSERT_TRUE(other.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON Item BEGIN "
                                                      "SELECT RAISE(ABORT, 'attempt to write a readonly database'); END")));
                ASSERT_TRUE(local.exec(QStringLiteral("UPDATE Item SET Name='Changed' WHERE ID=2")));
            }
            WinSync *w = openWindow();
            // States 1, 2 and 5 are proposals and show on opening; 3 and 4 exist only after a run.
            if (state == 3 || state == 4)
                synchronise(w);
            // Checked before the picture is saved, so that no file carries the number of another
            // state.
            ASSERT_EQ(w->SyncDir, state);
            const QImage shot = w->grab().toImage();
            EXPECT_TRUE(shot.save(QStringLiteral("%1/%2-%3.png").arg(dir).arg(state).arg(dark ? "dark" : "light")));
            delete w;
        }
    }
}

// ---------------------------------------------------------------- the road in

class MainSyncTest : public WinSyncTest
{
protected:
    void SetUp() override
    {
        // The base must come first, as it makes the home folder and the archive that is moved
        // below.
        WinSyncTest::SetUp();
        ASSERT_TRUE(AppFolders::ensure());
        main = MainWindow::make();
        main->databases()->setStoreUi(std::make_shared<RecordingStoreUi>());
        const QString inStore = QDir(main->databases()->storeFolder()).filePath(QStringLiteral("Local.vellumrydb"));
        // The file is moved into the store under the main window's care, so the fixture's own
        // connection has to be closed first. From here on the open archive is main->db, not local.
        local.close();
        ASSERT_TRUE(QFile::rename(localPath, inStore));
        localPath = inStore;
        // Opened by its name without folder or extension, as a file of the store.
        main->databases()->SubDBOpen(QStringLiteral("Local"));
        ASSERT_TRUE(main->db.isOpen());
    }
    void TearDown() override
    {
        // The main window goes before the base takes down the language and the dialog script.
        main.reset();
        WinSyncTest::TearDown();
    }
    std::unique_ptr<MainWindow> main;
};

TEST_F(MainSyncTest, FileThatIsNoArchiveIsRefusedUntouched)
{
    const QString plain = home.file(QStringLiteral("elsewhere/Notes.vellumrydb"));
    {
        Database db;
        // A sound SQLite file without the archive's tables: it opens, and must be refused for what
        // it contains.
        ASSERT_TRUE(db.open(plain, Database::Mode::ReadWriteCreate));
        ASSERT_TRUE(db.exec(QStringLiteral("CREATE TABLE Notes (Text VarChar)")));
    }
    // The upper-case extension passes the check by name, so only the content can turn this file
    // away.
    const QString text = home.file(QStringLiteral("elsewhere/Text.VELLUMRYDB"));
    {
        QFile f(text);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a database at all");
    }
    for (const QString &file : {plain, text}) {
        const QByteArray bytes = readFile(file);
        KtMsgDialog::clearShownDialogs();
        // Stands in for the file dialog, which would otherwise wait for a user.
        main->databases()->chooseSyncFile = [&](const QString &) { return file; };
        main->databases()->SubDBSync();
        const QList<KtMsgDialog::Shown> shown = KtMsgDialog::shownDialogs();
        ASSERT_EQ(shown.size(), 1) << file.toStdString();
        EXPECT_EQ(shown[0].form, QStringLiteral("Error"));
        EXPECT_EQ(shown[0].message, Languages::Cons_Sync());
        EXPECT_EQ(shown[0].explanation, Languages::Cons_RestoreError1());
        EXPECT_EQ(readFile(file), bytes);
        EXPECT_FALSE(WinSync::exists());
        // A refused file must not leave its folder behind as the start of the next choice.
        EXPECT_TRUE(main->state.DBSyncPath.isEmpty());
    }
    // Cancelled, or a file the dialog should not have offered: nothing at all.
    for (const QString &file : {QString(), home.file(QStringLiteral("elsewhere"))}) {
        // Cleared in each round, because the dialogs shown for the refused files above would still
        // be listed.
        KtMsgDialog::clearShownDialogs();
        main->databases()->chooseSyncFile = [&](const QString &) { return file; };
        main->databases()->SubDBSync();
        EXPECT_TRUE(KtMsgDialog::shownDialogs().isEmpty());
        EXPECT_TRUE(main->state.DBSyncPath.isEmpty());
    }
}

// From the File menu: choose the file, see both sides, synchronise, OK; the
// list reloads and the next choice starts in the same folder.
TEST_F(MainSyncTest, MenuEntryMirrorsAndRemembersTheFolder)
{
    fill(main->db, 10, 20, kStamp);
    // Sets the stamp to the present, which decides the direction: 9 documents against 10 is
    // exactly 90 percent, so the counts are alike.
    main->databases()->SubDBChanged();   // changed now: later than the other file
    {
        Database other = open(otherPath);
        fill(other, 9, 20, kStamp);
    }
    QSignalSpy reload(main.get(), &MainWindow::documentsReloadRequested);
    QStringList startedIn;
    main->databases()->chooseSyncFile = [&](const QString &folder) {
        startedIn << folder;
        return otherPath;
    };
    QString leftName, rightName;
    int proposed = -1;
    // Queued before the menu entry is triggered, because the window runs its own event loop and
    // the code after the trigger only continues once it is closed. This is what presses its
    // buttons.
    QTimer::singleShot(0, [&]() {
        WinSync *w = nullptr;
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (auto *found = qobject_cast<WinSync *>(top); found && found->isVisible())
                w = found;
        }
        // Leaves only this lambda; the proposal then keeps its -1 and the checks below fail too.
        ASSERT_NE(w, nullptr);
        leftName = w->LabelDBName->text();
        rightName = w->LabelDBName2->text();
        proposed = w->SyncDir;
        w->ButtonSync->click();   // synchronise
        EXPECT_TRUE(QTest::qWaitFor([w] { return !w->isRunning(); }, 60000));
        w->ButtonSync->click();   // OK
    });
    // Returns after the second click has closed the window.
    ASSERT_TRUE(MainMenu::instance()->trigger(QStringLiteral("FichierSync"), main.get()));
    EXPECT_EQ(leftName, QStringLiteral(": Local.vellumrydb"));
    EXPECT_EQ(rightName, QStringLiteral(": Other.vellumrydb"));
    EXPECT_EQ(proposed, SyncStates::LocalToSelected);
    // One reload when the mirror ended and one on OK.
    EXPECT_EQ(reload.count(), 2);
    EXPECT_EQ(count(otherPath, "Item"), 10);
    EXPECT_EQ(main->state.DBSyncPath, QDir::toNativeSeparators(home.file(QStringLiteral("elsewhere"))));

    main->databases()->chooseSyncFile = [&](const QString &folder) {
        startedIn << folder;
        // An empty answer cancels the second choice, so only the folder it started in is recorded.
        return QString();
    };
    main->databases()->SubDBSync();
    // The first choice had no remembered folder and got an empty one; the second got the folder of
    // the mirrored file.
    EXPECT_EQ(startedIn, QStringList({QString(), main->state.DBSyncPath}));
}

// A mirror onto a full disk (a small file system of the test's own) tells
// the cause, the destination's path and that nothing was lost, never
// SQLite's bare words; the destination stays as it was.
TEST_F(WinSyncTest, AMirrorOntoAFullDiskTellsItsCausePathAndThatNothingWasLost)
{
    const QString folder = home.file(QStringLiteral("small"));
    SmallFileSystem disk(folder, "2m");
    if (!disk.mounted())
        GTEST_SKIP() << "no file system of the test's own can be mounted here";
    // Only the destination moves to the small disk; the local archive keeps its room.
    otherPath = QDir(folder).filePath(QStringLiteral("Other.vellumrydb"));
    ASSERT_TRUE(emptyArchive(otherPath));
    // 11 of 12 documents is 91 percent, so the later local stamp decides, and document 12 still
    // has to be written.
    pair(12, 30, kStamp + 1, 11, 30, kStamp);
    // Filled only after the archive is complete, so that the lack of space meets the mirror and
    // not the preparation.
    ASSERT_TRUE(SmallFileSystem::fill(QDir(folder).filePath(QStringLiteral("filler"))));
    const QByteArray before = readFile(otherPath);
    WinSync *w = openWindow();
    ASSERT_EQ(w->SyncDir, SyncStates::LocalToSelected);
    synchronise(w);
    EXPECT_EQ(w->SyncDir, SyncStates::Failed);
    // Put together from the same text functions the program uses: the cause, the path, the next
    // step, and the assurance that the database is unchanged.
    const QString told = StoreText::causeText(StoreText::Cause::DiskFull) + QLatin1Char(' ') + otherPath
                         + QLatin1Char(' ') + StoreText::nextStep(StoreText::Cause::DiskFull) + QLatin1Char(' ')
                         + StoreText::writeFailureExplanation(QString(), 0, QString(), 0, StoreText::Unchanged::Database);
    EXPECT_EQ(w->SyncLastError, told);
    EXPECT_EQ(w->LabelInfo->text(), display(SyncStates::errorText(WinSync::Cons_SyncInfo4(), told)));
    w->CheckDB.reset();
    // Compared inside EXPECT_TRUE, so that a difference does not print two whole files.
    EXPECT_TRUE(readFile(otherPath) == before);
    // SQLite keeps this file beside the database while a change can still be rolled back; its
    // absence shows that the rollback was finished.
    EXPECT_FALSE(QFile::exists(otherPath + QStringLiteral("-journal")));
}
