#include "client/client_socket.h"

#include "platform/error_guard.h"

namespace ventolux {

const QString TClientSocket::CantChangeWhileActiveText =
    QStringLiteral("Wert kann bei aktivem Socket nicht geändert werden");

TClientSocket::TClientSocket(const QString& name, QObject* parent) : QTcpSocket(parent)
{
    setObjectName(name);
    connect(this, &QIODevice::readyRead, this, [this] {
        platform::Guard([this] {
            if (OnRead)
                OnRead(this);
        });
    });
    connect(this, &QAbstractSocket::errorOccurred, this, &TClientSocket::OnErrorOccurred);
    // Each request is a send of its own on the wire as well.
    connect(this, &QAbstractSocket::connected, this, [this] { setSocketOption(QAbstractSocket::LowDelayOption, 1); });
}

void TClientSocket::SetAddress(const QString& address)
{
    if (address == address_)
        return;
    if (Active())
        throw ESocketError(CantChangeWhileActiveText);
    address_ = address;
}

void TClientSocket::SetPort(int port)
{
    if (port == port_)
        return;
    if (Active())
        throw ESocketError(CantChangeWhileActiveText);
    port_ = port;
}

void TClientSocket::Open()
{
    if (state() != QAbstractSocket::UnconnectedState)
        return;
    if (port_ < 0 || port_ > 65535) {
        QueueError(QStringLiteral("Socket-Fehler: Ungültige Portnummer (%1, Port %2)").arg(address_).arg(port_));
        return;
    }
    connectToHost(address_, quint16(port_));
}

void TClientSocket::Close()
{
    if (state() == QAbstractSocket::UnconnectedState)
        return;
    abort();
}

void TClientSocket::SendBuf(const QByteArray& bytes)
{
    if (!Active())
        return;
    write(bytes);
    flush();
}

void TClientSocket::OnErrorOccurred(QAbstractSocket::SocketError error)
{
    // The relay ending the connection (after a goodbye of any client, or when it stops) is no
    // failure: the socket is simply unconnected afterwards.
    if (error == QAbstractSocket::RemoteHostClosedError)
        return;
    QueueError(QStringLiteral("Socket-Fehler: %1 (%2, Port %3)").arg(errorString(), address_).arg(port_));
}

void TClientSocket::QueueError(const QString& text)
{
    QMetaObject::invokeMethod(
        this, [text] { platform::Guard([&] { throw ESocketError(text); }); }, Qt::QueuedConnection);
}

} // namespace ventolux
