// Documents handed over by the system to the real program: files opened
// with it from the file manager (its desktop entry passes them on the
// command line) and a second start with files, which hands them to the
// running program. The running program is the test build, asked through its
// control channel what its entry page holds; the second start is the
// program itself.

#include "E2eProgram.h"
#include "RunningProgram.h"
#include "TempHome.h"
#include "TestFiles.h"
#include "platform/AppFolders.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

#include <functional>

#include <csignal>

namespace {

// What the program shows: its page and the entry page's page list.
struct Entry
{
    QString page;
    QStringList rows; // cells "/" between, a ticked row ends in " [x]"

    bool onPage(int n) const { return page == QString::number(n); }
    // The page row of the file (its path is a cell of the row); empty when none.
    QString rowOf(const QString &file) const
    {
        for (const QString &row : rows)
            if (row.contains(QLatin1Char('/') + file + QLatin1Char('/')))
                return row;
        return QString();
    }
    bool lists(const QString &file) const { return !rowOf(file).isEmpty(); }
    // The page chosen last is the ticked one: a new document's page is the
    // one chosen, the others stay listed, unticked.
    bool ticked(const QString &file) const { return rowOf(file).endsWith(QLatin1String(" [x]")); }
    bool mentions(const QString &text) const { return rows.join(QLatin1Char('|')).contains(text); }
    std::string describe() const
    {
        return QStringLiteral("page=%1 rows=%2").arg(page, rows.join(QLatin1String(" | "))).toStdString();
    }
};

class HandOverTest : public TempHomeTest
{
protected:
    void SetUp() override
    {
        // A file name that would run a command if a shell ever saw it.
        pdf = home.file(QStringLiteral("Inbox/Invoice $(touch pwned) 'a' \"12\".pdf"));
        ASSERT_TRUE(QDir().mkpath(home.file(QStringLiteral("Inbox"))));
        ASSERT_TRUE(QFile::copy(QStringLiteral(VELLUMRY_BINARY_DIR "/share/vellumry/UserGuideEN.pdf"), pdf));
        secondPdf = home.file(QStringLiteral("Inbox/Receipt.pdf"));
        ASSERT_TRUE(QFile::copy(pdf, secondPdf));
        picture = home.file(QStringLiteral("Inbox/photo.png"));
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        ASSERT_TRUE(image.save(picture));
        archive = home.file(QStringLiteral("Inbox/Other.vellumrydb"));
        writeFile(archive, QByteArray("SQLite format 3\0", 16) + QByteArray(4080, '\0'));
        text = home.file(QStringLiteral("Inbox/notes.txt"));
        writeFile(text, "a note");
    }

    // A second start of the program with files: it hands them over and ends.
    static bool handOver(const QStringList &files)
    {
        QProcess second;
        second.setProcessEnvironment(offscreenEnvironment());
        second.start(QStringLiteral(VELLUMRY_EXE), QStringList{QStringLiteral("-platform"), QStringLiteral("offscreen")} + files);
        return second.waitForFinished(120000) && second.exitStatus() == QProcess::NormalExit && second.exitCode() == 0;
    }

    static Entry entry(E2eProgram &program)
    {
        Entry e;
        e.page = program.value(QStringLiteral("page"));
        e.rows = program.value(QStringLiteral("items ListScan")).split(QLatin1Char('|'), Qt::SkipEmptyParts);
        return e;
    }

    // Asks until what the program shows satisfies the test, while it runs.
    static bool waitForEntry(E2eProgram &program, const std::function<bool(const Entry &)> &test, int limitMs = 30000)
    {
        const QDeadlineTimer deadline(limitMs);
        while (program.running() && !deadline.hasExpired()) {
            if (test(entry(program)))
                return true;
            QThread::msleep(100);
        }
        return false;
    }

    QString pdf, secondPdf, picture, archive, text;
};

} // namespace

