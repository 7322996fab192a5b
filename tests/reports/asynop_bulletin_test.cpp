#include "common/file_size_limit.h"
#include "common/immutable_flag.h"
#include "common/read_only_file.h"
#include "common/read_only_folder.h"
#include "common/write_file.h"
#include "platform/clock.h"
#include "platform/message_box.h"
#include "platform/text_file.h"
#include "reports/asynop_bulletin.h"
#include "reports/program_settings.h"
#include "reports/report_common.h"
#include "station/station_data.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <optional>

using namespace ventolux;

namespace {

QDateTime At(int day, int hour, int minute = 0)
{
    return QDateTime(QDate(2002, 12, day), QTime(hour, minute));
}

// The record of the worked report line: calm from 0°, -5.2 °C, 65 %, 1013.2 mb, forecast 1.
station::StationData WorkedRecord()
{
    station::StationData d;
    d.TempOut.Current = -52;
    d.TempOut.Positive = false;
    d.HumOut.Current = 65;
    d.Baro.SeaLevel = 10132;
    d.Baro.Forecast = 1;
    return d;
}

ProgramSettings WorkedSettings(const QString& folder = "/prog/")
{
    ProgramSettings s = ProgramSettings::Defaults(folder);
    s.ASYNOPAbsender = "QQ0QQ";
    s.ASYNOPLat = "505";
    s.ASYNOPLong = "0079";
    s.ASYNOPErdquadrant = 1;
    s.Zeitzone = 1;
    return s;
}

QByteArray Bytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

} // namespace

TEST(AsynopReportLine, WorkedExample)
{
    EXPECT_EQ(AsynopReportLine(WorkedRecord(), WorkedSettings(), At(14, 19)),
              "QQ0QQ  14181 99505 10079 36/// /0000 11052 29065 40132 51///=");
}

TEST(AsynopReportLine, GroupVariants)
{
    struct Case {
        const char* what;
        std::function<void(station::StationData&, ProgramSettings&)> change;
        QString line;
    };
    const Case cases[] = {
        {"rain rate 2", [](auto& d, auto&) { d.Rain.Rate = 2; },
         "QQ0QQ  14181 99505 10079 16/// /0000 11052 29065 40132 51/// 6002="},
        {"out of range", [](auto& d, auto&) { d.Rain.Rate = 2; d.Rain.OutOfRange = true; },
         "QQ0QQ  14181 99505 10079 46/// /0000 11052 29065 40132 51///="},
        {"21.5 C", [](auto& d, auto&) { d.TempOut.Current = 215; d.TempOut.Positive = true; },
         "QQ0QQ  14181 99505 10079 36/// /0000 10215 29065 40132 51///="},
        {"0.0 C", [](auto& d, auto&) { d.TempOut.Current = 0; d.TempOut.Positive = true; },
         "QQ0QQ  14181 99505 10079 36/// /0000 10000 29065 40132 51///="},
        {"-12.3 C", [](auto& d, auto&) { d.TempOut.Current = -123; },
         "QQ0QQ  14181 99505 10079 36/// /0000 11123 29065 40132 51///="},
        {"998.7 mb", [](auto& d, auto&) { d.Baro.SeaLevel = 9987; },
         "QQ0QQ  14181 99505 10079 36/// /0000 11052 29065 49987 51///="},
        {"sender of 3", [](auto&, auto& s) { s.ASYNOPAbsender = "DL1"; },
         "DL1    14181 99505 10079 36/// /0000 11052 29065 40132 51///="},
        {"sender of 6", [](auto&, auto& s) { s.ASYNOPAbsender = "DL1ABC"; },
         "DL1ABC 14181 99505 10079 36/// /0000 11052 29065 40132 51///="},
        {"sender of 8", [](auto&, auto& s) { s.ASYNOPAbsender = "DL1ABC-5"; },
         "DL1ABC-5 14181 99505 10079 36/// /0000 11052 29065 40132 51///="},
        // ff in whole m/s, halves to even: 5.3 -> 05, 2.5 -> 02, 3.5 -> 04.
        {"wind 5.3 m/s from 275", [](auto& d, auto&) { d.Wind.GustSpeed = 53; d.Wind.GustDir = 275; },
         "QQ0QQ  14181 99505 10079 36/// /2705 11052 29065 40132 51///="},
        {"wind 2.5 m/s", [](auto& d, auto&) { d.Wind.GustSpeed = 25; d.Wind.GustDir = 90; },
         "QQ0QQ  14181 99505 10079 36/// /0902 11052 29065 40132 51///="},
        {"wind 3.5 m/s", [](auto& d, auto&) { d.Wind.GustSpeed = 35; d.Wind.GustDir = 359; },
         "QQ0QQ  14181 99505 10079 36/// /3504 11052 29065 40132 51///="},
        {"short position", [](auto&, auto& s) { s.ASYNOPLat = "5"; s.ASYNOPLong = "080"; s.ASYNOPErdquadrant = 7; },
         "QQ0QQ  14181 99005 70080 36/// /0000 11052 29065 40132 51///="},
        {"forecast 8, humidity 100", [](auto& d, auto&) { d.Baro.Forecast = 8; d.HumOut.Current = 100; },
         "QQ0QQ  14181 99505 10079 36/// /0000 11052 29100 40132 58///="},
    };
    for (const Case& c : cases) {
        station::StationData d = WorkedRecord();
        ProgramSettings s = WorkedSettings();
        c.change(d, s);
        EXPECT_EQ(AsynopReportLine(d, s, At(14, 19)), c.line) << c.what;
    }
}

