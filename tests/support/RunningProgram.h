#pragma once
// Starting the real program from a test and waiting on it, every wait
// bounded.

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

#include <csignal>

// The test's environment (its temporary home) with the offscreen platform:
// the program needs no display.
inline QProcessEnvironment offscreenEnvironment()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return env;
}

// Waits until the program handles SIGTERM itself (its quit handler is in
// place), so that terminate() asks for an orderly quit and does not simply
// end a program that is still starting.
inline bool waitForQuitHandler(QProcess &app, int timeoutMs = 120000)
{
    const QString status = QStringLiteral("/proc/%1/status").arg(app.processId());
    const QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        QFile file(status);
        if (!file.open(QIODevice::ReadOnly))
            return false;
        for (const QByteArray &line : file.readAll().split('\n')) {
            bool ok = false;
            const quint64 caught = line.startsWith("SigCgt:") ? line.mid(7).trimmed().toULongLong(&ok, 16) : 0;
            if (ok && (caught & (quint64(1) << (SIGTERM - 1))))
                return true;
        }
        if (app.waitForFinished(50))
            return false;
    }
    return false;
}

// Waits until a file exists, while the program runs.
inline bool waitForFile(QProcess &app, const QString &path, int timeoutMs = 120000)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (!QFileInfo::exists(path)) {
        if (deadline.hasExpired() || app.waitForFinished(50))
            return false;
    }
    return true;
}

// How long an orderly quit may take: asked during start-up, the program
// first ends the start-up step under way, which on a busy machine takes a
// good many seconds.
constexpr int QuitLimitMs = 120000;

// Asks a running program to quit as on a normal quit; true when it ended
// cleanly.
inline bool quitProgram(QProcess &app)
{
    if (!waitForQuitHandler(app))
        return false;
    app.terminate();
    return app.waitForFinished(QuitLimitMs) && app.exitStatus() == QProcess::NormalExit && app.exitCode() == 0;
}
