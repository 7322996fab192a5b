/*
 * Tests how serial input reaches the main window: five packet readers on ComPort1, each keyed to
 * one start byte (0x8F to 0xCF) and a fixed group size, hand complete groups to handlers that
 * write "OK!" or "Error!" into the checksum grid, set the matching GroupReceived flag and decode
 * good groups into the station record. The Station fixture feeds bytes by emitting ComPort1's
 * RxChunk signal directly, so no device is opened. Activation adds a real pseudo-terminal pair and
 * tests switching on and off by F2, tool button and menu, line failures, the port set-up dialog,
 * the first complete data set and relay mode over TCP. The global pointers chksums and
 * debugComportInput are set in SetUp and cleared in TearDown before their windows are destroyed.
 */
#include "client/chksums.h"
#include "client/debug_comport_input.h"
#include "client/main_window.h"
#include "client/string_grid.h"
#include "platform/clock.h"
#include "platform/message_box.h"
#include "platform/packet_reader.h"
#include "platform/port_setup_dialog.h"
#include "platform/serial_port.h"
#include "platform/terminal_view.h"
#include "reports/program_settings.h"
#include "station/decoders.h"
#include "station/record_fixture.h"
#include "tools/group_builder.h"
#include "tools/pty_pair.h"
#include "tools/serial_writer.h"
#include "common/wait_until.h"
#include "common/byte_list.h"

#include <QApplication>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <random>

#include <fcntl.h>
#include <unistd.h>

using namespace ventolux;
using station::StationData;
using station::StationGroup;

namespace {


// A whole group: start byte, the data bytes and a checksum (correct unless `checksum` is given).
QByteArray Group(StationGroup kind, QByteArray data, int checksum = -1)
{
    // Pads with zero bytes (or cuts) to the kind's data length, so callers give only the leading
    // bytes and {} means all-zero data.
    data.resize(station::DataLength(kind), '\0');
    QByteArray g = QByteArray(1, char(station::GroupStartByte(kind))) + data;
    // The checksum is computed over start byte plus data, before it is appended; a given value
    // replaces it to build a damaged group.
    g.append(char(checksum >= 0 ? checksum : station::GroupChecksum(g)));
    return g;
}


// The main window with its checksum grid and raw input view, on a record and settings of its own.
class Station : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        // The record before any reception is kept in initial, so expected values can be decoded
        // onto the same starting point.
        initial = station_test::Pattern(true).Make();
        data = initial;
        settings = ProgramSettings::Defaults(folder.path() + "/");
        form = std::make_unique<TForm1>(data, settings);
        form->StartFolder = folder.path() + "/";
        form->FormCreate();
        grid = std::make_unique<Tchksums>(form.get());
        chksums = grid.get();
        input = std::make_unique<TdebugComportInput>(form.get(), form->ComPort1);
        debugComportInput = input.get();
    }

    void TearDown() override
    {
        chksums = nullptr;
        debugComportInput = nullptr;
        input.reset();
        grid.reset();
        form.reset();
    }

    // Emitting RxChunk feeds the readers exactly as bytes read from the port would, without
    // opening any device.
    void Receive(const QByteArray& chunk) { emit form->ComPort1->RxChunk(chunk); }

    // Rows 1 to 5 of column 1 hold the results for 8F, 9F, AF, BF and CF in that order (row 0 is
    // the header), so Results()[3] is the BF group.
    QStringList Results() const
    {
        QStringList r;
        for (int row = 1; row <= 5; ++row)
            r << grid->StringGrid1->Cells(1, row);
        return r;
    }

    // All four members must agree; a mixed state is neither Active nor Inactive, which
    // EachMemberIsInvertedOnItsOwn relies on.
    bool Active() const
    {
        return form->C1->isChecked() && form->ToolButton1->Down() && form->tmrSekunden->Enabled()
            && form->minutencount->Enabled();
    }
    bool Inactive() const
    {
        return !form->C1->isChecked() && !form->ToolButton1->Down() && !form->tmrSekunden->Enabled()
            && !form->minutencount->Enabled();
    }

    QTemporaryDir folder;
    StationData initial;
    StationData data;
    ProgramSettings settings;
    std::unique_ptr<TForm1> form;
    std::unique_ptr<Tchksums> grid;
    std::unique_ptr<TdebugComportInput> input;
};

