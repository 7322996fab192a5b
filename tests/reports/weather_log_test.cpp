/*
 * Tests the weather log: WeatherLogLine formats one station record as a fixed-width line,
 * WeatherLogHeader gives the matching title line, FileWeekNumber and WeatherLogPath choose the
 * file for a date, and AppendWeatherLog writes to that file at the current clock time. The append
 * tests run in a temporary folder with a recorder for message boxes and set the clock through
 * ClockFixture. They provoke failures with a file where the folder should be, a link to /dev/full
 * and a FileSizeLimit, and check which box each failure shows, that a cut write is taken back and
 * that the next call writes a whole line.
 */
#include "common/file_size_limit.h"
#include "platform/clock.h"
#include "platform/error_guard.h"
#include "platform/message_box.h"
#include "reports/program_settings.h"
#include "reports/weather_log.h"
#include "station/station_data.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <optional>


using namespace ventolux;

namespace {

station::StationData ExampleRecord()
{
    // Value-initialised, so every field not set below is zero; the expected texts follow from
    // these numbers, e.g. TempIn 215 prints as 21.5, SeaLevel 10132 as 1013.2 and GustSpeed 25 as
    // 2.5.
    station::StationData d{};
    d.Clock.Second = 5;
    d.Clock.Minute = 22;
    d.Clock.Hour = 14;
    d.Clock.Day = 14;
    d.Clock.Month = 12;
    d.HumOut.Current = 65;
    d.HumIn.Current = 45;
    d.TempIn.Current = 215;
    d.TempOut.Current = -23;
    d.DewIn.Current = 9;
    d.DewOut.Current = -4;
    d.Baro.LocalMb = 1003;
    d.Baro.SeaLevel = 10132;
    d.Baro.Trend = 2;
    d.Baro.Forecast = 1;
    d.Rain.Rate = 0;
    d.Wind.GustSpeed = 25;
    d.Wind.GustDir = 270;
    d.Chill.Current = -5;
    return d;
}

// Runs of spaces, used to build expected lines field by field.
QString Blanks(int n) { return QString(n, u' '); }

QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

} // namespace

TEST(WeatherLogLine, WorkedExampleOfFourteenthDecember)
{
    // Day, month and time come from the record's clock, 14.12. and 14:22:05, while the year 2002
    // comes from the moment passed in, whose 1 March 08:00 is otherwise ignored; trend 2 and
    // forecast 1 print as their texts and a rain rate of 0 as a plain 0.
    const QString expected = "14.12.2002" + Blanks(3) + "14:22:05" + Blanks(7) + "65" + Blanks(7) + "45"
        + Blanks(3) + "21.5" + Blanks(3) + "-2.3" + Blanks(2) + Blanks(4) + "9" + Blanks(5) + "-4" + Blanks(3)
        + "1003" + Blanks(2) + "1013.2" + Blanks(2) + "gleichbleibend" + Blanks(2) + "sonnig" + Blanks(4)
        + Blanks(6) + "0" + Blanks(4) + "2.5" + Blanks(4) + "270" + Blanks(5) + "-5";
    const QString line = WeatherLogLine(ExampleRecord(), QDateTime(QDate(2002, 3, 1), QTime(8, 0)));
    // A value line is 138 characters when no value is wider than its field.
    EXPECT_EQ(line.size(), 138);
    EXPECT_EQ(line, expected);
}

