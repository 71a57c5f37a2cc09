#include "mainwindow/Main.h"
#include "app/WinAbout.h"
#include "texts/MainMenu.h"

Main *Main::s_instance = nullptr;

Main::Main(QWidget *parent) : QMainWindow(parent)
{
    s_instance = this;
    setWindowTitle(QStringLiteral("Vellumry"));
    resize(1100, 700);
    MainMenu::instance()->installOn(this);
    MainMenu::instance()->bind(this, QStringLiteral("HelpAbout"), []() {
        WinAbout::instance()->exec();
        return true;
    });
}

Main::~Main()
{
    if (s_instance == this)
        s_instance = nullptr;
}

Main *Main::instance()
{
    return s_instance;
}
