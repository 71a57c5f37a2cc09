/*
 * Turns a picture by a timer and repaints it at each tick. ON and OFF switch timer and drawing
 * together, while the angle survives OFF, so the next ON goes on from there. A recoloured copy of
 * the picture is kept between paints.
 */
#include "controls/KtSpinner.h"

#include "controls/ControlIcons.h"
#include "controls/ControlMath.h"

#include <QPainter>

KtSpinner::KtSpinner(QWidget *parent) : QWidget(parent)
{
    resize(32, 32);
    m_myPic = ControlIcons::picture(QStringLiteral("spinner"), 64, 64);
    m_timer.setInterval(100);
    connect(&m_timer, &QTimer::timeout, this, &KtSpinner::TimerAction);
}

void KtSpinner::ON()
{
    m_isEnabled = true;
    m_timer.start();
    update();
}

void KtSpinner::OFF()
{
    m_isEnabled = false;
    m_timer.stop();
    update();
}

void KtSpinner::TimerAction()
{
    m_myPos = ControlMath::spinnerNextAngle(m_myPos);
    update();
}

void KtSpinner::paintEvent(QPaintEvent *)
{
    if (m_myPic.isNull() || !m_isEnabled)
        return;
    QPainter g(this);
    g.setRenderHint(QPainter::SmoothPixmapTransform);
    g.setRenderHint(QPainter::Antialiasing);
    const QPointF centre(width() / 2.0, height() / 2.0);
    // Qt applies the last call first: the centre moves to the origin, the picture turns, then
    // moves back.
    QTransform t;
    t.translate(centre.x(), centre.y());
    // Degrees to radians: 22.5 becomes about 0.3927.
    t.rotateRadians(m_myPos * 0.017453277777777776);
    t.translate(-centre.x(), -centre.y());
    g.setTransform(t);
    // The shapes take the text colour of the ground they turn on, so that
    // they show on a light window as on a dark one.
    const QColor ink = palette().color(QPalette::WindowText);
    if (m_inked.isNull() || m_ink != ink) {
        m_inked = m_myPic.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QPainter p(&m_inked);
        // SourceIn keeps the picture's alpha and replaces its colour, so m_myPic serves purely as
        // a mask.
        p.setCompositionMode(QPainter::CompositionMode_SourceIn);
        p.fillRect(m_inked.rect(), ink);
        m_ink = ink;
    }
    g.drawImage(QRectF(0, 0, width(), height()), m_inked);
}
