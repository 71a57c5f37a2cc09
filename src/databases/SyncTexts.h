#pragma once
// The synchronisation window's own texts, looked up under "WinSync.<name>"
// with the French wording built in; English and German come from the tables
// lang/sync.en.tsv and lang/sync.de.tsv of this folder. The window inherits
// them, so they read WinSync::<name>().

#include <QString>

struct WinSyncTexts
{
#define VELLUMRY_SYNC_TEXT(name, french) static QString name(const QString &language = QString());
#include "databases/SyncTextsTable.h"
#undef VELLUMRY_SYNC_TEXT

    // Cons_SyncInfo0 to Cons_SyncInfo5 by number; empty for any other.
    static QString syncInfo(int number, const QString &language = QString());
};
