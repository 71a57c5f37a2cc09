// Entry form rules without a window: scrolling, the Save rule, the
// save-check bubble, the line-break clean-up, the suggestion popup's keys,
// typed dates, the memo test and the detail text's addresses.

#include "app/KtDate.h"
#include "controls/SuggestionKeys.h"
#include "filing/EntryForm.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

using EntryForm::SaveState;

// Checks the entry form's rules as plain function calls, with values in and results out, so no
// widget or event loop is needed. Most tests run a table of cases through one function and name
// the failing case in the message. The date tests are the largest part: they go from single keys
// to whole texts, read through a KtDateFormat built from a chosen locale, and end with a sweep
// over the locales Qt knows. PrintTo lets gtest show a QDate as ISO text when a comparison fails.
inline void PrintTo(const QDate &d, std::ostream *os) { *os << d.toString(Qt::ISODate).toStdString(); }

TEST(EntryForm, ScrollIntoViewAndWheel)
{
    struct Case { int top, pos, panel, value; };
    // The results match (top + pos - panel) / 8, cut to a whole number and not below 0. For 600
    // that is 63 / 8 = 7, for 545 it is 8 / 8 = 1 and for 544 it is 7 / 8 = 0. In the second case
    // 84 + 160 = 244 fits into 300, and in the last 500 + 96 - 537 = 59 gives 7.
    const Case cases[] = {
        {244, 0, 537, 0},     // fits: stays at the top
        {244 - 160, 160, 300, 0}, // scrolled down, field fits: back to the top
        {600, 0, 537, 7},     // 63 pixels under: 7 whole steps
        {545, 0, 537, 1},
        {544, 0, 537, 0},     // 7 pixels: cut toward zero
        {500, 96, 537, 7},    // unscrolled top counts
    };
    for (const Case &c : cases)
        EXPECT_EQ(EntryForm::scrollIntoView(c.top, c.pos, c.panel), c.value) << c.top << "+" << c.pos;

    // The step is added and the sum kept between 0 and the maximum: 2 + 5 stops at 3, and 2 - 5 at
    // 0. With a maximum of 0 nothing moves.
    EXPECT_EQ(EntryForm::wheelValue(2, 5, 3), 3);
    EXPECT_EQ(EntryForm::wheelValue(2, -5, 3), 0);
    EXPECT_EQ(EntryForm::wheelValue(1, 1, 3), 2);
    EXPECT_EQ(EntryForm::wheelValue(0, 1, 0), 0);
}

