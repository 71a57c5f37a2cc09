// Filing on the real window over an archive of the database folder and an
// import folder of real files: starting and leaving a document, filing it,
// the duplicate question, editing a stored document and saving it.

#include "HostilePdfs.h"
#include "SmallFileSystem.h"
#include "TempHome.h"
#include "TestFiles.h"

#include "app/App.h"
#include "app/KtColor.h"
#include "app/KtDate.h"
#include "app/KtFormat.h"
#include "app/KtMsgDialog.h"
#include "controls/ControlCanvas.h"
#include "controls/KtButton.h"
#include "controls/KtCheckBox.h"
#include "controls/ListBox.h"
#include "controls/SourceListModel.h"
#include "controls/SourceRow.h"
#include "controls/WindowControls.h"
#include "databases/DatabasesPart.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/ListPagePart.h"
#include "textindex/TextIndexPart.h"
#include "filing/PageListPart.h"
#include "filing/EntryFormPart.h"
#include "output/OutputPart.h"
#include "platform/AppFolders.h"
#include "platform/PdfWorker.h"
#include "filing/FilingTexts.h"
#include "filing/ScanFiles.h"
#include "sourcelist/SourceListPart.h"
#include "store/ArchiveFiles.h"
#include "store/Maintenance.h"
#include "store/StoreText.h"
#include "tags/KtTags.h"
#include "tags/TagsPart.h"
#include "texts/Languages.h"
#include "texts/SharedTexts.h"
#include "viewer/ViewerPart.h"
#include "viewer/WebPictures.h"
#include "viewer/WebView.h"
#include "EventLoopProbe.h"
#include "TextPdfs.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPdfWriter>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <memory>
#include <optional>
#include <sqlite3.h>
#include <sys/resource.h>

#include <gtest/gtest.h>

namespace {

QByteArray pdfBytes(const QStringList &pages)
{
    return TextPdfs::pages(pages);
}

QByteArray pictureBytes(const char *format, QColor colour)
{
    QImage image(60, 40, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

QStringList answersGiven()
{
    QStringList forms;
    for (const KtMsgDialog::Shown &s : KtMsgDialog::shownDialogs())
        forms << s.form;
    return forms;
}

// Saves the edit on the entry form; whether it was saved, once its write
// and what follows it have ended.
bool saveEdit(EntryFormPart *form)
{
    const auto saved = std::make_shared<std::optional<bool>>();
    form->SubSaveToDB([saved](bool ok) { *saved = ok; });
    return QTest::qWaitFor([&] { return saved->has_value(); }, 60000) && **saved;
}

} // namespace

class MainFilingTest : public TempHomeTest
{
protected:
    void SetUp() override
    {
        Languages::setLanguage(QStringLiteral("FR"));
        KtFormat::setSystemLocale(QLocale(QStringLiteral("en_US")));
        KtFormat::setSettings(0);
        KtDate::setSystemLocale(QLocale(QStringLiteral("de_DE")));
        ASSERT_TRUE(AppFolders::ensure());
        // A test may move the archives' folder; each starts from the home's.
        App::DBPath.clear();
        App::CachesPath = home.file(QStringLiteral("Caches"));
        ASSERT_TRUE(QDir().mkpath(App::CachesPath));
        KtMsgDialog::queueAnswers({});
        main = MainWindow::make();
        main->resize(1200, 1000);
        {
            Database db;
            ASSERT_EQ(ArchiveFiles::createFile(db, AppFolders::dbPath(), QStringLiteral("Filing"), nullptr),
                      ArchiveFiles::CreateStatus::Created);
        }
        main->databases()->SubDBOpen(QStringLiteral("Filing.vellumrydb"));
        ASSERT_TRUE(main->db.isOpen());
        import = home.file(QStringLiteral("import"));
        ASSERT_TRUE(QDir().mkpath(import));
        main->state.ScanPath = import;
        main->state.DelFilesInScanFolder = true;
        main->state.SelectFirstFile = false;
    }
    void TearDown() override
    {
        main.reset();
        KtMsgDialog::resetScript();
        KtDate::setSystemLocale(QLocale::system());
        KtFormat::setSystemLocale(QLocale::system());
        KtFormat::setSettings(0);
        Languages::setLanguage(QString());
        App::CachesPath.clear();
    }

    QString put(const QString &name, const QByteArray &data)
    {
        const QString path = QDir(import).filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(data);
        return path;
    }
    // The row of that name (and source, when given).
    int row(const QString &name, const QString &source = QString()) const
    {
        for (const PageListPart::Page &page : main->pageList()->pages())
            if (page.name == name && (source.isEmpty() || page.source == source))
                return page.row;
        return -1;
    }
    void type(const QString &company, const QString &reference, const QDate &date, const QString &amount)
    {
        main->entryForm()->FieldCompany->setText(company);
        main->entryForm()->FieldReference->setText(reference);
        main->entryForm()->FieldDate->setText(KtDate::AutoDate(date, true));
        main->entryForm()->InvoiceDate = QDateTime(date, QTime(0, 0));
        main->entryForm()->FieldAmount->setText(amount);
        main->entryForm()->SubSaveCheckEnable();
    }
    qint64 count(const QString &sql, const QVariantList &values = {})
    {
        return main->db.scalar(sql, values).toLongLong();
    }
    // A stored document of two pages, in the trash, with a currency and a
    // contract kind the form does not offer.
    qint64 storedDocument()
    {
        Database &db = main->db;
        EXPECT_TRUE(db.execute(QStringLiteral("INSERT INTO Item (Typ, Name, Info, ItemDate, Amount, Currency, ContractTyp, "
                                              "ToDel, Warranty, WarrantyTime, Tags) "
                                              "VALUES ('DO','Stored Co','S-1','2022-06-30',-12,'XYZ',7,1,0,0,'a</tags>b')")));
        const qint64 id = db.lastInsertRowId();
        EXPECT_TRUE(db.execute(QStringLiteral("INSERT INTO Scan (ItemID, Page, Image, Typ, FileName) VALUES "
                                              "(?,1,?,'application/pdf','Invoice.pdf'), (?,2,?,'image/png','')"),
                               {id, pdfBytes({QStringLiteral("first stored page")}), id,
                                pictureBytes("PNG", Qt::red)}));
        return id;
    }

    std::unique_ptr<MainWindow> main;
    QString import;
};

TEST_F(MainFilingTest, StartingPicksTheOnlyPageOrTheFirstWhenAsked)
{
    main->entryForm()->SubAdd(true);
    EXPECT_EQ(main->MainPage->currentIndex(), 2);
    EXPECT_EQ(main->pageList()->pageCount(), 0);

    put(QStringLiteral("b.png"), pictureBytes("PNG", Qt::blue));
    main->pageList()->setChoiceByHand(true);   // left over from the last document
    main->entryForm()->SubAdd(true);
    EXPECT_FALSE(main->pageList()->choiceByHand());
    EXPECT_EQ(main->pageList()->chosenPage().row, 0);
    EXPECT_TRUE(main->pageList()->pages().at(0).ticked);
    EXPECT_FALSE(main->state.DataNotSaved.isSet());

    put(QStringLiteral("a.jpg"), pictureBytes("JPEG", Qt::green));
    main->entryForm()->SubAdd(false);   // handed-over files: nothing picked
    EXPECT_EQ(main->pageList()->pageCount(), 2);
    EXPECT_EQ(main->pageList()->chosenPage().row, -1);
    main->entryForm()->SubAdd(true);    // two pages and no first-page wish: nothing picked
    EXPECT_FALSE(main->pageList()->pages().at(0).ticked || main->pageList()->pages().at(1).ticked);
    main->state.SelectFirstFile = true;
    main->entryForm()->SubAdd(true);
    EXPECT_TRUE(main->pageList()->pages().at(0).ticked);
}

TEST_F(MainFilingTest, LeavingAsksOnlyWithUnsavedChangesAndOnlyNoLeaves)
{
    main->entryForm()->SubAdd(true);
    main->entryForm()->FieldWarranty->setText(QStringLiteral("24"));
    for (const char *answer : {"yes", "cancel"}) {
        main->state.DataNotSaved.set(true);
        KtMsgDialog::queueAnswers({QString::fromLatin1(answer)});
        main->entryForm()->SubAddCancel();
        EXPECT_EQ(main->MainPage->currentIndex(), 2) << answer;
        EXPECT_TRUE(main->state.DataNotSaved.isSet());
    }
    KtMsgDialog::queueAnswers({QStringLiteral("no")});
    main->entryForm()->SubAddCancel();
    EXPECT_EQ(main->MainPage->currentIndex(), 0);
    EXPECT_FALSE(main->state.DataNotSaved.isSet());

    // Nothing unsaved: no question. A reset keeps the warranty months.
    KtMsgDialog::clearShownDialogs();
    main->entryForm()->SubAdd(true);
    main->entryForm()->SubAddCancel();
    EXPECT_TRUE(answersGiven().isEmpty());
    EXPECT_EQ(main->entryForm()->FieldWarranty->Text(), QStringLiteral("24"));
}

TEST_F(MainFilingTest, FilingStoresTheTickedPagesAndTakesThemOutOfTheFolder)
{
    QStringList texts;
    for (int p = 1; p <= 20; ++p)
        texts << QStringLiteral("Rechnung Nummer %1 Betrag Fenstermontage").arg(p);
    const QByteArray pdf = pdfBytes(texts);
    const QString a = put(QStringLiteral("a.pdf"), pdf);
    const QString b = put(QStringLiteral("b.jpg"), pictureBytes("JPEG", Qt::green));
    const QString c = put(QStringLiteral("c.png"), pictureBytes("PNG", Qt::blue));
    main->entryForm()->SubAdd(true);
    ASSERT_EQ(main->pageList()->pageCount(), 3);
    main->pageList()->setTicked(row(QStringLiteral("a.pdf")), true);
    main->pageList()->setTicked(row(QStringLiteral("c.png")), true);
    main->control<ListBox>(QStringLiteral("ListScan"))->setCell(row(QStringLiteral("c.png")), 5, QStringLiteral(" kept blanks "));
    type(QStringLiteral("L'Atelier <b>&</b> 100%_"), QStringLiteral("R\r\n1"), QDate(2023, 3, 15), QStringLiteral("1234.5"));
    main->tags()->KtTags1->AddTag(QStringLiteral("Tag|one"));

    ASSERT_TRUE(main->entryForm()->SubCheckBeforeAdd());
    ASSERT_TRUE(main->entryForm()->SubAddToDB());
    EXPECT_TRUE(answersGiven().isEmpty());
    const qint64 id = count(QStringLiteral("SELECT max(ID) FROM Item"));
    EXPECT_EQ(main->db.scalar(QStringLiteral("SELECT Name || '/' || Info || '/' || ItemDate FROM Item WHERE ID=?"), {id})
                  .toString(),
              QStringLiteral("L'Atelier <b>&</b> 100%_/R  1/2023-03-15"));
    EXPECT_EQ(main->db.scalar(QStringLiteral("SELECT group_concat(Page || ':' || FileName, ',') FROM Scan WHERE ItemID=?"),
                              {id})
                  .toString(),
              QStringLiteral("1:a.pdf,2: kept blanks "));
    EXPECT_EQ(main->db.scalar(QStringLiteral("SELECT Image FROM Scan WHERE ItemID=? AND Page=1"), {id}).toByteArray(), pdf);
    EXPECT_TRUE(main->db.scalar(QStringLiteral("SELECT OCR FROM DocIndex WHERE ItemID=? ORDER BY rowid"), {id})
                    .toString()
                    .contains(QStringLiteral("fenstermontage")));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM DocIndex WHERE ItemID=?"), {id}), 2);
    // The filed files left the import folder and the list; the other stays.
    EXPECT_FALSE(QFileInfo::exists(a));
    EXPECT_FALSE(QFileInfo::exists(c));
    EXPECT_TRUE(QFileInfo::exists(b));
    ASSERT_EQ(main->pageList()->pageCount(), 1);
    EXPECT_EQ(main->pageList()->pages().at(0).name, QStringLiteral("b.jpg"));
    EXPECT_FALSE(main->state.DataNotSaved.isSet());
}

// A page that leaves the list, filed or taken away by the list's menu,
// leaves the other rows' ticks as they were: a row becomes ticked only by
// the first-page rule of the emptied form, never because the list chose a
// neighbour in place of the row that went.
TEST_F(MainFilingTest, ARowLeavingThePageListLeavesTheOtherTicksAsTheyWere)
{
    enum class Way { Filed, MovedToTrash, Removed };
    struct Case
    {
        const char *name;
        Way way;
        bool selectFirstFile;
        bool firstTickedToo;    // the user ticked the first row besides the chosen one
        QList<bool> ticksAfter; // of the rows left, in order
        int selectedAfter;
    };
    const QList<Case> cases = {
        {"filed, first file wanted", Way::Filed, true, false, {true, false}, 0},
        {"filed, first file not wanted", Way::Filed, false, false, {false, false}, -1},
        {"filed with the first, one page left", Way::Filed, false, true, {true}, 0},
        {"trash, first file wanted", Way::MovedToTrash, true, false, {false, false}, -1},
        {"trash, first file not wanted", Way::MovedToTrash, false, false, {false, false}, -1},
        {"trash, the first ticked too", Way::MovedToTrash, true, true, {true, false}, -1},
        {"removed, first file wanted", Way::Removed, true, false, {false, false}, -1},
        {"removed, first file not wanted", Way::Removed, false, false, {false, false}, -1},
        {"removed, the first ticked too", Way::Removed, false, true, {true, false}, -1},
    };
    const auto ticks = [this]() {
        QList<bool> out;
        for (const PageListPart::Page &page : main->pageList()->pages())
            out << page.ticked;
        return out;
    };
    const auto names = [this]() {
        QStringList out;
        for (const PageListPart::Page &page : main->pageList()->pages())
            out << page.name;
        return out;
    };
    const auto choose = [this](const QString &tag) {
        QMenu menu;
        ASSERT_TRUE(main->pageList()->ListScan_ConstructContextualMenu(main->control<ListBox>(QStringLiteral("ListScan")), &menu, 0, 0));
        for (QAction *action : menu.actions())
            if (action->data().toString() == tag) {
                main->pageList()->ListScan_ContextualMenuAction(main->control<ListBox>(QStringLiteral("ListScan")), action);
                return;
            }
        FAIL() << "no menu item " << qPrintable(tag);
    };
    main->state.DefaultSortScan = 0; // by name
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QDir(import).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(import));
        main->state.SelectFirstFile = c.selectFirstFile;
        put(QStringLiteral("a-scan.png"), pictureBytes("PNG", Qt::blue));
        put(QStringLiteral("c-late.pdf"), pdfBytes({QStringLiteral("late notice")}));
        QString chosen = QDir(import).filePath(QStringLiteral("b-photo.jpg"));
        if (c.way == Way::Removed)
            chosen = home.file(QStringLiteral("drop/b-photo.jpg"));
        ASSERT_TRUE(QDir().mkpath(QFileInfo(chosen).path()));
        {
            QFile f(chosen);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(pictureBytes("JPEG", Qt::green));
        }
        main->entryForm()->SubAdd(true);
        if (c.way == Way::Removed)
            main->pageList()->SubAddScanFile({chosen});
        ASSERT_EQ(names(), QStringList({"a-scan.png", "b-photo.jpg", "c-late.pdf"}));
        // The user chooses the photo: it alone is ticked.
        main->pageList()->choosePage(1);
        ASSERT_EQ(ticks(), QList<bool>({false, true, false}));
        if (c.firstTickedToo)
            main->control<ListBox>(QStringLiteral("ListScan"))->rows()->item(0)->setCheckState(Qt::Checked); // a click on its box

        switch (c.way) {
        case Way::Filed:
            ++n;
            type(QStringLiteral("Company %1").arg(n), QStringLiteral("Ref"), QDate(2024, 1, n), QStringLiteral("5"));
            ASSERT_TRUE(main->entryForm()->ButtonSave->isEnabled());
            main->entryForm()->ButtonSave_Action(main->entryForm()->ButtonSave);
            // Save goes on once the worker has made the photo's thumbnail.
            ASSERT_TRUE(QTest::qWaitFor([this]() { return !main->entryForm()->SubSaveWaits(); }, 30000));
            EXPECT_FALSE(QFileInfo::exists(chosen));
            break;
        case Way::MovedToTrash:
            choose(QStringLiteral("Delete"));
            EXPECT_FALSE(QFileInfo::exists(chosen));
            break;
        case Way::Removed:
            choose(QStringLiteral("Remove"));
            EXPECT_TRUE(QFileInfo::exists(chosen));
            break;
        }
        EXPECT_FALSE(names().contains(QStringLiteral("b-photo.jpg")));
        EXPECT_EQ(ticks(), c.ticksAfter);
        EXPECT_EQ(main->pageList()->chosenPage().row, c.selectedAfter);
        main->pageList()->SubCountSelectedScan();
        EXPECT_EQ(main->pageList()->TotalSelectedScan, int(c.ticksAfter.count(true)));
    }
}

