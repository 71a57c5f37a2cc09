/*
 * Holds the synchronisation window's rules as functions of their arguments, apart from the file
 * check, which asks the file system. decide() picks a state from stamps and counts, afterArrow()
 * turns it on a click, and look() translates it for display.
 */
#include "databases/SyncStates.h"

#include <QFileInfo>

#include <algorithm>
#include <array>

namespace SyncStates {

bool acceptsChosenFile(const QString &path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    return info.exists() && !info.isDir() && info.fileName().contains(QLatin1String(".vellumrydb"), Qt::CaseInsensitive);
}

bool countsAlike(qint64 one, qint64 other)
{
    // With 100 against 89, 890 is below 900 and the counts are not alike; with 90, 900 meets 900
    // and they are. Two zeros are not alike either.
    const qint64 small = std::min(one, other), large = std::max(one, other);
    if (small <= 0)
        return false;
    // small / large * 100 truncated is below 90 exactly when 10 small < 9 large
    // (the quotient of whole counts never falls short of 0.9 by rounding).
    return 10 * small >= 9 * large;
}

State decide(std::optional<qint64> stamp1, std::optional<qint64> stamp2, qint64 a, qint64 b, qint64 c, qint64 d)
{
    State state = LocalToSelected;
    if (stamp1 && stamp2)
        state = *stamp1 > *stamp2 ? LocalToSelected : *stamp2 > *stamp1 ? SelectedToLocal : UpToDate;
    // Checked last so that the counts override the stamps: two archives without pages have b and d
    // at 0 and end in AskDirection even with equal stamps.
    if (!countsAlike(a, c) || !countsAlike(b, d))
        state = AskDirection;
    return state;
}

int afterArrow(int state)
{
    if (state == LocalToSelected)
        return SelectedToLocal;
    if (state == SelectedToLocal || state == AskDirection)
        return LocalToSelected;
    return state;
}

std::optional<Look> look(int state)
{
    //                                info  OK     sync   cancel delete clear  error  picture
    static const std::array<Look, 6> looks = {{
        {0, true, true, false, false, false, false, "PicSyncOK"},
        {1, false, true, true, true, false, false, "PicSyncRight"},
        {2, false, true, true, true, false, false, "PicSyncLeft"},
        {3, true, true, false, false, false, false, "PicSyncOK"},
        {4, true, true, false, false, false, true, "PicSyncError"},
        {5, false, false, true, true, true, false, "PicSyncAsk"},
    }};
    // The state is the index into the table, so a row's place must equal its State value.
    if (state < 0 || state >= int(looks.size()))
        return std::nullopt;
    return looks[size_t(state)];
}

QString errorText(const QString &explanation, const QString &message)
{
    return explanation + QStringLiteral("\n\n<< ") + message + QStringLiteral(" >>");
}

} // namespace SyncStates