TEST(EntryForm, SaveRuleAndBubbleMarks)
{
    // This state satisfies the rule completely, so in the table below a refusal can only come from
    // the one change a case makes.
    SaveState full;
    full.pageTicked = true;
    full.company = QStringLiteral("Acme");
    full.reference = QStringLiteral("Invoice");
    full.dateText = QStringLiteral("14/12/2026");
    full.invoiceDate = true;
    EXPECT_TRUE(EntryForm::canSave(full));

    // The lambdas capture nothing, so they convert to a plain function pointer. The four flags
    // after save are the expected bubble marks, where true means the requirement is met.
    struct Case { const char *what; void (*change)(SaveState &); bool save; bool company, reference, date, file; };
    // Kinds 2 and 3 need a contract date that was recognised as a date, while 1 and 4 do not look
    // at it. The invoice date and the contract date share one mark, so a missing contract date
    // clears the date mark although the invoice date is fine. Company text is not trimmed, so a
    // single blank is enough.
    const Case cases[] = {
        {"no page", [](SaveState &s) { s.pageTicked = false; }, false, true, true, true, false},
        {"no file mode", [](SaveState &s) { s.pageTicked = false; s.noFile = true; }, true, true, true, true, true},
        {"blank company counts", [](SaveState &s) { s.company = QStringLiteral(" "); }, true, true, true, true, true},
        {"empty reference", [](SaveState &s) { s.reference.clear(); }, false, true, false, true, true},
        {"date no date", [](SaveState &s) { s.invoiceDate = false; }, false, true, true, false, true},
        // The bubble reads the date only; the rule also wants its text.
        {"date text empty", [](SaveState &s) { s.dateText.clear(); }, false, true, true, true, true},
        {"kind 2 without contract date", [](SaveState &s) { s.contractKind = 2; }, false, true, true, false, true},
        {"kind 3 with contract date",
         [](SaveState &s) { s.contractKind = 3; s.contractDateText = QStringLiteral("1/1/27"); s.contractDate = true; },
         true, true, true, true, true},
        {"kind 3 text that is no date",
         [](SaveState &s) { s.contractKind = 3; s.contractDateText = QStringLiteral("soon"); }, false, true, true, false, true},
        {"kind 4 ignores the contract date", [](SaveState &s) { s.contractKind = 4; }, true, true, true, true, true},
        {"kind 1 ignores the contract date", [](SaveState &s) { s.contractKind = 1; }, true, true, true, true, true},
    };
    for (const Case &c : cases) {
        // Each case works on its own copy, so changes do not add up from row to row.
        SaveState s = full;
        c.change(s);
        EXPECT_EQ(EntryForm::canSave(s), c.save) << c.what;
        const EntryForm::SaveMarks m = EntryForm::saveMarks(s);
        EXPECT_EQ(m.company, c.company) << c.what;
        EXPECT_EQ(m.reference, c.reference) << c.what;
        EXPECT_EQ(m.date, c.date) << c.what;
        EXPECT_EQ(m.file, c.file) << c.what;
    }
    // A default state has no mark set, so the company, reference, date and file defaults must all
    // count as not filled in.
    const EntryForm::SaveMarks empty = EntryForm::saveMarks(SaveState{});
    EXPECT_FALSE(empty.company || empty.reference || empty.date || empty.file);
}

TEST(EntryForm, BubbleOutline)
{
    // The body covers x 6 to 372 and y 6 to 143, with corners of 8 pixels. The outline therefore
    // starts at (6, 14), leaves the top edge at 372 - 8 = 364 and ends at 143 - 8 = 135 on the
    // left side.
    const QList<QPoint> design = EntryForm::bubblePolygon(380, 160);
    // The size is asserted first because the checks below use fixed positions in the list.
    ASSERT_EQ(design.size(), 27);
    EXPECT_EQ(design.first(), QPoint(6, 14));
    EXPECT_EQ(design[6], QPoint(364, 6));   // body to x 372
    EXPECT_EQ(design[18], QPoint(62, 143)); // the tail leaves the bottom edge
    EXPECT_EQ(design[19], QPoint(42, 155)); // and ends 20 left, 12 below
    EXPECT_EQ(design[20], QPoint(44, 143));
    EXPECT_EQ(design.last(), QPoint(6, 135));

    // Too small a canvas: minimum body, tail at 39.
    const QList<QPoint> small = EntryForm::bubblePolygon(60, 50);
    EXPECT_EQ(small[11], QPoint(66, 14));
    EXPECT_EQ(small[18], QPoint(6 + 8 + 39, 56));
}

TEST(EntryForm, LineBreaksBecomeBlanks)
{
    // Carriage return and line feed are replaced one by one, so the text keeps its length and a
    // Windows line break leaves two blanks. Outer blanks, quotes, percent signs and underscores
    // stay as typed.
    EXPECT_EQ(EntryForm::cleanField(QStringLiteral("a\r\nb")), QStringLiteral("a  b"));
    EXPECT_EQ(EntryForm::cleanField(QStringLiteral(" 50% l'\"x\"_ ")), QStringLiteral(" 50% l'\"x\"_ "));
    EXPECT_EQ(EntryForm::cleanField(QStringLiteral("\n")), QStringLiteral(" "));
}

