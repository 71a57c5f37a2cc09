#pragma once
// A main window over a small archive of the database folder, its document
// list loaded from one source-list row that lists every document (trash
// included) by ID, with what the tests of its commands observe: dialogs,
// the change stamp and reloads.

#include "CommandsTestSupport.h"
#include "RecordingStoreUi.h"
#include "TempHome.h"

#include "app/KtDate.h"
#include "app/KtFormat.h"
#include "app/KtMsgDialog.h"
#include "commands/CommandsPart.h"
#include "controls/SourceListModel.h"
#include "controls/SourceRow.h"
#include "databases/DatabasesPart.h"
#include "doclist/KtListBox.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/ListPagePart.h"
#include "platform/AppFolders.h"
#include "platform/ModeTimer.h"
#include "sourcelist/SourceListPart.h"
#include "store/ArchiveFiles.h"
#include "texts/Languages.h"

#include <QDir>
#include <QLocale>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTimer>

class MainCommandsTest : public TempHomeTest
{
protected:
    void SetUp() override
    {
        Languages::setLanguage(QStringLiteral("FR"));
        KtFormat::setSystemLocale(QLocale(QStringLiteral("en_US")));
        KtFormat::setSettings(0);
        KtDate::setSystemLocale(QLocale(QStringLiteral("de_DE")));
        ASSERT_TRUE(AppFolders::ensure());
        KtMsgDialog::queueAnswers({});
        main = MainWindow::make();
        main->databases()->setStoreUi(std::make_shared<RecordingStoreUi>());
        main->state.DefaultSort = -1;   // listed by ID
    }
    void TearDown() override
    {
        main.reset();
        KtMsgDialog::resetScript();
        KtDate::setSystemLocale(QLocale::system());
        KtFormat::setSystemLocale(QLocale::system());
        Languages::setLanguage(QString());
    }

    QString dbFile(const QString &name) const { return QDir(AppFolders::dbPath()).filePath(name); }

    // A new archive file "<name>.vellumrydb" of the database folder holding
    // the documents, opened and listed; their IDs in the order given.
    QList<qint64> open(const QString &name, const QList<Doc> &docs)
    {
        QList<qint64> ids;
        {
            Database db;
            EXPECT_EQ(ArchiveFiles::createFile(db, AppFolders::dbPath(), name, nullptr),
                      ArchiveFiles::CreateStatus::Created);
            for (const Doc &d : docs)
                ids << addDoc(db, d);
        }
        main->databases()->SubDBOpen(name + QStringLiteral(".vellumrydb"));
        listEverything();
        return ids;
    }

    // The open archive's documents listed by ID, trash included.
    void listEverything()
    {
        EXPECT_TRUE(main->db.isOpen());
        main->sourceList()->ListDBRows->clear();
        SourceRow all;
        all.cells[SourceRow::NodeKind] = QStringLiteral("DB");
        all.cells[SourceRow::FilterMark] = QStringLiteral("1");
        all.setCondition({QStringLiteral("Item.ID>?"), {0}});
        main->sourceList()->ListDBRows->appendRow(all);
        reload();
    }

    // Reads the list again, to its end.
    void reload()
    {
        main->listPage()->SubReadItem();
        for (int ticks = 0; main->listPage()->TimerUpdateSearch->isActive() && ticks < 1000; ++ticks)
            main->listPage()->TimerUpdateSearch_Action();
    }

    int rowOf(qint64 id) const { return main->listPage()->KtListItems->Items.RowOfKey(QString::number(id)); }

    // Exactly these documents selected, the first one current.
    void select(const QList<qint64> &ids)
    {
        KtListBox *list = main->listPage()->KtListItems;
        list->Items.DeselectAll();
        for (const qint64 id : ids)
            list->Selected(rowOf(id), true);
    }

    QStringList listed() const
    {
        QStringList out;
        for (int r = 0; r < main->listPage()->KtListItems->ListCount(); ++r)
            out << main->listPage()->KtListItems->Cell(r, ListRow::KeyColumn);
        return out;
    }

    // The change stamp set back, to tell whether a command writes it.
    void clearStamp() { main->db.execute(QStringLiteral("UPDATE Config SET Value='0' WHERE Name='DBLastChange'")); }
    bool stamped()
    {
        return main->db.scalar(QStringLiteral("SELECT Value FROM Config WHERE Name='DBLastChange'")).toString()
               != QLatin1String("0");
    }

    // A row no document has: gone once the list was read again.
    void markList()
    {
        main->listPage()->KtListItems->AddRow(QStringLiteral("IN"));
        main->listPage()->KtListItems->Cell(main->listPage()->KtListItems->LastIndex(), ListRow::KeyColumn, QStringLiteral("marker"));
    }
    bool reloaded() const { return main->listPage()->KtListItems->Items.RowOfKey(QStringLiteral("marker")) < 0; }

    // The dialogs since the last call, as "<form>: <message> / <explanation>".
    QStringList dialogs()
    {
        QStringList out;
        for (const KtMsgDialog::Shown &d : KtMsgDialog::shownDialogs())
            out << d.form + QStringLiteral(": ") + d.message + QStringLiteral(" / ") + d.explanation;
        KtMsgDialog::clearShownDialogs();
        return out;
    }

    std::unique_ptr<MainWindow> main;
};
