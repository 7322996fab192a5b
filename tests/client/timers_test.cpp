// The 1-second and 60-second timers of the main window and its caption and status panels,
// driven by the test's clock and by calling the handlers.
#include "client/main_window.h"
#include "client/settings_file.h"
#include "client/timers.h"
#include "platform/clock.h"
#include "platform/error_guard.h"
#include "platform/ini_file.h"
#include "platform/message_box.h"
#include "platform/serial_port.h"
#include "platform/text_file.h"
#include "platform/timer.h"
#include "reports/profiles.h"
#include "reports/program_settings.h"
#include "reports/schedule.h"
#include "station/station_data.h"
#include "tools/group_builder.h"
#include "tools/pty_pair.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <array>
#include <memory>

using namespace ventolux;

namespace {

// A moment in December 2002, given by day of the month; milliseconds default to 0.
QDateTime At(int day, int h, int m, int s, int ms = 0)
{
    return QDateTime(QDate(2002, 12, day), QTime(h, m, s, ms));
}

// The main window on a record, settings and program folder of its own, started at a chosen
// moment of the test's clock.
class Timers : public ::testing::Test {
protected:
    // Each test gets an empty temporary program folder. It ends in a slash because file names are
    // appended to it directly.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        folder = dir.path() + "/";
        // The profile table is reached through a function rather than the fixture, so it is
        // cleared before and after each test to keep profiles from carrying over.
        TheProfileTable().Clear();
    }
    void TearDown() override
    {
        // Switches "Aktiv" off through the same handler the tests use before the form goes, and
        // destroys the form before the profile table is cleared.
        if (form && form->C1->isChecked())
            form->C1Click();
        form.reset();
        TheProfileTable().Clear();
    }

    void Schedule(const QString& name, const QStringList& times)
    {
        // Writes the times into the settings file in the folder. It must come before Start, since
        // FormCreate reads that file.
        platform::TIniFile ini(SettingsFileName(folder));
        SaveScheduleList(ini, times, name);
    }
    // FormCreate at `moment`; it loads rorav.ini and computes the next schedule times.
    void Start(const QDateTime& moment)
    {
        // The clock is set before the form is built, so whatever the form takes from the clock at
        // creation comes from `moment`. StartFolder must be set before FormCreate reads it.
        platform::SetClock(moment);
        settings = ProgramSettings::Defaults(folder);
        form = std::make_unique<TForm1>(data, settings);
        form->StartFolder = folder;
        form->FormCreate();
        // Automatic import, read, log and APRS are switched off after FormCreate. The tests change
        // `settings` after Start and rely on the form seeing those changes.
        settings.autoImport = settings.autoRead = settings.autoLog = settings.autoAPRS = false;
    }
    // "Aktiv" on, the port being one end of a pseudo-terminal pair.
    void Activate()
    {
        // One pair per test, reused when a test switches on more than once.
        if (!pair)
            pair = std::make_unique<sim::PtyPair>();
        ASSERT_TRUE(pair->IsReady()) << pair->ErrorText().toStdString();
        // The port is set before C1Click opens it, and the asserts stop the test if the switch-on
        // failed.
        form->ComPort1->SetPort(pair->First());
        form->C1Click();
        ASSERT_TRUE(form->C1->isChecked());
        ASSERT_TRUE(form->ComPort1->Connected());
    }

    // Takes the file away; true when it was there.
    bool Taken(const QString& name) { return QFile::remove(folder + name); }

