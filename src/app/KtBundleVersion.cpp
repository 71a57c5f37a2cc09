/*
 * Reads version numbers out of property-list text by cutting it at its tags, and serves a text
 * file that is kept after its first read. The constructor and both factories hand their text to
 * parse(), which derives the short, full and light versions from it. A file that cannot be opened
 * gives empty text, in which parse() finds no key.
 */
#include "app/KtBundleVersion.h"

#include <QFile>
#include <QMutexLocker>
#include <QStringList>

namespace {

QString readText(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    return QString::fromUtf8(f.readAll());
}

// Part n (from 0) of the text cut at ".", empty when missing.
QString part(const QStringList &parts, int n)
{
    return n < parts.size() ? parts.at(n) : QString();
}

} // namespace

KtBundleVersion::KtBundleVersion()
{
    parse(readText(QStringLiteral(":/Info.plist")));
}

KtBundleVersion KtBundleVersion::fromFile(const QString &path)
{
    KtBundleVersion v{Empty{}};
    v.parse(readText(path));
    return v;
}

KtBundleVersion KtBundleVersion::fromPlistText(const QString &text)
{
    KtBundleVersion v{Empty{}};
    v.parse(text);
    return v;
}

void KtBundleVersion::parse(const QString &text)
{
    // Piece 0 is what stands before the first key. Each later piece runs up to the next key, so a
    // string element found in it belongs to its own key.
    const QStringList pieces = text.split(QStringLiteral("<key>"));
    for (qsizetype i = 1; i < pieces.size(); ++i) {
        const QString &piece = pieces.at(i);
        const QString key = piece.section(QStringLiteral("</key>"), 0, 0);
        QString value;
        const qsizetype open = piece.indexOf(QStringLiteral("<string>"));
        if (open >= 0) {
            const qsizetype from = open + 8;
            const qsizetype close = piece.indexOf(QStringLiteral("</string>"), from);
            value = close < 0 ? piece.mid(from) : piece.mid(from, close - from);
        }
        if (key == u"CFBundleVersion") {
            const QStringList parts = value.split(QLatin1Char('.'));
            if (parts.size() == 5 || parts.size() == 4) {
                // For example, "2.1.3.1.57" gives the short version "2.1.3", the stage number 1
                // and "57" for m_nonRelease, and later the full text "2.1.3 (57)".
                m_short = QStringList(parts.mid(0, 3)).join(QLatin1Char('.')).trimmed();
                m_nonRelease = parts.at(parts.size() - 1).trimmed();
                bool ok = false;
                const int stage = parts.size() == 5 ? parts.at(3).trimmed().toInt(&ok) : int(Final);
                // With four parts ok stays false and the stage is Final, as it is for a stage that
                // is no number or out of range.
                m_releaseStage = ok && stage >= Development && stage <= Final ? stage : int(Final);
            } else {
                m_nonRelease = value.trimmed();
            }
        }
        // A short version cut from CFBundleVersion wins whichever key comes first: this line only
        // fills a gap, and the branch above overwrites.
        if (key == u"CFBundleShortVersionString" && !value.isEmpty() && m_short.isEmpty())
            m_short = value.trimmed();
    }
    if (!m_short.isEmpty()) {
        m_full = m_short + QStringLiteral(" (") + m_nonRelease + QLatin1Char(')');
    } else if (m_full.isEmpty() && !m_nonRelease.isEmpty()) {
        const QStringList parts = m_nonRelease.split(QLatin1Char('.'));
        m_short = part(parts, 0) + QLatin1Char('.') + part(parts, 1);
        m_full = m_nonRelease;
    }
    const QStringList parts = m_short.split(QLatin1Char('.'));
    m_light = part(parts, 0) + QLatin1Char('.') + part(parts, 1);
}

QString KtCachedTextFile::text()
{
    // Held during the read too, so a second thread waits for the text instead of finding it marked
    // loaded but still empty.
    QMutexLocker lock(&m_mutex);
    if (!m_loaded) {
        m_loaded = true; // one attempt per run, successful or not
        m_text = readText(m_path);
    }
    return m_text;
}

QString CurrencyList()
{
    static KtCachedTextFile file(QStringLiteral(":/CurrencyList.txt"));
    return file.text();
}
