#pragma once
// How a row of the source list is drawn: its background by its mark (the
// filter row, the date row, the row under dragged documents), then its icon,
// caption and count badge. Everything comes from the row's cells and from
// pictures already made; painting never reads the database.

#include "platform/NoCaseMap.h"

#include <QFont>
#include <QImage>
#include <QRect>
#include <QString>

class QPainter;
class SourceListModel;

namespace SourceListPaint {

struct State
{
    bool dark = false;        // the dark appearance
    bool active = true;       // the application is frontmost
    bool enabled = true;      // the list is enabled
    int dragTarget = -1;      // the row under dragged documents, -1 none
    bool showDBName = false;  // the heading shows the open archive's name
    QString openDB;           // its file name
    const NoCaseMap<QImage> *bookIcons = nullptr;  // the book icons of the appearance
    QFont font;               // the list's font (captions); headings and counts derive from it
};

// Fills the cell of a row (any index; beyond the rows: the list's ground).
void background(QPainter &g, const QRect &cell, const SourceListModel &rows, int row, const State &state);
// Icon at x + 8, caption at x + 32 on the baseline y, badge at the right end.
void foreground(QPainter &g, const QRect &cell, const SourceListModel &rows, int row, int x, int y,
                const State &state);

} // namespace SourceListPaint
