// Draws SVG artwork into the kept form the program reads from its resources
// (SvgPictures), while the program is built, at <scale> times its own size:
//
//   vellumry-drawpictures <aa|plain> <scale> <output folder> <file.svg>...
//
// Each file "<dir>/<name>.svg" becomes "<output folder>/<name>.svg.aa" (or
// ".plain"). Exits non-zero when a file cannot be drawn or written, so the
// build stops rather than ship without it.

#include "texts/SvgPictures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSvgRenderer>

#include <cstdio>

int main(int argc, char **argv)
{
    // Drawing into pictures needs no screen.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int scale = args.size() > 2 ? args[2].toInt() : 0;
    if (args.size() < 5 || (args[1] != QLatin1String("aa") && args[1] != QLatin1String("plain")) || scale < 1) {
        std::fprintf(stderr, "usage: vellumry-drawpictures <aa|plain> <scale> <output folder> <file.svg>...\n");
        return 2;
    }
    const bool antialiased = args[1] == QLatin1String("aa");
    const QDir out(args[3]);
    if (!QDir().mkpath(out.path())) {
        std::fprintf(stderr, "cannot make %s\n", qPrintable(out.path()));
        return 1;
    }
    for (int i = 4; i < args.size(); ++i) {
        const QSize own = QSvgRenderer(args[i]).defaultSize();
        const QImage picture = own.isEmpty() ? QImage() : SvgPictures::draw(args[i], own * scale, antialiased);
        const QByteArray kept = SvgPictures::toKept(picture);
        if (kept.isEmpty()) {
            std::fprintf(stderr, "cannot draw %s\n", qPrintable(args[i]));
            return 1;
        }
        QFile file(out.filePath(QFileInfo(args[i]).fileName() + SvgPictures::keptSuffix(antialiased)));
        if (!file.open(QIODevice::WriteOnly) || file.write(kept) != kept.size() || !file.flush()) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file.fileName()));
            return 1;
        }
    }
    return 0;
}
