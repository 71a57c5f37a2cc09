// The French wordings of the document list's texts; their English and German
// wordings are in texts/lang/en.tsv and de.tsv.

#include "doclist/DocListTexts.h"

#include "texts/Languages.h"

VELLUMRY_TEXT(Cons_ExpiredOn, "Expiré le")
