#pragma once
// One document of the list query as one row of the document list: the 21
// text cells that every view, command and window reads (ListRow).

#include "doclist/ListRowStore.h"

#include <QDateTime>
#include <QHash>
#include <QString>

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

// The record of the row a statement stands on, its columns in the order of
// ListQuery::RowColumn.
ListRecord read(const Statement &st);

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

} // namespace ListRowMaker
