// Names of exported files and sub-folders, the pattern's tokens and example,
// the saved choices and the done page's shrinking.

#include "ExportArchive.h"

#include "app/KtDate.h"
#include "doclist/ContractState.h"
#include "output/ExportNames.h"
#include "texts/Languages.h"
#include "texts/SharedTexts.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

#include "QStringPrinter.h"

namespace {

// First bytes of the two kinds of file, for the cases where the type name does not settle the
// extension.
const QByteArray kPdf = QByteArrayLiteral("%PDF-1.4\n1 0 obj");
// The length is given because the bytes contain a zero, at which a plain string would end.
const QByteArray kJpeg = QByteArray("\xFF\xD8\xFF\xE0\0\x10JFIF\0", 11);

// A row with just the parts that names are made of. Its place and ID are fixed, so two rows with
// the same texts are alike to the namer and only its own numbering can keep their files apart.
ExportRow row(const QString &company, const QString &reference = QString(), const QString &date = QString(),
              const QString &book = QStringLiteral("IN"), const QString &bookName = QStringLiteral("Factures"))
{
    ExportRow r;
    r.listRow = 0;
    r.documentId = QStringLiteral("1");
    r.bookCode = book;
    r.bookName = bookName;
    r.company = company;
    r.reference = reference;
    r.date = date;
    return r;
}

// The file name part of a target, "" for none.
QString nameOf(const QString &path)
{
    return path.isEmpty() ? QString() : QFileInfo(path).fileName();
}

// The date tokens are filled by reading the row's date back, so the fixture's German form matters:
// "05.03.21" is 5 March 2021.
class ExportNames_ : public ::testing::Test
{
protected:
    ExportArchive::FrenchTextsGermanDates texts;
    const QString folder = QStringLiteral("/export/target");
};

} // namespace

