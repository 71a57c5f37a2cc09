/*
 * Holds two fixed tables of file types and answers questions about them by name, by extension or
 * by content. The tables are built on first use and handed out by reference, so the accessors and
 * lists share the same entries. Content goes through typeOfSample() to a type name, and
 * SubExtension() turns such a name into the extension for a file. File names go the other way,
 * through matchesFileName() to a type name.
 */
#include "app/FileTypes.h"

#include <algorithm>

namespace {

// Leaves mimeType, conformsTo and identifier empty; the document types do not set them.
FileType docType(const char *name, const char *exts, const char *macType, const char *creator)
{
    FileType t;
    t.name = QString::fromLatin1(name);
    t.extensions = QString::fromLatin1(exts);
    t.macType = QString::fromLatin1(macType);
    t.macCreator = QString::fromLatin1(creator);
    t.imported = true;
    return t;
}

const QList<FileType> &scanTypes()
{
    // The order matters: the accessors Jpeg() to Pdf() pick their entry by position, so an entry
    // moved or inserted here needs their indexes changed with it. It is also the order of All()
    // and of the dialog patterns.
    static const QList<FileType> types = {
        docType("image/jpeg", ".jfif;.jpe;.jpeg;.jpg", "JPEG", "prvw"),
        docType("image/png", ".png", "PNGf", "ogle"),
        docType("image/tiff", ".jfx;.tif;.tiff", "TIFF", "????"),
        docType("image/pict", ".pict;.pic;.pct", "PICT", "ttxt"),
        docType("image/gif", ".gif", "GIFf", "prvw"),
        docType("image/x-bmp", ".bmp;.dib", "BMPf", "ogle"),
        docType("application/pdf", ".pdf", "PDF ", "prvw"),
    };
    return types;
}

const QList<FileType> &dbTypes()
{
    static const QList<FileType> types = [] {
        FileType t;
        t.name = QStringLiteral("Tervox Vellumry database");
        // Written without the leading dot the document types have; suffixes() accepts both forms.
        t.extensions = QStringLiteral("vellumrydb");
        t.macType = QStringLiteral("????");
        t.conformsTo = QStringLiteral("public.database");
        t.identifier = QStringLiteral("com.tervoxsoftware.vellumry.database");
        t.imported = false;
        return QList<FileType>{t};
    }();
    return types;
}

bool startsWith(const QByteArray &s, const char *sig, qsizetype n)
{
    // The length is passed in because the TIFF signatures contain a zero byte, where a C string
    // would end. The size is tested first, so a short sample is never read past its end.
    return s.size() >= n && std::equal(sig, sig + n, s.constData());
}

} // namespace

QStringList FileType::suffixes() const
{
    QStringList out;
    // ".jpe;.JPG" gives "jpe" and "jpg"; empty entries are dropped.
    for (const QString &e : extensions.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        QString s = e.trimmed().toLower();
        if (s.startsWith(QLatin1Char('.')))
            s.remove(0, 1);
        if (!s.isEmpty())
            out.append(s);
    }
    return out;
}

bool FileType::matchesFileName(const QString &fileName) const
{
    // Only what follows the last dot counts: "Page.1.JPG" is compared as "jpg". A name without a
    // dot, or ending in one, matches nothing.
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return false;
    const QString suffix = fileName.mid(dot + 1).toLower();
    return !suffix.isEmpty() && suffixes().contains(suffix);
}

namespace ScanType {

const FileType &Jpeg() { return scanTypes().at(0); }
const FileType &Png() { return scanTypes().at(1); }
const FileType &ImageTiff() { return scanTypes().at(2); }
const FileType &ImagePict() { return scanTypes().at(3); }
const FileType &ImageGif() { return scanTypes().at(4); }
const FileType &ImageXBmp() { return scanTypes().at(5); }
const FileType &Pdf() { return scanTypes().at(6); }

const QList<FileType> &list() { return scanTypes(); }

QString All()
{
    QStringList names;
    for (const FileType &t : scanTypes())
        names.append(t.name);
    return names.join(QLatin1Char(';'));
}

bool contains(const QString &typeName)
{
    if (typeName.isEmpty())
        return false;
    for (const FileType &t : scanTypes()) {
        if (t.name == typeName)
            return true;
    }
    return false;
}

QString typeOfSample(const QByteArray &sample)
{
    // Signatures first: a TIFF ("II*\0", "MM\0*") would otherwise be taken
    // for JPEG, and any file whose header bytes happen to spell "bm" or
    // "pic" for a picture of that kind.
    if (startsWith(sample, "\xFF\xD8\xFF", 3))
        return Jpeg().name;
    if (startsWith(sample, "\x89PNG", 4))
        return Png().name;
    if (startsWith(sample, "GIF8", 4))
        return ImageGif().name;
    if (startsWith(sample, "II*\0", 4) || startsWith(sample, "MM\0*", 4))
        return ImageTiff().name;
    if (startsWith(sample, "%PDF", 4))
        return Pdf().name;
    if (startsWith(sample, "BM", 2))
        return ImageXBmp().name;
    // No known signature (a PICT has none in its first bytes): look for the
    // type's name anywhere in the sample.
    const QByteArray lower = sample.toLower();
    // The order of this table decides, not the position in the sample: one holding "pdf" early and
    // "png" later is still taken for PNG. The texts are lower case because they are sought in the
    // lowered copy.
    static const struct { const char *text; const FileType &(*type)(); } probes[] = {
        {"png", Png}, {"gif", ImageGif}, {"tif", ImageTiff},
        {"pic", ImagePict}, {"pdf", Pdf}, {"bm", ImageXBmp},
    };
    for (const auto &p : probes) {
        if (lower.contains(p.text))
            return p.type().name;
    }
    // An empty sample ends here as well, since it matches no signature and no probe.
    return Jpeg().name;
}

QString SubExtension(const QString &typeName)
{
    // The parts are sought inside the name, so "image/x-bmp" gives ".bmp" and "image/tiff" gives
    // ".tif". "image/jpg" holds none of them and gives the empty text.
    static const struct { const char16_t *part; const char16_t *extension; } rules[] = {
        {u"jpeg", u".jpg"}, {u"png", u".png"}, {u"gif", u".gif"}, {u"tif", u".tif"},
        {u"pic", u".pct"},  {u"pdf", u".pdf"}, {u"bmp", u".bmp"},
    };
    for (const auto &r : rules) {
        if (typeName.contains(QStringView(r.part), Qt::CaseInsensitive))
            return QString::fromUtf16(r.extension);
    }
    return QString();
}

QString SubFindExtension(const QByteArray &head)
{
    // Every name typeOfSample() can return holds one of the parts in SubExtension(), which is why
    // a result is certain here.
    return SubExtension(typeOfSample(head));
}

} // namespace ScanType

namespace FileTypesDB {

const FileType &vellumrydb() { return dbTypes().at(0); }
const QList<FileType> &list() { return dbTypes(); }

} // namespace FileTypesDB

QString fileTypeName(const QString &fileName)
{
    for (const FileType &t : scanTypes()) {
        if (t.matchesFileName(fileName))
            return t.name;
    }
    for (const FileType &t : dbTypes()) {
        if (t.matchesFileName(fileName))
            return t.name;
    }
    return QString();
}

QString scanTypeFilterPatterns()
{
    QStringList patterns;
    for (const FileType &t : scanTypes()) {
        // suffixes() has already removed the dot, so it is put back with the star.
        for (const QString &s : t.suffixes())
            patterns.append(QStringLiteral("*.") + s);
    }
    return patterns.join(QLatin1Char(' '));
}
