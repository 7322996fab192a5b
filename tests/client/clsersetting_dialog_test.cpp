// The Client/Server dialog and the main window's "Client/Server..." command, with the serial
// port on a pseudo-terminal and the relay played by a server on 127.0.0.1.
#include "client/clsersetting_dialog.h"
#include "client/main_window.h"
#include "platform/message_box.h"
#include "platform/serial_port.h"
#include "platform/timer.h"
#include "reports/program_settings.h"
#include "station/station_data.h"
#include "tools/pty_pair.h"

#include "relay_test_server.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace ventolux;
using namespace relayclienttest;

namespace {

// Unlike ClientMode, no ini is written: the form starts from ProgramSettings::Defaults for the
// temp folder, and the serial port is opened only where a test asks for it.
class ClientServerDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        ASSERT_TRUE(server.listening);
        settings = ProgramSettings::Defaults(folder.path() + "/");
        form = std::make_unique<TForm1>(data, settings);
        form->StartFolder = folder.path() + "/";
        form->FormCreate();
        dialog = std::make_unique<Tclsersetting>(*form->ClientSocket1, form->Settings.ClientActive, form.get());
        clsersetting = dialog.get();
        // Points at the form's socket, so it is valid only while the form lives; TearDown resets
        // the form after clearing the dialog.
        socket = form->ClientSocket1;
    }

    void TearDown() override
    {
        clsersetting = nullptr;
        dialog.reset();
        form.reset();
    }

    // "Client/Server...": runs the script on the open dialog, then presses OK or Abbrechen.
    void Run(const std::function<void(Tclsersetting&)>& script, bool ok = true)
    {
        // Proves the dialog was visible when the timer fired, so the command really showed it.
        bool shown = false;
        // A zero-delay timer runs inside the dialog's modal loop, which the trigger below starts;
        // with the dialog as context, the call is dropped if the dialog is destroyed first.
        QTimer::singleShot(0, dialog.get(), [&] {
            shown = dialog->isVisible();
            script(*dialog);
            (ok ? dialog->Button1 : dialog->Button2)->click();
        });
        form->ClientServer1->trigger();
        EXPECT_TRUE(shown);
    }

    // Client mode chosen in the dialog, connected to the server.
    void ConnectByTheDialog()
    {
        // The port is typed before ticking, because a tick disables the edits.
        Run([&](Tclsersetting& d) {
            d.Edit1->setText(QString::number(server.Port()));
            d.CheckBox1->setChecked(true);
        });
        // The server accepts the pending connection; later tests read from and watch server.peer.
        ASSERT_TRUE(server.Accept());
        ASSERT_TRUE(WaitFor([&] { return socket->Active(); }));
    }

    // The serial port on one end of a pseudo-terminal pair, opened.
    void OpenSerial()
    {
        ASSERT_TRUE(pty.IsReady()) << pty.ErrorText().toStdString();
        // The port name is set before Open, which the test asserts succeeds.
        form->ComPort1->SetPort(pty.First());
        form->ComPort1->Open();
        ASSERT_TRUE(form->ComPort1->Connected());
    }

    platform::MessageBoxRecorder boxes;
    QTemporaryDir folder;
    TestServer server;
    sim::PtyPair pty;
    station::StationData data{};
    ProgramSettings settings;
    std::unique_ptr<TForm1> form;
    std::unique_ptr<Tclsersetting> dialog;
    TClientSocket* socket = nullptr;
};

TEST_F(ClientServerDialog, HoldsTheControlsAndTextsOfTheForm)
{
    EXPECT_EQ(dialog->objectName(), "clsersetting");
    EXPECT_EQ(dialog->windowTitle(), "Client/Server");
    struct Text {
        const char* name;
        QString text;
    };
    const Text texts[] = {
        {"GroupBox1", "Client"}, {"CheckBox1", "Client aktiv"}, {"Edit3", "127.0.0.1"}, {"Edit1", "6980"},
        {"GroupBox2", "Server"},
        {"Label3", QString::fromUtf8("Die Daten der Wetterstation können in ein TCP/IP Netzwerk geleitet werden (Server).")},
        {"Label4", "Ventolux kann Wetterdaten von einem Server einlesen (Client)."},
        {"Button1", "OK"}, {"Button2", "Abbrechen"},
    };
    for (const Text& t : texts) {
        SCOPED_TRACE(t.name);
        // Controls are looked up by objectName, so these names must match the dialog's.
        QWidget* w = dialog->findChild<QWidget*>(t.name);
        ASSERT_NE(w, nullptr);
        QString shown;
        // Reads the title or text by widget kind; a widget of any other kind leaves shown empty
        // and fails the comparison.
        if (auto* b = qobject_cast<QGroupBox*>(w))
            shown = b->title();
        else if (auto* b = qobject_cast<QAbstractButton*>(w))
            shown = b->text();
        else if (auto* l = qobject_cast<QLabel*>(w))
            shown = l->text();
        else if (auto* e = qobject_cast<QLineEdit*>(w))
            shown = e->text();
        EXPECT_EQ(shown, t.text);
    }
    EXPECT_EQ(dialog->Label1->text(), "Server IP");
    EXPECT_EQ(dialog->Label2->text(), "Port");
    // The address, port and tick belong to the client group box.
    EXPECT_EQ(dialog->Edit3->parentWidget(), dialog->GroupBox1);
    EXPECT_EQ(dialog->Edit1->parentWidget(), dialog->GroupBox1);
    EXPECT_EQ(dialog->CheckBox1->parentWidget(), dialog->GroupBox1);
    // The server part is shown but cannot be used.
    EXPECT_FALSE(dialog->GroupBox2->isEnabled());
    EXPECT_EQ(dialog->CheckBox2->text(), "Server aktiv");
    EXPECT_FALSE(dialog->CheckBox2->isEnabled());
    EXPECT_FALSE(dialog->Edit2->isEnabled());
    // OK is the default button, so Enter presses it.
    EXPECT_TRUE(dialog->Button1->isDefault());
}

