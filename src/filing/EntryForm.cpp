/*
 * Holds the rules of the document entry form as functions free of widgets: they take texts,
 * numbers and positions and return what the form should show or accept. Key presses are judged one
 * at a time, while complete texts are read leniently by leadingWhole and readDate. Saving is
 * judged twice, by canSave for the whole form and by saveMarks for its single parts, and both rest
 * on contractKindHasDate. No form state is kept between calls.
 */
#include "filing/EntryForm.h"

#include "app/KtDate.h"

#include <QRegularExpression>

#include <algorithm>

namespace EntryForm {

int scrollIntoView(int fieldTop, int scrollPos, int panelHeight)
{
    // Whole steps, cut toward zero, never negative.
    return std::max(0, (fieldTop + scrollPos - panelHeight) / ScrollStep);
}

int wheelValue(int value, int delta, int maximum)
{
    // The inner maximum keeps the bounds in order, as std::clamp is undefined when the upper one
    // lies below the lower.
    return std::clamp(value + delta, 0, std::max(0, maximum));
}

bool contractKindHasDate(int kind)
{
    return kind == 2 || kind == 3;
}

// Each group of conditions can veto saving on its own. A ticked page or the no-file choice
// satisfies the first, and the contract date counts only for kinds 2 and 3. A date needs both a
// text and a valid reading.
bool canSave(const SaveState &s)
{
    if (!s.pageTicked && !s.noFile)
        return false;
    if (s.company.isEmpty() || s.reference.isEmpty())
        return false;
    if (s.dateText.isEmpty() || !s.invoiceDate)
        return false;
    if (contractKindHasDate(s.contractKind) && (s.contractDateText.isEmpty() || !s.contractDate))
        return false;
    return true;
}

SaveMarks saveMarks(const SaveState &s)
{
    SaveMarks m;
    m.company = !s.company.isEmpty();
    m.reference = !s.reference.isEmpty();
    // One mark covers both dates: with contract kind 2, a valid invoice date alone does not set
    // it.
    m.date = s.invoiceDate && (!contractKindHasDate(s.contractKind) || s.contractDate);
    m.file = s.pageTicked || s.noFile;
    return m;
}

// Lists the outline clockwise on screen from the upper end of the left side, with corners cut in
// small steps. For 200 by 100 the body runs from (6, 6) to (192, 83), and the tail goes from (62,
// 83) to its tip (42, 95) and back to (44, 83).
QList<QPoint> bubblePolygon(int w, int h)
{
    const int x0 = 6, y0 = 6;
    const int W = std::max(w - 14, 60);
    const int H = std::max(h - 23, 50);
    // Keeps the tail's root at least 5 pixels left of where the lower right corner begins, even at
    // the smallest body width of 60, where this gives 39.
    const int T = std::min(48, W - 21);
    const int L = x0, R = x0 + W, Tp = y0, B = y0 + H;
    QList<QPoint> p;
    p << QPoint(L, Tp + 8) << QPoint(L + 1, Tp + 6) << QPoint(L + 2, Tp + 4) << QPoint(L + 4, Tp + 2)
      << QPoint(L + 6, Tp + 1) << QPoint(L + 8, Tp);
    p << QPoint(R - 8, Tp) << QPoint(R - 6, Tp + 1) << QPoint(R - 4, Tp + 2) << QPoint(R - 2, Tp + 4)
      << QPoint(R - 1, Tp + 6) << QPoint(R, Tp + 8);
    p << QPoint(R, B - 8) << QPoint(R - 1, B - 6) << QPoint(R - 2, B - 4) << QPoint(R - 4, B - 2)
      << QPoint(R - 6, B - 1) << QPoint(R - 8, B);
    p << QPoint(L + 8 + T, B) << QPoint(L + 8 + T - 20, B + 12) << QPoint(L + 8 + T - 18, B);
    p << QPoint(L + 8, B) << QPoint(L + 6, B - 1) << QPoint(L + 4, B - 2) << QPoint(L + 2, B - 4)
      << QPoint(L + 1, B - 6) << QPoint(L, B - 8);
    return p;
}

// Each line break character becomes its own blank, so a carriage return with a line feed leaves
// two.
QString cleanField(const QString &text)
{
    QString out = text;
    out.replace(QLatin1Char('\r'), QLatin1Char(' '));
    out.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return out;
}

// Reads the number at the start and ignores what follows: "12.9 months" gives 12, "-3" gives -3,
// and both ".5" and "abc" give 0.
int leadingWhole(const QString &text)
{
    static const QRegularExpression number(QStringLiteral("^\\s*([-+]?(\\d+(\\.\\d*)?|\\.\\d+))"));
    const QRegularExpressionMatch m = number.match(text);
    if (!m.hasMatch())
        return 0;
    const double value = m.captured(1).toDouble();
    // Converting a double outside the range of int is undefined, so large values stop at the
    // limits first.
    if (value >= 2147483647.0 || value <= -2147483648.0)
        return value > 0 ? 2147483647 : -2147483647;
    return int(value); // cut toward zero
}

WarrantySpan warrantySpan(const QString &monthsText)
{
    const int months = leadingWhole(monthsText);
    if (months == 0)
        return {};
    // Exactly 12 stays 12 months; 24 becomes 2 years and 18 stays 18 months. Negative numbers also
    // stay in months.
    if (months > 12 && months % 12 == 0)
        return {WarrantySpan::Years, months / 12};
    return {WarrantySpan::Months, months};
}

QList<int> warrantyMenuMonths()
{
    QList<int> rows{0};
    for (int m = 1; m <= 12; ++m)
        rows << m;
    // Order matters here, as the list gives the rows from top to bottom: 18 and -1 stand between
    // the single months and the whole years, which run from 24 to 120.
    rows << 18 << -1;
    for (int y = 2; y <= 10; ++y)
        rows << y * 12;
    rows << 180 << 240;
    return rows;
}

// Decides what a key does to the amount. With taken left unset the field handles the key itself;
// otherwise text and caret hold the complete new state, and a refused character returns the old
// text with a beep.
AmountKey amountKey(const QString &text, int selectionStart, int selectionLength, const QString &key)
{
    AmountKey r;
    const QChar c = key.isEmpty() ? QChar() : key.at(0);
    if (key.size() != 1 || c.unicode() < 30)
        return r;
    if (c.isDigit() || QStringLiteral("' .,").contains(c) || c.unicode() == 127)
        return r;
    r.taken = true;
    if (c != QLatin1Char('-') && c != QLatin1Char('+')) {
        r.beep = true;
        r.text = text;
        r.caret = selectionStart;
        return r;
    }
    // The selection start may lie outside the text, and the caret is computed from it, so it is
    // brought into range first.
    const int p = std::clamp(selectionStart, 0, int(text.size()));
    const bool negative = text.startsWith(QLatin1Char('-'));
    QString rest = text;
    rest.remove(p, std::max(0, selectionLength));
    // Either sign key removes an existing minus: "-12.5" with the caret at 3 becomes "12.5" with
    // the caret at 2. If the selection included the minus, it is already gone and the caret stays
    // at the selection start.
    if (negative) {
        r.caret = p;
        if (rest.startsWith(QLatin1Char('-'))) {
            rest.remove(0, 1);
            r.caret = std::max(0, p - 1);
        }
        r.text = rest;
    } else if (c == QLatin1Char('-')) {
        // The selected part is replaced and the minus goes to the front wherever the caret stands:
        // "12.5" at 2 becomes "-12.5" at 3.
        r.text = QLatin1Char('-') + rest;
        r.caret = p + 1;
    } else {
        // A plus on an amount without a minus changes nothing, and even selected text stays.
        r.text = text;
        r.caret = selectionStart;
    }
    return r;
}

bool dateKeyPasses(const QString &key)
{
    if (key.isEmpty())
        return true;
    const char16_t c = key.at(0).unicode();
    return c < 30 || c == 127 || QStringView(u"0123456789.,-/\\").contains(QChar(c));
}

// Accepts just the digits 0 to 9, so "010224" with "." gives "01.02.24"; other input gives an
// empty string, which readDate uses as its test for six digits.
QString sixDigitDate(const QString &text, const QString &separator)
{
    if (text.size() != 6)
        return QString();
    for (QChar c : text) {
        if (c < u'0' || c > u'9')
            return QString();
    }
    return text.left(2) + separator + text.mid(2, 2) + separator + text.right(2);
}

// Tries three readings in turn and returns the first valid one: the format's own, then three
// separate numbers, then six digits in a row. The format decides which number is day, month or
// year.
QDate readDate(const QString &text, const KtDateFormat &format)
{
    QDate d = format.readAutoDate(text);
    if (d.isValid())
        return d;
    QStringList numbers;
    QString run;
    bool onlyDateCharacters = true;
    for (QChar c : text) {
        if (c >= u'0' && c <= u'9') {
            run += c;
            continue;
        }
        // Other characters still end a number but rule out the second reading, so "1a2b3" is not
        // taken for a date although it splits into three numbers.
        if (!QStringView(u".,-/\\ ").contains(c))
            onlyDateCharacters = false;
        if (!run.isEmpty())
            numbers << run;
        run.clear();
    }
    // The last number has no separator after it to store it in the loop.
    if (!run.isEmpty())
        numbers << run;
    // Three numbers apart by any accepted separators: every form of the
    // short date (leading zeros or none, two- or four-digit years).
    if (onlyDateCharacters && numbers.size() == 3) {
        d = format.readNumbers(numbers);
        if (d.isValid())
            return d;
    }
    // Six digits: the three pairs of the short form.
    if (sixDigitDate(text, format.dateSeparator()).isEmpty())
        return QDate();
    return format.readNumbers({text.left(2), text.mid(2, 2), text.right(2)});
}

bool onDateArrow(int x, int y, int w, int h)
{
    // The edges themselves do not count: with a width of 100, x from 81 to 99 hits.
    return x > w - 20 && x < w && y > 0 && y < h;
}

QList<DetailLink> detailLinks(const QString &line)
{
    // Addresses end at a blank or at a character no address holds here;
    // closing punctuation at their end belongs to the sentence.
    static const QRegularExpression address(
        QStringLiteral(R"((?:\b(?:https?://|www\.)[^\s<>"]+))"
                       R"(|(?:\b[A-Za-z0-9._%+\-]+@[A-Za-z0-9\-]+(?:\.[A-Za-z0-9\-]+)+))"),
        QRegularExpression::CaseInsensitiveOption);
    QList<DetailLink> links;
    auto it = address.globalMatch(line);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        QString text = m.captured(0);
        while (!text.isEmpty() && QStringView(u".,;:!?)]}'").contains(text.back()))
            text.chop(1);
        if (text.isEmpty())
            continue;
        DetailLink link;
        link.start = int(m.capturedStart(0));
        link.length = int(text.size());
        if (text.contains(QLatin1Char('@')) && !text.contains(QLatin1String("://"))
            && !text.startsWith(QLatin1String("www."), Qt::CaseInsensitive))
            link.url = QStringLiteral("mailto:") + text;
        else if (text.startsWith(QLatin1String("www."), Qt::CaseInsensitive))
            link.url = QStringLiteral("http://") + text;
        else
            link.url = text;
        links << link;
    }
    return links;
}

