// The texts of the database dialogs and the synchronisation window in the
// three languages, each exactly as the windows have always shown it: a
// wording changed, lost or looked up under another key fails here.

#include "databases/AddDBTexts.h"
#include "databases/DBPathTexts.h"
#include "databases/DBpathErrorTexts.h"
#include "databases/SyncTexts.h"
#include "texts/Languages.h"

#include <gtest/gtest.h>

#include <QMap>

#include <iterator>

namespace {

// One expected text: the key under which accessors() files it, then its wording in the three
// languages. The pointers go to string literals, which live as long as the program, so a row owns
// nothing and can be copied freely.
struct Wording
{
    // The rows below are filled by position and the four members have the same type, so two
    // languages swapped in a row still compile. Such a swap shows up only as failed comparisons in
    // the test. The order is key, French, English, German.
    const char *key, *french, *english, *german;
};

// The comparison is exact, character by character: the \r line breaks, the spaces and the closing
// \r of WinSync.Cons_SyncInfo2 count as much as the words. The length of this array is also
// compared with the number of accessors, so a text added to one of the tables needs a row here,
// and a text taken out of a table must lose its row. The accented letters are read as UTF-8, so
// the file has to stay in that encoding.
const Wording kWordings[] = {
        {"WinAddDB.Cons_AddDBinfo",
         "Entrez le nom de votre nouvelle base de données.\rN'oubliez pas de sauvegarder régulièrement vos données en utilisant la fonction Backup.",
         "Enter the name of your new database.\rDo not forget to back up your data regularly with the Backup command.",
         "Geben Sie den Namen Ihrer neuen Datenbank ein.\rVergessen Sie nicht, Ihre Daten regelmäßig mit der Funktion Backup zu sichern."},
        {"WinAddDB.Cons_DBedit",
         "Renommer la base de données",
         "Rename the database",
         "Datenbank umbenennen"},
        {"WinDBPath.Cons_Msg",
         "Veuillez confirmer l'emplacement par défaut de la base de données ou sélectionnez un autre emplacement.",
         "Please confirm the default location of the database or choose another location.",
         "Bitte bestätigen Sie den Standardspeicherort der Datenbank oder wählen Sie einen anderen Speicherort."},
        {"WinDBPath.Cons_Info",
         "Si aucune base de données n'est trouvée à l'emplacement sélectionné, une nouvelle base de données 'VellumryDB' y sera créée automatiquement. Cet emplacement pourra être modifié à tout moment.",
         "If no database is found at the chosen location, a new database 'VellumryDB' is created there automatically. The location can be changed at any time.",
         "Wird am gewählten Speicherort keine Datenbank gefunden, wird dort automatisch eine neue Datenbank 'VellumryDB' angelegt. Der Speicherort kann jederzeit geändert werden."},
        {"WinDBPath.Cons_ActualPath",
         "Emplacement actuel",
         "Current location",
         "Aktueller Speicherort"},
        {"WinDBPath.Cons_NewPath",
         "Nouvel emplacement",
         "New location",
         "Neuer Speicherort"},
        {"WinDBPath.Cons_Error",
         "L'emplacement sélectionné est protégé en écriture et ne peut être utilisé!",
         "The chosen location is write-protected and cannot be used!",
         "Der gewählte Speicherort ist schreibgeschützt und kann nicht verwendet werden!"},
        {"WinDBPath.Cons_ErrorInfo",
         "Veuillez sélectionner un autre emplacement.",
         "Please choose another location.",
         "Bitte wählen Sie einen anderen Speicherort."},
        {"WinDBPath.Cons_SelectPath",
         "Emplacement de la base de données",
         "Database location",
         "Speicherort der Datenbank"},
        {"WinDBPath.Cons_SelectPath1",
         "Veuillez sélectionner l'emplacement de la base de données",
         "Please choose the location of the database",
         "Bitte wählen Sie den Speicherort der Datenbank"},
        {"WinDBpathError.Cons_Title",
         "Ouverture de la base de données",
         "Opening the database",
         "Öffnen der Datenbank"},
        {"WinDBpathError.Cons_Msg",
         "L'emplacement de la base de données que vous avez sélectionné n'est pas disponnible!\rVeuillez modifier l'emplacement ou essayer à nouveau.",
         "The database location you chose is not available!\rPlease change the location or try again.",
         "Der gewählte Speicherort der Datenbank ist nicht verfügbar!\rBitte ändern Sie den Speicherort oder versuchen Sie es erneut."},
        {"WinSync.Cons_TotalProjects",
         "Projects",
         "Projects",
         "Projekte"},
        {"WinSync.Cons_TotalFilter",
         "Sélection des tâches",
         "Task selection",
         "Aufgabenauswahl"},
        {"WinSync.Cons_Sync",
         "Synchroniser",
         "Synchronize",
         "Synchronisieren"},
        {"WinSync.Cons_DBLocal",
         "Base de données actuelle locale",
         "Current local database",
         "Aktuelle lokale Datenbank"},
        {"WinSync.Cons_DBSelected",
         "Base de données sélectionnée",
         "Selected database",
         "Ausgewählte Datenbank"},
        {"WinSync.Cons_LastChange",
         "Dernière modification",
         "Last change",
         "Letzte Änderung"},
        {"WinSync.Cons_NotAvailable",
         "Non disponible",
         "Not available",
         "Nicht verfügbar"},
        {"WinSync.Cons_SyncDel",
         "Supprimer les éléments de la destination qui ne figurent pas dans la source",
         "Delete the items of the destination that are not in the source",
         "Einträge des Ziels löschen, die in der Quelle fehlen"},
        {"WinSync.Cons_SyncInfo0",
         "Les données des deux bases de données semblent être à jour et ne nécessitent pas de synchronisation. Si vous désirez toutefois copier le contenu de votre base de données, veuillez utiliser les fonctions Backup et Restore.",
         "The data of both databases seem to be up to date and need no synchronization. If you still want to copy the contents of your database, please use the Backup and Restore functions.",
         "Die Daten beider Datenbanken scheinen aktuell zu sein und müssen nicht synchronisiert werden. Wenn Sie den Inhalt Ihrer Datenbank dennoch kopieren möchten, verwenden Sie bitte die Funktionen Backup und Restore."},
        {"WinSync.Cons_SyncInfo1",
         "Les données de la base de données locale (actuellement utilisées par Vellumry) seront copiées vers la base de données sélectionnée (à droite).\rATTENTION: cette action est irréversible!",
         "The data of the local database (currently used by Vellumry) will be copied to the selected database (on the right).\rCAUTION: this action cannot be undone!",
         "Die Daten der lokalen Datenbank (derzeit von Vellumry verwendet) werden in die ausgewählte Datenbank (rechts) kopiert.\rACHTUNG: Dieser Vorgang kann nicht rückgängig gemacht werden!"},
        {"WinSync.Cons_SyncInfo2",
         "Les données de la base de données sélectionnées (à droite) seront copiées vers la base de données locale (actuellement utilisée par Vellumry).\rATTENTION: cette action est irréversible!\r",
         "The data of the selected database (on the right) will be copied to the local database (currently used by Vellumry).\rCAUTION: this action cannot be undone!\r",
         "Die Daten der ausgewählten Datenbank (rechts) werden in die lokale Datenbank (derzeit von Vellumry verwendet) kopiert.\rACHTUNG: Dieser Vorgang kann nicht rückgängig gemacht werden!\r"},
        {"WinSync.Cons_SyncInfo3",
         "Les données ont été synchronisées avec succès.",
         "The data have been synchronized successfully.",
         "Die Daten wurden erfolgreich synchronisiert."},
        {"WinSync.Cons_SyncTitle",
         "Synchronisation des données:",
         "Data synchronization:",
         "Datensynchronisation:"},
        {"WinSync.Cons_SyncInfo4",
         "L'erreur suivante est survenue lors de la dernière opération, veuillez résoudre le problème et essayer de nouveau.",
         "The following error occurred during the last operation, please solve the problem and try again.",
         "Beim letzten Vorgang ist folgender Fehler aufgetreten. Bitte beheben Sie das Problem und versuchen Sie es erneut."},
        {"WinSync.Cons_SyncInfo5",
         "Les données des deux bases de données sont très différentes! Veuillez vérifier que vous avez choisi le bon fichier, puis sélectionnez le sens de synchronisation.",
         "The data of the two databases are very different! Please check that you chose the right file, then select the direction of the synchronization.",
         "Die Daten der beiden Datenbanken sind sehr unterschiedlich! Bitte prüfen Sie, ob Sie die richtige Datei gewählt haben, und wählen Sie dann die Richtung der Synchronisation."},
};

using Accessor = QString (*)(const QString &language);

// Every text of the four tables, by its key, with its accessor.
QMap<QString, Accessor> accessors()
{
    // The four headers below are included inside this function body. Each is read with its own
    // macro defined just before, so an entry of the table turns into one insert statement.
    // QMap::insert replaces the value of a key that is already there, so two entries with the same
    // key would leave the map one short, and the size check of the test would notice.
    QMap<QString, Accessor> all;
// #name turns the entry's name into a literal that is joined to the prefix: the entry Cons_DBedit
// is stored under "WinAddDB.Cons_DBedit" with &WinAddDBTexts::Cons_DBedit as its accessor. The
// second parameter is accepted but left unused, because the French wording is checked against
// kWordings and not against the table itself.
#define VELLUMRY_ADDDB_TEXT(name, french) all.insert(QStringLiteral("WinAddDB." #name), &WinAddDBTexts::name);
#include "databases/AddDBTextsTable.h"
#undef VELLUMRY_ADDDB_TEXT
// The accessor is stored as a plain function pointer, so a text must be a static function that
// takes the language; an ordinary member function would not convert to Accessor.
#define VELLUMRY_DBPATH_TEXT(name, french) all.insert(QStringLiteral("WinDBPath." #name), &WinDBPathTexts::name);
#include "databases/DBPathTextsTable.h"
#undef VELLUMRY_DBPATH_TEXT
// The small p in this prefix matters, since the keys are compared with regard to case:
// "WinDBPathError." would match no row of kWordings.
#define VELLUMRY_DBPATHERROR_TEXT(name, french)                                                    \
    all.insert(QStringLiteral("WinDBpathError." #name), &WinDBpathErrorTexts::name);
#include "databases/DBpathErrorTextsTable.h"
#undef VELLUMRY_DBPATHERROR_TEXT
// The macro is undefined again after the include, as with the other three, so its name is free for
// other code that reads the same table with another meaning.
#define VELLUMRY_SYNC_TEXT(name, french) all.insert(QStringLiteral("WinSync." #name), &WinSyncTexts::name);
#include "databases/SyncTextsTable.h"
#undef VELLUMRY_SYNC_TEXT
    return all;
}

} // namespace

// Checks both directions. The loop proves that each expected key has an accessor, and the equal
// sizes prove that no accessor is left without a row, as long as the keys in kWordings differ from
// one another.
TEST(DatabaseTexts, EveryWindowTextReadsAsBeforeInEachLanguage)
{
    const QMap<QString, Accessor> all = accessors();
    // The rows add up to 2 + 8 + 2 + 15 = 27. A difference is noted without stopping the test, so
    // the loop still runs and can name the key concerned.
    EXPECT_EQ(all.size(), int(std::size(kWordings)));
    for (const Wording &w : kWordings) {
        // The keys are plain ASCII, for which Latin-1 is enough; the wordings below hold accents
        // and umlauts and need fromUtf8.
        const QString key = QString::fromLatin1(w.key);
        SCOPED_TRACE(w.key);
        // Has to stop the test: value() gives a null function pointer for an unknown key, and the
        // calls below would crash on it.
        ASSERT_TRUE(all.contains(key));
        const Accessor text = all.value(key);
        // The language is passed by name in these three calls, so they must give the right wording
        // whatever language is in use at the moment.
        EXPECT_EQ(text(QStringLiteral("FR")), QString::fromUtf8(w.french));
        EXPECT_EQ(text(QStringLiteral("EN")), QString::fromUtf8(w.english));
        EXPECT_EQ(text(QStringLiteral("DE")), QString::fromUtf8(w.german));
        // The language in use is the default.
        for (const char *code : {"FR", "EN", "DE"}) {
            // Changes a setting shared by the whole process, then asks for the text without naming
            // a language. The answer is compared with the same accessor called by code, which the
            // three checks above have already compared with the expected wording.
            Languages::setLanguage(QString::fromLatin1(code));
            EXPECT_EQ(text(QString()), text(QString::fromLatin1(code))) << code;
        }
        // The inner loop ends with German in use. That choice is replaced here, so neither the
        // next row nor a later test starts out in German.
        Languages::setLanguage(QString());
    }
}
