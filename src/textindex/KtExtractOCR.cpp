#include "textindex/KtExtractOCR.h"

#include <QPdfDocument>
#include <QPdfSelection>

KtExtractOCR::KtExtractOCR(QObject *parent) : QObject(parent) {}

QString KtExtractOCR::FileData(const QString &path)
{
    queue.removeAll(path);
    if (!path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        return QString();
    return pdfText(path);
}

QString KtExtractOCR::pdfText(const QString &path)
{
    QPdfDocument doc;
    if (doc.load(path) != QPdfDocument::Error::None)
        return QString();
    QStringList pages;
    for (int i = 0; i < doc.pageCount(); ++i)
        pages << doc.getAllText(i).text();
    return pages.join(QLatin1Char('\n'));
}
