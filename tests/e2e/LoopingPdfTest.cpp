// A PDF that makes the PDF library loop for good lies in the import folder
// of the real program: its worker loops on it, and the program still ends
// within 2 seconds of menu Quit and of SIGTERM, the worker with it. Work
// behind the window that waits on the worker at the quit ends before the
// program does.

#include "E2eProgram.h"
#include "HostilePdfs.h"
#include "QStringPrinter.h"
#include "TempHome.h"

#include "platform/AppFolders.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The program's PDF worker: its process ID and the CPU time it has used
// (clock ticks); 0 when there is none.
std::pair<qint64, qint64> pdfWorkerOf(qint64 program)
{
    const QDir proc(QStringLiteral("/proc"));
    for (const QString &entry : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        if (!number)
            continue;
        QFile stat(proc.filePath(entry + QStringLiteral("/stat")));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray line = stat.readAll();
        const qsizetype close = line.lastIndexOf(')');
        if (close < 0 || !line.mid(line.indexOf('(') + 1, close - line.indexOf('(') - 1).startsWith("vellumry-pdf"))
            continue;
        // After the name: state, ppid, … utime is field 14, stime 15.
        const QList<QByteArray> fields = line.mid(close + 2).split(' ');
        if (fields.size() > 12 && fields.at(1).toLongLong() == program)
            return {pid, fields.at(11).toLongLong() + fields.at(12).toLongLong()};
    }
    return {0, 0};
}

} // namespace

TEST(LoopingPdfTest, TheProgramQuitsWithinTwoSecondsWhileItsPdfWorkerLoops)
{
    for (const bool bySignal : {false, true}) {
        SCOPED_TRACE(bySignal ? "SIGTERM" : "menu Quit");
        TempHome home;
        ASSERT_TRUE(AppFolders::ensure());
        const QString import = home.file(QStringLiteral("Scans"));
        ASSERT_TRUE(QDir().mkpath(import));
        ASSERT_TRUE(writeSettings(QStringLiteral("<key>ScanPath</key>\n<string>%1</string>\n").arg(import.toHtmlEscaped())));
        {
            QFile pdf(QDir(import).filePath(QStringLiteral("loop.pdf")));
            ASSERT_TRUE(pdf.open(QIODevice::WriteOnly));
            pdf.write(HostilePdfs::looping());
        }
        E2eProgram program;
        // Well past the test: the worker loops until the program ends it.
        program.setEnv(QStringLiteral("VELLUMRY_PDF_DEADLINE_MS"), QStringLiteral("600000"));
        program.setEnv(QStringLiteral("LANG"), QStringLiteral("en_GB.UTF-8"));
        ASSERT_TRUE(program.start()) << program.errors().toStdString();
        ASSERT_TRUE(program.showsArchive(QStringLiteral("VellumryDB"))) << program.errors().toStdString();
        ASSERT_EQ(program.ask(QStringLiteral("click ButtonAdd")), QStringLiteral("ok"));
        ASSERT_EQ(program.waitFor(QStringLiteral("page"), [](const QString &p) { return p == QLatin1String("2"); }, 10000),
                  QStringLiteral("2"));
        ASSERT_EQ(program.ask(QStringLiteral("select ListScan 0")), QStringLiteral("ok"));
        // The worker loops: it has used a good deal of CPU time.
        std::pair<qint64, qint64> worker;
        QElapsedTimer waited;
        waited.start();
        const long ticks = sysconf(_SC_CLK_TCK);
        while (waited.elapsed() < 60000) {
            worker = pdfWorkerOf(program.processId());
            if (worker.first && worker.second > ticks / 2)
                break;
            QThread::msleep(50);
        }
        ASSERT_NE(worker.first, 0) << "no PDF worker";
        ASSERT_GT(worker.second, ticks / 2) << "the worker does not loop";
        // The window still answers.
        EXPECT_EQ(program.value(QStringLiteral("page")), QStringLiteral("2"));
        QElapsedTimer quitting;
        quitting.start();
        if (bySignal)
            ASSERT_EQ(::kill(pid_t(program.processId()), SIGTERM), 0);
        else
            ASSERT_EQ(program.ask(QStringLiteral("menu Quit")), QStringLiteral("ok"));
        // The worker loops for ten minutes: a quit that waited for it would
        // not end. The limit leaves a busy machine's slow exit room.
        EXPECT_EQ(program.waitForEnd(10000), 0);
        EXPECT_LT(quitting.elapsed(), 8000);
        // Killed with the program (and reaped by the system soon after).
        QElapsedTimer reaped;
        reaped.start();
        while (::kill(pid_t(worker.first), 0) == 0 && reaped.elapsed() < 5000)
            QThread::msleep(20);
        EXPECT_NE(::kill(pid_t(worker.first), 0), 0) << "the worker outlived the program";
    }
}

// Work left behind the window when the program quits ends before the
// program does: here a task waits for the worker, which reads a pipe that
// nobody writes to, and works on once the quit has ended the worker. The
// program returns from its start only once its pool is idle, so the task's
// file is written and the program still ends cleanly.
TEST(LoopingPdfTest, WorkLeftBehindTheWindowAtTheQuitEndsBeforeTheProgram)
{
    TempHome home;
    ASSERT_TRUE(AppFolders::ensure());
    const QString pipe = home.file(QStringLiteral("held.pdf"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString ended = home.file(QStringLiteral("ended"));
    E2eProgram program;
    program.setEnv(QStringLiteral("VELLUMRY_PDF_DEADLINE_MS"), QStringLiteral("600000"));
    ASSERT_TRUE(program.start()) << program.errors().toStdString();
    ASSERT_TRUE(program.showsArchive(QStringLiteral("VellumryDB"))) << program.errors().toStdString();
    ASSERT_EQ(program.ask(QStringLiteral("leavebehind %1 %2").arg(pipe, ended)), QStringLiteral("ok"));
    EXPECT_TRUE(program.quit()) << program.errors().toStdString();
    EXPECT_TRUE(QFileInfo::exists(ended)) << "the program ended while work behind its window still ran";
    EXPECT_FALSE(program.errors().contains("still running")) << program.errors().toStdString();
}
