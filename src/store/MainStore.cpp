// Main window methods of the document database. They hold the window's
// state (connection, remembered name, captions) and call the GUI-free
// classes of this folder; dialogs and the wait window go through StoreUi.

#include "mainwindow/Main.h"

#include "app/App.h"
#include "app/KtBundleVersion.h"
#include "app/KtModule.h"
#include "app/KtMsgDialog.h"
#include "settings/SettingsAppPaths.h"
#include "store/ArchiveFiles.h"
#include "store/ChangeStamp.h"
#include "store/FieldCaptions.h"
#include "store/FirstDocument.h"
#include "store/IndexRepair.h"
#include "store/KtUpdateDB.h"
#include "store/Maintenance.h"
#include "store/SearchText.h"
#include "store/StoreSchema.h"
#include "store/StoreText.h"
#include "store/StoreUi.h"
#include "store/VersionCheck.h"
#include "texts/Languages.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>

namespace {

// The window's answers: the shared message dialogs, the wait window, and
// pending events handled while a pass runs (user input waits).
class MainStoreUi : public StoreUi
{
public:
    // Only the exact answer "yes" from the dialog makes askYes true below; every other reply
    // counts as a refusal, so a restore goes on only after a clear consent.
    void error(const QString &message, const QString &explanation) override
    {
        KtMsgDialog::Error(message, explanation);
    }
    void info(const QString &message, const QString &explanation) override
    {
        KtMsgDialog::Info(message, explanation);
    }
    bool askYes(const QString &message, const QString &explanation) override
    {
        return KtMsgDialog::Ask2(message, explanation) == QLatin1String("yes");
    }
    void showUpgradeWait() override
    {
        KtUpdateDB::instance()->show();
        // Pending events are handled once here so that the wait window can paint before the pass
        // occupies this thread.
        yield();
    }
    void closeUpgradeWait() override
    {
        // A close without a window shown before does nothing, because exists() is asked before
        // instance() is used.
        if (KtUpdateDB::exists())
            KtUpdateDB::instance()->SubClose();
    }
    // Keys and clicks stay queued until the pass is over, but timers and queued signals are still
    // delivered. That is how a pass can be asked for again while it runs, which the guards below
    // catch.
    void yield() override { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }
    void setBusy(bool busy) override
    {
        // Qt keeps override cursors on a stack, so each setBusy(true) needs its own
        // setBusy(false); a missing one leaves the wait cursor on for good.
        if (busy)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QApplication::restoreOverrideCursor();
    }
};

// Month and day are padded to two digits, so these texts sort in the same order as the dates they
// stand for.
QString today()
{
    return QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
}

// Whole-table passes of the window never run twice at once: a yield may
// deliver an event that asks for the same pass again.
bool g_searchPass = false;
bool g_keyWordPass = false;
bool g_textPass = false;
bool g_maintenancePass = false;
bool g_filePass = false;   // opening, backup and restore

// The running application's own version object is preferred; without one, the text is built once
// from KtBundleVersion and kept for later calls.
QString lightVersion()
{
    if (App::KtVersion)
        return App::KtVersion->LightVersion();
    static const QString light = KtBundleVersion().LightVersion();
    return light;
}

const QString kTitle = QStringLiteral("Tervox Vellumry");

} // namespace

QString Main::storeFolder() const
{
    return SettingsAppPaths::dbPath();
}

void Main::setStoreFolder(const QString &folder)
{
    SettingsAppPaths::setDBPath(folder);
}

// The dialogs are made on first use, so a StoreUi set before that replaces them entirely. The
// pointer is borrowed: m_storeUi owns the object, and a later setStoreUi may destroy it, so
// callers ask again instead of keeping it.
StoreUi *Main::storeUi()
{
    if (!m_storeUi)
        m_storeUi = std::make_shared<MainStoreUi>();
    return m_storeUi.get();
}

void Main::setStoreUi(std::shared_ptr<StoreUi> ui)
{
    // A null pointer brings the standard dialogs back, as the next storeUi() call makes them anew.
    m_storeUi = std::move(ui);
}

// A call made while another check runs gets false, which SubDBOpen takes the same way as a file
// that was refused.
bool Main::SubDBCheckVersion(const QString &path)
{
    // Not while another check runs (a yield of its passes may ask again).
    static bool running = false;
    PassGuard guard(running);
    if (!guard.entered())
        return false;
    const VersionCheck::Result r = VersionCheck::check(path, storeUi());
    // The date is set even when the file turns out not to be usable, since the rebuild has been
    // done by then.
    if (r.searchRebuilt)
        LastIndexUpdate = today();
    return r.usable;
}

