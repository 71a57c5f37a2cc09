/*
 * Composes the mail offered after an error and reads the system facts for it. mailtoUrl() encodes
 * the text from body(), which formats the caller's Data and passes the frames through stackText().
 * The system version and up time are not fetched by body(): the caller puts them into Data.
 * Reading the files is kept apart from parsing, so systemVersionFromOsRelease() and
 * upTimeFromProc() work on any text.
 */
#include "app/DebugReport.h"

#include <QFile>
#include <QSysInfo>

namespace DebugReport {

QString supportAddress()
{
    return QStringLiteral("support@example.com");
}

QString subject()
{
    return QStringLiteral("Tervox Vellumry Debug report");
}

QString stackText(const QStringList &frames)
{
    QString text = frames.join(QLatin1Char('\n'));
    // The framework's own namespaces say nothing to the reader of a report.
    for (const char *name : {"QtPrivate", "QtConcurrent", "QtMetaContainerPrivate"})
        text.replace(QLatin1String(name), QStringLiteral("App"));
    text.replace(QLatin1Char('%'), QLatin1Char(' '));
    return text;
}

QString body(const Data &data)
{
    const QString nl = QStringLiteral("\n");
    QString b;
    b += QStringLiteral("Please comment on this error and tell us what you did as operations before the error occurs.")
         + nl.repeated(5);
    b += QString(53, QLatin1Char('_')) + nl;
    b += QStringLiteral("Auto report from ") + data.executableName + QStringLiteral(" Version ") + data.fullVersion
         + QStringLiteral(" :") + nl.repeated(2);
    // Up to 15 significant digits without trailing zeros: 12.5 prints as "12.5".
    b += QStringLiteral("Vellumry up time: ") + QString::number(data.upTimeSeconds, 'g', 15)
         + QStringLiteral(" sec.") + nl;
    b += QStringLiteral("System version: ") + data.systemVersion + nl;
    // An up time that brings its own line end leaves two blank lines here, an empty one leaves
    // one.
    b += QStringLiteral("System up time: ") + data.systemUpTime + nl.repeated(2);
    b += data.errorClass + nl;
    const QString stack = stackText(data.stackFrames);
    if (!stack.isEmpty())
        b += stack + nl;
    return b;
}

QUrl mailtoUrl(const Data &data)
{
    QString text = body(data);
    text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    // Only the values are encoded, so the literal "?", "=" and "&" stay the separators of the
    // link.
    const QByteArray encoded = QByteArrayLiteral("mailto:") + QUrl::toPercentEncoding(supportAddress(), "@")
                               + QByteArrayLiteral("?subject=") + QUrl::toPercentEncoding(subject())
                               + QByteArrayLiteral("&body=") + QUrl::toPercentEncoding(text);
    // The bytes are already percent-encoded and must be read as such, or the escapes could be
    // encoded again.
    return QUrl::fromEncoded(encoded, QUrl::StrictMode);
}

QString systemVersionFromOsRelease(const QString &osRelease)
{
    QString pretty, name, version;
    for (const QString &rawLine : osRelease.split(QLatin1Char('\n'))) {
        const QString line = rawLine.trimmed();
        const int eq = line.indexOf(QLatin1Char('='));
        // Skips comments, lines without "=" and lines with nothing before it.
        if (eq <= 0 || line.startsWith(QLatin1Char('#')))
            continue;
        const QString key = line.left(eq);
        QString value = line.mid(eq + 1).trimmed();
        // The size test keeps a lone quote from counting as both the opening and the closing one.
        if (value.size() >= 2 && (value.startsWith(QLatin1Char('"')) || value.startsWith(QLatin1Char('\'')))
            && value.endsWith(value.front()))
            value = value.mid(1, value.size() - 2);
        if (key == QLatin1String("PRETTY_NAME"))
            pretty = value;
        else if (key == QLatin1String("NAME"))
            name = value;
        else if (key == QLatin1String("VERSION_ID"))
            version = value;
    }
    if (!pretty.isEmpty())
        return pretty;
    // Trimming drops the joining blank when either part is missing; with both missing the result
    // is empty, which sends systemVersion() on to its next source.
    return (name + QLatin1Char(' ') + version).trimmed();
}

QString systemVersion()
{
    for (const char *path : {"/etc/os-release", "/usr/lib/os-release"}) {
        QFile file(QString::fromLatin1(path));
        if (file.open(QIODevice::ReadOnly)) {
            const QString version = systemVersionFromOsRelease(QString::fromUtf8(file.readAll()));
            if (!version.isEmpty())
                return version;
        }
    }
    return QSysInfo::prettyProductName();
}

QString upTimeFromProc(const QString &procUptime)
{
    bool ok = false;
    // Only the first number counts. For "183845.12 900.00" the total is 183845 seconds: 2 days,
    // then 11045 seconds left for 3 hours, and 4 minutes, giving "up 2 days, 3:04" and a line end.
    const double seconds = procUptime.section(QLatin1Char(' '), 0, 0).trimmed().toDouble(&ok);
    if (!ok || seconds < 0)
        return {};
    const qint64 total = static_cast<qint64>(seconds);
    const qint64 days = total / 86400;
    const qint64 hours = (total % 86400) / 3600;
    const qint64 minutes = (total % 3600) / 60;
    QString text = QStringLiteral("up ");
    if (days > 0)
        text += QString::number(days) + (days == 1 ? QStringLiteral(" day, ") : QStringLiteral(" days, "));
    // Minutes are padded to two digits, hours are not; below one day the day part is left out.
    text += QStringLiteral("%1:%2\n").arg(hours).arg(minutes, 2, 10, QLatin1Char('0'));
    return text;
}

QString systemUpTime()
{
    QFile file(QStringLiteral("/proc/uptime"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return upTimeFromProc(QString::fromLatin1(file.readAll()));
}

} // namespace DebugReport
