// The databases part: made by the window, the windows of database files it
// shows, and the look into the other archives of the database folder.

#include "databases/DatabasesPart.h"

#include "app/KtModuleText.h"
#include "app/WindowState.h"
#include "databases/OtherArchive.h"
#include "databases/WinAddDB.h"
#include "databases/WinDBPath.h"
#include "databases/WinDBpathError.h"
#include "databases/WinSQL.h"
#include "doclist/ListSearchMenu.h"

#include <QDialog>
#include <QDir>
#include <QFileInfo>

DatabasesPart *DatabasesPart::s_instance = nullptr;

DatabasesPart::DatabasesPart(WindowState &state, Links links, QObject *parent)
    : QObject(parent), m_state(state), m_links(std::move(links))
{
    s_instance = this;
}

DatabasesPart::~DatabasesPart()
{
    // A copy still running (the program ends) is given up and waited for:
    // its transaction is rolled back before the connections go.
    m_copy.cancel();
    m_copy.waitForFinished();
    if (s_instance == this)
        s_instance = nullptr;
}

DatabasesPart *DatabasesPart::instance()
{
    return s_instance;
}

void DatabasesPart::SubDBpathError()
{
    // The dialog closes by accepting once a folder is there to use; it
    // rejects only through Quit (also its close box and Escape).
    m_state.QuitAtStartUp = WinDBpathError::instance()->exec() != QDialog::Accepted;
}

void DatabasesPart::OpenWinAddDB(int mode)
{
    WinAddDB::Open(mode);
}

void DatabasesPart::OpenWinDBPath()
{
    WinDBPath::Show();
}

void DatabasesPart::OpenWinSQL()
{
    WinSQL::Show();
}

bool DatabasesPart::SubReadOtherDB(const QString &name)
{
    const QString folder = storeFolder();
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return false;
    // Only plain names of archive files of the folder itself.
    if (!ListSearchMenu::isArchiveName(name))
        return false;
    const QString path = QDir(folder).filePath(name);
    if (QFileInfo(path).absoluteDir() != QDir(folder))
        return false;
    const QString text = m_links.searchText ? m_links.searchText() : QString();
    const bool searchAll = m_links.searchAll && m_links.searchAll();
    return OtherArchive::hasMatch(path, KtModule::SubClearString(text, false), searchAll);
}
