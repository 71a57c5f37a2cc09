#include "mainwindow/Main.h"
#include "app/App.h"
#include "app/KtModuleServices.h"
#include "app/MainWindowLink.h"
#include "app/WinAbout.h"
#include "texts/SharedTexts.h"
#include "texts/MainMenu.h"

#include <QTimer>

Main *Main::s_instance = nullptr;

Main::Main(QWidget *parent) : QMainWindow(parent)
{
    s_instance = this;
    setWindowTitle(QStringLiteral("Vellumry"));
    resize(1100, 700);
    TimerOpen = new QTimer(this);
    TimerOpen->setObjectName(QStringLiteral("TimerOpen"));
    TimerOpen->setSingleShot(true);
    TimerOpen->setInterval(200);
    connect(TimerOpen, &QTimer::timeout, this, &Main::TimerOpen_Action);
    SubListOpen();   // the document list's controls (mainwindow/MainList.cpp)

    // The shared services (message dialogs, floating windows, documents
    // handed over by the system) reach the window through its link.
    MainWindowLink::Hooks hooks;
    hooks.hideMe = [this](bool show) { SubHideMe(show); };
    hooks.addDocuments = [this](const QStringList &files) {
        if (MainPage != 2)
            SubAdd(false);
        SubAddScanFile(files);
        DataNotSaved = true;
    };
    MainWindowLink::link(this, std::move(hooks));

    MainMenu::instance()->installOn(this);
    MainMenu::instance()->setText(QStringLiteral("FichierTags"), Languages::Cons_Tags() + QStringLiteral("..."));
    // The File menu's category entry carries the archive's category caption.
    connect(this, &Main::captionsChanged, this,
            [this]() { MainMenu::instance()->setText(QStringLiteral("FichierCategory"), Var_Category); });
    MainMenu::instance()->bind(this, QStringLiteral("FichierBackup"), [this]() {
        SubBackupDB();
        return true;
    });
    MainMenu::instance()->bind(this, QStringLiteral("FichierRestore"), [this]() {
        SubRestore();
        return true;
    });
    MainMenu::instance()->bind(this, QStringLiteral("FichierExport"), [this]() { return _FichierExport_Action(); });
    MainMenu::instance()->bind(this, QStringLiteral("FichierSync"), [this]() { return _FichierSync_Action(); });
    MainMenu::instance()->bind(this, QStringLiteral("HelpAbout"), []() {
        WinAbout::instance()->exec();
        return true;
    });
}

Main::~Main()
{
    MainWindowLink::unlink(this);
    if (s_instance == this)
        s_instance = nullptr;
}

Main *Main::instance()
{
    return s_instance;
}

void Main::TimerOpen_Action()
{
    if (LastIndexUpdate.trimmed().isEmpty())
        SubUpdateDBIndex(true);
    SubDBOpen(LastOpenDB);
    KtModule::AppActive = true;
    // Documents handed over while the program was starting join one new entry.
    App::HandOverStartItem();
}
