#include "app/PopupPanel.h"

#include <QApplication>
#include <QVariant>
#include <QWidget>

namespace {

constexpr const char *kMark = "vellumryPopupPanel";

} // namespace

namespace PopupPanel {

void mark(QWidget *panel)
{
    if (panel)
        panel->setProperty(kMark, true);
}

bool shownIn(const QWidget *window)
{
    if (!window)
        return false;
    const QList<QWidget *> children = window->findChildren<QWidget *>();
    for (const QWidget *w : children) {
        if (w->property(kMark).toBool() && w->isVisible())
            return true;
    }
    return false;
}

bool takesEscape(const QWidget *widget)
{
    // The toolkit's popups (menus, the lists of combo boxes, completers)
    // have every key while open.
    if (QApplication::activePopupWidget())
        return true;
    return widget && shownIn(widget->window());
}

} // namespace PopupPanel