TEST(WeatherLogLine, TrendAndForecastFields)
{
    struct Case { quint8 trend, forecast; QString trendField, forecastField; };
    // Only trend codes 1, 2 and 4 and forecast codes 1, 2, 4 and 8 have texts; any other code, 0
    // included, gives a blank field of the same width, 14 for trend and 10 for forecast, so the
    // line length stays 138.
    const Case cases[] = {
        {2, 8, "gleichbleibend", "regnerisch"},
        {3, 3, Blanks(14), Blanks(10)},
        {1, 2, "steigend" + Blanks(6), "bewölkt" + Blanks(3)},
        {4, 4, "fallend" + Blanks(7), "bedeckt" + Blanks(3)},
        {7, 15, Blanks(14), Blanks(10)},
        {0, 0, Blanks(14), Blanks(10)},
    };
    for (const Case& c : cases) {
        station::StationData d = ExampleRecord();
        d.Baro.Trend = c.trend;
        d.Baro.Forecast = c.forecast;
        const QString line = WeatherLogLine(d, QDateTime(QDate(2002, 12, 14), QTime(1, 2, 3)));
        // With 0-based offsets the trend field starts at 84 and the forecast field at 100.
        EXPECT_EQ(line.mid(84, 14), c.trendField) << int(c.trend);
        EXPECT_EQ(line.mid(100, 10), c.forecastField) << int(c.forecast);
        EXPECT_EQ(line.size(), 138);
    }
}

TEST(WeatherLogLine, StationStampOrPcClock)
{
    const QDateTime pc(QDate(2004, 7, 1), QTime(9, 8, 7));
    station::StationData none{};
    // A record with an all-zero clock, an impossible date such as 31 April or an hour of 25 falls
    // back wholly to the PC moment; 29 February is accepted because the PC year 2004 is a leap
    // year.
    EXPECT_TRUE(WeatherLogLine(none, pc).startsWith("01.07.2004   09:08:07"));

    station::StationData april31 = ExampleRecord();
    april31.Clock.Day = 31;
    april31.Clock.Month = 4;
    EXPECT_TRUE(WeatherLogLine(april31, pc).startsWith("01.07.2004   09:08:07"));

    station::StationData badHour = ExampleRecord();
    badHour.Clock.Hour = 25;
    EXPECT_TRUE(WeatherLogLine(badHour, pc).startsWith("01.07.2004   09:08:07"));

    station::StationData leap = ExampleRecord();
    leap.Clock.Day = 29;
    leap.Clock.Month = 2;
    EXPECT_TRUE(WeatherLogLine(leap, pc).startsWith("29.02.2004   14:22:05"));
}

TEST(WeatherLogLine, WideValuesAreWrittenWhole)
{
    station::StationData d = ExampleRecord();
    d.TempIn.Current = -123456; // -12345.6 is wider than its 7 places
    d.Wind.GustDir = 65535;
    const QString line = WeatherLogLine(d, QDateTime(QDate(2002, 12, 14), QTime()));
    // An over-wide value is not cut: it takes all the room before it, so it follows the inner
    // humidity 45 with no space, and the fields after it move right.
    EXPECT_TRUE(line.contains("     45-12345.6   -2.3")) << line.toStdString();
    EXPECT_TRUE(line.contains("  65535")) << line.toStdString();
}

TEST(WeatherLogHeader, LengthAndTitleColumns)
{
    const QString header = WeatherLogHeader();
    // Two characters shorter than a value line, which is 138.
    EXPECT_EQ(header.size(), 136);
    const std::pair<const char*, int> titles[] = {
        {"Datum", 4}, {"Uhrzeit", 13}, {"FeuchtO", 22}, {"FeuchtI", 31}, {"TempI", 40}, {"TempO", 47},
        {"TaupI", 54}, {"TaupO", 61}, {"BaroL", 68}, {"BaroS", 76}, {"Trend", 83}, {"Vorher", 99},
        {"Regen", 111}, {"WindS", 118}, {"WindR", 125}, {"Chill", 132}};
    for (const auto& [title, column] : titles)
        EXPECT_EQ(header.indexOf(QString::fromLatin1(title)) + 1, column) << title;
}

TEST(FileWeekNumber, Table)
{
    struct Case { int month, day, week; };
    // The week is 4 times (month minus 1) plus day divided by 7 plus 1, not the ISO week: 14
    // December gives 44 + 2 + 1 = 47, and 1 February gives 4 + 0 + 1 = 5, the same week as 28 to
    // 31 January.
    const Case cases[] = {
        {1, 1, 1}, {1, 6, 1}, {1, 7, 2}, {1, 13, 2}, {1, 14, 3}, {1, 20, 3}, {1, 21, 4}, {1, 27, 4},
        {1, 28, 5}, {1, 31, 5}, {2, 1, 5}, {2, 6, 5}, {2, 7, 6}, {12, 14, 47}, {12, 1, 45}, {12, 28, 49},
        {12, 31, 49}, {6, 30, 25},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FileWeekNumber(QDate(2002, c.month, c.day)), c.week) << c.month << "/" << c.day;
}

