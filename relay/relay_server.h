#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QObject>
#include <QString>

#include <array>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "relay/relay_protocol.h"

class QSocketNotifier;
class QTimer;

namespace portello {

// Time of the last answered request of each kind (8F ... CF) by the program's clock; invalid
// while none was answered.
using RequestTimes = std::array<QDateTime, 5>;

// The relay's TCP side: one listening socket and every client connection, served by one epoll
// loop on a thread of its own. The GUI thread opens and closes it, hands over the stored groups
// and is told, at most a few times a second, when requests were answered.
//
// The end or the error of any connection (and a message beginning with "-") closes every
// connection and the listening socket and listens again on the same port, inside the loop.
class RelayServer : public QObject {
    Q_OBJECT
public:
    explicit RelayServer(QObject* parent = nullptr);
    ~RelayServer() override;

    // Listens on every local address; throws platform::Exception with the socket's error text.
    // Does nothing while listening.
    void Open(int port);
    // Ends every connection and stops listening; returns when the loop thread has ended.
    void Close();
    bool IsListening() const { return listening_.load(); }

    // The groups that answers are built from from now on.
    void Publish(const GroupStores& stores);

    // Open client connections, and whether a restart is under way.
    int ClientCount() const { return clientCount_.load(); }
    bool RestartPending() const { return restarting_.load(); }
    // Bytes that arrived on the client connections and are not read yet.
    qint64 UnreadBytes();
    // Runs work on the loop thread between two rounds and returns when it is done; runs it here
    // when no loop runs.
    void RunOnLoop(const std::function<void()>& work);

signals:
    // On the GUI thread: requests were answered since the last signal.
    void RequestsAnswered(const portello::RequestTimes& times);
    // On the GUI thread: a waiting client could not be taken (no descriptor left); accepting
    // goes on shortly.
    void acceptError();
    // On the GUI thread: listening again after a restart failed; the server is closed.
    void ListenFailed(const QString& text);

private:
    struct Connection {
        bool open = false;
        std::unique_ptr<QByteArray> unsent; // rest of an answer the socket took only in part
    };

    // Loop thread.
    void Loop();
    bool AcceptClients();
    bool ServerSocket1ClientRead(int fd);
    bool ServerSocket1ClientWrite(int fd);
    bool ServerSocket1ClientDisconnect(int fd);
    bool ServerSocket1ClientError(int fd);
    bool Send(int fd, const QByteArray& bytes);
    bool Restart();
    void CloseConnections();
    void CloseListener();
    void RunQueries();
    void NoteAnswered(station::StationGroup kind);
    const GroupStores& CurrentStores();

    // What the loop tells the GUI thread: bits of kinds of news, and an eventfd that wakes the
    // GUI thread's notifier when a bit is newly set.
    enum News : unsigned { kAnswered = 1, kAcceptFailed = 2, kListenFailed = 4 };
    void Tell(News news);

    // GUI thread.
    void OnNews();
    void DeliverRequestTimes();

    // Set on the GUI thread while the loop does not run; the loop alone renews listener_ at a
    // restart.
    int port_ = 0;
    int listener_ = -1;
    int epoll_ = -1;
    int wake_ = -1;
    std::thread thread_;

    std::atomic<bool> listening_{false};
    std::atomic<bool> stop_{false};
    std::atomic<bool> restarting_{false};
    std::atomic<int> clientCount_{0};

    // Stored groups, replaced by the GUI thread, copied by the loop when their version moved.
    std::mutex storesMutex_;
    GroupStores stores_;
    std::atomic<quint64> storesVersion_{0};

    std::atomic<unsigned> news_{0};
    int newsFd_ = -1;
    QSocketNotifier* newsNotifier_;

    // Answered requests, written by the loop.
    std::mutex answeredMutex_;
    RequestTimes answeredAt_;
    QString listenError_;
    QTimer* deliveryTimer_;

    // Work the GUI thread asks the loop to do between two rounds.
    std::mutex queryMutex_;
    std::condition_variable queryDone_;
    std::function<void()> query_;
    bool loopRunning_ = false;

    // Loop thread only.
    std::vector<Connection> connections_; // by descriptor
    std::vector<char> buffer_;
    GroupStores current_;
    quint64 currentVersion_ = 0;
    quint64 round_ = 0;
    QDateTime roundTime_;
    std::array<quint64, 5> notedRound_{};
    qint64 acceptPausedUntil_ = 0;
};

} // namespace portello
