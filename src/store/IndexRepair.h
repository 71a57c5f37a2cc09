#pragma once
// Repairs of the DocIndex table made while an older archive is upgraded:
// keyword lists computed from the stored text, and texts stored in the
// older extractor form brought into the current form.

#include <QString>

class Database;
class StoreUi;

namespace IndexRepair {

// Number of characters of a text that feed its keyword list.
inline constexpr int kKeyWordChars = 16384;

// The keyword list of an extracted text (its first 16384 characters).
QString keyWordsOf(const QString &ocr);
// A text of the older form made current: extractor prefix and trailer
// dropped, percent and "\Uxxxx" escapes decoded, then strictly normalised.
QString cleanOldText(const QString &text);

// Row passes over DocIndex inside the caller's transaction (one prepared
// UPDATE, rows streamed). False with the database's message on the first
// failed statement.
bool rewriteKeyWords(Database &db, StoreUi *ui, QString *error);
bool rewriteOldTexts(Database &db, StoreUi *ui, QString *error);

// Each pass in a transaction of its own; failures shown through ui as
// "Update KeyWords error:" / "Update OCRdata error:" and rolled back.
bool updateKeyWords(Database &db, StoreUi *ui);
bool updateOldTexts(Database &db, StoreUi *ui);

} // namespace IndexRepair
