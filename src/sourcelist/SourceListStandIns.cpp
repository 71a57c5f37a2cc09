// Stand-ins for what the source list calls of parts of the window that are
// not built yet: the commands on the selected documents. The folder that
// builds them deletes them here. Until then each call is noted
// (sourcelist/SourceListStandIns.h) and changes nothing.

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
