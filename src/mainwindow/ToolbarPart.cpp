// The toolbar part and its add, edit and delete buttons (the print and
// share buttons are the output part's): each starts one command on the
// document list.

#include "mainwindow/ToolbarPart.h"

#include "app/WindowState.h"
#include "controls/MenuButton.h"
#include "doclist/KtListBox.h"

ToolbarPart::ToolbarPart(WindowState &state, Links links, QObject *parent)
    : QObject(parent), m_state(state), m_links(std::move(links))
{
}

void ToolbarPart::ButtonAdd_Action(MenuButton *)
{
    // No row stays selected: the list's selection change disables the
    // buttons bound to a selection.
    m_links.documentList()->ListIndex(-1);
    m_links.newEntry(true);
}

void ToolbarPart::ButtonEdit_Action(MenuButton *)
{
    KtListBox *list = m_links.documentList();
    const int row = list->ListIndex();
    if (row < 0)
        return;
    m_links.editDocument(list->Cell(row, ListRow::KeyColumn));
}

void ToolbarPart::ButtonDelete_Action(MenuButton *)
{
    // On the entry page the command acts on the document being edited, not
    // on whatever row the list shows meanwhile.
    if (m_links.page() == 2) {
        if (m_links.editing())
            m_links.deleteEdited();
        return;
    }
    m_links.removeCurrent();
}
