/*
 * Gives the program's texts in German, English or French, falling back to the French wording the
 * caller passes. One shared State holds the three tables and the language in use; lookups take its
 * lock for reading, while changing the language or adding wordings takes it for writing. Each
 * table reads its resource files on first use, even when that use is only a lookup under the read
 * lock. The list of built-in texts stands apart from this state and has no lock.
 */
#include "texts/Languages.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QReadLocker>
#include <QReadWriteLock>
#include <QWriteLocker>

#include <mutex>

namespace {

const QString kFrench = QStringLiteral("FR");
const QString kGerman = QStringLiteral("DE");
const QString kEnglish = QStringLiteral("EN");

QString normalisedCode(const QString &code)
{
    return code.trimmed().toUpper();
}

// Every table of a language in the resource folder: "en.tsv", and tables
// that other parts of the program ship for their own windows, such as
// "prefs.en.tsv". Later files (in name order) win on equal keys.
QHash<QString, QString> loadResourceTables(const QString &folder, const QString &code)
{
    QHash<QString, QString> table;
    const QString lower = code.toLower();
    QStringList names = QDir(folder).entryList({QStringLiteral("*.tsv")}, QDir::Files, QDir::Name);
    // The shared table first, then the tables of windows in name order.
    names.removeAll(lower + QStringLiteral(".tsv"));
    // Put in front even when the folder has no such file; the failed open below then just skips
    // it.
    names.prepend(lower + QStringLiteral(".tsv"));
    for (const QString &name : std::as_const(names)) {
        // The dot before the code matters: for "en", prefs.en.tsv is taken, but a name such as
        // open.tsv, which also ends in en.tsv, is not.
        if (name != lower + QStringLiteral(".tsv") && !name.endsWith(QLatin1Char('.') + lower + QStringLiteral(".tsv")))
            continue;
        QFile file(folder + QLatin1Char('/') + name);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        table.insert(Languages::parseTable(QString::fromUtf8(file.readAll())));
    }
    return table;
}

// One language's wordings, read from the resource folder the first time
// they are asked for: a start reads only the tables of the language in use.
class Table
{
public:
    explicit Table(const QString &code) : m_code(code) {}
    QHash<QString, QString> &wordings()
    {
        // Several threads can hold the read lock at once and reach this together; call_once lets
        // one of them load while the others wait for the filled table.
        std::call_once(m_read, [this]() { m_wordings.insert(loadResourceTables(QStringLiteral(":/texts/lang"), m_code)); });
        // Handed out by reference, so the caller must hold the state's lock for as long as it uses
        // the table.
        return m_wordings;
    }

private:
    const QString m_code;
    std::once_flag m_read;
    QHash<QString, QString> m_wordings;
};

struct State {
    // Guards forcedLanguage and the contents of the tables. It is not recursive, so code that
    // holds it calls inUse() and not currentLanguage().
    QReadWriteLock lock;
    Table german{kGerman};
    Table english{kEnglish};
    // French wordings of the few texts whose built-in wording is not French
    // (the date picker's names, built in English).
    Table french{kFrench};
    // Set once when the state is made; setLanguage() changes only forcedLanguage.
    QString systemLanguage;
    QString forcedLanguage;

    State() : systemLanguage(Languages::languageFor(QLocale::system().uiLanguages())) {}

    // The table of a normalised code, or null for unknown codes.
    QHash<QString, QString> *tableOf(const QString &code)
    {
        // Codes are compared exactly, so "de" finds nothing here until normalisedCode() has made
        // it "DE".
        if (code == kGerman)
            return &german.wordings();
        if (code == kEnglish)
            return &english.wordings();
        if (code == kFrench)
            return &french.wordings();
        return nullptr;
    }

    QString inUse() const { return forcedLanguage.isEmpty() ? systemLanguage : forcedLanguage; }
};

State &state()
{
    static State s;
    return s;
}

} // namespace

QString Languages::lookup(const QString &key, const QString &frenchDefault, const QString &language)
{
    State &s = state();
    QReadLocker locker(&s.lock);
    // An empty language means the one in use; an unknown code has no table and ends at the French
    // default.
    const QString code = language.isEmpty() ? s.inUse() : normalisedCode(language);
    if (const QHash<QString, QString> *table = s.tableOf(code)) {
        const auto it = table->constFind(key);
        if (it != table->constEnd())
            return it.value();
    }
    return frenchDefault;
}

QString Languages::currentLanguage()
{
    State &s = state();
    QReadLocker locker(&s.lock);
    return s.inUse();
}

void Languages::setLanguage(const QString &code)
{
    State &s = state();
    QWriteLocker locker(&s.lock);
    const QString c = normalisedCode(code);
    // An unknown or empty code clears the choice, and the system language applies again.
    s.forcedLanguage = (c == kGerman || c == kEnglish || c == kFrench) ? c : QString();
}

