// The window's first view loads no image-format plugin: the menu bar's
// overflow arrows and the pictures decoded from memory go without them.

#include "app/AppStyle.h"
#include "app/PictureBytes.h"

#include <QFile>
#include <QImage>
#include <QMainWindow>
#include <QMenuBar>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// The image-format plugins this process has loaded, by file name.
QStringList loadedImagePlugins()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return {QStringLiteral("(no /proc/self/maps)")};
    QStringList names;
    for (const QByteArray &line : maps.readAll().split('\n'))
        if (const qsizetype at = line.indexOf("/imageformats/"); at >= 0) {
            const QString name = QString::fromLocal8Bit(line.mid(at + 14));
            if (!names.contains(name))
                names << name;
        }
    return names;
}

// An 8 x 6 picture of one green (10, 200, 30), as the files a scanner
// or another program wrote; made here, a picture would load the plugins.
QByteArray greenPng()
{
    return QByteArray::fromBase64(
        "iVBORw0KGgoAAAANSUhEUgAAAAgAAAAGAQMAAADEy024AAAABGdBTUEAALGPC/xhBQAAACBjSFJNAAB6JgAAgIQAAP"
        "oAAACA6AAAdTAAAOpgAAA6mAAAF3CculE8AAAABlBMVEUKyB7///9t4T8NAAAAAWJLR0QB/wIt3gAAAAd0SU1FB+oM"
        "EQcKOIH8CS4AAAALSURBVAjXY2BAAAAADAAB5DTqZgAAACV0RVh0ZGF0ZTpjcmVhdGUAMjAyNi0xMi0xN1QwNzoxMD"
        "o1NiswMDowMIIs0DUAAAAldEVYdGRhdGU6bW9kaWZ5ADIwMjYtMTItMTdUMDc6MTA6NTYrMDA6MDDzcWiJAAAAAElF"
        "TkSuQmCC");
}

QByteArray greenJpeg()
{
    return QByteArray::fromBase64(
        "/9j/4AAQSkZJRgABAQAAAQABAAD/2wBDAAIBAQEBAQIBAQECAgICAgQDAgICAgUEBAMEBgUGBgYFBgYGBwkIBgcJBw"
        "YGCAsICQoKCgoKBggLDAsKDAkKCgr/2wBDAQICAgICAgUDAwUKBwYHCgoKCgoKCgoKCgoKCgoKCgoKCgoKCgoKCgoK"
        "CgoKCgoKCgoKCgoKCgoKCgoKCgoKCgr/wAARCAAGAAgDAREAAhEBAxEB/8QAFAABAAAAAAAAAAAAAAAAAAAABf/EAB"
        "QQAQAAAAAAAAAAAAAAAAAAAAD/xAAVAQEBAAAAAAAAAAAAAAAAAAAICf/EABQRAQAAAAAAAAAAAAAAAAAAAAD/2gAM"
        "AwEAAhEDEQA/ADwrS7f/2Q==");
}

} // namespace

TEST(ImagePlugins, AMenuBarAndAPngFromMemoryLoadNoneAndAJpegOnlyItsOwn)
{
    ASSERT_TRUE(loadedImagePlugins().isEmpty()) << loadedImagePlugins().join(u' ').toStdString();
    AppStyle::install();
    QMainWindow window;
    auto *bar = new QMenuBar(&window);
    window.setMenuBar(bar);
    bar->addMenu(QStringLiteral("Fichier"));
    window.show();
    const QToolButton *overflow = bar->findChild<QToolButton *>();
    ASSERT_NE(overflow, nullptr);
    // The arrows on a clear ground: the picture's top and bottom rows hold
    // nothing, its middle holds the arrows' ink.
    const QImage arrows = overflow->icon().pixmap(32, 32).toImage();
    ASSERT_EQ(arrows.size(), QSize(32, 32));
    int inked = 0;
    for (int x = 0; x < 32; ++x) {
        EXPECT_EQ(arrows.pixelColor(x, 0).alpha(), 0) << x;
        EXPECT_EQ(arrows.pixelColor(x, 31).alpha(), 0) << x;
        inked += arrows.pixelColor(x, 16).alpha() > 128;
    }
    EXPECT_GE(inked, 2);
    const QImage png = PictureBytes::decode(greenPng());
    EXPECT_EQ(png.size(), QSize(8, 6));
    EXPECT_EQ(QColor(png.pixel(3, 3)), QColor(10, 200, 30));
    EXPECT_TRUE(loadedImagePlugins().isEmpty()) << loadedImagePlugins().join(u' ').toStdString();

    // A JPEG needs its plugin, and only that one.
    const QImage jpeg = PictureBytes::decode(greenJpeg());
    EXPECT_EQ(jpeg.size(), QSize(8, 6));
    EXPECT_NEAR(QColor(jpeg.pixel(3, 3)).green(), 200, 8);
    const QStringList loaded = loadedImagePlugins();
    ASSERT_EQ(loaded.size(), 1) << loaded.join(u' ').toStdString();
    EXPECT_TRUE(loaded.first().contains(QLatin1String("jpeg"))) << loaded.first().toStdString();
    // Bytes of no known signature are still read by whichever reader knows them.
    EXPECT_TRUE(PictureBytes::decode(QByteArray("not a picture")).isNull());
}
