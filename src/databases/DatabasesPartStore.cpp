// The document database of the window. The window's shared state holds the
// connection, the remembered name and the captions; the part calls the
// GUI-free classes of src/store, and dialogs and the wait window go through
// StoreUi.

#include "databases/DatabasesPart.h"

#include "app/App.h"
#include "app/InputHold.h"
#include "app/KtBundleVersion.h"
#include "app/KtModule.h"
#include "app/KtMsgDialog.h"
#include "app/WindowState.h"
#include "databases/KtUpdateDB.h"
#include "databases/WinSync.h"
#include "doclist/ListReader.h"
#include "platform/Behind.h"
#include "settings/SettingsAppPaths.h"
#include "store/ArchiveFiles.h"
#include "store/ChangeStamp.h"
#include "store/FieldCaptions.h"
#include "store/FirstDocument.h"
#include "store/IndexRepair.h"
#include "store/ListIndexBuild.h"
#include "store/Maintenance.h"
#include "store/SearchText.h"
#include "store/StoreSchema.h"
#include "store/StoreText.h"
#include "store/StoreUi.h"
#include "store/VersionCheck.h"
#include "store/BackupTexts.h"
#include "texts/SharedTexts.h"

#include <QApplication>
#include <QDate>
#include <QPointer>
#include <QTimer>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QWidget>

#include <cerrno>
#include <memory>
#include <optional>

namespace {

// The window's answers: the shared message dialogs, the wait window and
// the busy cursor.
class MainStoreUi : public StoreUi
{
public:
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
        // A window still closing from a check just ended stays up.
        KtUpdateDB *wait = KtUpdateDB::instance();
        wait->TimerClose.stop();
        wait->show();
        // The user's input would act on an archive not open yet: keys typed
        // meanwhile are kept for the window once the upgrade has ended.
        if (!m_hold)
            m_hold.emplace();
    }
    void closeUpgradeWait() override
    {
        if (KtUpdateDB::exists())
            KtUpdateDB::instance()->SubClose();
        m_hold.reset();
    }
    void setBusy(bool busy) override
    {
        if (busy)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QApplication::restoreOverrideCursor();
    }

private:
    std::optional<InputHold> m_hold;
};

QString today()
{
    return QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
}

// Whole-table passes of the window never run twice at once: one asked for
// while the same pass runs (behind the window, or from a dialog it shows)
// does nothing.
bool g_searchPass = false;
bool g_keyWordPass = false;
bool g_textPass = false;
bool g_maintenancePass = false;
bool g_filePass = false;   // opening, backup and restore
bool g_checkPass = false;  // the version check of a file about to be used (it may upgrade it)

QString lightVersion()
{
    if (App::KtVersion)
        return App::KtVersion->LightVersion();
    static const QString light = KtBundleVersion().LightVersion();
    return light;
}

const QString kTitle = QStringLiteral("Tervox Vellumry");

// The outcome of the last version check, which tells why a file was refused.
VersionCheck::Result g_lastCheck;
// The list's indexes being made for the open archive (ends when the
// window's connection closes).
std::unique_ptr<ListIndexBuild> g_listIndexBuild;
// Lets the build commit while the list does not read (see
// watchListIndexBuild); gone once the build has ended or another began.
QPointer<QTimer> g_listIndexCommitGate;
// How often the gate looks.
constexpr int kCommitGateMs = 50;

void reportRefused(StoreUi *ui, const QString &path)
{
    // A file the check found held by another program is not looked at again.
    ArchiveFiles::Refusal why = g_lastCheck.busy ? ArchiveFiles::Refusal::Busy
                                                 : ArchiveFiles::whyRefused(path, g_lastCheck.stepFailed,
                                                                            g_lastCheck.failureCode);
    if (why == ArchiveFiles::Refusal::None && g_lastCheck.notUpgraded)
        why = ArchiveFiles::Refusal::ReadOnlyOlder;
    if (why == ArchiveFiles::Refusal::None)
        why = ArchiveFiles::Refusal::Unreadable;   // the file looks sound but could not be connected
    ui->error(StoreText::openRefusedText(), StoreText::refusedExplanation(path, why));
}

