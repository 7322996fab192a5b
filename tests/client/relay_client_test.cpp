// The relay client against a server of the test's own on 127.0.0.1: the requests of the
// seconds counter, the answers it decodes or refuses, its errors and its port setting.
#include "client/chksums.h"
#include "client/main_window.h"
#include "client/settings_file.h"
#include "client/string_grid.h"
#include "platform/ini_file.h"
#include "platform/message_box.h"
#include "reports/program_settings.h"
#include "station/decoders.h"
#include "station/record_fixture.h"
#include "station/station_data.h"
#include "tools/group_builder.h"

#include "relay_test_server.h"
#include "common/byte_list.h"

#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

using namespace ventolux;
using namespace relayclienttest;
using station::StationData;
using station::StationGroup;

namespace {

// The connection attempts among the socket's state changes.
int Attempts(const QSignalSpy& states)
{
    int n = 0;
    for (const QList<QVariant>& s : states)
        n += s.at(0).value<QAbstractSocket::SocketState>() == QAbstractSocket::ConnectingState;
    return n;
}

// The main window with its checksum grid on a record and settings of its own, started in an
// empty folder.
class RelayClient : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        ASSERT_TRUE(server.listening);
        initial = station_test::Pattern(true).Make();
        data = initial;
        settings = ProgramSettings::Defaults(folder.path() + "/");
        form = std::make_unique<TForm1>(data, settings);
        form->StartFolder = folder.path() + "/";
        form->FormCreate();
        grid = std::make_unique<Tchksums>(form.get());
        chksums = grid.get();
        socket = form->ClientSocket1;
    }

    void TearDown() override
    {
        chksums = nullptr;
        grid.reset();
        form.reset();
    }

    // The request step at one counter value.
    void Step(int counter)
    {
        form->SecondsCounter = quint8(counter);
        form->RelayRequestStep();
    }

    QStringList GridResults() const
    {
        QStringList r;
        for (int row = 1; row <= 5; ++row)
            r << grid->StringGrid1->Cells(1, row);
        return r;
    }

    QString Text(const char* label) const { return form->findChild<QLabel*>(label)->text(); }

    // The server takes the next connection and answers a request on it.
    bool AnswersTheNextConnection()
    {
        if (!server.Accept() || !WaitFor([&] { return socket->Active(); }))
            return false;
        const qint64 before = server.received.size();
        Step(3);
        if (server.Received(int(before) + 1).size() <= before)
            return false;
        QSignalSpy reads(socket, &QIODevice::readyRead);
        server.Send(Bytes({0x8F}));
        return WaitFor([&] { return reads.count() > 0; });
    }

    // Client mode as if loaded at start: "Aktiv" opens the relay connection.
    void LoadedClientMode()
    {
        settings.ClientActive = true;
    }

    // Short waits, so that an outage of many attempts passes in a moment.
    void QuickRetries()
    {
        socket->FirstRetryMs = 50;
        socket->RetryMs = 100;
    }

    // "Aktiv" in client mode towards the test's server, with short waits; requests go out only
    // from the test.
    void ActiveTowardsTheServer()
    {
        QuickRetries();
        LoadedClientMode();
        socket->SetPort(server.Port());
        form->C1->trigger();
        form->tmrSekunden->SetEnabled(false);
    }

    platform::MessageBoxRecorder boxes;
    QTemporaryDir folder;
    TestServer server;
    StationData initial;
    StationData data;
    ProgramSettings settings;
    std::unique_ptr<TForm1> form;
    std::unique_ptr<Tchksums> grid;
    TClientSocket* socket = nullptr;
};

// ---- Requests ------------------------------------------------------------------------------

TEST_F(RelayClient, CounterZeroSendsTheFiveStartBytesInOrderEachInASendOfItsOwn)
{
    ASSERT_TRUE(ConnectTo(*socket, server));
    QSignalSpy sends(socket, &QIODevice::bytesWritten);
    Step(0);
    ASSERT_EQ(sends.size(), 5);
    for (const QList<QVariant>& send : sends)
        EXPECT_EQ(send.at(0).toLongLong(), 1);
    EXPECT_EQ(server.Received(5), Bytes({0x8F, 0x9F, 0xAF, 0xBF, 0xCF}));
}

TEST_F(RelayClient, CounterFiftyEightSendsNothing)
{
    ASSERT_TRUE(ConnectTo(*socket, server));
    QSignalSpy sends(socket, &QIODevice::bytesWritten);
    Step(58);
    EXPECT_EQ(sends.size(), 0);
    EXPECT_EQ(socket->bytesToWrite(), 0);
    // The next request is the first byte the server sees.
    Step(57);
    EXPECT_EQ(server.Received(1), Bytes({0x8F}));
    Spin();
    EXPECT_EQ(server.Received(1), Bytes({0x8F}));
}

