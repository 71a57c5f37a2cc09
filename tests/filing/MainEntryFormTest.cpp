// The entry form on the real window: scrolling, the wheel, the panel press.

#include "TempHome.h"

#include "app/KtFormat.h"
#include "app/KtMsgDialog.h"
#include "controls/ControlCanvas.h"
#include "controls/KtCheckBox.h"
#include "controls/ListBox.h"
#include "controls/KtSearchResult.h"
#include "controls/WindowControls.h"
#include "datepicker/KtCalender.h"
#include "filing/EntryForm.h"
#include "mainwindow/MainWindow.h"
#include "filing/PageListPart.h"
#include "filing/EntryFormPart.h"
#include "tags/KtTags.h"
#include "tags/TagsPart.h"
#include "texts/Languages.h"

#include <QCheckBox>
#include <QLabel>
#include <QMenu>

#include <QApplication>
#include <QScrollBar>
#include <QTest>
#include <QStackedWidget>

namespace {

// Drives the entry form inside a complete main window, partly by calling its event handlers
// directly and partly with simulated keys and clicks, then reads back controls, window state and
// recorded dialogs. Each test gets a fresh window, shown and switched to page 2, where the form
// lives; leaving the form is seen as a return to page 0. Two flags in the window's state carry
// much of the checking: DataNotSaved, which decides whether leaving asks first, and
// DataManuelChanged, which tells a change by hand from one by the program. Dialog answers are
// queued before the step that asks, and the dialogs shown are counted afterwards.
class MainEntryFormTest : public TempHomeTest
{
protected:
    void SetUp() override
    {
        // The dialog script is static, not part of the window, so it is set before the window
        // shows: a dialog raised while it opens already meets it, here with no answer queued.
        KtMsgDialog::queueAnswers({});
        window.show();
        // Qt reports a widget as visible only when its parents are too, so the isVisible checks
        // below need both the shown window and this page in front.
        window.MainPage->setCurrentIndex(2);
    }
    // The script would otherwise outlive this test and leak its answers into the next one.
    void TearDown() override { KtMsgDialog::resetScript(); }
    // Declared before the reference below because members are initialised in order: the window has
    // to exist when the reference binds to it. The window is destroyed only after TearDown has
    // run.
    const std::unique_ptr<MainWindow> windowMade = MainWindow::make();
    MainWindow &window = *windowMade;
};

} // namespace

TEST_F(MainEntryFormTest, WheelAndFocusScrollTheFieldsInSteps)
{
    QScrollBar *bar = window.entryForm()->ScrollAdd;
    // Taken before any scrolling, this is the baseline that the later positions are measured from.
    const int companyTop = window.entryForm()->FieldCompany->y();
    bar->setMaximum(3);
    bar->show();

    // Past the maximum it stops there; every field moves up 8 pixels a step.
    window.entryForm()->CanvasScroll_MouseWheel(window.entryForm()->CanvasScroll, 10, 10, 0, 5);
    // Five steps from 0 are cut to the maximum of 3, and 3 steps of 8 pixels give the offset of 24
    // checked next.
    EXPECT_EQ(bar->value(), 3);
    EXPECT_EQ(window.entryForm()->ScrollPos, 24);
    EXPECT_EQ(window.entryForm()->FieldCompany->y(), companyTop - 24);

    // The open calendar swallows the wheel.
    window.KtCalender1->show();
    // The result is true although nothing moves: the wheel counts as handled. Without the
    // calendar, five steps back would have taken the bar from 3 to 0.
    EXPECT_TRUE(window.entryForm()->CanvasScroll_MouseWheel(window.entryForm()->CanvasScroll, 10, 10, 0, -5));
    EXPECT_EQ(bar->value(), 3);
    window.KtCalender1->hide();

    // One step back leaves the bar at 2, so the field sits 2 x 8 = 16 pixels above its baseline.
    window.entryForm()->CanvasScroll_MouseWheel(window.entryForm()->CanvasScroll, 10, 10, 0, -1);
    EXPECT_EQ(window.entryForm()->FieldCompany->y(), companyTop - 16);
    // Nine steps back from 2 would go below zero; the bar stops at 0 and the field returns exactly
    // to where it began.
    window.entryForm()->CanvasScroll_MouseWheel(window.entryForm()->CanvasScroll, 10, 10, 0, -9);
    EXPECT_EQ(bar->value(), 0);
    EXPECT_EQ(window.entryForm()->FieldCompany->y(), companyTop);

    // A field high enough in a tall panel brings the form back to the top.
    bar->setValue(3);
    // The panel's height is set explicitly because whether a field needs scrolling depends on it;
    // the bar was put back to 3 so that a return to the top can be seen.
    window.entryForm()->RoundRectangleAdd->resize(window.entryForm()->RoundRectangleAdd->width(), 537);
    window.entryForm()->SubScrollIntoView(window.entryForm()->FieldCompany);
    EXPECT_EQ(bar->value(), 0);
    EXPECT_EQ(window.entryForm()->FieldCompany->y(), companyTop);

    // Hidden, the bar takes no wheel.
    bar->hide();
    EXPECT_FALSE(window.entryForm()->CanvasScroll_MouseWheel(window.entryForm()->CanvasScroll, 10, 10, 0, 2));
    EXPECT_EQ(bar->value(), 0);
}

