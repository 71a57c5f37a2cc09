// The entry page's panels and bands as they are drawn, the close button of
// its title band, the scrolling of the form and the contract kinds; and
// what the window's layout pass reads of the panels, with the rows, panels
// and scroll bar placed for the window's height.


#include "app/KtColor.h"
#include "app/KtModule.h"
#include "controls/ControlCanvas.h"
#include "controls/KtButton.h"
#include "controls/KtEditLabel.h"
#include "controls/WindowControls.h"
#include "doclist/DocListTexts.h"
#include "filing/PageListPart.h"
#include "filing/EntryFormPart.h"

#include "app/WindowState.h"
#include "texts/SharedTexts.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>

#include <algorithm>

namespace {

// A panel with curved corners (arcs 16 pixels across), filled and framed.
void paintPanel(QPainter &g, const QRect &area, const QColor &fill)
{
    // The half-pixel inset centres the one-pixel frame on whole pixels: for a width of 100 the
    // path runs from 0.5 to 99.5, and the pen covers 0 to 100 without being cut at the edge. The
    // fill comes first, or it would cover the inner half of the frame.
    g.setRenderHint(QPainter::Antialiasing);
    QPainterPath panel;
    panel.addRoundedRect(QRectF(0.5, 0.5, area.width() - 1, area.height() - 1), 8, 8);
    g.fillPath(panel, fill);
    g.setPen(QPen(KtColor::KtpanelFrameColor(), 1));
    g.drawPath(panel);
}

} // namespace

void EntryFormPart::RoundRectangleAdd_Paint(ControlCanvas *canvas, QPainter &g)
{
    paintPanel(g, canvas->rect(), KtColor::KtpanelBackColor());
}

void EntryFormPart::CanvasLineDetail_Paint(ControlCanvas *canvas, QPainter &g)
{
    // The fill hides the fields scrolled under the band.
    g.fillRect(canvas->rect(), KtColor::KtpanelBackColor());
    // The divider lies 6 pixels below the band's top, so the fill above it also hides rows that
    // scroll past the line.
    g.setPen(QPen(KtColor::KtpanelFrameColor(), 1));
    g.drawLine(0, 6, canvas->width(), 6);
}

void EntryFormPart::CanvasFondAdd_Paint(ControlCanvas *canvas, QPainter &g)
{
    // The band, the same in both appearances, and the name of the file
    // chosen in the page list, embossed: black one pixel under white.
    const int w = canvas->width(), h = canvas->height();
    // Without smoothing, the one-pixel lines stay sharp instead of spreading over two rows.
    g.setRenderHint(QPainter::Antialiasing, false);
    g.fillRect(0, 0, w, h, KtColor::grey(62));
    g.setPen(KtColor::grey(92));
    g.drawLine(0, 1, w, 1);
    g.setPen(KtColor::grey(32));
    g.drawLine(0, 0, w, 0);
    g.drawLine(0, h - 1, w, h - 1);
    const PageListPart::Page chosen = m_links.chosenPage();
    // With no page chosen the band stays plain, without a title.
    if (chosen.row < 0)
        return;
    const QString name = chosen.name;
    QFont font = g.font();
    font.setPointSize(14);
    font.setBold(true);
    g.setFont(font);
    const QFontMetrics metrics(font);
    // The title's width is capped so that at least 30 pixels stay free on either side of its start
    // position. In a band of 300, a name 400 wide gives u = 240 and x = 30, and is elided to 260,
    // so it ends by 290. A name 100 wide gives x = 100 and is drawn whole, as the 20 extra pixels
    // keep a name that fits from being shortened.
    const int u = std::min(w - 60, metrics.horizontalAdvance(name));
    const int x = (w - u) / 2;
    const QString shown = metrics.elidedText(name, Qt::ElideRight, u + 20);
    // The black copy must come first and one pixel lower; drawn last, it would cover the white
    // text.
    g.setPen(Qt::black);
    g.drawText(x, 18, shown);
    g.setPen(Qt::white);
    g.drawText(x, 17, shown);
}

void EntryFormPart::ButtonAddClose_Paint(KtButton *button, QPainter &g)
{
    button->paintClose(g);
}

void EntryFormPart::ScrollAdd_ValueChanged(QScrollBar *bar)
{
    // The rows move with their canvas, 8 points per step of the bar; the
    // panel, the bar and the foot line stay.
    const int offset = bar->value() * 8;
    // Takes the distance to move, not the new position. With ScrollPos at 16 and the bar at 5, the
    // offset is 40 and the contents move by -24, that is upwards. ScrollPos must therefore always
    // equal the shift already applied, or the rows drift away from the bar.
    CanvasScroll->scrollContents(ScrollPos - offset);
    ScrollPos = offset;
    CanvasScroll->update();
}

// Must hold before placePanels and placeScrollBar are called, since those use their controls
// without testing for null. The getters below and placeRows cope with missing controls by
// themselves.
bool EntryFormPart::layoutReady() const
{
    return RoundRectangleAdd && CanvasScroll && ScrollAdd && CanvasFondAdd && RoundRectangleScanFiles
           && RoundRectangleSave;
}

QRect EntryFormPart::titleBandFrame() const
{
    return CanvasFondAdd ? CanvasFondAdd->geometry() : QRect();
}

// 22 stands in for the height while the detail field does not exist yet.
int EntryFormPart::detailHeight() const
{
    return TextAreaDetail ? TextAreaDetail->height() : 22;
}