TEST_F(RelayClient, OnePassOfTheCounterSendsEachKindAsOftenAsItsDivisorFits)
{
    ASSERT_TRUE(ConnectTo(*socket, server));
    QSignalSpy sends(socket, &QIODevice::bytesWritten);
    for (int c = 59; c >= 0; --c)
        Step(c);
    const QByteArray got = server.Received(44);
    std::map<int, int> count;
    for (char b : got)
        ++count[quint8(b)];
    EXPECT_EQ(count, (std::map<int, int>{{0x8F, 20}, {0x9F, 9}, {0xAF, 6}, {0xBF, 5}, {0xCF, 4}}));
    EXPECT_EQ(got.size(), 44);
    EXPECT_EQ(sends.size(), 44);
    // The ticks with two requests send them in the order 8F, 9F, AF, BF, CF.
    QByteArray expected;
    for (int c = 59; c >= 0; --c)
        for (auto [divisor, start] : {std::pair{3, 0x8F}, {7, 0x9F}, {11, 0xAF}, {13, 0xBF}, {17, 0xCF}})
            if (c % divisor == 0)
                expected.append(char(start));
    EXPECT_EQ(got, expected);
}

TEST_F(RelayClient, ASocketStillConnectingSendsNothing)
{
    // A host name: the socket looks it up before it connects.
    TestServer any(QHostAddress::Any);
    ASSERT_TRUE(any.listening);
    socket->SetAddress("localhost");
    socket->SetPort(any.Port());
    socket->Open();
    ASSERT_NE(socket->state(), QAbstractSocket::UnconnectedState);
    ASSERT_FALSE(socket->Active());
    Step(0);
    ASSERT_TRUE(any.Accept());
    ASSERT_TRUE(WaitFor([&] { return socket->Active(); }));
    Step(57);
    EXPECT_EQ(any.Received(1), Bytes({0x8F}));
    Spin();
    EXPECT_EQ(any.Received(1), Bytes({0x8F}));
    EXPECT_TRUE(boxes.Empty());
}

TEST_F(RelayClient, AClosedSocketSendsNothing)
{
    QSignalSpy sends(socket, &QIODevice::bytesWritten);
    Step(0);
    EXPECT_EQ(sends.size(), 0);
    EXPECT_TRUE(boxes.Empty());
}

// ---- Answers -------------------------------------------------------------------------------

// Each case sends its parts as reads of their own; `decoded` says whether the 8F group of
// the test goes into the record.
TEST_F(RelayClient, OnlyAWholeCorrectGroupAtTheFrontOfAReadIsDecodedAndTheWindowIsRefilledEveryTime)
{
    StationData sent = initial;
    sent.Clock = {7, 5, 9, 3, 6};
    sent.HumIn.Current = 45;
    sent.HumIn.OutOfRange = false;
    sent.HumOut.Current = 81;
    const QByteArray group8F = sim::BuildGroup(StationGroup::G8F, sent);
    ASSERT_EQ(group8F.size(), 35);
    StationData decoded = initial;
    station::DecodeTimeHumidity(group8F.mid(1), decoded);
    ASSERT_NE(decoded, initial);
    const QByteArray group9F = sim::BuildGroup(StationGroup::G9F, sent);
    ASSERT_EQ(group9F.size(), 34);

    // A correct 8F group with a data byte 0xBF at offset 10: split there, its tail begins
    // with a start byte and holds more than a BF group's bytes.
    QByteArray splitGroup(35, '\0');
    splitGroup[0] = char(0x8F);
    splitGroup[10] = char(0xBF);
    splitGroup[34] = char(station::GroupChecksum(splitGroup.left(34)));

    struct Case {
        const char* name;
        QList<QByteArray> reads;
        bool decoded;
    };
    const Case cases[] = {
        {"a whole 8F answer", {group8F}, true},
        {"the lone 9F", {Bytes({0x9F})}, false},
        {"8F followed by 9F in one read", {group8F + group9F}, true},
        {"20 bytes of an 8F answer", {group8F.left(20)}, false},
        {"+Disconnect", {"+Disconnect"}, false},
        {"Unknown: x", {"Unknown: x"}, false},
        {"an 8F answer with a wrong checksum byte", {sim::BuildCorruptGroup(StationGroup::G8F, sent)}, false},
        {"an answer split in two reads, the second starting with a start byte",
         {splitGroup.left(10), splitGroup.mid(10)}, false},
    };

    ASSERT_TRUE(ConnectTo(*socket, server));
    int reads = 0;
    qint64 arrived = 0;
    auto handler = socket->OnRead;
    socket->OnRead = [&, handler](TClientSocket* s) {
        ++reads;
        arrived += s->bytesAvailable();
        handler(s);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        data = initial;
        form->Label56->setText("x");
        form->Label8->setText("x");
        reads = 0;
        for (const QByteArray& part : c.reads) {
            arrived = 0;
            server.Send(part);
            ASSERT_TRUE(WaitFor([&] { return arrived == part.size(); }));
        }
        EXPECT_EQ(reads, c.reads.size());
        EXPECT_EQ(data, c.decoded ? decoded : initial);
        // Refilled from the record in every case.
        EXPECT_EQ(form->Label56->text(), QString("Gestern: %1 mm").arg(initial.Rain.Yesterday));
        EXPECT_EQ(form->Label8->text(), c.decoded ? "Aktuell 45%" : "Out of Range!");
        EXPECT_EQ(GridResults(), QStringList(5, QString()));
        EXPECT_EQ(form->GroupReceived, (std::array<bool, 5>{}));
    }
    EXPECT_TRUE(boxes.Empty());
}

