#pragma once
// A program on the X display as a user meets it: started with a report of
// its own (lines "<kind> <monotonic ns> ..." written as things happen, as the
// shipped program writes them with VELLUMRY_LIST_REPORT), while the
// benchmark sends it a user's keys and clicks by XTest (one xdotool reading
// its commands as they come, one connection to the display) and reads the
// report line by line.

#include "BenchArchive.h"
#include "BenchProcess.h"

#include "platform/AppFolders.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMap>
#include <QPoint>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <utility>

namespace BenchSession {

using BenchProcess::monotonicNs;

// The environment of a start on a platform. Offscreen is a machine without
// a display: no display is named, since with one named the offscreen
// platform still makes its OpenGL contexts on it.
inline QProcessEnvironment onPlatform(const QString &platform)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
    if (platform == QLatin1String("offscreen")) {
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    }
    return env;
}

// The shipped program (VELLUMRY_EXE) on the X display, going on after its
// start-up (VELLUMRY_LIST_REPORT), or a floor writing the same lines, while
// the benchmark sends it a user's keys and clicks; what it reports, line by
// line.
class Session
{
public:
    struct Line {
        QByteArray kind;
        qint64 ns = 0;
        QList<QByteArray> fields;   // after the kind
        QByteArray rest;            // the line after its time
    };

    ~Session() { stop(); }

    // The shipped program (VELLUMRY_EXE, where the benchmark names it)
    // started on the X display on the archive of the settings (searchAll:
    // the search field looks into the texts too) and at rest; false when it
    // never was.
#ifdef VELLUMRY_EXE
    bool start(bool searchAll)
    {
        if (!BenchArchive::writeSettings(QStringLiteral("Bench.vellumrydb"), AppFolders::appPath(), searchAll))
            return false;
        if (!launch(QStringLiteral(VELLUMRY_EXE), {}, onPlatform(QStringLiteral("xcb")), "VELLUMRY_LIST_REPORT"))
            return false;
        // At rest, with the points to click written after it.
        if (waitFor(0, 120000, [](const Line &l) { return l.kind == "row_current"; }) < 0) {
            std::fprintf(stderr, "the shipped program never came to rest\n");
            return false;
        }
        return true;
    }
#endif
    // A program started with its report file named in the environment
    // variable reportVariable (lines as the shipped program writes them),
    // beside one xdotool reading commands; false when either did not start.
    bool launch(const QString &program, const QStringList &arguments, QProcessEnvironment env,
                const char *reportVariable)
    {
        m_report = m_dir.filePath(QStringLiteral("report"));
        env.insert(QString::fromLatin1(reportVariable), m_report);
        m_program.setProcessEnvironment(env);
        m_program.setStandardOutputFile(QProcess::nullDevice());
        // The web engine's notes on standard error.
        m_program.setStandardErrorFile(m_dir.filePath(QStringLiteral("stderr")));
        started = monotonicNs();
        m_program.start(program, arguments);
        m_keys.setProcessEnvironment(env);
        m_keys.setStandardOutputFile(QProcess::nullDevice());
        m_keys.start(QStringLiteral("xdotool"), {QStringLiteral("-")});
        if (!m_program.waitForStarted(10000) || !m_keys.waitForStarted(10000)) {
            std::fprintf(stderr, "%s or xdotool did not start\n", qPrintable(program));
            return false;
        }
        return true;
    }
    // The last lines the program wrote on standard error.
    QByteArray errors() const
    {
        QFile f(m_dir.filePath(QStringLiteral("stderr")));
        return f.open(QIODevice::ReadOnly) ? f.readAll().right(600) : QByteArray();
    }
    // The program's resident memory now in KB (-1 when unknown).
    long residentKb() const { return statusKb("VmRSS:"); }
    void stop()
    {
        if (m_keys.state() != QProcess::NotRunning) {
            m_keys.closeWriteChannel();
            if (!m_keys.waitForFinished(5000))
                m_keys.kill();
        }
        if (m_program.state() != QProcess::NotRunning) {
            m_program.terminate();
            if (!m_program.waitForFinished(30000)) {
                m_program.kill();
                m_program.waitForFinished(5000);
            }
        }
    }
    // The program's peak resident memory in KB (-1 when unknown).
    long peakKb() const { return statusKb("VmHWM:"); }
    long statusKb(const char *field) const
    {
        QFile f(QStringLiteral("/proc/%1/status").arg(m_program.processId()));
        if (!f.open(QIODevice::ReadOnly))
            return -1;
        for (const QByteArray &line : f.readAll().split('\n')) {
            if (line.startsWith(field))
                return line.mid(qstrlen(field)).trimmed().split(' ').value(0).toLong();
        }
        return -1;
    }

