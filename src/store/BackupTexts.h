#pragma once
// Built-in texts of the database backup and restore, which the store alone
// shows (see texts/Languages.h for how a folder declares its own texts).

#include <QString>

namespace Languages {

QString Cons_BackupError(const QString &language = QString());
QString Cons_BackupOK(const QString &language = QString());
QString Cons_ConfirmRestore(const QString &language = QString());
QString Cons_RestoreError(const QString &language = QString());
QString Cons_RestoreOK(const QString &language = QString());

} // namespace Languages
