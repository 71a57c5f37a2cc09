#pragma once
// The database folder dialog's own texts, looked up under "WinDBPath.<name>"
// with the French wording built in; English and German come from the tables
// lang/databases.en.tsv and lang/databases.de.tsv of this folder. The window
// inherits them, so they read WinDBPath::<name>().

#include <QString>

struct WinDBPathTexts
{
#define VELLUMRY_DBPATH_TEXT(name, french) static QString name(const QString &language = QString());
#include "databases/DBPathTextsTable.h"
#undef VELLUMRY_DBPATH_TEXT
};