void reportRestoreFailure(StoreUi *ui, const ArchiveFiles::PreparedRestore &p, const QString &folder)
{
    using F = ArchiveFiles::PreparedRestore::Failure;
    const QString title = Languages::Cons_RestoreError();
    switch (p.failure) {
    case F::NotArchive:
        ui->error(title, Languages::Cons_RestoreError1());
        return;
    case F::DiskFull:
        ui->error(title, StoreText::refusalReason(ArchiveFiles::Refusal::DiskFull) + QLatin1Char('\n')
                             + QDir::toNativeSeparators(folder));
        return;
    case F::WriteFailed:
    case F::UpgradeFailed: {
        const ArchiveFiles::Refusal why =
            p.failure == F::WriteFailed ? ArchiveFiles::Refusal::WriteFailed : ArchiveFiles::Refusal::UpgradeFailed;
        QString text = StoreText::refusalReason(why);
        if (!p.stepMessage.isEmpty())
            text += QLatin1Char('\n') + p.stepTitle + QLatin1Char(' ') + p.stepMessage;
        ui->error(title, text);
        return;
    }
    case F::Copy:
    case F::None:
        break;
    }
    ui->error(title, StoreText::fileFailure(folder, p.copy.code, p.copy.message));
}

// A backup whose copy failed. The headline's hint to check the write
// permission holds only where the system refused the write; any other
// cause (a full disk, a file over the size limit) takes its place, in the
// system's words, and the explanation names the file.
void reportBackupFailure(StoreUi *ui, const QString &target, int code, const QString &message)
{
    const QString title = Languages::Cons_BackupError();
    const QString told = StoreText::fileFailure(target, code, message);   // the cause, then the path
    if (code == EACCES || code == EPERM || code == EROFS) {
        ui->error(title, told);
        return;
    }
    const qsizetype cut = told.lastIndexOf(QLatin1Char('\n'));
    // A full disk, a size limit or a failing disk: its cause, then what to do.
    const StoreText::Cause cause = StoreText::causeOfFileError(code);
    const QString why = cause == StoreText::Cause::DiskError ? StoreText::causeText(cause) : told.left(cut);
    QStringList explanation{told.mid(cut + 1)};
    if (cause != StoreText::Cause::Other)
        explanation << StoreText::nextStep(cause, StoreText::Place::Backup);
    if (cause == StoreText::Cause::DiskError)
        explanation << StoreText::nothingLostText(StoreText::Unchanged::Database);
    ui->error(title.section(QLatin1Char('\r'), 0, 0) + QLatin1Char('\r') + why,
              explanation.join(QLatin1Char('\n')));
}

