// The texts of the dialog shown when the database folder is missing: name and
// built-in French wording, one line each; a line break inside a wording is the
// single character CR. Included with VELLUMRY_DBPATHERROR_TEXT defined; the
// keys are "WinDBpathError." and the name.
VELLUMRY_DBPATHERROR_TEXT(Cons_Title, "Ouverture de la base de données")
VELLUMRY_DBPATHERROR_TEXT(Cons_Msg, "L'emplacement de la base de données que vous avez sélectionné n'est pas disponnible!\rVeuillez modifier l'emplacement ou essayer à nouveau.")
