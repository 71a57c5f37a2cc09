#pragma once
// The application's folder tree under the user's data folder, created at
// start in this order: TervoxSoftware, Vellumry, Caches, Caches/Print,
// Caches/VellumryFiles, DB. Folders are only created, never emptied.

#include <QString>

struct WorkingFolders
{
    QString appPath;    // empty when the application folder cannot be had
    QString cachesPath; // empty when Caches cannot be had
    QString dbPath;     // empty when DB cannot be had
    int dbErrorCode = 0; // errno of the last DB step when dbPath is empty

    // Creates what is missing. A file standing where a folder must be is
    // never removed; that folder counts as one that cannot be created.
    // Print and VellumryFiles may stay missing without an error.
    static WorkingFolders create();

    // The folder as the user would write it, "~" standing for the home.
    static QString displayPath(const QString &path);
};
