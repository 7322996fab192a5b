// The ASYNOP day bulletin built by the main window's real minute timer on the test's clock:
// the bulletin sent at 18 UTC holds the day's heading and the day's whole report lines alone,
// also after a morning start on yesterday's finished bulletin, after a report line that a
// full disk cut off, or a heading that it cut, and after a line that Ventolux left cut when it
// ended part way.
#include "client/main_window.h"
#include "platform/clock.h"
#include "platform/message_box.h"
#include "platform/serial_port.h"
#include "platform/text_file.h"
#include "platform/timer.h"
#include "reports/asynop_bulletin.h"
#include "reports/profiles.h"
#include "reports/program_settings.h"
#include "station/station_data.h"
#include "tools/pty_pair.h"

#include "common/file_size_limit.h"
#include "common/print_qstring.h"
#include "common/read_only_folder.h"
#include "common/write_file.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include "asynop_record.h"

#include <memory>
#include <optional>

using namespace ventolux;

namespace {

QDateTime At(int day, int h, int m, int s)
{
    return QDateTime(QDate(2026, 12, day), QTime(h, m, s));
}

QByteArray Bytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

QStringList Lines(const QString& path)
{
    return QFile::exists(path) ? platform::ReadTextLines(path) : QStringList{"<missing>"};
}

// "caption: text" of each recorded box.
QStringList Texts(const platform::MessageBoxRecorder& boxes)
{
    QStringList texts;
    for (const platform::RecordedBox& box : boxes.Boxes())
        texts << box.caption + ": " + box.text;
    return texts;
}

// The record's report line after the sender and its day and hour: 21.5 °C, 65 %, 998.7 mb,
// forecast 2, 2 mm/h of rain, 5.3 m/s from 275°, at 51.2° N 7.1° E.
const QString kTail = " 99512 10071 16/// /2705 10215 29065 49987 52/// 6002=";
const QString kReportBox = "Fehler: Konnte Zeile nicht in ASYNOP-Datei einfügen";

// The heading of a bulletin that the round at `start` (PC time = UTC) began.
QStringList Heading(const QDateTime& start)
{
    return {"ASYNOP@DL        de:QQ0QQ " + start.toString("dd.MM.yyyy hh:mm:ss") + "   10        0 Bytes",
            "ASYNOP QQ0QQ " + start.toString("dd.MM.yy"), "", "Wetterdaten WMR918", "",
            "ASYNOP " + start.toString("yyMMdd"), "SXSX"};
}

// The same heading as the file holds it.
QByteArray HeadingBytes(const QDateTime& start)
{
    return Heading(start).join("\r\n").toLatin1() + "\r\n";
}

QString Report(int day, int utcHour)
{
    return QStringLiteral("QQ0QQ  %1%2").arg(day, 2, 10, QLatin1Char('0')).arg(utcHour, 2, 10, QLatin1Char('0'))
        + "1" + kTail;
}

// The main window "Aktiv" on a pseudo-terminal from `start`, the bulletin in the day summary
// (Zeitzone 0: the PC's time is UTC) sent to asynop.txt and archived; no other file is due.
// The minute timer ticks fast.
class AsynopSchedule : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        folder = dir.path() + "/";
        ASSERT_TRUE(pair.IsReady()) << pair.ErrorText().toStdString();
        SetAsynopRecord(data);
        TheProfileTable().Clear();
    }

    void TearDown() override
    {
        if (form) {
            form->tmrSekunden->SetEnabled(false);
            form->minutencount->SetEnabled(false);
            form->logtimer->SetEnabled(false);
        }
        form.reset();
        TheProfileTable().Clear();
        platform::ResetClock();
    }

    void Start(const QDateTime& start)
    {
        platform::SetClock(start);
        settings = ProgramSettings::Defaults(folder);
        form = std::make_unique<TForm1>(data, settings);
        form->StartFolder = folder;
        form->FormCreate();
        settings.autoImport = settings.autoRead = settings.autoLog = settings.autoAPRS = false;
        settings.APRSIntervall = 0;
        settings.ASYNOPIntervall = false;
        settings.Zeitzone = 0;
        settings.ASYNOPLat = "512";
        settings.ASYNOPLong = "0071";
        settings.ASYNOPErdquadrant = 1;
        settings.ASYNOPNach = "73 de QQ0QQ";
        settings.ASYNOPDatei = folder + "asynop.txt";
        settings.ASYNOPArchiv = true;
        form->ComPort1->SetPort(pair.First());
        form->C1Click();
        ASSERT_TRUE(form->C1->isChecked());
        form->minutencount->SetInterval(40);
        ticks = std::make_unique<QSignalSpy>(form->minutencount, &platform::TTimer::Timer);
    }

    // The clock at `moment`, then two ticks of the minute timer: the first runs the round of
    // that minute, the second finds it done.
    void RoundAt(const QDateTime& moment)
    {
        platform::SetClock(moment);
        const qsizetype before = ticks->size();
        ASSERT_TRUE(QTest::qWaitFor([&] { return ticks->size() >= before + 2; }, 15000)) << "the minute timer stood still";
    }

    // A case after another: the window of the last one ends, and its copies and boxes go.
    void NextCase()
    {
        TearDown();
        QFile::remove(Target());
        QDir(folder + "ASYNOP-Archiv").removeRecursively();
        boxes.Clear();
    }

    // The rounds of 06, 12 and 18 UTC on the 17th: the first starts the day's bulletin, and the
    // one sent and archived at 18 UTC holds its whole heading, the three reports and the end block.
    void DaysBulletinFromSixUtc()
    {
        RoundAt(At(17, 6, 0, 5));
        QStringList expected = Heading(At(17, 6, 0, 5)) << Report(17, 6);
        EXPECT_EQ(Lines(Work()), expected) << "06 UTC starts the day's bulletin";
        RoundAt(At(17, 12, 0, 5));
        RoundAt(At(17, 18, 0, 5));
        expected << Report(17, 12) << Report(17, 18) << "/QAM/" << "" << "73 de QQ0QQ";
        EXPECT_EQ(Lines(Target()), expected) << "the bulletin sent at 18 UTC";
        EXPECT_TRUE(Bytes(Target()).startsWith(HeadingBytes(At(17, 6, 0, 5)))) << Bytes(Target()).toStdString();
        EXPECT_EQ(Bytes(Archived(At(17, 18, 0, 5))), Bytes(Target()));
        EXPECT_EQ(Texts(boxes), QStringList()) << "no further box";
    }

    QString Work() const { return AsynopWorkFile(folder); }
    QString Target() const { return folder + "asynop.txt"; }
    QString Archived(const QDateTime& moment) const
    {
        return folder + "ASYNOP-Archiv/" + moment.toString("yyyy.MM.dd. - hh-mm") + ".txt";
    }

    platform::MessageBoxRecorder boxes;
    QTemporaryDir dir;
    QString folder;
    sim::PtyPair pair;
    station::StationData data;
    ProgramSettings settings;
    std::unique_ptr<TForm1> form;
    std::unique_ptr<QSignalSpy> ticks;
};

} // namespace