bool memoWorthStoring(const QString &category, const QString &tags, const QString &company,
                      const QString &reference, const QString &date, const QString &amount)
{
    // One filled field is enough, and a single blank counts as filled because nothing is trimmed.
    for (const QString *t : {&category, &tags, &company, &reference, &date, &amount}) {
        if (!t->isEmpty())
            return true;
    }
    return false;
}

// Lists the same fields that controlName has names for, so a new field must be added in both
// places.
QList<Field> fields()
{
    return {Field::Book,   Field::Category, Field::Tags,        Field::Company,        Field::Reference,
            Field::Date1,  Field::Date2,    Field::Amount,      Field::Currency,       Field::WarrantyBox,
            Field::WarrantyMonths, Field::ContractKind, Field::ContractDate, Field::Detail};
}

QString controlName(Field field)
{
    switch (field) {
    case Field::Book: return QStringLiteral("PopupType");
    case Field::Category: return QStringLiteral("FieldCategory");
    case Field::Tags: return QStringLiteral("KtTags1");
    case Field::Company: return QStringLiteral("FieldCompany");
    case Field::Reference: return QStringLiteral("FieldReference");
    case Field::Date1: return QStringLiteral("FieldDate");
    case Field::Date2: return QStringLiteral("FieldDate2");
    case Field::Amount: return QStringLiteral("FieldAmount");
    case Field::Currency: return QStringLiteral("PopupCurrency");
    case Field::WarrantyBox: return QStringLiteral("CheckWarranty");
    case Field::WarrantyMonths: return QStringLiteral("FieldWarranty");
    case Field::ContractKind: return QStringLiteral("PopupContract");
    case Field::ContractDate: return QStringLiteral("FieldDateContract");
    case Field::Detail: return QStringLiteral("TextAreaDetail");
    }
    // Reached only by a value without a case above; leaving out a default lets compilers warn
    // about a forgotten field.
    return QString();
}

bool handChangeStopsFilling(Field field)
{
    return field == Field::Book || field == Field::Category || field == Field::Tags;
}

} // namespace EntryForm
