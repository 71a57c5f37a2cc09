#pragma once
// One document of the list query as one row of the document list: the 21
// text cells that every view, command and window reads (ListRow).

#include "doclist/ListRowStore.h"

#include <QDateTime>
#include <QHash>
#include <QString>

#include <vector>

class Statement;

// The stored values of one document that its row shows. Dates are the
// stored texts (an SQL date when set); the amount is read as a number (a
// NULL or a text reads as 0).
struct ListRecord
{
    QString id;
    QString typ;
    QString name;
    QString info;
    QString category;
    QString itemDate;
    QString itemDate2;
    double amount = 0;
    QString currency;
    bool warranty = false;
    qint64 warrantyTime = 0;
    QString wrDate;
    QString contractTyp;     // as stored ("0" to "4")
    QString contractDate;
    bool toDel = false;
    QString tags;            // joined by "</tags>"

    int contractKind() const { return contractTyp.toInt(); }
};

namespace ListRowMaker {

// Texts that many documents hold alike (book codes, dates, currencies,
// contract kinds), kept for one load so that the rows read share them
// instead of each holding a copy.
class RepeatedTexts
{
public:
    // The text of the column of the statement's row (a null text for NULL).
    QString text(const Statement &st, int column);
    // The text of UTF-8 bytes.
    QString text(QByteArrayView utf8);

private:
    QHash<QByteArray, QString> m_texts;
};

// The record of the row a statement stands on, its columns in the order of
// ListQuery::RowColumn; with repeated, its texts that many documents hold
// alike are shared with the records read before.
ListRecord read(const Statement &st, RepeatedTexts *repeated = nullptr);

// Rows of a statement kept as the values read() takes of them (texts as
// their UTF-8 bytes), so that the records are read from them later, on
// another thread, exactly as read() would have read them then.
class CapturedRows
{
public:
    // Room for this many rows, made once the first row shows their size.
    void reserve(int rows) { m_reserve = rows; }
    // Keeps the row the statement stands on.
    void capture(const Statement &st);
    int count() const { return m_count; }
    // The record of the next row kept, from the first one on.
    ListRecord next(RepeatedTexts *repeated = nullptr);

private:
    friend struct Captured;
    struct Text
    {
        quint32 at = 0;
        qint32 size = -1;   // -1: NULL
    };
    QByteArray m_bytes;
    std::vector<Text> m_texts;
    std::vector<qint64> m_numbers;   // integers, and reals by their bits
    int m_count = 0;
    int m_reserve = 0;
    size_t m_nextText = 0;
    size_t m_nextNumber = 0;
};

// Stored dates already read and written, by stored text: a list shows the
// same few thousand dates again and again.
struct ShownDate
{
    QDate date;      // invalid when the text is no date
    QString text;    // as the user's dates are shown
};
using DateTexts = QHash<QString, ShownDate>;

// The row of a record. now decides whether a warranty is still in force
// (its end date later than now); use4Digits writes four-digit years. Give
// the same dates for every row of one load (and one use4Digits).
ListRow make(const ListRecord &record, const QDateTime &now, bool use4Digits, DateTexts *dates = nullptr);

// The row of a record packed as the list's store keeps it, made on any
// thread (the list's reader makes the rest of a long list), with what
// adding it to the list needs besides: the totals and the rows selected
// again.
struct MadeRow
{
    ListRowStore::Packed cells;
    QString id;
    QString typ;
    QString currency;
    double amount = 0;
};
MadeRow made(const ListRecord &record, const QDateTime &now, bool use4Digits, DateTexts *dates = nullptr);

} // namespace ListRowMaker
