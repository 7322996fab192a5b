// Load figures of the relay's TCP side: answered requests per second and p50/p99 latency with
// 1, 100, 1000 and 10000 connected clients, at the client's request cadence and flat out, for
// portello's TForm1 and, as the reference, a minimal single-threaded epoll server that answers
// the same requests. Prints one line per run, the resident memory per connected client of the
// server process, and the ratio of the two.
//
// Usage: relay_load_bench [seconds per flat-out run (default 3)] [max clients (default 10000)]
// The load generator runs in a child process, so that each side has its own open-file limit.

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/error_guard.h"
#include "platform/message_box.h"
#include "relay/main_window.h"
#include "station/groups.h"

namespace {

using Clock = std::chrono::steady_clock;

// Monotonic nanoseconds, used for latencies, tick times and deadlines.
std::int64_t NowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
}

void RaiseFileLimit()
{
    rlimit limit{};
    // Raises the soft limit on open files to the hard limit. main calls this before fork, so both
    // processes inherit the higher limit.
    if (::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &limit);
    }
}

quint16 FreePort()
{
    // Binding with sin_port left at zero lets the kernel choose a free port; getsockname then
    // reads back the port it chose.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    return ntohs(address.sin_port);
}

// A valid group of each kind, the same for both servers.
QByteArray SampleGroup(station::StationGroup kind)
{
    // A group is the start byte, then GroupLength - 2 filler bytes, then a checksum over
    // everything before it. The filler (i * 7 + 3) % 0x80 stays below 0x80: i = 0 gives 3, i = 20
    // gives 143 % 128 = 15.
    QByteArray group(1, char(station::GroupStartByte(kind)));
    for (int i = 0; i < station::GroupLength(kind) - 2; ++i)
        group.append(char((i * 7 + 3) % 0x80));
    group.append(char(station::GroupChecksum(group)));
    return group;
}

// ---- reference server -------------------------------------------------------------------

void RunReferenceServer(quint16 port, int stopFd)
{
    // All answers are built once, so a request only costs a lookup and a send.
    std::vector<QByteArray> groups;
    for (station::StationGroup kind : station::AllStationGroups)
        groups.push_back(SampleGroup(kind));

    // Non-blocking, so the accept loop below ends when no connection is waiting instead of
    // blocking.
    const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    int on = 1;
    ::setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    // The backlog of 4096 lets a burst of connects from the generator queue up while the loop is
    // busy.
    if (::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(listener, 4096) != 0) {
        std::perror("reference server");
        return;
    }
    // Level-triggered epoll. stopFd is the read end of a pipe, and main writes one byte to it to
    // end the loop.
    const int ep = ::epoll_create1(0);
    epoll_event event{};
    event.events = EPOLLIN;
    event.data.fd = listener;
    ::epoll_ctl(ep, EPOLL_CTL_ADD, listener, &event);
    event.data.fd = stopFd;
    ::epoll_ctl(ep, EPOLL_CTL_ADD, stopFd, &event);

    std::vector<epoll_event> events(1024);
    std::vector<char> buffer(65536);
    for (;;) {
        const int n = ::epoll_wait(ep, events.data(), int(events.size()), -1);
        for (int i = 0; i < n; ++i) {
            const int fd = events[i].data.fd;
            // Returns at once, closing the epoll set and the listener, which ends the thread.
            if (fd == stopFd) {
                ::close(ep);
                ::close(listener);
                return;
            }
            if (fd == listener) {
                // Accepts until accept4 fails, typically because no connection is left waiting,
                // since several may arrive behind one readiness event.
                for (;;) {
                    const int client = ::accept4(listener, nullptr, nullptr, SOCK_NONBLOCK);
                    if (client < 0)
                        break;
                    epoll_event clientEvent{};
                    clientEvent.events = EPOLLIN;
                    clientEvent.data.fd = client;
                    ::epoll_ctl(ep, EPOLL_CTL_ADD, client, &clientEvent);
                }
                continue;
            }
            // A result of 0 or less means end of stream or an error, and the client is closed.
            // Closing also removes it from the epoll set.
            const ssize_t got = ::recv(fd, buffer.data(), buffer.size(), 0);
            if (got <= 0) {
                ::close(fd);
                continue;
            }
            // Only the first byte of what arrived selects the answer. The generator sends one-byte
            // requests.
            const auto kind = station::GroupFromStartByte(quint8(buffer[0]));
            if (kind) {
                const QByteArray& answer = groups[size_t(portello::GroupIndex(*kind))];
                ::send(fd, answer.constData(), size_t(answer.size()), MSG_NOSIGNAL | MSG_DONTWAIT);
            } else if (buffer[0] == '-') {
                ::send(fd, "+Disconnect", 11, MSG_NOSIGNAL | MSG_DONTWAIT);
                ::close(fd);
            } else {
                // Anything unrecognised is echoed back after the "Unknown: " prefix.
                QByteArray answer = QByteArray("Unknown: ") + QByteArray(buffer.data(), int(got));
                ::send(fd, answer.constData(), size_t(answer.size()), MSG_NOSIGNAL | MSG_DONTWAIT);
            }
        }
    }
}

