// The tags: the tag list, the tag changes on stored
// documents, the tag window and the add-book window. Each change runs in
// one transaction (tags/TagStore); the change stamp is written only after a
// commit that changed a document.

#include "tags/TagsPart.h"

#include "app/KtMsgDialog.h"
#include "app/WindowState.h"
#include "doclist/KtListBox.h"
#include "doclist/ListReader.h"
#include "platform/Database.h"
#include "platform/ModeTimer.h"
#include "tags/TagSql.h"
#include "tags/TagStore.h"
#include "tags/KtTags.h"
#include "tags/TagText.h"
#include "tags/WinAddFolder.h"
#include "tags/WinTags.h"
#include "texts/SharedTexts.h"

#include <QApplication>
#include <QEvent>

namespace {

// Closes the tag window when the main window closes.
class CloseWatch : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *e) override
    {
        if (e->type() == QEvent::Close && watched == parent()) {
            if (WinTags *window = WinTags::instance())
                window->close();
        }
        return false;
    }
};

} // namespace

TagsPart::TagsPart(WindowState &state, Links links, QObject *parent)
    : QObject(parent), m_state(state), m_links(std::move(links))
{
    if (m_links.window)
        m_links.window->installEventFilter(new CloseWatch(m_links.window));
}

void TagsPart::archiveOpened(bool ok)
{
    // Every connection the window opens answers the tag match condition.
    if (ok)
        TagSql::registerFunctions(m_state.db);
    if (ok)
        readTagsBehind(false);
    else
        SubDBReadTags();
}

void TagsPart::archiveClosed()
{
    Var_Tags.clear();
}

ControlDesigner::Makers TagsPart::makers(ControlDesigner &design)
{
    return {
        {QStringLiteral("KtTags1"), [this, &design]() { design.designed(makeKtTags1()); }},
        {QStringLiteral("TimerOpenWinAddFolder"), [this, &design]() { design.designed(makeTimerOpenWinAddFolder()); }},
    };
}

KtTags *TagsPart::makeKtTags1()
{
    // The entry form's tag field; its events go to the entry form's handlers.
    auto *tags = new KtTags;
    KtTags1 = tags;
    connect(tags, &KtTags::Resizing, this, [this, tags]() { KtTags1_Resizing(tags); });
    connect(tags, &KtTags::GotFocus, this, [this, tags]() { KtTags1_GotFocus(tags); });
    connect(tags, &KtTags::TextChange, this, [this, tags](const QString &text) { KtTags1_TextChange(tags, text); });
    tags->KeyDown = [this, tags](const QString &key) { return KtTags1_KeyDown(tags, key); };
    connect(tags, &KtTags::ContextualMenu, this, [this, tags]() { KtTags1_ContextualMenu(tags); });
    tags->ActiveColor = [this, tags](QColor &colour) { KtTags1_ActiveColor(tags, colour); };
    connect(tags, &KtTags::MouseClick, this, [this, tags](int x, int y) { KtTags1_MouseClick(tags, x, y); });
    connect(tags, &KtTags::LostFocus, this, [this, tags]() { KtTags1_LostFocus(tags); });
    connect(tags, &KtTags::ValueChange, this, [this, tags]() { KtTags1_ValueChange(tags); });
    return tags;
}

void TagsPart::readTagsBehind(bool shown)
{
    // A pass over every document: on a large archive the list's reader
    // reads the tags while the window goes on.
    auto tags = std::make_shared<QStringList>();
    if (!m_links.listReadBehind(
            ListReader::Tags,
            [tags](Database &reader) {
                *tags = TagStore::readTagList(reader);
                return true;
            },
            [this, tags, shown](bool read) {
                if (read)
                    Var_Tags = *tags;
                else
                    SubDBReadTags();
                // The tag rows and the tag window, shown from the list
                // before it was read, follow it.
                if (shown) {
                    SubRefreshTAG(false);
                    emit tagWindowRefreshRequested();
                }
            }))
        SubDBReadTags();
}

void TagsPart::SubDBKeepTags(const std::function<std::optional<QStringList>(const QStringList &)> &after)
{
    // A read behind that is still going on may have begun before this
    // write: it is begun again, so that what it gives holds the write.
    const bool reading = m_links.listReadWaiting(ListReader::Tags);
    std::optional<QStringList> kept;
    if (after && !reading)
        kept = after(Var_Tags);
    if (kept)
        Var_Tags = *kept;
    else
        readTagsBehind(true);
}

void TagsPart::SubDBKeepTags(const std::optional<QString> &oldTags, const QString &newTags)
{
    if (!oldTags) {
        SubDBKeepTags(nullptr);
        return;
    }
    SubDBKeepTags([&](const QStringList &list) { return TagText::listAfterChange(list, *oldTags, newTags); });
}

void TagsPart::SubDBReadTags()
{
    // Read here: what the reader was asked for would be older.
    m_links.listReadCancel(ListReader::Tags);
    Var_Tags = TagStore::readTagList(m_state.db);
}

