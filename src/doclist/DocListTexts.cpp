// The French wordings of the document list's texts; their English and German
// wordings are in texts/lang/en.tsv and de.tsv.

#include "doclist/DocListTexts.h"

#include "texts/Languages.h"

VELLUMRY_TEXT(Cons_ExpiredOn, "Expiré le")
VELLUMRY_TEXT(Cons_TextNotRead,
              "Texte pas encore lu : la recherche ne trouve pas ce document par son texte ; il sera relu à la "
              "prochaine maintenance de l’archive (Préférences).")
