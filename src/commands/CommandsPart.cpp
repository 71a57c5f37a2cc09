// The commands' binding (the window's design binds the document list's
// events to their handlers; the window binds the File menu's commands):
// the list's menu update, the generated book and category entries, the
// list's hidden columns, and the documents selected in the list, which
// every command works on.

#include "commands/CommandsPart.h"

#include "app/DocumentId.h"
#include "app/WindowState.h"
#include "texts/MainMenu.h"

#include <QPointer>

CommandsPart::CommandsPart(WindowState &state, Links links, QObject *parent)
    : QObject(parent), m_state(state), m_links(std::move(links))
{
}

void CommandsPart::SubCommandsOpen()
{
    MainMenu *menu = MainMenu::instance();
    // While the list has the focus its own step follows the window's.
    m_links.stepMenusOnList();
    // The generated book and category entries outlive any one window.
    const QPointer<CommandsPart> self(this);
    menu->moveToBook = [self](const QString &code) {
        if (self)
            self->SubUpdateTypeAll(code);
    };
    menu->setCategory = [self](const QString &category) {
        if (self)
            self->SubUpdateCategory(category);
    };

    SubListHiddenColumns();
}

void CommandsPart::SubListHiddenColumns()
{
    const std::array<bool, 13> &hidden = m_links.hiddenColumns();
    QMap<int, bool> columns;
    for (const int c : {3, 5, 7, 8})
        columns.insert(c, hidden[size_t(c)]);
    m_links.setListColumnsHidden(columns);
}

QList<qint64> CommandsPart::SubSelectedIDs() const
{
    QList<qint64> ids;
    // A key that names no document (no row key) is left out.
    for (const QString &key : m_links.documents.selectedIds()) {
        if (const std::optional<qint64> id = DocumentId::read(key))
            ids << *id;
    }
    return ids;
}
