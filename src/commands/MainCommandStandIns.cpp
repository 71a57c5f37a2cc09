// Stand-ins for what the commands on selected documents call of folders
// that build it later: opening a document for editing in the entry form.
// Each reports that it was reached; the folder that builds one moves it into
// its own section and deletes the stand-in.

#include "mainwindow/Main.h"

#include <QStackedWidget>

void Main::SubRecordEdit(const QString &id)
{
    RecordID = id;
    MainPage->setCurrentIndex(2);
    emit standInReached(QStringLiteral("SubRecordEdit"), id);
}
