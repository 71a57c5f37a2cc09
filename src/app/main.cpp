#include "mainwindow/Main.h"
#include "platform/AppFolders.h"
#include "platform/SignalQuit.h"

#include <QApplication>
#include <QMessageBox>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vellumry"));
    QApplication::setOrganizationName(QStringLiteral("TervoxSoftware"));
    QApplication::setApplicationVersion(QStringLiteral("5.5"));
    QApplication::setDesktopFileName(QStringLiteral("vellumry"));

    QString failed;
    if (!AppFolders::ensure(&failed)) {
        QMessageBox::critical(nullptr, QStringLiteral("Vellumry"),
                              QStringLiteral("The folder “%1” cannot be created.").arg(failed));
        return 1;
    }

    Main window;
    SignalQuit::install([&window]() { window.close(); QApplication::quit(); });
    window.show();
    return app.exec();
}
