#pragma once
// Built-in texts that the document list alone shows: the end of a contract
// in its cells (the other contract states are shared texts; see
// texts/Languages.h for how a folder declares its texts).

#include <QString>

namespace Languages {

QString Cons_ExpiredOn(const QString &language = QString());

} // namespace Languages
