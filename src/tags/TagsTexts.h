#pragma once
// Built-in texts that the tag editors and the add-book window alone show
// (see texts/Languages.h for how a folder declares its texts).

#include <QString>

namespace Languages {

QString Cons_TagSeparator(const QString &language = QString());
QString Cons_NoFreeFolderCode(const QString &language = QString());

} // namespace Languages
