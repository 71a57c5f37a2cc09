#pragma once
// The export window: the documents selected in the document list go into a
// folder the user chooses, in one of five folder layouts and under names of
// one of five schemes, with the two index files beside them. Options page,
// then a done page onto which the window shrinks; its button shows the
// folder in the file manager.
//
// The window knows nothing of the main window's class: its opener hands it
// the selected rows, the open archive, the captions and the remembered
// choices (Source), and learns through saveChoices what to remember; it
// covers the main window through MainWindowLink while it is active.

#include "output/ExportRow.h"
#include "output/ExportRun.h"
#include "output/ExportTexts.h"

#include <QDialog>
#include <QFuture>
#include <QHash>
#include <QPointer>

#include <array>
#include <functional>

class Database;
class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QCheckBox;
class QTimer;

class WinExport : public QDialog, public WinExportTexts
{
    Q_OBJECT
public:
    // The one window, made on first use; it goes away when it closes, so
    // each showing starts afresh.
    static WinExport *instance();

    explicit WinExport(QWidget *parent = nullptr);
    ~WinExport() override;

    // What the opener gives the window.
    struct Source
    {
        QList<ExportRow> rows;          // the selected rows, in list order
        Database *db = nullptr;         // the open archive (only read)
        QString company, reference, category, date, date2; // the archive's field captions
        bool use4Digits = false;
        QString exportSettings;         // remembered choices, "layout|scheme|replace"
        QString exportFormat;           // remembered pattern
        // Keeps the choices and the pattern once a folder has been chosen.
        std::function<void(const QString &settings, const QString &format)> saveChoices;
    };

    // The opening step: captions, remembered choices, pattern, example,
    // placement over the main window. The opener then shows the window.
    void Event_Open(const Source &source);

    // ---- controls, by name
    QStackedWidget *PagePanel1 = nullptr;
    QPushButton *ButtonExport = nullptr;
    QGroupBox *GroupFolder = nullptr;
    QRadioButton *RadioFolder(int index) const;
    QGroupBox *GroupFile = nullptr;
    QRadioButton *RadioFileName(int index) const;
    QCheckBox *CheckEraseFile = nullptr;
    QLabel *LabelExamplePerso = nullptr;
    QLineEdit *FieldFileNamePerso = nullptr;
    QLabel *Label6 = nullptr;
    QLabel *Label7 = nullptr;
    QLabel *Label8 = nullptr;
    QLabel *Label9 = nullptr;
    QLabel *Label5 = nullptr;
    QProgressBar *ProgressExport = nullptr;
    QPushButton *ButtonCancel = nullptr;
    QPushButton *ButtonOK = nullptr;
    QPushButton *ButtonFinder = nullptr;
    QWidget *CanvasOK = nullptr;
    QLabel *LabelTitle = nullptr;
    QWidget *CanvasAddTitle = nullptr;
    QLabel *LabelInfo = nullptr;
    QTimer *TimerWinSize = nullptr;

    // ---- results of the last run
    QString CopyPath;                 // the folder of the last completed run
    QHash<int, QString> FileName;     // list row -> names written, joined by ", "

    // ---- handlers
    void ButtonExport_Action();
    void RadioFileName_Action(int index);
    void FieldFileNamePerso_TextChange();
    // True refuses the typed text.
    bool FieldFileNamePerso_KeyDown(const QString &typed);
    void ButtonCancel_Action();
    void ButtonOK_Action();
    void ButtonFinder_Action();
    void TimerWinSize_Action();

    // The run, start to end.
    void SubExport();
    // Refreshes the example line and whether Export may start.
    void SubExampleText();
    // The chosen folder layout and name scheme (the radio that is on).
    int folderLayout() const;
    int nameScheme() const;
    bool running() const { return m_running; }
    // Whether the one window exists and runs an export.
    static bool busy();

    // ---- seams (defaults: the folder dialog, the file manager)
    std::function<QString()> chooseFolder;
    std::function<void(const QString &folder)> showFolder;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void reject() override;

private:
    void createControls();
    void placeBottomRow();
    void restoreOptions();
    void cancelRun();
    struct Outcome;
    void runEnded(const Outcome &outcome);

    Source m_source;
    std::array<QRadioButton *, 5> m_radioFolder{};
    std::array<QRadioButton *, 5> m_radioFileName{};
    QButtonGroup *m_folderGroup = nullptr;
    QButtonGroup *m_fileGroup = nullptr;
    // The run behind the window; its cancel is the run's.
    QFuture<void> m_run;
    bool m_running = false;
    bool m_cancel = false;   // asked before the run went behind the window
    bool m_closeAfterRun = false;
};
