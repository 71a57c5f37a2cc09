// The document database as the main window drives it: creating the first
// archive of a fresh home, opening, captions, backup and restore.

#include "ArchiveFixture.h"
#include "EventLoopProbe.h"
#include "FaultVfs.h"
#include "QStringPrinter.h"
#include "StoreTestUtil.h"
#include "RecordingStoreUi.h"
#include "SmallFileSystem.h"
#include "TempHome.h"
#include "TestFiles.h"

#include "app/App.h"
#include "app/InputHold.h"
#include "app/KtModuleServices.h"
#include "app/KtMsgDialog.h"
#include "controls/KtSearchField.h"
#include "controls/KtSpinner.h"
#include "controls/WindowControls.h"
#include "databases/DatabasesPart.h"
#include "databases/KtUpdateDB.h"
#include "doclist/KtListBox.h"
#include "filing/EntryFormPart.h"
#include "doclist/ListQuery.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/ListPagePart.h"
#include "textindex/TextIndexPart.h"
#include "platform/AppFolders.h"
#include "platform/ModeTimer.h"
#include "platform/Behind.h"
#include "platform/BehindTask.h"
#include "settings/Settings.h"
#include "store/ArchiveFiles.h"
#include "store/StoreSchema.h"
#include "store/StoreText.h"
#include "store/VersionCheck.h"
#include "store/BackupTexts.h"
#include "sourcelist/SourceNodes.h"
#include "texts/Languages.h"
#include "texts/SharedTexts.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFontMetrics>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <cerrno>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
#include <cstring>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QProcess>
#include <QSignalSpy>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTest>
#include <QWindow>

#include <sqlite3.h>

namespace {

// Every file of a folder (hidden ones too) with its bytes.
QMap<QString, QByteArray> folderState(const QString &folder)
{
    QMap<QString, QByteArray> state;
    const QDir dir(folder);
    for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden))
        state.insert(name, readFile(dir.filePath(name)));
    return state;
}

QStringList visibleFiles(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

QString shell(const QString &file, const QString &sql)
{
    QProcess p;
    p.start(QStringLiteral("sqlite3"), {QStringLiteral("-readonly"), file, sql});
    p.waitForFinished(120000);
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

} // namespace

class MainStoreTest : public TempHomeTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(AppFolders::ensure());
        // A test may move the archives' folder; each starts from the home's.
        App::DBPath.clear();
        Languages::setLanguage(QStringLiteral("FR"));
        KtMsgDialog::queueAnswers({});
        main = MainWindow::make();
        ui = std::make_shared<RecordingStoreUi>();
        main->databases()->setStoreUi(ui);
        main->databases()->guideFolders = {QStringLiteral(VELLUMRY_BINARY_DIR "/share/vellumry")};
    }
    void TearDown() override
    {
        main.reset();
        KtMsgDialog::resetScript();
        Languages::setLanguage(QString());
    }
    QString dbFile(const QString &name) const { return QDir(AppFolders::dbPath()).filePath(name); }
    // A new start of the window in the same home.
    void restart()
    {
        main.reset();
        main = MainWindow::make();
        ui = std::make_shared<RecordingStoreUi>();
        main->databases()->setStoreUi(ui);
        main->databases()->guideFolders = {QStringLiteral(VELLUMRY_BINARY_DIR "/share/vellumry")};
    }
    // The default archive built with that many documents, open in the window.
    void openBuilt(int documents)
    {
        ArchiveFixture::Options o;
        o.documents = documents;
        ASSERT_TRUE(ArchiveFixture::build(dbFile(QStringLiteral("VellumryDB.vellumrydb")), o));
        main->databases()->SubDBOpen(QStringLiteral("VellumryDB"));
        ASSERT_TRUE(main->db.isOpen());
    }
    // Opens the archive of that name and waits until the opening has ended
    // (an older archive is upgraded first, behind the window); its outcome.
    bool openAndWait(const QString &name)
    {
        auto outcome = std::make_shared<std::optional<bool>>();
        main->databases()->SubDBOpen(name, [outcome](bool opened) { *outcome = opened; });
        return QTest::qWaitFor([outcome] { return outcome->has_value(); }, 60000) && **outcome;
    }
    // A restore, waited for to its end: an older backup's copy is upgraded
    // behind the window first (its wait window shown, then closed).
    void restore()
    {
        main->databases()->SubRestore();
        EXPECT_TRUE(QTest::qWaitFor([this] { return ui->waitClosed >= ui->waitShown; }, 60000));
    }
    // The message of an archive refused for that reason.
    static QString refusal(const QString &path, ArchiveFiles::Refusal why)
    {
        return StoreText::openRefusedText() + QLatin1Char('\n') + StoreText::refusedExplanation(path, why);
    }

    std::unique_ptr<MainWindow> main;
    std::shared_ptr<RecordingStoreUi> ui;
};

