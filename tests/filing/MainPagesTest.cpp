// The entry page's page list on the real window: the import folder listed
// and polled, files added, ticks, renaming, the context menu, removing
// rows and files, the caches folder, thumbnails, filing without a file.

#include "../controls/ControlsTestSupport.h"
#include "TempHome.h"
#include "TestFiles.h"

#include "app/App.h"
#include "app/FileTypes.h"
#include "app/KtMsgDialog.h"
#include "controls/KtCheckBox.h"
#include "controls/KtSwitch.h"
#include "controls/ListBox.h"
#include "controls/MenuButton.h"
#include "controls/WindowControls.h"
#include "filing/EntryFormPart.h"
#include "filing/KtFieldMemo.h"
#include "filing/KtMsgInfo.h"
#include "filing/PageList.h"
#include "filing/ScanFiles.h"
#include "mainwindow/MainWindow.h"
#include "textindex/TextIndexPart.h"
#include "filing/PageListPart.h"
#include "output/OutputPart.h"
#include "platform/AppFolders.h"
#include "platform/ModeTimer.h"
#include "texts/Languages.h"
#include "texts/SharedTexts.h"
#include "viewer/ViewerPart.h"

#include <QAction>
#include <QBuffer>
#include <QImageWriter>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPdfWriter>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTest>

using namespace PageList;

namespace {

// A picture file of that size in the given format.
void writePicture(const QString &path, QSize size, const char *format)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(40, 120, 200));
    QDir().mkpath(QFileInfo(path).path());
    ASSERT_TRUE(image.save(path, format)) << qPrintable(path);
}

void writePdf(const QString &path)
{
    QDir().mkpath(QFileInfo(path).path());
    QPdfWriter pdf(path);
    pdf.setPageSize(QPageSize(QPageSize::A4));
    QPainter p(&pdf);
    p.drawText(200, 200, QStringLiteral("Rechnung"));
}

// Qt writes no GIF: a 1 × 1 picture kept here.
QByteArray tinyGif()
{
    return QByteArray::fromBase64("R0lGODlhAQABAIAAAP///wAAACH5BAEAAAAALAAAAAABAAEAAAICRAEAOw==");
}

class MainPagesTest : public TempHomeTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(AppFolders::ensure());
        App::CachesPath = AppFolders::cachesPath();
        KtMsgDialog::queueAnswers({});
        window = MainWindow::make();
        window->show();
        window->MainPage->setCurrentIndex(2);
        window->pageList()->watchImportFolder(false);
        window->pageList()->removeAllPages();
        window->state.DicScanPath.clear();
        window->state.ScanPath = import;
        window->state.SelectFirstFile = true;
        window->state.KeepEnteredData = true;
        window->state.DelFilesInScanFolder = true;
        QDir().mkpath(import);
    }
    void TearDown() override
    {
        KtMsgInfo::shown = nullptr;
        window.reset();
        KtMsgDialog::resetScript();
    }
    ListBox *list() const { return window->control<ListBox>(QStringLiteral("ListScan")); }
    QString cell(int row, int column) const { return list()->Cell(row, column); }
    QList<bool> ticks() const
    {
        QList<bool> out;
        for (const PageListPart::Page &page : window->pageList()->pages())
            out.append(page.ticked);
        return out;
    }
    QStringList column(int c) const
    {
        QStringList out;
        for (int row = 0; row < window->pageList()->pageCount(); ++row)
            out.append(cell(row, c));
        return out;
    }
    QString in(const QString &name) const { return QDir(import).filePath(name); }
    // Chooses a command of the page list's menu as a user would.
    void choose(const QString &tag)
    {
        QMenu menu;
        ASSERT_TRUE(window->pageList()->ListScan_ConstructContextualMenu(list(), &menu, 0, 0));
        for (QAction *action : menu.actions())
            if (action->data().toString() == tag) {
                window->pageList()->ListScan_ContextualMenuAction(list(), action);
                return;
            }
        FAIL() << "no menu item " << qPrintable(tag);
    }

    std::unique_ptr<MainWindow> window;
    const QString import = home.file(QStringLiteral("import"));
};

} // namespace

