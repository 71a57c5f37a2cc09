#pragma once
// Built-in texts that filing alone shows: why a file gets no preview (see
// texts/Languages.h for how a folder declares its texts).

#include <QString>

namespace Languages {

QString Cons_PreviewError(const QString &language = QString());
QString Cons_PreviewError1(const QString &language = QString());

} // namespace Languages
