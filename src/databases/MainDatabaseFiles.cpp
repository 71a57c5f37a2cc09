// Main window methods that show the windows of database files.

#include "mainwindow/Main.h"

#include "databases/WinAddDB.h"
#include "databases/WinDBPath.h"
#include "databases/WinDBpathError.h"
#include "databases/WinSQL.h"

#include <QPointer>

void Main::SubDBpathError()
{
    QPointer<WinDBpathError> dialog = WinDBpathError::instance();
    dialog->exec();
    QuitAtStartUp = dialog && dialog->quitChosen();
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