// Ventolux ran yesterday past 18 UTC, the PC was off over night and is started in the morning:
// the first round of the day starts the day's bulletin, and the copy of 18 UTC holds today's
// heading, today's three reports and one end block.
TEST_F(AsynopSchedule, MorningStartAfterYesterdaysFinishedBulletin)
{
    {
        ProgramSettings yesterday = ProgramSettings::Defaults(folder);
        yesterday.Zeitzone = 0;
        yesterday.ASYNOPLat = "512";
        yesterday.ASYNOPLong = "0071";
        yesterday.ASYNOPNach = "73 de QQ0QQ";
        ASSERT_TRUE(AsynopNewFile(yesterday, folder, At(16, 0, 0, 5)));
        for (int hour : {0, 6, 12, 18})
            ASSERT_TRUE(AsynopAppendReport(data, yesterday, folder, At(16, hour, 0, 5)));
        ASSERT_TRUE(AsynopCloseFile(yesterday, folder));
        ASSERT_EQ(Lines(Work()).value(1), "ASYNOP QQ0QQ 16.12.26");
    }
    Start(At(17, 5, 59, 30));

    RoundAt(At(17, 6, 0, 5));
    QStringList expected = Heading(At(17, 6, 0, 5)) << Report(17, 6);
    EXPECT_EQ(Lines(Work()), expected) << "06 UTC starts the day's bulletin";
    RoundAt(At(17, 12, 0, 5));
    expected << Report(17, 12);
    EXPECT_EQ(Lines(Work()), expected);
    EXPECT_FALSE(QFile::exists(Target()));

    RoundAt(At(17, 18, 0, 5));
    expected << Report(17, 18) << "/QAM/" << "" << "73 de QQ0QQ";
    EXPECT_EQ(Lines(Target()), expected) << "the bulletin sent at 18 UTC";
    EXPECT_EQ(Bytes(Archived(At(17, 18, 0, 5))), Bytes(Target()));
    EXPECT_EQ(Bytes(Work()), Bytes(Target()));
    EXPECT_EQ(Texts(boxes), QStringList()) << "no box";
}

