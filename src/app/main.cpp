#include "app/App.h"
#include "app/KtMsgDialog.h"
#include "databases/WinDBpathError.h"
#include "mainwindow/Main.h"
#include "platform/AppFolders.h"
#include "platform/DocumentChannel.h"
#include "platform/InstanceLock.h"
#include "platform/SignalQuit.h"
#include "platform/WorkerThread.h"
#include "texts/Languages.h"

#include <QDir>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <memory>

#include <unistd.h>

namespace {
// Set by a quit signal. A quit asked before the main loop runs (while
// start-up waits in a message, say) ends only the loops running then; the
// flag keeps the main loop from starting at all.
bool quitAsked = false;
} // namespace

int main(int argc, char *argv[])
{
    // A write over the file-size limit the program was started with
    // (ulimit -f) fails with EFBIG and is told like any other failed write,
    // the old files kept, instead of ending the program without a word.
    std::signal(SIGXFSZ, SIG_IGN);
    // The embedded web view's engine shares its drawing contexts; this must
    // be said before the application object exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // The web engine's sandbox refuses to start for the superuser, and the
    // engine with it; started as root, the engine runs without its sandbox.
    if (::geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    App app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vellumry"));
    QApplication::setOrganizationName(QStringLiteral("TervoxSoftware"));
    QApplication::setApplicationVersion(QStringLiteral("5.5"));
    QApplication::setDesktopFileName(QStringLiteral("vellumry"));

    // One program per data folder, settled before anything of the folder is
    // read or written: a later start hands its documents to the running one
    // and ends. The running one may still be starting, so the later one
    // waits a while for it to answer.
    const QStringList documents = DocumentChannel::pathsFromArguments(QApplication::arguments().mid(1));
    DocumentChannel channel;
    QDir().mkpath(AppFolders::appPath());
    InstanceLock instance(QDir(AppFolders::appPath()).filePath(QString::fromLatin1(InstanceLock::FileName)));
    const auto handOver = [&channel](const QStringList &files) { return channel.forwardToRunning(files, 2000); };
    switch (instance.claim(documents, handOver, 20000)) {
    case InstanceLock::Outcome::Holder:
        break;
    case InstanceLock::Outcome::HandedOver:
        return 0;
    case InstanceLock::Outcome::NoAnswer: {
        // Started from the desktop, nobody reads standard error: the user
        // is told which folder the silent copy holds and what to do.
        const QString folder = QDir::toNativeSeparators(AppFolders::appPath());
        std::fprintf(stderr, "Vellumry already runs for %s but does not answer; this start ends.\n",
                     folder.toLocal8Bit().constData());
        KtMsgDialog::Error(Languages::lookup(QStringLiteral("App.Cons_NotAnswering"),
                                             QStringLiteral("Vellumry est déjà ouvert mais ne répond pas.")),
                           Languages::replaceFirst(
                               Languages::lookup(QStringLiteral("App.Cons_NotAnsweringInfo"),
                                                 QStringLiteral("Une autre copie du programme utilise le dossier "
                                                                "«\u00A0$$\u00A0» mais n’a pas répondu. Fermez-la "
                                                                "ou attendez qu’elle réponde, puis relancez "
                                                                "Vellumry.")),
                               QStringLiteral("$$"), folder));
        return 1;
    }
    case InstanceLock::Outcome::Unavailable:
        // No lock can be had here; the open step reports the folder if it
        // cannot be used. A running program that answers still gets the
        // documents.
        std::fprintf(stderr, "%s\n", instance.errorText().toLocal8Bit().constData());
        if (channel.forwardToRunning(documents, 2000))
            return 0;
        break;
    }

    QObject::connect(&channel, &DocumentChannel::documentsReceived, [](const QStringList &files) {
        for (const QString &file : files)
            App::Event_OpenDocument(file);
        if (Main *main = Main::instance()) {
            main->show();
            main->raise();
            main->activateWindow();
        }
    });
    channel.listen();

    std::unique_ptr<Main> window;
    try {
        if (!App::Event_Open())
            return 0; // the folder error has been shown

        window = std::make_unique<Main>();
        Main *w = window.get();
        // A quit asked by a signal (log-out, a service stopping the program)
        // may have nobody at the screen: it never waits on a dialog, what
        // would be shown goes to standard error. While start-up waits in the
        // missing-folder dialog, it is that dialog's Quit.
        // The signal may arrive while a question or a menu waits, its
        // caller's handler below it on the stack: every event loop is ended
        // first (a question then answers as if cancelled, a menu as if
        // dismissed, and none opens again), and the window closes once they
        // have all returned, never under a handler of a window it closes.
        SignalQuit::install([w]() {
            quitAsked = true;
            if (WinDBpathError::exists() && WinDBpathError::instance()->isVisible()) {
                WinDBpathError::instance()->ButtonQuit_Action();
                return;
            }
            KtMsgDialog::setUnattended(true);
            // A running index rebuild is asked to stop and waited for, so
            // the window may close.
            if (w->ThreadDocIndex && w->ThreadDocIndex->isRunning()) {
                w->ThreadDocIndex->Stop();
                w->ThreadDocIndex->wait();
            }
            QCoreApplication::exit(0);
        });
        w->Event_Open();
        // Quit in the missing-folder dialog: the program ends before any
        // archive is opened, and the settings stay as they were.
        if (w->QuitAtStartUp)
            return 0;
        // Settings are written when the program quits, however it was asked
        // to; the close step writes them when the window closes.
        QObject::connect(&app, &QCoreApplication::aboutToQuit, w, [w]() {
            if (!w->Closed)
                w->SubConfigWrite();
        });
        window->show();
        for (const QString &file : documents)
            App::Event_OpenDocument(file);
    } catch (const std::exception &error) {
        // An error of the start-up itself gets the same last chance as one
        // raised later; without a main window there is nothing to go on with.
        App::Event_UnhandledException(&error);
        if (!window)
            return 1;
    }
    const int code = quitAsked ? 0 : app.exec();
    // Ended by a signal: the window's orderly close step, now that nothing
    // runs below it.
    if (window && !window->Closed)
        window->close();
    return code;
}
