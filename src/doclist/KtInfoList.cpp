/*
 * Shows the currency bubble as two layers: the widget paints shadow, body and arrow, and a child
 * canvas inside it paints the title and rows. PopUp stores the texts, measures them, sets the
 * frame and shows the widget; both paint handlers then read the stored texts and arrow offset.
 * Hide only starts a timer, whose timeout does the actual hiding. The geometry comes from
 * InfoBubble, so measuring and painting have to use the same fonts and gaps.
 */
#include "doclist/KtInfoList.h"

#include "app/BoxBlur.h"
#include "app/KtColor.h"
#include "controls/ControlCanvas.h"
#include "doclist/InfoBubble.h"
#include "texts/Languages.h"
#include "texts/SharedTexts.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>

namespace {

// Height of one line of text as the rows measure it: "USD" wrapped at 100.
int lineHeight(const QFontMetrics &fm)
{
    return fm.boundingRect(QRect(0, 0, 100, 1000), Qt::TextWordWrap, QStringLiteral("USD")).height();
}

} // namespace

KtInfoList::KtInfoList(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("KtInfoList"));
    // What paintEvent leaves uncovered, around the rounded corners and the arrow, shows what lies
    // behind.
    setAttribute(Qt::WA_TranslucentBackground);
    setAutoFillBackground(false);
    setFocusPolicy(Qt::NoFocus);
    resize(InfoBubble::Width, InfoBubble::DesignHeight);
    hide();

    TimerClose = new QTimer(this);
    TimerClose->setObjectName(QStringLiteral("TimerClose"));
    TimerClose->setSingleShot(true);
    TimerClose->setInterval(InfoBubble::CloseDelayMs);
    connect(TimerClose, &QTimer::timeout, this, &KtInfoList::TimerClose_Action);

    CanvasInfo = new ControlCanvas(this);
    CanvasInfo->setObjectName(QStringLiteral("CanvasInfo"));
    // Presses over the rows go to the bubble itself, whose mouse handlers accept them.
    CanvasInfo->setAttribute(Qt::WA_TransparentForMouseEvents);
    CanvasInfo->onPaint = [this](QPainter &g) { CanvasInfo_Paint(g); };
    placeCanvas();
}

// The rows' canvas keeps its distance to every edge of the bubble.
void KtInfoList::placeCanvas()
{
    CanvasInfo->setGeometry(InfoBubble::CanvasLeft, InfoBubble::CanvasTop,
                            width() - InfoBubble::CanvasLeft - InfoBubble::CanvasRightGap,
                            height() - InfoBubble::CanvasTop - InfoBubble::CanvasBottomGap);
}

void KtInfoList::PopUp(const QString &title, const QString &info, int x, int y, int arrow)
{
    // A timeout left from an earlier Hide would otherwise close the newly opened bubble.
    TimerClose->stop();
    // The texts must be stored before textWidth() is called below, since it measures the members
    // and not the arguments.
    myTitle = title;
    myInfo = info;
    arrowPos = arrow;
    setGeometry(InfoBubble::popUpFrame(info, x, y, arrow, textWidth()));
    placeCanvas();  // also while the window is not on screen yet
    raise();
    show();
    update();
    CanvasInfo->update();
}

// Measures the title in bold and the rows in plain, as CanvasInfo_Paint draws them. A label of 200
// and an amount of 84 need 200 + 16 + 84 = 300, which makes the bubble 340 wide.
int KtInfoList::textWidth() const
{
    QFont font = CanvasInfo->font();
    font.setBold(true);
    const int title = QFontMetrics(font).horizontalAdvance(myTitle);
    font.setBold(false);
    const QFontMetrics plain(font);
    QList<int> rows;
    for (const InfoBubble::Row &row : InfoBubble::rows(myInfo, Languages::Cons_TotalUSD()))
        rows << plain.horizontalAdvance(row.label) + InfoBubble::RowGap + plain.horizontalAdvance(row.amount);
    // One more pixel each: a text drawn at a whole pixel may end past its advance.
    return InfoBubble::widthFor(title + 1, rows);
}

void KtInfoList::Hide()
{
    // A repeated call starts the delay afresh.
    TimerClose->start();
}

void KtInfoList::TimerClose_Action()
{
    hide();
}