TEST_F(RelayClient, EveryKindIsDecodedByItsOwnDecoder)
{
    ASSERT_TRUE(ConnectTo(*socket, server));
    StationData sent{};
    sent.TempIn.Current = 215;
    sent.Baro.LocalMb = 1003;
    sent.Rain.Total = 1234;
    sent.Wind.GustSpeed = 134;
    for (StationGroup kind : station::AllStationGroups) {
        SCOPED_TRACE(station::GroupName(kind));
        const QByteArray group = sim::BuildGroup(kind, sent);
        data = initial;
        StationData expected = initial;
        station::DecodeGroup(kind, group.mid(1), expected);
        server.Send(group);
        ASSERT_TRUE(WaitFor([&] { return data == expected; }));
    }
}

// ---- Connection ----------------------------------------------------------------------------

// Without "Aktiv" a connection opened through the dialog is not taken up again.
TEST_F(RelayClient, ARefusedConnectionReachesTheDefaultErrorBoxAndIsNotTriedAgain)
{
    quint16 closedPort;
    {
        TestServer gone;
        closedPort = gone.Port();
    }
    socket->SetPort(closedPort);
    socket->Open();
    ASSERT_TRUE(WaitFor([&] { return !boxes.Empty(); }));
    EXPECT_EQ(boxes.Last().caption, platform::ApplicationTitle());
    EXPECT_EQ(boxes.Last().icon, platform::Icon::Error);
    EXPECT_EQ(boxes.Last().buttons, platform::Buttons::OK);
    EXPECT_TRUE(boxes.Last().text.startsWith("Socket-Fehler: ")) << boxes.Last().text.toStdString();
    EXPECT_TRUE(boxes.Last().text.contains(QString::number(closedPort)));
    Spin();
    EXPECT_EQ(boxes.Boxes().size(), 1);
    EXPECT_EQ(socket->state(), QAbstractSocket::UnconnectedState);
}

// Without "Aktiv" no request goes out, so no answer comes back on a connection opened through
// the dialog: its end by the other side, at once (a forwarder whose relay is gone) or later (the
// relay's restart), is its failure, told once; it is not taken up again.
TEST_F(RelayClient, WithoutAktivAConnectionEndedByTheOtherSideIsToldOnceAndNotTakenUpAgain)
{
    for (const bool atOnce : {true, false}) {
        SCOPED_TRACE(atOnce ? "ended at once" : "ended later");
        boxes.Clear();
        TestServer relay;
        const QMetaObject::Connection forwarder =
            atOnce ? EndEachConnection(relay.server, 0) : QMetaObject::Connection();
        if (atOnce) {
            socket->SetPort(relay.Port());
            socket->Open();
        } else {
            ASSERT_TRUE(ConnectTo(*socket, relay));
            relay.peer->close();
        }
        ASSERT_TRUE(WaitFor([&] { return !boxes.Empty(); }));
        EXPECT_EQ(boxes.Last().caption, platform::ApplicationTitle());
        EXPECT_TRUE(boxes.Last().text.startsWith("Socket-Fehler: ")) << boxes.Last().text.toStdString();
        EXPECT_TRUE(boxes.Last().text.endsWith(QString("(127.0.0.1, Port %1)").arg(relay.Port())))
            << boxes.Last().text.toStdString();
        QObject::disconnect(forwarder);
        Spin();
        EXPECT_EQ(boxes.Boxes().size(), 1);
        EXPECT_EQ(socket->state(), QAbstractSocket::UnconnectedState);
        EXPECT_FALSE(relay.server.hasPendingConnections()) << "no reconnection";
        Step(0);
        EXPECT_EQ(socket->bytesToWrite(), 0);
    }
}

