#include "textindex/CompanySuggester.h"

#include "app/KtModuleText.h"
#include "platform/Database.h"

#include <QElapsedTimer>

#include <sqlite3.h>

CompanySuggester::Signature CompanySuggester::signatureOf(Database &db)
{
    Signature s;
    if (!db.isOpen())
        return s;
    s.connection = db.handle();
    // Rows changed through this connection, and the count of commits made
    // by any other connection to the file.
    s.ownChanges = sqlite3_total_changes64(db.handle());
    const QVariant other = db.scalar(QStringLiteral("PRAGMA data_version"));
    s.otherChanges = other.isValid() ? other.toLongLong() : -1;
    return s;
}

void CompanySuggester::invalidate()
{
    m_index.clear();
    m_names.clear();
    m_built = Signature();
}

void CompanySuggester::refresh(Database &db)
{
    const Signature now = signatureOf(db);
    if (now.connection && now == m_built)
        return;
    invalidate();
    if (!now.connection)
        return;
    QElapsedTimer timer;
    timer.start();
    m_index.build(db);
    m_names = readNames(db);
    m_buildMs = timer.elapsed();
    // Reading changes nothing, so the signature taken before still holds.
    m_built = now;
}

QList<CompanySuggestion::CompanyName> CompanySuggester::readNames(Database &db)
{
    QList<CompanySuggestion::CompanyName> names;
    Statement st = db.prepare(QStringLiteral("SELECT Name FROM Item WHERE Name <> '' GROUP BY Name"));
    if (!st.isValid())
        return names;
    while (st.next()) {
        const QString stored = st.text(0);
        const QString normalised = KtModule::SubClearString(stored, false);
        if (!normalised.isEmpty())
            names.append({stored, normalised});
    }
    if (st.hasError())
        names.clear();
    return names;
}

CompanySuggestion::Outcome CompanySuggester::suggest(Database &db, const QString &pageText)
{
    refresh(db);
    const QString page = pageText.left(CompanySuggestion::kPageChars);
    const QStringList keys = page.isEmpty() ? QStringList() : KtModule::SubKeyWordDic(page);
    return CompanySuggestion::suggest(
        page, keys,
        // Rows of 12 % or less neither enter nor stop the reading.
        [this](const QStringList &k) { return m_index.match(k, CompanySuggestion::kLowestShare); },
        [this]() { return m_names; });
}
