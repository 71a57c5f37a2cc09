// The artwork drawn at build time: every kept picture is the one its SVG
// gives when drawn now, and a damaged or missing one is drawn again.

#include "texts/SvgPictures.h"

#include "texts/Pictures.h"

#include <QDirIterator>
#include <QResource>
#include <gtest/gtest.h>

namespace {

// Every kept picture, by its SVG resource and whether it is smoothed.
struct Kept
{
    QString svg;
    bool antialiased;
};

QList<Kept> allKept()
{
    QList<Kept> kept;
    QDirIterator it(QStringLiteral(":/drawn"), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString name = it.next();
        const bool aa = name.endsWith(QLatin1String(".aa"));
        const QString svg = QStringLiteral(":/") + name.mid(int(qstrlen(":/drawn/")))
                                                      .chopped(aa ? 3 : 6);
        kept.append({svg, aa});
    }
    return kept;
}

} // namespace

TEST(SvgPictures, EveryKeptPictureIsItsSvgDrawnNowAndIsTakenAtItsSizeOnly)
{
    const QList<Kept> kept = allKept();
    // The icon set, the toolbar's buttons, the controls' marks and the books.
    ASSERT_GE(kept.size(), 50);
    for (const Kept &k : kept) {
        SCOPED_TRACE(k.svg.toStdString());
        ASSERT_TRUE(QResource(k.svg).isValid()) << "kept without its SVG";
        const QImage stored = SvgPictures::fromKept(QResource(SvgPictures::keptName(k.svg, k.antialiased)).uncompressedData());
        ASSERT_FALSE(stored.isNull());
        const QImage fresh = SvgPictures::draw(k.svg, stored.size(), k.antialiased);
        EXPECT_EQ(stored, fresh);
        EXPECT_EQ(SvgPictures::render(k.svg, stored.size(), k.antialiased), fresh);
        // Another size is drawn at that size.
        const QSize twice = fresh.size() * 2;
        EXPECT_EQ(SvgPictures::render(k.svg, twice, k.antialiased), SvgPictures::draw(k.svg, twice, k.antialiased));
    }
}

// A kept picture serves only when asked for at its size: the named pictures
// kept are those of the size the table gives them (two pixels a point).
TEST(SvgPictures, KeptNamedPicturesHaveTheirTablesSize)
{
    int kept = 0;
    for (const Pictures::Info &info : Pictures::all()) {
        const QResource stored(SvgPictures::keptName(QStringLiteral(":/pictures/%1.svg").arg(info.file), true));
        if (!stored.isValid())
            continue;
        ++kept;
        SCOPED_TRACE(info.name.toStdString());
        EXPECT_EQ(SvgPictures::fromKept(stored.uncompressedData()).size(), info.points * 2);
    }
    EXPECT_GE(kept, 17); // the toolbar's and the pages' buttons
}

TEST(SvgPictures, DamagedKeptDataIsRefused)
{
    QImage picture(3, 2, QImage::Format_ARGB32_Premultiplied);
    picture.fill(qRgba(10, 20, 30, 40));
    const QByteArray good = SvgPictures::toKept(picture);
    ASSERT_EQ(SvgPictures::fromKept(good), picture);

    QByteArray badMagic = good;
    badMagic[0] = 'X';
    QByteArray huge = good;
    huge[5] = char(0x7f); // width far beyond the data
    const QList<QByteArray> damaged = {QByteArray(), good.left(11), good.chopped(1), good + "x", badMagic, huge};
    for (const QByteArray &d : damaged)
        EXPECT_TRUE(SvgPictures::fromKept(d).isNull());
    // No kept picture: the file is drawn; no file: nothing.
    EXPECT_TRUE(SvgPictures::render(QStringLiteral(":/no/such.svg")).isNull());
}
