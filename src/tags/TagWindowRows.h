#pragma once
// The rows of the tag window without a window: one row per tag of the tag
// list with an on/off state telling whether any selected document holds the
// tag (whole tags, without case), the rows the user adds, and the tag text
// that Apply gives the selected documents.
//
// A row added with Add is tracked by its own number, not by its index, so
// removing it (an empty or taken name) never leaves Add looking at a row
// that is gone.

#include "tags/TagText.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

class TagWindowRows
{
public:
    struct Row
    {
        QString name;        // the tag, or the name typed for an added row
        bool on = false;
        int serial = 0;      // the row's own number
        bool stored = false; // the name is a tag of the list as read, unchanged
    };

    // Rebuilds the rows: one per tag of the list, in its order, on when the
    // selection's case-folded tags hold it. Rows added and states switched
    // since are dropped.
    void refresh(const QStringList &tagList, const QSet<QString> &selectionKeys);
    void clear();

    const QList<Row> &rows() const { return m_rows; }
    int count() const { return int(m_rows.size()); }
    bool isOn(int row) const;

    // Switches a row; false for a row outside the list.
    bool toggle(int row);

    // Adds an unnamed row that is on and answers its index, or -1 while the
    // row added before is still unnamed.
    int add();
    // The index of the row added last that is still in the list, or -1.
    int pendingRow() const;

    // The end of the edit of a row's name. An empty name, or one that is
    // already a tag of the list, removes the row (Removed); a name that
    // cleanTag refuses for holding the separator keeps the row and its text
    // for the user to mend (Refused); otherwise the cleaned name is kept.
    enum class EditEnd { Kept, Removed, Refused, OutOfRange };
    EditEnd endEdit(int row, const QString &typed, const QStringList &tagList);
    void setName(int row, const QString &name);

    // The tag text of the rows that are on, in row order, the first form of
    // a name met twice (without case) kept. A tag of the list goes in whole,
    // as stored; only a name typed in the window is cleaned.
    QString applyText() const;

private:
    QList<Row> m_rows;
    int m_nextSerial = 1;
    int m_pendingSerial = 0;  // the row added last, 0 for none
};
