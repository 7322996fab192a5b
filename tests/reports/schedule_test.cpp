/*
 * Tests how schedule times are kept in an INI file. NextScheduleTime picks the entry that follows
 * a given time, or the clock time, from the section named for the kind; LoadScheduleList reads
 * that section as a list; SaveScheduleList rewrites it. A fixture gives each test a fresh
 * temporary directory holding the file, which is written with CRLF line ends and read back as raw
 * bytes. Parameterised suites run the table cases, and single tests cover the clock overload, a
 * malformed entry, saving and the cap on entries.
 */
#include "reports/schedule.h"

#include "platform/clock.h"
#include "platform/exception.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace ventolux;
using platform::TIniFile;

namespace {

class ScheduleTest : public ::testing::Test {
protected:
    // Every test writes into this directory, so the test stops at once if it could not be created.
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QString Path() const { return dir.filePath(QStringLiteral("rorav.ini")); }
    void WriteFile(const QByteArray& bytes)
    {
        QFile f(Path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    QByteArray FileBytes() const
    {
        QFile f(Path());
        // An absent or unreadable file gives empty bytes, not an error.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QTemporaryDir dir;
};

struct NextCase {
    const char* name;
    QByteArray section; // lines of [ReadSchedule]; empty: no section
    QTime now;
    QString expected;
};

class NextScheduleTimeTest : public ScheduleTest, public ::testing::WithParamInterface<NextCase> {};

TEST_P(NextScheduleTimeTest, Returns)
{
    const NextCase& c = GetParam();
    // An [Alles] section always comes first, so the file exists even in the no_section case; the
    // schedule section is appended only when the case has lines.
    WriteFile("[Alles]\r\nComport=COM1\r\n" + (c.section.isEmpty() ? QByteArray() : "[ReadSchedule]\r\n" + c.section));
    EXPECT_EQ(NextScheduleTime(TIniFile(Path()), QStringLiteral("Read"), c.now), c.expected);
}

// The cases show the rules: an entry equal to now is not taken (07:00 at 07:00 gives 07:00 again),
// the first entry in file order later than now wins even if a later-listed one is earlier (19:00
// then 07:00 at 06:00 gives 19:00), no later entry wraps round (07:00 and 19:00 at 20:00 give
// 07:00), a missing section gives 00:00, and only a value's last five characters and no key name
// matter.
INSTANTIATE_TEST_SUITE_P(
    Cases, NextScheduleTimeTest,
    ::testing::Values(
        NextCase{"single_before", "Time0=07:00\r\n", QTime(6, 59, 59), "07:00"},
        NextCase{"single_just_before", "Time0=07:00\r\n", QTime(6, 59, 59, 999), "07:00"},
        NextCase{"single_at_minute_is_tomorrow", "Time0=07:00\r\n", QTime(7, 0, 0), "07:00"},
        NextCase{"single_after", "Time0=07:00\r\n", QTime(7, 0, 1), "07:00"},
        NextCase{"two_at_noon", "Time0=07:00\r\nTime1=19:00\r\n", QTime(12, 0), "19:00"},
        NextCase{"two_in_evening", "Time0=07:00\r\nTime1=19:00\r\n", QTime(20, 0), "07:00"},
        NextCase{"two_at_first", "Time0=07:00\r\nTime1=19:00\r\n", QTime(7, 0), "19:00"},
        NextCase{"file_order_not_sorted", "Time0=19:00\r\nTime1=07:00\r\n", QTime(6, 0), "19:00"},
        NextCase{"no_section", "", QTime(12, 0), "00:00"},
        NextCase{"midnight_entry_at_midnight", "Time0=00:00\r\n", QTime(0, 0), "00:00"},
        NextCase{"last_five_characters", "Time0=xx07:30\r\n", QTime(7, 0), "07:30"},
        NextCase{"any_key_names", "Zeit=08:15\r\n", QTime(8, 0), "08:15"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScheduleTest, NoFileGivesMidnight)
{
    // With no file at all both kinds give 00:00, even when now is 00:00 itself.
    EXPECT_EQ(NextScheduleTime(TIniFile(Path()), QStringLiteral("Import"), QTime(13, 0)), "00:00");
    EXPECT_EQ(NextScheduleTime(TIniFile(Path()), QStringLiteral("Read"), QTime(0, 0)), "00:00");
}

TEST_F(ScheduleTest, NextTimeUsesTheClock)
{
    // Section and key names are written in lower case here, so finding the Import entries depends
    // on case-insensitive lookup.
    WriteFile("[importschedule]\r\ntime0=07:00\r\ntime1=19:00\r\n");
    // The overload without a time takes now from the platform clock; ClockFixture sets it for this
    // test and SetClock moves it again midway.
    platform::ClockFixture clock(QDateTime(QDate(2002, 12, 14), QTime(12, 0)));
    EXPECT_EQ(NextScheduleTime(TIniFile(Path()), QStringLiteral("Import")), "19:00");
    platform::SetClock(QDateTime(QDate(2002, 12, 14), QTime(6, 59, 59)));
    EXPECT_EQ(NextScheduleTime(TIniFile(Path()), QStringLiteral("Import")), "07:00");
}

TEST_F(ScheduleTest, EntryThatIsNoTimeThrows)
{
    // The last five characters of the line Time0=7:00 are =7:00, which is not a time, so the
    // EConvertError message quotes exactly that text.
    WriteFile("[ReadSchedule]\r\nTime0=7:00\r\n");
    try {
        NextScheduleTime(TIniFile(Path()), QStringLiteral("Read"), QTime(6, 0));
        // Reaching this point means the call returned instead of throwing.
        FAIL() << "no exception";
    } catch (const platform::EConvertError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("'=7:00' ist keine gültige Uhrzeit"));
    }
}

struct LoadCase {
    const char* name;
    QByteArray section;
    QStringList expected;
};

class LoadScheduleListTest : public ScheduleTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(LoadScheduleListTest, Loads)
{
    // An [Alles] section with its own Time0=99:99 follows, so a read that ran past the schedule
    // section would pick up an entry that no expected list holds.
    WriteFile("[ImportSchedule]\r\n" + GetParam().section + "[Alles]\r\nTime0=99:99\r\n");
    EXPECT_EQ(LoadScheduleList(TIniFile(Path()), QStringLiteral("Import")), GetParam().expected);
}

// The list has as many entries as the section has keys, and entry i is read from key Time<i> in
// number order: Time0 and Time2 give 07:00 plus 12:00 for the missing Time1, Time2 is never read,
// keys A and B give 12:00 twice, and TIME0 still matches.
INSTANTIATE_TEST_SUITE_P(
    Cases, LoadScheduleListTest,
    ::testing::Values(
        LoadCase{"in_order", "Time0=07:00\r\nTime1=19:00\r\n", {"07:00", "19:00"}},
        LoadCase{"time0_and_time2_by_hand", "Time0=07:00\r\nTime2=19:00\r\n", {"07:00", "12:00"}},
        LoadCase{"numbers_not_names", "Time1=08:00\r\nTime0=07:00\r\n", {"07:00", "08:00"}},
        LoadCase{"other_names", "A=01:00\r\nB=02:00\r\n", {"12:00", "12:00"}},
        LoadCase{"key_case", "TIME0=07:00\r\n", {"07:00"}},
        LoadCase{"empty_section", "", {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScheduleTest, SaveSkipsEmptyEntriesAndLoadsThemBack)
{
    // Three old entries and a second section are written first, so the save can be seen to drop
    // the old Time2 and to move the section after [Alles].
    WriteFile("[ImportSchedule]\r\nTime0=01:00\r\nTime1=02:00\r\nTime2=03:00\r\n[Alles]\r\nComport=COM1\r\n");
    TIniFile ini(Path());
    SaveScheduleList(ini, {"07:00", "", "19:00"}, QStringLiteral("Import"));
    // The rewritten section goes to the end of the file and the empty middle entry is skipped, so
    // 19:00 moves up to Time1 and no gap is left for the load to fill with 12:00.
    EXPECT_EQ(FileBytes(), QByteArray("[Alles]\r\nComport=COM1\r\n[ImportSchedule]\r\nTime0=07:00\r\nTime1=19:00\r\n"));
    EXPECT_EQ(LoadScheduleList(ini, QStringLiteral("Import")), QStringList({"07:00", "19:00"}));
    EXPECT_EQ(NextScheduleTime(ini, QStringLiteral("Import"), QTime(8, 0)), "19:00");
}

TEST_F(ScheduleTest, SaveWithoutEntriesLeavesNoSection)
{
    WriteFile("[ReadSchedule]\r\nTime0=01:00\r\n[ImportSchedule]\r\nTime0=02:00\r\n");
    TIniFile ini(Path());
    // With every entry empty the Read section is removed entirely, and load and next time then
    // behave as for a missing section.
    SaveScheduleList(ini, {"", ""}, QStringLiteral("Read"));
    EXPECT_EQ(FileBytes(), QByteArray("[ImportSchedule]\r\nTime0=02:00\r\n"));
    EXPECT_TRUE(LoadScheduleList(ini, QStringLiteral("Read")).isEmpty());
    EXPECT_EQ(NextScheduleTime(ini, QStringLiteral("Read"), QTime(3, 0)), "00:00");
}

TEST_F(ScheduleTest, AtMost255Entries)
{
    QStringList list;
    // 300 distinct times four minutes apart, the last at 19:56, so all fall within one day and a
    // cut shows up in the content.
    for (int i = 0; i < 300; ++i)
        list.append(QTime(0, 0).addSecs(i * 240).toString("hh:mm"));
    TIniFile ini(Path());
    SaveScheduleList(ini, list, QStringLiteral("Read"));
    const QStringList loaded = LoadScheduleList(ini, QStringLiteral("Read"));
    // Only the first 255 are saved, as keys Time0 to Time254.
    EXPECT_EQ(loaded, list.mid(0, 255));
    EXPECT_FALSE(ini.ValueExists(QStringLiteral("ReadSchedule"), QStringLiteral("Time255")));
}

} // namespace
