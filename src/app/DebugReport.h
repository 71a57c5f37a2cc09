#pragma once
// The debug report offered after an error that no caller handled: a short
// text (version, up times, system version, the error's class and its call
// stack) sent as a new mail to the support address when the user agrees.

#include <QString>
#include <QStringList>
#include <QUrl>

namespace DebugReport {

struct Data
{
    QString executableName;
    QString fullVersion;     // empty when the version is not known yet
    double upTimeSeconds = 0; // since the application's open step
    QString systemVersion;
    QString systemUpTime;    // with its own trailing line end
    QString errorClass;
    QStringList stackFrames;
};

QString supportAddress();
QString subject();

// The call stack as it goes into the report: frames joined by line ends,
// names of the framework's own namespaces replaced by "App", every "%" by a
// blank.
QString stackText(const QStringList &frames);

// The report text, line ends as line feeds.
QString body(const Data &data);

// The "mailto:" address with subject and body, percent-encoded so that no
// character of the report (such as "&", "#" or "?") can break it apart; line
// ends travel as CR LF, as mail links expect.
QUrl mailtoUrl(const Data &data);

// The system version: PRETTY_NAME of an os-release text (else NAME and
// VERSION_ID); empty when it has none.
QString systemVersionFromOsRelease(const QString &osRelease);
// From /etc/os-release (or /usr/lib/os-release), else the framework's name
// of the system.
QString systemVersion();

// The system's up time as an "uptime"-like line ("up 2 days, 3:04\n") from
// the first number of a /proc/uptime text; empty when it has none.
QString upTimeFromProc(const QString &procUptime);
QString systemUpTime();

} // namespace DebugReport
