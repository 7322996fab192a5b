/*
 * Checks how AprsLines turns a station record and program settings into two APRS text lines, a
 * time heading and a weather line, and how WriteAprsFile stores them. Each test starts from
 * ExampleRecord and ExampleSettings and changes one field, so the expected substring isolates the
 * group that field feeds. Line2 fixes the ring, rollover count and PC time, and returns only the
 * weather line. The file test first aims APRSDatei into a missing folder to draw the error box,
 * then writes twice to a real path.
 */
#include "platform/clock.h"
#include "platform/message_box.h"
#include "reports/aprs_file.h"
#include "reports/program_settings.h"
#include "station/station_data.h"

#include <QFile>
#include <functional>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace ventolux;

namespace {

const QDateTime kPcTime(QDate(2002, 12, 14), QTime(14, 22, 40));
// These ring bytes feed the gust group: the same record with an all-zero ring yields g000 instead
// of g012.
const std::array<quint8, 5> kRing{31, 54, 40, 12, 0};

station::StationData ExampleRecord()
{
    station::StationData d{};
    d.Wind.AvgDir = 270;
    d.Wind.AvgSpeed = 22;
    d.TempOut.Current = 100;
    d.HumOut.Current = 65;
    d.Baro.SeaLevel = 10132;
    d.Rain.Rate = 0;
    d.Rain.Yesterday = 1;
    d.Baro.Forecast = 1;
    return d;
}

ProgramSettings ExampleSettings()
{
    ProgramSettings s;
    s.APRSRechnerZeit = true;
    s.NormalRegen = true;
    return s;
}

QString Line2(const station::StationData& d, const ProgramSettings& s = ExampleSettings(),
              const std::array<quint8, 5>& ring = kRing, quint16 sinceRollover = 3)
{
    return AprsLines(d, s, ring, sinceRollover, kPcTime).at(1);
}

} // namespace

// The cases show rounding half to even (2.5 gives "2", 3.5 gives "4", 0.5 gives "000") and no
// cutting of wider values (1234 at width 3). They also show the padding going before a minus sign
// (-4 at width 3 gives "0-4").
TEST(ZeroPad, Examples)
{
    struct Case { int width; float x; const char* text; };
    const Case cases[] = {
        {3, 4.92f, "005"}, {2, 65, "65"}, {3, 1234, "1234"}, {3, -4, "0-4"}, {1, 2.5f, "2"}, {1, 3.5f, "4"},
        {3, 0.5f, "000"}, {3, -0.4f, "000"}, {5, 9953, "09953"}, {0, 7, "7"}, {3, 12.08f, "012"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ZeroPad(c.width, c.x), QString::fromLatin1(c.text)) << c.width << " " << c.x;
}

// TempOut 100 is 10.0 °C, which is 50 °F, so the group reads t050.
TEST(AprsLines, WorkedExample)
{
    const QStringList lines = AprsLines(ExampleRecord(), ExampleSettings(), kRing, 3, kPcTime);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], "Dez 14 2002 14:22");
    EXPECT_EQ(lines[1], "270/005g012t050h65b10132r000P004p012m/sunny");
}

TEST(AprsLines, WorkedExampleVariants)
{
    station::StationData cold = ExampleRecord();
    cold.TempOut.Current = -200;
    // -200 is -20.0 °C, which is -4 °F, so the minus sits inside the three places of the group:
    // t-04.
    EXPECT_EQ(Line2(cold).mid(11, 4), "t-04");

    station::StationData low = ExampleRecord();
    low.Baro.SeaLevel = 9953;
    EXPECT_TRUE(Line2(low).contains("b09953"));

    station::StationData wet = ExampleRecord();
    wet.Rain.Yesterday = 11;
    ProgramSettings rebuilt = ExampleSettings();
    rebuilt.NormalRegen = false;
    EXPECT_TRUE(Line2(wet, rebuilt).contains("P008"));
}

