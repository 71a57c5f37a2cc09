#pragma once
// The click rule of the owner-painted buttons: a left-button press starts a
// click, moves report whether the pointer is still strictly inside, and only
// a release strictly inside counts. Events that are not part of a click are
// ignored, so they go on to the owner.

#include "controls/ControlMath.h"

#include <QMouseEvent>
#include <QWidget>
#include <optional>

class ClickTracker
{
public:
    // True when a click starts.
    bool press(QMouseEvent *e)
    {
        if (e->button() != Qt::LeftButton) {
            e->ignore();
            return false;
        }
        m_held = true;
        return true;
    }

    // During a click: whether the pointer is inside; nothing otherwise.
    std::optional<bool> move(QMouseEvent *e, const QWidget *w) const
    {
        if (!m_held) {
            e->ignore();
            return std::nullopt;
        }
        return inside(e, w);
    }

    // Ends a click: whether it was released inside; nothing when no click
    // was under way.
    std::optional<bool> release(QMouseEvent *e, const QWidget *w)
    {
        if (!m_held || e->button() != Qt::LeftButton) {
            e->ignore();
            return std::nullopt;
        }
        m_held = false;
        return inside(e, w);
    }

    bool held() const { return m_held; }

private:
    static bool inside(const QMouseEvent *e, const QWidget *w)
    {
        return ControlMath::insideStrict(e->position().x(), e->position().y(), w->width(), w->height());
    }

    bool m_held = false;
};
