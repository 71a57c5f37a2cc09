#pragma once
// The document ID as the document list's key cell and the commands pass it
// around as text.

#include <QStringView>

#include <optional>

namespace DocumentId {

// The ID a text holds: decimal digits only (blanks around them allowed) of
// a number above 0 that fits in 64 bits. None for blank text, 0, a sign,
// negatives, decimals, anything else ("1 OR 1=1") and numbers too large.
std::optional<qint64> read(QStringView text);

} // namespace DocumentId
