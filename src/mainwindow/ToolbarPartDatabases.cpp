// The database button: a menu of the database folder's archive files, built
// at every click, from which the user creates an archive, opens another,
// renames the open one or shows the folder in the file manager.

#include "mainwindow/ToolbarPart.h"

#include "app/KtMsgDialog.h"
#include "app/WindowState.h"
#include "controls/MenuButton.h"
#include "mainwindow/DatabaseMenu.h"
#include "texts/Languages.h"
#include "texts/SharedTexts.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>

namespace {

QString fileGone()
{
    return Languages::lookup(QStringLiteral("DatabaseMenu.Cons_FileGone"),
                             QStringLiteral("Cette base de données n'est plus dans le dossier."));
}

QString fileGoneMsg()
{
    return Languages::lookup(QStringLiteral("DatabaseMenu.Cons_FileGoneMsg"),
                             QStringLiteral("Le fichier a été déplacé, renommé ou supprimé. Rien n'a été modifié."));
}

QString folderGone()
{
    return Languages::lookup(QStringLiteral("DatabaseMenu.Cons_FolderGone"),
                             QStringLiteral("Le dossier des bases de données est introuvable."));
}

} // namespace

void ToolbarPart::ButtonDBOption_Action(MenuButton *button)
{
    // The button raises its action also while disabled.
    if (!button || !button->isEnabled())
        return;
    const QString folder = m_links.storeFolder();
    const QStringList names = folder.isEmpty() ? QStringList() : QDir(folder).entryList(QDir::Files);
    const QList<DatabaseMenu::Row> rows =
        DatabaseMenu::rows(names, m_state.LastOpenDB, Languages::Cons_CreateNewDB(), Languages::Cons_RenameDB(),
                           Languages::Cons_ShowInFinder());

    QMenu menu(m_links.window);
    QHash<QAction *, int> rowOf;
    for (int i = 0; i < rows.size(); ++i) {
        const DatabaseMenu::Row &row = rows[i];
        if (row.isSeparator()) {
            menu.addSeparator();
            continue;
        }
        QAction *entry = menu.addAction(QString(row.caption).replace(QLatin1Char('&'), QStringLiteral("&&")));
        entry->setData(row.tag);
        if (row.checked) {
            entry->setCheckable(true);
            entry->setChecked(true);
        }
        rowOf.insert(entry, i);
    }
    QWidget *window = m_links.window;
    const QPoint at = window->mapToGlobal(button->mapTo(window, QPoint(-10, 40)));
    QAction *chosen = m_links.popUp(menu, at);
    if (!chosen || !rowOf.contains(chosen))
        return;
    const DatabaseMenu::Row row = rows[rowOf.value(chosen)];

    const QString openBefore = m_state.LastOpenDB;
    const bool wasOpen = m_state.db.isOpen();
    bool switched = false;
    if (row.tag == QLatin1String("Show")) {
        if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
            KtMsgDialog::Error(folderGone(), folder);
        } else {
            m_links.showFolder(folder);
        }
        return;
    }
    if (row.tag == QLatin1String("New")) {
        m_links.addArchive(0);
    } else if (row.tag == QLatin1String("Rename")) {
        m_links.addArchive(1);
    } else if (row.tag == QLatin1String("File")) {
        // The very file listed, and only while it is still there: opening
        // never creates an archive from a menu row.
        const QFileInfo file(QDir(folder).filePath(row.fileName));
        if (!file.isFile()) {
            KtMsgDialog::Error(fileGone(), fileGoneMsg());
            return;
        }
        m_links.openArchive(row.fileName);
        switched = true;
    }
    switched = switched || m_state.LastOpenDB != openBefore || m_state.db.isOpen() != wasOpen;
    // A new entry being filed starts over in the archive open now; a
    // cancelled window changed nothing, so what was typed stays.
    if (switched && m_links.page() == 2)
        m_links.newEntry(true);
}
