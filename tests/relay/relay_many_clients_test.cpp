#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/epoll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "relay_fixture.h"

using portello::ChecksumLine;
using portello::RequestLine;
using station::StationGroup;

namespace {

QByteArray Request(StationGroup kind)
{
    return QByteArray(1, char(station::GroupStartByte(kind)));
}

// As many clients as the open-file limit (raised as far as allowed, as the relay does) leaves
// room for: each takes a descriptor here and one in the relay.
int ClientsWithinFileLimit(int wanted)
{
    rlimit files{};
    if (::getrlimit(RLIMIT_NOFILE, &files) != 0)
        return 0;
    if (files.rlim_cur < files.rlim_max) {
        files.rlim_cur = files.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &files);
        ::getrlimit(RLIMIT_NOFILE, &files);
    }
    const rlim_t room = files.rlim_cur > 200 ? (files.rlim_cur - 200) / 2 : 0;
    return int(std::min<rlim_t>(rlim_t(wanted), room));
}

// Clients on a thread of their own, each asking flat out for the five kinds in turn and
// checking every answer against the groups the station may have sent (seed firstSeed + round).
// One of them says "-Disconnect" when told to.
class Crowd {
public:
    Crowd(quint16 port, int clients, int firstSeed, int rounds) : port_(port), firstSeed_(firstSeed), rounds_(rounds)
    {
        clients_.resize(size_t(clients));
        thread_ = std::thread([this] { Run(); });
    }

    ~Crowd()
    {
        quit_ = true;
        thread_.join();
    }

    std::atomic<int> connectFailures{0};
    std::atomic<int> servedOnce{0};     // clients with at least one answer
    std::atomic<qint64> answers{0};     // group answers
    std::atomic<int> mixed{0};          // answers that are no group the station sent
    std::atomic<int> older{0};          // answers older than one the same client had before
    std::atomic<int> cut{0};            // connections that ended inside an answer
    std::atomic<int> ended{0};          // connections the relay ended
    std::atomic<bool> disconnectNow{false};
    std::atomic<bool> done{false};
    std::vector<std::atomic<qint64>> perRound = std::vector<std::atomic<qint64>>(64);
    QByteArray disconnectAnswer;        // read after done

private:
    struct Client {
        int fd = -1;
        int kind = 0;
        int expected = 0;
        QByteArray received;
        bool served = false;
        bool ended = false;
        bool saidDisconnect = false;
        std::array<int, 5> newest{-1, -1, -1, -1, -1};
    };

    int Connect()
    {
        for (int attempt = 0; attempt < 100 && !quit_; ++attempt) {
            const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in address{};
            address.sin_family = AF_INET;
            address.sin_port = htons(port_);
            address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
                ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
                return fd;
            }
            ::close(fd);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return -1;
    }

    void Ask(Client& c)
    {
        const StationGroup kind = station::AllStationGroups[size_t(c.kind)];
        c.expected = station::GroupLength(kind);
        ::send(c.fd, Request(kind).constData(), 1, MSG_NOSIGNAL);
    }

    // The round of the group an answer is, or -1.
    int RoundOf(StationGroup kind, const QByteArray& answer) const
    {
        for (int round = 0; round < rounds_; ++round)
            if (answer == relaytest::MakeGroup(kind, firstSeed_ + round))
                return round;
        return -1;
    }

    void Answered(Client& c, const QByteArray& answer)
    {
        const StationGroup kind = station::AllStationGroups[size_t(c.kind)];
        const int round = RoundOf(kind, answer);
        if (round < 0) {
            ++mixed;
        } else {
            if (round < c.newest[size_t(c.kind)])
                ++older;
            c.newest[size_t(c.kind)] = std::max(c.newest[size_t(c.kind)], round);
            ++perRound[size_t(round)];
        }
        ++answers;
        if (!c.served) {
            c.served = true;
            ++servedOnce;
        }
        c.kind = (c.kind + 1) % 5;
    }

