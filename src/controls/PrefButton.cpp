/*
 * Draws a preferences page button and turns mouse events into its Action. The first polish runs
 * open(), which makes the icon mask and fixes the width; painting needs that mask. While the left
 * button is held, m_held lasts until release, whereas m_down and m_over follow the pointer in and
 * out.
 */
#include "controls/PrefButton.h"

#include "app/KtColor.h"
#include "app/KtModuleServices.h"
#include "controls/ControlColors.h"
#include "controls/ControlIcons.h"
#include "controls/ControlMath.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>

PrefButton::PrefButton(QWidget *parent) : QWidget(parent)
{
    resize(46, 46);
    setFocusPolicy(Qt::NoFocus);
}

QFont PrefButton::textFont()
{
    QFont font;
    font.setPixelSize(11);
    font.setBold(false);
    return font;
}

// Runs once, so the picture and text must be set before it; a later text does not change the
// width. Without a picture there is no mask, no resizing and no Open.
void PrefButton::open()
{
    if (m_opened)
        return;
    m_opened = true;
    const QImage backdrop = m_backdrop;
    m_backdrop = QImage();
    if (backdrop.isNull())
        return;
    m_myPic = ControlIcons::newMask(backdrop);
    const double textWidth = QFontMetricsF(textFont()).horizontalAdvance(m_text);
    resize(ControlMath::prefButtonWidth(textWidth), height());
    emit Open(this);
}

bool PrefButton::event(QEvent *e)
{
    // Qt polishes a widget before it is first shown, so the width is settled by then.
    if (e->type() == QEvent::Polish)
        open();
    return QWidget::event(e);
}

void PrefButton::Reset()
{
    m_selected = false;
    m_over = false;
    update();
}

void PrefButton::Set()
{
    m_selected = true;
    m_over = false;
    update();
}

void PrefButton::enterEvent(QEnterEvent *)
{
    if (isEnabled())
        m_over = true;
    // This flag is shared through KtModule: it is off while the pointer is over the button and on
    // again when it leaves.
    KtModule::enableMove = false;
    update();
}

void PrefButton::leaveEvent(QEvent *)
{
    m_over = false;
    m_down = false;
    KtModule::enableMove = true;
    update();
}

void PrefButton::mousePressEvent(QMouseEvent *e)
{
    if (e->button() != Qt::LeftButton) {
        e->ignore();
        return;
    }
    m_held = true;
    if (isEnabled()) {
        m_down = true;
        m_over = true;
    }
    update();
}

void PrefButton::mouseMoveEvent(QMouseEvent *e)
{
    if (!m_held) {
        e->ignore();
        return;
    }
    // Dragging out drops the highlight and dragging back restores it, with the press still held.
    const bool inside = isEnabled() && ControlMath::insideStrict(e->position().x(), e->position().y(), width(), height());
    m_over = inside;
    m_down = inside;
    update();
}

void PrefButton::mouseReleaseEvent(QMouseEvent *e)
{
    if (!m_held || e->button() != Qt::LeftButton) {
        e->ignore();
        return;
    }
    m_held = false;
    if (ControlMath::insideStrict(e->position().x(), e->position().y(), width(), height())) {
        // Cleared before Action so that a handler calling Set() leaves the button selected.
        m_selected = false;
        emit Action(this);
    }
    // The hover highlight goes too, although the pointer is still there, until the next enter or
    // press.
    m_over = false;
    m_down = false;
    update();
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
    // Centres the 26-pixel icon: a width of 60 puts it at x = 17.
    ControlColors::drawWithColor(g, m_myPic, colour, QRectF((w - 26) / 2.0, 4, 26, 26));
    g.setPen(colour);
    if (m_text.isEmpty())
        return;
    const QFont font = textFont();
    g.setFont(font);
    const QFontMetricsF fm(font);
    // Cut to the width first, then centred by its shortened length, on a baseline at y = 42.
    const QString shown = fm.elidedText(m_text, Qt::ElideRight, w);
    g.drawText(QPointF((w - fm.horizontalAdvance(shown)) / 2.0, 42), shown);
}
