// Documents handed over by the system to the real program: files opened
// with it from the file manager (its desktop entry passes them on the
// command line) and a second start with files, which hands them to the
// running program. The program's test build reports its entry state to a
// file; the second start is the program itself.

#include "RunningProgram.h"
#include "TempHome.h"
#include "TestFiles.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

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

    // The program's test build in the fresh home, files on its command line.
    std::unique_ptr<QProcess> startProgram(const QStringList &files = {})
    {
        auto app = std::make_unique<QProcess>();
        QProcessEnvironment env = offscreenEnvironment();
        env.insert(QStringLiteral("VELLUMRY_PROBE_FILE"), probe());
        app->setProcessEnvironment(env);
        app->start(QStringLiteral(VELLUMRY_PROBE_EXE), QStringList{QStringLiteral("-platform"), QStringLiteral("offscreen")} + files);
        return app;
    }

    // A second start of the program with files: it hands them over and ends.
    static bool handOver(const QStringList &files)
    {
        QProcess second;
        second.setProcessEnvironment(offscreenEnvironment());
        second.start(QStringLiteral(VELLUMRY_EXE), QStringList{QStringLiteral("-platform"), QStringLiteral("offscreen")} + files);
        return second.waitForFinished(30000) && second.exitStatus() == QProcess::NormalExit && second.exitCode() == 0;
    }

    QString probe() const { return home.file(QStringLiteral("entry-state.txt")); }
    QString state() const { return QString::fromUtf8(readFile(probe())); }

    // Waits until the reported state satisfies the test, while the program runs.
    bool waitForState(QProcess &app, const std::function<bool(const QString &)> &test, int timeoutMs = 30000) const
    {
        const QDeadlineTimer deadline(timeoutMs);
        while (!test(state())) {
            if (deadline.hasExpired() || app.waitForFinished(50))
                return false;
        }
        return true;
    }

    static bool lists(const QString &state, const QString &file)
    {
        return state.contains(QStringLiteral("ticked ") + file + QLatin1Char('\n'));
    }

    QString pdf, secondPdf, picture, archive, text;
};

bool onPage(const QString &state, int page)
{
    return state.startsWith(QStringLiteral("page=%1\n").arg(page));
}

} // namespace

TEST_F(HandOverTest, DocumentsHandedToTheRunningProgramJoinOneNewEntry)
{
    std::unique_ptr<QProcess> app = startProgram();
    ASSERT_TRUE(app->waitForStarted(10000));
    const QString db = home.path() + QStringLiteral("/.local/share/TervoxSoftware/Vellumry/DB/VellumryDB.vellumrydb");
    ASSERT_TRUE(waitForFile(*app, db)) << app->readAllStandardError().toStdString();
    ASSERT_TRUE(waitForQuitHandler(*app));
    ASSERT_TRUE(waitForState(*app, [](const QString &s) { return onPage(s, 0); })) << state().toStdString();

    // An archive file and a text file are no documents: the list stays.
    ASSERT_TRUE(handOver({archive, text}));
    QThread::msleep(1500);
    EXPECT_TRUE(onPage(state(), 0)) << state().toStdString();
    EXPECT_FALSE(state().contains(QStringLiteral("Other.vellumrydb")));

    // A PDF starts a new entry with it as its page; a picture handed over
    // next joins the same entry. (The form's changed mark is not looked at:
    // the company suggestion that follows the chosen page clears it.)
    ASSERT_TRUE(handOver({pdf}));
    ASSERT_TRUE(waitForState(*app, [this](const QString &s) { return onPage(s, 2) && lists(s, pdf); }))
        << state().toStdString();
    ASSERT_TRUE(handOver({picture, archive}));
    ASSERT_TRUE(waitForState(*app, [this](const QString &s) { return lists(s, picture); })) << state().toStdString();
    const QString joined = state();
    EXPECT_TRUE(onPage(joined, 2) && lists(joined, pdf)) << joined.toStdString();
    EXPECT_FALSE(joined.contains(QStringLiteral("Other.vellumrydb"))) << joined.toStdString();

    EXPECT_TRUE(quitProgram(*app)) << app->readAllStandardError().toStdString();
    EXPECT_FALSE(QFileInfo::exists(home.file(QStringLiteral("pwned"))));
    EXPECT_FALSE(QFileInfo::exists(home.file(QStringLiteral("Inbox/pwned"))));
}

TEST_F(HandOverTest, DocumentsOpenedWithTheProgramBeforeItRunsWaitForItsStart)
{
    // The desktop entry's "vellumry %F": two PDFs and an archive at start.
    std::unique_ptr<QProcess> app = startProgram({pdf, archive, secondPdf});
    ASSERT_TRUE(app->waitForStarted(10000));
    ASSERT_TRUE(waitForState(*app, [this](const QString &s) {
        return onPage(s, 2) && lists(s, pdf) && lists(s, secondPdf);
    })) << state().toStdString();
    EXPECT_FALSE(state().contains(QStringLiteral("Other.vellumrydb"))) << state().toStdString();
    EXPECT_TRUE(quitProgram(*app)) << app->readAllStandardError().toStdString();
}
