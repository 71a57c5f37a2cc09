/*
 * Keeps one process-wide link to the main window and passes calls on to its hooks; without a
 * linked window or a matching hook they do nothing.
 */
#include "app/MainWindowLink.h"

#include <QEvent>
#include <QPointer>
#include <QWidget>

namespace MainWindowLink {
namespace {

struct Link
{
    QPointer<QWidget> window;
    Hooks hooks;
};

Link &current()
{
    static Link link;
    return link;
}

} // namespace

void link(QWidget *window, Hooks hooks)
{
    current().window = window;
    current().hooks = window ? std::move(hooks) : Hooks{};
}

void unlink(const QWidget *window)
{
    // A late unlink from an already replaced window leaves its successor linked.
    if (window && current().window.data() == window)
        current() = Link{};
}

QWidget *window()
{
    // A window destroyed without unlinking reads as none, and so do its hooks.
    if (!current().window)
        current().hooks = Hooks{};
    return current().window;
}

void hideMe(bool show)
{
    // window() must come first: it drops the hooks of a destroyed window, which could otherwise
    // reach dead objects.
    if (window() && current().hooks.hideMe)
        current().hooks.hideMe(show);
}

void coverWhenActivated(const QWidget *window, const QEvent *event)
{
    if (event->type() == QEvent::ActivationChange && window->isActiveWindow())
        hideMe(true);
}

bool addDocuments(const QStringList &files)
{
    if (!window() || !current().hooks.addDocuments)
        return false;
    current().hooks.addDocuments(files);
    return true;
}

} // namespace MainWindowLink
