#include "ControlsTestSupport.h"
#include "controls/KtCheckBox.h"
#include "controls/KtSlider.h"
#include "controls/KtSwitch.h"

#include <QCheckBox>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

using namespace ControlsTest;

// ---- switch

TEST(Switch, ValueSetSlidesToTheEndWithoutEvent)
{
    KtSwitch sw;
    QSignalSpy changed(&sw, &KtSwitch::ValueChanged);
    sw.setValue(true);
    EXPECT_TRUE(sw.Value()); // at once, while the knob still moves
    EXPECT_TRUE(sw.TimerSwitch()->isActive());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !sw.TimerSwitch()->isActive(); }, 2000));
    EXPECT_EQ(sw.PosX(), 50);
    // The same value again: one tick at the end, then the timer stops.
    sw.setValue(true);
    sw.TimerSwitch_Action();
    EXPECT_EQ(sw.PosX(), 50);
    EXPECT_FALSE(sw.TimerSwitch()->isActive());
    EXPECT_EQ(changed.count(), 0);
}

TEST(Switch, ClickTogglesAndReportsOnce)
{
    KtSwitch sw;
    QSignalSpy changed(&sw, &KtSwitch::ValueChanged);
    bool valueWhenRaised = false;
    QObject::connect(&sw, &KtSwitch::ValueChanged, [&] { valueWhenRaised = sw.Value(); });
    QTest::mouseClick(&sw, Qt::LeftButton, {}, QPoint(70, 10));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_TRUE(valueWhenRaised);
    // A click while the knob moves turns it back from where it is.
    sw.TimerSwitch_Action();
    sw.TimerSwitch_Action();
    EXPECT_EQ(sw.PosX(), 20);
    QTest::mouseClick(&sw, Qt::LeftButton, {}, QPoint(70, 10));
    EXPECT_FALSE(sw.Value());
    sw.TimerSwitch_Action();
    EXPECT_EQ(sw.PosX(), 10);
    EXPECT_EQ(changed.count(), 2);
}

TEST(Switch, PaintsKnobTrackAndClampedGradient)
{
    const ScopedPalette light(lightPalette());
    KtSwitch sw;
    QImage img = render(&sw);
    // Off at rest: knob rows are grey 252 - y, the off part grey 242 - y.
    EXPECT_TRUE(sameColour(img.pixel(10, 10), QColor(242, 242, 242)));
    EXPECT_TRUE(sameColour(img.pixel(33, 4), QColor(238, 238, 238)));

    sw.setIsON(true);
    sw.setPosX(50);
    img = render(&sw);
    // The on part, one step darker per row from (48, 13, 251).
    EXPECT_TRUE(sameColour(img.pixel(4, 4), QColor(44, 9, 247)));
    EXPECT_TRUE(sameColour(img.pixel(4, 15), QColor(33, 0, 236))) << "green kept at 0";
    // The owner's colour replaces the default; components never go below 0.
    sw.ActiveColor = [](QColor &c) { c = QColor(5, 100, 5); };
    // The track colour is the switch's own: BackgroundColor is never asked.
    bool askedForBackground = false;
    sw.BackgroundColor = [&](QColor &c) {
        askedForBackground = true;
        c = Qt::red;
    };
    img = render(&sw);
    EXPECT_FALSE(askedForBackground);
    EXPECT_TRUE(sameColour(img.pixel(4, 12), QColor(0, 88, 0)));
    EXPECT_TRUE(sameColour(img.pixel(60, 10), QColor(242, 242, 242))) << "knob at the right end";

    const ScopedPalette dark(darkPalette());
    sw.setIsON(false);
    sw.setPosX(0);
    img = render(&sw);
    EXPECT_TRUE(sameColour(img.pixel(10, 10), QColor(82, 82, 82)));
}

// The switch's texts read on its track at 4.5 : 1, light and dark: "on" on
// the owner's colour (darkened where it is too light for them: the
// desktop's highlight, the grey one behind), "off" on the grey track.
TEST(Switch, TextsReadOnTheTrackInBothAppearances)
{
    for (const bool dark : {false, true}) {
        const ScopedPalette palette(dark ? darkPalette() : lightPalette());
        for (const QColor &owner : {QColor(48, 140, 198), KtColor::grey(dark ? 92 : 172), QColor(10, 95, 254)}) {
            SCOPED_TRACE(testing::Message() << (dark ? "dark " : "light ") << qPrintable(owner.name()));
            KtSwitch sw;
            sw.ActiveColor = [owner](QColor &c) { c = owner; };
            for (const bool on : {true, false}) {
                sw.setIsON(on);
                sw.setPosX(on ? sw.width() - 30 : 0);
                const QImage img = render(&sw);
                // The text's half of the track, and its ground at the top.
                const QRect half = on ? QRect(3, 2, sw.width() - 36, sw.height() - 4)
                                      : QRect(33, 2, sw.width() - 36, sw.height() - 4);
                const QColor ground(img.pixel(half.left(), 1));
                double most = 1;
                for (int y = half.top(); y <= half.bottom(); ++y)
                    for (int x = half.left(); x <= half.right(); ++x)
                        most = std::max(most, KtColor::contrast(QColor(img.pixel(x, y)), ground));
                EXPECT_GE(most, 4.5) << (on ? "on" : "off") << " on " << qPrintable(ground.name());
            }
        }
    }
}

