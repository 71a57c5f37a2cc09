// Version data of the application and the currency catalogue, both read from
// files supplied with the program (Qt resources ":/Info.plist" and
// ":/CurrencyList.txt").

#pragma once

#include <QMutex>
#include <QString>

// The four version texts, read once from the version keys of "Info.plist"
// ("CFBundleVersion" with four or five parts, else
// "CFBundleShortVersionString"), and the build's release stage (the fourth
// of five parts: "5.5.0.2.240" is a beta). Never changed after construction.
class KtBundleVersion {
public:
    // Release stages; only a final release goes without the beta ribbon.
    enum Stage { Development = 0, Alpha = 1, Beta = 2, Final = 3 };

    // Reads the program's own ":/Info.plist".
    KtBundleVersion();

    static KtBundleVersion fromFile(const QString &path);
    // The property list as text (only the XML form is understood).
    static KtBundleVersion fromPlistText(const QString &text);

    QString ShortVersion() const { return m_short; } // 5.5.0
    QString FullVersion() const { return m_full; }   // 5.5.0 (240)
    QString NonRelease() const { return m_nonRelease; } // 240
    QString LightVersion() const { return m_light; } // 5.5
    // Final unless a five-part "CFBundleVersion" names another stage (0 to 3).
    int ReleaseStage() const { return m_releaseStage; }

private:
    struct Empty {};
    explicit KtBundleVersion(Empty) {}
    void parse(const QString &text);

    QString m_short;
    QString m_full;
    QString m_nonRelease;
    QString m_light;
    int m_releaseStage = Final;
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