void Main::SubDBChanged()
{
    if (db.isOpen())
        ChangeStamp::write(db, ChangeStamp::now());
}

// A nested call returns before LastIndexUpdate is touched, so the date is set only by the call
// that does the rebuild.
void Main::SubUpdateDBSearch(Database &connection)
{
    PassGuard guard(g_searchPass);
    if (!guard.entered())
        return;
    SearchText::rebuild(connection, storeUi());
    LastIndexUpdate = today();
}

// Has a flag of its own, so it is held back only by another key word pass, and it leaves
// LastIndexUpdate alone.
void Main::SubUpdateKeyWords(Database &connection)
{
    PassGuard guard(g_keyWordPass);
    if (guard.entered())
        IndexRepair::updateKeyWords(connection, storeUi());
}

void Main::SubUpdateOCRdata(Database &connection)
{
    PassGuard guard(g_textPass);
    if (guard.entered())
        IndexRepair::updateOldTexts(connection, storeUi());
}

// Reports nothing to its caller: SubDBOpen judges the outcome afterwards by whether db is open and
// whether the file exists.
void Main::SubDBCreateNew(const QString &name)
{
    const ArchiveFiles::CreateStatus status = ArchiveFiles::createFile(db, storeFolder(), name, storeUi());
    if (status != ArchiveFiles::CreateStatus::Created)
        return;
    SubDBCreateBook();
    // Only an archive created while FirstRun is set gets the guide document; SubAddToFirstDB
    // clears the flag once it is done.
    if (FirstRun)
        SubAddToFirstDB();
}

void Main::SubAddToFirstDB()
{
    const QStringList folders = guideFolders.isEmpty() ? QStringList{KtModule::ResourcesPath()} : guideFolders;
    const QString guide = FirstDocument::findGuide(folders, Languages::Cons_Lang());
    // The guide itself stays the working file unless the copy below succeeds, so a missing cache
    // folder or a failed copy does not stop the document from being added.
    QString working = guide;
    const QString caches = SettingsAppPaths::cachesPath();
    if (!guide.isEmpty() && QFileInfo(caches).isDir()) {
        const QString copy = QDir(caches).filePath(QFileInfo(guide).fileName());
        // QFile::copy never overwrites, so a copy left by an earlier run has to go first.
        QFile::remove(copy);
        if (QFile::copy(guide, copy))
            working = copy;
    }
    // With no guide or no open archive the first run still counts as done, and later archives are
    // created without another attempt.
    if (!db.isOpen() || working.isEmpty() || !QFileInfo(working).isFile()) {
        FirstRun = false;
        return;
    }
    FirstDocument::Document doc;
    doc.company = QStringLiteral("Tervox Vellumry V") + lightVersion();
    doc.category = Languages::Cons_Help();
    doc.reference = Languages::Cons_HelpItem();
    doc.fileName = QFileInfo(working).fileName();
    doc.preview = SubOpenScanPreview(working, true);
    doc.image = SubOpenScan(working);
    doc.text = KtExtractOCR1.FileData(working);
    QString message;
    // add returns 0 on failure. FirstRun then stays set, so the next archive created tries to add
    // the guide again.
    if (FirstDocument::add(db, doc, &message) == 0) {
        storeUi()->error(Languages::Cons_Error(), message);
        return;
    }
    FirstRun = false;
}