// The disk is full at 06 UTC while the report line is written: its box comes, and the line is
// taken back. With room again, the bulletin sent at 18 UTC holds whole lines only.
TEST_F(AsynopSchedule, ReportLineCutByAFullDiskAtSixUtc)
{
    Start(At(16, 23, 59, 30));
    RoundAt(At(17, 0, 0, 5));
    QStringList expected = Heading(At(17, 0, 0, 5)) << Report(17, 0);
    ASSERT_EQ(Lines(Work()), expected);

    const QByteArray before = Bytes(Work());
    {
        FileSizeLimit full(rlim_t(before.size() + 30)); // the disk is full in the middle of the line
        ASSERT_TRUE(full.Active());
        RoundAt(At(17, 6, 0, 5));
    }
    EXPECT_EQ(Texts(boxes), QStringList({kReportBox}));
    EXPECT_EQ(Bytes(Work()), before) << "the cut line is taken back";
    boxes.Clear();

    RoundAt(At(17, 12, 0, 5));
    expected << Report(17, 12);
    EXPECT_EQ(Lines(Work()), expected) << "the next line starts on a line of its own";
    RoundAt(At(17, 18, 0, 5));
    expected << Report(17, 18) << "/QAM/" << "" << "73 de QQ0QQ";
    EXPECT_EQ(Lines(Target()), expected) << "the bulletin sent at 18 UTC";
    EXPECT_TRUE(Bytes(Target()).endsWith("73 de QQ0QQ\r\n"));
    EXPECT_EQ(Bytes(Archived(At(17, 18, 0, 5))), Bytes(Target()));
    EXPECT_EQ(Texts(boxes), QStringList()) << "no further box";
}

