#pragma once
// The database folder dialog: the user picks a writable folder, or the
// default folder (the application folder's "DB"), to hold the archive
// files. OK closes the open archive, makes the chosen folder the database
// folder and records whether it is the default one and, when not, its
// path; every choice takes effect on OK only. App::MsgButton tells how the
// dialog ended: -1 while open, 0 after Cancel, 2 after OK (also when
// nothing was chosen).

#include "databases/DBPathTexts.h"

#include <QDialog>

#include <functional>

class QLabel;
class QPushButton;

class WinDBPath : public QDialog, public WinDBPathTexts
{
    Q_OBJECT
public:
    WinDBPath();

    // Shows a fresh dialog modally over the main window; returns when it
    // has closed.
    static void Show();

    // The default folder when it exists, else empty; nothing is created.
    static QString SubDefaultDB();
    // True when the default folder exists and is that folder.
    static bool SubCheckDefaultDB(const QString &folder);

    void ButtonOk_Action();
    void ButtonCancel_Action();
    void ButtonSelect_Action();
    void ButtonDefaultDB_Action();

    // The folder chosen in this showing; empty for none.
    QString NewDB;

    QWidget *CanvasIcon = nullptr;
    QLabel *LabelMsg = nullptr;
    QLabel *LabelInfo = nullptr;
    QLabel *LabelPathActual = nullptr;
    QPushButton *ButtonDefaultDB = nullptr;
    QLabel *LabelDBPath = nullptr;
    QPushButton *ButtonCancel = nullptr;
    QPushButton *ButtonSelect = nullptr;
    QPushButton *ButtonOk = nullptr;

    // Asks for a folder; empty when cancelled. Default: the system's folder
    // dialog. Tests answer in its place.
    static inline std::function<QString(QWidget *parent)> chooseFolder;
    // Runs a shown dialog to its end. Default: exec(). Tests drive the
    // buttons in its place.
    static inline std::function<void(WinDBPath &dialog)> runModal;

protected:
    void changeEvent(QEvent *event) override;
    void reject() override;

private:
    void showChoice(bool defaultEnabled);
};
