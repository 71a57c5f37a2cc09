// Documents dragged from the document list onto the source list: the row that would take them is highlighted and the drag
// label says what a drop there does; a drop runs that operation on the
// selected documents, after a question when four or more are selected.
// Rows that take no documents refuse the drop.

#include "sourcelist/SourceListPart.h"

#include "app/KtMsgDialog.h"
#include "controls/SourceListModel.h"
#include "controls/ListBox.h"
#include "sourcelist/KtDragInfo.h"
#include "sourcelist/SourceListView.h"
#include "sourcelist/SourceTargets.h"
#include "texts/SharedTexts.h"

#include <QMimeData>

// No row is the target any more: no highlight, no label.
void SourceListPart::clearTarget()
{
    DragedOnFolder = -1;
    if (KtDragInfo1)
        KtDragInfo1->Hide();
    ListDB->viewport()->repaint();
}

bool SourceListPart::isDocumentDrag(const QMimeData *data, QObject *source) const
{
    // The document list's drag carries the documents' files; a drag of too
    // many documents carries a picture only and is not taken.
    const auto *from = qobject_cast<const QWidget *>(source);
    return data && data->hasUrls() && m_links.isDocumentList(from);
}

bool SourceListPart::ListDB_DragEnter(ListBox *list, const QMimeData *data, int action)
{
    Q_UNUSED(action)
    // Only the document list's own drags are taken (true refuses the drag).
    const auto *view = qobject_cast<SourceListView *>(list);
    return !isDocumentDrag(data, view ? view->dragSource() : nullptr);
}

bool SourceListPart::ListDB_DragOverRow(ListBox *list, int x, int y, const QMimeData *data, int action, int &row,
                              int &parentRow, int &location)
{
    Q_UNUSED(list)
    Q_UNUSED(data)
    Q_UNUSED(action)
    Q_UNUSED(parentRow)
    Q_UNUSED(location)
    if (!m_links.documentsDragged())
        return false;
    const SourceTargets::Drop target = SourceTargets::dropOn(*ListDBRows, row);
    if (!target.isTarget()) {
        clearTarget();
        return true;
    }
    DragedOnFolder = row;
    KtDragInfo1->InfoText(target.text, target.name, x, y);
    ListDB->viewport()->repaint();
    return false;
}

void SourceListPart::ListDB_DropObjectOnRow(ListBox *list, int x, int y, const QMimeData *data, int action, int row,
                                  int parentRow, int location)
{
    Q_UNUSED(list)
    Q_UNUSED(x)
    Q_UNUSED(y)
    Q_UNUSED(data)
    Q_UNUSED(action)
    Q_UNUSED(parentRow)
    Q_UNUSED(location)
    const SourceTargets::Drop target =
        m_links.documentsDragged() ? SourceTargets::dropOn(*ListDBRows, row) : SourceTargets::Drop();
    bool go = target.isTarget();
    if (go && m_links.listSelectedCount() >= 4) {
        const QString question = Languages::Cons_Confirm() + QLatin1Char('\n') + target.text + target.name
                                 + QLatin1Char('?');
        go = KtMsgDialog::Ask(question, QString()) == QLatin1String("yes");
    }
    if (go) {
        switch (target.operation) {
        case SourceTargets::Operation::MoveToBook:
            m_links.moveToBook(target.argument);
            break;
        case SourceTargets::Operation::SetCategory:
            m_links.setCategory(target.argument);
            break;
        case SourceTargets::Operation::AddTag:
            m_links.addTag(target.argument);
            break;
        case SourceTargets::Operation::MoveToTrash:
            m_links.moveToTrash();
            break;
        case SourceTargets::Operation::None:
            break;
        }
    }
    clearTarget();
}

void SourceListPart::ListDB_DragExit(ListBox *list, const QMimeData *data, int action)
{
    Q_UNUSED(list)
    Q_UNUSED(data)
    Q_UNUSED(action)
    clearTarget();
}
