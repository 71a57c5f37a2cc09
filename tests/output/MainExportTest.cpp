// The File menu's export command on the main window: the selected rows and
// the remembered choices go to the export window, the choices it records
// come back.

#include "ExportArchive.h"

#include "app/KtDate.h"
#include "doclist/KtListBox.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/ListPagePart.h"
#include "output/WinExport.h"
#include "texts/Languages.h"
#include "texts/MainMenu.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTest>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

using namespace ExportArchive;

TEST(MainExport, FileMenuExportsTheSelectedRows)
{
    const FrenchTextsGermanDates texts;
    QTemporaryDir archive, target;
    const std::unique_ptr<MainWindow> mainMade = MainWindow::make();
    MainWindow &main = *mainMade;
    const QList<ExportRow> rows =
        build(main.db, archive.filePath(u"Test.vellumrydb"_qs),
              {{u"IN"_qs, u"Dupont"_qs, u"F 1"_qs, u"Maison"_qs, u"05.03.21"_qs,
                {{u"application/pdf"_qs, u"a.pdf"_qs, pdfBytes()}}},
               {u"RE"_qs, u"Rossi"_qs, u"F 2"_qs, u"Auto"_qs, u""_qs, {{u"image/jpeg"_qs, u"b.jpg"_qs, jpegBytes()}}}});
    // The list holds the two documents behind a third row; the second alone
    // is selected.
    ListRowStore &items = main.listPage()->KtListItems->Items;
    // The first document is added twice, so the second one stands at index 2, where its place in
    // the list differs from its place in rows.
    for (const ExportRow &r : {rows[0], rows[0], rows[1]}) {
        const int at = items.AddRow(r.bookCode);
        items.Cell(at, 1, r.company);
        items.Cell(at, 2, r.reference);
        items.Cell(at, 3, r.category);
        items.Cell(at, ListRow::KeyColumn, r.documentId);
    }
    items.Selected(2, true);
    // The first number returns as the chosen folder option and the second as the file name option;
    // the third is the erase box, off here and switched on in the window.
    main.state.ExportSettings = QStringLiteral("1|2|0");
    main.state.ExportFormat = QStringLiteral("#SU");

    bool seen = false;
    // The menu command does not return until the export window is closed. The steps that work the
    // window must therefore be queued beforehand and run from the window's own event loop.
    QTimer::singleShot(0, [&] {
        WinExport *w = WinExport::instance();
        seen = w->isVisible() && w->RadioFolder(1)->isChecked() && w->RadioFileName(2)->isChecked();
        w->CheckEraseFile->setChecked(true);
        w->chooseFolder = [&] { return target.path(); };
        w->ButtonExport->click();
        EXPECT_TRUE(QTest::qWaitFor([w] { return !w->running(); }, 60000));
        // Closes the window and so lets the menu command below return.
        w->ButtonOK->click();
    });
    EXPECT_TRUE(MainMenu::instance()->trigger(QStringLiteral("FichierExport"), &main));
    EXPECT_TRUE(seen);
    // Just the last number has changed, from the box ticked in the window; the other choices come
    // back as they were given.
    EXPECT_EQ(main.state.ExportSettings, u"1|2|1"_qs);
    EXPECT_EQ(main.state.ExportFormat, u"#SU"_qs);
    // One folder named after the company, with the file under its stored name, beside the two
    // index files. Nothing of Dupont appears, as that row was not selected.
    EXPECT_EQ(tree(target.path()),
              (QSet<QString>{u"Rossi/"_qs, u"Rossi/b.jpg"_qs, ExportIndex::TextFile, ExportIndex::HtmlFile}));
    const QList<QByteArray> text = readFile(QDir(target.path()).filePath(ExportIndex::TextFile)).split('\n');
    ASSERT_GE(text.size(), 2);
    // The eleventh column holds the file name. value() gives an empty text if the line has fewer
    // columns, so a short line fails the comparison instead of crashing.
    EXPECT_EQ(text[1].split('\t').value(10), QByteArray("b.jpg"));
}
