/*
 * Parses an ID digit by digit, accepting ASCII digits only and ignoring leading zeros.
 */
#include "app/DocumentId.h"

#include <limits>

namespace DocumentId {

std::optional<qint64> read(QStringView text)
{
    const QStringView t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    constexpr qint64 most = std::numeric_limits<qint64>::max();
    qint64 id = 0;
    for (const QChar c : t) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        const int digit = c.unicode() - u'0';
        // Checked before multiplying, since signed overflow is undefined: after 922337203685477580
        // a 7 still fits, an 8 does not.
        if (id > (most - digit) / 10)
            return std::nullopt;
        id = id * 10 + digit;
    }
    if (id <= 0)
        return std::nullopt;
    return id;
}

} // namespace DocumentId
