// The entry form's fields on the real window, against a small archive:
// company and reference with their suggestions, the category field and
// menu, the date fields and the calendar, the tag field, the book popup,
// the detail text's links, the page memos and the renamable captions.

#include "TempHome.h"

#include "app/KtColor.h"
#include "app/KtDate.h"
#include "app/KtModule.h"
#include "app/KtMsgDialog.h"
#include "controls/ControlCanvas.h"
#include "controls/KtEditLabel.h"
#include "controls/KtSearchResult.h"
#include "controls/KtSwitch.h"
#include "controls/ListBox.h"
#include "controls/WindowControls.h"
#include "databases/DatabasesPart.h"
#include "datepicker/KtCalender.h"
#include "filing/DetailLinks.h"
#include "filing/EntryFormPart.h"
#include "filing/KtFieldMemo.h"
#include "mainwindow/MainWindow.h"
#include "filing/PageListPart.h"
#include "platform/ModeTimer.h"
#include "sourcelist/SourceListPart.h"
#include "store/ArchiveFiles.h"
#include "tags/KtTags.h"
#include "tags/TagsPart.h"
#include "texts/Languages.h"
#include "texts/SharedTexts.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QTimer>

namespace {

// An archive with the documents the suggestions offer.
struct Archive {
    // Leaves db open on the new file so that add can be used at once; whoever wants to open the
    // file elsewhere closes db first. EXPECT is used because an ASSERT cannot return from a
    // constructor.
    Archive()
    {
        EXPECT_EQ(ArchiveFiles::createFile(db, dir.path(), QStringLiteral("Form"), nullptr, &path),
                  ArchiveFiles::CreateStatus::Created);
    }
    // The bound list starts with the type and the save date, unlike the parameters, so a new
    // column has to be added at the same place in both the statement and the list. The save date
    // decides which document of a company is its latest.
    void add(const QString &name, const QString &info, const QString &category, const QString &typ,
             const QString &tags, bool warranty, int months, const QString &saved)
    {
        EXPECT_TRUE(db.execute(QStringLiteral("INSERT INTO Item (Typ, SaveDate, Name, Info, Category, Tags, Warranty, "
                                              "WarrantyTime, Search, ToDel) VALUES (?,?,?,?,?,?,?,?,?,0)"),
                               {typ, saved, name, info, category, tags, warranty, months, QString()}));
    }
    // Declared before db, so that on destruction the database goes first and its folder is removed
    // afterwards.
    QTemporaryDir dir;
    QString path;
    Database db;
};

class MainEntryFieldsTest : public TempHomeTest
{
protected:
    // The window is a member and already exists when this runs, so language, locale and archive
    // reach it after it was made. A failed ASSERT in here keeps the test body from running.
    void SetUp() override
    {
        Languages::setLanguage(QStringLiteral("FR"));
        KtMsgDialog::queueAnswers({});
        // The German locale makes typed digits read as day, month, year and sets the dotted form
        // that the date tests expect. Without it the results would depend on the machine.
        KtDate::setSystemLocale(QLocale(QLocale::German, QLocale::Germany));
        // Acme appears twice with different references, categories and types, and the row of 2025
        // is the later one, so a test can see which document filled the form. "Acorn 50%" and
        // "Home & Garden" bring in characters with a meaning in SQL patterns and in menus.
        archive.add(QStringLiteral("Acme"), QStringLiteral("Invoice 7"), QStringLiteral("Energy"), QStringLiteral("RE"),
                    QStringLiteral("Power</tags>Home"), true, 24, QStringLiteral("2025-03-01 10:00:00"));
        archive.add(QStringLiteral("Acme"), QStringLiteral("Invoice 6"), QStringLiteral("Old"), QStringLiteral("IN"),
                    QString(), false, 0, QStringLiteral("2024-03-01 10:00:00"));
        archive.add(QStringLiteral("Acorn 50%"), QStringLiteral("Rent"), QStringLiteral("Home & Garden"),
                    QStringLiteral("IN"), QString(), false, 0, QStringLiteral("2024-01-01 10:00:00"));
        // Closed before the window opens the same file through its own connection.
        archive.db.close();
        ASSERT_TRUE(window.db.open(archive.path));
        // The captions belong to the archive, so they are read after it has been opened.
        window.databases()->SubDBReadLabel();
        // The tests address these rows by position: 0 is IN, 1 is RE, 2 is WA. The part of the tag
        // after the bar is what becomes the document type.
        window.entryForm()->PopupType->AddRow(QStringLiteral("Factures"), QStringLiteral("SelFolder|IN"));
        window.entryForm()->PopupType->AddRow(QStringLiteral("Quittances"), QStringLiteral("SelFolder|RE"));
        window.entryForm()->PopupType->AddRow(QStringLiteral("Garanties"), QStringLiteral("SelFolder|WA"));
        window.entryForm()->PopupType->setListIndex(0);
        window.entryForm()->SwitchDataAnalysis->setValue(true);
        // The form asks these two functions for the state of keys and mouse. They read the
        // fixture's fields at the moment of the call, so a test just assigns modifiers or buttons
        // to change the answer.
        window.entryForm()->KeyboardNow = [this]() { return modifiers; };
        window.entryForm()->MouseButtonsNow = [this]() { return buttons; };
        window.show();
        // The entry form is on page 2 and has to be shown before its fields can take the focus.
        window.MainPage->setCurrentIndex(2);
        window.activateWindow();
        // Keyboard focus goes to the active window, so the focus checks mean nothing until this
        // holds.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        // Choosing a popup row above already marked the form as changed. Both flags are cleared
        // last so that a test sees its own changes alone.
        window.state.DataNotSaved.set(false);
        window.state.DataManuelChanged = false;
    }
    // Dialog script, locale and language are static state that would leak into the next test.
    void TearDown() override
    {
        KtMsgDialog::resetScript();
        KtDate::setSystemLocale(QLocale::system());
        Languages::setLanguage(QString());
    }
    // Events are run afterwards so that queued focus work is finished before the caller checks
    // anything.
    void focus(QWidget *w)
    {
        w->setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
    }
    QStringList rows() const
    {
        QStringList r;
        for (int i = 0; i < window.entryForm()->KtSearchResult1->ListCount(); ++i)
            r << window.entryForm()->KtSearchResult1->List(i);
        return r;
    }
    // Calls the key handler directly instead of sending an event, so its answer can be checked:
    // true means the form took the key, false leaves it to the field. Any widget other than
    // company and reference is treated as the category field.
    bool key(QWidget *w, const QString &k)
    {
        if (w == window.entryForm()->FieldCompany)
            return window.entryForm()->FieldCompany_KeyDown(window.entryForm()->FieldCompany, k);
        if (w == window.entryForm()->FieldReference)
            return window.entryForm()->FieldReference_KeyDown(window.entryForm()->FieldReference, k);
        return window.entryForm()->FieldCategory_KeyDown(window.entryForm()->FieldCategory, k);
    }

    // Declared before the window so that it is destroyed after it; the archive's folder must not
    // go while the window still has the database open.
    Archive archive;
    const std::unique_ptr<MainWindow> windowMade = MainWindow::make();
    MainWindow &window = *windowMade;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    Qt::MouseButtons buttons = Qt::NoButton;
};

// The handlers receive a key as a one-character string. Codes 30 and 31 stand for the up and down
// arrows; 13, 9 and 27 are the ASCII codes of Return, Tab and Escape.
const QString kUp = QString(QChar(30));
const QString kDown = QString(QChar(31));
const QString kReturn = QString(QChar(13));
const QString kTab = QString(QChar(9));
const QString kEscape = QString(QChar(27));

} // namespace