// While "Aktiv" is on in client mode, the client keeps trying: one box for the outage, none
// when the relay ends the connection, and the requests go on once it is up again.
TEST_F(RelayClient, WhileActiveARefusedOrEndedConnectionIsTriedAgainWithOneBoxAtMost)
{
    quint16 relayPort;
    {
        TestServer gone;
        relayPort = gone.Port();
    }
    QuickRetries();
    QSignalSpy states(socket, &QAbstractSocket::stateChanged);
    const auto attempts = [&] { return Attempts(states); };
    LoadedClientMode();
    socket->SetPort(relayPort);
    form->C1->trigger();
    ASSERT_TRUE(WaitFor([&] { return attempts() >= 4; }));
    ASSERT_EQ(boxes.Boxes().size(), 1);
    EXPECT_TRUE(boxes.Last().text.contains(QString::number(relayPort))) << boxes.Last().text.toStdString();
    EXPECT_TRUE(socket->Trying());

    QTcpServer relay;
    ASSERT_TRUE(relay.listen(QHostAddress::LocalHost, relayPort));
    ASSERT_TRUE(WaitFor([&] { return relay.hasPendingConnections() && socket->Active(); }));
    QTcpSocket* peer = relay.nextPendingConnection();
    Step(0);
    QByteArray received;
    EXPECT_TRUE(WaitFor([&] { return (received += peer->readAll()).size() >= 5; }));
    EXPECT_EQ(received, Bytes({0x8F, 0x9F, 0xAF, 0xBF, 0xCF}));

    peer->close();
    ASSERT_TRUE(WaitFor([&] { return relay.hasPendingConnections() && socket->Active(); }));
    EXPECT_EQ(boxes.Boxes().size(), 1) << boxes.Last().text.toStdString();

    // Switched off: no further attempt, also when the connection cannot be made.
    form->C1->trigger();
    relay.close();
    const int made = attempts();
    Spin(500);
    EXPECT_EQ(attempts(), made);
    EXPECT_EQ(socket->state(), QAbstractSocket::UnconnectedState);
    EXPECT_FALSE(socket->Trying());
    EXPECT_EQ(boxes.Boxes().size(), 1);
}

// A relay that accepts and never answers: the client ends the connection once its requests have
// had no answer for the silence time, and connects again without a box. An idle connection
// (no request out) is left alone.
TEST_F(RelayClient, AConnectionThatNeverAnswersIsEndedAndTriedAgain)
{
    socket->SilenceMs = 400;
    ActiveTowardsTheServer();
    ASSERT_TRUE(server.Accept());
    ASSERT_TRUE(WaitFor([&] { return socket->Active(); }));
    QTcpSocket* first = server.peer;

    Spin(1200);
    EXPECT_EQ(first->state(), QAbstractSocket::ConnectedState) << "nothing asked, nothing awaited";
    EXPECT_FALSE(server.server.hasPendingConnections());

    Step(0);
    ASSERT_TRUE(WaitFor([&] {
        Step(3);
        return first->state() == QAbstractSocket::UnconnectedState;
    }));
    EXPECT_EQ(server.Received(5).left(5), Bytes({0x8F, 0x9F, 0xAF, 0xBF, 0xCF})) << "the requests went out";
    ASSERT_TRUE(server.Accept()) << "connected again";
    EXPECT_TRUE(WaitFor([&] { return socket->Active(); }));
    EXPECT_TRUE(boxes.Empty());
}

// A relay that answers for a while and then goes silent with the connection left open: the
// answers keep the connection, the silence ends it, and of the refused attempts that follow
// the first one is shown, once.
TEST_F(RelayClient, AConnectionThatFallsSilentIsEndedAndItsFirstFailedAttemptShown)
{
    socket->SilenceMs = 400;
    QSignalSpy states(socket, &QAbstractSocket::stateChanged);
    const auto attempts = [&] { return Attempts(states); };
    ActiveTowardsTheServer();
    ASSERT_TRUE(server.Accept());
    ASSERT_TRUE(WaitFor([&] { return socket->Active(); }));
    QTcpSocket* peer = server.peer;

    // Answered for four silence times: one request and its empty answer at a time.
    QElapsedTimer answering;
    answering.start();
    while (answering.elapsed() < 4 * socket->SilenceMs) {
        const qint64 before = server.received.size();
        Step(3);
        ASSERT_GT(server.Received(int(before) + 1).size(), before);
        server.Send(Bytes({0x8F}));
        Spin(100);
    }
    EXPECT_EQ(peer->state(), QAbstractSocket::ConnectedState);
    EXPECT_EQ(attempts(), 1) << "the connection was kept";

    server.server.close(); // the connection stays open, new ones are refused
    ASSERT_TRUE(WaitFor([&] {
        Step(3);
        return peer->state() == QAbstractSocket::UnconnectedState;
    }));
    ASSERT_TRUE(WaitFor([&] { return attempts() >= 4; }));
    ASSERT_EQ(boxes.Boxes().size(), 1);
    EXPECT_TRUE(boxes.Last().text.startsWith("Socket-Fehler: ")) << boxes.Last().text.toStdString();
    EXPECT_TRUE(boxes.Last().text.contains(QString::number(server.Port())));
    EXPECT_TRUE(socket->Trying());
}

