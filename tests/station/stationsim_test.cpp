/*
 * End-to-end tests of the stationsim tool, which is found in TOOLS_DIR, and of the pseudo-terminal
 * pair it writes into. Each fixture test runs stationsim against the first end, then writes an end
 * mark to that end. It then reads the second end through QSerialPort at 9600 baud 8N1 until the
 * mark arrives. Groups cuts the bytes into whole groups by start byte, and these are checked for
 * kind order, checksum and, after DecodeGroup, the chosen values. Other tests check that the pair
 * passes every byte in both directions, that it stops its socat process on destruction, and that
 * stationsim exits with code 2 on bad arguments.
 */
#include "tools/group_builder.h"
#include "tools/pty_pair.h"
#include "tools/serial_writer.h"

#include "station/decoders.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSerialPort>

#include <gtest/gtest.h>

using namespace station;

namespace {

// The mark is written after stationsim exits. Its ASCII bytes hold no group start byte, and Groups
// never sees them because ReadUntil cuts before the mark.
const QByteArray EndMark("<end of test>");

QString StationSim()
{
    return qEnvironmentVariable("TOOLS_DIR") + QStringLiteral("/stationsim");
}

// The receiving end, opened as the programs open a station line.
class Receiver {
public:
    explicit Receiver(const QString& path)
    {
        port.setPortName(path);
        port.setBaudRate(QSerialPort::Baud9600);
        port.setDataBits(QSerialPort::Data8);
        port.setParity(QSerialPort::NoParity);
        port.setStopBits(QSerialPort::OneStop);
        port.setFlowControl(QSerialPort::NoFlowControl);
        opened = port.open(QIODevice::ReadOnly);
    }

    bool IsOpen() const { return opened; }
    QString ErrorText() const { return port.errorString(); }

    // Everything received before `mark`; stops at the deadline with what came.
    QByteArray ReadUntil(const QByteArray& mark, int timeoutMs = 20000)
    {
        // Waits in steps of at most 500 ms, so the deadline is still checked when no bytes arrive.
        // received is never cleared, so only the first mark ever read counts.
        QDeadlineTimer deadline(timeoutMs);
        while (!received.contains(mark) && !deadline.hasExpired()) {
            port.waitForReadyRead(static_cast<int>(qMin<qint64>(deadline.remainingTime(), 500)));
            received += port.readAll();
        }
        const qsizetype at = received.indexOf(mark);
        // If the mark has not arrived by the deadline, everything received is returned and the
        // caller's comparison fails.
        return at < 0 ? received : received.left(at);
    }

private:
    QSerialPort port;
    QByteArray received;
    bool opened = false;
};

struct SimRun {
    int exitCode = -1;
    QString output;
};

SimRun RunStationSim(const QStringList& args)
{
    QProcess p;
    // The channels are merged so that output holds both the help text and any error messages.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(StationSim(), args);
    SimRun r;
    // A run longer than 30 s is killed and reported with exit code -1; a crash also gives -1.
    if (!p.waitForFinished(30000)) {
        p.kill();
        p.waitForFinished();
        r.output = QStringLiteral("stationsim did not finish");
        return r;
    }
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.output = QString::fromLocal8Bit(p.readAll());
    return r;
}

// Cuts a stream into groups by the start byte at each place; empty when the stream holds
// anything but whole groups.
QList<QByteArray> Groups(QByteArray stream)
{
    QList<QByteArray> groups;
    while (!stream.isEmpty()) {
        const auto kind = GroupFromStartByte(quint8(stream.front()));
        // An unknown start byte or a truncated tail makes the whole result empty, so a size check
        // fails instead of miscounting.
        if (!kind || stream.size() < GroupLength(*kind))
            return {};
        groups << stream.left(GroupLength(*kind));
        stream.remove(0, GroupLength(*kind));
    }
    return groups;
}

class StationSimTest : public testing::Test {
protected:
    void SetUp() override
    {
        // An ASSERT in SetUp ends the test before its body runs when the tool, the pair or the
        // receiver is missing.
        ASSERT_TRUE(QFileInfo(StationSim()).isExecutable()) << qPrintable(StationSim());
        ASSERT_TRUE(pty.IsReady()) << qPrintable(pty.ErrorText());
        receiver = std::make_unique<Receiver>(pty.Second());
        ASSERT_TRUE(receiver->IsOpen()) << qPrintable(receiver->ErrorText());
    }