// ---- slider

namespace {

struct SliderFixture {
    SliderFixture(qint64 min, qint64 max)
        : slider({QSize(128, 18), min, max, 50}, nullptr, [this](KtSlider &s) {
              QObject::connect(&s, &KtSlider::ValueChanged, [this](qint64 v) { values << v; });
          })
    {
    }
    // x of a pointer at `hundredths` of the track.
    static int xAt(double hundredths) { return int(8 + hundredths / 100.0 * 111 + 0.5); }
    QList<qint64> values; // before the slider: its opening step reports here
    KtSlider slider;
};

} // namespace

TEST(Slider, OpenStartsAtTheMinimumAndSetsClampAndAlwaysReport)
{
    SliderFixture f(212, 536);
    EXPECT_EQ(f.values, QList<qint64>{212});
    f.slider.setValue(5);
    f.slider.setValue(900);
    f.slider.setValue(900);
    f.slider.setValue(256);
    EXPECT_EQ(f.values, (QList<qint64>{212, 212, 536, 536, 256}));
    EXPECT_EQ(f.slider.CursorValue(), 13);
    // Changing the range moves nothing.
    f.slider.setMaximum(1000);
    EXPECT_EQ(f.slider.Value(), 256);
    EXPECT_EQ(f.slider.CursorValue(), 13);
}

TEST(Slider, OpensWhenMadeSoAValueSetBeforeTheFirstShowStays)
{
    // As the owner does it: designed 128..512, handlers connected, then the
    // settings set the value before the window is shown.
    QWidget window;
    window.resize(200, 40);
    QStringList log;
    auto *slider = new KtSlider({QSize(128, 18), 128, 512, 256}, &window, [&log](KtSlider &s) {
        QObject::connect(&s, &KtSlider::ValueChanged,
                         [&log](qint64 v) { log << QStringLiteral("value %1").arg(v); });
        QObject::connect(&s, &KtSlider::Open, [&log] { log << QStringLiteral("open"); });
    });
    EXPECT_EQ(log, (QStringList{u"value 128"_qs, u"open"_qs}));
    EXPECT_EQ(slider->geometryOfTrack().width, 111);
    slider->setValue(300);
    log.clear();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(slider->Value(), 300);
    EXPECT_EQ(slider->CursorValue(), (300 - 128) * 100 / 384);
    EXPECT_TRUE(log.isEmpty());
}

TEST(Slider, PointerSetsTheKnobInHundredths)
{
    SliderFixture f(212, 536);
    f.values.clear();
    QTest::mousePress(&f.slider, Qt::LeftButton, {}, QPoint(0, 9));
    EXPECT_TRUE(f.slider.MousePressed());
    EXPECT_EQ(f.slider.CursorValue(), 0);
    EXPECT_TRUE(f.values.isEmpty()); // still 212, as last reported
    QTest::mouseMove(&f.slider, QPoint(SliderFixture::xAt(50), 9));
    EXPECT_EQ(f.slider.Value(), 212 + 162);
    QTest::mouseMove(&f.slider, QPoint(500, 9));
    EXPECT_EQ(f.slider.CursorValue(), 100);
    EXPECT_EQ(f.slider.Value(), 536);
    QTest::mouseRelease(&f.slider, Qt::LeftButton, {}, QPoint(500, 9));
    EXPECT_FALSE(f.slider.MousePressed());
    EXPECT_EQ(f.values, (QList<qint64>{374, 536}));
}

TEST(Slider, UserChangeAfterACodeSetIsReported)
{
    SliderFixture f(212, 536);
    QTest::mouseClick(&f.slider, Qt::LeftButton, {}, QPoint(SliderFixture::xAt(50), 9));
    EXPECT_EQ(f.slider.Value(), 374);
    f.slider.setValue(256); // say, from the settings
    f.values.clear();
    // Back to the value the user last chose: the owner must hear of it.
    QTest::mouseClick(&f.slider, Qt::LeftButton, {}, QPoint(SliderFixture::xAt(50), 9));
    EXPECT_EQ(f.slider.Value(), 374);
    EXPECT_EQ(f.values, QList<qint64>{374});
}