TEST_F(ExportNames_, OneNameForEachStoredFile)
{
    // Worked through: "#YY#YYYY" with 05.03.21 gives 21 and 2021, so "212021". Without a date
    // those tokens lose only their "#". "#FN-#SU" first becomes "scan.pdf-Dupont" and is then cut
    // at ".pdf". "photo.jpeg" keeps its ending, as only ".jpg" would be cut for a picture. In
    // "../x" the slash and the leading dot are replaced, which leaves "_._x".
    const struct {
        int scheme;
        const char16_t *pattern;
        ExportRow row;
        const char16_t *stored;
        const char16_t *type;
        QByteArray image;
        const char16_t *expected;
    } cases[] = {
        {SchemeCompany, u"", row(u"A/B: C"_qs), u"", u"application/pdf", kPdf, u"A_B_ C.pdf"},
        {SchemeReference, u"", row(u"x"_qs, u"Quote \"1\""_qs), u"", u"image/jpeg", kJpeg, u"Quote _1_.jpg"},
        {SchemeStoredName, u"", row(u"x"_qs), u"Scan 3.pdf", u"application/pdf", kPdf, u"Scan 3.pdf"},
        {SchemeStoredName, u"", row(u"x"_qs), u"photo.jpeg", u"image/jpeg", kJpeg, u"photo.jpeg.jpg"},
        // The cut ignores letter case.
        {SchemeStoredName, u"", row(u"x"_qs), u"SCAN.PDF", u"application/pdf", kPdf, u"SCAN.pdf"},
        {SchemeStoredName, u"", row(u"x"_qs), u"a.pdf.b", u"application/pdf", kPdf, u"a.pdf"},
        {SchemeStoredName, u"", row(u"x"_qs), u"  ", u"application/pdf", kPdf, u"Export.pdf"},
        {SchemeBookName, u"", row(u"x"_qs, {}, {}, u"01"_qs, u"Factures 2024"_qs), u"", u"application/pdf", kPdf,
         u"Factures 2024.pdf"},
        // The type name says nothing: the first bytes decide.
        {SchemeCompany, u"", row(u"Dupont"_qs), u"", u"", kPdf, u"Dupont.pdf"},
        {SchemeCompany, u"", row(u"Dupont"_qs), u"", u"", QByteArray("????"), u"Dupont.jpg"},
        {SchemePattern, u"myExport-#SU-#RF-", row(u"Dupont"_qs, u"F 12/3"_qs), u"", u"application/pdf", kPdf,
         u"myExport-Dupont-F 12_3-.pdf"},
        {SchemePattern, u"#SU_#YYYY-#MM-#DD", row(u"Dupont"_qs), u"", u"application/pdf", kPdf,
         u"Dupont_YYYY-MM-DD.pdf"},
        {SchemePattern, u"#YY#YYYY", row(u"x"_qs, {}, u"05.03.21"_qs), u"", u"application/pdf", kPdf,
         u"212021.pdf"},
        // The date as the list writes it with four-digit years reads back too.
        {SchemePattern, u"#dd-#mm-#yyyy", row(u"x"_qs, {}, u"05.03.2021"_qs), u"", u"application/pdf", kPdf,
         u"05-03-2021.pdf"},
        {SchemePattern, u"#fo", row(u"x"_qs), u"", u"application/pdf", kPdf, u"IN.pdf"},
        // Everything from the first ".pdf" on goes, the company with it.
        {SchemePattern, u"#FN-#SU", row(u"Dupont"_qs), u"scan.pdf", u"application/pdf", kPdf, u"scan.pdf"},
        // A value that brings a token in gets it replaced too.
        {SchemePattern, u"#SU", row(u"Jour #DD"_qs, {}, u"05.03.21"_qs), u"", u"application/pdf", kPdf,
         u"Jour 05.pdf"},
        {SchemePattern, u"#RF:#SU", row(u"a\\b"_qs, u"c/d"_qs), u"", u"application/pdf", kPdf, u"c_d_a_b.pdf"},
        // Blank names, and names that would leave the folder or hide the file.
        {SchemeCompany, u"", row(u""_qs), u"", u"application/pdf", kPdf, u"Export.pdf"},
        {SchemePattern, u"   ", row(u"x"_qs), u"", u"application/pdf", kPdf, u"Export.pdf"},
        {SchemeCompany, u"", row(u".."_qs), u"", u"application/pdf", kPdf, u"Export.pdf"},
        {SchemeCompany, u"", row(u".profile"_qs), u"", u"application/pdf", kPdf, u"_profile.pdf"},
        {SchemeBookName, u"", row(u"x"_qs, {}, {}, u"02"_qs, u"../x"_qs), u"", u"application/pdf", kPdf,
         u"_._x.pdf"},
        {SchemeBookName, u"", row(u"x"_qs, {}, {}, u"02"_qs, u"a/b\tc"_qs), u"", u"application/pdf", kPdf,
         u"a_b_c.pdf"},
        {SchemeBookName, u"", row(u"x"_qs, {}, {}, u""_qs, u""_qs), u"", u"application/pdf", kPdf, u"Export.pdf"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.expected).toStdString());
        // A new namer for each case: a shared one would number the repeated "Export.pdf" and
        // "Dupont.pdf".
        ExportNamer namer(c.scheme, QString::fromUtf16(c.pattern));
        const QString path = namer.targetFile(c.row, QString::fromUtf16(c.stored), QString::fromUtf16(c.type),
                                              c.image, folder);
        EXPECT_EQ(nameOf(path), QString::fromUtf16(c.expected));
        // A slash left in a name would show up here as a different folder.
        EXPECT_EQ(QFileInfo(path).path(), folder);
    }
}

