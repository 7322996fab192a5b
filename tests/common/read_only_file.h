#pragma once

// Makes a file refuse to be written, also by root: mode 0444 and, where the file system allows
// it, the immutable flag. Undone on destruction.

#include "common/immutable_flag.h"

#include <QFile>
#include <QString>

class ReadOnlyFile {
public:
    explicit ReadOnlyFile(const QString& path) : m_protection(path, 0444, 0644)
    {
        QFile probe(path);
        m_refuses = !probe.open(QIODevice::WriteOnly | QIODevice::Append);
    }

    // Whether opening the file for writing now fails.
    bool Refuses() const { return m_refuses; }

private:
    WriteProtection m_protection;
    bool m_refuses = false;
};
