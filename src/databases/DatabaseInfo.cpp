#include "databases/DatabaseInfo.h"

#include "platform/Database.h"

#include <QLocale>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <sqlite3.h>

namespace DatabaseInfo {

namespace {

// The first column of the first row of a fixed query, or nothing when the
// query fails or gives no row.
std::optional<QString> firstText(Database &db, const char *sql)
{
    if (!db.isOpen())
        return std::nullopt;
    Statement st = db.prepare(QString::fromLatin1(sql));
    if (!st.isValid() || !st.next())
        return std::nullopt;
    return st.text(0);
}

qint64 count(Database &db, const char *sql)
{
    const std::optional<QString> n = firstText(db, sql);
    return n ? n->toLongLong() : 0;
}

// The number a stored text starts with (blanks before it skipped), 0 when
// it starts with none: "3786912000", " 12.5 s" and "1e3" read as numbers.
double leadingNumber(const QString &text)
{
    static const QRegularExpression number(
        QStringLiteral("^\\s*([-+]?(?:\\d+\\.?\\d*|\\.\\d+)(?:[eE][-+]?\\d+)?)"));
    const QRegularExpressionMatch m = number.match(text);
    return m.hasMatch() ? m.captured(1).toDouble() : 0.0;
}

} // namespace

QString SubDBVersion(Database &db)
{
    if (!db.isOpen())
        return QStringLiteral("-");
    const std::optional<QString> v = firstText(db, "SELECT Value FROM Config where Name='DBVersion'");
    if (v && !v->isEmpty())
        return *v;
    return QString::fromLatin1(sqlite3_libversion());
}

qint64 totalItems(Database &db)
{
    return count(db, "SELECT COUNT(*) FROM Item WHERE ID>0");
}

qint64 totalDoc(Database &db)
{
    return count(db, "SELECT COUNT(*) FROM Scan WHERE ItemID>0");
}

QString countText(qint64 count)
{
    return count > 0 ? QString::number(count) : QString();
}

QString SubTotalItems(Database &db)
{
    return countText(totalItems(db));
}

QString SubTotalDoc(Database &db)
{
    return countText(totalDoc(db));
}

QString SubFileSize(qint64 bytes, const QString &decimalSeparator)
{
    if (bytes < 1000)
        return QString::number(bytes) + QStringLiteral(" Bytes");
    double quotient;
    const char *unit;
    if (bytes < 1000000) {
        quotient = double(bytes) / 1000.0;
        unit = " KB";
    } else if (bytes < 1000000000) {
        quotient = double(bytes) / 1000000.0;
        unit = " MB";
    } else {
        quotient = double(bytes) / 1000000000.0;
        unit = " GB";
    }
    const QString separator = decimalSeparator.isEmpty() ? QLocale().decimalPoint() : decimalSeparator;
    QString text = QString::number(quotient, 'f', 1);
    text.replace(QLatin1Char('.'), separator);
    return text + QLatin1String(unit);
}

std::optional<qint64> SubLastChange(Database &db)
{
    const std::optional<QString> v = firstText(db, "SELECT Value FROM Config where Name='DBLastChange'");
    if (!v || v->isEmpty())
        return std::nullopt;
    // A stamp far outside any calendar is kept within one, so it still
    // compares and draws.
    const double seconds = std::clamp(std::floor(leadingNumber(*v)), -1e12, 1e12);
    return qint64(seconds);
}

} // namespace DatabaseInfo