    // An xdotool command sent (a key: "key --delay 0 f"); the monotonic
    // clock just before it went.
    qint64 send(const QString &command)
    {
        const qint64 at = monotonicNs();
        m_keys.write(command.toUtf8() + '\n');
        m_keys.waitForBytesWritten(1000);
        return at;
    }
    qint64 key(const QString &keys) { return send(QStringLiteral("key --delay 0 ") + keys); }
    qint64 click(QPoint at) { return send(QStringLiteral("mousemove %1 %2 click 1").arg(at.x()).arg(at.y())); }

    // The index of the first line from `from` on that matches, waiting for
    // it; -1 when none came in time.
    int waitFor(int from, int timeoutMs, const std::function<bool(const Line &)> &match)
    {
        QElapsedTimer t;
        t.start();
        for (;;) {
            read();
            for (int i = from; i < m_lines.size(); ++i) {
                if (match(m_lines[i]))
                    return i;
            }
            if (t.elapsed() > timeoutMs || m_program.state() == QProcess::NotRunning)
                return -1;
            QThread::usleep(500);
        }
    }
    // The first line of a kind that came after a time.
    int after(const char *kind, qint64 ns, int timeoutMs)
    {
        return waitFor(0, timeoutMs, [&](const Line &l) { return l.kind == kind && l.ns > ns; });
    }
    // Lets the time pass (the report read meanwhile).
    void until(qint64 ns)
    {
        while (monotonicNs() < ns) {
            read();
            QThread::usleep(500);
        }
    }
    const Line &line(int i) const { return m_lines[i]; }
    qint64 started = 0;   // the monotonic clock as the program was started
    bool searchTyped = false;   // the search field holds a word the benchmark typed
    int count() { read(); return int(m_lines.size()); }

    // The longest time the program's event loop did not turn that overlaps
    // from..to in ms; gaps under 5 ms are not reported: 5 when none is.
    double longestGap(qint64 from, qint64 to)
    {
        read();
        double longest = 5;
        for (const Line &l : std::as_const(m_lines)) {
            if (l.kind != "gap")
                continue;
            const double ms = l.fields.value(1).toDouble();
            if (l.ns > from && l.ns - qint64(ms * 1e6) < to)
                longest = std::max(longest, ms);
        }
        return longest;
    }
    // The list's statements that started between two times, written for
    // the shell.
    QStringList statements(qint64 from, qint64 to)
    {
        QStringList out;
        for (const auto &[sql, values] : raw(from, to))
            out << BenchProcess::forShell(sql, values);
        return out;
    }
    // The same, as the program ran them: text and values.
    QList<std::pair<QString, QVariantList>> raw(qint64 from, qint64 to)
    {
        QList<std::pair<QString, QVariantList>> out;
        for (const Line &l : std::as_const(m_lines)) {
            if (l.kind != "sql" || l.ns <= from || l.ns > to)
                continue;
            const QJsonArray a = QJsonDocument::fromJson(l.rest).array();
            QVariantList values;
            for (qsizetype i = 1; i < a.size(); ++i)
                values << a[i].toVariant();
            out.append({a.at(0).toString(), values});
        }
        return out;
    }
    // The passes over the texts as the last rows or whole line before a
    // time counted them (0 before any).
    int passesBefore(qint64 ns)
    {
        int passes = 0;
        for (const Line &l : std::as_const(m_lines)) {
            if ((l.kind == "rows" || l.kind == "whole") && l.ns <= ns)
                passes = l.fields.value(2).toInt();
        }
        return passes;
    }

private:
    void read()
    {
        if (!m_file.isOpen()) {
            m_file.setFileName(m_report);
            if (!m_file.open(QIODevice::ReadOnly))
                return;
        }
        m_pending += m_file.readAll();
        qsizetype end;
        while ((end = m_pending.indexOf('\n')) >= 0) {
            const QByteArray text = m_pending.left(end);
            m_pending.remove(0, end + 1);
            Line l;
            const qsizetype space = text.indexOf(' ');
            l.kind = text.left(space);
            const QByteArray after = space < 0 ? QByteArray() : text.mid(space + 1);
            l.fields = after.split(' ');
            bool number = false;
            l.ns = l.fields.value(0).toLongLong(&number);
            if (!number)
                l.ns = 0;
            const qsizetype second = after.indexOf(' ');
            l.rest = second < 0 ? QByteArray() : after.mid(second + 1);
            m_lines << l;
        }
    }

