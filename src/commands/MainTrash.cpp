// The main window's trash commands: to the trash and out of it, deleting
// for good and emptying the trash. Each asks first where it should, runs as
// one transaction (DocumentCommands), then takes the steps that its outcome
// calls for (ListCommandRules::followUp): tags, change stamp, reload, page.

#include "mainwindow/Main.h"

#include "commands/DocumentCommands.h"
#include "commands/ListCommandRules.h"
#include "commands/MainCommandRun.h"
#include "tags/TagsPart.h"

namespace {

using ListCommandRules::Outcome;
using ListCommandRules::Step;
using ListCommandRules::TrashCommand;

const QString kYes = QStringLiteral("yes");

// Runs the command when the archive is open; its outcome.
template <typename Command>
Outcome outcomeOf(Main &m, Command &&command)
{
    if (!m.db.isOpen())
        return Outcome::NotConnected;
    return CommandRun::reported(m, command).committed ? Outcome::Committed : Outcome::RolledBack;
}

void followUp(Main &m, TrashCommand command, Outcome outcome)
{
    for (const Step step : ListCommandRules::followUp(command, outcome)) {
        switch (step) {
        case Step::ReadTags:
            // Documents deleted for good take their tags with them: the
            // list is read again, behind on a large archive.
            m.tags()->readTagsBehind(true);
            break;
        case Step::Stamp:
            m.SubDBChanged();
            break;
        case Step::Reload:
            m.SubReadItem();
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

// The document of RecordID, when it names one.
QList<qint64> designated(const Main &m)
{
    const std::optional<qint64> id = DocumentId::read(m.RecordID);
    return id ? QList<qint64>{*id} : QList<qint64>();
}

} // namespace

void Main::SubConfirmDel()
{
    const int count = KtListItems->SelCount();
    const bool several = count > 1;
    const QString question = several ? Languages::replaceFirst(Languages::Cons_ConfirmDelAll(), QStringLiteral("$$"),
                                                               QString::number(count))
                                     : Languages::Cons_ConfirmDel();
    const QString explanation = several ? Languages::Cons_ConfirmDelTextAll() : Languages::Cons_ConfirmDelText();
    if (KtMsgDialog::Delete(question, explanation) != kYes)
        return;
    const QList<qint64> ids = several ? CommandRun::selected(*this) : designated(*this);
    const Outcome outcome = outcomeOf(*this, [&](Database &to) { return DocumentCommands::setTrashed(to, ids, true); });
    followUp(*this, several ? TrashCommand::TrashSeveral : TrashCommand::TrashOne, outcome);
}

void Main::SubRecoverTrash()
{
    // Nothing selected: no transaction, only the reload.
    if (KtListItems->SelCount() == 0) {
        followUp(*this, TrashCommand::Recover, Outcome::NotConnected);
        return;
    }
    const QList<qint64> ids = CommandRun::selected(*this);
    const Outcome outcome =
        outcomeOf(*this, [&](Database &to) { return DocumentCommands::setTrashed(to, ids, false); });
    followUp(*this, TrashCommand::Recover, outcome);
}

void Main::SubDeleteSelection()
{
    const QList<qint64> ids = CommandRun::selected(*this);
    const Outcome outcome = outcomeOf(*this, [&](Database &to) { return DocumentCommands::setTrashed(to, ids, true); });
    followUp(*this, TrashCommand::TrashSelection, outcome);
}

void Main::SubConfirmDelFromTrash()
{
    const QString question = KtListItems->SelCount() > 1 ? Languages::Cons_ConfirmDelAllFromTrash()
                                                         : Languages::Cons_ConfirmDelFromTrash();
    if (KtMsgDialog::Delete(question, Languages::Cons_Caution()) != kYes)
        return;
    const QList<qint64> ids = CommandRun::selected(*this);
    const Outcome outcome = outcomeOf(*this, [&](Database &to) { return DocumentCommands::deleteForGood(to, ids); });
    followUp(*this, TrashCommand::DeleteForGood, outcome);
}

void Main::SubConfirmEmptyTrash()
{
    if (KtMsgDialog::Delete(Languages::Cons_ConfirmDelTrash(), Languages::Cons_Caution()) != kYes)
        return;
    const Outcome outcome = outcomeOf(*this, [&](Database &to) { return DocumentCommands::emptyTrash(to); });
    followUp(*this, TrashCommand::EmptyTrash, outcome);
}

void Main::SubRemoveCurrent()
{
    const int row = KtListItems->ListIndex();
    if (row < 0)
        return;
    RecordID = KtListItems->Cell(row, ListRow::KeyColumn);
    if (KtListItems->Cell(row, 13).compare(QLatin1String("X"), Qt::CaseInsensitive) == 0)
        SubConfirmDelFromTrash();
    else
        SubConfirmDel();
}

void Main::SubConfirmDelRecord()
{
    const std::optional<qint64> id = DocumentId::read(RecordID);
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
    const Outcome outcome = outcomeOf(*this, [&](Database &to) {
        return inTrash ? DocumentCommands::deleteForGood(to, ids) : DocumentCommands::setTrashed(to, ids, true);
    });
    followUp(*this, command, outcome);
    // The form edited a document that is now deleted or in the trash.
    if (outcome == Outcome::Committed)
        CommandRun::showListPage(*this);
}
