/*
 * Paints a round plate with a soft shadow around a spinner. The spinner alone holds the on or off
 * state: ON and OFF pass through to it and painting asks it, so an idle sign draws no plate.
 * Colours are taken from the palette at construction and again at each palette change, and plate
 * and spinner share them. An event filter on the parent keeps the sign centred as the parent
 * resizes.
 */
#include "controls/BusySign.h"

#include "app/KtColor.h"
#include "controls/KtSpinner.h"

#include <QEvent>
#include <QPainter>
#include <QPalette>

namespace {

// The round plate lies inset in the sign so that its shadow fits around it.
constexpr double Inset = 4;

} // namespace

BusySign::BusySign(QWidget *parent) : QWidget(parent), m_spinner(new KtSpinner(this))
{
    resize(SignSize, SignSize);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    m_spinner->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_spinner->setGeometry((SignSize - SpinnerSize) / 2, (SignSize - SpinnerSize) / 2, SpinnerSize, SpinnerSize);
    takeColours();
    // The filter acts on later resizes only; nothing here places the sign at the start, so until
    // one comes it needs a call of centre().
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

double BusySign::contrast(const QColor &a, const QColor &b)
{
    return KtColor::contrast(a, b);
}

BusySign::Colours BusySign::colours(const QPalette &palette)
{
    Colours c;
    c.plate = palette.color(QPalette::Active, QPalette::Window);
    c.plate.setAlpha(255);
    c.ink = palette.color(QPalette::Active, QPalette::WindowText);
    c.ink.setAlpha(255);
    c.ink = KtColor::readableInk(c.ink, c.plate);
    c.edge = c.ink;
    c.edge.setAlpha(70);
    return c;
}

void BusySign::takeColours()
{
    m_colours = colours(palette());
    QPalette ink = m_spinner->palette();
    // The same ink goes into all three groups, so the spinner keeps its contrast with the plate in
    // an inactive or disabled window too.
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        ink.setColor(group, QPalette::WindowText, m_colours.ink);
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
        // Alpha falls from 32 at ring 1 to 8 at ring 4; each ring is one pixel larger on every
        // side, and all sit one pixel low.
        g.setPen(QPen(QColor(0, 0, 0, 40 - ring * 8), 1.0));
        g.drawEllipse(plate.adjusted(-ring + 0.5, -ring + 1.5, ring - 0.5, ring + 0.5));
    }
    g.setPen(QPen(m_colours.edge, 1.0));
    g.setBrush(m_colours.plate);
    g.drawEllipse(plate.adjusted(0.5, 0.5, -0.5, -0.5));
}
