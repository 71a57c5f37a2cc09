// The two size sliders of the bottom bar: the table's row height and the
// grid's tile height, only the slider of the view in use shown (the view
// switches that show them are the toolbar part's).

#include "mainwindow/Main.h"

#include "filing/EntryFormPart.h"

#include "controls/KtSlider.h"
#include "doclist/KtListBox.h"
#include "mainwindow/MainDesign.h"

// Either slider sets the list's row height, whatever view it shows: the
// settings reader restores both values before it applies the view.
void Main::SliderSizeM1_ValueChanged(KtSlider *slider, qint64)
{
    KtListItems->DefaultRowHeight(int(slider->Value()));
}

void Main::SliderSizeM2_ValueChanged(KtSlider *slider, qint64)
{
    KtListItems->DefaultRowHeight(int(slider->Value()));
}

void Main::SliderSizeM1_ActiveColor(KtSlider *, QColor &colour)
{
    colour = myAccentColor;
}

void Main::SliderSizeM2_ActiveColor(KtSlider *, QColor &colour)
{
    colour = myAccentColor;
}

// The grid slider takes turns with the table slider in one place.
void Main::SliderSizeM2_Open(KtSlider *slider)
{
    const MainDesign::Control *m1 = MainDesign::control(QStringLiteral("SliderSizeM1"));
    slider->move(m1->rect.topLeft());
}
