/*
 * Opens a path for writing through POSIX calls, sets it to raw 9600 8N1 without flow control when
 * it is a terminal, and writes whole buffers, keeping the text of the last failure in error.
 */
#include "serial_writer.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace sim {

namespace {

QString SystemError(const QString& what)
{
    return what + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno));
}

} // namespace

SerialWriter::~SerialWriter()
{
    Close();
}

bool SerialWriter::Open(const QString& path)
{
    // Reopening first closes any earlier descriptor.
    Close();
    fd = ::open(path.toLocal8Bit().constData(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        error = SystemError(path);
        return false;
    }
    // Plain files skip the terminal settings, and a failing tcgetattr leaves the terminal as it
    // was.
    if (::isatty(fd)) {
        termios tio {};
        if (::tcgetattr(fd, &tio) == 0) {
            ::cfmakeraw(&tio);
            ::cfsetispeed(&tio, B9600);
            ::cfsetospeed(&tio, B9600);
            tio.c_cflag &= ~(CSIZE | PARENB | CSTOPB | CRTSCTS);
            tio.c_cflag |= CS8 | CLOCAL | CREAD;
            tio.c_iflag &= ~(IXON | IXOFF | IXANY);
            ::tcsetattr(fd, TCSANOW, &tio);
        }
    }
    return true;
}

bool SerialWriter::Write(const QByteArray& bytes)
{
    if (fd < 0) {
        error = QStringLiteral("device not open");
        return false;
    }
    qsizetype done = 0;
    while (done < bytes.size()) {
        // write may take only part of the buffer or be interrupted, so the loop resumes at done
        // until every byte is out.
        const ssize_t n = ::write(fd, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            error = SystemError(QStringLiteral("write"));
            return false;
        }
        done += n;
    }
    if (::isatty(fd))
        ::tcdrain(fd);
    return true;
}

void SerialWriter::Close()
{
    if (fd >= 0) {
        ::close(fd);
        fd = -1;
    }
}

} // namespace sim
