#pragma once
// Which source-list row is the filter after the tag rows were rebuilt from a
// new tag list, without a window. The source list keeps its rows; it gives
// the caption, node kind ("TAG" the Tags folder, "STAG" a tag row) and
// filter mark ("1" the row whose condition lists the documents) of each, in
// list order, before and after the rebuild.
//
// The row that was the filter keeps that role under its (possibly renamed)
// caption; when it is gone, or when no tag row was the filter but the Tags
// folder is asked for, the Tags folder row takes it. The chosen row is the
// only row marked "1" afterwards, so the marks never disagree with the
// selection.

#include "controls/SourceRow.h"

#include <QList>
#include <QString>

namespace TagRows {

inline constexpr QLatin1StringView TagsFolder{"TAG"};
inline constexpr QLatin1StringView TagRow{"STAG"};

struct Row
{
    QString caption;
    QString kind;
    QString mark;
};

// The tag row (or Tags folder row) marked "1" before the rebuild; the last
// one when several are.
struct Marked
{
    bool found = false;
    QString caption;
    QString kind;
};
Marked markedTagRow(const QList<Row> &rows);

// The row to select and mark after the rebuild, or -1 when the filter stays
// as it was (no tag row was marked and the Tags folder was not asked for,
// or the list has no Tags folder row).
int chosenRow(const QList<Row> &rows, const Marked &before, bool selectTagsFolder);

// Marks the chosen row "1" and clears the "1" of every other row.
void markOnly(QList<Row> &rows, int chosen);

// The row of a tag under the Tags folder: caption and tag name the tag,
// node kind "STAG", menu kind "FTAG", and the condition that lists the
// documents outside the trash holding the tag, its tag bound.
SourceRow tagRow(const QString &tag);

} // namespace TagRows
