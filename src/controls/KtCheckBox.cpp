/*
 * Wraps a QCheckBox in a larger panel that toggles the same value. Clicks on the box arrive
 * through its clicked signal, and releases on the panel through the mouse handlers; both end in
 * setValue, which stores the value, mirrors it into the box and raises Action.
 */
#include "controls/KtCheckBox.h"

#include "app/KtColor.h"
#include "controls/ControlMath.h"

#include <QCheckBox>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalBlocker>

KtCheckBox::KtCheckBox(QWidget *parent) : QWidget(parent)
{
    resize(210, 22);
    setFocusPolicy(Qt::NoFocus);
    m_checkBox = new QCheckBox(QStringLiteral("CheckBox"), this);
    m_checkBox->setObjectName(QStringLiteral("CheckBox1"));
    m_checkBox->setGeometry(4, 1, 202, 20);
    // Only the user's clicks come back here; the value set by code is
    // mirrored into the box with its signals blocked, so a set raises
    // Action once, never a second time through the box.
    connect(m_checkBox, &QCheckBox::clicked, this, [this](bool checked) { setValue(checked); });
}

void KtCheckBox::setValue(bool value)
{
    m_value = value;
    {
        // The inner scope unblocks the box before Action is raised. By then m_value and the box
        // agree, but a handler that calls setValue again raises Action again, so it must not do so
        // unconditionally.
        const QSignalBlocker block(m_checkBox);
        m_checkBox->setChecked(value);
    }
    emit Action();
}

void KtCheckBox::setCaption(const QString &caption)
{
    m_caption = caption;
    m_checkBox->setText(caption);
}

void KtCheckBox::resizeEvent(QResizeEvent *)
{
    // Keeps 4 units free on either side: a width of 210 gives a box 202 wide, and a width below 8
    // gives 0 instead of a negative size.
    m_checkBox->setGeometry(4, 1, std::max(0, width() - 8), 20);
}

void KtCheckBox::mousePressEvent(QMouseEvent *e)
{
    if (e->button() != Qt::LeftButton) {
        e->ignore();
        return;
    }
    m_held = true;
    m_pressed = true;
    update();
}

void KtCheckBox::mouseMoveEvent(QMouseEvent *e)
{
    if (!m_held) {
        e->ignore();
        return;
    }
    const bool inside = ControlMath::insideStrict(e->position().x(), e->position().y(), width(), height());
    if (inside != m_pressed) {
        m_pressed = inside;
        update();
    }
}

void KtCheckBox::mouseReleaseEvent(QMouseEvent *e)
{
    if (!m_held || e->button() != Qt::LeftButton) {
        e->ignore();
        return;
    }
    // The press is over before setValue runs, so an Action handler already finds the panel
    // released. A release at x = 0 or x = width() counts as outside and toggles nothing.
    m_held = false;
    m_pressed = false;
    if (ControlMath::insideStrict(e->position().x(), e->position().y(), width(), height()))
        setValue(!m_value);
    update();
}

void KtCheckBox::enterEvent(QEnterEvent *)
{
    m_over = true;
    update();
}

void KtCheckBox::leaveEvent(QEvent *)
{
    m_over = false;
    // Only the pressed look is dropped; m_held stays, so a drag that comes back inside can set it
    // again.
    m_pressed = false;
    update();
}

void KtCheckBox::paintEvent(QPaintEvent *)
{
    QPainter g(this);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(Qt::NoPen);
    g.setBrush(KtColor::KtdarkMode() ? KtColor::grey(64, 128) : KtColor::grey(212, 128));
    g.drawRoundedRect(QRectF(0, 0, width(), height()), 4, 4);
}
