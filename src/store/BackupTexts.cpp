// The French wordings of the backup and restore texts; their English and
// German wordings are in texts/lang/en.tsv and de.tsv.

#include "store/BackupTexts.h"

#include "texts/Languages.h"

VELLUMRY_TEXT(Cons_BackupError, "Une erreur s'est produite lors de la sauvegarde!\rVeuillez vérifier que vous possédez les droits d'écriture à cet emplacement.")
VELLUMRY_TEXT(Cons_BackupOK, "La sauvegarde de la base de données a été effectuée avec succès.")
VELLUMRY_TEXT(Cons_ConfirmRestore, "Voulez-vous réellement remplacer la base de données actuelle par une autre?")
VELLUMRY_TEXT(Cons_RestoreError, "Une erreur s'est produite lors de la restauration!")
VELLUMRY_TEXT(Cons_RestoreOK, "La restauration de la base de données a été effectuée avec succès.")
