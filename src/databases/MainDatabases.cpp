// Main window methods of the synchronisation of the open archive with
// another archive file: the choice of the file, its check, and the window.

#include "mainwindow/Main.h"

#include "app/KtMsgDialog.h"
#include "databases/SyncStates.h"
#include "databases/WinSync.h"
#include "texts/Languages.h"
#include "texts/SharedTexts.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

void Main::SubDBSync()
{
    QString chosen;
    if (chooseSyncFile) {
        chosen = chooseSyncFile(state.DBSyncPath);
    } else {
        QFileDialog dialog(this, QStringLiteral("Tervox Vellumry ") + Languages::Cons_Sync());
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setNameFilter(QStringLiteral("Vellumry (*.vellumrydb *.VELLUMRYDB)"));
        if (!state.DBSyncPath.isEmpty())
            dialog.setDirectory(QDir::fromNativeSeparators(state.DBSyncPath));
        dialog.selectFile(QStringLiteral("TervoxVellumryDB"));
        if (dialog.exec() != QDialog::Accepted)
            return;
        chosen = dialog.selectedFiles().value(0);
    }
    if (!SyncStates::acceptsChosenFile(chosen))
        return;
    // The version check refuses a file that is no archive without writing
    // a byte to it.
    if (!SubDBCheckVersion(chosen)) {
        KtMsgDialog::Error(Languages::Cons_Sync(), Languages::Cons_RestoreError1());
        return;
    }
    WinSync *window = WinSync::instance();
    window->LocalDB = &db;
    window->ReadItemHook = [this]() { emit documentsReloadRequested(); };
    window->LocalRewrittenHook = [this]() {
        SubDBReadLabel();
        SubDBReadHideColumn();
        emit databaseOpened(true);
    };
    window->SubOpen(chosen);   // returns when the window has closed
    state.DBSyncPath = QDir::toNativeSeparators(QFileInfo(chosen).absolutePath());
}

bool Main::_FichierSync_Action()
{
    SubDBSync();
    return true;
}