// Opens the named archive in place of the current one, creating it when the file does not exist.
// Every way out after the guard emits databaseOpened, with true or false, so listeners can rely on
// one answer for each attempt that gets past it.
void Main::SubDBOpen(const QString &name)
{
    PassGuard guard(g_filePass);
    if (!guard.entered())
        return;
    // The last-chance handler rolls back work an unhandled error left open.
    App::rollBackOpenWork = []() {
        // The window is looked up when the handler runs rather than captured, so the handler does
        // nothing once the window is gone or when no transaction is open.
        if (Main *main = Main::instance(); main && main->db.inTransaction())
            main->db.exec(QStringLiteral("ROLLBACK"));
    };
    // The old archive is closed before the new name is even looked at, so a failed opening leaves
    // no archive open rather than the earlier one.
    if (db.isOpen()) {
        db.close();
        emit databaseClosed();
    }
    // Shared ending of all failures. Clearing LastOpenDB also turns SubBackupDB and SubRestore
    // off, since both return at once on an empty name.
    auto failed = [this]() {
        db.close();
        LastOpenDB.clear();
        setWindowTitle(kTitle);
        emit databaseOpened(false);
    };
    const QString folder = storeFolder();
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        storeUi()->error(QStringLiteral("Open Database error:"),
                         QStringLiteral("The Database path is not valide !\n~/.local/share/TervoxSoftware/Vellumry"));
        return failed();
    }
    // An empty path means the name was not accepted; this is checked before anything is looked up
    // or created on disk.
    QString path = ArchiveFiles::pathIn(folder, ArchiveFiles::fileNameFor(name));
    if (path.isEmpty()) {
        storeUi()->error(QStringLiteral("Open Database error:"), StoreText::badNameText(name));
        return failed();
    }
    if (!QFileInfo::exists(path)) {
        // The file asked for is created (a fresh start creates the default one).
        SubDBCreateNew(name);
        // Three cases: creation left db open, and nothing more is needed; the file exists but db
        // is closed, and it is opened here; or there is no file, and the opening has failed.
        if (!db.isOpen() && (!QFileInfo(path).isFile() || !db.open(path)))
            return failed();
    } else {
        // The path may change here, so the check, the connection and the remembered name below
        // must all use the returned one.
        path = ArchiveFiles::recoverEmptyName(path);
        // The version check runs before the window connects, so a refused
        // file never becomes the open database.
        if (!SubDBCheckVersion(path) || !db.open(path))
            return failed();
    }
    // The name of the file itself is remembered, so the next start opens
    // this very file also when its extension is written in capitals.
    const QString base = ArchiveFiles::baseName(QFileInfo(path).fileName());
    // LastOpenDB keeps the extension, while the title shows the name without it. Backup and
    // restore hand this value to pathIn and back to SubDBOpen.
    LastOpenDB = QFileInfo(path).fileName();
    setWindowTitle(kTitle + QStringLiteral(": ") + base);
    if (!db.tableExists(QStringLiteral("Book")))
        SubDBCreateBook();
    // The archive's own captions and hidden columns hold from now on (the
    // window's preparation reads them again once the source list is built).
    SubDBReadLabel();
    // Captions and hidden columns are read before databaseOpened(true) goes out, so its listeners
    // already find this archive's values.
    SubDBReadHideColumn();
    emit databaseOpened(true);
}

void Main::SubDBReadLabel()
{
    // The defaults are fetched on each call, so they follow the language in use; the second date
    // has no text of its own and gets the first one's with " 2" added.
    FieldCaptions::Captions defaults{Languages::Cons_Company(), Languages::Cons_Reference(),
                                     Languages::Cons_Category(), Languages::Cons_Date(),
                                     Languages::Cons_Date() + QStringLiteral(" 2")};
    const FieldCaptions::Captions c = FieldCaptions::read(db, defaults);
    Var_Company = c.company;
    Var_Reference = c.reference;
    Var_Category = c.category;
    Var_Date = c.date;
    Var_Date2 = c.date2;
    emit captionsChanged();
}

void Main::SubDBSaveLabel()
{
    if (db.isOpen()) {
        FieldCaptions::Captions defaults{Languages::Cons_Company(), Languages::Cons_Reference(),
                                         Languages::Cons_Category(), Languages::Cons_Date(),
                                         Languages::Cons_Date() + QStringLiteral(" 2")};
        QString message;
        if (!FieldCaptions::save(db, {Var_Company, Var_Reference, Var_Category, Var_Date, Var_Date2}, defaults,
                                 &message)) {
            // Returning here skips the reading below, so after a failed save the Var_ captions
            // keep the values the user entered.
            storeUi()->error(QStringLiteral("Update save label error:"), message);
            return;
        }
    }
    SubDBReadLabel();
}

// Unlike SubDBSaveLabel, a failed save still goes on to the reading at the end, so ListHideColumn
// falls back to what the archive holds.
void Main::SubDBSaveHideColumn()
{
    if (db.isOpen()) {
        FieldCaptions::HiddenFlags flags{};
        // kHideColumns translates a flag's position into a column number: if its entry 2 were 5,
        // flags[2] would carry ListHideColumn[5]. SubDBReadHideColumn uses the same table the
        // other way round, so both must keep to it.
        for (size_t i = 0; i < FieldCaptions::kHideColumns.size(); ++i)
            flags[i] = ListHideColumn[size_t(FieldCaptions::kHideColumns[i])];
        QString message;
        if (!FieldCaptions::saveHidden(db, flags, &message))
            storeUi()->error(Languages::Cons_Error(), message);
    }
    SubDBReadHideColumn();
}

void Main::SubDBReadHideColumn()
{
    const FieldCaptions::HiddenFlags flags = FieldCaptions::readHidden(db);
    // Columns that kHideColumns does not list keep their present setting.
    for (size_t i = 0; i < FieldCaptions::kHideColumns.size(); ++i)
        ListHideColumn[size_t(FieldCaptions::kHideColumns[i])] = flags[i];
    emit hiddenColumnsChanged();
}

