// The toolbar's add, edit and delete buttons (the print button is the
// output folder's): each starts one command on the document list.

#include "mainwindow/Main.h"

#include "commands/CommandsPart.h"
#include "doclist/KtListBox.h"

#include <QStackedWidget>

void Main::ButtonAdd_Action(MenuButton *)
{
    // No row stays selected: the list's selection change disables the
    // buttons bound to a selection.
    KtListItems->ListIndex(-1);
    SubAdd(true);
}

void Main::ButtonEdit_Action(MenuButton *)
{
    const int row = KtListItems->ListIndex();
    if (row < 0)
        return;
    SubRecordEdit(KtListItems->Cell(row, ListRow::KeyColumn));
}

void Main::ButtonDelete_Action(MenuButton *)
{
    // On the entry page the command acts on the document being edited, not
    // on whatever row the list shows meanwhile.
    if (MainPage->currentIndex() == 2) {
        if (RecordEdit)
            m_commands->SubConfirmDelRecord();
        return;
    }
    m_commands->SubRemoveCurrent();
}
