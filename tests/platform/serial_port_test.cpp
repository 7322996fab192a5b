#include "platform/exception.h"
#include "platform/packet_reader.h"
#include "platform/serial_port.h"

#include "common/print_qstring.h"
#include "serial_pty_fixture.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

#include <termios.h>

using platform::TComDataPacket;
using platform::TComPort;
using serialtest::FarEnd;
using serialtest::PtyPair;
using serialtest::WaitUntil;

namespace {

struct NameCase {
    const char* name;
    const char* device;
};

class PortNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(PortNames, MapToDevices)
{
    EXPECT_EQ(TComPort::DeviceForPortName(QString::fromUtf8(GetParam().name)),
              QString::fromUtf8(GetParam().device));
}

INSTANTIATE_TEST_SUITE_P(Table, PortNames,
                         ::testing::Values(NameCase{"COM1", "/dev/ttyS0"},
                                           NameCase{"COM2", "/dev/ttyS1"},
                                           NameCase{"COM3", "/dev/ttyS2"},
                                           NameCase{"com12", "/dev/ttyS11"},
                                           NameCase{"COM0", "COM0"},
                                           NameCase{"COM", "COM"},
                                           NameCase{"COM2x", "COM2x"},
                                           NameCase{"/dev/ttyUSB0", "/dev/ttyUSB0"},
                                           NameCase{"/dev/pts/7", "/dev/pts/7"}));

TEST(SerialPort, DefaultsAreTheStationLine)
{
    TComPort port;
    EXPECT_EQ(port.BaudRate(), 9600);
    EXPECT_EQ(port.DataBits(), QSerialPort::Data8);
    EXPECT_EQ(port.Parity(), QSerialPort::NoParity);
    EXPECT_EQ(port.StopBits(), QSerialPort::OneStop);
    EXPECT_EQ(port.FlowControl(), QSerialPort::NoFlowControl);
    EXPECT_FALSE(port.Connected());
}

struct OpenFailCase {
    const char* name;
    const char* mustContain;
};

class OpenFailure : public ::testing::TestWithParam<OpenFailCase> {};

TEST_P(OpenFailure, ThrowsWithTheMessage)
{
    TComPort port;
    port.SetPort(QString::fromUtf8(GetParam().name));
    QSignalSpy errors(&port, &TComPort::Error);
    try {
        port.Open();
        FAIL() << "Open() did not throw";
    } catch (const platform::Exception& e) {
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Unable to open com port"))) << e.what();
        EXPECT_TRUE(e.Message().contains(QString::fromUtf8(GetParam().mustContain))) << e.what();
    }
    EXPECT_FALSE(port.Connected());
    QCoreApplication::processEvents();
    EXPECT_EQ(errors.count(), 0);
}

INSTANTIATE_TEST_SUITE_P(Table, OpenFailure,
                         ::testing::Values(OpenFailCase{"/dev/ventolux-no-such-port", "/dev/ventolux-no-such-port"},
                                           OpenFailCase{"COM999", "COM999 (/dev/ttyS998)"}));

// termios of the near end, read through a descriptor of our own.
struct LineState {
    speed_t speed;
    tcflag_t cflag;
    tcflag_t iflag;
};

LineState ReadLine(int fd)
{
    termios t{};
    ::tcgetattr(fd, &t);
    return {cfgetospeed(&t), t.c_cflag, t.c_iflag};
}

class SerialLine : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(pty.Ok()) << "socat did not give two pseudo-terminals";
        far = std::make_unique<FarEnd>(pty.Second());
        ASSERT_TRUE(far->Ok());
        port.SetPort(pty.First());
    }

    PtyPair pty;
    std::unique_ptr<FarEnd> far;
    TComPort port;
};

TEST_F(SerialLine, ReceivesTheBytesOfTheFarEnd)
{
    QByteArray got;
    QObject::connect(&port, &TComPort::RxChunk, [&](const QByteArray& c) {
        EXPECT_FALSE(c.isEmpty());
        got += c;
    });
    port.Open();
    ASSERT_TRUE(port.Connected());
    QByteArray sent;
    for (int i = 0; i < 256; ++i)
        sent.append(char(i));
    ASSERT_TRUE(far->Write(sent));
    ASSERT_TRUE(WaitUntil([&] { return got.size() >= sent.size(); }));
    EXPECT_EQ(got, sent);
}

