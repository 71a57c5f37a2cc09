#pragma once
// Built-in texts that the document list alone shows: the end of a contract
// in its cells (the other contract states are shared texts) and the tip of
// the mark of a text not read yet (see texts/Languages.h for how a folder
// declares its texts).

#include <QString>

namespace Languages {

QString Cons_ExpiredOn(const QString &language = QString());
// The tip of the mark on a document whose text is not read yet.
QString Cons_TextNotRead(const QString &language = QString());

} // namespace Languages