// The save dialog of a backup. A name typed without an extension gets the
// archive's before the dialog asks about replacing a file of that name: the
// restore's dialog lists only files with it. Empty for a cancel.
QString askBackupFile(QWidget *parent, const QString &suggested)
{
    QFileDialog dialog(parent, kTitle + QLatin1Char(' ') + Languages::Cons_Backup(), QDir::home().filePath(suggested),
                       QStringLiteral("Vellumry (*.vellumrydb)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("vellumrydb"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

} // namespace

void DatabasesPart::restoreWithoutArchive()
{
    // No archive is open (none yet, or the last one was refused): the backup
    // comes into the database folder under a free name and is opened. No
    // file of the folder is replaced, renamed or deleted, so nothing needs
    // confirming.
    const QString folder = storeFolder();
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        storeUi()->error(QStringLiteral("Open Database error:"),
                         QStringLiteral("The Database path is not valide !\n~/.local/share/TervoxSoftware/Vellumry"));
        return;
    }
    const QString chosen =
        chooseRestoreFile ? chooseRestoreFile(QString())
                          : QFileDialog::getOpenFileName(m_links.window, kTitle + QLatin1Char(' ') + Languages::Cons_Restore(),
                                                         QDir::homePath(), QStringLiteral("Vellumry (*.vellumrydb)"));
    if (chosen.isEmpty() || !QFileInfo(chosen).isFile())
        return;
    const QString target = ArchiveFiles::restoreTargetIn(folder, chosen);
    if (target.isEmpty()) {
        storeUi()->error(Languages::Cons_RestoreError(), StoreText::fileFailure(folder, EEXIST));
        return;
    }
    // No other opening meanwhile: the copy may be upgraded behind the
    // window first, and the restore goes on once that has ended.
    auto guard = std::make_shared<PassGuard>(g_filePass);
    if (!guard->entered())
        return;
    storeUi()->setBusy(true);
    ArchiveFiles::prepareRestoreThen(chosen, target, m_storeUi, this,
                                     [this, guard = std::move(guard), folder, target](const ArchiveFiles::PreparedRestore &prepared) mutable {
                                         storeUi()->setBusy(false);
                                         guard.reset();
                                         restorePrepared(prepared, folder, target);
                                     });
}

void DatabasesPart::restorePrepared(const ArchiveFiles::PreparedRestore &prepared, const QString &folder,
                                    const QString &target)
{
    if (!prepared.ok) {
        reportRestoreFailure(storeUi(), prepared, folder);
        return;
    }
    int code = 0;
    if (!ArchiveFiles::renameNoReplace(prepared.tempPath, target, &code)) {
        QFile::remove(prepared.tempPath);
        storeUi()->error(Languages::Cons_RestoreError(), StoreText::fileFailure(target, code));
        return;
    }
    // The opening tells itself when it cannot use the file.
    SubDBOpen(QFileInfo(target).fileName());
    emit documentsReloadRequested();
    if (m_state.db.isOpen())
        storeUi()->info(Languages::Cons_Restore(), Languages::Cons_RestoreOK());
}

QString DatabasesPart::storeFolder() const
{
    return SettingsAppPaths::dbPath();
}

void DatabasesPart::setStoreFolder(const QString &folder)
{
    SettingsAppPaths::setDBPath(folder);
}

StoreUi *DatabasesPart::storeUi()
{
    if (!m_storeUi)
        m_storeUi = std::make_shared<MainStoreUi>();
    return m_storeUi.get();
}

void DatabasesPart::setStoreUi(std::shared_ptr<StoreUi> ui)
{
    m_storeUi = std::move(ui);
}

void DatabasesPart::checkVersionThen(const QString &path, std::function<void(bool usable)> done)
{
    auto guard = std::make_shared<PassGuard>(g_checkPass);
    if (!guard->entered())
        return done(false);
    storeUi();
    VersionCheck::checkThen(path, m_storeUi, this,
                            [this, guard, done = std::move(done)](const VersionCheck::Result &r) {
                                g_lastCheck = r;
                                if (r.searchRebuilt)
                                    m_state.LastIndexUpdate = today();
                                done(r.usable);
                            });
}

void DatabasesPart::SubDBChanged()
{
    if (m_state.db.isOpen())
        ChangeStamp::write(m_state.db, ChangeStamp::now());
    archiveStamped();
}

void DatabasesPart::archiveStamped()
{
    // The source list's opened folders follow the documents.
    if (m_links.refreshFolders)
        m_links.refreshFolders();
}

void DatabasesPart::SubUpdateDBSearch(Database &connection)
{
    PassGuard guard(g_searchPass);
    if (!guard.entered())
        return;
    SearchText::rebuild(connection, storeUi());
    m_state.LastIndexUpdate = today();
}

void DatabasesPart::SubUpdateKeyWords(Database &connection)
{
    PassGuard guard(g_keyWordPass);
    if (guard.entered())
        IndexRepair::updateKeyWords(connection, storeUi());
}

void DatabasesPart::SubUpdateOCRdata(Database &connection)
{
    PassGuard guard(g_textPass);
    if (guard.entered())
        IndexRepair::updateOldTexts(connection, storeUi());
}

void DatabasesPart::SubDBCreateNew(const QString &name)
{
    // The archive is made whole (schema, books and, on a first start, the
    // user guide) under a temporary name and renamed into place at the end,
    // so a crash on the way leaves no part-made archive behind.
    ArchiveFiles::NewArchive made;
    if (made.begin(m_state.db, storeFolder(), name, storeUi()) != ArchiveFiles::CreateStatus::Created)
        return;
    const bool firstRun = m_state.FirstRun;
    if (m_links.createBooks)
        m_links.createBooks();
    if (m_state.FirstRun)
        SubAddToFirstDB();
    if (!made.place(m_state.db, storeUi()))
        m_state.FirstRun = firstRun;   // the guide went with the temporary file
}

void DatabasesPart::SubAddToFirstDB()
{
    const QStringList folders = guideFolders.isEmpty() ? QStringList{KtModule::ResourcesPath()} : guideFolders;
    const QString guide = FirstDocument::findGuide(folders, Languages::Cons_Lang());
    QString working = guide;
    const QString caches = SettingsAppPaths::cachesPath();
    if (!guide.isEmpty() && QFileInfo(caches).isDir()) {
        const QString copy = QDir(caches).filePath(QFileInfo(guide).fileName());
        QFile::remove(copy);
        if (QFile::copy(guide, copy))
            working = copy;
    }
    if (!m_state.db.isOpen() || working.isEmpty() || !QFileInfo(working).isFile()) {
        m_state.FirstRun = false;
        return;
    }
    FirstDocument::Document doc;
    doc.company = QStringLiteral("Tervox Vellumry V") + lightVersion();
    doc.category = Languages::Cons_Help();
    doc.reference = Languages::Cons_HelpItem();
    doc.fileName = QFileInfo(working).fileName();
    doc.preview = m_links.pagePreview(working, true);
    doc.image = m_links.pagePicture(working);
    doc.text = m_links.pageText(working);
    QString message;
    if (FirstDocument::add(m_state.db, doc, &message) == 0) {
        storeUi()->error(Languages::Cons_Error(), message);
        return;
    }
    m_state.FirstRun = false;
}

void DatabasesPart::SubDBOpen(const QString &name, std::function<void(bool opened)> then)
{
    auto answer = [](const std::function<void(bool)> &to, bool opened) {
        if (to)
            to(opened);
    };
    // Asked again while an opening runs (an upgrade's wait): the first one
    // goes on, this one answers what is open now.
    auto guard = std::make_shared<PassGuard>(g_filePass);
    if (!guard->entered())
        return answer(then, m_state.db.isOpen());
    // The last-chance handler rolls back work an unhandled error left open.
    App::rollBackOpenWork = []() {
        if (DatabasesPart *part = DatabasesPart::instance(); part && part->m_state.db.inTransaction())
            part->m_state.db.exec(QStringLiteral("ROLLBACK"));
    };
    if (m_state.db.isOpen()) {
        m_state.db.close();
        emit databaseClosed();
    }
    auto failed = [this, answer, then]() {
        m_state.db.close();
        m_state.LastOpenDB.clear();
        m_links.window->setWindowTitle(kTitle);
        emit databaseOpened(false);
        answer(then, false);
    };
    const QString folder = storeFolder();
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        storeUi()->error(QStringLiteral("Open Database error:"),
                         QStringLiteral("The Database path is not valide !\n~/.local/share/TervoxSoftware/Vellumry"));
        return failed();
    }
    const QString fileName = ArchiveFiles::fileNameFor(name);
    QString path = ArchiveFiles::pathIn(folder, fileName);
    // A file with an empty base name is hidden: it gets a visible name below.
    if (path.isEmpty())
        path = ArchiveFiles::hiddenEmptyNameIn(folder, fileName);
    if (path.isEmpty()) {
        storeUi()->error(QStringLiteral("Open Database error:"), StoreText::badNameText(name));
        return failed();
    }
    // A file under the default name that holds no byte (left by a crash)
    // is no archive to keep: a new one takes its place.
    auto create = [this, fileName]() {
        // The file asked for is created (a fresh start creates the default one).
        SubDBCreateNew(fileName);
        return m_state.db.isOpen();
    };
    // The end of the opening, once the file is open or refused; the
    // opening holds the file pass until then.
    auto ended = [this, guard, failed, answer, then](const QString &opened, bool ok) {
        if (!ok)
            return failed();
        openedFile(opened);
        answer(then, true);
    };
    auto openExisting = [this, create, ended](QString file) {
        file = ArchiveFiles::recoverEmptyName(file);
        // The version check runs before the window connects, so a refused
        // file never becomes the open database. An older archive is
        // upgraded behind the window, and the opening goes on once the
        // upgrade has ended.
        g_lastCheck = VersionCheck::Result();
        checkVersionThen(file, [this, file, create, ended](bool usable) {
            if (!usable) {
                // A crash's rolled-back journal may have left the file empty.
                if (ArchiveFiles::holdsNothing(file))
                    return ended(file, create());
                reportRefused(storeUi(), file);
                return ended(file, false);
            }
            if (m_state.db.open(file))
                return ended(file, true);
            reportRefused(storeUi(), file);
            ended(file, false);
        });
    };
    if (!QFileInfo::exists(path) || ArchiveFiles::holdsNothing(path)) {
        // Not created because a file appeared meanwhile: it is checked as any other.
        if (create())
            return ended(path, true);
        if (QFileInfo::exists(path) && !ArchiveFiles::holdsNothing(path))
            return openExisting(path);
        return ended(path, false);
    }
    openExisting(path);
}

