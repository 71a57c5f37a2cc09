/*
 * Makes a real archive file in a temporary directory and puts rows into its Item, Scan and
 * DocIndex tables for a test. The constructor creates the file, which fills path and readies db;
 * the helpers then run their SQL on that one connection, and the row id from addItem links scans
 * and index rows to their item. A failed call is reported through EXPECT, so the test is marked as
 * failed but runs on.
 */
#pragma once
// A small archive for the tests of the text index and the suggestions:
// made the way the program makes one, filled row by row. Several may live
// in one test.

#include "QStringPrinter.h"

#include "platform/Database.h"
#include "store/ArchiveFiles.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

class TextArchive
{
public:
    TextArchive()
    {
        EXPECT_EQ(ArchiveFiles::createFile(db, dir.path(), QStringLiteral("Text"), nullptr, &path),
                  ArchiveFiles::CreateStatus::Created);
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
        // The preview is the plain text jpeg, not a picture, and the file name follows the page:
        // page 2 is stored as p2.pdf.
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

    // Declared before db and so destroyed after it: the database object is gone before the
    // directory is removed with the file in it.
    QTemporaryDir dir;
    QString path;
    Database db;
};