TEST_F(Station, ReadersHaveTheirStartBytesAndSizes)
{
    struct Case {
        platform::TComDataPacket* reader;
        const char* name;
        int start;
        int size;
    };
    // Sizes count the whole group: for 8F, 1 start byte + 33 data bytes + 1 checksum byte = 35.
    const Case cases[] = {{form->Packet8F, "Packet8F", 0x8F, 35}, {form->Packet9F, "Packet9F", 0x9F, 34},
                          {form->PacketAF, "PacketAF", 0xAF, 31}, {form->PacketBF, "PacketBF", 0xBF, 14},
                          {form->PacketCF, "PacketCF", 0xCF, 27}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.reader->objectName(), c.name);
        EXPECT_EQ(c.reader->StartString(), QByteArray(1, char(c.start)));
        EXPECT_EQ(c.reader->Size(), c.size);
        EXPECT_EQ(c.reader->MaxBufferSize(), 1024);
        EXPECT_EQ(c.reader->ComPort(), form->ComPort1);
    }
    EXPECT_EQ(form->ComPort1->objectName(), "ComPort1");
    // The design value, until the settings give the port name.
    EXPECT_EQ(TForm1(data, settings).ComPort1->Port(), "COM3");
    EXPECT_EQ(form->ComPort1->BaudRate(), 9600);
    EXPECT_EQ(form->ComPort1->DataBits(), QSerialPort::Data8);
    EXPECT_EQ(form->ComPort1->Parity(), QSerialPort::NoParity);
    EXPECT_EQ(form->ComPort1->StopBits(), QSerialPort::OneStop);
    EXPECT_EQ(form->ComPort1->FlowControl(), QSerialPort::NoFlowControl);
    EXPECT_TRUE(form->ComPort1->DTR());
    EXPECT_FALSE(form->ComPort1->RTS());
    // Before any reception no group is marked and the first data set is still pending.
    EXPECT_EQ(form->GroupReceived, (std::array<bool, 5>{}));
    EXPECT_TRUE(form->FirstDataSetPending);
}

struct Decoded {
    StationGroup kind;
    QByteArray group;  // whole group; its payload is decoded
};

struct PacketCase {
    const char* name;
    QList<QByteArray> chunks;
    QStringList results;           // column 1 of rows 1 to 5
    std::array<bool, 5> received;  // GroupReceived
    QList<Decoded> decoded;        // what must have been decoded, in order
};

QList<PacketCase> PacketCases()
{
    // A zero-data BF group is expected to check out with checksum 0xBF and to fail with 0xC0.
    const QByteArray rainOk = Group(StationGroup::GBF, {}, 0xBF);
    const QByteArray rainBad = Group(StationGroup::GBF, {}, 0xC0);
    const QByteArray clockA = Group(StationGroup::G8F, Bytes({0x12, 0x34, 0x08, 0x15, 0x12, 0x30, 0x07, 0x45}));
    const QByteArray clockB = Group(StationGroup::G8F, Bytes({0x59, 0x58, 0x23, 0x31, 0x09, 0x00, 0x06, 0x65}));
    // An 8F group with 0x9F among its data bytes.
    QByteArray inner(33, '\0');
    inner[5] = char(0x9F);
    inner[8] = 0x42;
    const QByteArray clockWith9F = Group(StationGroup::G8F, inner);
    // The 40 filler bytes give the false 9F packet enough bytes to complete, so its row shows
    // "Error!".
    const QByteArray filler(40, '\x01');
    const QByteArray wind = Group(StationGroup::GCF, Bytes({0x23, 0x01, 0x45, 0x12, 0x03, 0x35}));
    // wind.left(26) is the start byte plus the CF data, so its checksum XOR 0x10 differs from the
    // right one in exactly one bit.
    const QByteArray windBad = Group(StationGroup::GCF, Bytes({0x23, 0x01, 0x45, 0x12, 0x03, 0x35}),
                                     station::GroupChecksum(wind.left(26)) ^ 0x10);
    return {
        {"BF group with checksum 0xBF", {rainOk}, {"", "", "", "OK!", ""}, {false, false, false, true, false},
         {{StationGroup::GBF, rainOk}}},
        {"BF group with checksum 0xC0", {rainBad}, {"", "", "", "Error!", ""}, {}, {}},
        {"two 8F groups in one chunk", {clockA + clockB}, {"OK!", "", "", "", ""}, {true, false, false, false, false},
         {{StationGroup::G8F, clockA}, {StationGroup::G8F, clockB}}},
        {"0x9F inside an 8F group", {clockWith9F + filler}, {"OK!", "Error!", "", "", ""},
         {true, false, false, false, false}, {{StationGroup::G8F, clockWith9F}}},
        {"bytes before the start byte", {Bytes({0x11, 0x22, 0x33}) + rainOk.left(5), rainOk.mid(5)},
         {"", "", "", "OK!", ""}, {false, false, false, true, false}, {{StationGroup::GBF, rainOk}}},
        {"a group cut into single bytes", [&] {
             QList<QByteArray> l;
             for (char c : wind)
                 l << QByteArray(1, c);
             return l;
         }(), {"", "", "", "", "OK!"}, {false, false, false, false, true}, {{StationGroup::GCF, wind}}},
        {"Error! replaced by OK!", {windBad, wind}, {"", "", "", "", "OK!"}, {false, false, false, false, true},
         {{StationGroup::GCF, wind}}},
        {"OK! replaced by Error!, the flag stays", {wind, windBad}, {"", "", "", "", "Error!"},
         {false, false, false, false, true}, {{StationGroup::GCF, wind}}},
    };
}