    // Ticks of the 1-second timer, each one second after the last; the clock times ("hh:nn:ss")
    // of the ticks after which the file had been written.
    QStringList Seconds(int count, const QString& file)
    {
        QStringList writes;
        for (int i = 0; i < count; ++i) {
            // The clock moves on before each tick. A start at 06:59:57.5 gives ticks at
            // 06:59:58.5, 06:59:59.5 and 07:00:00.5, and the last is recorded as 07:00:00 once the
            // file is found.
            platform::AdvanceClock(1000);
            form->tmrSekundenTimer();
            if (Taken(file))
                writes << platform::Time().toString("hh:mm:ss");
        }
        return writes;
    }
    // One tick of the 60-second timer at `moment`.
    void MinuteAt(const QDateTime& moment)
    {
        platform::SetClock(moment);
        // Calls the handler directly, with the clock at `moment`.
        form->minutencountTimer();
    }
    QString Panel(int i) const { return form->StatusBar1->PanelText(i); }

    // Clock and box recorder are declared before the form and the pseudo-terminal pair, so they
    // are built before them and destroyed after them.
    platform::ClockFixture clock{At(14, 10, 0, 0)};
    platform::MessageBoxRecorder boxes;
    QTemporaryDir dir;
    QString folder;
    station::StationData data;
    ProgramSettings settings;
    std::unique_ptr<TForm1> form;
    std::unique_ptr<sim::PtyPair> pair;
};

TEST_F(Timers, SingleReadTimeIsWrittenOnceAndIsNextDueTomorrow)
{
    Schedule("Read", {"07:00"});
    // Starting half a second past a whole second makes every tick fall at .5 of a second.
    Start(At(14, 6, 59, 57, 500));
    settings.ReadManuell = false;
    ASSERT_EQ(form->NextReadTime, "07:00");

    EXPECT_EQ(Seconds(2, "Wetter.txt"), QStringList());
    // At 06:59:59.5 half a second is left, shown as 00:00:00: the countdown drops the fraction.
    EXPECT_EQ(Panel(2), "Read: 00:00:00");
    // The tick at 07:00:00.5 writes; the rest of the minute does not write again.
    EXPECT_EQ(Seconds(70, "Wetter.txt"), QStringList{"07:00:00"});
    EXPECT_EQ(form->NextReadTime, "07:00");
    platform::SetClock(At(14, 7, 0, 0, 500));
    form->Titelleiste();
    // Half a second after the read time, the next read is tomorrow: 24 h - 0.5 s, shown as
    // 23:59:59.
    EXPECT_EQ(Panel(2), "Read: 23:59:59");
    platform::SetClock(At(14, 7, 0, 1, 500));
    form->Titelleiste();
    EXPECT_EQ(Panel(2), "Read: 23:59:58");
    platform::SetClock(At(14, 23, 59, 59, 0));
    form->Titelleiste();
    // From 23:59:59.0, 07:00 tomorrow is 7 h 1 s away.
    EXPECT_EQ(Panel(2), "Read: 07:00:01");

    // Next day.
    platform::SetClock(At(15, 6, 59, 58, 500));
    // Ticks run from 06:59:59.5 to 07:00:03.5, and only the one at 07:00:00.5 writes.
    EXPECT_EQ(Seconds(5, "Wetter.txt"), QStringList{"07:00:00"});
    EXPECT_TRUE(boxes.Empty());
}

TEST_F(Timers, TwoReadTimesFromNoon)
{
    Schedule("Read", {"07:00", "19:00"});
    Start(At(14, 12, 0, 0, 0));
    settings.ReadManuell = false;
    // From 12:00 the first time still ahead is 19:00; 07:00 would only come tomorrow.
    EXPECT_EQ(form->NextReadTime, "19:00");
    platform::SetClock(At(14, 11, 59, 59, 500));
    EXPECT_EQ(Seconds(1, "Wetter.txt"), QStringList());
    // The tick at 12:00:00.5 leaves 6 h 59 min 59.5 s until 19:00.
    EXPECT_EQ(Panel(2), "Read: 06:59:59");

    platform::SetClock(At(14, 18, 59, 58, 500));
    // Ticks run from 18:59:59.5 to 19:00:02.5. After the write at 19:00 the next time wraps to
    // 07:00, which is 11:59:57.5 away at the last tick.
    EXPECT_EQ(Seconds(4, "Wetter.txt"), QStringList{"19:00:00"});
    EXPECT_EQ(form->NextReadTime, "07:00");
    EXPECT_EQ(Panel(2), "Read: 11:59:57");
}