// A connection opened while "Aktiv" was off ends without a further attempt waiting: "Aktiv"
// then connects at once, whether the first attempt was refused or the relay ended it; either
// failure had its box.
TEST_F(RelayClient, AktivConnectsAfterAConnectionWithoutAktivEnded)
{
    for (const bool refused : {true, false}) {
        SCOPED_TRACE(refused ? "refused" : "ended by the relay");
        boxes.Clear();
        quint16 relayPort;
        std::unique_ptr<TestServer> relay;
        if (refused) {
            TestServer gone;
            relayPort = gone.Port();
        } else {
            relay = std::make_unique<TestServer>();
            relayPort = relay->Port();
        }
        socket->SetPort(relayPort);
        socket->Open();
        if (refused) {
            ASSERT_TRUE(WaitFor([&] { return boxes.Boxes().size() == 1; }));
        } else {
            ASSERT_TRUE(relay->Accept());
            ASSERT_TRUE(WaitFor([&] { return socket->Active(); }));
            relay->peer->close();
        }
        ASSERT_TRUE(WaitFor([&] { return socket->state() == QAbstractSocket::UnconnectedState; }));
        Spin();
        ASSERT_FALSE(socket->Trying());

        if (refused) {
            relay = std::make_unique<TestServer>();
            relay->server.close();
            ASSERT_TRUE(relay->server.listen(QHostAddress::LocalHost, relayPort)) << "the port was taken meanwhile";
        }
        LoadedClientMode();
        form->C1->trigger();
        ASSERT_TRUE(form->C1->isChecked());
        ASSERT_TRUE(relay->Accept()) << "\"Aktiv\" tries the relay";
        ASSERT_TRUE(WaitFor([&] { return socket->Active(); }));
        Step(0);
        EXPECT_EQ(relay->Received(5), Bytes({0x8F, 0x9F, 0xAF, 0xBF, 0xCF}));
        EXPECT_EQ(boxes.Boxes().size(), 1);
        form->C1->trigger();
    }
}

// The relay stopped after its close: its ordinary restart (listening again at once) shows no
// box, so the first refusals pass quietly; from the fourth failed attempt on the outage is told,
// once. The first answer ends it, and the next outage is told again.
TEST_F(RelayClient, ARelayThatStaysDownAfterItsCloseIsToldOnceFromTheFourthFailedAttempt)
{
    ActiveTowardsTheServer();
    const quint16 relayPort = server.Port();
    // The boxes shown when each attempt began: the box of a failure comes before the next attempt.
    std::vector<qsizetype> boxesAtAttempt;
    const QMetaObject::Connection watch =
        QObject::connect(socket, &QAbstractSocket::stateChanged, [&](QAbstractSocket::SocketState state) {
            if (state == QAbstractSocket::ConnectingState)
                boxesAtAttempt.push_back(boxes.Boxes().size());
        });

    for (qsizetype outage = 1; outage <= 2; ++outage) {
        SCOPED_TRACE(outage);
        ASSERT_TRUE(AnswersTheNextConnection()) << "the relay works";

        boxesAtAttempt.clear();
        server.server.close();
        server.peer->close();
        ASSERT_TRUE(WaitFor([&] { return boxesAtAttempt.size() >= 10; }));
        const std::vector<qsizetype> seen(boxesAtAttempt.begin(), boxesAtAttempt.begin() + 10);
        // After the fourth failure the box is there, before the fifth attempt.
        EXPECT_EQ(seen, (std::vector<qsizetype>{outage - 1, outage - 1, outage - 1, outage - 1, outage, outage, outage,
                                             outage, outage, outage}));
        ASSERT_EQ(boxes.Boxes().size(), outage);
        EXPECT_TRUE(boxes.Last().text.startsWith("Socket-Fehler: ")) << boxes.Last().text.toStdString();
        EXPECT_TRUE(boxes.Last().text.endsWith(QString("(127.0.0.1, Port %1)").arg(relayPort)))
            << boxes.Last().text.toStdString();

        ASSERT_TRUE(server.server.listen(QHostAddress::LocalHost, relayPort)) << "the port was taken meanwhile";
    }
    ASSERT_TRUE(server.Accept());
    ASSERT_TRUE(WaitFor([&] { return socket->Active(); }));
    EXPECT_EQ(boxes.Boxes().size(), 2);
    QObject::disconnect(watch);
}