TEST(AsynopReportLine, UtcHourAndDayAcrossMidnight)
{
    struct Case { QDateTime local; qint32 zeitzone; QString group2; };
    const Case cases[] = {
        {At(14, 1), 1, "14001"},
        {At(14, 0, 30), 1, "13231"},   // 23 UTC of the day before
        {At(13, 19), -5, "14001"},     // 00 UTC of the next day
        {At(14, 23), 13, "14101"},
        {At(14, 6), 0, "14061"},
        // 02 UTC lies in the hour that a spring-forward of the PC's zone skips.
        {QDateTime(QDate(2003, 3, 30), QTime(3, 30)), 1, "30021"},
    };
    for (const Case& c : cases) {
        ProgramSettings s = WorkedSettings();
        s.Zeitzone = c.zeitzone;
        EXPECT_EQ(AsynopReportLine(WorkedRecord(), s, c.local).mid(7, 5), c.group2)
            << c.local.toString().toStdString() << " " << c.zeitzone;
    }
}

class AsynopFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        folder = dir.path() + "/";
        settings = WorkedSettings(folder);
        data = WorkedRecord();
    }
    QString Work() const { return AsynopWorkFile(folder); }
    QStringList WorkLines() const
    {
        return QFile::exists(Work()) ? platform::ReadTextLines(Work()) : QStringList{"<missing>"};
    }
    QString Status() const { return AsynopStatusText(settings, folder); }
    // One tick of the 60-second timer with the clock at `moment`.
    void Tick(const QDateTime& moment)
    {
        platform::SetClock(moment);
        AsynopTick(data, settings, folder, platform::Now(), state);
    }
    void TearDown() override { platform::ResetClock(); }

    enum class Block { DiskFull, ReadOnly };
    // A tick at `moment` while the working file cannot be written: the disk is full (every line
    // is longer than the room) or the file is read-only. False when the file system lets a
    // read-only file be written, so that the case cannot be set up.
    bool TickBlocked(Block block, const QDateTime& moment)
    {
        std::optional<FileSizeLimit> full;
        std::optional<ReadOnlyFile> readOnly;
        if (block == Block::DiskFull) {
            full.emplace(16);
            EXPECT_TRUE(full->Active());
        } else {
            readOnly.emplace(Work());
            if (!readOnly->Refuses())
                return false;
        }
        Tick(moment);
        return true;
    }

    platform::MessageBoxRecorder boxes;
    QTemporaryDir dir;
    QString folder;
    ProgramSettings settings;
    station::StationData data;
    AsynopTickState state;
};

TEST_F(AsynopFolder, WorkFileLiesInTheProgramFolder)
{
    EXPECT_EQ(AsynopWorkFile("/opt/ventolux/"), "/opt/ventolux/asynoptmp.txt");
}

TEST_F(AsynopFolder, NewFileWritesTheHeadingInAnsiWithCrLf)
{
    settings.ASYNOPVor = "Wetterdaten aus Köln";
    AsynopNewFile(settings, folder, At(14, 1));
    EXPECT_EQ(settings.ASYNOPBetreff, "ASYNOP QQ0QQ 14.12.02");
    EXPECT_EQ(Bytes(Work()), QByteArray("ASYNOP@DL        de:QQ0QQ 14.12.2002 01:00:00   10        0 Bytes\r\n"
                                        "ASYNOP QQ0QQ 14.12.02\r\n"
                                        "\r\n"
                                        "Wetterdaten aus K\xF6ln\r\n"
                                        "\r\n"
                                        "ASYNOP 021214\r\n"
                                        "SXSX\r\n"));
    // A new bulletin discards the old one.
    AsynopAppendReport(data, settings, folder, At(14, 1));
    AsynopNewFile(settings, folder, At(15, 7));
    EXPECT_EQ(WorkLines().size(), 7);
    EXPECT_EQ(WorkLines()[5], "ASYNOP 021215");
    EXPECT_TRUE(boxes.Empty());
}

