/*
 * Tests the serial setup dialog against a TComPort. It checks that the dialog shows the port's
 * current settings, names its lists for screen readers and lists the machine's ports. It also
 * checks that Apply copies each choice to the port and that OK is enabled only with a port and a
 * speed. The SetupOnALine fixture opens the port on a socat pseudo-terminal and keeps a FarEnd on
 * that same device path, so tcgetattr through that descriptor shows whether settings really
 * reached the line. Execute runs a modal loop, so those tests queue their edits and clicks with a
 * zero-delay timer that fires once the loop runs.
 */
#include "platform/exception.h"
#include "platform/port_setup_dialog.h"
#include "platform/serial_port.h"

#include "serial_pty_fixture.h"
#include "common/accessible_names.h"
#include "common/print_qstring.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <gtest/gtest.h>

#include <termios.h>

using platform::TComPort;
using platform::TComSetupFrm;
using serialtest::FarEnd;
using serialtest::PtyPair;
using serialtest::WaitUntil;

namespace {

// An ASSERT in a helper returns only from the helper. If the item is missing, the test goes on
// with the box unchanged and fails at its later checks.
void Choose(QComboBox* box, const QString& text)
{
    const int at = box->findText(text);
    ASSERT_GE(at, 0) << text.toStdString();
    box->setCurrentIndex(at);
}

// Returns a termios speed constant such as B2400, read through the caller's own descriptor rather
// than through the port object.
speed_t Speed(int fd)
{
    termios t{};
    ::tcgetattr(fd, &t);
    return cfgetospeed(&t);
}

TEST(SetupDialog, ShowsThePortsValues)
{
    TComPort port;
    // Only the name is set, so every other box must show the defaults of a new port.
    port.SetPort(QStringLiteral("COM2"));
    TComSetupFrm dialog(&port);
    EXPECT_EQ(dialog.PortBox()->currentText(), QStringLiteral("COM2"));
    EXPECT_EQ(dialog.BaudBox()->currentText(), QStringLiteral("9600"));
    EXPECT_EQ(dialog.DataBitsBox()->currentText(), QStringLiteral("8"));
    EXPECT_EQ(dialog.StopBitsBox()->currentText(), QStringLiteral("1"));
    EXPECT_EQ(dialog.ParityBox()->currentText(), QStringLiteral("Keine"));
    EXPECT_EQ(dialog.FlowBox()->currentText(), QStringLiteral("Keine"));

    // A later call shows the values the port has then.
    port.SetBaudRate(19200);
    port.SetStopBits(QSerialPort::TwoStop);
    port.SetPort(QStringLiteral("/dev/ttyUSB3"));
    // Reads the port again, so the boxes follow settings changed after the dialog was built.
    dialog.LoadFromPort();
    EXPECT_EQ(dialog.PortBox()->currentText(), QStringLiteral("/dev/ttyUSB3"));
    EXPECT_EQ(dialog.BaudBox()->currentText(), QStringLiteral("19200"));
    EXPECT_EQ(dialog.StopBitsBox()->currentText(), QStringLiteral("2"));
}

// Screen readers get each list's item as its name and its label through the label relation; a
// box one types into is named by its label.
TEST(SetupDialog, ListsAreNamedByTheirItemsAndLabelledByTheirLabels)
{
    TComPort port;
    TComSetupFrm dialog(&port);
    // Keys are the boxes' object names. The two editable boxes are named by their labels, the four
    // fixed lists by their current item on a new port.
    const std::map<QString, QString> names = {
        {"PortBox", "Anschluss:"}, {"BaudBox", "Baudrate:"}, {"DataBitsBox", "8"},
        {"StopBitsBox", "1"}, {"ParityBox", "Keine"}, {"FlowBox", "Keine"},
    };
    EXPECT_EQ(InputNames(dialog), names);
    const std::map<QString, ListLabel> labels = {
        {"PortBox", {{"Anschluss:"}, ""}}, {"BaudBox", {{"Baudrate:"}, ""}},
        {"DataBitsBox", {{"Datenbits:"}, ""}}, {"StopBitsBox", {{"Stoppbits:"}, ""}},
        {"ParityBox", {{QString::fromUtf8("Parität:")}, ""}}, {"FlowBox", {{"Flusssteuerung:"}, ""}},
    };
    EXPECT_EQ(ListLabels(dialog), labels);
}

TEST(SetupDialog, ListsTheMachinesPortsByOurNames)
{
    // Port names must be in the program's own form, so no raw /dev/ttyS path may appear; an empty
    // list passes.
    for (const QString& name : TComSetupFrm::AvailablePortNames())
        EXPECT_FALSE(name.startsWith(QStringLiteral("/dev/ttyS"))) << name.toStdString();
}

// One table row: the box's object name, the text to put into it, and a check on the port
// afterwards; name becomes the test's suffix.
struct ApplyCase {
    const char* name;
    const char* box;
    const char* choice;
    std::function<bool(const TComPort&)> check;
};

class SetupApply : public ::testing::TestWithParam<ApplyCase> {};

TEST_P(SetupApply, ChoiceReachesAClosedPort)
{
    TComPort port;
    TComSetupFrm dialog(&port);
    auto* box = dialog.findChild<QComboBox*>(QString::fromUtf8(GetParam().box));
    ASSERT_NE(box, nullptr);
    // Editable boxes take free text, which is how an unlisted baud rate such as 31250 is entered.
    // Fixed lists must contain the item, which Choose asserts.
    if (box->isEditable())
        box->setEditText(QString::fromUtf8(GetParam().choice));
    else
        Choose(box, QString::fromUtf8(GetParam().choice));
    dialog.Apply();
    EXPECT_TRUE(GetParam().check(port));
    // Apply on a closed port stores the setting but must not open the port.
    EXPECT_FALSE(port.Connected());
}

INSTANTIATE_TEST_SUITE_P(
    Table, SetupApply,
    ::testing::Values(
        ApplyCase{"Port", "PortBox", "COM7", [](const TComPort& p) { return p.Port() == "COM7"; }},
        ApplyCase{"Baud", "BaudBox", "4800", [](const TComPort& p) { return p.BaudRate() == 4800; }},
        ApplyCase{"OddBaud", "BaudBox", "31250", [](const TComPort& p) { return p.BaudRate() == 31250; }},
        ApplyCase{"DataBits", "DataBitsBox", "7",
                  [](const TComPort& p) { return p.DataBits() == QSerialPort::Data7; }},
        ApplyCase{"StopBits", "StopBitsBox", "1,5",
                  [](const TComPort& p) { return p.StopBits() == QSerialPort::OneAndHalfStop; }},
        ApplyCase{"Parity", "ParityBox", "Ungerade",
                  [](const TComPort& p) { return p.Parity() == QSerialPort::OddParity; }},
        ApplyCase{"Flow", "FlowBox", "Software (XON/XOFF)",
                  [](const TComPort& p) { return p.FlowControl() == QSerialPort::SoftwareControl; }}),
    [](const ::testing::TestParamInfo<ApplyCase>& info) { return std::string(info.param.name); });

TEST(SetupDialog, OkNeedsAPortAndASpeed)
{
    TComPort port;
    TComSetupFrm dialog(&port);
    // OK follows the edit text as it changes, without Apply. A port entry of only spaces counts as
    // no port.
    QPushButton* ok = dialog.Buttons()->button(QDialogButtonBox::Ok);
    EXPECT_TRUE(ok->isEnabled());
    dialog.BaudBox()->setEditText(QString());
    EXPECT_FALSE(ok->isEnabled());
    dialog.BaudBox()->setEditText(QStringLiteral("9600"));
    EXPECT_TRUE(ok->isEnabled());
    dialog.PortBox()->setEditText(QStringLiteral("  "));
    EXPECT_FALSE(ok->isEnabled());
}

class SetupOnALine : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Without socat there is no line; the failed assertion stops the test before its body
        // runs.
        ASSERT_TRUE(pty.Ok()) << "socat did not give two pseudo-terminals";
        // near opens the same device the port uses, not the other end.
        near = std::make_unique<FarEnd>(pty.First());
        ASSERT_TRUE(near->Ok());
        port.SetPort(pty.First());
        // The port opens at its default 9600, the speed CancelChangesNothing expects to find
        // afterwards.
        port.Open();
    }

    PtyPair pty;
    std::unique_ptr<FarEnd> near;  // our own view of the port's line settings
    TComPort port;
};

