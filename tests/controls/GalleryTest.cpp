// Renders every control, in a few of its states, on one sheet for the light
// and one for the dark palette: build/…/controls-gallery/<palette>.png, to be
// looked at after a change of the painting.

#include "ControlsTestSupport.h"
#include "app/KtColor.h"
#include "app/KtModuleServices.h"
#include "controls/ControlCanvas.h"
#include "controls/KtBadges.h"
#include "controls/KtButton.h"
#include "controls/KtCheckBox.h"
#include "controls/KtEditLabel.h"
#include "controls/KtSearchField.h"
#include "controls/KtSearchResult.h"
#include "controls/KtSlider.h"
#include "controls/KtSpinner.h"
#include "controls/KtSwitch.h"
#include "controls/MenuButton.h"
#include "controls/PrefButton.h"
#include "controls/Splitter.h"

#include <QDir>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <gtest/gtest.h>

using namespace ControlsTest;

namespace {

// Draws a square black icon on a transparent ground. Kind 0 gives list lines, 1 a grid, any other
// value a plus. Positions are fractions of the size, so the shape is the same at 52 and 64 pixels.
QImage toolIcon(int size, int kind)
{
    QImage img(size, size, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, size / 12.0));
    p.setBrush(Qt::NoBrush);
    const double s = size;
    if (kind == 0) { // list lines
        // Lines at 0.25, 0.42, 0.59 and 0.76 of the height; for size 64 the first is at y = 16.
        for (int i = 0; i < 4; ++i)
            p.drawLine(QPointF(s * 0.2, s * (0.25 + i * 0.17)), QPointF(s * 0.8, s * (0.25 + i * 0.17)));
    } else if (kind == 1) { // grid
        // Cells start at 0.2 and 0.53 and are 0.27 wide, which leaves a gap of 0.06 and ends the
        // grid at 0.8, as far from the edge as it began.
        for (int i = 0; i < 2; ++i)
            for (int j = 0; j < 2; ++j)
                p.drawRect(QRectF(s * (0.2 + i * 0.33), s * (0.2 + j * 0.33), s * 0.27, s * 0.27));
    } else { // plus
        p.setPen(QPen(Qt::black, s / 8.0, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(s / 2, s * 0.2), QPointF(s / 2, s * 0.8));
        p.drawLine(QPointF(s * 0.2, s / 2), QPointF(s * 0.8, s / 2));
    }
    return img;
}

// Builds the sheet, draws it into a picture and returns that. The sheet is not shown and no event
// loop runs, so hover, animation and timer states have to be set by hand. The controls are
// children of the sheet and go with it, before the scoped palette puts the former one back.
QImage renderSheet(const QPalette &palette)
{
    const ScopedPalette scoped(palette);
    KtModule::AppActive = true;

    QWidget sheet;
    sheet.resize(720, 430);
    sheet.setAutoFillBackground(true);
    sheet.setPalette(palette);

    // The size is adjusted after the font is set, since it would otherwise fit the former font.
    // The text is read as Latin-1, which suits the plain ASCII captions used here.
    auto caption = [&](const char *text, int x, int y) {
        auto *l = new QLabel(QString::fromLatin1(text), &sheet);
        l->move(x, y);
        QFont f = l->font();
        f.setPixelSize(10);
        l->setFont(f);
        l->adjustSize();
    };

    caption("KtSearchField", 10, 4);
    auto *search1 = new KtSearchField(&sheet);
    search1->move(10, 18);
    search1->setUseMenu(true);
    auto *search2 = new KtSearchField(&sheet);
    search2->move(260, 18);
    search2->setText(QStringLiteral("facture 2024"));
    search2->setUseMenu(true);
    search2->setUseSearchPlus(true);

    caption("KtSearchResult", 10, 52);
    auto *popup = new KtSearchResult(&sheet);
    popup->setGeometry(0, 66, 300, 120);
    for (const char *s : {"Assurance habitation", "Banque", "Électricité", "Impôts"})
        popup->AddRow(QString::fromUtf8(s));
    popup->setListIndex(1);

    caption("KtEditLabel", 320, 52);
    auto *label1 = new KtEditLabel(&sheet);
    label1->move(320, 66);
    label1->setValue(QStringLiteral("Référence"));
    auto *label2 = new KtEditLabel(&sheet);
    label2->move(430, 66);
    label2->setValue(QStringLiteral("Société du document"));
    // Enter first, then a move to x = 90 in the pencil zone, so this label is drawn with its
    // pencil beside the resting one.
    enter(label2->CanvasLabel());
    hover(label2->CanvasLabel(), QPointF(90, 10));

    caption("KtSwitch", 320, 96);
    auto *sw1 = new KtSwitch(&sheet);
    sw1->move(320, 110);
    auto *sw2 = new KtSwitch(&sheet);
    sw2->move(410, 110);
    sw2->setIsON(true);
    // The knob position is given directly because no animation tick arrives here. The next switch,
    // at 20, shows a knob still on its way to 50.
    sw2->setPosX(50);
    auto *sw3 = new KtSwitch(&sheet);
    sw3->move(500, 110);
    sw3->setIsON(true);
    sw3->setPosX(20);

    caption("KtSlider", 320, 140);
    auto *slider = new KtSlider({QSize(128, 18), 128, 512, 128}, &sheet);
    slider->move(320, 154);
    // Both sliders stand between their ends: 300 in 128..512 is about 44.8 hundredths of the
    // range, 450 in 212..536 below about 73.5.
    slider->setValue(300);
    auto *slider2 = new KtSlider({QSize(128, 18), 212, 536, 256}, &sheet);
    slider2->move(460, 154);
    slider2->setValue(450);
    // The callback gets the colour by reference and replaces it, so the second slider differs from
    // the first in its active colour.
    slider2->ActiveColor = [](QColor &c) { c = QColor(10, 110, 230); };

    caption("KtCheckBox", 10, 196);
    auto *check = new KtCheckBox(&sheet);
    check->move(10, 210);
    check->setCaption(QStringLiteral("Sauvegarder sans fichier"));
    check->setValue(true);

    caption("MenuButton / MenuSplitter", 250, 196);
    int x = 250;
    // One button for each state: 0 and 3 plain, 1 set, 2 with its own colour, 4 disabled. Icon
    // kinds run 0, 1, 2, 0, 1.
    for (int i = 0; i < 5; ++i) {
        auto *b = new MenuButton(&sheet);
        b->move(x, 210);
        b->setPicture(toolIcon(64, i % 3));
        b->open();
        if (i == 1)
            b->Set();
        if (i == 2)
            b->ButtonColor = [](MenuButton *, QColor &c) { c = QColor(10, 110, 230); };
        if (i == 4)
            b->setEnabled(false);
        x += 36;
        // x has already moved on by 36, so the splitter lands at 358, right after the third
        // button, and the fourth button starts at 366.
        if (i == 2) {
            auto *sep = new MenuSplitter(&sheet);
            sep->move(x, 210);
            x += 8;
        }
    }

    caption("PrefButton", 10, 250);
    x = 10;
    const char *names[] = {"Général", "Devises", "Dossier d’import", "Base"};
    for (int i = 0; i < 4; ++i) {
        auto *b = new PrefButton(&sheet);
        b->move(x, 264);
        b->setText(QString::fromUtf8(names[i]));
        b->setPicture(toolIcon(52, i % 3));
        b->open();
        if (i == 0)
            b->Set();
        if (i == 2)
            enter(b);
        // The step uses the button's own width, not a fixed one as in the row above, so captions
        // of different lengths keep a gap of 6. The width must be read after the text is set.
        x += b->width() + 6;
    }

    caption("KtButton (owner-painted)", 330, 250);
    auto *kb = new KtButton(&sheet);
    kb->setGeometry(330, 266, 22, 22);
    // Runs during sheet.render(), while the scoped palette is in force, so the colours asked for
    // here follow the appearance. The cross from 7 to 15 is centred on 11, the middle of the 22
    // pixel button.
    kb->Paint = [](KtButton *btn, QPainter &g) {
        g.setPen(Qt::NoPen);
        g.setBrush(KtColor::KtbuttonColor());
        g.drawEllipse(QRectF(1, 1, btn->width() - 2, btn->height() - 2));
        g.setPen(QPen(KtColor::KtcontrolColor(), 2));
        g.drawLine(7, 7, 15, 15);
        g.drawLine(15, 7, 7, 15);
    };

    caption("Splitter / VSplit", 480, 250);
    auto *grip = new Splitter(&sheet);
    grip->move(480, 266);
    auto *line = new VSplit(&sheet);
    line->setGeometry(500, 266, 3, 40);

    caption("KtSpinner", 560, 250);
    auto *spinner = new KtSpinner(&sheet);
    spinner->move(560, 266);
    spinner->ON();
    // A dark grey ground in both sheets, to show the spinner against something other than the
    // sheet's own background. Without autoFillBackground the palette colour would not be painted.
    auto *spinBack = new QWidget(&sheet);
    spinBack->setGeometry(600, 266, 32, 32);
    spinBack->setAutoFillBackground(true);
    QPalette sp = spinBack->palette();
    sp.setColor(QPalette::Window, QColor(60, 60, 60));
    spinBack->setPalette(sp);
    auto *spinner2 = new KtSpinner(spinBack);
    spinner2->ON();
    // Stands in for a timer tick, which cannot arrive without an event loop.
    spinner2->TimerAction();

    caption("KtToolBadge / KtBeta", 10, 320);
    auto *badge = new KtToolBadge(&sheet);
    badge->move(10, 336);
    auto *badge2 = new KtToolBadge(&sheet);
    badge2->move(120, 336);
    enter(badge2);
    // ControlMathTest expects the ribbon to be visible for 2 and hidden for 3.
    auto *beta = new KtBeta(2, &sheet);
    beta->move(624, 0);

    // A new QImage holds undefined pixels, so it is filled before the sheet is drawn into it.
    QImage img(sheet.size(), QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    sheet.render(&img);
    // The flag is global and would otherwise stay on for the tests that follow.
    KtModule::AppActive = false;
    return img;
}

} // namespace

TEST(ControlsGallery, RendersEveryControlInBothAppearances)
{
    const QString dir = QStringLiteral(VELLUMRY_BINARY_DIR "/controls-gallery");
    // mkpath also succeeds when the folder exists, so repeated runs replace the two pictures.
    ASSERT_TRUE(QDir().mkpath(dir));
    const QImage light = renderSheet(lightPalette());
    const QImage dark = renderSheet(darkPalette());
    ASSERT_TRUE(light.save(dir + "/light.png"));
    ASSERT_TRUE(dark.save(dir + "/dark.png"));
    // The two sheets differ where the controls follow the appearance.
    EXPECT_NE(light.pixel(200, 33), dark.pixel(200, 33)) << "search field fill";
}
