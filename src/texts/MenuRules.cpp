/*
 * Turns plain values (titles, tags, shortcut texts, a list selection, a window's state) into the
 * captions, key texts, submenu entries and enabled states that menus use, without touching a
 * widget. The functions share no state and can run in any order; only categoriesInUse reaches
 * outside, reading the archive it is handed. Its list has the form categoryItems takes. The two
 * enabling functions answer with maps by entry name, and an entry missing from a map is one they
 * leave undecided.
 */
#include "texts/MenuRules.h"

#include "platform/Database.h"

namespace MenuRules {

QString escapedCaption(const QString &plainText)
{
    QString result = plainText;
    result.replace(QLatin1Char('&'), QLatin1String("&&"));
    return result;
}

namespace {

// The letter a user reads at the start of a title, in lower case and
// without its accent ("É" reads as "e"); a null character for none.
QChar plainInitial(const QString &title)
{
    for (const QChar c : title) {
        if (!c.isLetterOrNumber())
            continue;
        // Form D splits "É" into "E" and a combining accent, so the first character is the bare
        // letter.
        const QString plain = QString(c).normalized(QString::NormalizationForm_D);
        return plain.isEmpty() ? QChar() : plain.at(0).toLower();
    }
    return {};
}

// Expects a lower-case character: capitals fail the test, so callers lower them first.
bool typeable(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
}

} // namespace

// Works through the titles in order, each keeping its letter from the later ones. "File", "Format"
// give "&File" and "F&ormat": f is taken, and o begins no other title.
QStringList mnemonicCaptions(const QStringList &plainTitles)
{
    QList<QChar> initials;
    for (const QString &title : plainTitles)
        initials << plainInitial(title);
    QList<QChar> taken;
    QStringList result;
    for (qsizetype t = 0; t < plainTitles.size(); ++t) {
        const QString &title = plainTitles.at(t);
        // Index of the first typeable letter not yet taken, or -1. With othersInitialsToo it also
        // passes over letters that begin another title, leaving those for their owners.
        const auto freeAt = [&](bool othersInitialsToo) -> qsizetype {
            for (qsizetype i = 0; i < title.size(); ++i) {
                const QChar c = title.at(i).toLower();
                if (!typeable(c) || taken.contains(c))
                    continue;
                if (othersInitialsToo) {
                    bool initialOfAnother = false;
                    for (qsizetype o = 0; o < initials.size(); ++o)
                        if (o != t && initials.at(o) == c)
                            initialOfAnother = true;
                    if (initialOfAnother)
                        continue;
                }
                return i;
            }
            return -1;
        };
        qsizetype at = -1;
        const qsizetype first = freeAt(false);
        // True only when the free letter is the title's own initial. "Édition" fails here, as "é"
        // is not typeable and its first free letter is d, and ends as "É&dition".
        if (first >= 0 && title.at(first).toLower() == initials.at(t))
            at = first;
        if (at < 0)
            at = freeAt(true);
        // Last resort: a letter that begins another title. With "File", "FE", "Edit", the second
        // becomes "F&E" and the third has to move on to "E&dit".
        if (at < 0)
            at = first;
        // The title is still added, so results keep the same positions as the input.
        if (at < 0) {
            result << escapedCaption(title);
            continue;
        }
        taken << title.at(at).toLower();
        // The two parts are escaped separately so that the marker between them is not doubled:
        // "R&D" gives "&R&&D".
        result << escapedCaption(title.left(at)) + QLatin1Char('&') + escapedCaption(title.mid(at));
    }
    return result;
}

Command command(const QString &tag)
{
    // A tag ending in its only bar, "HSV|", gives the same result as "HSV": the word and an empty
    // argument.
    const qsizetype bar = tag.indexOf(QLatin1Char('|'));
    if (bar < 0)
        return {tag, QString()};
    return {tag.left(bar), tag.mid(bar + 1)};
}

// Splits at "+", takes the last part as the key and translates the rest: "cmd+shift+s" gives
// "Ctrl+Shift+S", and "1" gives "Ctrl+1". An unknown modifier name is dropped; if no known one
// remains, Ctrl is added.
QString portableShortcut(const QString &menuShortcut)
{
    const QString text = menuShortcut.trimmed();
    if (text.isEmpty())
        return {};
    const QStringList parts = text.split(QLatin1Char('+'));
    // A lone "+" as the key: "Cmd++" splits into ["Cmd", "", ""].
    const QString key = parts.last().isEmpty() ? QStringLiteral("+") : parts.last();
    QStringList modifiers;
    for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
        const QString m = parts.at(i).trimmed();
        // Skips the empty part that a "+" key leaves behind, so "Cmd++" gives "Ctrl++".
        if (m.isEmpty())
            continue;
        if (m.compare(QLatin1String("Cmd"), Qt::CaseInsensitive) == 0
            || m.compare(QLatin1String("Command"), Qt::CaseInsensitive) == 0)
            modifiers << QStringLiteral("Ctrl");
        else if (m.compare(QLatin1String("Control"), Qt::CaseInsensitive) == 0
                 || m.compare(QLatin1String("Ctrl"), Qt::CaseInsensitive) == 0)
            modifiers << QStringLiteral("Meta");
        else if (m.compare(QLatin1String("Option"), Qt::CaseInsensitive) == 0
                 || m.compare(QLatin1String("Alt"), Qt::CaseInsensitive) == 0)
            modifiers << QStringLiteral("Alt");
        else if (m.compare(QLatin1String("Shift"), Qt::CaseInsensitive) == 0)
            modifiers << QStringLiteral("Shift");
    }
    // A bare key takes the usual command modifier.
    if (modifiers.isEmpty())
        modifiers << QStringLiteral("Ctrl");
    // Qt's own order, so equal shortcuts give equal texts.
    QStringList ordered;
    // Looking up each name once also removes repeats: "Cmd+Command+K" gives "Ctrl+K".
    for (const char *m : {"Meta", "Ctrl", "Alt", "Shift"})
        if (modifiers.contains(QLatin1String(m)))
            ordered << QLatin1String(m);
    ordered << key.toUpper();
    return ordered.join(QLatin1Char('+'));
}

