#pragma once
// The calls the source list made of parts of the window that are not built
// yet (see SourceListStandIns.cpp), one text each: the method's name, then
// its arguments after "|".

#include <QStringList>

namespace SourceListStandIns {

QStringList &calls();

} // namespace SourceListStandIns
