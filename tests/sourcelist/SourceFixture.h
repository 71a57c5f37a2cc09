#pragma once
// A small archive for the source list's tests: a dozen documents whose
// values try the conditions (quotes, "%", "_", empty companies, documents
// only in the trash, an undated one, letter case), kept beside the archive
// as plain records so that a test can pick by C++ what a row should select.

#include "QStringPrinter.h"

#include "platform/Database.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>

inline void PrintTo(const QStringList &l, std::ostream *os)
{
    *os << '[' << l.join(QStringLiteral("|")).toStdString() << ']';
}

namespace SourceFixture {

struct Doc
{
    QString typ = {}, name = {}, info = {}, category = {}, tags = {}, date = {};
    bool warranty = false;
    int warrantyTime = 0;
    QString wrDate = {};
    int contract = 0;
    bool toDel = false;
};

// The documents, ID 1 upwards. Dates around 2024; the warranty ends lie far
// from any day the tests run on.
inline const QList<Doc> &docs()
{
    static const QList<Doc> d = {
        {"IN", "L'Atelier", "R1", "Maison", "car", "2024-03-05"},
        {"IN", "", "R2", "", "cargo", "2023-11-02"},
        {"IN", "Zèbre", "", "Auto", "oscar</tags>invoice", "2024-06-01", true, 24, "2090-06-01"},
        {"IN", "acme", "R1", "Maison", "a%_b</tags>car", "2019-01-01", false, 0, "", 0, true},
        {"RE", "Pharma", "Loyer", "Santé", "l'été", "2022-12-31", true, 12, "2000-12-31", 2},
        {"RE", "Pharma", "", "", "", "", false, 0, "", 1},
        {"WA", "Acme", "Loyer", "auto", " Car ", "2024-01-01", true, 0, "", 4},
        {"07", "x'y", "", "Impôts", "a_b", "2021-05-05", false, 0, "", 3},
        {"", "Orphan", "", "", "", "2024-02-02"},
        {"XX", "Hidden", "", "", "", "2024-02-02"},
        {"DO", "100%", "50_50", "a%_b", "a%b</tags>L'ÉTÉ", "2024-12-24"},
        {"RE", "<b>bold</b>|pipe", "line\nbreak", "", "", "2020-07-07", false, 0, "", 0, true},
        {"DO", "<b>bold</b>|pipe", "line\nbreak", "Impôts", "", "2021-05-06"},
    };
    return d;
}

// Inserts the documents into an archive that has table Item. unflagged:
// as an older layout stored them, without a trash flag (NULL) outside the
// trash and without a book code (NULL) for an empty one.
inline void insertDocs(Database &db, bool unflagged = false)
{
    for (const Doc &d : docs()) {
        const QVariant typ = unflagged && d.typ.isEmpty() ? QVariant() : QVariant(d.typ);
        const QVariant toDel = unflagged && !d.toDel ? QVariant() : QVariant(d.toDel);
        ASSERT_TRUE(db.execute(
            QStringLiteral("INSERT INTO Item (Typ, Name, Info, Category, Tags, ItemDate, Warranty, WarrantyTime, "
                           "WRDate, ContractTyp, ToDel, Search) VALUES (?,?,?,?,?,?,?,?,?,?,?,'')"),
            {typ, d.name, d.info, d.category, d.tags, d.date, d.warranty, d.warrantyTime, d.wrDate, d.contract,
             toDel}))
            << db.errorMessage().toStdString();
    }
}

// The IDs (as text, ascending) of the documents the predicate picks.
inline QStringList pick(const std::function<bool(const Doc &)> &take)
{
    QStringList ids;
    for (int i = 0; i < docs().size(); ++i) {
        if (take(docs()[i]))
            ids << QString::number(i + 1);
    }
    return ids;
}

// The IDs (as text, ascending) a condition selects.
inline QStringList select(Database &db, const QString &condition, const QVariantList &values)
{
    QStringList ids;
    Statement st = db.prepare(QStringLiteral("SELECT ID FROM Item WHERE (") + condition
                              + QStringLiteral(") ORDER BY ID"));
    EXPECT_TRUE(st.isValid()) << db.errorMessage().toStdString() << " in " << condition.toStdString();
    st.bindAll(values);
    while (st.next())
        ids << st.text(0);
    EXPECT_FALSE(st.hasError()) << db.errorMessage().toStdString();
    return ids;
}

} // namespace SourceFixture