TEST(EntryForm, WarrantyCaptionAndMenu)
{
    using Span = EntryForm::WarrantySpan;
    struct Case { const char *text; Span::Unit unit; int count; };
    // Only the leading whole number counts, so "7.9" is 7, " 36 months" is 36 and "0.5" is 0,
    // which means undetermined. Whole years are used from 24 months up when the number divides by
    // 12: 36 becomes 3 years, but 30 stays in months. 12 and -24 divide as well, yet stay in
    // months because they are below 24.
    const Case cases[] = {
        {"0", Span::Undetermined, 0}, {"", Span::Undetermined, 0}, {"abc", Span::Undetermined, 0},
        {"1", Span::Months, 1},       {"12", Span::Months, 12},     {"18", Span::Months, 18},
        {"24", Span::Years, 2},       {"36", Span::Years, 3},       {"240", Span::Years, 20},
        {"30", Span::Months, 30},     {"-24", Span::Months, -24},   {"7.9", Span::Months, 7},
        {" 36 months", Span::Years, 3}, {"0.5", Span::Undetermined, 0},
    };
    for (const Case &c : cases) {
        const Span s = EntryForm::warrantySpan(QString::fromUtf8(c.text));
        EXPECT_EQ(s.unit, c.unit) << c.text;
        EXPECT_EQ(s.count, c.count) << c.text;
    }

    // Row number and month count agree at row 12 but part after it: row 13 is 18 and row 15 is 24.
    // Row 14 holds -1, so a row's value cannot be taken for a month count without a check. Rows 15
    // to 23 go from 24 to 120, which is nine rows for the years 2 to 10.
    const QList<int> rows = EntryForm::warrantyMenuMonths();
    ASSERT_EQ(rows.size(), 26);
    EXPECT_EQ(rows.first(), 0);
    EXPECT_EQ(rows[12], 12);
    EXPECT_EQ(rows[13], 18);
    EXPECT_EQ(rows[14], -1);
    EXPECT_EQ(rows[15], 24);
    EXPECT_EQ(rows[23], 120);
    EXPECT_EQ(rows.last(), 240);
}

TEST(EntryForm, AmountKeys)
{
    // taken means the function has dealt with the key itself, and text and caret then hold the
    // field's new state. Otherwise the key is left to the field.
    struct Case { const char *text; int start, length; const char *key; bool taken, beep; const char *after; int caret; };
    // The selection is removed first, then the sign is handled. Minus toggles: "12.50" becomes
    // "-12.50" with the caret moved from 5 to 6, and a second minus takes both back. Plus only
    // removes a minus, and the caret does not go below 0. With all of "12" selected, minus leaves
    // just "-". Refused keys are taken too, with a beep and the text unchanged.
    const Case cases[] = {
        {"12.50", 5, 0, "-", true, false, "-12.50", 6},
        {"-12.50", 6, 0, "-", true, false, "12.50", 5},
        {"-12", 0, 0, "+", true, false, "12", 0},
        {"12", 1, 0, "+", true, false, "12", 1},
        {"12", 0, 2, "-", true, false, "-", 1},
        // The selection took the sign with it: nothing more goes.
        {"-12", 0, 3, "-", true, false, "", 0},
        {"-12", 0, 1, "+", true, false, "12", 0},
        {"12", 2, 0, "a", true, true, "12", 2},
        {"12", 2, 0, "/", true, true, "12", 2},
        {"12", 2, 0, "\x1e", true, true, "12", 2}, // up arrow
        {"12", 2, 0, "7", false, false, "", 0},
        {"12", 2, 0, ",", false, false, "", 0},
        {"12", 2, 0, "'", false, false, "", 0},
        {"12", 2, 0, "\x7f", false, false, "", 0},
        {"12", 2, 0, "\x08", false, false, "", 0},
        {"12", 2, 0, "\x1c", false, false, "", 0},
    };
    for (const Case &c : cases) {
        const EntryForm::AmountKey k =
            EntryForm::amountKey(QString::fromUtf8(c.text), c.start, c.length, QString::fromLatin1(c.key));
        // The key is reported by its code, since several of them are control characters that would
        // not show in a message.
        const std::string what = std::string(c.text) + " key " + std::to_string(int(c.key[0]));
        EXPECT_EQ(k.taken, c.taken) << what;
        EXPECT_EQ(k.beep, c.beep) << what;
        // For a key that is not taken, the text and caret in the table are only fillers and are
        // not compared.
        if (c.taken) {
            EXPECT_EQ(k.text, QString::fromUtf8(c.after)) << what;
            EXPECT_EQ(k.caret, c.caret) << what;
        }
    }
}

