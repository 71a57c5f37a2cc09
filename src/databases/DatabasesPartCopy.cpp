// The copy of documents into another archive, and the archive files it may
// go to.

#include "databases/DatabasesPart.h"

#include "app/KtMsgDialog.h"
#include "app/WindowState.h"
#include "databases/ArchiveCopy.h"
#include "doclist/ListRowStore.h"
#include "doclist/ListSearchMenu.h"
#include "output/CancelKeyWatch.h"
#include "platform/Behind.h"
#include "platform/Database.h"
#include "store/ArchiveFiles.h"
#include "store/StoreText.h"
#include "store/StoreUi.h"
#include "texts/SharedTexts.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

void DatabasesPart::SubCopyItemsTo(const QString &fileName, std::function<void(const std::optional<QString> &result)> done)
{
    const auto answer = [&done](const QString &result) {
        if (done)
            done(result);
    };
    // One copy at a time (the menu offers none while one runs).
    if (copying())
        return answer(Languages::Cons_Error());
    const QDateTime start = QDateTime::currentDateTime();
    // The exact file of the folder; no name can lead outside it.
    const QString path = ArchiveFiles::pathIn(storeFolder(), ArchiveFiles::fileNameFor(fileName));
    Database &db = m_state.db;
    if (!path.isEmpty() && db.isOpen() && ArchiveFiles::sameFile(path, db.path()))
        return answer(StoreText::restoreSameFileText());
    if (path.isEmpty())
        return answer(Languages::Cons_VersError());
    // An older archive is upgraded behind the window first; the copy starts
    // once that has ended.
    checkVersionThen(path, [this, path, start, done = std::move(done)](bool usable) mutable {
        if (!usable) {
            if (done)
                done(Languages::Cons_VersError());
            return;
        }
        copyChecked(path, start, std::move(done));
    });
}

void DatabasesPart::copyChecked(const QString &path, const QDateTime &start,
                                std::function<void(const std::optional<QString> &result)> done)
{
    const auto answer = [&done](const QString &result) {
        if (done)
            done(result);
    };
    Database &db = m_state.db;
    if (!QFileInfo::exists(path))
        return answer(QString());
    if (!db.isOpen())
        return answer(Languages::Cons_Error());
    // The selection as it stands now, in list order.
    QList<ArchiveCopy::Row> rows;
    const DocumentListRows &list = m_links.documents;
    for (const int row : list.selectedRows())
        rows.append({list.cell(row, 0), list.cell(row, ListRow::KeyColumn)});
    // The copy runs behind the window on connections of its own: the open
    // archive is only read, the other one written in one transaction that a
    // failure, the cancel key or the window's end rolls back whole.
    m_copy = Behind::run([source = db.path(), busy = db.busyTimeout(), target = path,
                          books = m_links.bookNames ? m_links.bookNames() : QMap<QString, QString>(), start, rows,
                          failed = Languages::Cons_Error()](QPromise<QString> &promise) {
        Database from, to;
        if (!from.open(source, Database::Mode::ReadOnly, busy)) {
            promise.addResult(from.errorMessage());
            return;
        }
        if (!to.open(target, Database::Mode::ReadWrite)) {
            promise.addResult(to.errorMessage());
            return;
        }
        ArchiveCopy::Copier copier(from, to, books, start, [&promise]() { return promise.isCanceled(); });
        const ArchiveCopy::Outcome outcome = copier.run(rows);
        if (outcome.stopped)
            return;
        promise.addResult(outcome.ok ? QStringLiteral("OK") : outcome.error.isEmpty() ? failed : outcome.error);
    });
    storeUi()->setBusy(true);
    CancelKeyWatch::until(m_copy);
    Behind::ended(m_copy, this, [this, done = std::move(done)](const QFuture<QString> &ended) {
        storeUi()->setBusy(false);
        if (done)
            done(ended.resultCount() > 0 ? std::optional<QString>(ended.result()) : std::nullopt);
    });
}

bool DatabasesPart::copying() const
{
    return !m_copy.isFinished();
}

void DatabasesPart::SubCopyItemsToAndReport(const QString &fileName)
{
    const QString from = ArchiveFiles::baseName(m_state.LastOpenDB);
    SubCopyItemsTo(fileName, [from, fileName](const std::optional<QString> &result) {
        // Given up by the user (the cancel key): the other archive is as it
        // was, and the user hears so rather than nothing.
        if (!result) {
            KtMsgDialog::Info(StoreText::copyGivenUpText(), from + QStringLiteral(" -> ") + ArchiveFiles::baseName(fileName));
            return;
        }
        if (*result == QLatin1String("OK"))
            KtMsgDialog::Info(Languages::Cons_CopyToOK(), from + QStringLiteral(" -> ") + ArchiveFiles::baseName(fileName));
        else
            KtMsgDialog::Error(Languages::Cons_Error(), *result);
    });
}

QStringList DatabasesPart::SubOtherDBFiles() const
{
    QStringList names;
    const QString folder = storeFolder();
    // While a copy runs, the menu offers no other.
    if (folder.isEmpty() || copying())
        return names;
    for (const QString &name : QDir(folder).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase)) {
        if (name != m_state.LastOpenDB && ListSearchMenu::isArchiveName(name))
            names << name;
    }
    return names;
}
