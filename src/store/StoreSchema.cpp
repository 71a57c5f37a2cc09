/*
 * Holds the SQL that lays out an archive and the queries that inspect an open one.
 * createStatements gives the tables and their basic indexes, ensureListIndexes adds those that
 * serve the document list, and detectLayout tells from the table names what kind of file is open.
 * The checks read SQLite's own catalogue through the connection; only ensureListIndexes and
 * writeConfig write to the file.
 */
#include "store/StoreSchema.h"

#include "platform/Database.h"

namespace StoreSchema {

QString createItem()
{
    return QStringLiteral(
        "CREATE TABLE Item (ID INTEGER PRIMARY KEY AUTOINCREMENT, Typ Text(2), SaveDate Date, Name VarChar, "
        "Info VarChar, Category VarChar, Tags VarChar, ItemDate Date, ItemDate2 Date, Amount Double, "
        "Currency Text(3), Warranty Boolean, WarrantyTime Integer, WRDate Date, ContractTyp Integer, "
        "ContractDate Date, ToDel Boolean, Detail VarChar, Search VarChar)");
}

QString createScan()
{
    return QStringLiteral(
        "CREATE TABLE Scan (ItemID Integer, Page Integer, Preview Blob, Image Blob, Typ VarChar, FileName VarChar)");
}

QString createDocIndex()
{
    return QStringLiteral("CREATE TABLE DocIndex (ItemID Integer, OCR VarChar, KeyWords VarChar)");
}

QString createConfig()
{
    return QStringLiteral("CREATE TABLE Config (Name VarChar, Value VarChar)");
}

QString createScanIndex()
{
    return QStringLiteral("CREATE INDEX idx_ScanItemID ON Scan (ItemID)");
}

QString createDocIndexIndex()
{
    return QStringLiteral("CREATE INDEX idx_DocItemID ON DocIndex (ItemID)");
}

const QStringList &createStatements()
{
    // Tables come before the indexes on them, since CREATE INDEX fails when its table does not
    // exist.
    static const QStringList list = {createItem(),   createScan(),      createDocIndex(),
                                     createConfig(), createScanIndex(), createDocIndexIndex()};
    return list;
}

const QStringList &listIndexes()
{
    // IF NOT EXISTS lets the whole list run on an archive that already holds some of these
    // indexes.
    static const QStringList list = {QStringLiteral("CREATE INDEX IF NOT EXISTS idx_ItemSaveDate ON Item (SaveDate)"),
                                     QStringLiteral("CREATE INDEX IF NOT EXISTS idx_ItemItemDate ON Item (ItemDate)"),
                                     QStringLiteral("CREATE INDEX IF NOT EXISTS ") + QLatin1String(kNotReadIndex)
                                         + QStringLiteral(" ON DocIndex (ItemID) WHERE OCR IS NULL")};
    return list;
}

bool hasListIndexes(Database &db)
{
    return hasIndex(db, QStringLiteral("idx_ItemSaveDate")) && hasIndex(db, QStringLiteral("idx_ItemItemDate"))
           && hasIndex(db, QLatin1String(kNotReadIndex));
}

bool ensureListIndexes(Database &db)
{
    if (!db.isOpen() || !db.tableExists(QStringLiteral("Item")))
        return false;
    // Once made, only looked up: no write, no lock.
    if (hasListIndexes(db))
        return true;
    if (db.isReadOnly())
        return false;
    bool ok = true;
    // Once a statement fails, ok stays false and the remaining ones are skipped.
    for (const QString &sql : listIndexes())
        ok = ok && db.exec(sql);
    // The caller learns of the failure from the return value; the error is not left on the
    // connection for a later check to find.
    if (!ok)
        db.clearError();
    return ok;
}

// The text is appended without brackets, and AND binds tighter than OR: with "a OR b", rows
// matching b would pass even from the trash. A condition with OR must bring its own brackets.
QString notInTrashAnd(const QString &more)
{
    return QLatin1String(kNotInTrash) + QStringLiteral(" AND ") + more;
}

QStringList columns(Database &db, const QString &table)
{
    QStringList names;
    // pragma_table_info takes the table name as a bound value.
    Statement st = db.prepare(QStringLiteral("SELECT name FROM pragma_table_info(?) ORDER BY cid"));
    if (!st.isValid() || !st.bind(1, table))
        return names;
    while (st.next())
        names << st.text(0);
    return names;
}

bool hasColumn(Database &db, const QString &table, const QString &column)
{
    // SQLite takes column names without regard to case, so the comparison does too. A table that
    // does not exist has no columns and gives false.
    return columns(db, table).contains(column, Qt::CaseInsensitive);
}

bool hasIndex(Database &db, const QString &name)
{
    // The name must be spelled as in the CREATE INDEX statement, since = compares text case by
    // case here. A query that yields no value converts to 0 and so reads as no index.
    return db.scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type='index' AND name=?"), {name})
               .toLongLong() > 0;
}

bool writeConfig(Database &db, const QString &name, const QString &value)
{
    const QVariant rowid = db.scalar(QStringLiteral("SELECT rowid FROM Config where Name=? LIMIT 1"), {name});
    // Tells a failed lookup from an absent name. Without this test a failed lookup could go on to
    // the INSERT and add the name a second time.
    if (db.error())
        return false;
    if (rowid.isValid())
        return db.execute(QStringLiteral("UPDATE Config SET Value=? WHERE rowid=?"), {value, rowid});
    return db.execute(QStringLiteral("INSERT INTO Config (Name, Value) VALUES (?, ?)"), {name, value});
}

Layout detectLayout(Database &db)
{
    if (!db.isOpen())
        return Layout::NotArchive;
    // The first read of a file that is not a database fails here.
    Statement st = db.prepare(QStringLiteral("SELECT name FROM sqlite_master WHERE type='table'"));
    if (!st.isValid())
        return Layout::NotArchive;
    QStringList tables;
    // Names are lowered because SQLite takes table names without regard to case; "Item" and "ITEM"
    // both match "item" below.
    while (st.next())
        tables << st.text(0).toLower();
    if (st.hasError())
        return Layout::NotArchive;
    // Lets go of the finished query before another one runs on the connection.
    st = Statement();
    const bool core = tables.contains(QStringLiteral("item")) && tables.contains(QStringLiteral("scan"))
                      && tables.contains(QStringLiteral("docindex"));
    if (!core)
        return Layout::NotArchive;
    if (tables.contains(QStringLiteral("config")))
        return Layout::Current;
    if (tables.contains(QStringLiteral("version"))) {
        // LIKE ignores ASCII case and accepts other text around the name; the exact comparison
        // below then lets only the full 3.0 text through.
        const QVariant product = db.scalar(
            QStringLiteral("SELECT Item FROM Version where Item like '%VellumryDB%'"));
        if (product.isValid() && product.toString() == QStringLiteral("VellumryDB V 3.0"))
            return Layout::Old30;
    }
    return Layout::NotArchive;
}

} // namespace StoreSchema