TEST_F(MainStoreTest, FirstStartCreatesTheDefaultArchiveWithTheUserGuide)
{
    main->state.FirstRun = true;
    main->databases()->SubDBOpen(QStringLiteral("VellumryDB.vellumrydb"));
    EXPECT_TRUE(ui->errors.isEmpty()) << qPrintable(ui->errors.join('\n'));
    const QString file = dbFile(QStringLiteral("VellumryDB.vellumrydb"));
    ASSERT_TRUE(QFile::exists(file));
    EXPECT_TRUE(main->db.isOpen());
    EXPECT_EQ(main->LastOpenDB, QStringLiteral("VellumryDB.vellumrydb"));
    EXPECT_EQ(main->windowTitle(), QStringLiteral("Tervox Vellumry: VellumryDB"));
    EXPECT_FALSE(main->state.FirstRun);

    Database &db = main->db;
    QStringList expected;
    for (const QString &sql : StoreSchema::createStatements())
        expected << sql;
    // The list's indexes come with the tables.
    expected << QStringLiteral("CREATE INDEX idx_ItemSaveDate ON Item (SaveDate)")
             << QStringLiteral("CREATE INDEX idx_ItemItemDate ON Item (ItemDate)")
             << QStringLiteral("CREATE INDEX idx_DocIndexNotRead ON DocIndex (ItemID) WHERE OCR IS NULL");
    expected << QStringLiteral("CREATE TABLE Book (ID Integer,Name VarChar,Typ VarChar,Option Integer, Total Boolean, Color VarChar)");
    EXPECT_EQ(column(db, QStringLiteral("SELECT sql FROM sqlite_master WHERE name NOT LIKE 'sqlite_%' ORDER BY rowid")), expected);
    EXPECT_EQ(column(db, QStringLiteral("SELECT Name FROM Config ORDER BY rowid")),
              QStringList({QStringLiteral("DBVersion"), QStringLiteral("DBLastChange")}));
    EXPECT_EQ(column(db, QStringLiteral("SELECT Typ || ':' || Name || ':' || Total FROM Book ORDER BY ID")),
              QStringList({QStringLiteral("IN:Factures:1"), QStringLiteral("RE:Quittances:1"),
                           QStringLiteral("WA:Bons de garantie:0"), QStringLiteral("DO:Documents:0"),
                           QStringLiteral("US:Options:0")}));

    // The guide: document 1 in book DO, one page, one index row.
    Statement item = db.prepare(QStringLiteral("SELECT ID, Typ, Name, Category, Info, ItemDate, Amount, Currency, Warranty, "
                                               "WarrantyTime, ContractTyp, ToDel, Tags, ItemDate2, WRDate, ContractDate, Search FROM Item"));
    ASSERT_TRUE(item.next());
    EXPECT_EQ(item.int64(0), 1);
    EXPECT_EQ(item.text(1), QStringLiteral("DO"));
    EXPECT_EQ(item.text(2), QStringLiteral("Tervox Vellumry V5.5"));
    EXPECT_EQ(item.text(3), QStringLiteral("Aide"));
    EXPECT_EQ(item.text(4), QStringLiteral("Guide de l’utilisateur"));
    EXPECT_EQ(item.text(5), QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
    EXPECT_EQ(item.real(6), 0.0);
    EXPECT_EQ(item.text(7), QStringLiteral("CHF"));
    for (int c : {8, 9, 10, 11})
        EXPECT_EQ(item.value(c), QVariant(qint64(0))) << c;
    for (int c : {12, 13, 14, 15})
        EXPECT_TRUE(item.isNull(c)) << c;
    EXPECT_TRUE(item.text(16).startsWith(QStringLiteral("aide||tervox vellumry v5.5|guide de l’utilisateur|")))
        << qPrintable(item.text(16));
    EXPECT_FALSE(item.next());
    item = Statement();

    Statement scan = db.prepare(QStringLiteral("SELECT ItemID, Page, Preview, Image, Typ, FileName FROM Scan"));
    ASSERT_TRUE(scan.next());
    EXPECT_EQ(scan.int64(0), 1);
    EXPECT_EQ(scan.int64(1), 1);
    const QImage preview = QImage::fromData(scan.blob(2), "JPEG");
    ASSERT_FALSE(preview.isNull());
    EXPECT_LE(preview.width(), 380);
    EXPECT_EQ(preview.height(), 520);   // an A4 page fitted to the height
    EXPECT_EQ(scan.blob(3), readFile(QStringLiteral(VELLUMRY_BINARY_DIR "/share/vellumry/UserGuideFR.pdf")));
    EXPECT_EQ(scan.text(4), QStringLiteral("application/pdf"));
    EXPECT_EQ(scan.text(5), QStringLiteral("UserGuideFR.pdf"));
    scan = Statement();
    const QStringList index = column(db, QStringLiteral("SELECT ItemID || '|' || OCR FROM DocIndex"));
    ASSERT_EQ(index.size(), 1);
    EXPECT_TRUE(index[0].startsWith(QStringLiteral("1|tervox vellumry")));
    EXPECT_TRUE(index[0].contains(QStringLiteral("bienvenu vellumry"))) << qPrintable(index[0]);
    EXPECT_FALSE(column(db, QStringLiteral("SELECT KeyWords FROM DocIndex")).value(0).isEmpty());

    // The sqlite3 shell reads the same file.
    EXPECT_EQ(shell(file, QStringLiteral("SELECT Value FROM Config WHERE Name='DBVersion'")), QStringLiteral("5.4.0"));
    EXPECT_EQ(shell(file, QStringLiteral("SELECT group_concat(Typ) FROM (SELECT Typ FROM Book ORDER BY ID)")),
              QStringLiteral("IN,RE,WA,DO,US"));
    EXPECT_EQ(shell(file, QStringLiteral("SELECT Info || '/' || (SELECT FileName FROM Scan) FROM Item")),
              QStringLiteral("Guide de l’utilisateur/UserGuideFR.pdf"));
    EXPECT_EQ(shell(file, QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
    // For a look by hand: VELLUMRY_KEEP_FIRST_DB=<path> keeps a copy.
    if (qEnvironmentVariableIsSet("VELLUMRY_KEEP_FIRST_DB"))
        QFile::copy(file, qEnvironmentVariable("VELLUMRY_KEEP_FIRST_DB"));

    // A second archive made in the same run stays empty.
    main->databases()->SubDBOpen(QStringLiteral("Second"));
    EXPECT_EQ(main->LastOpenDB, QStringLiteral("Second.vellumrydb"));
    EXPECT_EQ(main->db.scalar(QStringLiteral("SELECT count(*) FROM Item")).toInt(), 0);
    EXPECT_EQ(main->db.scalar(QStringLiteral("SELECT count(*) FROM Book")).toInt(), 5);
}

TEST_F(MainStoreTest, GuideFollowsTheInterfaceLanguage)
{
    const std::pair<const char *, const char *> cases[] = {
        {"DE", "UserGuideDE.pdf"}, {"EN", "UserGuideEN.pdf"}, {"FR", "UserGuideFR.pdf"}};
    int n = 0;
    for (const auto &[lang, file] : cases) {
        Languages::setLanguage(QString::fromLatin1(lang));
        main->state.FirstRun = true;
        main->databases()->SubDBOpen(QStringLiteral("L%1").arg(++n));
        EXPECT_EQ(column(main->db, QStringLiteral("SELECT FileName FROM Scan")), QStringList({QString::fromLatin1(file)}));
        EXPECT_EQ(column(main->db, QStringLiteral("SELECT Category FROM Item")), QStringList({Languages::Cons_Help()}));
    }
    // Without a guide: no document, no message, the flag cleared.
    main->databases()->guideFolders = {home.file(QStringLiteral("none"))};
    main->state.FirstRun = true;
    main->databases()->SubDBOpen(QStringLiteral("NoGuide"));
    EXPECT_FALSE(main->state.FirstRun);
    EXPECT_EQ(main->db.scalar(QStringLiteral("SELECT count(*) FROM Item")).toInt(), 0);
    EXPECT_TRUE(ui->errors.isEmpty());
}

TEST_F(MainStoreTest, OpeningNamesRecoveryRefusalAndMissingBooks)
{
    QSignalSpy opened(main.get(), &MainWindow::databaseOpened);
    main->databases()->SubDBOpen(QStringLiteral("Home"));
    ASSERT_TRUE(QFile::exists(dbFile(QStringLiteral("Home.vellumrydb"))));
    main->databases()->SubDBOpen(QStringLiteral("Home.vellumrydb"));
    EXPECT_EQ(main->LastOpenDB, QStringLiteral("Home.vellumrydb"));
    EXPECT_EQ(main->windowTitle(), QStringLiteral("Tervox Vellumry: Home"));

    // An extension in capitals is taken as it is, and remembered so.
    main->databases()->SubDBOpen(QStringLiteral("Caps.VellumryDB"));
    EXPECT_TRUE(QFile::exists(dbFile(QStringLiteral("Caps.VellumryDB"))));
    EXPECT_EQ(main->LastOpenDB, QStringLiteral("Caps.VellumryDB"));
    EXPECT_EQ(main->windowTitle(), QStringLiteral("Tervox Vellumry: Caps"));

    // Empty base name: renamed "Recovery".
    ArchiveFixture::Options o;
    o.documents = 2;
    ASSERT_TRUE(ArchiveFixture::build(dbFile(QStringLiteral(".vellumrydb")), o));
    main->databases()->SubDBOpen(QStringLiteral(".vellumrydb"));
    EXPECT_EQ(main->LastOpenDB, QStringLiteral("Recovery.vellumrydb"));
    EXPECT_EQ(main->windowTitle(), QStringLiteral("Tervox Vellumry: Recovery"));
    EXPECT_TRUE(QFile::exists(dbFile(QStringLiteral("Recovery.vellumrydb"))));

    // A file without the Book table gets it; an older one is upgraded.
    o.layout = ArchiveFixture::Layout::V41;
    ASSERT_TRUE(ArchiveFixture::build(dbFile(QStringLiteral("Old.vellumrydb")), o));
    EXPECT_TRUE(openAndWait(QStringLiteral("Old")));
    EXPECT_EQ(main->LastOpenDB, QStringLiteral("Old.vellumrydb"));
    EXPECT_EQ(main->db.scalar(QStringLiteral("SELECT count(*) FROM Book")).toInt(), 5);
    EXPECT_EQ(configValue(main->db, QStringLiteral("DBVersion")), QStringLiteral("5.3.0"));
    EXPECT_EQ(main->state.LastIndexUpdate, QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));

    // A refused file: no name, plain title, not connected, file unchanged.
    const QString junk = dbFile(QStringLiteral("Junk.vellumrydb"));
    writeFile(junk, QByteArray(5000, 'j'));
    opened.clear();
    main->databases()->SubDBOpen(QStringLiteral("Junk"));
    EXPECT_EQ(main->LastOpenDB, QString());
    EXPECT_EQ(main->windowTitle(), QStringLiteral("Tervox Vellumry"));
    EXPECT_FALSE(main->db.isOpen());
    EXPECT_EQ(readFile(junk), QByteArray(5000, 'j'));
    ASSERT_EQ(opened.size(), 1);
    EXPECT_FALSE(opened[0][0].toBool());
    // The stamp then writes nowhere.
    main->databases()->SubDBChanged();
    EXPECT_EQ(readFile(junk), QByteArray(5000, 'j'));

    // A vanished file asked for by name creates that name, never the last one.
    main->databases()->SubDBOpen(QStringLiteral("Home"));
    main->LastOpenDB = QStringLiteral("Home.vellumrydb");
    main->databases()->SubDBOpen(QStringLiteral("Fresh"));
    EXPECT_EQ(main->LastOpenDB, QStringLiteral("Fresh.vellumrydb"));

    // Missing folder.
    main->databases()->setStoreFolder(home.file(QStringLiteral("gone")));
    ui->errors.clear();
    main->databases()->SubDBOpen(QStringLiteral("Home"));
    ASSERT_EQ(ui->errors.size(), 1);
    EXPECT_TRUE(ui->errors[0].startsWith(QStringLiteral("Open Database error:\nThe Database path is not valide !\n")));
    EXPECT_EQ(main->LastOpenDB, QString());
    EXPECT_FALSE(QFile::exists(home.file(QStringLiteral("gone"))));
}

// Start-up with the settings remembering an archive named ".vellumrydb" (an
// empty base name, hidden by its dot): that archive is opened under the
// visible name "Recovery", or "Recovery (dddd)" when an archive has that
// name already, which stays as it was. No empty archive is made.
TEST_F(MainStoreTest, StartUpOpensAnArchiveWithAnEmptyBaseNameUnderARecoveryName)
{
    const struct
    {
        const char *stored;
        bool recoveryThere;
    } cases[] = {{".vellumrydb", false}, {".vellumrydb", true}, {"  .vellumrydb", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.stored) + (c.recoveryThere ? " beside Recovery" : ""));
        restart();
        ASSERT_TRUE(QDir(AppFolders::dbPath()).removeRecursively());
        ASSERT_TRUE(AppFolders::ensure());
        Settings s;
        s.lastOpenDB = QString::fromUtf8(c.stored);
        s.lastIndexUpdate = QStringLiteral("2020-03-04");
        writeFile(AppFolders::appPath() + QStringLiteral("/Configurations.plist"),
                  SettingsFile::compose(s, "vellumry", "1"));
        ArchiveFixture::Options o;
        o.documents = 3;
        ASSERT_TRUE(ArchiveFixture::build(dbFile(QString::fromUtf8(c.stored)), o));
        QByteArray recoveryBytes;
        if (c.recoveryThere) {
            o.documents = 7;
            o.seed = 4;
            ASSERT_TRUE(ArchiveFixture::build(dbFile(QStringLiteral("Recovery.vellumrydb")), o));
            recoveryBytes = readFile(dbFile(QStringLiteral("Recovery.vellumrydb")));
        }

        main->Event_Open();
        main->TimerOpen_Action();
        main->textIndex()->TimerStartIndex->setRunMode(ModeTimer::Off);

        ASSERT_TRUE(main->db.isOpen());
        EXPECT_EQ(main->db.scalar(QStringLiteral("SELECT count(*) FROM Item")).toInt(), 3);
        // The archives of the folder (a write of the opening may hold a journal).
        QStringList files = visibleFiles(AppFolders::dbPath()).filter(QRegularExpression(QStringLiteral("\\.vellumrydb$")));
        files.sort();
        if (c.recoveryThere) {
            const QRegularExpression renamed(QStringLiteral("^Recovery \\((\\d{1,4})\\)\\.vellumrydb$"));
            const QRegularExpressionMatch m = renamed.match(main->LastOpenDB);
            ASSERT_TRUE(m.hasMatch()) << main->LastOpenDB.toStdString();
            EXPECT_EQ(main->windowTitle(), QStringLiteral("Tervox Vellumry: Recovery (%1)").arg(m.captured(1)));
            QStringList expected{QStringLiteral("Recovery.vellumrydb"), main->LastOpenDB};
            expected.sort();
            EXPECT_EQ(files, expected);
            EXPECT_EQ(readFile(dbFile(QStringLiteral("Recovery.vellumrydb"))), recoveryBytes);
        } else {
            EXPECT_EQ(main->LastOpenDB, QStringLiteral("Recovery.vellumrydb"));
            EXPECT_EQ(main->windowTitle(), QStringLiteral("Tervox Vellumry: Recovery"));
            EXPECT_EQ(files, QStringList({QStringLiteral("Recovery.vellumrydb")}));
        }
        EXPECT_FALSE(QFile::exists(dbFile(QString::fromUtf8(c.stored))));
        EXPECT_TRUE(ui->errors.isEmpty()) << qPrintable(ui->errors.join(u'\n'));
        EXPECT_TRUE(KtMsgDialog::shownDialogs().isEmpty());
        KtModule::AppStarted = false;
        KtModule::AppActive = false;
    }
}

// A journal a crash left beside an archive with an empty base name is played
// back before the file takes its visible name: the half-made write is undone,
// never kept under the new name.
TEST(ArchiveFilesRecovery, AJournalLeftBesideIsPlayedBackBeforeTheRename)
{
    TempHome home;
    const QString path = home.file(QStringLiteral(".vellumrydb"));
    {
        Database db;
        ASSERT_TRUE(db.open(path, Database::Mode::ReadWriteCreate));
        ASSERT_TRUE(db.exec(QStringLiteral("CREATE TABLE t(x, pad); INSERT INTO t VALUES (1, zeroblob(100))")));
    }
    const QByteArray sound = readFile(path);
    // A write cut short: the file and its journal as a kill in the middle
    // of a large write leaves them (copied while the write holds its lock,
    // its pages partly written into the file).
    QByteArray halfFile;
    QByteArray journal;
    {
        Database db;
        ASSERT_TRUE(db.open(path));
        ASSERT_TRUE(db.exec(QStringLiteral(
            "PRAGMA cache_size=10; BEGIN; UPDATE t SET x = 99; WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL "
            "SELECT i + 1 FROM c WHERE i < 300) INSERT INTO t SELECT 2, randomblob(4000) FROM c")));
        ASSERT_TRUE(QFile::exists(path + QStringLiteral("-journal")));
        journal = readFile(path + QStringLiteral("-journal"));
        halfFile = readFile(path);
        ASSERT_TRUE(db.exec(QStringLiteral("ROLLBACK")));
    }
    ASSERT_NE(halfFile, sound);
    writeFile(path, halfFile);
    writeFile(path + QStringLiteral("-journal"), journal);

    const QString renamed = ArchiveFiles::recoverEmptyName(path);
    EXPECT_EQ(renamed, home.file(QStringLiteral("Recovery.vellumrydb")));
    EXPECT_FALSE(QFile::exists(path + QStringLiteral("-journal")));
    EXPECT_FALSE(QFile::exists(renamed + QStringLiteral("-journal")));
    Database db;
    ASSERT_TRUE(db.open(renamed, Database::Mode::ReadOnly));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT group_concat(x) FROM t")).toString(), QStringLiteral("1"));
}

TEST_F(MainStoreTest, DocumentsWithoutATrashFlagAreShownOnceTheArchiveIsOpen)
{
    // Archives of older layouts, written by another program (here the
    // sqlite3 shell) that stored no trash flag: opening them must show
    // their documents in "All data", and the trash must stay empty. A small
    // archive is mended before its first rows; on a large one the list's
    // reader looks for them, and the window lists the mended archive.
    const struct
    {
        const char *name;
        ArchiveFixture::Layout layout;
    } layouts[] = {
        {"v30", ArchiveFixture::Layout::V30},   {"v40", ArchiveFixture::Layout::V40},
        {"v402", ArchiveFixture::Layout::V402}, {"v50", ArchiveFixture::Layout::V50},
        {"v540", ArchiveFixture::Layout::V540},
    };
    QTemporaryDir work;
    for (const bool large : {false, true}) {
    for (const auto &l : layouts) {
        SCOPED_TRACE(l.name);
        SCOPED_TRACE(large ? "large" : "small");
        main->listPage()->setListBackgroundFrom(large ? 1 : 1000000);
        // The layout's tables, as an empty file of that version holds them.
        const QString name = QString::fromLatin1(l.name) + (large ? QStringLiteral("-large") : QString());
        const QString empty = QDir(work.path()).filePath(name + QStringLiteral(".empty"));
        ArchiveFixture::Options o;
        o.documents = 0;
        o.layout = l.layout;
        ASSERT_TRUE(ArchiveFixture::build(empty, o));
        QProcess dump;
        dump.start(QStringLiteral("sqlite3"), {empty, QStringLiteral(".dump")});
        ASSERT_TRUE(dump.waitForFinished(30000));
        QString sql = QString::fromUtf8(dump.readAllStandardOutput());
        ASSERT_TRUE(sql.contains(QStringLiteral("CREATE TABLE Item")));
        // Three documents without a flag, one with an empty one, one in the trash.
        sql += QStringLiteral(
            "INSERT INTO Item (Typ, SaveDate, Name, Info, Category, ItemDate, Amount, Currency, Search) VALUES "
            "('IN', '2019-05-01', 'Acme', 'R-1', 'Energie', '2019-05-01', 12.5, 'CHF', 'energie||acme|r-1'),"
            "('IN', '2019-06-01', 'Acme', 'R-2', 'Energie', '2019-06-01', 13.5, 'CHF', 'energie||acme|r-2'),"
            "('RE', '2019-07-01', 'Bobo', 'R-3', 'Loyer', '2019-07-01', 900, 'CHF', 'loyer||bobo|r-3');\n"
            "INSERT INTO Item (Typ, SaveDate, Name, Info, ToDel) VALUES ('IN', '2019-08-01', 'Cera', 'R-4', '');\n"
            "INSERT INTO Item (Typ, SaveDate, Name, Info, ToDel) VALUES ('IN', '2019-09-01', 'Dora', 'R-5', 1);\n");
        const QString file = dbFile(name + QStringLiteral(".vellumrydb"));
        QProcess write;
        write.start(QStringLiteral("sqlite3"), {file});
        write.write(sql.toUtf8());
        write.closeWriteChannel();
        ASSERT_TRUE(write.waitForFinished(30000));
        ASSERT_EQ(write.exitCode(), 0) << write.readAllStandardError().toStdString();
        ASSERT_EQ(shell(file, QStringLiteral("SELECT count(*) FROM Item WHERE ToDel IS NULL")), QStringLiteral("3"));

        ui->errors.clear();
        ASSERT_TRUE(openAndWait(name)) << qPrintable(ui->errors.join('\n'));
        Database &db = main->db;
        // What the window's own connection commits from now on: the mend of
        // a large archive is written aside, on a connection of its own.
        int windowCommits = 0;
        sqlite3_commit_hook(
            db.handle(),
            [](void *counted) {
                ++*static_cast<int *>(counted);
                return 0;
            },
            &windowCommits);
        const auto unflagged = [&db] {
            return db.scalar(QStringLiteral("SELECT count(*) FROM Item WHERE ToDel IS NULL OR ToDel=''")).toInt();
        };
        // The small archive is mended before anything of it is listed.
        if (!large) {
            EXPECT_EQ(unflagged(), 0);
        }
        // At rest the list holds the four documents of "All data".
        QElapsedTimer rest;
        rest.start();
        while ((unflagged() != 0 || main->listPage()->SearchOffset != 0 || main->listPage()->KtListItems->ListCount() != 4)
               && rest.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        EXPECT_EQ(main->listPage()->KtListItems->ListCount(), 4);
        EXPECT_TRUE(ui->errors.isEmpty()) << qPrintable(ui->errors.join('\n'));
        sqlite3_commit_hook(db.handle(), nullptr, nullptr);
        if (large) {
            EXPECT_EQ(windowCommits, 0);
        }
        // The shell below has no busy timeout: the indexes' commit is over.
        ASSERT_TRUE(listIndexesMade(db));
        EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM Item WHERE ") + SourceNodes::allDataCondition().sql)
                      .toInt(), 4);
        EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM Item WHERE ToDel")).toInt(), 1);
        EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM Item WHERE ToDel IS NULL OR ToDel=''")).toInt(), 0);
        // Written for good: the sqlite3 shell reads the flags too.
        EXPECT_EQ(shell(file, QStringLiteral("SELECT group_concat(ToDel) FROM (SELECT ToDel FROM Item ORDER BY ID)")),
                  QStringLiteral("0,0,0,0,1"));
    }
    }
}

TEST_F(MainStoreTest, AnArchiveOpenedForWritingGetsTheListIndexesOnceAndStaysReadable)
{
    // Archives of an older and of the current layout, made without the
    // list's indexes: the first opening adds them (in the background), the
    // file stays sound and the sqlite3 shell reads it as before; a second
    // opening leaves the layout as it is.
    for (const auto layout : {ArchiveFixture::Layout::V402, ArchiveFixture::Layout::V540}) {
        const QString name = layout == ArchiveFixture::Layout::V402 ? QStringLiteral("old") : QStringLiteral("new");
        SCOPED_TRACE(name.toStdString());
        const QString file = dbFile(name + QStringLiteral(".vellumrydb"));
        ArchiveFixture::Options o;
        o.documents = 30;
        o.layout = layout;
        ASSERT_TRUE(ArchiveFixture::build(file, o));
        const QString indexes = QStringLiteral(
            "SELECT group_concat(name) FROM (SELECT name FROM sqlite_master WHERE name IN "
            "('idx_ItemSaveDate', 'idx_ItemItemDate') ORDER BY name)");
        ASSERT_EQ(shell(file, indexes), QString());

        ui->errors.clear();
        ASSERT_TRUE(openAndWait(name)) << qPrintable(ui->errors.join('\n'));
        EXPECT_TRUE(ui->errors.isEmpty()) << qPrintable(ui->errors.join('\n'));
        // Made on a thread of their own: the window's connection sees them
        // once they are committed.
        EXPECT_TRUE(listIndexesMade(main->db));
        EXPECT_EQ(shell(file, indexes), QStringLiteral("idx_ItemItemDate,idx_ItemSaveDate"));
        EXPECT_EQ(shell(file, QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
        EXPECT_EQ(shell(file, QStringLiteral("SELECT count(*) FROM Item")), QStringLiteral("30"));
        const QString schema = shell(file, QStringLiteral("PRAGMA schema_version"));
        main->databases()->SubDBOpen(name);
        ASSERT_TRUE(main->db.isOpen());
        EXPECT_TRUE(StoreSchema::ensureListIndexes(main->db));
        EXPECT_EQ(shell(file, QStringLiteral("PRAGMA schema_version")), schema);
    }
}

// An archive made before the list's indexes, opened on the shown window as
// a large one: its rows come from the list's reader while the indexes are
// made behind the window, and the build commits only once the list reads
// nothing. Its commit is held while it locks every reader out: the window
// has its rows, waits for nothing and goes on (its timer fires); then the
// indexes are there and the list, read along them, is the same.
TEST_F(MainStoreTest, AnArchiveWithoutTheListIndexesListsAndGoesOnWhileTheirCommitHoldsTheFile)
{
    const QString file = dbFile(QStringLiteral("Older.vellumrydb"));
    ArchiveFixture::Options o;
    o.documents = 300;
    ASSERT_TRUE(ArchiveFixture::build(file, o));
    {
        Database plain;
        ASSERT_TRUE(plain.open(file, Database::Mode::ReadOnly));
        ASSERT_FALSE(StoreSchema::hasIndex(plain, QStringLiteral("idx_ItemItemDate")));
    }
    main->listPage()->setListBackgroundFrom(1);
    main->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main.get()));

    // The first flush of a journal from another thread than the window's:
    // the build's commit, which holds the file's lock from then on.
    const auto windowThread = std::this_thread::get_id();
    std::mutex mutex;
    std::condition_variable changed;
    bool held = false;
    bool released = false;
    FaultVfs vfs;
    vfs.beforeSync = [&](const char *path) {
        if (std::this_thread::get_id() == windowThread || !QByteArray(path).endsWith("-journal"))
            return;
        std::unique_lock lock(mutex);
        if (held)
            return;
        held = true;
        changed.notify_all();
        changed.wait_for(lock, std::chrono::seconds(60), [&] { return released; });
    };
    auto isHeld = [&] {
        std::lock_guard lock(mutex);
        return held;
    };
    auto release = [&] {
        {
            std::lock_guard lock(mutex);
            released = true;
        }
        changed.notify_all();
    };
    // The window's event loop turns: the longest time between two ticks
    // from the hold on.
    QTimer tick;
    int ticks = 0;
    QElapsedTimer sinceTick;
    qint64 longestGap = 0;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        if (isHeld()) {
            if (sinceTick.isValid())
                longestGap = std::max(longestGap, sinceTick.elapsed());
            ++ticks;
            sinceTick.start();
        }
    });
    tick.start(5);

    ui->errors.clear();
    ASSERT_TRUE(openAndWait(QStringLiteral("Older")));
    const bool reached = QTest::qWaitFor(isHeld, 60000);
    if (!reached)
        release();
    ASSERT_TRUE(reached) << "the build never committed";

    // The lock is held: a reader that may not wait is refused.
    {
        Database probe;
        ASSERT_TRUE(probe.open(file, Database::Mode::ReadOnly, 0));
        EXPECT_FALSE(probe.scalar(QStringLiteral("SELECT count(*) FROM Item")).isValid());
        EXPECT_EQ(probe.errorCode() & 0xff, SQLITE_BUSY);
    }
    auto listed = [&] {
        QStringList ids;
        for (int i = 0; i < main->listPage()->KtListItems->ListCount(); ++i)
            ids << main->listPage()->KtListItems->Cell(i, ListRow::KeyColumn);
        return ids;
    };
    const QStringList rowsAtCommit = listed();
    const bool readingAtCommit = main->listPage()->listReading();
    EXPECT_TRUE(QTest::qWaitFor([&] { return ticks >= 20; }, 60000));
    const qint64 gapWhileHeld = longestGap;
    release();
    EXPECT_FALSE(readingAtCommit);
    // A window thread that met the lock would have waited its whole busy
    // timeout, then failed.
    EXPECT_LT(gapWhileHeld, main->db.busyTimeout());

    ASSERT_TRUE(listIndexesMade(main->db));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !main->databases()->listIndexBuildRunning(); }, 60000));
    tick.stop();
    EXPECT_TRUE(ui->errors.isEmpty()) << qPrintable(ui->errors.join('\n'));
    const SqlFilter all = SourceNodes::allDataCondition();
    const QStringList expected = column(
        main->db,
        QStringLiteral("SELECT ID FROM Item WHERE ") + all.sql + QLatin1Char(' ')
            + ListQuery::orderBy(main->listPage()->UserItemsSort, main->state.DefaultSort, main->state.InverseSortDirection),
        all.values);
    ASSERT_GT(expected.size(), 200);
    EXPECT_EQ(rowsAtCommit.join(QLatin1Char(',')), expected.join(QLatin1Char(',')));
    main->listPage()->SubReadItem();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !main->listPage()->listReading(); }, 60000));
    EXPECT_EQ(listed().join(QLatin1Char(',')), expected.join(QLatin1Char(',')));
    EXPECT_EQ(main->db.scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
}

