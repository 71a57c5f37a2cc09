/*
 * Creates the Book table of an archive and fills it with the default books. createDefault joins
 * the fixed list with the caller's names and total flags and runs everything as one transaction.
 * The codes stand both in defaultCodes and in defaultBooks, so a change to one list has to be made
 * in the other too.
 */
#include "sourcelist/BookTable.h"

#include "platform/Database.h"

namespace BookTable {

QString createStatement()
{
    return QStringLiteral("CREATE TABLE Book (ID Integer,Name VarChar,Typ VarChar,Option Integer, Total Boolean, Color VarChar)");
}

const QList<DefaultBook> &defaultBooks()
{
    static const QList<DefaultBook> books = {
        {1, QStringLiteral("IN"), 1, true, 0},    {2, QStringLiteral("RE"), 2, true, 16},
        {3, QStringLiteral("WA"), 0, false, 32},  {4, QStringLiteral("DO"), 1, false, 56},
        {5, QStringLiteral("US"), 0, false, 147},
    };
    return books;
}

const QStringList &defaultCodes()
{
    static const QStringList codes = {QStringLiteral("IN"), QStringLiteral("RE"), QStringLiteral("WA"),
                                      QStringLiteral("DO"), QStringLiteral("US")};
    return codes;
}

bool createDefault(Database &db, const QMap<QString, QString> &names, const QMap<QString, bool> &totals,
                   QString *error)
{
    return Transaction::run(db, [&](QString *) {
        // There is no IF NOT EXISTS: an archive that already has a Book table fails here and keeps
        // its rows.
        if (!db.exec(createStatement()))
            return false;
        // Prepared after the CREATE, because SQLite compiles an INSERT only for a table that
        // exists.
        Statement insert = db.prepare(
            QStringLiteral("INSERT INTO Book (ID, Name, Typ, Option, Total, Color) VALUES (?, ?, ?, ?, ?, ?)"));
        bool ok = insert.isValid();
        for (const DefaultBook &b : defaultBooks()) {
            if (!ok)
                break;
            insert.reset();
            // The colour number is kept as decimal text, as its declared type gives it.
            ok = insert.bind(1, b.id) && insert.bind(2, names.value(b.code)) && insert.bind(3, b.code)
                 && insert.bind(4, b.option) && insert.bind(5, totals.value(b.code, b.total))
                 && insert.bind(6, QString::number(b.color)) && insert.exec();
        }
        return ok;
    }, error);
}

} // namespace BookTable
