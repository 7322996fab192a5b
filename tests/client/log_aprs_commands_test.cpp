#include "client/main_window.h"
#include "common/read_only_folder.h"
#include "platform/clock.h"
#include "platform/message_box.h"
#include "platform/text_file.h"
#include "platform/timer.h"
#include "reports/aprsprop_dialog.h"
#include "reports/logprop_dialog.h"
#include "reports/program_settings.h"
#include "reports/weather_log.h"
#include "station/station_data.h"

#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>
#include <optional>

using namespace ventolux;

namespace {

// The main window on a record, settings and program folder of its own.
class LogAprsCommands : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        folder = dir.path() + "/";
        settings = ProgramSettings::Defaults(folder);
        settings.autoImport = false;
        settings.autoRead = false;
        data.HumOut.Current = 65;
        data.Wind.AvgDir = 270;
        form = std::make_unique<TForm1>(data, settings);
        form->StartFolder = folder;
        form->FormCreate();
    }
    QStringList LogLines() const
    {
        const QString log = folder + "t14.12.2002.txt";
        return QFile::exists(log) ? platform::ReadTextLines(log) : QStringList();
    }

    platform::ClockFixture clock{QDateTime(QDate(2002, 12, 14), QTime(14, 22, 40))};
    platform::MessageBoxRecorder boxes;
    QTemporaryDir dir;
    QString folder;
    station::StationData data;
    ProgramSettings settings;
    std::unique_ptr<TForm1> form;
};

} // namespace

TEST_F(LogAprsCommands, FirstCompleteDataSetWritesLogAndAprsAsChosen)
{
    struct Case { bool autoLog, autoAPRS; int logLines; bool aprs; };
    const Case cases[] = {{true, true, 2, true}, {true, false, 2, false}, {false, true, 0, true}, {false, false, 0, false}};
    for (const Case& c : cases) {
        QFile::remove(folder + "t14.12.2002.txt");
        QFile::remove(folder + "aprs.txt");
        settings.autoLog = c.autoLog;
        settings.autoAPRS = c.autoAPRS;
        form->GroupReceived.fill(true);
        form->FirstDataSetPending = true;
        form->FirstCompleteDataSet();
        EXPECT_EQ(LogLines().size(), c.logLines) << c.autoLog << c.autoAPRS;
        EXPECT_EQ(QFile::exists(folder + "aprs.txt"), c.aprs) << c.autoLog << c.autoAPRS;
    }
    EXPECT_TRUE(boxes.Empty());
}

TEST_F(LogAprsCommands, TimerAndCommandsWrite)
{
    form->logtimerTimer();
    form->JETZTLogupdaten1->trigger();
    EXPECT_EQ(LogLines().size(), 3); // header and two lines

    form->MinuteGustRing = {31, 54, 40, 12, 0};
    form->RainSinceRollover = 3;
    form->JETZTAPRSerstellen1->trigger();
    const QStringList aprs = platform::ReadTextLines(folder + "aprs.txt");
    ASSERT_EQ(aprs.size(), 2);
    EXPECT_EQ(aprs[0], "Dez 14 2002 14:22");
    EXPECT_TRUE(aprs[1].startsWith("270/000g012t032h65b00000r000P000p012m/")) << aprs[1].toStdString();
}

TEST_F(LogAprsCommands, LogDialogSetsTheMainWindowsTimer)
{
    Tlogprop dialog(settings, *form->logtimer, form.get());
    logprop = &dialog;
    QTimer::singleShot(0, &dialog, [&dialog] {
        dialog.Edit1->setText("15");
        dialog.OKButton->click();
    });
    form->Log1->trigger();
    logprop = nullptr;
    EXPECT_EQ(form->logtimer->Interval(), 15u * 60000u);
    EXPECT_TRUE(form->logtimer->Enabled());
}

// The day's log was left ending in a cut line (the PC switched off while a line was written): the
// log timer's next line takes the cut part back and starts a line of its own. A file that holds
// nothing but a cut header is made anew, also in a folder that lets no file be removed or made.
// What a person left at the end without a line end stays as it is and is ended first: a note, a
// line saved again without its line end, a log saved with CR line ends.
TEST_F(LogAprsCommands, ALogLineLeftCutIsTakenBackBeforeTheTimersNextLine)
{
    auto line = [](const QString& text) { return text.toLatin1() + "\r\n"; };
    const QByteArray header = line(WeatherLogHeader());
    const QByteArray value = line(WeatherLogLine(data, platform::Now()));
    QByteArray crEnded = header.chopped(1);
    for (int i = 0; i < 9; ++i)
        crEnded += value.chopped(1);
    const QByteArray note = "Notiz: Regenmesser gereinigt";
    struct Case {
        const char* what;
        QByteArray left;       // the log as it was left
        bool folderKeepsFiles; // the folder lets no file be removed or made
        QByteArray whole;      // what stays of it
    };
    const Case cases[] = {
        {"cut part way through a line", header + value + value.left(30), false, header + value},
        {"a CR without its LF", header + value + value.chopped(1), false, header + value + value},
        {"the header cut part way", header.left(20), false, header},
        {"the header cut part way, in a folder that keeps its files", header.left(20), true, header},
        {"a note typed after the last line", header + value + note, false, header + value + note + "\r\n"},
        {"the last line saved again without its line end", header + value + value.chopped(2), false,
         header + value + value},
        {"a log saved with CR line ends", crEnded, false, crEnded + "\n"},
    };
    const QString log = folder + "t14.12.2002.txt";
    QSignalSpy ticks(form->logtimer, &platform::TTimer::Timer);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile file(log);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(c.left), c.left.size());
        file.close();
        ticks.clear();
        {
            std::optional<ReadOnlyFolder> keeps;
            if (c.folderKeepsFiles) {
                keeps.emplace(folder);
                if (!keeps->Refuses())
                    continue; // this file system cannot make a folder keep its files
            }
            form->logtimer->SetInterval(30);
            form->logtimer->SetEnabled(true);
            ASSERT_TRUE(QTest::qWaitFor([&] { return !ticks.isEmpty(); }, 15000)) << "the log timer stood still";
            form->logtimer->SetEnabled(false);
        }
        QByteArray expected = c.whole;
        for (qsizetype i = 0; i < ticks.size(); ++i)
            expected += value;
        QFile written(log);
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        EXPECT_EQ(written.readAll().toStdString(), expected.toStdString());
    }
    EXPECT_TRUE(boxes.Empty()) << boxes.Last().text.toStdString();
}
