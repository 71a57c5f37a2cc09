// The source list's controls as designed: the list of books, tags and dates
// (ListDB) over its rows, and the label beside the pointer while documents
// are dragged over it (KtDragInfo1). Each is made at its row of the window's
// design and given its design values and handlers.

#include "sourcelist/SourceListPart.h"

#include "controls/ListBox.h"
#include "controls/SourceRow.h"
#include "mainwindow/DesignFonts.h"
#include "sourcelist/KtDragInfo.h"

#include <QMimeData>

// Pairs the design name of each control with a function that makes it; nothing is made until that
// function is called. The functions hold design by reference, so it must still exist when they
// run. makeListDB sets ListDB and ListDBRows before the handlers are attached, and the handlers
// work on those members.
ControlDesigner::Makers SourceListPart::makers(ControlDesigner &design)
{
    return {
        {QStringLiteral("ListDB"), [this, &design]() {
             // One shown column; the other seven cells of a row stay unseen.
             ListBox *l = design.designed(makeListDB());
             // Column 0 stays visible. The hidden cells remain in the model, where the handlers
             // read a row's kind, mark and filter values.
             for (int c = 1; c < SourceRow::CellCount; ++c)
                 l->setColumnHidden(c, true);
             l->setHeaderHidden(true);
             l->setRootIsDecorated(true);
             l->setDefaultRowHeight(20);
             // ListDB_ListIndex reports the first selected row, which is enough while at most one
             // row can be selected.
             l->setSelectionMode(QAbstractItemView::SingleSelection);
             l->setDragDropMode(QAbstractItemView::DropOnly);
             // The painting marks the target row from DragedOnFolder, so Qt's own indicator is
             // off.
             l->setDropIndicatorShown(false);
             l->setFrameShape(QFrame::NoFrame);
             l->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
             l->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
             l->setFont(DesignFonts::system());
             // Painting, clicks, keys and drag questions are function members because they give an
             // answer back; events without an answer are connected as signals.
             l->CellBackgroundPaint = [this, l](QPainter &g, int row, int column) {
                 return ListDB_CellBackgroundPaint(l, g, row, column);
             };
             l->CellClick = [this, l](int row, int column, int x, int y) { return ListDB_CellClick(l, row, column, x, y); };
             l->CellTextPaint = [this, l](QPainter &g, int row, int column, int x, int y) {
                 return ListDB_CellTextPaint(l, g, row, column, x, y);
             };
             connect(l, &ListBox::ExpandRow, this, [this, l](int row) { ListDB_ExpandRow(l, row); });
             connect(l, &ListBox::CollapseRow, this, [this, l](int row) { ListDB_CollapseRow(l, row); });
             connect(l, &ListBox::DoubleClick, this, [this, l]() { ListDB_DoubleClick(l); });
             connect(l, &ListBox::Change, this, [this, l]() { ListDB_Change(l); });
             l->KeyDown = [this, l](const QString &key) { return ListDB_KeyDown(l, key); };
             connect(l, &ListBox::CellAction, this, [this, l](int row, int column) { ListDB_CellAction(l, row, column); });
             // row, parentRow and location come by reference, but ListDB_DragOverRow leaves them
             // unchanged and answers true to refuse the row.
             l->DragOverRow = [this, l](int x, int y, const QMimeData *data, int action, int &row, int &parentRow,
                                        int &location) {
                 return ListDB_DragOverRow(l, x, y, data, action, row, parentRow, location);
             };
             connect(l, &ListBox::DropObjectOnRow, this,
                     [this, l](int x, int y, const QMimeData *data, int action, int row, int parentRow, int location) {
                         ListDB_DropObjectOnRow(l, x, y, data, action, row, parentRow, location);
                     });
             connect(l, &ListBox::Open, this, [this, l]() { ListDB_Open(l); });
             l->DragEnter = [this, l](const QMimeData *data, int action) { return ListDB_DragEnter(l, data, action); };
             connect(l, &ListBox::DragExit, this,
                     [this, l](const QMimeData *data, int action) { ListDB_DragExit(l, data, action); });
             connect(l, &ListBox::MouseDrag, this, [this, l](int x, int y) { ListDB_MouseDrag(l, x, y); });
         }},
        {QStringLiteral("KtDragInfo1"), [this, &design]() { design.designed(makeKtDragInfo1()); }},
    };
}

// Gives an empty rectangle until the list is made, so it can be asked before that.
QRect SourceListPart::listGeometry() const
{
    return ListDB ? ListDB->geometry() : QRect();
}

bool SourceListPart::listMade() const
{
    return ListDB != nullptr;
}

void SourceListPart::setListGeometry(const QRect &place)
{
    if (ListDB)
        ListDB->setGeometry(place);
}

// The rows are drawn on the viewport, so that is the widget to update; the paint itself comes
// later from the event loop.
void SourceListPart::repaintList()
{
    if (ListDB)
        ListDB->viewport()->update();
}

void SourceListPart::focusList()
{
    if (ListDB)
        ListDB->setFocus();
}
