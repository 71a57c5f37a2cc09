// The source list's list (its part makes it and handles its events; the
// list follows the open archive), and the document list's events bound to
// their handlers in the commands and the output parts.

#include "mainwindow/Main.h"

#include "commands/CommandsPart.h"
#include "controls/ListBox.h"
#include "controls/SourceListModel.h"
#include "doclist/KtListBox.h"
#include "mainwindow/DesignFonts.h"
#include "output/OutputPart.h"
#include "sourcelist/SourceListPart.h"

#include <QMimeData>

Main::Makers Main::listPageMakers()
{
    return {
        {QStringLiteral("ListDB"), [this]() {
             // One shown column; the other seven cells of a row stay unseen.
             // The source list's part makes the list over its rows and
             // handles its events; the list follows the open archive.
             SourceListPart *p = m_sourceList;
             ListBox *l = designed(p->makeListDB());
             connect(this, &Main::databaseOpened, p, &SourceListPart::archiveOpened);
             connect(this, &Main::captionsChanged, p, &SourceListPart::captionsRead);
             for (int c = 1; c < SourceRow::CellCount; ++c)
                 l->setColumnHidden(c, true);
             l->setHeaderHidden(true);
             l->setRootIsDecorated(true);
             l->setDefaultRowHeight(20);
             l->setSelectionMode(QAbstractItemView::SingleSelection);
             l->setDragDropMode(QAbstractItemView::DropOnly);
             l->setDropIndicatorShown(false);
             l->setFrameShape(QFrame::NoFrame);
             l->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
             l->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
             l->setFont(DesignFonts::system());
             l->CellBackgroundPaint = [p, l](QPainter &g, int row, int column) {
                 return p->ListDB_CellBackgroundPaint(l, g, row, column);
             };
             l->CellClick = [p, l](int row, int column, int x, int y) { return p->ListDB_CellClick(l, row, column, x, y); };
             l->CellTextPaint = [p, l](QPainter &g, int row, int column, int x, int y) {
                 return p->ListDB_CellTextPaint(l, g, row, column, x, y);
             };
             connect(l, &ListBox::ExpandRow, p, [p, l](int row) { p->ListDB_ExpandRow(l, row); });
             connect(l, &ListBox::CollapseRow, p, [p, l](int row) { p->ListDB_CollapseRow(l, row); });
             connect(l, &ListBox::DoubleClick, p, [p, l]() { p->ListDB_DoubleClick(l); });
             connect(l, &ListBox::Change, p, [p, l]() { p->ListDB_Change(l); });
             l->KeyDown = [p, l](const QString &key) { return p->ListDB_KeyDown(l, key); };
             connect(l, &ListBox::CellAction, p, [p, l](int row, int column) { p->ListDB_CellAction(l, row, column); });
             l->DragOverRow = [p, l](int x, int y, const QMimeData *data, int action, int &row, int &parentRow,
                                     int &location) {
                 return p->ListDB_DragOverRow(l, x, y, data, action, row, parentRow, location);
             };
             connect(l, &ListBox::DropObjectOnRow, p,
                     [p, l](int x, int y, const QMimeData *data, int action, int row, int parentRow, int location) {
                         p->ListDB_DropObjectOnRow(l, x, y, data, action, row, parentRow, location);
                     });
             connect(l, &ListBox::Open, p, [p, l]() { p->ListDB_Open(l); });
             l->DragEnter = [p, l](const QMimeData *data, int action) { return p->ListDB_DragEnter(l, data, action); };
             connect(l, &ListBox::DragExit, p,
                     [p, l](const QMimeData *data, int action) { p->ListDB_DragExit(l, data, action); });
             connect(l, &ListBox::MouseDrag, p, [p, l](int x, int y) { p->ListDB_MouseDrag(l, x, y); });
         }},
    };
}

void Main::bindDocumentList(KtListBox *l)
{
    connect(l, &KtListBox::Change, this, [this]() { m_commands->KtListItems_Change(); });
    connect(l, &KtListBox::DoubleClick, this, [this, l](int row) { m_commands->KtListItems_DoubleClick(l, row); });
    connect(l, &KtListBox::CellClick, this, [this, l](int row) { m_commands->KtListItems_CellClick(l, row); });
    connect(l, &KtListBox::EnableMenuItems, this, [this, l]() { m_commands->KtListItems_EnableMenuItems(l); });
    l->KeyDown = [this, l](const QString &key) { return m_commands->KtListItems_KeyDown(l, key); };
    connect(l, &KtListBox::HeaderPressed, this,
            [this, l](int column, bool descending) { m_commands->KtListItems_HeaderPressed(l, column, descending); });
    l->GetRowDetail = [this, l](const QString &key) { return m_commands->KtListItems_GetRowDetail(l, key); };
    l->GetRowPicture = [this, l](const QString &key) { return m_commands->KtListItems_GetRowPicture(l, key); };
    connect(l, &KtListBox::DragDocument, this, [this, l](int x, int y) { m_output->KtListItems_DragDocument(l, x, y); });
    l->GetRowDoc = [this, l](const QString &key) { return m_commands->KtListItems_GetRowDoc(l, key); };
    connect(l, &KtListBox::ModeChanged, this, [this, l]() { m_commands->KtListItems_ModeChanged(l); });
    connect(l, &KtListBox::HeaderMenu, this,
            [this, l](int column, int x, int y) { m_commands->KtListItems_HeaderMenu(l, column, x, y); });
    l->AccentColor = [this, l](QColor &colour) { m_commands->KtListItems_AccentColor(l, colour); };
    l->TypeColor = [this, l](const QString &code) { return m_commands->KtListItems_TypeColor(l, code); };
}
