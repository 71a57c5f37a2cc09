// The real program asked to quit by SIGTERM at many moments of its start,
// the web engine's start among them, as `timeout` and service managers ask:
// the program itself, then its whole process group, at once. Each time it
// closes in order: exit status 0, its settings written, its instance lock
// gone.

#include "RunningProgram.h"
#include "TempHome.h"
#include "TestFiles.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QList>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <unistd.h>

namespace {

bool termPending(qint64 pid);
bool zygoteStarting(qint64 pid);

class QuitSignalTest : public TempHomeTest
{
protected:
    QString appFolder() const { return home.path() + QStringLiteral("/.local/share/TervoxSoftware/Vellumry"); }
    QString settings() const { return appFolder() + QStringLiteral("/Configurations.plist"); }
    QString lock() const { return appFolder() + QStringLiteral("/Vellumry.lock"); }
    QString probePage() const { return appFolder() + QStringLiteral("/Caches/getplugins.html"); }

    void SetUp() override
    {
        TempHomeTest::SetUp();
        // A returning user's archive, made by a first start.
        QProcess first;
        first.setProcessEnvironment(offscreenEnvironment());
        first.start(QStringLiteral(VELLUMRY_EXE), {QStringLiteral("-platform"), QStringLiteral("offscreen")});
        ASSERT_TRUE(first.waitForStarted(10000));
        ASSERT_TRUE(waitForFile(first, archive()));
        ASSERT_TRUE(quitProgram(first));
    }

    QString archive() const { return appFolder() + QStringLiteral("/DB/VellumryDB.vellumrydb"); }

    // The settings of a returning user: two values, which the program
    // rewrites whole (every key) when it closes in order.
    void writeSettings()
    {
        ASSERT_TRUE(QDir().mkpath(appFolder()));
        QFile f(settings());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
                "<key>LastOpenDB</key>\n<string>VellumryDB.vellumrydb</string>\n"
                "<key>LastIndexUpdate</key>\n<string>2024-01-01</string>\n"
                "</dict>\n</plist>\n");
    }

    // Starts the program, waits until the moment has come (or the program
    // ended), sends SIGTERM (to the program, then to its process group
    // unless told) and checks the orderly close.
    void quitAt(const char *name, const std::function<bool(qint64 pid)> &moment, bool group = true)
    {
        SCOPED_TRACE(name);
        writeSettings();
        QFile::remove(probePage());
        QProcess app;
        app.setProcessEnvironment(offscreenEnvironment());
        // A process group of its own, as `timeout` gives it.
        app.setChildProcessModifier([] { ::setpgid(0, 0); });
        app.start(QStringLiteral(VELLUMRY_EXE), {QStringLiteral("-platform"), QStringLiteral("offscreen")});
        ASSERT_TRUE(app.waitForStarted(10000));
        const qint64 pid = app.processId();
        const QDeadlineTimer limit(120000);
        bool came = false;
        while (!limit.hasExpired() && app.state() == QProcess::Running) {
            if ((came = moment(pid)))
                break;
            QThread::usleep(500);
        }
        ASSERT_TRUE(came) << "the moment did not come; the program "
                          << (app.state() == QProcess::Running ? "still runs" : "ended") << "\n"
                          << app.readAllStandardError().toStdString();
        // The group's signal comes once the program has taken the first,
        // as it does when the program is busy.
        ASSERT_EQ(::kill(pid_t(pid), SIGTERM), 0);
        const QDeadlineTimer taken(10000);
        while (termPending(pid) && !taken.hasExpired())
            QThread::usleep(200);
        // The group's signal reaches the engine's own processes too: it is
        // sent unless the engine's zygote may still be starting (see
        // zygoteStarting()), so that what is judged is the program's close.
        if (group && !zygoteStarting(pid))
            ::kill(-pid_t(pid), SIGTERM);
        if (!app.waitForFinished(QuitLimitMs)) {
            app.kill();
            app.waitForFinished(10000);
            FAIL() << "still running after SIGTERM";
        }
        EXPECT_EQ(app.exitStatus(), QProcess::NormalExit) << "ended by a signal: " << app.exitCode() << "\n"
                                                          << app.readAllStandardError().toStdString();
        EXPECT_EQ(app.exitCode(), 0);
        EXPECT_EQ(readFile(settings()).count("<key>"), 41) << "settings not written";
        EXPECT_FALSE(QFileInfo::exists(lock())) << "the instance lock was left";
    }
};

// The names of the program's threads.
QStringList threads(qint64 pid)
{
    QStringList names;
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks.filePath(task + QStringLiteral("/comm")));
        if (comm.open(QIODevice::ReadOnly))
            names << QString::fromUtf8(comm.readAll()).trimmed();
    }
    return names;
}

