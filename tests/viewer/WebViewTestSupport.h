#pragma once
// A shown main window on a small archive, for tests that need the real web
// view: bounded waits for its loads and scripts.

#include "ListedArchive.h"
#include "ArchiveFixture.h"
#include "../doclist/ListTestSupport.h"
#include "RecordingStoreUi.h"
#include "TempHome.h"

#include "app/App.h"
#include "app/KtMsgDialog.h"
#include "controls/SourceListModel.h"
#include "doclist/KtListBox.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/ListPagePart.h"
#include "platform/AppFolders.h"
#include "platform/ModeTimer.h"
#include "store/SearchText.h"
#include "viewer/ViewerPart.h"
#include "viewer/WebView.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <QWebEnginePage>

#include <functional>
#include <memory>
#include <optional>

namespace WebViewTest {

inline bool waitFor(const std::function<bool()> &done, int ms = 30000)
{
    return QTest::qWaitFor(done, ms);
}

inline void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

struct StoredPage {
    QByteArray bytes;
    QString typ;
};

class MainWebViewTest : public TempHomeTest
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(openListedArchive(main, QStringLiteral("Web.vellumrydb"), 3));
        main->resize(1100, 760);
        main->show();
        main->SubResize();
        QObject::connect(main->viewer()->HTMLScan, &WebView::loadStarted, main.get(), [this] { ++started; });
        QObject::connect(main->viewer()->HTMLScan, &WebView::loadFinished, main.get(),
                         [this](bool) { finishedAt = started; });
        QObject::connect(main->viewer()->HTMLScan, &WebView::StatusChanged, main.get(),
                         [this](const QString &s) { statuses << s; });
    }
    void TearDown() override
    {
        main.reset();
        KtMsgDialog::resetScript();
    }

    // Whether the view is at rest: the last load it started has finished
    // and none runs now.
    bool settled() const
    {
        const WebView *web = main->viewer()->HTMLScan;
        return finishedAt == started && !(web->hasPage() && web->page()->isLoading());
    }

    // Runs the start-up check and waits for its last report and for the end
    // of its own load, which a later waitLoaded() must not take for its own.
    bool runCheck()
    {
        main->viewer()->SubCheckAcrobatReader();
        const bool done = waitFor([this] {
            for (const QString &s : statuses)
                if (s.startsWith(QStringLiteral("navigator.pdfViewerEnabled:"), Qt::CaseInsensitive))
                    return started > seen && settled();
            return false;
        });
        seen = started;
        return done;
    }

    // Waits until a load started since the last wait (or the check) has
    // finished and the view is at rest; a load that ended before then
    // counts for nothing.
    bool waitLoaded()
    {
        const bool done = waitFor([this] { return started > seen && settled(); });
        seen = started;
        return done;
    }

    // The value of a script in the shown page. Its answer lands in state of
    // its own: when it comes after the wait gave up, or as the page goes at
    // tear-down, it writes into nothing that has gone.
    QVariant js(const QString &script)
    {
        const auto answer = std::make_shared<std::optional<QVariant>>();
        main->viewer()->HTMLScan->page()->runJavaScript(script, [answer](const QVariant &v) { *answer = v; });
        waitFor([answer] { return answer->has_value(); });
        return answer->value_or(QVariant());
    }

    // Gives row's document these pages, each under fileName (none unless
    // given).
    QString storePages(int row, const QList<StoredPage> &pages, const QString &fileName = QString())
    {
        const QString id = main->listPage()->KtListItems->Cell(row, 20);
        EXPECT_TRUE(main->db.execute(QStringLiteral("DELETE FROM Scan WHERE ItemID=?"), {id}));
        for (int i = 0; i < pages.size(); ++i)
            EXPECT_TRUE(main->db.execute(
                QStringLiteral("INSERT INTO Scan (ItemID, Page, Preview, Image, Typ, FileName) VALUES (?,?,?,?,?,?)"),
                {id, i + 1, ArchiveFixture::smallJpeg(), pages[i].bytes, pages[i].typ, fileName.isNull() ? QStringLiteral("") : fileName}));
        return id;
    }

    // Selects row and shows its document on the document view page.
    void showDocument(int row)
    {
        main->listPage()->KtListItems->ListIndex(row);
        main->viewer()->ActualPage = 0;
        main->viewer()->TotalPage = 0;
        main->viewer()->SubReadPreview();
        main->viewer()->KtPreview1_Action(main->viewer()->KtPreview1);
    }

    static bool noErrors()
    {
        for (const KtMsgDialog::Shown &d : KtMsgDialog::shownDialogs())
            if (d.form == QLatin1String("Error"))
                return false;
        return true;
    }

    std::unique_ptr<MainWindow> main;
    QStringList statuses;
    int started = 0;    // loads the view started
    int finishedAt = 0; // the value of started when a load last finished
    int seen = 0;       // loads started up to the last wait
};

} // namespace WebViewTest