QString Languages::languageFor(const QStringList &uiLanguages)
{
    for (const QString &name : uiLanguages) {
        // Only the part before the first hyphen or underscore counts. The first language with a
        // table wins: it-IT, de-CH, en gives DE, because it-IT is passed over.
        const QString lang = name.section(QLatin1Char('-'), 0, 0).section(QLatin1Char('_'), 0, 0).toLower();
        if (lang == QLatin1String("fr"))
            return kFrench;
        if (lang == QLatin1String("de"))
            return kGerman;
        if (lang == QLatin1String("en"))
            return kEnglish;
    }
    return kFrench;
}

QHash<QString, QString> Languages::table(const QString &code)
{
    State &s = state();
    QReadLocker locker(&s.lock);
    const QHash<QString, QString> *t = s.tableOf(normalisedCode(code));
    // A copy, so the caller can read it without the lock and does not see wordings added later.
    return t ? *t : QHash<QString, QString>();
}

void Languages::addTranslations(const QString &code, const QHash<QString, QString> &wordings)
{
    State &s = state();
    QWriteLocker locker(&s.lock);
    // Fetching the table loads its files first, so the added wordings replace those of the files
    // on equal keys.
    if (QHash<QString, QString> *t = s.tableOf(normalisedCode(code)))
        t->insert(wordings);
}

QHash<QString, QString> Languages::parseTable(const QString &text, QStringList *errors)
{
    QHash<QString, QString> result;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        QString line = lines.at(i);
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1); // a table saved with Windows line ends
        // A comment line needs its # in the very first column; after a leading blank the line is
        // read as an entry.
        if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        // Only the first tab separates; further tabs belong to the wording.
        const qsizetype tab = line.indexOf(QLatin1Char('\t'));
        const QString key = tab < 0 ? QString() : line.left(tab);
        // A line without a tab, one that starts with a tab and a key with blanks around it all end
        // here. The line is reported and skipped, and the rest of the table is still read.
        if (key.isEmpty() || key.trimmed() != key) {
            if (errors)
                errors->append(QStringLiteral("line %1: expected key<TAB>wording").arg(i + 1));
            continue;
        }
        const QString raw = line.mid(tab + 1);
        QString wording;
        wording.reserve(raw.size());
        for (qsizetype j = 0; j < raw.size(); ++j) {
            const QChar c = raw.at(j);
            // A backslash that ends the line has nothing to escape and stays as it is.
            if (c != QLatin1Char('\\') || j + 1 == raw.size()) {
                wording.append(c);
                continue;
            }
            // Steps past the escaped character too, so two backslashes followed by n give one
            // backslash and the letter n, not a line break.
            const QChar n = raw.at(++j);
            if (n == QLatin1Char('r'))
                wording.append(QChar(u'\r'));
            else if (n == QLatin1Char('n'))
                wording.append(QChar(u'\n'));
            else if (n == QLatin1Char('t'))
                wording.append(QChar(u'\t'));
            else if (n == QLatin1Char('\\'))
                wording.append(QLatin1Char('\\'));
            else {
                // An unknown escape keeps both its backslash and its character.
                wording.append(c);
                wording.append(n);
            }
        }
        // A repeated key is only reported; the insert below lets the later line win.
        if (result.contains(key) && errors)
            errors->append(QStringLiteral("line %1: key %2 given twice").arg(i + 1).arg(key));
        result.insert(key, wording);
    }
    return result;
}

namespace {

// The texts entered by BuiltInText, filled while the program starts (before
// any thread but the main one runs) and only read afterwards.
QList<Languages::Text> &builtInRegistry()
{
    // Local to the function so that the list exists as soon as the first BuiltInText is
    // constructed, whichever source file's static objects are set up first.
    static QList<Languages::Text> texts;
    return texts;
}

} // namespace

const QList<Languages::Text> &Languages::builtInTexts()
{
    return builtInRegistry();
}

Languages::BuiltInText::BuiltInText(const QString &key, const QString &french)
{
    builtInRegistry().append({key, french});
}

QString Languages::replaceFirst(const QString &text, const QString &marker, const QString &value)
{
    // An empty marker would be found at position 0 and put the value in front of the text, so it
    // counts as not found.
    const qsizetype at = marker.isEmpty() ? -1 : text.indexOf(marker);
    if (at < 0)
        return text;
    QString result = text;
    result.replace(at, marker.size(), value);
    return result;
}

QString Languages::replaceAll(const QString &text, const QString &marker, const QString &value)
{
    // Replacing an empty marker would insert the value around every character.
    if (marker.isEmpty())
        return text;
    QString result = text;
    result.replace(marker, value);
    return result;
}

QString Languages::forDisplay(const QString &text)
{
    QString result = text;
    // The pairs go first; otherwise the next step would turn each one into two line breaks.
    result.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    result.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return result;
}
