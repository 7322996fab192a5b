#pragma once

// Makes a file refuse to be written, also by root (who ignores the mode bits): the mode goes to
// 0444 and, where the file system allows it, the file is made immutable. Undone on destruction.

#include "common/immutable_flag.h"

#include <QFile>
#include <QString>

#include <sys/stat.h>
#include <unistd.h>

class ReadOnlyFile {
public:
    explicit ReadOnlyFile(const QString& path) : m_path(path)
    {
        ::chmod(QFile::encodeName(path).constData(), 0444);
        if (::geteuid() == 0)
            m_immutable = SetImmutableFlag(path, true);
        QFile probe(path);
        m_refuses = !probe.open(QIODevice::WriteOnly | QIODevice::Append);
    }
    ~ReadOnlyFile()
    {
        if (m_immutable)
            SetImmutableFlag(m_path, false);
        ::chmod(QFile::encodeName(m_path).constData(), 0644);
    }
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

    // Whether opening the file for writing now fails.
    bool Refuses() const { return m_refuses; }

private:
    QString m_path;
    bool m_immutable = false;
    bool m_refuses = false;
};
