/*
 * Drives the whole relay window (portello::TForm1) through RelayFixture. Station groups are
 * written to the serial side of a pseudo-terminal, TCP clients ask for them, and the window's
 * status lines, stores and server state are read back. The tests cover the answers per group kind,
 * damaged groups, the '-' disconnect, unknown messages, and start, stop and port changes from the
 * menus and the settings dialog. They also cover failure paths: an invalid or busy port, a serial
 * device that cannot be opened, and a server thread that cannot be created. Error boxes are
 * captured with platform::MessageBoxRecorder rather than shown.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTcpServer>
#include <QTimer>

#include "relay/server_setting_dialog.h"
#include "relay_fixture.h"
#include "platform/ini_file.h"
#include "tools/group_builder.h"

#include <pthread.h>
#include <sys/resource.h>

using portello::ChecksumLine;
using portello::RequestLine;
using station::StationGroup;

namespace {

// A client request is the kind's start byte alone, one byte long.
QByteArray Request(StationGroup kind)
{
    return QByteArray(1, char(station::GroupStartByte(kind)));
}

// Station values whose groups hold no foreign start byte, so that the five groups can follow
// each other on the line without a false packet.
station::StationData SampleStation()
{
    station::StationData data;
    data.Clock = {5, 22, 14, 14, 12};
    data.HumIn.Current = 45;
    data.HumOut.Current = 81;
    data.TempIn.Current = 215;
    data.TempIn.Positive = true;
    data.TempOut.Current = 57;
    data.TempOut.Positive = true;
    data.Baro.LocalMb = 1003;
    data.Baro.SeaLevel = 10154;
    data.Baro.Trend = 2;
    data.Baro.Forecast = 2;
    data.DewIn.Current = 9;
    data.DewOut.Current = 3;
    data.Rain.Total = 123;
    data.Rain.Yesterday = 4;
    data.Wind.GustSpeed = 53;
    data.Wind.GustDir = 270;
    data.Wind.AvgSpeed = 31;
    data.Wind.AvgDir = 265;
    data.Chill.Current = 3;
    return data;
}

// The process's address space in KB (VmSize).
long VirtualKb()
{
    // Returns 0 when /proc/self/status cannot be read or has no VmSize line. The caller then sets
    // a limit of only 2048 KB.
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmSize:"))
            return line.mid(7).trimmed().split(' ').value(0).toLong();
    return 0;
}

void WhenModal(std::function<void()> act)
{
    // The action is only queued; it runs once an event loop processes timers. Queued before a
    // modal dialog opens, it runs inside that dialog's own loop, so it can fill in and close the
    // dialog that would otherwise block the test.
    QTimer::singleShot(0, [act] { act(); });
}

class RelayServer : public relaytest::RelayFixture {
protected:
    // Feeds one valid group of every kind (the MakeGroup family of the seed) in one write.
    void FeedAll(int seed)
    {
        // Each kind's checksum line must end in " OK!", which shows every fed group was accepted
        // before the test goes on.
        FeedAllGroups(seed);
        for (StationGroup kind : station::AllStationGroups)
            ASSERT_TRUE(Line(ChecksumLine(kind)).endsWith(QStringLiteral(" OK!"))) << Line(ChecksumLine(kind)).toStdString();
    }

    // Sets the port in the server dialog and closes it with OK.
    void ChangePort(const QString& text)
    {
        // Queued before the trigger, because Server1 opens the settings dialog and does not return
        // until the dialog is closed.
        WhenModal([this, text] {
            form->serversetting->Edit1->setText(text);
            form->serversetting->Button1->click();
        });
        form->Server1->trigger();
    }
};

} // namespace

TEST_F(RelayServer, FullAnswerIsExactlyTheGroupTheStationSent)
{
    Start();
    const station::StationData data = SampleStation();
    QByteArray line;
    for (StationGroup kind : station::AllStationGroups) {
        // The groups come from real station values rather than from MakeGroup, and each must have
        // its kind's exact length.
        const QByteArray group = sim::BuildGroup(kind, data);
        ASSERT_EQ(group.size(), station::GroupLength(kind));
        ASSERT_FALSE(sim::HoldsForeignStartByte(group)) << group.toHex().toStdString();
        line += group;
    }
    // All five groups go out in one write, and Feed is given CF, the kind of the last group on the
    // line.
    Feed(line, StationGroup::GCF, true);

    relaytest::Client client(port);
    ASSERT_TRUE(client.WaitConnected());
    // The group lengths in AllStationGroups order: 8F, 9F, AF, BF and CF.
    const int lengths[] = {35, 34, 31, 14, 27};
    for (int i = 0; i < 5; ++i) {
        const StationGroup kind = station::AllStationGroups[i];
        SCOPED_TRACE(lengths[i]);
        EXPECT_TRUE(Line(ChecksumLine(kind)).endsWith(QStringLiteral(" OK!")));
        const QByteArray answer = client.Ask(Request(kind), lengths[i]);
        EXPECT_EQ(answer.size(), lengths[i]);
        EXPECT_EQ(answer, sim::BuildGroup(kind, data));
    }
    // No byte arrives within 200 ms after the last answer, so each answer was exactly the group
    // with nothing appended.
    EXPECT_TRUE(client.Receive(1, 200).isEmpty());
}

// Runs the station simulator on the station's end of the line and returns the groups it sent.
QList<QByteArray> RunStationSimulator(const QString& device, const QStringList& options)
{
    // The simulator is taken from the directory in TOOLS_DIR. It sends one round with no pause,
    // and its standard output is read as one hex-encoded group per line.
    const QString program = qEnvironmentVariable("TOOLS_DIR") + QStringLiteral("/stationsim");
    QProcess simulator;
    simulator.start(program,
                    QStringList{QStringLiteral("--device"), device, QStringLiteral("--count"), QStringLiteral("1"),
                                QStringLiteral("--interval-ms"), QStringLiteral("0"), QStringLiteral("--dump")}
                        + options);
    // Any failure to finish within 30 s or a nonzero exit records a test failure and returns an
    // empty list, so the callers' size checks fail too.
    if (!simulator.waitForFinished(30000) || simulator.exitStatus() != QProcess::NormalExit || simulator.exitCode() != 0) {
        ADD_FAILURE() << "stationsim: " << simulator.errorString().toStdString() << " "
                      << simulator.readAllStandardError().toStdString();
        return {};
    }
    QList<QByteArray> groups;
    for (const QByteArray& line : simulator.readAllStandardOutput().split('\n'))
        if (!line.trimmed().isEmpty())
            groups.append(QByteArray::fromHex(line));
    return groups;
}

TEST_F(RelayServer, AnswersAreTheGroupsOfTheStationSimulator)
{
    Start();
    // Both rounds use the same clock, so the groups differ only by the values that were changed.
    const QStringList clock{QStringLiteral("--time"), QStringLiteral("14:22:05"), QStringLiteral("--date"),
                            QStringLiteral("14.12")};
    const QList<QByteArray> first = RunStationSimulator(pty.Second(), clock);
    ASSERT_EQ(first.size(), 5);
    for (int i = 0; i < 5; ++i)
        ASSERT_FALSE(sim::HoldsForeignStartByte(first[i])) << first[i].toHex().toStdString();
    // CF is the last kind sent, so waiting until its stored payload matches means the whole round
    // has been read.
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->LastGroupPayload()[4] == first[4].mid(1); }, 10000));

    relaytest::Client client(port);
    ASSERT_TRUE(client.WaitConnected());
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(client.Ask(Request(station::AllStationGroups[i]), first[i].size()), first[i]);

    // A round with a damaged 9F and other values: every kind but 9F is replaced.
    const QList<QByteArray> second = RunStationSimulator(
        pty.Second(), clock + QStringList{QStringLiteral("--corrupt"), QStringLiteral("9F"), QStringLiteral("--temp-in"),
                                          QStringLiteral("10.1"), QStringLiteral("--hum-in"), QStringLiteral("50"),
                                          QStringLiteral("--pressure"), QStringLiteral("999"), QStringLiteral("--rain-total"),
                                          QStringLiteral("130"), QStringLiteral("--gust"), QStringLiteral("5.5")});
    ASSERT_EQ(second.size(), 5);
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->LastGroupPayload()[4] == second[4].mid(1); }, 10000));
    EXPECT_TRUE(Line(1).endsWith(QStringLiteral(" -> ChkSum 9F Error!"))) << Line(1).toStdString();
    for (int i = 0; i < 5; ++i) {
        // 9F keeps the first round's group because its damaged replacement was refused. The
        // EXPECT_NE below proves every kind did change between rounds.
        const QByteArray& expected = i == 1 ? first[1] : second[i];
        EXPECT_NE(first[i], second[i]) << i;
        EXPECT_EQ(client.Ask(Request(station::AllStationGroups[i]), expected.size()), expected) << i;
    }
}

TEST_F(RelayServer, BeforeAnyGroupTheStartByteAloneAndTheRequestLine)
{
    Start();
    // A fixed clock makes the logged request time predictable. RequestStatusText with
    // platform::Now() gives the exact line expected.
    platform::SetClock(QDateTime(QDate(2002, 12, 14), QTime(14, 22, 7)));
    relaytest::Client client(port);
    ASSERT_TRUE(client.WaitConnected());
    for (StationGroup kind : station::AllStationGroups) {
        EXPECT_EQ(client.Ask(Request(kind), 1), Request(kind));
        EXPECT_TRUE(WaitLine(RequestLine(kind), portello::RequestStatusText(kind, platform::Now())));
    }
    EXPECT_TRUE(client.Receive(1, 200).isEmpty());
    for (StationGroup kind : station::AllStationGroups)
        EXPECT_TRUE(Line(ChecksumLine(kind)).isEmpty());

    // A first CF fills line 4 while lines 0 to 3 stay empty; the others still answer one byte.
    Feed(relaytest::MakeGroup(StationGroup::GCF, 1), StationGroup::GCF, true);
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(Line(i).isEmpty()) << i;
    EXPECT_EQ(client.Ask(Request(StationGroup::GCF), 27), relaytest::MakeGroup(StationGroup::GCF, 1));
    EXPECT_EQ(client.Ask(Request(StationGroup::G8F), 1), Request(StationGroup::G8F));
    EXPECT_TRUE(client.Receive(1, 200).isEmpty());
}

TEST_F(RelayServer, DamagedGroupDoesNotReplaceTheStoredOne)
{
    Start();
    relaytest::Client client(port);
    ASSERT_TRUE(client.WaitConnected());

    const QByteArray valid = relaytest::MakeGroup(StationGroup::G9F, 1);
    QByteArray damaged = relaytest::MakeGroup(StationGroup::G9F, 2);
    // Flipping bit 0 of the last byte spoils only the checksum.
    damaged[damaged.size() - 1] = char(quint8(damaged.back()) ^ 0x01);
    QByteArray damagedData = relaytest::MakeGroup(StationGroup::G9F, 3);
    // Index 5 counts the start byte, so this damages a data byte and leaves the checksum stale.
    damagedData[5] = char(quint8(damagedData[5]) ^ 0x10);

    // Damaged before any valid one: still the single byte.
    Feed(damaged, StationGroup::G9F, false);
    EXPECT_EQ(client.Ask(Request(StationGroup::G9F), 1), Request(StationGroup::G9F));

    Feed(valid, StationGroup::G9F, true);
    EXPECT_EQ(client.Ask(Request(StationGroup::G9F), 34), valid);

    for (const QByteArray& bad : {damaged, damagedData}) {
        Feed(bad, StationGroup::G9F, false);
        // Index 1 of LastGroupPayload is 9F. The refused group must not become the last stored
        // payload.
        EXPECT_EQ(form->LastGroupPayload()[1], valid.mid(1));
        EXPECT_EQ(client.Ask(Request(StationGroup::G9F), 34), valid);
    }
    EXPECT_TRUE(client.Receive(1, 200).isEmpty());
}

TEST_F(RelayServer, TwoRequestsInOneReadAreAnsweredOnce)
{
    Start();
    FeedAll(4);
    relaytest::Client client(port);
    ASSERT_TRUE(client.WaitConnected());
    // Two start bytes in one write. Only the first selects an answer, so exactly the 35-byte 8F
    // group comes back.
    client.Send(QByteArray("\x8F\x9F"));
    EXPECT_EQ(client.Receive(35), relaytest::MakeGroup(StationGroup::G8F, 4));
    // The next answer on the line is the one to the next request: nothing for 9F came between.
    EXPECT_EQ(client.Ask(Request(StationGroup::GBF), 14), relaytest::MakeGroup(StationGroup::GBF, 4));
    // No 9F request line was written, which shows the second byte was not taken as a request.
    EXPECT_TRUE(Line(RequestLine(StationGroup::G9F)).isEmpty());
    EXPECT_FALSE(Line(RequestLine(StationGroup::G8F)).isEmpty());
}

TEST_F(RelayServer, MessagesBeginningWithMinusEndEveryConnection)
{
    Start();
    FeedAll(5);
    // Every message starting with '-' ends the connection, whatever follows the '-'.
    for (const QByteArray& message : {QByteArray("-Disconnect"), QByteArray("-"), QByteArray("-x")}) {
        SCOPED_TRACE(message.toStdString());
        auto sender = ConnectedClient(port);
        auto other = ConnectedClient(port);
        ASSERT_TRUE(sender && other);
        // Both are served before the message.
        EXPECT_EQ(sender->Ask(Request(StationGroup::GAF), 31), relaytest::MakeGroup(StationGroup::GAF, 5));
        EXPECT_EQ(other->Ask(Request(StationGroup::GAF), 31), relaytest::MakeGroup(StationGroup::GAF, 5));

        sender->Send(message);
        // The sender gets the 11-byte "+Disconnect" first. Then both connections close, the other
        // one too, with no further bytes.
        EXPECT_EQ(sender->Receive(11), QByteArray("+Disconnect"));
        EXPECT_TRUE(sender->WaitClosed());
        EXPECT_TRUE(other->WaitClosed());
        EXPECT_TRUE(sender->buffer.isEmpty());
        EXPECT_TRUE(other->buffer.isEmpty());

        // The server listens again on the same port and still holds the groups.
        auto next = ConnectedClient(port);
        ASSERT_TRUE(next);
        EXPECT_EQ(next->Ask(Request(StationGroup::G8F), 35), relaytest::MakeGroup(StationGroup::G8F, 5));
        sender.reset();
        other.reset();
        next.reset();
        ASSERT_TRUE(Settle());
    }
    EXPECT_TRUE(form->ServerActive());
}

TEST_F(RelayServer, OtherFirstBytesAreAnsweredUnknown)
{
    Start();
    FeedAll(6);
    relaytest::Client client(port);
    ASSERT_TRUE(client.WaitConnected());
    // "abc\x8F" holds a start byte only after byte 0, so it is unknown. "\x00\xCF" is built with
    // an explicit length of 2 so the NUL stays in the message.
    const QByteArray messages[] = {QByteArray("Hallo"), QByteArray("\x8E"), QByteArray("abc\x8F"),
                                   QByteArray("+Disconnect"), QByteArray("\x00\xCF", 2)};
    for (const QByteArray& message : messages) {
        SCOPED_TRACE(message.toHex().toStdString());
        const QByteArray expected = QByteArray("Unknown: ") + message;
        EXPECT_EQ(client.Ask(message, expected.size()), expected);
    }
    // The connection stays open and no request line was written.
    EXPECT_EQ(client.socket.state(), QAbstractSocket::ConnectedState);
    // Unknown messages write no request line for any kind.
    for (StationGroup kind : station::AllStationGroups)
        EXPECT_TRUE(Line(RequestLine(kind)).isEmpty());
    EXPECT_EQ(client.Ask(Request(StationGroup::G8F), 35), relaytest::MakeGroup(StationGroup::G8F, 6));
}

TEST_F(RelayServer, StatusLinesOfGroupsAndRequests)
{
    Start();
    const QDateTime at(QDate(2002, 12, 14), QTime(14, 22, 5));
    platform::SetClock(at);
    Station(relaytest::MakeGroup(StationGroup::G8F, 1));
    EXPECT_TRUE(WaitLine(0, QStringLiteral("14:22:05 -> ChkSum 8F OK!"))) << Line(0).toStdString();
    QByteArray bad = relaytest::MakeGroup(StationGroup::GAF, 1);
    bad[bad.size() - 1] = char(quint8(bad.back()) + 1);
    Station(bad);
    EXPECT_TRUE(WaitLine(2, QStringLiteral("14:22:05 -> ChkSum AF Error!"))) << Line(2).toStdString();

    platform::SetClock(at.addSecs(2));
    relaytest::Client client(port);
    ASSERT_TRUE(client.WaitConnected());
    client.Ask(Request(StationGroup::G8F), 35);
    EXPECT_TRUE(WaitLine(5, QStringLiteral("14:22:07 -> 8F"))) << Line(5).toStdString();
    // AF is asked for 1 byte because its only group was refused, so only the start byte comes
    // back.
    client.Ask(Request(StationGroup::GAF), 1);
    EXPECT_TRUE(WaitLine(7, QStringLiteral("14:22:07 -> AF"))) << Line(7).toStdString();
    EXPECT_TRUE(Line(1).isEmpty());
    EXPECT_TRUE(Line(6).isEmpty());
}

TEST_F(RelayServer, AClosingClientEndsTheOthers)
{
    Start();
    FeedAll(7);
    auto leaving = ConnectedClient(port);
    auto staying = ConnectedClient(port);
    ASSERT_TRUE(leaving && staying);
    // One client leaving makes the server close the other as well. A new client can still connect
    // and is served from the stores.
    leaving->socket.disconnectFromHost();
    EXPECT_TRUE(staying->WaitClosed());
    auto again = ConnectedClient(port);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->Ask(Request(StationGroup::GCF), 27), relaytest::MakeGroup(StationGroup::GCF, 7));
}

TEST_F(RelayServer, StopAndStartKeepTheStores)
{
    Start();
    FeedAll(8);
    auto client = ConnectedClient(port);
    ASSERT_TRUE(client);

    // Starting again while running changes nothing: the client stays connected.
    form->Serverstarten1->trigger();
    EXPECT_EQ(client->Ask(Request(StationGroup::G9F), 34), relaytest::MakeGroup(StationGroup::G9F, 8));

    // Stopping closes the serial line, the clients and the listening port. A second stop leaves it
    // all stopped.
    form->Serveranhalten1->trigger();
    EXPECT_FALSE(form->ServerActive());
    EXPECT_FALSE(form->ComPort1->Connected());
    EXPECT_TRUE(client->WaitClosed());
    EXPECT_FALSE(relaytest::CanConnect(port));
    form->Serveranhalten1->trigger();
    EXPECT_FALSE(form->ServerActive());

    Start();
    auto after = ConnectedClient(port);
    ASSERT_TRUE(after);
    // After a restart every kind still answers the seed-8 group, so stopping keeps the stores.
    for (StationGroup kind : station::AllStationGroups)
        EXPECT_EQ(after->Ask(Request(kind), station::GroupLength(kind)), relaytest::MakeGroup(kind, 8));
    // The serial line works again.
    Feed(relaytest::MakeGroup(StationGroup::GBF, 9), StationGroup::GBF, true);
    EXPECT_EQ(after->Ask(Request(StationGroup::GBF), 14), relaytest::MakeGroup(StationGroup::GBF, 9));
}

TEST_F(RelayServer, PortChangeInTheDialog)
{
    struct Case {
        const char* name;
        bool running;
    };
    // The port is changed once while the server runs and once while it is stopped. A new form is
    // built from the settings file for each case.
    for (const Case c : {Case{"running", true}, Case{"stopped", false}}) {
        SCOPED_TRACE(c.name);
        form = std::make_unique<portello::TForm1>(IniPath());
        Start();
        FeedAll(10);
        auto client = ConnectedClient(port);
        ASSERT_TRUE(client);
        if (!c.running) {
            form->Serveranhalten1->trigger();
            EXPECT_TRUE(client->WaitClosed());
        }

        const quint16 newPort = relaytest::FreePort();
        ASSERT_NE(newPort, port);
        platform::MessageBoxRecorder boxes;
        ChangePort(QString::number(newPort));
        EXPECT_TRUE(boxes.Empty());
        EXPECT_EQ(form->ServerPort(), newPort);
        EXPECT_EQ(form->ServerActive(), c.running);
        // In both cases the old client is closed and the old port refuses. A stopped server does
        // not listen on the new port until it is started.
        EXPECT_TRUE(client->WaitClosed());
        EXPECT_FALSE(relaytest::CanConnect(port));
        if (!c.running) {
            EXPECT_FALSE(relaytest::CanConnect(newPort));
            Start();
        }
        auto moved = ConnectedClient(newPort);
        ASSERT_TRUE(moved);
        EXPECT_EQ(moved->Ask(Request(StationGroup::G8F), 35), relaytest::MakeGroup(StationGroup::G8F, 10));
        form->close();
        form.reset();
        platform::TIniFile ini(IniPath());
        // After the form is closed and destroyed, the settings file holds the new port.
        EXPECT_EQ(ini.ReadInteger(QStringLiteral("Server"), QStringLiteral("Port"), 0), newPort);
        // The settings file gets back the fixture's port and serial device before the next case
        // builds its form.
        WriteIni(port, pty.First());
    }
}

TEST_F(RelayServer, NoPortNumberInThePortDialog)
{
    Start();
    auto client = ConnectedClient(port);
    ASSERT_TRUE(client);
    struct Case {
        QString text;
        QString box;
    };
    // Text that is not an integer gets the "Integerwert" box. An integer outside the valid port
    // range, such as 70000, 0 or -6980, gets the "Port" box.
    const Case cases[] = {
        {QStringLiteral("abc"), QStringLiteral("'abc' ist kein gültiger Integerwert")},
        {QStringLiteral(""), QStringLiteral("'' ist kein gültiger Integerwert")},
        {QStringLiteral("69 80"), QStringLiteral("'69 80' ist kein gültiger Integerwert")},
        {QStringLiteral("70000"), QStringLiteral("'70000' ist kein gültiger Port")},
        {QStringLiteral("0"), QStringLiteral("'0' ist kein gültiger Port")},
        {QStringLiteral("-6980"), QStringLiteral("'-6980' ist kein gültiger Port")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        platform::MessageBoxRecorder boxes;
        ChangePort(c.text);
        ASSERT_EQ(boxes.Boxes().size(), 1);
        EXPECT_EQ(boxes.Last().text, c.box);
        EXPECT_EQ(boxes.Last().icon, platform::Icon::Error);
        EXPECT_EQ(boxes.Last().buttons, platform::Buttons::OK);
        // The server stays closed with its old port; the serial line stays open.
        EXPECT_FALSE(form->ServerActive());
        EXPECT_EQ(form->ServerPort(), port);
        EXPECT_TRUE(form->ComPort1->Connected());
        EXPECT_TRUE(client->WaitClosed());
        EXPECT_FALSE(relaytest::CanConnect(port));
        // Started again, it listens on the old port.
        Start();
        // The old client is replaced by one connected to the restarted server for the next case.
        client = ConnectedClient(port);
        ASSERT_TRUE(client);
    }
}

TEST_F(RelayServer, NoPortNumberInTheSettingsFile)
{
    for (const QString& stored : {QStringLiteral("70000"), QStringLiteral("0")}) {
        SCOPED_TRACE(stored.toStdString());
        // The form is destroyed before the settings file is rewritten, and a new one is built to
        // read it.
        form.reset();
        QFile file(IniPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The file is written by hand with CRLF line ends and an invalid port under [Server].
        file.write(QStringLiteral("[Server]\r\nPort=%1\r\n[COMPort]\r\nPort=%2\r\n").arg(stored, pty.First()).toUtf8());
        file.close();
        form = std::make_unique<portello::TForm1>(IniPath());
        platform::MessageBoxRecorder boxes;
        form->Serverstarten1->trigger();
        ASSERT_EQ(boxes.Boxes().size(), 1);
        EXPECT_EQ(boxes.Last().text, QStringLiteral("'%1' ist kein gültiger Port").arg(stored));
        EXPECT_FALSE(form->ServerActive());
        // An invalid port from the file opens neither the server nor the serial line.
        EXPECT_FALSE(form->ComPort1->Connected());
    }
}

TEST_F(RelayServer, ServerPortInUse)
{
    QTcpServer occupant;
    // Another listener holds the port, so starting the relay fails with an error box.
    ASSERT_TRUE(occupant.listen(QHostAddress::Any, port));
    platform::MessageBoxRecorder boxes;
    form->Serverstarten1->trigger();
    ASSERT_EQ(boxes.Boxes().size(), 1);
    EXPECT_FALSE(boxes.Last().text.isEmpty());
    EXPECT_EQ(boxes.Last().icon, platform::Icon::Error);
    EXPECT_FALSE(form->ServerActive());
    // The failed start leaves the serial line closed as well.
    EXPECT_FALSE(form->ComPort1->Connected());

    occupant.close();
    boxes.Clear();
    // Once the port is released, the same menu item starts everything with no box.
    form->Serverstarten1->trigger();
    EXPECT_TRUE(boxes.Empty());
    EXPECT_TRUE(form->ServerActive());
    EXPECT_TRUE(form->ComPort1->Connected());
}

// The loop's thread cannot be made (no address space left for its stack): the error box shows,
// the server is closed and its port free, and a later start works.
TEST_F(RelayServer, ServerWhoseLoopCannotStart)
{
    // New threads get a stack larger than any kept from an ended thread, and the address space
    // leaves room for small allocations only.
    pthread_attr_t usual;
    // The current default thread attributes are kept so they can be restored afterwards.
    ASSERT_EQ(::pthread_getattr_default_np(&usual), 0);
    pthread_attr_t large;
    ::pthread_attr_init(&large);
    ::pthread_attr_setstacksize(&large, 64 * 1024 * 1024);
    // New threads now default to a 64 MiB stack.
    ASSERT_EQ(::pthread_setattr_default_np(&large), 0);
    rlimit old{};
    ASSERT_EQ(::getrlimit(RLIMIT_AS, &old), 0);
    rlimit tight = old;
    // The address-space limit is set to the current size plus 2048 KB. With VmSize at 500000 KB
    // the limit becomes 502048 * 1024 bytes, room for small allocations but not for a 64 MiB
    // stack.
    tight.rlim_cur = rlim_t(VirtualKb() + 2048) * 1024;
    platform::MessageBoxRecorder boxes;
    const bool limited = ::setrlimit(RLIMIT_AS, &tight) == 0;
    if (limited)
        form->Serverstarten1->trigger();
    // The limit and the thread defaults are restored before any ASSERT. A failed ASSERT returns
    // from the test and would otherwise leave the process limited.
    const bool restored = ::setrlimit(RLIMIT_AS, &old) == 0;
    ::pthread_setattr_default_np(&usual);
    ::pthread_attr_destroy(&large);
    ::pthread_attr_destroy(&usual);
    ASSERT_TRUE(limited);
    ASSERT_TRUE(restored);
    ASSERT_EQ(boxes.Boxes().size(), 1);
    // The failed thread start shows "Out of resources" and leaves the serial line closed, the port
    // free and the server inactive.
    EXPECT_EQ(boxes.Last().text, QStringLiteral("Out of resources"));
    EXPECT_EQ(boxes.Last().icon, platform::Icon::Error);
    EXPECT_FALSE(form->ComPort1->Connected());
    EXPECT_FALSE(relaytest::CanConnect(port));
    ASSERT_FALSE(form->ServerActive());

    boxes.Clear();
    // A later start under normal limits works and serves fed groups.
    Start();
    FeedAll(12);
    auto client = ConnectedClient(port);
    ASSERT_TRUE(client);
    EXPECT_EQ(client->Ask(Request(StationGroup::G8F), 35), relaytest::MakeGroup(StationGroup::G8F, 12));
    form->Serveranhalten1->trigger();
    EXPECT_FALSE(form->ServerActive());
    EXPECT_TRUE(client->WaitClosed());
}

TEST_F(RelayServer, SerialPortThatCannotBeOpened)
{
    Start();
    FeedAll(11);
    form->Serveranhalten1->trigger();
    // The serial device is pointed at a path that does not exist, while the server is stopped.
    form->ComPort1->SetPort(dir.filePath(QStringLiteral("no-such-tty")));

    platform::MessageBoxRecorder boxes;
    form->Serverstarten1->trigger();
    ASSERT_EQ(boxes.Boxes().size(), 1);
    EXPECT_TRUE(boxes.Last().text.startsWith(QStringLiteral("Unable to open com port"))) << boxes.Last().text.toStdString();
    EXPECT_EQ(boxes.Last().icon, platform::Icon::Error);
    EXPECT_FALSE(form->ComPort1->Connected());
    // Unlike a port failure, the serial open failure still leaves the server running.
    ASSERT_TRUE(form->ServerActive());

    auto client = ConnectedClient(port);
    ASSERT_TRUE(client);
    // Clients are served the seed-11 groups stored before the device was lost.
    for (StationGroup kind : station::AllStationGroups)
        EXPECT_EQ(client->Ask(Request(kind), station::GroupLength(kind)), relaytest::MakeGroup(kind, 11));
}

// The keys of the two menu items start and stop the relay in the window, as the user presses them.
TEST_F(RelayServer, KeysF2AndF3StartAndStop)
{
    // The window is shown and made active so that the key clicks reach its menu shortcuts.
    form->show();
    QApplication::setActiveWindow(form.get());
    form->activateWindow();
    platform::MessageBoxRecorder boxes;
    // F2 starts both the serial line and the server with no box, and the port accepts connections.
    QTest::keyClick(form.get(), Qt::Key_F2);
    EXPECT_TRUE(boxes.Empty()) << boxes.Last().text.toStdString();
    EXPECT_TRUE(form->ServerActive());
    EXPECT_TRUE(form->ComPort1->Connected());
    EXPECT_TRUE(relaytest::CanConnect(port));

    // F3 stops both again, without any box.
    QTest::keyClick(form.get(), Qt::Key_F3);
    EXPECT_FALSE(form->ServerActive());
    EXPECT_FALSE(form->ComPort1->Connected());
    EXPECT_TRUE(boxes.Empty());
}