TEST_F(AsynopFolder, ModeZeroThroughOneDay)
{
    settings.ASYNOPIntervall = false;
    settings.ASYNOPNach = "73 de QQ0QQ";
    ASSERT_TRUE(QDir().mkpath(folder + "ziel"));
    settings.ASYNOPDatei = folder + "ziel/asynop.txt";
    settings.ASYNOPArchiv = true;
    settings.ASYNOPMonatsordner = true;
    settings.ASYNOPWochenordner = true;
    const QString archived = folder + "ASYNOP-Archiv/Dezember 2002/Woche 47/2002.12.14. - 19-00.txt";

    const QString heading[] = {"ASYNOP@DL        de:QQ0QQ 14.12.2002 01:00:00   10        0 Bytes",
                               "ASYNOP QQ0QQ 14.12.02", "", "Wetterdaten WMR918", "", "ASYNOP 021214", "SXSX"};
    QStringList expected(std::begin(heading), std::end(heading));
    const QString tail = " 99505 10079 36/// /0000 11052 29065 40132 51///=";

    struct Step { int hour; QString gg; QString status; };
    const Step steps[] = {{1, "00", "ASYNOP: X"}, {7, "06", "ASYNOP: XX"}, {13, "12", "ASYNOP: XXX"}};
    Tick(At(14, 0));
    EXPECT_FALSE(QFile::exists(Work())) << "23 UTC is no synoptic hour";
    for (const Step& s : steps) {
        Tick(At(14, s.hour));
        Tick(At(14, s.hour));     // the same minute again: handled once
        Tick(At(14, s.hour, 1));  // not minute 0
        Tick(At(14, s.hour + 1)); // no synoptic hour
        expected << "QQ0QQ  14" + s.gg + "1" + tail;
        EXPECT_EQ(WorkLines(), expected) << s.hour;
        EXPECT_EQ(Status(), s.status) << s.hour;
        EXPECT_FALSE(QFile::exists(settings.ASYNOPDatei)) << s.hour;
        EXPECT_FALSE(QFile::exists(folder + "ASYNOP-Archiv")) << s.hour;
    }

    Tick(At(14, 19));
    expected << "QQ0QQ  14181" + tail << "/QAM/" << "" << "73 de QQ0QQ";
    EXPECT_EQ(WorkLines(), expected);
    EXPECT_EQ(Status(), "ASYNOP: XXXXX");
    EXPECT_EQ(Bytes(settings.ASYNOPDatei), Bytes(Work()));
    EXPECT_EQ(Bytes(archived), Bytes(Work()));
    EXPECT_EQ(QDir(folder + "ASYNOP-Archiv/Dezember 2002/Woche 47").entryList(QDir::Files).size(), 1);

    // Between 18 and 00 UTC the finished bulletin stays; 00 UTC starts the next one.
    Tick(At(14, 20));
    Tick(At(15, 0));
    EXPECT_EQ(WorkLines(), expected);
    Tick(At(15, 1));
    EXPECT_EQ(WorkLines().size(), 8);
    EXPECT_EQ(WorkLines()[7], "QQ0QQ  15001" + tail);
    EXPECT_EQ(Status(), "ASYNOP: X");
    EXPECT_TRUE(boxes.Empty());
}

TEST_F(AsynopFolder, ModeOneFinishesABulletinEverySynopticHour)
{
    settings.ASYNOPIntervall = true;
    settings.ASYNOPDatei = folder + "asynop.txt";
    settings.ASYNOPArchiv = true;
    const QString tail = " 99505 10079 36/// /0000 11052 29065 40132 51///=";
    struct Step { int hour; QString gg; };
    const Step steps[] = {{1, "00"}, {7, "06"}, {13, "12"}, {19, "18"}};
    for (const Step& s : steps) {
        const QString time = QStringLiteral("%1:00:00").arg(s.hour, 2, 10, QLatin1Char('0'));
        Tick(At(14, s.hour));
        const QStringList expected = {"ASYNOP@DL        de:QQ0QQ 14.12.2002 " + time + "   10        0 Bytes",
                                      "ASYNOP QQ0QQ 14.12.02", "", "Wetterdaten WMR918", "", "ASYNOP 021214",
                                      "SXSX", "QQ0QQ  14" + s.gg + "1" + tail, "/QAM/", "", ""};
        EXPECT_EQ(WorkLines(), expected) << s.hour;
        EXPECT_EQ(Status(), "ASYNOP: XX") << s.hour;
        EXPECT_EQ(Bytes(settings.ASYNOPDatei), Bytes(Work())) << s.hour;
        const QString archived = folder + "ASYNOP-Archiv/2002.12.14. - " + time.left(2) + "-00.txt";
        EXPECT_EQ(Bytes(archived), Bytes(Work())) << s.hour;
    }
    EXPECT_TRUE(boxes.Empty());
}

