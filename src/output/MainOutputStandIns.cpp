// Handlers of the sharing, mailing and printing that the main window's
// design binds, with the answer an unhandled event gives, until that part
// builds them.

#include "mainwindow/Main.h"

void Main::ButtonShare_Action(MenuButton *)
{
}

void Main::KtListItems_DragDocument(KtListBox *, int, int)
{
}
