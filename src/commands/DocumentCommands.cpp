#include "commands/DocumentCommands.h"

#include "app/KtModuleText.h"
#include "platform/Database.h"

#include <QSet>
#include <QStringList>

namespace DocumentCommands {

namespace {

// Runs the work as one transaction: committed when the work answers true,
// otherwise rolled back with the database's message. It takes the write
// lock at its start, so that a command that reads before it writes waits
// for another connection's write to end instead of failing at once.
template <typename Work>
Outcome inTransaction(Database &db, Work &&work)
{
    Outcome out;
    if (!db.isOpen()) {
        out.error = QStringLiteral("The database is not open.");
        return out;
    }
    out.committed = Transaction::run(db, [&](QString *) { return work(); }, &out.error, true);
    return out;
}

// Prepares every statement; false when one of them cannot be prepared.
bool prepareAll(Database &db, std::initializer_list<std::pair<Statement *, QString>> statements)
{
    for (const auto &[statement, sql] : statements) {
        *statement = db.prepare(sql);
        if (!statement->isValid())
            return false;
    }
    return true;
}

// Runs a prepared statement with the values bound from the first "?" on.
bool run(Statement &st, std::initializer_list<QVariant> values)
{
    int i = 1;
    for (const QVariant &v : values)
        st.bindValue(i++, v);
    return st.exec();
}

// The IDs as a JSON array, bound where json_each reads them.
QString idArray(const QList<qint64> &ids)
{
    QString text(QLatin1Char('['));
    for (qsizetype i = 0; i < ids.size(); ++i) {
        if (i > 0)
            text += QLatin1Char(',');
        text += QString::number(ids[i]);
    }
    return text + QLatin1Char(']');
}

// Whether the query bound to id yields a row; *failed tells a failed query.
bool yields(Statement &st, qint64 id, bool *failed)
{
    st.reset();
    st.bind(1, id);
    const bool row = st.next();
    *failed = !row && st.hasError();
    st.reset();
    return row;
}

} // namespace

Outcome setTrashed(Database &db, const QList<qint64> &ids, bool trashed)
{
    // One statement for all of them: the bound array of IDs drives it, one
    // look-up of each document by its key.
    return inTransaction(db, [&]() {
        Statement mark;
        return prepareAll(db, {{&mark, QStringLiteral("UPDATE Item SET ToDel=? "
                                                      "WHERE ID IN (SELECT value FROM json_each(?))")}})
               && run(mark, {trashed, idArray(ids)});
    });
}

Outcome deleteForGood(Database &db, const QList<qint64> &ids)
{
    // One statement a table over the documents named that are in the
    // trash; the record goes last, as the others find the documents by it.
    return inTransaction(db, [&]() {
        const QString named =
            QStringLiteral("SELECT ID FROM Item WHERE ToDel AND ID IN (SELECT value FROM json_each(?))");
        Statement texts, pages, record;
        if (!prepareAll(db, {{&texts, QStringLiteral("DELETE FROM DocIndex WHERE ItemID IN (%1)").arg(named)},
                             {&pages, QStringLiteral("DELETE FROM Scan WHERE ItemID IN (%1)").arg(named)},
                             {&record, QStringLiteral("DELETE FROM Item WHERE ID IN (%1)").arg(named)}}))
            return false;
        const QString array = idArray(ids);
        return run(texts, {array}) && run(pages, {array}) && run(record, {array});
    });
}

Outcome emptyTrash(Database &db)
{
    return inTransaction(db, [&]() {
        return db.exec(QStringLiteral("DELETE FROM DocIndex WHERE ItemID IN (SELECT ID FROM Item WHERE ToDel)"))
               && db.exec(QStringLiteral("DELETE FROM Scan WHERE ItemID IN (SELECT ID FROM Item WHERE ToDel)"))
               && db.exec(QStringLiteral("DELETE FROM Item WHERE ToDel"));
    });
}

Outcome moveToBook(Database &db, const QList<qint64> &ids, const QString &code)
{
    const bool warrantyBook = code.compare(QLatin1String("WA"), Qt::CaseInsensitive) == 0;
    return inTransaction(db, [&]() {
        // The warranty period is read as a whole number, NULL as 0.
        Statement move;
        return prepareAll(db, {{&move, QStringLiteral(
                                           "UPDATE Item SET Typ=?, Warranty=CASE WHEN ? THEN 1 "
                                           "WHEN IFNULL(CAST(WarrantyTime AS INTEGER), 0)=0 THEN 0 "
                                           "ELSE Warranty END WHERE ID IN (SELECT value FROM json_each(?))")}})
               && run(move, {code, warrantyBook, idArray(ids)});
    });
}

QString searchWithCategory(const QString &storedSearch, const QString &category)
{
    // Only the search text loses the "|": as a separator it would shift the
    // fields after it.
    QString text = QString(category).replace(QLatin1Char('|'), QLatin1Char(' '));
    const qsizetype firstBar = storedSearch.indexOf(QLatin1Char('|'));
    if (firstBar >= 0)
        text += storedSearch.mid(firstBar);
    return KtModule::SubClearString(text, false);
}

Outcome setCategory(Database &db, const QList<qint64> &ids, const QString &category)
{
    return inTransaction(db, [&]() {
        Statement read, write;
        if (!prepareAll(db, {{&read, QStringLiteral("SELECT Search FROM Item WHERE ID=?")},
                             {&write, QStringLiteral("UPDATE Item SET Category=?, Search=? WHERE ID=?")}}))
            return false;
        for (const qint64 id : ids) {
            read.reset();
            read.bind(1, id);
            if (!read.next()) {
                if (read.hasError())
                    return false;
                continue;
            }
            const QString search = searchWithCategory(read.text(0), category);
            read.reset();
            if (!run(write, {category, search, id}))
                return false;
        }
        return true;
    });
}

Merged merge(Database &db, const QList<qint64> &ids)
{
    Merged out;
    qint64 survivor = 0;
    static_cast<Outcome &>(out) = inTransaction(db, [&]() {
        Statement exists, pages, texts, record, order, number;
        if (!prepareAll(db, {{&exists, QStringLiteral("SELECT 1 FROM Item WHERE ID=?")},
                             {&pages, QStringLiteral("UPDATE Scan SET ItemID=? WHERE ItemID=?")},
                             {&texts, QStringLiteral("UPDATE DocIndex SET ItemID=? WHERE ItemID=?")},
                             {&record, QStringLiteral("DELETE FROM Item WHERE ID=?")},
                             {&order, QStringLiteral("SELECT rowid FROM Scan WHERE ItemID=? ORDER BY rowid")},
                             {&number, QStringLiteral("UPDATE Scan SET Page=? WHERE rowid=? AND Page IS NOT ?")}}))
            return false;
        QSet<qint64> seen;
        for (const qint64 id : ids) {
            if (seen.contains(id))
                continue;
            seen.insert(id);
            bool failed = false;
            if (!yields(exists, id, &failed)) {
                if (failed)
                    return false;
                continue;   // gone meanwhile: nothing of it to take over
            }
            if (survivor == 0) {
                survivor = id;
                continue;
            }
            if (!run(pages, {survivor, id}) || !run(texts, {survivor, id}) || !run(record, {id}))
                return false;
        }
        if (survivor == 0)
            return true;

        // The pages in the order they were stored.
        QList<qint64> rows;
        order.bind(1, survivor);
        while (order.next())
            rows << order.int64(0);
        if (order.hasError())
            return false;
        order.reset();
        for (qsizetype i = 0; i < rows.size(); ++i) {
            const qint64 page = i + 1;
            if (!run(number, {page, rows[i], page}))
                return false;
        }
        return true;
    });
    if (out.committed)
        out.survivor = survivor;
    return out;
}

QString detailText(Database &db, qint64 id)
{
    if (!db.isOpen())
        return QString();
    Statement st = db.prepare(QStringLiteral("SELECT Detail FROM Item WHERE ID=?"));
    st.bind(1, id);
    return st.next() ? st.text(0) : QString();
}

QByteArray thumbnail(Database &db, qint64 id)
{
    if (!db.isOpen())
        return QByteArray();
    Statement st = db.prepare(QStringLiteral("SELECT Preview FROM Scan WHERE ItemID=? ORDER BY Page, rowid LIMIT 1"));
    st.bind(1, id);
    return st.next() ? st.blob(0) : QByteArray();
}

int pageCount(Database &db, qint64 id)
{
    if (!db.isOpen())
        return 0;
    Statement st = db.prepare(QStringLiteral(
        "SELECT (SELECT IFNULL(length(Preview), 0) FROM Scan WHERE ItemID=?1 ORDER BY Page, rowid LIMIT 1), "
        "COUNT(*) FROM Scan WHERE ItemID=?1"));
    st.bind(1, id);
    if (!st.next() || st.int64(0) == 0)
        return 0;
    return st.integer(1);
}

} // namespace DocumentCommands
