#pragma once
// The export window's own texts, looked up under "WinExport.<name>" with the
// French wording built in; English and German come from the tables
// export.en.tsv and export.de.tsv of this folder. The window inherits them,
// so they read WinExport::Cons_Export(); the index files use them without
// a window.

#include <QString>

struct WinExportTexts
{
#define VELLUMRY_EXPORT_TEXT(name, french) static QString name(const QString &language = QString());
#include "output/ExportTextsTable.h"
#undef VELLUMRY_EXPORT_TEXT
};
