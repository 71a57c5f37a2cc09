#pragma once
// A main window with an archive open in the test's home, a source list whose
// one marked row lists every document outside the trash, and helpers to add
// documents, select them in the document list and read their tags back.

#include "QStringPrinter.h"
#include "RecordingStoreUi.h"
#include "TempHome.h"

#include "app/KtMsgDialog.h"
#include "controls/ListBox.h"
#include "controls/SourceListModel.h"
#include "databases/DatabasesPart.h"
#include "doclist/KtListBox.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/ListPagePart.h"
#include "platform/AppFolders.h"
#include "platform/Database.h"
#include "platform/ModeTimer.h"
#include "sourcelist/SourceListPart.h"
#include "tags/TagText.h"
#include "tags/WinTags.h"
#include "texts/Languages.h"

#include <QTimer>

#include <gtest/gtest.h>
#include <memory>

inline SourceRow sourceRow(const QString &caption, const QString &kind, const QString &mark, const QString &sql,
                           const QVariantList &values = {})
{
    SourceRow r;
    r.cells[SourceRow::Caption] = caption;
    r.cells[SourceRow::NodeKind] = kind;
    r.cells[SourceRow::FilterMark] = mark;
    r.setCondition({sql, values});
    return r;
}

class MainArchiveTest : public TempHomeTest
{
protected:
    void SetUp() override
    {
        Languages::setLanguage(QStringLiteral("FR"));
        ASSERT_TRUE(AppFolders::ensure());
        KtMsgDialog::queueAnswers({});
        main = MainWindow::make();
        main->databases()->setStoreUi(std::make_shared<RecordingStoreUi>());
        main->databases()->SubDBOpen(QStringLiteral("Archive.vellumrydb"));
        ASSERT_TRUE(main->db.isOpen());
        main->sourceList()->ListDBRows->clear();
        main->sourceList()->ListDBRows->appendRow(sourceRow(QStringLiteral("Tout"), QStringLiteral("DB"), QStringLiteral("1"),
                                              QStringLiteral("Not ToDel")));
    }
    void TearDown() override
    {
        delete WinTags::instance();
        main.reset();
        KtMsgDialog::resetScript();
        Languages::setLanguage(QString());
    }

    // A document with this tag text and a search text in the form filing writes.
    qint64 document(const QString &tags, bool inTrash = false)
    {
        EXPECT_TRUE(main->db.execute(QStringLiteral("INSERT INTO Item (Typ, Tags, Search, ToDel) VALUES ('IN', ?, ?, ?)"),
                                     {tags, TagText::rewriteSearch(QStringLiteral("c|x|n"), tags), inTrash}));
        return main->db.lastInsertRowId();
    }
    // Lists the documents again and selects these.
    void select(const QList<qint64> &ids)
    {
        main->listPage()->SubReadItem();
        for (int ticks = 0; main->listPage()->TimerUpdateSearch->isActive() && ticks < 1000; ++ticks)
            main->listPage()->TimerUpdateSearch_Action();
        KtListBox *list = main->listPage()->KtListItems;
        for (int i = 0; i < list->ListCount(); ++i) {
            const bool wanted = ids.contains(list->Cell(i, ListRow::KeyColumn).toLongLong());
            list->Selected(i, wanted);
            if (wanted && ids.size() == 1)
                list->ListIndex(i);
        }
        ASSERT_EQ(list->SelCount(), ids.size());
    }
    QString tagsOf(qint64 id)
    {
        return main->db.scalar(QStringLiteral("SELECT Tags FROM Item WHERE ID=?"), {id}).toString();
    }

    std::unique_ptr<MainWindow> main;
};
