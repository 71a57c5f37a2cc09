/*
 * Keeps a value and a knob position in step and paints them. Code enters through setValue, which
 * derives the cursor from the value; mouse and wheel enter through setCursorFromUser, which
 * derives the value from the cursor. Both paths leave the current value in m_oValue, the yardstick
 * for whether the next user change is announced.
 */
#include "controls/KtSlider.h"

#include "app/KtColor.h"
#include "controls/KeyCodes.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <cmath>

KtSlider::KtSlider(QWidget *parent) : KtSlider(Design(), parent)
{
}

KtSlider::KtSlider(const Design &design, QWidget *parent, const Handlers &handlers)
    : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    resize(design.size);
    setMaximum(design.maximum);
    setMinimum(design.minimum);
    // Comes after both limits because setValue clamps against them. The signal it raises reaches
    // nobody yet: handlers are connected below, so the first one they hear comes from open().
    setValue(design.value);
    if (handlers)
        handlers(*this);
    open();
}

void KtSlider::setValue(qint64 value)
{
    m_value = ControlMath::sliderClamp(value, m_minimum, m_maximum);
    m_cursor = ControlMath::sliderCursorForValue(m_value, m_minimum, m_maximum);
    // A value set by code is the value the owner now knows: the next user
    // change is measured against it.
    m_oValue = m_value;
    update();
    // Raised even when the value is unchanged, so a handler that always calls setValue back would
    // recurse without end.
    emit ValueChanged(m_value);
}

void KtSlider::setMinimum(qint64 minimum)
{
    // Value and cursor stay as they are until the next setValue or user input.
    m_minimum = minimum;
    m_factor = ControlMath::sliderFactor(m_minimum, m_maximum);
}

void KtSlider::setMaximum(qint64 maximum)
{
    m_maximum = maximum;
    m_factor = ControlMath::sliderFactor(m_minimum, m_maximum);
}

void KtSlider::open()
{
    // Qt holds back the resize event of a widget not yet shown, so the geometry is computed here
    // as well.
    m_geometry = ControlMath::sliderGeometry(width(), height());
    m_factor = ControlMath::sliderFactor(m_minimum, m_maximum);
    setValue(0);
    emit Open();
}

void KtSlider::resizeEvent(QResizeEvent *)
{
    m_geometry = ControlMath::sliderGeometry(width(), height());
}

void KtSlider::setCursorFromUser(qint64 cursor)
{
    m_cursor = cursor;
    m_value = ControlMath::sliderValueForCursor(m_cursor, m_minimum, m_maximum);
    // Cursor positions that give the same value move the knob silently. A handler may call
    // setValue; the assignment after the signal then records that newer value.
    if (m_value != m_oValue)
        emit ValueChanged(m_value);
    m_oValue = m_value;
}

void KtSlider::setFromPointer(double x)
{
    const std::optional<double> p = ControlMath::sliderPointerPosition(x, m_geometry);
    if (p && *p != double(m_cursor))
        setCursorFromUser(ControlMath::sliderCursorFromPointer(*p));
    update();
}

void KtSlider::mousePressEvent(QMouseEvent *e)
{
    if (e->button() != Qt::LeftButton) {
        e->ignore();
        return;
    }
    m_mousePressed = true;
    setFromPointer(e->position().x());
}

void KtSlider::mouseMoveEvent(QMouseEvent *e)
{
    if (!m_mousePressed) {
        e->ignore();
        return;
    }
    setFromPointer(e->position().x());
}

void KtSlider::mouseReleaseEvent(QMouseEvent *e)
{
    if (!m_mousePressed || e->button() != Qt::LeftButton) {
        e->ignore();
        return;
    }
    m_mousePressed = false;
    update();
}

void KtSlider::wheelEvent(QWheelEvent *e)
{
    const Keys::ScrollDelta d = Keys::scrollDelta(e->pixelDelta(), e->angleDelta());
    // Whole steps; a part of a notch still counts as one step.
    qint64 dx = qint64(std::trunc(d.dx));
    if (dx == 0 && d.dx != 0)
        dx = d.dx > 0 ? 1 : -1;
    // A step that would leave 0..100 is dropped whole, not cut short: from 98, a step of 5 gives
    // 103 and the knob stays at 98.
    const qint64 n = m_cursor + dx;
    if (dx != 0 && n >= 0 && n <= 100) {
        setCursorFromUser(n);
        update();
    }
    // The wheel also goes on to the enclosing view.
    e->ignore();
}

void KtSlider::paintEvent(QPaintEvent *)
{
    QPainter g(this);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(Qt::NoPen);
    const bool dark = KtColor::KtdarkMode();
    const ControlMath::SliderGeometry &m = m_geometry;
    const qint64 cx = ControlMath::sliderKnobCentre(m_cursor, m);

    QColor track = KtColor::grey(dark ? 48 : 212);
    if (BackgroundColor)
        BackgroundColor(track);
    g.setBrush(track);
    g.drawRoundedRect(QRectF(m.middle, m.middle - 2, m.width, 5), 2, 2);

    QColor active = KtColor::grey(dark ? 92 : 162);
    if (ActiveColor)
        ActiveColor(active);
    g.setBrush(active);
    g.drawRoundedRect(QRectF(m.middle, m.middle - 2, cx - m.middle, 5), 2, 2);

    const qint64 kx = cx - m.middle;
    g.setBrush(KtColor::grey(32, 212));
    // Two dark discs, one pixel apart in height, show around the smaller face drawn last as a rim
    // that is thicker at the bottom.
    g.drawEllipse(QRectF(kx, 0, m.height, m.height));
    g.drawEllipse(QRectF(kx, 1, m.height, m.height));

    const int knob = dark ? (m_mousePressed ? 202 : 232) : (m_mousePressed ? 238 : 255);
    g.setBrush(KtColor::grey(knob));
    g.drawEllipse(QRectF(kx + 1, 1, m.height - 2, m.height - 2));
}
