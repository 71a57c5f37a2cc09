// The re-filing commands on the selected documents: another
// book, another category, or one document made of several.

#include "commands/CommandsPart.h"

#include "app/WindowState.h"
#include "commands/CommandRun.h"
#include "commands/DocumentCommands.h"
#include "doclist/KtListBox.h"

namespace {

// Runs a re-filing command (given the connection and the selected
// documents) when the archive is open; the stamp follows once it
// committed, and the list is read again either way.
template <typename Command>
void refile(CommandsPart &m, Command command)
{
    if (!m.state().db.isOpen()) {
        m.links().readDocuments();
        return;
    }
    CommandRun::reported(
        m, [ids = CommandRun::selected(m), command](Database &to) { return command(to, ids); },
        [part = &m](const DocumentCommands::Outcome &outcome, bool stamped) {
            if (outcome.committed)
                CommandRun::changed(*part, stamped);
            part->links().readDocuments();
        });
}

} // namespace

void CommandsPart::SubUpdateTypeAll(const QString &code)
{
    refile(*this, [code](Database &to, const QList<qint64> &ids) { return DocumentCommands::moveToBook(to, ids, code); });
}

void CommandsPart::SubUpdateCategory(const QString &category)
{
    refile(*this, [category](Database &to, const QList<qint64> &ids) {
        return DocumentCommands::setCategory(to, ids, category);
    });
}

void CommandsPart::SubGroupItems()
{
    const QString question = Languages::replaceFirst(Languages::Cons_ConfirmGroup(), QStringLiteral("$$"),
                                                     QString::number(m_links.documentList()->SelCount()));
    if (KtMsgDialog::Ask2(question, Languages::Cons_ConfirmGroupText()) != QLatin1String("yes"))
        return;
    if (!m_state.db.isOpen())
        return;
    m_links.setRecordGroup(true);
    const QList<qint64> ids = CommandRun::selected(*this);
    if (ids.size() < 2) {
        m_links.setRecordGroup(false);
        return;
    }
    CommandRun::reported(
        *this, [ids](Database &to) { return DocumentCommands::merge(to, ids); },
        [this](const DocumentCommands::Merged &merged, bool stamped) {
            if (!merged.committed) {
                m_links.setRecordGroup(false);
                return;
            }
            // The merge is stored whatever the entry page does next: other
            // copies of the archive learn of it, and the list drops the
            // merged-away documents.
            CommandRun::changed(*this, stamped);
            m_links.readDocuments();
            if (merged.survivor == 0) {
                m_links.setRecordGroup(false);
                return;
            }
            m_links.editDocument(QString::number(merged.survivor));
        });
}
