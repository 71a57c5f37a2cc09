#include "store/ChangeStamp.h"

#include "platform/Database.h"

namespace ChangeStamp {

namespace {
const QDate kEpoch(1904, 1, 1);
}

qint64 seconds(const QDateTime &when)
{
    const QDateTime local = when.toLocalTime();
    const qint64 days = kEpoch.daysTo(local.date());
    return days * 86400 + local.time().msecsSinceStartOfDay() / 1000;
}

qint64 now()
{
    return seconds(QDateTime::currentDateTime());
}

QString text(qint64 value)
{
    return QString::number(value);
}

QDateTime toDateTime(qint64 value)
{
    const qint64 days = value >= 0 ? value / 86400 : (value - 86399) / 86400;
    const qint64 rest = value - days * 86400;
    return QDateTime(kEpoch.addDays(days), QTime(0, 0).addSecs(int(rest)));
}

bool write(Database &db, qint64 value, QString *error)
{
    auto fail = [&]() {
        if (error)
            *error = db.errorMessage();
        return false;
    };
    if (!db.isOpen()) {
        if (error)
            *error = QStringLiteral("The database is not open.");
        return false;
    }
    Transaction tx(db);
    if (!tx.isActive())
        return fail();
    const QVariant rowid = db.scalar(QStringLiteral("SELECT rowid FROM Config where Name='DBLastChange' LIMIT 1"));
    if (db.error())
        return fail();
    bool ok;
    if (rowid.isValid())
        ok = db.execute(QStringLiteral("UPDATE Config SET Value=? WHERE rowid=?"), {text(value), rowid});
    else
        ok = db.execute(QStringLiteral("INSERT INTO Config (Name, Value) VALUES (?, ?)"),
                        {QStringLiteral("DBLastChange"), text(value)});
    if (!ok || !tx.commit())
        return fail();
    return true;
}

} // namespace ChangeStamp
