#pragma once
// Per-archive captions of five document fields and the hidden document-list
// columns, kept as rows of the Config table.

#include <QString>
#include <array>

class Database;

namespace FieldCaptions {

struct Captions
{
    QString company;
    QString reference;
    QString category;
    QString date;
    QString date2;

    QString &operator[](int i);
    const QString &operator[](int i) const;
    bool operator==(const Captions &) const = default;
};

// Config row names, in the order company, reference, category, date, date 2.
const std::array<QString, 5> &rowNames();

// Defaults first, then each non-empty stored caption as stored.
Captions read(Database &db, const Captions &defaults);
// Rewrites all five rows: each is deleted and inserted again only when its
// trimmed text is not empty and differs from its default, letter case
// aside. One transaction; false with the database's message on the first
// failure.
bool save(Database &db, const Captions &values, const Captions &defaults, QString *error);

// List columns whose flags are kept, in the order of the stored words.
inline constexpr std::array<int, 4> kHideColumns = {3, 5, 7, 8};
using HiddenFlags = std::array<bool, 4>;

// Boolean ↔ text as the settings file writes them.
QString flagText(bool value);
bool flagValue(const QString &text);

HiddenFlags readHidden(Database &db);
bool saveHidden(Database &db, const HiddenFlags &flags, QString *error);

} // namespace FieldCaptions