TEST_F(MainStoreTest, CaptionsHiddenColumnsAndStamp)
{
    main->databases()->SubDBOpen(QStringLiteral("Labels"));
    main->databases()->SubDBReadLabel();
    EXPECT_EQ(main->Var_Company, QStringLiteral("Fournisseur"));
    EXPECT_EQ(main->Var_Date2, QStringLiteral("Date 2"));
    main->Var_Company = QStringLiteral("  Magasin ");
    main->databases()->SubDBSaveLabel();
    EXPECT_EQ(main->Var_Company, QStringLiteral("Magasin"));
    main->ListHideColumn[5] = true;
    main->ListHideColumn[2] = true;   // not one of the kept columns
    main->databases()->SubDBSaveHideColumn();

    // Opening another archive brings its own captions and columns.
    main->databases()->SubDBOpen(QStringLiteral("Other"));
    EXPECT_EQ(main->Var_Company, QStringLiteral("Fournisseur"));
    EXPECT_FALSE(main->ListHideColumn[5]);
    EXPECT_TRUE(main->ListHideColumn[2]);   // not kept per archive: left alone

    main->databases()->SubDBOpen(QStringLiteral("Labels"));
    EXPECT_EQ(main->Var_Company, QStringLiteral("Magasin"));
    EXPECT_TRUE(main->ListHideColumn[5]);
    EXPECT_EQ(configValue(main->db, QStringLiteral("#HideColumn")), QStringLiteral("false,true,false,false"));

    ASSERT_TRUE(main->db.execute(QStringLiteral("UPDATE Config SET Value='0' WHERE Name='DBLastChange'")));
    main->databases()->SubDBChanged();
    EXPECT_GT(configValue(main->db, QStringLiteral("DBLastChange")).toLongLong(), 3786912000);
}

