#include "doclist/ListRowMaker.h"

#include "app/KtDate.h"
#include "app/KtFormat.h"
#include "doclist/ListQuery.h"
#include "platform/Database.h"

#include <bit>

namespace ListRowMaker {

QString RepeatedTexts::text(const Statement &st, int column)
{
    if (st.isNull(column))
        return QString();
    return text(st.utf8(column));
}

QString RepeatedTexts::text(QByteArrayView bytes)
{
    // Kept to a bound: a column that differs on every document (a text
    // that is no date) would otherwise keep a copy of each.
    constexpr qsizetype Most = 20000;
    const auto found = m_texts.constFind(QByteArray::fromRawData(bytes.data(), bytes.size()));
    if (found != m_texts.constEnd())
        return found.value();
    QString text = QString::fromUtf8(bytes);
    if (m_texts.size() < Most)
        m_texts.insert(bytes.toByteArray(), text);
    return text;
}

namespace {

// The one list of how each column of a row is read, from any source of
// column values: text (alike: a text many documents hold alike), real,
// int64 and boolean, as Statement reads them.
template <class Source>
ListRecord readFrom(Source &&s)
{
    using namespace ListQuery;
    ListRecord r;
    r.id = s.text(ColID);
    r.typ = s.alike(ColTyp);
    r.name = s.text(ColName);
    r.info = s.text(ColInfo);
    r.category = s.alike(ColCategory);
    r.itemDate = s.alike(ColItemDate);
    r.itemDate2 = s.alike(ColItemDate2);
    r.amount = s.real(ColAmount);
    r.currency = s.alike(ColCurrency);
    r.warranty = s.boolean(ColWarranty);
    r.warrantyTime = s.int64(ColWarrantyTime);
    r.wrDate = s.alike(ColWRDate);
    r.contractTyp = s.alike(ColContractTyp);
    r.contractDate = s.alike(ColContractDate);
    r.toDel = s.boolean(ColToDel);
    r.tags = s.text(ColTags);
    return r;
}

struct FromStatement
{
    const Statement &st;
    RepeatedTexts *repeated;
    QString text(int c) const { return st.text(c); }
    QString alike(int c) const { return repeated ? repeated->text(st, c) : st.text(c); }
    double real(int c) const { return st.real(c); }
    qint64 int64(int c) const { return st.int64(c); }
    bool boolean(int c) const { return st.boolean(c); }
};

} // namespace

// Keeps each value as the statement reads it; the record it gives is empty.
struct Captured
{
    const Statement &st;
    CapturedRows &rows;
    QString text(int c) const
    {
        CapturedRows::Text t;
        if (!st.isNull(c)) {
            const QByteArrayView bytes = st.utf8(c);
            t.at = quint32(rows.m_bytes.size());
            t.size = qint32(bytes.size());
            rows.m_bytes.append(bytes);
        }
        rows.m_texts.push_back(t);
        return QString();
    }
    QString alike(int c) const { return text(c); }
    double real(int c) const
    {
        rows.m_numbers.push_back(std::bit_cast<qint64>(st.real(c)));
        return 0;
    }
    qint64 int64(int c) const
    {
        rows.m_numbers.push_back(st.int64(c));
        return 0;
    }
    bool boolean(int c) const { return int64(c) != 0; }
};

void CapturedRows::capture(const Statement &st)
{
    readFrom(Captured{st, *this});
    if (m_count++ == 0 && m_reserve > 1) {
        m_texts.reserve(m_texts.size() * size_t(m_reserve));
        m_numbers.reserve(m_numbers.size() * size_t(m_reserve));
        m_bytes.reserve(m_bytes.size() * 2 * m_reserve);
    }
}

ListRecord CapturedRows::next(RepeatedTexts *repeated)
{
    struct Source
    {
        CapturedRows &rows;
        RepeatedTexts *repeated;
        QByteArrayView view(const Text &t) const { return QByteArrayView(rows.m_bytes.constData() + t.at, t.size); }
        QString text(int) const
        {
            const Text &t = rows.m_texts[rows.m_nextText++];
            return t.size < 0 ? QString() : QString::fromUtf8(view(t));
        }
        QString alike(int) const
        {
            const Text &t = rows.m_texts[rows.m_nextText++];
            if (t.size < 0)
                return QString();
            return repeated ? repeated->text(view(t)) : QString::fromUtf8(view(t));
        }
        double real(int) const { return std::bit_cast<double>(rows.m_numbers[rows.m_nextNumber++]); }
        qint64 int64(int) const { return rows.m_numbers[rows.m_nextNumber++]; }
        bool boolean(int c) const { return int64(c) != 0; }
    };
    return readFrom(Source{*this, repeated});
}

ListRecord read(const Statement &st, RepeatedTexts *repeated)
{
    return readFrom(FromStatement{st, repeated});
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
