#pragma once
// What the entry form held for one page file: every field as the control
// shows it (dates and amount as text, the book and currency by caption,
// the contract kind by row), kept so that selecting the file again puts
// the typed values back. Stored whole and never changed afterwards.

#include <QString>

struct KtFieldMemo {
    QString Company;
    QString Category;
    QString Reference;
    QString Date1;
    QString Date2;
    QString Type;             // the book popup's caption
    QString Detail;
    QString Amount;
    QString Tags;             // the tag field's value, joined by "</tags>"
    bool CheckWarranty = false;
    QString DateContract;
    qint64 PopupContract = 0; // the contract kind's row, -1 for none
    QString PopupCurrency;    // the currency popup's caption
    QString Warranty;         // months
};