TEST_F(MainEntryFieldsTest, ACompanyChosenByKeyFillsTheFormFromItsLatestDocument)
{
    focus(window.entryForm()->FieldCompany);
    EXPECT_EQ(window.state.FieldType, QStringLiteral("Company"));
    QTest::keyClicks(window.entryForm()->FieldCompany, QStringLiteral("ac"));
    ASSERT_FALSE(window.entryForm()->KtSearchResult1->isHidden());
    // Lower-case "ac" finds both names, and Acme is listed once although two documents carry it.
    EXPECT_EQ(rows(), QStringList({"Acme", "Acorn 50%"}));
    // The popup hangs under the field.
    const QPoint under = window.entryForm()->KtSearchResult1->parentWidget()->mapFromGlobal(
        window.entryForm()->FieldCompany->mapToGlobal(QPoint(-18, window.entryForm()->FieldCompany->height())));
    EXPECT_EQ(window.entryForm()->KtSearchResult1->pos(), under);
    // The popup starts 18 pixels left of the field and reaches 18 beyond its right edge, hence 36
    // more in width.
    EXPECT_EQ(window.entryForm()->KtSearchResult1->width(), window.entryForm()->FieldCompany->width() + 36);
    // Typing a company counts as typed by hand, yet the filling runs.
    EXPECT_TRUE(window.state.DataManuelChanged);
    EXPECT_TRUE(window.state.DataNotSaved.isSet());

    EXPECT_TRUE(key(window.entryForm()->FieldCompany, kUp));
    // Nothing was highlighted before, and the up arrow then lands on the first row.
    EXPECT_EQ(window.entryForm()->KtSearchResult1->ListIndex(), 0);
    EXPECT_TRUE(key(window.entryForm()->FieldCompany, kReturn));
    EXPECT_EQ(window.entryForm()->FieldCompany->text(), QStringLiteral("Acme"));
    // All the values from here to the warranty box belong to the document saved on 2025-03-01.
    // "Invoice 6" or "Old" here would mean that the older Acme document was taken.
    EXPECT_EQ(window.entryForm()->FieldReference->text(), QStringLiteral("Invoice 7"));
    EXPECT_EQ(window.entryForm()->FieldCategory->Text(), QStringLiteral("Energy"));
    EXPECT_EQ(window.tags()->SubTagsValue(), QStringLiteral("Power</tags>Home"));
    // Compared by tag because the row shows a translated name, while the document stores the short
    // type.
    EXPECT_EQ(window.entryForm()->PopupType->RowTag(window.entryForm()->PopupType->ListIndex()), QStringLiteral("SelFolder|RE"));
    EXPECT_TRUE(window.entryForm()->CheckWarranty->isChecked());
    // The focus moves on to the reference with its text selected, so typing there replaces the
    // suggestion in one go.
    EXPECT_EQ(QApplication::focusWidget(), window.entryForm()->FieldReference);
    EXPECT_EQ(window.entryForm()->FieldReference->selectedText(), QStringLiteral("Invoice 7"));
    EXPECT_TRUE(window.entryForm()->KtSearchResult1->isHidden());
    // The filled form still lets a later company fill it again.
    EXPECT_FALSE(window.state.DataManuelChanged);

    // A category changed by hand stops the filling: Tab with the only
    // suggestion takes it and moves on, the rest stays.
    focus(window.entryForm()->FieldCategory);
    // Selecting first makes the typed text replace "Energy" instead of being added to it.
    window.entryForm()->FieldCategory->lineEdit()->selectAll();
    QTest::keyClicks(window.entryForm()->FieldCategory->lineEdit(), QStringLiteral("Mine"));
    EXPECT_TRUE(window.state.DataManuelChanged);
    focus(window.entryForm()->FieldCompany);
    window.entryForm()->FieldCompany->clear();
    QTest::keyClicks(window.entryForm()->FieldCompany, QStringLiteral("corn"));
    // "corn" is found inside "Acorn 50%", so a suggestion need not begin with the typed text.
    ASSERT_EQ(rows(), QStringList({"Acorn 50%"}));
    EXPECT_TRUE(key(window.entryForm()->FieldCompany, kTab));
    EXPECT_EQ(window.entryForm()->FieldCompany->text(), QStringLiteral("Acorn 50%"));
    // Taking the Acorn suggestion changes the company alone. Its latest document has the reference
    // "Rent", which must not show up here.
    EXPECT_EQ(window.entryForm()->FieldReference->text(), QStringLiteral("Invoice 7"));
    EXPECT_EQ(window.entryForm()->FieldCategory->Text(), QStringLiteral("Mine"));
    EXPECT_EQ(QApplication::focusWidget(), window.entryForm()->FieldReference);
    EXPECT_TRUE(window.entryForm()->KtSearchResult1->isHidden());
}

TEST_F(MainEntryFieldsTest, PopupKeysTakeOrKeepTheTypedText)
{
    focus(window.entryForm()->FieldCompany);
    // Hidden: every key is the field's.
    EXPECT_FALSE(key(window.entryForm()->FieldCompany, kReturn));
    EXPECT_FALSE(key(window.entryForm()->FieldCompany, kTab));

    // With analysis off, a chosen company is written into its own field and nothing is copied from
    // its documents.
    window.entryForm()->SwitchDataAnalysis->setValue(false);
    QTest::keyClicks(window.entryForm()->FieldCompany, QStringLiteral("Ac"));
    ASSERT_EQ(window.entryForm()->KtSearchResult1->ListCount(), 2);
    // Return with nothing highlighted keeps the text and closes.
    EXPECT_TRUE(key(window.entryForm()->FieldCompany, kReturn));
    EXPECT_EQ(window.entryForm()->FieldCompany->text(), QStringLiteral("Ac"));
    EXPECT_TRUE(window.entryForm()->KtSearchResult1->isHidden());

    // Down past the last stays there; Return takes it, caret at the end;
    // with analysis off nothing else is filled and the focus stays.
    QTest::keyClicks(window.entryForm()->FieldCompany, QStringLiteral("o"));
    // Typing the "o" reopened the list with Acorn alone. Going back to "Ac" brings both rows back
    // with none highlighted.
    window.entryForm()->FieldCompany->setText(QStringLiteral("Ac"));
    ASSERT_EQ(window.entryForm()->KtSearchResult1->ListCount(), 2);
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(key(window.entryForm()->FieldCompany, kDown));
    // Four presses on two rows go from none to 0, to 1, and then stay at 1 instead of wrapping
    // round.
    EXPECT_EQ(window.entryForm()->KtSearchResult1->ListIndex(), 1);
    EXPECT_TRUE(key(window.entryForm()->FieldCompany, kReturn));
    EXPECT_EQ(window.entryForm()->FieldCompany->text(), QStringLiteral("Acorn 50%"));
    // "Acorn 50%" has nine characters, so position 9 is behind the last one.
    EXPECT_EQ(window.entryForm()->FieldCompany->cursorPosition(), 9);
    EXPECT_TRUE(window.entryForm()->FieldReference->text().isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), window.entryForm()->FieldCompany);

    // Escape in the field closes and keeps the focus; Shift+Tab is never
    // taken; Tab with several and none highlighted moves on unchanged.
    window.entryForm()->FieldCompany->setText(QStringLiteral("Ac"));
    EXPECT_TRUE(key(window.entryForm()->FieldCompany, kEscape));
    EXPECT_TRUE(window.entryForm()->KtSearchResult1->isHidden());
    // The field already holds "Ac", and QLineEdit reports a change only when the text differs. The
    // step over "Acm" is what makes the popup open again after Escape.
    window.entryForm()->FieldCompany->setText(QStringLiteral("Acm"));
    window.entryForm()->FieldCompany->setText(QStringLiteral("Ac"));
    modifiers = Qt::ShiftModifier;
    // False leaves the key to the field and the popup open, so the plain Tab that follows is still
    // handled as a popup key.
    EXPECT_FALSE(key(window.entryForm()->FieldCompany, kTab));
    modifiers = Qt::NoModifier;
    EXPECT_TRUE(key(window.entryForm()->FieldCompany, kTab));
    EXPECT_EQ(window.entryForm()->FieldCompany->text(), QStringLiteral("Ac"));
    EXPECT_EQ(QApplication::focusWidget(), window.entryForm()->FieldReference);

    // The reference offers the company's references; Tab goes to the date.
    window.entryForm()->FieldCompany->setText(QStringLiteral("Acme"));
    focus(window.entryForm()->FieldReference);
    EXPECT_EQ(window.state.FieldType, QStringLiteral("Reference"));
    QTest::keyClicks(window.entryForm()->FieldReference, QStringLiteral("inv"));
    EXPECT_EQ(rows(), QStringList({"Invoice 6", "Invoice 7"}));
    // Down highlights the first row, "Invoice 6", and Tab takes the highlighted row even though
    // two are offered.
    EXPECT_TRUE(key(window.entryForm()->FieldReference, kDown));
    EXPECT_TRUE(key(window.entryForm()->FieldReference, kTab));
    EXPECT_EQ(window.entryForm()->FieldReference->text(), QStringLiteral("Invoice 6"));
    // The date field is a combo box, where the focus may sit on the inner line edit; both count as
    // being in the field.
    EXPECT_TRUE(window.entryForm()->FieldDate->isAncestorOf(QApplication::focusWidget())
                || QApplication::focusWidget() == window.entryForm()->FieldDate);

    // Pasted line breaks become blanks, one each.
    window.entryForm()->FieldReference->setText(QStringLiteral("a\r\nb"));
    EXPECT_EQ(window.entryForm()->FieldReference->text(), QStringLiteral("a  b"));

    // With the setting on, an emptied field offers every value.
    window.state.DisplaySearchList = true;
    focus(window.entryForm()->FieldCompany);
    window.entryForm()->FieldCompany->clear();
    // Three documents but two rows, because Acme's documents share one.
    EXPECT_EQ(window.entryForm()->KtSearchResult1->ListCount(), 2);
}

