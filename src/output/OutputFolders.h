#pragma once
// The temporary output folders under the caches folder: "Print" (copies
// sent to the printer or opened), "VellumryFiles" (files to share, or their
// zip archive) and "Tervox Export" (files dragged out of the document list).
// Each is emptied, or created when missing, right before its producer
// writes into it.

#include <QFileInfo>
#include <QString>

#include <functional>

namespace OutputFolders {

// Names of the folders and files under the caches folder.
inline constexpr char16_t PrintFolder[] = u"Print";
inline constexpr char16_t ShareFolder[] = u"VellumryFiles";
inline constexpr char16_t DragFolder[] = u"Tervox Export";
inline constexpr char16_t ListingFile[] = u"listing.html";

// How one item of a folder is taken away. remove deletes a file, a link or
// an empty folder and tells whether it did; toTrash moves the item into the
// user's Trash. Tests put failing removals in place.
struct Removal
{
    std::function<bool(const QFileInfo &)> remove;
    std::function<bool(const QString &)> toTrash;
    // QFile::remove, rmdir and TrashFolder::moveToTrash.
    static Removal system();
};

// Takes one item away: a file or link is deleted, and moved into the Trash
// when the deletion fails. A folder is never entered: an empty one is
// removed like a file, one that still holds items stays, unless the user
// may not write to it, when it goes to the Trash whole. Failures are
// ignored.
void removeItem(const QFileInfo &item, const Removal &removal = Removal::system());

// The emptying pass: every item directly inside the folder is taken away by
// removeItem, the last in the listing first; the folder itself stays. A
// missing folder is created empty (its parent must stand); a file standing
// in its place is left alone. Nothing is reported.
void emptyFolder(const QString &folder, const Removal &removal = Removal::system());

// Whether a name counts as a zip archive's: the text between its first and
// second "." (or to its end) is "zip", in any case. "Vellumry_3_Files.zip",
// "old.ZIP" and "notes.zip.txt" count; "a.b.zip", "zip" and ".zipx" do not.
bool isZipName(const QString &name);

// Takes away every item directly in the folder whose name counts as a zip
// archive's, the last in the listing first; everything else stays.
void removeZipFiles(const QString &folder, const Removal &removal = Removal::system());

} // namespace OutputFolders
