// The database name dialog's own texts: name and built-in French wording, one
// line each; a line break inside a wording is the single character CR.
// Included with VELLUMRY_ADDDB_TEXT defined; the keys are "WinAddDB." and the
// name.
VELLUMRY_ADDDB_TEXT(Cons_AddDBinfo, "Entrez le nom de votre nouvelle base de données.\rN'oubliez pas de sauvegarder régulièrement vos données en utilisant la fonction Backup.")
VELLUMRY_ADDDB_TEXT(Cons_DBedit, "Renommer la base de données")
