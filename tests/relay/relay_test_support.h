#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include "relay/relay_server.h"
#include "station/groups.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace relaytest {

// A valid group of a kind whose data bytes stay below 0x80 and whose checksum is no start
// byte, so that no packet reader opens a false packet inside it. Different seeds give
// different groups.
inline QByteArray MakeGroup(station::StationGroup kind, int seed)
{
    const int dataLength = station::GroupLength(kind) - 2;
    for (int tweak = 0;; ++tweak) {
        QByteArray group(1, char(station::GroupStartByte(kind)));
        for (int i = 0; i < dataLength; ++i)
            group.append(char((seed * 31 + i * 7 + (i == 0 ? tweak : 0)) % 0x80));
        const quint8 sum = station::GroupChecksum(group);
        if (!station::GroupFromStartByte(sum)) {
            group.append(char(sum));
            return group;
        }
    }
}

// A TCP port that was free a moment ago.
inline quint16 FreePort()
{
    QTcpServer probe;
    if (!probe.listen(QHostAddress::Any, 0))
        return 0;
    return probe.serverPort();
}

// A client connection to the relay on 127.0.0.1 that collects what arrives.
class Client {
public:
    explicit Client(quint16 port) { socket.connectToHost(QHostAddress::LocalHost, port); }

    bool WaitConnected(int ms = 10000)
    {
        return QTest::qWaitFor(
                   [&] {
                       return socket.state() == QAbstractSocket::ConnectedState
                           || socket.state() == QAbstractSocket::UnconnectedState;
                   },
                   ms)
            && socket.state() == QAbstractSocket::ConnectedState;
    }

    void Send(const QByteArray& bytes)
    {
        socket.write(bytes);
        socket.flush();
    }

    // Waits for n bytes (or the connection's end) and takes up to n of them.
    QByteArray Receive(int n, int ms = 10000)
    {
        (void)QTest::qWaitFor(
            [&] {
                buffer += socket.readAll();
                return buffer.size() >= n || socket.state() == QAbstractSocket::UnconnectedState;
            },
            ms);
        buffer += socket.readAll();
        const QByteArray taken = buffer.left(n);
        buffer.remove(0, taken.size());
        return taken;
    }

    QByteArray Ask(const QByteArray& request, int answerLength)
    {
        Send(request);
        return Receive(answerLength);
    }

    bool WaitClosed(int ms = 10000)
    {
        return QTest::qWaitFor(
            [&] {
                buffer += socket.readAll();
                return socket.state() == QAbstractSocket::UnconnectedState;
            },
            ms);
    }

    QTcpSocket socket;
    QByteArray buffer;
};

// Whether a connection to 127.0.0.1:port is accepted.
inline bool CanConnect(quint16 port)
{
    Client probe(port);
    return probe.WaitConnected();
}

// A client connects to the listening server and leaves while no descriptor is left for the new
// listening socket of the restart. Waits until the server has closed and returns whether it did;
// the restart needs no event loop, which could not poll meanwhile.
inline bool LeaveWithoutDescriptorsLeft(portello::RelayServer& server, quint16 port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return false;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
        || !QTest::qWaitFor([&] { return server.ClientCount() == 1; }, 10000)) {
        ::close(fd);
        return false;
    }
    rlimit old{};
    if (::getrlimit(RLIMIT_NOFILE, &old) != 0) {
        ::close(fd);
        return false;
    }
    rlimit none = old;
    none.rlim_cur = 3;
    if (::setrlimit(RLIMIT_NOFILE, &none) != 0) {
        ::close(fd);
        return false;
    }
    ::close(fd);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (server.IsListening() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const bool closed = !server.IsListening();
    return ::setrlimit(RLIMIT_NOFILE, &old) == 0 && closed;
}

} // namespace relaytest
