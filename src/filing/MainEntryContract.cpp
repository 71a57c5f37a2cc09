// Main window methods of the entry form's contract kind and detail text.

#include "mainwindow/Main.h"

#include "controls/WindowControls.h"

#include <QScrollBar>

void Main::PopupContract_Change(PopupMenu *menu)
{
    // Kinds 2 to 4 carry a contract date: the field shows and reads its
    // text again, as if typed; kinds 0 and 1 hide it and keep its value.
    if (menu->ListIndex() > 1) {
        FieldDateContract->setVisible(true);
        FieldDateContract_TextChanged(FieldDateContract);
    } else {
        FieldDateContract->setVisible(false);
    }
    SubSaveCheckEnable();
}

void Main::TextAreaDetail_TextChange(TextArea *area)
{
    // An empty detail takes one line, a written one 140 pixels.
    const int wanted = area->Text().trimmed().isEmpty() ? 22 : 140;
    if (area->height() != wanted)
        area->resize(area->width(), wanted);
    DataNotSaved = true;
}

bool Main::TextAreaDetail_MouseWheel(TextArea *, int, int, int, int deltaY)
{
    // Until the text is typed in, the wheel scrolls the form.
    if (!TextAreaDetailHasFocus && ScrollAdd)
        ScrollAdd->setValue(ScrollAdd->value() + deltaY);
    return false;
}
