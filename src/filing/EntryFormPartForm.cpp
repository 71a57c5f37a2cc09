// Main window methods of the entry form's frame: the panel's mouse press,
// the wheel over the fields, the book icon and bringing a field into view.


#include "app/KtModule.h"
#include "controls/ControlCanvas.h"
#include "controls/KtSearchResult.h"
#include "controls/WindowControls.h"
#include "filing/EntryForm.h"
#include "filing/EntryFormPart.h"

#include "app/WindowState.h"
#include "texts/Pictures.h"

#include <QPainter>
#include <QScrollBar>

bool EntryFormPart::RoundRectangleAdd_MouseDown(ControlCanvas *, int, int)
{
    // A press beside the fields closes the suggestions and ends typing in
    // the tag field; any other field keeps the focus.
    if (KtSearchResult1)
        KtSearchResult1->Hide();
    if (m_state.FieldType == FieldTypes::Tags) {
        m_state.FieldType.clear();
        m_links.tagsClearFocus();
        if (FieldCompany)
            FieldCompany->setFocus();
    }
    return false;
}

bool EntryFormPart::CanvasScroll_MouseWheel(ControlCanvas *, int, int, int, int deltaY)
{
    // The form stands still while a date is being picked.
    if (m_links.datePickerShown())
        return true;
    if (!ScrollAdd || ScrollAdd->isHidden())
        return false;
    ScrollAdd->setValue(EntryForm::wheelValue(ScrollAdd->value(), deltaY, ScrollAdd->maximum()));
    return false;
}

void EntryFormPart::CanvasAddTitle_Paint(ControlCanvas *, QPainter &g)
{
    // The book icon in the chosen book's colour.
    g.setPen(m_state.DocColor.isValid() ? m_state.DocColor : QColor(Qt::black));
    KtModule::KtDrawIcon(&g, Pictures::PicFolder(), 0, 0);
}

void EntryFormPart::SubScrollIntoView(QWidget *field)
{
    if (!field || !ScrollAdd || ScrollAdd->isHidden() || !RoundRectangleAdd)
        return;
    const int top = field->mapTo(field->window(), QPoint(0, 0)).y();
    ScrollAdd->setValue(EntryForm::scrollIntoView(top, ScrollPos, RoundRectangleAdd->height()));
}
