/*
 * Defines the lookup functions by expanding the same table that declares them in the header, so a
 * new table entry supplies both.
 */
#include "prefs/PrefsTexts.h"

#include "texts/Languages.h"

// #name makes the function's name part of the key, so renaming an entry changes the key it looks
// up.
#define VELLUMRY_PREFS_TEXT(name, french)                                                          \
    QString WinPrefsTexts::name(const QString &language)                                           \
    {                                                                                              \
        return Languages::lookup(QStringLiteral("WinPrefs." #name), QStringLiteral(french), language); \
    }
#include "prefs/PrefsTextsTable.h"
#undef VELLUMRY_PREFS_TEXT
