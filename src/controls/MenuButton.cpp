#include "controls/MenuButton.h"

#include "app/KtColor.h"
#include "app/KtModule.h"
#include "controls/ControlIcons.h"
#include "controls/ControlMath.h"

#include <QMouseEvent>
#include <QPainter>

MenuButton::MenuButton(QWidget *parent) : QWidget(parent)
{
    resize(32, 32);
    setFocusPolicy(Qt::NoFocus);
}

void MenuButton::open()
{
    if (m_opened)
        return;
    m_opened = true;
    const QImage backdrop = m_backdrop;
    m_backdrop = QImage();
    emit Open(this);
    if (backdrop.isNull())
        return;
    m_myPic = ControlIcons::newMask(backdrop);
    update();
}

bool MenuButton::event(QEvent *e)
{
    if (e->type() == QEvent::Polish)
        open();
    return QWidget::event(e);
}

void MenuButton::Reset()
{
    m_selected = false;
    m_over = false;
    update();
}

void MenuButton::Set()
{
    m_selected = true;
    m_over = false;
    update();
}

void MenuButton::enterEvent(QEnterEvent *)
{
    if (isEnabled())
        m_over = true;
    KtModule::enableMove = false;
    update();
}

void MenuButton::leaveEvent(QEvent *)
{
    m_over = false;
    m_down = false;
    KtModule::enableMove = true;
    update();
}

void MenuButton::mousePressEvent(QMouseEvent *e)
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

void MenuButton::mouseMoveEvent(QMouseEvent *e)
{
    if (!m_held) {
        e->ignore();
        return;
    }
    const bool inside = isEnabled() && ControlMath::insideStrict(e->position().x(), e->position().y(), width(), height());
    m_over = inside;
    m_down = inside;
    update();
}

void MenuButton::mouseReleaseEvent(QMouseEvent *e)
{
    if (!m_held || e->button() != Qt::LeftButton) {
        e->ignore();
        return;
    }
    m_held = false;
    if (ControlMath::insideStrict(e->position().x(), e->position().y(), width(), height())) {
        m_selected = m_isSwitch;
        emit Action(this);
    }
    m_over = false;
    m_down = false;
    update();
}

void MenuButton::paintEvent(QPaintEvent *)
{
    if (m_myPic.isNull())
        return;
    QPainter g(this);
    g.setRenderHint(QPainter::Antialiasing);
    QColor colour;
    if (!KtModule::AppActive || !isEnabled())
        colour = KtColor::KtdisabledControlColor();
    else if (m_selected || m_down || m_over)
        colour = KtColor::KtbuttonSelectedColor();
    else
        colour = KtColor::KtbuttonColor();
    if (ButtonColor)
        ButtonColor(this, colour);
    KtModule::KtDrawWithColor(&g, m_myPic, colour, 0);
    g.setPen(colour);
    if (m_caption.isEmpty())
        return;
    if (m_isLabelButton) {
        g.setFont(QFont());
        const int x = m_myPic.width() / 2 + 4;
        g.drawText(QPointF(x, height() - 6), m_caption);
    } else {
        QFont font = g.font();
        font.setPixelSize(10);
        font.setBold(true);
        g.setFont(font);
        g.drawText(QPointF(12, 22), m_caption);
    }
}

MenuSplitter::MenuSplitter(QWidget *parent) : QWidget(parent)
{
    resize(4, 32);
    setFocusPolicy(Qt::NoFocus);
}

void MenuSplitter::paintEvent(QPaintEvent *)
{
    QPainter g(this);
    for (int y = 0; y < height(); ++y) {
        g.setPen(KtColor::grey(ControlMath::menuSplitterGrey(y)));
        g.drawPoint(0, y);
    }
}