TEST_F(MainEntryFieldsTest, CategoryFieldKeysAndMenu)
{
    ComboBox *field = window.entryForm()->FieldCategory;
    focus(field);
    EXPECT_EQ(window.state.FieldType, QStringLiteral("Category"));
    // Hidden popup: arrows taken, Shift+Tab to the detail.
    EXPECT_TRUE(key(field, kUp));
    // With the popup hidden a plain Tab is not taken here and stays with the field's own handling.
    EXPECT_FALSE(key(field, kTab));
    modifiers = Qt::ShiftModifier;
    EXPECT_TRUE(key(field, kTab));
    modifiers = Qt::NoModifier;
    EXPECT_EQ(QApplication::focusWidget(), window.entryForm()->TextAreaDetail);

    QStringList offered;
    QString pick = QStringLiteral("Home & Garden");
    // Takes the place of showing the menu: it notes the offered entries and returns the one whose
    // data equals pick, or null as if the menu had been dismissed. Data is compared and not the
    // text, since an ampersand in a QAction's text marks a shortcut and "Home & Garden" contains
    // one.
    window.entryForm()->CategoryMenuChooser = [&](QMenu *menu) -> QAction * {
        offered.clear();
        QAction *chosen = nullptr;
        for (QAction *a : menu->actions()) {
            offered << a->data().toString();
            if (a->data().toString() == pick)
                chosen = a;
        }
        return chosen;
    };
    // The arrow takes up the last 19 pixels: a press at width minus 20 is the field's and opens no
    // menu, one at width minus 19 opens it.
    EXPECT_FALSE(window.entryForm()->FieldCategory_MouseDown(field, field->width() - 20, 5));
    EXPECT_TRUE(offered.isEmpty());
    // Cleared right before the choice, so that both flags found set below come from it.
    window.state.DataNotSaved.set(false);
    window.state.DataManuelChanged = false;
    EXPECT_TRUE(window.entryForm()->FieldCategory_MouseDown(field, field->width() - 19, 5));
    QApplication::processEvents();
    EXPECT_EQ(offered, QStringList({"Energy", "Home & Garden", "Old"}));
    EXPECT_EQ(field->Text(), QStringLiteral("Home & Garden"));
    EXPECT_TRUE(window.state.DataNotSaved.isSet());
    EXPECT_TRUE(window.state.DataManuelChanged);
    // After a choice the focus goes on to the company, whereas a dismissed menu gives it back to
    // the category.
    EXPECT_EQ(QApplication::focusWidget(), window.entryForm()->FieldCompany);

    // A disabled field takes no click.
    field->setEnabled(false);
    // The press is well inside the arrow, so it is refused because the field is disabled and for
    // no other reason.
    EXPECT_FALSE(window.entryForm()->FieldCategory_MouseDown(field, field->width() - 1, 5));
    field->setEnabled(true);

    // Dismissed: the focus comes back, nothing changes.
    pick.clear();
    EXPECT_TRUE(window.entryForm()->FieldCategory_MouseDown(field, field->width() - 1, 5));
    QApplication::processEvents();
    EXPECT_EQ(field->Text(), QStringLiteral("Home & Garden"));
    EXPECT_TRUE(field->isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == field);

    // Typing offers the categories; Tab with the only one goes to the company.
    field->setEditText(QString());
    QTest::keyClicks(field->lineEdit(), QStringLiteral("ner"));
    // "ner" sits in the middle of "Energy" and in no other category of the archive.
    ASSERT_EQ(rows(), QStringList({"Energy"}));
    EXPECT_TRUE(key(field, kTab));
    EXPECT_EQ(field->Text(), QStringLiteral("Energy"));
    EXPECT_EQ(QApplication::focusWidget(), window.entryForm()->FieldCompany);

    // Written by a suggestion: not saved, but no hand change.
    window.state.DataManuelChanged = true;
    // The hand-change flag starts as true, so the check below shows that a suggestion clears it
    // and does not merely leave it alone. This flag has to be on while the text is written,
    // because the change is handled during that call.
    window.state.AutoCompleteInUse = true;
    field->setEditText(QStringLiteral("Old"));
    window.state.AutoCompleteInUse = false;
    EXPECT_FALSE(window.state.DataManuelChanged);
}

TEST_F(MainEntryFieldsTest, DatesReadTypedTextsAndFillTodayOnTab)
{
    ComboBox *date = window.entryForm()->FieldDate;
    focus(date);
    EXPECT_EQ(window.state.FieldType, QStringLiteral("Date"));
    // Letters and the up arrow are refused; digits and separators pass.
    EXPECT_TRUE(window.entryForm()->FieldDate_KeyDown(date, QStringLiteral("a")));
    // True means the handler swallowed the key, so nothing reaches the line edit.
    EXPECT_TRUE(window.entryForm()->FieldDate_KeyDown(date, kUp));
    EXPECT_FALSE(window.entryForm()->FieldDate_KeyDown(date, QStringLiteral("5")));
    modifiers = Qt::ControlModifier; // a paste is no typing
    EXPECT_FALSE(window.entryForm()->FieldDate_KeyDown(date, QStringLiteral("v")));
    modifiers = Qt::NoModifier;

    QTest::keyClicks(date->lineEdit(), QStringLiteral("010234"));
    ASSERT_TRUE(window.entryForm()->InvoiceDate.has_value());
    // Day 01, month 02, year 34, which is read as 2034.
    EXPECT_EQ(window.entryForm()->InvoiceDate->date(), QDate(2034, 2, 1));
    EXPECT_EQ(window.entryForm()->LabelDateInvoiceWarning->text(), QStringLiteral("01.02.2034"));
    EXPECT_FALSE(window.entryForm()->LabelDateInvoiceWarning->isHidden());
    // The text is left as typed while the field has the focus; only the hint beside it shows how
    // it was read.
    EXPECT_EQ(date->Text(), QStringLiteral("010234"));
    EXPECT_TRUE(window.state.DataNotSaved.isSet());

    // Leaving writes the four-digit form and hides the hint.
    focus(window.entryForm()->FieldDate2);
    EXPECT_EQ(date->Text(), QStringLiteral("01.02.2034"));
    EXPECT_TRUE(window.entryForm()->LabelDateInvoiceWarning->isHidden());
    EXPECT_EQ(window.state.FieldType, QStringLiteral("Date2"));

    // No date: none, the text stays, the hint keeps what it showed.
    date->setEditText(QStringLiteral("010234"));
    EXPECT_FALSE(window.entryForm()->LabelDateInvoiceWarning->isHidden());
    // Five digits for the year make it unreadable: the date is dropped at once, but neither the
    // text nor the last hint is touched.
    date->setEditText(QStringLiteral("01.02.20345"));
    EXPECT_FALSE(window.entryForm()->InvoiceDate.has_value());
    EXPECT_EQ(date->Text(), QStringLiteral("01.02.20345"));
    EXPECT_FALSE(window.entryForm()->LabelDateInvoiceWarning->isHidden());
    EXPECT_EQ(window.entryForm()->LabelDateInvoiceWarning->text(), QStringLiteral("01.02.2034"));
    window.entryForm()->FieldDate_LostFocus(date);
    // Leaving the field must not replace text that could not be read, or the user would lose what
    // was typed.
    EXPECT_EQ(date->Text(), QStringLiteral("01.02.20345"));

    // Empty and left by Tab: today; left by a press elsewhere: empty.
    date->setEditText(QString());
    buttons = Qt::LeftButton;
    // Called directly, so no focus really moves. The handler asks MouseButtonsNow: a button held
    // down means the user clicked elsewhere, and today's date is not filled in.
    window.entryForm()->FieldDate_LostFocus(date);
    EXPECT_TRUE(date->Text().isEmpty());
    buttons = Qt::NoButton;
    window.entryForm()->FieldDate_LostFocus(date);
    EXPECT_EQ(date->Text(), KtDate::AutoDate(QDate::currentDate(), true));
    ASSERT_TRUE(window.entryForm()->InvoiceDate.has_value());
    EXPECT_EQ(window.entryForm()->InvoiceDate->date(), QDate::currentDate());
    // The second date stays empty; the contract date fills as the first.
    window.entryForm()->FieldDate2_LostFocus(window.entryForm()->FieldDate2);
    // No button is down here either, so it is the field and not the way of leaving it that makes
    // the difference.
    EXPECT_TRUE(window.entryForm()->FieldDate2->Text().isEmpty());
    window.entryForm()->FieldDateContract_LostFocus(window.entryForm()->FieldDateContract);
    EXPECT_EQ(window.entryForm()->FieldDateContract->Text(), KtDate::AutoDate(QDate::currentDate(), true));

    // The contract mark shows OK only while its field shows.
    window.entryForm()->PopupContract->setListIndex(0);
    window.entryForm()->PopupContract_Change(window.entryForm()->PopupContract);
    // Row 0 hides the field, yet the date read from it earlier is still held. Whoever uses
    // ContractDate has to look at the contract row as well.
    EXPECT_TRUE(window.entryForm()->ContractDate.has_value());
    EXPECT_FALSE(window.entryForm()->FieldDateContract->isVisible());
}

