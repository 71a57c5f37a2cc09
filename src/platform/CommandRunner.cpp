/*
 * Runs external programs through QProcess, either blocking the caller until the outcome is
 * gathered in a CommandResult or detached.
 */
#include "platform/CommandRunner.h"

#include <QProcess>

CommandResult CommandRunner::run(const QString &program, const QStringList &args, int timeoutMs,
                                 const QString &workingDir)
{
    CommandResult result;
    QProcess process;
    if (!workingDir.isEmpty())
        process.setWorkingDirectory(workingDir);
    process.setProgram(program);
    process.setArguments(args);
    // A program that reads its input meets the end at once instead of waiting for the time-out.
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(QIODevice::ReadOnly);
    // Starting has its own limit, so with timeoutMs 30000 a call can last about 45 seconds: 10 to
    // start, 30 to run, 5 after the kill.
    if (!process.waitForStarted(10000)) {
        result.errorString = process.errorString();
        return result;
    }
    result.started = true;
    if (!process.waitForFinished(timeoutMs < 0 ? -1 : timeoutMs)) {
        // waitForFinished also returns false for a process that has already ended.
        if (process.state() != QProcess::NotRunning) {
            result.timedOut = true;
            result.errorString = QStringLiteral("The command did not finish in time.");
            process.kill();
            process.waitForFinished(5000);
        }
    }
    // Output written before a time-out is kept.
    result.output = process.readAllStandardOutput();
    result.errorOutput = process.readAllStandardError();
    if (!result.timedOut) {
        result.crashed = process.exitStatus() == QProcess::CrashExit;
        result.exitCode = result.crashed ? -1 : process.exitCode();
        if (result.crashed)
            result.errorString = process.errorString();
    }
    return result;
}

bool CommandRunner::startDetached(const QString &program, const QStringList &args, const QString &workingDir)
{
    return QProcess::startDetached(program, args, workingDir);
}