TEST_F(MainStoreTest, BackupAndRestore)
{
    ArchiveFixture::Options o;
    o.documents = 4;
    ASSERT_TRUE(ArchiveFixture::build(dbFile(QStringLiteral("VellumryDB.vellumrydb")), o));
    main->databases()->SubDBOpen(QStringLiteral("VellumryDB"));
    ASSERT_TRUE(main->db.isOpen());
    ASSERT_TRUE(listIndexesMade(main->db));
    QSignalSpy reload(main.get(), &MainWindow::documentsReloadRequested);

    // Backup onto an existing file replaces it.
    const QString backup = home.file(QStringLiteral("backup.vellumrydb"));
    writeFile(backup, "previous backup");
    main->databases()->chooseBackupFile = [&](const QString &suggested) {
        EXPECT_EQ(suggested, QStringLiteral("VellumryDB.vellumrydb"));
        return backup;
    };
    main->databases()->SubBackupDB();
    EXPECT_EQ(readFile(backup), readFile(dbFile(QStringLiteral("VellumryDB.vellumrydb"))));
    ASSERT_EQ(ui->infos.size(), 1);
    // The message names the copy, not the open archive.
    EXPECT_EQ(ui->infos[0], Languages::Cons_BackupOK() + QLatin1Char('\n') + backup);
    EXPECT_TRUE(main->db.isOpen());
    EXPECT_EQ(reload.size(), 1);

    // A backup whose copy fails keeps the live archive open and whole.
    ASSERT_TRUE(listIndexesMade(main->db));
    const QByteArray live = readFile(dbFile(QStringLiteral("VellumryDB.vellumrydb")));
    main->databases()->chooseBackupFile = [&](const QString &) { return home.file(QStringLiteral("no/folder.vellumrydb")); };
    main->databases()->SubBackupDB();
    ASSERT_EQ(ui->errors.size(), 1);
    // The system's own words for the failure, and the path it failed on.
    EXPECT_TRUE(ui->errors[0].startsWith(Languages::Cons_BackupError().section(QLatin1Char('\r'), 0, 0)))
        << qPrintable(ui->errors[0]);
    EXPECT_TRUE(ui->errors[0].contains(QString::fromLocal8Bit(std::strerror(ENOENT)))) << qPrintable(ui->errors[0]);
    EXPECT_TRUE(ui->errors[0].endsWith(QLatin1Char('\n') + home.file(QStringLiteral("no/folder.vellumrydb"))))
        << qPrintable(ui->errors[0]);
    EXPECT_FALSE(ui->errors[0].contains(QStringLiteral("Finder")));
    EXPECT_TRUE(main->db.isOpen());
    EXPECT_EQ(readFile(dbFile(QStringLiteral("VellumryDB.vellumrydb"))), live);

    // Restoring an older file: the chosen file stays as it was, the
    // replaced archive is kept as "VellumryDB.old", twice over.
    const QString older = home.file(QStringLiteral("older.vellumrydb"));
    o.layout = ArchiveFixture::Layout::V50;
    o.seed = 3;
    ASSERT_TRUE(ArchiveFixture::build(older, o));
    const QByteArray olderBytes = readFile(older);
    main->databases()->chooseRestoreFile = [&](const QString &) { return older; };
    ui->errors.clear();
    ui->infos.clear();
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(listIndexesMade(main->db));
        const QByteArray before = readFile(dbFile(QStringLiteral("VellumryDB.vellumrydb")));
        restore();
        EXPECT_TRUE(ui->errors.isEmpty()) << qPrintable(ui->errors.join('\n'));
        EXPECT_TRUE(main->db.isOpen());
        EXPECT_EQ(main->LastOpenDB, QStringLiteral("VellumryDB.vellumrydb"));
        EXPECT_EQ(configValue(main->db, QStringLiteral("DBVersion")), QStringLiteral("5.3.0"));
        EXPECT_EQ(readFile(dbFile(QStringLiteral("VellumryDB.old"))), before);
        EXPECT_EQ(readFile(older), olderBytes);
    }
    EXPECT_EQ(ui->infos.size(), 2);
    EXPECT_EQ(QDir(AppFolders::dbPath()).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral(".old")).size(), 1);
    EXPECT_EQ(ui->questions.size(), 2);

    // A restore whose copy fails (a full disk): the live archive stays open
    // and whole, no kept copy is made, no temporary file stays.
    {
        ASSERT_TRUE(listIndexesMade(main->db));
        const QByteArray liveNow = readFile(dbFile(QStringLiteral("VellumryDB.vellumrydb")));
        const QByteArray keptNow = readFile(dbFile(QStringLiteral("VellumryDB.old")));
        ArchiveFiles::copyFault = [](const QString &) { return ENOSPC; };
        restore();
        ArchiveFiles::copyFault = nullptr;
        ASSERT_EQ(ui->errors.size(), 1);
        EXPECT_EQ(ui->errors[0], Languages::Cons_RestoreError() + QLatin1Char('\n')
                                     + QString::fromLocal8Bit(std::strerror(ENOSPC)) + QLatin1Char('\n')
                                     + QDir::toNativeSeparators(QFileInfo(AppFolders::dbPath()).absoluteFilePath()));
        ui->errors.clear();
        EXPECT_TRUE(main->db.isOpen());
        EXPECT_EQ(readFile(dbFile(QStringLiteral("VellumryDB.vellumrydb"))), liveNow);
        EXPECT_EQ(readFile(dbFile(QStringLiteral("VellumryDB.old"))), keptNow);
        EXPECT_EQ(QDir(AppFolders::dbPath()).entryList(QDir::Files | QDir::Hidden).size(), 2);
    }

    // "cancel": nothing is asked further.
    ui->answerYes = false;
    bool asked = false;
    main->databases()->chooseRestoreFile = [&](const QString &) { asked = true; return older; };
    restore();
    EXPECT_FALSE(asked);
    ui->answerYes = true;

    // The open file onto itself, and a file that is no archive: refused, archive open and whole.
    const QByteArray current = readFile(dbFile(QStringLiteral("VellumryDB.vellumrydb")));
    main->databases()->chooseRestoreFile = [&](const QString &) { return dbFile(QStringLiteral("VellumryDB.vellumrydb")); };
    restore();
    const QString junk = home.file(QStringLiteral("junk.vellumrydb"));
    writeFile(junk, "junk");
    main->databases()->chooseRestoreFile = [&](const QString &) { return junk; };
    restore();
    ASSERT_EQ(ui->errors.size(), 2);
    EXPECT_TRUE(ui->errors[0].startsWith(Languages::Cons_RestoreError() + QLatin1Char('\n')));
    EXPECT_EQ(ui->errors[1], Languages::Cons_RestoreError() + QLatin1Char('\n') + Languages::Cons_RestoreError1());
    EXPECT_TRUE(main->db.isOpen());
    EXPECT_EQ(readFile(dbFile(QStringLiteral("VellumryDB.vellumrydb"))), current);
}