TEST(WeatherLogPath, FileAndFolderParts)
{
    struct Case { int update; bool month, week; QString expected; };
    // LogUpdate chooses the file: 0 a daily t<date>.txt, 1 a weekly w<week>.<year>.txt, 2 a
    // monthly file named by month and year, and 3 no file, only the folder; the month and week
    // flags insert a month folder and a week folder, in that order, before it.
    const Case cases[] = {
        {0, false, false, "/wx/t14.12.2002.txt"},
        {1, false, false, "/wx/w47.2002.txt"},
        {2, false, false, "/wx/Dezember.2002.txt"},
        {0, true, true, "/wx/Dezember 2002/Woche 47/t14.12.2002.txt"},
        {1, false, true, "/wx/Woche 47/w47.2002.txt"},
        {2, true, false, "/wx/Dezember 2002/Dezember.2002.txt"},
        {3, false, false, "/wx"},
        {3, true, true, "/wx/Dezember 2002/Woche 47"},
    };
    for (const Case& c : cases) {
        ProgramSettings s;
        s.LogOrdner = "/wx";
        s.LogUpdate = quint8(c.update);
        s.LogMonatsordner = c.month;
        s.LogWochenordner = c.week;
        EXPECT_EQ(WeatherLogPath(s, QDate(2002, 12, 14)), c.expected) << c.update << c.month << c.week;
    }
}

class AppendWeatherLogTest : public ::testing::Test {
protected:
    // Each test gets its own folder, its own settings, a recorder for the boxes shown during the
    // test, and a fresh copy of the example record.
    QTemporaryDir dir;
    ProgramSettings settings;
    platform::MessageBoxRecorder boxes;
    station::StationData record = ExampleRecord();

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The log folder does not exist yet, so a call that writes must create it unless the test
        // makes it first.
        settings.LogOrdner = dir.path() + "/Wetter";
    }
    void AppendOn(const QDate& date)
    {
        // AppendWeatherLog takes no date; the fixture sets the clock to 10:00 on the given day for
        // just this call, and the file path follows from that clock.
        platform::ClockFixture clock(QDateTime(date, QTime(10, 0)));
        AppendWeatherLog(record, settings);
    }
};

TEST_F(AppendWeatherLogTest, NewFileGetsHeaderOnceInCreatedFolders)
{
    settings.LogMonatsordner = true;
    settings.LogWochenordner = true;
    AppendOn(QDate(2002, 12, 14));
    AppendOn(QDate(2002, 12, 14));
    const QByteArray text = ReadAll(dir.path() + "/Wetter/Dezember 2002/Woche 47/t14.12.2002.txt");
    const QByteArray header = WeatherLogHeader().toLatin1() + "\r\n";
    // The record has a valid clock of its own, so of the moment passed here only the year 2002
    // reaches the line.
    const QByteArray line = WeatherLogLine(record, QDateTime(QDate(2002, 1, 1), QTime())).toLatin1() + "\r\n";
    // Two calls on one day give one header and two lines, each ended by CRLF, inside the month and
    // week folders the first call created, and no box.
    EXPECT_EQ(text, header + line + line);
    EXPECT_TRUE(boxes.Empty());
}

TEST_F(AppendWeatherLogTest, WeeklyFileSpansTheTurnOfTheMonth)
{
    settings.LogUpdate = 1;
    // 31 January and 1 February both fall in week 5 by the month-block count and share
    // w5.2003.txt, while 7 February starts week 6 and its own file.
    AppendOn(QDate(2003, 1, 31));
    AppendOn(QDate(2003, 2, 1));
    AppendOn(QDate(2003, 2, 7));
    const QList<QByteArray> lines = ReadAll(dir.path() + "/Wetter/w5.2003.txt").split('\n');
    EXPECT_EQ(lines.size(), 4); // header, two lines, empty rest
    EXPECT_FALSE(ReadAll(dir.path() + "/Wetter/w6.2003.txt").isEmpty());
}