TEST_F(Station, PacketHandlersCheckMarkAndDecode)
{
    // Each case starts on a new window and grid, since rows, flags and the record keep what
    // earlier chunks left.
    for (const PacketCase& c : PacketCases()) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        // The spy records the 8F handler's signal, whose argument is the group without its start
        // byte.
        QSignalSpy clocks(form->Packet8F, &platform::TComDataPacket::Packet);
        for (const QByteArray& chunk : c.chunks)
            Receive(chunk);
        EXPECT_EQ(Results(), c.results);
        EXPECT_EQ(form->GroupReceived, c.received);
        StationData expected = initial;
        int clockGroups = 0;
        for (const Decoded& d : c.decoded) {
            // Decoding the listed good groups onto initial in stream order gives the record the
            // window must end with; bad groups must add nothing.
            station::DecodeGroup(d.kind, d.group.mid(1), expected);
            if (d.kind == StationGroup::G8F) {
                // 8F groups reach their handler in stream order.
                ASSERT_LT(clockGroups, clocks.size());
                EXPECT_EQ(clocks.at(clockGroups++).at(0).toByteArray(), d.group.mid(1));
            }
        }
        EXPECT_EQ(data, expected);
        // The grid was hidden all along.
        EXPECT_FALSE(grid->isVisible());
    }
}

TEST_F(Station, FalsePacketAt9FInside8FGroupFails)
{
    // The 9F reader's packet from the byte inside the 8F group must not sum right by chance,
    // or the case above would not show the false packet.
    QByteArray inner(33, '\0');
    inner[5] = char(0x9F);
    inner[8] = 0x42;
    const QByteArray stream = Group(StationGroup::G8F, inner) + QByteArray(40, '\x01');
    const int at = stream.indexOf(char(0x9F));
    EXPECT_FALSE(station::PayloadChecksumOk(StationGroup::G9F, stream.mid(at + 1, 33)));
}

TEST_F(Station, MegabytesOfRandomBytesThenTheReadersResynchronise)
{
    // Several megabytes of noise in chunks of random size through the five readers, their
    // handlers, the decoders and the window fill.
    std::mt19937 rng(20021214);
    // About 6 MiB in all, in chunks of 1 to 2048 bytes.
    for (int sent = 0; sent < 6 * 1024 * 1024;) {
        QByteArray chunk(int(rng() % 2048) + 1, '\0');
        for (char& b : chunk)
            b = char(rng());
        Receive(chunk);
        sent += int(chunk.size());
    }
    // Noise may close packets either way, so each row may hold any of its three states.
    for (const QString& r : Results())
        EXPECT_TRUE(r == "OK!" || r == "Error!" || r.isEmpty()) << r.toStdString();

    // Bytes without any start byte finish every open packet and leave the buffers empty.
    Receive(QByteArray(2048, '\x01'));

    StationData values{};
    values.TempIn.Current = 215;
    values.TempIn.Positive = true;
    values.HumOut.Current = 65;
    values.Baro.LocalMb = 1003;
    values.Rain.Total = 417;
    values.Wind.GustSpeed = 25;
    QByteArray round;
    for (StationGroup kind : station::AllStationGroups)
        round += sim::BuildGroup(kind, values);
    // No start byte may stand inside the round's data, or a false packet would take a real group.
    for (qsizetype i = 0, start = 0; i < round.size(); ++i) {
        if (i == start) {
            start += station::GroupLength(*station::GroupFromStartByte(quint8(round[i])));
            continue;
        }
        ASSERT_FALSE(station::GroupFromStartByte(quint8(round[i])).has_value()) << "byte " << i;
    }
    Receive(round);
    // All five rows "OK!" and the values below show every reader found its group again after the
    // noise.
    EXPECT_EQ(Results(), QStringList({"OK!", "OK!", "OK!", "OK!", "OK!"}));
    EXPECT_EQ(data.TempIn.Current, 215);
    EXPECT_EQ(data.HumOut.Current, 65);
    EXPECT_EQ(data.Baro.LocalMb, 1003);
    EXPECT_EQ(data.Rain.Total, 417);
    EXPECT_EQ(data.Wind.GustSpeed, 25);
}

