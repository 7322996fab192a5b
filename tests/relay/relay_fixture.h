#pragma once

#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>

#include <memory>

#include "platform/clock.h"
#include "platform/message_box.h"
#include "platform/serial_port.h"
#include "tools/pty_pair.h"
#include "tools/serial_writer.h"
#include "relay/main_window.h"
#include "relay_test_support.h"

namespace relaytest {

// A relay window with its settings file in a temporary folder, its serial port on one end of a
// pseudo-terminal pair in that folder (the station writes into the other end) and its server on
// a free port.
class RelayFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(pty.IsReady()) << pty.ErrorText().toStdString();
        port = FreePort();
        ASSERT_NE(port, 0);
        WriteIni(port, pty.First());
        form = std::make_unique<portello::TForm1>(IniPath());
    }

    void TearDown() override
    {
        form.reset();
        platform::ResetClock();
    }

    QString IniPath() const { return dir.filePath(QStringLiteral("portello.ini")); }

    void WriteIni(quint16 serverPort, const QString& comPort)
    {
        QFile file(IniPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QStringLiteral("[Server]\r\nPort=%1\r\n[COMPort]\r\nPort=%2\r\n").arg(serverPort).arg(comPort).toUtf8());
    }

    // "Server starten" with no box expected.
    void Start()
    {
        platform::MessageBoxRecorder boxes;
        form->Serverstarten1->trigger();
        ASSERT_TRUE(boxes.Empty()) << boxes.Last().text.toStdString();
        ASSERT_TRUE(form->ServerActive());
        ASSERT_TRUE(form->ComPort1->Connected());
    }

    // Writes bytes into the station's end of the line.
    void Station(const QByteArray& bytes)
    {
        if (!stationLine.IsOpen()) {
            ASSERT_TRUE(stationLine.Open(pty.Second())) << stationLine.ErrorText().toStdString();
        }
        ASSERT_TRUE(stationLine.Write(bytes)) << stationLine.ErrorText().toStdString();
    }

    // Waits until the relay has handled the end of every connection the test let go.
    bool Settle(int ms = 10000)
    {
        return QTest::qWaitFor([&] { return form->ClientCount() == 0 && !form->RestartPending(); }, ms);
    }

    // Connects anew until the relay answers (a restart may be under way).
    std::unique_ptr<relaytest::Client> ConnectedClient(quint16 at)
    {
        for (int attempt = 0; attempt < 50; ++attempt) {
            auto client = std::make_unique<relaytest::Client>(at);
            if (client->WaitConnected() && client->Ask(QByteArray("?"), 10) == QByteArray("Unknown: ?"))
                return client;
            QTest::qWait(20);
        }
        return nullptr;
    }

    QString Line(int line) const { return form->ListBox1->item(line)->text(); }

    bool WaitLine(int line, const QString& text, int ms = 10000)
    {
        return QTest::qWaitFor([&] { return Line(line) == text; }, ms);
    }

    // Sends groups (a group or several in one write) at a fixed clock time and waits until the
    // checksum line of the last one shows the expected result.
    void Feed(const QByteArray& bytes, station::StationGroup last, bool lastOk)
    {
        clockSecond += 1;
        const QDateTime at = QDateTime(QDate(2002, 12, 14), QTime(14, 0, 0)).addSecs(clockSecond);
        platform::SetClock(at);
        Station(bytes);
        const QString expected = portello::ChecksumStatusText(last, lastOk, at);
        ASSERT_TRUE(WaitLine(portello::ChecksumLine(last), expected))
            << Line(portello::ChecksumLine(last)).toStdString() << " instead of " << expected.toStdString();
    }

    // Sends one group of each kind, made from seed, in one write.
    void FeedAllGroups(int seed)
    {
        QByteArray line;
        for (station::StationGroup kind : station::AllStationGroups)
            line += relaytest::MakeGroup(kind, seed);
        Feed(line, station::StationGroup::GCF, true);
    }

    QTemporaryDir dir;
    // Fixed names, which come back when the pair is started again after Stop().
    sim::PtyPair pty{dir.filePath(QStringLiteral("ttyV0")), dir.filePath(QStringLiteral("ttyV1"))};
    quint16 port = 0;
    std::unique_ptr<portello::TForm1> form;
    sim::SerialWriter stationLine;
    int clockSecond = 0;
};

} // namespace relaytest
