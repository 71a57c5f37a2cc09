// The synchronisation of the open archive with another archive file: the
// choice of the file, its check, and the window.

#include "databases/DatabasesPart.h"

#include "app/KtMsgDialog.h"
#include "app/WindowState.h"
#include "databases/SyncStates.h"
#include "databases/WinSync.h"
#include "texts/Languages.h"
#include "texts/SharedTexts.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

void DatabasesPart::SubDBSync()
{
    QString chosen;
    if (chooseSyncFile) {
        chosen = chooseSyncFile(m_state.DBSyncPath);
    } else {
        QFileDialog dialog(m_links.window, QStringLiteral("Tervox Vellumry ") + Languages::Cons_Sync());
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setNameFilter(QStringLiteral("Vellumry (*.vellumrydb *.VELLUMRYDB)"));
        if (!m_state.DBSyncPath.isEmpty())
            dialog.setDirectory(QDir::fromNativeSeparators(m_state.DBSyncPath));
        dialog.selectFile(QStringLiteral("TervoxVellumryDB"));
        if (dialog.exec() != QDialog::Accepted)
            return;
        chosen = dialog.selectedFiles().value(0);
    }
    if (!SyncStates::acceptsChosenFile(chosen))
        return;
    // The version check refuses a file that is no archive without writing
    // a byte to it.
    // An older archive is upgraded behind the window first; the window
    // opens once that has ended.
    checkVersionThen(chosen, [this, chosen](bool usable) {
        if (!usable) {
            KtMsgDialog::Error(Languages::Cons_Sync(), Languages::Cons_RestoreError1());
            return;
        }
        syncChecked(chosen);
    });
}

void DatabasesPart::syncChecked(const QString &chosen)
{
    WinSync *window = WinSync::instance();
    window->LocalDB = &m_state.db;
    window->ReadItemHook = [this]() { emit documentsReloadRequested(); };
    window->LocalRewrittenHook = [this]() {
        SubDBReadLabel();
        SubDBReadHideColumn();
        emit databaseOpened(true);
    };
    window->SubOpen(chosen);   // returns when the window has closed
    m_state.DBSyncPath = QDir::toNativeSeparators(QFileInfo(chosen).absolutePath());
}

bool DatabasesPart::_FichierSync_Action()
{
    SubDBSync();
    return true;
}