// The disk is full at 00 UTC while the heading is written over yesterday's bulletin, in its last
// lines: both boxes come and nothing of the cut heading is left (in a folder that keeps its
// files, an empty file: no report line without its heading), so that the 06 UTC round starts the
// day's bulletin and the bulletin sent at 18 UTC holds one whole heading.
TEST_F(AsynopSchedule, HeadingCutByAFullDiskAtZeroUtc)
{
    const QByteArray heading = HeadingBytes(At(17, 0, 0, 5));
    const qsizetype endOfHeading = heading.indexOf("SXSX");
    struct Case {
        const char* what;
        qsizetype room; // bytes the heading may take before the disk is full
        bool folderKeepsFiles;
    };
    const Case cases[] = {
        {"cut after the date line", endOfHeading, false},
        {"cut inside SXSX", endOfHeading + 2, false},
        {"cut between the CR and LF of SXSX", heading.size() - 1, false},
        {"cut inside SXSX in a folder that keeps its files", endOfHeading + 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NextCase();
        ASSERT_NO_FATAL_FAILURE(WriteFile(Work(), HeadingBytes(At(16, 0, 0, 5)) + "/QAM/\r\n\r\n73 de QQ0QQ\r\n"));
        ASSERT_NO_FATAL_FAILURE(Start(At(16, 23, 59, 30)));
        {
            std::optional<ReadOnlyFolder> keeps;
            if (c.folderKeepsFiles) {
                keeps.emplace(folder);
                if (!keeps->Refuses())
                    continue; // this file system cannot make a folder keep its files
            }
            FileSizeLimit full(rlim_t(c.room));
            ASSERT_TRUE(full.Active());
            RoundAt(At(17, 0, 0, 5));
        }
        EXPECT_EQ(Texts(boxes), QStringList({"Fehler: ASYNOP-Datei konnte nicht eröffnet werden", kReportBox}));
        if (c.folderKeepsFiles)
            EXPECT_EQ(Bytes(Work()).toStdString(), "") << "what the round left in the file";
        else
            EXPECT_FALSE(QFile::exists(Work())) << "left of the heading: " << Bytes(Work()).toStdString();
        boxes.Clear();
        ASSERT_NO_FATAL_FAILURE(DaysBulletinFromSixUtc());
    }
}

// Ventolux ended part way through the 00 UTC heading (a power cut, a crash), or the cut heading
// could be neither removed nor emptied: started again in the morning, the working file has the
// day's date line without the rest of its heading. It is no bulletin of the day: the 06 UTC
// round starts the day's bulletin, and the one sent at 18 UTC holds one whole heading.
TEST_F(AsynopSchedule, AWorkingFileWithItsHeadingCutIsNoBulletinOfTheDay)
{
    const QByteArray heading = HeadingBytes(At(17, 0, 0, 5));
    const qsizetype endOfHeading = heading.indexOf("SXSX");
    struct Case {
        const char* what;
        qsizetype kept; // bytes of the heading in the file
    };
    const Case cases[] = {
        {"cut after the date line", endOfHeading},
        {"cut inside SXSX", endOfHeading + 2},
        {"cut between the CR and LF of SXSX", heading.size() - 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NextCase();
        ASSERT_NO_FATAL_FAILURE(WriteFile(Work(), heading.left(c.kept)));
        ASSERT_NO_FATAL_FAILURE(Start(At(17, 5, 59, 30)));
        ASSERT_NO_FATAL_FAILURE(DaysBulletinFromSixUtc());
    }
}

// Ventolux ended part way through a step (the PC switched off, a crash) and left the working
// file ending in a cut line. Started again, the next step takes the cut part back first: its
// report line or end block starts a line of its own, and the bulletin sent at 18 UTC holds
// whole lines only, without the round that was cut. What a person left at the end without a line
// end stays and is ended first: a remark, a report line saved again without its line end.
TEST_F(AsynopSchedule, ALineLeftCutByAProgramThatEndedIsTakenBackBeforeTheNextOne)
{
    auto line = [](const QString& text) { return text.toLatin1() + "\r\n"; };
    const QByteArray heading = HeadingBytes(At(17, 0, 0, 5));
    const QByteArray r0 = line(Report(17, 0)), r6 = line(Report(17, 6)), r12 = line(Report(17, 12)),
                     r18 = line(Report(17, 18));
    const QByteArray end = "/QAM/\r\n\r\n73 de QQ0QQ\r\n";
    const QByteArray remark = "Bemerkung: Sensor gewartet";
    struct Case {
        const char* what;
        QByteArray left;     // the working file as it was left
        int restart;         // the UTC hour whose round comes first after the start; 18: none
        QByteArray expected; // the bulletin sent at 18 UTC, or the working file after the menu's end
    };
    const Case cases[] = {
        {"cut inside the 00 UTC report line", heading + r0.left(20), 6, heading + r6 + r12 + r18 + end},
        {"the 00 UTC line whole but for its LF", heading + r0.chopped(1), 6,
         heading + r0 + r6 + r12 + r18 + end},
        {"cut inside the 06 UTC line after a whole 00 UTC line", heading + r0 + r6.left(30), 12,
         heading + r0 + r12 + r18 + end},
        // At 18 UTC the end block was cut; the user ends the file from the menu.
        {"the end block cut part way", heading + r0 + r6 + r12 + r18 + end.left(15), 18,
         heading + r0 + r6 + r12 + r18 + "/QAM/\r\n\r\n" + end},
        {"the end block cut inside /QAM/", heading + r0 + r6 + r12 + r18 + "/QA", 18,
         heading + r0 + r6 + r12 + r18 + end},
        {"a remark typed at the end", heading + r0 + remark, 6,
         heading + r0 + remark + "\r\n" + r6 + r12 + r18 + end},
        {"the 06 UTC line saved again without its line end", heading + r0 + r6.chopped(2), 12,
         heading + r0 + r6 + r12 + r18 + end},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NextCase();
        ASSERT_NO_FATAL_FAILURE(WriteFile(Work(), c.left));
        if (c.restart == 18) {
            ASSERT_NO_FATAL_FAILURE(Start(At(17, 18, 5, 0)));
            form->Dateieende->trigger();
            EXPECT_EQ(Bytes(Work()).toStdString(), c.expected.toStdString());
            EXPECT_FALSE(QFile::exists(Target())) << "the menu's end sends nothing";
        } else {
            ASSERT_NO_FATAL_FAILURE(Start(At(17, c.restart - 1, 59, 30)));
            for (int hour = c.restart; hour <= 18; hour += 6)
                RoundAt(At(17, hour, 0, 5));
            EXPECT_EQ(Bytes(Target()).toStdString(), c.expected.toStdString()) << "the bulletin sent at 18 UTC";
            EXPECT_EQ(Bytes(Archived(At(17, 18, 0, 5))), Bytes(Target()));
        }
        EXPECT_EQ(Texts(boxes), QStringList()) << "no box";
    }
}
