#pragma once
// A shown main window on a small archive, for tests that need the real web
// view: bounded waits for its loads and scripts.

#include "ListedArchive.h"
#include "ArchiveFixture.h"
#include "../mainwindow/ListTestSupport.h"
#include "RecordingStoreUi.h"
#include "TempHome.h"

#include "app/App.h"
#include "app/KtMsgDialog.h"
#include "controls/SourceListModel.h"
#include "doclist/KtListBox.h"
#include "mainwindow/Main.h"
#include "platform/AppFolders.h"
#include "platform/ModeTimer.h"
#include "store/SearchText.h"
#include "viewer/WebView.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <QWebEnginePage>

#include <functional>
#include <memory>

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
        QObject::connect(main->HTMLScan, &QWebEngineView::loadFinished, main.get(), [this](bool) { ++loads; });
        QObject::connect(main->HTMLScan, &WebView::StatusChanged, main.get(),
                         [this](const QString &s) { statuses << s; });
    }
    void TearDown() override
    {
        main.reset();
        KtMsgDialog::resetScript();
    }

    // Runs the start-up check and waits for its last report.
    bool runCheck()
    {
        main->SubCheckAcrobatReader();
        return waitFor([this] {
            for (const QString &s : statuses)
                if (s.startsWith(QStringLiteral("navigator.pdfViewerEnabled:"), Qt::CaseInsensitive))
                    return true;
            return false;
        });
    }

    // Waits for the next load to finish since the last wait.
    bool waitLoaded()
    {
        const bool done = waitFor([this] { return loads > seen; });
        seen = loads;
        // The PDF viewer and pictures settle a moment after the load.
        QTest::qWait(300);
        return done;
    }

    QVariant js(const QString &script)
    {
        QVariant result;
        bool done = false;
        main->HTMLScan->page()->runJavaScript(script, [&](const QVariant &v) {
            result = v;
            done = true;
        });
        waitFor([&done] { return done; }, 10000);
        return result;
    }

    // Gives row's document these pages, without file names.
    QString storePages(int row, const QList<StoredPage> &pages)
    {
        const QString id = main->KtListItems->Cell(row, 20);
        EXPECT_TRUE(main->db.execute(QStringLiteral("DELETE FROM Scan WHERE ItemID=?"), {id}));
        for (int i = 0; i < pages.size(); ++i)
            EXPECT_TRUE(main->db.execute(
                QStringLiteral("INSERT INTO Scan (ItemID, Page, Preview, Image, Typ, FileName) VALUES (?,?,?,?,?,'')"),
                {id, i + 1, ArchiveFixture::smallJpeg(), pages[i].bytes, pages[i].typ}));
        return id;
    }

    // Selects row and shows its document on the document view page.
    void showDocument(int row)
    {
        main->KtListItems->ListIndex(row);
        main->ActualPage = 0;
        main->TotalPage = 0;
        main->SubReadPreview();
        main->KtPreview1_Action(main->KtPreview1);
    }

    static bool noErrors()
    {
        for (const KtMsgDialog::Shown &d : KtMsgDialog::shownDialogs())
            if (d.form == QLatin1String("Error"))
                return false;
        return true;
    }

    std::unique_ptr<Main> main;
    QStringList statuses;
    int loads = 0;
    int seen = 0;
};

} // namespace WebViewTest