TEST_F(MainFilingTest, AFileThatCannotBeReadStopsFilingAndKeepsEverything)
{
    const QString a = put(QStringLiteral("a.pdf"), pdfBytes({QStringLiteral("x")}));
    const QString b = put(QStringLiteral("b.png"), pictureBytes("PNG", Qt::blue));
    main->state.SelectFirstFile = true;
    main->entryForm()->SubAdd(true);
    main->pageList()->setTicked(1, true);
    type(QStringLiteral("Co"), QStringLiteral("Ref"), QDate(2024, 1, 2), QString());
    QFile::remove(b);   // gone between listing and Save

    EXPECT_FALSE(main->entryForm()->SubAddToDB());
    ASSERT_EQ(answersGiven(), QStringList{QStringLiteral("Error")});
    EXPECT_TRUE(KtMsgDialog::shownDialogs().last().explanation.contains(QStringLiteral("b.png")));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Item")), 0);
    EXPECT_TRUE(QFileInfo::exists(a));
    EXPECT_EQ(main->pageList()->pageCount(), 2);
    EXPECT_EQ(main->entryForm()->FieldCompany->text(), QStringLiteral("Co"));

    // A failing page insert: the database's message, nothing filed, files kept.
    put(QStringLiteral("b.png"), pictureBytes("PNG", Qt::blue));
    ASSERT_TRUE(main->db.exec(QStringLiteral("CREATE TRIGGER full BEFORE INSERT ON Scan BEGIN "
                                             "SELECT RAISE(ABORT, 'database or disk is full'); END")));
    KtMsgDialog::clearShownDialogs();
    EXPECT_FALSE(main->entryForm()->SubAddToDB());
    ASSERT_EQ(answersGiven(), QStringList{QStringLiteral("Error")});
    EXPECT_TRUE(KtMsgDialog::shownDialogs().last().explanation.contains(QStringLiteral("disk is full")));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Item")), 0);
    EXPECT_TRUE(QFileInfo::exists(a));
    EXPECT_EQ(main->pageList()->pageCount(), 2);
}

// The archive and the caches on a disk that runs full: the picture's view
// stays blank without a word, and filing tells once that the document was
// not filed, why and where, and that nothing was lost. Once there is room
// again the same document files.
TEST_F(MainFilingTest, FilingOntoAFullDiskIsToldOnceWithItsCause)
{
    const QString data = home.file(QStringLiteral("data"));
    SmallFileSystem disk(data, "1m");
    if (!disk.mounted())
        GTEST_SKIP() << "no file system of the test's own can be mounted here";
    ASSERT_TRUE(QDir().mkpath(data + QStringLiteral("/DB")));
    ASSERT_TRUE(QDir().mkpath(data + QStringLiteral("/Caches")));
    main->databases()->setStoreFolder(data + QStringLiteral("/DB"));
    App::CachesPath = data + QStringLiteral("/Caches");
    {
        Database db;
        ASSERT_EQ(ArchiveFiles::createFile(db, main->databases()->storeFolder(), QStringLiteral("Full"), nullptr),
                  ArchiveFiles::CreateStatus::Created);
    }
    main->databases()->SubDBOpen(QStringLiteral("Full.vellumrydb"));
    ASSERT_TRUE(main->db.isOpen());
    const QString archive = data + QStringLiteral("/DB/Full.vellumrydb");
    const QString b = put(QStringLiteral("b.png"), pictureBytes("PNG", Qt::blue));
    main->entryForm()->SubAdd(true);
    ASSERT_EQ(main->pageList()->pageCount(), 1);
    main->pageList()->setTicked(0, true);
    type(QStringLiteral("Co"), QStringLiteral("Ref"), QDate(2024, 1, 2), QString());
    ASSERT_TRUE(SmallFileSystem::fill(data + QStringLiteral("/filler")));
    KtMsgDialog::clearShownDialogs();

    main->pageList()->choosePage(0);
    main->viewer()->SubReadScanView();
    EXPECT_TRUE(answersGiven().isEmpty());
    EXPECT_FALSE(main->entryForm()->SubAddToDB());
    ASSERT_EQ(answersGiven(), QStringList{QStringLiteral("Error")});
    const KtMsgDialog::Shown told = KtMsgDialog::shownDialogs().last();
    EXPECT_EQ(told.message, StoreText::notFiledText());
    // The cause, where, what to do, and that nothing was lost.
    EXPECT_EQ(told.explanation, StoreText::causeText(StoreText::Cause::DiskFull) + QLatin1Char('\n') + archive
                                    + QLatin1Char('\n') + StoreText::nextStep(StoreText::Cause::DiskFull)
                                    + QLatin1Char('\n') + StoreText::writeFailureExplanation(QString(), 0, QString()));
    EXPECT_TRUE(told.explanation.contains(QStringLiteral("Libérez de la place sur ce disque, puis recommencez.")));
    EXPECT_FALSE(told.explanation.contains(QStringLiteral("IOException")));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Item")), 0);
    EXPECT_TRUE(QFileInfo::exists(b));
    EXPECT_EQ(main->pageList()->pageCount(), 1);
    EXPECT_EQ(main->entryForm()->FieldCompany->text(), QStringLiteral("Co"));

    ASSERT_TRUE(QFile::remove(data + QStringLiteral("/filler")));
    KtMsgDialog::clearShownDialogs();
    EXPECT_TRUE(main->entryForm()->SubAddToDB());
    EXPECT_TRUE(answersGiven().isEmpty());
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Item")), 1);
    main.reset();
}

