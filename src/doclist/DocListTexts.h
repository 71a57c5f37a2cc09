#pragma once
// Built-in texts that the document list alone shows: the state of a contract
// in its cells (see texts/Languages.h for how a folder declares its texts).

#include <QString>

namespace Languages {

QString Cons_Expired(const QString &language = QString());
QString Cons_ExpiredOn(const QString &language = QString());
QString Cons_Ongoing(const QString &language = QString());
QString Cons_OngoingUntil(const QString &language = QString());
QString Cons_ToCancel(const QString &language = QString());

} // namespace Languages
