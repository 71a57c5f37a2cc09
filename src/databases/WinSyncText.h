#pragma once
// The texts of the synchronisation window, each looked up under the key
// "WinSync.<name>" with its French wording built in; the English and German
// wordings are in lang/sync.en.tsv and lang/sync.de.tsv. (The *Texts.h
// headers declare the "Languages." texts; these are the window's own.)

#include <QString>

namespace WinSyncText {

QString Cons_TotalProjects(const QString &language = QString());
QString Cons_TotalFilter(const QString &language = QString());
QString Cons_Sync(const QString &language = QString());
QString Cons_DBLocal(const QString &language = QString());
QString Cons_DBSelected(const QString &language = QString());
QString Cons_LastChange(const QString &language = QString());
QString Cons_NotAvailable(const QString &language = QString());
QString Cons_SyncDel(const QString &language = QString());
QString Cons_SyncInfo0(const QString &language = QString());
QString Cons_SyncInfo1(const QString &language = QString());
QString Cons_SyncInfo2(const QString &language = QString());
QString Cons_SyncInfo3(const QString &language = QString());
QString Cons_SyncTitle(const QString &language = QString());
QString Cons_SyncInfo4(const QString &language = QString());
QString Cons_SyncInfo5(const QString &language = QString());

// Cons_SyncInfo0 to Cons_SyncInfo5 by number; empty for any other.
QString syncInfo(int number, const QString &language = QString());

} // namespace WinSyncText
