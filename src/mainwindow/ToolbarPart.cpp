// The toolbar part and its add, edit and delete buttons (the print and
// share buttons are the output part's): each starts one command on the
// document list.

#include "mainwindow/ToolbarPart.h"

#include "app/WindowState.h"
#include "controls/MenuButton.h"
#include "doclist/KtListBox.h"
#include "mainwindow/CommandButtons.h"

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

void ToolbarPart::SubCommandButtons()
{
    CommandButtons::Inputs in;
    in.page = m_links.page();
    // The open connection is asked, never reopened: a merge's transaction survives.
    in.dbOpen = m_state.db.isOpen();
    in.recordEdit = m_links.editing();
    in.commandRunning = m_commandRunning;
    if (KtListBox *list = m_links.documentList()) {
        in.listIndex = list->ListIndex();
        in.selCount = list->SelCount();
        in.rowInTrash = in.listIndex >= 0
                        && list->Cell(in.listIndex, 13).compare(QLatin1String("X"), Qt::CaseInsensitive) == 0;
    }
    const CommandButtons::States s = CommandButtons::states(in);
    const std::pair<MenuButton *, bool> buttons[] = {
        {ButtonAdd, s.add},       {ButtonViewDoc, s.viewDoc}, {ButtonEdit, s.edit},          {ButtonDelete, s.remove},
        {ButtonPrint, s.print},   {ButtonShare, s.share},     {ButtonDBOption, s.dbOption}};
    for (const auto &[button, on] : buttons) {
        if (button)
            button->setEnabled(on);
    }
}

void ToolbarPart::setCommandRunning(bool running)
{
    m_commandRunning = running;
    SubCommandButtons();
}