TEST_F(Station, ChecksumGridShowsResultsOfGroupsReceivedWhileHidden)
{
    // An AF group with checksum 0 gives "Error!", the 9F group gets its correct sum and gives
    // "OK!", while the grid is still hidden.
    Receive(Group(StationGroup::GAF, {}, 0) + Group(StationGroup::G9F, Bytes({0x21, 0x43})));
    EXPECT_FALSE(grid->isVisible());
    form->ShowAllWeatherChkSums1->trigger();
    EXPECT_TRUE(form->ShowAllWeatherChkSums1->isChecked());
    ASSERT_TRUE(grid->isVisible());
    EXPECT_EQ(grid->windowTitle(), "CheckSums");
    const QStringList kinds = {"Block", "8F Time&Humidty", "9F Temperature ", "AF Barometer, Dewpoint", "BF Rain",
                               "CF Wind, Windchill"};
    for (int row = 0; row < 6; ++row)
        EXPECT_EQ(grid->StringGrid1->Cells(0, row), kinds[row]) << row;
    EXPECT_EQ(grid->StringGrid1->Cells(1, 0), "Wert");
    EXPECT_EQ(Results(), (QStringList{"", "OK!", "Error!", "", ""}));
    // Both columns take half the client width, and keep doing so after a resize.
    EXPECT_EQ(grid->StringGrid1->ColWidths(0), grid->StringGrid1->ClientWidth() / 2);
    EXPECT_EQ(grid->StringGrid1->ColWidths(1), grid->StringGrid1->ClientWidth() / 2);
    grid->resize(300, 120);
    QCoreApplication::processEvents();
    EXPECT_EQ(grid->StringGrid1->ColWidths(0), grid->StringGrid1->ClientWidth() / 2);

    // Its close button removes the mark; the next click sets it and shows the window again.
    grid->close();
    EXPECT_FALSE(grid->isVisible());
    EXPECT_FALSE(form->ShowAllWeatherChkSums1->isChecked());
    form->ShowAllWeatherChkSums1->trigger();
    EXPECT_TRUE(form->ShowAllWeatherChkSums1->isChecked());
    EXPECT_TRUE(grid->isVisible());
    form->ShowAllWeatherChkSums1->trigger();
    EXPECT_FALSE(form->ShowAllWeatherChkSums1->isChecked());
    EXPECT_FALSE(grid->isVisible());
}

TEST_F(Station, RawInputViewShowsEveryByteAndBothItemsToggleIt)
{
    // The name only sets the view's title; the port is not opened.
    form->ComPort1->SetPort("COM3");
    EXPECT_FALSE(form->ComLed2->Lit());
    // A received chunk lights ComLed2 and appears in the terminal view as text.
    Receive("Hallo Station");
    EXPECT_TRUE(form->ComLed2->Lit());
    EXPECT_TRUE(input->ComTerminal1->Text().contains("Hallo Station"));
    EXPECT_EQ(input->ComTerminal1->ComPort(), form->ComPort1);

    // Both menu items toggle the same view, and neither keeps a check mark.
    for (QAction* item : {form->ShowComportInput1, form->DumpCOMDatatofile1}) {
        SCOPED_TRACE(item->objectName().toStdString());
        item->trigger();
        EXPECT_TRUE(input->isVisible());
        EXPECT_EQ(input->windowTitle(), "Comport Input: COM3");
        EXPECT_FALSE(item->isChecked());
        item->trigger();
        EXPECT_FALSE(input->isVisible());
    }
    form->ComPort1->SetPort("COM1");
    form->ShowComportInput1->trigger();
    EXPECT_EQ(input->windowTitle(), "Comport Input: COM1");
}

// ---- Activation over a real serial port -----------------------------------------------------

class Activation : public Station {
protected:
    // The window is shown so that key clicks reach it; the port points at the first end of a fresh
    // pseudo-terminal pair.
    void SetUp() override
    {
        Station::SetUp();
        form->show();
        pty = std::make_unique<sim::PtyPair>();
        ASSERT_TRUE(pty->IsReady()) << pty->ErrorText().toStdString();
        form->ComPort1->SetPort(pty->First());
    }

    // Sends F2 to the window, as the user does.
    void PressF2()
    {
        // Both calls are needed for the key click to go to the window's F2 shortcut.
        form->activateWindow();
        QApplication::setActiveWindow(form.get());
        QTest::keyClick(form.get(), Qt::Key_F2);
    }