TEST_F(Timers, EmptyScheduleIsMidnight)
{
    Start(At(14, 10, 0, 0));
    settings.ReadManuell = false;
    // With no schedule written, both next times are 00:00.
    EXPECT_EQ(form->NextReadTime, "00:00");
    EXPECT_EQ(form->NextImportTime, "00:00");
    platform::SetClock(At(14, 23, 59, 57, 500));
    // Ticks from 23:59:58.5 onward cross into the 15th. The tick at 00:00:00.5 writes once, and
    // the next read time stays 00:00.
    EXPECT_EQ(Seconds(65, "Wetter.txt"), QStringList{"00:00:00"});
    EXPECT_EQ(form->NextReadTime, "00:00");
}

TEST_F(Timers, MinuteMissedWhileSuspendedIsWrittenTheNextDay)
{
    Schedule("Read", {"12:00"});
    Start(At(14, 11, 54, 58, 500));
    settings.ReadManuell = false;
    EXPECT_EQ(Seconds(1, "Wetter.txt"), QStringList());
    // Suspended from 11:55 to 12:05.
    platform::SetClock(At(14, 12, 5, 0, 500));
    // Ticks after that minute do not write late, and the next read time is left at 12:00.
    EXPECT_EQ(Seconds(10, "Wetter.txt"), QStringList());
    EXPECT_EQ(form->NextReadTime, "12:00");
    platform::SetClock(At(15, 11, 59, 59, 500));
    // The next day's ticks at 12:00:00.5 and 12:00:01.5 fall in the read minute, and the write
    // happens there.
    EXPECT_EQ(Seconds(3, "Wetter.txt"), QStringList{"12:00:00"});
}

TEST_F(Timers, ImportScheduleWritesProfileTwoOnlyAndNothingWhileManual)
{
    Schedule("Import", {"07:00"});
    Schedule("Read", {"07:00"});
    Start(At(14, 6, 59, 58, 500));
    ProfileTable& profiles = TheProfileTable();
    // Profile 1 is the Read file; profiles 2 and 3 are both marked "Wie WinGT".
    for (const char* name : {"Rundspruch", "DB0ABC", "DB0XYZ"})
        profiles.Add(name);
    profiles.Profile(1).WieWinGT = true;
    profiles.Profile(2).WieWinGT = true;
    profiles.Profile(3).WieWinGT = true;
    // Both schedules start out manual in the defaults.
    ASSERT_TRUE(settings.ImportManuell);
    ASSERT_TRUE(settings.ReadManuell);

    form->Titelleiste();
    EXPECT_EQ(Panel(1), "Import: manuell");
    EXPECT_EQ(Panel(2), "Read: manuell");
    // While both are manual, 07:00 passes with no file at all written to the folder.
    EXPECT_EQ(Seconds(3, "Wetter.txt"), QStringList());
    EXPECT_EQ(QDir(folder).entryList({"*.txt"}, QDir::Files), QStringList());
    EXPECT_EQ(form->NextImportTime, "07:00");

    settings.ImportManuell = false;
    platform::SetClock(At(15, 6, 59, 58, 500));
    // Only profile 2's file appears, at 07:00:00. The folder holds no other .txt afterwards, so
    // profile 3 and the still-manual Read write nothing.
    EXPECT_EQ(Seconds(5, "DB0ABC.txt"), QStringList{"07:00:00"});
    EXPECT_EQ(QDir(folder).entryList({"*.txt"}, QDir::Files), QStringList());
    EXPECT_EQ(form->NextImportTime, "07:00");
    // At the last tick, 07:00:03.5, the next import is 23:59:56.5 away.
    EXPECT_EQ(Panel(1), "Import: 23:59:56");
    EXPECT_TRUE(boxes.Empty());
}

