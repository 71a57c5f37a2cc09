/*
 * Generates the lookup functions behind the missing-folder dialog's texts from their shared table.
 */
#include "databases/DBpathErrorTexts.h"

#include "texts/Languages.h"

// The wording must stay a plain string literal: QStringLiteral builds it at compile time.
#define VELLUMRY_DBPATHERROR_TEXT(name, french)                                                    \
    QString WinDBpathErrorTexts::name(const QString &language)                                     \
    {                                                                                              \
        return Languages::lookup(QStringLiteral("WinDBpathError." #name), QStringLiteral(french), language); \
    }
#include "databases/DBpathErrorTextsTable.h"
#undef VELLUMRY_DBPATHERROR_TEXT
