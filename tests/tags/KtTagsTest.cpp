// The tag-entry control driven offscreen: keys through Qt (Tab included),
// the owner's hooks and events, the chip rectangles and the height
// animation, the looks of its chips, and pictures of it for a person to look
// at (tags/ in the build folder).

#include "app/KtColor.h"
#include "tags/KtTags.h"
#include "tags/TagsTexts.h"
#include "texts/Languages.h"

#include "../controls/ControlsTestSupport.h"
#include "QStringPrinter.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Each test gets its own control in a window that is already on screen. The control is a child of
// owner, which deletes it, so the plain pointer needs no clean-up.
class KtTagsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Languages::setLanguage(QStringLiteral("FR"));
        owner.resize(520, 260);
        tags = new KtTags(&owner);
        tags->move(20, 20);
        owner.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
    }
    void TearDown() override { Languages::setLanguage(QString()); }

    void type(const QString &text)
    {
        // Each character goes through toLatin1(), so this helper can type Latin-1 text only;
        // anything else would arrive as a null character.
        for (const QChar c : text)
            QTest::keyClick(tags, c.toLatin1());
    }

    // Lets the height animation finish.
    void settle() { EXPECT_TRUE(QTest::qWaitFor([&]() { return !tags->TimerWinHeight()->isActive(); }, 3000)); }

    QWidget owner;
    KtTags *tags = nullptr;
};

} // namespace

TEST_F(KtTagsTest, TypingReturnAndTheOwnersKeyHook)
{
    QSignalSpy changes(tags, &KtTags::TextChange);
    tags->SetFocus();
    ASSERT_TRUE(QTest::qWaitFor([&]() { return tags->hasFocus(); }, 1000));
    type(QStringLiteral("Tax"));
    QTest::keyClick(tags, Qt::Key_Return);
    EXPECT_EQ(tags->Value(), QStringLiteral("Tax"));
    // Three letters and the Return make four changes. The last one carries an empty text, because
    // the typed word has become a chip by then.
    ASSERT_EQ(changes.size(), 4);
    EXPECT_EQ(changes.last().at(0).toString(), QString());

    // The owner sees every key first, Tab included; what it takes goes no further.
    QStringList seen;
    // Returning true takes the key. Of Tab, q and a only the a is let through, so the hook sees
    // three keys while the entry receives one.
    tags->KeyDown = [&](const QString &key) {
        seen << key;
        return key == QStringLiteral("\t") || key == QStringLiteral("q");
    };
    QTest::keyClick(tags, Qt::Key_Tab);
    EXPECT_TRUE(tags->hasFocus());
    type(QStringLiteral("qa"));
    EXPECT_EQ(seen, QStringList({"\t", "q", "a"}));
    EXPECT_EQ(tags->model().newItem, QStringLiteral("a"));

    // A Tab nobody takes moves the focus on.
    tags->KeyDown = nullptr;
    // Tab needs somewhere to go: a second visible widget that accepts focus. Without it the focus
    // could stay on the control even though the key was passed on.
    auto *next = new QWidget(&owner);
    next->setFocusPolicy(Qt::StrongFocus);
    next->show();
    QTest::keyClick(tags, Qt::Key_Tab);
    EXPECT_FALSE(tags->hasFocus());
}

