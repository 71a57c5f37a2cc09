// Paint of the document list while scrolling: a 1200 x 800 list of 100,000
// documents, painted offscreen frame after frame in list, table and grid
// mode. Prints the time per frame (mean, median, 95th percentile).
//
// Grid mode is measured three ways: "scrolling" paints each frame once while
// the loading timer fills the picture cache between frames (tiles not loaded
// yet show their placeholder), "after loading" is the repaint that follows a
// load (new tiles are scaled to their size there), "cached" paints the same
// frame once more, every thumbnail scaled already.

#include "../tests/doclist/ListPaintFixture.h"

#include "texts/Languages.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace ListPaintFixture;

namespace {

struct Figures
{
    double mean = 0, median = 0, p95 = 0;
};

Figures figures(std::vector<double> ms)
{
    Figures f;
    if (ms.empty())
        return f;
    std::sort(ms.begin(), ms.end());
    double sum = 0;
    for (double v : ms)
        sum += v;
    f.mean = sum / double(ms.size());
    f.median = ms[ms.size() / 2];
    f.p95 = ms[std::min(ms.size() - 1, ms.size() * 95 / 100)];
    return f;
}

void print(const char *what, const std::vector<double> &ms)
{
    const Figures f = figures(ms);
    std::printf("%-34s %5zu frames  mean %6.2f ms  median %6.2f ms  p95 %6.2f ms\n", what,
                ms.size(), f.mean, f.median, f.p95);
}

double paintOnce(KtListBox &list, QImage &target)
{
    QElapsedTimer t;
    t.start();
    QPainter g(&target);
    list.CanvasList_Paint(g, target.width(), target.height());
    g.end();
    return double(t.nsecsElapsed()) / 1e6;
}

void loadQueued(KtListBox &list)
{
    for (int n = 0; n < 10000 && !list.PictID.isEmpty(); ++n)
        list.TimerRowPic_Action();
    list.TimerRowPic->stop();
}

} // namespace

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    KtColor::setProbesForTest(-1, -1);
    KtColor::setDarkModeForTest(false);
    Languages::setLanguage(QStringLiteral("FR"));
    KtModule::AppActive = true;
    KtModule::AppIcon();

    const int rows = 100000;
    const int frames = argc > 1 ? std::max(10, atoi(argv[1])) : 400;

    // A few thumbnails shared by all documents, as decoded pictures would be.
    std::vector<QImage> pool;
    for (int i = 0; i < 16; ++i)
        pool.push_back(thumbnail(100 + i));

    struct Mode
    {
        const char *name;
        int mode;
        int rowHeight;
        int step;
    };
    const Mode modes[] = {{"list (row 20)", 0, 0, 23},
                          {"table (row 128)", 1, 128, 37},
                          {"grid (tile 200)", 2, 200, 41}};

    for (const Mode &m : modes) {
        KtListBox list;
        Owner owner;
        setUp(list, owner, rows, QSize(1200, 800 + (m.mode == 0 ? 22 : 0)));
        list.GetRowPicture = [&pool, &owner](const QString &key) {
            ++owner.pictureCalls;
            const int id = key.toInt();
            return id % 10 == 4 ? QImage() : pool[size_t(id) % pool.size()];
        };
        list.show();
        list.ViewMode(m.mode);
        if (m.rowHeight)
            list.DefaultRowHeight(m.rowHeight);
        list.TimerRowPic->stop();
        for (int r = 0; r < rows; r += 7)
            list.Selected(r, true);
        list.Scroll.Visible = true;
        list.DisplayScrollBack = true;
        list.NewWidth = true;

        QImage target(list.CanvasList->size(), QImage::Format_ARGB32_Premultiplied);
        // A first paint settles the column widths and warms the caches.
        paintOnce(list, target);
        loadQueued(list);

        std::vector<double> scrolling, firstDraw, cached;
        int scroll = 0;
        for (int f = 0; f < frames; ++f) {
            scroll += m.step;
            list.ScrollValue = scroll;
            list.ScrollResfresh();
            scrolling.push_back(paintOnce(list, target));
            if (m.mode == 2) {
                loadQueued(list);
                firstDraw.push_back(paintOnce(list, target)); // scales the tiles just loaded
                cached.push_back(paintOnce(list, target));
            }
        }
        char label[64];
        std::snprintf(label, sizeof label, "%s scrolling", m.name);
        print(label, scrolling);
        if (!cached.empty()) {
            std::snprintf(label, sizeof label, "%s after loading", m.name);
            print(label, firstDraw);
            std::snprintf(label, sizeof label, "%s cached", m.name);
            print(label, cached);
        }
        std::printf("  (%d rows, canvas %dx%d, %d pictures asked)\n", list.ListCount(),
                    target.width(), target.height(), owner.pictureCalls);
    }
    return 0;
}
