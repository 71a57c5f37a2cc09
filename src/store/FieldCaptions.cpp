/*
 * Keeps an archive's own captions and its hidden list columns in the Config table. Captions take
 * one row each and are addressed by index, so the array of row names and the switch in operator[]
 * must keep the same order. The hidden flags share one row of comma-separated words, where the
 * position of a word decides which flag it sets.
 */
#include "store/FieldCaptions.h"

#include "settings/Settings.h"

#include "platform/Database.h"
#include "store/StoreSchema.h"

#include <QStringList>

namespace FieldCaptions {

QString &Captions::operator[](int i)
{
    switch (i) {
    case 0: return company;
    case 1: return reference;
    case 2: return category;
    case 3: return date;
    // Index 4, and any index out of range as well; the loops here keep to 0 to 4.
    default: return date2;
    }
}

const QString &Captions::operator[](int i) const
{
    return const_cast<Captions &>(*this)[i];
}

const std::array<QString, 5> &rowNames()
{
    static const std::array<QString, 5> names = {QStringLiteral("#LabelCompany"), QStringLiteral("#LabelReference"),
                                                 QStringLiteral("#LabelCategory"), QStringLiteral("#LabelDate"),
                                                 QStringLiteral("#LabelDate2")};
    return names;
}

Captions read(Database &db, const Captions &defaults)
{
    Captions result = defaults;
    if (!db.isOpen())
        return result;
    for (int i = 0; i < 5; ++i) {
        const QVariant v = db.scalar(QStringLiteral("SELECT Value FROM Config where Name=?"), {rowNames()[i]});
        if (v.isValid() && !v.toString().isEmpty())
            result[i] = v.toString();
    }
    return result;
}

bool save(Database &db, const Captions &values, const Captions &defaults, QString *error)
{
    return Transaction::run(db, [&](QString *) {
        bool ok = true;
        for (int i = 0; ok && i < 5; ++i) {
            // The delete comes first, whatever the new text is, so a caption set back to its
            // default leaves no row behind and read falls back to the default. With the default
            // "Company", the text " company " is trimmed, found equal and not inserted.
            ok = db.execute(QStringLiteral("DELETE from Config where Name=?"), {rowNames()[i]});
            const QString text = values[i].trimmed();
            if (ok && !text.isEmpty() && text.compare(defaults[i], Qt::CaseInsensitive) != 0)
                ok = db.execute(QStringLiteral("INSERT INTO Config (Name, Value) VALUES (?, ?)"), {rowNames()[i], text});
        }
        return ok;
    }, error);
}

// The same on/off words as the settings file.
QString flagText(bool value)
{
    return settingsCheck(value).toString();
}

bool flagValue(const QString &text)
{
    return settingsCheck(text).toBool();
}

HiddenFlags readHidden(Database &db)
{
    HiddenFlags flags{};
    if (!db.isOpen())
        return flags;
    const QVariant v = db.scalar(QStringLiteral("SELECT Value FROM Config where Name='#HideColumn'"));
    if (!v.isValid() || v.toString().isEmpty())
        return flags;
    const QStringList words = v.toString().split(QLatin1Char(','));
    // A stored list of fewer than four words leaves the remaining flags false, and words past the
    // fourth are ignored.
    for (int i = 0; i < 4 && i < words.size(); ++i)
        flags[i] = flagValue(words.at(i));
    return flags;
}

bool saveHidden(Database &db, const HiddenFlags &flags, QString *error)
{
    QStringList words;
    for (bool f : flags)
        words << flagText(f);
    const QString value = words.join(QLatin1Char(','));
    return Transaction::run(db, [&](QString *) {
        return StoreSchema::writeConfig(db, QStringLiteral("#HideColumn"), value);
    }, error);
}

} // namespace FieldCaptions