TEST(Slider, EmptyRangeAndNarrowControlStayDefined)
{
    KtSlider slider;
    slider.resize(128, 18);
    slider.setMinimum(50);
    slider.setMaximum(50);
    slider.setValue(70);
    EXPECT_EQ(slider.Value(), 50);
    EXPECT_EQ(slider.CursorValue(), 0);
    KtSlider narrow({QSize(10, 18)}, nullptr);
    QTest::mouseClick(&narrow, Qt::LeftButton, {}, QPoint(5, 9));
    EXPECT_EQ(narrow.CursorValue(), 0);
}

TEST(Slider, OnlyTheHorizontalWheelMovesAndOnlyInsideTheRange)
{
    SliderFixture f(212, 536);
    f.slider.setValue(212 + 98 * 324 / 100 + 1); // cursor 98
    ASSERT_EQ(f.slider.CursorValue(), 98);
    f.values.clear();
    auto wheel = [&](QPoint pixel, QPoint angle) {
        QWheelEvent e(QPointF(10, 9), f.slider.mapToGlobal(QPointF(10, 9)), pixel, angle, Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&f.slider, &e);
        return e.isAccepted();
    };
    EXPECT_FALSE(wheel(QPoint(-5, 0), QPoint(-40, 0))); // +5 past 100: nothing; goes on
    EXPECT_EQ(f.slider.CursorValue(), 98);
    wheel(QPoint(), QPoint(0, -360)); // vertical only
    EXPECT_EQ(f.slider.CursorValue(), 98);
    wheel(QPoint(2, 0), QPoint(16, 0)); // two pixels to the left
    EXPECT_EQ(f.slider.CursorValue(), 96);
    wheel(QPoint(), QPoint(-120, 0)); // one notch to the right
    EXPECT_EQ(f.slider.CursorValue(), 97);
    EXPECT_EQ(f.values, (QList<qint64>{523, 526}));
}

TEST(Slider, PaintsTrackFilledPartAndKnob)
{
    const ScopedPalette light(lightPalette());
    SliderFixture f(0, 100);
    f.slider.setValue(50);
    f.slider.ActiveColor = [](QColor &c) { c = QColor(200, 30, 30); };
    const QImage img = render(&f.slider);
    EXPECT_TRUE(sameColour(img.pixel(20, 8), QColor(200, 30, 30))) << "filled part";
    EXPECT_TRUE(sameColour(img.pixel(110, 8), QColor(212, 212, 212))) << "track";
    EXPECT_TRUE(sameColour(img.pixel(63, 8), QColor(255, 255, 255))) << "knob centre";
}

// ---- check box

TEST(CheckBox, EverySetRaisesActionExactlyOnce)
{
    KtCheckBox box;
    QSignalSpy action(&box, &KtCheckBox::Action);
    box.setValue(true);
    EXPECT_EQ(action.count(), 1);
    EXPECT_TRUE(box.CheckBox1()->isChecked());
    box.setValue(true);
    EXPECT_EQ(action.count(), 2);
    box.setCaption(QStringLiteral("Sauvegarder sans fichier"));
    EXPECT_EQ(box.CheckBox1()->text(), QStringLiteral("Sauvegarder sans fichier"));
    EXPECT_EQ(action.count(), 2);
}

TEST(CheckBox, ClicksOnTheBoxAndReleasesOnThePanelToggle)
{
    KtCheckBox box;
    box.setCaption(QStringLiteral("Option"));
    box.show();
    QSignalSpy action(&box, &KtCheckBox::Action);
    QTest::mouseClick(box.CheckBox1(), Qt::LeftButton, {}, QPoint(8, 10));
    EXPECT_TRUE(box.Value());
    EXPECT_EQ(action.count(), 1);
    // The panel: only a release strictly inside counts.
    QTest::mousePress(&box, Qt::LeftButton, {}, QPoint(2, 2));
    QTest::mouseRelease(&box, Qt::LeftButton, {}, QPoint(0, 5));
    EXPECT_TRUE(box.Value());
    QTest::mousePress(&box, Qt::LeftButton, {}, QPoint(2, 2));
    QTest::mouseMove(&box, QPoint(300, 5));
    EXPECT_FALSE(box.Pressed());
    QTest::mouseMove(&box, QPoint(5, 5));
    EXPECT_TRUE(box.Pressed());
    QTest::mouseRelease(&box, Qt::LeftButton, {}, QPoint(209, 21));
    EXPECT_FALSE(box.Value());
    EXPECT_FALSE(box.CheckBox1()->isChecked());
    EXPECT_EQ(action.count(), 2);
}

TEST(CheckBox, PanelIsTranslucentGrey)
{
    KtCheckBox box;
    box.CheckBox1()->hide();
    {
        const ScopedPalette light(lightPalette());
        const QImage img = render(&box);
        EXPECT_TRUE(sameColour(img.pixel(100, 11), QColor(212, 212, 212, 127)));
    }
    const ScopedPalette dark(darkPalette());
    const QImage img = render(&box);
    EXPECT_TRUE(sameColour(img.pixel(100, 11), QColor(64, 64, 64, 127)));
}
