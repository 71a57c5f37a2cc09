// The main window's re-filing commands on the selected documents: another
// book, another category, or one document made of several.

#include "mainwindow/Main.h"

#include "commands/DocumentCommands.h"
#include "commands/MainCommandRun.h"
#include "databases/DatabasesPart.h"

void Main::SubUpdateTypeAll(const QString &code)
{
    if (db.isOpen()) {
        const QList<qint64> ids = CommandRun::selected(*this);
        const auto move = [&](Database &to) { return DocumentCommands::moveToBook(to, ids, code); };
        if (CommandRun::reported(*this, move).committed)
            databases()->SubDBChanged();
    }
    SubReadItem();
}

void Main::SubUpdateCategory(const QString &category)
{
    if (db.isOpen()) {
        const QList<qint64> ids = CommandRun::selected(*this);
        const auto set = [&](Database &to) { return DocumentCommands::setCategory(to, ids, category); };
        if (CommandRun::reported(*this, set).committed)
            databases()->SubDBChanged();
    }
    SubReadItem();
}

void Main::SubGroupItems()
{
    const QString question = Languages::replaceFirst(Languages::Cons_ConfirmGroup(), QStringLiteral("$$"),
                                                     QString::number(KtListItems->SelCount()));
    if (KtMsgDialog::Ask2(question, Languages::Cons_ConfirmGroupText()) != QLatin1String("yes"))
        return;
    if (!db.isOpen())
        return;
    RecordGroup = true;
    const QList<qint64> ids = CommandRun::selected(*this);
    if (ids.size() < 2) {
        RecordGroup = false;
        return;
    }
    const DocumentCommands::Merged merged =
        CommandRun::reported(*this, [&](Database &to) { return DocumentCommands::merge(to, ids); });
    if (!merged.committed) {
        RecordGroup = false;
        return;
    }
    // The merge is stored whatever the entry page does next: other copies of
    // the archive learn of it, and the list drops the merged-away documents.
    databases()->SubDBChanged();
    SubReadItem();
    if (merged.survivor == 0) {
        RecordGroup = false;
        return;
    }
    SubRecordEdit(QString::number(merged.survivor));
}
