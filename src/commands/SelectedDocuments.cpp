#include "commands/SelectedDocuments.h"

#include "doclist/ListRowStore.h"

#include <QSet>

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

QList<qint64> ids(const ListRowStore &rows)
{
    QList<qint64> out;
    if (rows.SelCount() == 0)
        return out;
    out.reserve(rows.SelCount());
    QSet<qint64> seen;
    for (int row = rows.ListIndex(); row >= 0 && row < rows.ListCount(); ++row) {
        if (!rows.Selected(row))
            continue;
        const std::optional<qint64> document = id(rows.RowKey(row));
        if (document && !seen.contains(*document)) {
            seen.insert(*document);
            out << *document;
        }
    }
    return out;
}

} // namespace SelectedDocuments
