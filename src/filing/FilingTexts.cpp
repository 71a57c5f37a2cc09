// The French wordings of the filing texts; their English and German wordings
// are in texts/lang/en.tsv and de.tsv.

#include "filing/FilingTexts.h"

#include "texts/Languages.h"

// Pairs the text functions declared in FilingTexts.h with their wordings, so a name here must
// match its declaration there. The wordings for an unread file and an uncopied page end in a colon
// and read on into whatever is added after them. The three about the import folder each give the
// cause and then what the user can do about it.
VELLUMRY_TEXT(Cons_PreviewError, "Le fichier est soit protégé par un mot de passe, soit d'un type non compatible !")
VELLUMRY_TEXT(Cons_PreviewError1, "Aucun aperçu ne sera créé pour cet enregistrement.")
VELLUMRY_TEXT(Cons_FileNotRead, "Ce fichier n'a pas pu être lu en entier ; rien n'a été enregistré :")
VELLUMRY_TEXT(Cons_DocumentGone, "Ce document n'existe plus dans l'archive ; les modifications n'ont pas été enregistrées.")
VELLUMRY_TEXT(Cons_PageNotCopied, "Une page de ce document n'a pas pu être copiée pour la modification :")
VELLUMRY_TEXT(Cons_AccessMissing, "Ce dossier n'existe pas ou plus. S'il se trouve sur un disque externe ou un partage réseau, connectez celui-ci ; sinon, choisissez un autre dossier dans les préférences.")
VELLUMRY_TEXT(Cons_AccessNotFolder, "Ce chemin désigne un fichier et non un dossier. Choisissez un dossier dans les préférences.")
VELLUMRY_TEXT(Cons_AccessDenied, "Vous n'avez pas le droit de lire ce dossier. Donnez-vous ce droit dans les propriétés du dossier (gestionnaire de fichiers) ou choisissez un autre dossier dans les préférences.")