void KtInfoList::resizeEvent(QResizeEvent *)
{
    placeCanvas();
}

void KtInfoList::paintEvent(QPaintEvent *)
{
    const InfoBubble::Outline o = InfoBubble::outline(width(), height(), arrowPos);
    const int R = o.right, B = o.bottom;
    QPainterPath path;
    // The outline runs clockwise from the left edge; each arc's negative sweep turns a corner and
    // lineTo joins it to the next. The arrow's points go from right to left because the bottom
    // edge is travelled that way. At a height of 140 the baseline B is 126, the bottom edge lies
    // at 120 and the arrow's tip at 132.
    path.moveTo(10, 12);
    path.arcTo(QRectF(10, 4, 16, 16), 180, -90);
    path.arcTo(QRectF(R - 16, 4, 16, 16), 90, -90);
    path.arcTo(QRectF(R - 16, B - 22, 16, 16), 0, -90);
    for (const QPoint &p : o.arrow)
        path.lineTo(p);
    path.arcTo(QRectF(10, B - 22, 16, 16), 270, -90);
    path.lineTo(10, 12);
    path.closeSubpath();

    QPainter g(this);
    g.setRenderHint(QPainter::Antialiasing);
    const bool dark = KtColor::KtdarkMode();
    // The blur is costly, so its image is kept between paints. The theme is not part of the test
    // because the shadow's colour is the same in dark and light.
    if (m_shadow.isNull() || m_shadowSize != size() || m_shadowArrow != arrowPos) {
        // Three box passes of 4 pixels: a soft edge about 12 pixels wide.
        m_shadow = BoxBlur::shadow(path, size(), KtColor::rgbt(0x20, 0x20, 0x20, 128), 4, 3);
        m_shadowSize = size();
        m_shadowArrow = arrowPos;
    }
    g.drawImage(QPoint(0, 4), m_shadow);  // 4 down
    g.fillPath(path, dark ? KtColor::grey(0x10) : KtColor::grey(0xFF));
    g.setPen(QPen(dark ? KtColor::rgbt(0xAC, 0xAC, 0xAC, 128) : KtColor::rgbt(0x20, 0x20, 0x20, 128), 1));
    g.setBrush(Qt::NoBrush);
    g.drawPath(path);
}

void KtInfoList::CanvasInfo_Paint(QPainter &g)
{
    const int wc = CanvasInfo->width();
    QFont font = CanvasInfo->font();
    font.setBold(true);
    g.setFont(font);
    g.setPen(KtColor::KtlinkColor());
    QFontMetrics bold(font);
    const int y1 = lineHeight(bold) + 4;
    // Centres the title, but never starts left of the canvas when the title is wider than it.
    const int titleX = std::max(0, (wc - bold.horizontalAdvance(myTitle)) / 2);
    // y1 is the title's baseline; taking off the ascent gives the top that a rectangle draw needs.
    g.drawText(QRect(titleX, y1 - bold.ascent(), wc - titleX, 1000), Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop,
               myTitle);
    g.drawLine(0, y1 + 4, wc, y1 + 4);

    font.setBold(false);
    g.setFont(font);
    QFontMetrics plain(font);
    const int f = lineHeight(plain) + 4;
    // From here y is the baseline of the row being drawn, and it advances by f per row.
    int y = y1 + 20;
    for (const InfoBubble::Row &row : InfoBubble::rows(myInfo, Languages::Cons_TotalUSD())) {
        // The stripe is painted before the texts, which would be covered otherwise. It reaches
        // from f - 4 above the baseline to 6 below it: with f 20 and y 60, from 44 to 66.
        if (row.striped)
            g.fillRect(QRect(0, y - f + 4, wc, f + 2), KtColor::KtListAltBackColor());
        g.setPen(KtColor::KtlabelColor());
        g.drawText(QPoint(0, y), row.label);
        g.drawText(QPoint(wc - plain.horizontalAdvance(row.amount), y), row.amount);
        y += f;
    }
}

void KtInfoList::mousePressEvent(QMouseEvent *e)
{
    // An ignored mouse event would be passed on to the parent widget under the bubble.
    e->accept();
}

void KtInfoList::mouseReleaseEvent(QMouseEvent *e)
{
    e->accept();
}

void KtInfoList::mouseDoubleClickEvent(QMouseEvent *e)
{
    e->accept();
}
