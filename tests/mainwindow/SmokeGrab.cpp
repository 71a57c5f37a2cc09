// Saves a picture of a window of another program on the display given by
// DISPLAY: smoke_grab <window id> <file.png>. Exit code 0 when saved.

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

#include <cstdio>

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: smoke_grab <window id> <file.png>\n");
        return 2;
    }
    bool ok = false;
    const WId id = QString::fromLocal8Bit(argv[1]).toULongLong(&ok);
    QScreen *screen = QGuiApplication::primaryScreen();
    if (!ok || !screen)
        return 2;
    const QPixmap shot = screen->grabWindow(id);
    if (shot.isNull())
        return 1;
    return shot.save(QString::fromLocal8Bit(argv[2])) ? 0 : 1;
}
