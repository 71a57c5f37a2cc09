// The entry form on the real window: scrolling, the wheel, the panel press.

#include "TempHome.h"

#include "app/KtMsgDialog.h"
#include "controls/ControlCanvas.h"
#include "controls/KtSearchResult.h"
#include "controls/WindowControls.h"
#include "datepicker/KtCalender.h"
#include "mainwindow/Main.h"

#include <QScrollBar>
#include <QStackedWidget>

namespace {

class MainEntryFormTest : public TempHomeTest
{
protected:
    void SetUp() override
    {
        KtMsgDialog::queueAnswers({});
        window.show();
        window.MainPage->setCurrentIndex(2);
    }
    void TearDown() override { KtMsgDialog::resetScript(); }
    Main window;
};

} // namespace

TEST_F(MainEntryFormTest, WheelAndFocusScrollTheFieldsInSteps)
{
    QScrollBar *bar = window.ScrollAdd;
    const int companyTop = window.FieldCompany->y();
    bar->setMaximum(3);
    bar->show();

    // Past the maximum it stops there; every field moves up 8 pixels a step.
    window.CanvasScroll_MouseWheel(window.CanvasScroll, 10, 10, 0, 5);
    EXPECT_EQ(bar->value(), 3);
    EXPECT_EQ(window.ScrollPos, 24);
    EXPECT_EQ(window.FieldCompany->y(), companyTop - 24);

    // The open calendar swallows the wheel.
    window.KtCalender1->show();
    EXPECT_TRUE(window.CanvasScroll_MouseWheel(window.CanvasScroll, 10, 10, 0, -5));
    EXPECT_EQ(bar->value(), 3);
    window.KtCalender1->hide();

    window.CanvasScroll_MouseWheel(window.CanvasScroll, 10, 10, 0, -1);
    EXPECT_EQ(window.FieldCompany->y(), companyTop - 16);
    window.CanvasScroll_MouseWheel(window.CanvasScroll, 10, 10, 0, -9);
    EXPECT_EQ(bar->value(), 0);
    EXPECT_EQ(window.FieldCompany->y(), companyTop);

    // A field high enough in a tall panel brings the form back to the top.
    bar->setValue(3);
    window.RoundRectangleAdd->resize(window.RoundRectangleAdd->width(), 537);
    window.SubScrollIntoView(window.FieldCompany);
    EXPECT_EQ(bar->value(), 0);
    EXPECT_EQ(window.FieldCompany->y(), companyTop);

    // Hidden, the bar takes no wheel.
    bar->hide();
    EXPECT_FALSE(window.CanvasScroll_MouseWheel(window.CanvasScroll, 10, 10, 0, 2));
    EXPECT_EQ(bar->value(), 0);
}

TEST_F(MainEntryFormTest, PressBesideTheFieldsEndsTagTypingOnly)
{
    for (const QString &typing : {QStringLiteral("Company"), QStringLiteral("Tags")}) {
        window.FieldType = typing;
        window.KtSearchResult1->show();
        EXPECT_FALSE(window.RoundRectangleAdd_MouseDown(window.RoundRectangleAdd, 4, 4));
        EXPECT_FALSE(window.KtSearchResult1->isVisible()) << typing.toStdString();
        EXPECT_EQ(window.FieldType, typing == QLatin1String("Tags") ? QString() : typing);
    }
}
