// Stand-ins for what the commands on selected documents call of folders
// that build it later: opening a document (entry form, document view,
// other applications), the tag list, and the print, export, tag and copy
// windows. Each reports that it was reached; the folder that builds one
// moves it into its own section and deletes the stand-in.

#include "mainwindow/Main.h"

void Main::SubRecordEdit(const QString &id)
{
    RecordID = id;
    MainPage = 2;
    emit standInReached(QStringLiteral("SubRecordEdit"), id);
}

void Main::SubReadView(const QString &id)
{
    MainPage = 1;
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

void Main::WinPrint_ShowModal()
{
    emit standInReached(QStringLiteral("WinPrint"), QString());
}

void Main::WinTags_Show()
{
    emit standInReached(QStringLiteral("WinTags"), QString());
}
