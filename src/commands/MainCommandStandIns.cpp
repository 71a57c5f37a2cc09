// Stand-ins for what the commands on selected documents call of folders
// that build it later: opening a document (entry form, document view,
// other applications), the tag list and the tag window. Each reports that it was reached; the folder that builds one
// moves it into its own section and deletes the stand-in.

#include "mainwindow/Main.h"

#include <QStackedWidget>

void Main::SubRecordEdit(const QString &id)
{
    RecordID = id;
    MainPage->setCurrentIndex(2);
    emit standInReached(QStringLiteral("SubRecordEdit"), id);
}

void Main::SubReadView(const QString &id)
{
    MainPage->setCurrentIndex(1);
    emit standInReached(QStringLiteral("SubReadView"), id);
}

void Main::SubOpenInPreview(const QString &id)
{
    emit standInReached(QStringLiteral("SubOpenInPreview"), id);
}

void Main::SubDBReadTags()
{
    emit standInReached(QStringLiteral("SubDBReadTags"), QString());
}

void Main::WinTags_Show()
{
    emit standInReached(QStringLiteral("WinTags"), QString());
}
