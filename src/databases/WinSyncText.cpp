/*
 * Turns each text of the synchronisation window into a function that asks Languages::lookup for
 * the wording in the given language, handing over a key and the French text. One macro writes all
 * these functions, so a function and its key can't drift apart. syncInfo sits on top of them and
 * picks one of the numbered texts. Nothing here keeps state between calls.
 */
#include "databases/WinSyncText.h"

#include "texts/Languages.h"

namespace WinSyncText {

// The name serves twice: as the function and, through #name, as the end of the key, so Cons_Sync
// asks for "WinSync.Cons_Sync". Renaming a function therefore changes its key, and the language
// tables must follow.
#define WINSYNC_TEXT(name, french)                                                                 \
    QString name(const QString &language)                                                          \
    {                                                                                              \
        return Languages::lookup(QStringLiteral("WinSync." #name), QStringLiteral(french), language); \
    }

WINSYNC_TEXT(Cons_TotalProjects, "Projects")
WINSYNC_TEXT(Cons_TotalFilter, "Sélection des tâches")
WINSYNC_TEXT(Cons_Sync, "Synchroniser")
WINSYNC_TEXT(Cons_DBLocal, "Base de données actuelle locale")
WINSYNC_TEXT(Cons_DBSelected, "Base de données sélectionnée")
WINSYNC_TEXT(Cons_LastChange, "Dernière modification")
WINSYNC_TEXT(Cons_NotAvailable, "Non disponible")
WINSYNC_TEXT(Cons_SyncDel, "Supprimer les éléments de la destination qui ne figurent pas dans la source")
WINSYNC_TEXT(Cons_SyncInfo0,
             "Les données des deux bases de données semblent être à jour et ne nécessitent pas de "
             "synchronisation. Si vous désirez toutefois copier le contenu de votre base de données, veuillez "
             "utiliser les fonctions Backup et Restore.")
WINSYNC_TEXT(Cons_SyncInfo1,
             "Les données de la base de données locale (actuellement utilisées par Vellumry) seront copiées vers "
             "la base de données sélectionnée (à droite).\rATTENTION: cette action est irréversible!")
WINSYNC_TEXT(Cons_SyncInfo2,
             "Les données de la base de données sélectionnées (à droite) seront copiées vers la base de données "
             "locale (actuellement utilisée par Vellumry).\rATTENTION: cette action est irréversible!\r")
WINSYNC_TEXT(Cons_SyncInfo3, "Les données ont été synchronisées avec succès.")
WINSYNC_TEXT(Cons_SyncTitle, "Synchronisation des données:")
WINSYNC_TEXT(Cons_SyncInfo4,
             "L'erreur suivante est survenue lors de la dernière opération, veuillez résoudre le problème et "
             "essayer de nouveau.")
WINSYNC_TEXT(Cons_SyncInfo5,
             "Les données des deux bases de données sont très différentes! Veuillez vérifier que vous avez "
             "choisi le bon fichier, puis sélectionnez le sens de synchronisation.")

#undef WINSYNC_TEXT

QString syncInfo(int number, const QString &language)
{
    // Cons_SyncTitle has no number, although it stands between 3 and 4 above. A further numbered
    // text needs its own case here; without one its number gives the null string, for which
    // isEmpty() is true.
    switch (number) {
    case 0: return Cons_SyncInfo0(language);
    case 1: return Cons_SyncInfo1(language);
    case 2: return Cons_SyncInfo2(language);
    case 3: return Cons_SyncInfo3(language);
    case 4: return Cons_SyncInfo4(language);
    case 5: return Cons_SyncInfo5(language);
    default: return QString();
    }
}

} // namespace WinSyncText
