/*
 * Runs one nested event loop per wait() and numbers the waits, so that a loop that wakes can tell
 * whether its own wait was finished or a later one took over. Both finish() and a new wait() quit
 * the running loop; the numbers decide the result. While a wait runs, an application-wide filter
 * looks for causes to close and hands them to closeRequested, which ends the wait only by calling
 * finish().
 */
#include "app/PopupWait.h"

#include <QApplication>
#include <QEventLoop>
#include <QGraphicsOpacityEffect>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cmath>

PopupWait::PopupWait(QWidget *panel) : QObject(panel), m_panel(panel) {}

PopupWait::~PopupWait()
{
    if (m_loop)
        m_loop->quit();
    if (m_depth > 0)
        qApp->removeEventFilter(this);
}

PopupWait::End PopupWait::wait()
{
    const quint64 id = ++m_current;
    // A wait already running is taken over: its loop ends once this one has
    // returned to the handler that called it.
    if (m_loop)
        m_loop->quit();
    if (m_depth++ == 0)
        qApp->installEventFilter(this);

    // A handler run inside the loop may delete the panel, and this object with it. After exec()
    // only self and locals may be read until self is checked.
    QPointer<PopupWait> self(this);
    QEventLoop loop;
    m_loop = &loop;
    // With wait 1 running, a nested wait sets m_current to 2; loop 1 then leaves and returns
    // TakenOver, even if m_finished is 2.
    while (m_current == id && m_finished != id) {
        loop.exec();
        if (!self)
            return End::Gone;
    }
    // A wait that was taken over finds the pointer already cleared by the nested one.
    if (m_loop == &loop)
        m_loop = nullptr;
    if (--m_depth == 0)
        qApp->removeEventFilter(this);
    return m_current == id ? End::Finished : End::TakenOver;
}

void PopupWait::finish()
{
    if (!m_loop)
        return;
    m_finished = m_current;
    m_loop->quit();
}

bool PopupWait::eventFilter(QObject *watched, QEvent *event)
{
    if (!m_loop)
        return QObject::eventFilter(watched, event);

    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        if (!watched->isWidgetType())
            break;
        const auto *press = static_cast<QMouseEvent *>(event);
        QWidget *owner = m_panel->parentWidget();
        const QPoint p = owner ? owner->mapFromGlobal(press->globalPosition().toPoint())
                               : press->globalPosition().toPoint();
        // geometry() is in the parent's coordinates, hence the mapping above. A panel at left 10,
        // 100 wide, counts x from 10 to 110 as inside.
        const QRect r = m_panel->geometry();
        const bool outside = p.x() < r.left() || p.x() > r.left() + r.width() || p.y() < r.top()
                             || p.y() > r.top() + r.height();
        if (outside) {
            // Answered after the press has been delivered, and only while the
            // same wait still runs (a nested PopUp may have taken over).
            QTimer::singleShot(0, this, [this, id = m_current]() {
                if (m_loop && m_current == id && m_finished != id && closeRequested)
                    closeRequested();
            });
        }
        break;
    }
    case QEvent::WindowDeactivate:
        if (watched == m_panel->window() && closeRequested)
            closeRequested();
        break;
    case QEvent::ApplicationDeactivate:
        if (closeRequested)
            closeRequested();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void PopupWait::setOpacityPercent(QWidget *widget, int percent)
{
    auto *effect = qobject_cast<QGraphicsOpacityEffect *>(widget->graphicsEffect());
    if (!effect) {
        effect = new QGraphicsOpacityEffect(widget);
        widget->setGraphicsEffect(effect);
    }
    effect->setOpacity(std::clamp(percent, 0, 100) / 100.0);
}

int PopupWait::opacityPercent(const QWidget *widget)
{
    const auto *effect = qobject_cast<const QGraphicsOpacityEffect *>(widget->graphicsEffect());
    // Rounded, not cut: 0.29 * 100 is slightly below 29 in floating point.
    return effect ? int(std::lround(effect->opacity() * 100)) : 100;
}

void PopupWait::addPointer(QPainterPath &path, double centre, double base)
{
    // The path must already stand on the base line, left of the arrow.
    path.lineTo(centre - 15, base);
    path.lineTo(centre - 12, base - 1);
    path.lineTo(centre - 1, base - 12);
    path.lineTo(centre + 1, base - 12);
    path.lineTo(centre + 12, base - 1);
    path.lineTo(centre + 15, base);
}

