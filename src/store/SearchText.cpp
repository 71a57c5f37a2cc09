#include "store/SearchText.h"

#include "platform/Database.h"
#include "store/StoreText.h"
#include "store/StoreUi.h"

#include <cmath>

namespace SearchText {

QString amountText(double amount)
{
    if (!std::isfinite(amount))
        amount = 0;
    QString digits = QString::number(std::fabs(amount), 'f', 2);
    if (digits.startsWith(QLatin1String("0.")))
        digits.remove(0, 1);
    return amount < 0 ? QLatin1Char('-') + digits : digits;
}

QDate storedDate(const QString &stored)
{
    if (stored.size() != 10)
        return QDate();
    return QDate::fromString(stored, QStringLiteral("yyyy-MM-dd"));
}

QString dateField(const QString &stored)
{
    const QDate d = storedDate(stored);
    return d.isValid() ? StoreText::displayDate(d) : QString();
}

QString build(const Fields &f)
{
    const QStringList parts = {f.category,
                               f.tags,
                               f.company,
                               f.reference,
                               dateField(f.itemDate),
                               dateField(f.itemDate2),
                               amountText(f.amount),
                               f.currency,
                               dateField(f.contractDate),
                               f.detail};
    return StoreText::clear(parts.join(QLatin1Char('|')), false);
}

QVariant storedForm(const QVariant &value, bool nullOtherwise)
{
    const QString text = value.isNull() ? QString() : value.toString();
    if (text.size() == 10) {
        const QDate d = storedDate(text);
        return d.isValid() ? QVariant(d.toString(QStringLiteral("yyyy-MM-dd"))) : value;
    }
    return nullOtherwise ? QVariant() : value;
}

namespace {
bool sameValue(const QVariant &a, const QVariant &b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    return a.toString() == b.toString();
}
} // namespace

bool rewriteRows(Database &db, StoreUi *ui, QString *error)
{
    auto fail = [&]() {
        if (error)
            *error = db.errorMessage();
        return false;
    };
    Statement rows = db.prepare(QStringLiteral(
        "SELECT rowid, SaveDate, ItemDate, ItemDate2, WRDate, Category, Tags, Name, Info, Amount, Currency, "
        "ContractDate, Detail, Search FROM Item"));
    if (!rows.isValid())
        return fail();
    Statement update = db.prepare(QStringLiteral(
        "UPDATE Item SET SaveDate=?, ItemDate=?, ItemDate2=?, WRDate=?, Search=? WHERE rowid=?"));
    if (!update.isValid())
        return fail();
    PassYield yield(ui);
    while (rows.next()) {
        const QVariant saveDate = rows.value(1), itemDate = rows.value(2), itemDate2 = rows.value(3),
                       wrDate = rows.value(4);
        const QVariant newSave = storedForm(saveDate, false), newItem = storedForm(itemDate, false),
                       newItem2 = storedForm(itemDate2, true), newWr = storedForm(wrDate, true);
        Fields f;
        f.category = rows.text(5);
        f.tags = rows.text(6);
        f.company = rows.text(7);
        f.reference = rows.text(8);
        f.itemDate = newItem.toString();
        f.itemDate2 = newItem2.toString();
        f.amount = rows.real(9);
        f.currency = rows.text(10);
        f.contractDate = rows.text(11);
        f.detail = rows.text(12);
        const QString search = build(f);
        const bool unchanged = sameValue(saveDate, newSave) && sameValue(itemDate, newItem)
                               && sameValue(itemDate2, newItem2) && sameValue(wrDate, newWr)
                               && !rows.isNull(13) && rows.text(13) == search;
        if (!unchanged) {
            update.reset();
            if (!update.bindValue(1, newSave) || !update.bindValue(2, newItem) || !update.bindValue(3, newItem2)
                || !update.bindValue(4, newWr) || !update.bind(5, search) || !update.bind(6, rows.int64(0))
                || !update.exec())
                return fail();
        }
        yield();
    }
    if (rows.hasError())
        return fail();
    return true;
}

bool rebuild(Database &db, StoreUi *ui)
{
    if (!db.isOpen())
        return true;
    const QVariant any = db.scalar(QStringLiteral("SELECT ID FROM Item LIMIT 1"));
    if (!any.isValid())
        return true;   // no table, or no row: nothing to do
    QString message;
    Transaction tx(db);
    if (tx.isActive() && rewriteRows(db, ui, &message) && tx.commit())
        return true;
    if (message.isEmpty())
        message = db.errorMessage();
    tx.rollback();
    if (ui)
        ui->error(QStringLiteral("Update Index error:"), message);
    return false;
}

} // namespace SearchText
