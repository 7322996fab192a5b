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

bool WriteInPlace(const QString& fileName, const QByteArray& bytes)
{
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
        return false;
    return file.write(bytes) == bytes.size() && file.size() == bytes.size();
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
    switch (Replace(to, bytes)) {
    case Replacement::Done:
        return true;
    case Replacement::Failed:
        return false;
    case Replacement::NoTemporaryFile:
    case Replacement::NotPutInPlace:
        // The folder takes no new files, or lets none replace the target: a target that may be
        // written is written over.
        return FileExists(to) && WriteInPlace(to, bytes);
    }
    return false;
}

bool ReplaceFile(const QString& fileName, const QByteArray& bytes)
{
    return Replace(fileName, bytes) == Replacement::Done;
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