// Filing over the file-size limit the program runs under (prlimit --fsize,
// ulimit -f; SIGXFSZ ignored as the program does): told with the system's
// words for it, the archive put back at once (its old bytes, no journal
// beside it), the form and the files to be filed kept.
TEST_F(MainFilingTest, FilingOverAFileSizeLimitIsToldByItsCauseAndUndoneAtOnce)
{
    const QString archive = QDir(AppFolders::dbPath()).filePath(QStringLiteral("Filing.vellumrydb"));
    // A picture of noise: its file and thumbnail need the archive to grow.
    QImage noise(600, 600, QImage::Format_RGB32);
    for (int y = 0; y < noise.height(); ++y)
        for (int x = 0; x < noise.width(); ++x)
            noise.setPixel(x, y, uint((x * 7919u + y * 104729u) * 2654435761u));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    noise.save(&buffer, "PNG");
    const QString b = put(QStringLiteral("b.png"), bytes);
    main->entryForm()->SubAdd(true);
    ASSERT_EQ(main->pageList()->pageCount(), 1);
    main->pageList()->setTicked(0, true);
    type(QStringLiteral("Co"), QStringLiteral("Ref"), QDate(2024, 1, 2), QString());
    main->pageList()->choosePage(0);
    main->viewer()->SubReadScanView();
    KtMsgDialog::clearShownDialogs();
    const QByteArray before = readFile(archive);

    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = saved;
    limited.rlim_cur = rlim_t(before.size());
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    const bool filed = main->entryForm()->SubAddToDB();
    const QByteArray after = readFile(archive);
    const bool journal = QFile::exists(archive + QStringLiteral("-journal"));
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(filed);
    ASSERT_EQ(answersGiven(), QStringList{QStringLiteral("Error")});
    const KtMsgDialog::Shown told = KtMsgDialog::shownDialogs().last();
    EXPECT_EQ(told.message, StoreText::notFiledText());
    EXPECT_EQ(told.explanation, QString::fromLocal8Bit(std::strerror(EFBIG)) + QLatin1Char('\n') + archive
                                    + QLatin1Char('\n') + StoreText::nextStep(StoreText::Cause::SizeLimit)
                                    + QLatin1Char('\n') + StoreText::writeFailureExplanation(QString(), 0, QString()));
    EXPECT_TRUE(told.explanation.contains(QStringLiteral("un autre dossier pour les bases de données")));
    EXPECT_TRUE(after == before);
    EXPECT_FALSE(journal);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Item")), 0);
    EXPECT_TRUE(QFileInfo::exists(b));
    EXPECT_EQ(main->pageList()->pageCount(), 1);
    EXPECT_EQ(main->entryForm()->FieldCompany->text(), QStringLiteral("Co"));
}

// An archive on a disk or in a folder that may not be written to: the
// opening says that changes cannot be saved and why, and filing is refused
// with the same text before anything is read or written.
TEST_F(MainFilingTest, AReadOnlyArchiveIsToldAtOpeningAndRefusesToFile)
{
    const QString data = home.file(QStringLiteral("readonly"));
    SmallFileSystem disk(data, "1m");
    if (!disk.mounted())
        GTEST_SKIP() << "no file system of the test's own can be mounted here";
    main->databases()->setStoreFolder(data);
    {
        Database db;
        ASSERT_EQ(ArchiveFiles::createFile(db, data, QStringLiteral("Kept"), nullptr),
                  ArchiveFiles::CreateStatus::Created);
    }
    const QString archive = data + QStringLiteral("/Kept.vellumrydb");
    const QByteArray before = [&]() {
        QFile f(archive);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    ASSERT_TRUE(disk.makeReadOnly());
    KtMsgDialog::clearShownDialogs();

    main->databases()->SubDBOpen(QStringLiteral("Kept.vellumrydb"));
    ASSERT_TRUE(main->db.isOpen());
    QStringList toldAtOpening;
    for (const KtMsgDialog::Shown &shown : KtMsgDialog::shownDialogs())
        toldAtOpening << shown.form + QStringLiteral(": ") + shown.message + QStringLiteral(" / ") + shown.explanation;
    ASSERT_EQ(answersGiven().size(), 1) << toldAtOpening.join(QLatin1Char('\n')).toStdString();
    const KtMsgDialog::Shown atOpening = KtMsgDialog::shownDialogs().last();
    const QString why = QString::fromLocal8Bit(std::strerror(EROFS));
    EXPECT_EQ(atOpening.message, StoreText::readOnlyText());
    EXPECT_EQ(atOpening.explanation, StoreText::readOnlyExplanation(archive, why));
    EXPECT_TRUE(atOpening.explanation.startsWith(archive + QLatin1Char('\n') + why + QLatin1Char('\n')));

    const QString b = put(QStringLiteral("b.png"), pictureBytes("PNG", Qt::blue));
    main->entryForm()->SubAdd(true);
    main->pageList()->setTicked(0, true);
    type(QStringLiteral("Co"), QStringLiteral("Ref"), QDate(2024, 1, 2), QString());
    KtMsgDialog::clearShownDialogs();
    EXPECT_FALSE(main->entryForm()->SubAddToDB());
    ASSERT_EQ(answersGiven(), QStringList{QStringLiteral("Error")});
    EXPECT_EQ(KtMsgDialog::shownDialogs().last().message, atOpening.message);
    EXPECT_EQ(KtMsgDialog::shownDialogs().last().explanation, atOpening.explanation);
    EXPECT_TRUE(QFileInfo::exists(b));
    EXPECT_EQ(main->pageList()->pageCount(), 1);
    main.reset();
    QFile f(archive);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
}

TEST_F(MainFilingTest, DuplicateQuestionByDataOrByText)
{
    Database &db = main->db;
    ASSERT_TRUE(db.execute(QStringLiteral("INSERT INTO Item (Name, Info, ItemDate, Amount, ToDel) "
                                          "VALUES ('L''Atelier','R''1','2024-02-03',1234.5,1)")));
    const qint64 trashed = db.lastInsertRowId();
    const QString text = QStringLiteral("facture ") + QString(150, QLatin1Char('z'));
    ASSERT_TRUE(db.execute(QStringLiteral("INSERT INTO DocIndex (ItemID, OCR) VALUES (?,?)"), {trashed + 1, text}));
    const QString file = put(QStringLiteral("scan.png"), pictureBytes("PNG", Qt::blue));
    main->entryForm()->SubAdd(true);
    ASSERT_EQ(main->pageList()->chosenPage().row, 0);

    // By data: an apostrophe and an amount typed with "'" and "," match; the
    // trashed document counts. Only Yes files; the question comes once.
    KtFormat::setSettings(7);
    type(QStringLiteral("L'Atelier"), QStringLiteral("R'1"), QDate(2024, 2, 3), QStringLiteral("1'234,50"));
    const struct { const char *answer; bool file; } answers[] = {{"cancel", false}, {"", false}, {"yes", true}};
    for (const auto &c : answers) {
        KtMsgDialog::clearShownDialogs();
        KtMsgDialog::queueAnswers({QString::fromLatin1(c.answer)});
        EXPECT_EQ(main->entryForm()->SubCheckBeforeAdd(), c.file) << c.answer;
        EXPECT_EQ(answersGiven(), QStringList{QStringLiteral("AskDuplicate")});
        EXPECT_EQ(main->MainPage->currentIndex(), 2);
    }
    // Another date does not match; a page of the same long text does.
    type(QStringLiteral("L'Atelier"), QStringLiteral("R'1"), QDate(2024, 2, 4), QStringLiteral("1'234,50"));
    KtMsgDialog::clearShownDialogs();
    EXPECT_TRUE(main->entryForm()->SubCheckBeforeAdd());
    EXPECT_TRUE(answersGiven().isEmpty());
    main->state.DicScanPath[QDir::toNativeSeparators(file)] = QStringLiteral("Facture ") + QString(150, QLatin1Char('Z'));
    KtMsgDialog::queueAnswers({QStringLiteral("display")});
    EXPECT_FALSE(main->entryForm()->SubCheckBeforeAdd());
    EXPECT_EQ(answersGiven(), QStringList{QStringLiteral("AskDuplicate")});
    EXPECT_TRUE(main->listPage()->duplicateData);
    EXPECT_EQ(main->MainPage->currentIndex(), 0);

    // A text of 128 characters or fewer is not compared.
    main->entryForm()->SubAdd(true);
    main->state.DicScanPath[QDir::toNativeSeparators(file)] = text.left(128);
    KtMsgDialog::clearShownDialogs();
    EXPECT_TRUE(main->entryForm()->SubCheckBeforeAdd());
    EXPECT_TRUE(answersGiven().isEmpty());
}

TEST_F(MainFilingTest, EditingLoadsTheFormAndThePagesAsCachedCopies)
{
    const qint64 id = storedDocument();
    qint64 tick = 1000;
    main->entryForm()->CacheCounter = [&tick]() { return ++tick; };
    put(QStringLiteral("new.png"), pictureBytes("PNG", Qt::blue));
    main->entryForm()->PopupContract->setListIndex(3);
    const int contractBefore = main->entryForm()->PopupContract->ListIndex();
    main->entryForm()->SubRecordEdit(QString::number(id));

    EXPECT_TRUE(main->state.RecordEdit);
    EXPECT_EQ(main->MainPage->currentIndex(), 2);
    EXPECT_EQ(main->entryForm()->FieldCompany->text(), QStringLiteral("Stored Co"));
    EXPECT_EQ(main->entryForm()->InvoiceDate->date(), QDate(2022, 6, 30));
    EXPECT_EQ(main->tags()->KtTags1->Value(), QStringLiteral("a</tags>b"));
    EXPECT_EQ(main->entryForm()->PopupContract->ListIndex(), contractBefore);   // kind 7 is no row
    // The unknown currency sits above the separator and the other-currencies row.
    const int rows = main->entryForm()->PopupCurrency->ListCount();
    EXPECT_EQ(main->entryForm()->PopupCurrency->Text(), QStringLiteral("XYZ"));
    EXPECT_EQ(main->entryForm()->PopupCurrency->ListIndex(), rows - 3);
    EXPECT_EQ(main->entryForm()->PopupCurrency->RowTag(rows - 1), QStringLiteral("WinPrefs"));

    // Two ticked "CACHE" rows, named as stored or else after their copy,
    // and the import folder's file unticked.
    ASSERT_EQ(main->pageList()->pageCount(), 3);
    const int first = row(QStringLiteral("Invoice.pdf"), QStringLiteral("CACHE"));
    const int second = row(QStringLiteral("File_1002-2.png"), QStringLiteral("CACHE"));
    ASSERT_TRUE(first >= 0 && second >= 0);
    EXPECT_EQ(main->pageList()->pages().at(second).storeName, QString());
    for (const int r : {first, second}) {
        EXPECT_TRUE(main->pageList()->pages().at(r).ticked);
        const QFileInfo copy(main->pageList()->pages().at(r).path);
        EXPECT_TRUE(copy.isFile());
        EXPECT_EQ(copy.permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
    }
    EXPECT_FALSE(main->pageList()->pages().at(row(QStringLiteral("new.png"), QStringLiteral("SCAN"))).ticked);
    EXPECT_FALSE(main->state.DataNotSaved.isSet() || main->state.ChangeRecordScan || main->pageList()->KtCheckNoFile->Value());

    // A document that is not there: the cleared form in the edit state.
    main->entryForm()->SubRecordEdit(QStringLiteral("999"));
    EXPECT_TRUE(main->state.RecordEdit);
    EXPECT_TRUE(main->entryForm()->FieldCompany->text().isEmpty());
    EXPECT_FALSE(main->entryForm()->InvoiceDate.has_value());
    EXPECT_TRUE(main->pageList()->KtCheckNoFile->Value());
}

TEST_F(MainFilingTest, SavingAnEditCopiesUntickedPagesBackAndKeepsTheTrashMark)
{
    const qint64 id = storedDocument();
    put(QStringLiteral("Invoice.pdf"), "taken");
    put(QStringLiteral("01_Invoice.pdf"), "taken");
    main->entryForm()->SubRecordEdit(QString::number(id));
    main->entryForm()->FieldCompany->setText(QStringLiteral("Edited Co"));
    // The first stored page leaves the document.
    main->pageList()->setTicked(row(QStringLiteral("Invoice.pdf"), QStringLiteral("CACHE")), false);
    main->state.ChangeRecordScan = true;

    ASSERT_TRUE(saveEdit(main->entryForm()));
    EXPECT_EQ(main->db.scalar(QStringLiteral("SELECT Name || ToDel || Currency FROM Item WHERE ID=?"), {id}).toString(),
              QStringLiteral("Edited Co1XYZ"));
    EXPECT_EQ(main->db.scalar(QStringLiteral("SELECT group_concat(Page || Typ, ',') FROM Scan WHERE ItemID=?"), {id})
                  .toString(),
              QStringLiteral("1image/png"));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM DocIndex WHERE ItemID=?"), {id}), 1);
    QFile back(QDir(import).filePath(QStringLiteral("02_Invoice.pdf")));
    ASSERT_TRUE(back.open(QIODevice::ReadOnly));
    EXPECT_TRUE(back.readAll().startsWith("%PDF"));
    // The saved page left the list; the unticked one stays.
    EXPECT_GE(row(QStringLiteral("Invoice.pdf"), QStringLiteral("CACHE")), 0);
    EXPECT_EQ(main->pageList()->pageCount(), 3);   // that page, and Invoice.pdf and 01_Invoice.pdf of the folder

    // Every page unticked: the document keeps no page.
    main->entryForm()->SubRecordEdit(QString::number(id));
    main->pageList()->untickAll();
    main->state.ChangeRecordScan = true;
    ASSERT_TRUE(saveEdit(main->entryForm()));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Scan WHERE ItemID=?"), {id}), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM DocIndex WHERE ItemID=?"), {id}), 0);

    // The document deleted meanwhile: an error, nothing written, the form kept.
    ASSERT_TRUE(main->db.execute(QStringLiteral("DELETE FROM Item WHERE ID=?"), {id}));
    KtMsgDialog::clearShownDialogs();
    EXPECT_FALSE(saveEdit(main->entryForm()));
    EXPECT_EQ(answersGiven(), QStringList{QStringLiteral("Error")});
    EXPECT_EQ(main->MainPage->currentIndex(), 2);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Item")), 0);
}

