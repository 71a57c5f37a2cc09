/*
 * Builds the HTML pages the web view shows as strings, and copies a stored page's bytes out of the
 * database into a folder. The page builders put their content together and hand it to page(),
 * which sets it on the light or dark ground. A page of many pictures grows in turns: its script
 * asks through the title, and the program answers with the call from addPictureCall.
 * copyStoredPage reads one row, settles the extension, has shownName clean the stored name and
 * writes the file under a lock, telling by its outcome how far it came.
 */
#include "viewer/ViewerPages.h"

#include "app/FileNames.h"
#include "app/FileTypes.h"
#include "platform/Database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <mutex>

namespace ViewerPages {

namespace {

// The pages' ground, and the colour of a text shown on it.
QString groundColour(bool dark)
{
    return dark ? QStringLiteral("#202020") : QStringLiteral("#808080");
}

QString messageColour(bool dark)
{
    // On the mid grey of the light ground black reads (5.3 : 1), white
    // would not (3.9 : 1).
    return dark ? QStringLiteral("#e0e0e0") : QStringLiteral("#000000");
}

// The page with this body content on the plain background.
QString page(const QString &content, bool dark)
{
    QString text = QStringLiteral("<html>\n<head>\n"
                                  "<meta http-equiv=\"cache-control\" content=\"no-cache\" />\n"
                                  "<meta http-equiv=\"pragma\" content=\"no-cache\" />\n"
                                  "<meta http-equiv=\"Expires\" content=\"0\" />\n"
                                  "<meta charset=\"UTF-8\" />\n"
                                  "<meta name=\"viewport\" content=\"user-scalable=yes\" />\n"
                                  "</head>\n<body>\n<p></p>\n</body>\n</html>\n");
    const QString body = QStringLiteral("<body>");
    // Only the tag goes through arg(); the content is put in afterwards as it is, so a "%20" in a
    // picture's address is not taken for a placeholder.
    text.replace(text.indexOf(body), body.size(),
                 QStringLiteral("<body style=\"background-color:%1\">")
                     .arg(groundColour(dark)));
    if (!content.isEmpty()) {
        const QString empty = QStringLiteral("<p></p>");
        text.replace(text.indexOf(empty), empty.size(), content);
    }
    return text;
}

} // namespace

QString htmlFile(const QString &pictureUrl, bool dark)
{
    // An empty address must become an empty list: a list holding one empty string would give a
    // picture without a source, not the blank page.
    return htmlFile(pictureUrl.isEmpty() ? QStringList() : QStringList{pictureUrl}, dark);
}

QString htmlFile(const QStringList &pictureUrls, bool dark)
{
    QString content;
    for (const QString &url : pictureUrls)
        content += QStringLiteral("<p><img src=\"") + url.toHtmlEscaped() + QStringLiteral("\" width=\"100%\"></p>");
    return page(content, dark);
}

QString picturesFile(const QString &firstUrl, bool more, bool dark)
{
    // With a window 800 high and a body of 5000, askMore returns until scrollY reaches 2600, as
    // 2600 + 3 * 800 = 5000; two screens then lie below the view. The flag asked holds back
    // further requests until the added picture has loaded or failed, when its height counts and
    // askMore looks again. The number of pictures makes each request's title differ from the one
    // before.
    const QString script = QStringLiteral(
        "<script>\n"
        "var more = %1, asked = false;\n"
        "function askMore() {\n"
        "  if (!more || asked || window.scrollY + 3 * window.innerHeight < document.body.scrollHeight) return;\n"
        "  asked = true;\n"
        "  document.title = '%2' + document.images.length;\n"
        "}\n"
        "function addPicture(url, last) {\n"
        "  more = !last;\n"
        "  var p = document.createElement('p'), img = document.createElement('img');\n"
        "  img.setAttribute('width', '100%');\n"
        "  img.onload = img.onerror = function () { asked = false; askMore(); };\n"
        "  img.src = url;\n"
        "  p.appendChild(img);\n"
        "  document.body.appendChild(p);\n"
        "}\n"
        "window.addEventListener('scroll', askMore);\n"
        "window.addEventListener('resize', askMore);\n"
        "window.addEventListener('load', askMore);\n"
        "</script>\n")
                               .arg(more ? QStringLiteral("true") : QStringLiteral("false"),
                                    QString::fromLatin1(kMorePictures));
    return page(QStringLiteral("<p><img src=\"") + firstUrl.toHtmlEscaped() + QStringLiteral("\" width=\"100%\"></p>")
                    + script,
                dark);
}

QString addPictureCall(const QString &url, bool last)
{
    // The address as a JavaScript string: an encoded URL holds no quote or
    // backslash, and any that came through are escaped.
    QString quoted = url;
    // Backslashes go first: done second, they would double the one just put before a quote, and
    // the quote would end the string.
    quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('\''), QStringLiteral("\\'"));
    // Both values go into one arg() call, which fills the places in a single pass; with chained
    // calls a "%20" in the address could be taken for a place to fill.
    return QStringLiteral("addPicture('%1', %2)").arg(quoted, last ? QStringLiteral("true") : QStringLiteral("false"));
}