// Resident memory of a process in KB (VmRSS), 0 when unknown.
long ResidentKb(pid_t pid)
{
    // Reads the key at the start of each line of the status file; the ignore call skips up to 4096
    // characters to reach the next line.
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string key;
    while (status >> key) {
        if (key == "VmRSS:") {
            long kb = 0;
            status >> kb;
            return kb;
        }
        status.ignore(1 << 12, '\n');
    }
    return 0;
}

// ---- load generator ---------------------------------------------------------------------

struct Connection {
    int fd = -1;
    // Set by Send and cleared by Poll once expected bytes have arrived. While it is set, cadence
    // ticks send nothing more on this connection.
    bool outstanding = false;
    std::int64_t sentNs = 0;
    int expected = 0;
    int received = 0;
    // An index into AllStationGroups. After each answer it cycles through 0 to 4, and in cadence
    // mode a due tick overwrites it.
    int nextKind = 0;
    // A countdown of the client's seconds. It starts at 59, so the first tick sees 58.
    int counter = 59;
    // The absolute time, in steady-clock nanoseconds, of this client's next cadence tick.
    std::int64_t nextTickNs = 0;
};

struct Figures {
    double perSecond = 0;
    double p50us = 0;
    double p99us = 0;
    std::int64_t answered = 0;
};

class LoadGenerator {
public:
    explicit LoadGenerator(quint16 port) : port_(port), ep_(::epoll_create1(0)) {}

