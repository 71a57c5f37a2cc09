#pragma once
// The document list's menus as widgets: a QMenu filled from the entries of
// ListMenus, and the entry a chosen action stands for.

#include "commands/ListMenus.h"

#include <QIcon>
#include <QImage>
#include <functional>
#include <optional>

class QAction;
class QMenu;

namespace ListMenuWidgets {

// Fills the menu: separators, submenus (also empty ones), and items with
// their check marks and the icons iconFor gives (a null icon for none).
// Captions show as plain text.
void fill(QMenu &menu, const QList<ListMenus::Entry> &entries,
          const std::function<QIcon(const ListMenus::Entry &)> &iconFor = {});

// The icon the list's menus show for an entry, at half size: a book's
// picture (bookPicture gives it for a book code), the bookmark or the
// archive; a null icon for none.
QIcon entryIcon(const ListMenus::Entry &entry, const std::function<QImage(const QString &book)> &bookPicture);

// What a chosen action of such a menu stands for; nothing for no action or
// one that carries no tag.
struct Chosen
{
    QString tag;
    QString caption;
    QString fileName;
};
std::optional<Chosen> chosen(const QAction *action);

} // namespace ListMenuWidgets
