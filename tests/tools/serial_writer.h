#pragma once

#include <QByteArray>
#include <QString>

namespace sim {

// Writes bytes to a serial device or pseudo-terminal. A terminal is set to raw 9600 8N1
// without flow control.
class SerialWriter {
public:
    SerialWriter() = default;
    ~SerialWriter();

    SerialWriter(const SerialWriter&) = delete;
    SerialWriter& operator=(const SerialWriter&) = delete;

    bool Open(const QString& path);
    bool IsOpen() const { return fd >= 0; }
    // Writes all bytes and waits until they have left; false on an error.
    bool Write(const QByteArray& bytes);
    void Close();
    QString ErrorText() const { return error; }

private:
    int fd = -1;
    QString error;
};

} // namespace sim
