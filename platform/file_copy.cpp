#include "platform/file_copy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <filesystem>
#include <system_error>

namespace platform {

namespace {

std::filesystem::path PathOf(const QString& name)
{
    const QByteArray encoded = QFile::encodeName(name);
    return std::filesystem::path(std::string(encoded.constData(), size_t(encoded.size())));
}

} // namespace

bool CopyFile(const QString& from, const QString& to)
{
    if (from.isEmpty() || to.isEmpty())
        return false;
    std::error_code error;
    return std::filesystem::copy_file(PathOf(from), PathOf(to),
                                      std::filesystem::copy_options::overwrite_existing, error) &&
           !error;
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