    // A new writer on the second end per call, so each send is independent of earlier ones.
    bool Send(const QByteArray& bytes)
    {
        sim::SerialWriter writer;
        return writer.Open(pty->Second()) && writer.Write(bytes);
    }

    std::unique_ptr<sim::PtyPair> pty;
};

TEST_F(Activation, F2AndToolButtonSwitchPortAndSchedulers)
{
    struct Case {
        const char* how;
        std::function<void()> click;
    };
    const Case cases[] = {
        {"F2", [&] { PressF2(); }},
        {"tool button", [&] { form->ToolButton1->click(); }},
        {"menu item", [&] { form->C1->trigger(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        platform::MessageBoxRecorder boxes;
        // Setting 3 and expecting 59 shows that both switch-on and switch-off restart the seconds
        // countdown.
        form->SecondsCounter = 3;
        c.click();
        EXPECT_TRUE(Active());
        EXPECT_TRUE(form->ComPort1->Connected());
        EXPECT_EQ(form->SecondsCounter, 59);
        EXPECT_EQ(form->windowTitle(), "Ventolux - Aktiv");
        ASSERT_TRUE(Send(Group(StationGroup::GBF, {})));
        EXPECT_TRUE(WaitUntil([&] { return Results()[3] == "OK!"; }));

        form->SecondsCounter = 3;
        PressF2();
        EXPECT_TRUE(Inactive());
        EXPECT_FALSE(form->ComPort1->Connected());
        EXPECT_EQ(form->SecondsCounter, 59);
        EXPECT_EQ(form->windowTitle(), "Ventolux - Inaktiv");
        EXPECT_TRUE(boxes.Empty());
        // Clearing the BF row lets the next case's wait see a fresh "OK!" and not this one.
        grid->StringGrid1->SetCells(1, 4, "");
    }
}

TEST_F(Activation, EachMemberIsInvertedOnItsOwn)
{
    // Enabled beforehand, the minute timer ends disabled: the switch flips each member rather than
    // setting them all on.
    form->minutencount->SetEnabled(true);
    form->C1->trigger();
    EXPECT_TRUE(form->C1->isChecked());
    EXPECT_TRUE(form->ToolButton1->Down());
    EXPECT_TRUE(form->tmrSekunden->Enabled());
    EXPECT_FALSE(form->minutencount->Enabled());
    form->C1->trigger();
    EXPECT_FALSE(form->C1->isChecked());
    EXPECT_TRUE(form->minutencount->Enabled());
}

TEST_F(Activation, CountdownsAtSwitchOn)
{
    struct Case {
        quint32 logInterval;
        quint16 aprs;
        quint16 logCountdown;
    };
    // LogCountdown is the log interval in whole minutes: 90000 ms gives 1, 600000 gives 10, 59999
    // gives 0; AprsCountdown takes the APRS interval as it is.
    for (const Case& c : {Case{0, 0, 0}, Case{90000, 5, 1}, Case{600000, 1, 10}, Case{59999, 7, 0}}) {
        SCOPED_TRACE(c.logInterval);
        form->logtimer->SetInterval(c.logInterval);
        settings.APRSIntervall = c.aprs;
        platform::ClockFixture clock(QDateTime(QDate(2024, 3, 5), QTime(8, 15, 30)));
        form->C1->trigger();
        EXPECT_EQ(form->LogCountdown, c.logCountdown);
        EXPECT_EQ(form->AprsCountdown, c.aprs);
        EXPECT_EQ(form->ActivationTime, QDateTime(QDate(2024, 3, 5), QTime(8, 15, 30)));
        // Switching off again so that the next case starts from an inactive window.
        form->C1->trigger();
    }
}

TEST_F(Activation, LineErrorSwitchesWhollyOffAndOneAktivSwitchesOnAgain)
{
    platform::MessageBoxRecorder boxes;
    PressF2();
    ASSERT_TRUE(Active());
    ASSERT_TRUE(form->ComPort1->Connected());
    const QString port = pty->First();

    // The far end goes away: the line fails.
    pty.reset();
    ASSERT_TRUE(WaitUntil([&] { return !boxes.Empty(); }));
    ASSERT_EQ(boxes.Boxes().size(), 1);
    EXPECT_EQ(boxes.Last().text, port + " kann nich geöffnet werden.");
    EXPECT_EQ(boxes.Last().caption, "Comport belegt");
    EXPECT_EQ(boxes.Last().buttons, platform::Buttons::OKCancel);
    EXPECT_TRUE(Inactive());
    EXPECT_FALSE(form->ComPort1->Connected());
    EXPECT_EQ(form->windowTitle(), "Ventolux - Inaktiv");

    // The line is back: one "Aktiv" makes the program fully active again.
    pty = std::make_unique<sim::PtyPair>();
    ASSERT_TRUE(pty->IsReady());
    form->ComPort1->SetPort(pty->First());
    PressF2();
    EXPECT_TRUE(Active());
    EXPECT_TRUE(form->ComPort1->Connected());
    EXPECT_EQ(form->windowTitle(), "Ventolux - Aktiv");
    ASSERT_TRUE(Send(Group(StationGroup::GBF, {})));
    EXPECT_TRUE(WaitUntil([&] { return Results()[3] == "OK!"; }));
    // Still one box: switching on again raised none.
    EXPECT_EQ(boxes.Boxes().size(), 1);
}

TEST_F(Activation, PortThatCannotBeOpenedAtSwitchOn)
{
    platform::MessageBoxRecorder boxes;
    // A path in the temporary folder that does not exist, so opening the port fails.
    form->ComPort1->SetPort(folder.path() + "/no-such-port");
    // These values must survive the failed switch-on, showing the rest of it did not run; the
    // pending flag is set false here to show it is set true before the port is opened.
    form->LogCountdown = 77;
    form->AprsCountdown = 66;
    form->logtimer->SetInterval(600000);
    platform::ClockFixture clock(QDateTime(QDate(2024, 3, 5), QTime(9, 0, 0)));
    form->FirstDataSetPending = false;
    PressF2();

    ASSERT_EQ(boxes.Boxes().size(), 1);
    // The application's default error box with the serial component's message.
    EXPECT_EQ(boxes.Last().caption, platform::ApplicationTitle());
    EXPECT_TRUE(boxes.Last().text.contains(folder.path() + "/no-such-port")) << boxes.Last().text.toStdString();
    EXPECT_EQ(boxes.Last().buttons, platform::Buttons::OK);
    EXPECT_EQ(boxes.Last().icon, platform::Icon::Error);
    // Mark, button, schedulers, activation time and pending flag as set; the rest not run.
    EXPECT_TRUE(Active());
    EXPECT_EQ(form->ActivationTime, QDateTime(QDate(2024, 3, 5), QTime(9, 0, 0)));
    EXPECT_TRUE(form->FirstDataSetPending);
    EXPECT_EQ(form->LogCountdown, 77);
    EXPECT_EQ(form->AprsCountdown, 66);
    // On this path the test expects the title "Ventolux - Inactive", unlike the "Inaktiv" title
    // after a full switch-off.
    EXPECT_EQ(form->windowTitle(), "Ventolux - Inactive");
    EXPECT_FALSE(form->ComPort1->Connected());

    // A further click switches everything off again.
    PressF2();
    EXPECT_TRUE(Inactive());
    EXPECT_EQ(form->windowTitle(), "Ventolux - Inaktiv");
    EXPECT_EQ(boxes.Boxes().size(), 1);
}

TEST_F(Activation, FailingSetUpDialogSwitchesWhollyOff)
{
    platform::MessageBoxRecorder boxes;
    PressF2();
    ASSERT_TRUE(Active());
    const QString missing = folder.path() + "/gone";
    // Runs inside the event loop of the modal set-up dialog that COMPort2 opens, where
    // activeModalWidget finds it.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<platform::TComSetupFrm*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->PortBox()->setEditText(missing);
        dialog->accept();
    });
    form->COMPort2->trigger();
    ASSERT_EQ(boxes.Boxes().size(), 1);
    EXPECT_EQ(boxes.Last().caption, "Comport belegt");
    // By then the port name is the missing path the dialog applied.
    EXPECT_EQ(boxes.Last().text, form->ComPort1->Port() + " kann nich geöffnet werden.");
    EXPECT_EQ(boxes.Last().buttons, platform::Buttons::OKCancel);
    EXPECT_TRUE(Inactive());
    EXPECT_FALSE(form->ComPort1->Connected());
    EXPECT_EQ(form->windowTitle(), "Ventolux - Inaktiv");
}

// The set-up dialog asks the open port for a line setting it refuses: the failure comes while
// the port is still open.
TEST_F(Activation, RefusedLineSettingOfTheOpenPortClosesItAndSwitchesWhollyOff)
{
    platform::MessageBoxRecorder boxes;
    PressF2();
    ASSERT_TRUE(Active());
    ASSERT_TRUE(form->ComPort1->Connected());
    bool applied = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<platform::TComSetupFrm*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        // Even parity, which the pseudo-terminal refuses while the port is open.
        const int even = dialog->ParityBox()->findText("Gerade");
        ASSERT_GE(even, 0);
        dialog->ParityBox()->setCurrentIndex(even);
        // Set only once the lambda got past its checks, so the test stops if the dialog was never
        // reached.
        applied = true;
        dialog->accept();
    });
    form->COMPort2->trigger();
    ASSERT_TRUE(applied);
    ASSERT_EQ(boxes.Boxes().size(), 1);
    EXPECT_EQ(boxes.Last().caption, "Comport belegt");
    EXPECT_EQ(boxes.Last().text, pty->First() + " kann nich geöffnet werden.");
    EXPECT_EQ(boxes.Last().buttons, platform::Buttons::OKCancel);
    EXPECT_FALSE(form->ComPort1->Connected()) << "the port ends closed";
    EXPECT_TRUE(Inactive());
    EXPECT_EQ(form->windowTitle(), "Ventolux - Inaktiv");
}

