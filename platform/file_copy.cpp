#include "platform/file_copy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <filesystem>
#include <system_error>

namespace platform {

namespace {

std::filesystem::path PathOf(const QString& name)
{
    const QByteArray encoded = QFile::encodeName(name);
    return std::filesystem::path(std::string(encoded.constData(), size_t(encoded.size())));
}

enum class Replacement { Done, NoTemporaryFile, NotPutInPlace, Failed };

Replacement Replace(const QString& fileName, const QByteArray& bytes)
{
    QSaveFile file(fileName);
    // Unbuffered: a write cut short (a full disk) shows in the count written, where the buffer
    // would report it whole and the cut file would replace the old one.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return Replacement::NoTemporaryFile;
    if (file.write(bytes) != bytes.size() || file.size() != bytes.size()) {
        file.cancelWriting();
        return Replacement::Failed;
    }
    if (file.commit())
        return Replacement::Done;
    // Written whole, but the rename over the target was refused (in a sticky folder, a target
    // of another owner).
    return file.error() == QFileDevice::RenameError ? Replacement::NotPutInPlace : Replacement::Failed;
}

// Writes the bytes over the open file from its start and cuts it to their length.
bool Overwrite(QFile& file, const QByteArray& bytes)
{
    return file.seek(0) && file.write(bytes) == bytes.size() && file.resize(bytes.size())
        && file.size() == bytes.size();
}

enum class WhenCut { LeaveCut, PutBack };

// Writes an existing file over in place. A write that fails on the way leaves the file cut, or
// puts its old contents back: they take no more room than the file already has.
bool WriteInPlace(const QString& fileName, const QByteArray& bytes, WhenCut whenCut)
{
    QFile file(fileName);
    if (whenCut == WhenCut::LeaveCut)
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered) && Overwrite(file, bytes);
    if (!file.open(QIODevice::ReadWrite | QIODevice::Unbuffered))
        return false;
    const QByteArray old = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return false;
    if (Overwrite(file, bytes))
        return true;
    Overwrite(file, old);
    return false;
}

// Replaces the file; where the folder takes no new file, or lets none take the file's place,
// an existing file that may be written is written over in place.
bool ReplaceOrWriteInPlace(const QString& fileName, const QByteArray& bytes, WhenCut whenCut)
{
    switch (Replace(fileName, bytes)) {
    case Replacement::Done:
        return true;
    case Replacement::Failed:
        return false;
    case Replacement::NoTemporaryFile:
    case Replacement::NotPutInPlace:
        return FileExists(fileName) && WriteInPlace(fileName, bytes, whenCut);
    }
    return false;
}

} // namespace

bool CopyFile(const QString& from, const QString& to)
{
    if (from.isEmpty() || to.isEmpty())
        return false;
    std::error_code error;
    if (std::filesystem::equivalent(PathOf(from), PathOf(to), error))
        return false;
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = source.readAll();
    if (source.error() != QFileDevice::NoError)
        return false;
    return ReplaceOrWriteInPlace(to, bytes, WhenCut::LeaveCut);
}

bool ReplaceFile(const QString& fileName, const QByteArray& bytes)
{
    return Replace(fileName, bytes) == Replacement::Done;
}

bool ReplaceOrOverwriteFile(const QString& fileName, const QByteArray& bytes)
{
    return ReplaceOrWriteInPlace(fileName, bytes, WhenCut::PutBack);
}

bool FileExists(const QString& fileName)
{
    const QFileInfo info(fileName);
    return !fileName.isEmpty() && info.exists() && !info.isDir();
}

bool DirectoryExists(const QString& folder)
{
    return !folder.isEmpty() && QFileInfo(folder).isDir();
}

bool ForceDirectories(const QString& folder)
{
    if (folder.isEmpty())
        return false;
    return QDir().mkpath(folder) && DirectoryExists(folder);
}

} // namespace platform