// Ctrl with a letter is a shortcut, in the fields that refuse letters too:
// Ctrl+A selects what was typed, and the next key replaces it.
TEST_F(MainEntryFieldsTest, CtrlAInTheAmountAndDateFieldsSelectsAll)
{
    // Without the fixture's function the form falls back on the real keyboard state, so the whole
    // path of the key is tested.
    window.entryForm()->KeyboardNow = nullptr; // the keyboard's own state
    // The amount is a line edit itself, while the date's line edit sits inside a combo box. The
    // cast gives both entries one type, which the initializer list needs.
    for (QLineEdit *field : {static_cast<QLineEdit *>(window.entryForm()->FieldAmount), window.entryForm()->FieldDate->lineEdit()}) {
        focus(field);
        QTest::keyClicks(field, QStringLiteral("12.5"));
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        EXPECT_EQ(field->selectedText(), QStringLiteral("12.5")) << field->objectName().toStdString();
        // A digit replaces the text only if the selection is real and still there; without it the
        // result would be "12.57".
        QTest::keyClick(field, Qt::Key_7);
        EXPECT_EQ(field->text(), QStringLiteral("7")) << field->objectName().toStdString();
        // A letter without Ctrl is still refused.
        QTest::keyClick(field, Qt::Key_A);
        EXPECT_EQ(field->text(), QStringLiteral("7"));
    }
}

// Shift+Tab in the category field goes to the detail text, with the popup
// shown or hidden, whether X11 sends it as Backtab with Shift or as Tab with
// Shift, and however late the window system is asked about the Shift key:
// on a busy machine it has seen Shift let go before the press is handled.
TEST_F(MainEntryFieldsTest, ShiftTabInTheCategoryFieldReachesTheDetail)
{
    // Shift is told twice: the event carries it, and the window system may give another answer
    // when asked. The cases combine both key codes and both popup states with a late answer, and
    // two of them with one in time.
    struct Case {
        Qt::Key key;
        bool popupShown;
        Qt::KeyboardModifiers keyboardLater; // what the window system says when asked
    };
    const Case cases[] = {
        {Qt::Key_Backtab, false, Qt::NoModifier}, {Qt::Key_Backtab, true, Qt::NoModifier},
        {Qt::Key_Tab, false, Qt::NoModifier},     {Qt::Key_Tab, true, Qt::NoModifier},
        {Qt::Key_Backtab, false, Qt::ShiftModifier}, {Qt::Key_Tab, true, Qt::ShiftModifier},
    };
    ComboBox *field = window.entryForm()->FieldCategory;
    for (const Case &c : cases) {
        const std::string name = (c.key == Qt::Key_Backtab ? std::string("Backtab") : std::string("Tab")) +
                                 (c.popupShown ? " popup shown" : " popup hidden") +
                                 (c.keyboardLater == Qt::NoModifier ? ", Shift already up" : "");
        // Emptying the field also takes away the text of the previous case, so the popup starts
        // hidden.
        field->setEditText(QString());
        focus(field);
        // Stops the whole test, since the keys that follow would go to some other widget.
        ASSERT_EQ(QApplication::focusWidget(), field) << name;
        if (c.popupShown)
            QTest::keyClicks(field, QStringLiteral("ner"));
        // The popup may come or go a little later, so its state is waited for before the key is
        // sent.
        ASSERT_TRUE(QTest::qWaitFor([&]() { return window.entryForm()->KtSearchResult1->isVisible() == c.popupShown; }))
            << name;
        // Sets the answer of KeyboardNow alone. The event two steps on carries Shift in each case,
        // and the handler has to go by the event.
        modifiers = c.keyboardLater;
        QTest::keyClick(QApplication::focusWidget(), c.key, Qt::ShiftModifier);
        modifiers = Qt::NoModifier;
        EXPECT_EQ(QApplication::focusWidget(), window.entryForm()->TextAreaDetail) << name;
        EXPECT_TRUE(window.entryForm()->KtSearchResult1->isHidden()) << name;
        // The typed text stays as typed: no suggestion was taken.
        EXPECT_EQ(field->Text(), c.popupShown ? QStringLiteral("ner") : QString()) << name;
    }

    // Tab alone moves on to the tag field even while the window system
    // still says Shift is held (it has not yet seen it let go).
    field->setEditText(QString());
    focus(field);
    // The reverse of the cases above: the keyboard claims Shift while the event has none. Trusting
    // the keyboard would send the focus back to the detail text.
    modifiers = Qt::ShiftModifier;
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    modifiers = Qt::NoModifier;
    EXPECT_EQ(QApplication::focusWidget(), window.tags()->KtTags1);
}

