#pragma once
// The print window: tells how many selected documents go to the printer
// unchanged, shows the printer of the saved page setup, lets the user
// choose another and keeps the fit-to-page choice, and prints the stored
// files (Print), opens them in their default applications instead (Open),
// or closes (Cancel). Every way out closes it; each showing is a new
// window whose open step runs again.
//
// The window keeps no data: what it works on comes from the main window in
// its Context.

#include "output/PrintSetup.h"
#include "output/PrintTexts.h"
#include "output/StoredFiles.h"

#include <QDialog>
#include <QFuture>
#include <QStringList>

#include <functional>
#include <optional>

class Database;
class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;

class WinPrint : public QDialog, public WinPrintTexts
{
    Q_OBJECT
public:
    struct Context
    {
        QStringList documentIds;            // the selected rows' IDs, top to bottom
        Database *db = nullptr;             // the open archive
        bool *autoFitToPrint = nullptr;     // the fit-to-page setting, written on every change
        QString appPath;                    // holds "PrintSetup.plist"
        QString printFolder;                // the copies' folder
        std::function<void()> delPrint;     // empties the print folder
        std::function<void(bool)> hideMe;   // covers the main window
    };

    // Builds the window and runs its open step.
    explicit WinPrint(Context context, QWidget *parent = nullptr);
    ~WinPrint() override;

    // The value of a key in a page-setup text (PrintSetup::readXMLKey).
    static QString SubReadXMLKey(const QString &text, const QString &key);
    // Shows the saved printer and enables Print only when there is one.
    void SubReadPageSetup();
    // The page-setup dialog; a confirmed setup replaces the file.
    void SubSetPageSetup();
    // Sends every stored file of the documents to the print queue, behind
    // the window (busy() until handedOver()).
    void SubPrint();
    // Opens every stored file of the documents in its default application,
    // behind the window as printing does.
    void SubOpenDoc();
    // Documents are being handed over; the window stays until they are.
    bool busy() const;
    // Escape and Cancel: refused while documents are handed over.
    void reject() override;

    // The page-setup dialog's answer; unset: the dialog itself.
    std::function<std::optional<PrintSetup::PageSetup>()> chooseSetup;

    QWidget *CanvasIcon = nullptr;
    QLabel *LabelMsg = nullptr;
    QLabel *LabelInfo = nullptr;
    QLabel *LabelPrinter = nullptr;
    QPushButton *ButtonSelectPrinter = nullptr;
    QCheckBox *CheckAutoFit = nullptr;
    QProgressBar *ProgressPrint = nullptr;
    QPushButton *ButtonCancel = nullptr;
    QPushButton *ButtonOpen = nullptr;
    QPushButton *ButtonPrint = nullptr;

    // Documents above which Open is offered no more.
    static constexpr int OpenLimit = 32;

    // The documents of the last Print or Open are handed over (or the
    // cancel key stopped them) and the failures told.
    Q_SIGNAL void handedOver();

protected:
    bool event(QEvent *event) override;

private:
    void openStep();
    QString setupPath() const;
    // Progress from three documents on: the bar shows the document index.
    void showProgress(int index, int count);
    bool databaseReady() const;
    // Writes the documents' stored files into the print folder behind the
    // window and hands each to take there, which answers what failed
    // (empty: nothing). The cancel key stops it between documents. The
    // failures are told in one warning under failedMessage.
    void handOver(StoredFileWriter::Scheme scheme, const QString &failedMessage,
                  std::function<QString(const QString &path)> take);
    // Closes now, or once the documents are handed over.
    void closeWhenDone();

    Context m_context;
    QFuture<void> m_handing;
    bool m_busy = false;
    bool m_closeWhenDone = false;
};
