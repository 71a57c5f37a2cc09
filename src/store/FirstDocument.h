#pragma once
// The user guide filed as the first document of a new archive: where the
// guide of the interface language is found, and the rows written for it
// (document, page and index, in one transaction).

#include <QByteArray>
#include <QString>
#include <QStringList>

class Database;

namespace FirstDocument {

// The guide of that language (named by KtModule::UserGuideFile) in the
// first of the folders that has it; empty when none does.
QString findGuide(const QStringList &folders, const QString &languageCode);

struct Document
{
    QString company;     // "Tervox Vellumry V" + short version
    QString category;    // the help category text
    QString reference;   // the user-guide text
    QString fileName;    // the guide's file name
    QByteArray preview;  // JPEG thumbnail
    QByteArray image;    // the whole file
    QString text;        // its extracted text, as delivered
};

// Writes the document into book "DO", dated today, with its page and its
// index row, all in one transaction. Returns the new document's ID, or 0
// with the database's message in *error.
qint64 add(Database &db, const Document &doc, QString *error);

} // namespace FirstDocument