// A failed backup copy leads with its cause; the hint to check the write
// permission stays for the causes it explains. The copy's target is left
// as it was.
TEST_F(MainStoreTest, BackupFailureLeadsWithItsCause)
{
    ASSERT_NO_FATAL_FAILURE(openBuilt(2));
    const QString backup = home.file(QStringLiteral("backup.vellumrydb"));
    writeFile(backup, "previous backup");
    main->databases()->chooseBackupFile = [&](const QString &) { return backup; };
    const QString where = QDir::toNativeSeparators(backup);
    const QString headline = Languages::Cons_BackupError().section(QLatin1Char('\r'), 0, 0);
    const struct
    {
        int code;
        bool permission;
    } cases[] = {{ENOSPC, false}, {EFBIG, false}, {EDQUOT, false}, {EIO, false},
                 {EACCES, true},  {EPERM, true},  {EROFS, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        ui->errors.clear();
        ArchiveFiles::copyFault = [&](const QString &) { return c.code; };
        main->databases()->SubBackupDB();
        ArchiveFiles::copyFault = nullptr;
        // The cause, where, and what to do: free space or another place for
        // a full disk or a size limit; check the disk for a disk error, and
        // that the archive was not changed.
        const StoreText::Cause why = StoreText::causeOfFileError(c.code);
        const QString cause = why == StoreText::Cause::DiskError ? StoreText::causeText(why)
                                                                 : QString::fromLocal8Bit(std::strerror(c.code));
        QString told = c.permission ? Languages::Cons_BackupError() + QLatin1Char('\n') + cause + QLatin1Char('\n') + where
                                    : headline + QLatin1Char('\r') + cause + QLatin1Char('\n') + where;
        if (!c.permission) {
            ASSERT_FALSE(StoreText::nextStep(why, StoreText::Place::Backup).isEmpty());
            told += QLatin1Char('\n') + StoreText::nextStep(why, StoreText::Place::Backup);
        }
        if (c.code == EIO)
            told += QLatin1Char('\n') + StoreText::nothingLostText(StoreText::Unchanged::Database);
        EXPECT_EQ(ui->errors, QStringList({told}));
        EXPECT_TRUE(main->db.isOpen());
        EXPECT_EQ(readFile(backup), QByteArray("previous backup"));
    }
    EXPECT_TRUE(ui->infos.isEmpty());
}

// The file under the open archive's name gone, or another archive put in
// its place: the backup says so before it asks for a target, copies
// nothing and leaves the window on the archive it opened.
TEST_F(MainStoreTest, BackupOfAnArchiveWhoseFileWentOrWasReplacedIsTold)
{
    const QString live = dbFile(QStringLiteral("VellumryDB.vellumrydb"));
    const QString other = home.file(QStringLiteral("other.vellumrydb"));
    const struct
    {
        const char *what;
        bool replaced;   // else only moved away
    } cases[] = {{"file gone", false}, {"file replaced by another archive", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ArchiveFixture::Options o;
        o.documents = 2;
        QFile::remove(live);
        ASSERT_TRUE(ArchiveFixture::build(live, o));
        o.documents = 5;
        o.seed = 9;
        QFile::remove(other);
        ASSERT_TRUE(ArchiveFixture::build(other, o));
        main->databases()->SubDBOpen(QStringLiteral("VellumryDB"));
        ASSERT_TRUE(main->db.isOpen());
        ui->errors.clear();
        ui->infos.clear();

        const QString away = home.file(QStringLiteral("away.vellumrydb"));
        QFile::remove(away);
        ASSERT_TRUE(QFile::rename(live, away));
        if (c.replaced) {
            ASSERT_TRUE(QFile::copy(other, live));
        }
        bool asked = false;
        const QString backup = home.file(QStringLiteral("backup.vellumrydb"));
        main->databases()->chooseBackupFile = [&](const QString &) { asked = true; return backup; };
        main->databases()->SubBackupDB();
        EXPECT_FALSE(asked);
        // Replaced is told as such, not as deleted or removed.
        const QString told = c.replaced ? StoreText::archiveReplacedText() + QLatin1Char('\n')
                                              + StoreText::archiveReplacedExplanation(live)
                                        : StoreText::archiveGoneText() + QLatin1Char('\n')
                                              + StoreText::archiveGoneExplanation(live);
        EXPECT_EQ(ui->errors, QStringList({told}));
        EXPECT_TRUE(ui->infos.isEmpty());
        EXPECT_FALSE(QFile::exists(backup));
        // Still the archive the window opened, not the one put in its place.
        ASSERT_TRUE(main->db.isOpen());
        EXPECT_EQ(main->db.scalar(QStringLiteral("SELECT count(*) FROM Item")).toInt(), 2);
        main->db.close();
        QFile::remove(live);
        ASSERT_TRUE(QFile::rename(away, live));
    }
}

// The text index rebuild writes into the open archive on its own
// connection: backup and restore stop it before they copy or replace the
// file, and start it again on the archive open afterwards.
TEST_F(MainStoreTest, BackupAndRestoreStopTheIndexRebuildWhileTheyCopy)
{
    ArchiveFixture::Options o;
    o.documents = 3;
    ASSERT_TRUE(ArchiveFixture::build(dbFile(QStringLiteral("VellumryDB.vellumrydb")), o));
    main->databases()->SubDBOpen(QStringLiteral("VellumryDB"));
    ASSERT_TRUE(main->db.isOpen());
    ASSERT_NE(main->textIndex()->ThreadDocIndex, nullptr);
    std::atomic<int> runs{0};
    main->textIndex()->ThreadDocIndex->Run = [&](QPromise<void> &promise) {
        ++runs;
        while (!promise.isCanceled())
            QThread::msleep(2);
    };
    // A rebuild under way (one stopped before it began never runs).
    ASSERT_TRUE(main->textIndex()->SubStartDocIndex());
    ASSERT_TRUE(QTest::qWaitFor([&]() { return runs.load() == 1; }, 5000));
    const QString backup = home.file(QStringLiteral("backup.vellumrydb"));
    QList<bool> rebuilding;   // whether the rebuild ran at each copy or swap
    ArchiveFiles::copyFault = [&](const QString &) {
        rebuilding << main->textIndex()->ThreadDocIndex->isRunning();
        return 0;
    };
    main->databases()->chooseBackupFile = [&](const QString &) { return backup; };
    main->databases()->SubBackupDB();
    EXPECT_EQ(ui->infos.size(), 1) << qPrintable(ui->errors.join('\n'));
    EXPECT_TRUE(main->textIndex()->ThreadDocIndex->isRunning());
    EXPECT_TRUE(QTest::qWaitFor([&]() { return runs.load() == 2; }, 5000));

    ArchiveFiles::copyFault = nullptr;
    ArchiveFiles::swapStep = [&]() { rebuilding << main->textIndex()->ThreadDocIndex->isRunning(); };
    main->databases()->chooseRestoreFile = [&](const QString &) { return backup; };
    restore();
    ArchiveFiles::swapStep = nullptr;
    EXPECT_EQ(ui->infos.size(), 2) << qPrintable(ui->errors.join('\n'));
    EXPECT_EQ(rebuilding, QList<bool>({false, false}));
    EXPECT_TRUE(main->textIndex()->ThreadDocIndex->isRunning());
    EXPECT_TRUE(QTest::qWaitFor([&]() { return runs.load() == 3; }, 5000));
    EXPECT_EQ(main->textIndex()->DocIndexArchive, dbFile(QStringLiteral("VellumryDB.vellumrydb")));

    // Without a rebuild running, none is started.
    EXPECT_TRUE(main->textIndex()->SubStopDocIndex());
    main->databases()->SubBackupDB();
    EXPECT_FALSE(main->textIndex()->ThreadDocIndex->isRunning());
    EXPECT_EQ(runs.load(), 3);
}

// A document being edited belongs to the archive open when the edit began:
// a backup keeps the edit, a restore (another state of the archive) voids it
// and the entry page starts over as a new document, as after opening another
// archive; saving can no longer write the old form over the restored document.
TEST_F(MainStoreTest, RestoreVoidsAnEditOfTheReplacedArchiveBackupKeepsIt)
{
    ArchiveFixture::Options o;
    o.documents = 3;
    ASSERT_TRUE(ArchiveFixture::build(dbFile(QStringLiteral("VellumryDB.vellumrydb")), o));
    main->databases()->SubDBOpen(QStringLiteral("VellumryDB"));
    ASSERT_TRUE(main->db.isOpen());
    const QString backup = home.file(QStringLiteral("backup.vellumrydb"));
    main->databases()->chooseBackupFile = [&](const QString &) { return backup; };
    main->databases()->chooseRestoreFile = [&](const QString &) { return backup; };
    const QString id = main->db.scalar(QStringLiteral("SELECT min(ID) FROM Item")).toString();

    main->entryForm()->SubRecordEdit(id);
    ASSERT_TRUE(main->state.RecordEdit);
    main->entryForm()->FieldCompany->setText(QStringLiteral("Typed before the backup"));
    main->databases()->SubBackupDB();
    EXPECT_TRUE(main->state.RecordEdit);
    EXPECT_EQ(main->state.RecordID, id);
    EXPECT_EQ(main->entryForm()->FieldCompany->text(), QStringLiteral("Typed before the backup"));

    restore();
    EXPECT_EQ(ui->infos.size(), 2) << qPrintable(ui->errors.join('\n'));
    EXPECT_FALSE(main->state.RecordEdit);
    EXPECT_EQ(main->entryForm()->FieldCompany->text(), QString());
    EXPECT_EQ(main->MainPage->currentIndex(), 2);
}

// A backup name typed without an extension gets the archive's, so the
// restore's dialog lists the file; a name with its own extension keeps it.
TEST_F(MainStoreTest, BackupDialogGivesATypedNameTheArchiveExtension)
{
    ArchiveFixture::Options o;
    o.documents = 2;
    ASSERT_TRUE(ArchiveFixture::build(dbFile(QStringLiteral("VellumryDB.vellumrydb")), o));
    main->databases()->SubDBOpen(QStringLiteral("VellumryDB"));
    ASSERT_TRUE(main->db.isOpen());
    const auto typeIntoDialog = [](const QString &path) {
        auto *timer = new QTimer;
        QObject::connect(timer, &QTimer::timeout, [timer, path]() {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            auto *field = dialog ? dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")) : nullptr;
            if (!field)
                return;
            timer->stop();
            timer->deleteLater();
            field->setText(path);
            QTest::keyClick(field, Qt::Key_Return);
        });
        timer->start(20);
    };
    const QString typed = home.file(QStringLiteral("Sauvegarde de décembre"));
    typeIntoDialog(typed);
    main->databases()->SubBackupDB();
    EXPECT_TRUE(QFile::exists(typed + QStringLiteral(".vellumrydb")));
    EXPECT_FALSE(QFile::exists(typed));
    const QString own = home.file(QStringLiteral("Sauvegarde.bak"));
    typeIntoDialog(own);
    main->databases()->SubBackupDB();
    EXPECT_TRUE(QFile::exists(own));
    EXPECT_EQ(ui->infos.size(), 2) << qPrintable(ui->errors.join('\n'));
}

namespace {
// Runs the maintenance pass as the preferences do and waits for its answer:
// the failure it tells (none when it succeeded).
std::optional<QString> maintain(MainWindow &main)
{
    bool answered = false;
    std::optional<QString> failure;
    main.databases()->SubUpdateDBIndex(true, [&](const std::optional<QString> &f) {
        failure = f;
        answered = true;
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return answered; }, 60000));
    return failure;
}
} // namespace

TEST_F(MainStoreTest, MaintenancePassSetsTheDateOnlyWhenItEnds)
{
    main->databases()->SubUpdateDBIndex(true);   // no archive open: only the date, at once
    EXPECT_EQ(main->state.LastIndexUpdate, QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
    ArchiveFixture::Options o;
    o.documents = 5;
    o.stalePasses = true;
    ASSERT_TRUE(ArchiveFixture::build(dbFile(QStringLiteral("Stale.vellumrydb")), o));
    main->databases()->SubDBOpen(QStringLiteral("Stale"));
    main->state.LastIndexUpdate.clear();
    EXPECT_EQ(maintain(*main), std::nullopt);
    EXPECT_FALSE(main->state.LastIndexUpdate.isEmpty());
    EXPECT_EQ(main->db.scalar(QStringLiteral("SELECT count(*) FROM Item WHERE ToDel IS NULL OR Search IS NULL")).toInt(), 0);
    EXPECT_EQ(main->db.scalar(QStringLiteral("SELECT count(*) FROM Scan WHERE Typ=''")).toInt(), 0);
    // A failing pass leaves the date as it was, and tells its failure.
    main->state.LastIndexUpdate.clear();
    ASSERT_TRUE(main->db.exec(QStringLiteral("UPDATE Item SET Search=NULL; "
                                             "CREATE TRIGGER t BEFORE UPDATE ON Item BEGIN SELECT RAISE(ABORT, 'x'); END")));
    const std::optional<QString> failure = maintain(*main);
    ASSERT_TRUE(failure.has_value());
    EXPECT_TRUE(failure->contains(QLatin1Char('x'))) << failure->toStdString();
    EXPECT_TRUE(main->state.LastIndexUpdate.isEmpty());
}

// The pass runs behind a window that goes on answering (here while another
// connection writes to the archive); one asked for meanwhile is not started
// beside it, the window waits for the pass before it closes, and the file is
// neither backed up nor restored under it.
TEST_F(MainStoreTest, MaintenanceRunsBehindTheWindowOnceAtATime)
{
    ArchiveFixture::Options o;
    o.documents = 400;
    o.textChars = 50;
    o.stalePasses = true;
    ASSERT_TRUE(ArchiveFixture::build(dbFile(QStringLiteral("Big.vellumrydb")), o));
    main->databases()->SubDBOpen(QStringLiteral("Big"));
    ASSERT_TRUE(main->db.isOpen());
    Database holder;
    ASSERT_TRUE(holder.open(dbFile(QStringLiteral("Big.vellumrydb"))));
    // Another writer: the window reads on, the pass waits to write.
    ASSERT_TRUE(holder.exec(QStringLiteral("BEGIN IMMEDIATE")));
    QSignalSpy ended(main->databases(), &DatabasesPart::maintenanceEnded);
    EventLoopProbe probe;
    int answers = 0;
    main->databases()->SubUpdateDBIndex(true, [&](const std::optional<QString> &) { ++answers; });
    EXPECT_TRUE(main->databases()->maintenanceRunning());
    EXPECT_TRUE(main->databases()->busy());
    main->databases()->SubUpdateDBIndex(true, [&](const std::optional<QString> &) { ++answers; });
    EXPECT_EQ(answers, 1) << "the second answers at once, without a pass";
    EXPECT_FALSE(main->close()) << "the window waits for the pass before it closes";
    // Nor is the file copied or replaced under the pass.
    int asked = 0;
    main->databases()->chooseBackupFile = [&](const QString &) {
        ++asked;
        return QString();
    };
    main->databases()->chooseRestoreFile = main->databases()->chooseBackupFile;
    main->databases()->SubBackupDB();
    restore();
    EXPECT_EQ(asked, 0);
    QElapsedTimer held;
    held.start();
    EXPECT_TRUE(QTest::qWaitFor([&] { return held.elapsed() > 300; }, 30000));
    EXPECT_TRUE(main->databases()->maintenanceRunning());
    ASSERT_TRUE(holder.exec(QStringLiteral("ROLLBACK")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return answers == 2; }, 60000));
    EXPECT_LT(probe.longestMs(), EventLoopProbe::NeverWaitedMs);
    EXPECT_EQ(ended.count(), 1);
    EXPECT_FALSE(main->databases()->busy());
    EXPECT_EQ(main->db.scalar(QStringLiteral("SELECT count(*) FROM Item WHERE ToDel IS NULL")).toInt(), 0);
}

TEST_F(MainStoreTest, WaitWindowClosesAQuarterSecondAfterOneSecond)
{
    KtUpdateDB *w = KtUpdateDB::instance();
    EXPECT_FALSE(w->isVisible());
    // 420 by 100 at the least; more where the heading needs it.
    EXPECT_GE(w->width(), 420);
    EXPECT_GE(w->height(), 100);
    w->show();
    EXPECT_TRUE(w->spinnerRunning());
    ASSERT_NE(w->windowHandle(), nullptr);
    // The moment it leaves the screen, however late the test looks.
    QElapsedTimer t;
    qint64 hiddenAt = -1;
    QObject::connect(w->windowHandle(), &QWindow::visibleChanged, [&](bool visible) {
        if (!visible && hiddenAt < 0)
            hiddenAt = t.elapsed();
    });
    t.start();
    w->SubClose();
    EXPECT_TRUE(QTest::qWaitFor([] { return !KtUpdateDB::exists(); }, 30000));
    ASSERT_FALSE(KtUpdateDB::exists());
    EXPECT_GE(hiddenAt, 1200);
    // The next use makes a fresh hidden window.
    EXPECT_FALSE(KtUpdateDB::instance()->isVisible());
    delete KtUpdateDB::instance();
}

// Opening an older archive whose upgrade runs long: the opening returns at
// once and goes on once the upgrade has ended, with no event loop of its own
// meanwhile. The wait window shows over the shown main window, also for a
// step that does not ask for it (5.0.2, the first of a 5.0 archive), and
// turns; a key typed meanwhile is kept and reaches the window afterwards.
// The step is held on the check's thread until the test lets it go.
TEST_F(MainStoreTest, ALongUpgradeRunsBehindTheOpeningWithTheWaitWindowTurning)
{
    ArchiveFixture::Options o;
    o.layout = ArchiveFixture::Layout::V50;
    o.documents = 20;
    ASSERT_TRUE(ArchiveFixture::build(dbFile(QStringLiteral("Older.vellumrydb")), o));
    main->databases()->setStoreUi(nullptr);   // the window's own: real dialogs and wait window
    main->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main.get()));

    struct Step
    {
        std::mutex mutex;
        std::condition_variable changed;
        bool held = false;
        bool released = false;
    };
    auto step = std::make_shared<Step>();
    auto isHeld = [step] {
        std::lock_guard lock(step->mutex);
        return step->held && !step->released;
    };
    auto release = [step] {
        {
            std::lock_guard lock(step->mutex);
            step->released = true;
        }
        step->changed.notify_all();
    };
    VersionCheck::stepStarting = [step](int number) {
        if (number != 502)
            return;
        std::unique_lock lock(step->mutex);
        step->held = true;
        step->changed.notify_all();
        step->changed.wait_for(lock, std::chrono::seconds(20), [&] { return step->released; });
        step->held = false;
    };
    // The check's thread is let go and has ended before the hook goes,
    // whatever the test found.
    struct LetGo
    {
        std::function<void()> release;
        ~LetGo()
        {
            release();
            Behind::waitForAll(60000);
            VersionCheck::stepStarting = nullptr;
        }
    } letGo{release};
    // The deepest event loop a timer meets while the opening runs: the
    // command may run no loop of its own.
    const int level = QThread::currentThread()->loopLevel();
    int deepest = level;
    QTimer probe;
    QObject::connect(&probe, &QTimer::timeout, [&] { deepest = std::max(deepest, QThread::currentThread()->loopLevel()); });
    probe.start(1);
    auto outcome = std::make_shared<std::optional<bool>>();
    main->databases()->SubDBOpen(QStringLiteral("Older"), [outcome](bool opened) { *outcome = opened; });
    probe.stop();
    EXPECT_EQ(deepest, level) << "an event loop ran inside the opening";
    EXPECT_FALSE(outcome->has_value()) << "the opening returned only once the upgrade had ended";
    EXPECT_FALSE(main->db.isOpen());
    EXPECT_TRUE(QTest::qWaitFor(isHeld, 60000));

    // The wait window shows and turns in the window's own event loop.
    ASSERT_TRUE(QTest::qWaitFor([] { return KtUpdateDB::exists() && KtUpdateDB::instance()->isVisible(); }, 30000));
    const double firstAngle = KtUpdateDB::instance()->KtSpinner1->angle();
    EXPECT_TRUE(QTest::qWaitFor([&] { return KtUpdateDB::instance()->KtSpinner1->angle() != firstAngle; }, 30000));
    // A key typed meanwhile is kept, not acted on.
    EXPECT_TRUE(InputHold::holding());
    QLineEdit *search = main->listPage()->KtSearchField1->FieldSearch();
    search->setFocus();
    const QString before = search->text();
    struct KeysSeen : QObject
    {
        int q = 0;
        bool eventFilter(QObject *, QEvent *e) override
        {
            if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(e)->key() == Qt::Key_Q)
                ++q;
            return false;
        }
    } seen;
    QTest::keyClick(search, Qt::Key_Q);
    EXPECT_EQ(search->text(), before);
    EXPECT_GT(InputHold::keysKept(), 0);
    // From now on: the kept key given once the opening has ended.
    qApp->installEventFilter(&seen);

    release();
    ASSERT_TRUE(QTest::qWaitFor([outcome] { return outcome->has_value(); }, 60000));
    EXPECT_TRUE(**outcome);
    ASSERT_TRUE(main->db.isOpen());
    EXPECT_EQ(configValue(main->db, QStringLiteral("DBVersion")), QStringLiteral("5.3.0"));
    EXPECT_FALSE(InputHold::holding());
    EXPECT_TRUE(QTest::qWaitFor([] { return InputHold::keysKept() == 0; }, 30000));
    EXPECT_EQ(seen.q, 1);
    qApp->removeEventFilter(&seen);
    // It closes by itself a while after the upgrade.
    EXPECT_TRUE(QTest::qWaitFor([] { return !KtUpdateDB::exists(); }, 30000));
}

