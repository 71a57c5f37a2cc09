#pragma once
// The main window's archive files: opening, closing and creating the
// archive, its captions and hidden columns, the change stamp and the
// whole-table passes, backup and restore, the synchronisation with another
// archive, copying documents into another archive of the folder, looking
// into the other archives and the windows of the database files. The open
// archive itself is the window's shared state (WindowState::db); the part
// keeps what the database asks of the window (StoreUi) and tells the window
// through its signals, which the window passes on under the same names.

#include "doclist/DocumentListRows.h"
#include "store/ArchiveFiles.h"
#include "store/WriteAside.h"

#include <QByteArray>
#include <QDateTime>
#include <QFuture>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class Database;
class QWidget;
class StoreUi;
struct WindowState;

class DatabasesPart : public QObject
{
    Q_OBJECT
public:
    // What the part reads of the rest of the window and asks of it, each
    // answered by the part that owns it.
    struct Links
    {
        // The window: parent of the dialogs, its title names the open archive.
        QWidget *window = nullptr;
        // The source list: the books of a new archive made, its opened
        // folders following the documents after a change, and the books'
        // names by code, which a copy takes along.
        std::function<void()> createBooks;
        std::function<void()> refreshFolders;
        std::function<QMap<QString, QString>()> bookNames;
        // The document list: the selection a copy takes.
        DocumentListRows documents;
        // The search field's text and whether it searches every field.
        std::function<QString()> searchText;
        std::function<bool()> searchAll;
        // Work on the list's reader behind the window (false: nothing run,
        // the archive is small), whether the list still reads, and whether
        // the archive is large enough to be read behind.
        std::function<bool(int channel, std::function<bool(Database &reader)> work, std::function<void(bool ok)> done)>
            listReadBehind;
        std::function<bool()> listReading;
        std::function<bool()> listLarge;
        // Runs a write on the archive, on a large one aside from the
        // window's thread through a connection of its own while the window
        // goes on painting, then its answer here (ListPagePart::writeAside).
        WriteAside::Link writeAside;
        // Stops the text index rebuild (true when one ran) and starts it again.
        std::function<bool()> stopDocIndex;
        std::function<void()> startDocIndex;
        // A page file's preview and picture as stored, and its text.
        std::function<QByteArray(const QString &path, bool warn)> pagePreview;
        std::function<QByteArray(const QString &path)> pagePicture;
        std::function<QString(const QString &path)> pageText;
        // A stored document is edited on the entry page; a new entry started.
        std::function<bool()> editingOnEntryPage;
        std::function<void()> newEntry;
    };

    DatabasesPart(WindowState &state, Links links, QObject *parent = nullptr);
    ~DatabasesPart() override;

    // The window's part (null before the window made it and after it went):
    // the windows of the database files reach the archive through it.
    static DatabasesPart *instance();
    WindowState &state() const { return m_state; }

    // ---- the open archive (DatabasesPartStore.cpp)
    // The database folder: App::DBPath (the default folder or the one the
    // settings chose).
    QString storeFolder() const;
    void setStoreFolder(const QString &folder);
    // What the database asks of the window: dialogs, the wait window, the busy cursor.
    // Tests put a recording one in place.
    StoreUi *storeUi();
    void setStoreUi(std::shared_ptr<StoreUi> ui);
    // File choosers of backup and restore (default: file dialogs).
    std::function<QString(const QString &suggested)> chooseBackupFile;
    std::function<QString(const QString &suggested)> chooseRestoreFile;
    QStringList guideFolders;       // where the user guides are looked for; empty: beside the program

    void SubDBChanged();
    // What follows a change whose stamp the write that made it has written
    // already (through its own connection, after its commit): SubDBChanged
    // but the stamp.
    void archiveStamped();
    void SubUpdateDBSearch(Database &connection);
    void SubUpdateKeyWords(Database &connection);
    void SubUpdateOCRdata(Database &connection);
    void SubDBCreateNew(const QString &name);
    void SubAddToFirstDB();
    // Opens the archive of that name in the archives' folder (creating it
    // when missing); then(opened) follows once the opening has ended: at
    // once, or, for an older archive being upgraded behind the window, in a
    // call once the upgrade has ended.
    void SubDBOpen(const QString &name, std::function<void(bool opened)> then = {});
    void SubDBReadLabel();
    void SubDBSaveLabel();
    void SubDBReadHideColumn();
    void SubDBSaveHideColumn();
    // The maintenance pass over every document of the open archive, behind
    // the window; done(failure) follows on the window's thread once it has
    // ended (none: it succeeded, or another pass was running). Without an
    // archive only the date is set, at once.
    void SubUpdateDBIndex(bool full, std::function<void(const std::optional<QString> &failure)> done = {});
    bool maintenanceRunning() const;
    Q_SIGNAL void maintenanceEnded();
    // Work on the archive runs behind the window (the maintenance pass, a
    // synchronisation, a copy into another archive): the window waits for
    // it before it closes.
    bool busy() const;
    void SubBackupDB();
    void SubRestore();
    // When the open archive's file is gone (its folder deleted, its disk
    // removed), tells the user where it was and that the change was not
    // saved, and answers true; writers ask before they write.
    bool SubArchiveGone();
    // The list's indexes are being made for the open archive (its first
    // opening for writing since they were added), until that has ended.
    bool listIndexBuildRunning() const;
    // Lets the build of the list's indexes commit only while the list reads
    // nothing.
    void watchListIndexBuild();

