#pragma once

// The file system's immutable flag (chattr +i): a file or folder so marked refuses every change,
// also by root. Only root may set or clear it (and the append-only flag), and not every file
// system has them.

#include <QFile>
#include <QString>

#include <fcntl.h>
#include <sys/stat.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

// Sets or clears one of the file system's flags of a file (FS_IMMUTABLE_FL, FS_APPEND_FL); false
// when the file system or the caller's rights do not allow it.
inline bool SetFileFlag(const QString& path, int flag, bool on)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    int flags = 0;
    bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (ok) {
        flags = on ? (flags | flag) : (flags & ~flag);
        ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return ok;
}

inline bool SetImmutableFlag(const QString& path, bool on)
{
    return SetFileFlag(path, FS_IMMUTABLE_FL, on);
}

// The append-only flag (chattr +a): the file takes writes at its end only, and cannot be cut
// back; set for the object's life where root's file system allows it.
class AppendOnlyFlag {
public:
    explicit AppendOnlyFlag(const QString& path) : m_path(path), m_set(SetFileFlag(path, FS_APPEND_FL, true)) {}
    ~AppendOnlyFlag()
    {
        if (m_set)
            SetFileFlag(m_path, FS_APPEND_FL, false);
    }
    AppendOnlyFlag(const AppendOnlyFlag&) = delete;
    AppendOnlyFlag& operator=(const AppendOnlyFlag&) = delete;

    bool Set() const { return m_set; }

private:
    QString m_path;
    bool m_set;
};

// Takes the write bits of a file or folder away (mode readOnly) and, for root, who ignores them,
// sets the immutable flag where it can; both undone on destruction (mode writable).
class WriteProtection {
public:
    WriteProtection(const QString& path, mode_t readOnly, mode_t writable) : m_path(path), m_writable(writable)
    {
        ::chmod(QFile::encodeName(path).constData(), readOnly);
        if (::geteuid() == 0)
            m_immutable = SetImmutableFlag(path, true);
    }
    ~WriteProtection()
    {
        if (m_immutable)
            SetImmutableFlag(m_path, false);
        ::chmod(QFile::encodeName(m_path).constData(), m_writable);
    }
    WriteProtection(const WriteProtection&) = delete;
    WriteProtection& operator=(const WriteProtection&) = delete;

private:
    QString m_path;
    mode_t m_writable;
    bool m_immutable = false;
};
