// The document view page's bands and buttons as they are drawn, and its
// close button.

#include "mainwindow/Main.h"

#include "app/KtColor.h"
#include "app/KtModule.h"
#include "controls/ControlCanvas.h"
#include "controls/KtButton.h"
#include "controls/MenuButton.h"
#include "doclist/KtListBox.h"

#include <QPainter>
#include <QStackedWidget>

void Main::CanvasFondView_Paint(ControlCanvas *canvas, QPainter &g)
{
    // The band, and the company of the document chosen in the list.
    g.fillRect(canvas->rect(), KtColor::grey(32));
    const int row = KtListItems ? KtListItems->ListIndex() : -1;
    if (row < 0)
        return;
    g.setPen(KtColor::grey(230));
    g.drawText(canvas->rect(), Qt::AlignCenter,
               g.fontMetrics().elidedText(KtListItems->Cell(row, 1), Qt::ElideRight, canvas->width() - 80));
}

void Main::BouttonViewClose_Paint(KtButton *button, QPainter &g)
{
    g.setRenderHint(QPainter::Antialiasing);
    KtModule::DrawRetina(&g, KtModule::IcClose, 0, 0);
    if (button->Pressed()) {
        g.setPen(Qt::NoPen);
        g.setBrush(KtColor::rgbt(0, 0, 0, 160));
        g.drawEllipse(button->rect());
    }
}

void Main::BouttonViewClose_Action(KtButton *)
{
    MainPage->setCurrentIndex(0);
}

void Main::CanvasBottomView_Paint(ControlCanvas *canvas, QPainter &g)
{
    const QRect band = canvas->rect();
    g.fillRect(band, KtColor::grey(62));
    g.setPen(KtColor::grey(32));
    g.drawLine(band.left(), band.top(), band.right(), band.top());
    g.drawLine(band.left(), band.bottom(), band.right(), band.bottom());
}

namespace {

// The page arrows on the dark band: dim while the application is in the
// background or the arrow is disabled, white when lit, light grey at rest.
void arrowColour(const MenuButton *button, QColor &colour)
{
    if (!KtModule::AppActive || !button->isEnabled())
        colour = KtColor::grey(92);
    else if (button->Selected() || button->Down() || button->Over())
        colour = KtColor::grey(255);
    else
        colour = KtColor::grey(192);
}

} // namespace

void Main::ButtonPLeft_ButtonColor(MenuButton *button, QColor &colour)
{
    arrowColour(button, colour);
}

void Main::ButtonPRight_ButtonColor(MenuButton *button, QColor &colour)
{
    arrowColour(button, colour);
}
