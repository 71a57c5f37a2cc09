#pragma once
// The two marks of the source list (column 2): "1" on the one row whose
// condition lists the documents, "2" on the one date row whose condition
// narrows them. What the user sees highlighted, and what the document list
// reads, is the marks, not the list's selected row. These rules move them:
// a click, the collapse of a folder, a rebuild of the list.

#include <QString>

class SourceListModel;

namespace SourceMarks {

inline constexpr QLatin1StringView Filter{"1"};
inline constexpr QLatin1StringView Date{"2"};

// The first row from the top that carries the mark, -1 for none.
int firstMarked(const SourceListModel &rows, QLatin1StringView mark);

// A click on a row: a date row takes "2", any other row but a heading takes
// "1", and the same mark leaves every other row (heading rows keep what
// they hold). False when the row takes no mark (a heading, or no row).
bool place(SourceListModel &rows, int row);

// Before a folder's children leave the list: a mark held by one of them
// goes to the folder ("1" from any child, "2" from a year row); a book
// folder that holds "1" itself counts as handing it over too. True when
// the documents must be read again.
bool handOver(SourceListModel &rows, int folder);

// After a rebuild: marks "1" on the first row whose kind or book code is
// the one the marked row had before (noted), else on the second row (all
// data); returns that row, or -1 when the list has fewer rows.
int markAgain(SourceListModel &rows, const QString &noted);

} // namespace SourceMarks
