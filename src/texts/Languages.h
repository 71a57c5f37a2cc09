#pragma once
// Interface texts. Every text the user sees has a key ("Languages.Cons_Error",
// "WinExport.Cons_ExportTitle", "WinExport.RadioFolder.Cons_FolderType") and a
// built-in French wording. The English and German wordings are tables loaded
// once from the resources; a lookup is a hash search in data already loaded,
// cheap enough for paint handlers.
//
// Tables live in the resource folder ":/texts/lang": "en.tsv" and "de.tsv"
// hold the shared texts; a part of the program may ship the texts of its own
// windows as "<name>.en.tsv" and "<name>.de.tsv" there, e.g.
//   qt_add_resources(vellumry_widgets "prefs_lang" PREFIX "/texts/lang"
//                    BASE lang FILES lang/prefs.en.tsv lang/prefs.de.tsv)
// Texts whose built-in wording is not French (the date picker's names, built
// in English) have their French wording in a "<name>.fr.tsv" table.
//
// Language codes are "FR", "DE" and "EN"; the empty code stands for the
// language in use, which follows the system locale (French when the locale is
// none of the three) unless a test or the command line overrides it.
//
// Built-in texts with accessors. The texts keyed "Languages.Cons_<Name>" have
// one accessor each, Languages::Cons_<Name>(language = ""), declared in the
// header of the folder that shows them, so that adding a text rebuilds only
// the files that include that header (this one declares none):
//   texts/SharedTexts.h         texts that several folders show
//   doclist/DocListTexts.h      the list's contract end date
//   filing/FilingTexts.h        the file-preview messages
//   sourcelist/SourceListTexts.h  the default book names
//   store/BackupTexts.h         the backup and restore messages
// A folder adds its own texts the same way:
//   - in <folder>/<Name>Texts.h, inside "namespace Languages { … }", one line
//     per text: QString Cons_Name(const QString &language = QString());
//   - in <folder>/<Name>Texts.cpp, after including that header, one line per
//     text with its exact French wording: VELLUMRY_TEXT(Cons_Name, "Nom")
//     (VELLUMRY_TEXT defines the accessor and enters the text in
//     builtInTexts(); the compiler refuses one that the header does not
//     declare, the linker one that two files define);
//   - the .cpp joins the texts library in the folder's CMakeLists.txt:
//     target_sources(vellumry_texts PRIVATE <Name>Texts.h <Name>Texts.cpp)
//     That library is linked whole into every program, so every text is
//     entered even where a program never calls it;
//   - the English and German wordings go in texts/lang/en.tsv and de.tsv
//     under the key "Languages.Cons_Name", where the table tests check them.
// A text that only one folder shows belongs in that folder's header; once a
// second folder needs it, move it to texts/SharedTexts.h (keeping its name,
// so its callers stay as they are). Files that show texts include the texts
// headers they call and this header only for the functions below.

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace Languages {

// The wording stored for key in the given language (empty: the language in
// use), or frenchDefault when the table holds none. The result is returned
// as stored: no trimming, no other fallback. Windows and controls call this
// with their own keys ("Owner.Cons_Name", or "Owner.Control.Cons_Name" for
// a text a control sets while it is constructed).
QString lookup(const QString &key, const QString &frenchDefault, const QString &language = QString());

// The code of the language in use: "FR", "DE" or "EN".
QString currentLanguage();
// Forces the language in use ("FR", "DE", "EN"); an empty code goes back to
// following the system locale.
void setLanguage(const QString &code);
// The language chosen for a list of user-interface languages in order of
// preference ("en-US", "de", …): the first one we have texts for, else "FR".
QString languageFor(const QStringList &uiLanguages);

// The translation table of a language (empty for unknown codes; for "FR"
// only the texts whose built-in wording is not French).
QHash<QString, QString> table(const QString &code);
// Adds wordings to a language's table, replacing those of the same keys.
void addTranslations(const QString &code, const QHash<QString, QString> &wordings);
// Reads a table text: one "key<TAB>wording" per line; empty lines and lines
// starting with "#" are skipped; in the wording "\r", "\n", "\t" and "\\"
// stand for a carriage return, a line feed, a tab and a backslash. Lines
// that are not of that form are reported in errors (with their number).
QHash<QString, QString> parseTable(const QString &text, QStringList *errors = nullptr);

// Every built-in text with an accessor, with its key and French wording:
// the texts of each texts file in their order there.
struct Text {
    QString key;
    QString french;
};
const QList<Text> &builtInTexts();
// Enters a text in builtInTexts(); VELLUMRY_TEXT makes one for each text
// while the program starts.
struct BuiltInText {
    BuiltInText(const QString &key, const QString &french);
};

// Placeholders ("$$", "##", "xxx", "USD") are replaced after the lookup.
// Only the first occurrence, unless the text's callers say otherwise.
QString replaceFirst(const QString &text, const QString &marker, const QString &value);
QString replaceAll(const QString &text, const QString &marker, const QString &value);

// A text ready for a widget: its carriage returns become line feeds, which
// is what Qt's labels and message boxes break lines on.
QString forDisplay(const QString &text);

} // namespace Languages

// Defines the accessor Languages::name() of a built-in text declared in a
// texts header and enters the text in Languages::builtInTexts(). Used at file
// scope of the texts file that owns the text, one line per text.
#define VELLUMRY_TEXT(name, french)                                                                \
    QString Languages::name(const QString &language)                                               \
    {                                                                                              \
        return lookup(QStringLiteral("Languages." #name), QStringLiteral(french), language);       \
    }                                                                                              \
    static const Languages::BuiltInText name##BuiltIn(QStringLiteral("Languages." #name),          \
                                                      QStringLiteral(french));
