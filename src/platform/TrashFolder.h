#pragma once
// Moving a file into the user's Trash. The desktop's Trash folder under the
// user's data folder is made (with its "files" and "info" folders) before
// anything moves, so that a Trash that cannot be had fails the move instead
// of the file landing anywhere else; a file never leaves for a place
// outside a Trash folder. A file of the same name already in the Trash
// stays: the moved one takes a free name there.

#include <QString>

namespace TrashFolder {

// The user's Trash folder ($XDG_DATA_HOME/Trash).
QString homeTrash();

// Moves the file, a link (itself) or an empty folder into the Trash. On
// failure the item stays where it was, and *reason (when given) gets the
// system's reason or names the Trash that could not be had.
bool moveToTrash(const QString &path, QString *reason = nullptr);

} // namespace TrashFolder