namespace {

// The document list follows a change (SubReadItem with an empty condition).
void reloadDocuments(TagsPart &m)
{
    m.links().readDocuments();
}

// Runs a tag change (given the connection it writes through, holding what
// it needs by value) aside from the window's thread on a large archive,
// then after(result) here.
template <typename Change, typename After>
void change(TagsPart &m, Change work, After after)
{
    WriteAside::through(m.links().writeAside, std::move(work),
                        [after = std::move(after)](const TagStore::Result &r, const WriteAside::Codes &) { after(r); });
}

// Reports a failed change; true when the change was committed.
bool committed(const TagStore::Result &r)
{
    if (!r.ok)
        KtMsgDialog::Error(Languages::Cons_Error(), r.error);
    return r.ok;
}

// The tag list follows a committed change from what it wrote; goneTag:
// the tag that left every document holding it (a rename's old name, a
// deleted tag). Nothing was written when the change failed.
void keepTags(TagsPart &m, const TagStore::Result &r, const QString &goneTag = QString())
{
    if (r.ok && !r.changes.isEmpty())
        m.SubDBKeepTags([&](const QStringList &list) { return TagText::listAfterChanges(list, r.changes, goneTag); });
}

// After a rename or a delete over the whole archive: when no document held
// the tag nothing more happens; otherwise the failure is told, the tag list
// and tag rows follow, the stamp marks a committed change and the list reloads.
void afterArchiveChange(TagsPart &m, const TagStore::Result &r, const QString &goneTag)
{
    if (r.ok && r.found == 0)
        return;
    const bool ok = committed(r);
    keepTags(m, r, goneTag);
    m.SubRefreshTAG(true);
    if (ok && r.written > 0)
        m.links().archiveChanged();
    reloadDocuments(m);
}

} // namespace

void TagsPart::SubUpdateTag(const QString &tagText)
{
    if (!m_state.db.isOpen()) {
        SubRefreshTAG(false);
        reloadDocuments(*this);
        return;
    }
    const QList<qint64> ids = m_links.selectedIDs();
    change(
        *this, [ids, tagText](Database &to) { return TagStore::setTags(to, ids, tagText); },
        [this](const TagStore::Result &r) {
            if (committed(r) && r.written > 0)
                m_links.archiveChanged();
            keepTags(*this, r);
            SubRefreshTAG(false);
            reloadDocuments(*this);
        });
}

void TagsPart::SubAddTag(const QString &tag)
{
    if (!m_state.db.isOpen()) {
        reloadDocuments(*this);
        return;
    }
    const QList<qint64> ids = m_links.selectedIDs();
    change(
        *this, [ids, tag](Database &to) { return TagStore::addTag(to, ids, tag); },
        [this](const TagStore::Result &r) {
            if (r.refused)
                QApplication::beep();
            else if (committed(r) && r.written > 0)
                m_links.archiveChanged();
            keepTags(*this, r);
            reloadDocuments(*this);
        });
}

bool TagsPart::SubDBTagRename(const QString &newName, const QString &oldName)
{
    if (TagText::cleanTag(newName).isEmpty()) {
        QApplication::beep();
        return false;
    }
    if (!m_state.db.isOpen())
        return true;
    change(
        *this, [newName, oldName](Database &to) { return TagStore::renameTag(to, newName, oldName); },
        [this, oldName](const TagStore::Result &r) { afterArchiveChange(*this, r, oldName); });
    return true;
}

void TagsPart::SubDeleteTAG(const QString &tag)
{
    if (KtMsgDialog::Delete(Languages::Cons_ConfirmDelTAG(), Languages::Cons_ConfirmDelTAGMsg())
        != QLatin1String("yes"))
        return;
    if (!m_state.db.isOpen())
        return;
    change(
        *this, [tag](Database &to) { return TagStore::deleteTag(to, tag); },
        [this, tag](const TagStore::Result &r) { afterArchiveChange(*this, r, tag); });
}

void TagsPart::SubRefreshTAG(bool selectTagsFolder)
{
    if (m_links.showTagRows)
        m_links.showTagRows(Var_Tags, selectTagsFolder);
}

void TagsPart::FichierTags_Action()
{
    WinTags::Show(this);
}

void TagsPart::TimerOpenWinAddFolder_Action()
{
    // The entry form's book pop-up armed the timer: the window opens once.
    WinAddFolder::AddFolder(this);
    if (TimerOpenWinAddFolder)
        TimerOpenWinAddFolder->setRunMode(ModeTimer::Off);
}

void TagsPart::openAddBookWindowSoon()
{
    if (TimerOpenWinAddFolder)
        TimerOpenWinAddFolder->setRunMode(ModeTimer::Single);
}

ModeTimer *TagsPart::makeTimerOpenWinAddFolder()
{
    TimerOpenWinAddFolder = new ModeTimer(20, ModeTimer::Off, m_links.window);
    connect(TimerOpenWinAddFolder, &ModeTimer::Action, this, &TagsPart::TimerOpenWinAddFolder_Action);
    return TimerOpenWinAddFolder;
}
