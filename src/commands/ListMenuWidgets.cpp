/*
 * Turns menu entries into a QMenu and a chosen action back into the entry's texts. fill stores
 * tag, caption and file name in each action's data, and chosen reads them back by position, so the
 * two must keep the same order. entryIcon can be wrapped as the icon callback that fill takes.
 */
#include "commands/ListMenuWidgets.h"

#include "app/KtModule.h"
#include "texts/MainMenu.h"
#include "texts/MenuRules.h"

#include <QAction>
#include <QMenu>

namespace ListMenuWidgets {

void fill(QMenu &menu, const QList<ListMenus::Entry> &entries,
          const std::function<QIcon(const ListMenus::Entry &)> &iconFor)
{
    for (const ListMenus::Entry &e : entries) {
        if (e.separator) {
            menu.addSeparator();
            continue;
        }
        if (e.submenu) {
            QMenu *sub = menu.addMenu(MenuRules::escapedCaption(e.caption));
            // Submenus are filled by recursion and then skipped, so a heading gets no data and
            // chosen returns nothing for it.
            fill(*sub, e.children, iconFor);
            continue;
        }
        QAction *a = menu.addAction(MenuRules::escapedCaption(e.caption));
        // Keeps the unescaped caption, because the category entries all share the tag "CAT" and
        // differ only by caption.
        a->setData(QStringList{e.tag, e.caption, e.fileName});
        if (e.checked) {
            a->setCheckable(true);
            a->setChecked(true);
        }
        if (iconFor && e.icon != ListMenus::Icon::None)
            a->setIcon(iconFor(e));
    }
}

std::optional<Chosen> chosen(const QAction *action)
{
    if (!action)
        return std::nullopt;
    const QStringList data = action->data().toStringList();
    if (data.value(0).isEmpty())
        return std::nullopt;
    return Chosen{data.value(0), data.value(1), data.value(2)};
}

QIcon entryIcon(const ListMenus::Entry &entry, const std::function<QImage(const QString &book)> &bookPicture)
{
    switch (entry.icon) {
    case ListMenus::Icon::Book:
        return MainMenu::halfSizeIcon(bookPicture(entry.book));
    case ListMenus::Icon::Bookmark:
        return MainMenu::halfSizeIcon(KtModule::IcBookmark);
    case ListMenus::Icon::Database:
        return MainMenu::halfSizeIcon(KtModule::IcDB);
    case ListMenus::Icon::None:
        break;
    }
    return QIcon();
}

} // namespace ListMenuWidgets