TEST_F(Activation, SetUpDialogCancelledChangesNothing)
{
    platform::MessageBoxRecorder boxes;
    PressF2();
    ASSERT_TRUE(Active());
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<platform::TComSetupFrm*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->PortBox()->setEditText("COM9");
        // Rejecting leaves the typed port name unapplied and the open port untouched.
        dialog->reject();
    });
    form->COMPort2->trigger();
    EXPECT_TRUE(boxes.Empty());
    EXPECT_TRUE(Active());
    EXPECT_TRUE(form->ComPort1->Connected());
    EXPECT_EQ(form->ComPort1->Port(), pty->First());
}

TEST_F(Activation, FirstCompleteDataSetActsOnlyAtALaterSwitchOn)
{
    platform::MessageBoxRecorder boxes;
    PressF2();
    EXPECT_TRUE(form->FirstDataSetPending);

    // (Not all zero: there the 9F group's checksum would be 0xAF and open a false AF packet.)
    StationData sent = station_test::Pattern(false).Make();
    sent.Rain.Total = 1234;
    QByteArray stream;
    for (StationGroup kind : station::AllStationGroups)
        stream += sim::BuildGroup(kind, sent);
    ASSERT_TRUE(Send(stream));
    ASSERT_TRUE(WaitUntil([&] { return Results() == QStringList(5, "OK!"); }));
    // The handlers do not call it: still pending; the base is the run's first rain total.
    EXPECT_EQ(form->GroupReceived, (std::array<bool, 5>{true, true, true, true, true}));
    EXPECT_TRUE(form->FirstDataSetPending);
    // While pending, the rollover base follows the run's first received rain total.
    EXPECT_EQ(form->RainRolloverBase, 1234);

    // The record is set directly; the first PressF2 switches off, the second on, and with all
    // groups marked that switch-on runs the first complete data set on the value of that moment.
    data.Rain.Total = 1250;
    PressF2();
    PressF2();
    EXPECT_FALSE(form->FirstDataSetPending);
    EXPECT_EQ(form->RainRolloverBase, 1250);

    // And again at every further switch-on, with the data of that moment.
    data.Rain.Total = 1300;
    PressF2();
    PressF2();
    EXPECT_FALSE(form->FirstDataSetPending);
    EXPECT_EQ(form->RainRolloverBase, 1300);
    EXPECT_TRUE(boxes.Empty());
}

