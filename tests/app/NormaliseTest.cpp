// Search normal form, keywords and keyword score.

#include "QStringPrinter.h"

#include "app/KtModuleText.h"

#include <QRandomGenerator>
#include <thread>
#include <vector>
#include <QStringList>
#include <gtest/gtest.h>

using KtModule::SubClearString;

namespace {

// The normal form written as the plain sequence of whole-text passes it is
// defined by; the one-pass implementation must give the same result.
QString referenceClear(QString s, bool strict)
{
    // Lowering comes first, so the passes below need only small letters: "STRAẞE" reaches the
    // table as "straße" and ends as "strasse".
    s = s.toLower();
    // The letter pairs are folded before the accents. In "aë" there is no "ae" yet, so the result
    // keeps both letters, while "Michael" loses its "e" and becomes "michal".
    s.replace(u"ae"_qs, u"a"_qs);
    s.replace(u"oe"_qs, u"o"_qs);
    s.replace(u"ue"_qs, u"u"_qs);
    // The ligatures follow the pairs, so an "a" made from "æ" does not join a following "e": "æe"
    // ends as "ae", not "a".
    s.replace(u"æ"_qs, u"a"_qs);
    s.replace(u"œ"_qs, u"o"_qs);
    const struct { QString from; QString to; } accents[] = {
        {u"á"_qs, u"a"_qs}, {u"à"_qs, u"a"_qs}, {u"â"_qs, u"a"_qs}, {u"å"_qs, u"a"_qs},
        {u"ä"_qs, u"a"_qs}, {u"ã"_qs, u"a"_qs}, {u"ç"_qs, u"c"_qs}, {u"é"_qs, u"e"_qs},
        {u"è"_qs, u"e"_qs}, {u"ê"_qs, u"e"_qs}, {u"ë"_qs, u"e"_qs}, {u"î"_qs, u"i"_qs},
        {u"ï"_qs, u"i"_qs}, {u"í"_qs, u"i"_qs}, {u"ì"_qs, u"i"_qs}, {u"ñ"_qs, u"n"_qs},
        {u"ò"_qs, u"o"_qs}, {u"ó"_qs, u"o"_qs}, {u"ö"_qs, u"o"_qs}, {u"ô"_qs, u"o"_qs},
        {u"õ"_qs, u"o"_qs}, {u"ß"_qs, u"ss"_qs}, {u"ü"_qs, u"u"_qs}, {u"û"_qs, u"u"_qs},
        {u"ú"_qs, u"u"_qs}, {u"ù"_qs, u"u"_qs}, {u"ŷ"_qs, u"y"_qs}, {u"ý"_qs, u"y"_qs},
        {u"ÿ"_qs, u"y"_qs},
    };
    // The order within the table does not matter, because no replacement yields a character that
    // is itself a source.
    for (const auto &a : accents)
        s.replace(a.from, a.to);
    // Deleting before the blanks are collapsed lets the runs on both sides join: "a % % % b"
    // becomes "a", four blanks and "b", and then "a b".
    s.remove(u'%');
    s.remove(u'?');
    for (QChar c : u";:\\()[]{}*'"_qs)
        s.replace(c, u' ');
    s.replace(u',', u'.');
    s.remove(u'"');
    s.replace(u'\n', u' ');
    s.replace(u'\r', u' ');
    // Each pass halves a run of blanks, rounding up. Eight go 4, 2, 1, but nine go 5, 3, 2, so
    // longer runs are not fully collapsed. A loop until nothing changes would give other results.
    for (int i = 0; i < 3; ++i)
        s.replace(u"  "_qs, u" "_qs);
    // These blanks come after the collapsing and stay as they are: "a - b" gives three blanks
    // between the letters.
    if (strict) {
        for (QChar c : u"-</>|"_qs)
            s.replace(c, u' ');
        // The key is searched in text already lowered and folded, with "-" already a blank, so
        // "kmditem-version" does not match.
        s.remove(u"kmditemversion"_qs);
    }
    // Trimming last also drops blanks that the strict steps leave at the ends, as in "<x>", which
    // gives "x".
    return s.trimmed();
}

// One input with its expected result for strict off (plain) and strict on. The texts are
// zero-terminated UTF-16, which fromUtf16() reads without a length.
struct ClearCase {
    const char16_t *in;
    const char16_t *plain;
    const char16_t *strict;
};

} // namespace

