// Main window methods of the entry form's contract kind and detail text.

#include "mainwindow/Main.h"

#include "controls/KtSearchResult.h"
#include "controls/WindowControls.h"
#include "filing/DetailLinks.h"
#include "tags/TagsPart.h"
#include "filing/EntryFormPart.h"

#include <QScrollBar>

void Main::PopupContract_Change(PopupMenu *menu)
{
    // Kinds 2 to 4 carry a contract date: the field shows and reads its
    // text again, as if typed; kinds 0 and 1 hide it and keep its value.
    if (menu->ListIndex() > 1) {
        m_entryForm->FieldDateContract->setVisible(true);
        FieldDateContract_TextChanged(m_entryForm->FieldDateContract);
    } else {
        m_entryForm->FieldDateContract->setVisible(false);
    }
    SubSaveCheckEnable();
}

void Main::TextAreaDetail_TextChange(TextArea *area)
{
    // Addresses typed or pasted show as links at once.
    SubCheckDetailURL();
    // An empty detail takes one line, a written one 140 pixels; the rows
    // below follow.
    const int wanted = area->Text().trimmed().isEmpty() ? 22 : 140;
    if (area->height() != wanted) {
        area->resize(area->width(), wanted);
        SubResize();
    }
    DataNotSaved = true;
}

void Main::TextAreaDetail_GotFocus(TextArea *area)
{
    if (FieldType == QLatin1String("Tags"))
        tags()->SubTagsClearFocus();
    if (m_entryForm->KtSearchResult1)
        m_entryForm->KtSearchResult1->Hide();
    TextAreaDetailHasFocus = true;
    SubScrollIntoView(area);
}

void Main::TextAreaDetail_LostFocus(TextArea *)
{
    TextAreaDetailHasFocus = false;
}

bool Main::TextAreaDetail_KeyDown(TextArea *, const QString &key)
{
    // Tab goes on to the first field of the form; Shift+Tab goes back.
    if (key == QStringLiteral("\t") && !m_entryForm->SubShiftHeld()) {
        m_entryForm->FieldCategory->setFocus(Qt::TabFocusReason);
        return true;
    }
    return false;
}

void Main::SubCheckDetailURL()
{
    if (m_entryForm->TextAreaDetail && !m_entryForm->TextAreaDetail->findChild<DetailLinks *>(QString(), Qt::FindDirectChildrenOnly))
        new DetailLinks(m_entryForm->TextAreaDetail);
}

bool Main::TextAreaDetail_MouseWheel(TextArea *, int, int, int, int deltaY)
{
    // Until the text is typed in, the wheel scrolls the form.
    if (!TextAreaDetailHasFocus && m_entryForm->ScrollAdd)
        m_entryForm->ScrollAdd->setValue(m_entryForm->ScrollAdd->value() + deltaY);
    return false;
}
