// The main window on a large archive (offscreen): one step of a live
// resize (the window one pixel wider or narrower, its resize event with the
// layout pass, and the repaint of the whole window that follows) against
// the document list's own repaint in the same run (goal: at most twice as
// long), and the time from building the window to the first paint of the
// list with rows in it. The whole list is loaded before the steps.
//
//   bench_window [documents=100000] [folder]

#include "ArchiveFixture.h"
#include "BenchArchive.h"

#include "app/KtMsgDialog.h"
#include "controls/SourceListModel.h"
#include "databases/DatabasesPart.h"
#include "doclist/KtListBox.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/ListPagePart.h"
#include "platform/AppFolders.h"
#include "platform/Database.h"
#include "sourcelist/SourceListPart.h"
#include "store/SearchText.h"
#include "store/StoreUi.h"
#include "viewer/WebEngineStart.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace {

double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? -1 : v[v.size() / 2];
}

// Notes the first paint of the list while it holds rows.
class FirstRows : public QObject
{
public:
    FirstRows(KtListBox *list, QElapsedTimer &clock) : m_list(list), m_clock(clock)
    {
        list->installEventFilter(this);
        for (QWidget *w : list->findChildren<QWidget *>())
            w->installEventFilter(this);
    }
    qint64 ms = -1;
    int paints = 0;     // paints of the list so far
    QEventLoop loop;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        if (event->type() == QEvent::Paint && ms < 0 && m_list->ListCount() > 0) {
            ms = m_clock.elapsed();
            QTimer::singleShot(0, &loop, &QEventLoop::quit);
        }
        return false;
    }

private:
    KtListBox *m_list;
    QElapsedTimer &m_clock;
};

} // namespace