TEST_F(MainPagesTest, ImportFolderIsListedOnceAndPolledForNewFiles)
{
    writePdf(in(QStringLiteral("b.pdf")));
    writePicture(in(QStringLiteral("a.jpg")), {20, 20}, "JPEG");
    writeFile(in(QStringLiteral(".x.pdf")), "%PDF");
    writeFile(in(QStringLiteral("notes.txt")), "text");

    window->pageList()->SubAddScanToList();
    window->pageList()->SubAddScanToList(); // a file already listed keeps its one row
    EXPECT_EQ(column(Name), QStringList({QStringLiteral("a.jpg"), QStringLiteral("b.pdf")}));
    EXPECT_EQ(column(Source), QStringList({QStringLiteral("SCAN"), QStringLiteral("SCAN")}));
    EXPECT_EQ(ticks(), QList<bool>({false, false}));
    EXPECT_EQ(cell(1, Type), QStringLiteral("application/pdf"));
    EXPECT_EQ(cell(0, Date).size(), 10);
    EXPECT_TRUE(window->state.DicScanPath.contains(in(QStringLiteral("b.pdf"))));
    EXPECT_TRUE(window->pageList()->importFolderButtonShown());

    // The refresh lists a new file, sorts by date and, with nothing chosen,
    // selects and ticks the first row.
    window->state.DefaultSortScan = 1;
    window->state.InverseSortDirectionScan = true;
    writePicture(in(QStringLiteral("c.png")), {20, 20}, "PNG");
    QFile(in(QStringLiteral("c.png"))).setFileTime(QDateTime::currentDateTime().addDays(1),
                                                    QFileDevice::FileModificationTime);
    window->state.DicScanPath.remove(in(QStringLiteral("a.jpg"))); // taken out by "Remove": comes back
    list()->RemoveRow(0);
    window->pageList()->SubUpdateScanList();
    EXPECT_EQ(window->pageList()->pageCount(), 3);
    EXPECT_EQ(window->pageList()->chosenPage().row, 0);
    EXPECT_EQ(ticks().count(true), 1);
    EXPECT_TRUE(list()->CellCheck(0, Name));
    EXPECT_EQ(window->pageList()->TotalSelectedScan, 1);

    // Sorting follows the settings, not after a hand reorder.
    window->state.DefaultSortScan = 0;
    window->state.InverseSortDirectionScan = false;
    const QString selected = cell(0, Path);
    window->pageList()->sortPages();
    EXPECT_EQ(column(Name), QStringList({QStringLiteral("a.jpg"), QStringLiteral("b.pdf"), QStringLiteral("c.png")}));
    EXPECT_EQ(cell(window->pageList()->chosenPage().row, Path), selected);
    window->pageList()->ListScan_DragReorderRows(list(), 0, 2);
    EXPECT_TRUE(window->state.ChangeRecordScan);
    window->state.InverseSortDirectionScan = true;
    window->pageList()->sortPages();
    EXPECT_EQ(cell(0, Name), QStringLiteral("a.jpg"));

    // No import folder: nothing listed, the folder button hidden.
    window->state.ScanPath.clear();
    window->pageList()->SubAddScanToList();
    EXPECT_FALSE(window->pageList()->importFolderButtonShown());
    EXPECT_EQ(window->pageList()->pageCount(), 3);
}

TEST_F(MainPagesTest, AddedFilesAreTickedAsTheDocumentWants)
{
    window->state.ScanPath.clear();
    const QString drop = home.file(QStringLiteral("drop"));
    QStringList pdfs;
    for (const char *name : {"one.pdf", "two $(x).pdf", "three \"3\".pdf"}) {
        pdfs.append(QDir(drop).filePath(QString::fromLatin1(name)));
        writePdf(pdfs.last());
    }
    writeFile(QDir(drop).filePath(QStringLiteral("notes.txt")), "x");
    // Typed before any file: kept under "NoFile" when the files come.
    window->entryForm()->FieldCompany->setText(QStringLiteral("ACME"));

    // A new document: only the last file is ticked and selected.
    window->pageList()->SubAddScanFile(pdfs + QStringList{QDir(drop).filePath(QStringLiteral("notes.txt")), drop});
    EXPECT_EQ(column(Source), QStringList(3, QStringLiteral("DRAG")));
    // Sorted by name at the end: "one", "three", "two".
    EXPECT_EQ(column(Path), QStringList({pdfs.at(0), pdfs.at(2), pdfs.at(1)}));
    EXPECT_EQ(ticks(), QList<bool>({false, true, false}));
    EXPECT_EQ(cell(window->pageList()->chosenPage().row, Path), pdfs.at(2));
    EXPECT_TRUE(window->state.ChangeRecordScan && window->state.DataNotSaved.isSet());
    EXPECT_EQ(window->pageList()->TotalSelectedScan, 1);
    // The values typed before any file went with the first one.
    EXPECT_FALSE(window->entryForm()->DicFieldAdd.contains(QStringLiteral("NoFile")));
    ASSERT_TRUE(window->entryForm()->DicFieldAdd.value(pdfs.at(0)));
    EXPECT_EQ(window->entryForm()->DicFieldAdd.value(pdfs.at(0))->Company, QStringLiteral("ACME"));
    for (const QString &pdf : pdfs)
        EXPECT_TRUE(window->state.DicScanPath.contains(pdf)) << qPrintable(pdf) << " " << qPrintable(window->state.DicScanPath.keys().join(QLatin1Char('|')));

    // A listed file is not added twice.
    window->pageList()->SubAddScanFile({pdfs.at(0)});
    EXPECT_EQ(window->pageList()->pageCount(), 3);

    // Leaving the form forgets the added files, so they can come again.
    window->pageList()->SubRemoveDrag();
    EXPECT_FALSE(window->state.DicScanPath.contains(pdfs.at(0)));
    EXPECT_FALSE(window->entryForm()->DicFieldAdd.contains(pdfs.at(0)));

    // Editing: every added file is ticked, the stored page keeps its tick.
    list()->DeleteAllRows();
    window->state.RecordEdit = true;
    window->pageList()->SubAppendScanRow(QStringLiteral("stored.pdf"), home.file(QStringLiteral("cache.pdf")), cacheSource(),
                             QString(), QStringLiteral("application/pdf"), true);
    window->pageList()->SubAddScanFile(pdfs);
    EXPECT_EQ(ticks(), QList<bool>({true, true, true, true}));
    EXPECT_EQ(cell(window->pageList()->chosenPage().row, Path), pdfs.at(2));
}

