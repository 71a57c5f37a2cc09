// Main window methods of the entry form's contract kind and detail text.


#include "controls/KtSearchResult.h"
#include "controls/WindowControls.h"
#include "filing/DetailLinks.h"
#include "filing/EntryFormPart.h"

#include "app/WindowState.h"

#include <QScrollBar>

void EntryFormPart::PopupContract_Change(PopupMenu *menu)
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

void EntryFormPart::TextAreaDetail_TextChange(TextArea *area)
{
    // Addresses typed or pasted show as links at once.
    SubCheckDetailURL();
    // An empty detail takes one line, a written one 140 pixels; the rows
    // below follow.
    const int wanted = area->Text().trimmed().isEmpty() ? 22 : 140;
    if (area->height() != wanted) {
        area->resize(area->width(), wanted);
        m_links.resizeWindow();
    }
    m_state.DataNotSaved.set(true);
}

void EntryFormPart::TextAreaDetail_GotFocus(TextArea *area)
{
    if (m_state.FieldType == FieldTypes::Tags)
        m_links.tagsClearFocus();
    if (KtSearchResult1)
        KtSearchResult1->Hide();
    TextAreaDetailHasFocus = true;
    SubScrollIntoView(area);
}

void EntryFormPart::TextAreaDetail_LostFocus(TextArea *)
{
    TextAreaDetailHasFocus = false;
}

bool EntryFormPart::TextAreaDetail_KeyDown(TextArea *, const QString &key)
{
    // Tab goes on to the first field of the form; Shift+Tab goes back.
    if (key == QStringLiteral("\t") && !SubShiftHeld()) {
        FieldCategory->setFocus(Qt::TabFocusReason);
        return true;
    }
    return false;
}

void EntryFormPart::SubCheckDetailURL()
{
    if (TextAreaDetail && !TextAreaDetail->findChild<DetailLinks *>(QString(), Qt::FindDirectChildrenOnly))
        new DetailLinks(TextAreaDetail);
}

bool EntryFormPart::TextAreaDetail_MouseWheel(TextArea *, int, int, int, int deltaY)
{
    // Until the text is typed in, the wheel scrolls the form.
    if (!TextAreaDetailHasFocus && ScrollAdd)
        ScrollAdd->setValue(ScrollAdd->value() + deltaY);
    return false;
}
