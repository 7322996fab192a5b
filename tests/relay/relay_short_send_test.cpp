// The relay against sends that its sockets take only in part or not at all: this test program
// puts its own send in place of the C library's for the relay's loop thread.

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <linux/sockios.h>
#include <pthread.h>
#include <sys/ioctl.h>
#include <sys/socket.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>

#include "common/wait_until.h"
#include "relay_fixture.h"

using station::StationGroup;

namespace {

// How the sends of the relay's loop thread go in this test: whole, or as a socket with a full
// send buffer takes them.
enum class Sends { Whole, InPieces, HeldAfterACut };
std::atomic<Sends> sends{Sends::Whole};
std::atomic<bool> held{false};
std::atomic<int> calls{0};
std::atomic<int> cut{0};     // sends that took part of what they were given
std::atomic<int> refused{0}; // sends that took nothing

bool OnRelayLoop()
{
    char name[16] = {};
    return ::pthread_getname_np(::pthread_self(), name, sizeof name) == 0 && std::strcmp(name, "relay loop") == 0;
}

} // namespace

// Stands in for the C library's send in this test program; other threads' sends pass through.
extern "C" ssize_t send(int fd, const void* data, size_t size, int flags)
{
    using Send = ssize_t (*)(int, const void*, size_t, int);
    static const Send real = reinterpret_cast<Send>(::dlsym(RTLD_NEXT, "send"));
    if (sends.load() == Sends::Whole || !OnRelayLoop())
        return real(fd, data, size, flags);
    size_t take = size;
    if (sends.load() == Sends::InPieces) {
        // Every fourth send takes nothing, the others 1 to 7 bytes.
        const int call = calls++;
        take = call % 4 == 3 ? 0 : std::min(size, size_t(1 + call % 7));
    } else if (held.load()) {
        take = 0;
    } else if (size > 3) {
        // The first 3 bytes, then nothing until the test lets go.
        take = 3;
        held = true;
    }
    if (take == 0) {
        ++refused;
        errno = EAGAIN;
        return -1;
    }
    if (take < size)
        ++cut;
    return real(fd, data, take, flags);
}

namespace {

QByteArray Request(StationGroup kind)
{
    return QByteArray(1, char(station::GroupStartByte(kind)));
}

// Whether the stream is a run of whole answers taken from answers in their order, some of them
// left out; count: how many there are.
::testing::AssertionResult WholeAnswersInOrder(const QByteArray& stream, const QList<QByteArray>& answers, int& count)
{
    count = 0;
    qsizetype next = 0;
    for (qsizetype at = 0; at < stream.size();) {
        const QByteArrayView rest = QByteArrayView(stream).sliced(at);
        qsizetype j = next;
        while (j < answers.size() && !rest.startsWith(answers[j]))
            ++j;
        if (j == answers.size())
            return ::testing::AssertionFailure() << "no whole answer in order at byte " << at << " of " << stream.size()
                                                 << ": " << stream.mid(at, 40).toHex(' ').toStdString();
        at += answers[j].size();
        next = j + 1;
        ++count;
    }
    return ::testing::AssertionSuccess();
}

class RelayShortSend : public relaytest::RelayFixture {
protected:
    void SetUp() override
    {
        relaytest::RelayFixture::SetUp();
        if (HasFatalFailure())
            return;
        Start();
        FeedAllGroups(30);
        client = std::make_unique<relaytest::Client>(port);
        ASSERT_TRUE(client->WaitConnected());
        calls = cut = refused = 0;
    }

    void TearDown() override
    {
        sends = Sends::Whole;
        held = false;
        client.reset();
        relaytest::RelayFixture::TearDown();
    }

    // Sends a message and waits until the relay has read it: each message is a read of its own.
    void AskAlone(const QByteArray& message)
    {
        client->Send(message);
        const int fd = int(client->socket.socketDescriptor());
        ASSERT_TRUE(WaitUntil([&] {
            int unsent = 0;
            ::ioctl(fd, SIOCOUTQ, &unsent);
            return client->socket.bytesToWrite() == 0 && unsent == 0 && form->ServerSocket1->UnreadBytes() == 0;
        }));
    }

    // Waits until the client's stream ends with the bytes.
    bool StreamEndsWith(const QByteArray& bytes, int limitMs = 20000)
    {
        return WaitUntil(
            [&] {
                client->buffer += client->socket.readAll();
                return client->buffer.endsWith(bytes);
            },
            limitMs);
    }

    std::unique_ptr<relaytest::Client> client;
};

} // namespace

// Answers that the socket takes in pieces, or not at all, reach the client whole and in the
// order of the requests; the ones that could not be sent are missing whole.
TEST_F(RelayShortSend, AnswersSentInPiecesArriveWholeInRequestOrder)
{
    QList<QByteArray> answers;
    sends = Sends::InPieces;
    for (int i = 0; i < 150; ++i) {
        if (i % 3 == 0) {
            const QByteArray message = QByteArray("u") + QByteArray::number(i).rightJustified(4, '0');
            answers.append("Unknown: " + message);
            AskAlone(message);
        } else {
            const StationGroup kind = station::AllStationGroups[size_t(i % 5)];
            answers.append(relaytest::MakeGroup(kind, 30));
            AskAlone(Request(kind));
        }
        ASSERT_EQ(form->ClientCount(), 1);
    }
    EXPECT_GT(cut.load(), 0);
    EXPECT_GT(refused.load(), 0);

    // Sends go whole again: a last answer follows whatever is still on its way.
    sends = Sends::Whole;
    QByteArray last;
    for (int i = 0; i < 20 && (last.isEmpty() || !client->buffer.endsWith(last)); ++i) {
        const QByteArray message = QByteArray("z") + QByteArray::number(i).rightJustified(4, '0');
        last = "Unknown: " + message;
        answers.append(last);
        AskAlone(message);
        (void)StreamEndsWith(last, 2000);
    }
    ASSERT_TRUE(client->buffer.endsWith(last));

    int count = 0;
    EXPECT_TRUE(WholeAnswersInOrder(client->buffer, answers, count));
    EXPECT_GE(count, 150 / 4) << "answers that arrived";
}

// While the rest of an answer waits for room, later answers are lost whole; the rest follows
// when the socket takes it, and the next answer after it.
TEST_F(RelayShortSend, AnswersWhileARestWaitsAreLostWhole)
{
    sends = Sends::HeldAfterACut;
    AskAlone(Request(StationGroup::G8F));
    ASSERT_TRUE(held.load());
    AskAlone(Request(StationGroup::G9F));
    AskAlone(QByteArray("u1"));
    EXPECT_EQ(cut.load(), 1);

    sends = Sends::Whole;
    held = false;
    const QByteArray first = relaytest::MakeGroup(StationGroup::G8F, 30);
    ASSERT_TRUE(StreamEndsWith(first));
    AskAlone(Request(StationGroup::GAF));
    AskAlone(QByteArray("z"));
    ASSERT_TRUE(StreamEndsWith("Unknown: z"));
    EXPECT_EQ(client->buffer, first + relaytest::MakeGroup(StationGroup::GAF, 30) + "Unknown: z");
    EXPECT_EQ(form->ClientCount(), 1);
}