TEST_F(SerialLine, OpensWithTheStationLineSettings)
{
    // A descriptor opened before the port stays usable once the port holds the line exclusively.
    FarEnd near(pty.First());
    ASSERT_TRUE(near.Ok());
    port.Open();
    const LineState s = ReadLine(near.Fd());
    EXPECT_EQ(s.speed, speed_t(B9600));
    EXPECT_EQ(s.cflag & CSIZE, tcflag_t(CS8));
    EXPECT_EQ(s.cflag & (PARENB | CSTOPB | CRTSCTS), tcflag_t(0));
    EXPECT_EQ(s.iflag & (IXON | IXOFF | IXANY), tcflag_t(0));

    // Settings given while open apply at once.
    port.SetBaudRate(4800);
    port.SetStopBits(QSerialPort::TwoStop);
    const LineState t = ReadLine(near.Fd());
    EXPECT_EQ(t.speed, speed_t(B4800));
    EXPECT_EQ(t.cflag & CSTOPB, tcflag_t(CSTOPB));
}

// A pseudo-terminal keeps 8 data bits without parity whatever is asked: a refused setting
// on an open port throws and is no line error.
TEST_F(SerialLine, RefusedSettingOnAnOpenPortThrows)
{
    QSignalSpy errors(&port, &TComPort::Error);
    port.Open();
    try {
        port.SetParity(QSerialPort::EvenParity);
        FAIL() << "no exception";
    } catch (const platform::Exception& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("parity"))) << e.what();
    }
    EXPECT_THROW(port.SetDataBits(QSerialPort::Data7), platform::Exception);
    EXPECT_TRUE(port.Connected());
    // The port keeps what it runs with, so the next open is not refused for it.
    EXPECT_EQ(port.Parity(), QSerialPort::NoParity);
    EXPECT_EQ(port.DataBits(), QSerialPort::Data8);
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(errors.count(), 0);
    // While closed the settings are only held and used by the next open.
    port.Close();
    port.SetParity(QSerialPort::OddParity);
    EXPECT_EQ(port.Parity(), QSerialPort::OddParity);
}

TEST_F(SerialLine, WritesToTheFarEnd)
{
    EXPECT_EQ(port.Write("x"), -1);
    port.Open();
    EXPECT_EQ(port.Write(QByteArray("\x8F\x00 ping", 7)), 7);
    EXPECT_EQ(far->Read(7), QByteArray("\x8F\x00 ping", 7));
}

TEST_F(SerialLine, ModemLinesOnALineWithoutThemAreNoError)
{
    QSignalSpy errors(&port, &TComPort::Error);
    port.SetDTR(true);
    port.SetRTS(false);
    port.Open();
    port.SetDTR(false);
    port.SetRTS(true);
    EXPECT_TRUE(port.Connected());
    ASSERT_TRUE(far->Write("a"));
    QSignalSpy chunks(&port, &TComPort::RxChunk);
    ASSERT_TRUE(chunks.wait(10000));
    EXPECT_EQ(errors.count(), 0);
}

TEST_F(SerialLine, OpenTwiceAndCloseTwiceAreHarmless)
{
    port.Open();
    port.Open();
    EXPECT_TRUE(port.Connected());
    port.Close();
    port.Close();
    EXPECT_FALSE(port.Connected());
    port.Open();
    EXPECT_TRUE(port.Connected());
}

TEST_F(SerialLine, RenamingAnOpenPortReopensOrThrows)
{
    port.Open();
    PtyPair other;
    ASSERT_TRUE(other.Ok());
    port.SetPort(other.First());
    EXPECT_TRUE(port.Connected());
    EXPECT_EQ(port.Port(), other.First());
    FarEnd otherFar(other.Second());
    ASSERT_TRUE(otherFar.Write("z"));
    QSignalSpy chunks(&port, &TComPort::RxChunk);
    ASSERT_TRUE(chunks.wait(10000));
    EXPECT_EQ(chunks.at(0).at(0).toByteArray(), QByteArray("z"));

    EXPECT_THROW(port.SetPort(QStringLiteral("/dev/ventolux-no-such-port")), platform::Exception);
    EXPECT_FALSE(port.Connected());
    EXPECT_EQ(port.Port(), QStringLiteral("/dev/ventolux-no-such-port"));
}

// The far end going away is a line error and a loss: each told once, the loss with the port's
// name, and the dead device is let go instead of waking the event loop for ever.
TEST_F(SerialLine, LostLineRaisesErrorAndLostOnce)
{
    port.Open();
    QStringList told;
    QObject::connect(&port, &TComPort::Error, [&] { told << QStringLiteral("Error"); });
    QObject::connect(&port, &TComPort::Lost, [&](const QString& text) { told << text; });
    far.reset();
    pty.Stop();
    ASSERT_TRUE(WaitUntil([&] { return told.size() >= 2; }));
    for (int i = 0; i < 50; ++i)
        QCoreApplication::processEvents();
    ASSERT_EQ(told.size(), 2) << told.join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(told[0], QStringLiteral("Error"));
    EXPECT_EQ(told[1], QStringLiteral("Unable to read com port %1: the device is no longer available").arg(pty.First()));
    EXPECT_FALSE(port.Connected());
}

