/*
 * Builds the normalised search text of an Item row and renews it, together with the date columns,
 * over the whole table. rebuild is the entry: it checks that there is something to do, then hands
 * rewriteRows to StorePass::runInTransaction. rewriteRows supplies the SELECT, the UPDATE and the
 * change for one row, and StorePass::rewriteEach drives them. In each row the date columns are
 * settled first and the search text is built from the settled item dates, so one pass leaves both
 * in step.
 */
#include "store/SearchText.h"

#include "store/StorePass.h"

#include "app/SqlDates.h"
#include "platform/Database.h"
#include "store/StoreText.h"
#include "store/StoreUi.h"
#include "tags/TagText.h"

#include <cmath>

namespace SearchText {

// A non-finite amount counts as 0, and the sign is put back after the leading zero is cut from the
// absolute value. So -0.5 goes from 0.50 to .50 to -.50, while 12 gives 12.00 and 0 gives .00.
QString amountText(double amount)
{
    if (!std::isfinite(amount))
        amount = 0;
    QString digits = QString::number(std::fabs(amount), 'f', 2);
    if (digits.startsWith(QLatin1String("0.")))
        digits.remove(0, 1);
    return amount < 0 ? QLatin1Char('-') + digits : digits;
}

QString dateField(const QString &stored)
{
    const QDate d = SqlDates::date(stored);
    return d.isValid() ? StoreText::displayDate(d) : QString();
}

QString build(const Fields &f)
{
    return build(f, nullptr);
}

QString build(const Fields &f, QHash<qint64, QString> *dateTexts)
{
    // Looks the date up by Julian day before formatting it. Text that is no date returns early and
    // never enters the hash.
    auto date = [dateTexts](const QString &stored) {
        const QDate d = SqlDates::date(stored);
        if (!d.isValid())
            return QString();
        if (!dateTexts)
            return StoreText::displayDate(d);
        auto found = dateTexts->constFind(d.toJulianDay());
        if (found == dateTexts->constEnd())
            found = dateTexts->insert(d.toJulianDay(), StoreText::displayDate(d));
        return found.value();
    };
    const QStringList parts = {f.category,
                               TagText::searchField(f.tags),
                               f.company,
                               f.reference,
                               date(f.itemDate),
                               date(f.itemDate2),
                               amountText(f.amount),
                               f.currency,
                               date(f.contractDate),
                               f.detail};
    // The order of the fields is part of the stored text: after a change to it, rows differ from
    // the Search they hold and the next pass rewrites them.
    return StoreText::clear(parts.join(QLatin1Char('|')), false);
}

QVariant storedForm(const QVariant &value, bool nullOtherwise)
{
    const QString text = value.isNull() ? QString() : value.toString();
    // Ten characters that do not parse are kept even when nullOtherwise is set. A null value
    // counts as empty text and so takes the last return.
    if (text.size() == 10) {
        const QDate d = SqlDates::date(text);
        return d.isValid() ? QVariant(d.toString(QStringLiteral("yyyy-MM-dd"))) : value;
    }
    return nullOtherwise ? QVariant() : value;
}

namespace {

// A date column's value: NULL or a text.
struct DateValue
{
    bool null = true;
    QString text;
    // NULL and empty text compare as different, so a column going from empty text to NULL counts
    // as a change.
    bool operator==(const DateValue &) const = default;
    QVariant variant() const { return null ? QVariant() : QVariant(text); }
};

DateValue readDate(const Statement &rows, int column)
{
    return rows.isNull(column) ? DateValue{} : DateValue{false, rows.text(column)};
}

// rewriteRows sets nullOtherwise for ItemDate2 and WRDate only: an empty text there becomes NULL,
// while an empty SaveDate or ItemDate stays as it is.
DateValue storedFormOf(const DateValue &v, bool nullOtherwise)
{
    if (!v.null && v.text.size() == 10)
        return v;   // a real date keeps its text; any other ten characters are kept too
    return nullOtherwise ? DateValue{} : v;
}

} // namespace

bool rewriteRows(Database &db, StoreUi *, QString *error)
{
    QHash<qint64, QString> dateTexts;   // the dates of a pass repeat a lot
    return StorePass::rewriteEach(db, error, QStringLiteral(
        "SELECT rowid, SaveDate, ItemDate, ItemDate2, WRDate, Category, Tags, Name, Info, Amount, Currency, "
        "ContractDate, Detail, Search FROM Item"), QStringLiteral(
        "UPDATE Item SET SaveDate=?, ItemDate=?, ItemDate2=?, WRDate=?, Search=? WHERE rowid=?"),
        [&](const Statement &row, Statement &update) {
        const DateValue saveDate = readDate(row, 1), itemDate = readDate(row, 2), itemDate2 = readDate(row, 3),
                        wrDate = readDate(row, 4);
        const DateValue newSave = storedFormOf(saveDate, false), newItem = storedFormOf(itemDate, false),
                        newItem2 = storedFormOf(itemDate2, true), newWr = storedFormOf(wrDate, true);
        Fields f;
        f.category = row.text(5);
        f.tags = row.text(6);
        f.company = row.text(7);
        f.reference = row.text(8);
        f.itemDate = newItem.text;
        f.itemDate2 = newItem2.text;
        f.amount = row.real(9);
        f.currency = row.text(10);
        f.contractDate = row.text(11);
        f.detail = row.text(12);
        const QString search = build(f, &dateTexts);
        // A row already in its final form is not written. NULL in Search is tested apart from its
        // text, so such a row is written whatever text was built.
        if (saveDate == newSave && itemDate == newItem && itemDate2 == newItem2 && wrDate == newWr
            && !row.isNull(13) && row.text(13) == search)
            return false;
        // Parameters count from 1 in the order of the question marks, columns from 0 in the order
        // of the SELECT. A change to either statement must be carried over to these numbers.
        update.bindValue(1, newSave.variant());
        update.bindValue(2, newItem.variant());
        update.bindValue(3, newItem2.variant());
        update.bindValue(4, newWr.variant());
        update.bind(5, search);
        update.bind(6, row.int64(0));
        return true;
    });
}

bool rebuild(Database &db, StoreUi *ui)
{
    if (!db.isOpen())
        return true;
    const QVariant any = db.scalar(QStringLiteral("SELECT ID FROM Item LIMIT 1"));
    if (!any.isValid())
        return true;   // no table, or no row: nothing to do
    return StorePass::runInTransaction(db, ui, QStringLiteral("Update Index error:"), rewriteRows);
}

} // namespace SearchText
