/*
 * Lets the user choose the folder that holds the archives. Show runs a fresh dialog, in which the
 * select and default buttons only put a folder into NewDB and adapt the labels, apart from making
 * a missing default folder. ButtonOk_Action then hands NewDB to DatabasesPart, closing the open
 * archive first, and records in its state whether the default folder is used. An empty NewDB means
 * no choice, and OK then leaves folder and settings alone.
 */
#include "databases/WinDBPath.h"

#include "app/App.h"
#include "app/KtColor.h"
#include "app/KtModule.h"
#include "app/KtMsgDialog.h"
#include "app/MainWindowLink.h"
#include "app/WindowState.h"
#include "controls/ControlCanvas.h"
#include "databases/DatabaseFolders.h"
#include "databases/DatabaseWindows.h"
#include "databases/DatabasesPart.h"
#include "settings/SettingsAppPaths.h"
#include "texts/Languages.h"
#include "texts/Pictures.h"
#include "texts/SharedTexts.h"

#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

QString WinDBPath::SubDefaultDB()
{
    return DatabaseFolders::defaultFolder(SettingsAppPaths::appPath());
}

bool WinDBPath::SubCheckDefaultDB(const QString &folder)
{
    return DatabaseFolders::isDefault(SettingsAppPaths::appPath(), folder);
}

// The dialog lives on the stack for one showing, so NewDB starts empty each time and the dialog
// must not be set to delete itself on closing.
void WinDBPath::Show()
{
    WinDBPath dialog;
    KtModule::KtShowWithinMain(&dialog, false);
    if (runModal)
        runModal(dialog);
    else
        dialog.exec();
}

WinDBPath::WinDBPath()
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setWindowTitle(QStringLiteral("Tervox Vellumry"));
    setModal(true);
    setFixedSize(500, 280);
    const QFont small = DatabaseWindows::smallFont(font());

    auto *icon = new ControlCanvas(this);
    icon->setGeometry(20, 20, 64, 64);
    icon->onPaint = [](QPainter &g) { KtModule::KtDrawWithColor(&g, Pictures::PicDB(), KtColor::KticonColor(), 0); };
    CanvasIcon = icon;

    LabelMsg = new QLabel(Cons_Msg(), this);
    LabelMsg->setGeometry(96, 20, 384, 55);
    LabelMsg->setFont(DatabaseWindows::boldFont(font()));
    LabelMsg->setWordWrap(true);
    LabelMsg->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    LabelInfo = new QLabel(Cons_Info(), this);
    LabelInfo->setGeometry(96, 75, 384, 58);
    LabelInfo->setFont(small);
    LabelInfo->setWordWrap(true);
    LabelInfo->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    LabelPathActual = new QLabel(Cons_ActualPath(), this);
    LabelPathActual->setGeometry(20, 155, 236, 20);

    ButtonDefaultDB = new QPushButton(Languages::Cons_DefaultPath(), this);
    ButtonDefaultDB->setGeometry(268, 155, 212, 20);
    ButtonDefaultDB->setEnabled(false);
    connect(ButtonDefaultDB, &QPushButton::clicked, this, &WinDBPath::ButtonDefaultDB_Action);

    LabelDBPath = new QLabel(QStringLiteral("Path"), this);
    LabelDBPath->setGeometry(20, 190, 460, 38);
    LabelDBPath->setFont(small);
    LabelDBPath->setWordWrap(true);
    LabelDBPath->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    ButtonCancel = new QPushButton(Languages::Cons_Cancel(), this);
    ButtonCancel->setGeometry(156, 240, 100, 20);
    connect(ButtonCancel, &QPushButton::clicked, this, &WinDBPath::ButtonCancel_Action);
    ButtonSelect = new QPushButton(Languages::Cons_Edit(), this);
    ButtonSelect->setGeometry(268, 240, 100, 20);
    connect(ButtonSelect, &QPushButton::clicked, this, &WinDBPath::ButtonSelect_Action);
    ButtonOk = new QPushButton(QStringLiteral("OK"), this);
    ButtonOk->setGeometry(380, 240, 100, 20);
    connect(ButtonOk, &QPushButton::clicked, this, &WinDBPath::ButtonOk_Action);
    // No button answers Return.
    for (QPushButton *b : {ButtonDefaultDB, ButtonCancel, ButtonSelect, ButtonOk})
        b->setAutoDefault(false);

    // Opening.
    App::MsgButton = -1;
    // Without a DatabasesPart the path comes from the settings, here and in ButtonSelect_Action.
    const DatabasesPart *part = DatabasesPart::instance();
    const QString current = part ? part->storeFolder() : SettingsAppPaths::dbPath();
    // With the default flag set the folder is shown by its path, and the button is offered only if
    // that folder is not the default one after all. A custom folder is shown as "-", with the
    // button enabled.
    if (part && part->state().UseDefaultDBPath) {
        LabelDBPath->setText(QDir::toNativeSeparators(current));
        ButtonDefaultDB->setEnabled(!SubCheckDefaultDB(current));
    } else {
        LabelDBPath->setText(QStringLiteral("-"));
        ButtonDefaultDB->setEnabled(true);
    }
    // The button's state was settled just above; this call brings the caption over the path into
    // line with it.
    showChoice(ButtonDefaultDB->isEnabled());
}