QString messageFile(const QString &text, bool dark)
{
    // The text is escaped before its line breaks become tags, or the tags would be escaped too. It
    // is joined on after arg(), so a "%1" in it stays as written.
    return page(QStringLiteral("<p style=\"font-family: sans-serif; font-size: 16px; margin: 2em; color: %1\">")
                        .arg(messageColour(dark))
                    + text.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>")) + QStringLiteral("</p>"),
                dark);
}

QString shownName(const QString &storedName, const QString &extension)
{
    // A name stored with a folder keeps its last part.
    QString name = storedName.trimmed();
    // Without a separator both searches give -1, so the name is kept from position 0.
    // "Scans/2020\.bill" with ".pdf" becomes ".bill", then "bill", then "bill.pdf".
    const qsizetype slash = std::max(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\')));
    name = name.mid(slash + 1);
    QString bare;
    for (const QChar c : std::as_const(name))
        if (c.unicode() >= 32 && c.unicode() != 127)
            bare += c;
    while (bare.startsWith(QLatin1Char('.')))
        bare.remove(0, 1);
    // Trimmed again, since dropping control characters and dots can bare spaces at the ends.
    bare = bare.trimmed();
    if (bare.isEmpty())
        return QString();
    if (!extension.isEmpty() && !bare.endsWith(extension, Qt::CaseInsensitive))
        bare += extension;
    // Room for the longest name a file system takes.
    if (bare.toUtf8().size() > 255)
        return QString();
    return bare;
}

bool writeText(const QString &path, const QString &text, int *code)
{
    QFile file(path);
    // Cleared first, so that a value left by an earlier call is not reported as this file's error;
    // when it stays 0, Qt's own error number is given.
    errno = 0;
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text.toUtf8()) < 0) {
        if (code)
            *code = errno != 0 ? errno : int(file.error());
        return false;
    }
    // A write may only have reached Qt's buffer, so a full disk can show first when closing
    // flushes it.
    file.close();
    if (file.error() != QFileDevice::NoError) {
        if (code)
            *code = int(file.error());
        return false;
    }
    return true;
}

PageCopy copyStoredPage(Database &db, qint64 itemId, int page, const QString &folder, const QString &numberedStem)
{
    PageCopy out;
    Statement st = db.prepare(QStringLiteral("SELECT Image, Typ, FileName FROM Scan WHERE ItemID=? AND Page=?"));
    st.bind(1, itemId);
    st.bind(2, page);
    if (!st.next())
        return out;
    // A view does not own its bytes, so the statement stays on this row until they are written.
    const QByteArrayView image = st.bytes(0);
    if (image.isEmpty()) {
        out.outcome = PageCopy::Outcome::Empty;
        return out;
    }
    out.extension = ScanType::SubExtension(st.text(1));
    // Without an extension from the type column, the first 25 bytes of the file decide; the
    // minimum keeps a shorter file within its size.
    if (out.extension.isEmpty())
        out.extension = ScanType::SubFindExtension(image.first(std::min<qsizetype>(25, image.size())).toByteArray());
    QString name = shownName(st.text(2), out.extension);
    if (name.isEmpty())
        name = numberedStem + out.extension;
    // Set ahead, so that the returns below report a failed write unless the end is reached.
    out.outcome = PageCopy::Outcome::WriteFailed;
    if (folder.isEmpty())
        return out;
    // One copy at a time: two reads of pages with the same name would
    // otherwise free the same target and write into each other's file.
    static std::mutex writing;
    const std::lock_guard lock(writing);
    out.path = FileNames::freeTarget(QDir(folder).filePath(name));
    QFile file(out.path);
    // A short write counts as failed. The file is closed only after a full write, and the error is
    // then read for what the flush met.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(image.data(), image.size()) != image.size()
        || (file.close(), file.error() != QFileDevice::NoError)) {
        // Read before remove(), which resets the file's error. The path is cleared so that no
        // caller loads a partial copy.
        out.fileError = int(file.error());
        file.remove();
        out.path.clear();
        return out;
    }
    out.outcome = PageCopy::Outcome::Copied;
    return out;
}

} // namespace ViewerPages