// Start-up with an older archive as the last one: the start-up tick returns
// while the upgrade runs, and start-up ends in its order once it has ended.
TEST_F(MainStoreTest, StartUpWithAnOlderArchiveEndsOnceItsUpgradeHasEnded)
{
    ArchiveFixture::Options o;
    o.layout = ArchiveFixture::Layout::V50;
    o.documents = 20;
    ASSERT_TRUE(ArchiveFixture::build(dbFile(QStringLiteral("Older.vellumrydb")), o));
    main->databases()->setStoreUi(nullptr);   // the window's own wait window and input hold
    KtModule::AppStarted = false;
    main->state.LastIndexUpdate = QStringLiteral("2020-03-04");
    main->LastOpenDB = QStringLiteral("Older.vellumrydb");
    main->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main.get()));
    main->TimerOpen->setRunMode(ModeTimer::Off);
    main->TimerOpen_Action();
    EXPECT_FALSE(KtModule::AppStarted) << "the start-up tick waited for the upgrade";
    EXPECT_TRUE(InputHold::holding());
    ASSERT_TRUE(QTest::qWaitFor([] { return KtModule::AppStarted; }, 60000));
    EXPECT_TRUE(main->db.isOpen());
    EXPECT_EQ(configValue(main->db, QStringLiteral("DBVersion")), QStringLiteral("5.3.0"));
    EXPECT_EQ(main->windowTitle(), QStringLiteral("Tervox Vellumry: Older"));
    EXPECT_FALSE(InputHold::holding());
    main->textIndex()->TimerStartIndex->setRunMode(ModeTimer::Off);
    KtModule::AppStarted = false;
}

