// The book colours: the colour of a colour number, the colour menu of the
// source list's book menu and of the add-book window, and its swatches.

#include "app/KtModule.h"
#include "tags/BookColorMenu.h"
#include "tags/BookColors.h"

#include "QStringPrinter.h"

#include <QImage>
#include <QPixmap>

#include <gtest/gtest.h>

TEST(BookColorsTest, ColourNumbers)
{
    const struct
    {
        int n;
        double hue, saturation, value;
        QColor colour;
    } colours[] = {
        {0, 0.0, 1.0, 0.85, QColor::fromHsvF(0, 1, 0.85)},
        {48, 0.48, 1.0, 0.85, QColor::fromHsvF(0.48f, 1, 0.85f)},
        {50, 0.5, 1.0, 0.85, QColor::fromHsvF(0.5, 1, 0.85)},
        {96, 0.96, 1.0, 0.85, QColor::fromHsvF(0.96f, 1, 0.85f)},
        // Numbers past a whole turn of hue go round, and so do those below 0.
        {110, 0.10, 1.0, 0.85, QColor::fromHsvF(0.1, 1, 0.85)},
        {-20, 0.80, 1.0, 0.85, QColor::fromHsvF(0.8f, 1, 0.85f)},
        {127, 0.0, 0.0, 0.0, QColor(0, 0, 0)},
        {177, 0.0, 0.0, 0.5, QColor::fromHsvF(0, 0, 0.5)},
        {207, 0.0, 0.0, 0.8, QColor::fromHsvF(0, 0, 0.8f)},
        // The grey stops at white.
        {227, 0.0, 0.0, 1.0, QColor(255, 255, 255)},
        {400, 0.0, 0.0, 1.0, QColor(255, 255, 255)},
    };
    for (const auto &c : colours) {
        SCOPED_TRACE(c.n);
        const BookColors::Hsv hsv = BookColors::of(c.n);
        EXPECT_NEAR(hsv.hue, c.hue, 1e-9);
        EXPECT_EQ(hsv.saturation, c.saturation);
        EXPECT_NEAR(hsv.value, c.value, 1e-9);
        EXPECT_EQ(BookColorMenu::colour(c.n).rgb(), c.colour.rgb());
        EXPECT_EQ(BookColorMenu::colour(c.n).alpha(), 255);
    }
}

TEST(BookColorsTest, TheMenuOffersThirtyColoursAndChecksTheCurrentOne)
{
    EXPECT_EQ(BookColors::hueNumbers().size(), 25);
    EXPECT_EQ(BookColors::hueNumbers().last(), 96);
    EXPECT_EQ(BookColors::greyNumbers(), QList<int>({127, 147, 167, 187, 207}));

    // The add-book window checks the entry of its number; a number the menu
    // does not offer checks none.
    for (const int current : {0, 96, 127, 207, 2, 130}) {
        SCOPED_TRACE(current);
        const QList<BookColors::Item> menu = BookColors::menu(
            QStringLiteral("Couleur"), QStringLiteral("Niveaux de gris"), [current](int n) { return n == current; });
        ASSERT_EQ(menu.size(), 31);
        EXPECT_TRUE(menu[25].separator);
        EXPECT_EQ(menu[0].text, QStringLiteral("Couleur  1"));
        EXPECT_EQ(menu[24].text, QStringLiteral("Couleur  25"));
        EXPECT_EQ(menu[24].tag, QStringLiteral("HSV|96"));
        EXPECT_EQ(menu[26].text, QStringLiteral("Niveaux de gris  1"));
        EXPECT_EQ(menu[30].text, QStringLiteral("Niveaux de gris  5"));
        EXPECT_EQ(menu[30].tag, QStringLiteral("HSV|207"));
        int checked = 0;
        for (const auto &item : menu) {
            if (item.separator)
                continue;
            EXPECT_EQ(BookColors::numberOfTag(item.tag), item.number);
            if (item.checked) {
                ++checked;
                EXPECT_EQ(item.number, current);
            }
        }
        EXPECT_EQ(checked, current == 2 || current == 130 ? 0 : 1);
    }
    // Without a rule for the current colour nothing is checked.
    for (const auto &item : BookColors::menu(QStringLiteral("C"), QStringLiteral("G"), {}))
        EXPECT_FALSE(item.checked) << item.tag.toStdString();

    EXPECT_EQ(BookColors::numberOfTag(QStringLiteral("HSV|147")), 147);
    EXPECT_EQ(BookColors::numberOfTag(QStringLiteral("SelFolder|03")), -1);
    EXPECT_EQ(BookColors::numberOfTag(QStringLiteral("HSV|x")), -1);
    EXPECT_EQ(BookColors::numberOfTag(QStringLiteral("HSV")), -1);
}

// The swatch is the colour under the shared mask: the mask's lower right
// corner is clear, its upper left part lightens the colour.
TEST(BookColorsTest, SwatchesShowTheColourUnderTheMask)
{
    KtModule::AppIcon();
    ASSERT_FALSE(KtModule::PicColorMask.isNull());
    for (const int number : {0, 48, 127, 187}) {
        SCOPED_TRACE(number);
        const QImage image = BookColorMenu::swatch(number).pixmap(QSize(32, 18)).toImage();
        ASSERT_EQ(image.size(), QSize(32, 18));
        const QColor colour = BookColorMenu::colour(number);
        EXPECT_EQ(image.pixelColor(31, 17).rgb(), colour.rgb());
        EXPECT_NE(image.pixelColor(1, 1).rgb(), colour.rgb());
    }
}
