#pragma once
// Names of an export: the five file-name schemes, the pattern's tokens, the
// numbering that keeps the files of one run apart, the sub-folder names of
// the folder layouts, the saved choices and the example line of the export
// window. Nothing here touches the disk.

#include "output/ExportRow.h"

#include <QByteArrayView>
#include <QDate>
#include <QHash>
#include <QString>

#include <utility>

// Folder layouts: one sub-folder per book, company, reference or category,
// or every file in the chosen folder.
enum ExportFolderLayout { LayoutBook = 0, LayoutCompany, LayoutReference, LayoutCategory, LayoutAllInOne };
// File-name schemes: company, reference, stored file name, book name, pattern.
enum ExportNameScheme { SchemeCompany = 0, SchemeReference, SchemeStoredName, SchemeBookName, SchemePattern };

namespace ExportNames {

// The double quote, "/", "\" and ":" each become "_".
QString SubFileName(const QString &name);
// ":", ";", "/", "\" and "|" each become "-".
QString SubClearFilename(const QString &name);

// Whether path lies inside folder (after cleaning both; path != folder).
bool insideFolder(const QString &path, const QString &folder);

// The sub-folder of a row under a folder layout (empty for all-in-one): the
// book name, company, reference or category, cleaned by SubClearFilename and
// made safe. The index files show the same name.
QString folderName(const ExportRow &row, int layout);

// The values of the pattern's tokens.
struct Tokens
{
    QString su;  // #SU
    QString rf;  // #RF
    QString fn;  // #FN
    QString fo;  // #FO
    QDate date;  // #DD, #MM, #YYYY, #YY; a null date gives "DD", "MM", "YYYY", "YY"
};
// Replaces #SU, #RF, #FN, #FO, #DD, #MM, #YYYY and #YY in that order, each
// everywhere and whatever its letter case, each step over the text the
// steps before it made.
QString replaceTokens(const QString &pattern, const Tokens &tokens);

// Whether the pattern field refuses a typed text: one of / \ | : ; , $ * + °.
bool refusedKey(const QString &typed);

// The example line under the pattern field and whether Export may start.
struct Example
{
    QString text;
    bool exportEnabled = true;
};
// The pattern with the captions, "Fichier", "Dossier" and today's date in
// it: "(" + result + ".pdf)", or "(ID1.pdf)" with Export disabled when the
// result is blank; Export is enabled whenever the pattern scheme is not
// the chosen one.
Example example(const QString &pattern, bool patternChosen, const QString &companyCaption,
                const QString &referenceCaption, const QDate &today);

} // namespace ExportNames

// The window's remembered choices, kept as "layout|scheme|replace".
struct ExportChoices
{
    int layout = 0;
    int scheme = 0;
    bool replaceExisting = false;

    // Each field is the number at the start of its text (0 when there is
    // none), cut toward zero; layout and scheme are held to 0..4, and only 1
    // ticks the replace switch.
    static ExportChoices fromText(const QString &text);
    QString toText() const;
};

// One tick of the done page's shrinking: the next height, and whether the
// animation goes on (it ends at 320).
struct ExportShrink
{
    int height;
    bool goOn;
};
ExportShrink exportShrinkStep(int height);

// Forms the target file of each stored file of one run (the window's
// SubTargetFile with the run's path count).
class ExportNamer
{
public:
    ExportNamer(int scheme, const QString &pattern);

    // The full path of the file to write for one stored file of a row into
    // folder, or the empty text when no safe name can be formed there. Every
    // path handed out is remembered (letter case ignored), so a later file
    // of the run never gets a path given before: the next free "_n" is
    // added instead.
    // *name, when given, gets the file's name alone.
    QString targetFile(const ExportRow &row, const QString &storedName, const QString &typeName,
                       QByteArrayView image, const QString &folder, QString *name = nullptr);

    // Makes room for about count names in folder (a hint).
    void expect(const QString &folder, qsizetype count) { m_pathCount[folder].reserve(count); }

    // The base name by the scheme, before the extension is cut off.
    QString baseName(const ExportRow &row, const QString &storedName) const;

private:
    // What a run keeps of each base name (as the scheme gives it) and
    // extension.
    struct Stem
    {
        QString base;        // the extension cut off, "Export" when blank
        QString first;       // the file's name when it is free; empty: none can be formed
        QString firstKey;    // first, letter case folded
        QString bare;        // base as a folder entry, with no limit of length
        qsizetype bareBytes = 0;
        QString foldedBare;  // bare, letter case folded
    };
    const Stem &stem(const QString &base, const QString &extension);

    int m_scheme;
    QString m_pattern;
    // Per folder: the names handed out (letter case folded) and how many
    // times each was asked for.
    QHash<QString, QHash<QString, int>> m_pathCount;
    QString m_lastFolder;
    QHash<QString, int> *m_counts = nullptr;
    QHash<QString, QString> m_extensions;   // type name -> extension
    QHash<std::pair<QString, QString>, Stem> m_stems;
};