// Keeps button and caption in step: an enabled button goes with the caption for a new path, a
// disabled one with the caption for the default path.
void WinDBPath::showChoice(bool defaultEnabled)
{
    ButtonDefaultDB->setEnabled(defaultEnabled);
    LabelPathActual->setText(defaultEnabled ? Cons_NewPath() : Languages::Cons_DefaultPath());
}

// A usable pick replaces NewDB. A cancelled or unusable one empties it, so an earlier choice is
// dropped as well.
void WinDBPath::ButtonSelect_Action()
{
    const QString chosen = chooseFolder ? chooseFolder(this) : QFileDialog::getExistingDirectory(this);
    if (chosen.isEmpty()) {
        // The picker gives an empty path on cancel, which is not an error and brings no message.
        NewDB.clear();
    } else if (QFileInfo(chosen).isDir() && QFileInfo(chosen).isWritable()) {
        NewDB = DatabaseFolders::keptPath(chosen);
        LabelPathActual->setText(Cons_NewPath());
        // Only the label gets native separators: on Windows C:/Data/DB reads C:\Data\DB there,
        // while NewDB keeps its form.
        LabelDBPath->setText(QDir::toNativeSeparators(NewDB));
    } else {
        NewDB.clear();
        KtMsgDialog::Error(Cons_Error(), Cons_ErrorInfo());
    }
    const DatabasesPart *part = DatabasesPart::instance();
    // With nothing chosen, the folder in use decides whether the default button is offered.
    const QString shown = !NewDB.isEmpty() ? NewDB : (part ? part->storeFolder() : SettingsAppPaths::dbPath());
    showChoice(!SubCheckDefaultDB(shown));
}

void WinDBPath::ButtonDefaultDB_Action()
{
    // Start-up makes the default folder; should it be gone, it is made again.
    if (SubDefaultDB().isEmpty())
        QDir().mkpath(QDir(SettingsAppPaths::appPath()).filePath(QStringLiteral("DB")));
    // Asked a second time because mkpath may have failed. If the folder is still missing, the
    // method returns and an earlier choice stands.
    const QString folder = SubDefaultDB();
    if (folder.isEmpty())
        return;
    ButtonDefaultDB->setEnabled(false);
    NewDB = folder;
    LabelPathActual->setText(Languages::Cons_DefaultPath());
    LabelDBPath->setText(QDir::toNativeSeparators(NewDB));
    // Whether the default folder is used is recorded by OK, with the folder
    // itself: after Cancel the next start still opens the folder in use.
}

// The choice takes effect here. Without a choice or a DatabasesPart nothing is changed, but the
// dialog still ends as confirmed.
void WinDBPath::ButtonOk_Action()
{
    DatabasesPart *part = DatabasesPart::instance();
    if (!NewDB.isEmpty() && part) {
        // The archive belongs to the old folder, so it is closed and its closing announced before
        // the folder changes.
        if (part->state().db.isOpen()) {
            part->state().db.close();
            emit part->databaseClosed();
        }
        part->setStoreFolder(NewDB);
        if (SubCheckDefaultDB(NewDB)) {
            // CustomerDBpath is not touched here, so the last custom folder stays recorded beside
            // the flag.
            part->state().UseDefaultDBPath = true;
        } else {
            part->state().UseDefaultDBPath = false;
            part->state().CustomerDBpath = NewDB;
        }
    }
    // Set before accept(), which ends the modal run, so the result is in place when the caller
    // goes on.
    App::MsgButton = 2;
    accept();
}

void WinDBPath::ButtonCancel_Action()
{
    App::MsgButton = 0;
    // The base class is named because the overridden reject() leads back here and would never end.
    QDialog::reject();
}

void WinDBPath::reject()
{
    ButtonCancel_Action();
}

void WinDBPath::changeEvent(QEvent *event)
{
    MainWindowLink::coverWhenActivated(this, event);
    QDialog::changeEvent(event);
}
