// The rows of the database button's menu from the names of a folder.

#include "mainwindow/DatabaseMenu.h"

#include "QStringPrinter.h"

#include <gtest/gtest.h>

namespace {

// The rows as "<caption>|<tag>|<file>" with "*" after a checked row.
QStringList described(const QStringList &names, const QString &open)
{
    // Flattens each row into one string, so a whole menu can be compared as a list and a mismatch
    // prints readably.
    QStringList out;
    for (const DatabaseMenu::Row &r :
         DatabaseMenu::rows(names, open, QStringLiteral("New"), QStringLiteral("Rename"), QStringLiteral("Show")))
        out << r.caption + QLatin1Char('|') + r.tag + QLatin1Char('|') + r.fileName
                   + (r.checked ? QStringLiteral("*") : QString());
    return out;
}

TEST(DatabaseMenuTest, WithoutArchivesFourRows)
{
    // The fixed rows: a separator is "-" with neither tag nor file, and the other three carry a
    // tag but no file.
    const QStringList four = {"New...|New|", "-||", "Rename|Rename|", "Show|Show|"};
    EXPECT_EQ(described({}, QString()), four);
    // Names that are no archive files of the menu.
    EXPECT_EQ(described({"a.txt", "x.vellumrydb.bak", ".vellumrydb", " .vellumrydb", ".hidden.vellumrydb",
                         "a\nb.vellumrydb"},
                        QStringLiteral("a.txt")),
              four);
}

TEST(DatabaseMenuTest, ArchivesSortedWithoutCaseAndOnlyTheOpenFileChecked)
{
    // With archives present a second separator follows them, giving eight rows here; notes.txt
    // adds none. Each archive row keeps its full file name beside the shortened caption.
    EXPECT_EQ(described({"gamma.vellumrydb", "notes.txt", "beta.vellumrydb", "Alpha.vellumrydb"},
                        QStringLiteral("beta.vellumrydb")),
              (QStringList{"New...|New|", "-||", "Alpha|File|Alpha.vellumrydb", "beta|File|beta.vellumrydb*",
                           "gamma|File|gamma.vellumrydb", "-||", "Rename|Rename|", "Show|Show|"}));
    // No archive open: nothing checked.
    for (const QString &row : described({"a.vellumrydb"}, QString()))
        EXPECT_FALSE(row.endsWith(QLatin1Char('*')));
}

TEST(DatabaseMenuTest, OnlyTheFinalExtensionIsStrippedAndEachRowKeepsItsExactFile)
{
    // The extension is matched in either case, but the open file is compared exactly:
    // "y.vellumrydb" is checked while "Y.VELLUMRYDB" is not. The mid call skips the New row and
    // its separator and takes the four archives.
    EXPECT_EQ(described({"x.vellumrydb.vellumrydb", "x.vellumrydb", "Y.VELLUMRYDB", "y.vellumrydb"},
                        QStringLiteral("y.vellumrydb"))
                  .mid(2, 4),
              (QStringList{"x|File|x.vellumrydb", "x.vellumrydb|File|x.vellumrydb.vellumrydb",
                           "Y|File|Y.VELLUMRYDB", "y|File|y.vellumrydb*"}));
    // Only one extension comes off, so a doubled one still shows the first and stays distinct from
    // plain "a".
    EXPECT_EQ(DatabaseMenu::caption(QStringLiteral("a.vellumrydb.vellumrydb")), QStringLiteral("a.vellumrydb"));
}

} // namespace
