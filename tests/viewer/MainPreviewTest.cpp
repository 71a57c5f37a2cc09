// The main window's preview pane on a real archive: the page counter and
// buttons, the data sheet's file row, the picture, the icon and the pane's
// events.

#include "ListedArchive.h"
#include "ArchiveFixture.h"
#include "../doclist/ListTestSupport.h"
#include "RecordingStoreUi.h"
#include "TempHome.h"

#include "app/App.h"
#include "app/KtMsgDialog.h"
#include "controls/ControlCanvas.h"
#include "controls/ListBox.h"
#include "controls/MenuButton.h"
#include "controls/SourceListModel.h"
#include "doclist/KtListBox.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/ListPagePart.h"
#include "filing/PageListPart.h"
#include "output/OutputOpen.h"
#include "output/OutputPart.h"
#include "platform/AppFolders.h"
#include "platform/ModeTimer.h"
#include "sourcelist/SourceListPart.h"
#include "store/SearchText.h"
#include "texts/SharedTexts.h"
#include "viewer/DocViewPart.h"
#include "viewer/KtPreview.h"
#include "viewer/PreviewSheet.h"
#include "viewer/ViewerPart.h"

#include <QTest>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUrl>
#include <QLabel>
#include <QStackedWidget>

#include <sqlite3.h>

#include <cstring>
#include <functional>

namespace {

bool errorsNone()
{
    for (const KtMsgDialog::Shown &d : KtMsgDialog::shownDialogs())
        if (d.form == QLatin1String("Error"))
            return false;
    return true;
}

class MainPreviewTest : public TempHomeTest
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(openListedArchive(main, QStringLiteral("Preview.vellumrydb"), 4));
    }
    void TearDown() override
    {
        main.reset();
        KtMsgDialog::resetScript();
    }

    // Gives row's document these pages (file names; each with a thumbnail).
    QString setPages(int row, const QStringList &names)
    {
        const QString id = main->listPage()->KtListItems->Cell(row, 20);
        EXPECT_TRUE(main->db.execute(QStringLiteral("DELETE FROM Scan WHERE ItemID=?"), {id}));
        for (int page = 0; page < names.size(); ++page)
            EXPECT_TRUE(main->db.execute(
                QStringLiteral("INSERT INTO Scan (ItemID, Page, Preview, FileName) VALUES (?,?,?,?)"),
                {id, page + 1, ArchiveFixture::smallJpeg(), names[page]}));
        return id;
    }

    void select(int row)
    {
        main->listPage()->KtListItems->ListIndex(row);
        main->viewer()->ActualPage = 0;
        main->viewer()->TotalPage = 0;
        main->viewer()->SubReadPreview();
    }

    QString fileRow() const
    {
        for (const PreviewSheet::Row &r : PreviewSheet::parse(main->viewer()->KtPreview1->detail))
            if (r.label == Languages::Cons_File())
                return r.value;
        return QStringLiteral("(none)");
    }

    QString counter(int actual, int total) const
    {
        return Languages::Cons_Page() + QStringLiteral(" %1/%2").arg(actual).arg(total);
    }

    std::unique_ptr<MainWindow> main;
};

} // namespace

TEST_F(MainPreviewTest, PagesCountedOnceAndButtonsFollow)
{
    setPages(0, {QStringLiteral("a.pdf"), QString(), QStringLiteral("c.jpg")});
    select(0);
    EXPECT_EQ(main->listPage()->TextPage->text(), counter(1, 3));
    EXPECT_EQ(main->docView()->TextPageView->text(), counter(1, 3));
    EXPECT_FALSE(main->listPage()->BouttonPrevious->isEnabled());
    EXPECT_TRUE(main->listPage()->BouttonNext->isEnabled());
    // The thumbnail is decoded behind the window, and comes a moment later.
    EXPECT_TRUE(main->viewer()->KtPreview1->picture().isNull());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !main->viewer()->KtPreview1->picture().isNull(); }, 30000));
    EXPECT_EQ(main->viewer()->KtPreview1->myTitle, main->listPage()->KtListItems->Cell(0, 1));
    EXPECT_EQ(fileRow(), QStringLiteral("a.pdf\n\nc.jpg")); // storage order

    // Another page of the same document is not counted again.
    main->viewer()->ActualPage = 3;
    main->db.execute(QStringLiteral("DELETE FROM Scan WHERE ItemID=? AND Page=1"), {main->listPage()->KtListItems->Cell(0, 20)});
    main->viewer()->SubReadPreview();
    EXPECT_EQ(main->listPage()->TextPage->text(), counter(3, 3));
    EXPECT_TRUE(main->listPage()->BouttonPrevious->isEnabled());
    EXPECT_FALSE(main->listPage()->BouttonNext->isEnabled());
}

