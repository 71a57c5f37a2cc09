/*
 * Expands the shared table into one function body per entry, matching the declarations the header
 * makes from that same table.
 */
#include "output/ExportTexts.h"

#include "texts/Languages.h"

// Cons_Export, for example, looks up "WinExport.Cons_Export", so renaming an entry changes its key
// too.
#define VELLUMRY_EXPORT_TEXT(name, french)                                                        \
    QString WinExportTexts::name(const QString &language)                                         \
    {                                                                                             \
        return Languages::lookup(QStringLiteral("WinExport." #name), QStringLiteral(french), language); \
    }
#include "output/ExportTextsTable.h"
#undef VELLUMRY_EXPORT_TEXT