int main(int argc, char *argv[])
{
    const int documents = argc > 1 ? QByteArray(argv[1]).toInt() : 100000;
    const QString base = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QDir::tempPath();
    QTemporaryDir tmp(base + QStringLiteral("/bench-window-XXXXXX"));
    qputenv("HOME", tmp.path().toLocal8Bit());
    qputenv("XDG_DATA_HOME", (tmp.path() + QStringLiteral("/data")).toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (tmp.path() + QStringLiteral("/config")).toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", tmp.path().toLocal8Bit());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    WebEngineStart::prepare({true, QStringLiteral(VELLUMRY_WEB_MODULE_FILE)});
    QApplication app(argc, argv);
    KtMsgDialog::setUnattended(true);
    if (!AppFolders::ensure())
        return 1;

    const QString name = QStringLiteral("Bench.vellumrydb");
    const QString file = QDir(AppFolders::dbPath()).filePath(name);
    if (!BenchArchive::build(file, documents) || !BenchArchive::writeSettings(name))
        return 1;
    std::printf("\n");

    // Start-up: the window built, opened and shown; its start-up tick 200 ms
    // later opens the archive; then the list's first paint with rows.
    QElapsedTimer clock;
    clock.start();
    const std::unique_ptr<MainWindow> windowMade = MainWindow::make();
    MainWindow &window = *windowMade;
    window.databases()->setStoreUi(std::make_shared<StoreUi>());
    // Until the source list builds its rows, every document is listed.
    QObject::connect(&window, &MainWindow::databaseOpened, &window, [&window]() {
        for (const SourceRow &r : window.sourceList()->ListDBRows->sourceRows())
            if (r.cells[SourceRow::FilterMark] == QLatin1String("1"))
                return;
        SourceRow all;
        all.cells[SourceRow::NodeKind] = QStringLiteral("DB");
        all.cells[SourceRow::FilterMark] = QStringLiteral("1");
        all.setCondition({QStringLiteral("Not ToDel"), {}});
        window.sourceList()->ListDBRows->appendRow(all);
        window.listPage()->SubReadItem();
    });
    FirstRows first(window.listPage()->KtListItems, clock);
    window.Event_Open();
    const qint64 opened = clock.elapsed();
    // The offscreen screen is smaller than the window's minimum, so the
    // open step zooms it: it is given its designed size instead.
    window.setWindowState(Qt::WindowNoState);
    window.resize(1346, 900);
    window.show();
    QTimer::singleShot(60000, &first.loop, &QEventLoop::quit);
    first.loop.exec();
    if (first.ms < 0) {
        std::fprintf(stderr, "the list never painted rows\n");
        return 1;
    }
    std::printf("start-up to the first painted rows: %lld ms (window built and opened in %lld ms, "
                "then the 200 ms wait of the start-up tick)\n",
                static_cast<long long>(first.ms), static_cast<long long>(opened));

    // Let the list load wholly, so that both measures see the same rows.
    QElapsedTimer settle;
    settle.start();
    while (window.listPage()->SearchOffset != 0 && settle.elapsed() < 120000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    std::printf("list loaded: %d rows\n\n", window.listPage()->KtListItems->ListCount());

    constexpr int Steps = 201;
    QList<double> resize, listPaint;
    QElapsedTimer step;
    const int width = window.width();
    int followed = 0, repainted = 0;
    for (int i = 0; i < Steps; ++i) {
        const int pageWidth = window.MainPage->width();
        const int paintsBefore = first.paints;
        step.start();
        // The size change, its resize event with the layout pass, and the
        // repaint of the window it asks for.
        window.resize(width + (i % 2 == 0 ? 1 : 0), window.height());
        QCoreApplication::processEvents();
        if (first.paints == paintsBefore)
            window.repaint();
        resize << step.nsecsElapsed() / 1e6;
        followed += window.MainPage->width() != pageWidth;
        repainted += first.paints != paintsBefore;

        step.start();
        window.listPage()->KtListItems->repaint();
        listPaint << step.nsecsElapsed() / 1e6;
    }
    // Where a step's time goes: the layout pass alone, the window's repaint
    // alone (no size change), and the size change with its events.
    QList<double> layoutOnly, windowPaint, sizeEvents;
    for (int i = 0; i < Steps; ++i) {
        step.start();
        window.SubResize();
        layoutOnly << step.nsecsElapsed() / 1e6;
        step.start();
        window.repaint();
        windowPaint << step.nsecsElapsed() / 1e6;
        step.start();
        window.resize(width + (i % 2 == 0 ? 1 : 0), window.height());
        QCoreApplication::processEvents();
        sizeEvents << step.nsecsElapsed() / 1e6;
    }
    // The costliest parts of a window repaint: each control of the window's
    // content repainted alone.
    QList<QPair<double, QString>> parts;
    for (QWidget *child : window.centralWidget()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (!child->isVisible() || child->objectName().isEmpty())
            continue;
        QList<double> ms;
        for (int i = 0; i < 11; ++i) {
            step.start();
            child->repaint();
            ms << step.nsecsElapsed() / 1e6;
        }
        parts.append({median(ms), child->objectName()});
    }
    std::sort(parts.begin(), parts.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
    std::printf("  costliest parts of a repaint:");
    for (int i = 0; i < std::min<qsizetype>(4, parts.size()); ++i)
        std::printf(" %s %.2f ms%s", qPrintable(parts[i].second), parts[i].first, i < 3 ? "," : "");
    std::printf("\n");
    const double r = median(resize), l = median(listPaint);
    std::printf("  of which: layout pass %.2f ms, a window repaint without a size change %.2f ms, the whole step again %.2f ms\n",
                median(layoutOnly), median(windowPaint), median(sizeEvents));
    std::printf("live-resize step (size change, layout pass, window repaint): %.2f ms (median of %d; "
                "the list repainted by the step's own update in %d)\n",
                r, Steps, repainted);
    std::printf("document list repaint alone:                            %.2f ms\n", l);
    std::printf("ratio %.2f (goal: at most 2); the layout followed the window in %d of %d steps\n",
                l > 0 ? r / l : -1.0, followed, Steps);
    return 0;
}
