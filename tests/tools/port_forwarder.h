#pragma once

#include <QProcess>
#include <QString>

namespace sim {

// A port forwarder made by socat, as a user puts one (or an ssh tunnel) between Ventolux and the
// relay: it listens on a port of its own on 127.0.0.1 and connects each connection it takes to
// the target port there. socat is stopped when the forwarder is destroyed.
class PortForwarder {
public:
    // Starts socat and waits (up to timeoutMs) until it listens.
    explicit PortForwarder(quint16 targetPort, int timeoutMs = 10000);
    ~PortForwarder();

    PortForwarder(const PortForwarder&) = delete;
    PortForwarder& operator=(const PortForwarder&) = delete;

    bool IsReady() const { return port != 0; }
    // The port it listens on.
    quint16 Port() const { return port; }
    // What went wrong when it is not ready, with socat's output.
    QString ErrorText() const { return error; }

private:
    QProcess socat;
    quint16 port = 0;
    QString error;
};

} // namespace sim
