/*
 * Runs the program under test as a child process and drives it with lines of text over a local
 * socket. start() launches the child and connectChannel() retries until the socket accepts; from
 * then on ask() exchanges one command for one line, value() strips the "ok" and waitFor() polls
 * value(). The socket name made in the constructor is also the stem of the child's screen and
 * error files, which the destructor removes. The free functions write the settings and archive the
 * program finds at start, or look into an archive through a separate sqlite3 process.
 */
#include "E2eProgram.h"

#include "ArchiveFixture.h"
#include "platform/AppFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalSocket>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QThread>
#include <QUuid>

#include <algorithm>
#include <csignal>
#include <sys/resource.h>

E2eProgram::E2eProgram()
{
    // Twelve random hex digits keep programs running side by side on separate sockets and files.
    m_socketName = QDir(QDir::tempPath())
                       .filePath(QStringLiteral("vellumry-e2e-") + QUuid::createUuid().toString(QUuid::Id128).left(12));
}

E2eProgram::~E2eProgram()
{
    delete m_socket;
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
    QFile::remove(m_socketName + QStringLiteral(".err"));
    QFile::remove(m_socketName + QStringLiteral(".screen.json"));
}

// The limit applies twice, once to launching and once to connecting, so a failing start can take
// nearly double limitMs.
bool E2eProgram::start(const QStringList &arguments, int limitMs)
{
    QProcessEnvironment env = m_env;
    // Inserted after the copy of m_env, so these values win over the same names given to setEnv().
    env.insert(QStringLiteral("VELLUMRY_TEST_CONTROL"), m_socketName);
    // A screen of a usual size: the window opens as large as on a desk.
    const QString screen = m_socketName + QStringLiteral(".screen.json");
    {
        // The inner block closes the file, and so flushes it, before the child reads it.
        QFile f(screen);
        if (!f.open(QIODevice::WriteOnly))
            return false;
        f.write("{\"screens\": [{\"name\": \"E2E\", \"x\": 0, \"y\": 0, \"width\": 1600, \"height\": 1000, "
                "\"logicalDpi\": 96, \"logicalBaseDpi\": 96, \"dpr\": 1}]}\n");
    }
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen:configfile=") + screen);
    env.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
    env.insert(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS"), QStringLiteral("--disable-gpu"));
    env.insert(QStringLiteral("LIBGL_ALWAYS_SOFTWARE"), QStringLiteral("1"));
    m_process.setProcessEnvironment(env);
    m_process.setStandardOutputFile(QProcess::nullDevice());
    m_process.setStandardErrorFile(m_socketName + QStringLiteral(".err"));
    if (m_fileSizeLimit > 0) {
        const rlim_t bytes = rlim_t(m_fileSizeLimit);
        // Runs in the child before the program is executed, so the test's own limit stays
        // untouched.
        m_process.setChildProcessModifier([bytes]() {
            rlimit limit{};
            ::getrlimit(RLIMIT_FSIZE, &limit);
            // A soft limit may not exceed the hard one; a larger request is cut down to it.
            limit.rlim_cur = std::min(bytes, limit.rlim_max);
            ::setrlimit(RLIMIT_FSIZE, &limit);
        });
    }
    m_process.start(QStringLiteral(VELLUMRY_E2E_EXE), arguments);
    if (!m_process.waitForStarted(limitMs))
        return false;
    return connectChannel(limitMs);
}

bool E2eProgram::connectChannel(int limitMs)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < limitMs && running()) {
        delete m_socket;
        m_socket = new QLocalSocket;
        // A new connection owes no answers, so the count starts afresh with the socket.
        m_unanswered = 0;
        m_socket->connectToServer(m_socketName);
        if (m_socket->waitForConnected(1000))
            return true;
        QThread::msleep(100);
    }
    return false;
}

// The one time limit covers skipped late answers too. Example: a command times out and
// m_unanswered becomes 1; the next call reads that late line, drops the count to 0, and returns
// the second line as its own.
QString E2eProgram::ask(const QString &command, int limitMs)
{
    if (!m_socket || m_socket->state() != QLocalSocket::ConnectedState)
        return QString();
    m_socket->write((command + QLatin1Char('\n')).toUtf8());
    m_socket->flush();
    QElapsedTimer t;
    t.start();
    // Answers come in the order of the commands: those of commands that
    // were given up on (the program was busy past their limit) come first
    // and are passed over, so no answer is taken for another command's.
    for (;;) {
        while (!m_socket->canReadLine() && t.elapsed() < limitMs && running())
            m_socket->waitForReadyRead(200);
        if (!m_socket->canReadLine()) {
            ++m_unanswered;
            return QString();
        }
        const QString line = QString::fromUtf8(m_socket->readLine()).trimmed();
        if (m_unanswered == 0)
            return line;
        --m_unanswered;
    }
}

