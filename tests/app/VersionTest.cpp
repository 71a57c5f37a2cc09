// Version texts, the currency catalogue and the file-type sets.

#include "QStringPrinter.h"

#include "app/FileTypes.h"
#include "app/KtBundleVersion.h"
#include "app/KtModuleText.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Checks version texts, the currency list and the scan file types, mostly through tables of an
// input and the results expected for it. The version cases build their property lists here: key()
// makes one entry, plist() wraps the joined entries in a dictionary, and
// KtBundleVersion::fromPlistText() reads the result. The file type tests go from a file name or a
// content sample to a type name, and from a type name to the extension used for storing.
QString plist(const QString &keys)
{
    return QStringLiteral("<?xml version=\"1.0\"?>\n<plist version=\"1.0\">\n<dict>\n") + keys +
           QStringLiteral("</dict>\n</plist>\n");
}

// The two-text form of arg() fills both places in one pass, so a percent sign in the name or value
// is not expanded again. Nothing is escaped for XML, so both texts must be free of angle brackets
// and ampersands.
QString key(const char *name, const char *value)
{
    return QStringLiteral("\t<key>%1</key>\n\t<string>%2</string>\n")
        .arg(QString::fromLatin1(name), QString::fromLatin1(value));
}

} // namespace

TEST(KtBundleVersion, VersionKeys)
{
    // In "5.5.0.3.240" the first three parts give the short version, the fourth the stage and the
    // last the build number, hence "5.5.0 (240)". With four parts there is no stage and 3 is
    // assumed. A lone "240" takes its short version from the second key, in either key order,
    // while a five-part text wins over that key. The light version joins the first two parts with
    // a dot, so an empty version gives ".".
    struct Case {
        QString text;
        const char *shortV, *full, *nonRelease, *light;
        int stage;
    } cases[] = {
        {plist(key("CFBundleVersion", "5.5.0.3.240")), "5.5.0", "5.5.0 (240)", "240", "5.5", 3},
        {plist(key("CFBundleVersion", "5.5.0.2.240")), "5.5.0", "5.5.0 (240)", "240", "5.5", 2},
        {plist(key("CFBundleVersion", "5.5.0. 0 .240")), "5.5.0", "5.5.0 (240)", "240", "5.5", 0},
        {plist(key("CFBundleVersion", "5.5.0.240")), "5.5.0", "5.5.0 (240)", "240", "5.5", 3},
        {plist(key("CFBundleVersion", "240") + key("CFBundleShortVersionString", "5.5.1")),
         "5.5.1", "5.5.1 (240)", "240", "5.5", 3},
        {plist(key("CFBundleShortVersionString", "5.5.1") + key("CFBundleVersion", "240")),
         "5.5.1", "5.5.1 (240)", "240", "5.5", 3},
        {plist(key("CFBundleVersion", "7.2")), "7.2", "7.2", "7.2", "7.2", 3},
        {plist(key("CFBundleShortVersionString", "4.0") + key("CFBundleVersion", "5.5.0.3.240")),
         "5.5.0", "5.5.0 (240)", "240", "5.5", 3},
        {plist(key("CFBundleVersion", " 5.5.0 . 240 ")), "5.5.0", "5.5.0 (240)", "240", "5.5", 3},
        // A stage that names none of the four counts as the final release.
        {plist(key("CFBundleVersion", "5.5.0.b.240")), "5.5.0", "5.5.0 (240)", "240", "5.5", 3},
        {plist(key("CFBundleVersion", "5.5.0.7.240")), "5.5.0", "5.5.0 (240)", "240", "5.5", 3},
        {plist(key("CFBundleVersion", "5.5.0.-1.240")), "5.5.0", "5.5.0 (240)", "240", "5.5", 3},
        {QString(), "", "", "", ".", 3},
        {QStringLiteral("bplist00 binary form"), "", "", "", ".", 3},
    };
    for (const Case &c : cases) {
        const KtBundleVersion v = KtBundleVersion::fromPlistText(c.text);
        // The expectations below name only the table's fields, so the trace adds the property list
        // that was being read when one fails.
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(v.ShortVersion(), QString::fromLatin1(c.shortV));
        EXPECT_EQ(v.FullVersion(), QString::fromLatin1(c.full));
        EXPECT_EQ(v.NonRelease(), QString::fromLatin1(c.nonRelease));
        EXPECT_EQ(v.LightVersion(), QString::fromLatin1(c.light));
        EXPECT_EQ(v.ReleaseStage(), c.stage);
    }
}