// A page's name is stored after its file: the names the preview read are
// kept while nothing is committed, and read again after a commit of this
// connection or of another, for another document, after the archive is
// opened again, and always while this connection holds an uncommitted write.
TEST_F(MainPreviewTest, PageNamesAreReadAgainOnlyAfterAChange)
{
    const QString id = setPages(0, {QStringLiteral("a.pdf"), QStringLiteral("b.pdf")});
    setPages(1, {QStringLiteral("other.pdf")});
    int reads = 0;
    const auto watch = [&] {
        sqlite3_trace_v2(
            main->db.handle(), SQLITE_TRACE_STMT,
            [](unsigned, void *count, void *statement, void *) {
                const char *sql = sqlite3_sql(static_cast<sqlite3_stmt *>(statement));
                if (sql && std::strstr(sql, "SELECT FileName FROM Scan"))
                    ++*static_cast<int *>(count);
                return 0;
            },
            &reads);
    };
    watch();
    const auto rename = [&](Database &db, const char *name) {
        EXPECT_TRUE(db.execute(QStringLiteral("UPDATE Scan SET FileName=? WHERE ItemID=? AND Page=2"),
                               {QString::fromLatin1(name), id}));
    };
    struct Step
    {
        const char *what;
        std::function<void()> change;
        int reads;
        QString names;
    };
    const QList<Step> steps = {
        {"first read", [&] { select(0); }, 1, "a.pdf\nb.pdf"},
        {"nothing changed", [&] { main->viewer()->SubReadPreview(); }, 1, "a.pdf\nb.pdf"},
        {"a commit here", [&] { rename(main->db, "c.pdf"); }, 2, "a.pdf\nc.pdf"},
        {"a commit of another connection",
         [&] {
             Database other;
             ASSERT_TRUE(other.open(main->db.path()));
             rename(other, "d.pdf");
         },
         3, "a.pdf\nd.pdf"},
        {"another document", [&] { select(1); }, 4, "other.pdf"},
        {"back", [&] { select(0); }, 5, "a.pdf\nd.pdf"},
        {"uncommitted",
         [&] {
             ASSERT_TRUE(main->db.exec(QStringLiteral("BEGIN")));
             rename(main->db, "e.pdf");
         },
         6, "a.pdf\ne.pdf"},
        {"still uncommitted", [] {}, 7, "a.pdf\ne.pdf"},
        {"rolled back", [&] { ASSERT_TRUE(main->db.exec(QStringLiteral("ROLLBACK"))); }, 8, "a.pdf\nd.pdf"},
        {"kept", [] {}, 8, "a.pdf\nd.pdf"},
        {"the archive opened again", [&] { main->viewer()->archiveChanged(); }, 9, "a.pdf\nd.pdf"},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        main->viewer()->SubReadPreview();
        EXPECT_EQ(reads, step.reads);
        EXPECT_EQ(fileRow(), step.names);
    }
    sqlite3_trace_v2(main->db.handle(), 0, nullptr, nullptr);
    EXPECT_TRUE(errorsNone());
}

TEST_F(MainPreviewTest, DocumentsWithoutPagesOrNamesAndNoSelection)
{
    setPages(1, {});
    select(1);
    EXPECT_EQ(main->listPage()->TextPage->text(), counter(0, 0));
    EXPECT_FALSE(main->listPage()->BouttonPrevious->isEnabled());
    EXPECT_FALSE(main->listPage()->BouttonNext->isEnabled());
    EXPECT_TRUE(main->viewer()->KtPreview1->picture().isNull());
    EXPECT_EQ(fileRow(), QLatin1Char('<') + Languages::Cons_NoFile() + QLatin1Char('>'));

    setPages(2, {QString(), QString(), QString()});
    select(2);
    EXPECT_EQ(fileRow(), QStringLiteral("< 3 ") + Languages::Cons_Documents() + QLatin1Char('>'));

    // No row, and a row whose ID is no number: the counters read 0/0 and the
    // page numbers stay as they were.
    for (const QString &badId : {QString(), QStringLiteral("1 OR 1=1")}) {
        if (badId.isEmpty()) {
            main->listPage()->KtListItems->ListIndex(-1);
        } else {
            main->listPage()->KtListItems->ListIndex(2);
            main->listPage()->KtListItems->Cell(2, 20, badId);
        }
        main->viewer()->ActualPage = 2;
        main->viewer()->TotalPage = 5;
        main->listPage()->BouttonNext->setEnabled(true);
        main->viewer()->SubReadPreview();
        EXPECT_EQ(main->listPage()->TextPage->text(), Languages::Cons_Page() + QStringLiteral(" 0/0"));
        EXPECT_EQ(main->docView()->TextPageView->text(), Languages::Cons_Page() + QStringLiteral(" 0/0"));
        EXPECT_FALSE(main->listPage()->BouttonNext->isEnabled());
        EXPECT_EQ(main->viewer()->ActualPage, 2);
        EXPECT_EQ(main->viewer()->TotalPage, 5);
        EXPECT_TRUE(main->viewer()->KtPreview1->detail.isEmpty());
    }
}

