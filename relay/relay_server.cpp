#include "relay/relay_server.h"

#include <QSocketNotifier>
#include <QTimer>

#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "platform/exception.h"
#include "relay/socket_calls.h"

// The GUI thread's side of the relay server: opening, closing, the stored groups and the news
// from the loop.
namespace portello {

namespace {

constexpr int kDeliveryIntervalMs = 250;

} // namespace

RelayServer::RelayServer(QObject* parent) : QObject(parent)
{
    newsFd_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    newsNotifier_ = new QSocketNotifier(qintptr(newsFd_), QSocketNotifier::Read, this);
    connect(newsNotifier_, &QSocketNotifier::activated, this, [this] { OnNews(); });
    deliveryTimer_ = new QTimer(this);
    deliveryTimer_->setSingleShot(true);
    deliveryTimer_->setInterval(kDeliveryIntervalMs);
    connect(deliveryTimer_, &QTimer::timeout, this, [this] {
        if (news_.load() & kAnswered)
            DeliverRequestTimes();
    });
}

RelayServer::~RelayServer()
{
    Close();
    delete newsNotifier_;
    ::close(newsFd_);
}

void RelayServer::Open(int port)
{
    if (listening_.load())
        return;
    // A loop that ended after a failed restart.
    Close();
    QString error;
    const int listener = ListenOn(port, &error);
    if (listener < 0)
        throw platform::Exception(error);
    epoll_ = ::epoll_create1(EPOLL_CLOEXEC);
    wake_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (epoll_ < 0 || wake_ < 0) {
        const int failure = errno;
        for (int fd : {listener, epoll_, wake_})
            if (fd >= 0)
                ::close(fd);
        epoll_ = wake_ = -1;
        throw platform::Exception(SocketErrorText(failure));
    }
    port_ = port;
    listener_ = listener;
    Watch(epoll_, listener_, EPOLLIN);
    Watch(epoll_, wake_, EPOLLIN);
    acceptPausedUntil_ = 0;
    stop_ = false;
    listening_ = true;
    {
        std::lock_guard lock(queryMutex_);
        loopRunning_ = true;
    }
    try {
        thread_ = std::thread([this] { Loop(); });
    } catch (const std::system_error&) {
        // No thread for the loop (out of resources): closed again, nothing left listening.
        {
            std::lock_guard lock(queryMutex_);
            loopRunning_ = false;
        }
        listening_ = false;
        for (int fd : {listener_, epoll_, wake_})
            ::close(fd);
        listener_ = epoll_ = wake_ = -1;
        throw platform::Exception(SocketErrorText(ENOMEM));
    }
}

void RelayServer::Close()
{
    if (!thread_.joinable())
        return;
    stop_ = true;
    const quint64 one = 1;
    (void)!::write(wake_, &one, sizeof one);
    thread_.join();
    ::close(epoll_);
    ::close(wake_);
    epoll_ = -1;
    wake_ = -1;
    listening_ = false;
}

void RelayServer::Publish(const GroupStores& stores)
{
    std::lock_guard lock(storesMutex_);
    // Copies of their own: no byte array is shared with the loop thread.
    for (size_t i = 0; i < stores.size(); ++i)
        stores_[i] = QByteArray(stores[i].constData(), stores[i].size());
    storesVersion_.fetch_add(1);
}

qint64 RelayServer::UnreadBytes()
{
    qint64 total = 0;
    RunOnLoop([this, &total] {
        for (size_t fd = 0; fd < connections_.size(); ++fd) {
            int waiting = 0;
            if (connections_[fd].open && ::ioctl(int(fd), FIONREAD, &waiting) == 0)
                total += waiting;
        }
    });
    return total;
}

void RelayServer::RunOnLoop(const std::function<void()>& work)
{
    std::unique_lock lock(queryMutex_);
    if (!loopRunning_) {
        lock.unlock();
        work();
        return;
    }
    query_ = work;
    const quint64 one = 1;
    (void)!::write(wake_, &one, sizeof one);
    queryDone_.wait(lock, [this] { return !query_; });
}

void RelayServer::OnNews()
{
    quint64 count = 0;
    (void)!::read(newsFd_, &count, sizeof count);
    if (news_.fetch_and(~unsigned(kAcceptFailed)) & kAcceptFailed)
        emit acceptError();
    if (news_.fetch_and(~unsigned(kListenFailed)) & kListenFailed) {
        QString error;
        {
            std::lock_guard lock(answeredMutex_);
            error = std::exchange(listenError_, QString());
        }
        emit ListenFailed(error);
    }
    // Answers are delivered now, or by the timer when a delivery was made a moment ago.
    if ((news_.load() & kAnswered) && !deliveryTimer_->isActive())
        DeliverRequestTimes();
}

void RelayServer::DeliverRequestTimes()
{
    // Cleared before the times are read: an answer noted after this posts a delivery again.
    news_.fetch_and(~unsigned(kAnswered));
    RequestTimes times;
    {
        std::lock_guard lock(answeredMutex_);
        times = answeredAt_;
    }
    deliveryTimer_->start();
    emit RequestsAnswered(times);
}

} // namespace portello