TEST_F(AsynopFolder, ArchivePathFollowsTheFolderOptions)
{
    struct Case { bool month, week; QString path; };
    const Case cases[] = {
        {false, false, "ASYNOP-Archiv/2002.12.14. - 19-00.txt"},
        {true, false, "ASYNOP-Archiv/Dezember 2002/2002.12.14. - 19-00.txt"},
        {false, true, "ASYNOP-Archiv/Woche 47/2002.12.14. - 19-00.txt"},
        {true, true, "ASYNOP-Archiv/Dezember 2002/Woche 47/2002.12.14. - 19-00.txt"},
    };
    settings.ASYNOPIntervall = true;
    settings.ASYNOPArchiv = true;
    for (const Case& c : cases) {
        QDir(folder + "ASYNOP-Archiv").removeRecursively();
        settings.ASYNOPMonatsordner = c.month;
        settings.ASYNOPWochenordner = c.week;
        state = {};
        Tick(At(14, 19));
        EXPECT_TRUE(QFile::exists(folder + c.path)) << c.path.toStdString();
    }
    // Archiving off: no archive at all.
    QDir(folder + "ASYNOP-Archiv").removeRecursively();
    settings.ASYNOPArchiv = false;
    state = {};
    Tick(At(14, 19));
    EXPECT_FALSE(QFile::exists(folder + "ASYNOP-Archiv"));
}

TEST_F(AsynopFolder, DefaultTargetIsTheWorkFileAndTheCopyChangesNothing)
{
    ASSERT_EQ(settings.ASYNOPDatei, Work());
    settings.ASYNOPIntervall = true;
    Tick(At(14, 13));
    EXPECT_EQ(WorkLines().size(), 11);
    EXPECT_EQ(Status(), "ASYNOP: XX");
    EXPECT_TRUE(boxes.Empty());
}

TEST_F(AsynopFolder, AppendAndEndWithoutWorkFileShowTheirBoxesAndMakeNoFile)
{
    AsynopAppendReport(data, settings, folder, At(14, 7));
    AsynopCloseFile(settings, folder);
    ASSERT_EQ(boxes.Boxes().size(), 2);
    EXPECT_EQ(boxes.Boxes()[0].text, "Konnte Zeile nicht in ASYNOP-Datei einfügen");
    EXPECT_EQ(boxes.Boxes()[1].text, "ASYNOP-Datei konnte nicht beendet werden");
    for (const platform::RecordedBox& box : boxes.Boxes()) {
        EXPECT_EQ(box.caption, "Fehler");
        EXPECT_EQ(box.buttons, platform::Buttons::OK);
    }
    EXPECT_FALSE(QFile::exists(Work()));
    EXPECT_EQ(Status(), "ASYNOP:");
}

TEST_F(AsynopFolder, EndBlockTwiceThenAReport)
{
    AsynopNewFile(settings, folder, At(14, 7));
    AsynopCloseFile(settings, folder);
    AsynopCloseFile(settings, folder);
    AsynopAppendReport(data, settings, folder, At(14, 7));
    const QStringList lines = WorkLines();
    ASSERT_EQ(lines.size(), 14);
    EXPECT_EQ(lines.mid(7, 6), QStringList({"/QAM/", "", "", "/QAM/", "", ""}));
    EXPECT_TRUE(lines[13].startsWith("QQ0QQ  14061 "));
    EXPECT_TRUE(boxes.Empty());
}

TEST_F(AsynopFolder, WorkFolderThatCannotBeWritten)
{
    ReadOnlyFolder readOnly(dir.path());
    if (!readOnly.Refuses())
        GTEST_SKIP() << "the folder accepts new files";
    AsynopNewFile(settings, folder, At(14, 1));
    ASSERT_EQ(boxes.Boxes().size(), 1);
    EXPECT_EQ(boxes.Last().text, "ASYNOP-Datei konnte nicht eröffnet werden");
    EXPECT_EQ(boxes.Last().caption, "Fehler");
    EXPECT_EQ(boxes.Last().buttons, platform::Buttons::OK);
    EXPECT_TRUE(settings.ASYNOPBetreff.isEmpty());
    EXPECT_FALSE(QFile::exists(Work()));
    EXPECT_EQ(Status(), "ASYNOP:");
}

