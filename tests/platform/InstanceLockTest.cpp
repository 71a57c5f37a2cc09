// One running program per data folder: the lock file, its hand-over to the
// running holder, and locks left behind.

#include "platform/InstanceLock.h"

#include "TempHome.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>

#include <optional>

using InstanceLockTest = TempHomeTest;

namespace {

// A hand-over that answers only from its n-th attempt on (never for 0).
struct HandOver
{
    explicit HandOver(int answerFrom = 0) : answerFrom(answerFrom) {}
    int answerFrom;
    int calls = 0;
    QStringList received;

    // The function captures this object, which must outlive it. A temporary as in HandOver().fn()
    // lives until the end of the full expression, long enough for the claim() it is passed to.
    std::function<bool(const QStringList &)> fn()
    {
        return [this](const QStringList &documents) {
            ++calls;
            received = documents;
            return answerFrom > 0 && calls >= answerFrom;
        };
    }
};

void writeFile(const QString &path, const QByteArray &content, std::optional<QDateTime> modified = {})
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
    if (modified) {
        ASSERT_TRUE(file.setFileTime(*modified, QFileDevice::FileModificationTime));
    }
}

// The lock file a program with the given process id and name would leave, in
// the form the lock itself writes.
QByteArray lockContentOf(const QString &path, qint64 pid, const QByteArray &program)
{
    // Lets a real QLockFile write the file, reads it while the lock is held, then swaps the first
    // two lines for the given id and name. An empty result means failure. The path must be free
    // when this is called, and is free again afterwards.
    QByteArray content;
    {
        // The block ends the lock, which removes its file, but only after the content has been
        // read.
        QLockFile own(path);
        if (!own.tryLock(0))
            return {};
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            content = file.readAll();
    }
    QList<QByteArray> lines = content.split('\n');
    if (lines.size() < 3)
        return {};
    // The lines from the third on, the host name among them, stay as Qt wrote them, so the lock
    // still looks like one from this machine.
    lines[0] = QByteArray::number(pid);
    lines[1] = program;
    return lines.join('\n');
}

} // namespace

TEST_F(InstanceLockTest, OneHolderAndLaterStartsHandOverToIt)
{
    const QString path = home.file(QStringLiteral("Vellumry.lock"));
    InstanceLock first(path);
    HandOver unused;
    // A free lock is taken at once, even with no time to wait, and nothing is handed over.
    EXPECT_EQ(first.claim({}, unused.fn(), 0), InstanceLock::Outcome::Holder);
    EXPECT_TRUE(first.isHeld());
    EXPECT_EQ(unused.calls, 0);

    // The holder is still starting: the later start tries again until it
    // answers.
    InstanceLock second(path);
    // Refuses calls 1 and 2 and accepts call 3, so claim() must keep trying within its time.
    HandOver answering(3);
    const QStringList documents{QStringLiteral("/tmp/a.pdf"), QStringLiteral("/tmp/b c.jpg")};
    EXPECT_EQ(second.claim(documents, answering.fn(), 10000), InstanceLock::Outcome::HandedOver);
    EXPECT_EQ(answering.calls, 3);
    EXPECT_EQ(answering.received, documents);
    EXPECT_FALSE(second.isHeld());

    // A holder that never answers: the later start gives up, and runs not.
    HandOver silent;
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(second.claim(documents, silent.fn(), 300), InstanceLock::Outcome::NoAnswer);
    // The whole waiting time is used up before giving up, with more than one attempt in it.
    EXPECT_GE(clock.elapsed(), 300);
    EXPECT_GE(silent.calls, 2);
    EXPECT_FALSE(second.isHeld());
}

TEST_F(InstanceLockTest, TheLockIsFreeOnceItsHolderEnds)
{
    const QString path = home.file(QStringLiteral("Vellumry.lock"));
    {
        InstanceLock first(path);
        ASSERT_EQ(first.claim({}, HandOver().fn(), 0), InstanceLock::Outcome::Holder);
    }
    // The end of the holder removes the lock file as well as releasing it.
    EXPECT_FALSE(QFile::exists(path));
    InstanceLock next(path);
    EXPECT_EQ(next.claim({}, HandOver().fn(), 0), InstanceLock::Outcome::Holder);
}