TEST_F(MainEntryFormTest, PressBesideTheFieldsEndsTagTypingOnly)
{
    // Both rounds must hide the search results, but only "Tags" is cleared from FieldType;
    // "Company" has to survive the press.
    for (const QString &typing : {QStringLiteral("Company"), QStringLiteral("Tags")}) {
        window.state.FieldType = typing;
        window.entryForm()->KtSearchResult1->show();
        EXPECT_FALSE(window.entryForm()->RoundRectangleAdd_MouseDown(window.entryForm()->RoundRectangleAdd, 4, 4));
        EXPECT_FALSE(window.entryForm()->KtSearchResult1->isVisible()) << typing.toStdString();
        EXPECT_EQ(window.state.FieldType, typing == QLatin1String("Tags") ? QString() : typing);
    }
}

TEST_F(MainEntryFormTest, SaveFollowsTheFormAndTheBubbleShowsOnlyWhileItIsOff)
{
    // Nothing recomputes the button by itself here: after each group of changes the test calls
    // this check, and only then reads whether Save is enabled.
    window.entryForm()->SubSaveCheckEnable();
    EXPECT_FALSE(window.entryForm()->ButtonSave->isEnabled());
    // With Save off, entering shows the bubble and leaving hides it; the same entry further down,
    // with Save on, must show nothing.
    window.entryForm()->CanvasFloppy_MouseEnter(window.entryForm()->CanvasFloppy);
    EXPECT_TRUE(window.entryForm()->CanvasSaveInfo->isVisible());
    window.entryForm()->CanvasFloppy_MouseExit(window.entryForm()->CanvasFloppy);
    EXPECT_FALSE(window.entryForm()->CanvasSaveInfo->isVisible());

    window.entryForm()->FieldCompany->setText(QStringLiteral("Acme"));
    window.entryForm()->FieldReference->setText(QStringLiteral("Invoice"));
    window.entryForm()->FieldDate->setEditText(QStringLiteral("14/12/2026"));
    // The date's text and its value are held separately, so both are set, to the same day: 14
    // December 2026.
    window.entryForm()->InvoiceDate = QDateTime(QDate(2026, 12, 14), QTime());
    // A new row starts unticked, so a listed page is not enough: Save stays off until the box in
    // column 0 is ticked.
    window.pageList()->ListScan->AddRow(QStringLiteral("scan.pdf"));
    window.entryForm()->SubSaveCheckEnable();
    EXPECT_FALSE(window.entryForm()->ButtonSave->isEnabled()) << "no page ticked";
    window.pageList()->ListScan->setCellCheck(0, 0, true);
    window.entryForm()->SubSaveCheckEnable();
    EXPECT_TRUE(window.entryForm()->ButtonSave->isEnabled());
    window.entryForm()->CanvasFloppy_MouseEnter(window.entryForm()->CanvasFloppy);
    EXPECT_FALSE(window.entryForm()->CanvasSaveInfo->isVisible());

    window.entryForm()->PopupContract->setListIndex(2);
    window.entryForm()->SubSaveCheckEnable();
    EXPECT_FALSE(window.entryForm()->ButtonSave->isEnabled()) << "contract kind 2 wants its date";
    // Kind 4 lets Save through with no contract date, although its date field is shown just as for
    // kind 2. Showing the date and requiring it are separate rules.
    window.entryForm()->PopupContract->setListIndex(4);
    window.entryForm()->SubSaveCheckEnable();
    EXPECT_TRUE(window.entryForm()->ButtonSave->isEnabled());
}

