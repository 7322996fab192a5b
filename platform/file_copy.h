#pragma once

#include <QString>

namespace platform {

// Copies a file, replacing an existing target. Returns whether the copy was made.
bool CopyFile(const QString& from, const QString& to);

// Folder and file routines.
bool FileExists(const QString& fileName);      // an existing file, not a folder
bool DirectoryExists(const QString& folder);
// Creates the folder with every missing parent; true when it exists afterwards.
bool ForceDirectories(const QString& folder);

} // namespace platform
