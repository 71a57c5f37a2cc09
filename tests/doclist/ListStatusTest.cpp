// The status line under the list and the currency bubble's geometry.

#include "ListTestSupport.h"

#include "doclist/InfoBubble.h"
#include "doclist/ListSearchMenu.h"
#include "doclist/ListStatus.h"

namespace {

KtAmount A(double v) { return KtAmount::fromDouble(v); }

} // namespace

TEST(ListStatus, LineOfTheListOrOfTheSelection)
{
    ListFormatScope format;
    struct Case
    {
        const char *what;
        int listCount;
        int selCount;
        CurrencyTotals listed;
        CurrencyTotals selected;
        QString text;
        bool icon;
        bool searching = false;
    };
    const CurrencyTotals eurUsd = {{"EUR", A(1234.5)}, {"USD", A(20)}};
    const QList<Case> cases = {
        {"empty list", 0, 0, {}, {}, "Trouvé 0 entrée pour un total de .00 CHF", false},
        {"one document", 1, 0, {{"CHF", A(5)}}, {}, "Trouvé 1 entrée pour un total de 5.00 CHF", false},
        {"one currency, not the default", 3, 0, {{"EUR", A(1234.5)}}, {},
         "Trouvé 3 entrées pour un total de 1,234.50 EUR", false},
        {"the default among others", 4, 0, {{"CHF", A(10)}, {"EUR", A(1)}}, {},
         "Trouvé 4 entrées pour un total de 10.00 CHF", true},
        {"others only", 4, 0, eurUsd, {}, "Trouvé 4 entrées pour un total de .00 CHF", true},
        {"books that do not count", 7, 0, {}, {}, "Trouvé 7 entrées pour un total de .00 CHF", false},
        {"one selected row read from its cells", 9, 1, eurUsd, {},
         "Sélectionné 1 entrée pour un total de 20.00 USD", false},
        {"several selected in two currencies", 9, 2, {{"CHF", A(1)}}, eurUsd,
         "Sélectionné 2 entrées pour un total de .00 CHF", true},
        {"several selected in one currency", 9, 3, eurUsd, {{"USD", A(-3.5)}},
         "Sélectionné 3 entrées pour un total de -3.50 USD", false},
        // A search still looking has found nothing yet: no "0 found".
        {"search still looking, nothing yet", 0, 0, {}, {}, "", false, true},
        {"search still looking, rows found", 2, 0, {{"CHF", A(5)}}, {}, "Trouvé 2 entrées pour un total de 5.00 CHF",
         false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ListStatus::Input in;
        in.listCount = c.listCount;
        in.selCount = c.selCount;
        in.listed = &c.listed;
        in.selected = &c.selected;
        in.defaultCurrency = "CHF";
        in.searching = c.searching;
        in.firstSelectedCells = []() { return std::make_pair(QStringLiteral("USD"), QStringLiteral("20.00")); };
        const ListStatus::Line line = ListStatus::line(in);
        EXPECT_EQ(line.text, c.text);
        EXPECT_EQ(line.severalCurrencies, c.icon);
    }
}

// The width is the text's plus 20 with the fraction dropped once, at the
// end; the line is centred under the panel (the half dropped toward zero)
// and the icon touches its right end. The window's layout pass places the
// line by the same rule (WindowLayoutTest).
TEST(ListStatus, LineIsCentredUnderThePagePanel)
{
    const struct
    {
        double textWidth;
        int pageLeft, pageWidth;
        int labelWidth, labelLeft;
    } cases[] = {
        {228.7, 309, 1043, 248, 706},
        {228.0, 309, 1043, 248, 706},
        {228.2, 309, 1043, 248, 706},
        {228.99, 309, 1042, 248, 706},
        {229.0, 309, 1042, 249, 705},
        {0, 0, 100, 20, 40},
        {1100, 309, 1043, 1120, 309 - 38},   // wider than the panel: the half goes toward zero
        {1101, 309, 1043, 1121, 309 - 39},
    };
    for (const auto &c : cases) {
        const ListStatus::Placement p = ListStatus::place(c.textWidth, c.pageLeft, c.pageWidth);
        EXPECT_EQ(p.labelWidth, c.labelWidth) << c.textWidth;
        EXPECT_EQ(p.labelLeft, c.labelLeft) << c.textWidth;
        EXPECT_EQ(p.iconLeft, c.labelLeft + c.labelWidth) << c.textWidth;
    }
}

TEST(InfoBubble, FrameOutlineAndRows)
{
    ListFormatScope format;
    const auto info = [](int n) {
        QStringList l;
        for (int i = 0; i < n; ++i)
            l << QStringLiteral("C%1|1.00").arg(i);
        return l.join('\n');
    };
    const QList<QPair<int, int>> heights = {{1, 100}, {2, 120}, {16, 400}, {17, 420}, {40, 420}};
    for (const auto &h : heights)
        EXPECT_EQ(InfoBubble::heightFor(info(h.first)), h.second) << h.first;
    // The icon at 788, 959, 16 wide asks for x 796: the arrow marks it, the
    // lower edge lies on 959; an arrow offset moves the body the other way.
    EXPECT_EQ(InfoBubble::popUpFrame(info(2), 796, 959, 0), QRect(646, 839, 300, 120));
    EXPECT_EQ(InfoBubble::popUpFrame(info(2), 796, 959, 40), QRect(606, 839, 300, 120));
    EXPECT_EQ(InfoBubble::popUpFrame(info(1), 100, 959, 0).left(), -50);  // not kept inside the window

    const InfoBubble::Outline o = InfoBubble::outline(300, 100, 0);
    EXPECT_EQ(o.right, 290);
    EXPECT_EQ(o.bottom, 86);
    EXPECT_EQ(o.arrow.value(2), QPoint(151, 92));   // the tip, 8 above the lower edge
    EXPECT_EQ(InfoBubble::outline(300, 74, 40).arrow.value(3), QPoint(189, 66));
    EXPECT_EQ(InfoBubble::outline(100, 40, 0).right, 120);
    EXPECT_EQ(InfoBubble::outline(100, 40, 0).bottom, 60);

    const CurrencyTotals totals = {{"USD", A(20)}, {"EUR", A(1234.5)}};
    EXPECT_EQ(InfoBubble::infoText(totals), "EUR|1,234.50\nUSD|20.00");
    EXPECT_EQ(InfoBubble::infoText({}), "");
    const auto rows = InfoBubble::rows("EUR|1,234.50\nUSD|20.00\nplain", "Total en USD");
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].label, "Total en EUR :");
    EXPECT_EQ(rows[0].amount, "1,234.50");
    EXPECT_FALSE(rows[0].striped);
    EXPECT_TRUE(rows[1].striped);
    EXPECT_EQ(rows[2].label, "Total en plain :");
    EXPECT_EQ(rows[2].amount, "");
}

