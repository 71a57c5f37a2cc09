#pragma once
// A plain drawing surface whose paint and mouse handling belong to the
// composite control or the window that owns it (the icons of the search
// field, the caption of the renamable caption, the panels of the main
// window). A press, wheel turn or key that the owner does not accept is
// passed on to the parent; a refused press brings no drag or release.

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <QWidget>
#include <functional>

#include "controls/KeyCodes.h"

class ControlCanvas : public QWidget
{
    Q_OBJECT
public:
    explicit ControlCanvas(QWidget *parent = nullptr) : QWidget(parent)
    {
        setFocusPolicy(Qt::NoFocus);
    }

    std::function<void(QPainter &)> onPaint;
    std::function<bool(QPointF)> onPress; // true: drag and release follow
    std::function<void(QPointF)> onDrag;
    std::function<void(QPointF)> onRelease;
    std::function<void(QPointF)> onMove; // pointer moves with no press held
    std::function<void()> onDoubleClick;
    std::function<void()> onEnter;
    std::function<void()> onLeave;
    // Wheel turns (pointer position, deltas in the controls' convention) and
    // keys (the key's one-character text); true when taken.
    std::function<bool(QPoint, int dx, int dy)> onWheel;
    std::function<bool(const QString &key)> onKey;

    // Moves every child control by dy (downwards positive) together with the
    // canvas's drawing, shown or not.
    void scrollContents(int dy)
    {
        if (dy == 0)
            return;
        for (QWidget *child : findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            child->move(child->x(), child->y() + dy);
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (!onPaint)
            return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        onPaint(p);
    }
    void mousePressEvent(QMouseEvent *e) override
    {
        m_pressed = e->button() == Qt::LeftButton && onPress && onPress(e->position());
        if (!m_pressed)
            e->ignore();
    }
    void mouseMoveEvent(QMouseEvent *e) override
    {
        if (m_pressed) {
            if (onDrag)
                onDrag(e->position());
        } else if (!(e->buttons() & Qt::LeftButton) && onMove) {
            onMove(e->position());
        } else {
            e->ignore();
        }
    }
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        if (!m_pressed || e->button() != Qt::LeftButton) {
            e->ignore();
            return;
        }
        m_pressed = false;
        if (onRelease)
            onRelease(e->position());
    }
    void mouseDoubleClickEvent(QMouseEvent *e) override
    {
        mousePressEvent(e);
        if (e->button() == Qt::LeftButton && onDoubleClick) {
            onDoubleClick();
            e->accept();
        }
    }
    void wheelEvent(QWheelEvent *e) override
    {
        const Keys::ScrollDelta d = Keys::scrollDelta(e->pixelDelta(), e->angleDelta());
        if (!onWheel || !onWheel(e->position().toPoint(), int(d.dx), int(d.dy)))
            e->ignore();
    }
    void keyPressEvent(QKeyEvent *e) override
    {
        if (!onKey || !onKey(Keys::text(e->key(), e->text())))
            e->ignore();
    }
    void enterEvent(QEnterEvent *) override
    {
        if (onEnter)
            onEnter();
    }
    void leaveEvent(QEvent *) override
    {
        if (onLeave)
            onLeave();
    }

private:
    bool m_pressed = false;
};
