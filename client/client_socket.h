#pragma once

#include "platform/exception.h"

#include <QTcpSocket>
#include <QTimer>

#include <functional>

namespace ventolux {

// An error of the client socket: a refused, failed or broken connection, or a change refused
// while connected.
class ESocketError : public platform::Exception {
public:
    using Exception::Exception;
};

// Client socket with its own address and port; Open starts a connection there, Active is the
// established connection. Once opened, and while Reconnect says so, a connection that ends or
// an attempt that fails is tried again until it is up or Close is called: FirstRetryMs after a
// connection on which something had come back, RetryMs after any other. A connection on which
// nothing has come back for SilenceMs since a request went out is ended and tried again.
//
// An outage lasts until the first byte comes back (or the next Open) and is told once, in the
// default error box once the current event is handled, naming address and port: at its first
// failed attempt, or, when it began with the relay's restart, at the first one after
// QuietFailuresAfterClose quiet ones; or at the second connection in a row ended for silence.
// The relay's restart is the peer ending a connection that had answered, or the one after a
// connection ended for silence (a relay back from a hang). While the box of an earlier outage
// stands, it tells a later one too, whatever its reason: no other box opens. Any other
// connection that the peer ends before anything came back (a forwarder whose target is gone)
// is a failed attempt.
class TClientSocket : public QTcpSocket {
    Q_OBJECT
public:
    explicit TClientSocket(const QString& name, QObject* parent = nullptr);
    ~TClientSocket() override;

    // Address and port may change while unconnected; a different value while connected
    // throws ESocketError. The port is kept as set, also outside 0 to 65535: opening then
    // fails with an error.
    QString Address() const { return address_; }
    void SetAddress(const QString& address);
    int Port() const { return port_; }
    void SetPort(int port);

    // Starts a connection to the current address and port at once: an attempt still running,
    // or a wait for the next one, gives way to it, and a new outage begins, whose first failed
    // attempt is told. Nothing while connected.
    void Open();
    // Ends the connection, the attempt and any further attempts at once.
    void Close();
    // No further attempts; a connection that is up stays until the peer ends it.
    void StopRetrying();
    bool Active() const { return state() == QAbstractSocket::ConnectedState; }
    // Connected, connecting, or waiting for the next attempt.
    bool Trying() const { return state() != QAbstractSocket::UnconnectedState || retryTimer_.isActive(); }

    // Sends the bytes as one send of their own; nothing while not connected. The answer is
    // awaited for SilenceMs.
    void SendBuf(const QByteArray& bytes);

    // The read event: runs inside the error guard each time data has arrived.
    std::function<void(TClientSocket*)> OnRead;
    // Whether a lost connection or a failed attempt is tried again; unset: never.
    std::function<bool()> Reconnect;

    // The wait after a connection that had answered, and after any other end or failure.
    int FirstRetryMs = 1500;
    int RetryMs = 5000;
    // How long a request may go without any byte coming back before the connection is ended.
    int SilenceMs = 15000;
    // Failed attempts that pass without a box after the peer ended a connection that had
    // answered: the relay listens again at once after its restart.
    int QuietFailuresAfterClose = 3;

    static const QString CantChangeWhileActiveText;

private:
    bool Retrying() const { return open_ && Reconnect && Reconnect(); }
    // Connects to the current address and port, remembered as the attempt's target.
    void Attempt();
    void OnStateChanged(QAbstractSocket::SocketState state);
    void OnErrorOccurred(QAbstractSocket::SocketError error);
    // A failure of the current outage: shown in the default error box once the current event
    // is handled, unless the outage has had its box, the failure is still to pass quietly, or
    // the box of an earlier outage still stands.
    void ReportFailure(const QString& text);
    // Nothing came back in time: ends the connection, to be tried again.
    void OnSilence();
    // Something came back, or a new Open: no outage.
    void EndOutage();

    QString address_ = QStringLiteral("127.0.0.1");
    int port_ = 6980;
    QString attemptAddress_;   // target of the current or last attempt
    int attemptPort_ = 0;
    bool open_ = false;        // between Open and Close
    bool outageTold_ = false;  // this outage has had its box
    int quietFailures_ = 0;    // failed attempts still to pass without a box
    int silentEnds_ = 0;       // connections ended for silence since the last byte or restart
    bool answered_ = false;    // something came back since the current or last attempt began
    bool restarted_ = false;   // the relay's restart ended the current or last attempt's connection
    QString boxText_;          // the text of the last outage box shown
    QTimer retryTimer_;
    QTimer silenceTimer_; // runs from a request until any byte comes back
};

} // namespace ventolux