    // SO_LINGER with a zero timeout makes close reset the connection instead of closing it
    // gracefully. This avoids leaving thousands of sockets in TIME_WAIT between servers.
    ~LoadGenerator()
    {
        for (Connection& c : connections_) {
            linger hard{1, 0};
            ::setsockopt(c.fd, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
            ::close(c.fd);
        }
        ::close(ep_);
    }

    // Connects until `count` clients are up and each has had one answer.
    bool GrowTo(int count)
    {
        // Only connections added by this call get a first request. Earlier ones are already idle,
        // because the previous Run ended with a Drain.
        const size_t first = connections_.size();
        while (int(connections_.size()) < count) {
            const int fd = Connect();
            if (fd < 0)
                return false;
            Connection c;
            c.fd = fd;
            connections_.push_back(c);
            epoll_event event{};
            event.events = EPOLLIN;
            // The epoll data holds an index rather than a pointer, so it stays valid when
            // push_back reallocates the vector.
            event.data.u64 = connections_.size() - 1;
            ::epoll_ctl(ep_, EPOLL_CTL_ADD, fd, &event);
        }
        for (size_t i = first; i < connections_.size(); ++i)
            Send(connections_[i], NowNs());
        // Returns false if any answer is still missing after 30 s.
        return Drain(NowNs() + 30'000'000'000LL);
    }

    // cadence: each client ticks once a second (ticks spread evenly over the second) and on a
    // tick sends the first request that the client's seconds counter selects.
    Figures Run(bool cadence, double seconds)
    {
        latencies_.clear();
        answered_ = 0;
        counting_ = true;
        const std::int64_t start = NowNs();
        const std::int64_t end = start + std::int64_t(seconds * 1e9);
        const size_t n = connections_.size();
        if (cadence) {
            for (size_t i = 0; i < n; ++i) {
                // Spreads the ticks evenly over one second. For example, n = 4 gives offsets of 0,
                // 250, 500 and 750 ms.
                connections_[i].nextTickNs = start + std::int64_t(1e9 * double(i) / double(n));
                connections_[i].counter = 59;
            }
        } else {
            for (Connection& c : connections_)
                Send(c, start);
        }
        size_t cursor = 0;
        // Set after the initial sends, so only Poll's resend on each answer keeps the flat-out
        // load going.
        flatOut_ = !cadence;
        while (NowNs() < end) {
            Poll(1);
            if (!cadence)
                continue;
            const std::int64_t now = NowNs();
            // Ticks stay ordered by index and each advances by exactly one second, so due
            // connections follow the cursor. The loop stops at the first one not yet due, handling
            // at most n per pass.
            for (size_t steps = 0; steps < n && connections_[cursor].nextTickNs <= now; ++steps) {
                Connection& c = connections_[cursor];
                c.nextTickNs += 1'000'000'000LL;
                c.counter = c.counter == 0 ? 59 : c.counter - 1;
                // For example, counter 57 gives kind 0 (57 % 3 = 0), counter 14 gives kind 1, and
                // counter 58 gives -1, meaning nothing is due.
                const int due = DueKind(c.counter);
                if (due >= 0 && !c.outstanding) {
                    c.nextKind = due;
                    Send(c, now);
                }
                cursor = (cursor + 1) % n;
            }
        }
        flatOut_ = false;
        // Counting stops before the Drain below, so answers that arrive after the deadline do not
        // enter the figures.
        counting_ = false;
        Figures figures;
        figures.answered = answered_;
        // Divides by the requested run length rather than the measured time.
        figures.perSecond = double(answered_) / seconds;
        if (!latencies_.empty()) {
            std::sort(latencies_.begin(), latencies_.end());
            figures.p50us = double(latencies_[latencies_.size() / 2]) / 1000.0;
            // With 200 samples, p50 is index 100 and p99 is index 198. A single sample gives index
            // 0 for both.
            figures.p99us = double(latencies_[std::min(latencies_.size() - 1, latencies_.size() * 99 / 100)]) / 1000.0;
        }
        // Waits up to 10 s for outstanding answers, so the next Run or GrowTo starts with every
        // connection idle.
        Drain(NowNs() + 10'000'000'000LL);
        return figures;
    }

private:
    // The first matching divisor wins. For example, 21 is a multiple of both 3 and 7 but yields
    // kind 0, and 0 also yields kind 0.
    static int DueKind(int c)
    {
        if (c % 3 == 0)
            return 0;
        if (c % 7 == 0)
            return 1;
        if (c % 11 == 0)
            return 2;
        if (c % 13 == 0)
            return 3;
        if (c % 17 == 0)
            return 4;
        return -1;
    }

    int Connect()
    {
        // Blocking connects to loopback, retried up to 200 times 50 ms apart (about 10 s in all).
        // This covers a server that is not listening yet.
        for (int attempt = 0; attempt < 200; ++attempt) {
            const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
            if (fd < 0)
                return -1;
            int on = 1;
            ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
            sockaddr_in address{};
            address.sin_family = AF_INET;
            address.sin_port = htons(port_);
            address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
                ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
                return fd;
            }
            ::close(fd);
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return -1;
    }

    void Send(Connection& c, std::int64_t now)
    {
        const station::StationGroup kind = station::AllStationGroups[size_t(c.nextKind)];
        const char request = char(station::GroupStartByte(kind));
        // The request is the single start byte, and the expected answer is a whole group of that
        // kind's length.
        c.expected = station::GroupLength(kind);
        c.received = 0;
        c.sentNs = now;
        c.outstanding = true;
        ::send(c.fd, &request, 1, MSG_NOSIGNAL);
    }

    void Poll(int timeoutMs)
    {
        epoll_event events[1024];
        const int n = ::epoll_wait(ep_, events, 1024, timeoutMs);
        char buffer[4096];
        for (int i = 0; i < n; ++i) {
            Connection& c = connections_[events[i].data.u64];
            for (;;) {
                // Reads until recv returns 0 or less. On these non-blocking sockets that happens
                // once the buffered data is used up.
                const ssize_t got = ::recv(c.fd, buffer, sizeof buffer, 0);
                if (got <= 0)
                    break;
                // Only byte counts are kept; the contents of the answer are never checked.
                c.received += int(got);
            }
            // Latency is measured from the send to the poll pass in which the last expected byte
            // was read.
            if (c.outstanding && c.received >= c.expected) {
                const std::int64_t now = NowNs();
                c.outstanding = false;
                if (counting_) {
                    ++answered_;
                    latencies_.push_back(now - c.sentNs);
                }
                c.nextKind = (c.nextKind + 1) % 5;
                if (flatOut_)
                    Send(c, now);
            }
        }
    }

    bool Drain(std::int64_t deadline)
    {
        for (;;) {
            bool any = false;
            for (const Connection& c : connections_)
                any = any || c.outstanding;
            // Polls in 10 ms steps until no connection is outstanding, and returns false once the
            // deadline has passed.
            if (!any)
                return true;
            if (NowNs() > deadline)
                return false;
            Poll(10);
        }
    }

    quint16 port_;
    int ep_;
    std::vector<Connection> connections_;
    std::vector<std::int64_t> latencies_;
    std::int64_t answered_ = 0;
    bool counting_ = false;
    bool flatOut_ = false;
};

int RunGenerator(quint16 relayPort, quint16 referencePort, double seconds, int maxClients)
{
    const int counts[] = {1, 100, 1000, 10000};
    struct Row {
        int clients;
        Figures figures[2][2]; // [server][cadence, flat out]
        bool ok[2] = {false, false};
        double kbPerClient[2] = {0, 0};
    };
    std::vector<Row> rows;
    // Rows above maxClients are dropped. For example, a limit of 500 keeps the 1- and 100-client
    // rows.
    for (int count : counts)
        if (count <= maxClients)
            rows.push_back(Row{count, {}, {}});

    const char* names[2] = {"portello", "epoll reference"};
    const quint16 ports[2] = {relayPort, referencePort};
    // Both servers run in the parent process, one after the other.
    const pid_t serverProcess = ::getppid();
    for (int server = 0; server < 2; ++server) {
        // A new generator for each server. Its destructor resets all of its connections before the
        // next server is measured.
        LoadGenerator generator(ports[server]);
        // Per connected client: the growth from the first row on, so that the loop's fixed
        // costs (thread stack, buffers) do not count.
        long firstKb = 0;
        int firstClients = 0;
        for (Row& row : rows) {
            // GrowTo only adds the difference from the previous row. For example, going from 1 to
            // 100 clients opens 99 more.
            row.ok[server] = generator.GrowTo(row.clients);
            if (!row.ok[server]) {
                std::printf("%-16s %6d clients: could not connect them all\n", names[server], row.clients);
                std::fflush(stdout);
                // After a failure, larger rows are skipped for this server. ok stays false, which
                // excludes the row from both summaries.
                break;
            }
            for (int mode = 0; mode < 2; ++mode) {
                // At the cadence a client asks less than once a second: give the run long
                // enough for some requests of every client.
                const double runSeconds = mode == 0 ? std::max(seconds, 3.0) + 2.0 : seconds;
                const Figures f = generator.Run(mode == 0, runSeconds);
                row.figures[server][mode] = f;
                std::printf("%-16s %6d clients %-9s %10.0f answers/s  p50 %9.1f us  p99 %9.1f us  (%lld answers in %.0f s)\n",
                            names[server], row.clients, mode == 0 ? "cadence" : "flat out", f.perSecond, f.p50us,
                            f.p99us, static_cast<long long>(f.answered), runSeconds);
                std::fflush(stdout);
            }
            // With every client still connected, after both runs.
            const long kb = ResidentKb(serverProcess);
            if (firstClients == 0) {
                firstKb = kb;
                firstClients = row.clients;
                std::printf("%-16s %6d clients resident %8ld KB\n", names[server], row.clients, kb);
            } else {
                // For example, 50000 KB at 1 client and 51980 KB at 100 clients gives 1980 / 99 =
                // 20 KB per connected client.
                row.kbPerClient[server] = double(kb - firstKb) / double(row.clients - firstClients);
                std::printf("%-16s %6d clients resident %8ld KB, %+8ld KB for %d more clients: %6.2f KB per connected client\n",
                            names[server], row.clients, kb, kb - firstKb, row.clients - firstClients,
                            row.kbPerClient[server]);
            }
            std::fflush(stdout);
        }
    }
    std::printf("\nratio portello / reference (answers per second; p99 latency)\n");
    for (const Row& row : rows) {
        if (!row.ok[0] || !row.ok[1])
            continue;
        for (int mode = 0; mode < 2; ++mode) {
            const Figures& a = row.figures[0][mode];
            const Figures& b = row.figures[1][mode];
            // A ratio is printed as 0 when the reference figure is zero, which avoids dividing by
            // zero.
            std::printf("%6d clients %-9s throughput %6.3f   p99 latency %8.2f\n", row.clients,
                        mode == 0 ? "cadence" : "flat out", b.perSecond > 0 ? a.perSecond / b.perSecond : 0.0,
                        b.p99us > 0 ? a.p99us / b.p99us : 0.0);
        }
    }
    std::printf("\nresident memory per connected client (KB), portello / reference\n");
    for (const Row& row : rows)
        if (row.ok[0] && row.ok[1] && &row != &rows.front())
            std::printf("%6d clients %10.2f %10.2f\n", row.clients, row.kbPerClient[0], row.kbPerClient[1]);
    std::fflush(stdout);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // A non-numeric argument reads as 0 and is raised to the minimum, 0.5 s for the run length or
    // 1 client.
    const double seconds = argc > 1 ? std::max(0.5, std::atof(argv[1])) : 3.0;
    const int maxClients = argc > 2 ? std::max(1, std::atoi(argv[2])) : 10000;
    RaiseFileLimit();
    // Both ports are chosen before fork, so the parent and the child know them without further
    // exchange.
    const quint16 relayPort = FreePort();
    const quint16 referencePort = FreePort();

    // Flushes stdout so that output still in the buffer is not printed a second time by the child
    // after fork.
    std::fflush(stdout);
    const pid_t child = ::fork();
    if (child < 0) {
        std::perror("fork");
        return 1;
    }
    if (child == 0)
        std::_Exit(RunGenerator(relayPort, referencePort, seconds, maxClients));

    // Qt is only set up in the parent, after the fork.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    int stopPipe[2];
    if (::pipe(stopPipe) != 0)
        return 1;
    std::thread reference(RunReferenceServer, referencePort, stopPipe[0]);

    QTemporaryDir dir;
    {
        QFile ini(dir.filePath(QStringLiteral("portello.ini")));
        if (!ini.open(QIODevice::WriteOnly))
            return 1;
        // The COM port setting points to a path inside the temporary folder, and nothing in this
        // program creates a file there.
        ini.write(QStringLiteral("[Server]\r\nPort=%1\r\n[COMPort]\r\nPort=%2\r\n")
                      .arg(relayPort)
                      .arg(dir.filePath(QStringLiteral("no-serial-line")))
                      .toUtf8());
    }
    portello::TForm1 form(dir.filePath(QStringLiteral("portello.ini")));
    {
        // The serial line is not part of the figures: its open failure is only recorded, and
        // the stores are filled through the packet handlers.
        platform::MessageBoxRecorder boxes;
        platform::Guard([&] { form.Serverstarten1Click(); });
    }
    // mid(1) strips the start byte, so each handler receives the payload the way a packet reader
    // would deliver it.
    form.ComDataPacket1Packet(SampleGroup(station::StationGroup::G8F).mid(1));
    form.ComDataPacket2Packet(SampleGroup(station::StationGroup::G9F).mid(1));
    form.ComDataPacket3Packet(SampleGroup(station::StationGroup::GAF).mid(1));
    form.ComDataPacket4Packet(SampleGroup(station::StationGroup::GBF).mid(1));
    form.ComDataPacket5Packet(SampleGroup(station::StationGroup::GCF).mid(1));
    // Stops the child before returning, so it does not keep trying to connect to a relay that is
    // not listening.
    if (!form.ServerActive()) {
        std::fprintf(stderr, "portello did not listen on port %u\n", relayPort);
        ::kill(child, SIGTERM);
        return 1;
    }

    int status = 0;
    QTimer watch;
    // Checks every 50 ms, without blocking, whether the child has ended. Meanwhile the event loop
    // keeps serving portello's sockets, and it quits once the child has finished.
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (::waitpid(child, &status, WNOHANG) == child)
            app.quit();
    });
    watch.start(50);
    app.exec();

    const char stop = 1;
    (void)!::write(stopPipe[1], &stop, 1);
    reference.join();
    // Passes on the generator's exit code, or 1 if the child did not exit normally, for example
    // because it was killed by a signal.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}
