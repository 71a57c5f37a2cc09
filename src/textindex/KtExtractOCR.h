#pragma once
// The text extractor: the text layer of PDF files, read in process with
// QtPdf. FileData extracts one file at once on the calling thread.

#include <QObject>
#include <QStringList>

class KtExtractOCR : public QObject
{
    Q_OBJECT
public:
    explicit KtExtractOCR(QObject *parent = nullptr);

    // The text of the file, every page in order, at once; a path that does
    // not end in ".pdf" gives the empty text. A path waiting in the queue
    // is taken out of it first.
    QString FileData(const QString &path);

    // Paths waiting for extraction in the background.
    QStringList queue;

    // The text of every page of a PDF file, pages joined by a line feed;
    // empty when the file cannot be read as a PDF.
    static QString pdfText(const QString &path);

signals:
    // On the main thread: the text of one queued file has been extracted,
    // and the extractor starts (true) or ends (false) its work.
    void Finish(const QString &path, const QString &text);
    void StatusChanged(bool busy);
};
