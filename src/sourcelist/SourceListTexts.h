#pragma once
// Built-in texts that the source list alone shows: the names of the default
// books (see texts/Languages.h for how a folder declares its texts).

#include <QString>

namespace Languages {

QString Cons_Invoices(const QString &language = QString());
QString Cons_Option(const QString &language = QString());
QString Cons_Receipts(const QString &language = QString());
QString Cons_Warranty(const QString &language = QString());

} // namespace Languages
