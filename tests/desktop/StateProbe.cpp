// Linked into the test build of the program only (vellumry_probe): writes
// the main window's page, its unsaved flag and the entry's page list to the
// file named by VELLUMRY_PROBE_FILE whenever they change, so that tests of
// the real program can see what documents handed over by the system did.

#include "controls/ListBox.h"
#include "filing/PageList.h"
#include "mainwindow/Main.h"

#include <QCoreApplication>
#include <QSaveFile>
#include <QStackedWidget>
#include <QTimer>

#include <memory>

namespace {

QByteArray entryState(const Main &main)
{
    QByteArray state = "page=" + QByteArray::number(main.MainPage->currentIndex()) + '\n';
    state += QByteArray("unsaved=") + (main.DataNotSaved ? "1" : "0") + '\n';
    for (int row = 0; row < main.ListScan->ListCount(); ++row) {
        state += QByteArray("file=") + (main.ListScan->CellCheck(row, PageList::Name) ? "ticked " : "unticked ")
                 + main.ListScan->Cell(row, PageList::Path).toUtf8() + '\n';
    }
    return state;
}

void startProbe()
{
    const QString target = qEnvironmentVariable("VELLUMRY_PROBE_FILE");
    if (target.isEmpty())
        return;
    auto *timer = new QTimer(QCoreApplication::instance());
    auto last = std::make_shared<QByteArray>();
    QObject::connect(timer, &QTimer::timeout, [target, last]() {
        const Main *main = Main::instance();
        if (!main || !main->MainPage || !main->ListScan)
            return;
        const QByteArray state = entryState(*main);
        if (state == *last)
            return;
        QSaveFile file(target);
        if (file.open(QIODevice::WriteOnly) && file.write(state) == state.size() && file.commit())
            *last = state;
    });
    timer->start(50);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(startProbe)
