#pragma once
// The calls the source list made of parts of the window that are not built
// yet (see SourceListStandIns.cpp), one text each: the method's name, then
// its arguments after "|".

#include <QStringList>

class Main;

namespace SourceListStandIns {

QStringList &calls();

// The entry form's tag field takes a tag (the tags' own field will).
void addEntryTag(Main &main, const QString &tag);

} // namespace SourceListStandIns