TEST_F(InstanceLockTest, LocksLeftBehindAreTakenOverAndLiveOnesRespected)
{
    const QString path = home.file(QStringLiteral("Vellumry.lock"));
    const QDateTime longAgo = QDateTime::currentDateTime().addSecs(-60);

    // A process that has ended.
    QProcess gone;
    gone.start(QStringLiteral("true"), {});
    ASSERT_TRUE(gone.waitForStarted());
    // Read while the process is known to QProcess: processId() returns 0 once it has finished.
    const qint64 gonePid = gone.processId();
    ASSERT_TRUE(gone.waitForFinished());
    // A process that runs, under its own name.
    QProcess alive;
    // Runs far longer than the cases below, which wait 300 ms each at most for an answer.
    alive.start(QStringLiteral("sleep"), {QStringLiteral("30")});
    ASSERT_TRUE(alive.waitForStarted());

    const QByteArray endedHolder = lockContentOf(path, gonePid, "vellumry");
    const QByteArray runningHolder = lockContentOf(path, alive.processId(), "sleep");
    // The id is that of the running sleep, but the name differs: the holder has ended and its id
    // went to another program.
    const QByteArray reusedId = lockContentOf(path, alive.processId(), "vellumry");
    ASSERT_FALSE(endedHolder.isEmpty() || runningHolder.isEmpty() || reusedId.isEmpty());

    // A lock whose process runs under the recorded name is respected, however old its file. One
    // without a readable holder is judged by age: 60 seconds old it is taken over, just written it
    // may belong to a program still starting.
    const struct
    {
        const char *what;
        QByteArray content;
        std::optional<QDateTime> modified;
        InstanceLock::Outcome expected;
    } cases[] = {
        {"ended holder", endedHolder, {}, InstanceLock::Outcome::Holder},
        {"running holder", runningHolder, longAgo, InstanceLock::Outcome::NoAnswer},
        {"id taken by another program", reusedId, {}, InstanceLock::Outcome::Holder},
        {"damaged, old", QByteArray(), longAgo, InstanceLock::Outcome::Holder},
        {"damaged, just written", QByteArray("not a lock\n"), {}, InstanceLock::Outcome::NoAnswer},
    };
    for (const auto &c : cases) {
        writeFile(path, c.content, c.modified);
        {
            // Destroyed before the file is removed below, so a lock that was won is released
            // first; where the claim failed, the planted file is still there and must go before
            // the next case.
            InstanceLock lock(path);
            EXPECT_EQ(lock.claim({}, HandOver().fn(), 300), c.expected) << c.what;
        }
        QFile::remove(path);
    }
    alive.kill();
    alive.waitForFinished();
}

TEST_F(InstanceLockTest, NoLockWhereNoFileCanBeMade)
{
    // The folder "missing" does not exist, so the lock file cannot be created. That is told apart
    // from a silent holder, and the claim carries an error text.
    InstanceLock lock(home.file(QStringLiteral("missing/Vellumry.lock")));
    EXPECT_EQ(lock.claim({}, HandOver().fn(), 1000), InstanceLock::Outcome::Unavailable);
    EXPECT_FALSE(lock.errorText().isEmpty());
}

TEST_F(InstanceLockTest, AFirstAttemptBesideTheStartGivesTheSameOutcomes)
{
    const QString path = home.file(QStringLiteral("Vellumry.lock"));
    InstanceLock first(path);
    first.tryInBackground();
    // With a waiting time of 0 the claim still becomes the holder, so the early attempt must not
    // count against it as a rival.
    EXPECT_EQ(first.claim({}, HandOver().fn(), 0), InstanceLock::Outcome::Holder);
    EXPECT_TRUE(first.isHeld());

    // The holder runs: a later start's early attempt fails and the hand-over
    // follows as without it.
    InstanceLock second(path);
    second.tryInBackground();
    HandOver answering(1);
    EXPECT_EQ(second.claim({QStringLiteral("/tmp/a.pdf")}, answering.fn(), 1000), InstanceLock::Outcome::HandedOver);
    // One call in all: the early attempt does not use up a hand-over of its own.
    EXPECT_EQ(answering.calls, 1);
    EXPECT_FALSE(second.isHeld());

    InstanceLock nowhere(home.file(QStringLiteral("missing/Vellumry.lock")));
    // The failure happens in the early attempt's conditions, yet outcome and error text are still
    // delivered by claim().
    nowhere.tryInBackground();
    EXPECT_EQ(nowhere.claim({}, HandOver().fn(), 1000), InstanceLock::Outcome::Unavailable);
    EXPECT_FALSE(nowhere.errorText().isEmpty());
}
