#include "app/App.h"
#include "databases/WinDBpathError.h"
#include "mainwindow/Main.h"
#include "platform/DocumentChannel.h"
#include "platform/SignalQuit.h"

#include <QTimer>

#include <memory>

int main(int argc, char *argv[])
{
    App app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vellumry"));
    QApplication::setOrganizationName(QStringLiteral("TervoxSoftware"));
    QApplication::setApplicationVersion(QStringLiteral("5.5"));
    QApplication::setDesktopFileName(QStringLiteral("vellumry"));

    // Documents opened with the program: when it already runs, they go to
    // the running one and this launch ends.
    const QStringList documents = DocumentChannel::pathsFromArguments(QApplication::arguments().mid(1));
    DocumentChannel channel;
    if (channel.forwardToRunning(documents, 2000))
        return 0;

    std::unique_ptr<Main> window;
    try {
        if (!App::Event_Open())
            return 0; // the folder error has been shown

        channel.listen();
        QObject::connect(&channel, &DocumentChannel::documentsReceived, [](const QStringList &files) {
            for (const QString &file : files)
                App::Event_OpenDocument(file);
            if (Main *main = Main::instance()) {
                main->show();
                main->raise();
                main->activateWindow();
            }
        });

        window = std::make_unique<Main>();
        Main *w = window.get();
        SignalQuit::install([w]() {
            // While start-up waits in the missing-folder dialog, a request
            // to end is that dialog's Quit.
            if (WinDBpathError::exists() && WinDBpathError::instance()->isVisible()) {
                WinDBpathError::instance()->ButtonQuit_Action();
                return;
            }
            w->close();
            QApplication::quit();
        });
        w->SubConfigRead();
        // Quit in the missing-folder dialog: the program ends before any
        // archive is opened, and the settings stay as they were.
        if (w->QuitAtStartUp)
            return 0;
        // Settings are written when the program quits, however it was asked to.
        QObject::connect(&app, &QCoreApplication::aboutToQuit, w, [w]() { w->SubConfigWrite(); });
        window->show();
        window->TimerOpen->start();
        for (const QString &file : documents)
            App::Event_OpenDocument(file);
    } catch (const std::exception &error) {
        // An error of the start-up itself gets the same last chance as one
        // raised later; without a main window there is nothing to go on with.
        App::Event_UnhandledException(&error);
        if (!window)
            return 1;
    }
    return app.exec();
}