void DatabasesPart::openedFile(const QString &path)
{
    // An archive whose file or folder may not be written to opens for
    // reading: nothing is written into it (no trash flags mended, no missing
    // books table made, no list indexes; the source list shows the default
    // books without the table), and the user learns it now, once per file,
    // not at the first save.
    QString readOnlyWhere;
    const QString readOnly = ArchiveFiles::whyReadOnly(path, &readOnlyWhere);
    // Documents an older layout stored without a trash flag are listed as
    // not in the trash; an archive that may be written gets the flag too.
    // Looking for them passes over every document: a small archive is
    // mended before anything reads it; on a large one the list's reader
    // looks while the first rows show, and an archive that held some is
    // mended and shown again as if just opened. Mending it writes every
    // such document in one statement: that runs aside from the window's
    // thread, its error told here once it has ended.
    if (readOnly.isEmpty() && !m_state.db.isReadOnly()) {
        auto lacking = std::make_shared<bool>(false);
        const bool lookBehind = m_links.listReadBehind(
            ListReader::Mend,
            [lacking](Database &reader) {
                *lacking = Maintenance::lacksTrashFlags(reader);
                return true;
            },
            [this, lacking, opened = m_state.db.path()](bool ok) {
                if (!ok || !*lacking || !m_state.db.isOpen() || m_state.db.path() != opened)
                    return;
                struct Mended
                {
                    bool done = false;
                    HeldErrorsUi held;
                };
                WriteAside::through(
                    m_links.writeAside,
                    [](Database &to) {
                        Mended m;
                        m.done = Maintenance::mendTrashFlags(to, &m.held);
                        return m;
                    },
                    [this, opened](const Mended &m, const WriteAside::Codes &) {
                        if (!m.done) {
                            if (!m.held.title.isEmpty())
                                storeUi()->error(m.held.title, m.held.text);
                            return;
                        }
                        if (m_state.db.isOpen() && m_state.db.path() == opened)
                            emit databaseOpened(true);
                    });
            });
        if (!lookBehind)
            Maintenance::mendTrashFlags(m_state.db, storeUi());
    }
    // The name of the file itself is remembered, so the next start opens
    // this very file also when its extension is written in capitals.
    const QString base = ArchiveFiles::baseName(QFileInfo(path).fileName());
    m_state.LastOpenDB = QFileInfo(path).fileName();
    m_links.window->setWindowTitle(kTitle + QStringLiteral(": ") + base);
    static QString toldReadOnly;
    if (readOnly.isEmpty()) {
        toldReadOnly.clear();
    } else if (toldReadOnly != path) {
        toldReadOnly = path;
        QString explanation = StoreText::readOnlyExplanation(readOnlyWhere, readOnly);
        // An older archive is shown as it is: its upgrade needs a file that
        // may be written.
        if (g_lastCheck.notUpgraded)
            explanation += QLatin1Char('\n') + StoreText::readOnlyOlderText();
        storeUi()->info(StoreText::readOnlyText(), explanation);
    }
    if (readOnly.isEmpty() && !m_state.db.tableExists(QStringLiteral("Book")) && m_links.createBooks)
        m_links.createBooks();
    // The list's first rows walk these, made once, on the first opening, on
    // a thread of their own: on a large archive they take seconds. The list
    // reads without them meanwhile.
    g_listIndexBuild.reset();
    if (readOnly.isEmpty()) {
        // On a large archive the build's commits wait for a moment when the
        // list reads nothing; a small one's commits are short enough to go
        // through at once.
        ListIndexBuild::Options options;
        options.commitWhenAllowed = m_links.listLarge();
        g_listIndexBuild = ListIndexBuild::start(m_state.db, options);
        if (g_listIndexBuild)
            watchListIndexBuild();
    }
    // The archive's own captions and hidden columns hold from now on (the
    // window's preparation reads them again once the source list is built).
    SubDBReadLabel();
    SubDBReadHideColumn();
    emit databaseOpened(true);
}

