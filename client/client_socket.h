#pragma once

#include "platform/exception.h"

#include <QTcpSocket>

#include <functional>

namespace ventolux {

// An error of the client socket: a refused, failed or broken connection, or a change refused
// while connected.
class ESocketError : public platform::Exception {
public:
    using Exception::Exception;
};

// Client socket with its own address and port; Open starts a connection there, Active is the
// established connection. Connection errors are shown in the default error box once the
// current event is handled; the socket does not connect again by itself.
class TClientSocket : public QTcpSocket {
    Q_OBJECT
public:
    explicit TClientSocket(const QString& name, QObject* parent = nullptr);

    // Address and port may change while unconnected; a different value while connected
    // throws ESocketError. The port is kept as set, also outside 0 to 65535: opening then
    // fails with an error.
    QString Address() const { return address_; }
    void SetAddress(const QString& address);
    int Port() const { return port_; }
    void SetPort(int port);

    // Starts a connection (nothing while connecting or connected).
    void Open();
    // Ends the connection or the attempt at once.
    void Close();
    bool Active() const { return state() == QAbstractSocket::ConnectedState; }

    // Sends the bytes as one send of their own; nothing while not connected.
    void SendBuf(const QByteArray& bytes);

    // The read event: runs inside the error guard each time data has arrived.
    std::function<void(TClientSocket*)> OnRead;

    static const QString CantChangeWhileActiveText;

private:
    void OnErrorOccurred(QAbstractSocket::SocketError error);
    // Shows the error in the default error box once the current event is handled.
    void QueueError(const QString& text);

    QString address_ = QStringLiteral("127.0.0.1");
    int port_ = 6980;
};

} // namespace ventolux