TEST_F(Timers, TickWhileTheWritersBoxIsOpenDoesNotWriteAgain)
{
    // Both writers fail and show their box; meanwhile the 1-second timer ticks on.
    Schedule("Read", {"07:00"});
    Schedule("Import", {"07:00"});
    Start(At(14, 6, 59, 59, 500));
    TheProfileTable().Add("Rundspruch");
    TheProfileTable().Add("DB0ABC");
    settings.ReadManuell = false;
    settings.ImportManuell = false;
    // The folder does not exist, so both writers fail and show a box.
    settings.WinGTRead = folder + "kein-ordner/";
    settings.WinGTImport = folder + "kein-ordner/";
    int nested = 0;
    // Runs while each box is open: one more second and one more tick, nested inside the handler
    // that opened the box.
    boxes.SetWhileOpen([&](const platform::RecordedBox&) {
        ++nested;
        platform::AdvanceClock(1000);
        form->tmrSekundenTimer();
    });
    Seconds(1, "Wetter.txt");
    QStringList captions;
    for (const auto& box : boxes.Boxes())
        captions << box.caption;
    // Read's box is open first; the nested tick writes the Import file once, the outer tick not.
    EXPECT_EQ(captions, (QStringList{"Read", "Import"}));
    EXPECT_EQ(nested, 2);
    EXPECT_EQ(form->NextReadTime, "07:00");
    EXPECT_EQ(form->NextImportTime, "07:00");

    boxes.SetWhileOpen(nullptr);
    // A further minute of ticks without nesting shows no more boxes, so neither writer tries again
    // in that minute.
    Seconds(60, "Wetter.txt");
    EXPECT_EQ(boxes.Boxes().size(), 2);
}

TEST_F(Timers, NextTimeThatIsNoTimeShowsTheErrorBoxAndSkipsTheRestOfTheTick)
{
    // A schedule line edited by hand into no time: the next time after 07:00 cannot be computed.
    Schedule("Read", {"07:00", "ab:cd"});
    Schedule("Import", {"07:00"});
    Start(At(14, 6, 59, 59, 500));
    TheProfileTable().Add("Rundspruch");
    TheProfileTable().Add("DB0ABC");
    settings.ReadManuell = false;
    settings.ImportManuell = false;
    form->Titelleiste();
    const QString panel = Panel(2);

    platform::AdvanceClock(1000);
    // Signalled the way the timer does it, so the error from "ab:cd" ends in a box with the
    // application title instead of reaching the test.
    emit form->tmrSekunden->Timer(); // as the timer calls it
    // The Read file is written first; the failure comes after it, when the next time is computed.
    EXPECT_TRUE(Taken("Wetter.txt"));
    ASSERT_EQ(boxes.Boxes().size(), 1);
    EXPECT_EQ(boxes.Last().caption, platform::ApplicationTitle());
    EXPECT_EQ(boxes.Last().text, QString::fromUtf8("'ab:cd' ist keine gültige Uhrzeit"));
    EXPECT_EQ(form->NextReadTime, "07:00");
    EXPECT_FALSE(Taken("DB0ABC.txt")); // the Import step did not run
    EXPECT_EQ(Panel(2), panel);         // nor did the status bar

    // The next tick goes on: the Import file now, the Read file not again.
    platform::AdvanceClock(1000);
    emit form->tmrSekunden->Timer();
    EXPECT_TRUE(Taken("DB0ABC.txt"));
    EXPECT_FALSE(Taken("Wetter.txt"));
    EXPECT_EQ(boxes.Boxes().size(), 1);
}

TEST_F(Timers, SecondsCounterRunsDownAndStartsAgainAt59)
{
    Start(At(14, 10, 0, 0));
    // From 1 the counter goes to 0 and then wraps to 59, one step per second tick.
    form->SecondsCounter = 1;
    Seconds(1, "Wetter.txt");
    EXPECT_EQ(form->SecondsCounter, 0);
    Seconds(1, "Wetter.txt");
    EXPECT_EQ(form->SecondsCounter, 59);
    Seconds(1, "Wetter.txt");
    EXPECT_EQ(form->SecondsCounter, 58);
}

