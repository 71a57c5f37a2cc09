#pragma once
// Small archives with chosen rows, a readable dump of an archive's tables,
// and a log of every write the destination receives, for the tests of the
// synchronisation.

#include "ArchiveFixture.h"
#include "QStringPrinter.h"
#include "TestFiles.h"
#include "platform/Database.h"

#include <QCryptographicHash>
#include <QStringList>
#include <QVariant>

#include <gtest/gtest.h>


namespace SyncTest {

// An archive of the current layout with its five books and no documents.
inline bool emptyArchive(const QString &path, qint64 stamp = 3786912000)
{
    ArchiveFixture::Options o;
    o.documents = 0;
    o.changeStamp = stamp;
    return ArchiveFixture::build(path, o);
}

inline Database open(const QString &path, int busyTimeoutMs = 5000)
{
    Database db;
    EXPECT_TRUE(db.open(path, Database::Mode::ReadWrite, busyTimeoutMs)) << path.toStdString();
    return db;
}

// A document with the given key; fields not given are NULL.
inline void addItem(Database &db, qint64 id, const QVariantMap &fields = {})
{
    QStringList names{QStringLiteral("ID")}, marks{QStringLiteral("?")};
    QVariantList values{id};
    for (auto it = fields.cbegin(); it != fields.cend(); ++it) {
        names << it.key();
        marks << QStringLiteral("?");
        values << it.value();
    }
    ASSERT_TRUE(db.execute(QStringLiteral("INSERT INTO Item (%1) VALUES (%2)").arg(names.join(','), marks.join(',')),
                           values))
        << db.errorMessage().toStdString();
}

inline void addScan(Database &db, qint64 rowid, qint64 itemId, int page, const QByteArray &preview,
                    const QByteArray &image, const QString &typ = QStringLiteral("image/jpeg"),
                    const QString &fileName = QStringLiteral("page.jpg"))
{
    ASSERT_TRUE(db.execute(QStringLiteral("INSERT INTO Scan (rowid, ItemID, Page, Preview, Image, Typ, FileName) "
                                          "VALUES (?,?,?,?,?,?,?)"),
                           {rowid, itemId, page, preview, image, typ, fileName}))
        << db.errorMessage().toStdString();
}

inline void addText(Database &db, qint64 rowid, qint64 itemId, const QString &ocr, const QString &keyWords)
{
    ASSERT_TRUE(db.execute(QStringLiteral("INSERT INTO DocIndex (rowid, ItemID, OCR, KeyWords) VALUES (?,?,?,?)"),
                           {rowid, itemId, ocr, keyWords}))
        << db.errorMessage().toStdString();
}

// One line per row of the archive's tables: the table, then each value
// with its storage class, so that NULL, "" and 0 differ.
inline QStringList dump(Database &db, const QStringList &tables = {QStringLiteral("Item"), QStringLiteral("Scan"),
                                                                    QStringLiteral("DocIndex"), QStringLiteral("Book"),
                                                                    QStringLiteral("Config")})
{
    QStringList out;
    for (const QString &table : tables) {
        Statement st = db.prepare(QStringLiteral("SELECT rowid,* FROM %1 ORDER BY rowid").arg(table));
        EXPECT_TRUE(st.isValid()) << table.toStdString();
        while (st.next()) {
            QStringList cells{table};
            for (int c = 0; c < st.columnCount(); ++c) {
                switch (st.type(c)) {
                case Statement::Type::Null: cells << QStringLiteral("NULL"); break;
                case Statement::Type::Blob: cells << QStringLiteral("x'%1'").arg(QString::fromLatin1(st.blob(c).toHex())); break;
                case Statement::Type::Text: cells << QLatin1Char('\'') + st.text(c) + QLatin1Char('\''); break;
                default: cells << st.text(c); break;
                }
            }
            out << cells.join(QLatin1Char('|'));
        }
    }
    return out;
}

inline QByteArray dumpHash(Database &db)
{
    return QCryptographicHash::hash(dump(db).join(QLatin1Char('\n')).toUtf8(), QCryptographicHash::Sha256).toHex();
}

// Records every insert, update and delete of the archive's tables in the
// table WriteLog ("update Book 3"), in order.
inline void logWrites(Database &db)
{
    ASSERT_TRUE(db.exec(QStringLiteral("CREATE TABLE WriteLog (What VarChar)")));
    for (const char *table : {"Item", "Scan", "DocIndex", "Book", "Config"}) {
        const QString t = QString::fromLatin1(table);
        ASSERT_TRUE(db.exec(QStringLiteral(
                                "CREATE TRIGGER log_i_%1 AFTER INSERT ON %1 BEGIN INSERT INTO WriteLog VALUES "
                                "('insert %1 ' || NEW.rowid); END;"
                                "CREATE TRIGGER log_u_%1 AFTER UPDATE ON %1 BEGIN INSERT INTO WriteLog VALUES "
                                "('update %1 ' || NEW.rowid); END;"
                                "CREATE TRIGGER log_d_%1 AFTER DELETE ON %1 BEGIN INSERT INTO WriteLog VALUES "
                                "('delete %1 ' || OLD.rowid); END;")
                                .arg(t)))
            << db.errorMessage().toStdString();
    }
}

inline QStringList writes(Database &db)
{
    QStringList out;
    Statement st = db.prepare(QStringLiteral("SELECT What FROM WriteLog ORDER BY rowid"));
    while (st.next())
        out << st.text(0);
    return out;
}

} // namespace SyncTest
