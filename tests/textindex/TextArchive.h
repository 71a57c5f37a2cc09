#pragma once
// A small archive for the tests of the text index and the suggestions:
// made with the program's own table statements, filled row by row.

#include "platform/Database.h"
#include "store/StoreSchema.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <ostream>

inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

class TextArchive
{
public:
    TextArchive()
    {
        path = dir.filePath(QStringLiteral("Text.vellumrydb"));
        EXPECT_TRUE(db.open(path, Database::Mode::ReadWriteCreate));
        for (const QString &sql : StoreSchema::createStatements())
            EXPECT_TRUE(db.exec(sql)) << qPrintable(db.errorMessage());
    }

    struct Doc {
        QString name;
        QString info;
        QString category;
        QString typ = QStringLiteral("IN");
        QString saveDate = QStringLiteral("2024-01-01 10:00:00");
        QString tags;
        bool warranty = false;
        int months = 0;
        QString search;
    };
    qint64 addItem(const QString &name)
    {
        Doc d;
        d.name = name;
        return addItem(d);
    }
    qint64 addItem(const Doc &d)
    {
        EXPECT_TRUE(db.execute(QStringLiteral("INSERT INTO Item (Typ, SaveDate, Name, Info, Category, Tags, Warranty, "
                                              "WarrantyTime, Search, ToDel) VALUES (?,?,?,?,?,?,?,?,?,0)"),
                               {d.typ, d.saveDate, d.name, d.info, d.category, d.tags, d.warranty, d.months, d.search}))
            << qPrintable(db.errorMessage());
        return db.lastInsertRowId();
    }
    qint64 addScan(qint64 itemId, int page, const QByteArray &image, const QString &typ)
    {
        EXPECT_TRUE(db.execute(QStringLiteral("INSERT INTO Scan (ItemID, Page, Preview, Image, Typ, FileName) "
                                              "VALUES (?,?,?,?,?,?)"),
                               {itemId, page, QByteArray("jpeg"), image, typ, QStringLiteral("p%1.pdf").arg(page)}));
        return db.lastInsertRowId();
    }
    void addIndex(qint64 itemId, const QString &ocr, const QString &keyWords)
    {
        EXPECT_TRUE(db.execute(QStringLiteral("INSERT INTO DocIndex (ItemID, OCR, KeyWords) VALUES (?,?,?)"),
                               {itemId, ocr, keyWords}));
    }
    // "ItemID|OCR|KeyWords" of every row, in table order.
    QStringList indexRows()
    {
        QStringList rows;
        Statement st = db.prepare(QStringLiteral("SELECT ItemID, OCR, KeyWords FROM DocIndex ORDER BY rowid"));
        while (st.next())
            rows << QStringLiteral("%1|%2|%3").arg(st.text(0), st.text(1), st.text(2));
        return rows;
    }

    QTemporaryDir dir;
    QString path;
    Database db;
};
