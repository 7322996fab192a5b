// The boxes of events that nobody at the screen started (the relay connection's, the serial
// port's), with real boxes that nobody closes: they do not hold up what raised them, a failure
// has one box at a time, and the relay connection one box whatever its outages.
#include "client/main_window.h"
#include "client/settings_file.h"
#include "platform/serial_port.h"
#include "relay/main_window.h"
#include "reports/program_settings.h"
#include "station/station_data.h"
#include "tools/pty_pair.h"

#include "common/open_boxes.h"
#include "common/print_qstring.h"
#include "common/unexpected_boxes.h"
#include "common/write_file.h"
#include "relay_test_server.h"

#include <QAction>
#include <QFile>
#include <QTcpServer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace ventolux;
using namespace relayclienttest;

namespace {

class UnattendedBoxes : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(relayFolder.isValid());
        ASSERT_TRUE(clientFolder.isValid());
        ASSERT_TRUE(relayLine.IsReady()) << relayLine.ErrorText().toStdString();
        port = TestServer().Port();
        ASSERT_NE(port, 0);
        const QString relayIni = relayFolder.filePath("portello.ini");
        WriteFile(relayIni, QString("[Server]\r\nPort=%1\r\n[COMPort]\r\nPort=%2\r\n").arg(port).arg(relayLine.First()).toUtf8());
        relay = std::make_unique<portello::TForm1>(relayIni);
    }

    void TearDown() override
    {
        form.reset();
        relay.reset();
        CloseAllBoxes();
    }

    // A Ventolux started in its folder with these settings.
    void StartClient(const QString& ini)
    {
        WriteFile(SettingsFileName(clientFolder.path() + "/"), ini.toUtf8());
        form = std::make_unique<TForm1>(data, settings);
        form->StartFolder = clientFolder.path() + "/";
        form->FormCreate();
    }

    void StartRelay()
    {
        relay->Serverstarten1->trigger();
        ASSERT_TRUE(relay->ServerActive());
    }

    // The relay started and Ventolux "Aktiv" on it in client mode, trying again at once and
    // asking fast; `answers` counts what comes back.
    void ActiveOnTheRelay()
    {
        ASSERT_NO_FATAL_FAILURE(StartRelay());
        ASSERT_NO_FATAL_FAILURE(StartClient(
            QString("[ClientServer]\r\nClientActive=1\r\nRemotePort=%1\r\nRemoteIP=127.0.0.1\r\n").arg(port)));
        TClientSocket& socket = *form->ClientSocket1;
        socket.FirstRetryMs = socket.RetryMs = 20;
        QObject::connect(&socket, &QIODevice::readyRead, [this] { ++answers; });
        form->C1->trigger();
        form->tmrSekunden->SetInterval(10); // the requests of a minute in a moment
        ASSERT_TRUE(WaitFor([&] { return answers > 0; })) << "the relay never answered";
    }

    RealBoxesExpected realBoxes;
    HeldUpBoxes heldUp;
    QTemporaryDir relayFolder;
    QTemporaryDir clientFolder;
    sim::PtyPair relayLine;
    quint16 port = 0;
    std::unique_ptr<portello::TForm1> relay;
    station::StationData data;
    ProgramSettings settings;
    std::unique_ptr<TForm1> form;
    int answers = 0;
};

// The relay goes away long enough for its box and comes back, again and again, while nobody is
// at the screen: Ventolux connects again each time with the box standing, and one box stands.
// Once it is closed, the next outage shows it again.
TEST_F(UnattendedBoxes, RelayOutagesWhileNobodyClosesTheBoxLeaveOneBoxStanding)
{
    ASSERT_NO_FATAL_FAILURE(ActiveOnTheRelay());
    TClientSocket& socket = *form->ClientSocket1;
    int failures = 0;
    QObject::connect(&socket, &QAbstractSocket::errorOccurred, [&] { ++failures; });

    // The end of the connection and the quiet attempts of the relay's restart, then the one
    // that is told.
    const int toldAt = 1 + socket.QuietFailuresAfterClose + 1;
    const int outages = 4;
    for (int outage = 1; outage <= outages; ++outage) {
        SCOPED_TRACE(outage);
        relay->Serveranhalten1->trigger();
        const int before = failures;
        ASSERT_TRUE(WaitFor([&] { return failures >= before + toldAt && OpenBoxes().size() == 1; }))
            << failures - before << " failed attempts, boxes: " << OpenTexts().join('|').toStdString();
        ASSERT_NO_FATAL_FAILURE(StartRelay());
        const int answered = answers;
        ASSERT_TRUE(WaitFor([&] { return answers > answered; })) << "not connected again with the box standing";
    }
    EXPECT_TRUE(heldUp.texts.isEmpty()) << "boxes that held up the connection: " << heldUp.texts.join('|').toStdString();
    const QStringList open = OpenTexts();
    ASSERT_EQ(open.size(), 1) << open.join('|').toStdString();
    EXPECT_TRUE(open[0].contains(": Socket-Fehler: ")) << open[0].toStdString();
    EXPECT_TRUE(open[0].endsWith(QString("(127.0.0.1, Port %1)").arg(port))) << open[0].toStdString();

    CloseAllBoxes();
    relay->Serveranhalten1->trigger();
    EXPECT_TRUE(WaitFor([&] { return OpenTexts() == open; })) << OpenTexts().join('|').toStdString();
    EXPECT_TRUE(heldUp.texts.isEmpty()) << heldUp.texts.join('|').toStdString();
}

