// The preferences' rules without a window: the height animation and the
// button row, which pop-up row a stored setting selects, the currency
// catalogue, drops, removals and commit, the maintenance run's steps, and
// the window's texts in every language.

#include "prefs/MaintenanceRun.h"
#include "prefs/PrefsCurrency.h"
#include "prefs/PrefsLayout.h"
#include "prefs/PrefsTexts.h"
#include "texts/Languages.h"

#include "QStringPrinter.h"

#include <gtest/gtest.h>

// ---- height animation and button row

namespace {

// Runs an animation to its end on a window whose height the window manager
// holds within [least, most]; answers the heights set, one per tick.
QList<int> animate(int from, int to, int least = 0, int most = 100000)
{
    HeightAnimation a;
    int height = from;
    a.start(height, to);
    QList<int> perTick;
    for (int tick = 0; tick < 100 && a.running(); ++tick) {
        a.tick(height, [&](int h) {
            height = std::clamp(h, least, most);
            return height;
        });
        perTick << height;
    }
    return perTick;
}

} // namespace

TEST(PrefsLayout, HeightAnimationTicksBetweenThePages)
{
    const struct
    {
        int from, to, ticks;
    } cases[] = {{720, 492, 12}, {492, 482, 1}, {482, 568, 5}, {568, 720, 8}};
    for (const auto &c : cases) {
        const QList<int> heights = animate(c.from, c.to);
        EXPECT_EQ(heights.size(), c.ticks) << c.from << " -> " << c.to;
        EXPECT_EQ(heights.last(), c.to);
        // Every step before the last is 20 pixels.
        for (qsizetype i = 0; i + 1 < heights.size(); ++i)
            EXPECT_EQ(std::abs(heights[i] - (i ? heights[i - 1] : c.from)), 20);
    }
    // The page already shown: one tick, 20 lower and back.
    EXPECT_EQ(animate(568, 568), QList<int>{568});
    // A step landing on the target does not end there: one tick more goes
    // 20 lower and back.
    EXPECT_EQ(animate(500, 540), (QList<int>{520, 540, 540}));
}

TEST(PrefsLayout, HeightAnimationEndsWhenTheHeightIsHeldBack)
{
    // A screen too small for the general page: the window stops at 600.
    const QList<int> heights = animate(492, 720, 0, 600);
    EXPECT_LE(heights.size(), (720 - 492) / 20 + 2);
    EXPECT_EQ(heights.last(), 600);
    // Held back without any change at all.
    EXPECT_EQ(animate(482, 720, 482, 482).size(), 1);

    // A second switch turns the animation from where it is.
    HeightAnimation a;
    int height = 720;
    const auto apply = [&](int h) { return height = h; };
    a.start(height, 492);
    a.tick(height, apply);
    a.tick(height, apply);
    EXPECT_EQ(height, 680);
    a.start(height, 720);
    int ticks = 0;
    while (a.running() && ticks < 50) {
        a.tick(height, apply);
        ++ticks;
    }
    EXPECT_EQ(height, 720);
    EXPECT_EQ(ticks, 3); // 700, 720, then past it
}

TEST(PrefsLayout, ButtonRowIsCentredAsIfEveryButtonWereAtLeast46Wide)
{
    EXPECT_EQ(PrefsLayout::buttonLefts({80, 80, 80, 80}), (QList<int>{105, 195, 285, 375}));
    // 46 + 3 x 80 + 30 = 316 centred from 122; the placing uses 40.
    EXPECT_EQ(PrefsLayout::buttonLefts({40, 80, 80, 80}), (QList<int>{122, 172, 262, 352}));
    // Fractions are dropped: 81 + 80 + 80 + 80 + 30 = 351, x0 = 104.5.
    EXPECT_EQ(PrefsLayout::buttonLefts({81, 80, 80, 80}), (QList<int>{104, 195, 285, 375}));
}

TEST(PrefsLayout, StoredValuesSelectARowOnlyWithinThePopup)
{
    const struct
    {
        qint64 value;
        int rows;
        std::optional<int> row;
    } cases[] = {{0, 6, 0}, {5, 6, 5}, {6, 6, std::nullopt}, {7, 6, std::nullopt}, {-1, 6, std::nullopt},
                 {-2147483648LL, 2, std::nullopt}, {1, 2, 1}, {2, 0, std::nullopt}};
    for (const auto &c : cases)
        EXPECT_EQ(PrefsLayout::rowFor(c.value, c.rows), c.row) << c.value << " of " << c.rows;

    // Mail: -1 is the last row ("none"), a row past the applications stores -1.
    EXPECT_EQ(PrefsLayout::mailRowFor(-1), 4);
    EXPECT_EQ(PrefsLayout::mailRowFor(2), 2);
    EXPECT_EQ(PrefsLayout::mailRowFor(3), std::nullopt);
    EXPECT_EQ(PrefsLayout::mailRowFor(-2), std::nullopt);
    EXPECT_EQ((QList<int>{PrefsLayout::mailClientFor(0), PrefsLayout::mailClientFor(2),
                          PrefsLayout::mailClientFor(3), PrefsLayout::mailClientFor(4)}),
              (QList<int>{0, 2, -1, -1}));
}