TEST_F(SetupOnALine, OkAppliesToTheOpenPortAtOnce)
{
    TComSetupFrm dialog(&port);
    dialog.BaudBox()->setEditText(QStringLiteral("2400"));
    // Execute() shows the port's values first, so the choice is made while it runs.
    QTimer::singleShot(0, &dialog, [&dialog] {
        dialog.BaudBox()->setEditText(QStringLiteral("2400"));
        dialog.Buttons()->button(QDialogButtonBox::Ok)->click();
    });
    EXPECT_TRUE(dialog.Execute());
    EXPECT_TRUE(port.Connected());
    EXPECT_EQ(port.BaudRate(), 2400);
    // B2400 seen on near's descriptor shows that the open line itself was changed, not just the
    // stored value.
    EXPECT_EQ(Speed(near->Fd()), speed_t(B2400));
}

TEST_F(SetupOnALine, CancelChangesNothing)
{
    TComSetupFrm dialog(&port);
    QTimer::singleShot(0, &dialog, [&dialog] {
        dialog.BaudBox()->setEditText(QStringLiteral("2400"));
        dialog.PortBox()->setEditText(QStringLiteral("COM9"));
        dialog.Buttons()->button(QDialogButtonBox::Cancel)->click();
    });
    // Cancel returns false and leaves both the stored settings and the line untouched, even with a
    // new name and speed typed in.
    EXPECT_FALSE(dialog.Execute());
    EXPECT_EQ(port.BaudRate(), 9600);
    EXPECT_EQ(port.Port(), pty.First());
    EXPECT_TRUE(port.Connected());
    EXPECT_EQ(Speed(near->Fd()), speed_t(B9600));
}