// Behind a forwarder or a tunnel whose relay is gone, each connect is taken and ended without a
// byte, at once or after a while with a request out: each such connection is a failed attempt.
// After the relay's own close the outage is told once, at the fourth, with the long wait after
// each failed attempt; a user's own "Aktiv" tells its first failure at once. An answer ends the
// outage and the next one is told again; the relay's ordinary restart shows no box and connects
// again after the short wait.
TEST_F(RelayClient, BehindAForwarderAConnectionEndedBeforeAnyAnswerIsAFailedAttempt)
{
    // A wait that no test outlasts: an attempt that comes only after it does not come in time.
    constexpr int kNever = 600000;
    struct Case {
        const char* name;
        int endAfterMs;
        bool asks; // a request goes out on each connection
    };
    const Case cases[] = {{"ended at once", 0, false}, {"ended after a while, asked", 150, true}};

    ActiveTowardsTheServer();
    const quint16 relayPort = server.Port();
    bool asks = false;
    bool shortWaitOnce = false; // from the first attempt on, FirstRetryMs stalls the test
    // The boxes shown when each attempt began: the box of a failure comes before the next attempt.
    std::vector<qsizetype> boxesAtAttempt;
    const QMetaObject::Connection watch =
        QObject::connect(socket, &QAbstractSocket::stateChanged, [&](QAbstractSocket::SocketState state) {
            if (state != QAbstractSocket::ConnectingState)
                return;
            boxesAtAttempt.push_back(boxes.Boxes().size());
            if (shortWaitOnce)
                socket->FirstRetryMs = kNever;
        });
    const QMetaObject::Connection ask = QObject::connect(socket, &QAbstractSocket::connected, [&] {
        if (asks)
            Step(3);
    });
    const auto firstAttempts = [&](std::size_t n) {
        return std::vector<qsizetype>(boxesAtAttempt.begin(), boxesAtAttempt.begin() + qsizetype(n));
    };

    ASSERT_TRUE(AnswersTheNextConnection());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        asks = c.asks;
        for (int outage = 1; outage <= 2; ++outage) {
            SCOPED_TRACE(outage);
            const qsizetype told = boxes.Boxes().size();
            socket->FirstRetryMs = 50;
            socket->RetryMs = 50;
            shortWaitOnce = true;
            boxesAtAttempt.clear();
            const QMetaObject::Connection forwarder = EndEachConnection(server.server, c.endAfterMs);
            server.peer->close(); // the relay stops
            ASSERT_TRUE(WaitFor([&] { return boxesAtAttempt.size() >= 7; }));
            EXPECT_EQ(firstAttempts(7),
                      (std::vector<qsizetype>{told, told, told, told, told + 1, told + 1, told + 1}));
            ASSERT_EQ(boxes.Boxes().size(), told + 1);
            EXPECT_TRUE(boxes.Last().text.startsWith("Socket-Fehler: ")) << boxes.Last().text.toStdString();
            EXPECT_TRUE(boxes.Last().text.endsWith(QString("(127.0.0.1, Port %1)").arg(relayPort)))
                << boxes.Last().text.toStdString();

            if (outage == 2) {
                // "Aktiv" off and on during the told outage: its first failure has a box of its own.
                boxesAtAttempt.clear();
                form->C1->trigger();
                form->C1->trigger();
                form->tmrSekunden->SetEnabled(false);
                ASSERT_TRUE(WaitFor([&] { return boxesAtAttempt.size() >= 3; }));
                EXPECT_EQ(firstAttempts(3), (std::vector<qsizetype>{told + 1, told + 2, told + 2}));
                EXPECT_EQ(boxes.Boxes().size(), told + 2);
            }
            QObject::disconnect(forwarder);
            ASSERT_TRUE(AnswersTheNextConnection()) << "the relay is back";
        }

        // The relay's ordinary restarts, more of them in a row than pass quietly.
        shortWaitOnce = false;
        socket->FirstRetryMs = 50;
        socket->RetryMs = kNever;
        const qsizetype told = boxes.Boxes().size();
        for (int restart = 0; restart < 5; ++restart) {
            server.peer->close();
            ASSERT_TRUE(AnswersTheNextConnection()) << restart;
        }
        EXPECT_EQ(boxes.Boxes().size(), told);
    }
    QObject::disconnect(watch);
    QObject::disconnect(ask);
}

