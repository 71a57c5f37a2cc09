// Pictures of the export window for a person to look at, light and dark:
// the options page with a pattern and its example, the done page at its
// final height, and the HTML index as the web view shows it. Written to
// <build>/export/<view>-light.png and -dark.png. Runs with its own main: the
// web view needs shared OpenGL contexts before the application exists.

#include "../controls/ControlsTestSupport.h"
#include "ExportArchive.h"

#include "app/KtColor.h"
#include "app/KtDate.h"
#include "app/KtModule.h"
#include "output/WinExport.h"
#include "texts/Languages.h"
#include "viewer/WebEngineStart.h"

#include <QApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QWebEngineView>
#include <gtest/gtest.h>

using namespace ExportArchive;

namespace {

// Returns false when the picture cannot be written, so callers wrap it in EXPECT_TRUE. View and
// theme both go into the name: "done" with dark true gives done-dark.png, and the two rounds of
// the test do not overwrite each other.
bool save(QWidget *w, const QString &folder, const QString &view, bool dark)
{
    const QString name = QStringLiteral("%1/%2-%3.png").arg(folder, view, dark ? "dark" : "light");
    return w->grab().save(name);
}

} // namespace

TEST(ExportScreenshots, OptionsDonePageAndHtmlIndex)
{
    const FrenchTextsGermanDates texts;
    const QString folder = QStringLiteral(VELLUMRY_BINARY_DIR) + QStringLiteral("/export");
    QDir().mkpath(folder);

    QTemporaryDir archive;
    Database db;
    const Page pdf{u"application/pdf"_qs, u"Facture 2024-03.pdf"_qs, pdfBytes()};
    const Page jpeg{u"image/jpeg"_qs, u"ticket.jpg"_qs, jpegBytes()};
    // The rows come back in the order of the documents given here, which the two assignments below
    // depend on: rows[1] is the garage, rows[2] the subscription.
    QList<ExportRow> rows =
        build(db, archive.filePath(u"Demo.vellumrydb"_qs),
              {{u"IN"_qs, u"Électricité de Genève"_qs, u"Facture n° 10452"_qs, u"Maison"_qs, u"05.03.24"_qs, {pdf, jpeg}},
               {u"RE"_qs, u"Garage Rossi & Fils"_qs, u"Service <annuel>"_qs, u"Auto"_qs, u"12.04.24"_qs, {jpeg}},
               {u"IN"_qs, u"Swisscom"_qs, u"Abonnement 2024"_qs, u"Maison"_qs, u"01.01.24"_qs, {pdf},
                u"2"_qs}});
    rows[1].warrantyEnd = QStringLiteral("12.04.26");
    rows[2].contractDate = QStringLiteral("31.12.24");

    // Each round makes its own window and its own empty target, so the dark export does not meet
    // the files of the light one.
    for (const bool dark : {false, true}) {
        const ControlsTest::ScopedPalette palette(dark ? ControlsTest::darkPalette() : ControlsTest::lightPalette());
        KtModule::AppIcon();

        WinExport window;
        // Replaced by an empty function, so the finished export opens no folder on the desktop.
        window.showFolder = [](const QString &) {};
        WinExport::Source s;
        s.rows = rows;
        s.db = &db;
        s.company = QStringLiteral("Fournisseur");
        s.reference = QStringLiteral("Libellé");
        s.category = QStringLiteral("Catégorie");
        s.date = QStringLiteral("Date");
        s.date2 = QStringLiteral("Échéance");
        s.exportSettings = QStringLiteral("1|4|1");
        s.exportFormat = QStringLiteral("#YYYY-#MM-#DD #SU #RF");
        window.Event_Open(s);
        window.show();
        QTest::qWait(50);
        EXPECT_TRUE(save(&window, folder, QStringLiteral("options"), dark));

        QTemporaryDir target;
        // Answers with the temporary folder at once, where the user would otherwise have to choose
        // one.
        window.chooseFolder = [&] { return target.path(); };
        window.ButtonExport_Action();
        // The export goes on after the button's action has returned. The test stops here if it has
        // not ended within 60 seconds, since the done page and the index depend on it.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !window.running(); }, 60000));
        ASSERT_EQ(window.PagePanel1->currentIndex(), 1);
        // The resizing is stepped by hand instead of waiting for the timer. It ends as soon as the
        // timer is no longer active, and after 20 steps at the latest, so a timer that keeps
        // running shows up as a wrong height below and not as a hang.
        for (int tick = 0; tick < 20 && window.TimerWinSize->isActive(); ++tick)
            window.TimerWinSize_Action();
        QTest::qWait(50);
        EXPECT_EQ(window.height(), 320);
        EXPECT_TRUE(save(&window, folder, QStringLiteral("done"), dark));

        QWebEngineView view;
        view.resize(1100, 360);
        // The spy is connected before the load starts, so the signal cannot be missed.
        QSignalSpy loaded(&view, &QWebEngineView::loadFinished);
        view.load(QUrl::fromLocalFile(QDir(target.path()).filePath(ExportIndex::HtmlFile)));
        view.show();
        ASSERT_TRUE(loaded.wait(20000));
        EXPECT_TRUE(loaded.first().first().toBool());
        // The load signal says that the page has arrived, not that it has been painted; without
        // the pause the picture could be blank.
        QTest::qWait(500);
        EXPECT_TRUE(save(&view, folder, QStringLiteral("index"), dark));
    }
}

int main(int argc, char **argv)
{
    // A platform chosen by the caller is kept, so the program can also be run on a real screen. Qt
    // reads the variable when the application is made, so it must be set before that.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    WebEngineStart::prepare({true, QString()});
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