TEST_F(MainFilingTest, SavingAnEditOnALargeArchiveWritesAsideWhileThePageListTakesInNewFiles)
{
    const qint64 id = storedDocument();
    ASSERT_TRUE(main->db.execute(QStringLiteral("UPDATE Config SET Value='0' WHERE Name='DBLastChange'")));
    main->listPage()->setListBackgroundFrom(1);
    main->entryForm()->SubRecordEdit(QString::number(id));
    main->entryForm()->FieldReference->setText(QStringLiteral("S-2"));
    // The first stored page leaves the document; the second is saved again.
    main->pageList()->setTicked(row(QStringLiteral("Invoice.pdf"), QStringLiteral("CACHE")), false);
    main->state.ChangeRecordScan = true;
    const QString savedPage = main->pageList()->tickedPages().value(0).name;
    ASSERT_FALSE(savedPage.isEmpty());

    // The window's connection commits nothing: the disk's syncs of a large
    // archive would stop the window.
    int windowCommits = 0;
    sqlite3_commit_hook(
        main->db.handle(),
        [](void *counted) {
            ++*static_cast<int *>(counted);
            return 0;
        },
        &windowCommits);
    // Another connection holds the write lock until the window has turned;
    // meanwhile the import folder's refresh takes in a file listed first.
    Database other;
    ASSERT_TRUE(other.open(main->db.path()));
    ASSERT_TRUE(other.exec(QStringLiteral("BEGIN IMMEDIATE")));
    bool aside = false;
    QTimer::singleShot(0, main.get(), [&] {
        aside = main->listPage()->writingAside();
        put(QStringLiteral("0_new.png"), pictureBytes("PNG", Qt::green));
        main->pageList()->SubUpdateScanList();
        other.exec(QStringLiteral("ROLLBACK"));
    });
    KtMsgDialog::clearShownDialogs();
    ASSERT_TRUE(saveEdit(main->entryForm()));
    sqlite3_commit_hook(main->db.handle(), nullptr, nullptr);
    other.close();

    EXPECT_TRUE(aside);
    EXPECT_EQ(windowCommits, 0);
    EXPECT_EQ(answersGiven(), QStringList());
    EXPECT_EQ(main->db.scalar(QStringLiteral("SELECT Info FROM Item WHERE ID=?"), {id}).toString(), QStringLiteral("S-2"));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Scan WHERE ItemID=?"), {id}), 1);
    EXPECT_NE(main->db.scalar(QStringLiteral("SELECT Value FROM Config WHERE Name='DBLastChange'")).toString(),
              QStringLiteral("0"));
    // The saved page left the page list; the unticked one and the new file stay.
    EXPECT_EQ(row(savedPage, QStringLiteral("CACHE")), -1);
    EXPECT_GE(row(QStringLiteral("Invoice.pdf"), QStringLiteral("CACHE")), 0);
    EXPECT_GE(row(QStringLiteral("0_new.png")), 0);
}

// Quitting with "yes" while an edit of a large archive is open: the save's
// write runs aside, the window stays until it has written, then closes.
TEST_F(MainFilingTest, QuittingWithYesDuringAnEditOfALargeArchiveClosesOnceTheSaveHasWritten)
{
    const qint64 id = storedDocument();
    const QString path = main->db.path();
    main->listPage()->setListBackgroundFrom(1);
    main->entryForm()->SubRecordEdit(QString::number(id));
    main->entryForm()->FieldReference->setText(QStringLiteral("Q-1"));
    main->state.DataNotSaved.set(true);
    ASSERT_TRUE(main->entryForm()->ButtonSave->isEnabled());
    KtMsgDialog::clearShownDialogs();
    KtMsgDialog::queueAnswers({QStringLiteral("yes")});

    EXPECT_FALSE(main->close());
    EXPECT_TRUE(main->listPage()->writingAside());
    EXPECT_FALSE(main->Closed);
    ASSERT_TRUE(QTest::qWaitFor([&] { return main->Closed; }, 60000));
    EXPECT_EQ(answersGiven(), QStringList{QStringLiteral("Ask")});
    Database check;
    ASSERT_TRUE(check.open(path));
    EXPECT_EQ(check.scalar(QStringLiteral("SELECT Info FROM Item WHERE ID=?"), {id}).toString(), QStringLiteral("Q-1"));
}

// The preferences window is not modal: an index rebuild started there may
// end while a stored document is open on the entry page. The end of the
// rebuild empties the caches folder but for the files of that edit, so the
// save that follows stores the ticked pages and copies the unticked one back.
TEST_F(MainFilingTest, TheEndOfAnIndexRebuildKeepsThePagesOfTheEditInProgress)
{
    App::CachesPath = AppFolders::cachesPath();
    ASSERT_TRUE(QDir().mkpath(App::CachesPath));
    const qint64 id = storedDocument();
    main->entryForm()->SubRecordEdit(QString::number(id));
    const int first = row(QStringLiteral("Invoice.pdf"), QStringLiteral("CACHE"));
    ASSERT_GE(first, 0);
    const QStringList copies = main->pageList()->pageFiles();
    ASSERT_EQ(copies.size(), 2);
    const QString leftOver = QDir(App::CachesPath).filePath(QStringLiteral("File_77.pdf"));
    QFile(leftOver).open(QIODevice::WriteOnly);
    ASSERT_TRUE(QFileInfo::exists(leftOver));

    main->textIndex()->TimerThreadEnd_Action();
    EXPECT_FALSE(QFileInfo::exists(leftOver));
    for (const QString &copy : std::as_const(copies))
        EXPECT_TRUE(QFileInfo(copy).isFile()) << copy.toStdString();

    main->entryForm()->FieldCompany->setText(QStringLiteral("Edited Co"));
    main->pageList()->setTicked(first, false);
    main->state.ChangeRecordScan = true;
    ASSERT_TRUE(saveEdit(main->entryForm())) << KtMsgDialog::shownDialogs().value(0).explanation.toStdString();
    EXPECT_EQ(main->db.scalar(QStringLiteral("SELECT group_concat(Page || Typ, ',') FROM Scan WHERE ItemID=?"), {id})
                  .toString(),
              QStringLiteral("1image/png"));
    QFile back(QDir(import).filePath(QStringLiteral("Invoice.pdf")));
    ASSERT_TRUE(back.open(QIODevice::ReadOnly));
    EXPECT_TRUE(back.readAll().startsWith("%PDF"));

    // The window's close leaves nothing of the edit behind.
    main->output()->SubDelCaches();
    EXPECT_TRUE(QDir(App::CachesPath).entryList({QStringLiteral("File_*")}, QDir::Files).isEmpty());
}

// The archive's folder deleted while the program runs (a removed disk, a
// synchronised folder): filing and saving tell that the archive's file is
// gone and where it was, not SQLite's "attempt to write a readonly
// database", and nothing is copied back into the import folder.
TEST_F(MainFilingTest, SavingIntoAnArchiveWhoseFolderIsGoneTellsWhereItWas)
{
    const qint64 id = storedDocument();
    main->entryForm()->SubRecordEdit(QString::number(id));
    main->entryForm()->FieldCompany->setText(QStringLiteral("Edited Co"));
    main->pageList()->setTicked(row(QStringLiteral("Invoice.pdf"), QStringLiteral("CACHE")), false);
    main->state.ChangeRecordScan = true;
    const QString file = main->db.path();
    ASSERT_TRUE(QDir(AppFolders::dbPath()).removeRecursively());
    const QString told = StoreText::archiveGoneText() + QStringLiteral(" | ") + file + QLatin1Char('\n');
    const auto shown = []() {
        QStringList out;
        for (const KtMsgDialog::Shown &d : KtMsgDialog::shownDialogs())
            out << d.form + QStringLiteral(": ") + d.message + QStringLiteral(" | ") + d.explanation;
        return out;
    };

    KtMsgDialog::clearShownDialogs();
    EXPECT_FALSE(saveEdit(main->entryForm()));
    ASSERT_EQ(shown().size(), 1) << shown().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(shown().at(0).startsWith(QStringLiteral("Error: ") + told)) << shown().at(0).toStdString();
    EXPECT_TRUE(QDir(import).entryList(QDir::Files).isEmpty());
    EXPECT_EQ(main->MainPage->currentIndex(), 2);

    KtMsgDialog::clearShownDialogs();
    put(QStringLiteral("new.png"), pictureBytes("PNG", Qt::blue));
    main->state.DataNotSaved.set(false);   // the edit is left as it is
    main->entryForm()->SubAdd(true);
    type(QStringLiteral("New Co"), QStringLiteral("N-1"), QDate(2024, 1, 2), QStringLiteral("5"));
    EXPECT_FALSE(main->entryForm()->SubAddToDB());
    ASSERT_EQ(shown().size(), 1) << shown().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(shown().at(0).startsWith(QStringLiteral("Error: ") + told)) << shown().at(0).toStdString();
    EXPECT_TRUE(QFileInfo::exists(QDir(import).filePath(QStringLiteral("new.png"))));
}

TEST_F(MainFilingTest, CurrencyPopupOfAnOpenedArchive)
{
    // The window's first archive put the built-in codes in (French: EUR first).
    ASSERT_GE(main->entryForm()->PopupCurrency->ListCount(), 6);
    EXPECT_EQ(main->entryForm()->PopupCurrency->itemText(0), QStringLiteral("EUR"));
    EXPECT_EQ(main->state.DefaultCurrency, QStringLiteral("EUR"));

    main->entryForm()->PopupCurrency->clear();
    main->entryForm()->PopupCurrency->AddRow(QStringLiteral("CHF"));
    main->entryForm()->SubAddcurrency({"JPY", "JPY", "usd", "EURO", "US", "CHF"});
    EXPECT_EQ(main->entryForm()->PopupCurrency->ListCount(), 2);
    EXPECT_EQ(main->entryForm()->PopupCurrency->itemText(1), QStringLiteral("JPY"));

    Languages::setLanguage(QStringLiteral("EN"));
    main->entryForm()->PopupCurrency->clear();
    main->entryForm()->SubInit();
    EXPECT_EQ(main->entryForm()->PopupCurrency->itemText(0), QStringLiteral("USD"));
    EXPECT_EQ(main->entryForm()->PopupCurrency->itemText(3), QStringLiteral("CHF"));
    EXPECT_EQ(main->state.DefaultCurrency, QStringLiteral("USD"));
    // A pop-up that has rows is left alone.
    main->entryForm()->SubInit();
    EXPECT_EQ(main->entryForm()->PopupCurrency->ListCount(), 6);
}

