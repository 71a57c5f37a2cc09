// The entry page's two ways into the preferences: the currency pop-up's
// last row and the scan command without a usable scanner application.

#include "mainwindow/Main.h"

#include "controls/WindowControls.h"

#include <QFileInfo>
#include <QProcess>

void Main::PopupCurrency_Change(PopupMenu *menu)
{
    const int row = menu->ListIndex();
    if (row < 0)
        return;
    // A currency: the form holds a change.
    if (menu->itemText(row).size() == 3) {
        DataNotSaved = true;
        return;
    }
    // The last row opens the currency page; neither it nor the separator
    // stays chosen.
    if (menu->RowTag(row) == QLatin1String("WinPrefs"))
        WinPrefsMenuAction(1);
    menu->setListIndex(0);
}

void Main::ButtonOpenScan_Action(PushButton *button)
{
    Q_UNUSED(button)
    // The chosen scanner application is started by its argument-less path:
    // a launcher file through the desktop, a program directly. Anything
    // else (not set, gone, not startable) asks for another on the
    // preferences' scanner page.
    const QFileInfo app(ScannerAppPath);
    if (!ScannerAppPath.isEmpty() && app.isFile()) {
        if (app.suffix() == QLatin1String("desktop")
            && QProcess::startDetached(QStringLiteral("gio"), {QStringLiteral("launch"), app.absoluteFilePath()}))
            return;
        if (app.isExecutable() && QProcess::startDetached(app.absoluteFilePath(), {}))
            return;
    }
    WinPrefsMenuAction(2);
}