    // After an open: ok tells success; the source list, tags and SubInit
    // follow it once they exist.
    Q_SIGNAL void databaseOpened(bool ok);
    // The open archive was closed by an open: the document list empties itself.
    Q_SIGNAL void databaseClosed();
    // The captions or the hidden columns were read afresh: headings, entry
    // labels, menu item and source-list row show them.
    Q_SIGNAL void captionsChanged();
    Q_SIGNAL void hiddenColumnsChanged();
    // Backup and restore ask for the document list to be reloaded (SubReadItem("")).
    Q_SIGNAL void documentsReloadRequested();

    // ---- synchronisation (DatabasesPartSync.cpp)
    // Lets the user choose another archive, has it checked and shows the
    // synchronisation window for it; remembers the chosen file's folder.
    void SubDBSync();
    bool _FichierSync_Action();
    // File chooser of the synchronisation, given the folder to start in
    // (default: a file dialog).
    std::function<QString(const QString &folder)> chooseSyncFile;

    // ---- copying between archives (DatabasesPartCopy.cpp)
    // Copies the documents selected in the document list into the archive
    // file of the database folder (its name as listed; a name without
    // ".vellumrydb" gets it), in one transaction of that file, behind the
    // window; the wait cursor shows meanwhile and the cancel key gives the
    // copy up. done follows on the window's thread with "OK",
    // Languages::Cons_VersError() for a file that is no usable archive, an
    // empty text for a file gone after the check, or the database's error
    // text; with no result when the copy was given up (the other archive
    // stays as it was). The open archive is never a target. A file refused
    // before the copy begins is answered at once.
    void SubCopyItemsTo(const QString &fileName, std::function<void(const std::optional<QString> &result)> done);
    bool copying() const;
    // The same, then its outcome shown: the success message, or the error
    // (what the document list's "CopyTo" entries run).
    void SubCopyItemsToAndReport(const QString &fileName);
    // The other archive files of the database folder, in name order: the
    // entries of the document list's "CopyTo" menu; none while a copy runs.
    QStringList SubOtherDBFiles() const;

    // ---- the other archives and the windows of database files (DatabasesPart.cpp)
    // Whether another archive file of the database folder holds a document
    // that the search field's whole text finds.
    bool SubReadOtherDB(const QString &name);
    // The missing-folder dialog of start-up, shown by SubConfigRead: returns
    // once App::DBPath names a folder to use, or when the user chose Quit;
    // then QuitAtStartUp is set and start-up ends with exit code 0 before
    // any archive is opened.
    void SubDBpathError();
    // The windows of database files: the name dialog (0 create, 1 rename
    // the open archive), the database folder dialog (App::MsgButton tells
    // how it ended) and the console.
    void OpenWinAddDB(int mode);
    void OpenWinDBPath();
    void OpenWinSQL();
    // The rebuild of the text index stopped before the archive's file is
    // copied, replaced or renamed (true when one ran), and started again.
    bool stopDocIndex() { return m_links.stopDocIndex && m_links.stopDocIndex(); }
    void startDocIndex()
    {
        if (m_links.startDocIndex)
            m_links.startDocIndex();
    }

private:
    // The version check of a file about to be used; done(usable) follows
    // once it has ended (at once unless the file is being upgraded).
    void checkVersionThen(const QString &path, std::function<void(bool usable)> done);
    // The rest of an opening, once the file at path is the open archive.
    void openedFile(const QString &path);
    // The synchronisation with the archive chosen, once its version check
    // has passed.
    void syncChecked(const QString &chosen);
    // The copy into the archive at path, once its version check has passed.
    void copyChecked(const QString &path, const QDateTime &start,
                     std::function<void(const std::optional<QString> &result)> done);
    static DatabasesPart *s_instance;
    WindowState &m_state;
    Links m_links;
    std::shared_ptr<StoreUi> m_storeUi;
    // The copy into another archive running behind the window.
    QFuture<QString> m_copy;
    void restoreWithoutArchive();
    // The rest of a restore, once the chosen backup's copy has been checked
    // (and upgraded): into a free name, or in place of the open archive.
    void restorePrepared(const ArchiveFiles::PreparedRestore &prepared, const QString &folder, const QString &target);
    void swapRestored(const ArchiveFiles::PreparedRestore &prepared, const QString &name, const QString &live);
};