    // Runs stationsim into the first end, then a mark, and returns what the second end got.
    QByteArray Send(const QStringList& args)
    {
        // stationsim has exited by the time RunStationSim returns, so the mark written next
        // follows all of its bytes.
        const SimRun r = RunStationSim(QStringList{QStringLiteral("--device"), pty.First()} << args);
        // This is EXPECT rather than ASSERT, so the stream is still read and returned.
        EXPECT_EQ(r.exitCode, 0) << qPrintable(r.output);
        sim::SerialWriter mark;
        EXPECT_TRUE(mark.Open(pty.First())) << qPrintable(mark.ErrorText());
        EXPECT_TRUE(mark.Write(EndMark));
        return receiver->ReadUntil(EndMark);
    }

    sim::PtyPair pty;
    std::unique_ptr<Receiver> receiver;
};

} // namespace

TEST(PtyPair, PassesBytesBothWays)
{
    sim::PtyPair pty;
    ASSERT_TRUE(pty.IsReady()) << qPrintable(pty.ErrorText());
    EXPECT_NE(pty.First(), pty.Second());
    // Each direction gets a fresh Receiver and writer, because ReadUntil keeps everything it has
    // received.
    for (const auto& [from, to] : {std::pair{pty.First(), pty.Second()}, std::pair{pty.Second(), pty.First()}}) {
        Receiver receiver(to);
        ASSERT_TRUE(receiver.IsOpen()) << qPrintable(receiver.ErrorText());
        sim::SerialWriter writer;
        ASSERT_TRUE(writer.Open(from)) << qPrintable(writer.ErrorText());
        // Raw: no byte is translated or swallowed, CR, LF, XON, XOFF and 0xFF included.
        QByteArray all;
        for (int b = 0; b < 256; ++b)
            all += char(b);
        ASSERT_TRUE(writer.Write(all + EndMark));
        EXPECT_EQ(receiver.ReadUntil(EndMark), all);
    }
}

TEST(PtyPair, StopsSocatWhenDestroyed)
{
    qint64 pid = 0;
    {
        sim::PtyPair pty;
        ASSERT_TRUE(pty.IsReady()) << qPrintable(pty.ErrorText());
        pid = pty.ProcessId();
        ASSERT_GT(pid, 0);
        // Reads the process name from /proc, so this test needs Linux.
        QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
        ASSERT_TRUE(comm.open(QIODevice::ReadOnly));
        EXPECT_EQ(comm.readAll().trimmed(), "socat");
    }
    // Gone and reaped: no process of that id, or (should the id be taken again) no socat.
    QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
    // The test passes if the pid no longer exists or now belongs to another program.
    EXPECT_TRUE(!comm.open(QIODevice::ReadOnly) || comm.readAll().trimmed() != "socat");
}

TEST_F(StationSimTest, SendsExactlyTheGroupsWithTheChosenValues)
{
    const QByteArray stream = Send({"--count", "2", "--interval-ms", "0", "--time", "12:34:56", "--date", "24.06",
                                    "--temp-in", "21.5", "--temp-out", "-5.3", "--hum-in", "40", "--hum-out", "85",
                                    "--pressure", "998", "--sea-level", "1021.7", "--trend", "4", "--forecast", "8",
                                    "--dew-in", "11", "--dew-out", "3", "--rain-rate", "7", "--rain-total", "1234",
                                    "--gust", "13.4", "--dir", "237", "--avg", "5.2", "--chill", "-9", "--dc",
                                    "--battery", "--display", "3"});
    const QList<QByteArray> groups = Groups(stream);
    // --count 2 gives two rounds of the five kinds; on failure, the hex dump shows the stream.
    ASSERT_EQ(groups.size(), 10) << stream.toHex(' ').constData();
    const quint8 order[] = {0x8F, 0x9F, 0xAF, 0xBF, 0xCF};
    StationData d;
    for (int i = 0; i < groups.size(); ++i) {
        const QByteArray& g = groups[i];
        // In each round the kinds come in the order 8F, 9F, AF, BF, CF.
        ASSERT_EQ(quint8(g.front()), order[i % 5]) << i;
        const StationGroup kind = *GroupFromStartByte(quint8(g.front()));
        EXPECT_TRUE(PayloadChecksumOk(kind, g.mid(1))) << i;
        // Both rounds decode into one record; because the bytes are equal, the second round leaves
        // the same values.
        DecodeGroup(kind, g.mid(1), d);
    }
    // With a fixed clock both rounds are the same bytes.
    EXPECT_EQ(groups.mid(0, 5), groups.mid(5, 5));

    EXPECT_EQ(d.Clock, (StationTime{56, 34, 12, 24, 6}));
    // Decimal options arrive as tenths: 21.5 becomes 215, 1021.7 becomes 10217, 13.4 becomes 134
    // and 5.2 becomes 52.
    EXPECT_EQ(d.TempIn.Current, 215);
    EXPECT_TRUE(d.TempIn.Positive);
    EXPECT_EQ(d.TempOut.Current, -53);
    EXPECT_FALSE(d.TempOut.Positive);
    // The outside minimum equals the current reading, with -5.3 stored as -53.
    EXPECT_EQ(d.TempOut.Min.Value, -53);
    EXPECT_EQ(d.HumIn.Current, 40);
    EXPECT_EQ(d.HumOut.Current, 85);
    EXPECT_EQ(d.Baro.LocalMb, 998);
    EXPECT_EQ(d.Baro.SeaLevel, 10217);
    EXPECT_EQ(d.Baro.Trend, 4);
    EXPECT_EQ(d.Baro.Forecast, 8);
    EXPECT_EQ(d.DewIn.Current, 11);
    EXPECT_EQ(d.DewOut.Current, 3);
    EXPECT_EQ(d.Rain.Rate, 7);
    EXPECT_EQ(d.Rain.Total, 1234);
    EXPECT_EQ(d.Wind.GustSpeed, 134);
    EXPECT_EQ(d.Wind.GustDir, 237);
    EXPECT_EQ(d.Wind.AvgSpeed, 52);
    EXPECT_EQ(d.Chill.Current, -9);
    EXPECT_TRUE(d.Power.DC);
    EXPECT_TRUE(d.Power.BatteryFlag);
    EXPECT_EQ(d.DisplaySection, 3);
}