// Ctrl+A in the amount field selects the amount, in whatever order the
// window system delivers the presses and releases of Ctrl and A, and
// whatever it says of Ctrl when asked while the keys wait in the queue.
TEST_F(MainEntryFieldsTest, CtrlAInTheAmountFieldSelectsAllInEveryOrderOfTheKeys)
{
    struct Key {
        QEvent::Type type;
        Qt::Key key;
        Qt::KeyboardModifiers held; // as X11 gives them: before the event
        QString text;
    };
    // With Ctrl held, the A key delivers the control character 1 and not a letter, so the event's
    // text alone does not say "a".
    const QString ctrlA = QString(QChar(1));
    const Key ctrlDown{QEvent::KeyPress, Qt::Key_Control, Qt::NoModifier, QString()};
    const Key ctrlUp{QEvent::KeyRelease, Qt::Key_Control, Qt::ControlModifier, QString()};
    const Key aDown{QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier, ctrlA};
    const Key aUpWithCtrl{QEvent::KeyRelease, Qt::Key_A, Qt::ControlModifier, ctrlA};
    // Once Ctrl is up, the release of A carries a plain "a". That must neither be typed nor undo
    // the selection.
    const Key aUpAlone{QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, QStringLiteral("a")};
    struct Case {
        const char *name;
        QList<Key> keys;
        Qt::KeyboardModifiers keyboardWhenAsked;
    };
    // Two orders of letting go, each with both answers of the keyboard. What the events carry
    // stays the same within an order, so the result may not depend on the answer.
    const Case cases[] = {
        {"A let go first, asked in time", {ctrlDown, aDown, aUpWithCtrl, ctrlUp}, Qt::ControlModifier},
        {"A let go first, asked late", {ctrlDown, aDown, aUpWithCtrl, ctrlUp}, Qt::NoModifier},
        {"Ctrl let go first, asked in time", {ctrlDown, aDown, ctrlUp, aUpAlone}, Qt::ControlModifier},
        {"Ctrl let go first, asked late", {ctrlDown, aDown, ctrlUp, aUpAlone}, Qt::NoModifier},
    };
    TextField *field = window.entryForm()->FieldAmount;
    // Builds the event by hand, since QTest's key functions would choose the modifiers and the
    // text themselves. It goes to whatever widget has the focus at that moment.
    const auto send = [](const Key &k) {
        QKeyEvent e(k.type, k.key, k.held, k.text);
        QApplication::sendEvent(QApplication::focusWidget(), &e);
    };
    for (const Case &c : cases) {
        field->clear();
        focus(field);
        QTest::keyClicks(field, QStringLiteral("123,45"));
        ASSERT_EQ(field->text(), QStringLiteral("123,45")) << c.name;
        modifiers = c.keyboardWhenAsked;
        for (const Key &k : c.keys)
            send(k);
        modifiers = Qt::NoModifier;
        EXPECT_EQ(field->selectedText(), QStringLiteral("123,45")) << c.name;
        // The 8 replaces the selected amount. If the selection had been lost, it would be added
        // and the text would be longer than one character.
        send({QEvent::KeyPress, Qt::Key_8, Qt::NoModifier, QStringLiteral("8")});
        send({QEvent::KeyRelease, Qt::Key_8, Qt::NoModifier, QStringLiteral("8")});
        EXPECT_EQ(field->text(), QStringLiteral("8")) << c.name;
    }

    // A letter typed alone stays refused while the window system already
    // says Ctrl is held (pressed after the letter, still in the queue).
    field->setText(QStringLiteral("123,45"));
    // The caret goes behind the six characters with nothing selected, so an accepted "x" would
    // show up at the end of the amount.
    field->setCursorPosition(6);
    modifiers = Qt::ControlModifier;
    send({QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x")});
    modifiers = Qt::NoModifier;
    EXPECT_EQ(field->text(), QStringLiteral("123,45"));
}

// Escape that closes the date picker or the tag field's popup leaves the
// keyboard focus in the field that opened it: the next key lands there.
TEST_F(MainEntryFieldsTest, EscapeClosingAPopupLeavesTheFocusInItsField)
{
    // Waits, because focus can return after the popup has closed. A child counts too, as a combo
    // box may hand the focus to its line edit.
    const auto focusIn = [](QWidget *field) {
        return QTest::qWaitFor([field]() {
            QWidget *now = QApplication::focusWidget();
            return now && (now == field || field->isAncestorOf(now));
        });
    };

    // The picker, opened with the mouse on the field's arrow.
    ComboBox *date = window.entryForm()->FieldDate;
    date->setEditText(QString());
    buttons = Qt::LeftButton; // held while the picker opens
    bool escaped = false;
    // The mouse press below does not return until the picker has closed. The Escape therefore has
    // to be queued beforehand, to run while the press is still being handled.
    QTimer::singleShot(0, window.KtCalender1, [&]() {
        // The button goes up before the picker is used, as it would by hand; the picker must have
        // the focus before Escape can reach it.
        buttons = Qt::NoButton;
        EXPECT_TRUE(QTest::qWaitFor([&]() { return window.KtCalender1->hasFocus(); }));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        escaped = true;
    });
    QTest::mousePress(date, Qt::LeftButton, {}, QPoint(date->width() - 5, date->height() / 2));
    QTest::mouseRelease(date, Qt::LeftButton, {}, QPoint(date->width() - 5, date->height() / 2));
    // Shows that the press really opened the picker and waited; otherwise the focus check below
    // would pass without having tested anything.
    ASSERT_TRUE(escaped);
    EXPECT_TRUE(focusIn(date));
    // The digit is sent to whatever has the focus, so finding it in the date field proves that the
    // keys arrive there.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_5);
    EXPECT_EQ(date->Text(), QStringLiteral("5"));
    EXPECT_TRUE(QTest::qWaitFor([&]() { return window.KtCalender1->isHidden(); }));

    // The tag field's popup, its list clicked into: Escape closes it, the
    // form keeps it (no Cancel) and the tag field has the keys again.
    window.tags()->Var_Tags = QStringList({"Invoice", "Tax"});
    focus(window.tags()->KtTags1);
    ASSERT_FALSE(window.entryForm()->KtSearchResult1->isHidden());
    QListWidget *list = window.entryForm()->KtSearchResult1->ListSearch();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
    // Escape has to start from the list: pressed in the tag field it would go through that field's
    // own key handler.
    ASSERT_TRUE(list->hasFocus());
    window.state.DataNotSaved.set(false);
    QTest::keyClick(list, Qt::Key_Escape);
    EXPECT_TRUE(window.entryForm()->KtSearchResult1->isHidden());
    // Page 2 still showing means that Escape closed the popup and did not go on to cancel the
    // form.
    EXPECT_EQ(window.MainPage->currentIndex(), 2);
    EXPECT_TRUE(focusIn(window.tags()->KtTags1));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_K);
    EXPECT_EQ(window.tags()->SubTagsTyped(), QStringLiteral("k"));
}

TEST_F(MainEntryFieldsTest, ACalendarTakenOverByTheSecondDateGivesItsDayThereOnly)
{
    // Weeks start on Monday, which fixes the cell numbers used below: 1 September 2025 is a Monday
    // and falls into the first cell.
    window.KtCalender1->FirstDayOfWeek = 1;
    ComboBox *first = window.entryForm()->FieldDate;
    ComboBox *second = window.entryForm()->FieldDate2;
    first->setEditText(QStringLiteral("03.03.2025"));
    second->setEditText(QStringLiteral("10.09.2025"));
    // Not on the arrow: the field handles the press.
    EXPECT_FALSE(window.entryForm()->FieldDate_MouseDown(first, first->width() - 20, 5));
    // Far enough to the right for the arrow, but the topmost pixel row does not belong to it.
    EXPECT_FALSE(window.entryForm()->FieldDate_MouseDown(first, first->width() - 5, 0));
    EXPECT_FALSE(window.KtCalender1->isVisible());

    bool secondReturned = false;
    // Opening the calendar blocks until it is done, so the steps are nested: this timer runs
    // inside the call for the first date, and the one within it runs inside the call for the
    // second.
    QTimer::singleShot(0, [&]() {
        EXPECT_TRUE(window.KtCalender1->isVisible());
        // Tag names the field that owns the calendar: 1 for the first date, 2 once the second has
        // taken over.
        EXPECT_EQ(window.KtCalender1->Tag, 1);
        // The same arrow again returns at once.
        EXPECT_TRUE(window.entryForm()->FieldDate_MouseDown(first, first->width() - 5, 5));
        QTimer::singleShot(0, [&]() {
            EXPECT_EQ(window.KtCalender1->Tag, 2);
            QTest::qWait(30);
            QTest::mouseClick(window.KtCalender1->CanvasJour(16), Qt::LeftButton, {}, QPoint(17, 12));
        });
        // Takes the calendar over while the first call is still waiting for it. The inner timer
        // had to be set beforehand, as this call blocks as well.
        EXPECT_TRUE(window.entryForm()->FieldDate2_MouseDown(second, second->width() - 5, 5));
        secondReturned = true;
    });
    EXPECT_TRUE(window.entryForm()->FieldDate_MouseDown(first, first->width() - 5, 5));
    // The first call came back after the second one had finished.
    EXPECT_TRUE(secondReturned);
    // September 2025 starts in cell 0: cell 16 is the 17th.
    EXPECT_EQ(second->Text(), QStringLiteral("17.09.2025"));
    ASSERT_TRUE(window.entryForm()->InvoiceDate2.has_value());
    EXPECT_EQ(window.entryForm()->InvoiceDate2->date(), QDate(2025, 9, 17));
    // The first call also ends when the calendar closes, but it must not write the chosen day into
    // its own field.
    EXPECT_EQ(first->Text(), QStringLiteral("03.03.2025"));
    EXPECT_EQ(window.entryForm()->InvoiceDate->date(), QDate(2025, 3, 3));
}

TEST_F(MainEntryFieldsTest, TagFieldKeysMenuAndHandChanges)
{
    KtTags *tags = window.tags()->KtTags1;
    window.tags()->Var_Tags = QStringList({"Invoice", "Tax"});
    focus(tags);
    EXPECT_EQ(window.state.FieldType, QStringLiteral("Tags"));
    // Focus alone opens the list, before anything is typed.
    EXPECT_FALSE(window.entryForm()->KtSearchResult1->isHidden());

    // Typed "invoice" with "Invoice" offered: Return takes its letter case.
    QTest::keyClicks(tags, QStringLiteral("invoice"));
    EXPECT_TRUE(window.state.DataManuelChanged);
    ASSERT_EQ(rows(), QStringList({"Invoice"}));
    // Typing has already set the flag. It is cleared so that the check below sees what Return
    // does.
    window.state.DataManuelChanged = false;
    window.state.DataNotSaved.set(false);
    QTest::keyClick(tags, Qt::Key_Return);
    // The tag is stored as offered, so "invoice" does not become a second tag beside "Invoice".
    EXPECT_EQ(window.tags()->SubTagsValue(), QStringLiteral("Invoice"));
    EXPECT_TRUE(window.tags()->SubTagsTyped().isEmpty());
    EXPECT_TRUE(window.state.DataNotSaved.isSet());
    EXPECT_TRUE(window.state.DataManuelChanged);

    // Down highlights; Tab adds it, closes and goes to the company.
    QTest::keyClicks(tags, QStringLiteral("t"));
    ASSERT_EQ(rows(), QStringList({"Tax"}));
    QTest::keyClick(tags, Qt::Key_Down);
    EXPECT_EQ(window.entryForm()->KtSearchResult1->ListIndex(), 0);
    QTest::keyClick(tags, Qt::Key_Tab);
    // Several tags travel as one string with "</tags>" between them, and a new one is added at the
    // end.
    EXPECT_EQ(window.tags()->SubTagsValue(), QStringLiteral("Invoice</tags>Tax"));
    EXPECT_TRUE(window.entryForm()->KtSearchResult1->isHidden());
    EXPECT_EQ(QApplication::focusWidget(), window.entryForm()->FieldCompany);

    // While it owns the popup, the popup follows the field as it grows.
    focus(tags);
    window.tags()->SubTagsSetValue(QStringLiteral("Invoice</tags>Tax</tags>Electricity</tags>Quarterly</tags>Important"
                                          "</tags>Tax deductible</tags>Archive 2025</tags>Power</tags>Home"));
    // Read before the field has grown, which happens in timer steps after the tags were set.
    const int companyTop = window.entryForm()->FieldCompany->y();
    // The positions are compared once the timer has stopped, with two seconds as the limit.
    EXPECT_TRUE(QTest::qWaitFor([&]() { return !tags->TimerWinHeight()->isActive(); }, 2000));
    // The popup belongs one pixel below the field's new lower edge, converted into the coordinates
    // of the popup's parent.
    const QPoint under = window.entryForm()->KtSearchResult1->parentWidget()->mapFromGlobal(
        tags->mapToGlobal(QPoint(0, tags->height() + 1)));
    EXPECT_EQ(window.entryForm()->KtSearchResult1->y(), under.y());
    EXPECT_GT(window.entryForm()->FieldCompany->y(), companyTop);
    window.tags()->SubTagsSetValue(QStringLiteral("Invoice</tags>Tax"));

    // A tag nobody used yet is typed without a popup (no empty box).
    window.tags()->SubTagsSetValue(QStringLiteral("Invoice"));
    focus(tags);
    QTest::keyClicks(tags, QStringLiteral("zz"));
    EXPECT_TRUE(window.entryForm()->KtSearchResult1->isHidden());
    EXPECT_EQ(window.tags()->SubTagsTyped(), QStringLiteral("zz"));
    // Drops the typed "zz" without making a tag of it, so that the next part starts with an empty
    // entry.
    tags->setNewItem(QString());

    // Escape: the typed text first, then the popup, then the field.
    QTest::keyClicks(tags, QStringLiteral("t"));
    ASSERT_EQ(rows(), QStringList({"Tax"}));
    // With text typed, the handler leaves Escape to the tag field. As this is a direct call, the
    // field never sees the key, and the next line removes the text in its place.
    EXPECT_FALSE(window.tags()->KtTags1_KeyDown(tags, kEscape));
    tags->setNewItem(QString());
    EXPECT_TRUE(window.tags()->KtTags1_KeyDown(tags, kEscape));
    EXPECT_TRUE(window.entryForm()->KtSearchResult1->isHidden());
    // Nothing typed and the popup closed: this third Escape leaves the field for the company.
    EXPECT_TRUE(window.tags()->KtTags1_KeyDown(tags, kEscape));
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), window.entryForm()->FieldCompany);
    window.tags()->SubTagsSetValue(QStringLiteral("Invoice</tags>Tax"));

    // The menu: paste replaces the typed text, cleaned and cut; delete
    // removes the selected tags and counts as a hand change.
    QString pick;
    QStringList items;
    // Like the category's chooser, it returns the entry whose data equals pick. The entries are
    // noted anew each time, so the list shows the last menu alone.
    window.tags()->TagsMenuChooser = [&](QMenu *menu) -> QAction * {
        items.clear();
        QAction *chosen = nullptr;
        for (QAction *a : menu->actions()) {
            items << a->data().toString();
            if (a->data().toString() == pick)
                chosen = a;
        }
        return chosen;
    };
    QApplication::clipboard()->clear();
    // Nothing to paste and no tag selected, so no entry is offered.
    window.tags()->KtTags1_ContextualMenu(tags);
    EXPECT_TRUE(items.isEmpty());
    QApplication::clipboard()->setText(QStringLiteral("line one\nline two is long enough to be cut"));
    tags->setNewItem(QStringLiteral("old"));
    pick = QStringLiteral("Paste");
    window.tags()->KtTags1_ContextualMenu(tags);
    // The line break turns into a blank, the typed "old" is gone, and the first 32 characters
    // remain; " to be cut" is dropped.
    EXPECT_EQ(window.tags()->SubTagsTyped(), QStringLiteral("line one line two is long enough"));
    // Marks the first tag, "Invoice", so deleting leaves "Tax".
    tags->model().TagsSelected[0] = true;
    window.state.DataManuelChanged = false;
    pick = QStringLiteral("Del");
    window.tags()->KtTags1_ContextualMenu(tags);
    EXPECT_EQ(items, QStringList({"Paste", "Del"}));
    EXPECT_EQ(window.tags()->SubTagsValue(), QStringLiteral("Tax"));
    EXPECT_TRUE(window.state.DataManuelChanged);
}

