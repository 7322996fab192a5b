#include "client/client_socket.h"

namespace ventolux {

TClientSocket::TClientSocket(const QString& name, QObject* parent) : QTcpSocket(parent)
{
    setObjectName(name);
}

void TClientSocket::Open()
{
    if (state() != QAbstractSocket::UnconnectedState)
        return;
    connectToHost(address_, port_);
}

void TClientSocket::Close()
{
    if (state() == QAbstractSocket::UnconnectedState)
        return;
    abort();
}

} // namespace ventolux
