// The real Portello on a display of its own, driven over the accessibility bus as a screen reader
// user drives it: every error box it shows, once closed, leaves it running and serving; a serial
// device that goes away is told once, and "Server starten" takes it again when it is back.

#include "common/atspi_session.h"
#include "common/print_qstring.h"
#include "common/wait_until.h"
#include "relay_test_support.h"
#include "tools/pty_pair.h"
#include "tools/serial_writer.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryDir>

#include <memory>
#include <optional>

using station::StationGroup;

namespace {

constexpr int kLongMs = 60000;

// Run without a window manager and with a minimal one (evilwm).
class PortelloOnDisplay : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override
    {
        QStringList missing;
        if (!atspi::Session::MissingTools().isEmpty())
            missing << atspi::Session::MissingTools();
        const QString windowManager = QString::fromLatin1(GetParam());
        for (const QString& tool : {QStringLiteral("socat"), windowManager})
            if (!tool.isEmpty() && QStandardPaths::findExecutable(tool).isEmpty())
                missing << tool;
        if (!missing.isEmpty())
            GTEST_SKIP() << "needs " << missing.join(QStringLiteral(", ")).toStdString()
                         << " (tools/install-deps.sh installs them)";
        ASSERT_TRUE(dir.isValid());
        line = std::make_unique<sim::PtyPair>(dir.filePath(QStringLiteral("ttyV0")), dir.filePath(QStringLiteral("ttyV1")));
        ASSERT_TRUE(line->IsReady()) << line->ErrorText().toStdString();
        port = relaytest::FreePort();
        ASSERT_NE(port, 0);

