#pragma once
// The missing database folder dialog of start-up: the custom database
// folder of the settings does not exist. The user changes the folder
// (through the database folder dialog), tries the configured folder again,
// or quits. It closes only once App::DBPath names a folder to use, or on
// Quit, which asks start-up to end with exit code 0 before any archive is
// opened; its close box and Escape are Quit.

#include "databases/DBpathErrorTexts.h"

#include <QDialog>
#include <QImage>
#include <QPointer>

class QLabel;
class QPushButton;

class WinDBpathError : public QDialog, public WinDBpathErrorTexts
{
    Q_OBJECT
public:
    // The one dialog, made on first use and gone once closed.
    static WinDBpathError *instance();
    static bool exists();

    void ButtonModify_Action();
    void ButtonOk_Action();
    void ButtonQuit_Action();

    // True once the user chose Quit.
    bool quitChosen() const { return m_quit; }

    // A white cross on a red disc, 128 by 128 pixels.
    static QImage makeIcon();
    QImage myIcon;

    QPushButton *ButtonModify = nullptr;
    QPushButton *ButtonOk = nullptr;
    QWidget *CanvasIcon = nullptr;
    QPushButton *ButtonQuit = nullptr;
    QLabel *LabelInfo = nullptr;
    QLabel *LabelMsg = nullptr;


protected:
    void changeEvent(QEvent *event) override;
    void reject() override;

private:
    WinDBpathError();
    static QPointer<WinDBpathError> s_instance;
    bool m_quit = false;
};
