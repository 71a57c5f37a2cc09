// The printed document list as the program's web view shows it: the page
// written from sample rows, loaded and drawn offscreen. Runs in the
// screenshot program of this folder, whose main sets up the web view.

#include "output/ListingPage.h"

#include "../controls/ControlsTestSupport.h"
#include "texts/Languages.h"

#include <QApplication>
#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEngineView>
#include <gtest/gtest.h>

namespace {

// Reference, category and date are the same in each row, as the picture just needs them filled.
// The defaults, an empty contract date and kind "0", leave the contract cell empty. The texts are
// read as UTF-8 because they hold accented letters.
ListingPage::DocumentRow row(const char *company, const char *amount, const char *currency, const char *tags,
                             const char *contractDate = "", const char *kind = "0")
{
    ListingPage::DocumentRow r;
    r.company = QString::fromUtf8(company);
    r.reference = QStringLiteral("Facture 2034-117");
    r.category = QStringLiteral("Énergie");
    r.tags = QString::fromUtf8(tags);
    r.date = QStringLiteral("01.02.2034");
    r.amount = QString::fromUtf8(amount);
    r.currency = QString::fromUtf8(currency);
    r.contractDate = QString::fromUtf8(contractDate);
    r.contractKind = QString::fromUtf8(kind);
    return r;
}

TEST(ListingViewTest, Screenshots)
{
    Languages::setLanguage(QStringLiteral("FR"));
    // The amounts below are written with an apostrophe between groups and a point before the
    // decimals, and the totals are computed from these texts, so this setting has to match them.
    KtFormat::setSettings(3);
    ListingPage::Page page;
    page.databaseName = QStringLiteral("Maison");
    page.criteria = QStringLiteral("Factures / 2034 / Année en cours / 'élec'");
    page.date = QStringLiteral("01.02.2034");
    page.time = QStringLiteral("09:30");
    page.company = QStringLiteral("Société");
    page.reference = QStringLiteral("Référence");
    page.category = QStringLiteral("Catégorie");
    page.dateCaption = QStringLiteral("Date");
    page.date2Caption = QStringLiteral("Échéance");
    // The two CHF amounts give a total of 1'584.50, and the EUR row gets a total of its own. Kinds
    // 2 and 3 bring two different contract texts into the picture, and the angle brackets and the
    // ampersand in the first name must appear as typed.
    page.rows = {row("Électricité <Genève> & Cie", "1'204.50", "CHF", "maison, énergie", "31.12.2034", "2"),
                 row("Assurance", "380.00", "CHF", "", "30.06.2035", "3"),
                 row("Hôtel du Lac", "212.40", "EUR", "voyage")};
    const QString html = ListingPage::html(page).value_or(QString());
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("listing.html"));
    // The page goes through a real file, which both rounds load; the temporary folder must
    // therefore live until the last view is done.
    ASSERT_TRUE(ListingPage::writeFile(file, html));

    const QString shots = QStringLiteral(VELLUMRY_BINARY_DIR "/sharing");
    QDir().mkpath(shots);
    // The page is not made again for the dark round, so a difference between the two pictures
    // comes from the palette and the view.
    for (const bool dark : {false, true}) {
        const ControlsTest::ScopedPalette palette(dark ? ControlsTest::darkPalette() : ControlsTest::lightPalette());
        QWebEngineView view;
        view.resize(1100, 560);
        QSignalSpy loaded(&view, &QWebEngineView::loadFinished);
        view.load(QUrl::fromLocalFile(file));
        view.show();
        // Without a loaded page there is nothing to draw, so the test ends here after 20 seconds
        // instead of saving an empty picture.
        ASSERT_TRUE(loaded.wait(20000));
        EXPECT_TRUE(loaded.first().first().toBool());
        QTest::qWait(500); // let it paint
        const QImage shot = view.grab().toImage();
        EXPECT_TRUE(shot.save(shots + (dark ? QStringLiteral("/listing-dark.png") : QStringLiteral("/listing-light.png"))));
    }
    // The language is shared by the tests of the program, so it is put back.
    Languages::setLanguage(QString());
}

} // namespace
