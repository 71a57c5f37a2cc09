/*
 * Converts between local date-times and a count of seconds made of calendar days times 86400 plus
 * the time of day, so a clock change in between adds or drops no hour, and stores that count as
 * text in the Config table.
 */
#include "store/ChangeStamp.h"

#include "platform/Database.h"
#include "store/StoreSchema.h"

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
    // Division in C++ truncates towards zero, so negative values are shifted to round down: -1
    // gives day -1 and rest 86399, which is 23:59:59 on 31 December 1903.
    const qint64 days = value >= 0 ? value / 86400 : (value - 86399) / 86400;
    const qint64 rest = value - days * 86400;
    return QDateTime(kEpoch.addDays(days), QTime(0, 0).addSecs(int(rest)));
}

bool write(Database &db, qint64 value, QString *error)
{
    if (!db.isOpen()) {
        if (error)
            *error = QStringLiteral("The database is not open.");
        return false;
    }
    return Transaction::run(db, [&](QString *) {
        return StoreSchema::writeConfig(db, QStringLiteral("DBLastChange"), text(value));
    }, error);
}

} // namespace ChangeStamp