TEST(KtBundleVersion, ProgramsOwnVersion)
{
    // Without a property list the object carries the program's own version. Its stage is compared
    // with the build setting rather than a fixed number, so the test holds for whichever stage was
    // configured.
    const KtBundleVersion v;
    EXPECT_EQ(v.ShortVersion(), QStringLiteral("5.5.0"));
    EXPECT_EQ(v.FullVersion(), QStringLiteral("5.5.0 (240)"));
    EXPECT_EQ(v.NonRelease(), QStringLiteral("240"));
    EXPECT_EQ(v.LightVersion(), QStringLiteral("5.5"));
    // The stage the build was configured with reaches the program.
    EXPECT_EQ(v.ReleaseStage(), VELLUMRY_RELEASE_STAGE);
    // A file that cannot be read gives the empty version, not the program's own: two empty parts
    // joined by a dot.
    EXPECT_EQ(KtBundleVersion::fromFile(QStringLiteral("/nonexistent/Info.plist")).LightVersion(),
              QStringLiteral("."));
}

TEST(CurrencyList, CatalogueLines)
{
    const QString text = CurrencyList();
    ASSERT_FALSE(text.isEmpty());
    // Empty parts are skipped so that a line break at the end of the text does not yield a line
    // that fails the two-field check.
    const QStringList lines = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    EXPECT_GT(lines.size(), 100);
    for (const QString &line : lines) {
        const QStringList fields = line.split(QLatin1Char('\t'));
        // This must stop the test, as at(1) below would be out of range on a line without a tab.
        ASSERT_EQ(fields.size(), 2) << line.toStdString();
        EXPECT_EQ(fields.at(0).size(), 3);
        EXPECT_FALSE(fields.at(1).trimmed().isEmpty());
    }
    EXPECT_TRUE(lines.contains(QStringLiteral("EUR\tEuro")));
    EXPECT_TRUE(lines.contains(QStringLiteral("CHF\tSwiss Franc")));
}

TEST(CurrencyList, ReadOncePerRun)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("CurrencyList.txt"));
    // Only the folder exists so far, so the first read finds no file and the object keeps an empty
    // text.
    KtCachedTextFile missing(path);
    EXPECT_EQ(missing.text(), QString());

    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("EUR\tEuro\n");
    f.close();
    EXPECT_EQ(missing.text(), QString()); // the failed first read stays

    // A second object on the same path reads the file afresh, which shows that the text is kept
    // per object and not per path.
    KtCachedTextFile file(path);
    EXPECT_EQ(file.text(), QStringLiteral("EUR\tEuro\n"));
    // The file on disk now holds the USD line, yet the object must still return the EUR line it
    // read before.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("USD\tUS Dollar\n");
    f.close();
    EXPECT_EQ(file.text(), QStringLiteral("EUR\tEuro\n"));
}

TEST(FileTypes, ScanTypeSet)
{
    EXPECT_EQ(ScanType::All(), QStringLiteral("image/jpeg;image/png;image/tiff;image/pict;"
                                              "image/gif;image/x-bmp;application/pdf"));
    ASSERT_EQ(ScanType::list().size(), 7);
    // The type code is four characters long, so the blank at the end belongs to it.
    EXPECT_EQ(ScanType::Pdf().macType, QStringLiteral("PDF "));
    EXPECT_EQ(ScanType::ImageTiff().extensions, QStringLiteral(".jfx;.tif;.tiff"));
    for (const FileType &t : ScanType::list()) {
        EXPECT_TRUE(t.imported);
        EXPECT_TRUE(t.mimeType.isEmpty());
        EXPECT_TRUE(ScanType::contains(t.name));
    }
    // Only one whole type name counts. "image" occurs within the joined text of All(), so a plain
    // search in that text would wrongly accept it.
    EXPECT_FALSE(ScanType::contains(QString()));
    EXPECT_FALSE(ScanType::contains(QStringLiteral("image")));
    EXPECT_FALSE(ScanType::contains(QStringLiteral("image/png;image/gif")));
    EXPECT_FALSE(ScanType::contains(FileTypesDB::vellumrydb().name));

    const FileType &db = FileTypesDB::vellumrydb();
    EXPECT_EQ(db.name, QStringLiteral("Tervox Vellumry database"));
    EXPECT_EQ(db.extensions, QStringLiteral("vellumrydb"));
    EXPECT_FALSE(db.imported);
    EXPECT_EQ(db.conformsTo, QStringLiteral("public.database"));
    EXPECT_TRUE(db.identifier.endsWith(QStringLiteral(".database")));
}

