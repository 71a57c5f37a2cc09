// The copy of documents into another archive, and the archive files it may
// go to.

#include "databases/DatabasesPart.h"

#include "app/KtMsgDialog.h"
#include "app/WindowState.h"
#include "databases/ArchiveCopy.h"
#include "doclist/ListRowStore.h"
#include "mainwindow/ListSearchMenu.h"
#include "sourcelist/SourceListPart.h"
#include "store/ArchiveFiles.h"
#include "store/StoreText.h"
#include "texts/SharedTexts.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

QString DatabasesPart::SubCopyItemsTo(const QString &fileName)
{
    const QDateTime start = QDateTime::currentDateTime();
    // The exact file of the folder; no name can lead outside it.
    const QString path = ArchiveFiles::pathIn(storeFolder(), ArchiveFiles::fileNameFor(fileName));
    Database &db = m_state.db;
    if (!path.isEmpty() && db.isOpen() && ArchiveFiles::sameFile(path, db.path()))
        return StoreText::restoreSameFileText();
    if (path.isEmpty() || !SubDBCheckVersion(path))
        return Languages::Cons_VersError();
    if (!QFileInfo::exists(path))
        return QString();
    Database target;
    if (!target.open(path, Database::Mode::ReadWrite))
        return target.errorMessage();
    // The selection as it stands now, in list order.
    QList<ArchiveCopy::Row> rows;
    const DocumentListRows &list = m_links.documents;
    for (const int row : list.selectedRows())
        rows.append({list.cell(row, 0), list.cell(row, ListRow::KeyColumn)});
    ArchiveCopy::Copier copier(db, target, m_links.sourceList->Var_Book.toMap(), start, storeUi());
    const ArchiveCopy::Outcome outcome = copier.run(rows);
    if (outcome.ok)
        return QStringLiteral("OK");
    return outcome.error.isEmpty() ? Languages::Cons_Error() : outcome.error;
}

void DatabasesPart::SubCopyItemsToAndReport(const QString &fileName)
{
    const QString result = SubCopyItemsTo(fileName);
    if (result == QLatin1String("OK")) {
        KtMsgDialog::Info(Languages::Cons_CopyToOK(),
                          ArchiveFiles::baseName(m_state.LastOpenDB) + QStringLiteral(" -> ") + ArchiveFiles::baseName(fileName));
    } else {
        KtMsgDialog::Error(Languages::Cons_Error(), result);
    }
}

QStringList DatabasesPart::SubOtherDBFiles() const
{
    QStringList names;
    const QString folder = storeFolder();
    if (folder.isEmpty())
        return names;
    for (const QString &name : QDir(folder).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase)) {
        if (name != m_state.LastOpenDB && ListSearchMenu::isArchiveName(name))
            names << name;
    }
    return names;
}
