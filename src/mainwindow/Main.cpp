#include "mainwindow/Main.h"
#include "texts/MainMenu.h"

Main *Main::s_instance = nullptr;

Main::Main(QWidget *parent) : QMainWindow(parent)
{
    s_instance = this;
    setWindowTitle(QStringLiteral("Vellumry"));
    resize(1100, 700);
    MainMenu::instance()->installOn(this);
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