TEST_F(MainFilingTest, BookPopupKeepsTheChosenBookElseTakesTheSourceListsOne)
{
    const auto mark = [this](const QString &code) {
        main->sourceList()->ListDBRows->clear();
        SourceRow row;
        row.cells[SourceRow::NodeKind] = code;
        row.cells[SourceRow::FilterMark] = QStringLiteral("1");
        main->sourceList()->ListDBRows->appendRow(row);
    };
    main->sourceList()->Var_Book = {{"IN", "Factures"}, {"WA", "Garanties"}};
    mark(QStringLiteral("WA"));
    main->entryForm()->PopupType->setListIndex(-1);
    main->entryForm()->SubPopupType();
    ASSERT_EQ(main->entryForm()->PopupType->ListCount(), 4);
    EXPECT_EQ(main->entryForm()->PopupType->RowTag(2), QString());
    EXPECT_EQ(main->entryForm()->PopupType->RowTag(3), QStringLiteral("AddNew"));
    EXPECT_EQ(main->state.DocType, QStringLiteral("WA"));

    // A chosen book stays; the add-book row gives way to the source list's book.
    main->entryForm()->PopupType->setListIndex(0);
    main->entryForm()->SubPopupType();
    EXPECT_EQ(main->state.DocType, QStringLiteral("IN"));
    {
        const QSignalBlocker quiet(main->entryForm()->PopupType);
        main->entryForm()->PopupType->setListIndex(3);
    }
    main->entryForm()->SubPopupType();
    EXPECT_EQ(main->state.DocType, QStringLiteral("WA"));
    // New documents are added into the book; edited ones say so.
    main->entryForm()->SubAdd(true);
    EXPECT_EQ(main->entryForm()->TextTitle->text(), QStringLiteral("Ajouter dans Garanties"));
    main->entryForm()->SubRecordEdit(QString::number(storedDocument()));
    EXPECT_EQ(main->entryForm()->TextTitle->text(), QStringLiteral("Modifier"));

    // No book of that code, or no book at all: the first row.
    mark(QStringLiteral("TAG"));
    main->entryForm()->PopupType->setListIndex(-1);
    main->entryForm()->SubPopupType();
    EXPECT_EQ(main->entryForm()->PopupType->ListIndex(), 0);
    main->sourceList()->Var_Book = {};
    main->entryForm()->SubPopupType();
    EXPECT_EQ(main->entryForm()->PopupType->ListCount(), 2);
    EXPECT_EQ(main->entryForm()->PopupType->ListIndex(), 0);
}

TEST_F(MainFilingTest, EmptyingTheFieldsOnlyLeavesPageAndFlags)
{
    main->entryForm()->SubAdd(true);
    main->MainPage->setCurrentIndex(1);
    type(QStringLiteral("Co"), QStringLiteral("Ref"), QDate(2024, 1, 2), QStringLiteral("5"));
    main->entryForm()->InvoiceDate2 = QDateTime(QDate(2024, 1, 3), QTime());
    main->entryForm()->CheckWarranty->setChecked(true);
    main->entryForm()->FieldWarranty->setText(QStringLiteral("12"));
    main->state.DataNotSaved.set(true);
    main->state.DataManuelChanged = true;
    main->entryForm()->SubClearInputFields(false);
    EXPECT_TRUE(main->entryForm()->FieldCompany->text().isEmpty() && main->entryForm()->FieldAmount->text().isEmpty());
    EXPECT_FALSE(main->entryForm()->InvoiceDate || main->entryForm()->InvoiceDate2 || main->entryForm()->CheckWarranty->isChecked());
    EXPECT_EQ(main->entryForm()->FieldWarranty->Text(), QStringLiteral("12"));
    EXPECT_EQ(main->MainPage->currentIndex(), 1);
    EXPECT_TRUE(main->state.DataNotSaved.isSet() && main->state.DataManuelChanged);
    main->entryForm()->SubClearInputFields(true);
    EXPECT_EQ(main->MainPage->currentIndex(), 2);
    EXPECT_FALSE(main->state.DataNotSaved.isSet() || main->state.DataManuelChanged);
}

// A tag typed and taken with Return, then one click on Save: the document
// is filed with the tag, as a person does it in the shown window.
TEST_F(MainFilingTest, OneClickOnSaveFilesRightAfterATagTakenWithReturn)
{
    put(QStringLiteral("a.png"), pictureBytes("PNG", Qt::blue));
    main->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main.get()));
    main->entryForm()->SubAdd(true);
    ASSERT_EQ(main->pageList()->pageCount(), 1);
    type(QStringLiteral("Garage"), QStringLiteral("Service"), QDate(2024, 2, 3), QStringLiteral("80"));
    ASSERT_TRUE(main->entryForm()->ButtonSave->isEnabled());
    const qint64 before = count(QStringLiteral("SELECT count(*) FROM Item"));

    QTest::mouseClick(main->tags()->KtTags1, Qt::LeftButton, {}, QPoint(20, main->tags()->KtTags1->height() / 2));
    ASSERT_TRUE(QTest::qWaitFor([&]() { return main->tags()->KtTags1->hasFocus(); }));
    QTest::keyClicks(main->tags()->KtTags1, QStringLiteral("winter"));
    QTest::keyClick(main->tags()->KtTags1, Qt::Key_Return);
    ASSERT_EQ(main->tags()->KtTags1->Value(), QStringLiteral("winter"));
    // The click goes where a pointer on Save's middle lands: nothing left
    // standing over the button may take it.
    const QPoint middle = main->entryForm()->ButtonSave->mapTo(main.get(), main->entryForm()->ButtonSave->rect().center());
    QWidget *under = main->childAt(middle);
    ASSERT_NE(under, nullptr);
    EXPECT_TRUE(under == main->entryForm()->ButtonSave || main->entryForm()->ButtonSave->isAncestorOf(under))
        << "a " << under->metaObject()->className() << " named " << under->objectName().toStdString()
        << " covers Save";
    QTest::mouseClick(under, Qt::LeftButton, {}, under->mapFrom(main.get(), middle));
    EXPECT_TRUE(QTest::qWaitFor([&]() { return count(QStringLiteral("SELECT count(*) FROM Item")) == before + 1; }));
    EXPECT_EQ(main->db.scalar(QStringLiteral("SELECT Name FROM Item WHERE ID=(SELECT max(ID) FROM Item)")).toString(),
              QStringLiteral("Garage"));
    EXPECT_TRUE(main->db.scalar(QStringLiteral("SELECT Tags FROM Item WHERE ID=(SELECT max(ID) FROM Item)"))
                    .toString()
                    .contains(QStringLiteral("winter")));
}

// Keys and clicks go through the window as the window system hands them
// over: keys to the control with the focus, a press to whatever lies under
// the pointer. Without a window manager nothing makes the window active
// again when a message in front of it closes; the window system still
// hands it the keys typed while the pointer is over it, and makes it
// active only in answer to the next click on it. That click is the user's
// on Save: the cover the message laid on must not take it.
TEST_F(MainFilingTest, OneClickOnSaveFilesAfterATagTakenWithReturnAlsoInAWindowLeftBehind)
{
    put(QStringLiteral("a.png"), pictureBytes("PNG", Qt::blue));
    put(QStringLiteral("b.png"), pictureBytes("PNG", Qt::green));
    main->state.SelectFirstFile = true;
    main->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
    QWindow *window = main->windowHandle();
    ASSERT_NE(window, nullptr);
    const auto typeThroughWindow = [window](const QString &text) {
        for (const QChar c : text)
            QTest::keyClick(window, c.toLatin1());
    };
    for (const bool leftBehind : {false, true}) {
        SCOPED_TRACE(leftBehind ? "window left behind by a message" : "window in front");
        const QString tag = leftBehind ? QStringLiteral("summer") : QStringLiteral("winter");
        main->entryForm()->SubAdd(true);
        ASSERT_GE(main->pageList()->pageCount(), 1);
        type(QStringLiteral("Garage"), QStringLiteral("Service ") + tag, QDate(2024, 2, 3), QStringLiteral("80"));
        ASSERT_TRUE(main->entryForm()->ButtonSave->isEnabled());
        const qint64 before = count(QStringLiteral("SELECT count(*) FROM Item"));

        const QPoint inTags = main->tags()->KtTags1->mapTo(main.get(), QPoint(20, main->tags()->KtTags1->height() / 2));
        QTest::mouseClick(window, Qt::LeftButton, {}, window->mapFromGlobal(main->mapToGlobal(inTags)));
        ASSERT_TRUE(QTest::qWaitFor([&]() { return main->tags()->KtTags1->hasFocus(); }));
        QWidget front;
        if (leftBehind) {
            // A message comes to the front and covers the window, then goes.
            front.resize(200, 80);
            front.show();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&front));
            KtMsgDialog::Info(QStringLiteral("Message"), QString());
            front.close();
            ASSERT_FALSE(main->isActiveWindow());
            ASSERT_TRUE(main->CanvasHide->isVisible());
        }
        typeThroughWindow(tag);
        QTest::keyClick(window, Qt::Key_Return);
        ASSERT_EQ(main->tags()->KtTags1->Value(), tag);

        const QPoint middle = main->entryForm()->ButtonSave->mapTo(main.get(), main->entryForm()->ButtonSave->rect().center());
        QTest::mouseClick(window, Qt::LeftButton, {}, window->mapFromGlobal(main->mapToGlobal(middle)));
        EXPECT_TRUE(QTest::qWaitFor([&]() { return count(QStringLiteral("SELECT count(*) FROM Item")) == before + 1; }));
        EXPECT_TRUE(main->db.scalar(QStringLiteral("SELECT Tags FROM Item WHERE ID=(SELECT max(ID) FROM Item)"))
                        .toString()
                        .contains(tag));
    }
}

// Pictures for a person to judge, written to <build>/filing/<state>-light.png
// and -dark.png: a new document, an edited one, the duplicate question and
// the currency pop-up.
TEST_F(MainFilingTest, PicturesOfTheEntryPage)
{
    const QString folder = QStringLiteral(VELLUMRY_BINARY_DIR "/filing");
    ASSERT_TRUE(QDir().mkpath(folder));
    put(QStringLiteral("Facture 2024-117.pdf"), pdfBytes({QStringLiteral("Facture")}));
    put(QStringLiteral("Ticket.jpg"), pictureBytes("JPEG", Qt::darkCyan));
    const qint64 id = storedDocument();
    main->sourceList()->Var_Book = {{"IN", "Factures"}, {"DO", "Documents"}};
    main->state.SelectFirstFile = true;
    main->show();
    const QPalette original = qApp->palette();
    for (const bool dark : {false, true}) {
        QPalette palette = original;
        if (dark) {
            palette.setColor(QPalette::Window, QColor(40, 40, 40));
            palette.setColor(QPalette::WindowText, QColor(230, 230, 230));
            palette.setColor(QPalette::Base, QColor(30, 30, 30));
            palette.setColor(QPalette::Text, QColor(230, 230, 230));
            palette.setColor(QPalette::Button, QColor(50, 50, 50));
            palette.setColor(QPalette::ButtonText, QColor(230, 230, 230));
        }
        qApp->setPalette(palette);
        QCoreApplication::sendPostedEvents();
        KtColor::KtdarkMode(KtColor::Refresh);
        const QString suffix = dark ? QStringLiteral("-dark.png") : QStringLiteral("-light.png");

        main->entryForm()->PopupType->setListIndex(0);
        main->entryForm()->SubAdd(true);
        type(QStringLiteral("Menuiserie Dupont"), QStringLiteral("2024-117"), QDate(2024, 3, 15), QStringLiteral("1234.5"));
        // The page viewer draws nothing in an offscreen grab: left out of the picture.
        main->viewer()->HTMLScan->hide();
        QCoreApplication::processEvents();
        ASSERT_TRUE(main->grab().save(folder + QStringLiteral("/new") + suffix));

        main->entryForm()->SubRecordEdit(QString::number(id));
        main->viewer()->HTMLScan->hide();
        QCoreApplication::processEvents();
        ASSERT_TRUE(main->grab().save(folder + QStringLiteral("/edit") + suffix));

        // The question as it shows: grabbed, then answered Cancel.
        KtMsgDialog::resetScript();
        bool grabbed = false;
        QTimer::singleShot(100, [&]() {
            if (QWidget *box = QApplication::activeModalWidget()) {
                grabbed = box->grab().save(folder + QStringLiteral("/duplicate") + suffix);
                box->close();
            }
        });
        KtMsgDialog::AskDuplicate(Languages::Cons_Duplicate(), Languages::Cons_DuplicateInfo());
        KtMsgDialog::queueAnswers({});
        EXPECT_TRUE(grabbed);

        main->entryForm()->PopupCurrency->showPopup();
        QCoreApplication::processEvents();
        ASSERT_TRUE(main->entryForm()->PopupCurrency->view()->window()->grab().save(folder + QStringLiteral("/currency") + suffix));
        main->entryForm()->PopupCurrency->hidePopup();
    }
    qApp->setPalette(original);
    KtColor::KtdarkMode(KtColor::Refresh);
}