TEST(EntryForm, PopupKeysOfTheOwningField)
{
    using SuggestionKeys::PopupKey;
    // -1 means no row in both numbers: listIndex is the highlight after the key, takeRow the row
    // whose text goes into the field.
    struct Case {
        const char *what;
        ushort code;
        bool shift;
        int count, index;
        bool taken;
        int listIndex, takeRow;
        bool hide, next;
    };
    // The arrows stop at the ends and do not wrap, and from no highlight both go to row 0. Return
    // without a highlight is still taken and closes the popup, but takes no row. Tab also moves to
    // the next field, and it takes a lone row even when that is not highlighted, since there is
    // nothing to choose between. Shift+Tab is not taken and leaves the popup open.
    const Case cases[] = {
        {"up from none", 30, false, 3, -1, true, 0, -1, false, false},
        {"up on first", 30, false, 3, 0, true, 0, -1, false, false},
        {"up", 30, false, 3, 2, true, 1, -1, false, false},
        {"down from none", 31, false, 3, -1, true, 0, -1, false, false},
        {"down on last", 31, false, 3, 2, true, 2, -1, false, false},
        // An empty list keeps nothing highlighted.
        {"up on empty", 30, false, 0, -1, true, -1, -1, false, false},
        {"down on empty", 31, false, 0, -1, true, -1, -1, false, false},
        {"return none highlighted", 13, false, 3, -1, true, -1, -1, true, false},
        {"return", 13, false, 3, 1, true, 1, 1, true, false},
        {"enter", 3, false, 3, 2, true, 2, 2, true, false},
        {"tab with the only row", 9, false, 1, -1, true, -1, 0, true, true},
        {"tab several none", 9, false, 3, -1, true, -1, -1, true, true},
        {"tab highlighted", 9, false, 3, 2, true, 2, 2, true, true},
        {"shift tab", 9, true, 1, -1, false, -1, -1, false, false},
        {"escape", 27, false, 3, 1, true, 1, -1, true, false},
        {"letter", 'a', false, 3, 1, false, 1, -1, false, false},
        {"left arrow", 28, false, 3, 1, false, 1, -1, false, false},
    };
    for (const Case &c : cases) {
        const PopupKey k = SuggestionKeys::popupKey(c.code, c.shift, c.count, c.index);
        EXPECT_EQ(k.taken, c.taken) << c.what;
        EXPECT_EQ(k.listIndex, c.listIndex) << c.what;
        EXPECT_EQ(k.takeRow, c.takeRow) << c.what;
        EXPECT_EQ(k.hide, c.hide) << c.what;
        EXPECT_EQ(k.nextField, c.next) << c.what;
    }
    // The popup hangs under its field, 18 pixels further left and 36 wider.
    const struct
    {
        QRect field;
        int height;
        QRect popup;
    } places[] = {
        {QRect(428, 244, 350, 22), 100, QRect(410, 266, 386, 100)},
        {QRect(10, 0, 100, 30), 0, QRect(-8, 30, 136, 0)},
        {QRect(0, -5, 0, 0), 168, QRect(-18, -5, 36, 168)},
    };
    // The popup's top is the field's y plus its height, 244 + 22 = 266, which is one more than
    // QRect::bottom() returns. The place is not limited to the visible area: x 10 gives -8.
    for (const auto &p : places)
        EXPECT_EQ(SuggestionKeys::popupPlace(p.field, p.height), p.popup) << p.field.x();

    // Letter case from the suggestions: the last equal one wins.
    const QStringList rows = {QStringLiteral("Invoice"), QStringLiteral("Tax"), QStringLiteral("INVOICE")};
    // The whole text has to match apart from letter case. "taxes" only begins like a row, so it
    // comes back as typed.
    EXPECT_EQ(SuggestionKeys::adoptCase(QStringLiteral("invoice"), rows), QStringLiteral("INVOICE"));
    EXPECT_EQ(SuggestionKeys::adoptCase(QStringLiteral("tax"), rows), QStringLiteral("Tax"));
    EXPECT_EQ(SuggestionKeys::adoptCase(QStringLiteral("taxes"), rows), QStringLiteral("taxes"));
}