// ---- currencies

TEST(PrefsCurrency, CatalogueRowsAndFilter)
{
    const QString text = QStringLiteral("CHF\tSwiss Franc\r\nEUR\tEuro\tmore\nODD\r\rXAF\tCentral African CFA Franc\n");
    using Row = PrefsCurrency::CatalogueRow;
    EXPECT_EQ(PrefsCurrency::catalogue(text, QString()),
              (QList<Row>{{"CHF", "Swiss Franc"}, {"EUR", "Euro"}, {"ODD", ""}, {"", ""},
                          {"XAF", "Central African CFA Franc"}}));
    // Any letter case, code and description alike; the empty line is hidden.
    EXPECT_EQ(PrefsCurrency::catalogue(text, QStringLiteral("fRANC")),
              (QList<Row>{{"CHF", "Swiss Franc"}, {"XAF", "Central African CFA Franc"}}));
    EXPECT_EQ(PrefsCurrency::catalogue(text, QStringLiteral("chf")), (QList<Row>{{"CHF", "Swiss Franc"}}));
    // The TAB counts as part of the line.
    EXPECT_EQ(PrefsCurrency::catalogue(text, QStringLiteral("R\tE")), (QList<Row>{{"EUR", "Euro"}}));
    EXPECT_TRUE(PrefsCurrency::catalogue(QString(), QString()).isEmpty());
    EXPECT_EQ(PrefsCurrency::dragText({"CHF", "GBP", "USD"}), QStringLiteral("CHF-GBP-USD"));
}

