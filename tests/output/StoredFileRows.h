#pragma once
// Stored files of documents for the sharing and printing tests: small
// contents of the two common kinds and a Scan row written with them.

#include "platform/Database.h"

#include <QByteArray>
#include <QString>
#include <gtest/gtest.h>

inline const QByteArray samplePdf = "%PDF-1.4 page";
inline const QByteArray sampleJpeg = "\xFF\xD8\xFF\xE0 jpeg";

// Adds a stored file to the document (after those it has).
inline void addStoredFile(Database &db, qint64 id, const QByteArray &image, const QString &typ,
                          const QString &name = QString())
{
    ASSERT_TRUE(db.execute(QStringLiteral("INSERT INTO Scan (ItemID, Page, Image, Typ, FileName) VALUES (?, 0, ?, ?, ?)"),
                           {id, image, typ, name}))
        << db.errorMessage().toStdString();
}