bool DatabasesPart::listIndexBuildRunning() const
{
    return g_listIndexBuild && !g_listIndexBuild->ended();
}

// The build's commit locks every reader of the file out for a moment (the
// journal's rollback mode): it is let through only while the list reads
// nothing, neither here nor on its reader, so that the window never waits
// for it; the first rows, the rest of the list and the counts of an opening
// come first.
void DatabasesPart::watchListIndexBuild()
{
    delete g_listIndexCommitGate;
    auto *gate = new QTimer(this);
    g_listIndexCommitGate = gate;
    gate->setInterval(kCommitGateMs);
    connect(gate, &QTimer::timeout, this, [this, gate] {
        if (!listIndexBuildRunning()) {
            gate->stop();
            gate->deleteLater();
            return;
        }
        g_listIndexBuild->setCommitAllowed(!m_links.listReading());
    });
    gate->start();
}

void DatabasesPart::SubDBReadLabel()
{
    FieldCaptions::Captions defaults{Languages::Cons_Company(), Languages::Cons_Reference(),
                                     Languages::Cons_Category(), Languages::Cons_Date(),
                                     Languages::Cons_Date() + QStringLiteral(" 2")};
    const FieldCaptions::Captions c = FieldCaptions::read(m_state.db, defaults);
    m_state.Var_Company = c.company;
    m_state.Var_Reference = c.reference;
    m_state.Var_Category = c.category;
    m_state.Var_Date = c.date;
    m_state.Var_Date2 = c.date2;
    emit captionsChanged();
}

