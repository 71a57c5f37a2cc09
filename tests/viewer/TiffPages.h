#pragma once
// A real multi-page TIFF made at test time: each picture one uncompressed
// RGB page (one image file directory each), little-endian, as scanners
// write them. Qt writes single-page TIFF files only.

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QtEndian>

namespace TiffPages {

inline QByteArray make(const QList<QImage> &pages)
{
    QByteArray out("II\x2A\x00", 4);
    const auto u16 = [](QByteArray &b, quint16 v) {
        const quint16 le = qToLittleEndian(v);
        b.append(reinterpret_cast<const char *>(&le), 2);
    };
    const auto u32 = [](QByteArray &b, quint32 v) {
        const quint32 le = qToLittleEndian(v);
        b.append(reinterpret_cast<const char *>(&le), 4);
    };
    const auto patch32 = [](QByteArray &b, qsizetype at, quint32 v) {
        const quint32 le = qToLittleEndian(v);
        b.replace(at, 4, reinterpret_cast<const char *>(&le), 4);
    };
    qsizetype nextLink = out.size();   // where the offset of the next directory goes
    u32(out, 0);
    for (const QImage &source : pages) {
        const QImage image = source.convertToFormat(QImage::Format_RGB888);
        const quint32 width = quint32(image.width());
        const quint32 height = quint32(image.height());
        const quint32 data = quint32(out.size());
        for (int y = 0; y < image.height(); ++y)
            out.append(reinterpret_cast<const char *>(image.constScanLine(y)), qsizetype(width) * 3);
        if (out.size() % 2)
            out.append('\0');
        const quint32 bits = quint32(out.size());
        u16(out, 8);
        u16(out, 8);
        u16(out, 8);
        u16(out, 0);
        const quint32 directory = quint32(out.size());
        patch32(out, nextLink, directory);
        struct Entry { quint16 tag, type; quint32 count, value; };
        const Entry entries[] = {
            {256, 4, 1, width},  {257, 4, 1, height}, {258, 3, 3, bits},   {259, 3, 1, 1},
            {262, 3, 1, 2},      {273, 4, 1, data},   {277, 3, 1, 3},      {278, 4, 1, height},
            {279, 4, 1, width * height * 3},          {284, 3, 1, 1},
        };
        u16(out, quint16(std::size(entries)));
        for (const Entry &e : entries) {
            u16(out, e.tag);
            u16(out, e.type);
            u32(out, e.count);
            u32(out, e.value);
        }
        nextLink = out.size();
        u32(out, 0);
    }
    return out;
}

// What an old Macintosh PICT file starts with: 512 empty bytes, then the
// picture's size, frame and version opcode. Nothing here reads it.
inline QByteArray pict()
{
    QByteArray out(512, '\0');
    out.append(QByteArray::fromHex("0000" "00000000" "00400030" "0011" "02ff" "0c00" "ffff"));
    out.append(QByteArray(64, '\0'));
    out.append(QByteArray::fromHex("00ff"));
    return out;
}

} // namespace TiffPages
