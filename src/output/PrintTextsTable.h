// The print window's texts: name and built-in French wording. Included with
// VELLUMRY_PRINT_TEXT defined; the keys are "WinPrint." and the name.
VELLUMRY_PRINT_TEXT(Cons_Msg, "le document sélectionné sera envoyé à l'imprimante\r'Tel Quel', identique à l'original et sans aucune modification.")
VELLUMRY_PRINT_TEXT(Cons_Msgs, "les $$ documents sélectionnés seront envoyés à l'imprimante 'Tel Quel', identique à l'original et sans aucune modification.")
VELLUMRY_PRINT_TEXT(Cons_Info, "Si vous désirez apporter des modifications au document avant l'impression (taille, orientation, commentaires ou autres), vous pouvez l'ouvrir et l'imprimer directement dans son application par défaut (p.ex. le visionneur de documents).")
VELLUMRY_PRINT_TEXT(Cons_ActualPrinter, "Imprimante actuelle")
VELLUMRY_PRINT_TEXT(Cons_NoPrinter, "Aucune imprimante sélectionnée")
VELLUMRY_PRINT_TEXT(Cons_FitToPage, "Orientation automatique")
VELLUMRY_PRINT_TEXT(Cons_Open, "Ouvrir")
// Told when the print command or the opening of a copy failed; the
// explanation lists each file with the reason.
VELLUMRY_PRINT_TEXT(Cons_PrintFailed, "Les fichiers suivants n'ont pas pu être imprimés\u00A0:")
VELLUMRY_PRINT_TEXT(Cons_OpenFailed, "Les fichiers suivants n'ont pas pu être ouverts\u00A0:")
// Told when the saved page setup names a printer, paper or scale the print
// system cannot take; the explanation is that value.
VELLUMRY_PRINT_TEXT(Cons_BadSetup, "Le réglage d'impression enregistré n'est pas valable. Veuillez choisir à nouveau l'imprimante.")
// The page-setup dialog.
VELLUMRY_PRINT_TEXT(Cons_PageSetup, "Mise en page")
VELLUMRY_PRINT_TEXT(Cons_Printer, "Imprimante\u00A0:")
VELLUMRY_PRINT_TEXT(Cons_Paper, "Papier\u00A0:")
VELLUMRY_PRINT_TEXT(Cons_Orientation, "Orientation\u00A0:")
VELLUMRY_PRINT_TEXT(Cons_Portrait, "Portrait")
VELLUMRY_PRINT_TEXT(Cons_Landscape, "Paysage")
VELLUMRY_PRINT_TEXT(Cons_Scale, "Échelle\u00A0:")
VELLUMRY_PRINT_TEXT(Cons_NoQueues, "Aucune imprimante n'est installée sur ce système.")
