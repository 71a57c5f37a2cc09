// The synchronisation window's own texts: name and built-in French wording,
// one line each; a line break inside a wording is the single character CR.
// Included with VELLUMRY_SYNC_TEXT defined; the keys are "WinSync." and the
// name.
VELLUMRY_SYNC_TEXT(Cons_TotalProjects, "Projects")
VELLUMRY_SYNC_TEXT(Cons_TotalFilter, "Sélection des tâches")
VELLUMRY_SYNC_TEXT(Cons_Sync, "Synchroniser")
VELLUMRY_SYNC_TEXT(Cons_DBLocal, "Base de données actuelle locale")
VELLUMRY_SYNC_TEXT(Cons_DBSelected, "Base de données sélectionnée")
VELLUMRY_SYNC_TEXT(Cons_LastChange, "Dernière modification")
VELLUMRY_SYNC_TEXT(Cons_NotAvailable, "Non disponible")
VELLUMRY_SYNC_TEXT(Cons_SyncDel, "Supprimer les éléments de la destination qui ne figurent pas dans la source")
VELLUMRY_SYNC_TEXT(Cons_SyncInfo0, "Les données des deux bases de données semblent être à jour et ne nécessitent pas de synchronisation. Si vous désirez toutefois copier le contenu de votre base de données, veuillez utiliser les fonctions Backup et Restore.")
VELLUMRY_SYNC_TEXT(Cons_SyncInfo1, "Les données de la base de données locale (actuellement utilisées par Vellumry) seront copiées vers la base de données sélectionnée (à droite).\rATTENTION: cette action est irréversible!")
VELLUMRY_SYNC_TEXT(Cons_SyncInfo2, "Les données de la base de données sélectionnées (à droite) seront copiées vers la base de données locale (actuellement utilisée par Vellumry).\rATTENTION: cette action est irréversible!\r")
VELLUMRY_SYNC_TEXT(Cons_SyncInfo3, "Les données ont été synchronisées avec succès.")
VELLUMRY_SYNC_TEXT(Cons_SyncTitle, "Synchronisation des données:")
VELLUMRY_SYNC_TEXT(Cons_SyncInfo4, "L'erreur suivante est survenue lors de la dernière opération, veuillez résoudre le problème et essayer de nouveau.")
VELLUMRY_SYNC_TEXT(Cons_SyncInfo5, "Les données des deux bases de données sont très différentes! Veuillez vérifier que vous avez choisi le bon fichier, puis sélectionnez le sens de synchronisation.")
