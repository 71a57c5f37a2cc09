/*
 * Each function passes a fixed key and its French wording to Languages::lookup and returns the
 * result. Nothing is kept here, so every call asks the lookup again. The functions are inline
 * because several source files may include this header.
 */
#pragma once
// Texts of the document list's status line, search menu, page counters and
// currency bubble: the French wording is built in, the English and German
// ones come from "mainlist.en.tsv" and "mainlist.de.tsv".

#include "texts/Languages.h"

namespace ListText {

// Takes no count: the caller picks between this singular and the plural in Founds, and "$$" is not
// filled in here. A translation has to carry the same mark.
inline QString Found()
{
    return Languages::lookup(QStringLiteral("Main.Cons_Found"), QStringLiteral("Trouvé $$ entrée pour un total de"));
}
inline QString Founds()
{
    return Languages::lookup(QStringLiteral("Main.Cons_Founds"), QStringLiteral("Trouvé $$ entrées pour un total de"));
}
inline QString Selected()
{
    // fromUtf8 decodes the literal's bytes on each call, while QStringLiteral lays the string out
    // at compile time; accented letters come out alike as long as the source is compiled as UTF-8.
    return Languages::lookup(QStringLiteral("Main.Cons_Selected"),
                             QString::fromUtf8("Sélectionné $$ entrée pour un total de"));
}
inline QString Selecteds()
{
    return Languages::lookup(QStringLiteral("Main.Cons_Selecteds"),
                             QString::fromUtf8("Sélectionné $$ entrées pour un total de"));
}
inline QString PressESC()
{
    return Languages::lookup(QStringLiteral("Main.Cons_PressESC"),
                             QString::fromUtf8("Appuyez sur ESC pour revenir à la liste complète"));
}
inline QString Page()
{
    // The key says Page, but the French wording is "Document".
    return Languages::lookup(QStringLiteral("Main.Cons_Page"), QStringLiteral("Document"));
}
inline QString SearchMetaData()
{
    return Languages::lookup(QStringLiteral("Main.Cons_SearchMetaData"),
                             QString::fromUtf8("Recherche dans les métadonnées du document"));
}
inline QString SearchAll()
{
    return Languages::lookup(QStringLiteral("Main.Cons_SearchAll"),
                             QStringLiteral("Recherche sur tout le contenu du document"));
}
inline QString SearchAlsoFindIn()
{
    return Languages::lookup(QStringLiteral("Main.Cons_SearchAlsoFindIn"),
                             QString::fromUtf8("Egalement trouvé dans"));
}
inline QString CurrenciesValue()
{
    return Languages::lookup(QStringLiteral("Main.Cons_CurrenciesValue"),
                             QString::fromUtf8("Valeur dans les différentes devises"));
}
// The currency is part of the wording, so this label fits a total in USD only.
inline QString TotalUSD()
{
    return Languages::lookup(QStringLiteral("Main.Cons_TotalUSD"), QStringLiteral("Total en USD"));
}

} // namespace ListText
