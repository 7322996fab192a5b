#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

// Copies a file, replacing an existing target, in the way of ReplaceFile below. Where the
// target's folder takes no new file beside it, or refuses the replacement its place, an existing
// target that may be written is written over in place instead, and a copy that fails on the way
// leaves it cut. Returns whether the copy
// was made; any other copy that fails leaves the target as it was.
bool CopyFile(const QString& from, const QString& to);

// Replaces a file's contents in one step (a temporary file beside it, then a rename): on any
// failure the old file stays whole. Returns whether the new contents are in place.
bool ReplaceFile(const QString& fileName, const QByteArray& bytes);

// Replaces a file's contents as ReplaceFile does. Where its folder takes no new file beside it,
// or refuses the replacement its place, an existing file that may be read and written is written
// over in place instead; a write that fails on the way puts the old contents back. Returns
// whether the new contents are in place; when not, the old file stays whole.
bool ReplaceOrOverwriteFile(const QString& fileName, const QByteArray& bytes);

// Folder and file routines.
bool FileExists(const QString& fileName);      // an existing file, not a folder
bool DirectoryExists(const QString& folder);
// Creates the folder with every missing parent; true when it exists afterwards.
bool ForceDirectories(const QString& folder);

} // namespace platform
