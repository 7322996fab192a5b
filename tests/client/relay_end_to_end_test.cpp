// Ventolux in client mode against the real relay: the station simulator writes groups into a
// pseudo-terminal pair, Portello reads the other end and serves them over TCP on 127.0.0.1.
#include "client/clsersetting_dialog.h"
#include "client/main_window.h"
#include "client/settings_file.h"
#include "platform/ini_file.h"
#include "platform/message_box.h"
#include "platform/serial_port.h"
#include "relay/main_window.h"
#include "relay/relay_protocol.h"
#include "reports/program_settings.h"
#include "station/decoders.h"
#include "station/station_data.h"
#include "tools/group_builder.h"
#include "tools/port_forwarder.h"
#include "tools/pty_pair.h"

#include "relay_test_server.h"
#include "common/when_open.h"
#include "common/write_file.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QCheckBox>
#include <QLineEdit>
#include <QProcess>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <memory>
#include <semaphore>
#include <thread>
#include <vector>

using namespace ventolux;
using namespace relayclienttest;

namespace {

// The station clock of every round unless the values set one. With the PC's clock some seconds
// give a group whose checksum is the start byte of the next kind, whose reader then cuts a
// false packet over the real group.
const QStringList kStationClock{"--time", "07:05:09", "--date", "03.06"};

quint16 FreePort()
{
    TestServer probe;
    return probe.Port();
}

// Holds the relay's loop as a stopped process is held: the system still takes connections for
// it, and nothing on them is read, answered or ended until the hold is released.
class RelayHold {
public:
    explicit RelayHold(portello::RelayServer& server)
        : thread_([this, &server] {
              server.RunOnLoop([this] {
                  held_ = true;
                  release_.acquire();
              });
          })
    {
    }
    ~RelayHold() { Release(); }
    RelayHold(const RelayHold&) = delete;
    RelayHold& operator=(const RelayHold&) = delete;

    bool Held() const { return held_; }
    void Release()
    {
        if (!thread_.joinable())
            return;
        release_.release();
        thread_.join();
    }

private:
    std::atomic<bool> held_{false};
    std::binary_semaphore release_{0};
    std::thread thread_; // last: starts once the rest is there
};

// The port Ventolux connects to for the relay.
struct Route {
    const char* what;
    quint16 remotePort;
};

class RelayEndToEnd : public ::testing::Test {
protected:
    // Directly to the relay, and through the forwarder to it.
    std::array<Route, 2> Routes(const sim::PortForwarder& forwarder) const
    {
        return {{{"direct", port}, {"behind a forwarder", forwarder.Port()}}};
    }

    void SetUp() override
    {
        ASSERT_TRUE(relayFolder.isValid());
        ASSERT_TRUE(clientFolder.isValid());
        ASSERT_TRUE(pty.IsReady()) << pty.ErrorText().toStdString();
        port = FreePort();
        ASSERT_NE(port, 0);
        const QString relayIni = relayFolder.filePath("portello.ini");
        WriteFile(relayIni, QString("[Server]\r\nPort=%1\r\n[COMPort]\r\nPort=%2\r\n").arg(port).arg(pty.First()).toUtf8());
        relay = std::make_unique<portello::TForm1>(relayIni);
        relay->Serverstarten1->trigger();
        ASSERT_TRUE(relay->ServerActive());
        ASSERT_TRUE(boxes.Empty()) << boxes.Last().text.toStdString();
    }

    void TearDown() override
    {
        form.reset();
        relay.reset();
    }

    // A Ventolux started in its folder, in client mode towards the relay (or another port).
    void StartClient(quint16 remotePort = 0)
    {
        WriteFile(SettingsFileName(clientFolder.path() + "/"),
                  QString("[ClientServer]\r\nClientActive=1\r\nRemotePort=%1\r\nRemoteIP=127.0.0.1\r\n")
                      .arg(remotePort ? remotePort : port)
                      .toUtf8());
        StartAgain();
        ASSERT_TRUE(settings.ClientActive);
    }

    // A Ventolux with a serial port of its own and the relay's address, in either mode.
    void StartWithSerialPort(bool clientMode, const QString& comport)
    {
        WriteFile(SettingsFileName(clientFolder.path() + "/"),
                  QString("[Alles]\r\nComport=%1\r\n[ClientServer]\r\nClientActive=%2\r\nRemotePort=%3\r\n"
                          "RemoteIP=127.0.0.1\r\n")
                      .arg(comport)
                      .arg(int(clientMode))
                      .arg(port)
                      .toUtf8());
        StartAgain();
        ASSERT_EQ(settings.ClientActive, clientMode);
    }

