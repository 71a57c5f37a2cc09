#pragma once
// Small archives for the tests of the commands on documents: documents with
// their pages and extracted texts, written through the platform layer, and
// a readable picture of what the archive holds, to compare before and after.

#include "QStringPrinter.h"

#include "platform/Database.h"

#include <QStringList>
#include <gtest/gtest.h>

inline void PrintTo(const QStringList &l, std::ostream *os) { *os << '[' << l.join(QStringLiteral(" / ")).toStdString() << ']'; }

struct Doc
{
    QString typ = QStringLiteral("IN");
    QString name = QStringLiteral("Company");
    QString category = QString();
    QString search = QStringLiteral("cat|tags|company");
    QString detail = QString();
    bool toDel = false;
    bool warranty = false;
    QVariant warrantyTime = 0;
    QString wrDate = QString();
    int pages = 0;
    QStringList texts = {QStringLiteral("text")};   // DocIndex rows
};

// Adds the document, its pages (Page 1 … n, thumbnail "<id>:<page>") and its
// extracted texts; its ID.
inline qint64 addDoc(Database &db, const Doc &d)
{
    EXPECT_TRUE(db.execute(QStringLiteral("INSERT INTO Item (Typ, Name, Category, Search, Detail, ToDel, Warranty, "
                                          "WarrantyTime, WRDate, Amount, Currency) "
                                          "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 10.5, 'CHF')"),
                           {d.typ, d.name, d.category, d.search, d.detail, d.toDel, d.warranty, d.warrantyTime,
                            d.wrDate}))
        << db.errorMessage().toStdString();
    const qint64 id = db.lastInsertRowId();
    for (int p = 1; p <= d.pages; ++p) {
        EXPECT_TRUE(db.execute(QStringLiteral("INSERT INTO Scan (ItemID, Page, Preview, Image, Typ, FileName) "
                                              "VALUES (?, ?, ?, ?, 'jpg', ?)"),
                               {id, p, QStringLiteral("%1:%2").arg(id).arg(p).toUtf8(), QByteArray(64, 'x'),
                                QStringLiteral("f%1.jpg").arg(p)}));
    }
    for (const QString &t : d.texts)
        EXPECT_TRUE(db.execute(QStringLiteral("INSERT INTO DocIndex (ItemID, OCR) VALUES (?, ?)"), {id, t}));
    return id;
}

// Every row of the statement, its columns joined by ",".
inline QStringList rows(Database &db, const QString &sql, const QVariantList &values = {})
{
    QStringList out;
    Statement st = db.prepare(sql);
    EXPECT_TRUE(st.isValid()) << db.errorMessage().toStdString();
    st.bindAll(values);
    while (st.next()) {
        QStringList cells;
        for (int c = 0; c < st.columnCount(); ++c)
            cells << st.text(c);
        out << cells.join(QLatin1Char(','));
    }
    return out;
}

// The documents, pages and texts of the archive.
inline QStringList contents(Database &db)
{
    return rows(db, QStringLiteral("SELECT ID, Typ, Name, Category, Search, ToDel, Warranty, WarrantyTime, WRDate "
                                   "FROM Item ORDER BY ID"))
           + rows(db, QStringLiteral("SELECT rowid, ItemID, Page, Preview FROM Scan ORDER BY rowid"))
           + rows(db, QStringLiteral("SELECT rowid, ItemID, OCR FROM DocIndex ORDER BY rowid"));
}

// Makes every write that touches the document fail with "forced", from the
// moment it is called.
inline void failOn(Database &db, qint64 id)
{
    for (const char *table : {"Item", "Scan", "DocIndex"}) {
        const QString column = QLatin1String(table) == QLatin1String("Item") ? "ID" : "ItemID";
        for (const char *event : {"UPDATE", "DELETE"}) {
            EXPECT_TRUE(db.exec(QStringLiteral("CREATE TEMP TRIGGER fail_%1_%2_%4 BEFORE %2 ON %1 WHEN OLD.%3=%4 "
                                               "BEGIN SELECT RAISE(ABORT, 'forced'); END")
                                    .arg(QLatin1String(table), QLatin1String(event), column)
                                    .arg(id)))
                << db.errorMessage().toStdString();
        }
    }
}

// Writes succeed again.
inline void stopFailing(Database &db)
{
    for (const QString &name :
         rows(db, QStringLiteral("SELECT name FROM sqlite_temp_master WHERE type='trigger' AND name LIKE 'fail%'")))
        EXPECT_TRUE(db.exec(QStringLiteral("DROP TRIGGER temp.\"%1\"").arg(name)));
}
