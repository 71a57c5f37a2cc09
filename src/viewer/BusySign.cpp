/*
 * Paints a round plate with a soft shadow over the middle of a parent widget, behind a spinner
 * child whose on/off state decides whether the plate is drawn. Colours come from the palette when
 * the sign is made and again at a palette change, and the ink is replaced when it would read badly
 * on the plate. An event filter on the parent recentres the sign when the parent is resized.
 */
#include "viewer/BusySign.h"

#include "controls/KtSpinner.h"

#include <QEvent>
#include <QPainter>
#include <QPalette>
#include <cmath>

namespace {

// The round plate lies inset in the sign so that its shadow fits around it.
constexpr double Inset = 4;
// Text on its background reads well from this contrast on.
constexpr double ReadableContrast = 4.5;

// Undoes the sRGB curve for one channel, 0 to 255 in and 0 to 1 out. Values up to 10 (10 / 255 =
// 0.0392) take the straight part, higher ones the power.
double channel(int value)
{
    const double c = value / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(const QColor &colour)
{
    const QColor c = colour.toRgb();
    return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
}

} // namespace

BusySign::BusySign(QWidget *parent) : QWidget(parent), m_spinner(new KtSpinner(this))
{
    resize(SignSize, SignSize);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    m_spinner->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_spinner->setGeometry((SignSize - SpinnerSize) / 2, (SignSize - SpinnerSize) / 2, SpinnerSize, SpinnerSize);
    takeColours();
    if (parent)
        parent->installEventFilter(this);
}

bool BusySign::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        centre();
    return QWidget::eventFilter(watched, event);
}

void BusySign::ON()
{
    m_spinner->ON();
    update();
}

void BusySign::OFF()
{
    m_spinner->OFF();
    update();
}

bool BusySign::isOn() const
{
    return m_spinner->isOn();
}

void BusySign::centre()
{
    if (const QWidget *view = parentWidget())
        move((view->width() - width()) / 2, (view->height() - height()) / 2);
}

// Runs from 1 for equal colours to 21 for black and white (1.05 / 0.05), in either order; alpha
// plays no part.
double BusySign::contrast(const QColor &a, const QColor &b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

BusySign::Colours BusySign::colours(const QPalette &palette)
{
    Colours c;
    c.plate = palette.color(QPalette::Active, QPalette::Window);
    c.plate.setAlpha(255);
    c.ink = palette.color(QPalette::Active, QPalette::WindowText);
    c.ink.setAlpha(255);
    // At a luminance of 0.18 black ink gives 0.23 / 0.05 = 4.6 and white 1.05 / 0.23 = 4.57, so
    // the one chosen here passes 4.5 on any plate.
    if (contrast(c.ink, c.plate) < ReadableContrast)
        c.ink = luminance(c.plate) > 0.18 ? QColor(Qt::black) : QColor(Qt::white);
    c.edge = c.ink;
    c.edge.setAlpha(70);
    return c;
}

void BusySign::takeColours()
{
    m_colours = colours(palette());
    QPalette ink = m_spinner->palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        ink.setColor(group, QPalette::WindowText, m_colours.ink);
    // Only the spinner's palette is set: setting the sign's own here could send it another
    // PaletteChange and so call this method again.
    m_spinner->setPalette(ink);
    update();
}

void BusySign::changeEvent(QEvent *event)
{
    // A new appearance (light or dark) reaches the sign as a new palette.
    if (event->type() == QEvent::PaletteChange)
        takeColours();
    QWidget::changeEvent(event);
}

void BusySign::paintEvent(QPaintEvent *)
{
    if (!isOn())
        return;
    QPainter g(this);
    g.setRenderHint(QPainter::Antialiasing);
    const QRectF plate = QRectF(rect()).adjusted(Inset, Inset, -Inset, -Inset);
    // A soft shadow below it: widening rings, fainter outwards.
    g.setBrush(Qt::NoBrush);
    for (int ring = 1; ring <= 4; ++ring) {
        // Opacity falls 32, 24, 16, 8 of 255, and each ring's centre lies one pixel below the
        // plate's.
        g.setPen(QPen(QColor(0, 0, 0, 40 - ring * 8), 1.0));
        g.drawEllipse(plate.adjusted(-ring + 0.5, -ring + 1.5, ring - 0.5, ring + 0.5));
    }
    g.setPen(QPen(m_colours.edge, 1.0));
    g.setBrush(m_colours.plate);
    g.drawEllipse(plate.adjusted(0.5, 0.5, -0.5, -0.5));
}
