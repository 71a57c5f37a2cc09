// Main window methods of the entry form's frame: the panel's mouse press,
// the wheel over the fields, the book icon and bringing a field into view.

#include "mainwindow/Main.h"

#include "app/KtModule.h"
#include "controls/ControlCanvas.h"
#include "controls/KtSearchResult.h"
#include "controls/WindowControls.h"
#include "datepicker/KtCalender.h"
#include "filing/EntryForm.h"
#include "tags/TagsPart.h"
#include "filing/EntryFormPart.h"
#include "texts/Pictures.h"

#include <QPainter>
#include <QScrollBar>

bool Main::RoundRectangleAdd_MouseDown(ControlCanvas *, int, int)
{
    // A press beside the fields closes the suggestions and ends typing in
    // the tag field; any other field keeps the focus.
    if (m_entryForm->KtSearchResult1)
        m_entryForm->KtSearchResult1->Hide();
    if (FieldType == QLatin1String("Tags")) {
        FieldType.clear();
        tags()->SubTagsClearFocus();
        if (m_entryForm->FieldCompany)
            m_entryForm->FieldCompany->setFocus();
    }
    return false;
}

bool Main::CanvasScroll_MouseWheel(ControlCanvas *, int, int, int, int deltaY)
{
    // The form stands still while a date is being picked.
    if (KtCalender1 && KtCalender1->isVisible())
        return true;
    if (!m_entryForm->ScrollAdd || m_entryForm->ScrollAdd->isHidden())
        return false;
    m_entryForm->ScrollAdd->setValue(EntryForm::wheelValue(m_entryForm->ScrollAdd->value(), deltaY, m_entryForm->ScrollAdd->maximum()));
    return false;
}

void Main::CanvasAddTitle_Paint(ControlCanvas *, QPainter &g)
{
    // The book icon in the chosen book's colour.
    g.setPen(DocColor.isValid() ? DocColor : QColor(Qt::black));
    KtModule::KtDrawIcon(&g, Pictures::PicFolder(), 0, 0);
}

void Main::SubScrollIntoView(QWidget *field)
{
    if (!field || !m_entryForm->ScrollAdd || m_entryForm->ScrollAdd->isHidden() || !m_entryForm->RoundRectangleAdd)
        return;
    const int top = field->mapTo(this, QPoint(0, 0)).y();
    m_entryForm->ScrollAdd->setValue(EntryForm::scrollIntoView(top, ScrollPos, m_entryForm->RoundRectangleAdd->height()));
}