TEST_F(StationSimTest, ChosenKindsInTheirOrderAndACorruptChecksum)
{
    const QByteArray stream =
        Send({"--count", "3", "--interval-ms", "0", "--kinds", "CF,BF", "--corrupt", "BF", "--time", "08:00:00",
              "--date", "01.02", "--rain-rate", "125"});
    const QList<QByteArray> groups = Groups(stream);
    ASSERT_EQ(groups.size(), 6) << stream.toHex(' ').constData();
    for (int i = 0; i < groups.size(); ++i) {
        const QByteArray& g = groups[i];
        // --kinds CF,BF sends the kinds in the given order, as three rounds of two, so the even
        // indices are wind groups.
        const bool wind = i % 2 == 0;
        ASSERT_EQ(quint8(g.front()), wind ? 0xCF : 0xBF) << i;
        const StationGroup kind = wind ? StationGroup::GCF : StationGroup::GBF;
        EXPECT_EQ(PayloadChecksumOk(kind, g.mid(1)), wind) << i;
        if (!wind) {
            // Only the checksum is wrong: the data are those of a good group.
            StationData d;
            DecodeRain(g.mid(1), d);
            EXPECT_EQ(d.Rain.Rate, 125);
            // The corrupt checksum is the correct one plus 1, wrapping within a byte.
            EXPECT_EQ(quint8(g.back()), quint8(GroupChecksum(g.left(g.size() - 1)) + 1));
        }
    }
}

TEST(StationSim, RejectsBadArgumentsAndExplainsItsOptions)
{
    const SimRun help = RunStationSim({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    for (const char* option : {"--device", "--count", "--interval-ms", "--kinds", "--corrupt", "--temp-out", "--dc"})
        EXPECT_TRUE(help.output.contains(QLatin1String(option))) << option;

    struct Row {
        QStringList args;
        const char* complaint;
    };
    const Row rows[] = {
        {{"--count", "1"}, "--device"},
        {{"--device", "/dev/null", "--temp-in", "warm"}, "--temp-in"},
        {{"--device", "/dev/null", "--kinds", "8F,7F"}, "7F"},
        {{"--device", "/dev/null", "--time", "25:00:00"}, "--time"},
        {{"--device", "/nonexistent/tty"}, "/nonexistent/tty"},
    };
    for (const Row& r : rows) {
        const SimRun run = RunStationSim(r.args);
        // Every bad argument ends with exit code 2 and a message that names the option or value at
        // fault, or the device path that cannot be opened.
        EXPECT_EQ(run.exitCode, 2) << qPrintable(r.args.join(' '));
        EXPECT_TRUE(run.output.contains(QLatin1String(r.complaint))) << qPrintable(run.output);
    }
}
