#pragma once
// One row of a pop-up menu: its text, its tag, or a separator. Plain data
// (no widgets), so that the code filling a pop-up needs no window.

#include <QString>

struct PopupRow
{
    QString text;
    QString tag;
    bool separator = false;

    bool operator==(const PopupRow &) const = default;
};