// No working file at 18 UTC in the day summary (a first start in the evening): the round starts
// the day's bulletin and sends it with its one report. (Before, both steps failed with their
// boxes and nothing was sent; the day's bulletin is now started by the day's first round.)
TEST_F(AsynopFolder, EighteenUtcOfModeZeroWithoutWorkFile)
{
    settings.ASYNOPIntervall = false;
    settings.ASYNOPDatei = folder + "asynop.txt";
    settings.ASYNOPArchiv = true;
    settings.ASYNOPWochenordner = true;
    {
        QFile target(settings.ASYNOPDatei);
        ASSERT_TRUE(target.open(QIODevice::WriteOnly));
        target.write("alt\r\n");
    }
    Tick(At(14, 19));
    EXPECT_TRUE(boxes.Empty()) << boxes.Last().text.toStdString();
    const QStringList expected = {"ASYNOP@DL        de:QQ0QQ 14.12.2002 19:00:00   10        0 Bytes",
                                  "ASYNOP QQ0QQ 14.12.02", "", "Wetterdaten WMR918", "", "ASYNOP 021214", "SXSX",
                                  "QQ0QQ  14181 99505 10079 36/// /0000 11052 29065 40132 51///=",
                                  "/QAM/", "", ""};
    EXPECT_EQ(WorkLines(), expected);
    EXPECT_EQ(Bytes(settings.ASYNOPDatei), Bytes(Work()));
    EXPECT_EQ(Bytes(folder + "ASYNOP-Archiv/Woche 47/2002.12.14. - 19-00.txt"), Bytes(Work()));
}

// The day summary when the working file holds no bulletin of the day at its first round (the
// PC was off at 00 UTC, or the 00 UTC round could not write): that round starts the day's
// bulletin, so that the copy of 18 UTC holds the day's heading, the day's reports and one end
// block, and nothing of another day.
TEST_F(AsynopFolder, ModeZeroStartsTheDaysBulletinAtItsFirstRound)
{
    const QString tail = " 99505 10079 36/// /0000 11052 29065 40132 51///=";
    const QString noRound = "no round";
    enum Before { Nothing, Yesterday, YesterdayThenZeroUtcReadOnly, YesterdayThenZeroUtcDiskFull, OtherYear };
    struct Case {
        const char* what;
        Before before;
        int firstHour; // local hour (Zeitzone 1) of today's first round that runs
    };
    const Case cases[] = {
        {"no working file, morning start", Nothing, 7},
        {"yesterday's finished bulletin, morning start", Yesterday, 7},
        {"yesterday's finished bulletin, start at noon", Yesterday, 13},
        {"yesterday's finished bulletin, start in the evening", Yesterday, 19},
        {"00 UTC on a full disk, room again by 06 UTC", YesterdayThenZeroUtcDiskFull, 7},
        {"a bulletin of the same day a year ago, not finished", OtherYear, 7},
        {"00 UTC on a read-only working file, writable again by 06 UTC", YesterdayThenZeroUtcReadOnly, 7},
    };
    settings.ASYNOPIntervall = false;
    settings.ASYNOPNach = "73 de QQ0QQ";
    settings.ASYNOPDatei = folder + "asynop.txt";
    settings.ASYNOPArchiv = true;
    const QString archive = folder + "ASYNOP-Archiv/";
    std::optional<QString> skipped;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(Work());
        QFile::remove(settings.ASYNOPDatei);
        QDir(archive).removeRecursively();
        state = {};
        boxes.Clear();

        // What the working file holds when the program starts on the 15th.
        if (c.before != Nothing && c.before != OtherYear) {
            for (int hour : {1, 7, 13, 19})
                Tick(At(14, hour));
            ASSERT_TRUE(boxes.Empty());
            ASSERT_TRUE(QFile::remove(settings.ASYNOPDatei)) << "the mailbox has taken yesterday's bulletin";
            QDir(archive).removeRecursively();
        }
        if (c.before == OtherYear) {
            AsynopNewFile(settings, folder, QDateTime(QDate(2001, 12, 15), QTime(1, 0)));
            AsynopAppendReport(data, settings, folder, QDateTime(QDate(2001, 12, 15), QTime(1, 0)));
            ASSERT_EQ(platform::ReadTextLines(Work()).value(5), "ASYNOP 011215");
        }
        state = {}; // the PC was off: the program starts anew
        if (c.before == YesterdayThenZeroUtcDiskFull || c.before == YesterdayThenZeroUtcReadOnly) {
            const Block block = c.before == YesterdayThenZeroUtcDiskFull ? Block::DiskFull : Block::ReadOnly;
            if (!TickBlocked(block, At(15, 1))) { // 00 UTC
                skipped = "this file system lets a read-only file be written";
                continue;
            }
            ASSERT_EQ(boxes.Boxes().size(), 2);
            EXPECT_EQ(boxes.Boxes()[0].text, "ASYNOP-Datei konnte nicht eröffnet werden");
            EXPECT_EQ(boxes.Boxes()[1].text, "Konnte Zeile nicht in ASYNOP-Datei einfügen");
            boxes.Clear();
        }

        QStringList expected = {"ASYNOP@DL        de:QQ0QQ 15.12.2002 "
                                    + QStringLiteral("%1:00:00").arg(c.firstHour, 2, 10, QLatin1Char('0'))
                                    + "   10        0 Bytes",
                                "ASYNOP QQ0QQ 15.12.02", "", "Wetterdaten WMR918", "", "ASYNOP 021215", "SXSX"};
        for (int hour : {7, 13, 19}) {
            if (hour < c.firstHour)
                continue;
            Tick(At(15, hour));
            expected << "QQ0QQ  15" + QStringLiteral("%1").arg(hour - 1, 2, 10, QLatin1Char('0')) + "1" + tail;
            if (hour != 19) {
                EXPECT_EQ(WorkLines(), expected) << hour;
                EXPECT_FALSE(QFile::exists(settings.ASYNOPDatei)) << hour;
            }
        }
        expected << "/QAM/" << "" << "73 de QQ0QQ";
        EXPECT_EQ(WorkLines(), expected);
        EXPECT_EQ(Bytes(settings.ASYNOPDatei), Bytes(Work()));
        EXPECT_EQ(Bytes(archive + "2002.12.15. - 19-00.txt"), Bytes(Work()));
        EXPECT_TRUE(boxes.Empty()) << boxes.Last().text.toStdString();
    }
    if (skipped)
        GTEST_SKIP() << skipped->toStdString();
}