TEST_F(ExportNames_, NumbersKeepTheFilesOfOneRunApart)
{
    // One namer stands for one export run. It remembers the paths it has given out, so the
    // expectations below depend on their order.
    ExportNamer namer(SchemeCompany, QString());
    const QString other = QStringLiteral("/export/target/RE");
    auto next = [&](const QString &company, const QString &in) {
        return nameOf(namer.targetFile(row(company), QString(), QStringLiteral("application/pdf"), kPdf, in));
    };
    // Three pages of one document, a second document of the same company,
    // then one in another folder, which numbers its own.
    EXPECT_EQ(next(u"Dupont"_qs, folder), u"Dupont.pdf"_qs);
    EXPECT_EQ(next(u"Dupont"_qs, folder), u"Dupont_1.pdf"_qs);
    // Letter case does not make a name different, so DUPONT goes on with Dupont's numbers while
    // keeping its own spelling.
    EXPECT_EQ(next(u"DUPONT"_qs, folder), u"DUPONT_2.pdf"_qs);
    EXPECT_EQ(next(u"Dupont"_qs, folder), u"Dupont_3.pdf"_qs);
    EXPECT_EQ(next(u"Dupont"_qs, other), u"Dupont.pdf"_qs);
    // A company named like a numbered file never takes that file's path.
    EXPECT_EQ(next(u"Dupont_1"_qs, folder), u"Dupont_1_1.pdf"_qs);
    // Dupont has only reached number 3, so this name is still free and gets no number. The next
    // Dupont file would be number 4, finds that path taken and moves on to 5.
    EXPECT_EQ(next(u"Dupont_4"_qs, folder), u"Dupont_4.pdf"_qs);
    EXPECT_EQ(next(u"Dupont"_qs, folder), u"Dupont_5.pdf"_qs);

    // Blank stored names all fall back to "Export" and are then numbered like any other name.
    ExportNamer stored(SchemeStoredName, QString());
    auto blankName = [&]() {
        return nameOf(stored.targetFile(row(u"x"_qs), QString(), QStringLiteral("application/pdf"), kPdf, folder));
    };
    EXPECT_EQ(blankName(), u"Export.pdf"_qs);
    EXPECT_EQ(blankName(), u"Export_1.pdf"_qs);
}

TEST_F(ExportNames_, LongNamesStayWithinTheLimitWholeCharactersAndExtension)
{
    ExportNamer namer(SchemeCompany, QString());
    // 300 letters make 600 bytes, three times the limit of 200, which counts bytes and includes
    // the extension.
    const QString company = QString(300, QChar(0x00E9)); // two bytes each in UTF-8
    const QString first = nameOf(namer.targetFile(row(company), {}, u"application/pdf"_qs, kPdf, folder));
    const QString second = nameOf(namer.targetFile(row(company), {}, u"application/pdf"_qs, kPdf, folder));
    for (const QString &name : {first, second}) {
        EXPECT_LE(name.toUtf8().size(), 200) << name.toStdString();
        EXPECT_TRUE(name.endsWith(u".pdf")) << name.toStdString();
        // A cut through the middle of a two-byte letter would come back as a replacement character
        // and make the strings differ.
        EXPECT_EQ(QString::fromUtf8(name.toUtf8()), name);
    }
    // The number has to be added within the limit as well. If it were cut off with the rest, both
    // files would get the same path.
    EXPECT_TRUE(second.endsWith(u"_1.pdf"));
    EXPECT_NE(first, second);
}