TEST(PrefsCurrency, DropsAddOnlyThreeLetterCodesNotYetListed)
{
    const struct
    {
        QStringList listed;
        const char *dropped;
        QStringList added;
    } cases[] = {
        {{"EUR"}, "CHF-GBP-USD", {"CHF", "GBP", "USD"}},
        {{"EUR"}, "EUR", {}},
        {{"EUR"}, "chf", {"CHF"}},
        {{"EUR"}, "abc-xyz", {"ABC", "XYZ"}},
        {{"EUR"}, "usd-usd", {"USD"}},
        {{"eur"}, "EUR-Eur", {}},
        {{}, "Swiss franc", {}},
        // Text from anywhere that would break the settings file or a
        // statement: quotes, markup, separators, line breaks, digits.
        {{}, "\"<&-a,b-C\nD-\tAB-12A-ÉUR- CH", {}},
        {{}, "--chf--", {"CHF"}},
        {{}, "", {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(PrefsCurrency::droppedCodes(c.listed, QString::fromUtf8(c.dropped)), c.added) << c.dropped;
}

TEST(PrefsCurrency, RemovalKeepsAtLeastOneCurrency)
{
    EXPECT_EQ(PrefsCurrency::removal(5, {1, 3}), (QList<int>{3, 1}));
    EXPECT_EQ(PrefsCurrency::removal(5, {}), QList<int>{});
    EXPECT_EQ(PrefsCurrency::removal(3, {0, 1, 2}), std::nullopt);
    EXPECT_EQ(PrefsCurrency::removal(1, {0}), std::nullopt);
    EXPECT_EQ(PrefsCurrency::removal(0, {}), std::nullopt);
}

TEST(PrefsCurrency, CommitRebuildsThePopupAndKeepsTheShownCode)
{
    const QList<PopupRow> before = {{"EUR", "", false}, {"Fr.", "", false}, {"CHF", "", false},
                                    {"", "", true}, {"Autres", "WinPrefs", false}, {"USDX", "", false}};
    EXPECT_EQ(PrefsCurrency::personalCodes(before), (QStringList{"EUR", "Fr.", "CHF"}));

    PrefsCurrency::Popup p = PrefsCurrency::commit({"CHF", "EUR", "USD"}, QStringLiteral("EUR"), "Autres");
    EXPECT_EQ(p.rows, (QList<PopupRow>{{"CHF", "", false}, {"EUR", "", false}, {"USD", "", false},
                                       {"", "", true}, {"Autres", "WinPrefs", false}}));
    EXPECT_EQ(p.defaultCurrency, QStringLiteral("CHF"));
    // The document in the entry form keeps showing EUR.
    EXPECT_EQ(p.index, 1);
    EXPECT_FALSE(p.shownChanged);

    // The shown code went: the form shows the first one and has changed.
    p = PrefsCurrency::commit({"CHF", "USD"}, QStringLiteral("EUR"), "Autres");
    EXPECT_EQ(p.index, 0);
    EXPECT_TRUE(p.shownChanged);
    // Nothing was shown before: nothing changed for the form.
    p = PrefsCurrency::commit({"CHF"}, QString(), "Autres");
    EXPECT_EQ(p.index, 0);
    EXPECT_FALSE(p.shownChanged);
}

// ---- maintenance run

namespace {

// Operations that record what the run does; the thread is a progress
// counter that the test moves.
struct FakeArchive
{
    QStringList done;
    QString failing;      // statement that fails ("" none)
    bool passFails = false;
    bool busy = false;
    int progress = 0;

    MaintenanceRun::Operations operations()
    {
        MaintenanceRun::Operations o;
        o.updateIndex = [this](const std::function<void(const std::optional<QString> &)> &answer) {
            done << "pass";
            answer(passFails ? std::optional<QString>("pass failed") : std::nullopt);
        };
        o.execute = [this](const QString &sql) -> std::optional<QString> {
            done << sql;
            if (sql == failing)
                return sql + " failed";
            return std::nullopt;
        };
        o.threadBusy = [this]() { return busy; };
        o.stopThread = [this]() {
            done << "stop";
            busy = false;
        };
        o.startThread = [this]() {
            done << QStringLiteral("start at %1").arg(progress);
            busy = true;
        };
        o.threadProgress = [this]() { return progress; };
        o.setThreadProgress = [this](int p) { progress = p; };
        return o;
    }
};

struct Seen
{
    int step;
    QString label;
    int bar;
    bool visible;
    bool operator==(const Seen &) const = default;
};

std::ostream &operator<<(std::ostream &os, const Seen &s)
{
    return os << s.step << " '" << s.label.toStdString() << "' " << s.bar << (s.visible ? " shown" : " hidden");
}

Seen seen(const MaintenanceRun &run)
{
    return {run.step(), run.label(), run.bar(), run.barVisible()};
}

} // namespace

TEST(MaintenanceRun, WithoutTheBoxEightTicksThenTheEnd)
{
    FakeArchive archive;
    MaintenanceRun run(archive.operations());
    run.start();
    EXPECT_EQ(seen(run), (Seen{0, "", 0, true}));
    QList<Seen> states;
    int ticks = 0;
    bool ended = false;
    while (!ended && ticks < 20) {
        ended = run.tick(false);
        ++ticks;
        states << seen(run);
    }
    EXPECT_EQ(ticks, 8);
    EXPECT_EQ(states, (QList<Seen>{{1, "Update DB index...", 0, true},
                                    {2, "Update DB index...", 20, true},
                                    {3, "Vacuum, please wait...", 20, true},
                                    {4, "Vacuum, please wait...", 80, true},
                                    {5, "Analyze...", 80, true},
                                    {10, "Analyze...", 100, true},
                                    {200, "Analyze...", 100, true},
                                    {200, "", 0, false}}));
    EXPECT_EQ(archive.done, (QStringList{"pass", "VACUUM", "ANALYZE"}));
    EXPECT_FALSE(run.running());
    EXPECT_FALSE(run.failure());
    EXPECT_FALSE(run.tick(false)); // nothing more once ended
}

TEST(MaintenanceRun, WithTheBoxTheThreadFillsTheBarToItsEnd)
{
    FakeArchive archive;
    archive.busy = true; // a rebuild already runs: stopped, then started afresh
    archive.progress = 55;
    MaintenanceRun run(archive.operations());
    run.start();
    QList<int> bars;
    for (int i = 0; i < 7; ++i) {
        run.tick(true);
        bars << run.bar();
    }
    EXPECT_EQ(bars, (QList<int>{0, 2, 2, 8, 8, 10, 10}));
    EXPECT_EQ(run.label(), QStringLiteral("Index PDF..."));
    EXPECT_EQ(run.step(), 100);
    EXPECT_EQ(archive.done, (QStringList{"pass", "VACUUM", "ANALYZE", "stop", "start at 10"}));

    archive.progress = 40;
    EXPECT_FALSE(run.tick(true));
    EXPECT_EQ(run.bar(), 40);
    archive.progress = 100;
    EXPECT_FALSE(run.tick(true));
    EXPECT_EQ(run.step(), 200);
    EXPECT_TRUE(run.tick(true));
    EXPECT_FALSE(run.barVisible());
}

TEST(MaintenanceRun, TheBoxCountsOnlyAtTheIndexStep)
{
    FakeArchive archive;
    MaintenanceRun run(archive.operations());
    run.start();
    run.tick(false);
    run.tick(false);
    EXPECT_EQ(run.bar(), 20);
    run.tick(true);
    run.tick(true);
    EXPECT_EQ(run.bar(), 8); // ticked in between: the factor follows it
    run.tick(true);
    run.tick(true);
    run.tick(false); // step 10 unticked: no thread
    EXPECT_EQ(run.step(), 200);
    EXPECT_FALSE(archive.done.contains(QStringLiteral("start at 10")));
}

TEST(MaintenanceRun, TheFirstFailureIsReported)
{
    const struct
    {
        bool passFails;
        const char *failing;
        std::optional<QString> failure;
    } cases[] = {{false, "VACUUM", QStringLiteral("VACUUM failed")},
                 {false, "ANALYZE", QStringLiteral("ANALYZE failed")},
                 {true, "VACUUM", QStringLiteral("pass failed")},
                 {false, "", std::nullopt}};
    for (const auto &c : cases) {
        FakeArchive archive;
        archive.passFails = c.passFails;
        archive.failing = QString::fromLatin1(c.failing);
        MaintenanceRun run(archive.operations());
        run.start();
        while (run.running())
            run.tick(false);
        EXPECT_EQ(run.failure(), c.failure) << c.failing;
        // A failure does not stop the later steps.
        EXPECT_EQ(archive.done, (QStringList{"pass", "VACUUM", "ANALYZE"}));
    }
}

TEST(MaintenanceRun, FollowingARebuildRunsNothingBesideIt)
{
    FakeArchive archive;
    archive.busy = true;
    archive.progress = 30;
    MaintenanceRun run(archive.operations());
    run.follow();
    EXPECT_EQ(seen(run), (Seen{100, "", 30, true}));
    archive.progress = 70;
    run.tick(false);
    EXPECT_EQ(run.bar(), 70);
    // The thread stops short of 100 (cancelled, failed): the run ends too.
    archive.busy = false;
    run.tick(false);
    EXPECT_EQ(run.step(), 200);
    EXPECT_TRUE(run.tick(false));
    EXPECT_TRUE(archive.done.isEmpty());
}

TEST(MaintenanceRun, ATickInsideALongStepDoesNothing)
{
    FakeArchive archive;
    MaintenanceRun run;
    MaintenanceRun::Operations o = archive.operations();
    int nested = 0;
    o.updateIndex = [&](const std::function<void(const std::optional<QString> &)> &answer) {
        // A dialog of the pass lets the timer tick again.
        nested += run.tick(false) ? 100 : 1;
        answer(std::nullopt);
    };
    run.setOperations(o);
    run.start();
    run.tick(false);
    run.tick(false);
    EXPECT_EQ(nested, 1);
    EXPECT_EQ(run.step(), 2);
}

// ---- texts

TEST(PrefsTexts, EveryTextHasEnglishAndGermanWithItsLineBreaks)
{
    struct Text
    {
        QString key, french;
    };
    QList<Text> texts;
#define VELLUMRY_PREFS_TEXT(name, french) texts.append({QStringLiteral("WinPrefs." #name), QStringLiteral(french)});
#include "prefs/PrefsTextsTable.h"
#undef VELLUMRY_PREFS_TEXT
    EXPECT_EQ(texts.size(), 45);
    for (const QString &code : {QStringLiteral("en"), QStringLiteral("de")}) {
        const QHash<QString, QString> table = Languages::table(code);
        for (const Text &t : texts) {
            SCOPED_TRACE((code + QLatin1Char(' ') + t.key).toStdString());
            ASSERT_TRUE(table.contains(t.key));
            const QString w = table.value(t.key);
            EXPECT_FALSE(w.trimmed().isEmpty());
            EXPECT_EQ(w.count(QLatin1Char('\r')), t.french.count(QLatin1Char('\r')));
            EXPECT_FALSE(w.contains(QLatin1Char('\n')));
        }
    }
    // The accessors answer the built-in French where no table is used.
    EXPECT_EQ(WinPrefsTexts::Cons_TotalFound(QStringLiteral("FR")),
              QStringLiteral("Affichage du nombre\rd'enregistrements trouvés"));
    EXPECT_TRUE(WinPrefsTexts::Cons_DBIndex(QStringLiteral("FR")).contains(QStringLiteral("peut  réduire")));
    EXPECT_EQ(WinPrefsTexts::Cons_Start(QStringLiteral("DE")), QStringLiteral("Starten"));
}
