#pragma once
// The synchronisation window: the open archive (the local database, left)
// beside a file the user chose (the selected database, right), each with
// its version, name, size, counts, folder and last change; between them the
// direction arrow; below, the explanation of the proposed action, the
// progress of the mirroring, the choice to delete what the source lacks,
// Cancel and Synchronise.
//
// One window at a time, made by instance() and destroyed when it closes.
// It knows nothing of the main window's class: the main window hands it the
// open archive's connection and the hooks below before SubOpen, and is
// covered through MainWindowLink whenever this window becomes active.

#include "databases/DatabaseMirror.h"
#include "databases/SyncTexts.h"
#include "platform/Database.h"

#include <QDialog>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class ControlCanvas;
class KtButton;
class QCheckBox;
class QGroupBox;
class QLabel;
class QPainter;
class QProgressBar;
class QPushButton;

class WinSync : public QDialog, public WinSyncTexts
{
    Q_OBJECT
public:
    // The one window, made when none exists.
    static WinSync *instance();
    static bool exists();

    explicit WinSync(QWidget *parent = nullptr);
    ~WinSync() override;

    // ---- what the main window hands over
    // The open archive's connection (the window state's db); null when there is none.
    Database *LocalDB = nullptr;
    // Reloads the document list (the list page's SubReadItem with an empty condition).
    std::function<void()> ReadItemHook;
    // The open archive was mirrored into: its books, tags and counts are
    // read again, as after opening it.
    std::function<void()> LocalRewrittenHook;

    // ---- properties
    QString CheckDBFile;                    // the chosen file
    std::unique_ptr<Database> CheckDB;      // its connection, made anew at every refresh
    std::optional<qint64> LastChange1;      // change stamps in seconds (see ChangeStamp)
    std::optional<qint64> LastChange2;
    int SyncDir = 0;                        // state and direction (SyncStates::State)
    QString SyncLastError;                  // the destination's message of the last failed mirror
    // The counts the panels show: documents and pages of each side.
    qint64 TotalItems1 = 0;
    qint64 TotalDoc1 = 0;
    qint64 TotalItems2 = 0;
    qint64 TotalDoc2 = 0;
    // A mirror is running: the controls that could start, change or end it
    // are disabled and the window refuses to close.
    bool isRunning() const { return m_running; }
    // Whether the one window exists and runs a mirror.
    static bool running();

signals:
    // A mirror has ended (whatever its outcome) and the window is unlocked.
    void runEnded();

public:

    // ---- controls, in the order they are made
    QLabel *LabelInfo = nullptr;
    QGroupBox *GroupBox1 = nullptr;
    QLabel *LabelDBVersion1 = nullptr;
    QLabel *LabelDBVersion = nullptr;
    QLabel *LabelDBName1 = nullptr;
    QLabel *LabelDBName = nullptr;
    QLabel *LabelDBSize1 = nullptr;
    QLabel *LabelDBSize = nullptr;
    QLabel *LabelTotalProjects1 = nullptr;
    QLabel *LabelTotalItems = nullptr;
    QLabel *LabelTotalFilter1 = nullptr;
    QLabel *LabelTotalDoc = nullptr;
    QLabel *LabelDBLocation = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *LabelDBPath = nullptr;
    QGroupBox *GroupBox2 = nullptr;
    QLabel *LabelDBVersion11 = nullptr;
    QLabel *LabelDBVersion2 = nullptr;
    QLabel *LabelDBName11 = nullptr;
    QLabel *LabelDBName2 = nullptr;
    QLabel *LabelDBSize11 = nullptr;
    QLabel *LabelDBSize2 = nullptr;
    QLabel *LabelTotalProjects11 = nullptr;
    QLabel *LabelTotalItems2 = nullptr;
    QLabel *LabelTotalFilter11 = nullptr;
    QLabel *LabelTotalDoc2 = nullptr;
    QLabel *LabelDBLocation1 = nullptr;
    QLabel *Label3 = nullptr;
    QLabel *LabelDBPath2 = nullptr;
    ControlCanvas *CanvasDate1 = nullptr;
    QPushButton *ButtonSync = nullptr;
    QPushButton *ButtonCancel = nullptr;
    ControlCanvas *CanvasDate2 = nullptr;
    QCheckBox *CheckSyncDel = nullptr;
    KtButton *CanvasSync = nullptr;
    QProgressBar *ProgressSync = nullptr;
    QLabel *LabelTitre = nullptr;

    // ---- control handlers
    void CanvasDate1_Paint(QPainter &g);
    void ButtonSync_Action();
    void ButtonCancel_Action();
    void CanvasDate2_Paint(QPainter &g);
    void CanvasSync_Paint(QPainter &g);
    void CanvasSync_Action();

    // ---- methods
    // Fills the left panel from LocalDB and sets LastChange1.
    void SubDBInfo1();
    static QString SubTotalItems(Database &db);
    static QString SubTotalDoc(Database &db);
    static QString SubFileSize(qint64 bytes);
    // Opens CheckDB on CheckDBFile, fills the right panel, sets LastChange2.
    void SubDBInfo2();
    // Shows the window for a chosen file, modally over the main window, and
    // returns when it has closed (and is gone). A missing file closes it
    // unseen.
    void SubOpen(const QString &file);
    static std::optional<qint64> SubLastChange(Database &db);
    // Mirrors the file of source into the file of destination (see
    // DatabaseMirror) behind the window, on connections of its own, with
    // the progress bar; the window stays locked (isRunning) until it has
    // ended. done(ok) follows on the window's thread, with the message in
    // SyncLastError when it failed. A side that is not open fails at once.
    void SubSynchronize(Database &source, Database &destination, bool deleteMissing,
                        std::function<void(bool ok)> done);
    // Refreshes both panels, decides the direction while SyncDir is below 3
    // and shows the state.
    void SubUpdateInfos();
    static QString SubDBVersion(Database &db);

    // Escape and the close box: refused while a mirror runs.
    void reject() override;

protected:
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void fillPanel(Database *db, const QString &path, bool left);
    void clearPanel(bool left);
    void paintPlate(QPainter &g, const QWidget *canvas, const std::optional<qint64> &stamp);
    void setRunning(bool running);
    void mirrorEnded(bool ok, bool toLocal);
    void tellFailure(const DatabaseMirror::Result &result, const QString &destination);

    bool m_running = false;
};