TEST_F(MainEntryFieldsTest, BookPopupSetsBookColourTitleAndWarranty)
{
    // WA alone gets a colour here. The switch to RE further down relies on that book having none.
    window.sourceList()->Var_Color.insert(QStringLiteral("WA"), QColor(200, 30, 30));
    window.sourceList()->Var_Book.insert(QStringLiteral("WA"), QStringLiteral("Garanties"));
    // Ticked beforehand, so the checks below show that choosing the book clears the box and
    // disables the warranty text.
    window.entryForm()->CheckWarranty->setChecked(true);
    window.state.DataNotSaved.set(false);
    window.entryForm()->PopupType->setListIndex(2);
    EXPECT_EQ(window.state.DocType, QStringLiteral("WA"));
    EXPECT_EQ(window.state.DocColor, QColor(200, 30, 30));
    EXPECT_FALSE(window.entryForm()->CheckWarranty->isChecked());
    EXPECT_FALSE(window.entryForm()->FieldWarranty->isEnabled());
    // For a new document the title is the word for adding followed by the book's name.
    EXPECT_EQ(window.entryForm()->TextTitle->text(), Languages::Cons_AddIn() + QStringLiteral(" ") + window.sourceList()->SubFolderText("WA"));
    EXPECT_TRUE(window.state.DataNotSaved.isSet());
    EXPECT_TRUE(window.state.DataManuelChanged);

    // No colour of its own: the colour stays; editing: the title says so;
    // chosen by the suggestion: no hand change.
    window.state.RecordEdit = true;
    window.state.AutoCompleteInUse = true;
    window.entryForm()->PopupType->setListIndex(1);
    window.state.AutoCompleteInUse = false;
    EXPECT_EQ(window.state.DocType, QStringLiteral("RE"));
    // RE has no entry in the colour table, so the colour of WA stays in place.
    EXPECT_EQ(window.state.DocColor, QColor(200, 30, 30));
    EXPECT_EQ(window.entryForm()->TextTitle->text(), Languages::Cons_Edit());
    // The choice of WA had set this flag, so the choice made as a suggestion has cleared it again.
    EXPECT_FALSE(window.state.DataManuelChanged);

    // The add-book row opens the sheet later and keeps the book.
    window.entryForm()->PopupType->AddSeparator();
    window.entryForm()->PopupType->AddRow(Languages::Cons_AddFolder(), QStringLiteral("AddNew"));
    window.entryForm()->PopupType->setListIndex(window.entryForm()->PopupType->ListCount() - 1);
    // The added row is a command and not a book, so the type chosen before it must stay.
    EXPECT_EQ(window.state.DocType, QStringLiteral("RE"));
    EXPECT_TRUE(window.tags()->TimerOpenWinAddFolder->isActive());
    // Stopped before it fires, or the sheet would open while the test is running.
    window.tags()->TimerOpenWinAddFolder->setRunMode(ModeTimer::Off);
}

