#pragma once
// The window's own popup panels (the rename bubble, the date picker, the
// suggestion list under a field): child widgets shown over their window
// that close with Escape. Marked, they can be told from the window's other
// controls, as a menu is by the toolkit.

class QWidget;

namespace PopupPanel {

// Marks panel as a popup panel of its window.
void mark(QWidget *panel);

// A marked panel is shown inside window.
bool shownIn(const QWidget *window);

// A menu, a drop-down list or a popup panel of the window that has the key
// is open: it takes Escape (to close) before anything else does. widget is
// the control the key is given to.
bool takesEscape(const QWidget *widget);

} // namespace PopupPanel