TEST(SubClearString, DocumentedExamples)
{
    const ClearCase cases[] = {
        {u"", u"", u""},
        {u"      ", u"", u""},
        {u"Müller", u"muller", u"muller"},
        {u"Mueller", u"muller", u"muller"},
        {u"MÜLLER", u"muller", u"muller"},
        {u"Straße", u"strasse", u"strasse"},
        {u"STRAẞE", u"strasse", u"strasse"},
        {u"Raphaël", u"raphael", u"raphael"},
        {u"Michael", u"michal", u"michal"},
        {u"ÉTÉ", u"ete", u"ete"},
        {u"aë", u"ae", u"ae"},
        {u"L'Œuvre", u"l ouvre", u"l ouvre"},
        {u"Æon", u"aon", u"aon"},
        {u"Ÿ ŷ ý ÿ", u"y y y y", u"y y y y"},
        {u"ø ś", u"ø ś", u"ø ś"},
        {u"Facture N° 12,50 (TVA)", u"facture n° 12.50 tva", u"facture n° 12.50 tva"},
        {u"Zahlung - 12/2023 | OK", u"zahlung - 12/2023 | ok", u"zahlung   12 2023   ok"},
        {u"kMDItemVersion = 1", u"kmditemversion = 1", u"= 1"},
        {u"a|b", u"a|b", u"a b"},
        {u"<x>", u"<x>", u"x"},
        {u"100% sûr?", u"100 sur", u"100 sur"},
        {u"\"quoted\" text", u"quoted text", u"quoted text"},
        {u"line\r\nbreak", u"line break", u"line break"},
        {u"tab\there", u"tab\there", u"tab\there"},
        {u"snake_case", u"snake_case", u"snake_case"},
        {u"a        b", u"a b", u"a b"},          // 8 blanks -> 1
        {u"a         b", u"a  b", u"a  b"},       // 9 blanks -> 2
        {u"a % % % b", u"a b", u"a b"},           // deletions join blank runs
        {u"a - b", u"a - b", u"a   b"},           // strict blanks are not collapsed
        {u"Ça coûte 12,50 € ; payé", u"ca coute 12.50 € paye", u"ca coute 12.50 € paye"},
    };
    for (const ClearCase &c : cases) {
        const QString in = QString::fromUtf16(c.in);
        EXPECT_EQ(SubClearString(in, false), QString::fromUtf16(c.plain)) << qPrintable(in);
        EXPECT_EQ(SubClearString(in, true), QString::fromUtf16(c.strict)) << qPrintable(in);
    }
}

TEST(SubClearString, NotIdempotent)
{
    // The first call turns "ë" into "e" after the pairs were folded; the second then finds a real
    // "ae" and folds it. Text already in normal form must not be normalised again.
    EXPECT_EQ(SubClearString(u"aë"_qs, false), u"ae"_qs);
    EXPECT_EQ(SubClearString(SubClearString(u"aë"_qs, false), false), u"a"_qs);
}

TEST(SubClearString, VersionKeyRemovedOnlyWhereItStands)
{
    // One left-to-right pass: what is left after a removal is not searched again.
    EXPECT_EQ(SubClearString(u"kmditemkmditemversionversion"_qs, true), u"kmditemversion"_qs);
    // Two keys side by side both go in the one pass, and the blank before "x" is trimmed.
    EXPECT_EQ(SubClearString(u"KMDITEMVERSIONkMDItemVersion x"_qs, true), u"x"_qs);
    EXPECT_EQ(SubClearString(u"kmditem-version"_qs, true), u"kmditem version"_qs);
    EXPECT_EQ(SubClearString(u"kmditemversioen"_qs, true), u""_qs); // "oe" folds first
}

TEST(SubClearString, MatchesPassByPassDefinitionOnEveryBmpCharacter)
{
    for (char32_t u = 1; u < 0x10000; ++u) {
        // A lone surrogate is half of a character; the random texts below cover whole pairs.
        if (QChar::isSurrogate(u))
            continue;
        const QString c = QString(QChar(char16_t(u)));
        // The character is placed after a pair, before an "e", after blanks and before "ue", so
        // that it can form pairs and break runs. For "a" the text lowers to "aeae  aue" and ends
        // as "aa au".
        const QString in = u"Ae"_qs + c + u"e  "_qs + c + u"ue"_qs;
        ASSERT_EQ(SubClearString(in, false), referenceClear(in, false)) << unsigned(u);
        ASSERT_EQ(SubClearString(in, true), referenceClear(in, true)) << unsigned(u);
    }
}