QList<GeneratedItem> bookItems(const QList<std::pair<QString, QString>> &books, const ListSelection &list)
{
    QList<GeneratedItem> items;
    items.reserve(books.size());
    for (const auto &[code, name] : books) {
        GeneratedItem item;
        item.text = name;
        item.tag = code;
        // With several rows selected nothing is checked, even if they all belong to one book.
        item.checked = list.single() && list.currentBook == code;
        items.append(item);
    }
    return items;
}

QList<GeneratedItem> categoryItems(const QStringList &categories, const ListSelection &list,
                                   const QString &removeCaption)
{
    QList<GeneratedItem> items;
    // Returning here also leaves out the separator and the removing entry.
    if (categories.isEmpty() || categories.first().isEmpty())
        return items;
    for (const QString &category : categories) {
        GeneratedItem item;
        item.text = category;
        item.tag = QStringLiteral("CAT");
        item.checked = list.single() && list.currentCategory == category;
        items.append(item);
    }
    GeneratedItem separator;
    separator.text = QStringLiteral("-");
    separator.separator = true;
    items.append(separator);
    GeneratedItem remove;
    remove.text = removeCaption;
    remove.tag = QStringLiteral("DELCAT");
    items.append(remove);
    return items;
}

QStringList categoriesInUse(Database &db)
{
    QStringList categories;
    if (!db.isOpen())
        return categories;
    // The condition drops NULL as well as empty categories, since a comparison with NULL is not
    // true; grouping gives each category once.
    Statement st = db.prepare(
        QStringLiteral("SELECT Category FROM Item where Category<>'' group by Category"));
    if (!st.isValid())
        return categories;
    while (st.next())
        categories << st.text(0);
    // An error part way discards the rows already read, so the caller gets the whole list or none.
    if (st.hasError())
        return {};
    return categories;
}

// Relies on QHash::insert replacing an earlier value: the list's rules at the end overwrite the
// general ones, so they must stay last.
QHash<QString, bool> mainWindowEnabling(const MainWindowState &s)
{
    QHash<QString, bool> e;
    const bool anySelected = s.selCount >= 1;
    const bool onList = s.mainPage == 0;
    e.insert(QStringLiteral("HelpResetMSG"), s.dontDisplayMsg);
    e.insert(QStringLiteral("FichierTags"), anySelected);
    e.insert(QStringLiteral("EditPrefs"), true);
    for (const char *name : {"FichierExport", "FichierCategory", "FichierTypeDoc", "FichierPrint"})
        e.insert(QLatin1String(name), anySelected && onList);
    e.insert(QStringLiteral("FichierPrintList"), true);
    // Without an archive there is no trash to empty.
    e.insert(QStringLiteral("FichierEmptyTrash"), s.archiveOpen);
    // Grouping needs 2 to 23 selected documents.
    e.insert(QStringLiteral("FichierGroup"), s.selCount > 1 && s.selCount < 24 && onList);
    e.insert(QStringLiteral("FichierAdd"), s.addEnabled);
    e.insert(QStringLiteral("FichierEdit"), s.editEnabled);
    e.insert(QStringLiteral("FichierRemove"), s.deleteEnabled);
    // With three rows selected, FichierEdit becomes false and FichierRemove true, whatever the
    // toolbar states say. FichierTypeDoc and FichierPrint no longer depend on the page here, and
    // FichierDisplay is decided only in this branch.
    if (s.listHasFocus) {
        const bool one = s.listIndex != -1 && s.selCount == 1;
        e.insert(QStringLiteral("FichierDisplay"), one);
        e.insert(QStringLiteral("FichierEdit"), one);
        for (const char *name : {"FichierTypeDoc", "FichierPrint", "FichierRemove"})
            e.insert(QLatin1String(name), one || anySelected);
    }
    return e;
}

QHash<QString, bool> preferencesEnabling()
{
    // Holds only entries to switch off; the others keep the state they have.
    return {{QStringLiteral("EditPrefs"), false},
            {QStringLiteral("FichierCategory"), false},
            {QStringLiteral("FichierTypeDoc"), false}};
}

} // namespace MenuRules
