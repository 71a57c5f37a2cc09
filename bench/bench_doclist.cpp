// Document list under load: fills 100,000 rows in slices of 1,500 the way
// the main window loads a query (AddRow with the book code, then cells 1 to
// 20), selects all, then scrolls from the top to the bottom in wheel steps.
// Prints the time per slice and per scroll step and the peak memory.

#include "doclist/KtListBox.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

long statusKb(const char *field)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ').value(0).toLong();
    return -1;
}

// The cells of one document, made fresh as a query would read them.
ListRow makeDocument(int id)
{
    static const char *const books[] = {"FAC", "BAN", "ASS", "IMP", "SAN"};
    static const char *const companies[] = {"Électricité du Sud", "Banque Populaire",
                                            "Mutuelle Générale", "Trésor public",
                                            "Garage Martin & Fils"};
    ListRow r;
    r.cells[0] = QString::fromLatin1(books[id % 5]);
    r.cells[1] = QString::fromUtf8(companies[id % 5]);
    r.cells[2] = QStringLiteral("Réf. %1-%2").arg(id / 7).arg(id % 97);
    r.cells[3] = QStringLiteral("Catégorie %1").arg(id % 13);
    r.cells[4] = QStringLiteral("%1/%2/20%3").arg(1 + id % 28, 2, 10, QChar(u'0'))
                     .arg(1 + id % 12, 2, 10, QChar(u'0')).arg(10 + id % 16);
    r.cells[5] = id % 3 ? QString() : QStringLiteral("01/01/2025");
    r.cells[6] = QStringLiteral("%1,%2 €").arg(id % 5000).arg(id % 100, 2, 10, QChar(u'0'));
    r.cells[7] = id % 4 ? QString() : QStringLiteral("31/12/2027");
    r.cells[8] = QStringLiteral(" ");
    r.cells[10] = id % 4 ? QString() : QStringLiteral("X");
    r.cells[11] = r.cells[10];
    r.cells[12] = QStringLiteral("EUR");
    r.cells[14] = QString::number(id % 5);
    r.cells[16] = r.cells[0];
    r.cells[17] = id % 2 ? QStringLiteral("maison, 2024") : QString();
    r.cells[20] = QString::number(id + 1);
    return r;
}

// As the main window fills a row: AddRow with the book code, then cells 1
// to 20 of the row given by LastIndex.
void addDocument(KtListBox &list, int id)
{
    const ListRow d = makeDocument(id);
    list.AddRow(d.cells[0]);
    const int r = list.LastIndex();
    for (int c = 1; c < ListRow::CellCount; ++c)
        list.Cell(r, c, d.cells[size_t(c)]);
}

struct Stats
{
    double mean = 0, max = 0, median = 0;
};

Stats stats(std::vector<double> v)
{
    Stats s;
    if (v.empty())
        return s;
    std::sort(v.begin(), v.end());
    double sum = 0;
    for (double x : v)
        sum += x;
    s.mean = sum / double(v.size());
    s.max = v.back();
    s.median = v[v.size() / 2];
    return s;
}

} // namespace

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    constexpr int total = 100000;
    constexpr int slice = 1500;

    KtListBox list;
    list.resize(1003, 826);
    list.ColumnCount(9);
    list.ShowScroll = true;
    list.show();
    app.processEvents();
    const long hwmBefore = statusKb("VmHWM:");

    // Fill: the first 100 rows at once, then slices of 1,500, letting the
    // event loop run between slices as the main window's slice timer does.
    QElapsedTimer all;
    all.start();
    list.DeleteAllRows();
    std::vector<double> sliceMs;
    int id = 0;
    for (; id < 100; ++id)
        addDocument(list, id);
    app.processEvents();
    while (id < total) {
        QElapsedTimer t;
        t.start();
        const int end = std::min(total, id + slice);
        for (; id < end; ++id)
            addDocument(list, id);
        sliceMs.push_back(t.nsecsElapsed() / 1e6);
        app.processEvents();
    }
    const double fillMs = all.nsecsElapsed() / 1e6;
    const long hwmFilled = statusKb("VmHWM:");

    // Let the end-of-fill timer run once.
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 60)
        app.processEvents();

    // Select all with Ctrl-A.
    QElapsedTimer sel;
    sel.start();
    list.CanvasList_KeyDown(QStringLiteral("a"), false, true);
    const double selectMs = sel.nsecsElapsed() / 1e6;
    QElapsedTimer reads;
    reads.start();
    long long sum = 0;
    for (int i = 0; i < 1000000; ++i)
        sum += list.ListIndex() + list.SelCount() + int(list.Selected(i % total));
    const double readNs = reads.nsecsElapsed() / 1e6; // ns per iteration

    // Scroll from top to bottom, three lines a wheel step; every 50th step
    // also paints the list canvas as the screen would.
    list.UsesPixelDeltas = 0;
    list.ScrollValue = list.DeltaValue = 0;
    QImage canvas(list.CanvasList->size(), QImage::Format_ARGB32_Premultiplied);
    std::vector<double> stepUs, paintMs;
    int steps = 0;
    const int last = int(ListGeometry::maxOffset(list.DisplayMode, list.ListCount(),
                                                 list.RowHeight, list.GridDivision,
                                                 list.ListHeight));
    while (list.ScrollValue < last) {
        QElapsedTimer t;
        t.start();
        list.CanvasList_MouseWheel(10, 10, 0, 3);
        stepUs.push_back(t.nsecsElapsed() / 1e3);
        if (++steps % 50 == 0) {
            QElapsedTimer p;
            p.start();
            QPainter g(&canvas);
            list.CanvasList_Paint(g, canvas.width(), canvas.height());
            paintMs.push_back(p.nsecsElapsed() / 1e6);
        }
    }

    if (qEnvironmentVariableIsSet("BENCH_SLICES"))
        for (size_t i = 0; i < sliceMs.size(); ++i)
            std::printf("slice %zu: %.2f ms\n", i, sliceMs[i]);
    // The share of a slice that only makes the cells' texts.
    QElapsedTimer making;
    making.start();
    for (int i = 0; i < slice; ++i)
        makeDocument(i);
    const double makingMs = making.nsecsElapsed() / 1e6;

    const Stats s = stats(sliceMs), w = stats(stepUs), p = stats(paintMs);
    std::printf("rows filled            %d in %zu slices of %d (+100 first rows)\n",
                list.ListCount(), sliceMs.size(), slice);
    std::printf("slice                  mean %.3f ms, median %.3f ms, max %.3f ms\n", s.mean,
                s.median, s.max);
    std::printf("  of which the texts   %.3f ms a slice (made by the bench, not the list)\n",
                makingMs);
    std::printf("whole fill             %.1f ms (event loop between slices included)\n",
                fillMs);
    std::printf("select all (Ctrl-A)    %.3f ms, %d rows selected\n", selectMs, list.SelCount());
    std::printf("ListIndex+SelCount+Selected  %.1f ns per read triple (checksum %lld)\n",
                readNs, sum % 7);
    std::printf("wheel steps            %d to offset %d: mean %.2f us, max %.2f us\n", steps,
                list.ScrollValue, w.mean, w.max);
    std::printf("paint every 50 steps   %zu paints: mean %.3f ms, max %.3f ms\n", paintMs.size(),
                p.mean, p.max);
    std::printf("VmHWM                  before fill %ld kB, after fill %ld kB (+%.1f MB), "
                "end %ld kB\n",
                hwmBefore, hwmFilled, (hwmFilled - hwmBefore) / 1024.0, statusKb("VmHWM:"));
    return 0;
}
