/*
 * Holds the application object and the events that drive it: start-up, activation, palette
 * changes, documents to open and uncaught exceptions. The constructor sets language and style,
 * then attaches a follower that turns framework signals into calls of the static events, which
 * refresh colours and schedule repaints. Documents arriving before HandOverStartItem has run
 * collect in KtModule::StartItem; afterwards they go to the main window first and to the queue
 * only if it takes none. Exceptions leaving an event handler end in notify, which passes them to
 * Event_UnhandledException.
 */
#include "app/App.h"

#include "app/AppStyle.h"
#include "app/DebugReport.h"
#include "app/KtColor.h"
#include "app/KtModule.h"
#include "app/KtMsgDialog.h"
#include "app/WorkingFolders.h"
#include "app/FileTypes.h"
#include "app/InterfaceLanguage.h"
#include "app/KtBundleVersion.h"
#include "app/MainWindowLink.h"
#include "platform/AppFolders.h"

#include <QDateTime>
#include <QDesktopServices>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <QWidget>

#include <cxxabi.h>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace {

// Delivers the framework's activation and palette events to the App events.
class SystemFollower : public QObject
{
public:
    using QObject::QObject;

protected:
    // A filter on the application object sees the events of other objects too, so the receiver is
    // compared as well as the type. Returning false lets each event travel on to its receiver.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == QCoreApplication::instance() && event->type() == QEvent::ApplicationPaletteChange)
            App::Event_AppearanceChanged();
        return false;
    }
};

// Becomes null by itself when the application deletes the follower, its child, so followSystem can
// attach a new one to a later application object.
QPointer<SystemFollower> g_follower;

// The demangler allocates its result with malloc, hence std::free as the deleter. If it fails, the
// raw name is returned.
QString demangled(const char *name)
{
    int status = 0;
    std::unique_ptr<char, void (*)(void *)> result(abi::__cxa_demangle(name, nullptr, nullptr, &status),
                                                    std::free);
    return QString::fromUtf8(status == 0 && result ? result.get() : name);
}

// Wall-clock time with milliseconds as the fraction: 1500 ms gives 1.5. Differences between two
// calls shift if the system clock is set in between.
double nowSeconds()
{
    return QDateTime::currentMSecsSinceEpoch() / 1000.0;
}

// True while a report is being handled. The question runs its own event loop, so another exception
// can reach Event_UnhandledException before the first call returns.
bool g_reporting = false;

} // namespace

App::App(int &argc, char **argv) : QApplication(argc, argv)
{
    // Qt's own dialogs, dates and numbers in the language of our texts,
    // before anything is shown or written.
    InterfaceLanguage::apply();
    AppStyle::install();
    followSystem();
}

App::~App() = default;

App *App::instance()
{
    return qobject_cast<App *>(QCoreApplication::instance());
}

void App::followSystem()
{
    auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
    if (!app || g_follower)
        return;
    g_follower = new SystemFollower(app);
    app->installEventFilter(g_follower);
    // Every state other than active counts as a deactivation, but the AppActive test lets only the
    // first one through: active, inactive, hidden runs Event_Deactivate once. The follower is the
    // context object, so the connection ends with it.
    QObject::connect(app, &QGuiApplication::applicationStateChanged, g_follower, [](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive)
            Event_Activate();
        else if (KtModule::AppActive)
            Event_Deactivate();
    });
}

// Returns false once an error dialog has been shown. The database folder is checked last, so on
// that failure the version object, colours and icon are already set up.
bool App::Event_Open()
{
    startTime = nowSeconds();
    QGuiApplication::setQuitOnLastWindowClosed(true);
    AppPath.clear();
    CachesPath.clear();

    const WorkingFolders folders = WorkingFolders::create();
    AppPath = folders.appPath;
    CachesPath = folders.cachesPath;
    if (AppPath.isEmpty() || CachesPath.isEmpty()) {
        // No main window exists yet: the dialog covers nothing.
        KtMsgDialog::Error(QStringLiteral("Error creating woring folder:"),
                           WorkingFolders::displayPath(AppFolders::appPath()));
        return false;
    }

    KtVersion = std::make_shared<const KtBundleVersion>();
    KtColor::KtdarkMode(KtColor::Refresh);
    KtModule::AppIcon();

    DBPath = folders.dbPath;
    if (DBPath.isEmpty()) {
        KtMsgDialog::Error(QStringLiteral("Error (%1) accessing of the database folder:").arg(folders.dbErrorCode),
                           WorkingFolders::displayPath(AppFolders::dbPath()));
        return false;
    }
    return true;
}

