// Draws SVG artwork at its own size into the kept form the program reads
// from its resources (SvgPictures), while the program is built:
//
//   vellumry-drawpictures <aa|plain> <output folder> <prefix> <file.svg>...
//
// Each file "<dir>/<name>.svg" becomes "<output folder>/<name>.svg.aa" (or
// ".plain"); <prefix> is only echoed in errors. Exits non-zero when a file
// cannot be drawn or written, so the build stops rather than ship without it.

#include "texts/SvgPictures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    // Drawing into pictures needs no screen.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 4 || (args[1] != QLatin1String("aa") && args[1] != QLatin1String("plain"))) {
        std::fprintf(stderr, "usage: vellumry-drawpictures <aa|plain> <output folder> <prefix> <file.svg>...\n");
        return 2;
    }
    const bool antialiased = args[1] == QLatin1String("aa");
    const QDir out(args[2]);
    if (!QDir().mkpath(out.path())) {
        std::fprintf(stderr, "cannot make %s\n", qPrintable(out.path()));
        return 1;
    }
    for (int i = 4; i < args.size(); ++i) {
        const QImage picture = SvgPictures::draw(args[i], QSize(), antialiased);
        const QByteArray kept = SvgPictures::toKept(picture);
        if (kept.isEmpty()) {
            std::fprintf(stderr, "%s: cannot draw %s\n", qPrintable(args[3]), qPrintable(args[i]));
            return 1;
        }
        QFile file(out.filePath(QFileInfo(args[i]).fileName() + (antialiased ? QStringLiteral(".aa") : QStringLiteral(".plain"))));
        if (!file.open(QIODevice::WriteOnly) || file.write(kept) != kept.size() || !file.flush()) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file.fileName()));
            return 1;
        }
    }
    return 0;
}
