// The French wordings of the filing texts; their English and German wordings
// are in texts/lang/en.tsv and de.tsv.

#include "filing/FilingTexts.h"

#include "texts/Languages.h"

VELLUMRY_TEXT(Cons_PreviewError, "Le fichier est soit protégé par un mot de passe, soit d'un type non compatible !")
VELLUMRY_TEXT(Cons_PreviewError1, "Aucun aperçu sera créé pour cet enregistrement.")
VELLUMRY_TEXT(Cons_FileNotRead, "Ce fichier n'a pas pu être lu en entier ; rien n'a été enregistré :")
VELLUMRY_TEXT(Cons_DocumentGone, "Ce document n'existe plus dans l'archive ; les modifications n'ont pas été enregistrées.")
VELLUMRY_TEXT(Cons_PageNotCopied, "Une page de ce document n'a pas pu être copiée pour la modification :")
