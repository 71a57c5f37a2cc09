#include "controls/PrefButton.h"

#include "app/KtColor.h"
#include "app/KtModuleServices.h"
#include "controls/ControlColors.h"
#include "controls/ControlIcons.h"
#include "controls/ControlMath.h"

#include <QFontMetricsF>
#include <QPainter>

PrefButton::PrefButton(QWidget *parent) : ToolbarButtonBase(parent)
{
    resize(46, 46);
}

QFont PrefButton::textFont()
{
    QFont font;
    font.setPixelSize(11);
    font.setBold(false);
    return font;
}

void PrefButton::opened(const QImage &backdrop)
{
    if (backdrop.isNull())
        return;
    m_myPic = ControlIcons::newMask(backdrop);
    const double textWidth = QFontMetricsF(textFont()).horizontalAdvance(m_text);
    resize(ControlMath::prefButtonWidth(textWidth), height());
    emit Open(this);
}

void PrefButton::clicked()
{
    m_selected = false;
    emit Action(this);
}

void PrefButton::paintEvent(QPaintEvent *)
{
    if (m_myPic.isNull())
        return;
    QPainter g(this);
    g.setRenderHint(QPainter::Antialiasing);
    const int w = width(), h = height();
    if (m_selected || m_down || m_over) {
        g.setPen(Qt::NoPen);
        g.setBrush(KtColor::KtButtonBackColor());
        g.drawRoundedRect(QRectF(0, 0, w, h), 6, 6);
    }
    QColor colour;
    if (!KtModule::AppActive || !isEnabled())
        colour = KtColor::KtdisabledButtonColor();
    else if (m_selected)
        colour = KtColor::KtbuttonSelectedColor();
    else
        colour = KtColor::KtbuttonColor();
    if (ButtonColor)
        ButtonColor(this, colour);
    ControlColors::drawWithColor(g, m_myPic, colour, QRectF((w - 26) / 2.0, 4, 26, 26));
    g.setPen(colour);
    if (m_text.isEmpty())
        return;
    const QFont font = textFont();
    g.setFont(font);
    const QFontMetricsF fm(font);
    const QString shown = fm.elidedText(m_text, Qt::ElideRight, w);
    g.drawText(QPointF((w - fm.horizontalAdvance(shown)) / 2.0, 42), shown);
}
