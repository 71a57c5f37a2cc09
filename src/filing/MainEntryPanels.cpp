// The entry page's panels and bands as they are drawn, the close button of
// its title band, the scrolling of the form and the contract kinds.

#include "mainwindow/Main.h"

#include "app/KtColor.h"
#include "app/KtModule.h"
#include "controls/ControlCanvas.h"
#include "controls/KtButton.h"
#include "controls/ListBox.h"
#include "controls/WindowControls.h"
#include "doclist/DocListTexts.h"
#include "texts/SharedTexts.h"

#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>

namespace {

// A panel with curved corners, filled and framed.
void paintPanel(QPainter &g, const QRect &area, const QColor &fill)
{
    g.setRenderHint(QPainter::Antialiasing);
    QPainterPath panel;
    panel.addRoundedRect(QRectF(area).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    g.fillPath(panel, fill);
    g.setPen(QPen(KtColor::KtpanelFrameColor(), 1));
    g.drawPath(panel);
}

} // namespace

void Main::RoundRectangleAdd_Paint(ControlCanvas *canvas, QPainter &g)
{
    paintPanel(g, canvas->rect(), KtColor::KtpanelBackColor());
}

void Main::CanvasLineDetail_Paint(ControlCanvas *canvas, QPainter &g)
{
    g.setPen(QPen(KtColor::KtpanelFrameColor(), 1));
    g.drawLine(0, 0, canvas->width(), 0);
}

void Main::CanvasFondAdd_Paint(ControlCanvas *canvas, QPainter &g)
{
    // The band, and the name of the file chosen in the pages list.
    g.fillRect(canvas->rect(), KtColor::grey(32));
    const int row = ListScan ? ListScan->ListIndex() : -1;
    if (row < 0)
        return;
    g.setPen(KtColor::grey(230));
    g.drawText(canvas->rect(), Qt::AlignCenter,
               g.fontMetrics().elidedText(ListScan->Cell(row, 0), Qt::ElideMiddle, canvas->width() - 80));
}

void Main::ButtonAddClose_Paint(KtButton *button, QPainter &g)
{
    g.setRenderHint(QPainter::Antialiasing);
    KtModule::DrawRetina(&g, KtModule::IcClose, 0, 0);
    if (button->Pressed()) {
        g.setPen(Qt::NoPen);
        g.setBrush(KtColor::rgbt(0, 0, 0, 160));
        g.drawEllipse(button->rect());
    }
}

void Main::ScrollAdd_ValueChanged(QScrollBar *bar)
{
    // The rows move with their canvas, 8 points per step of the bar; the
    // panel, the bar and the foot line stay.
    const int offset = bar->value() * 8;
    CanvasScroll->scrollContents(ScrollPos - offset);
    ScrollPos = offset;
}

void Main::PopupContract_Open(PopupMenu *menu)
{
    // The row index is the stored contract kind, 0 to 4.
    menu->DeleteAllRows();
    for (const QString &kind : {Languages::Cons_NO(), Languages::Cons_Ongoing(), Languages::Cons_OngoingUntil(),
                                Languages::Cons_ToCancel(), Languages::Cons_ExpiredOn()})
        menu->AddRow(kind);
    menu->setListIndex(0);
}

void Main::RoundRectangleScanFiles_Paint(ControlCanvas *canvas, QPainter &g)
{
    paintPanel(g, canvas->rect(), KtColor::KtpanelBackColor());
}

void Main::RoundRectangleSave_Paint(ControlCanvas *canvas, QPainter &g)
{
    paintPanel(g, canvas->rect(), KtColor::KtsecondarypanelBackColor());
}