// Texts that look like markup, SQL wildcards, paths or shell commands, line
// breaks and very long texts are stored as typed and come back as typed in
// the form; nothing of them runs.
TEST_F(MainFilingTest, HostileTextsAreStoredAndShownAsTyped)
{
    const QString company = QStringLiteral("O'Brien \"&\" <b>Söhne</b> 100%_ $(touch pwned) `id`");
    const QString reference = QStringLiteral("../../etc/passwd; rm -rf ~ %s %n \\");
    const QString category = QStringLiteral("a</tags>b <script>x</script> '%_'");
    const QString detail = QStringLiteral("line one\nline two <img src=x onerror=alert(1)>\n$(touch pwned)\n") +
                           QString(20000, QLatin1Char('w'));
    // Long texts: the company and reference fields hold 255 characters and
    // cut what is longer on whole characters (a pair of surrogates is one).
    const QString longText = QString(254, QChar(0x00E9)) + QString::fromUcs4(U"\U0001F600") + QStringLiteral("%_");
    const QString cut = longText.left(254);
    struct Case
    {
        QString company, reference, category, detail, storedCompany, storedReference;
    };
    for (const Case &c : {Case{company, reference, category, detail, company, reference},
                          Case{longText, longText, longText + longText, {}, cut, cut}}) {
        SCOPED_TRACE(c.company.left(20).toStdString());
        put(QStringLiteral("page.png"), pictureBytes("PNG", Qt::blue));
        main->state.SelectFirstFile = true;
        main->entryForm()->SubAdd(true);
        ASSERT_EQ(main->pageList()->pageCount(), 1);
        main->pageList()->setTicked(0, true);
        type(c.company, c.reference, QDate(2024, 5, 6), QStringLiteral("12.5"));
        main->entryForm()->FieldCategory->setText(c.category);
        main->entryForm()->TextAreaDetail->setText(c.detail);
        main->tags()->KtTags1->AddTag(QStringLiteral("<i>tag</i> 100%_"));
        const QString tags = main->tags()->KtTags1->Value();
        ASSERT_TRUE(main->entryForm()->SubCheckBeforeAdd());
        ASSERT_TRUE(main->entryForm()->SubAddToDB());
        const qint64 id = count(QStringLiteral("SELECT max(ID) FROM Item"));

        EXPECT_EQ(main->db.scalar(QStringLiteral("SELECT Name FROM Item WHERE ID=?"), {id}).toString(), c.storedCompany);
        EXPECT_EQ(main->db.scalar(QStringLiteral("SELECT Info FROM Item WHERE ID=?"), {id}).toString(), c.storedReference);
        EXPECT_EQ(main->db.scalar(QStringLiteral("SELECT Category FROM Item WHERE ID=?"), {id}).toString(), c.category);
        EXPECT_EQ(main->db.scalar(QStringLiteral("SELECT Tags FROM Item WHERE ID=?"), {id}).toString(), tags);
        EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Item")), id);

        main->entryForm()->SubRecordEdit(QString::number(id));
        EXPECT_EQ(main->entryForm()->FieldCompany->text(), c.storedCompany);
        EXPECT_EQ(main->entryForm()->FieldReference->text(), c.storedReference);
        EXPECT_EQ(main->entryForm()->FieldCategory->Text(), c.category);
        EXPECT_EQ(main->entryForm()->TextAreaDetail->Text(), c.detail);
        EXPECT_EQ(main->tags()->KtTags1->Value(), tags);
        main->state.DataNotSaved.set(false);
        main->entryForm()->SubAddCancel();
    }
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("pwned")));
    EXPECT_FALSE(QFileInfo::exists(home.file(QStringLiteral("pwned"))));
}