    // "Client/Server..." with "Client aktiv" set or not, and OK.
    void ChooseInTheDialog(bool clientMode)
    {
        Tclsersetting dialog(*form->ClientSocket1, form->Settings.ClientActive, form.get());
        clsersetting = &dialog;
        WhenOpen(dialog, [&] { dialog.CheckBox1->setChecked(clientMode); }, dialog.Button1);
        form->ClientServer1->trigger();
        clsersetting = nullptr;
    }

    // "Aktiv" off and on as a person does it: by the time "Aktiv" is on again, the relay has
    // seen the connection end and listens again.
    void AktivOffAndOn()
    {
        form->C1->trigger();
        ASSERT_FALSE(form->C1->isChecked());
        ASSERT_TRUE(WaitFor([&] { return relay->ClientCount() == 0 && !relay->RestartPending(); }));
        form->C1->trigger();
        ASSERT_TRUE(form->C1->isChecked());
    }

    // A Ventolux started again in its folder, from the rorav.ini that the last one left.
    void StartAgain()
    {
        form.reset();
        settings = ProgramSettings();
        form = std::make_unique<TForm1>(data, settings);
        form->StartFolder = clientFolder.path() + "/";
        form->FormCreate();
    }

    // The simulator writes one round of the five groups; waits until the relay holds all.
    void Simulate(const QStringList& values)
    {
        QProcess sim;
        sim.start(qEnvironmentVariable("TOOLS_DIR") + "/stationsim",
                  QStringList{"--device", pty.Second(), "--count", "1", "--interval-ms", "0", "--dump"} + kStationClock
                      + values);
        ASSERT_TRUE(sim.waitForFinished(30000)) << sim.errorString().toStdString();
        ASSERT_EQ(sim.exitCode(), 0) << sim.readAllStandardError().toStdString();
        // One round brings every kind only when no group opens a false packet.
        int groups = 0;
        for (const QByteArray& line : sim.readAllStandardOutput().split('\n')) {
            if (line.isEmpty())
                continue;
            ++groups;
            ASSERT_FALSE(sim::HoldsForeignStartByte(QByteArray::fromHex(line)))
                << "values whose groups the relay cannot cut out of one round: " << line.toStdString();
        }
        ASSERT_EQ(groups, 5);
        ASSERT_TRUE(WaitFor([&] {
            for (const QByteArray& stored : relay->LastGroupPayload())
                if (stored.isEmpty())
                    return false;
            return true;
        }));
    }

    // Whether the relay holds groups 8F and 9F with these humidity and indoor temperature.
    bool RelayHolds(int humIn, int tempInTenths) const
    {
        station::StationData held{};
        const portello::GroupStores& stored = relay->LastGroupPayload();
        if (stored[0].isEmpty() || stored[1].isEmpty())
            return false;
        station::DecodeTimeHumidity(stored[0], held);
        station::DecodeTemperature(stored[1], held);
        return held.HumIn.Current == humIn && held.TempIn.Current == tempInTenths;
    }

    // A later round of the simulator with new values; waits until the relay holds them.
    void SimulateNew(int humIn, int tempInTenths)
    {
        const QString temp = QString::number(tempInTenths / 10.0, 'f', 1);
        Simulate({"--hum-in", QString::number(humIn), "--temp-in", temp});
        ASSERT_TRUE(WaitFor([&] { return RelayHolds(humIn, tempInTenths); }, 30000));
    }

    // A round of the simulator, a client started in client mode and switched to "Aktiv",
    // showing the round's values.
    void ActiveAndShowing()
    {
        ASSERT_NO_FATAL_FAILURE(Simulate({"--hum-in", "45", "--temp-in", "21.5"}));
        ASSERT_NO_FATAL_FAILURE(StartClient());
        form->C1->trigger();
        ASSERT_TRUE(Shows(45, "21,5"));
    }

    // "Server anhalten": the connection ends and the client's next attempt is refused.
    void StopTheRelay()
    {
        relay->Serveranhalten1->trigger();
        ASSERT_FALSE(relay->ServerActive());
        ASSERT_TRUE(WaitFor([&] { return form->ClientSocket1->state() == QAbstractSocket::UnconnectedState; }));
        Spin(form->ClientSocket1->FirstRetryMs + 1000); // refused at least once
    }

    // "Server starten" and a new round: the client is back to the new values without a box, and
    // its close says goodbye.
    void StartTheRelayAndShowNewValues()
    {
        relay->Serverstarten1->trigger();
        ASSERT_TRUE(relay->ServerActive());
        ASSERT_NO_FATAL_FAILURE(SimulateNew(62, 235));
        EXPECT_TRUE(Shows(62, "23,5"));
        EXPECT_TRUE(boxes.Empty()) << boxes.Last().text.toStdString();
        CloseSaysGoodbye();
    }