TEST_F(MainEntryFormTest, CancelByClickLeavesAtOnceEscapeAndCloseAsk)
{
    // An empty answer means that no dialog is expected and none is queued; leaves tells whether
    // the window should end on page 0.
    struct Case { const char *how; QString answer; bool leaves; };
    const Case cases[] = {
        {"click", QString(), true},
        {"escape", QStringLiteral("cancel"), false},
        {"escape", QStringLiteral("yes"), false},
        {"escape", QStringLiteral("no"), true},
        {"close", QStringLiteral("cancel"), false},
        {"close", QStringLiteral("no"), true},
    };
    for (const Case &c : cases) {
        // An earlier case may have left the form, so page, unsaved mark and company are set again
        // for every case.
        window.MainPage->setCurrentIndex(2);
        window.state.DataNotSaved.set(true);
        window.entryForm()->FieldCompany->setText(QStringLiteral("Acme"));
        // Empties the record of shown dialogs too, which is what lets each case count its own:
        // none for a click, one for Escape or close.
        KtMsgDialog::resetScript();
        // An empty answer must become an empty list, not a list holding one empty string, which
        // would count as a queued answer.
        KtMsgDialog::queueAnswers(c.answer.isEmpty() ? QStringList() : QStringList{c.answer});
        const QString how = QLatin1String(c.how);
        if (how == QLatin1String("click")) {
            QTest::mouseClick(window.entryForm()->ButtonCancel, Qt::LeftButton);
        } else if (how == QLatin1String("escape")) {
            window.entryForm()->FieldCompany->setFocus();
            QTest::keyClick(window.entryForm()->FieldCompany, Qt::Key_Escape);
        } else {
            window.entryForm()->ButtonAddClose_Action(nullptr);
        }
        const auto asked = KtMsgDialog::shownDialogs();
        EXPECT_EQ(asked.size(), how == QLatin1String("click") ? 0 : 1) << c.how;
        EXPECT_EQ(window.MainPage->currentIndex(), c.leaves ? 0 : 2) << c.how << " " << c.answer.toStdString();
        // Staying has to cost nothing: the unsaved mark is still set, so the next attempt to leave
        // asks again, and the typed text remains. "yes" stays just as "cancel" does here; only
        // "no" leaves.
        if (!c.leaves) {
            EXPECT_TRUE(window.state.DataNotSaved.isSet());
            EXPECT_EQ(window.entryForm()->FieldCompany->text(), QStringLiteral("Acme"));
        }
    }
}

TEST_F(MainEntryFormTest, AFailedSaveOfAnEditKeepsFormAndPage)
{
    // The edit state is set by hand, without loading a stored document through SubRecordEdit
    // first.
    window.state.RecordEdit = true;
    window.pageList()->KtCheckNoFile->setValue(true);
    window.entryForm()->FieldCompany->setText(QStringLiteral("Acme"));
    // Only the company is filled in, so the button is enabled directly instead of through
    // SubSaveCheckEnable, which would keep it off.
    window.entryForm()->ButtonSave->setEnabled(true);
    window.entryForm()->ButtonSave_Action(window.entryForm()->ButtonSave);
    EXPECT_EQ(window.MainPage->currentIndex(), 2);
    EXPECT_TRUE(window.pageList()->KtCheckNoFile->Value());
    EXPECT_EQ(window.entryForm()->FieldCompany->text(), QStringLiteral("Acme"));
}

