#pragma once
// PDFs the tests write themselves: one page per text, its text drawn as
// words the PDF library can read back.

#include <QBuffer>
#include <QByteArray>
#include <QFont>
#include <QPainter>
#include <QPdfWriter>
#include <QRectF>
#include <QStringList>

namespace TextPdfs {

// A PDF of one page per text, as bytes; pointSize 0 keeps the writer's own.
inline QByteArray pages(const QStringList &texts, int pointSize = 0)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        QPainter p(&writer);
        if (pointSize > 0) {
            QFont f = p.font();
            f.setPointSize(pointSize);
            p.setFont(f);
        }
        for (int i = 0; i < texts.size(); ++i) {
            if (i > 0)
                writer.newPage();
            p.drawText(QRectF(300, 300, 8000, 8000), Qt::TextWordWrap, texts.at(i));
        }
    }
    return bytes;
}

} // namespace TextPdfs