// A report line or an end block cut off by a full disk is taken back: the working file stays
// byte for byte as it was before the step, the step's box stands for a missing line, and the
// next line starts on a line of its own.
TEST_F(AsynopFolder, AReportOrEndBlockCutByAFullDiskLeavesTheFileAsItWas)
{
    settings.ASYNOPIntervall = false;
    settings.ASYNOPNach = "73 de QQ0QQ";
    settings.ASYNOPDatei = folder + "asynop.txt";
    const QByteArray report18 = AsynopReportLine(data, settings, At(15, 19)).toLatin1() + "\r\n";
    const qsizetype reportSize = report18.size();
    const QString reportBox = "Konnte Zeile nicht in ASYNOP-Datei einfügen";
    const QString endBox = "ASYNOP-Datei konnte nicht beendet werden";
    struct Case {
        const char* what;
        int hour;       // local hour (Zeitzone 1) of the round that is cut
        qsizetype room; // bytes the cut step may write before the disk is full
        QString box;
    };
    const Case cases[] = {
        {"report line of 06 UTC cut in its middle", 7, 20, reportBox},
        {"report line of 06 UTC cut between CR and LF", 7, reportSize - 1, reportBox},
        {"end block of 18 UTC cut in its last line", 19, 12, endBox},
        {"end block of 18 UTC cut after /QAM/", 19, 7, endBox},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(Work());
        state = {};
        boxes.Clear();
        for (int hour : {1, 7, 13})
            if (hour < c.hour)
                Tick(At(15, hour));
        ASSERT_TRUE(boxes.Empty());
        const QByteArray before = Bytes(Work());
        // At 18 UTC the report line goes in whole before the end block is cut.
        const QByteArray kept = before + (c.hour == 19 ? report18 : QByteArray());
        {
            FileSizeLimit full(rlim_t(kept.size() + c.room));
            ASSERT_TRUE(full.Active());
            Tick(At(15, c.hour));
        }
        ASSERT_EQ(boxes.Boxes().size(), 1);
        EXPECT_EQ(boxes.Last().text, c.box);
        EXPECT_EQ(Bytes(Work()), kept) << "the file is as it was before the step";
        EXPECT_FALSE(QFile::exists(settings.ASYNOPDatei)) << "a round that could not write sends nothing";

        const QByteArray next = AsynopReportLine(data, settings, At(15, 20)).toLatin1() + "\r\n";
        EXPECT_TRUE(AsynopAppendReport(data, settings, folder, At(15, 20)));
        EXPECT_EQ(Bytes(Work()), kept + next) << "the next line starts on a line of its own";
        EXPECT_EQ(boxes.Boxes().size(), 1);
    }
}

