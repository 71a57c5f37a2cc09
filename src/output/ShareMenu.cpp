/*
 * Builds the share menu from actions that each carry a fixed tag, so a choice is recognised
 * whatever language its caption is in.
 */
#include "output/ShareMenu.h"

#include "texts/SharedTexts.h"

#include <QAction>
#include <QMenu>

namespace ShareMenu {

void build(QMenu &menu, bool mailOffered)
{
    const auto add = [&menu](const QString &caption, const char *tag) {
        QAction *action = menu.addAction(caption);
        // The object name repeats the tag, so the action can also be found by name.
        action->setObjectName(QLatin1String(tag));
        action->setData(QLatin1String(tag));
    };
    if (mailOffered) {
        add(Languages::Cons_SendByMail(), "Email");
        menu.addSeparator();
    }
    add(Languages::Cons_ShowInFinder(), "ShowDoc");
    add(Languages::Cons_ShowZip(), "ShowZip");
}

QString tagOf(const QAction *action)
{
    return action ? action->data().toString() : QString();
}

} // namespace ShareMenu
