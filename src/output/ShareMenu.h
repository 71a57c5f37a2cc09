#pragma once
// The share button's menu: mail (when a mail program is chosen), a
// separator, show in the file manager, zip and show. Each command carries
// its tag ("Email", "ShowDoc", "ShowZip") as the action's data.

#include <QString>

class QAction;
class QMenu;

namespace ShareMenu {

// Fills an empty menu.
void build(QMenu &menu, bool mailOffered);
// The tag of a chosen action; empty for none.
QString tagOf(const QAction *action);

} // namespace ShareMenu