// Every line of the working file (heading texts with umlauts and signs, a sender of 8, the rain
// group, the end block), cut at every byte as a program that ended part way through a step
// leaves it: the next report line takes the cut part back and starts a line of its own; a file
// that held nothing but a cut line is no working file. Whole, but for its line end, a line stays
// and is ended.
TEST_F(AsynopFolder, ALineCutAtEveryByteIsTakenBackAndAWholeOneIsEnded)
{
    settings.ASYNOPAbsender = "DL1ABC-5";
    settings.ASYNOPEmpf = "WX@DL (Bonn)";
    settings.ASYNOPVor = QString::fromUtf8("Grüße aus Bonn: 3 + 4 = 7? [ok]");
    settings.ASYNOPNach = QString::fromUtf8("73 de DL1ABC, Güte *");
    ASSERT_TRUE(AsynopNewFile(settings, folder, At(15, 1)));
    ASSERT_TRUE(AsynopAppendReport(data, settings, folder, At(15, 1)));
    data.Rain.Rate = 2;
    ASSERT_TRUE(AsynopAppendReport(data, settings, folder, At(15, 7)));
    ASSERT_TRUE(AsynopCloseFile(settings, folder));
    QList<QByteArray> lines = Bytes(Work()).split('\n');
    ASSERT_EQ(lines.takeLast(), "");
    ASSERT_EQ(lines.size(), 12);
    const QByteArray next = AsynopReportLine(data, settings, At(15, 13)).toLatin1() + "\r\n";
    QByteArray before;
    for (const QByteArray& ended : lines) {
        const QByteArray line = ended.chopped(1); // without its CR
        for (qsizetype k = 1; k <= line.size() + 1; ++k) {
            const QByteArray left = before + ended.left(k);
            SCOPED_TRACE(left.toStdString());
            boxes.Clear();
            QFile f(Work());
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            ASSERT_EQ(f.write(left), left.size());
            f.close();
            const bool cut = k < line.size();
            const bool written = AsynopAppendReport(data, settings, folder, At(15, 13));
            if (cut && before.isEmpty()) {
                EXPECT_FALSE(written);
                EXPECT_FALSE(QFile::exists(Work()));
                ASSERT_EQ(boxes.Boxes().size(), 1);
                EXPECT_EQ(boxes.Last().text, "Konnte Zeile nicht in ASYNOP-Datei einfügen");
                continue;
            }
            EXPECT_TRUE(written);
            ASSERT_EQ(Bytes(Work()).toStdString(), ((cut ? before : before + line + "\r\n") + next).toStdString());
            ASSERT_TRUE(boxes.Empty()) << boxes.Last().text.toStdString();
        }
        before += ended + '\n';
    }
}

// A working file that holds nothing but a cut heading line, in a folder that lets no file be
// removed or made: it counts as no working file, as after its removal, and stays for the next
// step. The next round starts the day's bulletin in it.
TEST_F(AsynopFolder, AWorkingFileOfACutLineThatCannotBeRemovedIsNone)
{
    const QByteArray cut =
        MailboxHeaderLine(settings.ASYNOPEmpf, settings.ASYNOPAbsender, At(15, 1)).left(25).toLatin1();
    WriteFile(Work(), cut);
    {
        ReadOnlyFolder keeps(folder);
        if (!keeps.Refuses())
            GTEST_SKIP() << "this file system cannot make a folder keep its files";
        EXPECT_FALSE(AsynopAppendReport(data, settings, folder, At(15, 1)));
        EXPECT_FALSE(AsynopCloseFile(settings, folder));
        EXPECT_EQ(Bytes(Work()), cut);
        Tick(At(15, 7)); // 06 UTC
    }
    ASSERT_EQ(boxes.Boxes().size(), 2);
    EXPECT_EQ(boxes.Boxes()[0].text, "Konnte Zeile nicht in ASYNOP-Datei einfügen");
    EXPECT_EQ(boxes.Boxes()[1].text, "ASYNOP-Datei konnte nicht beendet werden");
    const QStringList lines = WorkLines();
    ASSERT_EQ(lines.size(), 8);
    EXPECT_EQ(lines[5], "ASYNOP 021215");
    EXPECT_TRUE(lines[7].startsWith("QQ0QQ  15061 ")) << lines[7].toStdString();
}

// A working file left ending in a cut line whose cut part cannot be taken back (an append-only
// file): the report line and the end block fail with their boxes and write nothing.
TEST_F(AsynopFolder, ACutLineThatCannotBeTakenBackFailsTheStepWithItsBox)
{
    ASSERT_TRUE(AsynopNewFile(settings, folder, At(15, 1)));
    ASSERT_TRUE(AsynopAppendReport(data, settings, folder, At(15, 1)));
    QFile cut(Work());
    ASSERT_TRUE(cut.open(QIODevice::Append));
    cut.write("QQ0QQ  1506");
    cut.close();
    const QByteArray left = Bytes(Work());
    {
        AppendOnlyFlag appendOnly(Work());
        if (!appendOnly.Set())
            GTEST_SKIP() << "the append-only flag needs root and a file system that has it";
        EXPECT_FALSE(AsynopAppendReport(data, settings, folder, At(15, 7)));
        EXPECT_FALSE(AsynopCloseFile(settings, folder));
    }
    ASSERT_EQ(boxes.Boxes().size(), 2);
    EXPECT_EQ(boxes.Boxes()[0].text, "Konnte Zeile nicht in ASYNOP-Datei einfügen");
    EXPECT_EQ(boxes.Boxes()[1].text, "ASYNOP-Datei konnte nicht beendet werden");
    EXPECT_EQ(Bytes(Work()), left) << "nothing written";
}