TEST_F(Activation, GroupsFromTheSimulatorFillTheRecord)
{
    platform::MessageBoxRecorder boxes;
    PressF2();
    StationData sent = station_test::Pattern(false).Make();
    // Decoding each built group onto the current record gives the record the window must end with.
    StationData expected = data;
    QByteArray stream;
    for (StationGroup kind : station::AllStationGroups) {
        const QByteArray group = sim::BuildGroup(kind, sent);
        station::DecodeGroup(kind, group.mid(1), expected);
        stream += group;
    }
    ASSERT_TRUE(Send(stream));
    ASSERT_TRUE(WaitUntil([&] { return Results() == QStringList(5, "OK!"); }));
    EXPECT_EQ(data, expected);

    // A group with a damaged data byte: "Error!" in its row and nothing else changes.
    const StationData before = data;
    sent.Rain.Total = 999;
    QByteArray damaged = sim::BuildGroup(StationGroup::GBF, sent);
    // Byte 6 is a data byte of the BF group; flipping one bit breaks its checksum, so nothing of
    // it may be decoded.
    damaged[6] = char(damaged[6] ^ 0x04);
    ASSERT_TRUE(Send(damaged));
    ASSERT_TRUE(WaitUntil([&] { return Results()[3] == "Error!"; }));
    EXPECT_EQ(Results(), (QStringList{"OK!", "OK!", "OK!", "Error!", "OK!"}));
    EXPECT_EQ(data, before);
}

