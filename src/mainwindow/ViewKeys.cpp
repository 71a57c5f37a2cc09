/*
 * Keeps two flags per key, indexed by slotOf(): one follows the key, the other holds a press until
 * tickDone(). A tick must call leaveAsked() before tickDone(), or a short press is lost.
 */
#include "mainwindow/ViewKeys.h"

#include <Qt>

namespace {

// 0 Escape, 1 Space, -1 any other key.
int slotOf(int key)
{
    if (key == Qt::Key_Escape)
        return 0;
    if (key == Qt::Key_Space)
        return 1;
    return -1;
}

} // namespace

bool ViewKeys::watched(int key)
{
    return slotOf(key) >= 0;
}

void ViewKeys::press(int key)
{
    const int at = slotOf(key);
    if (at < 0)
        return;
    m_down[at] = true;
    m_pressed[at] = true;
}

void ViewKeys::release(int key)
{
    const int at = slotOf(key);
    if (at >= 0)
        m_down[at] = false;
}

void ViewKeys::clear()
{
    for (int i = 0; i < 2; ++i)
        m_down[i] = m_pressed[i] = false;
}

bool ViewKeys::leaveAsked() const
{
    return m_down[0] || m_down[1] || m_pressed[0] || m_pressed[1];
}

void ViewKeys::tickDone()
{
    // A key still held stays remembered, so its release before the next tick counts there.
    for (int i = 0; i < 2; ++i)
        m_pressed[i] = m_down[i];
}