TEST(SubClearString, MatchesPassByPassDefinitionOnRandomTexts)
{
    // The pieces matter mostly for what they form when joined: "a" and "e" make a pair, "kmditem"
    // and "version" make the key, and the repeated blank makes long runs likelier.
    const QStringList pieces = {
        u"a"_qs, u"e"_qs, u"o"_qs, u"u"_qs, u"A"_qs, u"E"_qs, u"O"_qs, u"U"_qs, u"æ"_qs,
        u"Æ"_qs, u"œ"_qs, u"Œ"_qs, u"ß"_qs, u"ẞ"_qs, u"İ"_qs, u"é"_qs, u"É"_qs, u"ë"_qs,
        u"ç"_qs, u"Ñ"_qs, u"ŷ"_qs, u"Ÿ"_qs, u"%"_qs, u"?"_qs, u";"_qs, u":"_qs, u"\\"_qs,
        u"("_qs, u")"_qs, u"["_qs, u"]"_qs, u"{"_qs, u"}"_qs, u"*"_qs, u"'"_qs, u","_qs,
        u"\""_qs, u"\n"_qs, u"\r"_qs, u" "_qs, u" "_qs, u" "_qs, u"-"_qs, u"<"_qs,
        u"/"_qs, u">"_qs, u"|"_qs, u"\t"_qs, u"\u00A0"_qs, u"kmditem"_qs, u"version"_qs,
        u"kMDItemVersion"_qs, u"\u212A"_qs /* KELVIN SIGN */, u"\u212B"_qs /* ANGSTROM */,
        u"Σ"_qs, u"日本"_qs, u"😀"_qs, u"𐐀"_qs /* DESERET capital */, u"x"_qs, u"1"_qs,
    };
    // A fixed seed gives the same texts on every run, so a failure can be repeated. The upper
    // bound below is exclusive: each text has 1 to 39 pieces.
    QRandomGenerator rng(20261214);
    for (int round = 0; round < 20000; ++round) {
        QString in;
        const int n = rng.bounded(1, 40);
        for (int i = 0; i < n; ++i)
            in += pieces.at(rng.bounded(int(pieces.size())));
        ASSERT_EQ(SubClearString(in, false), referenceClear(in, false)) << qPrintable(in);
        ASSERT_EQ(SubClearString(in, true), referenceClear(in, true)) << qPrintable(in);
    }
}

// ---------------------------------------------------------------------------
// Keywords

using KtModule::SubDicComp;
using KtModule::SubKeyWordDic;
using KtModule::SubKeyWordList;

TEST(SubKeyWords, LongestWordsFirstAsDictionaryAndList)
{
    // "12,5" and "EUR" are shorter than five characters and drop out, and the second "Rechnung" is
    // a duplicate. The list form ends each word with "|", the last one included.
    const QString text = u"Rechnung: Betrag 12,5 EUR (Rechnung)"_qs;
    EXPECT_EQ(SubKeyWordDic(text), (QStringList{u"rechnung"_qs, u"betrag"_qs}));
    EXPECT_EQ(SubKeyWordList(text), u"rechnung|betrag|"_qs);
    EXPECT_EQ(KtModule::SubKeyWords(text, true).toString(), u"rechnung|betrag|"_qs);
    EXPECT_EQ(KtModule::SubKeyWords(text, false).toStringList(),
              (QStringList{u"rechnung"_qs, u"betrag"_qs}));
}

TEST(SubKeyWords, NoWordOfFiveCharacters)
{
    EXPECT_TRUE(SubKeyWordDic(u"le prix: 12 EUR / 1 an"_qs).isEmpty());
    EXPECT_EQ(SubKeyWordList(u"le prix: 12 EUR / 1 an"_qs), QString());
    EXPECT_EQ(SubKeyWordList(QString()), QString());
}

TEST(SubKeyWords, EqualLengthInDescendingOrderAndEachWordOnce)
{
    // "APPLE" is lowered before duplicates are judged, so it adds nothing.
    EXPECT_EQ(SubKeyWordDic(u"apple zebra apple mango APPLE"_qs),
              (QStringList{u"zebra"_qs, u"mango"_qs, u"apple"_qs}));
}

TEST(SubKeyWords, AtMost65Longest)
{
    QStringList words;
    // Each word has a length of its own, so none is a duplicate. The limit of 65 drops the five
    // shortest, lengths 5 to 9, which makes 10 the last one kept.
    for (int len = 5; len < 75; ++len) // 70 words, lengths 5 to 74
        words.append(QString(len, QChar(u'a' + len % 26)).replace(0, 1, u"x"_qs));
    const QStringList dic = SubKeyWordDic(words.join(u' '));
    ASSERT_EQ(dic.size(), 65);
    EXPECT_EQ(dic.first().size(), 74);
    EXPECT_EQ(dic.last().size(), 10);
}

