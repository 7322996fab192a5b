#pragma once

// Makes a folder refuse new files, also for root (who ignores the mode bits): the mode goes to
// 0555 and, where the file system allows it, the folder is made immutable. Undone on destruction.

#include "common/immutable_flag.h"

#include <QDir>
#include <QFile>
#include <QString>

#include <sys/stat.h>
#include <unistd.h>

class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(const QString& path) : m_path(path)
    {
        const QByteArray p = QFile::encodeName(path);
        ::chmod(p.constData(), 0555);
        if (::geteuid() == 0)
            m_immutable = SetImmutableFlag(path, true);
        m_refuses = Probe();
    }
    ~ReadOnlyFolder()
    {
        if (m_immutable)
            SetImmutableFlag(m_path, false);
        ::chmod(QFile::encodeName(m_path).constData(), 0755);
    }
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

    // Whether creating a file in the folder now fails.
    bool Refuses() const { return m_refuses; }

private:
    bool Probe() const
    {
        QFile probe(QDir(m_path).filePath(QStringLiteral(".probe")));
        if (!probe.open(QIODevice::WriteOnly))
            return true;
        probe.close();
        probe.remove();
        return false;
    }

    QString m_path;
    bool m_immutable = false;
    bool m_refuses = false;
};