// Threads of the web engine itself (its thread pool, its I/O, drawing and
// compositing threads), which it starts as it starts.
int engineThreads(qint64 pid)
{
    int n = 0;
    for (const QString &name : threads(pid))
        for (const char *prefix : {"Chrome_", "ThreadPool", "Viz", "Compositor", "NetworkService", "MemoryInfra",
                                   "VideoCapture", "inotify_reader", "sandbox_ipc"})
            if (name.startsWith(QLatin1String(prefix)))
                ++n;
    return n;
}

// The child processes of a process.
QList<qint64> childrenOf(qint64 pid)
{
    QList<qint64> found;
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile children(tasks.filePath(task + QStringLiteral("/children")));
        if (!children.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray &child : children.readAll().simplified().split(' '))
            if (!child.isEmpty())
                found << child.toLongLong();
    }
    return found;
}

// The engine's zygote: the process of the engine's that the program starts
// itself, from which the engine's page processes are forked; 0 when none.
qint64 zygoteOf(qint64 pid)
{
    for (const qint64 child : childrenOf(pid)) {
        QFile cmd(QStringLiteral("/proc/%1/cmdline").arg(child));
        if (cmd.open(QIODevice::ReadOnly) && cmd.readAll().contains("QtWebEngineProcess"))
            return child;
    }
    return 0;
}

// Whether the engine has started a page process (forked by its zygote,
// which forks only once it has started).
bool pageProcess(qint64 pid)
{
    const qint64 zygote = zygoteOf(pid);
    return zygote && !childrenOf(zygote).isEmpty();
}

// Whether the engine's zygote may still be starting: it runs and has forked
// no page process yet. A signal to the whole group then ends it in its
// start, and the engine ends the program with its own fatal error
// ("Cannot communicate with zygote"), which the program cannot prevent:
// the engine starts that process itself, and its signals are the system's.
bool zygoteStarting(qint64 pid)
{
    const qint64 zygote = zygoteOf(pid);
    return zygote && childrenOf(zygote).isEmpty();
}

// Whether the program has the archive open.
bool opened(qint64 pid, const QString &file)
{
    const QDir fds(QStringLiteral("/proc/%1/fd").arg(pid));
    for (const QFileInfo &fd : fds.entryInfoList(QDir::Files | QDir::System | QDir::NoDotAndDotDot))
        if (fd.symLinkTarget() == file)
            return true;
    return false;
}

// The program's signal mask of that kind in /proc/PID/status ("SigCgt",
// "ShdPnd" …); 0 when the process is gone.
quint64 signalMask(qint64 pid, const QByteArray &kind)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(kind + ':'))
            return line.mid(kind.size() + 1).trimmed().toULongLong(nullptr, 16);
    return 0;
}

// Whether a SIGTERM sent to the program waits to be taken.
bool termPending(qint64 pid)
{
    return signalMask(pid, "ShdPnd") & (quint64(1) << (SIGTERM - 1));
}

// Whether the program's own signal handling is in place: it catches SIGTERM.
bool catchesTerm(qint64 pid)
{
    return signalMask(pid, "SigCgt") & (quint64(1) << (SIGTERM - 1));
}

} // namespace

// From the first moment the program catches the signal to the window's
// start-up: before the application object, with the lock taken, with the
// archive open, while the engine's libraries load.
TEST_F(QuitSignalTest, SigtermDuringTheStartClosesInOrder)
{
    quitAt("the handler in place", catchesTerm);
    quitAt("the lock taken", [&](qint64) { return QFileInfo::exists(lock()); });
    quitAt("the archive open", [&](qint64 pid) { return opened(pid, archive()); });
    quitAt("the engine's libraries loading",
           [](qint64 pid) { return threads(pid).contains(QStringLiteral("WebEngineModule")); });
}

// Around the web engine's start, which happens in the program's own
// process: just before it, as its threads come one after the other, and
// once its first page process runs.
TEST_F(QuitSignalTest, SigtermAroundTheWebEnginesStartClosesInOrder)
{
    quitAt("the probe page written, the engine about to start", [&](qint64) { return QFileInfo::exists(probePage()); });
    // The engine's first thread comes just before it launches its zygote
    // and waits for its first message, some 40 ms (seconds on a busy
    // machine): a signal to the whole group then ends the zygote in its
    // start, and the engine ends the program with its own fatal error
    // ("Cannot communicate with zygote"), which the program cannot prevent.
    // There the program alone is asked; at the later moments the group is
    // asked too, unless the zygote may still be starting then.
    quitAt("engine thread 1", [](qint64 pid) { return engineThreads(pid) >= 1; }, false);
    for (const int n : {3, 6, 10}) {
        const std::string name = "engine thread " + std::to_string(n);
        quitAt(name.c_str(), [n](qint64 pid) { return engineThreads(pid) >= n; });
    }
    quitAt("a page process started", pageProcess);
}