TEST_F(MainEntryFormTest, WarrantyBoxMenuAndCaption)
{
    // The menu rows and captions compared below are French; the language is global, so the last
    // line of the test puts it back.
    Languages::setLanguage(QStringLiteral("FR"));
    ComboBox *field = window.entryForm()->FieldWarranty;
    EXPECT_FALSE(field->isEnabled());
    window.entryForm()->CheckWarranty->setChecked(true);
    // setChecked alone is a change by the program; the handler is called to enable the field and
    // its label. Neither step marks the form unsaved.
    window.entryForm()->CheckWarranty_Action(window.entryForm()->CheckWarranty);
    EXPECT_TRUE(field->isEnabled());
    EXPECT_TRUE(window.entryForm()->LabelMonth->isEnabled());
    EXPECT_FALSE(window.state.DataNotSaved.isSet());

    // The arrow button is the rightmost 20 pixels only.
    int menus = 0;
    QString chosenText = QStringLiteral("2 ans");
    // Stands in for a person at the menu: it returns the row whose text equals chosenText, or null
    // as if the menu were dismissed. chosenText is captured by reference, so changing it later
    // changes the next choice.
    window.entryForm()->WarrantyMenuChooser = [&](QMenu *menu) -> QAction * {
        ++menus;
        for (QAction *a : menu->actions())
            if (a->text() == chosenText)
                return a;
        return nullptr;
    };
    // The comparison is strict: in a field 100 pixels wide, x = 80 misses the arrow and x = 81
    // opens the menu.
    EXPECT_FALSE(window.entryForm()->FieldWarranty_MouseDown(field, field->width() - 20, 5));
    EXPECT_EQ(menus, 0);
    EXPECT_TRUE(window.entryForm()->FieldWarranty_MouseDown(field, field->width() - 19, 5));
    EXPECT_EQ(menus, 1);
    // The field holds months while the caption may speak of years: "2 ans" is stored as 2 x 12 =
    // 24.
    EXPECT_EQ(field->currentText(), QStringLiteral("24"));
    EXPECT_EQ(window.entryForm()->LabelMonth->text(), QStringLiteral("2 ans"));
    EXPECT_TRUE(window.state.DataNotSaved.isSet());

    // Dismissed: nothing changes.
    chosenText = QStringLiteral("none");
    // No row is called "none", so the chooser returns null. The press still counts as handled, and
    // the 24 months stay.
    EXPECT_TRUE(window.entryForm()->FieldWarranty_MouseDown(field, field->width() - 1, 5));
    EXPECT_EQ(field->currentText(), QStringLiteral("24"));

    field->setEditText(QStringLiteral("30"));
    // 30 months is not a whole number of years, so the caption stays in months, where 24 was shown
    // as "2 ans".
    EXPECT_EQ(window.entryForm()->LabelMonth->text(), QStringLiteral("30 mois"));
    field->setEditText(QString());
    EXPECT_EQ(window.entryForm()->LabelMonth->text(), QStringLiteral("Indéterminée"));

    window.state.DataNotSaved.set(false);
    window.entryForm()->CheckWarranty->setChecked(false);
    window.entryForm()->CheckWarranty_Action(window.entryForm()->CheckWarranty);
    EXPECT_FALSE(field->isEnabled());
    EXPECT_FALSE(window.state.DataNotSaved.isSet());
    // The press lands on the arrow, but a disabled field refuses it and opens no menu.
    EXPECT_FALSE(window.entryForm()->FieldWarranty_MouseDown(field, field->width() - 1, 5));
    Languages::setLanguage(QString());
}

TEST_F(MainEntryFormTest, AmountShowsAsStoredAndKeysToggleTheSign)
{
    // Fixes the number format, on which the expected label "1234.50" depends; the field itself
    // keeps the digits as typed.
    KtFormat::setSettings(1);
    TextField *field = window.entryForm()->FieldAmount;
    field->setFocus();
    // The trailing x is refused, leaving "1234.5".
    QTest::keyClicks(field, QStringLiteral("1234.5x"));
    EXPECT_EQ(field->text(), QStringLiteral("1234.5"));
    EXPECT_EQ(window.entryForm()->LabelAmount->text(), QStringLiteral("1234.50"));
    EXPECT_TRUE(window.state.DataNotSaved.isSet());
    QTest::keyClick(field, Qt::Key_Minus);
    EXPECT_EQ(field->text(), QStringLiteral("-1234.5"));
    // The minus goes to the front although the caret was at the end, and the caret moves along
    // with the text: 7 is the length of "-1234.5".
    EXPECT_EQ(field->cursorPosition(), 7);
    QTest::keyClick(field, Qt::Key_Plus);
    EXPECT_EQ(field->text(), QStringLiteral("1234.5"));

    // The last currency row falls back to the first, opening the preferences.
    int opened = 0;
    window.entryForm()->OpenCurrencyPrefs = [&]() { ++opened; };
    PopupMenu *currency = window.entryForm()->PopupCurrency;
    currency->DeleteAllRows();
    currency->AddRow(QStringLiteral("EUR"));
    currency->AddRow(QStringLiteral("Autres"), QStringLiteral("WinPrefs"));
    // Typing the amount already set this flag, so it is cleared to show that the currency change
    // sets it again.
    window.state.DataNotSaved.set(false);
    // Choosing the "WinPrefs" row by program is enough to run its handler. It must open the
    // preferences exactly once, so the fall back to row 0 may not trigger it again.
    currency->setListIndex(1);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(currency->ListIndex(), 0);
    EXPECT_TRUE(window.state.DataNotSaved.isSet());
}