TEST_F(MainStoreTest, WaitWindowSpeaksTheInterfaceLanguage)
{
    const struct
    {
        const char *lang;
        QString update;
        QString message;
    } cases[] = {
        {"FR", QStringLiteral("Mise à jour de la base de données"), QStringLiteral("merci de patienter...")},
        {"EN", QStringLiteral("Updating the database"), QStringLiteral("please wait...")},
        {"DE", QStringLiteral("Datenbank wird aktualisiert"), QStringLiteral("bitte warten...")},
    };
    for (const auto &c : cases) {
        Languages::setLanguage(QString::fromLatin1(c.lang));
        KtUpdateDB *w = KtUpdateDB::instance();
        EXPECT_EQ(w->Label1->text(), c.update) << c.lang;
        EXPECT_EQ(w->Label2->text(), c.message) << c.lang;
        // The 18-point heading is whole on one line in its label, and the
        // line below and the spinner stay clear of it inside the panel.
        w->show();
        QCoreApplication::processEvents();
        const QLabel *heading = w->Label1;
        const QSize text = QFontMetrics(heading->font()).size(Qt::TextSingleLine, heading->text());
        EXPECT_EQ(heading->font().pointSize(), 18) << c.lang;
        EXPECT_LE(text.width(), heading->contentsRect().width()) << c.lang;
        EXPECT_LE(heading->heightForWidth(heading->contentsRect().width()), heading->height()) << c.lang;
        const QRect inked(heading->geometry().topLeft(), text);
        for (const QWidget *below : {static_cast<const QWidget *>(w->Label2), static_cast<const QWidget *>(w->KtSpinner1)}) {
            EXPECT_FALSE(below->geometry().intersects(inked)) << c.lang << " " << below->metaObject()->className();
            EXPECT_TRUE(w->rect().contains(below->geometry())) << c.lang;
        }
        EXPECT_TRUE(w->rect().contains(heading->geometry())) << c.lang;
        delete w;
    }
    Languages::setLanguage(QString());
}

TEST_F(MainStoreTest, ACrashWhileTheFirstArchiveIsMadeNeverLeavesADeadArchive)
{
    // What the folder holds before each write, sync or deletion of SQLite
    // is what a kill at that moment leaves behind.
    const QString folder = AppFolders::dbPath();
    QList<QMap<QString, QByteArray>> states;
    {
        FaultVfs vfs;
        vfs.beforeChange = [&](const char *) {
            const QMap<QString, QByteArray> now = folderState(folder);
            if (states.isEmpty() || states.last() != now)
                states << now;
        };
        main->state.FirstRun = true;
        main->databases()->SubDBOpen(QStringLiteral("VellumryDB.vellumrydb"));
    }
    ASSERT_TRUE(ui->errors.isEmpty()) << qPrintable(ui->errors.join('\n'));
    ASSERT_GT(states.size(), 5);
    // Until the archive is whole, its name does not exist.
    for (const auto &state : std::as_const(states))
        EXPECT_FALSE(state.contains(QStringLiteral("VellumryDB.vellumrydb"))) << qPrintable(state.keys().join(' '));
    EXPECT_EQ(visibleFiles(folder), QStringList({QStringLiteral("VellumryDB.vellumrydb")}));
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), 1);   // no temporary file stays

    // Each crash state, started on afresh (no settings were written, so it
    // is a first start again), ends with the whole archive and its guide.
    for (qsizetype i = 0; i < states.size(); ++i) {
        SCOPED_TRACE(i);
        for (const QString &name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
            QFile::remove(QDir(folder).filePath(name));
        for (auto it = states[i].cbegin(); it != states[i].cend(); ++it)
            writeFile(QDir(folder).filePath(it.key()), it.value());
        restart();
        main->state.FirstRun = true;
        main->databases()->SubDBOpen(QStringLiteral("VellumryDB.vellumrydb"));
        EXPECT_TRUE(ui->errors.isEmpty()) << qPrintable(ui->errors.join('\n'));
        ASSERT_TRUE(main->db.isOpen());
        EXPECT_EQ(main->LastOpenDB, QStringLiteral("VellumryDB.vellumrydb"));
        EXPECT_EQ(column(main->db, QStringLiteral("SELECT FileName FROM Scan")), QStringList({QStringLiteral("UserGuideFR.pdf")}));
        EXPECT_EQ(main->db.scalar(QStringLiteral("SELECT count(*) FROM Book")).toInt(), 5);
        EXPECT_EQ(visibleFiles(folder), QStringList({QStringLiteral("VellumryDB.vellumrydb")}));
    }
}

TEST_F(MainStoreTest, AnEmptyDefaultArchiveIsMadeAfreshAnyOtherRefusedFileIsToldAndLeftAlone)
{
    // A 0-byte default file (with the journal of its dead creation) holds
    // nothing: the first start makes the archive in its place.
    writeFile(dbFile(QStringLiteral("VellumryDB.vellumrydb")), QByteArray());
    writeFile(dbFile(QStringLiteral("VellumryDB.vellumrydb-journal")), QByteArray(512, '\xd9'));
    main->state.FirstRun = true;
    main->databases()->SubDBOpen(QStringLiteral("VellumryDB.vellumrydb"));
    EXPECT_TRUE(ui->errors.isEmpty()) << qPrintable(ui->errors.join('\n'));
    EXPECT_EQ(main->LastOpenDB, QStringLiteral("VellumryDB.vellumrydb"));
    EXPECT_EQ(main->db.scalar(QStringLiteral("SELECT count(*) FROM Item")).toInt(), 1);
    main->db.close();
    EXPECT_EQ(shell(dbFile(QStringLiteral("VellumryDB.vellumrydb")), QStringLiteral("PRAGMA integrity_check")),
              QStringLiteral("ok"));
    EXPECT_FALSE(QFile::exists(dbFile(QStringLiteral("VellumryDB.vellumrydb-journal"))));

    // Files that are no archive: the user learns which and why; nothing of
    // the folder changes; nothing is open.
    QByteArray noise(6000, Qt::Uninitialized);
    QRandomGenerator seeded(12);
    for (char &c : noise)
        c = char(seeded.bounded(256));
    QByteArray damaged;
    {
        const QString built = home.file(QStringLiteral("built.vellumrydb"));
        ArchiveFixture::Options o;
        o.documents = 3;
        ASSERT_TRUE(ArchiveFixture::build(built, o));
        damaged = readFile(built);
        damaged.replace(100, 200, QByteArray(200, '\xff'));   // the table of tables
    }
    const QString other = home.file(QStringLiteral("other.db"));
    {
        Database db;
        ASSERT_TRUE(db.open(other, Database::Mode::ReadWriteCreate));
        ASSERT_TRUE(db.exec(QStringLiteral("CREATE TABLE Notes (Text)")));
    }
    using R = ArchiveFiles::Refusal;
    const struct
    {
        const char *name;
        QByteArray bytes;
        R why;
    } cases[] = {
        {"Text.vellumrydb", "This is my shopping list.\n", R::NotDatabase},
        {"Noise.vellumrydb", noise, R::NotDatabase},
        {"Other.vellumrydb", readFile(other), R::NotArchive},
        {"Zero.vellumrydb", QByteArray(), R::Empty},
        {"Damaged.vellumrydb", damaged, R::Damaged},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dbFile(QString::fromLatin1(c.name));
        writeFile(path, c.bytes);
        const QMap<QString, QByteArray> before = folderState(AppFolders::dbPath());
        ui->errors.clear();
        main->databases()->SubDBOpen(QString::fromLatin1(c.name));
        EXPECT_EQ(ui->errors, QStringList({refusal(path, c.why)}));
        EXPECT_TRUE(ui->errors.value(0).contains(QLatin1Char('\n') + path + QLatin1Char('\n')));
        EXPECT_EQ(folderState(AppFolders::dbPath()), before);
        EXPECT_EQ(main->LastOpenDB, QString());
        EXPECT_FALSE(main->db.isOpen());
    }

    // The message speaks the user's language.
    const struct
    {
        const char *lang;
        QString title;
        QString reason;
    } languages[] = {
        {"FR", QStringLiteral("La base de données n’a pas pu être ouverte."),
         QStringLiteral("Le fichier n’est pas une base de données Tervox Vellumry.")},
        {"EN", QStringLiteral("The database could not be opened."), QStringLiteral("The file is not a Tervox Vellumry database.")},
        {"DE", QStringLiteral("Die Datenbank konnte nicht geöffnet werden."),
         QStringLiteral("Die Datei ist keine Tervox-Vellumry-Datenbank.")},
    };
    for (const auto &l : languages) {
        Languages::setLanguage(QString::fromLatin1(l.lang));
        ui->errors.clear();
        main->databases()->SubDBOpen(QStringLiteral("Text"));
        ASSERT_EQ(ui->errors.size(), 1) << l.lang;
        const QStringList lines = ui->errors[0].split(QLatin1Char('\n'));
        ASSERT_GE(lines.size(), 5) << l.lang;
        EXPECT_EQ(lines[0], l.title);
        EXPECT_EQ(lines[1], dbFile(QStringLiteral("Text.vellumrydb")));
        EXPECT_EQ(lines[2], l.reason);
        EXPECT_TRUE(lines[4].contains(Languages::Cons_Restore())) << qPrintable(lines[4]);
    }
}

// An archive another program holds (its lock kept) is told as in use, with
// "try again" rather than a backup to restore, in the user's language, and
// soon: the window's thread does not wait out the lock. Once let go, it opens.
TEST_F(MainStoreTest, AnArchiveHeldByAnotherProgramIsToldAsInUseNotAsNoArchive)
{
    const QString path = dbFile(QStringLiteral("Held.vellumrydb"));
    ArchiveFixture::Options o;
    o.documents = 3;
    ASSERT_TRUE(ArchiveFixture::build(path, o));
    Database other;
    ASSERT_TRUE(other.open(path));
    ASSERT_TRUE(other.exec(QStringLiteral("BEGIN EXCLUSIVE")));
    const QMap<QString, QByteArray> before = folderState(AppFolders::dbPath());
    const struct
    {
        const char *lang;
        QString reason;
    } languages[] = {
        {"FR", QStringLiteral("Le fichier est utilisé par un autre programme. Réessayez une fois qu’il l’aura libéré.")},
        {"EN", QStringLiteral("The file is in use by another program. Try again once it has let the file go.")},
        {"DE", QStringLiteral("Die Datei wird von einem anderen Programm verwendet. Versuchen Sie es erneut, sobald es "
                              "die Datei freigegeben hat.")},
    };
    for (const auto &l : languages) {
        SCOPED_TRACE(l.lang);
        Languages::setLanguage(QString::fromLatin1(l.lang));
        ui->errors.clear();
        HeldClock opening;
        main->databases()->SubDBOpen(QStringLiteral("Held"));
        // The lock's own wait (5 s) is not waited out, once or twice.
        EXPECT_LT(opening.elapsed(), 2500);
        EXPECT_EQ(ui->errors, QStringList({refusal(path, ArchiveFiles::Refusal::Busy)}));
        const QStringList lines = ui->errors.value(0).split(QLatin1Char('\n'));
        ASSERT_GE(lines.size(), 3);
        EXPECT_EQ(lines[1], path);
        EXPECT_EQ(lines[2], l.reason);
        EXPECT_FALSE(ui->errors.value(0).contains(Languages::Cons_Restore()));
        EXPECT_FALSE(main->db.isOpen());
        EXPECT_EQ(folderState(AppFolders::dbPath()), before);
    }
    Languages::setLanguage(QStringLiteral("FR"));
    ASSERT_TRUE(other.exec(QStringLiteral("ROLLBACK")));
    ui->errors.clear();
    main->databases()->SubDBOpen(QStringLiteral("Held"));
    EXPECT_TRUE(ui->errors.isEmpty()) << qPrintable(ui->errors.join('\n'));
    EXPECT_TRUE(main->db.isOpen());
}

