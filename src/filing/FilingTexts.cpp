// The French wordings of the filing texts; their English and German wordings
// are in texts/lang/en.tsv and de.tsv.

#include "filing/FilingTexts.h"

#include "texts/Languages.h"

VELLUMRY_TEXT(Cons_PreviewError, "Le fichier est soit protégé par un mot de passe, soit d'un type non compatible !")
VELLUMRY_TEXT(Cons_PreviewError1, "Aucun aperçu sera créé pour cet enregistrement.")