// The working file of the last round cannot be written when the next bulletin is due: the
// round shows its boxes and sends and archives nothing, neither the old bulletin nor a cut
// one. The next round that writes its file copies it.
TEST_F(AsynopFolder, RoundThatCannotWriteTheWorkFileMakesNoCopies)
{
    struct Case { const char* what; Block block; };
    const Case cases[] = {{"full disk", Block::DiskFull}, {"read-only working file", Block::ReadOnly}};
    settings.ASYNOPIntervall = true;
    settings.ASYNOPDatei = folder + "asynop.txt";
    settings.ASYNOPArchiv = true;
    const QString archive = folder + "ASYNOP-Archiv/";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(archive).removeRecursively();
        boxes.Clear();
        Tick(At(14, 19)); // 18 UTC
        ASSERT_TRUE(boxes.Empty());
        ASSERT_TRUE(QFile::remove(settings.ASYNOPDatei)) << "the mailbox has taken the bulletin";
        if (!TickBlocked(c.block, At(15, 1))) // 00 UTC
            GTEST_SKIP() << "this file system lets a read-only file be written";
        ASSERT_EQ(boxes.Boxes().size(), 3);
        EXPECT_EQ(boxes.Boxes()[0].text, "ASYNOP-Datei konnte nicht eröffnet werden");
        EXPECT_EQ(boxes.Boxes()[1].text, "Konnte Zeile nicht in ASYNOP-Datei einfügen");
        EXPECT_EQ(boxes.Boxes()[2].text, "ASYNOP-Datei konnte nicht beendet werden");
        EXPECT_FALSE(QFile::exists(settings.ASYNOPDatei)) << "nothing is sent";
        EXPECT_EQ(QDir(archive).entryList(QDir::Files), QStringList({"2002.12.14. - 19-00.txt"}))
            << "nothing is archived under 00 UTC";

        Tick(At(15, 7)); // 06 UTC
        EXPECT_EQ(boxes.Boxes().size(), 3);
        EXPECT_TRUE(platform::ReadTextLines(Work()).value(7).startsWith("QQ0QQ  15061 "));
        EXPECT_EQ(Bytes(settings.ASYNOPDatei), Bytes(Work()));
        EXPECT_EQ(Bytes(archive + "2002.12.15. - 07-00.txt"), Bytes(Work()));
    }
}

TEST_F(AsynopFolder, StatusTextCountsLinesThatBeginWithTheSender)
{
    struct Case { const char* what; QByteArray file; QString sender; QString status; };
    const Case cases[] = {
        {"heading only", "a\r\nSXSX\r\n", "QQ0QQ", "ASYNOP: X"},
        {"empty file", "", "QQ0QQ", "ASYNOP: X"},
        {"no SXSX", "QQ0QQ 1\r\nQQ0QQ 2\r\n", "QQ0QQ", "ASYNOP: X"},
        {"two reports", "SXSX\r\nQQ0QQ 1\r\nQQ0QQ 2\r\n", "QQ0QQ", "ASYNOP: XX"},
        {"case-sensitive", "SXSX\r\nqq0qq 1\r\nqq0qq 2\r\nx\r\n", "QQ0QQ", "ASYNOP: X"},
        {"empty sender counts every line", "SXSX\r\na\r\nb\r\nc\r\n", "", "ASYNOP: XXX"},
        {"no line end at the last line", "SXSX\r\nQQ0QQ 1\r\nQQ0QQ 2", "QQ0QQ", "ASYNOP: XX"},
    };
    for (const Case& c : cases) {
        QFile f(Work());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.file);
        f.close();
        settings.ASYNOPAbsender = c.sender;
        EXPECT_EQ(Status(), c.status) << c.what;
    }
    // Beyond 255 the count goes on.
    QByteArray big = "SXSX\r\n";
    for (int i = 0; i < 300; ++i)
        big += "QQ0QQ\r\n";
    QFile f(Work());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(big);
    f.close();
    settings.ASYNOPAbsender = "QQ0QQ";
    EXPECT_EQ(Status(), "ASYNOP: " + QString(300, u'X'));
}
