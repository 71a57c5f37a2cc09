// The PDF worker: a process of its own that the program starts (PdfWorker)
// and keeps for its requests. The PDF library serialises all its work behind
// one lock and cannot be interrupted: a file that makes it loop would hold
// every thread of the program that touches a PDF, and the quit with them.
// Here it holds only this process, which the program kills at the request's
// deadline.
//
// Reads one request frame at a time from standard input, answers it with
// one frame on standard output, and ends at the end of its input. Anything
// else written to standard output (by a library) goes to standard error.
// It dies with the program (PR_SET_PDEATHSIG) and its address space is
// limited (VELLUMRY_PDF_MEMORY_MB, 2048 by default), so a file that would
// take the machine's memory ends it instead. Picture files from outside
// (TIFF, PNG, JPEG, GIF ...) are decoded here too, for the same reasons: a
// many-page TIFF, a bomb or a damaged file holds only this process. A file that crashes the
// library or passes that limit ends it with its own exit code
// (PdfJob::kExitCrashed, kExitOutOfMemory), so the program tells the file's
// fault from a worker killed from outside. While it reads it reports each
// step (PdfJob::stepFrame): the request taken, the file loaded, each page's
// text.

#include "platform/PdfJob.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImage>
#include <QImageReader>
#include <QPdfDocument>
#include <QPdfSelection>
#include <QStringList>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <exception>
#include <new>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

bool readAll(int fd, char *data, size_t size)
{
    while (size > 0) {
        const ssize_t got = ::read(fd, data, size);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        data += got;
        size -= size_t(got);
    }
    return true;
}

bool writeAll(int fd, const QByteArray &bytes)
{
    const char *data = bytes.constData();
    size_t size = size_t(bytes.size());
    while (size > 0) {
        const ssize_t put = ::write(fd, data, size);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return false;
        data += put;
        size -= size_t(put);
    }
    return true;
}

void limitMemory()
{
    bool ok = false;
    qint64 mb = qEnvironmentVariableIntValue("VELLUMRY_PDF_MEMORY_MB", &ok);
    if (!ok || mb <= 0)
        mb = 2048;
    rlimit limit{};
    limit.rlim_cur = rlim_t(mb) * 1024 * 1024;
    limit.rlim_max = limit.rlim_cur;
    setrlimit(RLIMIT_AS, &limit);
}

// The file being read is at fault from here on: its crash ends the worker
// with the code that says so (from an alternate stack, so that a stack the
// library overflowed still gets it said).
void crashed(int)
{
    _exit(PdfJob::kExitCrashed);
}

void endWithTheFile()
{
    static char stack[64 * 1024];
    stack_t alternate{};
    alternate.ss_sp = stack;
    alternate.ss_size = sizeof stack;
    sigaltstack(&alternate, nullptr);
    struct sigaction action{};
    action.sa_handler = crashed;
    action.sa_flags = SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (const int signal : {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT, SIGTRAP})
        sigaction(signal, &action, nullptr);
    std::set_terminate([]() {
        if (const std::exception_ptr thrown = std::current_exception()) {
            try {
                std::rethrow_exception(thrown);
            } catch (const std::bad_alloc &) {
                _exit(PdfJob::kExitOutOfMemory);
            } catch (...) {
            }
        }
        _exit(PdfJob::kExitCrashed);
    });
}

int answers = -1; // the answer channel

// One step of the reading taken: the program's deadline starts again.
void step()
{
    writeAll(answers, PdfJob::stepFrame());
}

// The page as it is printed: its drawing (transparent where nothing is
// drawn) laid on white, in place, and told opaque.
QImage onWhite(QImage image)
{
    image.convertTo(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = line[x];
            const int a = qAlpha(p);
            if (a == 255)
                continue;
            const auto over = [a](int c) { return (c * a + 255 * (255 - a) + 127) / 255; };
            line[x] = qRgb(over(qRed(p)), over(qGreen(p)), over(qBlue(p)));
        }
    }
    image.reinterpretAsFormat(QImage::Format_RGB32);
    return image;
}

