#include "platform/PdfJob.h"

#include <QDataStream>
#include <QIODevice>
#include <QtEndian>

#include <algorithm>

namespace PdfJob {

namespace {

constexpr QDataStream::Version kVersion = QDataStream::Qt_6_4;
// A frame announced longer grows with what arrives.
constexpr qsizetype kReservedAtMost = 64 * 1024 * 1024;

// A frame written in one buffer of about its size (a page's picture is
// megabytes: it is copied once), its length put in front afterwards.
template <typename Write>
QByteArray framed(qsizetype sizeHint, Write write)
{
    QByteArray out;
    out.reserve(4 + sizeHint);
    out.resize(4);
    {
        QDataStream stream(&out, QIODevice::WriteOnly | QIODevice::Append);
        stream.setVersion(kVersion);
        write(stream);
    }
    qToBigEndian<quint32>(quint32(out.size() - 4), out.data());
    return out;
}

} // namespace

QSize fitInto(const QSize &source, const QSize &box)
{
    if (source.isEmpty())
        return QSize();
    if (source.width() <= box.width() && source.height() <= box.height())
        return source;
    return source.scaled(box, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
}

QByteArray frame(const Request &request)
{
    return framed(64 + 2 * request.path.size() + request.bytes.size(), [&request](QDataStream &out) {
        out << request.id << request.want << request.path << request.bytes << request.box << request.page;
    });
}

QByteArray frame(const Answer &answer)
{
    return framed(96 + 2 * answer.text.size() + answer.pictureBits.size(), [&answer](QDataStream &out) {
        out << answer.id << quint8(answer.outcome) << qint32(answer.pages) << answer.text << answer.pictureSize
            << qint32(answer.pictureFormat) << answer.bytesPerLine << answer.pictureBits << answer.pagePoints;
    });
}

QByteArray stepFrame()
{
    return QByteArray(4, '\0');
}

quint32 longestAnswer(const Request &request)
{
    qint64 most = 1024 + 2 * qint64(request.path.size());
    if (request.want & Request::Text)
        most += 4 + 2 * qint64(kLongestText);
    // A picture file's page (Image) travels like a PDF page's picture: at
    // most four bytes a point of its box.
    if (request.want & (Request::Picture | Request::Image))
        most += 4 + 4 * qint64(std::max(0, request.box.width())) * std::max(0, request.box.height());
    return quint32(std::min<qint64>(most, kLongestFrame));
}

std::optional<QByteArray> takeFrame(QByteArray &buffer, bool *bad, quint32 longest)
{
    if (bad)
        *bad = false;
    if (buffer.size() < 4)
        return std::nullopt;
    const quint32 length = qFromBigEndian<quint32>(buffer.constData());
    if (length > longest) {
        if (bad)
            *bad = true;
        return std::nullopt;
    }
    const qsizetype whole = 4 + qsizetype(length);
    if (buffer.size() < whole) {
        // Room for the rest at once: a picture's frame arrives in many reads.
        if (buffer.capacity() < whole && whole <= kReservedAtMost)
            buffer.reserve(whole);
        return std::nullopt;
    }
    if (buffer.size() == whole) {
        // The usual case: the buffer holds this frame alone, and becomes it.
        QByteArray payload = std::move(buffer);
        buffer = QByteArray();
        payload.remove(0, 4);
        return payload;
    }
    QByteArray payload = buffer.mid(4, qsizetype(length));
    buffer.remove(0, whole);
    return payload;
}

std::optional<Request> readRequest(const QByteArray &payload)
{
    QDataStream in(payload);
    in.setVersion(kVersion);
    Request r;
    in >> r.id >> r.want >> r.path >> r.bytes >> r.box >> r.page;
    if (in.status() != QDataStream::Ok)
        return std::nullopt;
    return r;
}

std::optional<Answer> readAnswer(const QByteArray &payload)
{
    QDataStream in(payload);
    in.setVersion(kVersion);
    Answer a;
    quint8 outcome = 0;
    qint32 pages = 0;
    qint32 format = 0;
    in >> a.id >> outcome >> pages >> a.text >> a.pictureSize >> format >> a.bytesPerLine >> a.pictureBits
        >> a.pagePoints;
    if (in.status() != QDataStream::Ok || outcome > quint8(Answer::Outcome::Failed))
        return std::nullopt;
    a.outcome = Answer::Outcome(outcome);
    a.pages = pages;
    a.pictureFormat = format;
    return a;
}

} // namespace PdfJob