    void Run()
    {
        const int ep = ::epoll_create1(0);
        for (size_t i = 0; i < clients_.size(); ++i) {
            Client& c = clients_[i];
            c.fd = Connect();
            if (c.fd < 0) {
                ++connectFailures;
                c.ended = true;
                ++ended;
                continue;
            }
            epoll_event event{};
            event.events = EPOLLIN;
            event.data.u64 = i;
            ::epoll_ctl(ep, EPOLL_CTL_ADD, c.fd, &event);
            c.kind = int(i % 5);
            Ask(c);
        }
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(3);
        epoll_event events[256];
        char buffer[4096];
        while (!quit_ && ended < int(clients_.size()) && std::chrono::steady_clock::now() < deadline) {
            const int n = ::epoll_wait(ep, events, 256, 50);
            for (int e = 0; e < n; ++e) {
                Client& c = clients_[events[e].data.u64];
                if (c.ended)
                    continue;
                for (;;) {
                    const ssize_t got = ::recv(c.fd, buffer, sizeof buffer, 0);
                    if (got > 0) {
                        c.received.append(buffer, got);
                        continue;
                    }
                    if (got == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
                        c.ended = true;
                        ++ended;
                    }
                    if (got < 0 && errno == EINTR)
                        continue;
                    break;
                }
                if (c.saidDisconnect) {
                    disconnectAnswer = c.received;
                    if (c.ended)
                        ::close(c.fd);
                    continue;
                }
                // Only one request is out at a time, so a whole answer is what came.
                if (c.received.size() >= c.expected) {
                    Answered(c, c.received.left(c.expected));
                    c.received.remove(0, c.expected);
                    if (!c.received.isEmpty())
                        ++mixed;
                    c.received.clear();
                }
                if (c.ended) {
                    if (!c.received.isEmpty())
                        ++cut;
                    ::close(c.fd);
                    continue;
                }
                if (c.received.isEmpty()) {
                    if (&c == &clients_.front() && disconnectNow) {
                        c.saidDisconnect = true;
                        ::send(c.fd, "-Disconnect", 11, MSG_NOSIGNAL);
                    } else {
                        Ask(c);
                    }
                }
            }
        }
        for (Client& c : clients_)
            if (!c.ended)
                ::close(c.fd);
        ::close(ep);
        done = true;
    }

    quint16 port_;
    int firstSeed_;
    int rounds_;
    std::vector<Client> clients_;
    std::atomic<bool> quit_{false};
    std::thread thread_;
};

class RelayManyClients : public relaytest::RelayFixture {
protected:
    static constexpr int kFirstSeed = 40;

    void FeedRound(int round)
    {
        FeedAllGroups(kFirstSeed + round);
    }

    // A fresh client is served the groups of the round.
    bool ServedAfterwards(int round)
    {
        for (int attempt = 0; attempt < 50; ++attempt) {
            relaytest::Client client(port);
            if (!client.WaitConnected())
                continue;
            bool all = true;
            for (StationGroup kind : station::AllStationGroups)
                all = all
                    && client.Ask(Request(kind), station::GroupLength(kind)) == relaytest::MakeGroup(kind, kFirstSeed + round);
            if (all)
                return true;
        }
        return false;
    }
};

} // namespace

TEST_F(RelayManyClients, DisconnectAmidAThousandClientsEndsEveryConnectionAndNoAnswerIsMixed)
{
    const int clients = ClientsWithinFileLimit(1000);
    ASSERT_GE(clients, 100);
    constexpr int kRounds = 8;
    Start();
    FeedRound(0);

    Crowd crowd(port, clients, kFirstSeed, kRounds);
    ASSERT_TRUE(QTest::qWaitFor([&] { return crowd.servedOnce == clients || crowd.done; }, 120000));
    ASSERT_EQ(crowd.connectFailures.load(), 0);
    ASSERT_EQ(crowd.servedOnce.load(), clients);
    EXPECT_EQ(form->ClientCount(), clients);

    // New groups arrive on the serial line while every client keeps asking.
    for (int round = 1; round < kRounds - 1; ++round) {
        FeedRound(round);
        const qint64 before = crowd.answers;
        ASSERT_TRUE(QTest::qWaitFor([&] { return crowd.answers >= before + clients || crowd.done; }, 60000));
    }
    // One says "-Disconnect" while the others are waiting for answers, and the station sends on.
    crowd.disconnectNow = true;
    FeedRound(kRounds - 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return crowd.done.load(); }, 200000));

    EXPECT_EQ(crowd.disconnectAnswer, QByteArray("+Disconnect"));
    EXPECT_EQ(crowd.ended.load(), clients);
    EXPECT_EQ(crowd.mixed.load(), 0);
    EXPECT_EQ(crowd.older.load(), 0);
    EXPECT_EQ(crowd.cut.load(), 0);
    int roundsSeen = 0;
    for (int round = 0; round < kRounds; ++round)
        roundsSeen += crowd.perRound[size_t(round)] > 0 ? 1 : 0;
    EXPECT_GE(roundsSeen, kRounds - 1);

    // The server listens again on the same port and holds the last groups.
    ASSERT_TRUE(Settle(60000));
    EXPECT_TRUE(form->ServerActive());
    EXPECT_TRUE(ServedAfterwards(kRounds - 1));
}

