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
//
// Language codes are "FR", "DE" and "EN"; the empty code stands for the
// language in use, which follows the system locale (French when the locale is
// none of the three) unless a test or the command line overrides it.

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

class Languages
{
public:
    // The wording stored for key in the given language (empty: the language in
    // use), or frenchDefault when the table holds none. The result is returned
    // as stored: no trimming, no other fallback. Windows and controls call this
    // with their own keys ("Owner.Cons_Name", or "Owner.Control.Cons_Name" for
    // a text a control sets while it is constructed).
    static QString lookup(const QString &key, const QString &frenchDefault,
                          const QString &language = QString());

    // The code of the language in use: "FR", "DE" or "EN".
    static QString currentLanguage();
    // Forces the language in use ("FR", "DE", "EN"); an empty code goes back to
    // following the system locale.
    static void setLanguage(const QString &code);
    // The language chosen for a list of user-interface languages in order of
    // preference ("en-US", "de", …): the first one we have texts for, else "FR".
    static QString languageFor(const QStringList &uiLanguages);

    // The translation table of a language (empty for unknown codes; for "FR"
    // only the texts whose built-in wording is not French).
    static QHash<QString, QString> table(const QString &code);
    // Adds wordings to a language's table, replacing those of the same keys.
    static void addTranslations(const QString &code, const QHash<QString, QString> &wordings);
    // Reads a table text: one "key<TAB>wording" per line; empty lines and lines
    // starting with "#" are skipped; in the wording "\r", "\n", "\t" and "\\"
    // stand for a carriage return, a line feed, a tab and a backslash. Lines
    // that are not of that form are reported in errors (with their number).
    static QHash<QString, QString> parseTable(const QString &text, QStringList *errors = nullptr);

    // The shared texts of this class, in table order, with their keys and
    // built-in French wordings.
    struct Text {
        QString key;
        QString french;
    };
    static const QList<Text> &builtInTexts();

    // Placeholders ("$$", "##", "xxx", "USD") are replaced after the lookup.
    // Only the first occurrence, unless the text's callers say otherwise.
    static QString replaceFirst(const QString &text, const QString &marker, const QString &value);
    static QString replaceAll(const QString &text, const QString &marker, const QString &value);

    // A text ready for a widget: its carriage returns become line feeds, which
    // is what Qt's labels and message boxes break lines on.
    static QString forDisplay(const QString &text);

    // One accessor per shared text: Languages::Cons_Error() and so on.
#define VELLUMRY_TEXT(name, french) static QString name(const QString &language = QString());
#include "texts/LanguagesTable.h"
#undef VELLUMRY_TEXT
};