TEST_F(MainEntryFormTest, ContractKindShowsItsDateAndDetailFollowsItsText)
{
    window.entryForm()->PopupContract->setListIndex(1);
    window.entryForm()->PopupContract_Change(window.entryForm()->PopupContract);
    EXPECT_FALSE(window.entryForm()->FieldDateContract->isVisible());
    // The date field appears for kinds 2 to 4 and is hidden for 0 and 1. The handler is called
    // after each choice, and ending on kind 0 proves that the field also goes away again.
    for (int kind : {2, 3, 4}) {
        window.entryForm()->PopupContract->setListIndex(kind);
        window.entryForm()->PopupContract_Change(window.entryForm()->PopupContract);
        EXPECT_TRUE(window.entryForm()->FieldDateContract->isVisible()) << kind;
    }
    window.entryForm()->PopupContract->setListIndex(0);
    window.entryForm()->PopupContract_Change(window.entryForm()->PopupContract);
    EXPECT_FALSE(window.entryForm()->FieldDateContract->isVisible());

    window.entryForm()->TextAreaDetail->setText(QStringLiteral("note"));
    EXPECT_EQ(window.entryForm()->TextAreaDetail->height(), 140);
    EXPECT_TRUE(window.state.DataNotSaved.isSet());
    // Blanks and a line break count as no text, so the area shrinks from 140 back to 22.
    window.entryForm()->TextAreaDetail->setText(QStringLiteral("  \n "));
    EXPECT_EQ(window.entryForm()->TextAreaDetail->height(), 22);
}