TEST_F(ExportNames_, SubFoldersOfTheLayoutsStayInsideTheChosenFolder)
{
    // Folder names put "-" where file names put "_" for a slash or colon, but a leading dot
    // becomes "_" in both. So the book name "../x" gives "_.-x" as a folder.
    ExportRow r = row(u"Müller: AG"_qs, u"F 1/2"_qs, {}, u"IN"_qs, u"../x"_qs);
    r.category = QStringLiteral("Maison|Auto;Moto\\x");
    EXPECT_EQ(ExportNames::folderName(r, LayoutBook), u"_.-x"_qs);
    EXPECT_EQ(ExportNames::folderName(r, LayoutCompany), u"Müller- AG"_qs);
    EXPECT_EQ(ExportNames::folderName(r, LayoutReference), u"F 1-2"_qs);
    EXPECT_EQ(ExportNames::folderName(r, LayoutCategory), u"Maison-Auto-Moto-x"_qs);
    EXPECT_EQ(ExportNames::folderName(r, LayoutAllInOne), QString());
    // An empty name or "." would mean the chosen folder itself and ".." the one above it, so they
    // are replaced by "Export".
    for (const char16_t *name : {u"", u"  ", u".", u".."}) {
        r.company = QString::fromUtf16(name);
        EXPECT_EQ(ExportNames::folderName(r, LayoutCompany), u"Export"_qs);
    }
    // The path is compared after ".." has been resolved: "/a/b/../c" is "/a/c" and lies outside.
    // "/a/bc" only begins with the same letters, and the folder does not count as being inside
    // itself.
    EXPECT_TRUE(ExportNames::insideFolder(u"/a/b/c"_qs, u"/a/b"_qs));
    EXPECT_FALSE(ExportNames::insideFolder(u"/a/b/../c"_qs, u"/a/b"_qs));
    EXPECT_FALSE(ExportNames::insideFolder(u"/a/bc"_qs, u"/a/b"_qs));
    EXPECT_FALSE(ExportNames::insideFolder(u"/a/b"_qs, u"/a/b"_qs));
}

TEST_F(ExportNames_, CleaningRulesAndTheKeyFilter)
{
    // The two rules differ on the same input: file names lose the quotation mark but keep ";" and
    // "|", folder names keep the quotation mark and lose the other two.
    EXPECT_EQ(ExportNames::SubFileName(u"a\"b/c\\d:e;f|g"_qs), u"a_b_c_d_e;f|g"_qs);
    EXPECT_EQ(ExportNames::SubClearFilename(u"a\"b/c\\d:e;f|g"_qs), u"a\"b-c-d-e-f-g"_qs);
    // The filter for typed keys is a list of its own. It refuses ",", "$", "*", "+" and the degree
    // sign, yet lets the quotation mark through, which the file name rule replaces later.
    for (const char16_t *key : {u"/", u"\\", u"|", u":", u";", u",", u"$", u"*", u"+", u"\u00B0"})
        EXPECT_TRUE(ExportNames::refusedKey(QString::fromUtf16(key))) << QString::fromUtf16(key).toStdString();
    // The empty text has to pass, since keys such as Shift or the arrows produce none.
    for (const char16_t *key : {u"a", u"\"", u"#", u"-", u"_", u" ", u""})
        EXPECT_FALSE(ExportNames::refusedKey(QString::fromUtf16(key))) << QString::fromUtf16(key).toStdString();
}

TEST_F(ExportNames_, ExampleOfThePattern)
{
    // The day is handed in, so the date tokens have a fixed result.
    const QDate today(2024, 7, 9);
    const auto def = ExportNames::example(u"myExport-#SU-#RF-"_qs, true, u"Fournisseur"_qs, u"Libellé"_qs, today);
    EXPECT_EQ(def.text, u"(myExport-Fournisseur-Libellé-.pdf)"_qs);
    EXPECT_TRUE(def.exportEnabled);
    // Tokens are found in either letter case. The slash in "a/b" stays: the example shows the
    // pattern filled in, without the cleaning that a real file name gets.
    const auto all = ExportNames::example(u"#fn #FO #DD.#MM.#YYYY #yy a/b"_qs, true, u"S"_qs, u"R"_qs, today);
    EXPECT_EQ(all.text, u"(Fichier Dossier 09.07.2024 24 a/b.pdf)"_qs);
    // A blank pattern shows "ID1.pdf" and blocks the export only while the second argument is
    // true; with false the same pattern does no harm.
    for (const char16_t *blank : {u"", u"   "}) {
        const auto e = ExportNames::example(QString::fromUtf16(blank), true, u"S"_qs, u"R"_qs, today);
        EXPECT_EQ(e.text, u"(ID1.pdf)"_qs);
        EXPECT_FALSE(e.exportEnabled);
        EXPECT_TRUE(ExportNames::example(QString::fromUtf16(blank), false, u"S"_qs, u"R"_qs, today).exportEnabled);
    }
    // A pattern of one token whose caption is empty comes out blank.
    EXPECT_FALSE(ExportNames::example(u"#SU"_qs, true, QString(), u"R"_qs, today).exportEnabled);
}

