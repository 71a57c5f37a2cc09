// The least of the main window that the application object, the message
// dialogs and the hand-over of documents call. The main window's own folders
// replace these with the real entry form and cover panel.

#include "mainwindow/Main.h"

#include <QStackedWidget>

void Main::SubAdd(bool selectFirst)
{
    Q_UNUSED(selectFirst);
    MainPage->setCurrentIndex(2);
}
