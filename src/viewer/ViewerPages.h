#pragma once
// The pages the web view shows besides stored PDF files, free of widgets:
// the picture page (one picture, full width, on a plain background), the
// blank page, and writing them into the caches folder.

#include <QString>
#include <QStringList>

class Database;

namespace ViewerPages {

// The picture page for the picture at this address (already a URL), or the
// blank page when it is empty. The address is HTML-escaped.
QString htmlFile(const QString &pictureUrl, bool dark);
// The picture page of several pictures (the pages of one file), one under
// the other.
QString htmlFile(const QStringList &pictureUrls, bool dark);
// The picture page of a file's first picture (already a URL) whose further
// pictures come one by one as they are about to show: while the page is
// scrolled within two screens of its end, its title asks for the next one
// ("PicturePages.More:" and the number of pictures it holds), which the
// program adds by calling addPicture(url, last) in the page.
QString picturesFile(const QString &firstUrl, bool more, bool dark);
// The title a picture page asks for its next picture with, and the call
// that adds it.
inline constexpr char kMorePictures[] = "PicturePages.More:";
QString addPictureCall(const QString &url, bool last);
// The page that shows a text (HTML-escaped) in place of a picture.
QString messageFile(const QString &text, bool dark);

// The name under which a stored page is shown, so that the viewer's title
// reads the document's own file name: the stored name made a bare file name
// (no folder part, no "/", "\\", control characters or leading "."),
// ending in the page's extension (".pdf"; added when the stored name ends
// otherwise, since the viewer is chosen by it). Empty when nothing usable
// is left.
QString shownName(const QString &storedName, const QString &extension);

// Writes text as UTF-8, replacing any content; false with the file error
// code in *code when the file cannot be written.
bool writeText(const QString &path, const QString &text, int *code);

// A stored page of a document copied out of the archive into a folder, to
// be shown from there.
struct PageCopy
{
    enum class Outcome {
        Copied,     // path holds the page's bytes
        Empty,      // the page is stored with an empty file: it could not be read when filed
        Missing,    // no such page
        NotOpened,  // the archive could not be opened for the read
        WriteFailed // no copy could be written (fileError tells why)
    };
    Outcome outcome = Outcome::Missing;
    QString path;
    QString extension; // ".pdf", ".jpg" …
    int fileError = 0;
};

// Reads page `page` of document `itemId` and writes it into folder under
// its stored file name (shownName), or under numberedStem and its
// extension when that name is not usable. A copy standing there under the
// same name is replaced (FileNames::freeTarget). Callable from any thread
// with a connection of its own: the copies are written one at a time.
PageCopy copyStoredPage(Database &db, qint64 itemId, int page, const QString &folder, const QString &numberedStem);

} // namespace ViewerPages
