#pragma once
// The colours of the books, without a window: the colour a colour number
// stands for, the numbers the colour menu offers and that menu's entries,
// for the source list's book menu and the add-book window alike.

#include <QList>
#include <QString>
#include <functional>

namespace BookColors {

// The colour of a colour number in hue, saturation and value, each from 0
// to 1: below 127 hue n/100 at full saturation and value 0.85, from 127 a
// grey of value (n - 127)/100. Numbers the menu never gives are brought
// into range (the hue wraps around the circle, the grey stops at white and
// black).
struct Hsv
{
    double hue = 0;
    double saturation = 0;
    double value = 0;
};
Hsv of(int number);

// The colour numbers the menu offers: 25 hues 0, 4 … 96, then five greys
// 127, 147 … 207.
QList<int> hueNumbers();
QList<int> greyNumbers();

// One entry of the colour menu.
struct Item
{
    QString text;          // "Couleur  3", "Niveaux de gris  1"; "-" for the separator
    QString tag;           // "HSV|8"; empty for the separator
    int number = -1;       // the colour number; -1 for the separator
    bool checked = false;  // the current colour
    bool separator = false;
};
// The 25 hue entries numbered 1 to 25, a separator and the 5 grey entries
// numbered 1 to 5 again; an entry is checked when isCurrent says its number
// gives the current colour (unset: none is).
QList<Item> menu(const QString &colorWord, const QString &greyWord,
                 const std::function<bool(int number)> &isCurrent);
// The colour number of a menu tag (the field after "HSV|": "HSV|147" gives
// 147); -1 when the tag is not of that form.
int numberOfTag(const QString &tag);

} // namespace BookColors