// What takes the relay's port while it is stopped.
enum class StandIn {
    Nothing,      // each attempt is refused
    EndsAtOnce,   // each connection is ended before anything comes back: a forwarder whose relay is gone
    NeverAnswers, // each connection is taken and never answered: a relay that hangs
};

std::unique_ptr<QTcpServer> TakePort(StandIn standIn, quint16 port)
{
    if (standIn == StandIn::Nothing)
        return nullptr;
    auto server = std::make_unique<QTcpServer>();
    if (!server->listen(QHostAddress::LocalHost, port))
        ADD_FAILURE() << "the stand-in cannot listen: " << server->errorString().toStdString();
    if (standIn == StandIn::EndsAtOnce)
        EndEachConnection(*server, 0);
    return server;
}

// The relay's outages of every kind come and go while nobody closes the box of the first one:
// that box stands alone and names the first outage. Once it is closed, the next outage is told
// again, with its own reason.
TEST_F(UnattendedBoxes, OutagesOfEveryKindLeaveTheBoxOfTheFirstStandingAlone)
{
    ASSERT_NO_FATAL_FAILURE(ActiveOnTheRelay());
    TClientSocket& socket = *form->ClientSocket1;
    socket.SilenceMs = 200;
    int attempts = 0;
    QObject::connect(&socket, &QAbstractSocket::stateChanged, [&](QAbstractSocket::SocketState state) {
        if (state == QAbstractSocket::ConnectingState)
            ++attempts;
    });

    // The relay is stopped and the port taken by the stand-in until the outage is long past the
    // attempt that tells it (the fourth failed one after the relay's end, the second silent
    // connection); then the relay is started again.
    const auto outage = [&](StandIn standIn) {
        relay->Serveranhalten1->trigger();
        std::unique_ptr<QTcpServer> server = TakePort(standIn, port);
        const int before = attempts;
        ASSERT_TRUE(WaitFor([&] { return attempts >= before + 6 && !OpenBoxes().isEmpty(); }))
            << attempts - before << " attempts, boxes: " << OpenTexts().join('|').toStdString();
        server.reset();
        ASSERT_NO_FATAL_FAILURE(StartRelay());
        const int answered = answers;
        ASSERT_TRUE(WaitFor([&] { return answers > answered; })) << "not connected again with the box standing";
    };
    struct Case {
        const char* what;
        StandIn standIn;
    };
    const Case cases[] = {
        {"the relay stopped", StandIn::Nothing},
        {"a forwarder whose relay is gone", StandIn::EndsAtOnce},
        {"a relay that never answers", StandIn::NeverAnswers},
        {"the relay stopped again", StandIn::Nothing},
    };
    QStringList first;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(outage(c.standIn));
        if (first.isEmpty())
            first = OpenTexts();
        EXPECT_EQ(OpenTexts(), first);
    }
    ASSERT_EQ(first.size(), 1);
    EXPECT_TRUE(first[0].contains(": Socket-Fehler: ")) << first[0].toStdString();
    EXPECT_TRUE(first[0].endsWith(QString("(127.0.0.1, Port %1)").arg(port))) << first[0].toStdString();
    EXPECT_TRUE(heldUp.texts.isEmpty()) << "boxes that held up the connection: " << heldUp.texts.join('|').toStdString();

    CloseAllBoxes();
    ASSERT_NO_FATAL_FAILURE(outage(StandIn::NeverAnswers));
    const QStringList told = OpenTexts();
    ASSERT_EQ(told.size(), 1) << told.join('|').toStdString();
    EXPECT_TRUE(told[0].contains("Socket-Fehler: Keine Antwort vom Server (127.0.0.1, Port")) << told[0].toStdString();
}

// The station's serial device goes away while "Aktiv": the program is switched inactive while
// the port's box stands, not once somebody has closed it.
TEST_F(UnattendedBoxes, ALostSerialPortSwitchesOffWhileItsBoxStands)
{
    sim::PtyPair station;
    ASSERT_TRUE(station.IsReady()) << station.ErrorText().toStdString();
    ASSERT_NO_FATAL_FAILURE(StartClient(QString("[Alles]\r\nComport=%1\r\n").arg(station.First())));
    form->C1->trigger();
    ASSERT_TRUE(form->ComPort1->Connected());
    ASSERT_TRUE(form->C1->isChecked());

    station.Stop();
    const QStringList expected{"Comport belegt: " + station.First() + " kann nich geöffnet werden."};
    EXPECT_TRUE(WaitFor([&] { return !OpenBoxes().isEmpty() && !form->C1->isChecked(); }))
        << OpenTexts().join('|').toStdString();
    EXPECT_TRUE(heldUp.texts.isEmpty()) << "a box that held up the port's event: " << heldUp.texts.join('|').toStdString();
    EXPECT_EQ(OpenTexts(), expected);
    EXPECT_FALSE(form->tmrSekunden->Enabled());
    EXPECT_FALSE(form->minutencount->Enabled());
}

} // namespace