TEST_F(MainPagesTest, TicksKeysAndRenamingInPlace)
{
    window->state.ScanPath.clear();
    for (const char *name : {"a.pdf", "b.pdf"})
        window->pageList()->SubAppendScanRow(QString::fromLatin1(name), in(QString::fromLatin1(name)), scanSource(), QString(),
                                 QStringLiteral("application/pdf"), false);
    window->pageList()->SubAppendScanRow(QStringLiteral("c.pdf"), in(QStringLiteral("c.pdf")), cacheSource(), QString(),
                             QStringLiteral("application/pdf"), true);

    // Choosing a row of a new document ticks it and unticks the others but
    // stored pages.
    window->pageList()->setTicked(1, true);
    window->pageList()->choosePage(0);
    EXPECT_EQ(ticks(), QList<bool>({true, false, true}));
    EXPECT_EQ(window->viewer()->LastSelectedView, in(QStringLiteral("a.pdf")));

    // Space toggles, and the pages count as changed.
    window->state.ChangeRecordScan = false;
    window->state.DataNotSaved.set(false);
    QTest::keyClick(list(), Qt::Key_Space); // taken once: the list's own toggle does not follow
    EXPECT_FALSE(list()->CellCheck(0, Name));
    EXPECT_TRUE(window->state.ChangeRecordScan && window->state.DataNotSaved.isSet());
    EXPECT_FALSE(window->pageList()->ListScan_KeyDown(list(), QStringLiteral("a")));

    // The user's tick: with none left the choice is the user's; filing
    // without a file unticks everything, a tick of the user ends it.
    list()->rows()->item(2, 0)->setCheckState(Qt::Unchecked);
    EXPECT_EQ(window->pageList()->TotalSelectedScan, 0);
    EXPECT_TRUE(window->pageList()->choiceByHand());
    window->pageList()->KtCheckNoFile->setValue(true);
    EXPECT_EQ(window->pageList()->chosenPage().row, -1);
    list()->rows()->item(1, 0)->setCheckState(Qt::Checked);
    EXPECT_FALSE(window->pageList()->choiceByHand());
    EXPECT_FALSE(window->pageList()->KtCheckNoFile->Value());
    EXPECT_EQ(window->pageList()->TotalSelectedScan, 1);
    const int r = window->pageList()->chosenPage().row;
    ASSERT_EQ(r, 1); // the refresh chose the ticked row

    // A double click only ever ticks a new document's page; editing toggles.
    window->pageList()->ListScan_DoubleClick(list());
    EXPECT_TRUE(list()->CellCheck(r, Name));
    window->state.RecordEdit = true;
    window->pageList()->ListScan_DoubleClick(list());
    EXPECT_FALSE(list()->CellCheck(r, Name));
    window->state.RecordEdit = false;

    // Renaming: the type's extension is kept; blanks or a path bring the
    // old name back.
    const std::pair<QString, QString> renames[] = {{QStringLiteral("invoice"), QStringLiteral("invoice.pdf")},
                                                   {QStringLiteral("  "), QStringLiteral("invoice.pdf")},
                                                   {QStringLiteral("../x"), QStringLiteral("invoice.pdf")},
                                                   {QStringLiteral("scan.PDF.old"), QStringLiteral("scan.PDF.old")}};
    for (const auto &[typed, expected] : renames) {
        choose(QStringLiteral("Rename"));
        EXPECT_TRUE(window->state.FileNameEdit);
        auto *editor = list()->viewport()->findChild<QLineEdit *>();
        ASSERT_NE(editor, nullptr);
        editor->setText(typed);
        QTest::keyClick(editor, Qt::Key_Return); // the commit, then the focus loss
        QCoreApplication::processEvents();
        EXPECT_EQ(cell(r, Name), expected) << qPrintable(typed);
        EXPECT_EQ(cell(r, StoreName), expected);
        EXPECT_FALSE(window->state.FileNameEdit);
        EXPECT_TRUE(window->pageList()->FileNameValue.isEmpty());
        EXPECT_FALSE(list()->rows()->item(r, 0)->flags() & Qt::ItemIsEditable);
        QCoreApplication::processEvents(QEventLoop::AllEvents); // the closed editor goes
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_TRUE(window->state.ChangeRecordScan);
}

TEST_F(MainPagesTest, ArrowKeysKeepTheMemoOfThePageLeftAndBringItBack)
{
    window->state.ScanPath.clear();
    window->state.DelFilesInScanFolder = false;
    window->entryForm()->SwitchDataAnalysis->setValue(false);
    for (const char *name : {"a.pdf", "b.pdf"})
        window->pageList()->SubAppendScanRow(QString::fromLatin1(name), in(QString::fromLatin1(name)), scanSource(), QString(),
                                 QStringLiteral("application/pdf"), false);
    const auto suggestionRan = [this]() {
        return QTest::qWaitFor([this]() { return window->textIndex()->TimerAutoComplete->RunMode() == ModeTimer::Off; }, 10000);
    };
    window->pageList()->choosePage(0);
    ASSERT_TRUE(suggestionRan());

    // Typed for the first page; then the arrow key in the list view.
    QTest::keyClicks(window->entryForm()->FieldCompany, QStringLiteral("Acme"));
    QTest::keyClicks(window->entryForm()->FieldReference, QStringLiteral("R-7"));
    EXPECT_TRUE(window->state.DataNotSaved.isSet());
    list()->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(list(), Qt::Key_Down);
    ASSERT_EQ(window->pageList()->chosenPage().row, 1);
    // Kept before the suggestion empties the form for the new page.
    ASSERT_TRUE(window->entryForm()->DicFieldAdd.contains(in(QStringLiteral("a.pdf"))));
    EXPECT_EQ(window->entryForm()->DicFieldAdd.value(in(QStringLiteral("a.pdf")))->Company, QStringLiteral("Acme"));
    EXPECT_EQ(window->entryForm()->DicFieldAdd.value(in(QStringLiteral("a.pdf")))->Reference, QStringLiteral("R-7"));
    ASSERT_TRUE(suggestionRan());
    EXPECT_TRUE(window->entryForm()->FieldCompany->text().isEmpty());
    // An empty form is no memo for the second page.
    QTest::keyClick(list(), Qt::Key_Up);
    ASSERT_EQ(window->pageList()->chosenPage().row, 0);
    EXPECT_FALSE(window->entryForm()->DicFieldAdd.contains(in(QStringLiteral("b.pdf"))));
    ASSERT_TRUE(suggestionRan());
    EXPECT_EQ(window->entryForm()->FieldCompany->text(), QStringLiteral("Acme"));
    EXPECT_EQ(window->entryForm()->FieldReference->text(), QStringLiteral("R-7"));

    // The program moving the selection keeps the memo the same way; a row
    // taken away takes its memo along.
    QTest::keyClicks(window->entryForm()->FieldCompany, QStringLiteral(" SA"));
    window->pageList()->choosePage(1);
    EXPECT_EQ(window->entryForm()->DicFieldAdd.value(in(QStringLiteral("a.pdf")))->Company, QStringLiteral("Acme SA"));
    ASSERT_TRUE(suggestionRan());
    QTest::keyClicks(window->entryForm()->FieldCompany, QStringLiteral("Other"));
    window->pageList()->SubDelScan(1, false);
    EXPECT_FALSE(window->entryForm()->DicFieldAdd.contains(in(QStringLiteral("b.pdf"))));
}

// What was typed stays unsaved until it is saved or dropped: the page it
// was typed for taken into the Trash from the menu, the import folder's
// refresh then choosing another page, the suggestion for that page leaves
// the form unsaved, so quitting asks.
TEST_F(MainPagesTest, TrashingThePageTypedForKeepsTheFormUnsaved)
{
    window->entryForm()->SwitchDataAnalysis->setValue(false);
    const auto suggestionRan = [this]() {
        return QTest::qWaitFor([this]() { return window->textIndex()->TimerAutoComplete->RunMode() == ModeTimer::Off; }, 10000);
    };
    for (const char *name : {"a.pdf", "b.pdf"})
        writeFile(in(QString::fromLatin1(name)), "%PDF-1.4");
    window->pageList()->SubAddScanToList();
    window->pageList()->choosePage(0);
    ASSERT_TRUE(suggestionRan());
    QTest::keyClicks(window->entryForm()->FieldCompany, QStringLiteral("Acme"));
    ASSERT_TRUE(window->state.DataNotSaved.isSet());

    choose(QStringLiteral("Delete"));
    ASSERT_EQ(window->pageList()->pageCount(), 1);
    window->pageList()->SubUpdateScanList();
    ASSERT_EQ(window->pageList()->chosenPage().row, 0);
    ASSERT_TRUE(suggestionRan());
    EXPECT_TRUE(window->state.DataNotSaved.isSet());
    EXPECT_EQ(window->entryForm()->FieldCompany->text(), QStringLiteral("Acme"));
    KtMsgDialog::queueAnswers({QStringLiteral("cancel")});
    EXPECT_FALSE(window->entryForm()->SubMayQuitEntry());
    EXPECT_EQ(KtMsgDialog::shownDialogs().size(), 1);
}

// The selected row's name is drawn white on the selection bar, which it
// reads on at 4.5 : 1: every pixel of it lies on the bar, none beside it on
// the panel (where a white letter could not be seen), whatever letters the
// name begins with.
TEST_F(MainPagesTest, TheSelectedNameLiesWhollyOnTheSelectionBar)
{
    window->state.ScanPath.clear();
    window->pageList()->SubAppendScanRow(QStringLiteral("libtasn1.pdf"), in(QStringLiteral("libtasn1.pdf")), scanSource(),
                             QString(), QStringLiteral("application/pdf"), false);
    window->pageList()->choosePage(0);
    const QRect row = list()->visualRect(list()->model()->index(0, 0));
    ASSERT_FALSE(row.isEmpty());
    const auto rowShot = [&]() {
        list()->viewport()->repaint();
        return list()->viewport()->grab(row).toImage();
    };
    const QImage named = rowShot();
    list()->setCell(0, Name, QString());
    const QImage bare = rowShot();
    ASSERT_EQ(named.size(), bare.size());
    const QString folder = QStringLiteral(VELLUMRY_BINARY_DIR "/page-list");
    QDir().mkpath(folder);
    named.scaled(named.size() * 4).save(folder + QStringLiteral("/selected-name.png"));
    bare.scaled(bare.size() * 4).save(folder + QStringLiteral("/selected-bare.png"));

    // Left of x 18 lies the tick box, which the list draws for itself.
    const QColor bar = bare.pixelColor(bare.width() / 2, bare.height() / 2);
    EXPECT_GE(KtColor::contrast(Qt::white, bar), 4.5) << qPrintable(bar.name());
    int ink = 0;
    for (int y = 0; y < named.height(); ++y) {
        for (int x = 18; x < named.width(); ++x) {
            if (named.pixel(x, y) == bare.pixel(x, y))
                continue;
            ++ink;
            const QColor under = bare.pixelColor(x, y);
            EXPECT_EQ(under, bar) << "a letter beside the bar at " << x << "," << y;
            if (under != bar)
                return;
        }
    }
    EXPECT_GT(ink, 20); // the name was drawn
}

TEST_F(MainPagesTest, MenuCommandsActOnTheSelectedRow)
{
    writeFile(in(QStringLiteral("scan 1.pdf")), "%PDF-1.4");
    window->pageList()->SubAddScanToList();
    const QString drop = home.file(QStringLiteral("drop/added.pdf"));
    writeFile(drop, "%PDF-1.4");
    window->pageList()->SubAppendScanRow(QStringLiteral("added.pdf"), drop, dragSource(), QString(),
                             QStringLiteral("application/pdf"), false);
    window->state.DicScanPath.insert(drop, QStringLiteral("rechnung betrag rechnung ") + QString(20000, QLatin1Char('x')));
    QStringList titles, texts;
    KtMsgInfo::shown = [&](const QString &title, const QString &text) {
        titles.append(title);
        texts.append(text);
    };

    window->pageList()->choosePage(1);
    choose(QStringLiteral("ShowOCR"));
    ASSERT_EQ(texts.size(), 1);
    EXPECT_EQ(titles.at(0), Languages::Cons_ShowOCRdata());
    EXPECT_EQ(texts.at(0).size(), 16384);

    choose(QStringLiteral("SelectAll"));
    EXPECT_EQ(ticks(), QList<bool>({true, true}));
    EXPECT_EQ(window->pageList()->TotalSelectedScan, 2);
    choose(QStringLiteral("SelectNone"));
    EXPECT_EQ(window->pageList()->TotalSelectedScan, 0);

    // "Analyze" drops the page's memo and the no-file one, and arms the
    // suggestion again.
    window->entryForm()->DicFieldAdd.insert(QStringLiteral("NoFile"), nullptr);
    window->entryForm()->DicFieldAdd.insert(drop, nullptr);
    window->entryForm()->LastSelectedScan = drop;
    window->textIndex()->TimerAutoComplete->setRunMode(ModeTimer::Off);
    choose(QStringLiteral("Analyze"));
    EXPECT_TRUE(window->entryForm()->DicFieldAdd.isEmpty());
    EXPECT_TRUE(window->entryForm()->LastSelectedScan.isEmpty());
    EXPECT_EQ(window->textIndex()->TimerAutoComplete->RunMode(), ModeTimer::Single);

    // "Remove" forgets an added file and leaves it on disk.
    choose(QStringLiteral("Remove"));
    EXPECT_EQ(window->pageList()->pageCount(), 1);
    EXPECT_FALSE(window->state.DicScanPath.contains(drop));
    EXPECT_TRUE(QFileInfo::exists(drop));

    // "Delete" moves an import file to the Trash, whatever the setting.
    window->state.DelFilesInScanFolder = false;
    window->pageList()->choosePage(0);
    choose(QStringLiteral("Delete"));
    EXPECT_EQ(window->pageList()->pageCount(), 0);
    EXPECT_FALSE(QFileInfo::exists(in(QStringLiteral("scan 1.pdf"))));
    EXPECT_TRUE(QFileInfo::exists(home.file(QStringLiteral(".local/share/Trash/files/scan 1.pdf"))));

    // No row selected: no menu.
    QMenu empty;
    EXPECT_FALSE(window->pageList()->ListScan_ConstructContextualMenu(list(), &empty, 0, 0));
}

// The import picture's count is what its badge shows: it follows every
// change of the ticks or the rows at once, whatever makes it, without
// waiting for the import folder's refresh (off here).
TEST_F(MainPagesTest, TheImportCountFollowsEveryChangeOfTheTicksAndRows)
{
    for (const char *name : {"a.pdf", "b.pdf", "c.pdf", "d.pdf"})
        writeFile(in(QString::fromLatin1(name)), "%PDF-1.4");
    window->pageList()->SubAddScanToList();
    ASSERT_EQ(window->pageList()->pageCount(), 4);
    PageListPart *pages = window->pageList();
    const auto tick = [&](int row, bool on) { window->pageList()->setTicked(row, on); };
    struct Case {
        const char *what;
        std::function<void()> change;
        int count;
    };
    const std::vector<Case> cases = {
        {"a row chosen: ticked alone", [&] { window->pageList()->choosePage(0); }, 1},
        {"ticked by the window (a drop, the entry form)", [&] { tick(1, true); tick(2, true); }, 3},
        {"unticked by the window", [&] { tick(2, false); }, 2},
        // The fault seen: "2" stayed on the badge with one row ticked.
        {"the ticked selected row to the Trash by its menu", [&] { window->pageList()->choosePage(0); choose(QStringLiteral("Delete")); }, 1},
        {"renamed in place", [&] { list()->setCell(0, Name, QStringLiteral("renamed.pdf")); }, 1},
        {"sorted", [&] { window->state.InverseSortDirectionScan = true; pages->sortPages(); }, 1},
        {"Space on the ticked row", [&] {
             window->pageList()->choosePage(int(ticks().indexOf(true)));
             pages->ListScan_KeyDown(list(), QStringLiteral(" "));
         }, 0},
        {"a ticked row appended", [&] {
             pages->SubAppendScanRow(QStringLiteral("e.pdf"), in(QStringLiteral("e.pdf")), scanSource(), QString(),
                                     QStringLiteral("application/pdf"), true);
         }, 1},
        {"a ticked row taken out by the window", [&] { list()->RemoveRow(int(ticks().indexOf(true))); }, 0},
        {"all ticked by the menu", [&] { window->pageList()->choosePage(0); choose(QStringLiteral("SelectAll")); }, 3},
        {"all rows gone", [&] { list()->DeleteAllRows(); }, 0},
    };
    for (const Case &c : cases) {
        c.change();
        EXPECT_EQ(pages->TotalSelectedScan, c.count) << c.what;
        EXPECT_EQ(pages->TotalSelectedScan, ticks().count(true)) << c.what;
    }
}

// In the dark appearance an unticked row's tick box stands out from the
// panel: its outline at 3 : 1 at least (the style drew it from the palette,
// a shade of the panel's own colour).
TEST_F(MainPagesTest, UntickedBoxesStandOutOnTheDarkPanel)
{
    // The window made in the dark appearance, as the program starts in it.
    const ControlsTest::ScopedPalette dark(ControlsTest::darkPaletteWithFrames());
    ASSERT_TRUE(KtColor::KtdarkMode());
    window.reset();
    window = MainWindow::make();
    window->show();
    window->MainPage->setCurrentIndex(2);
    window->pageList()->watchImportFolder(false);
    list()->DeleteAllRows();
    for (const char *name : {"a.pdf", "b.pdf"})
        window->pageList()->SubAppendScanRow(QString::fromLatin1(name), in(QString::fromLatin1(name)), scanSource(),
                                             QString(), QStringLiteral("application/pdf"), false);
    list()->resize(314, 3 * 18);
    const QImage shot = list()->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QColor panel = KtColor::KtpanelBackColor();
    for (int row = 0; row < 2; ++row) {
        const QRect cell = list()->visualRect(list()->rows()->index(row, Name));
        ASSERT_TRUE(cell.isValid());
        // The box lies left of the row's bar (20 pixels in).
        double most = 1;
        for (int y = cell.top(); y <= cell.bottom(); ++y)
            for (int x = cell.left(); x < cell.left() + 20; ++x)
                most = std::max(most, KtColor::contrast(QColor(shot.pixel(x, y)), panel));
        EXPECT_GE(most, 3.0) << "row " << row;
    }
}

TEST_F(MainPagesTest, FiledRowsTakeOnlyImportFilesAway)
{
    writeFile(in(QStringLiteral("filed.pdf")), "x");
    writeFile(in(QStringLiteral("kept.pdf")), "x");
    const QString drop = home.file(QStringLiteral("drop/dropped.pdf"));
    writeFile(drop, "x");
    window->pageList()->SubAddScanToList();
    window->pageList()->SubAppendScanRow(QStringLiteral("dropped.pdf"), drop, dragSource(), QString(),
                             QStringLiteral("application/pdf"), true);
    window->entryForm()->DicFieldAdd.insert(in(QStringLiteral("filed.pdf")), nullptr);

    window->pageList()->SubDelScan(2, false);
    EXPECT_TRUE(QFileInfo::exists(drop));
    window->pageList()->SubDelScan(0, false);
    EXPECT_FALSE(QFileInfo::exists(in(QStringLiteral("filed.pdf"))));
    EXPECT_FALSE(window->state.DicScanPath.contains(in(QStringLiteral("filed.pdf"))));
    EXPECT_TRUE(window->entryForm()->DicFieldAdd.isEmpty());
    window->state.DelFilesInScanFolder = false;
    window->pageList()->SubDelScan(0, false);
    EXPECT_TRUE(QFileInfo::exists(in(QStringLiteral("kept.pdf"))));
    EXPECT_EQ(window->pageList()->pageCount(), 0);
    window->pageList()->SubDelScan(5, true); // no such row: nothing
    EXPECT_TRUE(KtMsgDialog::shownDialogs().isEmpty());
}

TEST_F(MainPagesTest, StartUpQueueMergesAndWarnsAboutAFolderItCannotRead)
{
    writeFile(in(QStringLiteral("B.PDF")), "%PDF-1.4");
    writeFile(in(QStringLiteral("a.jpg")), "x");
    window->state.DicScanPath.insert(QStringLiteral("/handed/over.pdf"), QStringLiteral("text"));
    window->pageList()->SubReadScanList();
    EXPECT_EQ(window->state.DicScanPath.value(QStringLiteral("/handed/over.pdf")), QStringLiteral("text"));
    EXPECT_TRUE(window->state.DicScanPath.contains(in(QStringLiteral("B.PDF"))));
    EXPECT_FALSE(window->state.DicScanPath.contains(in(QStringLiteral("a.jpg"))));
    EXPECT_TRUE(KtMsgDialog::shownDialogs().isEmpty());

    // The warning names the folder and why it cannot be read.
    Languages::setLanguage(QStringLiteral("FR"));
    window->state.ScanPath = home.file(QStringLiteral("no such folder"));
    window->pageList()->SubReadScanList();
    ASSERT_EQ(KtMsgDialog::shownDialogs().size(), 1);
    EXPECT_EQ(KtMsgDialog::shownDialogs().at(0).form, QStringLiteral("Warning"));
    EXPECT_EQ(KtMsgDialog::shownDialogs().at(0).message,
              QStringLiteral("Le dossier des documents num\u00e9ris\u00e9s ne peut pas \u00eatre lu"));
    EXPECT_EQ(KtMsgDialog::shownDialogs().at(0).explanation,
              QStringLiteral("Vellumry n'a pas pu lire le dossier des documents num\u00e9ris\u00e9s \u00ab\u00a0")
                  + window->state.ScanPath
                  + QStringLiteral("\u00a0\u00bb choisi dans les pr\u00e9f\u00e9rences. Ce dossier n'existe pas ou "
                                   "plus. S'il se trouve sur un disque externe ou un partage r\u00e9seau, connectez "
                                   "celui-ci ; sinon, choisissez un autre dossier dans les pr\u00e9f\u00e9rences."));

    window->state.ScanPath = in(QStringLiteral("B.PDF"));
    window->pageList()->SubReadScanList();
    ASSERT_EQ(KtMsgDialog::shownDialogs().size(), 2);
    EXPECT_EQ(KtMsgDialog::shownDialogs().at(1).explanation,
              PageList::unreadableFolderText(window->state.ScanPath, PageList::FolderProblem::NotAFolder));
    EXPECT_TRUE(KtMsgDialog::shownDialogs().at(1).explanation.endsWith(
        QStringLiteral("Ce chemin d\u00e9signe un fichier et non un dossier. Choisissez un dossier dans les "
                       "pr\u00e9f\u00e9rences.")));
    Languages::setLanguage(QString());
}

TEST_F(MainPagesTest, AFailedMoveToTheTrashIsToldWithItsReason)
{
    // A file where the Trash folder must be: nothing can be moved there.
    writeFile(home.file(QStringLiteral(".local/share/Trash")), "not a folder");
    writeFile(in(QStringLiteral("scan.pdf")), "x");
    window->pageList()->SubAddScanToList();
    ASSERT_EQ(window->pageList()->pageCount(), 1);
    window->pageList()->SubDelScan(0, true);
    ASSERT_EQ(KtMsgDialog::shownDialogs().size(), 1);
    EXPECT_EQ(KtMsgDialog::shownDialogs().at(0).message, Languages::Cons_RemoveError());
    EXPECT_FALSE(KtMsgDialog::shownDialogs().at(0).explanation.isEmpty());
    // The file stays where it was; its row goes all the same.
    EXPECT_TRUE(QFileInfo::exists(in(QStringLiteral("scan.pdf"))));
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("files/scan.pdf")));
    EXPECT_EQ(window->pageList()->pageCount(), 0);
}

