#pragma once
// Helpers shared by the tests of the document list: readable values in
// failure messages, a fixed number and date format, and a small archive in
// memory.

#include "QStringPrinter.h"

#include "app/KtDate.h"
#include "app/KtFormat.h"
#include "platform/Database.h"
#include "controls/SourceRow.h"
#include "store/StoreSchema.h"
#include "texts/Languages.h"

#include <QLocale>
#include <QStringList>
#include <gtest/gtest.h>
#include <ostream>

inline void PrintTo(const QStringList &l, std::ostream *os) { *os << '[' << l.join(QStringLiteral("|")).toStdString() << ']'; }
inline void PrintTo(const KtAmount &a, std::ostream *os) { *os << a.units() << "/10000"; }

// French texts, amounts as en_US writes them (1,234.50) and dates as de_DE
// does (05.03.24), for the life of the object.
class ListFormatScope
{
public:
    ListFormatScope()
    {
        Languages::setLanguage(QStringLiteral("FR"));
        KtFormat::setSystemLocale(QLocale(QStringLiteral("en_US")));
        KtFormat::setSettings(0);
        KtDate::setSystemLocale(QLocale(QStringLiteral("de_DE")));
    }
    ~ListFormatScope()
    {
        KtDate::setSystemLocale(QLocale::system());
        KtFormat::setSystemLocale(QLocale::system());
        Languages::setLanguage(QString());
    }
};

// A source-list row.
inline SourceRow sourceRow(const QString &kind, const QString &mark, const QString &sql,
                           const QVariantList &values = {}, const QString &caption = QString())
{
    SourceRow r;
    r.cells[SourceRow::Caption] = caption.isEmpty() ? kind : caption;
    r.cells[SourceRow::NodeKind] = kind;
    r.cells[SourceRow::FilterMark] = mark;
    r.setCondition({sql, values});
    return r;
}

// An archive in memory with the tables of a new file.
inline bool openMemoryArchive(Database &db)
{
    if (!db.open(QStringLiteral(":memory:"), Database::Mode::ReadWriteCreate))
        return false;
    for (const QString &sql : StoreSchema::createStatements()) {
        if (!db.exec(sql))
            return false;
    }
    return true;
}

// The first column of every row of a statement, as text.
inline QStringList firstColumn(Database &db, const QString &sql, const QVariantList &values = {})
{
    QStringList out;
    Statement st = db.prepare(sql);
    EXPECT_TRUE(st.isValid()) << db.errorMessage().toStdString() << " in " << sql.left(160).toStdString();
    st.bindAll(values);
    while (st.next())
        out << st.text(0);
    EXPECT_FALSE(st.hasError()) << db.errorMessage().toStdString();
    return out;
}