QByteArray Filled(int start, int size, int fill)
{
    QByteArray g(1, char(start));
    g.append(QByteArray(size - 2, char(fill)));
    g.append(char((start + (size - 2) * fill) & 0xFF));
    return g;
}

// Five readers on one port, real bytes in odd pieces: each reader gets its kind's payloads.
TEST_F(SerialLine, ReadersOnThePortCutTheGroups)
{
    const int starts[] = {0x8F, 0x9F, 0xAF, 0xBF, 0xCF};
    const int sizes[] = {35, 34, 31, 14, 27};
    TComDataPacket readers[5];
    std::vector<QByteArray> got[5];
    QByteArray stream = QByteArray("\x01\x02\x03", 3);  // tail of a group whose start was missed
    for (int k = 0; k < 5; ++k) {
        readers[k].SetStartString(QByteArray(1, char(starts[k])));
        readers[k].SetSize(sizes[k]);
        readers[k].SetComPort(&port);
        QObject::connect(&readers[k], &TComDataPacket::Packet,
                         [&got, k](const QByteArray& p) { got[k].push_back(p); });
        stream += Filled(starts[k], sizes[k], 2);
    }
    stream += Filled(0x8F, 35, 3);
    port.Open();
    for (qsizetype at = 0; at < stream.size(); at += 17) {
        ASSERT_TRUE(far->Write(stream.mid(at, 17)));
        QCoreApplication::processEvents();
    }
    ASSERT_TRUE(WaitUntil([&] { return got[0].size() == 2; }));
    for (int k = 0; k < 5; ++k) {
        ASSERT_GE(got[k].size(), 1u) << k;
        EXPECT_EQ(got[k][0], Filled(starts[k], sizes[k], 2).mid(1)) << k;
    }
    EXPECT_EQ(got[0][1], Filled(0x8F, 35, 3).mid(1));

    readers[1].SetComPort(nullptr);
    ASSERT_TRUE(far->Write(Filled(0x9F, 34, 2) + Filled(0xBF, 14, 2)));
    ASSERT_TRUE(WaitUntil([&] { return got[3].size() == 2; }));
    EXPECT_EQ(got[1].size(), 1u);
}

// A packet begun before the port was closed is completed by the first bytes after reopening.
TEST_F(SerialLine, ReaderBufferOutlivesCloseAndReopen)
{
    TComDataPacket reader;
    reader.SetStartString(QByteArray(1, char(0xBF)));
    reader.SetSize(14);
    reader.SetComPort(&port);
    QSignalSpy packets(&reader, &TComDataPacket::Packet);
    const QByteArray group = Filled(0xBF, 14, 2);

    port.Open();
    ASSERT_TRUE(far->Write(group.left(6)));
    ASSERT_TRUE(WaitUntil([&] { return reader.Buffer().size() == 6; }));
    port.Close();
    port.Open();
    ASSERT_TRUE(far->Write(group.mid(6)));
    ASSERT_TRUE(packets.wait(10000) || packets.count() > 0);
    ASSERT_EQ(packets.count(), 1);
    EXPECT_EQ(packets.at(0).at(0).toByteArray(), group.mid(1));
}

}  // namespace

namespace {

// A handler that waits in a modal box runs the event loop; bytes that come meanwhile are
// handed out after it returns, as the next chunk, never nested inside it.
TEST_F(SerialLine, BytesDuringAHandlerComeAfterIt)
{
    auto* serial = port.findChild<QSerialPort*>();
    ASSERT_NE(serial, nullptr);
    std::vector<QByteArray> chunks;
    int depth = 0;
    int deepest = 0;
    QObject::connect(&port, &TComPort::RxChunk, [&](const QByteArray& c) {
        ++depth;
        deepest = std::max(deepest, depth);
        chunks.push_back(c);
        if (chunks.size() == 1) {
            EXPECT_TRUE(far->Write("B"));
            EXPECT_TRUE(WaitUntil([&] { return serial->bytesAvailable() > 0; }));
        }
        --depth;
    });
    port.Open();
    ASSERT_TRUE(far->Write("A"));
    ASSERT_TRUE(WaitUntil([&] { return chunks.size() >= 2; }));
    EXPECT_EQ(deepest, 1);
    EXPECT_EQ(chunks[0], QByteArray("A"));
    EXPECT_EQ(chunks[1], QByteArray("B"));
}

// Line error counters come from the UART; a pseudo-terminal has none, so it never reports any.
TEST_F(SerialLine, PseudoTerminalKeepsNoLineErrorCounters)
{
    EXPECT_EQ(platform::ReadLineErrorCount(-1), -1);
    EXPECT_EQ(platform::ReadLineErrorCount(far->Fd()), -1);
}

}  // namespace
