#pragma once
// The contract text of a document-list row, as the export index files, the
// printed list, the preview and the list's table view write it: from the
// row's contract date as displayed (cell 8, a single blank when the document
// has none) and its contract kind (cell 14).

#include <QString>

// Empty when the date cell is empty; otherwise by kind: "1" ongoing, "2"
// ongoing until and "3" to cancel before (each followed by a blank and the
// date cell, so a missing date leaves two blanks), "4" expired; any other
// kind, "0" and the empty text included, gives the empty text.
QString ContractState(const QString &contractDate, const QString &kind);
