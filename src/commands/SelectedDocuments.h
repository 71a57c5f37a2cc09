#pragma once
// The documents a command on the document list works on: the IDs behind the
// selected rows, read from each row's key. A key that is no whole positive
// number names no document and is passed over; a document listed twice is
// taken once.

#include <QList>
#include <QString>
#include <QStringView>
#include <optional>

class ListRowStore;

namespace SelectedDocuments {

// The document ID a row key names, or nothing.
std::optional<qint64> id(QStringView rowKey);

// The IDs of the selected rows, from the first row to the last.
QList<qint64> ids(const ListRowStore &rows);

} // namespace SelectedDocuments
