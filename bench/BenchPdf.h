#pragma once
// The PDF the benchmarks put where a user opens or edits a document: a
// scanned invoice of many pages, each a picture and 40 lines of text
// (36 pages are 2.86 MB).

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QRect>
#include <QString>

namespace BenchPdf {

// Fills a picture with noise from seed (each pixel or'ed with mask), as a
// scan's picture does not compress.
inline void fillNoise(QImage &picture, quint32 &seed, quint32 mask = 0)
{
    for (int y = 0; y < picture.height(); ++y) {
        auto *line = reinterpret_cast<quint32 *>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x)
            line[x] = (seed = seed * 1664525u + 1013904223u) | mask;
    }
}

inline QByteArray manyPages(int pages)
{
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&out);
        QPainter p(&writer);
        QImage picture(300, 300, QImage::Format_RGB32);
        quint32 seed = 11;
        for (int page = 0; page < pages; ++page) {
            if (page > 0)
                writer.newPage();
            fillNoise(picture, seed, 0xff808080u);
            p.drawImage(QRect(600, 600, 3000, 3000), picture);
            for (int row = 0; row < 40; ++row)
                p.drawText(QPointF(600, 4000 + row * 220),
                           QStringLiteral("Facture %1, ligne %2: prestation et montant 1'234.50 CHF").arg(page + 1).arg(row + 1));
        }
    }
    return out.data();
}

} // namespace BenchPdf