TEST_F(AppendWeatherLogTest, ExistingFileWithoutHeaderIsOnlyAppendedTo)
{
    // The folder and a file without a header exist before the call, so the file is taken as it is:
    // no header is added, and the line goes after the old content.
    QDir().mkpath(settings.LogOrdner);
    QFile f(settings.LogOrdner + "/t14.12.2002.txt");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("old\r\n");
    f.close();
    AppendOn(QDate(2002, 12, 14));
    const QByteArray text = ReadAll(settings.LogOrdner + "/t14.12.2002.txt");
    EXPECT_TRUE(text.startsWith("old\r\n14.12.2002"));
    EXPECT_FALSE(text.contains("Datum"));
}

TEST_F(AppendWeatherLogTest, UnwritableFolderShowsBoxAndNextCallWrites)
{
    QFile blocker(dir.path() + "/Wetter");
    // A plain file with the folder's name makes creating the folder fail.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly)); // a file where the folder should be
    blocker.close();
    AppendOn(QDate(2002, 12, 14));
    // That failure is shown by AppendWeatherLog itself: one OKCancel box captioned Wetterlog with
    // no icon.
    ASSERT_EQ(boxes.Boxes().size(), 1);
    EXPECT_EQ(boxes.Last().caption, "Wetterlog");
    EXPECT_EQ(boxes.Last().text, "Fehler beim erstellen oder beim Anhängen von Daten des Wetterlogs");
    EXPECT_EQ(boxes.Last().buttons, platform::Buttons::OKCancel);
    EXPECT_EQ(boxes.Last().icon, platform::Icon::None) << "the same kind of box as Read and Import";

    // With the blocking file gone, the next call creates the folder and a new file that starts
    // with the header, and shows no further box.
    ASSERT_TRUE(QFile::remove(dir.path() + "/Wetter"));
    AppendOn(QDate(2002, 12, 14));
    EXPECT_EQ(boxes.Boxes().size(), 1);
    EXPECT_TRUE(ReadAll(dir.path() + "/Wetter/t14.12.2002.txt").startsWith("   Datum"));
}

TEST_F(AppendWeatherLogTest, UnknownUpdateOpensTheFolderItselfAndFails)
{
    // Code 5 is none of 0 to 3, so the path is the existing folder itself, and opening it as a
    // file fails with the Wetterlog box.
    settings.LogUpdate = 5;
    QDir().mkpath(settings.LogOrdner);
    AppendOn(QDate(2002, 12, 14));
    ASSERT_EQ(boxes.Boxes().size(), 1);
    EXPECT_EQ(boxes.Last().caption, "Wetterlog");
}

namespace {

// Open descriptors of the process.
int OpenFileCount()
{
    // Counts the entries of /proc/self/fd, which Linux keeps per process; comparing two counts
    // shows whether a call left a descriptor open.
    return int(QDir("/proc/self/fd").entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot).size());
}

} // namespace

TEST_F(AppendWeatherLogTest, FailingValueLineGoesToTheDefaultErrorBoxAndTheNextCallWritesAgain)
{
    QDir().mkpath(settings.LogOrdner);
    const QString path = settings.LogOrdner + "/t14.12.2002.txt";
    // The log file exists as a link to /dev/full, where every write fails for lack of space, so no
    // header is tried and the value line fails.
    ASSERT_TRUE(QFile::link("/dev/full", path));
    const int openBefore = OpenFileCount();

    // The value-line failure is not handled inside AppendWeatherLog; it leaves the call, and Guard
    // shows it as the default error box with the application title, an OK button and an error
    // icon.
    platform::Guard([&] { AppendOn(QDate(2002, 12, 14)); });
    ASSERT_EQ(boxes.Boxes().size(), 1);
    EXPECT_EQ(boxes.Last().caption, platform::ApplicationTitle()) << "the default error box";
    EXPECT_EQ(boxes.Last().text, "Disk voll");
    EXPECT_EQ(boxes.Last().buttons, platform::Buttons::OK);
    EXPECT_EQ(boxes.Last().icon, platform::Icon::Error);
    EXPECT_EQ(OpenFileCount(), openBefore) << "the file is closed after the failure";

    // The same path, now a link to a file that takes the line.
    const QString target = dir.path() + "/ziel.txt";
    QFile t(target);
    ASSERT_TRUE(t.open(QIODevice::WriteOnly));
    t.close();
    ASSERT_TRUE(QFile::remove(path));
    // The same path is pointed at an empty regular file; since the file exists, only the value
    // line is appended, and no further box appears.
    ASSERT_TRUE(QFile::link(target, path));
    platform::Guard([&] { AppendOn(QDate(2002, 12, 14)); });
    EXPECT_EQ(boxes.Boxes().size(), 1);
    EXPECT_TRUE(ReadAll(target).startsWith("14.12.2002")) << "appended, no header";
}

