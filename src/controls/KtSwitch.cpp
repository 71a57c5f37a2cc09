/*
 * Draws a two-state switch whose knob slides to its new side. The state in m_isOn changes at once,
 * while m_posX, the knob's left edge, follows tick by tick until the timer is stopped. Painting
 * reads both: m_posX divides the coloured part from the grey one, m_isOn chooses the text.
 */
#include "controls/KtSwitch.h"

#include "app/KtColor.h"
#include "texts/SharedTexts.h"
#include "controls/ControlMath.h"

#include <QMouseEvent>
#include <QPainter>

using ControlMath::SwitchKnobWidth;

KtSwitch::KtSwitch(QWidget *parent) : QWidget(parent)
{
    resize(80, 22);
    setFocusPolicy(Qt::NoFocus);
    m_timer.setInterval(20);
    connect(&m_timer, &QTimer::timeout, this, &KtSwitch::TimerSwitch_Action);
}

void KtSwitch::setValue(bool on)
{
    // Raises no signal; ValueChanged comes from a mouse press alone, so an owner can set the state
    // without hearing an echo.
    m_isOn = on;
    m_timer.start();
}

void KtSwitch::TimerSwitch_Action()
{
    const ControlMath::SwitchTick tick = ControlMath::switchTick(m_posX, width(), m_isOn);
    m_posX = tick.posX;
    if (tick.stop)
        m_timer.stop();
    update();
}

void KtSwitch::mousePressEvent(QMouseEvent *e)
{
    if (e->button() != Qt::LeftButton) {
        e->ignore();
        return;
    }
    setValue(!m_isOn);
    // An explicit setFocus works despite the NoFocus policy, so a click takes the focus away from
    // the widget that had it.
    setFocus(Qt::MouseFocusReason);
    emit ValueChanged();
}

void KtSwitch::paintEvent(QPaintEvent *)
{
    QPainter g(this);
    const int W = width(), H = height();
    const bool dark = KtColor::KtdarkMode();
    const auto hline = [&g](int x1, int x2, int y) {
        // Skips empty spans, which drawLine would draw backwards: with m_posX at 1, the top row
        // would run from 2 to 1.
        if (x2 >= x1)
            g.drawLine(x1, y, x2, y);
    };

    QColor c = KtColor::rgbt(48, 13, 251);
    if (ActiveColor)
        ActiveColor(c);
    // The "on" text is near-white: an owner's colour it would not read on
    // (a light accent, the grey one behind) is darkened.
    c = KtColor::plateUnder(KtColor::grey(252), c, KtColor::KtpanelBackColor());

    if (m_posX > 0) {
        for (int y = 0; y < H; ++y) {
            g.setPen(QColor(ControlMath::switchGradientComponent(c.red(), y),
                            ControlMath::switchGradientComponent(c.green(), y),
                            ControlMath::switchGradientComponent(c.blue(), y), c.alpha()));
            // Shortens the outer rows to round the corners: at height 22, rows 0 and 21 start at x
            // 2, rows 1 and 20 at x 1, the others at 0.
            const int x1 = (y == 0 || y == H - 1) ? 2 : (y == 1 || y == H - 2) ? 1 : 0;
            hline(x1, m_posX, y);
        }
    }
    if (W - SwitchKnobWidth > m_posX) {
        for (int y = 0; y < H; ++y) {
            // One level darker per row: on a light ground 242 at the top, 221 at row 21.
            g.setPen(KtColor::grey(std::max(0, (dark ? 102 : 242) - y)));
            const int x2 = (y == 0 || y == H - 1) ? W - 2 : (y == 1 || y == H - 2) ? W - 1 : W;
            hline(m_posX + SwitchKnobWidth, x2, y);
        }
    }

    const QColor frame = KtColor::grey(dark ? 64 : 128);
    QFont font = g.font();
    font.setBold(true);
    font.setPixelSize(12);
    g.setFont(font);
    const QFontMetrics fm(font);
    const auto baselineOf = [&](const QString &t) {
        // For H 22 and a text 15 high, 22 - 7.5 cuts to 14, plus 1 gives baseline 15, unless the
        // descent calls for a higher one.
        const int h = fm.boundingRect(QRect(0, 0, 30, 1000), Qt::TextWordWrap, t).height();
        // Centred on the control's middle, descenders inside the frame.
        return std::min(int(H - h / 2.0) + 1, H - fm.descent());
    };

    if (m_isOn && m_posX > 0) {
        const QString t = Languages::Cons_Yes();
        const int w = fm.horizontalAdvance(t);
        g.setPen(KtColor::grey(252));
        g.drawText(QPointF((W - SwitchKnobWidth - w) / 2.0, baselineOf(t)), t);
        g.setPen(frame);
        g.drawLine(m_posX, 1, m_posX, H - 2);
    }
    if (!m_isOn && W - SwitchKnobWidth > m_posX) {
        const QString t = Languages::Cons_NO();
        const int w = fm.horizontalAdvance(t);
        // Dimmer than the "on" text where it reads on the track's lightest
        // row (it would not on the dark track), else white or black.
        const QColor track = KtColor::grey(dark ? 102 : 242);
        g.setPen(KtColor::readableInk(KtColor::over(KtColor::KtsecondaryLabelColor(), track), track));
        g.drawText(QPointF((W - SwitchKnobWidth - w) / 2.0 + SwitchKnobWidth, baselineOf(t)), t);
        g.setPen(frame);
        g.drawLine(m_posX + 29, 1, m_posX + 29, H - 2);
    }

    // Painted after the texts, so the sliding knob covers them. It fills the 28 columns between
    // its edge lines at m_posX and m_posX + 29.
    for (int y = 1; y <= H - 2; ++y) {
        g.setPen(KtColor::grey(std::max(0, (dark ? 92 : 252) - y)));
        hline(m_posX + 1, m_posX + 28, y);
    }

    // Switched on only now, so the row fills above keep hard edges. The half-pixel offset puts the
    // one-pixel frame on whole pixels.
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(frame);
    g.setBrush(Qt::NoBrush);
    g.drawRoundedRect(QRectF(0.5, 0.5, W - 1, H - 1), 2, 2);
}
