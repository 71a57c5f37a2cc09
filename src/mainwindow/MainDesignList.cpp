// The document list's events bound to their handlers in the commands and
// the output parts.

#include "mainwindow/Main.h"

#include "commands/CommandsPart.h"
#include "doclist/KtListBox.h"
#include "output/OutputPart.h"

// Wires one list to the window's parts and changes nothing else in it. The parts are read through
// the window at each event, so m_commands and m_output must be set before the list is first used.
// Calling this twice for one list would double the signal connections but only replace the
// callbacks.
void Main::bindDocumentList(KtListBox *l)
{
    connect(l, &KtListBox::Change, this, [this]() { m_commands->KtListItems_Change(); });
    connect(l, &KtListBox::DoubleClick, this, [this, l](int row) { m_commands->KtListItems_DoubleClick(l, row); });
    connect(l, &KtListBox::CellClick, this, [this, l](int row) { m_commands->KtListItems_CellClick(l, row); });
    connect(l, &KtListBox::EnableMenuItems, this, [this, l]() { m_commands->KtListItems_EnableMenuItems(l); });
    // Events whose handler gives an answer are assigned callbacks, since the list needs the
    // returned value.
    l->KeyDown = [this, l](const QString &key) { return m_commands->KtListItems_KeyDown(l, key); };
    connect(l, &KtListBox::HeaderPressed, this,
            [this, l](int column, bool descending) { m_commands->KtListItems_HeaderPressed(l, column, descending); });
    l->GetRowDetail = [this, l](const QString &key) { return m_commands->KtListItems_GetRowDetail(l, key); };
    l->GetRowPicture = [this, l](const QString &key) { return m_commands->KtListItems_GetRowPicture(l, key); };
    // The drag is the one event that goes to the output part.
    connect(l, &KtListBox::DragDocument, this, [this, l](int x, int y) { m_output->KtListItems_DragDocument(l, x, y); });
    l->GetRowDoc = [this, l](const QString &key) { return m_commands->KtListItems_GetRowDoc(l, key); };
    connect(l, &KtListBox::ModeChanged, this, [this, l]() { m_commands->KtListItems_ModeChanged(l); });
    connect(l, &KtListBox::HeaderMenu, this,
            [this, l](int column, int x, int y) { m_commands->KtListItems_HeaderMenu(l, column, x, y); });
    // The colour is passed by reference and the handler writes its answer into it; taking it by
    // value would lose the change.
    l->AccentColor = [this, l](QColor &colour) { m_commands->KtListItems_AccentColor(l, colour); };
    l->TypeColor = [this, l](const QString &code) { return m_commands->KtListItems_TypeColor(l, code); };
}