TEST_F(RelayManyClients, StopWhileManyClientsAskEndsThemAndStartsAgain)
{
    const int clients = ClientsWithinFileLimit(500);
    ASSERT_GE(clients, 100);
    Start();
    FeedRound(0);
    {
        Crowd crowd(port, clients, kFirstSeed, 2);
        ASSERT_TRUE(QTest::qWaitFor([&] { return crowd.servedOnce == clients || crowd.done; }, 120000));
        ASSERT_EQ(crowd.servedOnce.load(), clients);
        form->Serveranhalten1->trigger();
        EXPECT_FALSE(form->ServerActive());
        EXPECT_EQ(form->ClientCount(), 0);
        ASSERT_TRUE(QTest::qWaitFor([&] { return crowd.done.load(); }, 200000));
        EXPECT_EQ(crowd.ended.load(), clients);
        EXPECT_EQ(crowd.mixed.load(), 0);
        EXPECT_EQ(crowd.cut.load(), 0);
        EXPECT_FALSE(relaytest::CanConnect(port));
    }
    Start();
    FeedRound(1);
    EXPECT_TRUE(ServedAfterwards(1));
}

// The request lines are written a few times a second at most; each shows the last answered
// request of its kind.
TEST_F(RelayManyClients, RequestLinesShowTheLastRequestOfEachKind)
{
    Start();
    FeedRound(0);
    relaytest::Client client(port);
    ASSERT_TRUE(client.WaitConnected());
    const QDateTime at(QDate(2002, 12, 14), QTime(14, 30, 0));
    platform::SetClock(at);
    EXPECT_EQ(client.Ask(Request(StationGroup::G8F), 35), relaytest::MakeGroup(StationGroup::G8F, kFirstSeed));
    EXPECT_TRUE(WaitLine(RequestLine(StationGroup::G8F), QStringLiteral("14:30:00 -> 8F"))) << Line(5).toStdString();

    // Quick requests, most of them inside one refresh: the lines end at the last of each kind.
    for (int second = 1; second <= 20; ++second) {
        platform::SetClock(at.addSecs(second));
        EXPECT_EQ(client.Ask(Request(StationGroup::G8F), 35), relaytest::MakeGroup(StationGroup::G8F, kFirstSeed));
        if (second == 5) {
            EXPECT_EQ(client.Ask(Request(StationGroup::GAF), 31), relaytest::MakeGroup(StationGroup::GAF, kFirstSeed));
        }
    }
    EXPECT_TRUE(WaitLine(RequestLine(StationGroup::G8F), QStringLiteral("14:30:20 -> 8F"))) << Line(5).toStdString();
    EXPECT_TRUE(WaitLine(RequestLine(StationGroup::GAF), QStringLiteral("14:30:05 -> AF"))) << Line(7).toStdString();
    // A later refresh leaves the line of a kind nobody asked for since as it was.
    platform::SetClock(at.addSecs(30));
    EXPECT_EQ(client.Ask(Request(StationGroup::GCF), 27), relaytest::MakeGroup(StationGroup::GCF, kFirstSeed));
    EXPECT_TRUE(WaitLine(RequestLine(StationGroup::GCF), QStringLiteral("14:30:30 -> CF"))) << Line(9).toStdString();
    EXPECT_EQ(Line(RequestLine(StationGroup::GAF)), QStringLiteral("14:30:05 -> AF"));
    EXPECT_EQ(Line(RequestLine(StationGroup::G8F)), QStringLiteral("14:30:20 -> 8F"));
    EXPECT_TRUE(Line(RequestLine(StationGroup::G9F)).isEmpty());
    EXPECT_TRUE(Line(RequestLine(StationGroup::GBF)).isEmpty());
    // The checksum lines are the serial side's.
    EXPECT_TRUE(Line(ChecksumLine(StationGroup::G8F)).endsWith(QStringLiteral(" OK!")));
}

// Listening again after a connection's end fails (here: no descriptor left): the error box
// shows, the server stays closed, and "Server starten" opens it again.
TEST_F(RelayManyClients, ARestartThatCannotListenLeavesTheServerClosed)
{
    Start();
    // The sanitizer build checks the end of a loop thread once in a process and needs a free
    // descriptor for that: one end here, before the descriptors run out.
    form->Serveranhalten1->trigger();
    Start();
    FeedRound(0);
    platform::MessageBoxRecorder boxes;
    ASSERT_TRUE(relaytest::LeaveWithoutDescriptorsLeft(*form->ServerSocket1, port));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !boxes.Empty(); }, 10000));
    ASSERT_EQ(boxes.Boxes().size(), 1);
    EXPECT_EQ(boxes.Last().text, QStringLiteral("Out of resources"));
    EXPECT_EQ(boxes.Last().icon, platform::Icon::Error);
    EXPECT_FALSE(relaytest::CanConnect(port));
    EXPECT_TRUE(form->ComPort1->Connected());

    boxes.Clear();
    form->Serverstarten1->trigger();
    EXPECT_TRUE(boxes.Empty());
    EXPECT_TRUE(form->ServerActive());
    EXPECT_TRUE(ServedAfterwards(0));
}
