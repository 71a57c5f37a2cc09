#include "commands/SelectedDocuments.h"

namespace SelectedDocuments {

std::optional<qint64> id(QStringView rowKey)
{
    // Decimal digits only: no sign, no blanks, no other base.
    if (rowKey.isEmpty() || rowKey.size() > 18)
        return std::nullopt;
    qint64 value = 0;
    for (const QChar c : rowKey) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        value = value * 10 + (c.unicode() - '0');
    }
    if (value <= 0)
        return std::nullopt;
    return value;
}

} // namespace SelectedDocuments