TEST_F(MainPreviewTest, IconComesFromTheCurrentAppearanceOnly)
{
    const QString book = main->listPage()->KtListItems->Cell(0, 0);
    QImage light(8, 8, QImage::Format_ARGB32);
    light.fill(Qt::red);
    main->sourceList()->Var_Icon[book] = light;
    main->sourceList()->Var_IconDark.remove(book);
    select(0);
    EXPECT_EQ(main->viewer()->KtPreview1->icon, light); // the test runs in the light appearance
    main->sourceList()->Var_Icon.remove(book);
    main->sourceList()->Var_IconDark[book] = light;
    select(0);
    EXPECT_TRUE(main->viewer()->KtPreview1->icon.isNull());
}

TEST_F(MainPreviewTest, PaneEventsReachTheWindow)
{
    // The chosen mode is remembered for the current view.
    struct Case {
        int page, displayMode;
        size_t flag;
    } cases[] = {{0, 0, 0}, {0, 2, 2}, {1, 1, 3}, {2, 0, 4}};
    for (const Case &c : cases) {
        main->state.PreviewMode.fill(true);
        main->MainPage->setCurrentIndex(c.page);
        main->listPage()->KtListItems->DisplayMode = c.displayMode;
        emit main->viewer()->KtPreview1->NewPreviewMode(false);
        for (size_t i = 0; i < main->state.PreviewMode.size(); ++i)
            EXPECT_EQ(main->state.PreviewMode[i], i != c.flag) << c.page << " " << c.displayMode << " " << i;
    }

    // Sliding out hides the pane's page buttons and counter, keeping their
    // state; the document view page's counter stays.
    main->listPage()->BouttonNext->setEnabled(true);
    main->listPage()->TextPage->setText(QStringLiteral("x"));
    emit main->viewer()->KtPreview1->DisplayAction(false);
    EXPECT_TRUE(main->listPage()->BouttonPrevious->isHidden());
    EXPECT_TRUE(main->listPage()->BouttonNext->isHidden());
    EXPECT_TRUE(main->listPage()->TextPage->isHidden());
    EXPECT_TRUE(main->listPage()->BouttonNext->isEnabled());
    EXPECT_EQ(main->listPage()->TextPage->text(), QStringLiteral("x"));
    emit main->viewer()->KtPreview1->DisplayAction(true);
    EXPECT_FALSE(main->listPage()->TextPage->isHidden());
    EXPECT_FALSE(main->listPage()->BouttonNext->isHidden());
}

