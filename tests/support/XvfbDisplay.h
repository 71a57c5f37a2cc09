#pragma once
// A virtual X display of a test's own (Xvfb), ended with the object. Xvfb
// chooses a free number itself and writes it once it listens, so parallel
// runs (other tests, other builds on the machine) never race for the same
// number. Every wait has a hard limit.

#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QThread>

#include <optional>

class XvfbDisplay
{
public:
    XvfbDisplay() = default;
    XvfbDisplay(const XvfbDisplay &) = delete;
    XvfbDisplay &operator=(const XvfbDisplay &) = delete;
    ~XvfbDisplay() { stop(m_server); }

    static bool installed() { return !QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty(); }

    // Starts a display of that size; its name (":n"), or empty when Xvfb
    // could not open one here.
    QString start(const QString &size = QStringLiteral("1600x1000x24"))
    {
        m_server.start(QStandardPaths::findExecutable(QStringLiteral("Xvfb")),
                       {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                        QStringLiteral("0"), size, QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                        QStringLiteral("-noreset")});
        if (!m_server.waitForStarted(5000))
            return QString();
        QByteArray out;
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 10000 && m_server.state() == QProcess::Running && !out.contains('\n')) {
            m_server.waitForReadyRead(200);
            out += m_server.readAllStandardOutput();
        }
        bool ok = false;
        const int n = out.trimmed().toInt(&ok);
        if (m_server.state() != QProcess::Running || !ok || n < 0) {
            stop(m_server);
            return QString();
        }
        m_name = QStringLiteral(":%1").arg(n);
        return m_name;
    }

    const QString &name() const { return m_name; }
    bool running() const { return m_server.state() == QProcess::Running; }

    // The test's environment with the program on this display (xcb).
    QProcessEnvironment environment(QProcessEnvironment env = QProcessEnvironment::systemEnvironment()) const
    {
        env.insert(QStringLiteral("DISPLAY"), m_name);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        return env;
    }

    // The number is written once the server listens; on a busy machine a
    // first client can still be turned away: waits until a client (this
    // probe, an X client that ends at once) has been served.
    bool serves(const QString &probe, const QStringList &arguments, int limitMs = 30000) const
    {
        QElapsedTimer ready;
        ready.start();
        while (ready.elapsed() < limitMs && running()) {
            if (run(probe, arguments, environment(), 10000))
                return true;
            QThread::msleep(100);
        }
        return false;
    }

    // Ends a process: terminated, then killed when it does not go.
    static void stop(QProcess &p)
    {
        if (p.state() == QProcess::NotRunning)
            return;
        p.terminate();
        if (!p.waitForFinished(3000)) {
            p.kill();
            p.waitForFinished(3000);
        }
    }

    // Runs a short command; its standard output, or nothing when it failed
    // or took longer than its limit.
    static std::optional<QByteArray> run(const QString &program, const QStringList &args,
                                         const QProcessEnvironment &env, int limitMs = 5000)
    {
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(program, args);
        if (!p.waitForFinished(limitMs)) {
            stop(p);
            return std::nullopt;
        }
        if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
            return std::nullopt;
        return p.readAllStandardOutput();
    }

private:
    QProcess m_server;
    QString m_name;
};