TEST_F(SetupOnALine, NewPortIsOpenedWithTheNewSettings)
{
    // A second socat pair gives a real device to switch to; its far end sends data that must
    // arrive through the port's new connection.
    PtyPair other;
    ASSERT_TRUE(other.Ok());
    FarEnd otherNear(other.First());
    FarEnd otherFar(other.Second());
    ASSERT_TRUE(otherNear.Ok() && otherFar.Ok());

    TComSetupFrm dialog(&port);
    dialog.PortBox()->setEditText(other.First());
    dialog.BaudBox()->setEditText(QStringLiteral("1200"));
    // On an open port, Apply with a new name must leave it connected to the new device at the new
    // speed.
    dialog.Apply();
    EXPECT_TRUE(port.Connected());
    EXPECT_EQ(port.Port(), other.First());
    EXPECT_EQ(Speed(otherNear.Fd()), speed_t(B1200));

    // The first argument of each RxChunk carries the received bytes. This shows that reading works
    // on the new device, not just that it opened.
    QSignalSpy chunks(&port, &TComPort::RxChunk);
    ASSERT_TRUE(otherFar.Write("new"));
    ASSERT_TRUE(WaitUntil([&] { return !chunks.isEmpty(); }));
    EXPECT_EQ(chunks.at(0).at(0).toByteArray(), QByteArray("new"));
}

// The caller runs its port failure steps on the error; the port is then closed and names the
// port that failed.
TEST_F(SetupOnALine, PortThatCannotBeOpenedThrows)
{
    TComSetupFrm dialog(&port);
    QTimer::singleShot(0, &dialog, [&dialog] {
        dialog.PortBox()->setEditText(QStringLiteral("COM999"));
        dialog.Buttons()->button(QDialogButtonBox::Ok)->click();
    });
    try {
        dialog.Execute();
        // Reached only if Execute returned normally; the failing open must throw out of it
        // instead.
        FAIL() << "no exception";
    } catch (const platform::Exception& e) {
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Unable to open com port"))) << e.what();
    }
    // After the failure the port is closed but keeps the failing name.
    EXPECT_FALSE(port.Connected());
    EXPECT_EQ(port.Port(), QStringLiteral("COM999"));
}

TEST_F(SetupOnALine, RefusedLineSettingThrows)
{
    TComSetupFrm dialog(&port);
    // The pseudo-terminal is expected to refuse this parity, so Apply must throw instead of
    // ignoring the refusal.
    Choose(dialog.ParityBox(), QStringLiteral("Gerade"));
    EXPECT_THROW(dialog.Apply(), platform::Exception);
}

}  // namespace