TEST_F(MainEntryFormTest, EveryHandChangeOfEveryFieldMarksTheFormUnsaved)
{
    using EntryForm::Field;
    window.activateWindow();
    // Keys and focus changes depend on an active window, so the test stops here if it never
    // becomes active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    window.entryForm()->PopupType->DeleteAllRows();
    window.entryForm()->PopupType->AddRow(QStringLiteral("Factures"), QStringLiteral("SelFolder|IN"));
    window.entryForm()->PopupType->AddRow(QStringLiteral("Quittances"), QStringLiteral("SelFolder|RE"));
    // Starting on the first of two rows gives the Down key a row to move to; without one, no
    // change would happen and nothing would be marked. The currency is prepared the same way.
    window.entryForm()->PopupType->setListIndex(0);
    window.entryForm()->PopupCurrency->DeleteAllRows();
    window.entryForm()->PopupCurrency->AddRow(QStringLiteral("CHF"));
    window.entryForm()->PopupCurrency->AddRow(QStringLiteral("EUR"));
    window.entryForm()->PopupCurrency->setListIndex(0);

    // How a user changes each field: keys into the control, or a click.
    const auto type = [](QWidget *control, const QString &text) {
        control->setFocus(Qt::OtherFocusReason);
        // Lets whatever the focus change posts run before the first key arrives.
        QApplication::processEvents();
        QTest::keyClicks(control, text);
    };
    const auto press = [](QWidget *control, Qt::Key key) {
        control->setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
        QTest::keyClick(control, key);
    };
    // The program puts the field in a state where the hand change is possible.
    const QMap<Field, std::function<void()>> before = {
        {Field::WarrantyMonths, [&]() { window.entryForm()->CheckWarranty->setChecked(true); }},
        {Field::ContractKind, [&]() { window.entryForm()->PopupContract->setListIndex(2); }},
        {Field::ContractDate, [&]() { window.entryForm()->PopupContract->setListIndex(3); }},
    };
    // Each entry must really change its control. Up on the contract kind, for example, moves from
    // row 2, set by the preparation above, to row 1.
    const QMap<Field, std::function<void()>> byHand = {
        {Field::Book, [&]() { press(window.entryForm()->PopupType, Qt::Key_Down); }},
        {Field::Category, [&]() { type(window.entryForm()->FieldCategory, QStringLiteral("E")); }},
        {Field::Tags, [&]() { type(window.tags()->KtTags1, QStringLiteral("T")); }},
        {Field::Company, [&]() { type(window.entryForm()->FieldCompany, QStringLiteral("A")); }},
        {Field::Reference, [&]() { type(window.entryForm()->FieldReference, QStringLiteral("R")); }},
        {Field::Date1, [&]() { type(window.entryForm()->FieldDate, QStringLiteral("1")); }},
        {Field::Date2, [&]() { type(window.entryForm()->FieldDate2, QStringLiteral("1")); }},
        {Field::Amount, [&]() { type(window.entryForm()->FieldAmount, QStringLiteral("5")); }},
        {Field::Currency, [&]() { press(window.entryForm()->PopupCurrency, Qt::Key_Down); }},
        {Field::WarrantyBox, [&]() { QTest::mouseClick(window.entryForm()->CheckWarranty, Qt::LeftButton); }},
        {Field::WarrantyMonths, [&]() { type(window.entryForm()->FieldWarranty, QStringLiteral("6")); }},
        // Kinds 0 and 1 have no date: the choice alone is the change.
        {Field::ContractKind, [&]() { press(window.entryForm()->PopupContract, Qt::Key_Up); }},
        {Field::ContractDate, [&]() { type(window.entryForm()->FieldDateContract, QStringLiteral("1")); }},
        {Field::Detail, [&]() { type(window.entryForm()->TextAreaDetail, QStringLiteral("n")); }},
    };
    for (const Field field : EntryForm::fields()) {
        SCOPED_TRACE(EntryForm::controlName(field).toStdString());
        // A field added to EntryForm::fields() without an entry here stops the test, so it cannot
        // go unchecked.
        ASSERT_TRUE(byHand.contains(field)) << "no hand change for this field";
        if (before.contains(field))
            before[field]();
        // Cleared after the preparation, since writes by the program can also mark the form
        // unsaved; what is read below then comes from the hand change alone.
        window.state.DataNotSaved.set(false);
        window.state.DataManuelChanged = window.state.DataManuelTypedOnly = false;
        byHand[field]();
        EXPECT_TRUE(window.state.DataNotSaved.isSet());
        EXPECT_TRUE(window.state.DataManuelChanged);
        // This flag stays true only while the changes made are of the kind that lets automatic
        // filling go on; a field that stops filling must leave it false.
        EXPECT_EQ(window.state.DataManuelTypedOnly, !EntryForm::handChangeStopsFilling(field));
    }
    // Holds only when the box is clicked before the step for the months ticks it; a click after
    // that would untick it again.
    EXPECT_TRUE(window.entryForm()->CheckWarranty->isChecked());

    // The program writing the same fields is no hand change.
    window.state.DataManuelChanged = false;
    window.entryForm()->CheckWarranty->setChecked(false);
    window.entryForm()->PopupContract->setListIndex(0);
    window.entryForm()->FieldCompany->setText(QStringLiteral("Acme"));
    // Only this flag is checked: DataNotSaved may well be set by the program's writes, as the
    // detail text shows in an earlier test.
    EXPECT_FALSE(window.state.DataManuelChanged);

    // On an edited document, unticking the box or choosing "no contract"
    // by hand makes Escape ask before the change is lost.
    window.state.RecordEdit = true;
    for (const Field field : {Field::WarrantyBox, Field::ContractKind}) {
        SCOPED_TRACE(EntryForm::controlName(field).toStdString());
        window.entryForm()->CheckWarranty->setChecked(true);
        // With the box ticked and kind 1 chosen, the same hand changes now run the other way: the
        // click unticks, and Up goes from row 1 to 0, "no contract".
        window.entryForm()->PopupContract->setListIndex(1);
        window.state.DataNotSaved.set(false);
        byHand[field]();
        KtMsgDialog::resetScript();
        // "cancel" keeps the form open, so the second round can start from the same page.
        KtMsgDialog::queueAnswers({QStringLiteral("cancel")});
        window.entryForm()->FieldCompany->setFocus();
        QTest::keyClick(window.entryForm()->FieldCompany, Qt::Key_Escape);
        EXPECT_EQ(KtMsgDialog::shownDialogs().size(), 1);
        EXPECT_EQ(window.MainPage->currentIndex(), 2);
    }
    // The contract kind comes last in the loop, so its move to row 0 is what remains, untouched by
    // the cancelled Escape.
    EXPECT_EQ(window.entryForm()->PopupContract->ListIndex(), 0);
}