    void Step(int counter)
    {
        form->SecondsCounter = quint8(counter);
        form->RelayRequestStep();
    }

    QString Text(const char* label) const { return form->findChild<QLabel*>(label)->text(); }

    // The window shows the humidities and the indoor temperature, asked for by the running
    // 1-second timer (8F every 3 s, 9F every 7 s).
    bool Shows(int humIn, const char* tempIn)
    {
        return WaitFor(
            [&] {
                return Text("Label8") == QString("Aktuell %1%").arg(humIn) &&
                       Text("Label22") == QString::fromUtf8("Aktuell %1 °C").arg(tempIn);
            },
            30000);
    }

    // Another client connects and leaves: the relay ends every connection, this one's too.
    void AnotherClientComesAndGoes()
    {
        QSignalSpy ended(form->ClientSocket1, &QAbstractSocket::disconnected);
        QTcpSocket other;
        other.connectToHost(QHostAddress::LocalHost, port);
        ASSERT_TRUE(WaitFor([&] { return other.state() == QAbstractSocket::ConnectedState; }));
        ASSERT_TRUE(WaitFor([&] { return relay->ClientCount() == 2; }));
        other.write("-Disconnect");
        other.flush();
        ASSERT_TRUE(WaitFor([&] { return ended.count() > 0; }));
    }

    // The close says goodbye: the relay answers and ends the connection itself, and the client
    // does not come back.
    void CloseSaysGoodbye()
    {
        ASSERT_TRUE(form->ClientSocket1->Active());
        form->close();
        EXPECT_TRUE(WaitFor([&] { return form->ClientSocket1->state() == QAbstractSocket::UnconnectedState; }));
        EXPECT_TRUE(WaitFor([&] { return relay->ClientCount() == 0 && !relay->RestartPending(); }));
        Spin(form->ClientSocket1->FirstRetryMs + 1000);
        EXPECT_EQ(relay->ClientCount(), 0);
        EXPECT_EQ(form->ClientSocket1->state(), QAbstractSocket::UnconnectedState);
        EXPECT_TRUE(platform::TIniFile(SettingsFileName(clientFolder.path() + "/")).ReadBool("ClientServer", "ClientActive", false));
    }

