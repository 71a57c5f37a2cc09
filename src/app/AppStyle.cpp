#include "app/AppStyle.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>

#include <algorithm>

namespace {

// Two chevrons pointing the way the hidden entries lie, drawn at whatever
// size and state is asked, in the palette's text colour.
class OverflowArrows : public QIconEngine
{
public:
    explicit OverflowArrows(bool down) : m_down(down) {}

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State) override
    {
        const QPalette palette = QApplication::palette();
        const QColor colour = palette.color(mode == QIcon::Disabled ? QPalette::Disabled : QPalette::Active,
                                      QPalette::ButtonText);
        const qreal side = std::min(rect.width(), rect.height());
        if (side < 4)
            return;
        const QPointF centre = QRectF(rect).center();
        // Each chevron a quarter of the side wide and half of it high, the
        // pair side by side about the centre.
        const qreal w = side / 4.0;
        const qreal h = side / 2.0;
        QPainterPath path;
        for (const qreal offset : {-w * 0.6, w * 0.6}) {
            const qreal x = centre.x() + offset - w / 2.0;
            path.moveTo(x, centre.y() - h / 2.0);
            path.lineTo(x + w, centre.y());
            path.lineTo(x, centre.y() + h / 2.0);
        }
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        if (m_down) {
            // The same pair turned a quarter to point down.
            painter->translate(centre);
            painter->rotate(90);
            painter->translate(-centre);
        }
        QPen pen(colour, std::max<qreal>(1.0, side / 12.0));
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
        painter->setPen(pen);
        painter->setBrush(Qt::NoBrush);
        painter->drawPath(path);
        painter->restore();
    }

    // QIconEngine's own pixmap leaves the ground as the memory held it.
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        QPixmap picture(size);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        paint(&painter, QRect(QPoint(0, 0), size), mode, state);
        return picture;
    }

    QIconEngine *clone() const override { return new OverflowArrows(m_down); }

private:
    bool m_down;
};

} // namespace

AppStyle::AppStyle() = default;

QIcon AppStyle::standardIcon(StandardPixmap standardIcon, const QStyleOption *option, const QWidget *widget) const
{
    if (standardIcon == SP_ToolBarHorizontalExtensionButton)
        return QIcon(new OverflowArrows(false));
    if (standardIcon == SP_ToolBarVerticalExtensionButton)
        return QIcon(new OverflowArrows(true));
    return QProxyStyle::standardIcon(standardIcon, option, widget);
}

void AppStyle::install()
{
    // Without a base, the proxy takes the style the user chose (-style,
    // QT_STYLE_OVERRIDE) or else the desktop's.
    QApplication::setStyle(new AppStyle);
}