TEST_F(AppendWeatherLogTest, FailingHeaderGivesTheWetterlogBoxAndNoValueLine)
{
    QDir().mkpath(settings.LogOrdner);
    const QString path = settings.LogOrdner + "/t14.12.2002.txt";
    const int openBefore = OpenFileCount();
    {
        FileSizeLimit limit(16); // the header line is longer
        ASSERT_TRUE(limit.Active());
        // With the cap smaller than the header, writing the header of the new file fails, and
        // AppendWeatherLog reports that itself with the Wetterlog box.
        platform::Guard([&] { AppendOn(QDate(2002, 12, 14)); });
    }
    ASSERT_EQ(boxes.Boxes().size(), 1);
    EXPECT_EQ(boxes.Last().caption, "Wetterlog");
    EXPECT_EQ(boxes.Last().text, "Fehler beim erstellen oder beim Anhängen von Daten des Wetterlogs");
    EXPECT_EQ(boxes.Last().buttons, platform::Buttons::OKCancel);
    EXPECT_EQ(OpenFileCount(), openBefore) << "the opened file is closed";
    // After a failed header the call does not go on to the value line.
    EXPECT_FALSE(ReadAll(path).contains("14.12.2002")) << "no value line after a failed header";

    // Once the cap's scope has ended, the next call appends its line with no further box.
    AppendOn(QDate(2002, 12, 14));
    EXPECT_EQ(boxes.Boxes().size(), 1);
    EXPECT_TRUE(ReadAll(path).endsWith(WeatherLogLine(record, QDateTime(QDate(2002, 12, 14), QTime(10, 0))).toLatin1() + "\r\n"))
        << "the next call appends its line";
}

// A line or header cut off by a full disk is taken back: the file stays as it was before the
// call, and the next line that can be written starts on a line of its own.
TEST_F(AppendWeatherLogTest, ACallCutShortLeavesTheFileAsItWas)
{
    const QByteArray header = WeatherLogHeader().toLatin1() + "\r\n";
    const QByteArray line = WeatherLogLine(record, QDateTime(QDate(2002, 12, 14), QTime(10, 0))).toLatin1() + "\r\n";
    const QString wetterlog = "Wetterlog";
    const QString defaultBox = platform::ApplicationTitle();
    struct Case {
        const char* what;
        std::optional<QByteArray> old; // none: no log file yet
        qsizetype room;                // bytes the file may grow by before the disk is full
        QString caption;               // of the one box
    };
    // Room 40 is less than a value line and 16 less than the header, while header size plus 40
    // lets the header through and cuts the line; the first case has an existing file, so no header
    // is written.
    const Case cases[] = {
        {"value line cut in an existing file", header + line, 40, defaultBox},
        {"header of a new file cut", std::nullopt, 16, wetterlog},
        {"value line of a new file cut", std::nullopt, header.size() + 40, defaultBox},
    };
    const QString path = settings.LogOrdner + "/t14.12.2002.txt";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        boxes.Clear();
        // Each case starts from an empty folder, so a file left by the previous case can't count
        // as existing.
        QDir(settings.LogOrdner).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(settings.LogOrdner));
        if (c.old) {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            ASSERT_EQ(f.write(*c.old), c.old->size());
        }
        {
            // The cap is the old size plus room, so the call can add exactly room bytes before its
            // writes fail.
            FileSizeLimit full(rlim_t(c.old.value_or(QByteArray()).size() + c.room));
            ASSERT_TRUE(full.Active());
            platform::Guard([&] { AppendOn(QDate(2002, 12, 14)); });
        }
        ASSERT_EQ(boxes.Boxes().size(), 1);
        EXPECT_EQ(boxes.Last().caption, c.caption);
        // The file is exactly what it was before the call; a file the call created is removed,
        // even when its header was written whole.
        if (c.old)
            EXPECT_EQ(ReadAll(path), *c.old);
        else
            EXPECT_FALSE(QFile::exists(path)) << "no file is left";

        platform::Guard([&] { AppendOn(QDate(2002, 12, 14)); });
        EXPECT_EQ(boxes.Boxes().size(), 1);
        // The retry has no cap and must add a whole line, preceded by the header when there was no
        // old file.
        EXPECT_EQ(ReadAll(path), c.old.value_or(header) + line);
    }
}

