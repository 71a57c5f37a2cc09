// The document view page's bands and buttons as they are drawn, and its
// close button. The bands keep their dark colours in either appearance,
// apart from the header's fill.

#include "viewer/DocViewPart.h"

#include "app/KtColor.h"
#include "app/KtModule.h"
#include "controls/ControlCanvas.h"
#include "controls/KtButton.h"
#include "controls/MenuButton.h"
#include "mainwindow/DesignFonts.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

void DocViewPart::CanvasFondView_Paint(ControlCanvas *canvas, QPainter &g)
{
    const int w = canvas->width();
    const int h = canvas->height();
    g.fillRect(canvas->rect(), KtColor::KtviewHeaderColor());
    g.setPen(KtColor::grey(42));
    g.drawLine(0, h - 1, w, h - 1);
    // The company of the document shown, centred, shortened when too wide.
    const QString company = m_links.documents.currentCell(1);
    if (company.isEmpty())
        return;
    g.setFont(DesignFonts::system(14, true));
    const QFontMetrics metrics(g.font());
    const int textWidth = std::max(0, std::min(w - 60, metrics.horizontalAdvance(company)));
    const int x = (w - textWidth) / 2;
    g.setPen(KtColor::grey(255));
    g.drawText(QPoint(x, 17), metrics.elidedText(company, Qt::ElideRight, textWidth + 20));
}

void DocViewPart::BouttonViewClose_Paint(KtButton *button, QPainter &g)
{
    button->paintClose(g);
}

void DocViewPart::BouttonViewClose_Action(KtButton *)
{
    m_links.showPage(0);
}

void DocViewPart::CanvasBottomView_Paint(ControlCanvas *canvas, QPainter &g)
{
    const int w = canvas->width();
    const int h = canvas->height();
    g.fillRect(canvas->rect(), KtColor::grey(62));
    g.setPen(KtColor::grey(32));
    g.drawLine(0, 0, w, 0);
    g.drawLine(0, h - 1, w, h - 1);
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

void DocViewPart::ButtonPLeft_ButtonColor(MenuButton *button, QColor &colour)
{
    arrowColour(button, colour);
}

void DocViewPart::ButtonPRight_ButtonColor(MenuButton *button, QColor &colour)
{
    arrowColour(button, colour);
}
