// The trash commands: to the trash and out of it, deleting
// for good and emptying the trash. Each asks first where it should, runs as
// one transaction (DocumentCommands), then takes the steps that its outcome
// calls for (ListCommandRules::followUp): tags, change stamp, reload, page.

#include "commands/CommandsPart.h"

#include "app/DocumentId.h"
#include "app/WindowState.h"
#include "commands/CommandRun.h"
#include "commands/DocumentCommands.h"
#include "commands/ListCommandRules.h"
#include "doclist/ListRowStore.h"

namespace {

using ListCommandRules::Outcome;
using ListCommandRules::Step;
using ListCommandRules::TrashCommand;

const QString kYes = QStringLiteral("yes");

void followUp(CommandsPart &m, TrashCommand command, Outcome outcome, bool stamped = false)
{
    for (const Step step : ListCommandRules::followUp(command, outcome)) {
        switch (step) {
        case Step::ReadTags:
            // Documents deleted for good take their tags with them: the
            // list is read again, behind on a large archive.
            m.links().readTags(true);
            break;
        case Step::Stamp:
            CommandRun::changed(m, stamped);
            break;
        case Step::Reload:
            m.links().readDocuments();
            break;
        case Step::ListPage:
            CommandRun::showListPage(m);
            break;
        case Step::ListPageFromView:
            if (CommandRun::page(m) == 1)
                CommandRun::showListPage(m);
            break;
        }
    }
}

// Runs the command when the archive is open, then the steps its outcome
// calls for; then(outcome) after them.
template <typename Command>
void runTrash(CommandsPart &m, TrashCommand which, Command command,
              const std::function<void(Outcome)> &then = nullptr)
{
    if (!m.state().db.isOpen()) {
        followUp(m, which, Outcome::NotConnected);
        if (then)
            then(Outcome::NotConnected);
        return;
    }
    CommandRun::reported(m, std::move(command), [part = &m, which, then](const auto &outcome, bool stamped) {
        const Outcome o = outcome.committed ? Outcome::Committed : Outcome::RolledBack;
        followUp(*part, which, o, stamped);
        if (then)
            then(o);
    });
}

// The document of RecordID, when it names one.
QList<qint64> designated(const CommandsPart &m)
{
    const std::optional<qint64> id = DocumentId::read(m.links().recordId());
    return id ? QList<qint64>{*id} : QList<qint64>();
}

} // namespace

void CommandsPart::SubConfirmDel()
{
    const int count = m_links.documents.selectedCount();
    const bool several = count > 1;
    const QString question = several ? Languages::replaceFirst(Languages::Cons_ConfirmDelAll(), QStringLiteral("$$"),
                                                               QString::number(count))
                                     : Languages::Cons_ConfirmDel();
    const QString explanation = several ? Languages::Cons_ConfirmDelTextAll() : Languages::Cons_ConfirmDelText();
    if (KtMsgDialog::Delete(question, explanation) != kYes)
        return;
    const QList<qint64> ids = several ? CommandRun::selected(*this) : designated(*this);
    runTrash(*this, several ? TrashCommand::TrashSeveral : TrashCommand::TrashOne,
             [ids](Database &to) { return DocumentCommands::setTrashed(to, ids, true); });
}

void CommandsPart::SubRecoverTrash()
{
    // Nothing selected: no transaction, only the reload.
    if (m_links.documents.selectedCount() == 0) {
        followUp(*this, TrashCommand::Recover, Outcome::NotConnected);
        return;
    }
    const QList<qint64> ids = CommandRun::selected(*this);
    runTrash(*this, TrashCommand::Recover, [ids](Database &to) { return DocumentCommands::setTrashed(to, ids, false); });
}

void CommandsPart::SubDeleteSelection()
{
    const QList<qint64> ids = CommandRun::selected(*this);
    runTrash(*this, TrashCommand::TrashSelection,
             [ids](Database &to) { return DocumentCommands::setTrashed(to, ids, true); });
}

void CommandsPart::SubConfirmDelFromTrash()
{
    const QString question = m_links.documents.selectedCount() > 1 ? Languages::Cons_ConfirmDelAllFromTrash()
                                                                   : Languages::Cons_ConfirmDelFromTrash();
    if (KtMsgDialog::Delete(question, Languages::Cons_Caution()) != kYes)
        return;
    const QList<qint64> ids = CommandRun::selected(*this);
    runTrash(*this, TrashCommand::DeleteForGood, [ids](Database &to) { return DocumentCommands::deleteForGood(to, ids); });
}

void CommandsPart::SubConfirmEmptyTrash()
{
    // Without an archive nothing would be emptied: no question for it.
    if (m_state.db.isOpen() && KtMsgDialog::Delete(Languages::Cons_ConfirmDelTrash(), Languages::Cons_Caution()) != kYes)
        return;
    runTrash(*this, TrashCommand::EmptyTrash, [](Database &to) { return DocumentCommands::emptyTrash(to); });
}

void CommandsPart::SubRemoveCurrent()
{
    const DocumentListRows &list = m_links.documents;
    const int row = list.currentRow();
    if (row < 0)
        return;
    m_links.setRecordId(list.cell(row, ListRow::KeyColumn));
    if (list.cell(row, 13).compare(QLatin1String("X"), Qt::CaseInsensitive) == 0)
        SubConfirmDelFromTrash();
    else
        SubConfirmDel();
}

void CommandsPart::SubConfirmDelRecord()
{
    const std::optional<qint64> id = DocumentId::read(m_links.recordId());
    Database &db = m_state.db;
    if (!id || !db.isOpen())
        return;
    // In the trash as the list's conditions read it ("Not ToDel").
    const QVariant toDel =
        db.scalar(QStringLiteral("SELECT CASE WHEN ToDel THEN 1 ELSE 0 END FROM Item WHERE ID=?"), {*id});
    // A document that is gone meanwhile leaves nothing to delete.
    if (!toDel.isValid())
        return;
    const bool inTrash = toDel.toLongLong() != 0;
    const QString question = inTrash ? Languages::Cons_ConfirmDelFromTrash() : Languages::Cons_ConfirmDel();
    const QString explanation = inTrash ? Languages::Cons_Caution() : Languages::Cons_ConfirmDelText();
    if (KtMsgDialog::Delete(question, explanation) != kYes)
        return;
    const QList<qint64> ids{*id};
    const TrashCommand command = inTrash ? TrashCommand::DeleteForGood : TrashCommand::TrashOne;
    runTrash(
        *this, command,
        [ids, inTrash](Database &to) {
            return inTrash ? DocumentCommands::deleteForGood(to, ids) : DocumentCommands::setTrashed(to, ids, true);
        },
        [this](Outcome outcome) {
            // The form edited a document that is now deleted or in the trash.
            if (outcome == Outcome::Committed)
                CommandRun::showListPage(*this);
        });
}