TEST_F(ClientServerDialog, ShowsTheSocketAndTheEditsFollowClientAktiv)
{
    // Set before showing, so the dialog must fill Edit1 from the socket's port.
    socket->SetPort(server.Port());
    Run(
        [&](Tclsersetting& d) {
            EXPECT_FALSE(d.CheckBox1->isChecked());
            EXPECT_TRUE(d.Edit1->isEnabled());
            EXPECT_TRUE(d.Edit3->isEnabled());
            EXPECT_EQ(d.Edit1->text(), QString::number(server.Port()));
            // A tick disables both edits; removing it enables them again.
            d.CheckBox1->click();
            EXPECT_FALSE(d.Edit1->isEnabled());
            EXPECT_FALSE(d.Edit3->isEnabled());
            d.CheckBox1->click();
            EXPECT_TRUE(d.Edit1->isEnabled());
            EXPECT_TRUE(d.Edit3->isEnabled());
        },
        false);

    ASSERT_NO_FATAL_FAILURE(ConnectByTheDialog());
    Run(
        [&](Tclsersetting& d) {
            EXPECT_TRUE(d.CheckBox1->isChecked());
            EXPECT_FALSE(d.Edit1->isEnabled());
            EXPECT_FALSE(d.Edit3->isEnabled());
            EXPECT_EQ(d.Edit3->text(), "127.0.0.1");
            EXPECT_EQ(d.Edit1->text(), QString::number(server.Port()));
        },
        false);
    // Abbrechen on the connected dialog leaves the connection up and raises no box.
    EXPECT_TRUE(socket->Active());
    EXPECT_TRUE(boxes.Empty());
}

TEST_F(ClientServerDialog, CancelChangesNothing)
{
    OpenSerial();
    Run(
        [&](Tclsersetting& d) {
            d.Edit3->setText("10.1.2.3");
            d.Edit1->setText(QString::number(server.Port()));
            d.CheckBox1->click();
        },
        false);
    EXPECT_EQ(socket->Address(), "127.0.0.1");
    EXPECT_EQ(socket->Port(), 6980);
    EXPECT_TRUE(form->ComPort1->Connected());
    EXPECT_EQ(socket->state(), QAbstractSocket::UnconnectedState);
    EXPECT_TRUE(boxes.Empty());
}

// The port's conversion error is shown before any step, so the address, the open serial port and
// the unconnected socket all stay as they were.
TEST_F(ClientServerDialog, LettersInThePortShowTheConversionErrorAndNothingIsApplied)
{
    OpenSerial();
    Run([&](Tclsersetting& d) {
        d.Edit3->setText("10.1.2.3");
        d.Edit1->setText("abc");
        d.CheckBox1->click();
    });
    ASSERT_EQ(boxes.Boxes().size(), 1);
    EXPECT_EQ(boxes.Last().text, QString::fromUtf8("'abc' ist kein gültiger Integerwert"));
    EXPECT_EQ(boxes.Last().icon, platform::Icon::Error);
    EXPECT_EQ(socket->Address(), "127.0.0.1");
    EXPECT_EQ(socket->Port(), 6980);
    EXPECT_TRUE(form->ComPort1->Connected());
    EXPECT_EQ(socket->state(), QAbstractSocket::UnconnectedState);
}

TEST_F(ClientServerDialog, ClientAktivWhileInactiveConnectsAndClosesThePortAtOnceRequestsWaitForActivation)
{
    OpenSerial();
    Run([&](Tclsersetting& d) {
        d.Edit3->setText("127.0.0.1");
        d.Edit1->setText(QString::number(server.Port()));
        d.CheckBox1->click();
    });
    // OK with a tick closes the serial port at once and starts connecting before the server has
    // accepted.
    EXPECT_FALSE(form->ComPort1->Connected());
    EXPECT_NE(socket->state(), QAbstractSocket::UnconnectedState);
    EXPECT_EQ(socket->Port(), server.Port());
    ASSERT_TRUE(server.Accept());
    ASSERT_TRUE(WaitFor([&] { return socket->Active(); }));
    // Neither the activation nor its timers change; the mode is the one chosen.
    EXPECT_FALSE(form->C1->isChecked());
    EXPECT_FALSE(form->tmrSekunden->Enabled());
    EXPECT_FALSE(form->minutencount->Enabled());
    EXPECT_TRUE(settings.ClientActive);
    EXPECT_EQ(form->SecondsCounter, 0);
    // After letting events run, the server has received nothing, since requests wait for the
    // activation.
    Spin();
    EXPECT_EQ(server.peer->readAll(), QByteArray());
    EXPECT_TRUE(boxes.Empty());
}