TEST(SubKeyWords, LengthKeySortsAsText)
{
    // A 1000-character word has the key "1000|...", which sorts just below
    // the keys of 100-character words.
    const QString w99(99, u'c'), w100(100, u'd'), w101(101, u'e'), w1000(1000, u'f');
    const QStringList dic = SubKeyWordDic(QStringList{w1000, w99, w101, w100}.join(u' '));
    // In descending text order "100|" stands above "1000|" because "|" sorts after "0". The
    // 99-character word comes last, as a key padded to "099|" would; a bare "99|" would come
    // first.
    EXPECT_EQ(dic, (QStringList{w101, w100, w1000, w99}));
}

TEST(SubKeyWords, LengthCountsCharactersNotCodeUnits)
{
    // Four characters, eight UTF-16 units: too short to be a keyword.
    EXPECT_TRUE(SubKeyWordDic(u"😀😀😀😀"_qs).isEmpty());
    EXPECT_EQ(SubKeyWordDic(u"😀😀😀😀😀"_qs), QStringList{u"😀😀😀😀😀"_qs});
}

// "abcd" with its tab is trimmed to four characters and dropped, while the tab inside
// "abcde\tfghij" counts, making it the longest word.
TEST(SubKeyWords, OnlyBlanksSeparateWords)
{
    // Strict form first: "-" and "/" become blanks, a tab stays inside a word
    // and a word is trimmed before its length is judged.
    EXPECT_EQ(SubKeyWordDic(u"abcde\tfghij klmno-pqrst abcd\t uvwxy/z"_qs),
              (QStringList{u"abcde\tfghij"_qs, u"uvwxy"_qs, u"pqrst"_qs, u"klmno"_qs}));
}

TEST(SubDicComp, Percentages)
{
    const QStringList three = {u"rechnung"_qs, u"betrag"_qs, u"steuer"_qs};
    EXPECT_EQ(SubDicComp(three, u"rechnungen|betrag|"_qs), 66); // substring, truncated
    EXPECT_EQ(SubDicComp(three, u"steuer|betrag|rechnung|"_qs), 100);
    EXPECT_EQ(SubDicComp(three, u"nichts|"_qs), 0);
    // No keywords at all score 0 rather than dividing by zero.
    EXPECT_EQ(SubDicComp({}, u"rechnung|"_qs), 0);
    EXPECT_EQ(SubDicComp(three, QString()), 0);

    QStringList fifty;
    QString text;
    // 29 of 50 words is exactly 58 percent. Computed as a floating-point fraction times 100 it can
    // fall just below 58 and truncate to 57. The padded numbers give all words the same length, so
    // none is found inside another.
    for (int i = 0; i < 50; ++i) {
        fifty.append(u"key%1x"_qs.arg(i, 2, 10, QLatin1Char('0')));
        if (i < 29)
            text += fifty.last() + u'|';
    }
    EXPECT_EQ(SubDicComp(fifty, text), 58);
}

TEST(SubClearString, SameResultsOnConcurrentThreads)
{
    // The index rebuild normalises on a worker thread while the main thread
    // does the same: nothing may be shared between calls.
    QStringList texts;
    for (int i = 0; i < 64; ++i)
        texts.append(QStringLiteral("Müller Straße Œuvre kMDItemVersion %1 (Zahlung) 12,50 - à payer").arg(i));
    // The expected results are computed on this thread alone, before any other starts.
    QStringList expected;
    for (const QString &t : texts)
        expected.append(SubClearString(t, true) + u'#' + SubKeyWordList(t));
    std::vector<std::thread> threads;
    // Each thread counts in its own element, and the vector is never resized while they run, so no
    // lock is needed.
    std::vector<int> mismatches(8, 0);
    for (int n = 0; n < 8; ++n) {
        // The loop variable n is copied because it changes while the threads run; the rest is
        // captured by reference and outlives them through the joins below.
        threads.emplace_back([&, n] {
            for (int round = 0; round < 200; ++round) {
                for (int i = 0; i < texts.size(); ++i) {
                    if (SubClearString(texts.at(i), true) + u'#' + SubKeyWordList(texts.at(i)) != expected.at(i))
                        ++mismatches[n];
                }
            }
        });
    }
    // All threads must be joined before the counts are read, and destroying a thread still
    // joinable would end the program.
    for (std::thread &t : threads)
        t.join();
    for (int m : mismatches)
        EXPECT_EQ(m, 0);
}
