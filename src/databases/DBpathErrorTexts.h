#pragma once
// The texts of the dialog shown when the database folder is missing, looked up
// under "WinDBpathError.<name>" with the French wording built in; English and
// German come from the tables lang/databases.en.tsv and lang/databases.de.tsv
// of this folder. The window inherits them, so they read
// WinDBpathError::<name>().

#include <QString>

struct WinDBpathErrorTexts
{
#define VELLUMRY_DBPATHERROR_TEXT(name, french) static QString name(const QString &language = QString());
#include "databases/DBpathErrorTextsTable.h"
#undef VELLUMRY_DBPATHERROR_TEXT
};