TEST_F(MainPreviewTest, DocumentViewShowsACopyOfTheStoredPage)
{
    const QString id = main->listPage()->KtListItems->Cell(0, 20);
    ASSERT_TRUE(main->db.execute(QStringLiteral("DELETE FROM Scan WHERE ItemID=?"), {id}));
    struct Page {
        QByteArray bytes;
        QString typ;
    };
    const QList<Page> pages = {{ArchiveFixture::smallJpeg(), QStringLiteral("image/jpeg")},
                               {ArchiveFixture::smallPdf(), QString()},
                               {ArchiveFixture::smallPdf(), QStringLiteral("application/pdf")}};
    for (int i = 0; i < pages.size(); ++i)
        ASSERT_TRUE(main->db.execute(
            QStringLiteral("INSERT INTO Scan (ItemID, Page, Preview, Image, Typ, FileName) VALUES (?,?,?,?,?,?)"),
            {id, i + 1, ArchiveFixture::smallJpeg(), pages[i].bytes, pages[i].typ, QStringLiteral("x")}));
    select(0);
    main->viewer()->KtPreview1_Action(main->viewer()->KtPreview1);
    // The page shows at once; its stored page is copied a moment later.
    EXPECT_EQ(main->MainPage->currentIndex(), 1);
    EXPECT_TRUE(QTest::qWaitFor([this] { return main->viewer()->ViewName.endsWith(QStringLiteral(".jpg")); }, 10000));
    // The picture's page once the PDF worker has read the picture.
    EXPECT_TRUE(QTest::qWaitFor(
        [] { return QFile::exists(QDir(App::CachesPath).filePath(QStringLiteral("ScanView.html"))); }, 30000));
    EXPECT_FALSE(main->docView()->ButtonPLeft->isEnabled());
    EXPECT_TRUE(main->docView()->ButtonPRight->isEnabled());
    EXPECT_FALSE(main->docView()->CanvasBottomView->isHidden());

    // The pane's arrow turns the page here too; each showing has its own copy.
    const QString first = main->viewer()->ViewName;
    main->viewer()->BouttonNext_Action(main->listPage()->BouttonNext);
    EXPECT_EQ(main->viewer()->ActualPage, 2);
    EXPECT_EQ(main->docView()->TextPageView->text(), counter(2, 3));
    EXPECT_TRUE(QTest::qWaitFor([&first, this] { return main->viewer()->ViewName != first; }, 10000));
    EXPECT_TRUE(main->viewer()->ViewName.endsWith(QStringLiteral(".pdf"))); // found from its header
    EXPECT_NE(main->viewer()->ViewName, first);
    QFile copy(main->viewer()->ViewName);
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), ArchiveFixture::smallPdf());
    EXPECT_TRUE(main->docView()->ButtonPLeft->isEnabled());
    EXPECT_TRUE(main->docView()->ButtonPRight->isEnabled());

    // No stored page: the blank page, the arrows untouched.
    main->viewer()->ActualPage = 7;
    main->viewer()->SubReadView(id);
    EXPECT_TRUE(QTest::qWaitFor([] { return QFile::exists(QDir(App::CachesPath).filePath(QStringLiteral("Nil.html"))); }, 10000));
    EXPECT_TRUE(main->docView()->ButtonPLeft->isEnabled());
    main->viewer()->SubReadView(QString());
    EXPECT_EQ(main->MainPage->currentIndex(), 1);
    EXPECT_TRUE(errorsNone());
}

TEST_F(MainPreviewTest, EntryPageShowsTheSelectedFileFromWhereItLies)
{
    const QDir caches(App::CachesPath);
    QTemporaryDir import;
    ASSERT_TRUE(import.isValid());
    // Names with a quote, "<", "#", "%" and blanks still show.
    const QString jpeg = QDir(import.path()).filePath(QStringLiteral("a \"b<c#d%e.jpg"));
    const QString pdf = QDir(import.path()).filePath(QStringLiteral("page.pdf"));
    for (const auto &[path, bytes] : {std::pair{jpeg, ArchiveFixture::smallJpeg()}, std::pair{pdf, ArchiveFixture::smallPdf()}}) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    PageListPart *list = main->pageList();
    list->removeAllPages();
    // Choosing a row refreshes the list, which keeps a hand-made order.
    list->ListScanManualSort = true;
    for (const QString &path : {jpeg, pdf, QDir(import.path()).filePath(QStringLiteral("gone.jpg"))})
        list->SubAppendScanRow(QFileInfo(path).fileName(), path, QString(), QString(), QString(), false);

    // A picture: a copy of the same name in the caches folder, and the
    // picture page refers to the copy.
    list->choosePage(0);
    main->viewer()->SubReadScanView();
    EXPECT_EQ(main->viewer()->LastSelectedView, jpeg);
    EXPECT_TRUE(QFile::exists(caches.filePath(QFileInfo(jpeg).fileName())));
    // The picture's page once the PDF worker has read the picture.
    QFile page(caches.filePath(QStringLiteral("ScanView.html")));
    EXPECT_TRUE(QTest::qWaitFor([&page] { return page.exists(); }, 30000));
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(page.readAll());
    const QString url = QUrl::fromLocalFile(caches.filePath(QFileInfo(jpeg).fileName())).toString(QUrl::FullyEncoded);
    EXPECT_TRUE(html.contains(QStringLiteral("<img src=\"") + url.toHtmlEscaped() + QLatin1Char('"'))) << html.toStdString();
    EXPECT_FALSE(html.contains(import.path()));

    // A PDF is shown from its own folder: nothing is copied.
    list->choosePage(1);
    main->viewer()->SubReadScanView();
    EXPECT_FALSE(QFile::exists(caches.filePath(QStringLiteral("page.pdf"))));

    // A file gone since it was listed: its path is remembered, no dialog.
    list->choosePage(2);
    main->viewer()->SubReadScanView();
    EXPECT_TRUE(main->viewer()->LastSelectedView.endsWith(QStringLiteral("gone.jpg")));
    EXPECT_TRUE(errorsNone());

    // No selection: the blank page and nothing remembered.
    list->choosePage(-1);
    main->viewer()->SubReadScanView();
    EXPECT_TRUE(main->viewer()->LastSelectedView.isEmpty());
    EXPECT_TRUE(QFile::exists(caches.filePath(QStringLiteral("Nil.html"))));
}

