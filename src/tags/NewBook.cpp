/*
 * Picks a free code for a new book and stores the book under it. A caller gathers the codes in use
 * with storedBooks and documentCodes, passes them to chooseCode, checks the name with nameTaken
 * and then calls insert. Nothing is remembered between the calls, and insert does not test the
 * code or the name again.
 */
#include "tags/NewBook.h"

#include "platform/Database.h"

#include <QSet>

namespace NewBook {

QString chooseCode(const QStringList &takenCodes)
{
    QSet<QString> taken;
    for (const QString &code : takenCodes)
        taken.insert(code.trimmed().toCaseFolded());
    for (int i = 1; i <= 64; ++i) {
        // Padding to two digits gives the stored form: with "01" and "03" taken, i = 2 gives "02".
        const QString code = QString::number(i).rightJustified(2, QLatin1Char('0'));
        if (!taken.contains(code))
            return code;
    }
    return QString();
}

// toInt gives 0 for text that is no number, so the empty result of chooseCode must be caught
// before it gets here, or the ID would be 5.
int idOf(const QString &code)
{
    return code.toInt() + 5;
}

bool nameTaken(const QString &name, const QStringList &names)
{
    const QString wanted = name.trimmed();
    for (const QString &n : names) {
        if (n.trimmed().compare(wanted, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QList<Stored> storedBooks(Database &db)
{
    QList<Stored> books;
    if (!db.isOpen())
        return books;
    Statement st = db.prepare(QStringLiteral("SELECT Typ, Name FROM Book"));
    while (st.isValid() && st.next())
        books << Stored{st.text(0), st.text(1)};
    return books;
}

QStringList documentCodes(Database &db)
{
    QStringList codes;
    if (!db.isOpen())
        return codes;
    Statement st = db.prepare(QStringLiteral("SELECT DISTINCT Typ FROM Item WHERE Typ<>''"));
    while (st.isValid() && st.next())
        codes << st.text(0);
    return codes;
}

bool insert(Database &db, const Book &book, QString *error)
{
    return Transaction::run(db, [&](QString *) {
        Statement st = db.prepare(
            QStringLiteral("INSERT INTO Book (ID, Name, Typ, Option, Total, Color) VALUES (?, ?, ?, ?, ?, ?)"));
        // The chain stops at the first failing bind, and its false makes the transaction fail.
        return st.isValid() && st.bind(1, idOf(book.code)) && st.bind(2, book.name.trimmed())
               && st.bind(3, book.code) && st.bind(4, book.option) && st.bind(5, book.total)
               && st.bind(6, book.color) && st.exec();
    }, error);
}

QList<OptionRow> optionRows(const QString &company, const QString &reference, const QString &category,
                            const QString &none)
{
    return {{company, 1}, {reference, 2}, {category, 3}, {QStringLiteral("-"), -1}, {none, 0}};
}

} // namespace NewBook