TEST_F(Timers, DailyProfilesAtTheirTimeAsText)
{
    Start(At(14, 10, 0, 0));
    ProfileTable& profiles = TheProfileTable();
    for (const char* name : {"Rundspruch", "DB0ABC", "DB0XYZ", "DB0QQQ"})
        profiles.Add(name);
    profiles.Profile(1).Uhrzeit = "16:57"; // the Read file: never by the daily time
    profiles.Profile(2).Uhrzeit = "16:57"; // "Wie WinGT-Import"
    profiles.Profile(2).WieWinGT = true;
    profiles.Profile(3).Uhrzeit = "16:57";
    profiles.Profile(4).Uhrzeit = "7:30"; // never matches "07:30"

    // Each tick falls half a minute into its minute. Files are listed and removed after every
    // tick, so each one is tied to the moment that wrote it.
    QStringList written;
    for (const QDateTime& moment : {At(14, 16, 56, 30), At(14, 16, 57, 30), At(14, 16, 58, 30), At(15, 7, 29, 30),
                                    At(15, 7, 30, 30), At(15, 16, 57, 30)}) {
        MinuteAt(moment);
        for (const QString& file : QDir(folder).entryList({"*.txt"}, QDir::Files)) {
            written << moment.toString("dd hh:mm ") + file;
            Taken(file);
        }
    }
    // Only profile 3 writes, once on each day at 16:57. The tick at 07:30 on the 15th writes
    // nothing for profile 4.
    EXPECT_EQ(written, (QStringList{"14 16:57 DB0XYZ.txt", "15 16:57 DB0XYZ.txt"}));
    EXPECT_TRUE(boxes.Empty());
}

TEST_F(Timers, ReadMinuteWritesAtEveryMinuteTick)
{
    Start(At(14, 10, 0, 0));
    settings.ReadMinute = true;
    settings.ReadManuell = false;
    // When reading every minute, the Read panel shows this counter with two digits.
    form->SecondsCounter = 7;
    for (int i = 1; i <= 3; ++i) {
        platform::SetClock(At(14, 10, i, 30));
        // Each of the three minute ticks writes the Read file.
        emit form->minutencount->Timer(); // as the timer calls it
        EXPECT_TRUE(Taken("Wetter.txt")) << i;
        EXPECT_EQ(Panel(2), "Read: 07");
    }
}

TEST_F(Timers, ReadPanelByTheReadOptions)
{
    Start(At(14, 10, 0, 0));
    // From 10:00, 11:30 is 01:30:00 away.
    form->NextReadTime = "11:30";
    form->SecondsCounter = 5;
    struct Case {
        bool readMinute, readManuell;
        const char* panel;
    };
    // Manual wins over reading every minute. Reading every minute shows the seconds counter;
    // otherwise the panel shows the time to the next read.
    for (const Case& c : {Case{false, false, "Read: 01:30:00"}, Case{true, false, "Read: 05"},
                          Case{false, true, "Read: manuell"}, Case{true, true, "Read: manuell"}}) {
        settings.ReadMinute = c.readMinute;
        settings.ReadManuell = c.readManuell;
        form->Titelleiste();
        EXPECT_EQ(Panel(2), c.panel) << c.readMinute << c.readManuell;
    }
}