TEST_F(MainEntryFieldsTest, DetailTabAndLinks)
{
    TextArea *detail = window.entryForm()->TextAreaDetail;
    focus(detail);
    // The flag follows the focus and must be false again once Tab has moved on.
    EXPECT_TRUE(window.entryForm()->TextAreaDetailHasFocus);
    QTest::keyClick(detail, Qt::Key_Tab);
    EXPECT_TRUE(window.entryForm()->FieldCategory->isAncestorOf(QApplication::focusWidget())
                || QApplication::focusWidget() == window.entryForm()->FieldCategory);
    EXPECT_FALSE(window.entryForm()->TextAreaDetailHasFocus);
    // The Tab key moves the focus and must not leave a tab character in the text.
    EXPECT_FALSE(detail->toPlainText().contains(QLatin1Char('\t')));

    detail->setText(QStringLiteral("Contract at https://acme.example/c and file:///etc/passwd"));
    auto *links = detail->findChild<DetailLinks *>();
    ASSERT_NE(links, nullptr);
    QList<QUrl> opened;
    // Collects the addresses instead of handing them to the desktop, so no browser opens.
    links->open = [&](const QUrl &url) { opened << url; };
    // The https address starts at position 12, so 15 lies inside it. The file address starts at
    // 39, so 50 lies inside that one, and it must not count as a link.
    EXPECT_EQ(links->linkAt(15), QUrl(QStringLiteral("https://acme.example/c")));
    EXPECT_TRUE(links->linkAt(50).isEmpty());
    // A Ctrl+click on the link opens it.
    QTextCursor at(detail->document());
    at.setPosition(15);
    // cursorRect gives coordinates of the viewport, which is why the click is sent there and not
    // to the text area.
    const QPoint p = detail->cursorRect(at).center();
    QTest::mouseClick(detail->viewport(), Qt::LeftButton, Qt::ControlModifier, p);
    EXPECT_EQ(opened, QList<QUrl>({QUrl(QStringLiteral("https://acme.example/c"))}));
}

TEST_F(MainEntryFieldsTest, MemosPerPageFileComeBackWhole)
{
    window.entryForm()->FieldCompany->setText(QStringLiteral("Acme"));
    window.entryForm()->FieldDate->setEditText(QStringLiteral("01.02.2034"));
    window.tags()->SubTagsSetValue(QStringLiteral("Power"));
    window.entryForm()->PopupType->setListIndex(1);
    window.entryForm()->PopupContract->setListIndex(3);
    window.entryForm()->TextAreaDetail->setText(QStringLiteral("note"));
    EXPECT_TRUE(window.entryForm()->SubFieldMemoWanted());
    // No page file is in the list yet, so the memo goes under the key "NoFile".
    window.entryForm()->SubUpdateFieldMemo();
    ASSERT_TRUE(window.entryForm()->DicFieldAdd.contains(QStringLiteral("NoFile")));
    // The memo keeps the text shown in the row, not the row's tag.
    EXPECT_EQ(window.entryForm()->DicFieldAdd.value(QStringLiteral("NoFile"))->Type, QStringLiteral("Quittances"));

    // One file arrives: with the setting on, the memo moves to it.
    window.pageList()->ListScan->AddRow(QStringLiteral("a.pdf"));
    // The second column holds the full path, and this path becomes the key of the memo.
    window.pageList()->ListScan->setCell(0, 1, QStringLiteral("/scan/a.pdf"));
    window.entryForm()->SubMoveNoFileMemo();
    // KeepEnteredData is still off, so the call must leave the memo where it is.
    EXPECT_TRUE(window.entryForm()->DicFieldAdd.contains(QStringLiteral("NoFile")));
    window.state.KeepEnteredData = true;
    window.entryForm()->SubMoveNoFileMemo();
    EXPECT_FALSE(window.entryForm()->DicFieldAdd.contains(QStringLiteral("NoFile")));
    ASSERT_TRUE(window.entryForm()->DicFieldAdd.contains(QStringLiteral("/scan/a.pdf")));

    // Stored under the selected row's path, the second time replacing.
    window.pageList()->ListScan->setListIndex(0);
    window.entryForm()->FieldCompany->setText(QStringLiteral("Acme AG"));
    window.entryForm()->SubUpdateFieldMemo();
    // The row's path already had a memo from the move; storing again replaces it and adds no
    // second entry.
    EXPECT_EQ(window.entryForm()->DicFieldAdd.size(), 1);

    // Emptied and put back: every field, in its own form.
    window.entryForm()->FieldCompany->clear();
    window.entryForm()->FieldDate->setEditText(QString());
    window.tags()->SubTagsSetValue(QString());
    window.entryForm()->PopupType->setListIndex(0);
    window.entryForm()->PopupContract->setListIndex(0);
    window.entryForm()->TextAreaDetail->setText(QString());
    EXPECT_FALSE(window.entryForm()->SubFieldMemoWanted());
    // There is no memo for this path, which is reported as false. The form is still empty for the
    // restore that follows.
    EXPECT_FALSE(window.entryForm()->SubRestoreFieldMemo(QStringLiteral("/scan/b.pdf")));
    EXPECT_TRUE(window.entryForm()->SubRestoreFieldMemo(QStringLiteral("/scan/a.pdf")));
    // "Acme AG" and not "Acme": the later memo is the one that comes back.
    EXPECT_EQ(window.entryForm()->FieldCompany->text(), QStringLiteral("Acme AG"));
    EXPECT_EQ(window.entryForm()->FieldDate->Text(), QStringLiteral("01.02.2034"));
    // Putting back the text alone is not enough; the date read from it has to be there as well,
    // since that is the value kept beside the field.
    EXPECT_EQ(window.entryForm()->InvoiceDate->date(), QDate(2034, 2, 1));
    EXPECT_EQ(window.tags()->SubTagsValue(), QStringLiteral("Power"));
    EXPECT_EQ(window.entryForm()->PopupType->ListIndex(), 1);
    EXPECT_EQ(window.entryForm()->PopupContract->ListIndex(), 3);
    // Restoring the contract row must also bring back the date field that goes with it, as row 0
    // had hidden it.
    EXPECT_TRUE(window.entryForm()->FieldDateContract->isVisible());
    EXPECT_EQ(window.entryForm()->TextAreaDetail->Text(), QStringLiteral("note"));
}

TEST_F(MainEntryFieldsTest, CaptionsRenamePerArchive)
{
    const auto stored = [&](const QString &name) {
        Statement st = window.db.prepare(QStringLiteral("SELECT Value FROM Config WHERE Name=?"));
        st.bind(1, name);
        return st.next() ? st.text(0) : QStringLiteral("<none>");
    };
    // The popup is filled and shown by hand, so that starting to edit a caption can be seen to
    // close it.
    window.entryForm()->KtSearchResult1->AddRow(QStringLiteral("x"));
    window.entryForm()->KtSearchResult1->show();
    window.entryForm()->LabelCompany_Edit(window.entryForm()->LabelCompany);
    EXPECT_TRUE(window.entryForm()->KtSearchResult1->isHidden());

    window.entryForm()->LabelCompany->setValue(QStringLiteral("  Supplier  ").trimmed());
    // Setting the value changes the screen alone; this call takes the new caption over, stores it
    // and passes it on to the other places that show it.
    window.entryForm()->LabelCompany_Action(window.entryForm()->LabelCompany);
    EXPECT_EQ(stored(QStringLiteral("#LabelCompany")), QStringLiteral("Supplier"));
    EXPECT_EQ(window.Var_Company, QStringLiteral("Supplier"));
    EXPECT_EQ(window.entryForm()->LabelCheckCompagny->text(), QStringLiteral("Supplier"));

    // The default in another case leaves no row; the company keeps its own.
    window.entryForm()->LabelDate2->setValue(Languages::Cons_Date().toUpper() + QStringLiteral(" 2"));
    window.entryForm()->LabelDate2_Action(window.entryForm()->LabelDate2);
    // The comparison ignores case, so the upper-case default counts as the default: nothing is
    // stored, and the label goes back to the usual spelling.
    EXPECT_EQ(stored(QStringLiteral("#LabelDate2")), QStringLiteral("<none>"));
    EXPECT_EQ(window.entryForm()->LabelDate2->Value(), Languages::Cons_Date() + QStringLiteral(" 2"));
    EXPECT_EQ(stored(QStringLiteral("#LabelCompany")), QStringLiteral("Supplier"));
    // Emptied: the default again.
    window.entryForm()->LabelCompany->setValue(QString());
    window.entryForm()->LabelCompany_Action(window.entryForm()->LabelCompany);
    EXPECT_EQ(stored(QStringLiteral("#LabelCompany")), QStringLiteral("<none>"));
    EXPECT_EQ(window.entryForm()->LabelCompany->Value(), Languages::Cons_Company());

    // Another archive has its own captions.
    window.entryForm()->LabelCategory->setValue(QStringLiteral("Kind"));
    window.entryForm()->LabelCategory_Action(window.entryForm()->LabelCategory);
    // Creating it leaves its database open, so it is closed before the window opens the same file.
    Archive other;
    other.db.close();
    window.db.close();
    ASSERT_TRUE(window.db.open(other.path));
    window.databases()->SubDBReadLabel();
    // "Kind" was stored in the first archive. The new one has no row for this caption, so the
    // label must fall back to the default and not keep the text on screen.
    EXPECT_EQ(window.entryForm()->LabelCategory->Value(), Languages::Cons_Category());

    // A store that fails tells so and keeps the typed caption on screen.
    window.db.close();
    // Opened for reading only, so that storing the caption is bound to fail.
    ASSERT_TRUE(window.db.open(other.path, Database::Mode::ReadOnly));
    // Dropping the old script first makes the count below cover this one message. The queued
    // answer closes the dialog, which would otherwise wait for a user.
    KtMsgDialog::resetScript();
    KtMsgDialog::queueAnswers({QString()});
    window.entryForm()->LabelReference->setValue(QStringLiteral("Ref"));
    window.entryForm()->LabelReference_Action(window.entryForm()->LabelReference);
    // Has to stop the test on failure, since first() needs a list that is not empty.
    ASSERT_EQ(KtMsgDialog::shownDialogs().size(), 1);
    EXPECT_TRUE(KtMsgDialog::shownDialogs().first().message.contains(QStringLiteral("Update save label error:")));
    EXPECT_EQ(window.entryForm()->LabelReference->Value(), QStringLiteral("Ref"));
}