int EntryFormPart::formPanelTop() const
{
    return RoundRectangleAdd ? RoundRectangleAdd->y() : 0;
}

int EntryFormPart::savePanelTop() const
{
    return RoundRectangleSave ? RoundRectangleSave->y() : 0;
}

// In steps of the bar, not pixels: a value of 3 means the rows are shifted by 24.
int EntryFormPart::scrollValue() const
{
    return ScrollAdd ? ScrollAdd->value() : 0;
}

// Moves each named control to its new top and leaves its x alone. The table is built anew on each
// call, so it holds the controls as they are now; a name it lacks, or one whose control is not
// made yet, is skipped. A new row of the form needs an entry here, or it stays where it was while
// its neighbours move.
void EntryFormPart::placeRows(const QList<QPair<QString, int>> &tops)
{
    const QHash<QString, QWidget *> rows = {
        {QStringLiteral("LabelCompany"), LabelCompany},
        {QStringLiteral("LabelReference"), LabelReference},
        {QStringLiteral("LabelDate"), LabelDate},
        {QStringLiteral("LabelDate2"), LabelDate2},
        {QStringLiteral("LabelAmount2"), LabelAmount2},
        {QStringLiteral("LabelIsWarranty"), LabelIsWarranty},
        {QStringLiteral("LabelIsWarranty2"), LabelIsWarranty2},
        {QStringLiteral("LabelDetail"), LabelDetail},
        {QStringLiteral("FieldCompany"), FieldCompany},
        {QStringLiteral("FieldReference"), FieldReference},
        {QStringLiteral("FieldDate"), FieldDate},
        {QStringLiteral("DateInvoiceOK"), DateInvoiceOK},
        {QStringLiteral("LabelDateInvoiceWarning"), LabelDateInvoiceWarning},
        {QStringLiteral("FieldDate2"), FieldDate2},
        {QStringLiteral("DateInvoiceOK2"), DateInvoiceOK2},
        {QStringLiteral("LabelDateInvoiceWarning2"), LabelDateInvoiceWarning2},
        {QStringLiteral("FieldAmount"), FieldAmount},
        {QStringLiteral("PopupCurrency"), PopupCurrency},
        {QStringLiteral("LabelAmount"), LabelAmount},
        {QStringLiteral("CheckWarranty"), CheckWarranty},
        {QStringLiteral("TextIsWarranty1"), TextIsWarranty1},
        {QStringLiteral("FieldWarranty"), FieldWarranty},
        {QStringLiteral("LabelMonth"), LabelMonth},
        {QStringLiteral("PopupContract"), PopupContract},
        {QStringLiteral("FieldDateContract"), FieldDateContract},
        {QStringLiteral("DateContractOK"), DateContractOK},
        {QStringLiteral("TextAreaDetail"), TextAreaDetail},
    };
    for (const auto &[name, top] : tops)
        if (QWidget *w = rows.value(name))
            w->move(w->x(), top);
}

// Widths and x positions are kept; only the vertical measures follow the window. In a low window
// the height left for the pages panel can fall below zero, and is then taken as 0.
void EntryFormPart::placePanels(int contentHeight, int formPanelHeight, int pagesPanelTop, int pagesPanelHeight)
{
    CanvasScroll->resize(CanvasScroll->width(), contentHeight);
    RoundRectangleAdd->resize(RoundRectangleAdd->width(), formPanelHeight);
    RoundRectangleScanFiles->setGeometry(RoundRectangleScanFiles->x(), pagesPanelTop, RoundRectangleScanFiles->width(),
                                         std::max(0, pagesPanelHeight));
}

void EntryFormPart::placeScrollBar(bool shown, int maximum, int value)
{
    if (shown) {
        // The maximum goes first because a scroll bar limits its value to the current range: with
        // an old maximum of 10, a value of 25 set before the new maximum of 30 would end up as 10.
        ScrollAdd->setMaximum(maximum);
        ScrollAdd->setValue(value);
        ScrollAdd->show();
    } else {
        // Back to 0 before hiding: the wheel handler ignores a hidden bar, so rows left shifted
        // could not be scrolled back by the user.
        ScrollAdd->setValue(0);
        ScrollAdd->hide();
    }
}

void EntryFormPart::PopupContract_Open(PopupMenu *menu)
{
    // The row index is the stored contract kind, 0 to 4.
    menu->DeleteAllRows();
    // Since the row number is what gets stored, a caption moved or inserted in between would
    // change the meaning of contracts already filed; a new kind belongs at the end.
    for (const QString &kind : {Languages::Cons_NO(), Languages::Cons_Ongoing(), Languages::Cons_OngoingUntil(),
                                Languages::Cons_ToCancel(), Languages::Cons_ExpiredOn()})
        menu->AddRow(kind);
    // Row 0 is also the one SubClearInputFields returns to for a new document.
    menu->setListIndex(0);
}

void EntryFormPart::RoundRectangleScanFiles_Paint(ControlCanvas *canvas, QPainter &g)
{
    paintPanel(g, canvas->rect(), KtColor::KtpanelBackColor());
}

void EntryFormPart::RoundRectangleSave_Paint(ControlCanvas *canvas, QPainter &g)
{
    // The save panel has its own fill colour, which sets it apart from the form and pages panels.
    paintPanel(g, canvas->rect(), KtColor::KtsecondarypanelBackColor());
}