// Files that cannot be pages as they are: a truncated and a protected PDF,
// an empty file, a text named as a picture, a large PDF. Each is filed
// without text or refused with a message naming it; nothing stops.
TEST_F(MainFilingTest, DamagedFilesAreFiledWithoutTextOrRefusedByName)
{
    const QByteArray whole = pdfBytes({QStringLiteral("Rechnung Fenstermontage")});
    // About 20 MB: pages of noise pictures, which do not compress.
    QByteArray large;
    {
        QBuffer buffer(&large);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        QPainter p(&writer);
        QImage noise(2600, 2600, QImage::Format_RGB32);
        quint32 seed = 12345;
        for (int page = 0; page < 3; ++page) {
            if (page > 0)
                writer.newPage();
            for (int y = 0; y < noise.height(); ++y) {
                auto *line = reinterpret_cast<quint32 *>(noise.scanLine(y));
                for (int x = 0; x < noise.width(); ++x)
                    line[x] = (seed = seed * 1664525u + 1013904223u);
            }
            p.drawImage(QRect(0, 0, 8000, 8000), noise);
        }
    }
    ASSERT_GT(large.size(), 15 * 1024 * 1024);
    QFile lockedFile(QStringLiteral(VELLUMRY_SOURCE_DIR "/tests/textindex/data/locked.pdf"));
    ASSERT_TRUE(lockedFile.open(QIODevice::ReadOnly));
    const QList<std::pair<QString, QByteArray>> files = {
        {QStringLiteral("truncated.pdf"), whole.left(whole.size() / 2)},
        {QStringLiteral("locked.pdf"), lockedFile.readAll()},
        {QStringLiteral("empty.pdf"), QByteArray()},
        {QStringLiteral("note.jpg"), QByteArray("just a text, not a picture\n")},
        {QStringLiteral("large.pdf"), large},
    };
    for (const auto &[name, bytes] : files) {
        SCOPED_TRACE(name.toStdString());
        const QString path = put(name, bytes);
        KtMsgDialog::clearShownDialogs();
        main->state.SelectFirstFile = true;
        main->entryForm()->SubAdd(true);
        ASSERT_EQ(main->pageList()->pageCount(), 1);
        main->pageList()->setTicked(0, true);
        type(QStringLiteral("Co ") + name, QStringLiteral("Ref"), QDate(2024, 1, 2), QString());
        const qint64 before = count(QStringLiteral("SELECT count(*) FROM Item"));
        const bool filed = main->entryForm()->SubCheckBeforeAdd() && main->entryForm()->SubAddToDB();
        if (filed) {
            const qint64 id = count(QStringLiteral("SELECT max(ID) FROM Item"));
            EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Item")), before + 1);
            EXPECT_EQ(main->db.scalar(QStringLiteral("SELECT Image FROM Scan WHERE ItemID=?"), {id}).toByteArray(), bytes);
            EXPECT_FALSE(main->db.scalar(QStringLiteral("SELECT group_concat(OCR) FROM DocIndex WHERE ItemID=?"), {id})
                             .toString()
                             .contains(QStringLiteral("fenstermontage")));
            EXPECT_FALSE(QFileInfo::exists(path));
        } else {
            // Refused: a message that names the file; nothing written, the
            // file and the form kept.
            ASSERT_FALSE(KtMsgDialog::shownDialogs().isEmpty());
            const KtMsgDialog::Shown &shown = KtMsgDialog::shownDialogs().last();
            EXPECT_TRUE((shown.message + shown.explanation).contains(name)) << shown.explanation.toStdString();
            EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Item")), before);
            EXPECT_TRUE(QFileInfo::exists(path));
            main->state.DataNotSaved.set(false);
            main->entryForm()->SubAddCancel();
            QFile::remove(path);
        }
    }
    EXPECT_EQ(main->db.scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
}

// A PDF that makes the PDF library loop for good lies in the import folder
// beside two sound ones: the window answers throughout, Saves included
// (the event-loop probe runs through them), the file's preview says it
// cannot be read once its deadline has passed, the two others are filed
// with their text, the file itself can be filed as it is (no text), also
// by a Save clicked while the worker still loops on it, and closing the
// window does not wait for a worker that still loops. The window's thread
// never waits on the worker (counted); the times judged are the deadline's,
// which is long enough that a busy machine's delays stay under it.
TEST_F(MainFilingTest, APdfThatHoldsTheReaderNeverHoldsTheWindow)
{
    constexpr int deadline = 5000;
    qputenv("VELLUMRY_PDF_DEADLINE_MS", QByteArray::number(deadline));
    const QString looping = put(QStringLiteral("loop.pdf"), HostilePdfs::looping());
    const QString a = put(QStringLiteral("a.pdf"), pdfBytes({QStringLiteral("Alpha Fenstermontage")}));
    const QString b = put(QStringLiteral("b.pdf"), pdfBytes({QStringLiteral("Beta Lieferschein")}));
    // The web engine started first, as the program starts it with the
    // window: its start holds the window for its first helper process,
    // which is not what is measured here.
    WebView::startEngine();
    ASSERT_TRUE(WebView::engineStarted());
    // The event loop's longest hold, and the window's waits on the worker.
    EventLoopProbe probe;
    const int windowWaits = PdfWorker::shared().windowWaits();
    // The loop runs at least once, so that the probe sees a stop the step
    // before made, even when the condition holds at once.
    const auto waitFor = [](const std::function<bool()> &done, int limitMs) {
        QElapsedTimer t;
        t.start();
        do
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        while (!done() && t.elapsed() < limitMs);
        return done();
    };
    const auto items = [&]() { return count(QStringLiteral("SELECT count(*) FROM Item")); };
    // The probe looks for waits on the PDF worker; a busy disk's flushes of
    // the archive's writes are not what it measures.
    ASSERT_TRUE(main->db.exec(QStringLiteral("PRAGMA synchronous=OFF")));
    // Save clicked; true once the document is filed, which a looping file
    // delays by its deadline at most (twice, when the preview's wait for
    // it is interrupted), never the window.
    const auto save = [&]() {
        const qint64 before = items();
        QElapsedTimer saving;
        saving.start();
        main->entryForm()->ButtonSave_Action(main->entryForm()->ButtonSave);
        const bool filed = waitFor([&]() { return items() > before; }, 30000);
        EXPECT_LT(saving.elapsed(), 2 * deadline + 1500);
        EXPECT_EQ(items(), before + 1);
        return filed;
    };

    main->entryForm()->SubAdd(false);
    ASSERT_EQ(main->pageList()->pageCount(), 3);
    ListBox *list = main->control<ListBox>(QStringLiteral("ListScan"));
    // The looping file chosen: its thumbnail says it cannot be read
    // within its deadline (the extraction that reached it first included):
    // after one deadline, not two.
    QElapsedTimer chosen;
    chosen.start();
    main->pageList()->choosePage(row(QStringLiteral("loop.pdf")));
    EXPECT_EQ(list->Cell(row(QStringLiteral("loop.pdf")), 8), QString());
    ASSERT_TRUE(waitFor([&]() { return !list->Cell(row(QStringLiteral("loop.pdf")), 8).isEmpty(); }, 30000));
    EXPECT_LT(chosen.elapsed(), 2 * deadline - 1000);
    EXPECT_EQ(list->Cell(row(QStringLiteral("loop.pdf")), 8).toLatin1(), ScanFiles::placeholder());

    // The two sound files are filed with their text.
    for (const PageListPart::Page &page : main->pageList()->pages())
        main->pageList()->setTicked(page.row, page.name != QLatin1String("loop.pdf"));
    type(QStringLiteral("Sound Co"), QStringLiteral("S-1"), QDate(2024, 5, 6), QStringLiteral("12"));
    ASSERT_TRUE(save());
    const qint64 id = count(QStringLiteral("SELECT max(ID) FROM Item"));
    const QString text = main->db.scalar(QStringLiteral("SELECT group_concat(OCR, ' ') FROM DocIndex WHERE ItemID=?"), {id}).toString();
    EXPECT_TRUE(text.contains(QStringLiteral("fenstermontage"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("lieferschein"))) << text.toStdString();
    EXPECT_FALSE(QFileInfo::exists(a));
    EXPECT_FALSE(QFileInfo::exists(b));
    // The looping file stays, unfiled, and can be filed as it is.
    ASSERT_TRUE(QFileInfo::exists(looping));
    ASSERT_EQ(main->pageList()->pageCount(), 1);
    EXPECT_EQ(main->pageList()->pages().at(0).name, QStringLiteral("loop.pdf"));
    main->pageList()->setTicked(0, true);
    type(QStringLiteral("Loop Co"), QStringLiteral("L-1"), QDate(2024, 5, 7), QStringLiteral("3"));
    ASSERT_TRUE(save());
    const qint64 loopId = count(QStringLiteral("SELECT max(ID) FROM Item"));
    EXPECT_EQ(main->db.scalar(QStringLiteral("SELECT Image FROM Scan WHERE ItemID=?"), {loopId}).toByteArray(),
              HostilePdfs::looping());
    EXPECT_EQ(main->db.scalar(QStringLiteral("SELECT OCR FROM DocIndex WHERE ItemID=?"), {loopId}).toString(), QString());

    // Another such file, chosen, ticked and saved at once: Save is clicked
    // while the worker still loops on it. Save, Cancel and the close
    // button rest while it waits; the page is filed as it is.
    const QByteArray again = HostilePdfs::looping() + "\n% another file\n";
    put(QStringLiteral("loop again.pdf"), again);
    main->entryForm()->SubAdd(false);
    ASSERT_EQ(main->pageList()->pageCount(), 1);
    main->pageList()->choosePage(0);
    main->pageList()->setTicked(0, true);
    type(QStringLiteral("Again Co"), QStringLiteral("L-2"), QDate(2024, 5, 8), QStringLiteral("4"));
    ASSERT_TRUE(main->entryForm()->ButtonSave->isEnabled());
    ASSERT_EQ(list->Cell(0, 8), QString()); // its preview still waits for the worker
    const qint64 before = items();
    main->entryForm()->ButtonSave_Action(main->entryForm()->ButtonSave);
    EXPECT_TRUE(main->entryForm()->SubSaveWaits());
    EXPECT_FALSE(main->entryForm()->ButtonSave->isEnabled());
    EXPECT_FALSE(main->entryForm()->ButtonCancel->isEnabled());
    EXPECT_FALSE(main->entryForm()->ButtonAddClose->isEnabled());
    // Leaving the form while it waits is refused: the form stays.
    main->entryForm()->SubAddCancel();
    EXPECT_EQ(main->MainPage->currentIndex(), 2);
    ASSERT_TRUE(waitFor([&]() { return items() > before; }, 30000));
    EXPECT_EQ(items(), before + 1);
    EXPECT_FALSE(main->entryForm()->SubSaveWaits());
    const qint64 againId = count(QStringLiteral("SELECT max(ID) FROM Item"));
    EXPECT_EQ(main->db.scalar(QStringLiteral("SELECT Image FROM Scan WHERE ItemID=?"), {againId}).toByteArray(), again);
    EXPECT_EQ(main->db.scalar(QStringLiteral("SELECT OCR FROM DocIndex WHERE ItemID=?"), {againId}).toString(), QString());
    EXPECT_LT(probe.longestMs(), EventLoopProbe::NeverWaitedMs);
    EXPECT_EQ(PdfWorker::shared().windowWaits(), windowWaits);

    // A third one, just chosen: the worker loops on it while the window
    // closes, which does not wait for it.
    put(QStringLiteral("loop third.pdf"), HostilePdfs::looping() + "\n% a third file\n");
    main->entryForm()->SubAdd(false);
    ASSERT_GE(row(QStringLiteral("loop third.pdf")), 0);
    main->pageList()->choosePage(row(QStringLiteral("loop third.pdf")));
    ASSERT_TRUE(waitFor([]() { return PdfWorker::shared().workerPid() != 0; }, 10000));
    const qint64 worker = PdfWorker::shared().workerPid();
    QTest::qWait(200);
    ASSERT_EQ(::kill(pid_t(worker), 0), 0);
    HeldClock closing;
    main->state.DataNotSaved.set(false);
    KtMsgDialog::setUnattended(true);
    main->close();
    main.reset();
    EXPECT_LT(closing.elapsed(), deadline / 2);
    EXPECT_EQ(PdfWorker::shared().windowWaits(), windowWaits);
    EXPECT_NE(::kill(pid_t(worker), 0), 0);
    KtMsgDialog::setUnattended(false);
    qunsetenv("VELLUMRY_PDF_DEADLINE_MS");
}

// A Save whose PDF worker fails (here it hangs) files the page all the
// same, its text marked as not read (NULL, an empty text being "") rather
// than lost for good, and tells the cause and what follows, never that the
// file is locked or damaged; the archive's maintenance reads the text once
// the worker serves again. A missing worker is told once.
TEST_F(MainFilingTest, AWorkerFailureDuringASaveIsToldAndTheTextReadAgainLater)
{
    qputenv("VELLUMRY_PDF_DEADLINE_MS", "300");
    const QString hanging = home.file(QStringLiteral("hang.sh"));
    writeFile(hanging, "#!/bin/sh\nexec sleep 600\n");
    QFile::setPermissions(hanging, QFile::permissions(hanging) | QFileDevice::ExeOwner);
    PdfWorker::shared().stop();
    qputenv("VELLUMRY_PDF_WORKER", hanging.toLocal8Bit());
    const QByteArray sound = pdfBytes({QStringLiteral("Rechnung Fenstermontage")});
    put(QStringLiteral("sound.pdf"), sound);
    main->entryForm()->SubAdd(false);
    ASSERT_EQ(main->pageList()->pageCount(), 1);
    main->pageList()->setTicked(0, true);
    type(QStringLiteral("Slow Co"), QStringLiteral("S-1"), QDate(2024, 5, 6), QStringLiteral("12"));
    KtMsgDialog::clearShownDialogs();
    const qint64 before = count(QStringLiteral("SELECT count(*) FROM Item"));
    main->entryForm()->ButtonSave_Action(main->entryForm()->ButtonSave);
    ASSERT_TRUE(QTest::qWaitFor([&]() { return count(QStringLiteral("SELECT count(*) FROM Item")) > before; }, 30000));
    const qint64 id = count(QStringLiteral("SELECT max(ID) FROM Item"));
    EXPECT_EQ(main->db.scalar(QStringLiteral("SELECT Image FROM Scan WHERE ItemID=?"), {id}).toByteArray(), sound);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM DocIndex WHERE ItemID=? AND OCR IS NULL"), {id}), 1);
    QStringList told;
    for (const KtMsgDialog::Shown &shown : KtMsgDialog::shownDialogs())
        told << shown.message + QLatin1Char('\n') + shown.explanation;
    ASSERT_EQ(told.size(), 1) << told.join(QStringLiteral("\n--\n")).toStdString();
    EXPECT_TRUE(told.first().contains(QStringLiteral("sound.pdf")));
    EXPECT_TRUE(told.first().contains(WebPictures::pdfFailureText(PdfJob::Answer::Failure::TooSlow)));
    EXPECT_TRUE(told.first().contains(Languages::lookup(QStringLiteral("Filing.Cons_PdfTextLater"), QString())));
    EXPECT_FALSE(told.first().contains(Languages::Cons_PreviewError()));

    // The worker serves again: the maintenance reads the text, with the
    // program's own deadline (a short one is a busy machine's to break).
    PdfWorker::shared().stop();
    qunsetenv("VELLUMRY_PDF_WORKER");
    qunsetenv("VELLUMRY_PDF_DEADLINE_MS");
    EXPECT_TRUE(Maintenance::run(main->db, nullptr));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM DocIndex WHERE ItemID=? AND OCR IS NULL"), {id}), 0);
    EXPECT_TRUE(main->db.scalar(QStringLiteral("SELECT OCR FROM DocIndex WHERE ItemID=?"), {id})
                    .toString()
                    .contains(QStringLiteral("fenstermontage")));

    // A worker that is not there is told once, however many files wait for it.
    PdfWorker::shared().stop();
    qputenv("VELLUMRY_PDF_WORKER", home.file(QStringLiteral("no-such-worker")).toLocal8Bit());
    KtMsgDialog::clearShownDialogs();
    for (const QString &name : {QStringLiteral("one.pdf"), QStringLiteral("two.pdf")})
        main->entryForm()->SubOpenScanPreview(put(name, sound), true);
    ASSERT_EQ(KtMsgDialog::shownDialogs().size(), 1);
    EXPECT_EQ(KtMsgDialog::shownDialogs().first().message, WebPictures::missingWorkerTitle());
    PdfWorker::shared().stop();
    qunsetenv("VELLUMRY_PDF_WORKER");
}

// A worker killed while a Save waits for it is started again for that
// Save: the page is filed with its text, and nothing is told.
TEST_F(MainFilingTest, AWorkerKilledDuringASaveLosesNoText)
{
    // Workers hang until the test lets the real one serve.
    const QString real = PdfWorker::program();
    const QString go = home.file(QStringLiteral("go"));
    const QString fake = home.file(QStringLiteral("fake.sh"));
    writeFile(fake, QStringLiteral("#!/bin/sh\nif [ -e '%1' ]; then exec '%2'; fi\nexec sleep 600\n")
                        .arg(go, real)
                        .toLocal8Bit());
    QFile::setPermissions(fake, QFile::permissions(fake) | QFileDevice::ExeOwner);
    PdfWorker::shared().stop();
    qputenv("VELLUMRY_PDF_WORKER", fake.toLocal8Bit());
    put(QStringLiteral("sound.pdf"), pdfBytes({QStringLiteral("Rechnung Lieferschein")}));
    main->entryForm()->SubAdd(false);
    ASSERT_EQ(main->pageList()->pageCount(), 1);
    main->pageList()->setTicked(0, true);
    type(QStringLiteral("Killed Co"), QStringLiteral("K-1"), QDate(2024, 5, 6), QStringLiteral("12"));
    KtMsgDialog::clearShownDialogs();
    const qint64 before = count(QStringLiteral("SELECT count(*) FROM Item"));
    main->entryForm()->ButtonSave_Action(main->entryForm()->ButtonSave);
    ASSERT_TRUE(main->entryForm()->SubSaveWaits());
    // The Save's request goes first: the worker on it is killed.
    ASSERT_TRUE(QTest::qWaitFor([]() { return PdfWorker::shared().workerPid() != 0; }, 10000));
    QTest::qWait(300);
    const qint64 pid = PdfWorker::shared().workerPid();
    ASSERT_GT(pid, 0);
    writeFile(go);
    ::kill(pid_t(pid), SIGKILL);
    ASSERT_TRUE(QTest::qWaitFor([&]() { return count(QStringLiteral("SELECT count(*) FROM Item")) > before; }, 30000));
    const qint64 id = count(QStringLiteral("SELECT max(ID) FROM Item"));
    EXPECT_TRUE(main->db.scalar(QStringLiteral("SELECT OCR FROM DocIndex WHERE ItemID=?"), {id})
                    .toString()
                    .contains(QStringLiteral("lieferschein")));
    EXPECT_TRUE(KtMsgDialog::shownDialogs().isEmpty());
    PdfWorker::shared().stop();
    qunsetenv("VELLUMRY_PDF_WORKER");
}

// Quitting with a Save under way: "yes" to the quit's question files a
// sound PDF before the window closes, in that order; while a Save waits
// for a PDF the worker loops on, the quit does not wait: "yes" files the
// page as it is (no text), "no" files nothing and leaves the file in the
// import folder. The window never waits on the worker, nor starts the web
// engine (whose start holds it for its first helper process) while the quit
// files, and closes at once.
TEST_F(MainFilingTest, QuittingDuringASavesWaitForAPdfEndsAtOnce)
{
    constexpr int deadline = 5000;
    qputenv("VELLUMRY_PDF_DEADLINE_MS", QByteArray::number(deadline));
    const struct
    {
        const char *name;
        bool loops;        // the page is a looping PDF, and Save was clicked before the quit
        const char *answer;
        bool files;
    } cases[] = {
        {"sound page, quit, yes", false, "yes", true},
        {"looping page, Save, quit, yes", true, "yes", true},
        {"looping page, Save, quit, no", true, "no", false},
    };
    const QString archive = QDir(AppFolders::dbPath()).filePath(QStringLiteral("Filing.vellumrydb"));
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ++n;
        if (!main) {
            main = MainWindow::make();
            main->databases()->SubDBOpen(QStringLiteral("Filing.vellumrydb"));
            ASSERT_TRUE(main->db.isOpen());
            main->state.ScanPath = import;
            main->state.DelFilesInScanFolder = true;
        }
        // The probe looks for waits on the PDF worker, not for a busy disk.
        ASSERT_TRUE(main->db.exec(QStringLiteral("PRAGMA synchronous=OFF")));
        KtMsgDialog::resetScript();
        KtMsgDialog::queueAnswers({});
        const qint64 before = count(QStringLiteral("SELECT count(*) FROM Item"));
        const QByteArray bytes = c.loops ? HostilePdfs::looping() + "\n% case " + QByteArray::number(n) + "\n"
                                         : pdfBytes({QStringLiteral("Gamma Quittung")});
        const QString path = put(QStringLiteral("page.pdf"), bytes);
        main->entryForm()->SubAdd(false);
        ASSERT_EQ(main->pageList()->pageCount(), 1);
        // The engine's libraries are loaded: the page chosen asks for the
        // engine's start at the loop's next turn, inside the quit.
        ASSERT_TRUE(WebView::loadEngineModule());
        const bool engineStarted = WebView::engineStarted();
        main->pageList()->choosePage(0);
        main->pageList()->setTicked(0, true);
        type(QStringLiteral("Quit Co"), QStringLiteral("Q-%1").arg(n), QDate(2024, 6, 1), QStringLiteral("9"));
        main->state.DataNotSaved.set(true);
        EventLoopProbe probe;
        const int windowWaits = PdfWorker::shared().windowWaits();
        if (c.loops) {
            main->entryForm()->ButtonSave_Action(main->entryForm()->ButtonSave);
            ASSERT_TRUE(main->entryForm()->SubSaveWaits());
        }

        KtMsgDialog::queueAnswers({QString::fromLatin1(c.answer)});
        HeldClock closing;
        main->close();
        // A quit during a Save's wait closes the window as it returns.
        if (c.loops) {
            EXPECT_TRUE(main->Closed);
        }
        ASSERT_TRUE(QTest::qWaitFor([&]() { return main->Closed; }, 30000));
        QCoreApplication::processEvents(); // the probe sees a stop made just before
        EXPECT_LT(probe.longestMs(), EventLoopProbe::NeverWaitedMs);
        EXPECT_EQ(PdfWorker::shared().windowWaits(), windowWaits);
        if (!engineStarted) {
            EXPECT_FALSE(WebView::engineStarted()) << "the web engine started while the quit filed";
        }
        main.reset();
        if (c.loops) {
            EXPECT_LT(closing.elapsed(), deadline / 2);
        }
        EXPECT_EQ(answersGiven().value(0), QStringLiteral("Ask"));

        Database check;
        ASSERT_TRUE(check.open(archive));
        EXPECT_EQ(check.scalar(QStringLiteral("SELECT count(*) FROM Item")).toLongLong(), before + (c.files ? 1 : 0));
        EXPECT_EQ(QFileInfo::exists(path), !c.files);
        if (c.files) {
            const qint64 id = check.scalar(QStringLiteral("SELECT max(ID) FROM Item")).toLongLong();
            EXPECT_EQ(check.scalar(QStringLiteral("SELECT Image FROM Scan WHERE ItemID=?"), {id}).toByteArray(), bytes);
            const QString text = check.scalar(QStringLiteral("SELECT OCR FROM DocIndex WHERE ItemID=?"), {id}).toString();
            EXPECT_EQ(text.contains(QStringLiteral("quittung")), !c.loops) << text.toStdString();
        }
        QFile::remove(path);
    }
    qunsetenv("VELLUMRY_PDF_DEADLINE_MS");
}

// A picture page ticked and saved is filed with the thumbnail the PDF
// worker decodes for it, asked before the save goes on: the window's thread
// never waits on the worker for it.
TEST_F(MainFilingTest, SaveAsksTheWorkerForAPicturesThumbnailWithoutHoldingTheWindow)
{
    const QString path = put(QStringLiteral("receipt.jpg"), HostilePdfs::jpeg());
    main->entryForm()->SubAdd(false);
    ASSERT_EQ(main->pageList()->pageCount(), 1);
    main->pageList()->setTicked(0, true);
    type(QStringLiteral("Picture Co"), QStringLiteral("P-1"), QDate(2024, 7, 2), QStringLiteral("5"));
    const int windowWaits = PdfWorker::shared().windowWaits();
    const qint64 before = count(QStringLiteral("SELECT count(*) FROM Item"));
    main->entryForm()->ButtonSave_Action(main->entryForm()->ButtonSave);
    ASSERT_TRUE(QTest::qWaitFor([&]() { return count(QStringLiteral("SELECT count(*) FROM Item")) == before + 1; }, 30000));
    EXPECT_EQ(PdfWorker::shared().windowWaits(), windowWaits);
    const qint64 id = count(QStringLiteral("SELECT max(ID) FROM Item"));
    EXPECT_EQ(main->db.scalar(QStringLiteral("SELECT Image FROM Scan WHERE ItemID=?"), {id}).toByteArray(), HostilePdfs::jpeg());
    const QByteArray stored = main->db.scalar(QStringLiteral("SELECT Preview FROM Scan WHERE ItemID=?"), {id}).toByteArray();
    EXPECT_FALSE(stored.isEmpty());
    EXPECT_NE(stored, ScanFiles::placeholder());
    EXPECT_FALSE(QFileInfo::exists(path));
}

// A PDF page already shown (its thumbnail made) and read (its text
// extracted) is filed by Save at once, from what was made; once the file
// has changed, Save asks the worker for it again.
TEST_F(MainFilingTest, SaveFilesAnUnchangedPdfFromItsShownThumbnail)
{
    for (const bool changed : {false, true}) {
        SCOPED_TRACE(changed ? "changed since shown" : "unchanged");
        const QString path = put(QStringLiteral("shown.pdf"), pdfBytes({QStringLiteral("Delta Rechnung")}));
        main->entryForm()->SubAdd(false);
        ASSERT_EQ(main->pageList()->pageCount(), 1);
        main->pageList()->choosePage(0);
        main->pageList()->setTicked(0, true);
        ASSERT_TRUE(QTest::qWaitFor(
            [&]() { return ScanFiles::madeThumbnail(path) && !main->state.DicScanPath.value(path).isEmpty(); }, 30000));
        const QByteArray shown = *ScanFiles::madeThumbnail(path);
        if (changed) {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::Append));
            f.write("\n% changed\n");
        }
        type(QStringLiteral("Shown Co"), changed ? QStringLiteral("T-2") : QStringLiteral("T-1"), QDate(2024, 7, 1),
             QStringLiteral("2"));
        const qint64 before = count(QStringLiteral("SELECT count(*) FROM Item"));
        main->entryForm()->ButtonSave_Action(main->entryForm()->ButtonSave);
        EXPECT_EQ(main->entryForm()->SubSaveWaits(), changed);
        ASSERT_TRUE(QTest::qWaitFor([&]() { return count(QStringLiteral("SELECT count(*) FROM Item")) == before + 1; }, 30000));
        const qint64 id = count(QStringLiteral("SELECT max(ID) FROM Item"));
        const QByteArray stored = main->db.scalar(QStringLiteral("SELECT Preview FROM Scan WHERE ItemID=?"), {id}).toByteArray();
        EXPECT_FALSE(stored.isEmpty());
        EXPECT_NE(stored, ScanFiles::placeholder());
        if (!changed) {
            EXPECT_EQ(stored, shown);
        }
        EXPECT_TRUE(main->db.scalar(QStringLiteral("SELECT OCR FROM DocIndex WHERE ItemID=?"), {id}).toString().contains(QStringLiteral("rechnung")));
    }
}