TEST_F(Activation, KeysTypedIntoTheRawInputViewGoOutOnThePort)
{
    platform::MessageBoxRecorder boxes;
    // Non-blocking, so the read loop below ends when no byte is waiting instead of hanging.
    const int far = ::open(pty->Second().toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(far, 0);
    PressF2();
    ASSERT_TRUE(form->ComPort1->Connected());
    input->show();
    QTest::keyClicks(input->ComTerminal1->View(), "ab");
    QByteArray got;
    EXPECT_TRUE(WaitUntil([&] {
        char buf[64];
        ssize_t n;
        while ((n = ::read(far, buf, sizeof buf)) > 0)
            got.append(buf, n);
        return got.size() >= 2;
    }));
    EXPECT_EQ(got, "ab");
    // No local echo: the view shows only what came in.
    EXPECT_FALSE(input->ComTerminal1->Text().contains("ab"));
    ::close(far);
}

TEST_F(Activation, RelayModeOpensTheConnectionInsteadOfThePortAndSaysGoodbyeAtClose)
{
    platform::MessageBoxRecorder boxes;
    QTcpServer relay;
    ASSERT_TRUE(relay.listen(QHostAddress::LocalHost));
    // With ClientActive set, switch-on opens the TCP connection to the relay instead of the serial
    // port.
    settings.ClientActive = true;
    form->ClientSocket1->SetAddress("127.0.0.1");
    form->ClientSocket1->SetPort(relay.serverPort());
    // Waits for the window's connection and takes it, or returns nullptr if none arrives in time.
    auto accept = [&]() -> QTcpSocket* {
        if (!WaitUntil([&] { return relay.hasPendingConnections(); }))
            return nullptr;
        return relay.nextPendingConnection();
    };

    PressF2();
    EXPECT_TRUE(Active());
    EXPECT_FALSE(form->ComPort1->Connected());
    QTcpSocket* first = accept();
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return form->ClientSocket1->Active(); }));

    // Switch-off closes the connection; nothing is sent on that way.
    PressF2();
    EXPECT_TRUE(Inactive());
    EXPECT_EQ(form->ClientSocket1->state(), QAbstractSocket::UnconnectedState);
    EXPECT_TRUE(WaitUntil([&] { return first->state() == QAbstractSocket::UnconnectedState; }));
    // An empty read shows that switching off closed the connection without sending anything.
    EXPECT_EQ(first->readAll(), "");

    // Closing the window while connected sends the 11 bytes "-Disconnect".
    PressF2();
    QTcpSocket* second = accept();
    ASSERT_NE(second, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return form->ClientSocket1->Active(); }));
    form->close();
    QByteArray got;
    EXPECT_TRUE(WaitUntil([&] {
        got += second->readAll();
        // Reads until all 11 bytes of "-Disconnect" are in, since they may arrive in pieces.
        return got.size() >= 11;
    }));
    EXPECT_EQ(got, "-Disconnect");
    EXPECT_FALSE(form->ComPort1->Connected());
    EXPECT_TRUE(boxes.Empty());
}

TEST_F(Activation, ClosingInactiveSendsNothingAndLeavesTheClosedPortAlone)
{
    platform::MessageBoxRecorder boxes;
    QTcpServer relay;
    ASSERT_TRUE(relay.listen(QHostAddress::LocalHost));
    form->ClientSocket1->SetAddress("127.0.0.1");
    form->ClientSocket1->SetPort(relay.serverPort());
    // Closed must be emitted exactly once even though nothing was open.
    QSignalSpy closed(form.get(), &TForm1::Closed);
    form->close();
    EXPECT_EQ(closed.size(), 1);
    EXPECT_FALSE(form->ComPort1->Connected());
    EXPECT_EQ(form->ClientSocket1->state(), QAbstractSocket::UnconnectedState);
    QCoreApplication::processEvents();
    // Closing while inactive makes no connection attempt to the relay.
    EXPECT_FALSE(relay.hasPendingConnections());
    EXPECT_TRUE(boxes.Empty());
}

TEST_F(Activation, BeendenClosesTheWindowAndThePort)
{
    PressF2();
    ASSERT_TRUE(form->ComPort1->Connected());
    QSignalSpy closed(form.get(), &TForm1::Closed);
    // Beenden hides the window, closes the open port and emits Closed once.
    form->Beenden1->trigger();
    EXPECT_FALSE(form->isVisible());
    EXPECT_FALSE(form->ComPort1->Connected());
    EXPECT_EQ(closed.size(), 1);
}

} // namespace