    QTemporaryDir m_dir;
    QString m_report;
    QProcess m_program;
    QProcess m_keys;
    QFile m_file;
    QByteArray m_pending;
    QList<Line> m_lines;
};


// A list's statement of its first rows without its limit, nor the window
// of the newest dates it reads first: all its rows in the same order; ""
// when it has none.
inline QString withoutLimit(const QString &statement)
{
    const int at = statement.lastIndexOf(QStringLiteral(" LIMIT "));
    if (at < 0)
        return QString();
    static const QRegularExpression newest(QStringLiteral(
        R"(ItemDate>=COALESCE\(\(SELECT ItemDate FROM Item ORDER BY ItemDate DESC LIMIT 1 OFFSET \d+\), )"
        R"(\(SELECT MIN\(ItemDate\) FROM Item\)\) AND )"));
    return statement.left(at).remove(newest);
}

// The rows a list's statement of its first rows reads, in one plain
// statement: the same rows in the same order and as many of them, without
// the window of the newest dates it reads first; "" when it has no limit.
inline QString firstRowsOnce(const QString &statement)
{
    const QString whole = withoutLimit(statement);
    return whole.isEmpty() ? QString() : whole + statement.mid(statement.lastIndexOf(QStringLiteral(" LIMIT ")));
}

// The benchmark's own home: the program and the floors it starts keep
// their settings, archives and caches under it.
inline void useHome(const QString &home)
{
    qputenv("HOME", home.toLocal8Bit());
    qputenv("XDG_DATA_HOME", (home + QStringLiteral("/data")).toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home + QStringLiteral("/config")).toLocal8Bit());
    qputenv("XDG_CACHE_HOME", (home + QStringLiteral("/cache")).toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", home.toLocal8Bit());
}

// The rows of the source list the program told on the screen: the node it
// started on (home), and another node of a different book with a filter
// of its own (other; -1 when there is none).
struct SourceRows {
    QMap<int, QPoint> at;
    int home = 0;
    int other = -1;
};

inline SourceRows sourceRows(Session &s)
{
    SourceRows rows;
    for (int i = 0; i < s.count(); ++i) {
        const Session::Line &l = s.line(i);
        if (l.kind == "row_current")
            rows.home = std::max(0, l.fields.value(0).toInt());
    }
    for (int i = 0; i < s.count(); ++i) {
        const Session::Line &l = s.line(i);
        if (l.kind != "row")
            continue;
        const int row = l.fields.value(0).toInt();
        rows.at[row] = QPoint(l.fields.value(1).toInt(), l.fields.value(2).toInt());
        if (rows.other < 0 && row != rows.home && l.fields.value(4) == "1" && l.fields.value(3) != "TR")
            rows.other = row;
    }
    return rows;
}

// The search field emptied (all selected, then deleted) and the whole list
// back; false when it never came.
inline bool clearSearch(Session &s)
{
    s.key(QStringLiteral("ctrl+a"));
    const qint64 t = s.key(QStringLiteral("BackSpace"));
    const int rows = s.after("rows", t, 60000);
    return rows >= 0 && s.after("whole", s.line(rows).ns - 1, 120000) >= 0;
}

} // namespace BenchSession
