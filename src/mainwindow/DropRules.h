#pragma once
// What a drag over the main window means, without widgets: which files of a
// drop become pages, and which entry field takes the keyboard focus while
// text is dragged over the entry page.

#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QUrl>

namespace DropRules {

// The local files a drop carries, in the order of the drag. Items that carry
// no local file (web addresses, empty URLs) are passed over.
QStringList localFiles(const QList<QUrl> &urls);

// Whether a drop of these files is taken: its first file must be of one of
// the document types (by the exact name of its type; a file of no declared
// type is never one of them). No file: not taken.
bool takesDrop(const QStringList &files);

// Whether a dragged text reads as one number as a whole ("12.50", "-3",
// "1e3", or a number written the way the user's locale writes it).
bool isNumber(const QString &text);

// One entry control tested by the focus rule, in window coordinates.
struct Field
{
    QString name;
    QRect frame;
    bool visible = true;
};

// The entry controls in the order the rule tests them; the page list gets
// the focus wherever none of them does.
inline const QStringList &focusOrder()
{
    static const QStringList order{
        QStringLiteral("FieldCategory"), QStringLiteral("FieldCompany"),     QStringLiteral("FieldReference"),
        QStringLiteral("FieldDate"),     QStringLiteral("FieldAmount"),      QStringLiteral("FieldWarranty"),
        QStringLiteral("FieldDateContract"), QStringLiteral("TextAreaDetail")};
    return order;
}
// The control that takes the focus while text is dragged at (x, y): the
// first field of focusOrder() whose tests hold, else "" for the page list. The
// company field's left edge serves every field of its column; the warranty
// and contract date fields are tested with their own left edges and only
// while visible. Fields are 22 high for the test, the detail text its own
// height. Every comparison is strict, so a point on a border is outside.
// The amount and warranty fields take only a text that is a number. A
// field missing from fields is never over the point.
QString focusTarget(int x, int y, const QString &text, const QList<Field> &fields);

} // namespace DropRules
