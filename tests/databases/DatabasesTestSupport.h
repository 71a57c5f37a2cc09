#pragma once
// Small archives for the tests of this folder: an empty archive with the
// default books, documents with pages and texts added by hand, and reads
// of what a file holds.

#include "ArchiveFixture.h"
#include "QStringPrinter.h"
#include "StoreTestUtil.h"
#include "platform/Database.h"

#include <QCryptographicHash>
#include <QFile>
#include <QStringList>
#include <QVariantMap>
#include <gtest/gtest.h>

namespace DatabasesTest {

// An archive of the current layout with the five default books (IN
// "Factures", RE "Quittances", WA "Bons de garantie", DO "Documents",
// US "Options") and no document.
inline QString makeArchive(const QString &path)
{
    ArchiveFixture::Options o;
    o.documents = 0;
    QString error;
    EXPECT_TRUE(ArchiveFixture::build(path, o, &error)) << error.toStdString();
    return path;
}

// One document; fields not given keep the values below. Returns its ID.
inline qint64 addDocument(Database &db, const QVariantMap &fields = {}, int pages = 1,
                          const QString &text = QStringLiteral("texte extrait"))
{
    QVariantMap v = {{QStringLiteral("Typ"), QStringLiteral("IN")},
                     {QStringLiteral("SaveDate"), QStringLiteral("2024-03-01 10:20:30")},
                     {QStringLiteral("Name"), QStringLiteral("Swisscom")},
                     {QStringLiteral("Info"), QStringLiteral("Facture 1")},
                     {QStringLiteral("Category"), QStringLiteral("Maison")},
                     {QStringLiteral("ItemDate"), QStringLiteral("2024-02-28")},
                     {QStringLiteral("Amount"), 120.5},
                     {QStringLiteral("Currency"), QStringLiteral("CHF")},
                     {QStringLiteral("Warranty"), false},
                     {QStringLiteral("WarrantyTime"), 0},
                     {QStringLiteral("ContractTyp"), 0},
                     {QStringLiteral("ToDel"), false},
                     {QStringLiteral("Detail"), QString()},
                     {QStringLiteral("Search"), QStringLiteral("swisscom|facture 1")},
                     {QStringLiteral("Tags"), QString()}};
    for (auto it = fields.cbegin(); it != fields.cend(); ++it)
        v.insert(it.key(), it.value());
    QStringList names, marks;
    QVariantList values;
    for (auto it = v.cbegin(); it != v.cend(); ++it) {
        names << it.key();
        marks << QStringLiteral("?");
        values << it.value();
    }
    EXPECT_TRUE(db.execute(QStringLiteral("INSERT INTO Item (%1) VALUES (%2)").arg(names.join(','), marks.join(',')),
                           values))
        << db.errorMessage().toStdString();
    const qint64 id = db.lastInsertRowId();
    for (int p = 1; p <= pages; ++p) {
        EXPECT_TRUE(db.execute(QStringLiteral("INSERT INTO Scan (ItemID,Page,Preview,Image,Typ,FileName) "
                                              "VALUES (?,?,?,?,?,?)"),
                               {id, p, QByteArray("thumb") + QByteArray::number(id * 10 + p),
                                QByteArray("\x00\x01page", 6) + QByteArray::number(id * 10 + p),
                                QStringLiteral("application/pdf"), QStringLiteral("scan_%1.pdf").arg(p)}));
    }
    if (!text.isNull()) {
        EXPECT_TRUE(db.execute(QStringLiteral("INSERT INTO DocIndex (ItemID,OCR,KeyWords) VALUES (?,?,?)"),
                               {id, text, QStringLiteral("mot|clé")}));
    }
    return id;
}

// The rows of a query, each row's values joined by "|" (NULL as "<null>").
inline QStringList rowsOf(Database &db, const QString &sql, const QVariantList &values = {})
{
    QStringList out;
    Statement st = db.prepare(sql);
    EXPECT_TRUE(st.isValid()) << db.errorMessage().toStdString() << " in " << sql.toStdString();
    st.bindAll(values);
    while (st.next()) {
        QStringList row;
        for (int i = 0; i < st.columnCount(); ++i)
            row << (st.isNull(i) ? QStringLiteral("<null>") : st.text(i));
        out << row.join(QLatin1Char('|'));
    }
    return out;
}

} // namespace DatabasesTest
