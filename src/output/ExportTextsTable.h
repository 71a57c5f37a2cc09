// The export window's texts: name and built-in French wording. Included with
// VELLUMRY_EXPORT_TEXT defined; the keys are "WinExport." and the name.
VELLUMRY_EXPORT_TEXT(Cons_Export, "Exporter")
VELLUMRY_EXPORT_TEXT(Cons_ExportTitle, "Exporter les données sélectionnées")
VELLUMRY_EXPORT_TEXT(Cons_ExportTexte, "Veuillez sélectionner les différentes options pour l'exportation de vos données.")
VELLUMRY_EXPORT_TEXT(Cons_FileName, "Nom du fichier exporté")
VELLUMRY_EXPORT_TEXT(Cons_FolderExport, "Dossier d'exportation")
VELLUMRY_EXPORT_TEXT(Cons_FolderType, "Sous-dossier par type de document")
VELLUMRY_EXPORT_TEXT(Cons_FolderAllinOne, "Tous les documents dans le même dossier")
VELLUMRY_EXPORT_TEXT(Cons_EraseFile, "Remplacer les fichiers existants")
VELLUMRY_EXPORT_TEXT(Cons_EraseConfirm, "Le fichier suivant existe déjà, voulez-vous le remplacer ou annuler la copie?")
VELLUMRY_EXPORT_TEXT(Cons_ExFileName, "Nom du fichier d'origine (si disponible)")
VELLUMRY_EXPORT_TEXT(Cons_FolderName, "Nom du classeur")
VELLUMRY_EXPORT_TEXT(Cons_ExportDone, "L'exportation de vos données est terminée.")
VELLUMRY_EXPORT_TEXT(Cons_FolderField, "Sous-dossier par $$")
// Shown when a file or folder of the export cannot be written; the
// explanation names it and gives the system's reason.
VELLUMRY_EXPORT_TEXT(Cons_WriteError, "L'exportation a été interrompue\u00A0: le fichier ou dossier suivant n'a pas pu être écrit.")
