/*
 * Generates one lookup method for each line of the text table, which is included with the macro
 * below defined; the header expands the same table into the declarations, so a line added there
 * yields both.
 */
#include "databases/SyncTexts.h"

#include "texts/Languages.h"

#define VELLUMRY_SYNC_TEXT(name, french)                                                           \
    QString WinSyncTexts::name(const QString &language)                                            \
    {                                                                                              \
        return Languages::lookup(QStringLiteral("WinSync." #name), QStringLiteral(french), language); \
    }
#include "databases/SyncTextsTable.h"
#undef VELLUMRY_SYNC_TEXT

// A further Cons_SyncInfo line in the table needs its own case here.
QString WinSyncTexts::syncInfo(int number, const QString &language)
{
    switch (number) {
    case 0: return Cons_SyncInfo0(language);
    case 1: return Cons_SyncInfo1(language);
    case 2: return Cons_SyncInfo2(language);
    case 3: return Cons_SyncInfo3(language);
    case 4: return Cons_SyncInfo4(language);
    case 5: return Cons_SyncInfo5(language);
    default: return QString();
    }
}