TEST(EntryForm, DateKeysArrowAndReading)
{
    // Besides digits and separators, editing and control keys have to pass, or the field could not
    // be corrected or left. Of the codes 28 to 31 only the first two pass.
    for (const char *key :
         {"0", "9", ".", ",", "-", "/", "\\", "\x7f", "\x08", "\x09", "\x0d", "\x1b", "\x1c", "\x1d", "\x03"})
        EXPECT_TRUE(EntryForm::dateKeyPasses(QString::fromLatin1(key))) << int(key[0]);
    for (const char *key : {"a", " ", "\x1e", "\x1f", "+", ":", "x"})
        EXPECT_FALSE(EntryForm::dateKeyPasses(QString::fromLatin1(key))) << int(key[0]);

    // The arrow button: strictly inside the rightmost 19 pixels.
    EXPECT_FALSE(EntryForm::onDateArrow(130, 10, 150, 22));
    EXPECT_TRUE(EntryForm::onDateArrow(131, 10, 150, 22));
    EXPECT_TRUE(EntryForm::onDateArrow(149, 21, 150, 22));
    EXPECT_FALSE(EntryForm::onDateArrow(149, 0, 150, 22));
    EXPECT_FALSE(EntryForm::onDateArrow(150, 10, 150, 22));
    EXPECT_FALSE(EntryForm::onDateArrow(140, 22, 150, 22));

    // The result is only text with separators put in, not a checked date.
    EXPECT_EQ(EntryForm::sixDigitDate(QStringLiteral("010234"), QStringLiteral(".")), QStringLiteral("01.02.34"));
    // The last four are six characters long but not all digits. "-10234" and " 10234" would pass a
    // test that merely converts the text to a number.
    for (const char *no : {"12345", "1234567", "01.234", "01023a", "-10234", " 10234"})
        EXPECT_TRUE(EntryForm::sixDigitDate(QString::fromLatin1(no), QStringLiteral(".")).isEmpty()) << no;

    const KtDateFormat german(QLocale(QLocale::German, QLocale::Germany));
    // The day and month differ, so reading them in the wrong order would give 2 January and fail.
    const QDate feb1(2034, 2, 1);
    struct Case { const char *text; QDate date; };
    // Two invalid dates compare equal, so QDate() here means that nothing was read. Separators
    // need not be the locale's own, and bare digits count only in a group of six: "311299" is read
    // as 31.12.99, while five or eight digits are refused.
    const Case cases[] = {
        {"01.02.34", feb1}, {"01.02.2034", feb1}, {"1.2.2034", feb1}, {"1.2.34", feb1},
        {"010234", feb1},   {"1/2/2034", feb1},   {"01-02-34", feb1}, {"311299", QDate(1999, 12, 31)},
        {"", QDate()},      {"12345", QDate()},   {"12.345", QDate()}, {"31.02.34", QDate()},
        {"soon", QDate()},  {"1.2.34x", QDate()}, {"01023400", QDate()},
    };
    for (const Case &c : cases)
        EXPECT_EQ(EntryForm::readDate(QString::fromLatin1(c.text), german), c.date) << c.text;

    // A short date written with letters ("1 Feb 2034" in the C locale)
    // still takes typed numbers, in its order of day, month and year.
    const KtDateFormat c(QLocale::c());
    // The cases below are about a format that is not a usable number pattern, so the test stops
    // here if the C locale yields one.
    ASSERT_EQ(c.dateFormat(), QStringLiteral("-"));
    // A year has two or four digits, so 234 is refused, and "1/2" is not completed with the
    // current year.
    const Case letterCases[] = {
        {"1/2/2034", feb1},     {"01.02.2034", feb1}, {"1-2-2034", feb1},
        {"31/2/2034", QDate()}, {"1/2/234", QDate()}, {"1/2", QDate()},
    };
    for (const Case &l : letterCases)
        EXPECT_EQ(EntryForm::readDate(QString::fromLatin1(l.text), c), l.date) << l.text;
    // A date the format itself has written must be readable again, month name included.
    EXPECT_EQ(EntryForm::readDate(c.shortDate(feb1), c), feb1);
    // The century depends on today's date, so the test checks a window instead of a fixed year.
    // From 80 years back to 19 ahead there are exactly 100 years, so only one of them ends in 34.
    // Day 32 of the year is 1 February.
    const QDate twoDigits = EntryForm::readDate(QStringLiteral("1 2 34"), c);
    const int now = QDate::currentDate().year();
    EXPECT_EQ(twoDigits.year() % 100, 34);
    EXPECT_TRUE(twoDigits.year() >= now - 80 && twoDigits.year() <= now + 19) << twoDigits.year();
    EXPECT_EQ(twoDigits.dayOfYear(), 32);
}

