#pragma once

// Makes a folder refuse new files, also for root: mode 0555 and, where the file system allows
// it, the immutable flag. Undone on destruction.

#include "common/immutable_flag.h"

#include <QDir>
#include <QFile>
#include <QString>

class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(const QString& path) : m_protection(path, 0555, 0755)
    {
        QFile probe(QDir(path).filePath(QStringLiteral(".probe")));
        m_refuses = !probe.open(QIODevice::WriteOnly);
        if (!m_refuses) {
            probe.close();
            probe.remove();
        }
    }

    // Whether creating a file in the folder now fails.
    bool Refuses() const { return m_refuses; }

private:
    WriteProtection m_protection;
    bool m_refuses = false;
};
