#pragma once
// Runs an external program synchronously with an argument list (never a
// shell line), a time-out, and its exit code and output.

#include <QString>
#include <QStringList>

struct CommandResult
{
    bool started = false;   // the program could be started at all
    bool timedOut = false;  // killed after the time-out
    bool crashed = false;   // ended by a signal
    int exitCode = -1;
    QByteArray output;      // standard output
    QByteArray errorOutput; // standard error
    QString errorString;    // why it failed, when it did

    bool ok() const { return started && !timedOut && !crashed && exitCode == 0; }
    QString outputText() const { return QString::fromUtf8(output); }
};

class CommandRunner
{
public:
    // Runs program with args; waits at most timeoutMs (negative: no limit).
    // The working directory is left unchanged when workingDir is empty.
    static CommandResult run(const QString &program, const QStringList &args, int timeoutMs = 30000,
                             const QString &workingDir = QString());
    // Starts a program without waiting for it; true when it started.
    static bool startDetached(const QString &program, const QStringList &args,
                              const QString &workingDir = QString());
};
