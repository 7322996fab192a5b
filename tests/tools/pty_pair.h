#pragma once

#include <QProcess>
#include <QString>

namespace sim {

// Two connected pseudo-terminals made by socat (raw, no echo): bytes written to one end
// come out of the other. socat is stopped when the pair is destroyed.
class PtyPair {
public:
    // Starts socat and waits (up to timeoutMs) until both paths exist and it passes data.
    explicit PtyPair(int timeoutMs = 10000);
    // The same with fixed names: each end is also reached through a symbolic link, and First()
    // and Second() give the links, so that a pair started again comes back under the same names.
    PtyPair(const QString& firstLink, const QString& secondLink, int timeoutMs = 10000);
    ~PtyPair();

    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;

    // Ends socat: both ends go away, as a device that is unplugged.
    void Stop();
    // Starts socat again after Stop(); returns IsReady().
    bool Start();

    bool IsReady() const { return ready; }
    QString First() const { return first; }
    QString Second() const { return second; }
    // What went wrong when the pair is not ready, with socat's output.
    QString ErrorText() const { return error; }
    // Process id of socat, 0 when it is not running.
    qint64 ProcessId() const { return socat.processId(); }

private:
    QProcess socat;
    QString firstLink;
    QString secondLink;
    int timeoutMs;
    QString first;
    QString second;
    QString error;
    bool ready = false;
};

} // namespace sim
