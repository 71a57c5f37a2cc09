// Main window methods that show the windows of database files.

#include "mainwindow/Main.h"

#include "databases/WinAddDB.h"
#include "databases/WinDBPath.h"
#include "databases/WinDBpathError.h"
#include "databases/WinSQL.h"

#include <QDialog>


void Main::SubDBpathError()
{
    // The dialog closes by accepting once a folder is there to use; it
    // rejects only through Quit (also its close box and Escape).
    QuitAtStartUp = WinDBpathError::instance()->exec() != QDialog::Accepted;
}

void Main::OpenWinAddDB(int mode)
{
    WinAddDB::Open(mode);
}

void Main::OpenWinDBPath()
{
    WinDBPath::Show();
}

void Main::OpenWinSQL()
{
    WinSQL::Show();
}
