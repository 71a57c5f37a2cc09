#include "sourcelist/KtDragInfo.h"

#include <QPainter>
#include <QPainterPath>

KtDragInfo::KtDragInfo(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

void KtDragInfo::InfoText(const QString &name, const QString &text, int x, int y)
{
    m_name = name;
    m_text = text;
    move(x, y);
    show();
    raise();
    update();
}

void KtDragInfo::paintEvent(QPaintEvent *)
{
    QPainter g(this);
    g.setRenderHint(QPainter::Antialiasing);
    QPainterPath panel;
    panel.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    g.fillPath(panel, QColor(40, 40, 40, 220));
    QFont bold = font();
    bold.setBold(true);
    g.setFont(bold);
    g.setPen(Qt::white);
    const QRect area = rect().adjusted(8, 0, -8, 0);
    const int nameWidth = QFontMetrics(bold).horizontalAdvance(m_name);
    g.drawText(area, Qt::AlignVCenter | Qt::AlignLeft, m_name);
    g.setFont(font());
    g.drawText(area.adjusted(nameWidth + (m_name.isEmpty() ? 0 : 4), 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft,
               QFontMetrics(font()).elidedText(m_text, Qt::ElideRight, area.width() - nameWidth - 4));
}
