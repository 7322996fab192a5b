#pragma once

// A relay stand-in on 127.0.0.1 for the client's socket tests.
#include "client/client_socket.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <functional>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace relayclienttest {

// Runs the event loop until cond holds or a generous limit passes.
inline bool WaitFor(const std::function<bool()>& cond, int ms = 15000)
{
    QElapsedTimer t;
    t.start();
    while (!cond()) {
        if (t.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// Runs the event loop for a while (to show that something does not happen).
inline void Spin(int ms = 300)
{
    (void)WaitFor([] { return false; }, ms);
}

// A server that accepts one connection and collects what arrives on it.
class TestServer {
public:
    explicit TestServer(const QHostAddress& address = QHostAddress::LocalHost) { listening = server.listen(address); }

    quint16 Port() const { return server.serverPort(); }

    // Waits for the next connection.
    bool Accept()
    {
        if (!WaitFor([&] { return server.hasPendingConnections(); }))
            return false;
        peer = server.nextPendingConnection();
        return peer != nullptr;
    }

    // Everything received so far, after waiting until at least n bytes are there.
    QByteArray Received(int n)
    {
        (void)WaitFor([&] {
            received += peer->readAll();
            return received.size() >= n;
        });
        return received;
    }

    // Sends bytes in one write.
    void Send(const QByteArray& bytes)
    {
        peer->write(bytes);
        peer->flush();
    }

    QTcpServer server;
    QTcpSocket* peer = nullptr;
    QByteArray received;
    bool listening = false;
};

// Makes the server end each connection it takes from now on after delayMs (0: at once), without
// a byte, as a forwarder does whose relay is gone; until the returned connection is disconnected.
inline QMetaObject::Connection EndEachConnection(QTcpServer& server, int delayMs)
{
    return QObject::connect(&server, &QTcpServer::newConnection, &server, [&server, delayMs] {
        while (QTcpSocket* peer = server.nextPendingConnection())
            QTimer::singleShot(delayMs, peer, [peer] {
                peer->close();
                peer->deleteLater();
            });
    });
}

// A listener on 127.0.0.1 whose accept queue is full: it accepts nothing, so a connection
// attempt to it hangs until the listener is closed (then it is refused).
class FullListener {
public:
    FullListener()
    {
        fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&a), len) != 0 || ::listen(fd, 0) != 0 ||
            ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) != 0)
            return;
        port = ntohs(a.sin_port);
        // With a backlog of 0 one connection fills the queue.
        filler.connectToHost(QHostAddress::LocalHost, port);
        ready = WaitFor([&] { return filler.state() == QAbstractSocket::ConnectedState; });
    }
    ~FullListener() { Close(); }
    FullListener(const FullListener&) = delete;
    FullListener& operator=(const FullListener&) = delete;

    void Close()
    {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }

    int fd = -1;
    quint16 port = 0;
    bool ready = false;
    QTcpSocket filler;
};

// Points the socket at the server and waits until both ends are connected.
inline bool ConnectTo(ventolux::TClientSocket& socket, TestServer& server)
{
    socket.SetAddress(QStringLiteral("127.0.0.1"));
    socket.SetPort(server.Port());
    socket.Open();
    return server.Accept() && WaitFor([&] { return socket.Active(); });
}

} // namespace relayclienttest
