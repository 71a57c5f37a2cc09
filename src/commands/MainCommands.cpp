// The main window's binding of the commands on selected documents (the
// window's design binds the document list's events to their handlers; the
// window binds the File menu's commands): the list's menu update, the
// generated book and category entries, the list's hidden columns, and the
// documents selected in the list, which every command works on.

#include "mainwindow/Main.h"

#include "app/DocumentId.h"
#include "doclist/KtListBox.h"
#include "texts/MainMenu.h"

#include <QPointer>

void Main::SubCommandsOpen()
{
    KtListBox *list = KtListItems;
    if (!list)
        return;
    MainMenu *menu = MainMenu::instance();
    // While the list has the focus its own step follows the window's.
    menu->setUpdateStep(list, [list]() { emit list->EnableMenuItems(); });
    // The generated book and category entries outlive any one window.
    const QPointer<Main> self(this);
    menu->moveToBook = [self](const QString &code) {
        if (self)
            self->SubUpdateTypeAll(code);
    };
    menu->setCategory = [self](const QString &category) {
        if (self)
            self->SubUpdateCategory(category);
    };

    connect(this, &Main::hiddenColumnsChanged, this, &Main::SubListHiddenColumns);
    SubListHiddenColumns();
}

void Main::SubListHiddenColumns()
{
    KtListBox *list = KtListItems;
    if (!list)
        return;
    for (const int c : {3, 5, 7, 8})
        list->HideColumn[size_t(c)] = ListHideColumn[size_t(c)];
    list->NewWidth = true;
    list->update();
    if (list->CanvasHeader)
        list->CanvasHeader->update();
}

QList<qint64> Main::SubSelectedIDs() const
{
    QList<qint64> ids;
    if (!KtListItems)
        return ids;
    // A key that names no document (no row key) is left out.
    for (const int row : KtListItems->SelectedRows()) {
        if (const std::optional<qint64> id = DocumentId::read(KtListItems->Cell(row, ListRow::KeyColumn)))
            ids << *id;
    }
    return ids;
}
