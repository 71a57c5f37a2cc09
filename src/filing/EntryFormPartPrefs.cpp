// The entry page's way into the preferences' scanner page: the scan command
// without a usable scanner application (the currency pop-up's last row is
// handled with the amount).

#include "filing/EntryFormPart.h"

#include "app/WindowState.h"

#include "controls/WindowControls.h"

#include <QFileInfo>
#include <QProcess>

void EntryFormPart::ButtonOpenScan_Action(PushButton *button)
{
    Q_UNUSED(button)
    // The chosen scanner application is started by its argument-less path:
    // a launcher file through the desktop, a program directly. Anything
    // else (not set, gone, not startable) asks for another on the
    // preferences' scanner page.
    const QFileInfo app(m_state.ScannerAppPath);
    if (!m_state.ScannerAppPath.isEmpty() && app.isFile()) {
        if (app.suffix() == QLatin1String("desktop")
            && QProcess::startDetached(QStringLiteral("gio"), {QStringLiteral("launch"), app.absoluteFilePath()}))
            return;
        if (app.isExecutable() && QProcess::startDetached(app.absoluteFilePath(), {}))
            return;
    }
    m_links.openPrefs(2);
}
