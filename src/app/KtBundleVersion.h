// Version data of the application and the currency catalogue, both read from
// files supplied with the program (Qt resources ":/Info.plist" and
// ":/CurrencyList.txt").

#pragma once

#include <QMutex>
#include <QString>

// The four version texts, read once from the version keys of "Info.plist"
// ("CFBundleVersion" with four or five parts, else
// "CFBundleShortVersionString"). Never changed after construction.
class KtBundleVersion {
public:
    // Reads the program's own ":/Info.plist".
    KtBundleVersion();

    static KtBundleVersion fromFile(const QString &path);
    // The property list as text (only the XML form is understood).
    static KtBundleVersion fromPlistText(const QString &text);

    QString ShortVersion() const { return m_short; } // 5.5.0
    QString FullVersion() const { return m_full; }   // 5.5.0 (240)
    QString NonRelease() const { return m_nonRelease; } // 240
    QString LightVersion() const { return m_light; } // 5.5

private:
    struct Empty {};
    explicit KtBundleVersion(Empty) {}
    void parse(const QString &text);

    QString m_short;
    QString m_full;
    QString m_nonRelease;
    QString m_light;
};

// A text file read on the first request and kept for the rest of the run,
// also when that first read failed (then the empty text).
class KtCachedTextFile {
public:
    explicit KtCachedTextFile(const QString &path) : m_path(path) {}
    QString text();

private:
    QMutex m_mutex;
    QString m_path;
    QString m_text;
    bool m_loaded = false;
};

// The whole text of the currency catalogue: one currency a line, the
// three-letter code, a TAB and the description. Empty when unreadable.
QString CurrencyList();
