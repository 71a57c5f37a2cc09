// Stand-ins for what the source list calls of parts of the window that are
// not built yet: the commands on the selected documents, the tags, the
// add-book window, the entry form's book pop-up and fields. Each folder
// that builds one of them deletes its stand-in here. Until then each call
// is noted (sourcelist/SourceListStandIns.h) and changes nothing.

#include "mainwindow/Main.h"

#include "sourcelist/SourceListStandIns.h"

namespace SourceListStandIns {

QStringList &calls()
{
    static QStringList noted;
    return noted;
}

} // namespace SourceListStandIns

namespace {

void note(const QString &call)
{
    SourceListStandIns::calls() << call;
}

} // namespace

void Main::SubUpdateTypeAll(const QString &code)
{
    note(QStringLiteral("SubUpdateTypeAll|") + code);
}

void Main::SubUpdateCategory(const QString &category)
{
    note(QStringLiteral("SubUpdateCategory|") + category);
}

void Main::SubDeleteSelection()
{
    note(QStringLiteral("SubDeleteSelection"));
}

void Main::SubConfirmEmptyTrash()
{
    note(QStringLiteral("SubConfirmEmptyTrash"));
}

void Main::SubAddTag(const QString &tag)
{
    note(QStringLiteral("SubAddTag|") + tag);
}

bool Main::SubDBTagRename(const QString &newName, const QString &oldName)
{
    note(QStringLiteral("SubDBTagRename|") + newName + QLatin1Char('|') + oldName);
    return true;
}

void Main::SubDeleteTAG(const QString &tag)
{
    note(QStringLiteral("SubDeleteTAG|") + tag);
}

void Main::SubDBReadTags()
{
    note(QStringLiteral("SubDBReadTags"));
}

void Main::SubPopupType()
{
    note(QStringLiteral("SubPopupType"));
}

void Main::OpenAddFolder()
{
    note(QStringLiteral("OpenAddFolder"));
}

void SourceListStandIns::addEntryTag(Main &, const QString &tag)
{
    note(QStringLiteral("addEntryTag|") + tag);
}