TEST_F(MainStoreTest, WithoutAnOpenArchiveBackupTellsAndRestoreBringsTheBackupInBeside)
{
    // The start meets a text file under the default name.
    const QString refused = dbFile(QStringLiteral("VellumryDB.vellumrydb"));
    writeFile(refused, "not an archive");
    main->LastOpenDB = QStringLiteral("VellumryDB.vellumrydb");
    main->databases()->SubDBOpen(main->LastOpenDB);
    ASSERT_EQ(ui->errors.size(), 1);
    ASSERT_EQ(main->LastOpenDB, QString());
    ui->errors.clear();

    bool chosen = false;
    main->databases()->chooseBackupFile = [&](const QString &) { chosen = true; return home.file(QStringLiteral("b.vellumrydb")); };
    main->databases()->SubBackupDB();
    EXPECT_FALSE(chosen);
    EXPECT_EQ(ui->errors, QStringList({StoreText::noArchiveOpenText() + QLatin1Char('\n')}));
    ui->errors.clear();

    // The backup carries the name of the refused file, as the backup
    // dialog suggests it: it comes in beside it, asking nothing.
    ASSERT_TRUE(QDir(home.path()).mkdir(QStringLiteral("saved")));
    const QString backup = home.file(QStringLiteral("saved/VellumryDB.vellumrydb"));
    ArchiveFixture::Options o;
    o.documents = 3;
    o.layout = ArchiveFixture::Layout::V50;
    ASSERT_TRUE(ArchiveFixture::build(backup, o));
    const QByteArray backupBytes = readFile(backup);
    main->databases()->chooseRestoreFile = [&](const QString &suggested) {
        EXPECT_EQ(suggested, QString());
        return backup;
    };
    restore();
    EXPECT_TRUE(ui->errors.isEmpty()) << qPrintable(ui->errors.join('\n'));
    EXPECT_TRUE(ui->questions.isEmpty());
    EXPECT_EQ(ui->infos, QStringList({Languages::Cons_Restore() + QLatin1Char('\n') + Languages::Cons_RestoreOK()}));
    EXPECT_EQ(main->LastOpenDB, QStringLiteral("VellumryDB (2).vellumrydb"));
    ASSERT_TRUE(main->db.isOpen());
    EXPECT_EQ(main->db.scalar(QStringLiteral("SELECT count(*) FROM Item")).toInt(), 3);
    EXPECT_EQ(configValue(main->db, QStringLiteral("DBVersion")), QStringLiteral("5.3.0"));
    EXPECT_EQ(readFile(refused), QByteArray("not an archive"));
    EXPECT_EQ(readFile(backup), backupBytes);
    // The opened archive's list indexes are made behind: its journal is
    // there while they are written.
    const QStringList expectedFiles{QStringLiteral("VellumryDB (2).vellumrydb"), QStringLiteral("VellumryDB.vellumrydb")};
    EXPECT_TRUE(QTest::qWaitFor([&] { return QDir(AppFolders::dbPath()).entryList(QDir::Files | QDir::Hidden) == expectedFiles; }, 30000))
        << qPrintable(QDir(AppFolders::dbPath()).entryList(QDir::Files | QDir::Hidden).join(' '));

    // A file that is no archive is refused as before and brings nothing in.
    main->databases()->SubDBOpen(QStringLiteral("VellumryDB"));
    ui->errors.clear();
    main->databases()->chooseRestoreFile = [&](const QString &) { return refused; };
    restore();
    EXPECT_EQ(ui->errors, QStringList({Languages::Cons_RestoreError() + QLatin1Char('\n') + Languages::Cons_RestoreError1()}));
    EXPECT_EQ(QDir(AppFolders::dbPath()).entryList(QDir::Files | QDir::Hidden).size(), 2);

    // Nothing keeps other archives from being made and opened.
    ui->errors.clear();
    main->databases()->SubDBOpen(QStringLiteral("Household"));
    EXPECT_TRUE(ui->errors.isEmpty());
    EXPECT_EQ(main->LastOpenDB, QStringLiteral("Household.vellumrydb"));
    EXPECT_TRUE(main->db.isOpen());
}

TEST_F(MainStoreTest, AFullDiskIsToldAsSuchNeverAsAWrongFile)
{
    ArchiveFixture::Options o;
    o.documents = 4;
    ASSERT_TRUE(ArchiveFixture::build(dbFile(QStringLiteral("VellumryDB.vellumrydb")), o));
    const QString backup = home.file(QStringLiteral("older.vellumrydb"));
    o.layout = ArchiveFixture::Layout::V41;   // its upgrade writes
    o.seed = 5;
    ASSERT_TRUE(ArchiveFixture::build(backup, o));
    const QByteArray backupBytes = readFile(backup);
    main->databases()->SubDBOpen(QStringLiteral("VellumryDB"));
    ASSERT_TRUE(main->db.isOpen());
    ASSERT_TRUE(listIndexesMade(main->db));
    const QByteArray live = readFile(dbFile(QStringLiteral("VellumryDB.vellumrydb")));
    main->databases()->chooseRestoreFile = [&](const QString &) { return backup; };

    using R = ArchiveFiles::Refusal;
    const struct
    {
        int code;
        R why;
    } cases[] = {{SQLITE_FULL, R::DiskFull}, {SQLITE_IOERR_WRITE, R::WriteFailed}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        ui->errors.clear();
        {
            // The copy fits; the upgrade of the copy finds no room.
            FaultVfs vfs;
            vfs.writeFault = [&](const char *path) {
                return QString::fromUtf8(path).contains(QStringLiteral(".restore-")) ? c.code : 0;
            };
            restore();
        }
        ASSERT_EQ(ui->errors.size(), 1);
        EXPECT_TRUE(ui->errors[0].startsWith(Languages::Cons_RestoreError() + QLatin1Char('\n')
                                             + StoreText::refusalReason(c.why)))
            << qPrintable(ui->errors[0]);
        EXPECT_FALSE(ui->errors[0].contains(Languages::Cons_RestoreError1()));
        EXPECT_TRUE(main->db.isOpen());
        EXPECT_EQ(readFile(dbFile(QStringLiteral("VellumryDB.vellumrydb"))), live);
        EXPECT_EQ(readFile(backup), backupBytes);
        EXPECT_EQ(QDir(AppFolders::dbPath()).entryList(QDir::Files | QDir::Hidden),
                  QStringList({QStringLiteral("VellumryDB.vellumrydb")}));
    }

    // Opening an older archive on a full disk: its upgrade cannot run, and
    // the user learns that, with the file's path.
    const QString old = dbFile(QStringLiteral("Old.vellumrydb"));
    ASSERT_TRUE(QFile::copy(backup, old));
    ui->errors.clear();
    {
        FaultVfs vfs;
        vfs.writeFault = [](const char *) { return SQLITE_FULL; };
        EXPECT_FALSE(openAndWait(QStringLiteral("Old")));
    }
    EXPECT_FALSE(main->db.isOpen());
    ASSERT_FALSE(ui->errors.isEmpty());
    EXPECT_EQ(ui->errors.last(), refusal(old, R::DiskFull));
    // Once there is room again it opens.
    EXPECT_TRUE(openAndWait(QStringLiteral("Old")));
    EXPECT_EQ(main->LastOpenDB, QStringLiteral("Old.vellumrydb"));
    EXPECT_EQ(configValue(main->db, QStringLiteral("DBVersion")), QStringLiteral("5.3.0"));
}

// An archive on a read-only disk is never written: opened as it is, told
// once that changes cannot be saved (and, for an older version, that it is
// shown without its upgrade), every document outside the trash listed, also
// those without a trash flag or a book code. One that cannot be read
// without an upgrade is refused with the reason and what to do.
TEST_F(MainStoreTest, AReadOnlyArchiveIsNeverWrittenAndListsEveryDocument)
{
    const QString folder = home.file(QStringLiteral("readonly"));
    SmallFileSystem disk(folder, "4m");
    if (!disk.mounted())
        GTEST_SKIP() << "no file system of the test's own can be mounted here";
    main->databases()->setStoreFolder(folder);
    const struct
    {
        const char *name;
        ArchiveFixture::Layout layout;
        const char *version;   // written over the layout's own, when given
        bool opens;
        bool older;
    } cases[] = {
        {"current", ArchiveFixture::Layout::V540, nullptr, true, false},
        {"older", ArchiveFixture::Layout::V50, "4.10", true, true},
        {"oldest", ArchiveFixture::Layout::V30, nullptr, false, true},
    };
    for (const auto &c : cases) {
        ArchiveFixture::Options o;
        o.documents = 0;
        o.layout = c.layout;
        const QString file = QDir(folder).filePath(QString::fromLatin1(c.name) + QStringLiteral(".vellumrydb"));
        ASSERT_TRUE(ArchiveFixture::build(file, o));
        Database db;
        ASSERT_TRUE(db.open(file));
        if (c.version) {
            ASSERT_TRUE(db.execute(QStringLiteral("UPDATE Config SET Value=? WHERE Name='DBVersion'"),
                                   {QString::fromLatin1(c.version)}));
        }
        // Two documents without a trash flag, one with an empty one, one in
        // the trash, one without a flag and without a book code.
        ASSERT_TRUE(db.exec(QStringLiteral(
            "INSERT INTO Item (Typ, SaveDate, Name, ItemDate, ToDel, Search) VALUES "
            "('IN', '2019-05-01 10:00:00', 'Acme', '2019-05-01', NULL, 'acme'),"
            "('RE', '2019-06-01 10:00:00', 'Bobo', '2019-06-01', NULL, 'bobo'),"
            "('IN', '2019-07-01 10:00:00', 'Cera', '2019-07-01', '', 'cera'),"
            "('IN', '2019-08-01 10:00:00', 'Dora', '2019-08-01', 1, 'dora'),"
            "(NULL, '2019-09-01 10:00:00', 'Emil', '2019-09-01', NULL, 'emil')")));
    }
    ASSERT_TRUE(disk.makeReadOnly());
    const QString why = QString::fromLocal8Bit(std::strerror(EROFS));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = QDir(folder).filePath(QString::fromLatin1(c.name) + QStringLiteral(".vellumrydb"));
        const QByteArray before = fileHash(file);
        ui->errors.clear();
        ui->infos.clear();
        main->databases()->SubDBOpen(QString::fromLatin1(c.name));
        EXPECT_EQ(main->db.isOpen(), c.opens);
        if (!c.opens) {
            EXPECT_EQ(ui->errors, QStringList{refusal(file, ArchiveFiles::Refusal::ReadOnlyOlder)});
            EXPECT_TRUE(ui->infos.isEmpty());
        } else {
            EXPECT_TRUE(ui->errors.isEmpty()) << qPrintable(ui->errors.join('\n'));
            QString told = StoreText::readOnlyText() + QLatin1Char('\n') + StoreText::readOnlyExplanation(file, why);
            if (c.older)
                told += QLatin1Char('\n') + StoreText::readOnlyOlderText();
            EXPECT_EQ(ui->infos, QStringList{told});
            QElapsedTimer rest;
            rest.start();
            while ((main->listPage()->SearchOffset != 0 || main->listPage()->KtListItems->ListCount() != 4) && rest.elapsed() < 10000)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            EXPECT_EQ(main->listPage()->KtListItems->ListCount(), 4);
            EXPECT_EQ(main->db.scalar(QStringLiteral("SELECT count(*) FROM Item WHERE ")
                                      + SourceNodes::allDataCondition().sql)
                          .toInt(),
                      4);
        }
        main->db.close();
        EXPECT_EQ(fileHash(file), before);
        EXPECT_FALSE(QFile::exists(file + QStringLiteral("-journal")));
    }
}
