/*
 * Defines the lookup functions of WinPrintTexts by expanding the same table that declares them in
 * the header, so a new table entry needs no code here.
 */
#include "output/PrintTexts.h"

#include "texts/Languages.h"

#define VELLUMRY_PRINT_TEXT(name, french)                                                          \
    QString WinPrintTexts::name(const QString &language)                                           \
    {                                                                                              \
        return Languages::lookup(QStringLiteral("WinPrint." #name), QStringLiteral(french), language); \
    }
#include "output/PrintTextsTable.h"
#undef VELLUMRY_PRINT_TEXT
