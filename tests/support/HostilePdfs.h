#pragma once
// Files that pose as PDFs and that the PDF library may choke on, made here
// byte by byte: a page tree that contains itself (the library loops on it
// for good), a flate bomb, a cut-off file, a JPEG under a PDF's name and an
// empty file.

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QList>

namespace HostilePdfs {

// A PDF of the given objects (numbered from 1, the first the catalogue),
// with its cross-reference table.
inline QByteArray assemble(const QList<QByteArray> &objects)
{
    QByteArray out = "%PDF-1.4\n";
    QList<qsizetype> offsets;
    for (int i = 0; i < objects.size(); ++i) {
        offsets << out.size();
        out += QByteArray::number(i + 1) + " 0 obj\n" + objects.at(i) + "\nendobj\n";
    }
    const qsizetype xref = out.size();
    out += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (const qsizetype at : offsets)
        out += QByteArray::number(at).rightJustified(10, '0') + " 00000 n \n";
    out += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n"
           + QByteArray::number(xref) + "\n%%EOF\n";
    return out;
}

// The root /Pages whose /Kids holds that same /Pages object first: the
// library's load never ends.
inline QByteArray looping()
{
    return assemble({"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [2 0 R 3 0 R] /Count 2 >>",
                     "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] >>"});
}

// One page whose content stream inflates to `megabytes` of blanks.
inline QByteArray flateBomb(int megabytes)
{
    const QByteArray packed = qCompress(QByteArray(qsizetype(megabytes) << 20, ' '), 9).mid(4); // zlib stream
    return assemble({"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                     "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R >>",
                     "<< /Length " + QByteArray::number(packed.size()) + " /Filter /FlateDecode >>\nstream\n" + packed
                         + "\nendstream"});
}

// The first half of a sound PDF.
inline QByteArray truncated(const QByteArray &sound)
{
    return sound.left(sound.size() / 2);
}

// A JPEG picture, to be put under a PDF's name.
inline QByteArray jpeg()
{
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG");
    return bytes;
}

} // namespace HostilePdfs
