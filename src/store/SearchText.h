#pragma once
// The search text of a document (Item.Search): ten fields joined by "|" and
// normalised as a whole, and the pass that rebuilds it for every document
// while bringing the stored dates into their stored forms.

#include <QDate>
#include <QHash>
#include <QString>
#include <QVariant>

class Database;
class StoreUi;

namespace SearchText {

struct Fields
{
    QString category;
    QString tags;        // as stored, joined by "</tags>"
    QString company;
    QString reference;
    QString itemDate;    // stored SQL date text
    QString itemDate2;
    double amount = 0;
    QString currency;
    QString contractDate;
    QString detail;
};

// The amount in the form "-#.00": no grouping, ".50" below one.
QString amountText(double amount);
// A stored date as shown: empty unless it is ten characters of a real date.
QString dateField(const QString &stored);
QString build(const Fields &fields);
// The same, keeping the texts of the dates met in *dateTexts (keyed by
// Julian day) for a pass over many rows.
QString build(const Fields &fields, QHash<qint64, QString> *dateTexts);

// The stored form of a date column value: a ten-character date becomes its
// SQL date text (a ten-character text that is no date is kept as it is);
// any other value is kept, or becomes NULL when nullOtherwise is set.
QVariant storedForm(const QVariant &value, bool nullOtherwise);

// Rewrites SaveDate, ItemDate, ItemDate2, WRDate and Search of every Item
// row inside the caller's transaction, streaming the rows through one
// prepared UPDATE. Returns false with the database's message on the first
// failed statement.
bool rewriteRows(Database &db, StoreUi *ui, QString *error);

// The whole rebuild in a transaction of its own: all rows rewritten and
// committed, or none. An empty table or a closed connection is no error.
// Failures are shown as "Update Index error:" through ui.
bool rebuild(Database &db, StoreUi *ui);

} // namespace SearchText
