// Text helpers of KtModule that need no window: the search normal form of a
// text, its keywords and the keyword score used for company suggestions.
//
// These functions keep no state and are safe to call from any thread (the
// index rebuild calls them on its worker thread).

#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace KtModule {

// Search normal form. The plain form (strict == false) is used for the
// search column and the typed search words; the strict form also turns
// "-", "<", "/", ">", "|" into blanks and drops "kmditemversion" (extracted
// texts, duplicate check, keywords). Stored columns hold this output, so its
// exact behaviour must not change.
QString SubClearString(const QString &text, bool strict);

// The keywords of a text: the longest distinct words (five or more
// characters) of its strict form, at most 65 of them, longest first and,
// among words of one length, in descending text order.
QStringList SubKeyWordDic(const QString &text);

// The keyword list as stored in DocIndex.KeyWords: every keyword followed by
// "|" ("rechnung|betrag|"); the empty text when there is none.
QString SubKeyWordList(const QString &text);

// Both of the above behind one call: the list text when asList is true, the
// keyword dictionary (a QStringList of distinct keys) otherwise.
QVariant SubKeyWords(const QString &text, bool asList);

// Percentage (0 to 100, truncated) of the keywords that occur anywhere in
// text as a substring. No keys or an empty text give 0.
int SubDicComp(const QStringList &keys, const QString &text);

// The MIME name of a stored page file recognised from the first bytes of its
// content ("image/jpeg" when nothing else is recognised).
QString SubFileType(const QByteArray &sample);

} // namespace KtModule
