#pragma once
// The rules of the entry page's page list, without the list itself: which
// files of the import folder become pages, how rows are sorted, which row
// the import-folder refresh selects, what a renamed page is called, which
// registered texts are forgotten when the form is left, what the list's
// context menu offers, and how import-folder files are taken away.
//
// A page row keeps these cells (only the name is shown):
//   0 the file name, with the tick box   1 the file's native path (the key)
//   2 the source "SCAN", "DRAG", "CACHE" 3 the file date, 1904 seconds
//   4 the file type name                 5 the name to store (after a rename)
//   8 the thumbnail (JPEG, or the PNG placeholder), made when first needed

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace PageList {

enum Cell { Name = 0, Path = 1, Source = 2, Date = 3, Type = 4, StoreName = 5, Thumbnail = 8 };

inline QString scanSource() { return QStringLiteral("SCAN"); }
inline QString dragSource() { return QStringLiteral("DRAG"); }
inline QString cacheSource() { return QStringLiteral("CACHE"); }
// Sources compare without regard to case.
bool isSource(const QString &cell, const QString &source);

// The date cell of a file date: whole seconds since 1 January 1904, 00:00
// local time (the archive's own clock), in decimal digits.
QString dateCell(const QDateTime &when);

// One file of the import folder that may become a page.
struct FolderFile
{
    QString name;
    QString path;      // native path of the entry itself: a link keeps its own path
    QString typeName;  // its ScanType name
    QDateTime modified;
    QDateTime created; // the birth time where the file system keeps one, else the modification
};

// Whether a file of that name may become a page: it does not begin with "."
// and its type is one of ScanType's.
bool qualifies(const QString &fileName);

// The files directly in the folder that may become pages, in name order
// (sub-folders, dot files, other types and dangling links left out).
// *found is false, and the list empty, when the folder is unset, not a
// folder or not readable.
QList<FolderFile> folderFiles(const QString &folder, bool *found = nullptr);

// Why the files of a folder cannot be listed: NoProblem when they can.
// Unset for an empty path; Missing when nothing is at the path (or a link
// there points nowhere); NotAFolder when a file is; NoPermission when this
// user may not read the folder or reach it through its parent folders.
enum class FolderProblem { NoProblem, Unset, Missing, NotAFolder, NoPermission };
FolderProblem folderProblem(const QString &folder);

// The explanation of the warning shown when the import folder cannot be
// read, in the language in use: the program's name, the folder's native
// path and the cause, with what the user can do about it.
QString unreadableFolderText(const QString &folder, FolderProblem problem);

// The PDF files of the folder, as the start-up queueing takes them: those
// that qualify and whose names end in ".pdf" (any case).
QList<FolderFile> folderPdfFiles(const QString &folder, bool *found = nullptr);

// The order of the rows for the list's sort: row numbers in their new
// order. By name: the locale's order, case ignored. By
// date: numerically, an empty date before every date. Descending reverses
// the order of unequal rows; equal rows keep their order.
struct SortKey
{
    QString name;
    QString date;
};
QList<int> sortOrder(const QList<SortKey> &rows, bool byDate, bool descending);

// The row the import-folder refresh selects and ticks, -1 for none: none
// while a name is edited, in an empty list, or when a row is selected and a
// row is ticked; else the selected row when none is ticked, the first
// ticked row, or row 0 - but only while the user has not taken the choice
// (manualSelect) and either the first-file setting is on or the list holds
// one row.
int autoSelectRow(int selected, const QList<bool> &ticked, bool fileNameEdit, bool manualSelect,
                  bool selectFirstFile);

// Whether a name can be a file's name in its folder as it stands: not
// empty, no "/", "\", NUL or other control character, no leading ".".
bool isBareName(const QString &name);

// The name a page takes when the user renames it: the edited name, with the
// extension of the file's type appended when it holds none; the name before
// the edit when what is left is only that extension (or blanks) or could
// not be a file's own name.
QString renamedPage(const QString &edited, const QString &extension, const QString &before);

// The registered paths that are forgotten when the entry form is left
// without filing: those of added ("DRAG") rows, and, while the import folder
// is readable, every registered path that is no row's path.
struct RowKey
{
    QString path;
    QString source;
};
QStringList forgottenPaths(const QList<RowKey> &rows, const QStringList &registered, bool importFolderReadable);

// The items the page list's context menu appends: none without a selected
// row; "Rename", "Delete" for an import-folder row or "Remove" for any
// other, "ShowOCR" and "Analyze" when the page has a registered text (with
// "ShowKeyWords" between them while Alt is held), a separator (tag empty,
// caption "-"), "SelectAll" and "SelectNone".
struct MenuItem
{
    QString caption;
    QString tag;
};
QList<MenuItem> contextMenu(bool rowSelected, const QString &source, bool registered, bool altHeld);

// The keyword list of a page's text as the keywords window shows it: each
// keyword followed by ", ".
QString keywordText(const QString &text);
// The first 16384 characters of a page's text, as the text window shows it.
QString shownText(const QString &text);

// Takes an import-folder file away after it was filed (deleted) or by the
// menu's "Delete" (moved into the Trash, which keeps an older file of the
// same name). Only an entry lying directly in the import folder is touched,
// and a link goes itself, never what it points to; a file that is gone is
// passed over. When the file stays, answers its path and the system's
// reason (where it gives one); else "".
QString removeImportFile(const QString &path, const QString &importFolder, bool toTrash);

// The geometry of the count badge on the 48-point import picture, for a
// count text of that width: outer and inner rounded rectangles and where
// the text starts (its baseline at y 43). The badge ends at x 48.
struct Badge
{
    int b = 0;
    int outerLeft = 0, outerWidth = 0;
    int innerLeft = 0, innerWidth = 0;
    int textX = 0;
};
Badge badge(int textWidth);

} // namespace PageList
