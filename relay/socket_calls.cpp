/*
 * Wraps the raw socket calls the relay needs: opening a non-blocking listening socket on every
 * local address, turning an errno into display text and registering descriptors with epoll.
 * ListenOn reports failure as -1 plus text from SocketErrorText, so callers never read errno
 * themselves.
 */
#include "relay/socket_calls.h"

#include <QCoreApplication>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace portello {

namespace {

constexpr int kListenBacklog = 4096;

} // namespace

QString SocketErrorText(int error)
{
    const char* text = "Unknown error";
    switch (error) {
    case EADDRINUSE:
        text = "The bound address is already in use";
        break;
    case EACCES:
    case EPERM:
        text = "The address is protected";
        break;
    case EADDRNOTAVAIL:
        text = "The address is not available";
        break;
    case EMFILE:
    case ENFILE:
    case ENOBUFS:
    case ENOMEM:
        text = "Out of resources";
        break;
    default:
        break;
    }
    // The context is QNativeSocketEngine, so an installed Qt translation for that context applies;
    // without one the English text is returned.
    return QCoreApplication::translate("QNativeSocketEngine", text);
}

int ListenOn(int port, QString* error)
{
    int fd = ::socket(AF_INET6, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    const bool v6 = fd >= 0;
    // When no IPv6 socket can be made, it falls back to an IPv4-only socket.
    if (!v6)
        fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        *error = SocketErrorText(errno);
        return -1;
    }
    int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    int bound;
    if (v6) {
        int off = 0;
        ::setsockopt(fd, IPPROTO_IPV6, IPV6_V6ONLY, &off, sizeof off);
        sockaddr_in6 address{};
        address.sin6_family = AF_INET6;
        address.sin6_port = htons(quint16(port));
        address.sin6_addr = in6addr_any;
        bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    } else {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(quint16(port));
        address.sin_addr.s_addr = htonl(INADDR_ANY);
        bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    }
    // listen runs only when bind succeeded, and the error text is taken before close can change
    // errno.
    if (bound != 0 || ::listen(fd, kListenBacklog) != 0) {
        *error = SocketErrorText(errno);
        ::close(fd);
        return -1;
    }
    return fd;
}

void Watch(int epoll, int fd, quint32 events, int op)
{
    epoll_event event{};
    event.events = events;
    event.data.fd = fd;
    ::epoll_ctl(epoll, op, fd, &event);
}

} // namespace portello
