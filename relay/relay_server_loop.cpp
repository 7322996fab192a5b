#include "relay/relay_server.h"

#include <QDateTime>

#include <pthread.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

#include "platform/clock.h"
#include "relay/socket_calls.h"

// The loop thread of the relay server: every client connection, the restart after a
// connection's end, and what it tells the GUI thread.
namespace portello {

namespace {

// One read takes at most this much; what is left is the next message.
constexpr qsizetype kMaxMessage = 64 * 1024;
constexpr int kAcceptRetryMs = 100;
constexpr int kEventsPerRound = 1024;

qint64 SteadyMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The program's clock; the PC's clock is taken in UTC, which needs no time-zone look-up on the
// loop thread.
QDateTime ClockNow()
{
    return platform::ClockIsFixed() ? platform::Now() : QDateTime::currentDateTimeUtc();
}

} // namespace

void RelayServer::Loop()
{
    ::pthread_setname_np(::pthread_self(), "relay loop");
    buffer_.resize(size_t(kMaxMessage));
    std::vector<epoll_event> events(kEventsPerRound);
    while (!stop_.load() && listening_.load()) {
        int timeout = -1;
        if (acceptPausedUntil_ != 0) {
            const qint64 left = acceptPausedUntil_ - SteadyMs();
            if (left <= 0) {
                acceptPausedUntil_ = 0;
                Watch(epoll_, listener_, EPOLLIN);
            } else {
                timeout = int(left);
            }
        }
        const int n = ::epoll_wait(epoll_, events.data(), kEventsPerRound, timeout);
        ++round_;
        roundTime_ = QDateTime();
        for (int i = 0; i < n; ++i) {
            const int fd = events[size_t(i)].data.fd;
            const quint32 what = events[size_t(i)].events;
            bool goOn = true;
            if (fd == wake_) {
                quint64 count = 0;
                (void)!::read(wake_, &count, sizeof count);
                RunQueries();
                if (stop_.load())
                    break;
            } else if (fd == listener_) {
                goOn = AcceptClients();
            } else if (size_t(fd) < connections_.size() && connections_[size_t(fd)].open) {
                if (what & EPOLLOUT)
                    goOn = ServerSocket1ClientWrite(fd);
                if (goOn && (what & (EPOLLIN | EPOLLHUP | EPOLLERR)))
                    goOn = ServerSocket1ClientRead(fd);
            }
            // A restart released every connection: the rest of this round is about them.
            if (!goOn)
                break;
        }
    }
    CloseConnections();
    CloseListener();
    listening_ = false;
    std::lock_guard lock(queryMutex_);
    loopRunning_ = false;
    if (query_) {
        query_();
        query_ = nullptr;
    }
    queryDone_.notify_all();
}

bool RelayServer::AcceptClients()
{
    for (;;) {
        const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd >= 0) {
            if (size_t(fd) >= connections_.size())
                connections_.resize(std::max(size_t(fd) + 1, connections_.size() * 2));
            connections_[size_t(fd)].open = true;
            Watch(epoll_, fd, EPOLLIN);
            clientCount_.fetch_add(1);
            continue;
        }
        switch (errno) {
        case EINTR:
        case ECONNABORTED:
        case EPROTO:
            continue;
        case EMFILE:
        case ENFILE:
        case ENOBUFS:
        case ENOMEM:
            // No descriptor for the waiting clients now: try again shortly.
            ::epoll_ctl(epoll_, EPOLL_CTL_DEL, listener_, nullptr);
            acceptPausedUntil_ = SteadyMs() + kAcceptRetryMs;
            Tell(kAcceptFailed);
            return true;
        default:
            return true;
        }
    }
}

bool RelayServer::ServerSocket1ClientRead(int fd)
{
    // All bytes available, up to kMaxMessage, are one message.
    qsizetype size = 0;
    while (size < kMaxMessage) {
        const ssize_t got = ::recv(fd, buffer_.data() + size, size_t(kMaxMessage - size), 0);
        if (got > 0) {
            size += got;
            if (size < kMaxMessage)
                break;
            continue;
        }
        if (got == 0) {
            if (size > 0)
                break; // the end comes with the next round
            return ServerSocket1ClientDisconnect(fd);
        }
        if (errno == EINTR)
            continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK)
            break;
        return ServerSocket1ClientError(fd);
    }
    const RelayAnswer answer = AnswerClientMessage(CurrentStores(), QByteArray::fromRawData(buffer_.data(), size));
    if (answer.Bytes.isEmpty())
        return true;
    // Noted before the send, so that the line is due by the time the client has the answer.
    if (answer.Group)
        NoteAnswered(*answer.Group);
    if (!Send(fd, answer.Bytes))
        return false;
    if (answer.CloseConnection)
        return ServerSocket1ClientDisconnect(fd);
    return true;
}

