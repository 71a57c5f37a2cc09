// Handlers of the document list's commands that the main window's design
// binds, with the answer an unhandled event gives, until those commands are
// built.

#include "mainwindow/Main.h"

#include <QColor>
#include <QImage>

void Main::KtListItems_DoubleClick(KtListBox *, int)
{
}

void Main::KtListItems_CellClick(KtListBox *, int)
{
}

void Main::KtListItems_EnableMenuItems(KtListBox *)
{
}

bool Main::KtListItems_KeyDown(KtListBox *, const QString &)
{
    return false;
}

void Main::KtListItems_HeaderPressed(KtListBox *, int, bool)
{
}

QString Main::KtListItems_GetRowDetail(KtListBox *, const QString &)
{
    return QString();
}

QImage Main::KtListItems_GetRowPicture(KtListBox *, const QString &)
{
    return QImage();
}

int Main::KtListItems_GetRowDoc(KtListBox *, const QString &)
{
    return 0;
}

void Main::KtListItems_ModeChanged(KtListBox *)
{
}

void Main::KtListItems_HeaderMenu(KtListBox *, int, int, int)
{
}

void Main::KtListItems_AccentColor(KtListBox *, QColor &)
{
}

QColor Main::KtListItems_TypeColor(KtListBox *, const QString &)
{
    return QColor(Qt::black);
}
