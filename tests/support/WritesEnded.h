#pragma once
// Waits for the window's writes on the archive: a write that runs aside
// answers on the window's thread once it has ended.

#include "mainwindow/ListPagePart.h"

#include <QTest>

#include <functional>
#include <memory>
#include <optional>

// Runs probe once no write runs aside or waits for its turn (right after
// the last one's answer) and gives what it found; nothing when that did not
// come within ms.
template <typename T>
std::optional<T> afterWrites(ListPagePart *list, const std::function<T()> &probe, int ms = 60000)
{
    const auto found = std::make_shared<std::optional<T>>();
    list->afterWrites([found, probe] { *found = probe(); });
    if (!QTest::qWaitFor([&] { return found->has_value(); }, ms))
        return std::nullopt;
    return *found;
}

// True once no write runs aside or waits for its turn, within ms.
inline bool writesEnded(ListPagePart *list, int ms = 60000)
{
    return afterWrites<bool>(list, [] { return true; }, ms).has_value();
}
