// The database page: what the open archive is (version, name, size, counts,
// folder), the change of the database folder, and the maintenance run that
// TimerUpdate drives one step a tick.

#include "prefs/WinPrefs.h"

#include "app/App.h"
#include "app/KtMsgDialog.h"
#include "databases/DatabaseInfo.h"
#include "databases/DatabasesPart.h"
#include "mainwindow/Main.h"
#include "store/ArchiveFiles.h"
#include "texts/SharedTexts.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

namespace {

const QString kColon = QStringLiteral(": ");

// A name that reopens as one archive file of the database folder.
bool isBareArchiveName(const QString &name)
{
    return ArchiveFiles::isPlainFileName(name) && name.endsWith(QStringLiteral(".vellumrydb"), Qt::CaseInsensitive);
}

} // namespace

void WinPrefs::SubDBInfo()
{
    Database &db = m_main.db;
    if (!db.isOpen() || db.path().isEmpty()) {
        for (QLabel *l : {LabelDBVersion, LabelDBName, LabelDBSize, LabelTotalItems, LabelTotalDoc})
            l->setText(kColon);
        LabelDBPath->setText(QStringLiteral("-"));
        return;
    }
    const QFileInfo file(db.path());
    LabelDBVersion->setText(kColon + SubDBVersion());
    LabelDBName->setText(kColon + file.fileName());
    LabelDBSize->setText(kColon + SubFileSize(file.size()));
    LabelTotalItems->setText(kColon + SubTotalItems());
    LabelTotalDoc->setText(kColon + SubTotalDoc());
    LabelDBPath->setText(App::DBPath.isEmpty() ? QStringLiteral("-") : QDir::toNativeSeparators(App::DBPath));
}

QString WinPrefs::SubDBVersion()
{
    return DatabaseInfo::SubDBVersion(m_main.db);
}

QString WinPrefs::SubFileSize(qint64 bytes)
{
    return DatabaseInfo::SubFileSize(bytes);
}

QString WinPrefs::SubTotalItems()
{
    return QString::number(DatabaseInfo::totalItems(m_main.db));
}

QString WinPrefs::SubTotalDoc()
{
    return QString::number(DatabaseInfo::totalDoc(m_main.db));
}

// Before the database changes under them, a maintenance run ends and the
// index thread is stopped and waited for.
void WinPrefs::stopRunAndThread()
{
    if (m_run.running()) {
        TimerUpdate->stop();
        m_run.cancel();
        showRunState();
        ButtonVacuum->setEnabled(true);
    }
    if (m_link.indexBusy())
        m_link.stopIndex();
}

void WinPrefs::ButtonDBFolder_Action(QPushButton *button)
{
    Q_UNUSED(button)
    const Nested nested(this);
    if (KtMsgDialog::Ask2(Cons_MoveDB1(), Cons_MoveDB2()) != QLatin1String("yes"))
        return;
    stopRunAndThread();
    m_main.databases()->OpenWinDBPath();
    if (App::MsgButton != 2)
        return;
    // The remembered file reopens from the folder now in force, created
    // there when missing; only a plain archive name is taken.
    if (isBareArchiveName(m_main.LastOpenDB))
        m_main.databases()->SubDBOpen(m_main.LastOpenDB);
    m_link.reloadList();
    SubDBInfo();
}

void WinPrefs::ButtonVacuum_Action(QPushButton *button)
{
    const Nested nested(this);
    if (!m_main.db.isOpen()) {
        KtMsgDialog::Error(Languages::Cons_Error(), QStringLiteral("No valid database found"));
        return;
    }
    button->setEnabled(false);
    m_run.start();
    showRunState();
    ProgressBar1->repaint();
    TimerUpdate->start();
}

void WinPrefs::TimerUpdate_Action()
{
    const Nested nested(this);
    const bool ended = m_run.tick(CheckDocIndex->isChecked());
    showRunState();
    if (!ended || m_closed)
        return;
    TimerUpdate->stop();
    ButtonVacuum->setEnabled(true);
    SubDBInfo();
    if (const std::optional<QString> &failure = m_run.failure())
        KtMsgDialog::Error(Languages::Cons_Error(), *failure);
    else
        KtMsgDialog::Info(Languages::Cons_DBIndexTitle(), Languages::Cons_DBIndexOK());
}

void WinPrefs::showRunState()
{
    LabelIndexInfo->setText(m_run.label());
    if (ProgressBar1->value() != m_run.bar())
        ProgressBar1->setValue(m_run.bar());
    ProgressBar1->setVisible(m_run.barVisible());
    LabelIndexInfo->repaint();
    ProgressBar1->repaint();
}