void DatabasesPart::SubDBSaveLabel()
{
    if (m_state.db.isOpen()) {
        FieldCaptions::Captions defaults{Languages::Cons_Company(), Languages::Cons_Reference(),
                                         Languages::Cons_Category(), Languages::Cons_Date(),
                                         Languages::Cons_Date() + QStringLiteral(" 2")};
        QString message;
        const FieldCaptions::Captions captions{m_state.Var_Company, m_state.Var_Reference, m_state.Var_Category,
                                               m_state.Var_Date, m_state.Var_Date2};
        if (!FieldCaptions::save(m_state.db, captions, defaults, &message)) {
            storeUi()->error(QStringLiteral("Update save label error:"), message);
            return;
        }
    }
    SubDBReadLabel();
}

void DatabasesPart::SubDBSaveHideColumn()
{
    if (m_state.db.isOpen()) {
        FieldCaptions::HiddenFlags flags{};
        for (size_t i = 0; i < FieldCaptions::kHideColumns.size(); ++i)
            flags[i] = m_state.ListHideColumn[size_t(FieldCaptions::kHideColumns[i])];
        QString message;
        if (!FieldCaptions::saveHidden(m_state.db, flags, &message))
            storeUi()->error(Languages::Cons_Error(), message);
    }
    SubDBReadHideColumn();
}