        // A copy of the program, so that its settings file is written beside the copy.
        const QString program = dir.filePath(QStringLiteral("portello"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(PORTELLO), program));
        QFile ini(dir.filePath(QStringLiteral("portello.ini")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write(QStringLiteral("[Server]\r\nPort=%1\r\n[COMPort]\r\nPort=%2\r\n").arg(port).arg(line->First()).toUtf8());
        ini.close();

        session = std::make_unique<atspi::Session>();
        session->SetWindowManager(windowManager);
        const QString started = session->StartProgram(program);
        ASSERT_TRUE(started.isEmpty()) << started.toStdString();
        const QString connected = atspi::ConnectToProgram(*session, bus, application,
                                                           [&] { return MenuItem("Server starten").has_value(); }, kLongMs);
        ASSERT_TRUE(connected.isEmpty()) << connected.toStdString();
    }

    atspi::Ref Root() const { return atspi::Bus::Root(application); }

    // Waits for cond while Portello runs; false when it has ended.
    bool Wait(const std::function<bool()>& cond)
    {
        return WaitUntil([&] { return !session->WindowRunning() || cond(); }, kLongMs) && session->WindowRunning();
    }

    std::optional<atspi::Ref> MenuItem(const char* name) const
    {
        return bus.Find(Root(), [&](const atspi::Ref& r) {
            return bus.Role(r) == atspi::kRoleMenuItem && bus.Name(r) == QString::fromUtf8(name);
        });
    }

    // Chooses a menu item as a screen reader does (its action).
    void Choose(const char* name)
    {
        const std::optional<atspi::Ref> item = MenuItem(name);
        ASSERT_TRUE(item.has_value()) << name;
        ASSERT_TRUE(bus.Press(*item)) << name;
    }

    // A window of the program on the screen for which match holds.
    std::optional<atspi::Ref> ShownWindow(const std::function<bool(const atspi::Ref&)>& match) const
    {
        for (const atspi::Ref& window : bus.Children(Root()))
            if (bus.Showing(window) && match(window))
                return window;
        return std::nullopt;
    }

    void WaitDialog(const QString& title, atspi::Ref* dialog)
    {
        std::optional<atspi::Ref> window;
        ASSERT_TRUE(Wait([&] {
            return (window = ShownWindow([&](const atspi::Ref& w) { return bus.Name(w) == title; })).has_value();
        })) << title.toStdString() << " did not show";
        *dialog = *window;
    }

    // The first object below object with an editable text.
    std::optional<atspi::Ref> Editable(const atspi::Ref& object) const
    {
        return bus.Find(object, [&](const atspi::Ref& r) {
            return bus.Interfaces(r).contains(QStringLiteral("org.a11y.atspi.EditableText"));
        });
    }

    void PressButton(const atspi::Ref& window, const QString& name)
    {
        const std::optional<atspi::Ref> button = bus.Named(window, name);
        ASSERT_TRUE(button.has_value()) << name.toStdString();
        ASSERT_TRUE(bus.Press(*button));
    }

    // The error box on the screen whose text begins with prefix: its text.
    QString BoxText(const QString& prefix, std::optional<atspi::Ref>* box = nullptr) const
    {
        QString text;
        const std::optional<atspi::Ref> shown = ShownWindow([&](const atspi::Ref& w) {
            const std::optional<atspi::Ref> label =
                bus.Find(w, [&](const atspi::Ref& r) { return bus.Name(r).startsWith(prefix); });
            if (label)
                text = bus.Name(*label);
            return label.has_value();
        });
        if (box)
            *box = shown;
        return shown ? text : QString();
    }

    // Waits for the box, closes it with its OK and waits until it is gone; gives its text.
    void CloseBox(const QString& prefix, QString* text)
    {
        std::optional<atspi::Ref> box;
        ASSERT_TRUE(Wait([&] { return !(*text = BoxText(prefix, &box)).isEmpty(); }))
            << "no box beginning with " << prefix.toStdString();
        EXPECT_EQ(bus.Name(*box), QStringLiteral("Portello"));
        ASSERT_NO_FATAL_FAILURE(PressButton(*box, QStringLiteral("OK")));
        ASSERT_TRUE(Wait([&] { return BoxText(prefix).isEmpty(); })) << "the box did not close";
    }

    // Types text into the port of "Einstellungen > Server" and presses its OK.
    void SetServerPort(const QString& text)
    {
        ASSERT_NO_FATAL_FAILURE(Choose("Server"));
        atspi::Ref dialog;
        ASSERT_NO_FATAL_FAILURE(WaitDialog(QStringLiteral("Server"), &dialog));
        const std::optional<atspi::Ref> edit = Editable(dialog);
        ASSERT_TRUE(edit.has_value());
        ASSERT_TRUE(bus.SetText(*edit, text));
        ASSERT_NO_FATAL_FAILURE(PressButton(dialog, QStringLiteral("OK")));
    }

    // Types a port name into "Einstellungen > COM-Port" and presses its OK.
    void SetComPort(const QString& name)
    {
        ASSERT_NO_FATAL_FAILURE(Choose("COM-Port"));
        atspi::Ref dialog;
        ASSERT_NO_FATAL_FAILURE(WaitDialog(QStringLiteral("COM-Port-Einstellungen"), &dialog));
        const std::optional<atspi::Ref> box = bus.Find(dialog, [&](const atspi::Ref& r) {
            return bus.Role(r) == atspi::kRoleComboBox && bus.Name(r) == QStringLiteral("Anschluss:");
        });
        ASSERT_TRUE(box.has_value());
        const std::optional<atspi::Ref> edit = Editable(*box);
        ASSERT_TRUE(edit.has_value());
        ASSERT_TRUE(bus.SetText(*edit, name));
        ASSERT_NO_FATAL_FAILURE(PressButton(dialog, QStringLiteral("OK")));
        ASSERT_TRUE(Wait([&] {
            return !ShownWindow([&](const atspi::Ref& w) { return bus.Name(w) == QStringLiteral("COM-Port-Einstellungen"); });
        }));
    }

    // Whether Portello has the serial device open (the pseudo-terminal behind the link).
    bool PortOpen() const
    {
        const QString device = QFileInfo(line->First()).canonicalFilePath();
        if (device.isEmpty())
            return false;
        const QDir fds(QStringLiteral("/proc/%1/fd").arg(session->WindowPid()));
        for (const QFileInfo& fd : fds.entryInfoList(QDir::Files | QDir::System | QDir::NoDotAndDotDot))
            if (fd.symLinkTarget() == device)
                return true;
        return false;
    }

    // "Server starten", and waits until the serial port is open.
    void StartServer()
    {
        ASSERT_NO_FATAL_FAILURE(Choose("Server starten"));
        ASSERT_TRUE(Wait([&] { return PortOpen(); })) << "the serial port did not open";
    }

    // Writes the groups of seed into the station's end of the line.
    void FeedAll(int seed)
    {
        QByteArray bytes;
        for (StationGroup kind : station::AllStationGroups)
            bytes += relaytest::MakeGroup(kind, seed);
        if (!station.IsOpen()) {
            ASSERT_TRUE(station.Open(line->Second())) << station.ErrorText().toStdString();
        }
        ASSERT_TRUE(station.Write(bytes)) << station.ErrorText().toStdString();
    }

    // Whether a client on 127.0.0.1 gets the groups of seed, connecting anew while the relay
    // restarts or has not stored them yet.
    bool Answers(quint16 at, int seed)
    {
        return Wait([&] {
            relaytest::Client client(at);
            if (!client.WaitConnected())
                return false;
            for (StationGroup kind : station::AllStationGroups) {
                client.Send(QByteArray(1, char(station::GroupStartByte(kind))));
                // An answer from a store not yet filled is shorter.
                if (client.Receive(station::GroupLength(kind), 500) != relaytest::MakeGroup(kind, seed))
                    return false;
            }
            return true;
        });
    }

    // Still running after a box, and serving: a round trip to its window, then a client.
    void RunningAndAnswering(quint16 at, int seed)
    {
        ASSERT_TRUE(MenuItem("Server starten").has_value()) << "Portello ended";
        ASSERT_TRUE(Answers(at, seed));
        ASSERT_TRUE(session->WindowRunning()) << "Portello ended";
    }

    QTemporaryDir dir;
    std::unique_ptr<sim::PtyPair> line;
    sim::SerialWriter station;
    quint16 port = 0;
    std::unique_ptr<atspi::Session> session;
    atspi::Bus bus;
    QString application;
};

// The boxes of a refused server port: each closed, Portello runs on and, started again, answers.
TEST_P(PortelloOnDisplay, RefusedServerPortBoxLeavesItRunning)
{
    ASSERT_NO_FATAL_FAILURE(StartServer());
    ASSERT_NO_FATAL_FAILURE(FeedAll(1));
    ASSERT_TRUE(Answers(port, 1));

    QTcpServer occupant;
    const quint16 taken = relaytest::FreePort();
    ASSERT_TRUE(occupant.listen(QHostAddress::Any, taken));
    struct Case {
        QString typed;
        QString box;
        quint16 servedOn; // after the box and "Server starten"
    };
    const Case cases[] = {
        {QStringLiteral("abc"), QStringLiteral("'abc' ist kein gültiger Integerwert"), port},
        {QStringLiteral("70000"), QStringLiteral("'70000' ist kein gültiger Port"), port},
        {QString::number(taken), QStringLiteral("Die angegebene Adresse ist bereits in Gebrauch"), taken},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        ASSERT_NO_FATAL_FAILURE(SetServerPort(c.typed));
        QString text;
        ASSERT_NO_FATAL_FAILURE(CloseBox(c.box, &text));
        EXPECT_EQ(text, c.box);
        if (c.servedOn == taken)
            occupant.close();
        ASSERT_NO_FATAL_FAILURE(Choose("Server starten"));
        ASSERT_NO_FATAL_FAILURE(RunningAndAnswering(c.servedOn, 1));
    }
}

// A serial port that cannot be opened, chosen in the set-up dialog while serving: its box closed,
// Portello runs on and answers from the stores; the station's port chosen again and "Server
// starten" bring new groups.
TEST_P(PortelloOnDisplay, SerialPortThatCannotBeOpenedBoxLeavesItRunning)
{
    ASSERT_NO_FATAL_FAILURE(StartServer());
    ASSERT_NO_FATAL_FAILURE(FeedAll(2));
    ASSERT_TRUE(Answers(port, 2));

    const QString missing = dir.filePath(QStringLiteral("no-such-tty"));
    ASSERT_NO_FATAL_FAILURE(SetComPort(missing));
    EXPECT_FALSE(PortOpen());
    QString text;
    ASSERT_NO_FATAL_FAILURE(CloseBox(QStringLiteral("Unable to open com port"), &text));
    EXPECT_TRUE(text.startsWith(QStringLiteral("Unable to open com port ") + missing + QStringLiteral(": "))) << text.toStdString();
    ASSERT_NO_FATAL_FAILURE(RunningAndAnswering(port, 2));

    ASSERT_NO_FATAL_FAILURE(SetComPort(line->First()));
    ASSERT_NO_FATAL_FAILURE(StartServer());
    ASSERT_NO_FATAL_FAILURE(FeedAll(3));
    ASSERT_NO_FATAL_FAILURE(RunningAndAnswering(port, 3));
}

// The serial device goes away while serving: one box names the port; closed, Portello runs on and
// answers from the stores; with the device back, "Server starten" takes it again.
TEST_P(PortelloOnDisplay, LostSerialPortIsToldOnceAndTakenAgain)
{
    ASSERT_NO_FATAL_FAILURE(StartServer());
    ASSERT_NO_FATAL_FAILURE(FeedAll(4));
    ASSERT_TRUE(Answers(port, 4));

    station.Close();
    line->Stop();
    QString text;
    ASSERT_NO_FATAL_FAILURE(CloseBox(QStringLiteral("Unable to read com port"), &text));
    EXPECT_EQ(text, QStringLiteral("Unable to read com port %1: the device is no longer available").arg(line->First()));
    ASSERT_NO_FATAL_FAILURE(RunningAndAnswering(port, 4));

    ASSERT_TRUE(line->Start()) << line->ErrorText().toStdString();
    ASSERT_NO_FATAL_FAILURE(StartServer());
    ASSERT_NO_FATAL_FAILURE(FeedAll(5));
    ASSERT_NO_FATAL_FAILURE(RunningAndAnswering(port, 5));
    EXPECT_TRUE(BoxText(QStringLiteral("Unable")).isEmpty()) << "a second box";
}

INSTANTIATE_TEST_SUITE_P(Desktop, PortelloOnDisplay, ::testing::Values("", "evilwm"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return *info.param ? std::string(info.param) : std::string("NoWindowManager");
                         });

} // namespace
