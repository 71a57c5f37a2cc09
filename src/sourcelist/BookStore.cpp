/*
 * Runs the SQL behind the source list: plain queries for reading, and writes inside
 * Transaction::run, whose lambda answers false to have the whole batch undone. No state is kept
 * between calls, so each function works on the Database it is handed. A book and its documents are
 * tied by the same code, Typ in both Book and Item. The folder queries share one helper that turns
 * a one-column result into a list, and they leave out the trash, except for the years.
 */
#include "sourcelist/BookStore.h"

#include "platform/Database.h"
#include "store/StoreSchema.h"

namespace BookStore {

namespace {

// An empty list means that the query ran and found no row, nullopt that it failed, so a caller can
// tell the two apart. The values must come in the order of the placeholders.
std::optional<QStringList> column(Database &db, const QString &sql, const QVariantList &values)
{
    Statement st = db.prepare(sql);
    if (!st.isValid() || !st.bindAll(values))
        return std::nullopt;
    QStringList out;
    while (st.next())
        out << st.text(0);
    // next() answers false at the end of the rows and also on an error. Without this check a list
    // cut short would pass as complete.
    if (st.hasError())
        return std::nullopt;
    return out;
}

} // namespace

QList<Book> read(Database &db)
{
    QList<Book> books;
    Statement st = db.prepare(
        QStringLiteral("SELECT ID, Typ, Name, Option, Total, Color FROM Book ORDER BY upper(Name)"));
    if (!st.isValid())
        return books;
    bool first = true;
    while (st.next()) {
        // Only the first row's ID is tested; a later row with an empty ID is still taken.
        if (first && st.text(0).isEmpty())
            return {};
        first = false;
        Book b;
        b.code = st.text(1);
        b.name = st.text(2);
        b.option = st.integer(3);
        b.total = st.boolean(4);
        b.color = st.integer(5);
        books << b;
    }
    return books;
}

bool save(Database &db, const NoCaseMap<QString> &names, const NoCaseMap<int> &options,
          const NoCaseMap<bool> &totals, QString *error)
{
    struct Row
    {
        // The updates go by SQLite's own row key, so rows that share a code are each written.
        qint64 rowid;
        QString code;
    };
    QList<Row> rows;
    {
        // The rows are collected first and the statement ends with this block, so no query on Book
        // is still open when the updates begin.
        Statement st = db.prepare(QStringLiteral("SELECT rowid, Typ FROM Book ORDER BY ID"));
        if (!st.isValid()) {
            if (error)
                *error = db.errorMessage();
            return false;
        }
        while (st.next())
            rows.append({st.int64(0), st.text(1)});
        if (st.hasError()) {
            if (error)
                *error = db.errorMessage();
            return false;
        }
    }
    // Without rows no transaction is opened.
    if (rows.isEmpty())
        return true;
    return Transaction::run(db, [&](QString *) {
        for (const Row &r : rows) {
            // The update runs only when the dictionary holds the code, and only an update that ran
            // and failed ends the batch. A code held by names alone gets its Name written and
            // keeps its Option and Total.
            if (names.contains(r.code)
                && !db.execute(QStringLiteral("UPDATE Book SET Name=? WHERE rowid=?"), {names.value(r.code), r.rowid}))
                return false;
            if (options.contains(r.code)
                && !db.execute(QStringLiteral("UPDATE Book SET Option=? WHERE rowid=?"),
                               {options.value(r.code), r.rowid}))
                return false;
            if (totals.contains(r.code)
                && !db.execute(QStringLiteral("UPDATE Book SET Total=? WHERE rowid=?"),
                               {totals.value(r.code), r.rowid}))
                return false;
        }
        return true;
    }, error);
}

Written setColour(Database &db, const QString &code, int colour, QString *error)
{
    const QVariant rowid = db.scalar(QStringLiteral("SELECT rowid FROM Book WHERE Typ=? LIMIT 1"), {code});
    if (!rowid.isValid()) {
        // An invalid value stands for a missing row as well as for a failed query; the database's
        // error state separates the two.
        if (db.error()) {
            if (error)
                *error = db.errorMessage();
            return Written::Failed;
        }
        return Written::NoRow;
    }
    const bool ok = Transaction::run(db, [&](QString *) {
        return db.execute(QStringLiteral("UPDATE Book SET Color=? WHERE rowid=?"), {colour, rowid});
    }, error);
    return ok ? Written::Done : Written::Failed;
}

qint64 liveCount(Database &db, const QString &code)
{
    // COUNT(*) gives a row even when nothing matches, with 0 in it, so an invalid value means
    // failure and not an empty book.
    const QVariant n =
        db.scalar(QStringLiteral("SELECT COUNT(*) FROM Item WHERE ") + StoreSchema::notInTrashAnd(QStringLiteral("Typ=?")),
                  {code});
    return n.isValid() ? n.toLongLong() : -1;
}

bool remove(Database &db, const QString &code, QString *error)
{
    return Transaction::run(db, [&](QString *) {
        // The documents are released only once the Book rows are deleted, and if that second
        // statement fails the deletion is undone with it.
        return db.execute(QStringLiteral("DELETE FROM Book WHERE Typ=?"), {code})
               && db.execute(QStringLiteral("UPDATE Item SET Typ='' WHERE Typ=?"), {code});
    }, error);
}

std::optional<QStringList> bookValues(Database &db, const QString &code, int option)
{
    switch (option) {
    // Companies that are equal in upper case are ordered by their own text, which keeps their
    // order the same on each read. Documents without a company still give an entry; only the
    // categories are filtered for empty values.
    case 1:
        return column(db,
                      QStringLiteral("SELECT Name FROM Item WHERE ") + StoreSchema::notInTrashAnd(QStringLiteral("Typ=?"))
                          + QStringLiteral(" GROUP BY Name ORDER BY upper(Name), Name"),
                      {code});
    case 2:
        return column(db,
                      QStringLiteral("SELECT Info FROM Item WHERE ") + StoreSchema::notInTrashAnd(QStringLiteral("Typ=?"))
                          + QStringLiteral(" GROUP BY Info ORDER BY upper(Info), Info"),
                      {code});
    case 3:
        return column(db,
                      QStringLiteral("SELECT Category FROM Item WHERE ")
                          + StoreSchema::notInTrashAnd(QStringLiteral("Typ=? AND Category<>''"))
                          + QStringLiteral(" GROUP BY Category ORDER BY upper(Category), Category"),
                      {code});
    // A flat book (option 0) or an unknown option has nothing to expand, which is an empty list
    // and not a failure.
    default:
        return QStringList();
    }
}

std::optional<QStringList> categories(Database &db)
{
    return column(db,
                  QStringLiteral("SELECT Category FROM Item WHERE ") + StoreSchema::notInTrashAnd(QStringLiteral("Category<>''"))
                      + QStringLiteral(" GROUP BY Category ORDER BY upper(Category), Category"),
                  {});
}

std::optional<QStringList> years(Database &db)
{
    // An undated document's year is NULL, which sorts last when descending.
    return column(db, QStringLiteral("SELECT strftime('%Y',ItemDate) AS y FROM Item GROUP BY y ORDER BY y DESC"),
                  {});
}

} // namespace BookStore