// A relay that takes connects and never answers: the first connection ended for silence passes
// quietly, the second is told, once; an answer ends the outage.
TEST_F(RelayClient, ARelayThatNeverAnswersIsToldAtTheSecondSilentConnection)
{
    socket->SilenceMs = 300;
    ActiveTowardsTheServer();

    // Accepts the next connection, answers it `answers` times, then lets it fall silent until
    // the client ends it.
    const auto silentConnection = [&](int answers) {
        if (!server.Accept())
            return false;
        if (!WaitFor([&] { return socket->Active(); }))
            return false;
        QTcpSocket* peer = server.peer;
        for (int i = 0; i < answers; ++i) {
            Step(3);
            if (!WaitFor([&] { return peer->bytesAvailable() > 0; }))
                return false;
            peer->readAll();
            server.Send(Bytes({0x8F}));
            Spin(50);
        }
        return WaitFor([&] {
            Step(3);
            return peer->state() == QAbstractSocket::UnconnectedState;
        });
    };

    ASSERT_TRUE(silentConnection(0));
    Spin(200);
    EXPECT_TRUE(boxes.Empty()) << "one connection ended for silence is not told";
    ASSERT_TRUE(silentConnection(0));
    ASSERT_TRUE(WaitFor([&] { return !boxes.Empty(); }));
    EXPECT_EQ(boxes.Last().text, QString("Socket-Fehler: Keine Antwort vom Server (127.0.0.1, Port %1)").arg(server.Port()));
    EXPECT_EQ(boxes.Last().icon, platform::Icon::Error);
    ASSERT_TRUE(silentConnection(0));
    ASSERT_TRUE(silentConnection(0));
    Spin(200);
    EXPECT_EQ(boxes.Boxes().size(), 1) << "told once";

    // Answered: the outage is over; a relay that later hangs is told again at its second
    // silent connection.
    ASSERT_TRUE(silentConnection(2));
    Spin(200);
    EXPECT_EQ(boxes.Boxes().size(), 1);
    ASSERT_TRUE(silentConnection(0));
    ASSERT_TRUE(WaitFor([&] { return boxes.Boxes().size() == 2; }));
}

// A relay that hangs for less than two silence times: the client ends the connection for
// silence and connects again, and the system takes that connection for the hung relay. Back, the
// relay restarts, since a client of its left, and ends the waiting connection before any answer:
// that is its ordinary restart, with no box and the short wait. It counts so once: a forwarder
// whose relay is gone afterwards is told at the fourth failed attempt, as after a close.
TEST_F(RelayClient, ARelayBackFromAHangEndsTheWaitingConnectionAsInItsOrdinaryRestart)
{
    constexpr int kNever = 600000; // a wait that no test outlasts
    socket->SilenceMs = 300;
    ActiveTowardsTheServer();
    std::vector<qsizetype> boxesAtAttempt; // the boxes shown when each attempt began
    const QMetaObject::Connection watch =
        QObject::connect(socket, &QAbstractSocket::stateChanged, [&](QAbstractSocket::SocketState state) {
            if (state == QAbstractSocket::ConnectingState)
                boxesAtAttempt.push_back(boxes.Boxes().size());
        });
    // The relay hangs: its connection is ended for silence, and the next one waits for it.
    const auto hangs = [&] {
        QTcpSocket* hung = server.peer;
        return WaitFor([&] {
            Step(3);
            return hung->state() == QAbstractSocket::UnconnectedState;
        }) && server.Accept() && WaitFor([&] { return socket->Active(); });
    };

    ASSERT_TRUE(AnswersTheNextConnection());
    ASSERT_TRUE(hangs());
    socket->RetryMs = kNever; // only the short wait lets the test go on
    server.peer->close();     // back, the relay restarts
    ASSERT_TRUE(AnswersTheNextConnection()) << "not served again after the short wait";
    EXPECT_TRUE(boxes.Empty()) << boxes.Last().text.toStdString();

    socket->RetryMs = 50;
    ASSERT_TRUE(hangs());
    boxesAtAttempt.clear();
    const QMetaObject::Connection forwarder = EndEachConnection(server.server, 0);
    server.peer->close();
    ASSERT_TRUE(WaitFor([&] { return boxesAtAttempt.size() >= 6; }));
    EXPECT_EQ(std::vector<qsizetype>(boxesAtAttempt.begin(), boxesAtAttempt.begin() + 6),
              (std::vector<qsizetype>{0, 0, 0, 0, 1, 1}));
    ASSERT_EQ(boxes.Boxes().size(), 1);
    EXPECT_TRUE(boxes.Last().text.endsWith(QString("(127.0.0.1, Port %1)").arg(server.Port())))
        << boxes.Last().text.toStdString();
    QObject::disconnect(forwarder);
    QObject::disconnect(watch);
}

