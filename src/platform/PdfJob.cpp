#include "platform/PdfJob.h"

#include <QDataStream>
#include <QIODevice>
#include <QtEndian>

namespace PdfJob {

namespace {

constexpr QDataStream::Version kVersion = QDataStream::Qt_6_4;

QByteArray framed(const QByteArray &payload)
{
    QByteArray out(4, '\0');
    qToBigEndian<quint32>(quint32(payload.size()), out.data());
    out += payload;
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
    QByteArray payload;
    QDataStream out(&payload, QIODevice::WriteOnly);
    out.setVersion(kVersion);
    out << request.id << request.want << request.path << request.bytes << request.box;
    return framed(payload);
}

QByteArray frame(const Answer &answer)
{
    QByteArray payload;
    QDataStream out(&payload, QIODevice::WriteOnly);
    out.setVersion(kVersion);
    out << answer.id << quint8(answer.outcome) << qint32(answer.pages) << answer.text << answer.pictureSize
        << qint32(answer.pictureFormat) << answer.bytesPerLine << answer.pictureBits << answer.pagePoints;
    return framed(payload);
}

std::optional<QByteArray> takeFrame(QByteArray &buffer, bool *bad)
{
    if (bad)
        *bad = false;
    if (buffer.size() < 4)
        return std::nullopt;
    const quint32 length = qFromBigEndian<quint32>(buffer.constData());
    if (length > kLongestFrame) {
        if (bad)
            *bad = true;
        return std::nullopt;
    }
    if (quint64(buffer.size()) < 4 + quint64(length))
        return std::nullopt;
    QByteArray payload = buffer.mid(4, qsizetype(length));
    buffer.remove(0, 4 + qsizetype(length));
    return payload;
}

std::optional<Request> readRequest(const QByteArray &payload)
{
    QDataStream in(payload);
    in.setVersion(kVersion);
    Request r;
    in >> r.id >> r.want >> r.path >> r.bytes >> r.box;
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
