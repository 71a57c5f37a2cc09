// The re-filing commands on the selected documents: another
// book, another category, or one document made of several.

#include "commands/CommandsPart.h"

#include "app/WindowState.h"
#include "commands/CommandRun.h"
#include "commands/DocumentCommands.h"
#include "doclist/KtListBox.h"

void CommandsPart::SubUpdateTypeAll(const QString &code)
{
    if (m_state.db.isOpen()) {
        const QList<qint64> ids = CommandRun::selected(*this);
        const auto move = [&](Database &to) { return DocumentCommands::moveToBook(to, ids, code); };
        bool stamped = false;
        if (CommandRun::reported(*this, move, &stamped).committed)
            CommandRun::changed(*this, stamped);
    }
    m_links.readDocuments();
}

void CommandsPart::SubUpdateCategory(const QString &category)
{
    if (m_state.db.isOpen()) {
        const QList<qint64> ids = CommandRun::selected(*this);
        const auto set = [&](Database &to) { return DocumentCommands::setCategory(to, ids, category); };
        bool stamped = false;
        if (CommandRun::reported(*this, set, &stamped).committed)
            CommandRun::changed(*this, stamped);
    }
    m_links.readDocuments();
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
    bool stamped = false;
    const DocumentCommands::Merged merged =
        CommandRun::reported(*this, [&](Database &to) { return DocumentCommands::merge(to, ids); }, &stamped);
    if (!merged.committed) {
        m_links.setRecordGroup(false);
        return;
    }
    // The merge is stored whatever the entry page does next: other copies of
    // the archive learn of it, and the list drops the merged-away documents.
    CommandRun::changed(*this, stamped);
    m_links.readDocuments();
    if (merged.survivor == 0) {
        m_links.setRecordGroup(false);
        return;
    }
    m_links.editDocument(QString::number(merged.survivor));
}