// Empty stands for a bare "ok", an "err" and no answer alike; use ask() to tell them apart.
QString E2eProgram::value(const QString &command, int limitMs)
{
    const QString a = ask(command, limitMs);
    if (a == QLatin1String("ok"))
        return QString();
    return a.startsWith(QLatin1String("ok ")) ? a.mid(3) : QString();
}

// The last value comes back even when the limit passed, so callers must test it again. One slow
// answer can overrun the limit by up to five seconds.
QString E2eProgram::waitFor(const QString &command, const std::function<bool(const QString &)> &done, int limitMs)
{
    QElapsedTimer t;
    t.start();
    QString last;
    while (t.elapsed() < limitMs && running()) {
        last = value(command, 5000);
        if (done(last))
            return last;
        QThread::msleep(100);
    }
    return last;
}

QString E2eProgram::shotFolder()
{
    const QString folder = QStringLiteral(VELLUMRY_BINARY_DIR "/e2e");
    QDir().mkpath(folder);
    return folder;
}

bool E2eProgram::showsArchive(const QString &name, int limitMs)
{
    const QString ending = QStringLiteral(": ") + name;
    const auto done = [&](const QString &title) { return title.endsWith(ending); };
    return done(waitFor(QStringLiteral("title"), done, limitMs));
}

QString E2eProgram::shot(const QString &name)
{
    const QString path = QDir(shotFolder()).filePath(name + QStringLiteral(".png"));
    // Without this, a picture left by an earlier run could pass for the new one.
    QFile::remove(path);
    ask(QStringLiteral("grab ") + path);
    return path;
}

bool E2eProgram::quit(int limitMs)
{
    // An ended process has ID 0, and kill() with 0 would signal the test's own process group.
    if (!running())
        return false;
    ::kill(pid_t(m_process.processId()), SIGTERM);
    if (!m_process.waitForFinished(limitMs))
        return false;
    return m_process.exitStatus() == QProcess::NormalExit && m_process.exitCode() == 0;
}

int E2eProgram::waitForEnd(int limitMs)
{
    if (running() && !m_process.waitForFinished(limitMs))
        return -1;
    // Every normal exit gives 0, whatever its exit code; quit() is the one that checks the code.
    return m_process.exitStatus() == QProcess::CrashExit ? m_process.exitCode() : 0;
}

QByteArray E2eProgram::errors()
{
    QFile f(m_socketName + QStringLiteral(".err"));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Entries go in verbatim, so callers escape XML characters in values. The folder must already
// exist.
bool writeSettings(const QString &entries)
{
    QFile f(QDir(AppFolders::appPath()).filePath(QStringLiteral("Configurations.plist")));
    if (!f.open(QIODevice::WriteOnly))
        return false;
    const QByteArray text = ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n" + entries
                             + "</dict>\n</plist>\n")
                                .toUtf8();
    // write() may only fill the buffer; flush() shows whether the system took the bytes.
    return f.write(text) == text.size() && f.flush();
}

bool writeLastOpenSettings()
{
    return writeSettings(QStringLiteral("<key>LastOpenDB</key>\n<string>VellumryDB.vellumrydb</string>\n"
                                        "<key>LastIndexUpdate</key>\n<string>2024-01-01</string>\n"));
}

QString buildLastOpenArchive(int documents, int textChars, QString *error)
{
    QString reason;
    if (!AppFolders::ensure())
        reason = QStringLiteral("the program's folders cannot be made");
    const QString path = QDir(AppFolders::dbPath()).filePath(QStringLiteral("VellumryDB.vellumrydb"));
    ArchiveFixture::Options options;
    options.documents = documents;
    options.textChars = textChars;
    // Each step runs only while reason is empty, so the first failure is the one reported; this
    // fallback covers a build that fails without giving one.
    if (reason.isEmpty() && !ArchiveFixture::build(path, options, &reason) && reason.isEmpty())
        reason = QStringLiteral("the archive cannot be built");
    if (reason.isEmpty() && !writeLastOpenSettings())
        reason = QStringLiteral("the settings cannot be written");
    if (reason.isEmpty())
        return path;
    if (error)
        *error = reason;
    return {};
}

QStringList sqlite(const QString &database, const QString &query)
{
    QProcess p;
    // The program may be writing: the shell waits for it as the program's
    // own connections do.
    p.start(QStringLiteral("sqlite3"),
            {QStringLiteral("-readonly"), QStringLiteral("-cmd"), QStringLiteral(".timeout 5000"), database, query});
    // Also true when sqlite3 cannot be started.
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        p.kill();
        p.waitForFinished(2000);
        return {QStringLiteral("sqlite3 failed: ") + QString::fromUtf8(p.readAllStandardError())};
    }
    // Rows that print as nothing, such as a single NULL, are dropped, and a line break inside a
    // value splits its row.
    return QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}
