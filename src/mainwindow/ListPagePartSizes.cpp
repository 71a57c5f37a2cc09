// The two size sliders of the bottom bar: the table's row height and the
// grid's tile height, only the slider of the view in use shown (the view
// switches that show them are the toolbar part's); and the border between
// the left column and the pages, dragged on the separator or on its grip
// in the bottom bar.

#include "mainwindow/ListPagePart.h"

#include "controls/KtSlider.h"
#include "controls/MenuButton.h"
#include "controls/Splitter.h"
#include "doclist/KtListBox.h"
#include "mainwindow/FrameMemory.h"
#include "mainwindow/MainDesign.h"

#include <QColor>
#include <QLabel>

#include <algorithm>

// Either slider sets the list's row height, whatever view it shows: the
// settings reader restores both values before it applies the view.
void ListPagePart::SliderSizeM1_ValueChanged(KtSlider *slider, qint64)
{
    KtListItems->DefaultRowHeight(int(slider->Value()));
}

void ListPagePart::SliderSizeM2_ValueChanged(KtSlider *slider, qint64)
{
    KtListItems->DefaultRowHeight(int(slider->Value()));
}

int ListPagePart::viewSize(int view) const
{
    return int((view == 2 ? SliderSizeM2 : SliderSizeM1)->Value());
}

void ListPagePart::setViewSizes(int rowHeight, int tileSize)
{
    SliderSizeM1->setValue(std::clamp(qint64(rowHeight), SliderSizeM1->Minimum(), SliderSizeM1->Maximum()));
    SliderSizeM2->setValue(std::clamp(qint64(tileSize), SliderSizeM2->Minimum(), SliderSizeM2->Maximum()));
}

void ListPagePart::showSizeSlider(int view)
{
    SliderSizeM1->setVisible(view == 1);
    SliderSizeM2->setVisible(view == 2);
}

void ListPagePart::enablePageArrows(bool previous, bool next)
{
    if (BouttonPrevious)
        BouttonPrevious->setEnabled(previous);
    if (BouttonNext)
        BouttonNext->setEnabled(next);
}

void ListPagePart::showPageArrows(bool shown)
{
    for (QWidget *w : std::initializer_list<QWidget *>{BouttonPrevious, BouttonNext, TextPage})
        if (w)
            w->setVisible(shown);
}

void ListPagePart::showPagePosition(const QString &position)
{
    if (TextPage)
        TextPage->setText(position);
}

int ListPagePart::separatorLeft() const
{
    return SepListV->x();
}

QRect ListPagePart::separatorFrame() const
{
    return SepListV->geometry();
}

void ListPagePart::openSeparator()
{
    Splitter1_Open(Splitter1);
    SepListV_Open(SepListV);
}

void ListPagePart::SliderSizeM1_ActiveColor(KtSlider *, QColor &colour)
{
    colour = m_links.accentColor();
}

void ListPagePart::SliderSizeM2_ActiveColor(KtSlider *, QColor &colour)
{
    colour = m_links.accentColor();
}

// The grid slider takes turns with the table slider in one place.
void ListPagePart::SliderSizeM2_Open(KtSlider *slider)
{
    const MainDesign::Control *m1 = MainDesign::control(QStringLiteral("SliderSizeM1"));
    slider->move(m1->rect.topLeft());
}

void ListPagePart::Splitter1_Open(Splitter *grip)
{
    grip->setPosMin(FrameMemory::DragMin);
    grip->setPosMax(FrameMemory::DragMax);
}

void ListPagePart::SepListV_Open(VSplit *separator)
{
    separator->setPosMin(FrameMemory::DragMin);
    separator->setPosMax(FrameMemory::DragMax);
}

// Each drag step: the dragged control has moved itself; the other follows,
// the list measures its columns again at its next paint, and the window is
// laid out anew. The release does the same but the measuring.
void ListPagePart::Splitter1_Moved(Splitter *grip)
{
    SepListV->move(grip->x() + FrameMemory::GripOffset, SepListV->y());
    KtListItems->NewWidth = true;
    m_links.resizeWindow();
}

void ListPagePart::Splitter1_Finisch(Splitter *grip)
{
    SepListV->move(grip->x() + FrameMemory::GripOffset, SepListV->y());
    m_links.resizeWindow();
}

void ListPagePart::SepListV_Moved(VSplit *separator)
{
    Splitter1->move(separator->x() - FrameMemory::GripOffset, Splitter1->y());
    KtListItems->NewWidth = true;
    m_links.resizeWindow();
}

void ListPagePart::SepListV_Finisch(VSplit *separator)
{
    Splitter1->move(separator->x() - FrameMemory::GripOffset, Splitter1->y());
    m_links.resizeWindow();
}

void ListPagePart::SubSetSeparator(int left)
{
    const int s = FrameMemory::restoredSeparator(left);
    SepListV->move(s, SepListV->y());
    Splitter1->move(s - FrameMemory::GripOffset, Splitter1->y());
}
