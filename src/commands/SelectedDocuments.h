#pragma once
// The document a row key of the document list (or a RecordID) names: a
// whole positive number in decimal digits. Any other text names no
// document, so nothing is looked up or changed for it.

#include <QString>
#include <QStringView>
#include <optional>

namespace SelectedDocuments {

// The document ID a row key names, or nothing.
std::optional<qint64> id(QStringView rowKey);

} // namespace SelectedDocuments
