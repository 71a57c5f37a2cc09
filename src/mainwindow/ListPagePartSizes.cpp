// The two size sliders of the bottom bar: the table's row height and the
// grid's tile height, only the slider of the view in use shown (the view
// switches that show them are the toolbar part's); and the border between
// the left column and the pages, dragged on the separator or on its grip
// in the bottom bar. And what the window's layout pass reads of the list
// page's controls and where it has them placed, and what a change of page
// shows, hides or enables of them.

#include "mainwindow/ListPagePart.h"

#include "controls/ControlCanvas.h"
#include "controls/KtSearchField.h"
#include "controls/KtSlider.h"
#include "controls/MenuButton.h"
#include "controls/Splitter.h"
#include "doclist/KtListBox.h"
#include "doclist/StatusMeasure.h"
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
    if (SliderSizeM1)
        SliderSizeM1->setVisible(view == 1);
    if (SliderSizeM2)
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
    return SepListV ? SepListV->x() : 0;
}

bool ListPagePart::layoutReady() const
{
    return LabelInfo && TextPage;
}

int ListPagePart::separatorWidth() const
{
    return SepListV ? SepListV->width() : 3;
}

int ListPagePart::gripLeft() const
{
    return Splitter1 ? Splitter1->x() : 0;
}

int ListPagePart::pagePositionLeft() const
{
    return TextPage ? TextPage->x() : 0;
}

int ListPagePart::searchFieldLeft(int contentWidth) const
{
    return KtSearchField1 ? KtSearchField1->x() : contentWidth - 260;
}

double ListPagePart::statusTextWidth() const
{
    return LabelInfo ? StatusMeasure::textWidth(LabelInfo->text()) : 0;
}

void ListPagePart::fillListPage(const QWidget *page, const QSize &size)
{
    if (KtListItems && page && KtListItems->parentWidget() == page)
        KtListItems->setGeometry(QRect(QPoint(0, 0), size));
}

void ListPagePart::setPagePositionWidth(int width)
{
    if (TextPage)
        TextPage->resize(std::max(0, width), TextPage->height());
}

void ListPagePart::placeStatus(const QWidget *content, int left, int width, int iconLeft)
{
    // A left in the content's coordinates, in the control's parent's.
    auto place = [content](QWidget *w, int x, int newWidth) {
        if (!w)
            return;
        const int inParent = w->parentWidget()->mapFrom(content, QPoint(x, 0)).x();
        w->setGeometry(inParent, w->y(), newWidth >= 0 ? newWidth : w->width(), w->height());
    };
    place(LabelInfo, left, width);
    place(PopupCurrencyInfo, iconLeft, -1);
}

void ListPagePart::enableList(bool on)
{
    if (KtListItems)
        KtListItems->setEnabled(on);
}

void ListPagePart::showStatus(bool shown)
{
    for (QWidget *w : std::initializer_list<QWidget *>{LabelInfo, PopupCurrencyInfo})
        if (w)
            w->setVisible(shown);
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
