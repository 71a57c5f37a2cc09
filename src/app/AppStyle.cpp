#include "app/AppStyle.h"

#include "app/KtColor.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPalette>
#include <QStyleOption>
#include <QTextEdit>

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

// A text area with a frame that the user can type into (lists and other
// scroll areas are framed alike, and keep the style's frame).
bool editableTextArea(const QWidget *widget)
{
    const auto *frame = qobject_cast<const QFrame *>(widget);
    if (!frame || frame->frameShape() == QFrame::NoFrame)
        return false;
    if (const auto *plain = qobject_cast<const QPlainTextEdit *>(widget))
        return !plain->isReadOnly();
    if (const auto *rich = qobject_cast<const QTextEdit *>(widget))
        return !rich->isReadOnly();
    return false;
}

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

void AppStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                             const QWidget *widget) const
{
    QProxyStyle::drawPrimitive(element, option, painter, widget);
    if (!option || !painter || !(option->state & State_Enabled))
        return; // a disabled control stays as dim as the style draws it
    const bool field = element == PE_FrameLineEdit || element == PE_IndicatorCheckBox;
    // A focused field or box keeps the style's focus outline; the frame of
    // a text area has none, and is outlined like a field while typed into.
    if (field ? bool(option->state & State_HasFocus) : !(element == PE_Frame && editableTextArea(widget)))
        return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setPen(QPen(KtColor::KtcheckOutlineColor(), 1));
    painter->setBrush(Qt::NoBrush);
    // On the style's own outline: the pixels along the inside of the edge.
    const QRectF edge = QRectF(option->rect).adjusted(0.5, 0.5, -0.5, -0.5);
    if (element == PE_FrameLineEdit)
        painter->drawRoundedRect(edge, 2, 2);
    else
        painter->drawRect(edge);
    painter->restore();
}

void AppStyle::install()
{
    // Without a base, the proxy takes the style the user chose (-style,
    // QT_STYLE_OVERRIDE) or else the desktop's.
    QApplication::setStyle(new AppStyle);
}
