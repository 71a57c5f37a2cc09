/*
 * Recomputes DocIndex columns row by row from the stored OCR text. updateKeyWords and
 * updateOldTexts have a transaction opened around rewriteKeyWords or rewriteOldTexts, which both
 * go through rewriteColumn with the function that computes the new value. Keyword lists come from
 * the text as it stands at that moment, so old texts must be cleaned before the lists are rebuilt
 * if the two are to match.
 */
#include "store/IndexRepair.h"

#include "store/StorePass.h"

#include "platform/Database.h"
#include "store/StoreText.h"
#include "store/StoreUi.h"

#include <functional>

namespace IndexRepair {

QString keyWordsOf(const QString &ocr)
{
    return StoreText::keyWords(ocr.left(kKeyWordChars));
}

namespace {

int hexValue(QChar c)
{
    const ushort u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

// Reads "\Uxxxx" at position i; -1 when it is not such an escape.
int escapeAt(const QString &s, qsizetype i)
{
    // The length test comes first, so at() never reads past the end, also when decodeEscapes
    // probes for a second escape right after the first.
    if (i + 6 > s.size() || s.at(i) != QLatin1Char('\\') || s.at(i + 1) != QLatin1Char('U'))
        return -1;
    int value = 0;
    for (int k = 2; k < 6; ++k) {
        const int h = hexValue(s.at(i + k));
        if (h < 0)
            return -1;
        value = value * 16 + h;
    }
    return value;
}

// One linear pass over the text. Surrogate escapes are kept only as a
// complete pair, so the result is always valid UTF-16; any other
// backslash sequence stays as it is.
QString decodeEscapes(const QString &s)
{
    qsizetype at = s.indexOf(QLatin1String("\\U"));
    if (at < 0)
        return s;
    QString out;
    out.reserve(s.size());
    qsizetype done = 0;   // everything before this position is in out
    while (at >= 0) {
        const int v = escapeAt(s, at);
        qsizetype next = at + 2;
        if (v >= 0) {
            const QChar c{char16_t(v)};
            // A high half needs its low half right behind it: "\UD83D\UDE00", twelve characters,
            // becomes two code units. When it stands alone, done stays put and the escape is later
            // copied as it was.
            if (c.isHighSurrogate()) {
                const int low = escapeAt(s, at + 6);
                if (low >= 0 && QChar(char16_t(low)).isLowSurrogate()) {
                    out.append(QStringView(s).mid(done, at - done));
                    out += c;
                    out += QChar(char16_t(low));
                    done = next = at + 12;
                }
            } else if (!c.isLowSurrogate()) {
                // For "a\U0041b", at is 1: "a" and "A" are appended and done moves to 7, the "b".
                out.append(QStringView(s).mid(done, at - done));
                out += c;
                done = next = at + 6;
            }
        }
        at = s.indexOf(QLatin1String("\\U"), next);
    }
    out.append(QStringView(s).mid(done));
    return out;
}

} // namespace

QString cleanOldText(const QString &input)
{
    QString s = input;
    if (s.startsWith(QLatin1String(" = \"")))
        s.remove(0, 4);
    if (s.startsWith(QLatin1String(" \"")))
        s.remove(0, 2);
    const qsizetype cut = s.indexOf(QLatin1String("kmditemversion"), 0, Qt::CaseInsensitive);
    if (cut >= 0)
        s.truncate(cut);
    // Decoding works on UTF-8 bytes, so "%C3%A9" becomes one "é". It runs before the escapes are
    // decoded, so a "%" that comes out of "\U0025" stays a plain character.
    if (s.contains(QLatin1Char('%')))
        s = QString::fromUtf8(QByteArray::fromPercentEncoding(s.toUtf8()));
    s = decodeEscapes(s);
    return StoreText::clear(s, true);
}

namespace {

bool rewriteColumn(Database &db, QString *error, const QString &column,
                   const std::function<QString(const QString &)> &compute)
{
    const bool sameColumn = column == QLatin1String("OCR");
    return StorePass::rewriteEach(db, error,
                                  sameColumn ? QStringLiteral("SELECT rowid, OCR FROM DocIndex")
                                             : QStringLiteral("SELECT rowid, OCR, %1 FROM DocIndex").arg(column),
                                  QStringLiteral("UPDATE DocIndex SET %1=? WHERE rowid=?").arg(column),
                                  [&](const Statement &row, Statement &update) {
        const QString old = row.text(1);
        const QString value = compute(old);
        // A NULL column counts as changed even when the computed value is empty, so a value is
        // bound for it. For OCR the query returns only two columns, so the comparison uses column
        // 1 instead of 2.
        const bool unchanged = sameColumn ? (!row.isNull(1) && old == value) : (!row.isNull(2) && row.text(2) == value);
        if (unchanged)
            return false;
        update.bind(1, value);
        update.bind(2, row.int64(0));
        return true;
    });
}

bool runPass(Database &db, StoreUi *ui, const QString &message,
             const std::function<bool(Database &, StoreUi *, QString *)> &pass)
{
    // A closed database or an empty table counts as success with nothing to do, and no transaction
    // is started.
    if (!db.isOpen())
        return true;
    if (!db.scalar(QStringLiteral("SELECT rowid FROM DocIndex LIMIT 1")).isValid())
        return true;
    return StorePass::runInTransaction(db, ui, message, pass);
}

} // namespace

bool rewriteKeyWords(Database &db, StoreUi *, QString *error)
{
    return rewriteColumn(db, error, QStringLiteral("KeyWords"), keyWordsOf);
}

bool rewriteOldTexts(Database &db, StoreUi *, QString *error)
{
    return rewriteColumn(db, error, QStringLiteral("OCR"), cleanOldText);
}

bool updateKeyWords(Database &db, StoreUi *ui)
{
    return runPass(db, ui, QStringLiteral("Update KeyWords error:"), rewriteKeyWords);
}

bool updateOldTexts(Database &db, StoreUi *ui)
{
    return runPass(db, ui, QStringLiteral("Update OCRdata error:"), rewriteOldTexts);
}

} // namespace IndexRepair
