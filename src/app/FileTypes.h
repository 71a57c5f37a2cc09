// The kinds of files the program works with: the seven document file types
// that can become pages or attached files (ScanType) and the database file
// type (FileTypesDB).

#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

struct FileType {
    QString name;        // MIME-style name, e.g. "image/jpeg"
    QString mimeType;    // empty for the document types
    QString extensions;  // ";"-separated, e.g. ".jfif;.jpe;.jpeg;.jpg"
    QString macType;     // four characters, e.g. "PDF " (kept for reference)
    QString macCreator;
    QString conformsTo;
    QString identifier;
    bool imported = true; // false: a type this application declares and owns

    // The extensions as a list of lower-case suffixes without the leading
    // dot ("jpg", "vellumrydb").
    QStringList suffixes() const;
    // Whether the file name ends in one of the extensions (case ignored).
    bool matchesFileName(const QString &fileName) const;
};

namespace ScanType {

const FileType &Jpeg();
const FileType &Png();
const FileType &ImageTiff();
const FileType &ImagePict();
const FileType &ImageGif();
const FileType &ImageXBmp();
const FileType &Pdf();

// The seven types in their declared order.
const QList<FileType> &list();

// "image/jpeg;image/png;image/tiff;image/pict;image/gif;image/x-bmp;application/pdf"
QString All();

// Whether typeName is exactly the name of one of the seven types (the empty
// name is none of them).
bool contains(const QString &typeName);

// The MIME name of a page file recognised from the first bytes of its
// content: by the signature at its start (JPEG, PNG, GIF, TIFF, PDF, BMP);
// without a known signature, by the first of "png", "gif", "tif", "pic",
// "pdf", "bm" found anywhere in the sample (case ignored); else "image/jpeg".
QString typeOfSample(const QByteArray &sample);

// The file-name extension of a stored file type name (Scan.Typ): the first
// of "jpeg", "png", "gif", "tif", "pic", "pdf", "bmp" that the name holds
// (case ignored) gives ".jpg", ".png", ".gif", ".tif", ".pct", ".pdf" or
// ".bmp"; a name holding none gives the empty text. The main window's
// SubExtension.
QString SubExtension(const QString &typeName);
// The extension of a stored file from its first bytes (callers pass 25):
// that of the type typeOfSample recognises, so never empty (".jpg" when
// nothing is recognised). The main window's SubFindExtension.
QString SubFindExtension(const QByteArray &head);

} // namespace ScanType

namespace FileTypesDB {

// "Tervox Vellumry database", extension "vellumrydb", exported.
const FileType &vellumrydb();

// The file types of this set, in their declared order.
const QList<FileType> &list();

} // namespace FileTypesDB

// The type name of a file, as the name of the declared type whose extension
// it carries (document types first, then the database type); empty when it
// matches none.
QString fileTypeName(const QString &fileName);

// Filter pattern for a file dialog that shows the seven document types
// ("*.jfif *.jpe ... *.pdf").
QString scanTypeFilterPatterns();