bool RelayServer::Send(int fd, const QByteArray& bytes)
{
    Connection& connection = connections_[size_t(fd)];
    // Still sending the rest of an earlier answer: this one is lost, like a send the
    // connection cannot take.
    if (connection.unsent)
        return true;
    const ssize_t sent = ::send(fd, bytes.constData(), size_t(bytes.size()), MSG_NOSIGNAL | MSG_DONTWAIT);
    if (sent == bytes.size())
        return true;
    if (sent >= 0) {
        // Taken in part: the rest follows when the socket has room, so that the client never
        // gets a cut answer.
        connection.unsent = std::make_unique<QByteArray>(bytes.mid(sent));
        Watch(epoll_, fd, EPOLLIN | EPOLLOUT, EPOLL_CTL_MOD);
        return true;
    }
    if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)
        return true;
    return ServerSocket1ClientError(fd);
}

bool RelayServer::ServerSocket1ClientWrite(int fd)
{
    Connection& connection = connections_[size_t(fd)];
    if (!connection.unsent)
        return true;
    QByteArray& rest = *connection.unsent;
    const ssize_t sent = ::send(fd, rest.constData(), size_t(rest.size()), MSG_NOSIGNAL | MSG_DONTWAIT);
    if (sent < 0) {
        if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)
            return true;
        return ServerSocket1ClientError(fd);
    }
    rest.remove(0, sent);
    if (rest.isEmpty()) {
        connection.unsent.reset();
        Watch(epoll_, fd, EPOLLIN, EPOLL_CTL_MOD);
    }
    return true;
}

bool RelayServer::ServerSocket1ClientDisconnect(int)
{
    return Restart();
}

bool RelayServer::ServerSocket1ClientError(int)
{
    // Handled by the restart; no box.
    return Restart();
}

bool RelayServer::Restart()
{
    restarting_ = true;
    CloseConnections();
    CloseListener();
    QString error;
    listener_ = ListenOn(port_, &error);
    if (listener_ < 0) {
        listening_ = false;
        {
            std::lock_guard lock(answeredMutex_);
            listenError_ = QString(error.constData(), error.size());
        }
        Tell(kListenFailed);
    } else {
        acceptPausedUntil_ = 0;
        Watch(epoll_, listener_, EPOLLIN);
    }
    restarting_ = false;
    return false;
}

void RelayServer::CloseConnections()
{
    for (size_t fd = 0; fd < connections_.size(); ++fd) {
        Connection& connection = connections_[fd];
        if (!connection.open)
            continue;
        ::close(int(fd));
        connection.open = false;
        connection.unsent.reset();
    }
    clientCount_ = 0;
}

void RelayServer::CloseListener()
{
    if (listener_ >= 0)
        ::close(listener_);
    listener_ = -1;
}

void RelayServer::RunQueries()
{
    std::lock_guard lock(queryMutex_);
    if (!query_)
        return;
    query_();
    query_ = nullptr;
    queryDone_.notify_all();
}

void RelayServer::NoteAnswered(station::StationGroup kind)
{
    const size_t index = size_t(GroupIndex(kind));
    if (notedRound_[index] == round_)
        return;
    notedRound_[index] = round_;
    // One reading of the clock per round.
    if (!roundTime_.isValid())
        roundTime_ = ClockNow();
    {
        std::lock_guard lock(answeredMutex_);
        answeredAt_[index] = roundTime_;
    }
    Tell(kAnswered);
}

void RelayServer::Tell(News news)
{
    // Only the first of a kind wakes the GUI thread; the rest wait for its handling.
    if ((news_.fetch_or(news) & news) != 0)
        return;
    const quint64 one = 1;
    (void)!::write(newsFd_, &one, sizeof one);
}

const GroupStores& RelayServer::CurrentStores()
{
    if (storesVersion_.load() != currentVersion_) {
        std::lock_guard lock(storesMutex_);
        for (size_t i = 0; i < current_.size(); ++i)
            current_[i] = QByteArray(stores_[i].constData(), stores_[i].size());
        currentVersion_ = storesVersion_.load();
    }
    return current_;
}

} // namespace portello