TEST(FileTypes, TypeNameByExtension)
{
    // Case is ignored and the part after the last dot decides, so "a.b.png" is a PNG. A bare
    // "pdf", a dot that belongs to a folder name and a dot with nothing after it all give an empty
    // type.
    const struct {
        const char *file;
        const char *type;
    } cases[] = {
        {"scan.jpe", "image/jpeg"},        {"scan.JPG", "image/jpeg"},
        {"scan.jfif", "image/jpeg"},       {"page.tif", "image/tiff"},
        {"page.jfx", "image/tiff"},        {"old.pct", "image/pict"},
        {"old.pic", "image/pict"},         {"icon.dib", "image/x-bmp"},
        {"doc.Pdf", "application/pdf"},    {"a.b.png", "image/png"},
        {"Archive.vellumrydb", "Tervox Vellumry database"},
        {"notes.txt", ""},                 {"pdf", ""},
        {"dir.pdf/file", ""},              {"trailing.", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(fileTypeName(QString::fromLatin1(c.file)), QString::fromLatin1(c.type)) << c.file;
    // A database file has a type name as well, so a name that is not empty does not yet mean a
    // scan; contains() makes that distinction.
    EXPECT_TRUE(ScanType::contains(fileTypeName(QStringLiteral("scan.jpeg"))));
    EXPECT_FALSE(ScanType::contains(fileTypeName(QStringLiteral("Archive.vellumrydb"))));
    EXPECT_TRUE(scanTypeFilterPatterns().contains(QStringLiteral("*.dib")));
}

TEST(FileTypes, TypeOfContentSample)
{
    // Samples with zero bytes inside need their length spelled out, since QByteArray otherwise
    // ends at the first zero. In "xx pdf and png" the result is PNG although "pdf" stands earlier,
    // so the order in which names are tried matters, not their place. Unknown and empty content
    // both fall back to JPEG.
    const struct {
        QByteArray sample;
        const char *type;
    } cases[] = {
        {QByteArray("\xFF\xD8\xFF\xE0\0\x10JFIF\0", 11), "image/jpeg"},
        {QByteArray("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16), "image/png"},
        {QByteArray("GIF89a\x10\0\x10\0"), "image/gif"},
        {QByteArray("II*\0\x08\0\0\0", 8), "image/tiff"},
        {QByteArray("MM\0*\0\0\0\x08", 8), "image/tiff"},
        {QByteArray("%PDF-1.7\n%\xE2\xE3\xCF\xD3"), "application/pdf"},
        {QByteArray("BM\x36\x0C\0\0\0\0\0\0\x36\0\0\0", 14), "image/x-bmp"},
        // No signature: the first name found in the sample decides.
        {QByteArray("xx pdf and png"), "image/png"},
        {QByteArray("\0\0\0\0PICT data", 13), "image/pict"},
        {QByteArray("unknown"), "image/jpeg"},
        {QByteArray(), "image/jpeg"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(ScanType::typeOfSample(c.sample), QString::fromLatin1(c.type)) << c.type;
        // Both entry points must agree on the same sample, or a scan's type would depend on which
        // one was called.
        EXPECT_EQ(KtModule::SubFileType(c.sample), QString::fromLatin1(c.type)) << c.type;
        // The extension of a stored file follows the type recognised.
        EXPECT_EQ(ScanType::SubFindExtension(c.sample), ScanType::SubExtension(QString::fromLatin1(c.type))) << c.type;
    }
}

TEST(FileTypes, ExtensionOfStoredTypeName)
{
    // The name is searched for inside the text without regard to case, so "IMAGE/JPEG" gives
    // ".jpg". A text that holds no known name, or is empty, gives no extension.
    const struct {
        const char *type;
        const char *extension;
    } cases[] = {
        {"image/jpeg", ".jpg"}, {"image/png", ".png"},       {"image/gif", ".gif"},  {"image/tiff", ".tif"},
        {"image/pict", ".pct"}, {"application/pdf", ".pdf"}, {"image/x-bmp", ".bmp"}, {"IMAGE/JPEG", ".jpg"},
        // The first name in the rule's order wins, wherever it stands.
        {"pdf-or-png", ".png"}, {"text/plain", ""},          {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ScanType::SubExtension(QString::fromLatin1(c.type)), QString::fromLatin1(c.extension)) << c.type;
    // Empty content differs from an empty type name: it is first taken as image/jpeg and so gets
    // ".jpg", where the empty name above gets nothing.
    EXPECT_EQ(ScanType::SubFindExtension(QByteArray()), QStringLiteral(".jpg"));
}