TEST_F(ClientServerDialog, WithoutClientAktivThePortOpensAndTheConnectionCloses)
{
    ASSERT_TRUE(pty.IsReady()) << pty.ErrorText().toStdString();
    form->ComPort1->SetPort(pty.First());
    ASSERT_NO_FATAL_FAILURE(ConnectByTheDialog());
    Run([&](Tclsersetting& d) { d.CheckBox1->click(); });
    EXPECT_TRUE(form->ComPort1->Connected());
    EXPECT_EQ(socket->state(), QAbstractSocket::UnconnectedState);
    // The peer sees the disconnect, and no data was sent before it.
    EXPECT_TRUE(WaitFor([&] { return server.peer->state() == QAbstractSocket::UnconnectedState; }));
    EXPECT_EQ(server.peer->readAll(), QByteArray());
    EXPECT_TRUE(boxes.Empty());
}

TEST_F(ClientServerDialog, AnotherPortOrAddressWhileConnectedIsRefusedAndTheLaterStepsAreNotCarriedOut)
{
    ASSERT_TRUE(pty.IsReady()) << pty.ErrorText().toStdString();
    form->ComPort1->SetPort(pty.First());
    ASSERT_NO_FATAL_FAILURE(ConnectByTheDialog());
    struct Case {
        const char* name;
        QString address;
        QString port;
    };
    // One case changes only the port and one only the address; the second runs on the connection
    // left from the first.
    const Case cases[] = {{"port", "127.0.0.1", QString::number(server.Port() + 1)},
                          {"address", "127.0.0.2", QString::number(server.Port())}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.Clear();
        Run([&](Tclsersetting& d) {
            // The connected dialog shows a tick, which is removed first so the edits can change.
            d.CheckBox1->click(); // no check mark: the edits can be changed
            d.Edit3->setText(c.address);
            d.Edit1->setText(c.port);
        });
        ASSERT_EQ(boxes.Boxes().size(), 1);
        EXPECT_EQ(boxes.Last().text, TClientSocket::CantChangeWhileActiveText);
        EXPECT_EQ(boxes.Last().icon, platform::Icon::Error);
        // The refusal stops the later steps, so the serial port, never opened here, stays closed
        // and the connection keeps its old address and port.
        EXPECT_FALSE(form->ComPort1->Connected());
        EXPECT_TRUE(socket->Active());
        EXPECT_EQ(socket->Address(), "127.0.0.1");
        EXPECT_EQ(socket->Port(), server.Port());
    }
}

TEST_F(ClientServerDialog, ASerialPortThatCannotOpenStopsBeforeTheSocketStep)
{
    // A path that does not exist, so the serial step fails after the connection is up.
    form->ComPort1->SetPort(folder.filePath("no-such-tty"));
    ASSERT_NO_FATAL_FAILURE(ConnectByTheDialog());
    Run([&](Tclsersetting& d) { d.CheckBox1->click(); });
    ASSERT_EQ(boxes.Boxes().size(), 1);
    EXPECT_EQ(boxes.Last().icon, platform::Icon::Error);
    EXPECT_FALSE(form->ComPort1->Connected());
    // The serial step comes before the socket step, and its failure ends the sequence with the
    // connection still active.
    EXPECT_TRUE(socket->Active()) << "the socket step is not carried out";
}

TEST_F(ClientServerDialog, ComingBackFromMinimisedKeepsWhatWasTyped)
{
    socket->SetPort(server.Port());
    bool shownAgain = false;
    Run([&](Tclsersetting& d) {
        d.Edit3->setText("10.1.2.3");
        d.Edit1->setText("7000");
        // Minimise and restore inside the modal loop; processEvents lets each change of state take
        // effect before the next.
        d.setWindowState(Qt::WindowMinimized);
        QApplication::processEvents();
        d.setWindowState(Qt::WindowNoState);
        QApplication::processEvents();
        shownAgain = d.isVisible() && !d.isMinimized();
        EXPECT_EQ(d.Edit3->text(), "10.1.2.3");
        EXPECT_EQ(d.Edit1->text(), "7000");
    }, false);
    EXPECT_TRUE(shownAgain);

    // The command's showing refills the controls from the socket.
    Run([&](Tclsersetting& d) {
        EXPECT_EQ(d.Edit3->text(), socket->Address());
        EXPECT_EQ(d.Edit1->text(), QString::number(server.Port()));
    }, false);
}

} // namespace
