// The archive's disk failing while the window works on it (every read and
// write of the database folder answered by EIO, as a failing or pulled USB
// disk does): filing, the trash and the list tell that the disk could not
// be read or written, what to do and that nothing was lost, never SQLite's
// own words; the list keeps its rows, and the archive is sound afterwards.

#include "FaultVfs.h"
#include "MainCommandsFixture.h"
#include "QStringPrinter.h"
#include "WritesEnded.h"

#include "filing/EntryFormPart.h"
#include "filing/PageListPart.h"
#include "store/StoreText.h"
#include "texts/SharedTexts.h"
#include "controls/KtCheckBox.h"
#include "controls/WindowControls.h"

#include <QLineEdit>
#include <QTest>

#include <sqlite3.h>

#include <gtest/gtest.h>

// On a small archive the window's connection reads and writes; on a large
// one the list is read and the trash written aside from the window's
// thread, on connections of their own that the failing disk cannot open.
TEST_F(MainCommandsTest, AFailingDiskIsToldWithWhatToDoAndTheListKeepsItsRows)
{
    const QString folder = QDir(AppFolders::dbPath()).absolutePath();
    bool failing = false;
    FaultVfs disk;
    const auto inFolder = [&](const char *path) { return failing && QString::fromUtf8(path).startsWith(folder); };
    int readCode = 0;
    disk.readFault = [&](const char *path) { return inFolder(path) ? readCode : 0; };
    disk.openFault = inFolder;

    for (const bool large : {false, true}) {
        SCOPED_TRACE(large ? "large archive" : "small archive");
        // Opened through the layer.
        const QString name = large ? QStringLiteral("Large") : QStringLiteral("Small");
        const QList<qint64> ids = open(name, {{.pages = 1}, {.pages = 1}, {.pages = 1}});
        main->listPage()->setListBackgroundFrom(large ? 1 : 1000000);
        reload();
        const QStringList before = listed();
        ASSERT_EQ(before.size(), 3);
        const QString archive = dbFile(name + QStringLiteral(".vellumrydb"));
        const QString told = QStringLiteral("Error: ") + Languages::Cons_Error() + QStringLiteral(" / ")
                             + StoreText::causeText(StoreText::Cause::DiskError) + QLatin1Char('\n') + archive
                             + QLatin1Char('\n') + StoreText::nextStep(StoreText::Cause::DiskError) + QLatin1Char('\n');
        const auto errors = [this]() { return dialogs().filter(QRegularExpression(QStringLiteral("^Error: "))); };

        // The system's layer answers a read the disk failed (EIO) by a
        // damaged file ("database disk image is malformed"); a read error
        // is the other answer.
        const struct
        {
            const char *what;
            int code;
        } cases[] = {{"EIO as the system's layer answers it", SQLITE_IOERR_CORRUPTFS},
                     {"read error", SQLITE_IOERR_READ}};
        for (const auto &c : cases) {
            SCOPED_TRACE(c.what);
            dialogs();
            readCode = c.code;
            failing = true;

            // The list read again: its rows stay, and the user hears why.
            reload();
            EXPECT_EQ(listed(), before);
            EXPECT_EQ(errors(), QStringList{told + StoreText::nothingLostText(StoreText::Unchanged::List)});

            // Filing: the form stays.
            main->entryForm()->FieldCompany->setText(QStringLiteral("Disk Co"));
            main->entryForm()->FieldReference->setText(QStringLiteral("D-1"));
            main->pageList()->KtCheckNoFile->setValue(true);
            EXPECT_FALSE(main->entryForm()->SubAddToDB());
            const QString notFiled = QStringLiteral("Error: ") + StoreText::notFiledText() + QStringLiteral(" / ")
                                     + StoreText::causeText(StoreText::Cause::DiskError) + QLatin1Char('\n')
                                     + archive + QLatin1Char('\n') + StoreText::nextStep(StoreText::Cause::DiskError)
                                     + QLatin1Char('\n')
                                     + StoreText::nothingLostText(StoreText::Unchanged::DatabaseAndForm);
            EXPECT_EQ(errors(), QStringList{notFiled});
            EXPECT_EQ(main->entryForm()->FieldCompany->text(), QStringLiteral("Disk Co"));

            // The trash: told once, the list as it was.
            select({ids[0]});
            main->state.RecordID = QString::number(ids[0]);
            KtMsgDialog::queueAnswers({QStringLiteral("yes")});
            main->commands()->SubConfirmDel();
            ASSERT_TRUE(writesEnded(main->listPage()));
            EXPECT_EQ(errors(), QStringList{told + StoreText::nothingLostText(StoreText::Unchanged::Database)});
            EXPECT_EQ(listed(), before);

            failing = false;
            // Sound afterwards, nothing written; the list reads again.
            {
                Database check;
                ASSERT_TRUE(check.open(archive, Database::Mode::ReadOnly));
                EXPECT_EQ(check.scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
                EXPECT_EQ(check.scalar(QStringLiteral("SELECT count(*) FROM Item")).toInt(), 3);
                EXPECT_EQ(check.scalar(QStringLiteral("SELECT count(*) FROM Item WHERE ToDel")).toInt(), 0);
            }
            EXPECT_FALSE(QFile::exists(archive + QStringLiteral("-journal")));
            reload();
            ASSERT_TRUE(QTest::qWaitFor([&] { return !main->listPage()->listReading(); }, 60000));
            EXPECT_EQ(listed(), before);
            EXPECT_TRUE(errors().isEmpty());
        }
    }
    main.reset();
}
