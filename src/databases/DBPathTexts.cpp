/*
 * Turns each table row into the body of the function declared from that same row.
 */
#include "databases/DBPathTexts.h"

#include "texts/Languages.h"

// The table has no include guard, so it can expand again here after the header's declarations.
#define VELLUMRY_DBPATH_TEXT(name, french)                                                         \
    QString WinDBPathTexts::name(const QString &language)                                          \
    {                                                                                              \
        return Languages::lookup(QStringLiteral("WinDBPath." #name), QStringLiteral(french), language); \
    }
#include "databases/DBPathTextsTable.h"
#undef VELLUMRY_DBPATH_TEXT