TEST_F(MainPagesTest, CachesFolderIsEmptiedAtItsTopLevelOnly)
{
    const QDir caches(App::CachesPath);
    const QString outside = home.file(QStringLiteral("mine.pdf"));
    writeFile(outside, "mine");
    writeFile(caches.filePath(QStringLiteral("File_1-1.pdf")), "x");
    writeFile(caches.filePath(QStringLiteral("locked.pdf")), "x");
    QFile::setPermissions(caches.filePath(QStringLiteral("locked.pdf")), QFileDevice::ReadOwner);
    caches.mkdir(QStringLiteral("empty"));
    writeFile(caches.filePath(QStringLiteral("Print/page.pdf")), "x");
    ASSERT_TRUE(QFile::link(outside, caches.filePath(QStringLiteral("link.pdf"))));

    // A free target: inside the caches the old file goes; elsewhere a
    // numbered name is taken and nothing is deleted.
    EXPECT_EQ(window->output()->SubCheckFileName(caches.filePath(QStringLiteral("File_1-1.pdf"))),
              caches.filePath(QStringLiteral("File_1-1.pdf")));
    EXPECT_FALSE(QFileInfo::exists(caches.filePath(QStringLiteral("File_1-1.pdf"))));
    EXPECT_EQ(window->output()->SubCheckFileName(outside), home.file(QStringLiteral("mine_1.pdf")));
    EXPECT_EQ(readFile(outside), QByteArray("mine"));

    // Another folder named as the caches is never emptied.
    App::CachesPath = home.path();
    window->output()->SubDelCaches();
    EXPECT_TRUE(QFileInfo::exists(outside));

    App::CachesPath = AppFolders::cachesPath();
    window->output()->SubDelCaches();
    EXPECT_FALSE(QFileInfo::exists(caches.filePath(QStringLiteral("locked.pdf"))));
    EXPECT_TRUE(QFileInfo::exists(home.file(QStringLiteral(".local/share/Trash/files/locked.pdf"))));
    EXPECT_FALSE(QFileInfo::exists(caches.filePath(QStringLiteral("empty"))));
    EXPECT_FALSE(QFileInfo(caches.filePath(QStringLiteral("link.pdf"))).isSymLink());
    EXPECT_EQ(readFile(outside), QByteArray("mine"));
    EXPECT_TRUE(QFileInfo::exists(caches.filePath(QStringLiteral("Print/page.pdf"))));
}