TEST(ExportChoices, ReadAndWrittenBack)
{
    // What a damaged or older text gives: numbers are held within 0 to 4, so "9|-3|1" is 4 and 0.
    // Fractions are cut, so "2.9" is 2. Trailing letters are ignored, so "3abc" is 3, and text
    // without a number is 0. Missing parts count as 0 and extra ones are dropped. The third part
    // means "replace" only when it comes to exactly 1: " 1.7" does, "2" does not.
    const struct {
        const char *text;
        int layout, scheme;
        bool replace;
    } cases[] = {
        {"", 0, 0, false},          {"9|-3|1", 4, 0, true},    {"2.9|4", 2, 4, false},
        {"1|1|2", 1, 1, false},     {"4|2|1", 4, 2, true},     {"x|3abc| 1.7", 0, 3, true},
        {"-0.5|+2|1", 0, 2, true},  {"3|1|1|9", 3, 1, true},   {"|||", 0, 0, false},
    };
    for (const auto &c : cases) {
        const ExportChoices ch = ExportChoices::fromText(QString::fromLatin1(c.text));
        EXPECT_EQ(ch.layout, c.layout) << c.text;
        EXPECT_EQ(ch.scheme, c.scheme) << c.text;
        EXPECT_EQ(ch.replaceExisting, c.replace) << c.text;
    }
    // Written as whole numbers with the choice to replace as 1 or 0, which is the form fromText
    // reads.
    EXPECT_EQ((ExportChoices{3, 1, true}).toText(), u"3|1|1"_qs);
    EXPECT_EQ((ExportChoices{4, 2, false}).toText(), u"4|2|0"_qs);
}

TEST(ExportShrink, DonePageShrinksInStepsOfForty)
{
    // Repeats the step until it says stop, feeding each height into the next. The height of the
    // stopping step is listed too.
    auto ticks = [](int height) {
        QList<int> seen;
        for (bool goOn = true; goOn;) {
            const ExportShrink s = exportShrinkStep(height);
            height = s.height;
            goOn = s.goOn;
            seen << height;
        }
        return seen;
    };
    // Each step takes 40 off, but never below 320. From 380 the second step would reach 300 and is
    // held at 320; from 350 the first one already is.
    EXPECT_EQ(ticks(600), (QList<int>{560, 520, 480, 440, 400, 360, 320}));
    EXPECT_EQ(ticks(380), (QList<int>{340, 320}));
    EXPECT_EQ(ticks(350), (QList<int>{320}));
}

TEST(ContractState, TextOfEachKind)
{
    // These tests have no fixture, so the texts are set here for as long as the test runs.
    const ExportArchive::FrenchTextsGermanDates texts;
    // Kinds 1 and 4 ignore the date, 2 and 3 put it into their text, and others give nothing. A
    // date of one blank is still used, but with an empty one kind 2 gives no text at all.
    const struct {
        const char16_t *date, *kind, *expected;
    } cases[] = {
        {u"01.02.25", u"1", u"En cours"},
        {u"01.02.25", u"2", u"En cours jusqu'au 01.02.25"},
        {u" ", u"2", u"En cours jusqu'au  "},
        {u" ", u"3", u"À résilier avant le  "},
        {u"01.02.25", u"4", u"Expiré"},
        {u"01.02.25", u"0", u""},
        {u"01.02.25", u"", u""},
        {u"01.02.25", u"5", u""},
        {u"", u"2", u""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ContractState(QString::fromUtf16(c.date), QString::fromUtf16(c.kind)), QString::fromUtf16(c.expected));
}
