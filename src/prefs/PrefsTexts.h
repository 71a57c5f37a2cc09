#pragma once
// The preferences window's own texts, looked up under "WinPrefs.<name>"
// with the French wording built in; English and German come from the
// tables prefs.en.tsv and prefs.de.tsv of this folder. The window inherits
// them, so they read WinPrefs::Cons_Start(); nothing is cached, each use
// looks its text up again.

#include <QString>

struct WinPrefsTexts
{
#define VELLUMRY_PREFS_TEXT(name, french) static QString name(const QString &language = QString());
#include "prefs/PrefsTextsTable.h"
#undef VELLUMRY_PREFS_TEXT
};