TEST_F(MainPagesTest, ThumbnailsOfEveryKindOfFile)
{
    const std::pair<QSize, QSize> sizes[] = {{{1000, 1000}, {380, 380}}, {{2480, 3508}, {367, 520}},
                                             {{3508, 2480}, {380, 268}}, {{200, 100}, {200, 100}},
                                             {{1000, 3000}, {173, 520}}, {{2000, 1}, {380, 1}}};
    for (const auto &[size, expected] : sizes) {
        const QString path = home.file(QStringLiteral("size.png"));
        writePicture(path, size, "PNG");
        const QByteArray thumb = window->entryForm()->SubOpenScanPreview(path, true);
        EXPECT_TRUE(thumb.startsWith("\xFF\xD8")) << size.width() << "x" << size.height();
        EXPECT_EQ(QImage::fromData(thumb).size(), expected) << size.width() << "x" << size.height();
    }

    // Every page type Qt reads, a PDF's first page; their first bytes give
    // their extensions.
    struct Kind
    {
        const char *name;
        const char *format; // null: written below
        const char *extension;
    };
    const Kind kinds[] = {{"p.jpg", "JPEG", ".jpg"}, {"p.png", "PNG", ".png"}, {"p.tif", "TIFF", ".tif"},
                          {"p.bmp", "BMP", ".bmp"},  {"p.gif", nullptr, ".gif"}, {"p.pdf", nullptr, ".pdf"}};
    for (const Kind &k : kinds) {
        const QString path = home.file(QString::fromLatin1(k.name));
        if (k.format)
            writePicture(path, {600, 800}, k.format);
        else if (QByteArray(k.name).endsWith("gif"))
            writeFile(path, tinyGif());
        else
            writePdf(path);
        const QByteArray thumb = window->entryForm()->SubOpenScanPreview(path, true);
        EXPECT_TRUE(thumb.startsWith("\xFF\xD8")) << k.name;
        EXPECT_FALSE(QImage::fromData(thumb).isNull()) << k.name;
        EXPECT_EQ(ScanType::SubFindExtension(readFile(path).left(25)), QString::fromLatin1(k.extension)) << k.name;
    }
    EXPECT_TRUE(KtMsgDialog::shownDialogs().isEmpty());

    // Text under a picture's name, an empty, a damaged and a missing file,
    // a PICT (no reader for it): the PNG placeholder, with the warning only
    // when asked.
    writeFile(home.file(QStringLiteral("text.jpg")), "just text");
    writeFile(home.file(QStringLiteral("empty.pdf")));
    writeFile(home.file(QStringLiteral("broken.pdf")), "%PDF-1.4\n1 0 obj garbage");
    writeFile(home.file(QStringLiteral("old.pct")), QByteArray(512, '\0') + QByteArray("\x00\x11\x02\xFF"));
    for (const char *name : {"text.jpg", "empty.pdf", "broken.pdf", "missing.png", "old.pct"}) {
        const QByteArray thumb = window->entryForm()->SubOpenScanPreview(home.file(QString::fromLatin1(name)), false);
        EXPECT_EQ(thumb, ScanFiles::placeholder()) << name;
    }
    EXPECT_TRUE(KtMsgDialog::shownDialogs().isEmpty());
    EXPECT_TRUE(ScanFiles::placeholder().startsWith("\x89PNG"));
    EXPECT_EQ(QImage::fromData(ScanFiles::placeholder()).size(), QSize(380, 520));
    window->entryForm()->SubOpenScanPreview(home.file(QStringLiteral("text.jpg")), true);
    EXPECT_EQ(KtMsgDialog::shownDialogs().size(), 1);

    // Whole files: a missing or empty one is simply empty.
    KtMsgDialog::clearShownDialogs();
    EXPECT_TRUE(window->entryForm()->SubOpenScan(home.file(QStringLiteral("missing.png"))).isEmpty());
    EXPECT_TRUE(window->entryForm()->SubOpenScan(home.file(QStringLiteral("empty.pdf"))).isEmpty());
    EXPECT_EQ(window->entryForm()->SubOpenScan(home.file(QStringLiteral("text.jpg"))), QByteArray("just text"));
    EXPECT_TRUE(KtMsgDialog::shownDialogs().isEmpty());
}

