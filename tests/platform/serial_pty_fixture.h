/*
 * Gives serial tests a real line to talk over. PtyPair starts socat with two raw, non-echoing
 * pseudo-terminal ends and reads socat's log until it has both device paths and socat reports that
 * its transfer loop has started, so both ends are usable when the constructor returns. FarEnd
 * opens one of those paths directly with POSIX calls, writes whole buffers and keeps incoming
 * bytes in its own buffer across Read calls. The fixtures declare the PtyPair before any FarEnd,
 * so socat is stopped only after those ends are closed.
 */
#pragma once

// A pseudo-terminal pair made by socat, and a plain file-descriptor end for the far side.

#include "common/wait_until.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <functional>

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace serialtest {

using ::WaitUntil;

class PtyPair {
public:
    PtyPair()
    {
        // With -d -d, socat logs the PTY names and the start of its loop on stderr, so that is the
        // channel waitForReadyRead watches.
        socat_.setReadChannel(QProcess::StandardError);
        socat_.start(QStringLiteral("socat"),
                     {QStringLiteral("-d"), QStringLiteral("-d"), QStringLiteral("pty,raw,echo=0"),
                      QStringLiteral("pty,raw,echo=0")});
        // If socat cannot start, paths_ stays empty and Ok() reports false, so the test fails its
        // check instead of hanging.
        if (!socat_.waitForStarted(10000))
            return;
        static const QRegularExpression pty(QStringLiteral("PTY is (\\S+)"));
        QByteArray text;
        // Stderr may arrive in pieces, so the whole text so far is scanned again each time and
        // paths_ is rebuilt; this keeps names from an earlier partial read from being counted
        // twice.
        while (paths_.size() < 2 || !text.contains("starting data transfer loop")) {
            // Ten seconds of silence ends the loop with whatever was found, and Ok() decides from
            // that.
            if (!socat_.waitForReadyRead(10000))
                break;
            text += socat_.readAllStandardError();
            paths_.clear();
            auto it = pty.globalMatch(QString::fromLocal8Bit(text));
            while (it.hasNext())
                paths_ << it.next().captured(1);
        }
    }
    ~PtyPair() { Stop(); }
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;

    // Only exactly two paths count as a usable pair.
    bool Ok() const { return paths_.size() == 2; }
    QString First() const { return paths_.value(0); }
    QString Second() const { return paths_.value(1); }

    // Asks socat to exit and kills it after ten seconds; a second call, or a call after a failed
    // start, returns at once.
    void Stop()
    {
        if (socat_.state() == QProcess::NotRunning)
            return;
        socat_.terminate();
        if (!socat_.waitForFinished(10000)) {
            socat_.kill();
            socat_.waitForFinished(10000);
        }
    }

private:
    QProcess socat_;
    QStringList paths_;
};

// The far end of the line, written and read without Qt's serial code.
class FarEnd {
public:
    explicit FarEnd(const QString& path)
    {
        // O_NOCTTY keeps the tty from becoming the process's controlling terminal, and O_NONBLOCK
        // lets Read drain the device without blocking when nothing is waiting.
        fd_ = ::open(path.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    }
    ~FarEnd()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    FarEnd(const FarEnd&) = delete;
    FarEnd& operator=(const FarEnd&) = delete;

    bool Ok() const { return fd_ >= 0; }
    int Fd() const { return fd_; }

    // Loops over short writes until every byte is out. Any error returns false, including EAGAIN
    // on a full non-blocking tty. Empty input writes nothing and returns true.
    bool Write(const QByteArray& bytes)
    {
        qsizetype done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::write(fd_, bytes.constData() + done, size_t(bytes.size() - done));
            if (n < 0)
                return false;
            done += n;
        }
        return true;
    }

    // Collects what arrives until it holds count bytes (or the wait gives up).
    QByteArray Read(qsizetype count)
    {
        // Each poll drains everything readable into got_, then compares the size. WaitUntil's
        // result is ignored, so on a timeout Read returns fewer bytes than asked.
        WaitUntil([&] {
            char buf[256];
            ssize_t n;
            while ((n = ::read(fd_, buf, sizeof buf)) > 0)
                got_.append(buf, n);
            return got_.size() >= count;
        });
        // Extra bytes stay for the next call: with 5 bytes buffered, Read(3) returns the first 3
        // and keeps 2.
        const QByteArray out = got_.left(count);
        got_.remove(0, out.size());
        return out;
    }

private:
    int fd_ = -1;
    QByteArray got_;
};

}  // namespace serialtest
