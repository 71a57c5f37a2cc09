#pragma once
// The sizes and places of the preferences window that need no widget: the
// height of each page, the height animation of a page switch, the row of
// page buttons, and which row of a pop-up a stored setting selects.

#include <QList>
#include <QtGlobal>

#include <functional>
#include <optional>

namespace PrefsLayout {

inline constexpr int WindowWidth = 560;
// Height of the header band that holds the page buttons; the page panel
// starts below it.
inline constexpr int HeaderHeight = 70;
inline constexpr int PageCount = 4;

// The window height of a page: 720 general, 492 currencies, 482 scanner,
// 568 database (720 for any other number).
int pageHeight(int page);

// The lefts of the page buttons of the given widths, 10 pixels apart: the
// row is centred in the window as if every button were at least 46 pixels
// wide, then laid out with the real widths (fractions dropped).
QList<int> buttonLefts(const QList<int> &widths, int windowWidth = WindowWidth);

// The row a stored value selects in a pop-up of rowCount rows: the value
// itself when 0 <= value < rowCount, otherwise none (the pop-up keeps its
// opening row).
std::optional<int> rowFor(qint64 value, int rowCount);

// The mail-application pop-up: rows 0 to 2 the applications, 3 a separator,
// 4 "none". The setting -1 shows the last row; a row above 2 stores -1.
inline constexpr int MailRows = 5;
std::optional<int> mailRowFor(qint64 mailClient);
int mailClientFor(int row);

} // namespace PrefsLayout

// The animated change of the window height when another page is shown:
// 20 pixels a tick towards the target until a height read back passes it,
// then exactly the target. It also ends when a tick changes nothing or
// after |start - target| / 20 + 2 ticks, so a height that the window
// manager holds back (a screen too small) cannot keep it running.
class HeightAnimation
{
public:
    // Starts towards target from the current height; a call while running
    // turns the animation towards the new target from where it is.
    void start(int current, int target);
    bool running() const { return m_running; }
    int target() const { return m_target; }

    // One tick from the current height. apply sets a height and answers
    // the height the window then has. True when the animation has ended
    // (the target was applied last).
    bool tick(int current, const std::function<int(int height)> &apply);

private:
    int m_target = 0;
    int m_ticks = 0;
    int m_limit = 0;
    bool m_running = false;
};