// Filed files that stay in the import folder come back into the page list
// unticked, whether or not the first file is wanted: the page picked for
// the next document is the one left, and the next Save files it alone.
TEST_F(MainFilingTest, FiledPagesLeftInTheImportFolderComeBackUnticked)
{
    main->state.DelFilesInScanFolder = false;
    main->state.DefaultSortScan = 0; // by name
    const auto listed = [this]() {
        QStringList out;
        for (const PageListPart::Page &page : main->pageList()->pages())
            out << page.name + (page.ticked ? QStringLiteral(" ticked") : QString());
        return out.join(QStringLiteral(", ")).toStdString();
    };
    const auto lastFiled = [this]() {
        return main->db
            .scalar(QStringLiteral("SELECT group_concat(FileName, ',') FROM "
                                   "(SELECT FileName FROM Scan WHERE ItemID=(SELECT max(ID) FROM Item) ORDER BY Page)"))
            .toString()
            .toStdString();
    };
    int n = 0;
    for (const bool firstFile : {false, true}) {
        SCOPED_TRACE(firstFile ? "first file wanted" : "first file not wanted");
        QDir(import).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(import));
        main->state.SelectFirstFile = firstFile;
        put(QStringLiteral("a.png"), pictureBytes("PNG", Qt::blue));
        put(QStringLiteral("b.jpg"), pictureBytes("JPEG", Qt::green));
        put(QStringLiteral("c.png"), pictureBytes("PNG", Qt::red));
        main->entryForm()->SubAdd(true);
        // Pages a and b make one document.
        main->pageList()->choosePage(0);
        main->control<ListBox>(QStringLiteral("ListScan"))->rows()->item(1)->setCheckState(Qt::Checked); // a click on its box
        ASSERT_EQ(listed(), "a.png ticked, b.jpg ticked, c.png");
        ++n;
        type(QStringLiteral("Company %1").arg(n), QStringLiteral("Ref"), QDate(2024, 2, n), QStringLiteral("5"));
        main->entryForm()->ButtonSave_Action(main->entryForm()->ButtonSave);
        ASSERT_TRUE(QTest::qWaitFor([this]() { return !main->entryForm()->SubSaveWaits(); }, 30000));
        ASSERT_EQ(lastFiled(), "a.png,b.jpg");

        // The filed files are still in the folder and listed again, unticked;
        // the one page left is picked.
        EXPECT_EQ(listed(), "a.png, b.jpg, c.png ticked");
        EXPECT_EQ(main->pageList()->chosenPage().name, QStringLiteral("c.png"));
        main->pageList()->TimerScan_Action();
        EXPECT_EQ(listed(), "a.png, b.jpg, c.png ticked");

        ++n;
        type(QStringLiteral("Company %1").arg(n), QStringLiteral("Ref"), QDate(2024, 2, n), QStringLiteral("6"));
        main->entryForm()->ButtonSave_Action(main->entryForm()->ButtonSave);
        ASSERT_TRUE(QTest::qWaitFor([this]() { return !main->entryForm()->SubSaveWaits(); }, 30000));
        EXPECT_EQ(lastFiled(), "c.png");
    }
}
