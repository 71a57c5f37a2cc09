// The French wordings of the tag editors' texts; their English and German
// wordings are in texts/lang/en.tsv and de.tsv.

#include "tags/TagsTexts.h"

#include "texts/Languages.h"

VELLUMRY_TEXT(Cons_TagSeparator, "Un tag ne peut pas contenir « </tags> ».")
VELLUMRY_TEXT(Cons_NoFreeFolderCode, "Aucun nouveau dossier ne peut être ajouté : tous les codes de dossier sont déjà attribués.")
