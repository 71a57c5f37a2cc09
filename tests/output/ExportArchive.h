#pragma once
// A small archive of chosen documents for the export tests, and the rows the
// document list would hand to the export for them.

#include "app/KtDate.h"
#include "output/ExportRow.h"
#include "platform/Database.h"
#include "store/StoreSchema.h"
#include "texts/Languages.h"

#include "QStringPrinter.h"
#include "TestFiles.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QList>
#include <QSet>
#include <gtest/gtest.h>

namespace ExportArchive {

// French texts and German short dates ("05.03.21") while it lives.
struct FrenchTextsGermanDates
{
    FrenchTextsGermanDates()
    {
        Languages::setLanguage(QStringLiteral("FR"));
        KtDate::setSystemLocale(QLocale(QStringLiteral("de_DE")));
    }
    ~FrenchTextsGermanDates()
    {
        KtDate::setSystemLocale(QLocale::system());
        Languages::setLanguage(QString());
    }
    FrenchTextsGermanDates(const FrenchTextsGermanDates &) = delete;
    FrenchTextsGermanDates &operator=(const FrenchTextsGermanDates &) = delete;
};

struct Page
{
    QString typ;
    QString fileName;
    QByteArray image;
};

struct Doc
{
    QString book;
    QString company;
    QString reference;
    QString category;
    QString date;        // as the list shows it
    QList<Page> pages;
    QString contractKind = QStringLiteral("0");
};

inline const QByteArray &pdfBytes()
{
    static const QByteArray b = QByteArrayLiteral("%PDF-1.4\n% test page\n%%EOF\n");
    return b;
}
inline const QByteArray &jpegBytes()
{
    static const QByteArray b = QByteArray("\xFF\xD8\xFF\xE0\0\x10JFIF\0 test picture", 26);
    return b;
}

inline QString bookName(const QString &code)
{
    if (code == u"IN")
        return QStringLiteral("Factures");
    if (code == u"RE")
        return QStringLiteral("Quittances");
    return code.isEmpty() ? QString() : QStringLiteral("Nouveau dossier ") + code;
}

// Creates the archive at path (which is opened in db) with the documents, in
// order; the rows get list rows 0, 1, 2 … and the documents' IDs.
inline QList<ExportRow> build(Database &db, const QString &path, const QList<Doc> &docs)
{
    QList<ExportRow> rows;
    EXPECT_TRUE(db.open(path, Database::Mode::ReadWriteCreate)) << db.errorMessage().toStdString();
    db.exec(QStringLiteral("PRAGMA synchronous=OFF"));
    Transaction tx(db);
    for (const QString &sql : StoreSchema::createStatements())
        EXPECT_TRUE(db.exec(sql)) << db.errorMessage().toStdString();
    for (const Doc &d : docs) {
        EXPECT_TRUE(db.execute(QStringLiteral("INSERT INTO Item (Typ, Name, Info, Category, ContractTyp) "
                                              "VALUES (?, ?, ?, ?, ?)"),
                               {d.book, d.company, d.reference, d.category, d.contractKind.toInt()}));
        const qint64 id = db.lastInsertRowId();
        // Pages go in backwards, so only the query's order puts them right.
        for (qsizetype p = d.pages.size() - 1; p >= 0; --p) {
            const Page &page = d.pages.at(p);
            EXPECT_TRUE(db.execute(QStringLiteral("INSERT INTO Scan (ItemID, Page, Image, Typ, FileName) "
                                                  "VALUES (?, ?, ?, ?, ?)"),
                                   {id, int(p + 1), page.image, page.typ, page.fileName}));
        }
        ExportRow r;
        r.listRow = int(rows.size());
        r.documentId = QString::number(id);
        r.bookCode = d.book;
        r.bookName = bookName(d.book);
        r.company = d.company;
        r.reference = d.reference;
        r.category = d.category;
        r.date = d.date;
        r.amount = QStringLiteral("10.00");
        r.currency = QStringLiteral("CHF");
        r.contractKind = d.contractKind;
        rows << r;
    }
    EXPECT_TRUE(tx.commit()) << db.errorMessage().toStdString();
    return rows;
}

// Every file and folder under root, as relative paths ("a/b.pdf", "a/"),
// hidden entries included.
inline QSet<QString> tree(const QString &root)
{
    QSet<QString> out;
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString rel = QDir(root).relativeFilePath(path);
        out.insert(it.fileInfo().isDir() && !it.fileInfo().isSymLink() ? rel + u'/' : rel);
    }
    return out;
}

} // namespace ExportArchive
