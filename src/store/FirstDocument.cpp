/*
 * Locates the guide file and files a document as three linked rows. The Item row goes in first
 * because its new ID is what ties the Scan and DocIndex rows to it; a failed insert ends the
 * transaction with false, so no row stays without the others.
 */
#include "store/FirstDocument.h"

#include "app/KtModuleServices.h"
#include "platform/Database.h"
#include "store/IndexRepair.h"
#include "store/SearchText.h"
#include "store/StoreText.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

namespace FirstDocument {

QString findGuide(const QStringList &folders, const QString &code)
{
    const QString name = KtModule::UserGuideFile(code);
    for (const QString &folder : folders) {
        const QString path = QDir(folder).filePath(name);
        if (QFileInfo(path).isFile())
            return path;
    }
    return QString();
}

qint64 add(Database &db, const Document &doc, QString *error)
{
    // The clock is read once, so SaveDate and ItemDate name the same day even when midnight passes
    // during the call.
    const QDateTime now = QDateTime::currentDateTime();
    const QString today = now.date().toString(QStringLiteral("yyyy-MM-dd"));
    SearchText::Fields f;
    f.category = doc.category;
    f.company = doc.company;
    f.reference = doc.reference;
    f.itemDate = today;
    f.currency = QStringLiteral("CHF");
    const QString ocr = StoreText::clear(doc.text, true);

    qint64 id = 0;
    const bool ok = Transaction::run(db, [&](QString *) {
        if (!db.execute(QStringLiteral("INSERT INTO Item (Typ, SaveDate, Category, Name, Info, ItemDate, Amount, "
                                       "Warranty, WarrantyTime, Currency, ContractTyp, ContractDate, ToDel, "
                                       "Detail, Search) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
                        {QStringLiteral("DO"), now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
                         doc.category, doc.company, doc.reference, today, 0.0, false, 0,
                         QStringLiteral("CHF"), 0, QVariant(), false, QString(), SearchText::build(f)}))
            return false;
        // Must be read before the next insert, which would replace the last row ID with its own.
        id = db.lastInsertRowId();
        return db.execute(QStringLiteral("INSERT INTO Scan (ItemID, Page, Preview, Image, Typ, FileName) "
                                         "VALUES (?,?,?,?,?,?)"),
                          {id, 1, doc.preview, doc.image, QStringLiteral("application/pdf"), doc.fileName})
               && db.execute(QStringLiteral("INSERT INTO DocIndex (ItemID, OCR, KeyWords) VALUES (?,?,?)"),
                             {id, ocr, IndexRepair::keyWordsOf(ocr)});
    }, error, true);
    // The ID is already set when a later insert fails, so the result of the transaction decides,
    // not the ID.
    return ok ? id : 0;
}

} // namespace FirstDocument
