#pragma once
// Stand-ins for the programs the sharing and printing commands start (lp,
// xdg-email, thunderbird, xdg-open): small scripts in a folder of the
// test's own, put first on PATH, that record every argument list they are
// started with and answer with the output and exit code the test sets.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

class StubPrograms
{
public:
    explicit StubPrograms(const QStringList &names)
    {
        m_oldPath = qgetenv("PATH");
        for (const QString &name : names) {
            QFile script(m_dir.filePath(name));
            EXPECT_TRUE(script.open(QIODevice::WriteOnly));
            // One record per call: each argument ends with a unit separator
            // (\037), the call with a record separator (\036).
            script.write("#!/bin/sh\n"
                         "d=$(dirname \"$0\"); n=$(basename \"$0\")\n"
                         "for a in \"$@\"; do printf '%s\\037' \"$a\"; done >> \"$d/$n.calls\"\n"
                         "printf '\\036' >> \"$d/$n.calls\"\n"
                         "[ -f \"$d/$n.out\" ] && cat \"$d/$n.out\"\n"
                         "[ -f \"$d/$n.exit\" ] && exit \"$(cat \"$d/$n.exit\")\"\n"
                         "exit 0\n");
            script.close();
            script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        }
        qputenv("PATH", QFile::encodeName(m_dir.path()) + ':' + m_oldPath);
    }
    ~StubPrograms() { qputenv("PATH", m_oldPath); }
    StubPrograms(const StubPrograms &) = delete;
    StubPrograms &operator=(const StubPrograms &) = delete;

    // The next calls of the program write output and end with exitCode.
    void answer(const QString &name, int exitCode, const QByteArray &output = {})
    {
        write(name + QStringLiteral(".exit"), QByteArray::number(exitCode));
        write(name + QStringLiteral(".out"), output);
    }

    // The argument lists of every call so far, oldest first.
    QList<QStringList> calls(const QString &name) const
    {
        QFile f(m_dir.filePath(name + QStringLiteral(".calls")));
        QList<QStringList> out;
        if (!f.open(QIODevice::ReadOnly))
            return out;
        const QList<QByteArray> records = f.readAll().split('\036');
        for (qsizetype i = 0; i + 1 < records.size(); ++i) {
            QStringList args;
            const QList<QByteArray> parts = records.at(i).split('\037');
            for (qsizetype j = 0; j + 1 < parts.size(); ++j)
                args.append(QString::fromUtf8(parts.at(j)));
            out.append(args);
        }
        return out;
    }

    QString folder() const { return m_dir.path(); }

private:
    void write(const QString &file, const QByteArray &bytes)
    {
        QFile f(m_dir.filePath(file));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    QTemporaryDir m_dir;
    QByteArray m_oldPath;
};

// A path with every character a shell would act on between double quotes.
inline QString awkwardName()
{
    return QStringLiteral("a \"quoted\" $HOME `date` \\ name");
}
