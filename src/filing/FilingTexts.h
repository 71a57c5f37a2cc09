#pragma once
// Built-in texts that filing alone shows: why a file gets no preview, why
// a document was not filed or saved, why the import folder cannot be read (see
// texts/Languages.h for how a folder declares its texts).

#include <QString>

namespace Languages {

QString Cons_PreviewError(const QString &language = QString());
QString Cons_PreviewError1(const QString &language = QString());
// A page file that could not be read whole: nothing was filed.
QString Cons_FileNotRead(const QString &language = QString());
// The edited document is no longer in the archive: nothing was saved.
QString Cons_DocumentGone(const QString &language = QString());
// A stored page could not be copied out for editing.
QString Cons_PageNotCopied(const QString &language = QString());
// Why the import folder cannot be read: the "##" of Cons_AccessErrorMsg.
QString Cons_AccessMissing(const QString &language = QString());
QString Cons_AccessNotFolder(const QString &language = QString());
QString Cons_AccessDenied(const QString &language = QString());

} // namespace Languages