// The log's header and value lines (wide values; every trend and forecast text, blank ones too),
// cut at every byte as a program that ended part way through a call leaves them: the next call
// takes the cut part back and writes its line on a line of its own. Whole, but for the line end,
// a line stays and is ended.
TEST_F(AppendWeatherLogTest, ALineCutAtEveryByteIsTakenBackAndAWholeOneIsEnded)
{
    const QDateTime now(QDate(2002, 12, 14), QTime(10, 0));
    station::StationData wide = ExampleRecord();
    wide.TempIn.Current = -123456;
    wide.Wind.GustDir = 65535;
    wide.Rain.Rate = 12;
    const QByteArray header = WeatherLogHeader().toLatin1();
    // The line the call under test is expected to add after whatever is kept.
    const QByteArray next = WeatherLogLine(record, now).toLatin1() + "\r\n";
    // Lines to cut: the header, a line with over-wide values and a nonzero rain rate, and lines
    // for each trend and forecast text, blank ones included.
    QList<QByteArray> lines{header, WeatherLogLine(wide, now).toLatin1()};
    const std::pair<quint8, quint8> texts[] = {{1, 2}, {2, 1}, {4, 8}, {0, 4}, {3, 0}}; // trend, forecast
    for (const auto& [trend, forecast] : texts) {
        station::StationData d = ExampleRecord();
        d.Baro.Trend = trend;
        d.Baro.Forecast = forecast;
        lines << WeatherLogLine(d, now).toLatin1();
    }
    const QString path = settings.LogOrdner + "/t14.12.2002.txt";
    ASSERT_TRUE(QDir().mkpath(settings.LogOrdner));
    for (const QByteArray& line : lines) {
        // Value lines are cut after a whole header, so only the cut line itself is at stake; the
        // header is cut with nothing before it.
        const QByteArray before = line == header ? QByteArray() : header + "\r\n";
        // k runs to the line size plus one, so the last two cuts are the whole line without its
        // line end and the whole line with only the CR; for the 136-character header k goes from 1
        // to 137.
        for (qsizetype k = 1; k <= line.size() + 1; ++k) {
            const QByteArray left = before + (line + "\r").left(k);
            SCOPED_TRACE(left.toStdString());
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            ASSERT_EQ(f.write(left), left.size());
            f.close();
            // No size cap here: the cut text stands in place of a run that stopped part way, and
            // this call must take it back before writing.
            AppendOn(QDate(2002, 12, 14));
            // A cut shorter than the line is dropped, and a dropped header is written again in
            // full; a whole line, with or without its CR, is kept and ended with CRLF.
            const QByteArray kept = k < line.size() ? (before.isEmpty() ? header + "\r\n" : before)
                                                    : before + line + "\r\n";
            ASSERT_EQ(ReadAll(path).toStdString(), (kept + next).toStdString());
        }
    }
    // Taking back a cut line is not a failure, so no case shows a box.
    EXPECT_TRUE(boxes.Empty());
}
