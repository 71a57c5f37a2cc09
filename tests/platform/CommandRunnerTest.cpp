/*
 * Runs real system programs and checks what comes back: the output, the exit code, and whether the
 * program started or ran out of time. ok() must be true only for the clean exit and false for the
 * three kinds of failure.
 */
#include "platform/CommandRunner.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

TEST(CommandRunner, RunsProgramWithArgumentsUntouchedByAShell)
{
    // Each argument arrives as one word: no shell splits or expands it.
    const CommandResult r = CommandRunner::run(QStringLiteral("/bin/echo"),
                                               {QStringLiteral("a b"), QStringLiteral("$HOME;rm -rf x")});
    ASSERT_TRUE(r.started);
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.outputText(), QStringLiteral("a b $HOME;rm -rf x\n"));
}

TEST(CommandRunner, ReportsExitCodeAndErrorOutput)
{
    // The shell is started on purpose here, to get error output and a chosen exit code.
    const CommandResult r = CommandRunner::run(QStringLiteral("/bin/sh"),
                                               {QStringLiteral("-c"), QStringLiteral("echo oops >&2; exit 3")});
    EXPECT_TRUE(r.started);
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.exitCode, 3);
    EXPECT_EQ(r.errorOutput, QByteArray("oops\n"));
}

TEST(CommandRunner, MissingProgramIsNotStarted)
{
    const CommandResult r = CommandRunner::run(QStringLiteral("/nonexistent/program"), {});
    EXPECT_FALSE(r.started);
    EXPECT_FALSE(r.ok());
    EXPECT_FALSE(r.errorString.isEmpty());
}

TEST(CommandRunner, KillsProgramThatOutlivesItsTimeOut)
{
    QElapsedTimer t;
    t.start();
    const CommandResult r = CommandRunner::run(QStringLiteral("/bin/sleep"), {QStringLiteral("30")}, 300);
    EXPECT_TRUE(r.started);
    EXPECT_TRUE(r.timedOut);
    EXPECT_FALSE(r.ok());
    // The limit is 300 ms and the sleep 30 s, so ending within 10 s shows the program was not
    // waited for.
    EXPECT_LT(t.elapsed(), 10000);
}