void DatabasesPart::SubDBReadHideColumn()
{
    const FieldCaptions::HiddenFlags flags = FieldCaptions::readHidden(m_state.db);
    for (size_t i = 0; i < FieldCaptions::kHideColumns.size(); ++i)
        m_state.ListHideColumn[size_t(FieldCaptions::kHideColumns[i])] = flags[i];
    emit hiddenColumnsChanged();
}

void DatabasesPart::SubUpdateDBIndex(bool full, std::function<void(const std::optional<QString> &failure)> done)
{
    Q_UNUSED(full)
    auto answer = [done = std::move(done)](const std::optional<QString> &failure) {
        if (done)
            done(failure);
    };
    if (g_maintenancePass)
        return answer(std::nullopt);
    // Without an archive there is nothing to pass over: only the date.
    if (!m_state.db.isOpen()) {
        m_state.LastIndexUpdate = today();
        return answer(std::nullopt);
    }
    // The pass rewrites every document: it runs behind the window on a
    // connection of its own, opened as the window's is, and its first
    // failure is told once it has ended.
    struct Outcome
    {
        bool ok = false;
        QString title, text;
        std::optional<QString> failure;   // the connection's last error
    };
    g_maintenancePass = true;
    const QFuture<Outcome> pass =
        Behind::run([path = m_state.db.path(), busy = m_state.db.busyTimeout(),
                     mode = m_state.db.isReadOnly() ? Database::Mode::ReadOnly : Database::Mode::ReadWrite]() {
            Outcome out;
            Database db;
            HeldErrorsUi held;
            if (db.open(path, mode, busy))
                out.ok = Maintenance::run(db, &held);
            else
                held.error(QStringLiteral("Update Index error:"), db.errorMessage());
            out.title = held.title;
            out.text = held.text;
            if (db.error())
                out.failure = db.errorMessage();
            else if (!out.ok)
                out.failure = held.text;
            return out;
        });
    Behind::ended(pass, this, [this, answer](const QFuture<Outcome> &ended) {
        g_maintenancePass = false;
        const Outcome out = ended.resultCount() > 0 ? ended.result() : Outcome();
        if (out.ok)
            m_state.LastIndexUpdate = today();
        else if (!out.title.isEmpty() || !out.text.isEmpty())
            storeUi()->error(out.title, out.text);
        answer(out.failure);
        emit maintenanceEnded();
    });
}

bool DatabasesPart::maintenanceRunning() const
{
    return g_maintenancePass;
}

bool DatabasesPart::busy() const
{
    return maintenanceRunning() || WinSync::running() || copying();
}

bool DatabasesPart::SubArchiveGone()
{
    if (!ArchiveFiles::fileGone(m_state.db))
        return false;
    if (ArchiveFiles::fileReplaced(m_state.db))
        storeUi()->error(StoreText::archiveReplacedText(), StoreText::archiveReplacedExplanation(m_state.db.path()));
    else
        storeUi()->error(StoreText::archiveGoneText(), StoreText::archiveGoneExplanation(m_state.db.path()));
    return true;
}

