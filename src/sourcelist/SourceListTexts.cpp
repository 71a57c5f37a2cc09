// The French wordings of the source list's texts; their English and German
// wordings are in texts/lang/en.tsv and de.tsv.

#include "sourcelist/SourceListTexts.h"

#include "texts/Languages.h"

VELLUMRY_TEXT(Cons_Invoices, "Factures")
VELLUMRY_TEXT(Cons_Option, "Options")
VELLUMRY_TEXT(Cons_Receipts, "Quittances")
VELLUMRY_TEXT(Cons_Warranty, "Bons de garantie")
