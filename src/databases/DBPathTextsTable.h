// The database folder dialog's own texts: name and built-in French wording,
// one line each; a line break inside a wording is the single character CR.
// Included with VELLUMRY_DBPATH_TEXT defined; the keys are "WinDBPath." and
// the name.
VELLUMRY_DBPATH_TEXT(Cons_Msg, "Veuillez confirmer l'emplacement par défaut de la base de données ou sélectionnez un autre emplacement.")
VELLUMRY_DBPATH_TEXT(Cons_Info, "Si aucune base de données n'est trouvée à l'emplacement sélectionné, une nouvelle base de données 'VellumryDB' y sera créée automatiquement. Cet emplacement pourra être modifié à tout moment.")
VELLUMRY_DBPATH_TEXT(Cons_ActualPath, "Emplacement actuel")
VELLUMRY_DBPATH_TEXT(Cons_NewPath, "Nouvel emplacement")
VELLUMRY_DBPATH_TEXT(Cons_Error, "L'emplacement sélectionné est protégé en écriture et ne peut être utilisé!")
VELLUMRY_DBPATH_TEXT(Cons_ErrorInfo, "Veuillez sélectionner un autre emplacement.")
VELLUMRY_DBPATH_TEXT(Cons_SelectPath, "Emplacement de la base de données")
VELLUMRY_DBPATH_TEXT(Cons_SelectPath1, "Veuillez sélectionner l'emplacement de la base de données")
