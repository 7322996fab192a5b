// The client mode: loaded from rorav.ini, replaced by each OK of "Client/Server..." that is
// carried out; "Aktiv" opens its input, the dialog shows it and the close saves it, whatever
// the connection is doing.
#include "client/clsersetting_dialog.h"
#include "client/main_window.h"
#include "client/settings_file.h"
#include "platform/ini_file.h"
#include "platform/message_box.h"
#include "platform/serial_port.h"
#include "reports/program_settings.h"
#include "station/station_data.h"
#include "tools/pty_pair.h"

#include "relay_test_server.h"
#include "common/when_open.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace ventolux;
using namespace relayclienttest;

namespace {

class ClientMode : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        ASSERT_TRUE(relay.listening);
        ASSERT_TRUE(pty.IsReady()) << pty.ErrorText().toStdString();
        TestServer gone;
        closedPort = gone.Port();
    }

    void TearDown() override
    {
        // The dialog holds references into the form (its ClientSocket1 and its
        // Settings.ClientActive), so the global pointer is cleared and the dialog destroyed before
        // the form goes.
        clsersetting = nullptr;
        dialog.reset();
        form.reset();
    }

    // Built from the temp folder with a trailing slash, the same string Start gives the form as
    // StartFolder, so the test writes and reads the ini the form uses.
    QString IniPath() const { return SettingsFileName(folder.path() + "/"); }

    // A Ventolux started from a rorav.ini with this mode, relay port and serial port.
    void Start(bool clientActive, quint16 remotePort, const QString& comport)
    {
        // Dialog before form, as in TearDown; dropping both first lets one test call Start once
        // per case and get a fresh window each time.
        dialog.reset();
        form.reset();
        QFile ini(IniPath());
        // Truncate so keys saved at the close of the previous case cannot carry over into this
        // start.
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // CRLF lines with ClientActive as 0 or 1; for example, Start(true, 6980, ...) writes
        // ClientActive=1 and RemotePort=6980 under [ClientServer].
        ini.write(QString("[Alles]\r\nComport=%1\r\n[ClientServer]\r\nClientActive=%2\r\nRemotePort=%3\r\n"
                          "RemoteIP=127.0.0.1\r\n")
                      .arg(comport)
                      .arg(int(clientActive))
                      .arg(remotePort)
                      .toUtf8());
        ini.close();
        // Reset before the form is built so a previous case's ClientActive cannot leak; after
        // FormCreate the test expects settings.ClientActive to equal the value written.
        settings = ProgramSettings();
        form = std::make_unique<TForm1>(data, settings);
        // Set before FormCreate, which the tests rely on to find the ini in the temp folder.
        form->StartFolder = folder.path() + "/";
        form->FormCreate();
        dialog = std::make_unique<Tclsersetting>(*form->ClientSocket1, form->Settings.ClientActive, form.get());
        // The form's "Client/Server..." command gets no other handle to this dialog, so Run only
        // works once this global points at it.
        clsersetting = dialog.get();
    }

    // "Client/Server...": runs the script on the open dialog, then presses OK or Abbrechen.
    void Run(const std::function<void(Tclsersetting&)>& script, bool ok = true)
    {
        // The command's trigger returns only after the dialog closes, so the script and the OK or
        // Abbrechen press are armed before triggering.
        WhenOpen(*dialog, [&] { script(*dialog); }, ok ? dialog->Button1 : dialog->Button2);
        form->ClientServer1->trigger();
    }

    // "Client aktiv" as the dialog shows it; closed with Abbrechen.
    bool Shown()
    {
        bool ticked = false;
        // Abbrechen, so reading the tick never applies the dialog and the mode under test stays as
        // it was.
        Run([&](Tclsersetting& d) { ticked = d.CheckBox1->isChecked(); }, false);
        return ticked;
    }

    bool Connected()
    {
        // Returns whatever WaitFor reports, so false if the socket does not become Active while
        // WaitFor waits.
        return WaitFor([&] { return form->ClientSocket1->Active(); });
    }

    // Collects the message boxes the code under test raises; the cases compare their count and the
    // icon of the last one.
    platform::MessageBoxRecorder boxes;
    QTemporaryDir folder;
    TestServer relay;
    quint16 closedPort = 0;
    sim::PtyPair pty;
    station::StationData data{};
    ProgramSettings settings;
    // Declared after the folder, relay and pty, so members destroy in reverse order and the window
    // goes before what it uses.
    std::unique_ptr<TForm1> form;
    std::unique_ptr<Tclsersetting> dialog;
};

