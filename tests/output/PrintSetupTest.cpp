/*
 * Follows a page setup from property list text to the arguments of a print command. One part reads
 * single keys out of hand-written XML, another sends a setup through compose, write, read and
 * parse and expects the same fields back. The rest turns setups into arguments, where a setup is
 * either accepted whole or refused with no arguments and a note of what was invalid.
 */
#include "output/PrintSetup.h"

#include "QStringPrinter.h"
#include "TempHome.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

namespace {

using PrintSetupTest = TempHomeTest;
const QString printerKey = QLatin1String(PrintSetup::PrinterKey);

TEST_F(PrintSetupTest, KeyReaderTakesTheFirstKeyLineWithAValueLine)
{
    const QString key = QStringLiteral("<key>") + printerKey + QStringLiteral("</key>");
    // The value is the text between the first '>' on the line after the key and the next '<' or
    // '>', so a>b gives a. That line must end in a line feed, hence the empty results for text
    // that stops early or has only carriage returns. A key followed by a dict line is passed over,
    // and the search goes on to the next key.
    const struct {
        const char *what;
        QString text;
        const char *value;
    } cases[] = {
        {"plain", key + "\n<string>Office_Laser</string>\n", "Office_Laser"},
        {"nested first, string later", key + "\n<dict>\n" + key + "\n<string>Second</string>\n</dict>\n", "Second"},
        {"indented, CR LF", "\t" + key + "  \r\n \t<string>Lab</string>\r\n", "Lab"},
        {"empty string", key + "\n<string></string>\n", ""},
        {"integer", key + "\n<integer>2</integer>\n", "2"},
        {"real", key + "\n<real>1</real>\n", "1"},
        {"boolean only", key + "\n<true/>\n", ""},
        {"value on the last line", key + "\n<string>Lab</string>", ""},
        {"key on the last line", "<string>x</string>\n" + key, ""},
        {"carriage returns only", key + "\r<string>Lab</string>\r", ""},
        {"'>' in the value", key + "\n<string>a>b</string>\n", "a"},
        {"character reference", key + "\n<string>R&amp;D</string>\n", "R&amp;D"},
        {"first of two", key + "\n<string>One</string>\n" + key + "\n<string>Two</string>\n", "One"},
        {"other key", "<key>Other</key>\n<string>x</string>\n", ""},
        {"value over two lines", key + "\n<string>first\nsecond</string>\n", "first"},
    };
    // The reader returns character references as they stand. An empty result can mean a missing
    // key or an empty value, since QString treats null and empty as equal.
    for (const auto &c : cases)
        EXPECT_EQ(PrintSetup::readXMLKey(c.text, printerKey), QString::fromUtf8(c.value)) << c.what;
}

TEST_F(PrintSetupTest, WrittenSetupReadsBackThroughTheKeyReader)
{
    // The printer name holds characters that XML reserves, so the round trip works only if
    // composing escapes them and reading undoes it.
    const PrintSetup::PageSetup setup{QStringLiteral("R&D_<Laser>"), QStringLiteral("2"), QStringLiteral("0.75"),
                                      QStringLiteral("A4")};
    const QString path = home.file(PrintSetup::fileName());
    // The file exists beforehand, to show that writing replaces the content and does not append.
    writeFile(path, "old content that must go");
    ASSERT_TRUE(PrintSetup::writeFile(path, PrintSetup::compose(setup)));
    const QByteArray text = PrintSetup::readFile(path);
    EXPECT_FALSE(text.contains("old content"));
    const PrintSetup::PageSetup back = PrintSetup::read(text);
    EXPECT_EQ(back.printer, setup.printer);
    EXPECT_EQ(back.orientation, setup.orientation);
    EXPECT_EQ(back.scaling, setup.scaling);
    EXPECT_EQ(back.paper, setup.paper);
    EXPECT_TRUE(PrintSetup::readFile(home.file(QStringLiteral("missing.plist"))).isEmpty());
}

TEST_F(PrintSetupTest, OptionsFollowTheSetupInOrder)
{
    using S = PrintSetup::PageSetup;
    // Orientation 1 becomes 3 and 2 becomes 4, while 3 or an empty value adds no option. Scaling
    // is a factor given as a percentage, so 0.5 becomes 50, unless fitting is asked for, which
    // puts fitplot in its place. Empty fields add nothing.
    const struct {
        S setup;
        bool fit;
        QStringList args;
    } cases[] = {
        {S{"Office_Laser", "1", "1", "A4"}, true,
         {"-d", "Office_Laser", "-o", "media=A4", "-o", "orientation-requested=3", "-o", "fitplot"}},
        {S{"Lab", "2", "0.5", "Letter"}, false,
         {"-d", "Lab", "-o", "media=Letter", "-o", "orientation-requested=4", "-o", "scaling=50"}},
        {S{"Lab", "", "1.0", ""}, false, {"-d", "Lab", "-o", "scaling=100"}},
        {S{"Lab", "3", "1.5", "na_letter_8.5x11in"}, false, {"-d", "Lab", "-o", "media=na_letter_8.5x11in", "-o", "scaling=150"}},
        {S{"", "", "", ""}, false, {}},
    };
    for (const auto &c : cases) {
        const PrintSetup::LpOptions o = PrintSetup::lpOptions(c.setup, c.fit);
        EXPECT_TRUE(o.ok) << o.invalid.toStdString();
        EXPECT_EQ(o.arguments, c.args) << c.args.join(u' ').toStdString();
    }
}

TEST_F(PrintSetupTest, NamesThatAreNoCupsNamesRefuseTheSetup)
{
    using S = PrintSetup::PageSetup;
    // Each row spoils one field and leaves the others valid. A leading dash would be taken for an
    // option, and a space in the paper name would let further options follow. Scaling must be a
    // number above zero with a decimal point, so 0,5 is refused.
    const S refused[] = {
        {"Office Laser", "1", "1", "A4"}, {"a/b", "1", "1", "A4"},         {"lab#2", "1", "1", "A4"},
        {"-oscaling", "1", "1", "A4"},    {"lab\x01", "1", "1", "A4"},      {QString(128, u'p'), "1", "1", "A4"},
        {"Lab", "1", "1", "A4 -o x"},     {"Lab", "1", "1", "-A4"},         {"Lab", "1", "1", "A4;rm"},
        {"Lab", "1", "zero", "A4"},       {"Lab", "1", "0", "A4"},          {"Lab", "1", "0,5", "A4"},
    };
    for (const S &s : refused) {
        // Fitting is on, yet a bad scaling still refuses the setup, although an accepted one would
        // not appear in the arguments.
        const PrintSetup::LpOptions o = PrintSetup::lpOptions(s, true);
        EXPECT_FALSE(o.ok) << s.printer.toStdString() << " " << s.paper.toStdString() << " " << s.scaling.toStdString();
        EXPECT_TRUE(o.arguments.isEmpty());
        EXPECT_FALSE(o.invalid.isEmpty());
    }
    // A dash is fine inside a name, just not at its start.
    EXPECT_TRUE(PrintSetup::isQueueName(QStringLiteral("HP_LaserJet-4.0@home")));
}

} // namespace
