/*
 * Decides, without touching a window or the database, what a key press in the document list means,
 * which steps follow a trash command, and what a hide tag or a rename answer says about a column.
 * The functions share no changing state and do not call each other. Each turns its arguments into
 * a value that the caller has to carry out, so an empty answer or an empty list of steps means
 * there is nothing to do.
 */
#include "commands/ListCommandRules.h"

#include "controls/KeyCodes.h"

#include <QStringList>

namespace ListCommandRules {

KeyAnswer key(const QString &key, int listIndex, int selCount, bool typed)
{
    // A text of several characters becomes code 0 instead of being judged by its first character.
    const ushort code = key.size() == 1 ? key.at(0).unicode() : 0;
    switch (code) {
    case Keys::Escape:
        return {KeyAction::ClearSearch, true};
    case Keys::Left:
    case Keys::Right:
        // The source list takes the focus; the key itself counts as unused.
        return {KeyAction::FocusSourceList, false};
    case Keys::Backspace:
    case Keys::Delete:
        // Without a current row there is no document to act on.
        if (listIndex < 0)
            return {};
        return {KeyAction::Remove, true};
    case Keys::Space:
        if (selCount == 1 && listIndex >= 0)
            return {KeyAction::View, true};
        return {};
    default:
        break;
    }
    // Compares the whole text, so a lone blank and the control characters below it fail while "a"
    // passes.
    if (typed && !key.isEmpty() && key > QStringLiteral(" "))
        return {KeyAction::TypeIntoSearch, true};
    return {};
}

QList<Step> followUp(TrashCommand command, Outcome outcome)
{
    const bool committed = outcome == Outcome::Committed;
    const bool connected = outcome != Outcome::NotConnected;
    switch (command) {
    case TrashCommand::TrashSeveral:
        // After a rollback the view is left alone; without a connection the list is still
        // reloaded. TrashOne below reloads in both cases.
        if (outcome == Outcome::RolledBack)
            return {};
        return committed ? QList<Step>{Step::Stamp, Step::Reload, Step::ListPage}
                         : QList<Step>{Step::Reload, Step::ListPage};
    case TrashCommand::TrashOne:
        return committed ? QList<Step>{Step::Stamp, Step::Reload, Step::ListPage}
                         : QList<Step>{Step::Reload, Step::ListPage};
    case TrashCommand::Recover:
    case TrashCommand::TrashSelection:
        return committed ? QList<Step>{Step::Stamp, Step::Reload} : QList<Step>{Step::Reload};
    case TrashCommand::DeleteForGood:
        if (committed)
            return {Step::ReadTags, Step::Stamp, Step::Reload};
        // The tags are read again even after a rollback, but not without a connection.
        return connected ? QList<Step>{Step::ReadTags, Step::Reload} : QList<Step>{Step::Reload};
    case TrashCommand::EmptyTrash:
        if (outcome == Outcome::RolledBack)
            return {};
        return committed ? QList<Step>{Step::ReadTags, Step::Stamp, Step::ListPageFromView, Step::Reload}
                         : QList<Step>{Step::ListPageFromView, Step::Reload};
    }
    return {};
}

int hiddenColumnOfTag(const QString &tag)
{
    // Paired by position with the columns below: "Hide5" is at index 1 and gives columns[1], which
    // is 5. A new tag needs its column at the same place.
    static const QStringList tags = {QStringLiteral("Hide3"), QStringLiteral("Hide5"), QStringLiteral("Hide7"),
                                     QStringLiteral("Hide8")};
    static const int columns[] = {3, 5, 7, 8};
    for (qsizetype i = 0; i < tags.size(); ++i) {
        if (tag.compare(tags[i], Qt::CaseInsensitive) == 0)
            return columns[i];
    }
    return 0;
}

std::optional<QString> renamedCaption(const QString &answer, int column, const QString &heading)
{
    const QStringList fields = answer.split(QLatin1Char('|'));
    bool isNumber = false;
    const int id = fields.value(0).trimmed().toInt(&isNumber);
    // For column 3, "3|Topic|x" gives "Topic", while "5|Topic" and "3" give nothing. Without the
    // isNumber test an unreadable number would count as column 0.
    if (!isNumber || id != column || fields.size() < 2)
        return std::nullopt;
    const QString name = fields.at(1);
    if (name.compare(heading, Qt::CaseInsensitive) == 0)
        return std::nullopt;
    return name;
}

} // namespace ListCommandRules