TEST_F(ClientMode, IsWhatTheDialogShowsAndWhatTheCloseSaves)
{
    // Each row starts Ventolux with a loaded mode, a relay that listens or not and a serial port
    // that opens or not, runs act, then checks the dialog's tick, the in-memory setting, the saved
    // ini value and the box count.
    struct Case {
        const char* name;
        bool loaded;   // ClientActive at start
        bool relayUp;  // the relay listens on RemotePort
        bool serialOk; // Comport is a serial port that opens
        std::function<void()> act;
        bool mode;     // shown by the dialog and saved at the close
        // Number of message boxes expected by the end; when nonzero, the last one must carry the
        // error icon.
        int boxCount;
    };
    const auto nothing = [] {};
    // One trigger toggles "Aktiv"; two in a row switch it off again.
    const auto aktiv = [this] { form->C1->trigger(); };
    const auto aktivConnected = [this] {
        form->C1->trigger();
        EXPECT_TRUE(Connected());
    };
    // An outage is reported after the failed attempt, not inside the trigger, so this waits until
    // at least one box arrives.
    const auto firstBox = [this] { EXPECT_TRUE(WaitFor([&] { return !boxes.Empty(); })); };
    // Unticking first makes the edits changeable; an empty port keeps the edit's text. For
    // example, ok(true, "abc") types abc, ticks and presses OK, giving one error box and leaving
    // serial mode.
    const auto ok = [this](bool tick, const QString& port = QString()) {
        return [this, tick, port] {
            Run([&](Tclsersetting& d) {
                d.CheckBox1->setChecked(false); // the edits can be changed
                if (!port.isEmpty())
                    d.Edit1->setText(port);
                d.CheckBox1->setChecked(tick);
            });
        };
    };
    // Presses OK with the controls as the dialog filled them from the current state.
    const auto untouchedOk = [this] { Run([](Tclsersetting&) {}); };
    // Chains two actions, run in the given order.
    const auto then = [](std::function<void()> first, std::function<void()> second) {
        return [first, second] {
            first();
            second();
        };
    };
    const auto connected = [this] { EXPECT_TRUE(Connected()); };
    // For example, "Aktiv on during an outage" starts in client mode against the closed port with
    // a missing serial device, so Aktiv's attempt fails: the mode stays client and exactly one
    // error box appears.
    const Case cases[] = {
        {"never switched on, client mode", true, true, false, nothing, true, 0},
        {"never switched on, serial mode", false, true, true, nothing, false, 0},
        {"Aktiv on and connected", true, true, false, aktivConnected, true, 0},
        {"Aktiv on during an outage", true, false, false, then(aktiv, firstBox), true, 1},
        {"Aktiv switched off", true, true, false, then(aktivConnected, aktiv), true, 0},
        {"Aktiv on in serial mode", false, true, true, aktiv, false, 0},
        {"OK ticked", false, true, false, then(ok(true), connected), true, 0},
        {"OK ticked during an outage", false, false, false, then(ok(true), firstBox), true, 1},
        {"OK unticked while Aktiv and connected", true, true, true, then(aktivConnected, ok(false)), false, 0},
        {"OK unticked", true, true, true, ok(false), false, 0},
        {"untouched OK, client mode", true, true, false, untouchedOk, true, 0},
        {"untouched OK, serial mode", false, true, true, untouchedOk, false, 0},
        {"OK unticked, stopped by the serial port's error", true, true, false, ok(false), true, 1},
        {"OK ticked, stopped by letters in the port", false, true, true, ok(true, "abc"), false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.Clear();
        // A serial port that opens only where serialOk is set; otherwise a path in the temp folder
        // that does not exist.
        const QString comport = c.serialOk ? pty.First() : folder.filePath("no-such-tty");
        ASSERT_NO_FATAL_FAILURE(Start(c.loaded, c.relayUp ? relay.Port() : closedPort, comport));
        // Precondition: the loaded value reached the settings before anything acts on it.
        ASSERT_EQ(settings.ClientActive, c.loaded);
        c.act();
        EXPECT_EQ(Shown(), c.mode);
        EXPECT_EQ(settings.ClientActive, c.mode);
        // Closing the window is what saves the ini. The default passed to ReadBool is the opposite
        // of the expected mode, so a missing key fails the check.
        form->close();
        EXPECT_EQ(platform::TIniFile(IniPath()).ReadBool("ClientServer", "ClientActive", !c.mode), c.mode);
        EXPECT_EQ(boxes.Boxes().size(), c.boxCount);
        if (!boxes.Empty()) {
            EXPECT_EQ(boxes.Last().icon, platform::Icon::Error) << boxes.Last().text.toStdString();
        }
    }
}

TEST_F(ClientMode, AktivOffAndOnOpensTheInputOfTheModeChosenInTheDialog)
{
    // Both starting modes, each time choosing the other one in the dialog.
    for (const bool loaded : {false, true}) {
        SCOPED_TRACE(loaded ? "started in client mode" : "started in serial mode");
        boxes.Clear();
        ASSERT_NO_FATAL_FAILURE(Start(loaded, relay.Port(), pty.First()));
        // Aktiv goes on first so that the dialog's choice acts on inputs that are already open.
        form->C1->trigger();
        // Example: loaded true gives chosen false, so afterwards the serial port must be open and
        // the socket unconnected.
        const bool chosen = !loaded;
        Run([&](Tclsersetting& d) {
            // Unticking first makes the final tick independent of how the dialog filled it.
            d.CheckBox1->setChecked(false);
            d.CheckBox1->setChecked(chosen);
        });
        // The relay's connections stay open, so an input that is not wanted shows at once.
        const auto inputIsTheChosenOne = [&] {
            EXPECT_EQ(form->ComPort1->Connected(), !chosen);
            if (chosen)
                EXPECT_TRUE(Connected());
            else
                EXPECT_EQ(form->ClientSocket1->state(), QAbstractSocket::UnconnectedState);
        };
        inputIsTheChosenOne();

        // Aktiv off and on again must reopen the input chosen in the dialog, not the one loaded
        // from the ini.
        form->C1->trigger();
        form->C1->trigger();
        ASSERT_TRUE(form->C1->isChecked());
        inputIsTheChosenOne();
        EXPECT_EQ(Shown(), chosen);
        // OK with the controls as filled shows the current mode, so nothing may switch.
        Run([](Tclsersetting&) {}); // an untouched OK switches nothing
        inputIsTheChosenOne();
        EXPECT_TRUE(boxes.Empty()) << boxes.Last().text.toStdString();
        // Aktiv off before the next iteration restarts the form.
        form->C1->trigger();
    }
}

TEST_F(ClientMode, AnOpenOfTheUsersOwnIsAnsweredAtOnceAlsoDuringAnOutageAlreadyTold)
{
    // Client mode against a port with no listener, so every attempt to open fails; the serial port
    // would open.
    ASSERT_NO_FATAL_FAILURE(Start(true, closedPort, pty.First()));
    const auto boxAfter = [this](const std::function<void()>& open, int count) {
        open();
        EXPECT_TRUE(WaitFor([&] { return boxes.Boxes().size() == count; })) << count;
        EXPECT_TRUE(boxes.Last().text.endsWith(QString("(127.0.0.1, Port %1)").arg(closedPort)))
            << boxes.Last().text.toStdString();
    };
    boxAfter([this] { form->C1->trigger(); }, 1);
    // After the first box, the socket keeps trying.
    ASSERT_TRUE(form->ClientSocket1->Trying());
    // Off and on again brings a second box, although this outage was already reported.
    boxAfter([this] {
        form->C1->trigger();
        form->C1->trigger();
    }, 2);
    // "Aktiv" off ends the attempts; the dialog's OK opens anew.
    boxAfter([this] {
        form->C1->trigger();
        Run([](Tclsersetting&) {});
    }, 3);
    // Waits past the first retry delay with a margin; retries that follow bring no further box, so
    // the count stays 3.
    Spin(form->ClientSocket1->FirstRetryMs + 500);
    EXPECT_EQ(boxes.Boxes().size(), 3);
}

} // namespace

