/*
 * Keeps the tag window's rows between a read of the tag list and Apply: refresh() rebuilds them,
 * add() and endEdit() bring in typed names, and applyText() turns the rows that are on into one
 * tag text.
 */
#include "tags/TagWindowRows.h"

void TagWindowRows::refresh(const QStringList &tagList, const QSet<QString> &selectionKeys)
{
    clear();
    m_rows.reserve(tagList.size());
    for (const QString &tag : tagList)
        m_rows << Row{tag, selectionKeys.contains(TagText::key(tag)), m_nextSerial++, true};
}

void TagWindowRows::clear()
{
    m_rows.clear();
    // Zero marks no pending row. Serials start at 1 and m_nextSerial is not reset here, so a later
    // row does not take an earlier one's number.
    m_pendingSerial = 0;
}

bool TagWindowRows::isOn(int row) const
{
    return row >= 0 && row < count() && m_rows[row].on;
}

bool TagWindowRows::toggle(int row)
{
    if (row < 0 || row >= count())
        return false;
    m_rows[row].on = !m_rows[row].on;
    return true;
}

int TagWindowRows::pendingRow() const
{
    if (m_pendingSerial == 0)
        return -1;
    for (int i = 0; i < count(); ++i) {
        if (m_rows[i].serial == m_pendingSerial)
            return i;
    }
    return -1;
}

int TagWindowRows::add()
{
    const int pending = pendingRow();
    // A pending row that has been given a name no longer blocks; the new row then takes over as
    // the pending one.
    if (pending >= 0 && m_rows[pending].name.trimmed().isEmpty())
        return -1;
    m_pendingSerial = m_nextSerial++;
    m_rows << Row{QString(), true, m_pendingSerial};
    return count() - 1;
}

TagWindowRows::EditEnd TagWindowRows::endEdit(int row, const QString &typed, const QStringList &tagList)
{
    if (row < 0 || row >= count())
        return EditEnd::OutOfRange;
    TagText::Refusal why = TagText::Refusal::None;
    const QString name = TagText::cleanTag(typed, &why);
    if (why == TagText::Refusal::HoldsSeparator) {
        m_rows[row].name = typed;
        return EditEnd::Refused;
    }
    // Only the list is looked at: a name equal to that of another added row is kept, and
    // applyText() drops the repeat.
    if (name.isEmpty() || TagText::listHolds(tagList, name)) {
        m_rows.removeAt(row);
        return EditEnd::Removed;
    }
    m_rows[row].name = name;
    m_rows[row].stored = false;
    return EditEnd::Kept;
}

void TagWindowRows::setName(int row, const QString &name)
{
    if (row >= 0 && row < count() && name != m_rows[row].name) {
        m_rows[row].name = name;
        m_rows[row].stored = false;
    }
}

QString TagWindowRows::applyText() const
{
    // A typed name is cleaned on its own: one still holding the separator is
    // left out rather than split into several tags.
    QStringList names;
    for (const Row &row : m_rows) {
        if (!row.on)
            continue;
        const QString name = row.stored ? row.name : TagText::cleanTag(row.name);
        if (!name.isEmpty())
            names << name;
    }
    return TagText::normalise(TagText::join(names));
}
