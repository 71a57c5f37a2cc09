// The About window: its content, its link and badge, its background.

#include "app/App.h"
#include "app/KtBundleVersion.h"
#include "app/KtColor.h"
#include "app/WinAbout.h"
#include "controls/KtBadges.h"
#include "texts/Languages.h"
#include "texts/SharedTexts.h"

#include <QDir>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Tests the About window through its public widgets, without opening a browser. Each fixture test
// gets its own window, whose openUrl is replaced by a recorder, so a click shows up as an entry in
// the opened list. The tests then compare texts and geometry, send mouse events, or render the
// window to an image and read a pixel. The ribbon test needs other program versions and builds its
// own windows instead.
class WinAboutTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        about = new WinAbout;
        about->openUrl = [this](const QUrl &url) { opened << url; };
    }
    void TearDown() override
    {
        delete about;
        // Dark mode outlives the window, and this runs even after a failed assertion, so the next
        // test starts in light mode.
        KtColor::setDarkModeForTest(false);
    }
    WinAbout *about = nullptr;
    QList<QUrl> opened;
};

// A new QImage holds undefined pixels. Filling it with transparent first means that a spot the
// window leaves unpainted cannot pass for white.
QImage shot(QWidget *w)
{
    QImage img(w->size(), QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    w->render(&img);
    return img;
}

} // namespace

TEST_F(WinAboutTest, ShowsNameVersionLinkAndNotice)
{
    EXPECT_EQ(about->size(), QSize(540, 200));
    EXPECT_EQ(about->minimumSize(), QSize(540, 200));
    EXPECT_EQ(about->maximumSize(), QSize(540, 200));
    const Qt::WindowFlags flags = about->windowFlags();
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(about->windowTitle(), QStringLiteral("A propos de ..."));
    EXPECT_EQ(about->TextSoftware->text(), QStringLiteral("Tervox Vellumry"));
#if defined(Q_PROCESSOR_X86_64)
    EXPECT_EQ(about->LabelVersion->text(), QStringLiteral("Version 5.5.0 (240) - Intel"));
#endif
    EXPECT_TRUE(about->LabelVersion->text().startsWith(QStringLiteral("Version 5.5.0 (240) - ")));
    EXPECT_EQ(about->TextWeb->toolTip(), WinAbout::webSiteUrl().toString());
    EXPECT_EQ(about->TextWeb->geometry(), QRect(220, 135, 180, 20));
    EXPECT_EQ(about->KtToolBadge1->geometry(), QRect(220, 90, 100, 39));
    // The window is never shown in this test, so isVisible() would be false for every child;
    // isVisibleTo() tells whether the ribbon would appear along with its window.
    EXPECT_FALSE(about->KtBeta1->isVisibleTo(about));
    EXPECT_EQ(WinAbout::Cons_About(QStringLiteral("EN")), QStringLiteral("About ..."));
}

TEST(WinAboutStage, APreReleaseBuildShowsItsRibbon)
{
    // The version is shared by the whole program, so it is kept here and put back at the end for
    // the tests that follow.
    const std::shared_ptr<const KtBundleVersion> running = App::KtVersion;
    const QString plist = QStringLiteral(
        "<plist><dict><key>CFBundleVersion</key><string>5.6.0.%1.251</string></dict></plist>");
    for (int stage : {0, 1, 2, 3}) {
        // The version is replaced before the window is built. Stage 1, for instance, makes
        // "5.6.0.1.251", which must read as 5.6.0 (251) and show the ribbon; only stage 3 hides
        // it.
        App::KtVersion =
            std::make_shared<const KtBundleVersion>(KtBundleVersion::fromPlistText(plist.arg(stage)));
        WinAbout about;
        EXPECT_TRUE(about.LabelVersion->text().startsWith(QStringLiteral("Version 5.6.0 (251)")));
        EXPECT_EQ(about.KtBeta1->isVisibleTo(&about), stage != 3) << "stage " << stage;
    }
    App::KtVersion = running;
}

TEST_F(WinAboutTest, LinkAndBadgeActOnlyOnAReleaseInsideWhileActive)
{
    about->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(about));
    QLabel *web = about->TextWeb;

    // Set by hand, so the result does not depend on whether the platform activated the window when
    // it was shown.
    about->WinActive = false;
    QTest::mouseClick(web, Qt::LeftButton, {}, QPoint(20, 10));
    about->KtToolBadge1_Action();
    EXPECT_TRUE(opened.isEmpty());

    about->WinActive = true;
    // Positions are relative to the label, which is 180 by 20. A coordinate of 0 does not count as
    // inside, and the release at x = 200 lies beyond the right edge.
    QTest::mouseClick(web, Qt::LeftButton, {}, QPoint(0, 10)); // on the left edge
    QTest::mouseClick(web, Qt::LeftButton, {}, QPoint(20, 0)); // on the top edge
    QTest::mousePress(web, Qt::LeftButton, {}, QPoint(20, 10));
    QTest::mouseRelease(web, Qt::LeftButton, {}, QPoint(200, 10)); // dragged outside
    EXPECT_TRUE(opened.isEmpty());

    QTest::mouseClick(web, Qt::LeftButton, {}, QPoint(20, 10));
    // Stops here if nothing was opened, since the lines below index the list.
    ASSERT_EQ(opened.size(), 1);
    // No placeholder address: the web site set at build time, else the
    // installed user guide, named as such on the link.
    EXPECT_EQ(opened[0], WinAbout::webSiteUrl());
    EXPECT_FALSE(web->text().contains(QStringLiteral("example.com")));
    if (opened[0].isLocalFile()) {
        EXPECT_EQ(web->text(), Languages::forDisplay(Languages::Cons_HelpItem()));
    }

    QTest::mouseClick(about->KtToolBadge1, Qt::LeftButton, {}, QPoint(50, 20));
    ASSERT_EQ(opened.size(), 2);
    EXPECT_EQ(opened[1], WinAbout::badgeUrl());
}

TEST_F(WinAboutTest, BackgroundIsWhiteInLightAndThePaletteColourInDark)
{
    KtColor::setDarkModeForTest(false);
    // Five pixels in from the lower right corner of the 540 by 200 window, clear of the link and
    // the badge, so only the background is read.
    EXPECT_EQ(shot(about).pixelColor(535, 195), QColor(255, 255, 255));
    KtColor::setDarkModeForTest(true);
    EXPECT_EQ(shot(about).pixelColor(535, 195), KtColor::KtwindowBackgroundColor());

    KtColor::setDarkModeForTest(false);
    about->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(about));
    QImage img(about->size(), QImage::Format_ARGB32);
    img.fill(Qt::white);
    about->render(&img);
    // Saving an image does not create missing folders, so the folder is made first.
    QDir().mkpath(QStringLiteral(VELLUMRY_BINARY_DIR "/shots"));
    EXPECT_TRUE(img.save(QStringLiteral(VELLUMRY_BINARY_DIR "/shots/about-window.png")));
}

TEST_F(WinAboutTest, OneInstanceAtATime)
{
    WinAbout *first = WinAbout::instance();
    EXPECT_EQ(WinAbout::instance(), first);
    first->close(); // deleted when closed
    // Closing only queues the deletion, and no event loop runs here to carry it out. Without this
    // call the first window would still exist when instance() is asked again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    WinAbout *second = WinAbout::instance();
    // Not compared with the first pointer, because the new window may be given the same address.
    ASSERT_NE(second, nullptr);
    second->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