// Dates typed in the forms a locale's short date allows: leading zeros or
// none, two- or four-digit years, in the locale's order of day, month and
// year. Locales are values here: no system locale needs to be installed.
TEST(EntryForm, TypedDatesInEveryFormOfTheShortDate)
{
    // Each date has its use: 18 cannot be a month, 5 January needs leading zeros in both numbers,
    // and 1 February turns into another valid date when day and month are swapped.
    const QDate aug18(2022, 8, 18), jan5(2024, 1, 5), feb1(2034, 2, 1);
    // An empty {} is an invalid date, meaning the text must be refused. "18/08/2022" is not
    // swapped to make it fit en_US. Six bare digits follow the locale's order too: 1 February 2034
    // is "010234" in fr_FR but "340201" in sv_SE.
    const struct {
        const char *locale;
        const char *text;
        QDate date;
    } cases[] = {
        // Month first, written without leading zeros ("M/d/yy").
        {"en_US", "08/18/2022", aug18}, {"en_US", "01/05/2024", jan5}, {"en_US", "8/18/2022", aug18},
        {"en_US", "08/18/22", aug18},   {"en_US", "1/5/24", jan5},     {"en_US", "081822", aug18},
        {"en_US", "18/08/2022", {}},    {"en_US", "08/18/202", {}},    {"en_US", "08/18/20222", {}},
        {"en_US", "008/18/2022", {}},
        // "01/02/2034" and "01.02.34", with the typed "010234".
        {"fr_FR", "01/02/2034", feb1},  {"fr_FR", "1/2/2034", feb1},   {"fr_FR", "01/02/34", feb1},
        {"fr_FR", "1/2/34", feb1},      {"fr_FR", "010234", feb1},     {"fr_FR", "31/02/2034", {}},
        {"de_DE", "01.02.34", feb1},    {"de_DE", "1.2.34", feb1},     {"de_DE", "01.02.2034", feb1},
        {"de_DE", "1.2.2034", feb1},    {"de_DE", "010234", feb1},     {"de_DE", "1.2.034", {}},
        // Year first; blanks after the points.
        {"sv_SE", "2034-02-01", feb1},  {"sv_SE", "34-2-1", feb1},     {"sv_SE", "340201", feb1},
        {"ko_KR", "34. 2. 1.", feb1},   {"ko_KR", "2034.02.01", feb1},
        // Letters in the short date: the order of its format.
        {"C", "1/2/34", feb1},          {"bg_BG", "01.02.2034", feb1}, {"ar_EG", "1/2/2034", feb1},
    };
    for (const auto &c : cases) {
        const KtDateFormat format{QLocale(QString::fromLatin1(c.locale))};
        EXPECT_EQ(EntryForm::readDate(QString::fromLatin1(c.text), format), c.date) << c.locale << " " << c.text;
    }

    // Every locale, every form of its short date, as it can be typed: the
    // digits with one accepted separator between the numbers.
    const auto typed = [](const QString &written) {
        // gap collects what stands between two numbers and is written out only when the next digit
        // arrives. Text before the first number or after the last one is thus dropped: "34. 2. 1."
        // becomes "34.2.1".
        QString text, gap;
        for (QChar ch : written) {
            if (ch.isDigit()) {
                if (!text.isEmpty() && !gap.isEmpty()) {
                    // The first accepted separator in the gap is kept. A gap with none, such as a
                    // blank or a letter, becomes a slash.
                    const auto sep = std::find_if(gap.cbegin(), gap.cend(),
                                                  [](QChar g) { return QStringView(u".,-/\\").contains(g); });
                    text += sep == gap.cend() ? QChar(u'/') : *sep;
                }
                text += ch;
                gap.clear();
            } else {
                gap += ch;
            }
        }
        return text;
    };
    // The look-around lets the day pattern match one or two d only, so a weekday written as ddd or
    // dddd is left alone. M+ also catches month names and turns them into numbers.
    const QRegularExpression day(QStringLiteral("(?<!d)dd?(?!d)")), month(QStringLiteral("M+")),
        year(QStringLiteral("y+"));
    int checked = 0;
    for (const QLocale &locale :
         QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory)) {
        const KtDateFormat format(locale);
        const QString own = locale.dateFormat(QLocale::ShortFormat);
        for (const char16_t *d : {u"d", u"dd"}) {
            for (const char16_t *m : {u"M", u"MM"}) {
                for (const char16_t *y : {u"yy", u"yyyy"}) {
                    // Each combination starts from the locale's own pattern, because the
                    // replacements change form in place.
                    QString form = own;
                    form.replace(day, QString::fromUtf16(d))
                        .replace(month, QString::fromUtf16(m))
                        .replace(year, QString::fromUtf16(y));
                    for (const QDate &date : {aug18, jan5, feb1}) {
                        // Formatting with the C locale gives the digits 0 to 9 for locales that
                        // have their own digits as well.
                        const QString text = typed(QLocale::c().toString(date, form));
                        ASSERT_EQ(EntryForm::readDate(text, format), date)
                            << locale.name().toStdString() << " " << own.toStdString() << " "
                            << text.toStdString();
                        ++checked;
                    }
                }
            }
        }
    }
    // This guards against a loop that hardly ran. One locale adds 2 * 2 * 2 * 3 = 24 checks, so at
    // least 42 locales are needed to pass 1000.
    EXPECT_GT(checked, 1000);
}

