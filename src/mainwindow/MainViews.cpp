// The toolbar's four view switches (list, table, grid, document view) and the
// two size sliders of the bottom bar: the table's row height and the grid's
// tile height, only the slider of the view in use shown.

#include "mainwindow/Main.h"

#include "app/KtModuleServices.h"
#include "controls/KtSlider.h"
#include "controls/MenuButton.h"
#include "doclist/KtListBox.h"
#include "mainwindow/MainDesign.h"
#include "viewer/ViewerPart.h"

#include <QStackedWidget>

void Main::SubSelectView(int view)
{
    if (view < -1 || view > 3)
        return;
    const std::array<MenuButton *, 4> switches{ButtonViewlist, ButtonViewTable, ButtonViewGrid, ButtonViewDoc};
    for (int i = 0; i < 4; ++i) {
        if (i == view)
            switches[size_t(i)]->Set();
        else
            switches[size_t(i)]->Reset();
    }
}

void Main::ButtonViewlist_Action(MenuButton *)
{
    SubSelectView(0);
    KtListItems->ViewMode(KtListBox::ViewModeList);
    if (MainPage->currentIndex() != 0)
        SubAddCancel();
    SliderSizeM1->hide();
    SliderSizeM2->hide();
}

void Main::ButtonViewTable_Action(MenuButton *)
{
    SubSelectView(1);
    // The height first: the mode change lays the rows out with it.
    KtListItems->DefaultRowHeight(int(SliderSizeM1->Value()));
    KtListItems->ViewMode(KtListBox::ViewModeTable);
    if (MainPage->currentIndex() != 0)
        SubAddCancel();
    SliderSizeM1->show();
    SliderSizeM2->hide();
}

void Main::ButtonViewGrid_Action(MenuButton *)
{
    SubSelectView(2);
    KtListItems->DefaultRowHeight(int(SliderSizeM2->Value()));
    KtListItems->ViewMode(KtListBox::ViewModeGrid);
    if (MainPage->currentIndex() != 0)
        SubAddCancel();
    SliderSizeM1->hide();
    SliderSizeM2->show();
}

void Main::ButtonViewDoc_Action(MenuButton *)
{
    // The switch is disabled without a current row; a shortcut is not.
    const int row = KtListItems->ListIndex();
    if (row < 0)
        return;
    SubSelectView(3);
    SliderSizeM1->hide();
    SliderSizeM2->hide();
    // The list keeps its view mode; the current document shows on its page.
    viewer()->SubReadView(KtListItems->Cell(row, 20));
}

namespace {
// A marked switch takes the accent colour while the application is in front;
// otherwise the button's own proposal stands.
void switchColour(MenuButton *button, QColor &colour, const QColor &accent)
{
    if (KtModule::AppActive && button->Selected())
        colour = accent;
}
} // namespace

void Main::ButtonViewlist_ButtonColor(MenuButton *button, QColor &colour)
{
    switchColour(button, colour, myAccentColor);
}

void Main::ButtonViewTable_ButtonColor(MenuButton *button, QColor &colour)
{
    switchColour(button, colour, myAccentColor);
}

void Main::ButtonViewGrid_ButtonColor(MenuButton *button, QColor &colour)
{
    switchColour(button, colour, myAccentColor);
}

void Main::ButtonViewDoc_ButtonColor(MenuButton *button, QColor &colour)
{
    switchColour(button, colour, myAccentColor);
}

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
