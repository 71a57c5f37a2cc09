#include "mainwindow/ListRowMaker.h"

#include "app/KtDate.h"
#include "app/KtFormat.h"
#include "mainwindow/ListQuery.h"
#include "platform/Database.h"

namespace ListRowMaker {

QString RepeatedTexts::text(const Statement &st, int column)
{
    // Kept to a bound: a column that differs on every document (a text
    // that is no date) would otherwise keep a copy of each.
    constexpr qsizetype Most = 20000;
    if (st.isNull(column))
        return QString();
    const QByteArrayView bytes = st.utf8(column);
    const auto found = m_texts.constFind(QByteArray::fromRawData(bytes.data(), bytes.size()));
    if (found != m_texts.constEnd())
        return found.value();
    QString text = QString::fromUtf8(bytes);
    if (m_texts.size() < Most)
        m_texts.insert(bytes.toByteArray(), text);
    return text;
}

ListRecord read(const Statement &st, RepeatedTexts *repeated)
{
    using namespace ListQuery;
    auto alike = [&](int column) { return repeated ? repeated->text(st, column) : st.text(column); };
    ListRecord r;
    r.id = st.text(ColID);
    r.typ = alike(ColTyp);
    r.name = st.text(ColName);
    r.info = st.text(ColInfo);
    r.category = alike(ColCategory);
    r.itemDate = alike(ColItemDate);
    r.itemDate2 = alike(ColItemDate2);
    r.amount = st.real(ColAmount);
    r.currency = alike(ColCurrency);
    r.warranty = st.boolean(ColWarranty);
    r.warrantyTime = st.int64(ColWarrantyTime);
    r.wrDate = alike(ColWRDate);
    r.contractTyp = alike(ColContractTyp);
    r.contractDate = alike(ColContractDate);
    r.toDel = st.boolean(ColToDel);
    r.tags = st.text(ColTags);
    return r;
}

namespace {

// A stored date counts only when its text is ten characters long: an SQL
// date (year-month-day). It is then shown as the user's dates are; a text
// that is no date shows nothing.
ShownDate stored(const QString &text, bool use4Digits, DateTexts *dates)
{
    if (text.size() != 10)
        return {};
    if (dates) {
        const auto found = dates->constFind(text);
        if (found != dates->constEnd())
            return found.value();
    }
    ShownDate d;
    d.date = QDate::fromString(text, Qt::ISODate);
    d.text = KtDate::AutoDate(d.date, use4Digits);
    if (dates)
        dates->insert(text, d);
    return d;
}

QString shown(const QString &text, bool use4Digits, DateTexts *dates)
{
    return stored(text, use4Digits, dates).text;
}

const QString kX = QStringLiteral("X");

} // namespace

ListRow make(const ListRecord &r, const QDateTime &now, bool use4Digits, DateTexts *dates)
{
    ListRow row;
    auto &c = row.cells;
    c[0] = r.typ;
    c[1] = r.name;
    c[2] = r.info;
    c[3] = r.category;
    c[4] = shown(r.itemDate, use4Digits, dates);
    c[5] = shown(r.itemDate2, use4Digits, dates);
    c[6] = KtFormat::KtFormat(KtAmount::fromDouble(r.amount), false);
    if (r.contractKind() > 0) {
        const QString date = shown(r.contractDate, use4Digits, dates);
        c[8] = r.contractDate.size() == 10 ? date : QStringLiteral(" ");
    }
    if (r.warranty) {
        if (r.warrantyTime == 0) {
            c[7].clear();
            c[10] = kX;
        } else if (r.wrDate.size() == 10) {
            const ShownDate end = stored(r.wrDate, use4Digits, dates);
            c[7] = end.text;
            // The end day's start is later than now exactly when the day is
            // later than today; days compare without the time zone's rules
            // (each start of day asked of them reads the zone anew).
            if (end.date.isValid() && end.date > now.date())
                c[10] = kX;
        }
        c[11] = kX;
    }
    c[12] = r.currency;
    if (r.toDel)
        c[13] = kX;
    c[14] = r.contractTyp;
    c[16] = r.typ;
    if (!r.tags.isEmpty())
        c[17] = QString(r.tags).replace(QStringLiteral("</tags>"), QStringLiteral(", "));
    c[20] = r.id;
    return row;
}

MadeRow made(const ListRecord &record, const QDateTime &now, bool use4Digits, DateTexts *dates)
{
    MadeRow m;
    m.cells = ListRowStore::pack(make(record, now, use4Digits, dates).cells);
    m.id = record.id;
    m.typ = record.typ;
    m.currency = record.currency;
    m.amount = record.amount;
    return m;
}

} // namespace ListRowMaker