// The address or port may change while an attempt runs; its error still names its own target.
TEST_F(RelayClient, AnErrorNamesTheAddressAndPortThatFailed)
{
    FullListener hanging;
    ASSERT_TRUE(hanging.ready);
    socket->SetPort(hanging.port);
    socket->Open();
    Spin(300);
    ASSERT_EQ(socket->state(), QAbstractSocket::ConnectingState);
    socket->SetPort(server.Port());
    hanging.Close(); // the next handshake attempt is refused
    ASSERT_TRUE(WaitFor([&] { return !boxes.Empty(); }));
    EXPECT_TRUE(boxes.Last().text.endsWith(QString("(127.0.0.1, Port %1)").arg(hanging.port)))
        << boxes.Last().text.toStdString();
}

TEST_F(RelayClient, AddressAndPortAreRefusedToChangeOnlyWhileConnected)
{
    socket->SetAddress("192.0.2.7");
    socket->SetPort(7001);
    EXPECT_EQ(socket->Address(), "192.0.2.7");
    EXPECT_EQ(socket->Port(), 7001);
    ASSERT_TRUE(ConnectTo(*socket, server));
    socket->SetAddress("127.0.0.1");
    socket->SetPort(server.Port());
    try {
        socket->SetPort(server.Port() + 1);
        ADD_FAILURE() << "port change accepted";
    } catch (const ESocketError& e) {
        EXPECT_EQ(e.Message(), TClientSocket::CantChangeWhileActiveText);
    }
    EXPECT_THROW(socket->SetAddress("127.0.0.2"), ESocketError);
    EXPECT_EQ(socket->Port(), server.Port());
    EXPECT_EQ(socket->Address(), "127.0.0.1");
    EXPECT_TRUE(socket->Active());
}

// Switching off while the connection is being set up ends the attempt: the program is wholly
// inactive, nothing connects later, and the close keeps client mode.
TEST_F(RelayClient, SwitchOffWhileConnectingEndsTheAttempt)
{
    TestServer any(QHostAddress::Any);
    ASSERT_TRUE(any.listening);
    LoadedClientMode();
    socket->SetAddress("localhost");
    socket->SetPort(any.Port());
    form->C1->trigger();
    ASSERT_TRUE(form->C1->isChecked());
    ASSERT_NE(socket->state(), QAbstractSocket::UnconnectedState);
    ASSERT_FALSE(socket->Active());
    form->C1->trigger();
    EXPECT_FALSE(form->C1->isChecked());
    EXPECT_EQ(socket->state(), QAbstractSocket::UnconnectedState);
    // The handshake may have reached the server already; that connection ends unused.
    Spin(500);
    EXPECT_EQ(socket->state(), QAbstractSocket::UnconnectedState);
    QList<QTcpSocket*> reached;
    while (any.server.hasPendingConnections())
        reached << any.server.nextPendingConnection();
    EXPECT_LE(reached.size(), 1);
    form->close();
    for (QTcpSocket* peer : reached) {
        EXPECT_TRUE(WaitFor([&] { return peer->state() == QAbstractSocket::UnconnectedState; }));
        EXPECT_EQ(peer->readAll(), QByteArray()) << "nothing sent, not even at the close";
    }
    EXPECT_FALSE(any.server.hasPendingConnections());
    EXPECT_TRUE(platform::TIniFile(SettingsFileName(folder.path() + "/")).ReadBool("ClientServer", "ClientActive", false));
    EXPECT_TRUE(boxes.Empty());
}

// ---- RemotePort ----------------------------------------------------------------------------

TEST_F(RelayClient, ARemotePortOutsideSixteenBitsIsKeptAcrossLoadAndSaveAndFailsToConnect)
{
    for (int port : {70000, -1}) {
        SCOPED_TRACE(port);
        const QString ini = SettingsFileName(folder.path() + "/");
        platform::TIniFile(ini).WriteInteger("ClientServer", "RemotePort", port);
        form.reset();
        form = std::make_unique<TForm1>(data, settings);
        form->StartFolder = folder.path() + "/";
        form->FormCreate();
        EXPECT_EQ(form->ClientSocket1->Port(), port);

        boxes.Clear();
        form->ClientSocket1->Open();
        ASSERT_TRUE(WaitFor([&] { return !boxes.Empty(); }));
        EXPECT_TRUE(boxes.Last().text.contains(QString::number(port))) << boxes.Last().text.toStdString();
        EXPECT_EQ(form->ClientSocket1->state(), QAbstractSocket::UnconnectedState);

        form->close();
        EXPECT_EQ(platform::TIniFile(ini).ReadString("ClientServer", "RemotePort", ""), QString::number(port));
    }
}

} // namespace
