/*
 * Works out page heights, button places and pop-up rows from plain numbers, and steps the window
 * height during a page switch. HeightAnimation never reads the window itself: the caller passes in
 * the current height at each tick, and apply sets the new one. start must come first, since a tick
 * without it changes nothing and answers true.
 */
#include "prefs/PrefsLayout.h"

#include <algorithm>
#include <cstdlib>

namespace PrefsLayout {

int pageHeight(int page)
{
    switch (page) {
    case 1: return 492;
    case 2: return 482;
    case 3: return 568;
    default: return 720;
    }
}

QList<int> buttonLefts(const QList<int> &widths, int windowWidth)
{
    int sum = 0;
    for (const int w : widths)
        sum += std::max(46, w);
    const int row = sum + 10 * std::max<int>(0, int(widths.size()) - 1);
    // Widths 30 and 60 in a window of 560 count as 46 + 60 + 10 = 116, so x0 is 222 and the lefts
    // are 222 and 262.
    const double x0 = (windowWidth - row) / 2.0;
    QList<int> lefts;
    double before = 0;
    for (const int w : widths) {
        lefts << int(x0 + before);
        before += w + 10;
    }
    return lefts;
}

std::optional<int> rowFor(qint64 value, int rowCount)
{
    // Checked at 64 bits, before the value is narrowed to int.
    if (value < 0 || value >= rowCount)
        return std::nullopt;
    return int(value);
}

std::optional<int> mailRowFor(qint64 mailClient)
{
    if (mailClient == -1)
        return MailRows - 1;
    if (mailClient >= 0 && mailClient <= 2)
        return int(mailClient);
    return std::nullopt;
}

int mailClientFor(int row)
{
    return row >= 0 && row <= 2 ? row : -1;
}

} // namespace PrefsLayout

void HeightAnimation::start(int current, int target)
{
    m_target = target;
    m_ticks = 0;
    // From 720 to 492 this allows 228 / 20 + 2 = 13 ticks; unhindered, the twelfth passes the
    // target at 480.
    m_limit = std::abs(current - target) / 20 + 2;
    m_running = true;
}

bool HeightAnimation::tick(int current, const std::function<int(int)> &apply)
{
    if (!m_running)
        return true;
    ++m_ticks;
    const bool growing = current < m_target;
    const int reached = apply(growing ? current + 20 : current - 20);
    // Landing exactly on the target does not end it: the next tick steps 20 below, which counts as
    // passed, and the target is applied again.
    bool finished = growing ? reached > m_target : reached < m_target;
    // A height held back by the window manager ends the animation too.
    if (reached == current || m_ticks >= m_limit)
        finished = true;
    if (finished) {
        apply(m_target);
        m_running = false;
    }
    return finished;
}
