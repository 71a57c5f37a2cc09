// Main window methods of documents dragged from the document list onto the
// source list: the row that would take them is highlighted and the drag
// label says what a drop there does; a drop runs that operation on the
// selected documents, after a question when four or more are selected.
// Rows that take no documents refuse the drop.

#include "mainwindow/Main.h"

#include "app/KtMsgDialog.h"
#include "controls/SourceListModel.h"
#include "doclist/KtListBox.h"
#include "controls/ListBox.h"
#include "output/OutputPart.h"
#include "sourcelist/KtDragInfo.h"
#include "sourcelist/SourceListView.h"
#include "sourcelist/SourceTargets.h"
#include "texts/SharedTexts.h"

#include <QMimeData>

namespace {

// No row is the target any more: no highlight, no label.
void clearTarget(Main &m)
{
    m.DragedOnFolder = -1;
    if (m.KtDragInfo1)
        m.KtDragInfo1->Hide();
    m.ListDB->viewport()->repaint();
}

} // namespace

bool Main::isDocumentDrag(const QMimeData *data, QObject *source) const
{
    // The document list's drag carries the documents' files; a drag of too
    // many documents carries a picture only and is not taken.
    const auto *from = qobject_cast<const QWidget *>(source);
    return data && data->hasUrls() && from && KtListItems
           && (from == KtListItems || KtListItems->isAncestorOf(from));
}

bool Main::ListDB_DragEnter(ListBox *list, const QMimeData *data, int action)
{
    Q_UNUSED(action)
    // Only the document list's own drags are taken (true refuses the drag).
    const auto *view = qobject_cast<SourceListView *>(list);
    return !isDocumentDrag(data, view ? view->dragSource() : nullptr);
}

bool Main::ListDB_DragOverRow(ListBox *list, int x, int y, const QMimeData *data, int action, int &row,
                              int &parentRow, int &location)
{
    Q_UNUSED(list)
    Q_UNUSED(data)
    Q_UNUSED(action)
    Q_UNUSED(parentRow)
    Q_UNUSED(location)
    if (!output()->SelfDraged)
        return false;
    const SourceTargets::Drop target = SourceTargets::dropOn(*ListDBRows, row);
    if (!target.isTarget()) {
        clearTarget(*this);
        return true;
    }
    DragedOnFolder = row;
    KtDragInfo1->InfoText(target.text, target.name, x, y);
    ListDB->viewport()->repaint();
    return false;
}

void Main::ListDB_DropObjectOnRow(ListBox *list, int x, int y, const QMimeData *data, int action, int row,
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
        output()->SelfDraged ? SourceTargets::dropOn(*ListDBRows, row) : SourceTargets::Drop();
    bool go = target.isTarget();
    if (go && KtListItems && KtListItems->SelCount() >= 4) {
        const QString question = Languages::Cons_Confirm() + QLatin1Char('\n') + target.text + target.name
                                 + QLatin1Char('?');
        go = KtMsgDialog::Ask(question, QString()) == QLatin1String("yes");
    }
    if (go) {
        switch (target.operation) {
        case SourceTargets::Operation::MoveToBook:
            SubUpdateTypeAll(target.argument);
            break;
        case SourceTargets::Operation::SetCategory:
            SubUpdateCategory(target.argument);
            break;
        case SourceTargets::Operation::AddTag:
            SubAddTag(target.argument);
            break;
        case SourceTargets::Operation::MoveToTrash:
            SubDeleteSelection();
            break;
        case SourceTargets::Operation::None:
            break;
        }
    }
    clearTarget(*this);
}

void Main::ListDB_DragExit(ListBox *list, const QMimeData *data, int action)
{
    Q_UNUSED(list)
    Q_UNUSED(data)
    Q_UNUSED(action)
    clearTarget(*this);
}
