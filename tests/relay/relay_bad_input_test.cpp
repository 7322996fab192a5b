#include <gtest/gtest.h>

#include <QRandomGenerator>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <linux/sockios.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/time.h>

#include <atomic>
#include <thread>
#include <vector>

#include <QTcpServer>
#include <QTcpSocket>

#include "relay_fixture.h"

using station::StationGroup;

namespace {

QByteArray Request(StationGroup kind)
{
    return QByteArray(1, char(station::GroupStartByte(kind)));
}

// A blocking client socket to 127.0.0.1 for use off the GUI thread; -1 on failure.
int ConnectRaw(quint16 port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return -1;
    timeval timeout{20, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Reads exactly n bytes; fewer when the connection ends or times out.
QByteArray ReadRaw(int fd, int n)
{
    QByteArray data;
    char buffer[256];
    while (data.size() < n) {
        const ssize_t got = ::recv(fd, buffer, size_t(std::min<qsizetype>(sizeof buffer, n - data.size())), 0);
        if (got <= 0)
            break;
        data.append(buffer, got);
    }
    return data;
}

// True when the peer ended the connection (end of stream or reset) before any byte came.
bool EndedRaw(int fd)
{
    char byte;
    const ssize_t got = ::recv(fd, &byte, 1, 0);
    return got == 0 || (got < 0 && errno == ECONNRESET);
}

class RelayBadInput : public relaytest::RelayFixture {
protected:
    void SetUp() override
    {
        relaytest::RelayFixture::SetUp();
        if (HasFatalFailure())
            return;
        Start();
        FeedAllGroups(20);
        for (int i = 0; i < 5; ++i)
            linesBefore.append(Line(i));
    }

    // Runs work on a thread of its own while the relay keeps handling its events here.
    void RunBeside(const std::function<void()>& work, int ms = 120000)
    {
        std::atomic<bool> done{false};
        std::thread worker([&] {
            work();
            done = true;
        });
        const bool finished = QTest::qWaitFor([&] { return done.load(); }, ms);
        worker.join();
        ASSERT_TRUE(finished);
    }

    // The relay still serves every stored group unchanged, and the checksum lines are as before.
    void ExpectStoresKept(int seed = 20)
    {
        for (StationGroup kind : station::AllStationGroups)
            EXPECT_EQ(form->LastGroupPayload()[portello::GroupIndex(kind)], relaytest::MakeGroup(kind, seed).mid(1));
        // Connections that ended just before may still restart the server once more: a pass
        // counts when one connection got every group right.
        bool served = false;
        for (int attempt = 0; attempt < 50 && !served; ++attempt) {
            relaytest::Client client(port);
            if (!client.WaitConnected())
                continue;
            served = true;
            for (StationGroup kind : station::AllStationGroups)
                served = served && client.Ask(Request(kind), station::GroupLength(kind)) == relaytest::MakeGroup(kind, seed);
        }
        EXPECT_TRUE(served);
        EXPECT_TRUE(form->ServerActive());
        EXPECT_TRUE(form->ComPort1->Connected());
        // Connection errors are handled by the restart, without a box.
        EXPECT_TRUE(boxes.Empty()) << boxes.Last().text.toStdString();
    }

    platform::MessageBoxRecorder boxes;
    QStringList linesBefore;
};

} // namespace

TEST_F(RelayBadInput, MegabytesOfRandomBytes)
{
    // One client that never reads its answers, one that does; both connect again whenever the
    // relay ends their connection (a read that happens to begin with "-").
    constexpr qint64 kTotal = 8 * 1024 * 1024;
    std::atomic<qint64> sent{0};
    std::atomic<int> connections{0};
    const auto flood = [&](quint32 seed, bool reads) {
        QRandomGenerator random(seed);
        QByteArray chunk(16384, '\0');
        int fd = -1;
        qint64 mine = 0;
        int failures = 0;
        while (mine < kTotal / 2 && failures < 200) {
            if (fd < 0) {
                fd = ConnectRaw(port);
                if (fd < 0) {
                    ++failures;
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
                    continue;
                }
                ++connections;
            }
            random.fillRange(reinterpret_cast<quint32*>(chunk.data()), chunk.size() / 4);
            const ssize_t n = ::send(fd, chunk.constData(), size_t(chunk.size()), MSG_NOSIGNAL);
            if (n <= 0) {
                ::close(fd);
                fd = -1;
                continue;
            }
            mine += n;
            sent += n;
            if (reads) {
                char sink[65536];
                while (::recv(fd, sink, sizeof sink, MSG_DONTWAIT) > 0) {
                }
            }
        }
        if (fd >= 0)
            ::close(fd);
    };
    RunBeside([&] {
        std::thread silent(flood, 1234u, false);
        std::thread reading(flood, 5678u, true);
        silent.join();
        reading.join();
    });
    EXPECT_GE(sent.load(), kTotal);
    EXPECT_GE(connections.load(), 2);

    ExpectStoresKept();
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Line(i), linesBefore[i]);
    // The serial side was not stalled either.
    Feed(relaytest::MakeGroup(StationGroup::G8F, 21), StationGroup::G8F, true);
    EXPECT_EQ(form->LastGroupPayload()[0], relaytest::MakeGroup(StationGroup::G8F, 21).mid(1));
}

TEST_F(RelayBadInput, ClientsThatConnectAndVanish)
{
    RunBeside([&] {
        for (int i = 0; i < 60; ++i) {
            const int fd = ConnectRaw(port);
            if (fd < 0)
                continue;
            if (i % 3 == 1) {
                // Gone with a reset.
                linger hard{1, 0};
                ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
            } else if (i % 3 == 2) {
                // Half a request, then gone.
                ::send(fd, "-Dis", 4, MSG_NOSIGNAL);
            }
            ::close(fd);
        }
    });
    ExpectStoresKept();
}

TEST_F(RelayBadInput, ManyClientsAtOnce)
{
    constexpr int kClients = 250;
    std::vector<int> fds(kClients, -1);
    std::vector<QByteArray> answers(kClients);
    std::vector<char> ended(kClients, 0);
    RunBeside([&] {
        for (int i = 0; i < kClients; ++i)
            fds[i] = ConnectRaw(port);
        // Every client asks at once, then each collects its answer.
        for (int i = 0; i < kClients; ++i)
            if (fds[i] >= 0)
                ::send(fds[i], Request(station::AllStationGroups[i % 5]).constData(), 1, MSG_NOSIGNAL);
        for (int i = 0; i < kClients; ++i)
            if (fds[i] >= 0)
                answers[i] = ReadRaw(fds[i], station::GroupLength(station::AllStationGroups[i % 5]));
        // One leaves: every other connection ends.
        ::close(fds[0]);
        fds[0] = -1;
        for (int i = 1; i < kClients; ++i)
            if (fds[i] >= 0)
                ended[i] = EndedRaw(fds[i]);
        for (int& fd : fds)
            if (fd >= 0)
                ::close(fd);
    });
    int wrong = 0;
    for (int i = 0; i < kClients; ++i)
        if (answers[i] != relaytest::MakeGroup(station::AllStationGroups[i % 5], 20))
            ++wrong;
    EXPECT_EQ(wrong, 0);
    int still = 0;
    for (int i = 1; i < kClients; ++i)
        if (!ended[i])
            ++still;
    EXPECT_EQ(still, 0);
    ExpectStoresKept();
}

TEST_F(RelayBadInput, MinusFromAClientThatReadsNothingStillEndsEveryConnection)
{
    auto other = std::make_unique<relaytest::Client>(port);
    ASSERT_TRUE(other->WaitConnected());
    ASSERT_EQ(other->Ask(Request(StationGroup::G8F), 35), relaytest::MakeGroup(StationGroup::G8F, 20));

    // A client with a tiny receive window that never reads: its answers pile up at the relay.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    int small = 2048;
    ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    const QByteArray letters(65536, 'a');
    qint64 sent = 0;
    while (sent < 16 * 1024 * 1024) {
        const ssize_t n = ::send(fd, letters.constData(), size_t(letters.size()), MSG_DONTWAIT | MSG_NOSIGNAL);
        if (n > 0)
            sent += n;
        QCoreApplication::processEvents();
    }
    // Wait until the relay has read every letter, so that "-" comes as a read of its own.
    const auto allRead = [&] {
        int unsent = 0;
        ::ioctl(fd, SIOCOUTQ, &unsent);
        if (unsent != 0)
            return false;
        return form->ServerSocket1->UnreadBytes() == 0;
    };
    ASSERT_TRUE(QTest::qWaitFor(allRead, 30000));
    ASSERT_EQ(::send(fd, "-", 1, MSG_NOSIGNAL), 1);

    EXPECT_TRUE(other->WaitClosed());
    ::close(fd);
    ExpectStoresKept();
}

TEST_F(RelayBadInput, ClientsWaitingWhileTheRelayIsOutOfDescriptorsAreServedLater)
{
    // Clients whose connections the kernel has completed, but which the relay has not taken yet.
    constexpr int kWaiting = 5;
    int fds[kWaiting];
    rlimit old{};
    bool exhaustedSet = false;
    // The relay's loop is held meanwhile, so that it cannot take the clients before the limit.
    form->ServerSocket1->RunOnLoop([&] {
        for (int& fd : fds)
            fd = ConnectRaw(port);
        // No descriptor left for the relay's accept: the limit is the lowest free number.
        if (::getrlimit(RLIMIT_NOFILE, &old) != 0)
            return;
        const int lowestFree = ::dup(0);
        if (lowestFree < 0)
            return;
        ::close(lowestFree);
        rlimit exhausted = old;
        exhausted.rlim_cur = rlim_t(lowestFree);
        exhaustedSet = ::setrlimit(RLIMIT_NOFILE, &exhausted) == 0;
    });
    for (int fd : fds)
        ASSERT_GE(fd, 0);
    ASSERT_TRUE(exhaustedSet);
    int failures = 0;
    const auto counting = QObject::connect(form->ServerSocket1, &portello::RelayServer::acceptError, [&failures] { ++failures; });
    const bool failed = QTest::qWaitFor([&failures] { return failures > 0; }, 10000);
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &old), 0);
    QObject::disconnect(counting);
    ASSERT_TRUE(failed);

    // Nobody leaves, so no restart comes to the rescue: the waiting clients are taken all the same.
    QByteArray answers[kWaiting];
    RunBeside([&] {
        for (int i = 0; i < kWaiting; ++i) {
            ::send(fds[i], Request(StationGroup::G9F).constData(), 1, MSG_NOSIGNAL);
            answers[i] = ReadRaw(fds[i], 34);
        }
    });
    for (const QByteArray& answer : answers)
        EXPECT_EQ(answer, relaytest::MakeGroup(StationGroup::G9F, 20));
    for (int fd : fds)
        ::close(fd);
    ExpectStoresKept();
}
