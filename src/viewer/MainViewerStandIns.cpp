// Handlers of the document viewer and the preview pane that the main
// window's design binds, with the answer an unhandled event gives, until the
// viewer builds them.

#include "mainwindow/Main.h"

bool Main::HTMLScan_KeyDown(WebView *, const QString &)
{
    return false;
}

void Main::HTMLScan_Open(WebView *)
{
}

bool Main::HTMLScan_CancelLoad(WebView *, const QString &)
{
    return false;
}

void Main::HTMLScan_DocumentComplete(WebView *, const QString &)
{
}

WebView *Main::HTMLScan_NewWindow(WebView *, const QString &)
{
    return nullptr;
}

void Main::HTMLScan_DragExit(WebView *, const QMimeData *, int)
{
}

bool Main::HTMLScan_DragEnter(WebView *, const QMimeData *, int)
{
    return false;
}

void Main::HTMLScan_StatusChanged(WebView *, const QString &)
{
}