TEST(ListSearchMenu, OtherArchivesWithHitsInListingOrder)
{
    QStringList probed;
    const QSet<QString> hits = {"Family.vellumrydb", "a.vellumrydb.vellumrydb", "Loud.VELLUMRYDB",
                                "VellumryDB.vellumrydb", ".hidden.vellumrydb", "notes.txt", ".vellumrydb"};
    const QStringList names = {"Family.vellumrydb", "Loud.VELLUMRYDB", "Office.vellumrydb", "VellumryDB.vellumrydb",
                               "a.vellumrydb.vellumrydb", ".hidden.vellumrydb", "notes.txt", ".vellumrydb",
                               "x.vellumrydb.bak"};
    const auto entries = ListSearchMenu::otherArchives(names, "VellumryDB.vellumrydb", [&](const QString &n) {
        probed << n;
        return hits.contains(n);
    });
    QStringList shown;
    for (const auto &e : entries)
        shown << e.caption + "=" + e.fileName;
    EXPECT_EQ(shown, QStringList({"Family=Family.vellumrydb", "Loud=Loud.VELLUMRYDB", "a=a.vellumrydb.vellumrydb"}));
    // Only archive names other than the open one are looked into.
    EXPECT_EQ(probed, QStringList({"Family.vellumrydb", "Loud.VELLUMRYDB", "Office.vellumrydb",
                                   "a.vellumrydb.vellumrydb"}));
}
