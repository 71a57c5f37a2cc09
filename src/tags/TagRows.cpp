/*
 * Carries the filter mark over a rebuild of the source list. markedTagRow has to see the rows
 * before the rebuild; chosenRow then looks for the same row among the new ones, and markOnly moves
 * the mark to it.
 */
#include "tags/TagRows.h"

#include "store/StoreSchema.h"
#include "tags/TagSql.h"

namespace TagRows {

namespace {

bool isTagKind(const QString &kind)
{
    return kind == TagsFolder || kind == TagRow;
}

} // namespace

Marked markedTagRow(const QList<Row> &rows)
{
    Marked m;
    for (const Row &row : rows) {
        if (row.mark == QLatin1String("1") && isTagKind(row.kind))
            m = Marked{true, row.caption, row.kind};
    }
    return m;
}

int chosenRow(const QList<Row> &rows, const Marked &before, bool selectTagsFolder)
{
    if (!before.found && !selectTagsFolder)
        return -1;
    if (before.found) {
        for (int i = 0; i < rows.size(); ++i) {
            // The kind is compared as well, since a tag may have the same caption as the Tags
            // folder.
            if (rows[i].kind == before.kind && rows[i].caption.compare(before.caption, Qt::CaseInsensitive) == 0)
                return i;
        }
    }
    for (int i = 0; i < rows.size(); ++i) {
        if (rows[i].kind == TagsFolder)
            return i;
    }
    return -1;
}

void markOnly(QList<Row> &rows, int chosen)
{
    // The -1 of chosenRow ends here with the marks untouched. Below, only a "1" is cleared; other
    // mark values keep their text.
    if (chosen < 0 || chosen >= rows.size())
        return;
    for (int i = 0; i < rows.size(); ++i) {
        if (i == chosen)
            rows[i].mark = QStringLiteral("1");
        else if (rows[i].mark == QLatin1String("1"))
            rows[i].mark.clear();
    }
}

SourceRow tagRow(const QString &tag)
{
    SourceRow row;
    row.cells[SourceRow::Caption] = tag;
    row.cells[SourceRow::NodeKind] = TagRow;
    row.cells[SourceRow::MenuKind] = QStringLiteral("FTAG");
    row.cells[SourceRow::TagName] = tag;
    // Counted with the other tag rows in one pass (TagSql::registerTagCounting).
    row.setCondition({StoreSchema::notInTrashAnd(TagSql::matchClause()), {tag}, QStringLiteral("Tags")});
    return row;
}

} // namespace TagRows