void DatabasesPart::SubBackupDB()
{
    // Nor while the maintenance pass writes into the file behind the
    // window: the copy is taken byte for byte.
    if (g_filePass || g_maintenancePass)
        return;
    const QString name = m_state.LastOpenDB;
    if (name.isEmpty()) {
        storeUi()->error(StoreText::noArchiveOpenText(), QString());
        return;
    }
    // The file under the archive's name must still be the one the window
    // opened: another file put there would be copied, and then opened in
    // its place under the same title. Asked again once the dialog closes,
    // as the file may go while it is open.
    if (SubArchiveGone())
        return;
    const QString source = ArchiveFiles::pathIn(storeFolder(), name);
    const QString target = chooseBackupFile ? chooseBackupFile(name) : askBackupFile(m_links.window, name);
    if (target.isEmpty() || source.isEmpty() || !QFileInfo(source).isFile() || SubArchiveGone())
        return;
    // The index rebuild writes into the archive on its own connection: it
    // is stopped while the file is copied, then starts again from its
    // beginning on the reopened archive.
    const bool rebuilding = stopDocIndex();
    m_state.db.close();
    storeUi()->setBusy(true);
    const ArchiveFiles::CopyResult copy = ArchiveFiles::copyFile(source, target);
    storeUi()->setBusy(false);
    SubDBOpen(name);
    if (rebuilding && m_state.db.isOpen())
        startDocIndex();
    emit documentsReloadRequested();
    // The message names the copy just written, where the user will look for it.
    if (m_state.db.isOpen() && copy.ok)
        storeUi()->info(Languages::Cons_BackupOK(), QDir::toNativeSeparators(target));
    else if (!copy.ok)
        reportBackupFailure(storeUi(), target, copy.code, copy.message);
    else
        storeUi()->error(Languages::Cons_BackupError(), m_state.db.errorMessage());
}

void DatabasesPart::SubRestore()
{
    // Nor while a copy into another archive reads the documents to replace.
    if (g_filePass || g_maintenancePass || copying())
        return;
    const QString name = m_state.LastOpenDB;
    if (name.isEmpty()) {
        restoreWithoutArchive();
        return;
    }
    if (!storeUi()->askYes(Languages::Cons_ConfirmRestore(), Languages::Cons_Caution()))
        return;
    const QString chosen =
        chooseRestoreFile ? chooseRestoreFile(name)
                          : QFileDialog::getOpenFileName(m_links.window, kTitle + QLatin1Char(' ') + Languages::Cons_Restore(),
                                                         QDir::home().filePath(name),
                                                         QStringLiteral("Vellumry (*.vellumrydb)"));
    if (chosen.isEmpty() || !QFileInfo(chosen).isFile())
        return;
    const QString live = ArchiveFiles::pathIn(storeFolder(), name);
    if (live.isEmpty())
        return;
    if (ArchiveFiles::sameFile(chosen, live)) {
        storeUi()->error(Languages::Cons_RestoreError(), StoreText::restoreSameFileText());
        return;
    }
    // No other opening meanwhile: the copy may be upgraded behind the
    // window first, and the restore goes on once that has ended.
    auto guard = std::make_shared<PassGuard>(g_filePass);
    if (!guard->entered())
        return;
    storeUi()->setBusy(true);
    ArchiveFiles::prepareRestoreThen(chosen, live, m_storeUi, this,
                                     [this, guard = std::move(guard), name, live](const ArchiveFiles::PreparedRestore &prepared) mutable {
                                         storeUi()->setBusy(false);
                                         guard.reset();
                                         swapRestored(prepared, name, live);
                                     });
}

void DatabasesPart::swapRestored(const ArchiveFiles::PreparedRestore &prepared, const QString &name,
                                 const QString &live)
{
    if (!prepared.ok) {
        reportRestoreFailure(storeUi(), prepared, storeFolder());
        return;
    }
    // Nor may the rebuild's connection write into the replaced file beside
    // the new one under the same journal name.
    const bool rebuilding = stopDocIndex();
    m_state.db.close();
    int code = 0;
    const bool swapped = ArchiveFiles::swapIn(prepared.tempPath, live, &code);
    SubDBOpen(name);
    if (rebuilding && m_state.db.isOpen())
        startDocIndex();
    // A document being edited was read from the replaced archive: saving its
    // form would write it over the restored one. The entry page starts over
    // with a new document, as when another archive is opened.
    if (swapped && m_links.editingOnEntryPage())
        m_links.newEntry();
    emit documentsReloadRequested();
    if (m_state.db.isOpen() && swapped)
        storeUi()->info(Languages::Cons_Restore(), Languages::Cons_RestoreOK());
    else if (!swapped)
        storeUi()->error(Languages::Cons_RestoreError(), StoreText::fileFailure(live, code));
    else
        storeUi()->error(Languages::Cons_RestoreError(), m_state.db.errorMessage());
}
