/*
 * Builds an archive file and changes it through a connection of its own, then has the window open
 * it and fills the list from a single source row. The order matters: the search text and the trash
 * flags must be in the file before the window reads it, and the source row must be there before
 * SubReadItem.
 */
#pragma once
// The viewer tests' common start: a main window over a small archive of the
// database folder, every document in the trash taken out and listed, the
// search text built.

#include "ArchiveFixture.h"
#include "../doclist/ListTestSupport.h"
#include "RecordingStoreUi.h"
#include "app/App.h"
#include "app/KtMsgDialog.h"
#include "controls/SourceListModel.h"
#include "databases/DatabasesPart.h"
#include "doclist/KtListBox.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/ListPagePart.h"
#include "platform/AppFolders.h"
#include "platform/Database.h"
#include "platform/ModeTimer.h"
#include "sourcelist/SourceListPart.h"
#include "store/SearchText.h"

#include <QDir>

#include <gtest/gtest.h>

#include <memory>

// A failed ASSERT only returns from this function, possibly with main still empty, so callers
// should check for fatal failures before using it.
inline void openListedArchive(std::unique_ptr<MainWindow> &main, const QString &file, int documents)
{
    ASSERT_TRUE(AppFolders::ensure());
    App::CachesPath = AppFolders::cachesPath();
    ASSERT_TRUE(QDir().mkpath(App::CachesPath));
    KtMsgDialog::queueAnswers({});
    main = MainWindow::make();
    main->databases()->setStoreUi(std::make_shared<RecordingStoreUi>());
    const QString path = QDir(AppFolders::dbPath()).filePath(file);
    ArchiveFixture::Options o;
    o.documents = documents;
    o.textChars = 20;
    QString error;
    ASSERT_TRUE(ArchiveFixture::build(path, o, &error)) << error.toStdString();
    {
        Database db;
        ASSERT_TRUE(db.open(path));
        RecordingStoreUi quiet;
        ASSERT_TRUE(SearchText::rebuild(db, &quiet));
        ASSERT_TRUE(db.exec(QStringLiteral("UPDATE Item SET ToDel=0")));
    }
    main->databases()->SubDBOpen(file);
    ASSERT_TRUE(main->db.isOpen());
    main->sourceList()->ListDBRows->clear();
    main->sourceList()->ListDBRows->appendRow(sourceRow("DB", "1", "Not ToDel"));
    main->listPage()->SubReadItem();
    // Ticks by hand until the timer stops, at most 100 times, so a search update that never
    // finishes cannot hang the test.
    for (int ticks = 0; main->listPage()->TimerUpdateSearch->isActive() && ticks < 100; ++ticks)
        main->listPage()->TimerUpdateSearch_Action();
    ASSERT_GE(main->listPage()->KtListItems->ListCount(), documents);
}