// A picture file: its format, its number of pictures (asked for its first
// one) and the one asked for, decoded at the size it is drawn at (a JPEG decodes smaller itself)
// and fitted into the box, turned as its orientation says.
PdfJob::Answer picture(const PdfJob::Request &request)
{
    PdfJob::Answer answer;
    answer.id = request.id;
    QImageReader probe(request.path);
    probe.setDecideFormatFromContent(true);
    const QByteArray format = probe.format();
    if (format.isEmpty() || !probe.canRead()) {
        answer.outcome = PdfJob::Answer::Outcome::Unreadable;
        return answer;
    }
    answer.outcome = PdfJob::Answer::Outcome::Read;
    answer.text = QString::fromLatin1(format);
    // Counted with the first picture only: a TIFF's count reads every one
    // of its directories.
    if (request.page == 0)
        answer.pages = std::max(1, probe.imageCount());
    if (request.box.isEmpty() || request.page < 0)
        return answer;
    QImageReader reader(request.path, format);
    reader.setAutoTransform(true);
    // A picture that cannot be decoded (past the last, damaged) makes the
    // whole answer Unreadable: nothing of it is shown.
    if (request.page > 0 && !reader.jumpToImage(request.page)) {
        answer.outcome = PdfJob::Answer::Outcome::Unreadable;
        return answer;
    }
    const QSize stored = reader.size();
    const bool turned = reader.transformation().testFlag(QImageIOHandler::TransformationRotate90);
    const QSize fitted = PdfJob::fitInto(turned ? stored.transposed() : stored, request.box);
    if (fitted.isValid() && fitted != (turned ? stored.transposed() : stored))
        reader.setScaledSize(turned ? fitted.transposed() : fitted);
    QImage image = reader.read();
    if (image.isNull()) {
        answer.outcome = PdfJob::Answer::Outcome::Unreadable;
        return answer;
    }
    const QSize inBox = PdfJob::fitInto(image.size(), request.box);
    if (inBox != image.size())
        image = image.scaled(inBox, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    // A colour table does not travel: a page in black and white or in greys
    // (most scans) goes as grey bytes, a quarter of the colour rows; any
    // other as rows of 32 bits.
    const bool tabled = image.format() == QImage::Format_Mono || image.format() == QImage::Format_MonoLSB
                        || image.format() == QImage::Format_Indexed8;
    if ((tabled && image.allGray()) || image.format() == QImage::Format_Grayscale16)
        image.convertTo(QImage::Format_Grayscale8);
    else if (image.format() != QImage::Format_Grayscale8)
        image.convertTo(image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    answer.pictureSize = image.size();
    answer.pictureFormat = int(image.format());
    answer.bytesPerLine = image.bytesPerLine();
    answer.pictureBits = QByteArray(reinterpret_cast<const char *>(image.constBits()), qsizetype(image.sizeInBytes()));
    return answer;
}

PdfJob::Answer readPdf(const PdfJob::Request &request)
{
    PdfJob::Answer answer;
    answer.id = request.id;
    QPdfDocument doc;
    QPdfDocument::Error error = QPdfDocument::Error::None;
    QByteArray bytes = request.bytes;
    QBuffer buffer(&bytes);
    if (!request.path.isEmpty()) {
        error = doc.load(request.path);
    } else if (bytes.isEmpty() || !buffer.open(QIODevice::ReadOnly)) {
        error = QPdfDocument::Error::InvalidFileFormat;
    } else {
        doc.load(&buffer); // a buffer is read at once: the status is final here
        if (doc.status() != QPdfDocument::Status::Ready)
            error = doc.error() == QPdfDocument::Error::None ? QPdfDocument::Error::Unknown : doc.error();
    }
    step();
    if (error == QPdfDocument::Error::IncorrectPassword) {
        answer.outcome = PdfJob::Answer::Outcome::Locked;
        if (request.want & PdfJob::Request::Text)
            answer.text = QString::fromLatin1(PdfJob::kPasswordMarker);
        return answer;
    }
    if (error != QPdfDocument::Error::None) {
        answer.outcome = PdfJob::Answer::Outcome::Unreadable;
        return answer;
    }
    answer.outcome = PdfJob::Answer::Outcome::Read;
    answer.pages = doc.pageCount();
    if (request.want & PdfJob::Request::Text) {
        // Pages past the longest text an answer carries are left out.
        QString text;
        for (int i = 0; i < answer.pages && text.size() <= PdfJob::kLongestText; ++i) {
            if (i > 0)
                text += QLatin1Char('\n');
            text += doc.getAllText(i).text();
            step();
        }
        text.truncate(PdfJob::kLongestText);
        answer.text = text;
    }
    if ((request.want & PdfJob::Request::Picture) && answer.pages > 0) {
        answer.pagePoints = doc.pagePointSize(0);
        const QSize size = PdfJob::fitInto(answer.pagePoints.toSize(), request.box);
        if (!size.isEmpty()) {
            const QImage image = onWhite(doc.render(0, size));
            if (!image.isNull()) {
                answer.pictureSize = image.size();
                answer.pictureFormat = int(image.format());
                answer.bytesPerLine = image.bytesPerLine();
                answer.pictureBits = QByteArray(reinterpret_cast<const char *>(image.constBits()),
                                                qsizetype(image.sizeInBytes()));
            }
        }
    }
    return answer;
}

PdfJob::Answer work(const PdfJob::Request &request)
{
    try {
        if (request.want & PdfJob::Request::Image)
            return picture(request);
        return readPdf(request);
    } catch (const std::bad_alloc &) {
        _exit(PdfJob::kExitOutOfMemory);
    }
}

} // namespace

int main(int argc, char **argv)
{
    // Ends with the program, even when the program was killed.
    const pid_t parent = getppid();
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent)
        return 0;
    limitMemory();
    endWithTheFile();
    // Our frames alone on the answer channel.
    answers = dup(STDOUT_FILENO);
    if (answers < 0 || dup2(STDERR_FILENO, STDOUT_FILENO) < 0)
        return 1;
    // A page's picture is megabytes: a wide pipe takes it in a few writes
    // rather than dozens of hand-overs (the system may give less).
    fcntl(answers, F_SETPIPE_SZ, 1 << 20);
    QCoreApplication app(argc, argv);
    // A scan's page may be larger than the readers' default allowance; the
    // address-space limit above bounds it.
    QImageReader::setAllocationLimit(1024);
    QByteArray head(4, '\0');
    for (;;) {
        if (!readAll(STDIN_FILENO, head.data(), 4))
            return 0;
        QByteArray buffer = head;
        const quint32 length = (quint32(quint8(head[0])) << 24) | (quint32(quint8(head[1])) << 16)
                               | (quint32(quint8(head[2])) << 8) | quint32(quint8(head[3]));
        if (length > PdfJob::kLongestFrame)
            return 1;
        buffer.resize(4 + qsizetype(length));
        if (!readAll(STDIN_FILENO, buffer.data() + 4, length))
            return 0;
        const std::optional<QByteArray> payload = PdfJob::takeFrame(buffer);
        const std::optional<PdfJob::Request> request = payload ? PdfJob::readRequest(*payload) : std::nullopt;
        if (!request)
            return 1;
        step(); // taken: the worker's own start is not the file's time
        if (!writeAll(answers, PdfJob::frame(work(*request))))
            return 0;
    }
}
