/*
 * Defines the dialog's text functions by expanding the table a second time, now with bodies.
 */
#include "databases/AddDBTexts.h"

#include "texts/Languages.h"

// Renaming a row also changes its lookup key, here "WinAddDB.Cons_DBedit" for Cons_DBedit.
#define VELLUMRY_ADDDB_TEXT(name, french)                                                          \
    QString WinAddDBTexts::name(const QString &language)                                           \
    {                                                                                              \
        return Languages::lookup(QStringLiteral("WinAddDB." #name), QStringLiteral(french), language); \
    }
#include "databases/AddDBTextsTable.h"
#undef VELLUMRY_ADDDB_TEXT
