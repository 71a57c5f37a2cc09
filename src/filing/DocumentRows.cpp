/*
 * Stores a document as one Item row plus numbered Scan and DocIndex rows, with insert and update
 * each running inside a single transaction. Both share insertPages, whose false return makes the
 * enclosing step fail and so undoes the rows already written. Search text is derived from the row
 * itself for a new document, but from the values read back for a changed one, because an update
 * may leave some date columns untouched.
 */
#include "filing/DocumentRows.h"

#include "platform/Database.h"
#include "store/IndexRepair.h"
#include "store/SearchText.h"
#include "store/StoreText.h"

namespace DocumentRows {

namespace {

// An empty column turns into a null variant, which is bound as NULL. The update uses this for
// ItemDate2 only; for ItemDate and WRDate it leaves the column out instead, so the stored date
// survives.
QVariant columnValue(const FilingRecord::Column &c)
{
    return c ? *c : QVariant();
}

QString dateText(const QVariant &v)
{
    return v.isNull() ? QString() : v.toString();
}

// Must run inside the caller's transaction, since a failure on a later page leaves the earlier
// ones written. Pages are numbered from 1 in list order, and both statements are prepared once and
// reset for each page.
bool insertPages(Database &db, qint64 id, const QList<Page> &pages)
{
    Statement scan = db.prepare(QStringLiteral(
        "INSERT INTO Scan (ItemID, Page, Preview, Image, Typ, FileName) VALUES (?,?,?,?,?,?)"));
    Statement index = db.prepare(QStringLiteral("INSERT INTO DocIndex (ItemID, OCR, KeyWords) VALUES (?,?,?)"));
    if (!scan.isValid() || !index.isValid())
        return false;
    int number = 0;
    for (const Page &p : pages) {
        ++number;
        if (!scan.reset() || !scan.bindAll({id, number, p.preview, p.image, p.typ, p.fileName}) || !scan.exec())
            return false;
        // Both columns derive from the same raw text. NULL marks a page whose text was not read,
        // while a page read as empty must keep a non-null value, or the two cases could not be
        // told apart.
        const QVariant ocr = p.textRead ? QVariant(StoreText::clear(p.text, true)) : QVariant();
        const QVariant keyWords = p.textRead ? QVariant(IndexRepair::keyWordsOf(p.text)) : QVariant();
        if (!index.reset() || !index.bindAll({id, ocr, keyWords}) || !index.exec())
            return false;
    }
    return true;
}

} // namespace

QString searchText(const FilingRecord::ItemRow &row)
{
    SearchText::Fields f;
    f.category = row.category;
    f.tags = row.tags;
    f.company = row.name;
    f.reference = row.info;
    f.itemDate = dateText(columnValue(row.itemDate));
    f.itemDate2 = dateText(columnValue(row.itemDate2));
    f.amount = row.amount;
    f.currency = row.currency;
    f.contractDate = dateText(row.contractDate);
    f.detail = row.detail;
    return SearchText::build(f);
}

qint64 insert(Database &db, const FilingRecord::ItemRow &row, const QList<Page> &pages, QString *error)
{
    qint64 id = 0;
    const bool ok = Transaction::run(db, [&](QString *) {
        if (!db.execute(QStringLiteral(
                            "INSERT INTO Item (Typ, SaveDate, Tags, Category, Name, Info, ItemDate, ItemDate2, "
                            "Amount, Warranty, WarrantyTime, WRDate, Currency, ContractTyp, ContractDate, ToDel, "
                            "Detail, Search) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
                        {row.typ, row.saveDate, row.tags, row.category, row.name, row.info,
                         columnValue(row.itemDate), columnValue(row.itemDate2), row.amount, row.warranty,
                         row.warrantyTime, columnValue(row.wrDate), row.currency, row.contractTyp,
                         row.contractDate, false, row.detail, searchText(row)}))
            return false;
        // Read before insertPages adds its own rows, which would change the last inserted ID.
        id = db.lastInsertRowId();
        return insertPages(db, id, pages);
    }, error, true);
    // The ID may already be set when a page fails, so the transaction's result decides and not the
    // ID.
    return ok ? id : 0;
}

Saved update(Database &db, qint64 id, const FilingRecord::ItemRow &row, const QList<Page> *pages, QString *error)
{
    // Tells a missing document from a database error, as both make the step return false.
    bool found = true;
    const bool ok = Transaction::run(db, [&](QString *) {
        QString sql = QStringLiteral("UPDATE Item SET Typ=?, SaveDate=?, Category=?, Tags=?, Name=?, Info=?");
        QVariantList values{row.typ, row.saveDate, row.category, row.tags, row.name, row.info};
        // Columns and values are appended in pairs, because the placeholders are filled by
        // position. A column added to the text needs its value at the same place in the list, and
        // the ID stays last for the WHERE clause.
        if (row.itemDate) {
            sql += QStringLiteral(", ItemDate=?");
            values << *row.itemDate;
        }
        sql += QStringLiteral(", ItemDate2=?, Amount=?, Currency=?, Warranty=?, WarrantyTime=?");
        values << columnValue(row.itemDate2) << row.amount << row.currency << row.warranty << row.warrantyTime;
        if (row.wrDate) {
            sql += QStringLiteral(", WRDate=?");
            values << *row.wrDate;
        }
        sql += QStringLiteral(", ContractTyp=?, ContractDate=?, Detail=? WHERE ID=?");
        values << row.contractTyp << row.contractDate << row.detail << id;
        if (!db.execute(sql, values))
            return false;
        // The statement succeeds even when no row has this ID; only the count of changed rows
        // shows it.
        if (db.changes() != 1) {
            found = false;
            return false;
        }
        // The search text shows what is stored now (a date left empty kept the stored one).
        Statement stored = db.prepare(QStringLiteral(
            "SELECT Category, Tags, Name, Info, ItemDate, ItemDate2, Amount, Currency, ContractDate, Detail "
            "FROM Item WHERE ID=?"));
        if (!stored.isValid() || !stored.bind(1, id) || !stored.next())
            return false;
        SearchText::Fields f;
        f.category = stored.text(0);
        f.tags = stored.text(1);
        f.company = stored.text(2);
        f.reference = stored.text(3);
        f.itemDate = stored.text(4);
        f.itemDate2 = stored.text(5);
        f.amount = stored.real(6);
        f.currency = stored.text(7);
        f.contractDate = stored.text(8);
        f.detail = stored.text(9);
        // Lets go of the SELECT before the same row is written again.
        stored = Statement();
        if (!db.execute(QStringLiteral("UPDATE Item SET Search=? WHERE ID=?"), {SearchText::build(f), id}))
            return false;
        // A null pointer keeps the stored pages, whereas an empty list removes them all and adds
        // none.
        if (!pages)
            return true;
        // The old rows go first so that the new numbering from 1 does not stand beside them; the
        // chain stops at the first failure.
        return db.execute(QStringLiteral("DELETE FROM DocIndex WHERE ItemID=?"), {id})
               && db.execute(QStringLiteral("DELETE FROM Scan WHERE ItemID=?"), {id})
               && insertPages(db, id, *pages);
    }, error, true);
    if (ok)
        return Saved::Done;
    return found ? Saved::Failed : Saved::NotFound;
}

} // namespace DocumentRows
