#pragma once
// The database name dialog's own texts, looked up under "WinAddDB.<name>" with
// the French wording built in; English and German come from the tables
// lang/databases.en.tsv and lang/databases.de.tsv of this folder. The window
// inherits them, so they read WinAddDB::<name>().

#include <QString>

struct WinAddDBTexts
{
#define VELLUMRY_ADDDB_TEXT(name, french) static QString name(const QString &language = QString());
#include "databases/AddDBTextsTable.h"
#undef VELLUMRY_ADDDB_TEXT
};