TEST(AprsLines, FieldEdges)
{
    struct Case { const char* what; std::function<void(station::StationData&)> change; const char* expected; };
    // -180 gives -0.4 °F, which rounds to zero (t000), while -181 crosses to t-01. With OutOfRange
    // set, the group reads r000 whatever Rate holds. A rain value wider than three digits is not
    // cut (P1200).
    const Case cases[] = {
        {"-0.4 F rounds to zero", [](station::StationData& d) { d.TempOut.Current = -180; }, "t000"},
        {"-0.6 F", [](station::StationData& d) { d.TempOut.Current = -181; }, "t-01"},
        {"humidity 5", [](station::StationData& d) { d.HumOut.Current = 5; }, "h05"},
        {"pressure 9999", [](station::StationData& d) { d.Baro.SeaLevel = 9999; }, "b09999"},
        {"pressure 10000", [](station::StationData& d) { d.Baro.SeaLevel = 10000; }, "b10000"},
        {"rate out of range", [](station::StationData& d) { d.Rain.Rate = 40; d.Rain.OutOfRange = true; }, "r000P004p012"},
        {"rate in range", [](station::StationData& d) { d.Rain.Rate = 40; }, "r160P004"},
        {"rain wider than three", [](station::StationData& d) { d.Rain.Yesterday = 300; }, "P1200p"},
        {"forecast 2", [](station::StationData& d) { d.Baro.Forecast = 2; }, "m/wolkig"},
        {"forecast 4", [](station::StationData& d) { d.Baro.Forecast = 4; }, "m/bewölkt"},
        {"forecast 8", [](station::StationData& d) { d.Baro.Forecast = 8; }, "m/Regen"},
        {"hot", [](station::StationData& d) { d.TempOut.Current = 400; }, "t104"},
    };
    for (const Case& c : cases) {
        station::StationData d = ExampleRecord();
        c.change(d);
        EXPECT_TRUE(Line2(d).contains(QString::fromUtf8(c.expected))) << c.what << ": " << Line2(d).toStdString();
    }

    station::StationData unknown = ExampleRecord();
    unknown.Baro.Forecast = 3;
    // Forecast 3 has no text, so the line ends in the bare m/ marker.
    EXPECT_TRUE(Line2(unknown).endsWith("p012m/"));

    EXPECT_TRUE(Line2(ExampleRecord(), ExampleSettings(), {0, 0, 0, 0, 0}).contains("/005g000t"));
}

TEST(AprsLines, StationTimeStamp)
{
    ProgramSettings stationClock = ExampleSettings();
    // With APRSRechnerZeit false, the heading takes its time from the record's Clock fields. In
    // the first block those fields stay zero and the heading still shows the PC time.
    stationClock.APRSRechnerZeit = false;

    {
        platform::ClockFixture clock(kPcTime);
        station::StationData noClock = ExampleRecord();
        EXPECT_EQ(AprsLines(noClock, stationClock, kRing, 3, kPcTime)[0], "Dez 14 2002 14:22");
    }

    platform::ClockFixture clock(QDateTime(QDate(2004, 3, 1), QTime(6, 5)));
    station::StationData leap = ExampleRecord();
    leap.Clock.Day = 29;
    leap.Clock.Month = 2;
    leap.Clock.Hour = 7;
    leap.Clock.Minute = 3;
    // Day, month, hour and minute come from the record, and the year comes from the clock fixture.
    // So February 29 is printed for 2004 even though the fixture reads March 1.
    EXPECT_EQ(AprsLines(leap, stationClock, kRing, 3, platform::Now())[0], "Feb 29 2004 07:03");
}

TEST(WriteAprsFile, WritesTwoCrLfLinesAndRecoversFromFailure)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    platform::MessageBoxRecorder boxes;
    platform::ClockFixture clock(kPcTime);
    ProgramSettings s = ExampleSettings();

    s.APRSDatei = dir.path() + "/missing/aprs.txt";
    WriteAprsFile(ExampleRecord(), s, kRing, 3);
    // The unwritable path yields exactly one box, an OKCancel box without an icon.
    ASSERT_EQ(boxes.Boxes().size(), 1);
    EXPECT_EQ(boxes.Last().caption, "APRS");
    EXPECT_EQ(boxes.Last().text, "Fehler beim Erstellen der APRS-Datei");
    EXPECT_EQ(boxes.Last().buttons, platform::Buttons::OKCancel);
    EXPECT_EQ(boxes.Last().icon, platform::Icon::None) << "the same kind of box as Read and Import";

    s.APRSDatei = dir.path() + "/aprs.txt";
    WriteAprsFile(ExampleRecord(), s, kRing, 3);
    station::StationData d = ExampleRecord();
    d.Baro.Forecast = 4;
    WriteAprsFile(d, s, kRing, 3);
    // The two successful writes add no box. The file holds only the second write's lines, so each
    // write replaces the file. The umlaut is stored as a single byte, and each line ends in CR LF.
    EXPECT_EQ(boxes.Boxes().size(), 1);
    QFile f(s.APRSDatei);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("Dez 14 2002 14:22\r\n270/005g012t050h65b10132r000P004p012m/bew\xF6lkt\r\n"));
}