void App::Event_Activate()
{
    KtColor::KtdarkMode(KtColor::Refresh);
    KtModule::AppActive = true;
    WinRefresh();
}

void App::Event_Deactivate()
{
    KtModule::AppActive = false;
    WinRefresh();
}

void App::Event_AppearanceChanged()
{
    KtColor::KtdarkMode(KtColor::Refresh);
    KtModule::AppIcon();
    WinRefresh();
}

// update() only schedules a paint, so several calls before the next event pass merge into one.
// findChildren searches recursively and reaches nested controls too.
void App::WinRefresh()
{
    for (QWidget *window : QApplication::topLevelWidgets()) {
        window->update();
        for (QWidget *child : window->findChildren<QWidget *>())
            child->update();
    }
}

void App::Event_OpenDocument(const QString &file)
{
    if (file.isEmpty())
        return;
    // Only the document types become pages; everything else is ignored.
    if (!ScanType::contains(fileTypeName(file)))
        return;
    // Until start-up has finished, and while no main window takes them,
    // documents wait in the queue.
    if (!KtModule::AppStarted || !MainWindowLink::addDocuments(QStringList{file}))
        KtModule::StartItem.append(file);
}

// AppStarted turns true even with an empty queue, since Event_OpenDocument passes nothing to the
// window before that.
void App::HandOverStartItem()
{
    if (!KtModule::StartItem.isEmpty())
        MainWindowLink::addDocuments(KtModule::StartItem);
    KtModule::AppStarted = true;
}

// typeid on the dereferenced object yields the thrown type, not the base: a std::runtime_error is
// reported under that name. The what() text is not passed on.
bool App::Event_UnhandledException(const std::exception *error)
{
    if (!error)
        return true;
    return Event_UnhandledException(demangled(typeid(*error).name()), {});
}

// The rollback comes before the g_reporting test, so an error raised during an open question still
// has its transaction closed.
bool App::Event_UnhandledException(const QString &errorClass, const QStringList &stackFrames)
{
    // Taken first, so that time spent on the rollback or waiting for an answer does not count as
    // up time.
    const double now = nowSeconds();
    // The failed operation may have left a transaction open; close it so
    // that later writes do not fail.
    if (rollBackOpenWork)
        rollBackOpenWork();
    // An error raised while the question is open is not asked about again.
    if (g_reporting)
        return true;
    g_reporting = true;

    DebugReport::Data data;
    data.executableName = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    // An error before the open step made the version object shows none.
    data.fullVersion = KtVersion ? KtVersion->FullVersion() : QString();
    data.upTimeSeconds = now - startTime;
    data.systemVersion = SubSystemVersion();
    data.systemUpTime = DebugReport::systemUpTime();
    data.errorClass = errorClass;
    data.stackFrames = stackFrames;

    const QString question = QStringLiteral("An error occurred during the last operation!\n\n"
                                            "Do you want to send the report to Tervox support?");
    bool send = false;
    // Unattended mode wins over the askToSendReport hook, and the message box is the last choice.
    // Unattended, send stays false and no report is opened.
    if (KtMsgDialog::isUnattended()) {
        // Nobody is there to answer: the error is only written down.
        std::fprintf(stderr, "An error occurred during the last operation: %s\n",
                     errorClass.toLocal8Bit().constData());
        std::fflush(stderr);
    } else if (askToSendReport) {
        send = askToSendReport(question);
    } else {
        QMessageBox box(QMessageBox::Critical, QString(), question, QMessageBox::Yes | QMessageBox::No);
        box.setTextFormat(Qt::PlainText);
        send = box.exec() == QMessageBox::Yes;
    }
    if (send) {
        const QUrl url = DebugReport::mailtoUrl(data);
        if (openReportUrl)
            openReportUrl(url);
        else
            QDesktopServices::openUrl(url);
    }
    g_reporting = false;
    return true;
}

QString App::SubSystemVersion()
{
    return DebugReport::systemVersion();
}

// Catches around each single delivery, so the event loop carries on with the next event. After an
// exception the event counts as not handled.
bool App::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &error) {
        Event_UnhandledException(&error);
    } catch (...) {
        Event_UnhandledException(QStringLiteral("unknown exception"), {});
    }
    return false;
}