TEST_F(MainPreviewTest, OpeningWritesEveryFileIntoTheCachesFolderUnderAFreeName)
{
    QStringList opened;
    OutputOpen::setOpenerForTest([&opened](const QUrl &url) {
        opened << QFileInfo(url.toLocalFile()).fileName();
        return true;
    });
    const QString id = setPages(0, {QString(), QString(), QString()});
    ASSERT_TRUE(main->db.execute(QStringLiteral("UPDATE Scan SET Image=?, Typ='image/jpeg' WHERE ItemID=?"),
                                 {ArchiveFixture::smallJpeg(), id}));
    main->output()->SubOpenInPreview(id);
    main->output()->SubOpenInPreview(id); // earlier copies stay
    EXPECT_EQ(opened, (QStringList{"Preview_1.jpg", "Preview_2.jpg", "Preview_3.jpg", "Preview_4.jpg",
                                   "Preview_5.jpg", "Preview_6.jpg"}));

    // A stored name that tries to leave the folder lands inside it, with the
    // extension of its type; the same name twice in one call is numbered.
    opened.clear();
    const QString other = setPages(1, {QStringLiteral("../x.desktop"), QStringLiteral("../x.desktop")});
    ASSERT_TRUE(main->db.execute(QStringLiteral("UPDATE Scan SET Image=?, Typ='image/jpeg' WHERE ItemID=?"),
                                 {ArchiveFixture::smallJpeg(), other}));
    main->output()->SubOpenInPreview(other);
    ASSERT_EQ(opened.size(), 2);
    EXPECT_NE(opened[0], opened[1]);
    for (const QString &name : opened) {
        EXPECT_TRUE(name.endsWith(QStringLiteral(".jpg"))) << name.toStdString();
        EXPECT_TRUE(QFile::exists(QDir(App::CachesPath).filePath(name)));
    }

    // No stored bytes in the first file, or an ID that is no number: nothing.
    opened.clear();
    main->output()->SubOpenInPreview(setPages(2, {QStringLiteral("a.pdf")}));
    main->output()->SubOpenInPreview(QStringLiteral("1 OR 1=1"));
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(errorsNone());
    OutputOpen::setOpenerForTest({});
}

TEST_F(MainPreviewTest, SettingsHideThePaneAtStartUpAndTheLayoutKeepsItsBottomEdge)
{
    main->resize(1000, 700);
    main->show();
    main->SubResize();
    KtPreview *pane = main->viewer()->KtPreview1;
    const int bottom = main->centralWidget()->height() - 24;
    EXPECT_EQ(pane->maxPreviewHeight, main->centralWidget()->height() - 320);
    EXPECT_EQ(pane->y() + pane->height(), bottom);

    // Read hidden: the sizing flag is set before the slide starts, set aside
    // while it runs and given back when the pane has slid down.
    for (const bool automatic : {true, false}) {
        pane->isShow = true;
        pane->isAutoResizing = true;
        pane->resize(pane->width(), 226);
        main->state.KtPreview1_isShow = false;
        main->state.KtPreview1_isAutoResizing = automatic;
        main->viewer()->SubApplyPreviewSettings();
        EXPECT_TRUE(pane->TimerHide()->isActive());
        EXPECT_FALSE(pane->isAutoResizing);
        EXPECT_EQ(pane->lastMode, automatic);
        for (int ticks = 0; pane->isShow && ticks < 10; ++ticks)
            pane->TimerHide_Action();
        EXPECT_FALSE(pane->isShow);
        EXPECT_FALSE(pane->TimerHide()->isActive());
        EXPECT_EQ(pane->isAutoResizing, automatic);
        EXPECT_EQ(pane->height(), 18);
        EXPECT_EQ(pane->y() + pane->height(), bottom) << automatic;
        EXPECT_FALSE(main->state.KtPreview1_isShow);
        EXPECT_EQ(main->state.KtPreview1_isAutoResizing, automatic);
    }

    // Read shown: only the flag is given.
    pane->isShow = true;
    main->state.KtPreview1_isShow = true;
    main->state.KtPreview1_isAutoResizing = false;
    main->viewer()->SubApplyPreviewSettings();
    EXPECT_FALSE(pane->TimerHide()->isActive());
    EXPECT_FALSE(pane->isAutoResizing);
}