// A picture from outside is decoded by the PDF worker, as a PDF is: its
// thumbnail comes a moment later, never made on the window's thread.
TEST_F(MainPagesTest, APicturesThumbnailComesFromTheWorker)
{
    writePicture(in(QStringLiteral("photo.jpg")), {60, 40}, "JPEG");
    window->pageList()->SubUpdateScanList();
    ASSERT_EQ(window->pageList()->pageCount(), 1);
    EXPECT_TRUE(window->pageList()->SubScanThumbnail(0).isEmpty());
    EXPECT_TRUE(cell(0, Thumbnail).isEmpty());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !cell(0, Thumbnail).isEmpty(); }, 30000));
    EXPECT_EQ(QImage::fromData(cell(0, Thumbnail).toLatin1()).size(), QSize(60, 40));
    EXPECT_EQ(window->pageList()->SubScanThumbnail(0), cell(0, Thumbnail).toLatin1());
}

TEST_F(MainPagesTest, FilingWithoutAFileUnticksEveryPage)
{
    writePicture(in(QStringLiteral("a.png")), {50, 50}, "PNG");
    window->pageList()->SubAppendScanRow(QStringLiteral("stored.pdf"), home.file(QStringLiteral("c.pdf")), cacheSource(),
                             QString(), QStringLiteral("application/pdf"), true);
    window->pageList()->SubUpdateScanList();
    ASSERT_EQ(window->pageList()->pageCount(), 2);
    EXPECT_EQ(window->pageList()->TotalSelectedScan, 1); // the stored page, chosen as the ticked one

    window->pageList()->KtCheckNoFile->setValue(true);
    EXPECT_EQ(window->pageList()->chosenPage().row, -1);
    EXPECT_EQ(ticks(), QList<bool>({false, false}));
    EXPECT_EQ(window->pageList()->TotalSelectedScan, 0);
    EXPECT_TRUE(window->pageList()->choiceByHand());
    EXPECT_TRUE(window->state.ChangeRecordScan);
    // The refresh leaves the user's choice alone.
    window->pageList()->SubUpdateScanList();
    EXPECT_EQ(window->pageList()->chosenPage().row, -1);

    // Off again: the refresh may choose a page, whose thumbnail is made (by
    // the PDF worker, which decodes pictures from outside).
    window->pageList()->KtCheckNoFile->setValue(false);
    ASSERT_GE(window->pageList()->chosenPage().row, 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !cell(window->pageList()->chosenPage().row, Thumbnail).isEmpty(); }, 30000));
    const QString thumbnail = cell(window->pageList()->chosenPage().row, Thumbnail);
    EXPECT_TRUE(QImage::fromData(thumbnail.toLatin1()).size() == QSize(50, 50));
    EXPECT_EQ(window->pageList()->TotalSelectedScan, 1);
    // A thumbnail is made once: the file is not read again.
    QFile::remove(in(QStringLiteral("a.png")));
    window->viewer()->SubSetPreview();
    EXPECT_EQ(cell(window->pageList()->chosenPage().row, Thumbnail), thumbnail);
}
