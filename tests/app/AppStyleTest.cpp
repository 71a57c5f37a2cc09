// The application's style: text fields, text areas and tick boxes stand out
// from the panel they lie on, in the light and the dark appearance.

#include "app/AppStyle.h"
#include "app/KtColor.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QStyleFactory>
#include <QStyleOption>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>

namespace {

// The contrast of the pixel inside the rectangle that stands out most from
// the ground.
double mostContrast(const QImage &image, const QRect &r, const QColor &ground)
{
    double best = 1;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            best = std::max(best, KtColor::contrast(QColor(image.pixel(x, y)), ground));
    return best;
}

} // namespace

// An empty field, an empty text area and an unticked box on the entry
// form's panel, drawn by the desktop's standard style under the program's
// style with the palettes of its light and dark theme: their outline stands
// out from the panel at 3 : 1 (the style's own: 1.9 and 1.6 : 1 in the
// light, 1.1 and 1.3 : 1 in the dark). A disabled field stays as dim as the
// style draws it.
TEST(AppStyleTest, FieldsAndTickBoxesStandOutFromThePanelInBothAppearances)
{
    const QPalette saved = QApplication::palette();
    std::unique_ptr<QStyle> base(QStyleFactory::create(QStringLiteral("Fusion")));
    ASSERT_TRUE(base);
    AppStyle style;
    style.setBaseStyle(base.release());
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        QPalette palette = style.standardPalette();
        for (const auto &[role, light, night] :
             {std::tuple{QPalette::Window, QColor(239, 239, 239), QColor(50, 50, 50)},
              std::tuple{QPalette::WindowText, QColor(0, 0, 0), QColor(240, 240, 240)},
              std::tuple{QPalette::Base, QColor(255, 255, 255), QColor(36, 36, 36)},
              std::tuple{QPalette::Text, QColor(0, 0, 0), QColor(240, 240, 240)},
              std::tuple{QPalette::Button, QColor(239, 239, 239), QColor(50, 50, 50)}})
            palette.setColor(role, dark ? night : light);
        QApplication::setPalette(palette);
        KtColor::KtdarkMode(KtColor::Refresh);
        ASSERT_EQ(KtColor::KtdarkMode(), dark);
        const QColor panel = KtColor::KtpanelBackColor();

        QWidget form;
        form.setStyle(&style);
        form.resize(300, 200);
        QPalette ground = palette;
        ground.setColor(QPalette::Window, panel);
        form.setPalette(ground);
        form.setAutoFillBackground(true);
        auto *field = new QLineEdit(&form);
        auto *area = new QPlainTextEdit(&form);
        auto *box = new QCheckBox(QStringLiteral("Oui"), &form);
        auto *off = new QLineEdit(&form);
        off->setEnabled(false);
        field->setGeometry(10, 10, 150, 24);
        area->setGeometry(10, 40, 150, 50);
        box->setGeometry(10, 100, 100, 20);
        off->setGeometry(10, 130, 150, 24);
        for (QWidget *w : {static_cast<QWidget *>(field), static_cast<QWidget *>(area), static_cast<QWidget *>(box),
                           static_cast<QWidget *>(off)}) {
            w->setStyle(&style);
            w->setPalette(palette);
        }
        const QImage image = form.grab().toImage();

        EXPECT_GE(mostContrast(image, field->geometry(), panel), KtColor::OutlineContrast) << "field";
        EXPECT_GE(mostContrast(image, area->geometry(), panel), KtColor::OutlineContrast) << "text area";
        QStyleOptionButton option;
        option.initFrom(box);
        const QRect indicator = style.subElementRect(QStyle::SE_CheckBoxIndicator, &option, box)
                                    .translated(box->pos());
        EXPECT_GE(mostContrast(image, indicator, panel), KtColor::OutlineContrast) << "tick box";
        EXPECT_LT(mostContrast(image, off->geometry(), panel), KtColor::OutlineContrast) << "disabled field";
    }
    QApplication::setPalette(saved);
    KtColor::KtdarkMode(KtColor::Refresh);
}
