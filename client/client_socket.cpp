#include "client/client_socket.h"

#include "platform/error_guard.h"
#include "platform/message_box.h"

namespace ventolux {

const QString TClientSocket::CantChangeWhileActiveText =
    QStringLiteral("Wert kann bei aktivem Socket nicht geändert werden");

TClientSocket::TClientSocket(const QString& name, QObject* parent) : QTcpSocket(parent)
{
    setObjectName(name);
    connect(this, &QIODevice::readyRead, this, [this] {
        silenceTimer_.stop();
        answered_ = true;
        EndOutage();
        platform::RunUnattended([this] {
            if (OnRead)
                OnRead(this);
        });
    });
    connect(this, &QAbstractSocket::errorOccurred, this, &TClientSocket::OnErrorOccurred);
    connect(this, &QAbstractSocket::stateChanged, this, &TClientSocket::OnStateChanged);
    retryTimer_.setSingleShot(true);
    connect(&retryTimer_, &QTimer::timeout, this, [this] {
        if (Retrying() && state() == QAbstractSocket::UnconnectedState)
            Attempt();
    });
    silenceTimer_.setSingleShot(true);
    connect(&silenceTimer_, &QTimer::timeout, this, &TClientSocket::OnSilence);
}

TClientSocket::~TClientSocket()
{
    // The base class ends the connection after this class is gone: no handler of ours may run.
    disconnect(this, nullptr, this, nullptr);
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
    if (Active())
        return;
    retryTimer_.stop();
    if (state() != QAbstractSocket::UnconnectedState) {
        open_ = false; // the end of the old attempt is no outage
        abort();
    }
    open_ = true;
    EndOutage();
    Attempt();
}

void TClientSocket::Close()
{
    StopRetrying();
    if (state() != QAbstractSocket::UnconnectedState)
        abort();
}

void TClientSocket::StopRetrying()
{
    open_ = false;
    retryTimer_.stop();
}

void TClientSocket::SendBuf(const QByteArray& bytes)
{
    if (!Active())
        return;
    write(bytes);
    flush();
    if (!silenceTimer_.isActive())
        silenceTimer_.start(SilenceMs);
}

void TClientSocket::Attempt()
{
    attemptAddress_ = address_;
    attemptPort_ = port_;
    answered_ = restarted_ = false;
    if (port_ < 0 || port_ > 65535) {
        ReportFailure(QStringLiteral("Socket-Fehler: Ungültige Portnummer (%1, Port %2)").arg(address_).arg(port_));
        OnStateChanged(QAbstractSocket::UnconnectedState); // a failed attempt all the same
        return;
    }
    connectToHost(address_, quint16(port_));
}

void TClientSocket::OnStateChanged(QAbstractSocket::SocketState state)
{
    if (state != QAbstractSocket::ConnectedState)
        silenceTimer_.stop();
    if (state == QAbstractSocket::ConnectedState) {
        // Each request is a send of its own on the wire as well.
        setSocketOption(QAbstractSocket::LowDelayOption, 1);
    } else if (state == QAbstractSocket::UnconnectedState && Retrying()) {
        retryTimer_.start(answered_ || restarted_ ? FirstRetryMs : RetryMs);
    }
}

void TClientSocket::OnErrorOccurred(QAbstractSocket::SocketError error)
{
    // The relay's restart: it ends every connection when one of its clients leaves, and listens
    // again at once. It ended a connection that had answered (after a goodbye of any client, or
    // when it stops), or, back from a hang, the one that waited for it after ours was ended for
    // silence (this client was the one that left). Neither is a failure, and the first failed
    // attempts after it pass quietly. Any other connection ended before anything came back is a
    // failed attempt: a forwarder or tunnel whose relay is gone takes the connect and ends it.
    if (error == QAbstractSocket::RemoteHostClosedError && (answered_ || silentEnds_ > 0)) {
        restarted_ = true;
        silentEnds_ = 0; // the relay is back: a connection that ends so later is a failed attempt
        quietFailures_ = QuietFailuresAfterClose;
        return;
    }
    ReportFailure(
        QStringLiteral("Socket-Fehler: %1 (%2, Port %3)").arg(errorString(), attemptAddress_).arg(attemptPort_));
}

void TClientSocket::OnSilence()
{
    if (!Active())
        return;
    // A relay that is gone without a word: unlike its own close, a failure to reach it again
    // is shown, and so is a second connection that never answers.
    quietFailures_ = 0;
    if (++silentEnds_ >= 2)
        ReportFailure(QStringLiteral("Socket-Fehler: Keine Antwort vom Server (%1, Port %2)")
                          .arg(attemptAddress_)
                          .arg(attemptPort_));
    abort();
}

void TClientSocket::EndOutage()
{
    outageTold_ = false;
    quietFailures_ = 0;
    silentEnds_ = 0;
}

void TClientSocket::ReportFailure(const QString& text)
{
    if (outageTold_)
        return;
    if (quietFailures_ > 0) {
        --quietFailures_;
        return;
    }
    outageTold_ = true;
    QMetaObject::invokeMethod(
        this,
        [this, text] {
            if (platform::BoxOpen(platform::ApplicationTitle(), boxText_))
                return; // the box still standing tells this outage too
            boxText_ = text;
            platform::RunUnattended([&] { throw ESocketError(text); });
        },
        Qt::QueuedConnection);
}

} // namespace ventolux
