// Which files a drop on the main window files, where dragged text goes, and
// where a stored separator position puts the border of the left column.

#include "mainwindow/DropRules.h"
#include "mainwindow/FrameMemory.h"

#include "QStringPrinter.h"

#include <gtest/gtest.h>

namespace {

using DropRules::Field;

// The entry form as designed, in window coordinates: one column at 100,
// the warranty and contract date fields further right on their rows.
QList<Field> entryForm(bool warrantyShown = true, bool contractShown = true)
{
    return {
        {"FieldCategory", QRect(100, 100, 200, 26), true},
        {"FieldCompany", QRect(100, 130, 250, 26), true},
        {"FieldReference", QRect(100, 160, 250, 26), true},
        {"FieldDate", QRect(100, 190, 120, 26), true},
        {"FieldAmount", QRect(100, 220, 120, 26), true},
        {"FieldWarranty", QRect(300, 220, 60, 26), warrantyShown},
        {"FieldDateContract", QRect(300, 190, 120, 26), contractShown},
        {"TextAreaDetail", QRect(100, 250, 250, 140), true},
    };
}

TEST(DropRulesTest, DraggedTextFocusesTheFirstFieldWhoseTestsHold)
{
    struct Case {
        int x, y;
        const char *text;
        bool warrantyShown, contractShown;
        const char *focus; // "": the page list
    } cases[] = {
        {150, 110, "word", true, true, "FieldCategory"},
        {340, 140, "ACME", true, true, "FieldCompany"},      // the column's left, the field's own width
        {150, 170, "R-12", true, true, "FieldReference"},
        {150, 200, "3.4.2024", true, true, "FieldDate"},
        {150, 230, "12.50", true, true, "FieldAmount"},
        {150, 230, "twelve", true, true, ""},       // not a number: nothing takes it there
        {320, 230, "24", true, true, "FieldWarranty"},
        {320, 230, "24", false, true, ""},          // hidden
        {320, 230, "months", true, true, ""},
        {320, 200, "1.1.2025", true, true, "FieldDateContract"},
        {320, 200, "1.1.2025", true, false, ""},
        {150, 380, "notes", true, true, "TextAreaDetail"},   // its own height, not 22
        {150, 125, "word", true, true, ""},          // below the category's 22, above the company
        {600, 600, "word", true, true, ""},
        // Borders are outside: the left edge, the top edge, top + 22, right edge.
        {100, 110, "word", true, true, ""},
        {150, 100, "word", true, true, ""},
        {150, 122, "word", true, true, ""},
        {101, 101, "word", true, true, "FieldCategory"},
        {299, 121, "word", true, true, "FieldCategory"},
        {300, 110, "word", true, true, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " " << c.text);
        EXPECT_EQ(DropRules::focusTarget(c.x, c.y, QString::fromUtf8(c.text), entryForm(c.warrantyShown, c.contractShown)),
                  QString::fromLatin1(c.focus));
    }
    // Without the company field the column starts at 0; no field: the page list.
    EXPECT_EQ(DropRules::focusTarget(150, 110, "x", {}), QString());
}

TEST(DropRulesTest, NumbersAreWholeNumbers)
{
    for (const char *yes : {"12.50", "-3", " 7 ", "1e3", "0"})
        EXPECT_TRUE(DropRules::isNumber(QString::fromLatin1(yes))) << yes;
    for (const char *no : {"", "  ", "12.50 CHF", "twelve", "1..2", "12a"})
        EXPECT_FALSE(DropRules::isNumber(QString::fromLatin1(no))) << no;
}

TEST(DropRulesTest, OnlyLocalFilesAreDroppedAndTheFirstDecides)
{
    const QList<QUrl> urls{QUrl::fromLocalFile("/tmp/a.pdf"), QUrl("https://example.com/b.pdf"), QUrl(),
                           QUrl::fromLocalFile("/tmp/c.txt"), QUrl::fromLocalFile("/tmp/d.JPG")};
    EXPECT_EQ(DropRules::localFiles(urls), (QStringList{"/tmp/a.pdf", "/tmp/c.txt", "/tmp/d.JPG"}));

    struct Case {
        QStringList files;
        bool taken;
    } cases[] = {
        {{"/tmp/a.pdf"}, true},
        {{"/tmp/a.PDF", "/tmp/b.txt"}, true},    // later files are the page list's to pass over
        {{"/tmp/b.txt", "/tmp/a.pdf"}, false},   // the first decides for the whole drop
        {{"/tmp/noextension"}, false},           // no declared type is never one of them
        {{"/tmp/x.vellumrydb"}, false},
        {{"/tmp/scan.tiff"}, true},
        {{}, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(DropRules::takesDrop(c.files), c.taken) << c.files.join(',').toStdString();
}

TEST(FrameMemoryTest, StoredSeparatorKeepsBothSidesOfTheWindow)
{
    struct Case {
        int stored, restored;
    } cases[] = {
        {260, 260}, {180, 180}, {420, 420},
        {500, 500},      // wider than a drag reaches, but leaves a page area: kept
        {693, 693},      // the smallest window still keeps 400 for the pages
        {694, 693}, {2000, 693},
        {179, 180}, {0, 180}, {-40, 180},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FrameMemory::restoredSeparator(c.stored), c.restored) << c.stored;
}

} // namespace
