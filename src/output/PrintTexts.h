#pragma once
// The print window's own texts, looked up under "WinPrint.<name>" with the
// French wording built in; English and German come from the tables
// print.en.tsv and print.de.tsv of this folder. The print window and its
// page-setup dialog inherit them, so they read WinPrint::Cons_Msg().

#include <QString>

struct WinPrintTexts
{
#define VELLUMRY_PRINT_TEXT(name, french) static QString name(const QString &language = QString());
#include "output/PrintTextsTable.h"
#undef VELLUMRY_PRINT_TEXT
};