    platform::MessageBoxRecorder boxes;
    QTemporaryDir relayFolder;
    QTemporaryDir clientFolder;
    sim::PtyPair pty;
    quint16 port = 0;
    std::unique_ptr<portello::TForm1> relay;
    station::StationData data{};
    ProgramSettings settings;
    std::unique_ptr<TForm1> form;
};

TEST_F(RelayEndToEnd, ActivationInClientModeFillsTheRecordAndTheWindowAndTheCloseSaysGoodbye)
{
    Simulate({"--time", "07:05:09", "--date", "03.06", "--hum-in", "45", "--hum-out", "81", "--temp-in", "21.5",
              "--temp-out", "-5.3", "--pressure", "1003", "--sea-level", "1013.4", "--rain-total", "1234",
              "--gust", "13.4", "--dir", "237"});
    StartClient();
    form->C1->trigger();
    ASSERT_TRUE(form->C1->isChecked());
    ASSERT_TRUE(WaitFor([&] { return form->ClientSocket1->Active(); }));
    ASSERT_TRUE(WaitFor([&] { return relay->ClientCount() == 1; }));

    // Counter values that ask for one kind each: 57 8F, 56 9F, 55 AF, 52 BF, 34 CF.
    Step(57);
    EXPECT_TRUE(WaitFor([&] { return data.HumIn.Current == 45 && data.HumOut.Current == 81; }));
    Step(56);
    EXPECT_TRUE(WaitFor([&] { return data.TempIn.Current == 215 && data.TempOut.Current == -53; }));
    Step(55);
    EXPECT_TRUE(WaitFor([&] { return data.Baro.LocalMb == 1003; }));
    Step(52);
    EXPECT_TRUE(WaitFor([&] { return data.Rain.Total == 1234; }));
    Step(34);
    EXPECT_TRUE(WaitFor([&] { return data.Wind.GustSpeed == 134 && data.Wind.GustDir == 237; }));

    EXPECT_EQ(Text("Label1"), "07:05:09");
    EXPECT_EQ(Text("Label8"), "Aktuell 45%");
    EXPECT_EQ(Text("Label5"), "Aktuell 81%");
    EXPECT_EQ(Text("Label22"), QString::fromUtf8("Aktuell 21,5 °C"));
    EXPECT_EQ(Text("Label57"), "Total: 1234 mm");
    EXPECT_EQ(Text("Label66"), QString::fromUtf8("Aktuell: 13,4 m/s - 237°"));
    EXPECT_EQ(form->GroupReceived, (std::array<bool, 5>{})) << "relay groups are no serial groups";

    // The close sends "-Disconnect": the relay answers and ends the connection itself.
    form->close();
    EXPECT_TRUE(WaitFor([&] { return form->ClientSocket1->state() == QAbstractSocket::UnconnectedState; }));
    EXPECT_TRUE(WaitFor([&] { return relay->ClientCount() == 0 && !relay->RestartPending(); }));
    EXPECT_TRUE(boxes.Empty()) << boxes.Last().text.toStdString();
}

// The relay ends every connection when one client leaves; the others connect again and go on
// with their requests.
TEST_F(RelayEndToEnd, AnotherClientLeavingEndsTheConnectionAndTheClientComesBackToNewValues)
{
    ASSERT_NO_FATAL_FAILURE(ActiveAndShowing());

    AnotherClientComesAndGoes();
    SimulateNew(62, 235);
    EXPECT_TRUE(Shows(62, "23,5"));
    EXPECT_EQ(relay->ClientCount(), 1);
    EXPECT_TRUE(boxes.Empty()) << boxes.Last().text.toStdString();
    CloseSaysGoodbye();
}

// "Server anhalten" ends the connection and refuses the client's attempts; after "Server
// starten" the client is back without a box.
TEST_F(RelayEndToEnd, TheClientComesBackWhenTheRelayIsStartedAgain)
{
    ASSERT_NO_FATAL_FAILURE(ActiveAndShowing());

    ASSERT_NO_FATAL_FAILURE(StopTheRelay());
    EXPECT_FALSE(form->ClientSocket1->Active());

    ASSERT_NO_FATAL_FAILURE(StartTheRelayAndShowNewValues());
}

// Behind a port forwarder (socat, as an ssh tunnel would be) "Server anhalten" leaves the
// forwarder taking each connect and ending it at once. The stop is told as a direct one is: one
// box, naming the forwarder, at the fourth failed attempt; after "Server starten" the values come
// back through it.
TEST_F(RelayEndToEnd, BehindAForwarderTheStoppedRelayIsToldOnceAtTheFourthFailedAttempt)
{
    sim::PortForwarder forwarder(port);
    ASSERT_TRUE(forwarder.IsReady()) << forwarder.ErrorText().toStdString();
    ASSERT_NO_FATAL_FAILURE(Simulate({"--hum-in", "45", "--temp-in", "21.5"}));
    ASSERT_NO_FATAL_FAILURE(StartClient(forwarder.Port()));
    TClientSocket& socket = *form->ClientSocket1;
    socket.FirstRetryMs = 100;
    socket.RetryMs = 300;
    form->C1->trigger();
    ASSERT_TRUE(Shows(45, "21,5"));

    // The boxes shown when each attempt began: the box of a failure comes before the next attempt.
    std::vector<qsizetype> boxesAtAttempt;
    const QMetaObject::Connection watch =
        QObject::connect(&socket, &QAbstractSocket::stateChanged, [&](QAbstractSocket::SocketState state) {
            if (state == QAbstractSocket::ConnectingState)
                boxesAtAttempt.push_back(boxes.Boxes().size());
        });
    relay->Serveranhalten1->trigger();
    ASSERT_FALSE(relay->ServerActive());
    ASSERT_TRUE(WaitFor([&] { return boxesAtAttempt.size() >= 7; }, 30000));
    QObject::disconnect(watch);
    EXPECT_EQ(std::vector<qsizetype>(boxesAtAttempt.begin(), boxesAtAttempt.begin() + 7),
              (std::vector<qsizetype>{0, 0, 0, 0, 1, 1, 1}));
    ASSERT_EQ(boxes.Boxes().size(), 1);
    EXPECT_TRUE(boxes.Last().text.startsWith("Socket-Fehler: ")) << boxes.Last().text.toStdString();
    EXPECT_TRUE(boxes.Last().text.endsWith(QString("(127.0.0.1, Port %1)").arg(forwarder.Port())))
        << boxes.Last().text.toStdString();

    relay->Serverstarten1->trigger();
    ASSERT_TRUE(relay->ServerActive());
    ASSERT_NO_FATAL_FAILURE(SimulateNew(62, 235));
    EXPECT_TRUE(Shows(62, "23,5"));
    EXPECT_EQ(boxes.Boxes().size(), 1);
    CloseSaysGoodbye();
}

// The dialog's OK is the user's command to open the connection. During an outage, told already
// or not yet, the dialog shows client mode, and its untouched OK keeps it and is answered by its
// first failed attempt with the box; directly and behind a forwarder. When the relay is started
// again the values come back, and then an untouched OK keeps the connection without a box.
TEST_F(RelayEndToEnd, AnUntouchedOkDuringAnOutageIsAnsweredByItsFirstFailedAttempt)
{
    sim::PortForwarder forwarder(port);
    ASSERT_TRUE(forwarder.IsReady()) << forwarder.ErrorText().toStdString();
    const std::array<Route, 2> routes = Routes(forwarder);
    ASSERT_NO_FATAL_FAILURE(Simulate({"--hum-in", "45", "--temp-in", "21.5"}));
    int humIn = 45;
    int tempIn = 215;
    const auto showsTheRelaysValues = [&] {
        return Shows(humIn, QString::number(tempIn / 10.0, 'f', 1).replace('.', ',').toUtf8().constData());
    };

    int failures = 0;      // failed attempts of the socket
    int failuresAtBox = 0; // when the last box came
    boxes.SetWhileOpen([&](const platform::RecordedBox&) { failuresAtBox = failures; });
    const auto unwatch = qScopeGuard([&] { boxes.SetWhileOpen(nullptr); });

    for (const Route& route : routes) {
        SCOPED_TRACE(route.what);
        ASSERT_NO_FATAL_FAILURE(StartClient(route.remotePort));
        TClientSocket& socket = *form->ClientSocket1;
        socket.FirstRetryMs = 100;
        socket.RetryMs = 300;
        QObject::connect(&socket, &QAbstractSocket::errorOccurred, [&] { ++failures; });
        form->C1->trigger();
        form->tmrSekunden->SetInterval(50); // the requests of a minute in a few seconds
        ASSERT_TRUE(showsTheRelaysValues());

        // "Client/Server..." and OK, changing nothing. During an outage it is pressed right after
        // a failed attempt, long before the next, and the failures after it are counted.
        const auto untouchedOk = [&](bool outage) {
            Tclsersetting dialog(socket, form->Settings.ClientActive, form.get());
            clsersetting = &dialog;
            bool ticked = false;
            bool editable = true;
            WhenOpen(
                dialog,
                [&] {
                    if (outage) {
                        socket.RetryMs = 1500;
                        const int seen = failures;
                        ASSERT_TRUE(WaitFor([&] { return failures > seen; }));
                        failures = 0;
                    }
                    ticked = dialog.CheckBox1->isChecked();
                    editable = dialog.Edit1->isEnabled() || dialog.Edit3->isEnabled();
                },
                dialog.Button1);
            form->ClientServer1->trigger();
            clsersetting = nullptr;
            EXPECT_TRUE(ticked) << "the dialog shows client mode";
            EXPECT_FALSE(editable);
        };

        for (const bool toldBefore : {true, false}) {
            SCOPED_TRACE(toldBefore ? "outage told before" : "outage not told yet");
            const qsizetype boxesBefore = boxes.Boxes().size();
            failures = 0;
            relay->Serveranhalten1->trigger();
            ASSERT_FALSE(relay->ServerActive());
            if (toldBefore)
                ASSERT_TRUE(WaitFor([&] { return boxes.Boxes().size() == boxesBefore + 1; }));
            else
                ASSERT_TRUE(WaitFor([&] { return failures >= 2; })); // the end and a quiet attempt
            ASSERT_EQ(boxes.Boxes().size(), boxesBefore + (toldBefore ? 1 : 0));

            const qsizetype boxesAtOk = boxes.Boxes().size();
            ASSERT_NO_FATAL_FAILURE(untouchedOk(true));
            EXPECT_TRUE(WaitFor([&] { return boxes.Boxes().size() > boxesAtOk; })) << "the OK had no answer";
            socket.RetryMs = 300;
            EXPECT_EQ(failuresAtBox, 1) << "the box answers the first failed attempt after the OK";
            EXPECT_TRUE(boxes.Last().text.endsWith(QString("(127.0.0.1, Port %1)").arg(route.remotePort)))
                << boxes.Last().text.toStdString();
            EXPECT_TRUE(socket.Trying());

            relay->Serverstarten1->trigger();
            ASSERT_TRUE(relay->ServerActive());
            ++humIn;
            ++tempIn;
            ASSERT_NO_FATAL_FAILURE(SimulateNew(humIn, tempIn));
            EXPECT_TRUE(showsTheRelaysValues());
            EXPECT_EQ(boxes.Boxes().size(), boxesAtOk + 1) << boxes.Last().text.toStdString();
        }

        QSignalSpy ended(&socket, &QAbstractSocket::disconnected);
        const qsizetype boxesBefore = boxes.Boxes().size();
        ASSERT_NO_FATAL_FAILURE(untouchedOk(false));
        Spin(socket.FirstRetryMs + 500);
        EXPECT_EQ(ended.count(), 0) << "the OK ended the connection";
        EXPECT_EQ(boxes.Boxes().size(), boxesBefore) << boxes.Last().text.toStdString();
        CloseSaysGoodbye();
    }
}

// With "Aktiv" off, the dialog's OK towards a stopped relay is answered at once with one box,
// directly (refused) as behind a forwarder (which takes the connection and ends it); once the
// relay is up, "Aktiv" connects and the new values arrive.
TEST_F(RelayEndToEnd, TheDialogOkTowardsAStoppedRelayIsAnsweredAtOnceAndAktivConnectsLater)
{
    sim::PortForwarder forwarder(port);
    ASSERT_TRUE(forwarder.IsReady()) << forwarder.ErrorText().toStdString();
    const std::array<Route, 2> routes = Routes(forwarder);
    Simulate({"--hum-in", "45", "--temp-in", "21.5"});
    int humIn = 62;
    for (const Route& route : routes) {
        SCOPED_TRACE(route.what);
        boxes.Clear();
        ASSERT_NO_FATAL_FAILURE(StartClient(route.remotePort));
        auto dialog = std::make_unique<Tclsersetting>(*form->ClientSocket1, form->Settings.ClientActive, form.get());
        clsersetting = dialog.get();
        relay->Serveranhalten1->trigger();
        ASSERT_FALSE(relay->ServerActive());

        WhenOpen(*dialog, [&] { dialog->CheckBox1->setChecked(true); }, dialog->Button1);
        form->ClientServer1->trigger();
        clsersetting = nullptr;
        ASSERT_TRUE(WaitFor([&] { return !boxes.Empty(); })) << "the OK had no answer";
        EXPECT_TRUE(boxes.Last().text.startsWith("Socket-Fehler: ")) << boxes.Last().text.toStdString();
        EXPECT_TRUE(boxes.Last().text.endsWith(QString("(127.0.0.1, Port %1)").arg(route.remotePort)))
            << boxes.Last().text.toStdString();

        relay->Serverstarten1->trigger();
        ASSERT_TRUE(relay->ServerActive());
        ASSERT_NO_FATAL_FAILURE(SimulateNew(humIn, 235));
        form->C1->trigger();
        ASSERT_TRUE(form->C1->isChecked());
        EXPECT_TRUE(Shows(humIn, "23,5"));
        EXPECT_EQ(relay->ClientCount(), 1);
        EXPECT_EQ(boxes.Boxes().size(), 1);
        CloseSaysGoodbye();
        ++humIn;
    }
}

// The relay hangs (its process stopped) while "Aktiv" asks fast: Ventolux ends the silent
// connection and connects again, and the system takes that connection for the hung relay. Back,
// the relay restarts, since a client of its left, and ends the connection that waited: that is
// its ordinary restart, with no box, and the new values come. A relay that hangs past a second
// silent connection is told once, "Keine Antwort vom Server", and brings no other box when it is
// back. Directly and behind a forwarder.
TEST_F(RelayEndToEnd, ARelayBackFromAHangIsToldOnlyAfterTwoSilentConnections)
{
    sim::PortForwarder forwarder(port);
    ASSERT_TRUE(forwarder.IsReady()) << forwarder.ErrorText().toStdString();
    const std::array<Route, 2> routes = Routes(forwarder);
    struct Hang {
        const char* what;
        int silentEnds; // connections ended for silence before the relay is back
    };
    const Hang hangs[] = {{"back while the second connection waits", 1}, {"back after two silent connections", 2}};
    ASSERT_NO_FATAL_FAILURE(Simulate({"--hum-in", "45", "--temp-in", "21.5"}));
    int humIn = 45;

    for (const Route& route : routes) {
        SCOPED_TRACE(route.what);
        boxes.Clear();
        ASSERT_NO_FATAL_FAILURE(StartClient(route.remotePort));
        TClientSocket& socket = *form->ClientSocket1;
        socket.FirstRetryMs = 100;
        socket.RetryMs = 300;
        socket.SilenceMs = 1000;
        int connected = 0;
        int ended = 0;
        int answers = 0;
        QObject::connect(&socket, &QAbstractSocket::connected, [&] { ++connected; });
        QObject::connect(&socket, &QAbstractSocket::disconnected, [&] { ++ended; });
        QObject::connect(&socket, &QIODevice::readyRead, [&] { ++answers; });
        form->C1->trigger();
        form->tmrSekunden->SetInterval(50); // the requests of a minute in a few seconds
        ASSERT_TRUE(Shows(humIn, "21,5"));

        for (const Hang& hang : hangs) {
            SCOPED_TRACE(hang.what);
            const qsizetype boxesBefore = boxes.Boxes().size();
            const bool told = hang.silentEnds == 2;
            {
                RelayHold hold(*relay->ServerSocket1);
                ASSERT_TRUE(WaitFor([&] { return hold.Held(); }));
                const int endedBefore = ended;
                const int connectedBefore = connected;
                ASSERT_TRUE(WaitFor(
                    [&] { return ended >= endedBefore + hang.silentEnds && connected >= connectedBefore + hang.silentEnds; },
                    30000))
                    << ended - endedBefore << " ended, " << connected - connectedBefore << " connected";
                if (told) {
                    ASSERT_TRUE(WaitFor([&] { return boxes.Boxes().size() > boxesBefore; }));
                }
                EXPECT_EQ(boxes.Boxes().size(), boxesBefore + (told ? 1 : 0));
            }
            // Served again, so the relay listens anew: a process started while it does so would
            // take its old socket along and keep the port.
            const int answered = answers;
            ASSERT_TRUE(WaitFor([&] { return answers > answered; }, 30000)) << "not served again";
            ASSERT_NO_FATAL_FAILURE(SimulateNew(++humIn, 215));
            EXPECT_TRUE(Shows(humIn, "21,5"));
            ASSERT_EQ(boxes.Boxes().size(), boxesBefore + (told ? 1 : 0)) << boxes.Last().text.toStdString();
            if (told) {
                EXPECT_EQ(boxes.Last().text,
                          QString("Socket-Fehler: Keine Antwort vom Server (127.0.0.1, Port %1)").arg(route.remotePort));
            }
        }
        CloseSaysGoodbye();
    }
}

// "Aktiv" switched off before the close keeps client mode: the next start's "Aktiv" takes the
// relay again.
TEST_F(RelayEndToEnd, TheCloseAfterAktivOffKeepsClientModeForTheNextStart)
{
    ASSERT_NO_FATAL_FAILURE(ActiveAndShowing());
    form->C1->trigger();
    ASSERT_FALSE(form->C1->isChecked());
    ASSERT_TRUE(WaitFor([&] { return relay->ClientCount() == 0 && !relay->RestartPending(); }));
    form->close();
    EXPECT_TRUE(platform::TIniFile(SettingsFileName(clientFolder.path() + "/")).ReadBool("ClientServer", "ClientActive", false));

    StartAgain();
    EXPECT_TRUE(settings.ClientActive);
    SimulateNew(62, 235);
    form->C1->trigger();
    EXPECT_TRUE(Shows(62, "23,5"));
    EXPECT_FALSE(form->ComPort1->Connected());
    EXPECT_TRUE(boxes.Empty()) << boxes.Last().text.toStdString();
    CloseSaysGoodbye();
}

// An OK in "Client/Server" with a corrected port ends the attempt that hangs on the old one.
TEST_F(RelayEndToEnd, OkWithACorrectedPortWhileAnAttemptHangsConnectsToTheNewPort)
{
    FullListener hanging;
    ASSERT_TRUE(hanging.ready);
    Simulate({"--hum-in", "45", "--temp-in", "21.5"});
    StartClient(hanging.port);
    auto dialog = std::make_unique<Tclsersetting>(*form->ClientSocket1, form->Settings.ClientActive, form.get());
    clsersetting = dialog.get();
    form->C1->trigger();
    Spin(1000);
    ASSERT_EQ(form->ClientSocket1->state(), QAbstractSocket::ConnectingState);

    bool shown = false;
    WhenOpen(
        *dialog,
        [&] {
            shown = true;
            dialog->Edit1->setText(QString::number(port));
            dialog->CheckBox1->setChecked(true);
        },
        dialog->Button1);
    form->ClientServer1->trigger();
    clsersetting = nullptr;
    ASSERT_TRUE(shown);
    EXPECT_EQ(form->ClientSocket1->Port(), port);
    EXPECT_TRUE(WaitFor([&] { return relay->ClientCount() == 1; }));
    EXPECT_TRUE(Shows(45, "21,5"));
    EXPECT_TRUE(boxes.Empty()) << boxes.Last().text.toStdString();
    CloseSaysGoodbye();
    EXPECT_EQ(platform::TIniFile(SettingsFileName(clientFolder.path() + "/")).ReadInteger("ClientServer", "RemotePort", 0),
              port);
}

TEST_F(RelayEndToEnd, ClosingWhileNotConnectedSendsNothing)
{
    StartClient();
    // Once the relay has answered, another client's goodbye makes it end every connection, this
    // one's too (its ordinary restart); the close comes before the client connects again.
    form->C1->trigger();
    ASSERT_TRUE(WaitFor([&] { return form->ClientSocket1->Active(); }));
    QSignalSpy answers(form->ClientSocket1, &QIODevice::readyRead);
    Step(57);
    ASSERT_TRUE(WaitFor([&] { return answers.count() > 0; }));
    AnotherClientComesAndGoes();
    form->close();
    ASSERT_TRUE(WaitFor([&] { return relay->ServerActive() && !relay->RestartPending(); }));
    Spin(form->ClientSocket1->FirstRetryMs + 1000);
    EXPECT_EQ(relay->ClientCount(), 0);
    EXPECT_EQ(form->ClientSocket1->state(), QAbstractSocket::UnconnectedState);
    EXPECT_TRUE(boxes.Empty()) << boxes.Last().text.toStdString();
    // It was still in client mode, waiting to connect again.
    EXPECT_TRUE(platform::TIniFile(SettingsFileName(clientFolder.path() + "/")).ReadBool("ClientServer", "ClientActive", false));

    // A client that never connected: the close sends nothing either.
    form.reset();
    StartClient();
    form->close();
    Spin();
    EXPECT_EQ(relay->ClientCount(), 0);
    EXPECT_EQ(form->ClientSocket1->state(), QAbstractSocket::UnconnectedState);
    EXPECT_TRUE(boxes.Empty());
}

// Started in serial mode, client mode chosen in the dialog: "Aktiv" off and on takes the relay
// again, and the close keeps client mode.
TEST_F(RelayEndToEnd, AktivOffAndOnTakesTheRelayAfterClientModeWasChosen)
{
    sim::PtyPair station;
    ASSERT_TRUE(station.IsReady()) << station.ErrorText().toStdString();
    Simulate({"--hum-in", "45", "--temp-in", "21.5"});
    ASSERT_NO_FATAL_FAILURE(StartWithSerialPort(false, station.First()));
    form->C1->trigger();
    ASSERT_TRUE(form->ComPort1->Connected());

    ChooseInTheDialog(true);
    EXPECT_FALSE(form->ComPort1->Connected());
    EXPECT_TRUE(Shows(45, "21,5"));

    ASSERT_NO_FATAL_FAILURE(AktivOffAndOn());
    EXPECT_FALSE(form->ComPort1->Connected());
    SimulateNew(62, 235);
    EXPECT_TRUE(Shows(62, "23,5"));
    EXPECT_EQ(relay->ClientCount(), 1);
    EXPECT_TRUE(boxes.Empty()) << boxes.Last().text.toStdString();
    CloseSaysGoodbye();
}

// Started in client mode, serial mode chosen in the dialog: "Aktiv" off and on opens the serial
// port and leaves the relay alone, and the close keeps serial mode.
TEST_F(RelayEndToEnd, AktivOffAndOnTakesTheSerialPortAfterSerialModeWasChosen)
{
    sim::PtyPair station;
    ASSERT_TRUE(station.IsReady()) << station.ErrorText().toStdString();
    Simulate({"--hum-in", "45", "--temp-in", "21.5"});
    ASSERT_NO_FATAL_FAILURE(StartWithSerialPort(true, station.First()));
    form->C1->trigger();
    ASSERT_TRUE(Shows(45, "21,5"));

    ChooseInTheDialog(false);
    EXPECT_TRUE(form->ComPort1->Connected());
    ASSERT_TRUE(WaitFor([&] { return relay->ClientCount() == 0 && !relay->RestartPending(); }));

    ASSERT_NO_FATAL_FAILURE(AktivOffAndOn());
    EXPECT_TRUE(form->ComPort1->Connected());
    Spin(form->ClientSocket1->FirstRetryMs + 1000);
    EXPECT_EQ(form->ClientSocket1->state(), QAbstractSocket::UnconnectedState);
    EXPECT_EQ(relay->ClientCount(), 0);
    EXPECT_TRUE(boxes.Empty()) << boxes.Last().text.toStdString();
    form->close();
    EXPECT_FALSE(platform::TIniFile(SettingsFileName(clientFolder.path() + "/")).ReadBool("ClientServer", "ClientActive", true));
}

} // namespace
