#pragma once

#include <QTcpSocket>

namespace ventolux {

// Client socket with its own address and port; Open starts a connection there, Active is the
// established connection.
class TClientSocket : public QTcpSocket {
    Q_OBJECT
public:
    explicit TClientSocket(const QString& name, QObject* parent = nullptr);

    QString Address() const { return address_; }
    void SetAddress(const QString& address) { address_ = address; }
    quint16 Port() const { return port_; }
    void SetPort(quint16 port) { port_ = port; }

    void Open();
    void Close();
    bool Active() const { return state() == QAbstractSocket::ConnectedState; }

private:
    QString address_ = QStringLiteral("127.0.0.1");
    quint16 port_ = 6980;
};

} // namespace ventolux