namespace {

// Sets the roles needed for a light and a dark look; the rest keep the defaults of QPalette. The
// highlight is the same in both.
QPalette themed(bool dark)
{
    QPalette p;
    p.setColor(QPalette::Window, dark ? QColor(40, 40, 40) : QColor(236, 236, 236));
    p.setColor(QPalette::WindowText, dark ? Qt::white : Qt::black);
    p.setColor(QPalette::Base, dark ? QColor(30, 30, 30) : Qt::white);
    p.setColor(QPalette::Text, dark ? Qt::white : Qt::black);
    p.setColor(QPalette::Button, dark ? QColor(60, 60, 60) : QColor(240, 240, 240));
    p.setColor(QPalette::ButtonText, dark ? Qt::white : Qt::black);
    p.setColor(QPalette::Highlight, QColor(7, 75, 240));
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::Link, dark ? QColor(90, 160, 255) : QColor(0, 80, 200));
    return p;
}

// Pending events are run first so that layout and painting are up to date in the picture. The
// state "empty" in dark becomes empty-dark.png in the build folder, and an older picture of that
// name is overwritten. The check covers the saving, not what the picture shows.
void savePicture(QWidget *w, const QString &state, bool dark)
{
    const QString dir = QStringLiteral(VELLUMRY_BINARY_DIR "/entry-form");
    QDir().mkpath(dir);
    QApplication::processEvents();
    EXPECT_TRUE(w->grab().save(QStringLiteral("%1/%2-%3.png").arg(dir, state, dark ? "dark" : "light")));
}

} // namespace

// Pictures of the entry form for a person to look at.
TEST_F(MainEntryFieldsTest, PicturesOfTheForm)
{
    // The palette belongs to the whole application, so it is kept here and put back at the end for
    // the tests that follow.
    const QPalette before = QApplication::palette();
    window.resize(1346, 978);
    window.SubResize();
    for (const bool dark : {false, true}) {
        // The palette has to be in place before the colours are refreshed from it.
        QApplication::setPalette(themed(dark));
        KtColor::KtdarkMode(KtColor::Refresh);
        KtModule::AppIcon();
        // From here to the flag below the form is emptied again, since the second round would
        // otherwise start with what the first one filled in.
        window.entryForm()->KtSearchResult1->Hide();
        window.entryForm()->PopupType->setListIndex(0);
        window.entryForm()->PopupContract->setListIndex(0);
        window.entryForm()->CheckWarranty->setChecked(false);
        for (ComboBox *c : {window.entryForm()->FieldCategory, window.entryForm()->FieldDate, window.entryForm()->FieldDate2, window.entryForm()->FieldDateContract})
            c->setEditText(QString());
        for (TextField *f : {window.entryForm()->FieldCompany, window.entryForm()->FieldReference, window.entryForm()->FieldAmount})
            f->clear();
        // Emptying the fields counts as a change by hand, and that would keep the chosen company
        // from filling the form.
        window.state.DataManuelChanged = false;
        savePicture(&window, QStringLiteral("empty"), dark);

        focus(window.entryForm()->FieldCompany);
        QTest::keyClicks(window.entryForm()->FieldCompany, QStringLiteral("ac"));
        savePicture(&window, QStringLiteral("popup-under-company"), dark);
        // Down and Return take the first suggestion, Acme, which also fills the reference and the
        // other fields for the next picture.
        window.entryForm()->FieldCompany_KeyDown(window.entryForm()->FieldCompany, kDown);
        window.entryForm()->FieldCompany_KeyDown(window.entryForm()->FieldCompany, kReturn);
        window.entryForm()->FieldDate->setEditText(QStringLiteral("010234"));
        window.entryForm()->FieldDate2->setEditText(QStringLiteral("12.345"));
        window.entryForm()->FieldAmount->setText(QStringLiteral("1234.50"));
        window.entryForm()->PopupContract->setListIndex(2);
        window.entryForm()->FieldDateContract->setEditText(QStringLiteral("31.12.2027"));
        window.entryForm()->TextAreaDetail->setText(QStringLiteral("Contract https://acme.example/c, ann@acme.example"));
        focus(window.entryForm()->TextAreaDetail);
        savePicture(&window, QStringLiteral("filled-contract-date"), dark);

        window.tags()->SubTagsSetValue(QStringLiteral("Power</tags>Home</tags>Electricity</tags>Quarterly</tags>"
                                              "Important</tags>Tax deductible</tags>Archive 2025"));
        QTest::qWait(400); // the field grows in steps
        savePicture(&window, QStringLiteral("tags-two-lines"), dark);

        window.entryForm()->FieldCompany->clear();
        window.entryForm()->FieldDate->setEditText(QString());
        // Company and date were emptied just above, so the check has missing entries to show when
        // the mouse enters.
        window.entryForm()->SubSaveCheckEnable();
        window.entryForm()->CanvasFloppy_MouseEnter(window.entryForm()->CanvasFloppy);
        savePicture(&window, QStringLiteral("save-check-bubble"), dark);
        window.entryForm()->CanvasFloppy_MouseExit(window.entryForm()->CanvasFloppy);

        // Makes a chooser that takes a picture of the menu it is given. It uses popup(), which
        // returns at once, where exec() would wait for a choice. The state is captured by value
        // because the parameter is gone once the outer lambda has returned. Null counts as
        // dismissed, so the form does not change.
        const auto shootMenu = [&](const QString &state) {
            return [&, state](QMenu *menu) -> QAction * {
                menu->popup(window.mapToGlobal(QPoint(600, 300)));
                QTest::qWait(50);
                savePicture(menu, state, dark);
                menu->close();
                return nullptr;
            };
        };
        window.entryForm()->CategoryMenuChooser = shootMenu(QStringLiteral("category-menu"));
        window.entryForm()->FieldCategory_MouseDown(window.entryForm()->FieldCategory, window.entryForm()->FieldCategory->width() - 5, 5);
        // The warranty text can be used only while this box is ticked, so the tick comes before
        // its menu.
        window.entryForm()->CheckWarranty->setChecked(true);
        window.entryForm()->WarrantyMenuChooser = shootMenu(QStringLiteral("warranty-menu"));
        window.entryForm()->FieldWarranty_MouseDown(window.entryForm()->FieldWarranty, window.entryForm()->FieldWarranty->width() - 5, 5);

        // Queued first, because the press on the date's arrow below waits until the calendar has
        // closed. The Escape in here is what ends that wait.
        QTimer::singleShot(0, [&]() {
            QTest::qWait(200); // faded in
            savePicture(&window, QStringLiteral("calendar-open"), dark);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        });
        window.entryForm()->FieldDate_MouseDown(window.entryForm()->FieldDate, window.entryForm()->FieldDate->width() - 5, 5);
        QTest::qWait(200);
        // Tags and detail text are not part of the emptying at the start of a round, so they are
        // cleared here.
        window.tags()->SubTagsSetValue(QString());
        window.entryForm()->TextAreaDetail->setText(QString());
    }
    QApplication::setPalette(before);
    // The colours were worked out for the dark round and have to be refreshed from the palette
    // just put back.
    KtColor::KtdarkMode(KtColor::Refresh);
}
