#pragma once

#include <QString>

#include <sys/epoll.h>

// The plain socket calls of the relay's TCP side.
namespace portello {

// The socket layer's own text (and translation) for an error number of socket, bind or listen.
QString SocketErrorText(int error);

// A non-blocking socket listening on every local address (IPv6 and IPv4) on the port, or -1
// and the error text.
int ListenOn(int port, QString* error);

// Adds a descriptor to an epoll set (or changes its events), with the descriptor as its data.
void Watch(int epoll, int fd, quint32 events, int op = EPOLL_CTL_ADD);

} // namespace portello