TEST_F(Timers, AprsScheduleAndPanel)
{
    Start(At(14, 10, 0, 0));
    struct Case {
        quint16 interval;
        const char* panel;   // just after the switch-on
        QList<int> written;  // minute ticks 1 .. 10 that wrote the file
    };
    // The interval is in minutes: 5 writes at the 5th and 10th tick, 1 at every tick, and 0 never.
    // The panel right after switching on shows the interval less one second.
    const Case cases[] = {{5, "APRS: 4:59", {5, 10}},
                          {1, "APRS: 0:59", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
                          {0, "Kein APRS", {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.interval);
        settings.APRSIntervall = c.interval;
        // Each case starts at 10:00 and ends switched off, so its count starts anew.
        platform::SetClock(At(14, 10, 0, 0));
        Activate();
        EXPECT_EQ(Panel(4), c.panel);
        EXPECT_EQ(form->windowTitle(), "Ventolux - Aktiv");
        QList<int> written;
        for (int tick = 1; tick <= 10; ++tick) {
            MinuteAt(At(14, 10, tick, 0));
            if (Taken("aprs.txt"))
                written << tick;
        }
        EXPECT_EQ(written, c.written);
        form->C1Click();
        EXPECT_EQ(form->windowTitle(), "Ventolux - Inaktiv");
    }
    EXPECT_TRUE(boxes.Empty());
}

TEST_F(Timers, MinuteTickWritesTheAprsFileAfterTheGustRingAndTheRainStep)
{
    Start(At(14, 10, 0, 0));
    // Started at 10:00, so the rollover time is 1000.
    ASSERT_EQ(form->RolloverTime, "1000");
    settings.APRSIntervall = 1;
    Activate();
    form->RainRolloverBase = 5930;
    // Gust and rain field of the file the tick wrote.
    auto fields = [&] {
        const QStringList aprs = platform::ReadTextLines(folder + "aprs.txt");
        // The fields come from the file's second line: four characters starting at the letter g
        // and four at the letter p.
        const QString line = aprs.value(1);
        const int g = line.indexOf('g');
        const int p = line.indexOf('p');
        return (line.mid(g, 4) + " " + line.mid(p, 4)).toStdString();
    };
    struct Case {
        QDateTime tick;
        std::array<quint8, 5> ring; // before the tick
        quint16 minuteMax, rainTotal;
        const char* file;
    };
    const Case cases[] = {
        // The oldest entry, 20.0 m/s, leaves the ring; the minute's 12.3 m/s is the highest
        // (27.5 mph); 6 mm since the rollover are 24 hundredths of an inch.
        {At(14, 10, 1, 0), {200, 10, 20, 30, 40}, 123, 5936, "g028 p024"},
        // At the start time of day the base is taken first: nothing since the rollover.
        {At(15, 10, 0, 0), {10, 20, 30, 40, 123}, 0, 5940, "g028 p000"},
    };
    // Ring, minute maximum and rain total are set before each tick, and the old file is removed,
    // so the fields come from that tick alone.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tick.toString().toStdString());
        form->MinuteGustRing = c.ring;
        data.Wind.MinuteMax = c.minuteMax;
        data.Rain.Total = c.rainTotal;
        Taken("aprs.txt");
        MinuteAt(c.tick);
        // In the second case 10 leaves the ring and the minute's 0 comes in. The 123 still inside
        // keeps g028.
        EXPECT_EQ(fields(), c.file);
    }
    EXPECT_TRUE(boxes.Empty());
}

TEST_F(Timers, LogCountdownAndPanel)
{
    Start(At(14, 10, 0, 0));
    struct Case {
        quint32 interval;
        quint16 countdown;
        const char* panel;       // just after the switch-on
        quint16 afterThreeTicks;
    };
    // The interval is in milliseconds and counted down in minutes. 600000 ms is 10, and 90000 ms
    // gives 1, the half minute dropped. Three ticks take 10 to 7, while 1 is back at 1 after them.
    // 0 means no log.
    const Case cases[] = {{0, 0, "Kein Log", 0}, {90000, 1, "Wetterlog: 0:59", 1}, {600000, 10, "Wetterlog: 9:59", 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.interval);
        form->logtimer->SetInterval(c.interval);
        Activate();
        EXPECT_EQ(form->LogCountdown, c.countdown);
        EXPECT_EQ(Panel(3), c.panel);
        for (int tick = 1; tick <= 3; ++tick)
            MinuteAt(At(14, 10, tick, 0));
        EXPECT_EQ(form->LogCountdown, c.afterThreeTicks);
        // The ticks count the log down without touching the timer's own interval.
        EXPECT_EQ(form->logtimer->Interval(), c.interval);
        form->C1Click();
    }
}

TEST_F(Timers, GustRingTakesTheMinutesHighestGust)
{
    Start(At(14, 10, 0, 0));
    // Feeds one wind group carrying the given gust in tenths through the packet handler.
    auto gust = [&](quint16 tenths) {
        station::StationData wind;
        wind.Wind.GustSpeed = tenths;
        form->PacketCFPacket(sim::BuildPayload(station::StationGroup::GCF, wind));
    };
    gust(87);
    gust(123);
    gust(95);
    // The minute tick puts the highest gust, 123 of 87, 123 and 95, at the end of the ring and
    // resets the minute's maximum to 0.
    form->minutencountTimer();
    EXPECT_EQ(form->MinuteGustRing, (std::array<quint8, 5>{0, 0, 0, 0, 123}));
    EXPECT_EQ(data.Wind.MinuteMax, 0);
    form->minutencountTimer(); // no wind group in this minute
    EXPECT_EQ(form->MinuteGustRing, (std::array<quint8, 5>{0, 0, 0, 123, 0}));

    // Above what an entry holds, the entry holds its highest value.
    for (quint16 tenths : {255, 256, 300, 999}) {
        gust(tenths);
        form->minutencountTimer();
        EXPECT_EQ(form->MinuteGustRing[4], 255) << tenths;
    }
    // The four ticks of 255 push out 0, 0, 0 and 123, which leaves the 0 of the windless minute as
    // the oldest entry.
    EXPECT_EQ(form->MinuteGustRing, (std::array<quint8, 5>{0, 255, 255, 255, 255}));
}

TEST_F(Timers, RainRollsOverAtTheStartTimeOfDay)
{
    Start(At(14, 8, 15, 10));
    // Started at 08:15:10, so the rollover time is 0815.
    ASSERT_EQ(form->RolloverTime, "0815");
    form->RainRolloverBase = 100;
    data.Rain.Total = 130;
    MinuteAt(At(14, 9, 0, 10));
    // 130 - 100 = 30 since the base.
    EXPECT_EQ(form->RainSinceRollover, 30);
    data.Rain.Total = 140;
    // One minute before the next day's rollover, the figure still counts from the old base: 140 -
    // 100.
    MinuteAt(At(15, 8, 14, 10));
    EXPECT_EQ(form->RainSinceRollover, 40);
    // At 08:15 the base becomes the current total and the figure drops to 0; later totals count
    // from 140.
    MinuteAt(At(15, 8, 15, 10));
    EXPECT_EQ(form->RainRolloverBase, 140);
    EXPECT_EQ(form->RainSinceRollover, 0);
    data.Rain.Total = 143;
    MinuteAt(At(15, 8, 16, 10));
    EXPECT_EQ(form->RainSinceRollover, 3);
    EXPECT_EQ(form->RainRolloverBase, 140);
}

TEST_F(Timers, RainTotalBelowTheBaseStartsTheFigureAnew)
{
    // The station's total was reset: the figure starts from 0, not from about 65 000 mm.
    Start(At(14, 8, 15, 10));
    form->RainRolloverBase = 500;
    data.Rain.Total = 20;
    MinuteAt(At(14, 9, 0, 10));
    // A total below the base takes the base down to it, so 25 then counts as 25 - 20 = 5.
    EXPECT_EQ(form->RainRolloverBase, 20);
    EXPECT_EQ(form->RainSinceRollover, 0);
    data.Rain.Total = 25;
    MinuteAt(At(14, 9, 1, 10));
    EXPECT_EQ(form->RainSinceRollover, 5);
}

TEST_F(Timers, PanelsAndCaptionJustAfterActivationAndDaysLater)
{
    Start(At(14, 10, 0, 0));
    // A 10-minute log interval and APRS every 10 minutes, so both panels start at 9:59.
    form->logtimer->SetInterval(600000);
    settings.APRSIntervall = 10;
    Activate();
    EXPECT_EQ(form->windowTitle(), "Ventolux - Aktiv");
    EXPECT_EQ(Panel(3), "Wetterlog: 9:59");
    EXPECT_EQ(Panel(4), "APRS: 9:59");
    // Run time is counted from the switch-on at 10:00 on the 14th.
    EXPECT_EQ(Panel(5), "Laufzeit: 0:00:00:00");

    platform::SetClock(At(17, 14, 5, 6));
    // One second tick after a jump of three days: the log countdown drops a single second, while
    // the run time follows the clock, 3 days 4 h 5 min 6 s.
    form->tmrSekundenTimer();
    EXPECT_EQ(Panel(3), "Wetterlog: 9:58");
    EXPECT_EQ(Panel(5), "Laufzeit: 3:04:05:06");
}

TEST(RunTimeText, DaysAndTimeOfTheDifference)
{
    struct Case {
        QDateTime start, now;
        const char* text;
    };
    // Days come without a leading zero, then hours, minutes and seconds with two digits. A clock
    // set back one hour gives one hour, and the 999 ms are dropped.
    const Case cases[] = {
        {At(14, 10, 0, 0), At(17, 14, 5, 6), "3:04:05:06"},
        {At(14, 10, 0, 0), At(14, 10, 0, 0), "0:00:00:00"},
        {At(14, 23, 59, 59), At(15, 0, 0, 1), "0:00:00:02"},
        {At(14, 10, 0, 0), At(14, 9, 0, 0), "0:01:00:00"}, // clock set back
        {At(1, 0, 0, 0), At(31, 0, 0, 0, 999), "30:00:00:00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RunTimeText(c.start, c.now), c.text) << c.text;
}

TEST(TimeUntilText, TodayTomorrowAndShortTexts)
{
    struct Case {
        const char* next;
        QTime now;
        const char* text;
    };
    // A time already passed, even by a millisecond, counts to tomorrow. The short text "7:00" and
    // the empty text both give 00:00:00.
    const Case cases[] = {
        {"07:00", QTime(6, 0, 0), "01:00:00"},
        {"07:00", QTime(7, 0, 0), "00:00:00"},
        {"07:00", QTime(7, 0, 0, 1), "23:59:59"},
        {"00:00", QTime(23, 59, 59, 500), "00:00:00"},
        {"7:00", QTime(6, 0, 0), "00:00:00"},
        {"", QTime(6, 0, 0), "00:00:00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TimeUntilText(c.next, c.now), c.text) << c.next << " " << c.now.toString().toStdString();
}

TEST_F(Timers, MinuteTickRunsTheAsynopSchedulerAndShowsItsStatus)
{
    Start(At(14, 0, 30, 0));
    settings.ASYNOPAbsender = "QQ0QQ";
    settings.ASYNOPIntervall = false;
    // With UTC+1, the minute tick at 01:00 local time is 00 UTC.
    settings.Zeitzone = 1;
    // The panel is set to "-" first, so its later text must come from the tick.
    form->StatusBar1->SetPanelText(0, "-");
    MinuteAt(At(14, 1, 0, 0)); // 00 UTC starts the day's bulletin with its first line
    const QString work = AsynopWorkFile(folder);
    ASSERT_TRUE(QFile::exists(work));
    EXPECT_EQ(Panel(0), "ASYNOP: X");
    // The panel shows what AsynopStatusText gives for these settings and this folder.
    EXPECT_EQ(Panel(0), AsynopStatusText(settings, folder));
    MinuteAt(At(14, 1, 1, 0));
    // The next minute keeps the same status.
    EXPECT_EQ(Panel(0), "ASYNOP: X");
}

} // namespace
