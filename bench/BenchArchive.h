#pragma once
// What the whole-window benchmarks share: the fixture archive in the
// database folder with its search text built, and the settings of a user
// who opened it last, so that the program starts on it as on a later day.

#include "ArchiveFixture.h"
#include "platform/AppFolders.h"
#include "platform/Database.h"
#include "store/SearchText.h"
#include "store/StoreSchema.h"
#include "store/StoreUi.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace BenchArchive {

// A word of a single document's extracted text, and one of none.
inline const QString OneTextWord = QStringLiteral("oryctolagus");
inline const QString NoTextWord = QStringLiteral("zygomorphie");

// Builds the archive and prints its size and build time; false on failure.
// The list's indexes are made too, as an archive used before holds them
// (else the first process started on it would build them behind its window
// while it is timed, and the shell's floors would meet the build's lock),
// unless listIndexes is false.
inline bool build(const QString &file, int documents, bool listIndexes = true)
{
    QElapsedTimer t;
    t.start();
    {
        ArchiveFixture::Options o;
        o.documents = documents;
        o.textChars = 1000;
        QString error;
        if (!ArchiveFixture::build(file, o, &error)) {
            std::fprintf(stderr, "build failed: %s\n", qPrintable(error));
            return false;
        }
        Database db;
        StoreUi quiet;
        // One document's text holds a word no other text holds (OneTextWord).
        if (!db.open(file)
            || !db.execute(QStringLiteral("UPDATE DocIndex SET OCR = OCR || ? WHERE ItemID = (SELECT MAX(ItemID) "
                                          "FROM DocIndex)"),
                           {QStringLiteral(" ") + OneTextWord})
            || !SearchText::rebuild(db, &quiet) || (listIndexes && !StoreSchema::ensureListIndexes(db)))
            return false;
    }
    std::printf("%d documents: archive %.0f MB built in %lld ms\n", documents, QFileInfo(file).size() / 1048576.0,
                static_cast<long long>(t.elapsed()));
    return true;
}

// A later start on the archive of that file name: the maintenance pass has
// run before.
// Written into the application folder appFolder (by default this
// process's own). searchAll: the search field looks into the extracted
// texts too, as the user's last choice in its menu.
inline bool writeSettings(const QString &fileName, const QString &appFolder = AppFolders::appPath(),
                          bool searchAll = false)
{
    QFile settings(QDir(appFolder).filePath(QStringLiteral("Configurations.plist")));
    if (!settings.open(QIODevice::WriteOnly))
        return false;
    const QByteArray text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
                            "<key>LastOpenDB</key>\n<string>" + fileName.toHtmlEscaped().toUtf8() +
                            "</string>\n<key>LastIndexUpdate</key>\n<string>2024-01-01</string>\n" +
                            (searchAll ? "<key>SearchAll</key>\n<true/>\n" : "") + "</dict>\n</plist>\n";
    return settings.write(text) == text.size() && settings.flush();
}

} // namespace BenchArchive