TEST_F(HandOverTest, DocumentsHandedToTheRunningProgramJoinOneNewEntry)
{
    E2eProgram program;
    ASSERT_TRUE(program.start()) << program.errors().toStdString();
    ASSERT_TRUE(waitForEntry(program, [](const Entry &e) { return e.onPage(0); })) << entry(program).describe();

    // An archive file and a text file are no documents: the list stays.
    ASSERT_TRUE(handOver({archive, text}));
    QThread::msleep(1500);
    Entry now = entry(program);
    EXPECT_TRUE(now.onPage(0)) << now.describe();
    EXPECT_FALSE(now.mentions(QStringLiteral("Other.vellumrydb"))) << now.describe();

    // A PDF starts a new entry with it as its page; a picture handed over
    // next joins the same entry as its chosen page. (The form's changed
    // mark is not looked at: the company suggestion that follows the chosen
    // page clears it.)
    ASSERT_TRUE(handOver({pdf}));
    ASSERT_TRUE(waitForEntry(program, [this](const Entry &e) { return e.onPage(2) && e.ticked(pdf); }))
        << entry(program).describe();
    ASSERT_TRUE(handOver({picture, archive}));
    ASSERT_TRUE(waitForEntry(program, [this](const Entry &e) { return e.ticked(picture); })) << entry(program).describe();
    now = entry(program);
    EXPECT_TRUE(now.onPage(2) && now.lists(pdf) && now.rows.size() == 2) << now.describe();
    EXPECT_FALSE(now.mentions(QStringLiteral("Other.vellumrydb"))) << now.describe();
    program.shot(QStringLiteral("70-handed-over"));

    EXPECT_TRUE(program.quit()) << program.errors().toStdString();
    EXPECT_FALSE(QFileInfo::exists(home.file(QStringLiteral("pwned"))));
    EXPECT_FALSE(QFileInfo::exists(home.file(QStringLiteral("Inbox/pwned"))));
}

TEST_F(HandOverTest, DocumentsOpenedWithTheProgramBeforeItRunsWaitForItsStart)
{
    // The desktop entry's "vellumry %F": two PDFs and an archive at start;
    // both PDFs are listed in one entry, the last one chosen.
    E2eProgram program;
    ASSERT_TRUE(program.start({pdf, archive, secondPdf})) << program.errors().toStdString();
    ASSERT_TRUE(waitForEntry(program, [this](const Entry &e) {
        return e.onPage(2) && e.lists(pdf) && e.ticked(secondPdf) && e.rows.size() == 2;
    })) << entry(program).describe();
    EXPECT_FALSE(entry(program).mentions(QStringLiteral("Other.vellumrydb"))) << entry(program).describe();
    EXPECT_TRUE(program.quit()) << program.errors().toStdString();
}

// A second start while the running program holds the data folder but cannot
// answer (here: stopped): once its patience is spent, the second start tells
// the person at the screen, not only standard error, which folder is held
// and what to do, then ends. The running program goes on.
TEST_F(HandOverTest, ASecondStartWithoutAnAnswerTellsTheUserAndEnds)
{
    E2eProgram first;
    first.setEnv(QStringLiteral("LANG"), QStringLiteral("en_GB.UTF-8"));
    ASSERT_TRUE(first.start()) << first.errors().toStdString();
    ASSERT_TRUE(waitForEntry(first, [](const Entry &e) { return e.onPage(0); })) << entry(first).describe();
    ASSERT_EQ(::kill(pid_t(first.processId()), SIGSTOP), 0);

    E2eProgram second;
    second.setEnv(QStringLiteral("LANG"), QStringLiteral("en_GB.UTF-8"));
    const bool started = second.start({pdf});
    const QString told =
        started ? second.waitFor(QStringLiteral("dialog"), [](const QString &v) { return !v.isEmpty(); }, 60000)
                : QString();
    ::kill(pid_t(first.processId()), SIGCONT);
    ASSERT_TRUE(started) << second.errors().toStdString();
    EXPECT_TRUE(told.contains(QLatin1String("Vellumry is already running but does not answer."))) << told.toStdString();
    EXPECT_TRUE(told.contains(QDir::toNativeSeparators(AppFolders::appPath()))) << told.toStdString();
    EXPECT_EQ(second.ask(QStringLiteral("answer default")), QStringLiteral("ok"));
    EXPECT_EQ(second.waitForEnd(10000), 0);
    EXPECT_TRUE(second.errors().contains("does not answer")) << second.errors().toStdString();

    EXPECT_EQ(first.value(QStringLiteral("ping")), QStringLiteral("pong"));
    EXPECT_TRUE(first.quit()) << first.errors().toStdString();
}