TEST(EntryForm, MemoTestAndDetailLinks)
{
    EXPECT_FALSE(EntryForm::memoWorthStoring({}, {}, {}, {}, {}, {}));
    // Each of the six texts must be enough on its own, so one is filled per round while the other
    // five stay empty.
    for (int i = 0; i < 6; ++i) {
        QStringList six(6);
        six[i] = QStringLiteral("x");
        EXPECT_TRUE(EntryForm::memoWorthStoring(six[0], six[1], six[2], six[3], six[4], six[5])) << i;
    }

    const QString line = QStringLiteral("See https://example.org/a?b=1, www.acme.ch. Mail ann.b@mail.example.com! "
                                        "file:///etc/passwd javascript:alert(1) ftp://x.org");
    const QList<EntryForm::DetailLink> links = EntryForm::detailLinks(line);
    ASSERT_EQ(links.size(), 3);
    EXPECT_EQ(links[0].url, QStringLiteral("https://example.org/a?b=1"));
    // start and length refer to the original line, so they mark the text as shown. The url can be
    // longer, as with the added prefixes below.
    EXPECT_EQ(line.mid(links[0].start, links[0].length), QStringLiteral("https://example.org/a?b=1"));
    EXPECT_EQ(links[1].url, QStringLiteral("http://www.acme.ch"));
    EXPECT_EQ(links[2].url, QStringLiteral("mailto:ann.b@mail.example.com"));
    EXPECT_TRUE(EntryForm::detailLinks(QStringLiteral("no address here")).isEmpty());
}