void Main::SubUpdateDBIndex(bool full)
{
    Q_UNUSED(full)
    PassGuard guard(g_maintenancePass);
    if (!guard.entered())
        return;
    // A failed step leaves the date of the last good pass in place.
    if (Maintenance::run(db, storeUi()))
        LastIndexUpdate = today();
}

void Main::SubBackupDB()
{
    // The flag is only looked at, not taken: SubDBOpen takes it itself further down and would
    // return at once if it were held here, leaving the archive closed.
    if (g_filePass)
        return;
    // This must be a copy: SubDBOpen takes its name by reference and clears or rewrites LastOpenDB
    // while it runs.
    const QString name = LastOpenDB;
    if (name.isEmpty())
        return;   // no archive open: nothing to back up
    const QString source = ArchiveFiles::pathIn(storeFolder(), name);
    const QString target = chooseBackupFile
                               ? chooseBackupFile(name)
                               : QFileDialog::getSaveFileName(this, kTitle + QLatin1Char(' ') + Languages::Cons_Backup(),
                                                              QDir::home().filePath(name),
                                                              QStringLiteral("Vellumry (*.vellumrydb)"));
    if (target.isEmpty() || source.isEmpty() || !QFileInfo(source).isFile())
        return;
    // The window's connection is closed during the copy so that it cannot change the file halfway
    // through. SubDBOpen then finds db closed and emits no databaseClosed.
    db.close();
    storeUi()->setBusy(true);
    const ArchiveFiles::CopyResult copy = ArchiveFiles::copyFile(source, target);
    storeUi()->setBusy(false);
    // The archive is opened again whether the copy succeeded or not.
    SubDBOpen(name);
    emit documentsReloadRequested();
    // A failed copy is reported first; the last branch is a good copy after which the archive did
    // not open again.
    if (db.isOpen() && copy.ok)
        storeUi()->info(Languages::Cons_BackupOK(), source);
    else if (!copy.ok)
        storeUi()->error(Languages::Cons_BackupError(), QStringLiteral("Finder error: %1").arg(copy.code));
    else
        storeUi()->error(Languages::Cons_BackupError(), db.errorMessage());
}

void Main::SubRestore()
{
    if (g_filePass)
        return;
    const QString name = LastOpenDB;
    if (name.isEmpty())
        return;   // no archive open: nothing to replace
    if (!storeUi()->askYes(Languages::Cons_ConfirmRestore(), Languages::Cons_Caution()))
        return;
    const QString chosen = chooseRestoreFile
                               ? chooseRestoreFile(name)
                               : QFileDialog::getOpenFileName(this, kTitle + QLatin1Char(' ') + Languages::Cons_Restore(),
                                                              QDir::home().filePath(name),
                                                              QStringLiteral("Vellumry (*.vellumrydb)"));
    if (chosen.isEmpty() || !QFileInfo(chosen).isFile())
        return;
    const QString live = ArchiveFiles::pathIn(storeFolder(), name);
    if (live.isEmpty())
        return;
    // Checked while the archive is still open, so choosing the live file itself ends here with
    // nothing closed or replaced.
    if (ArchiveFiles::sameFile(chosen, live)) {
        storeUi()->error(Languages::Cons_RestoreError(), StoreText::restoreSameFileText());
        return;
    }
    storeUi()->setBusy(true);
    // All that can be refused is done beside the live file while the archive stays open; a wrong
    // file or a failed copy thus leaves the user's archive as it was.
    const ArchiveFiles::PreparedRestore prepared = ArchiveFiles::prepareRestore(chosen, live, storeUi());
    storeUi()->setBusy(false);
    if (prepared.notArchive) {
        storeUi()->error(Languages::Cons_RestoreError(), Languages::Cons_RestoreError1());
        return;
    }
    if (!prepared.ok) {
        storeUi()->error(Languages::Cons_RestoreError(), QStringLiteral("Finder error: %1").arg(prepared.copy.code));
        return;
    }
    // From here on the live file is replaced, so the window must hold no connection to it.
    db.close();
    int code = 0;
    const bool swapped = ArchiveFiles::swapIn(prepared.tempPath, live, &code);
    // Reopening passes through the version check again, so a restored archive is checked like any
    // other. When the swap failed, this opens whatever file is at the live path.
    SubDBOpen(name);
    emit documentsReloadRequested();
    if (db.isOpen() && swapped)
        storeUi()->info(Languages::Cons_Restore(), Languages::Cons_RestoreOK());
    else if (!swapped)
        storeUi()->error(Languages::Cons_RestoreError(), QStringLiteral("Finder error: %1").arg(code));
    else
        storeUi()->error(Languages::Cons_RestoreError(), db.errorMessage());
}