TEST_F(KtTagsTest, PasteAndTheSeparatorAreCleanedOrRefused)
{
    QSignalSpy refused(tags, &KtTags::TagRefused);
    tags->SetFocus();
    QApplication::clipboard()->setText(QStringLiteral("a\r\nb"));
    QTest::keyClick(tags, Qt::Key_V, Qt::ControlModifier);
    // The carriage return and the line feed each become a space, hence two spaces between a and b.
    EXPECT_EQ(tags->model().newItem, QStringLiteral("a  b"));

    QApplication::clipboard()->setText(QStringLiteral("x</tags>y"));
    QTest::keyClick(tags, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(tags, Qt::Key_Return);
    // Return makes no chip of a text that holds the separator: the value stays empty, the text
    // stays in the entry, and one signal names the separator. The entry holds the second paste
    // alone, without the earlier "a  b".
    EXPECT_EQ(tags->Value(), QString());
    EXPECT_EQ(tags->model().newItem, QStringLiteral("x</tags>y"));
    ASSERT_EQ(refused.size(), 1);
    EXPECT_EQ(refused[0][0].toString(), Languages::Cons_TagSeparator());

    // Ctrl+A selects every chip, Delete removes them.
    QTest::keyClick(tags, Qt::Key_Escape);
    tags->setValue(QStringLiteral("a</tags>b"));
    QTest::keyClick(tags, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(tags, Qt::Key_Delete);
    EXPECT_EQ(tags->Value(), QString());
}

TEST_F(KtTagsTest, ChipsAreLaidOutAtOnceAndTheHeightFollowsTheLines)
{
    const int h = tags->lineHeight();
    QSignalSpy resizing(tags, &KtTags::Resizing);
    settle();
    // One line of chips takes h + 15. The spy is set up before the wait so that it counts the
    // signals of the animation, and more than three of them show that the height moves in steps.
    EXPECT_EQ(tags->height(), h + 15);
    EXPECT_GT(resizing.size(), 3);

    tags->AddTag(QStringLiteral("Tax"));
    const TagEntryModel &m = tags->model();
    // There is no settle() between adding the chip and reading its rectangle: the layout must not
    // wait for the animation. The point (4, 8) tested next lies 2 right of and 3 below the chip's
    // corner at (2, 5).
    EXPECT_EQ(QList<int>({m.TagsLeft[0], m.TagsTop[0], m.TagsHeight[0]}), QList<int>({2, 5, h + 6}));
    // The chip can be hit right away.
    EXPECT_EQ(m.hit(4, 8), 0);

    // Enough chips for two lines: the control grows by one line.
    while (tags->model().TagsTop.last() == 5)
        tags->AddTag(QStringLiteral("tag %1").arg(tags->model().count()));
    settle();
    // Every further line adds h + 12. With h = 20, one line is 35 high and two are 35 + 32 = 67.
    EXPECT_EQ(tags->height(), h + 15 + h + 12);
    EXPECT_EQ(m.TagsTop.last() - m.TagsTop.first(), h + 12);

    // Narrower: more lines, laid out again on the resize.
    tags->resize(200, tags->height());
    settle();
    EXPECT_GT(tags->height(), h + 15 + h + 12);
    // How many lines fit a width of 200 depends on the font, so only whole lines are checked. With
    // h = 20 and three lines, 99 - 35 = 64, which is twice 32.
    EXPECT_EQ((tags->height() - (h + 15)) % (h + 12), 0);
}

TEST_F(KtTagsTest, SelectedChipsTakeTheOwnersColourOnlyInEditMode)
{
    tags->setValue(QStringLiteral("Alpha</tags>Beta</tags>Gamma"));
    settle();
    int asked = 0;
    // The hook receives the default colour by reference and overwrites it, so the picture shows
    // whether the owner's choice was used.
    tags->ActiveColor = [&](QColor &c) {
        ++asked;
        EXPECT_EQ(c, QColor(0, 128, 255));
        c = QColor(200, 0, 0);
    };
    const TagEntryModel &m = tags->model();
    tags->SetFocus();
    QTest::mouseClick(tags, Qt::LeftButton, {}, QPoint(m.TagsLeft[0] + 3, m.TagsTop[0] + 3));
    QTest::mouseClick(tags, Qt::LeftButton, Qt::ControlModifier, QPoint(m.TagsLeft[2] + 3, m.TagsTop[2] + 3));
    EXPECT_EQ(m.TagsSelected, QList<bool>({true, false, true}));

    // Painting during the clicks may already have called the hook, so the count starts again just
    // before the render. Two selected chips then make two calls.
    asked = 0;
    QImage shot = ControlsTest::render(tags, Qt::white);
    EXPECT_EQ(asked, 2);
    const QPoint inside(m.TagsLeft[0] + 3, m.TagsTop[0] + m.TagsHeight[0] / 2);
    EXPECT_TRUE(ControlsTest::sameColour(shot.pixel(inside), QColor(200, 0, 0), 40));

    // Out of edit mode every chip is an outline, whatever is selected.
    tags->ClearFocus();
    asked = 0;
    shot = ControlsTest::render(tags, Qt::white);
    EXPECT_EQ(asked, 0);
    // The same point that was filled before now shows the white ground.
    EXPECT_TRUE(ControlsTest::sameColour(shot.pixel(inside), Qt::white, 8));
}

TEST_F(KtTagsTest, DoubleClickGivesTheChipBackAndAddKeyTypesFromOutside)
{
    tags->setValue(QStringLiteral("Home</tags>Car"));
    const TagEntryModel &m = tags->model();
    // The point is a copy taken before the double click, so the right click lands on the same spot
    // afterwards, while m is a reference and follows the live model.
    const QPoint onCar(m.TagsLeft[1] + 4, m.TagsTop[1] + 4);
    QSignalSpy clicks(tags, &KtTags::MouseClick);
    QSignalSpy menus(tags, &KtTags::ContextualMenu);
    QTest::mouseDClick(tags, Qt::LeftButton, {}, onCar);
    EXPECT_EQ(m.newItem, QStringLiteral("Car"));
    EXPECT_EQ(m.count(), 2);
    EXPECT_GE(clicks.size(), 1);
    QTest::mouseClick(tags, Qt::RightButton, {}, onCar);
    EXPECT_EQ(menus.size(), 1);

    tags->ClearFocus();
    // The focus is moved away for certain, so the checks below show that AddKey itself brings back
    // both Qt's focus and the model's.
    owner.setFocus();
    tags->AddKey(QStringLiteral("z"));
    EXPECT_TRUE(tags->hasFocus());
    EXPECT_TRUE(m.isFocused);
    EXPECT_EQ(m.newItem, QStringLiteral("z"));
}

// Pictures: unfocused and focused (two lines, a chip selected, typed text)
// in the light and dark appearance.
TEST_F(KtTagsTest, WritesPictures)
{
    const QString folder = QStringLiteral(VELLUMRY_BINARY_DIR "/tags");
    ASSERT_TRUE(QDir().mkpath(folder));
    for (const bool dark : {false, true}) {
        ControlsTest::ScopedPalette palette(dark ? ControlsTest::darkPalette() : ControlsTest::lightPalette());
        KtColor::setDarkModeForTest(dark);
        const QColor ground = dark ? QColor(40, 40, 40) : QColor(236, 236, 236);
        tags->setValue(QString::fromUtf8("Impôts 2024</tags>Maison</tags>Voiture</tags>l'été</tags>"
                                         "a%_b</tags>Banque populaire</tags>Assurance"));
        tags->clearFocus();
        // Qt's clearFocus() and the control's own ClearFocus() are separate calls, and both are
        // made before the unfocused picture.
        tags->ClearFocus();
        settle();
        const QString name = dark ? QStringLiteral("dark") : QStringLiteral("light");
        EXPECT_TRUE(ControlsTest::render(tags, ground).save(folder + QStringLiteral("/ktags-unfocused-") + name + ".png"));

        tags->SetFocus();
        const TagEntryModel &m = tags->model();
        type(QStringLiteral("Travaux"));
        QTest::mouseClick(tags, Qt::LeftButton, {}, QPoint(m.TagsLeft[1] + 4, m.TagsTop[1] + 4));
        tags->model().cursorON = true;
        settle();
        // This tells two lines from one: with a line height of 20 the limit is 40, one line gives
        // 35 and two give 67.
        EXPECT_GT(tags->height(), 2 * tags->lineHeight());
        EXPECT_TRUE(ControlsTest::render(tags, ground).save(folder + QStringLiteral("/ktags-focused-") + name + ".png"));
        // Both rounds use the same control, so Escape ends this round's typing before the dark
        // round sets its value.
        QTest::keyClick(tags, Qt::Key_Escape);
    }
}
