#pragma once
// The application object: created before any window, it holds the
// application-wide properties (folders, start time, version), runs the open
// step that makes the folder tree, follows activation and appearance
// changes, receives the documents handed over by the system and is the last
// chance for errors that no caller handled.
//
// The properties are static: there is one application, and code and tests
// read them without the object itself (App::AppPath). Events the framework
// delivers are turned into the static Event_ calls by followSystem(), so
// they work the same under any QApplication.

#include <QApplication>
#include <QString>
#include <QUrl>
#include <exception>
#include <functional>
#include <memory>

class KtBundleVersion;

class App : public QApplication
{
    Q_OBJECT
public:
    App(int &argc, char **argv);
    ~App() override;

    // The running application object, or null when the program runs under
    // a plain QApplication (tests).
    static App *instance();

    // ---- properties (empty folder = none)
    static inline QString DBPath;
    static inline qint64 MsgButton = 0; // database-folder dialog: -1 open, 0 cancelled, 2 confirmed
    static inline QString AppPath;
    static inline QString CachesPath;
    static inline double startTime = 0; // seconds since the epoch, taken by the open step
    // The version texts of the running program; null until the open step.
    static inline std::shared_ptr<const KtBundleVersion> KtVersion;

    // ---- events
    // The open step. False when a folder cannot be had: the message has been
    // shown and the program must end (with exit code 0).
    static bool Event_Open();
    static void Event_Activate();
    static void Event_Deactivate();
    static void Event_AppearanceChanged();
    // Marks every open window and every widget in it for redrawing.
    static void WinRefresh();
    // One file handed over by the system (command line, later launch).
    static void Event_OpenDocument(const QString &file);
    // The end of start-up, run by the main window's start-up timer once the
    // last database is open: the documents queued in KtModule::StartItem go
    // to one new entry (or to the entry already shown) of the linked main
    // window (MainWindowLink) and the form is marked changed; from then on
    // Event_OpenDocument adds documents at once (KtModule::AppStarted). The
    // queue itself is left as it is.
    static void HandOverStartItem();
    // The last-chance handler: offers the debug report; always true (handled).
    static bool Event_UnhandledException(const std::exception *error);
    // The same for an error that is not a std::exception.
    static bool Event_UnhandledException(const QString &errorClass, const QStringList &stackFrames);
    // The system's version text for the debug report.
    static QString SubSystemVersion();

    // Connects the running QApplication's activation and palette changes to
    // the events above. Called by the constructor; tests call it once under
    // their own application.
    static void followSystem();

    // ---- hooks
    // Asks whether to send the report (the text of the question); default: a
    // Yes/No box with a stop icon.
    static inline std::function<bool(const QString &question)> askToSendReport;
    // Opens the "mailto:" address; default: the desktop's URL handler.
    static inline std::function<void(const QUrl &url)> openReportUrl;
    // Called first by the last-chance handler: the document database rolls
    // back a transaction the failed operation left open, so the program can
    // go on writing.
    static inline std::function<void()> rollBackOpenWork;

    bool notify(QObject *receiver, QEvent *event) override;
};
