// The boxes of failing scheduled writers, with the main window's real timers on the test's
// clock: the ticks run to their end whatever box is open, and a failure's box is not stacked.
#include "client/main_window.h"
#include "platform/clock.h"
#include "platform/message_box.h"
#include "platform/serial_port.h"
#include "platform/timer.h"
#include "reports/asynop_bulletin.h"
#include "reports/profiles.h"
#include "reports/program_settings.h"
#include "station/station_data.h"
#include "tools/pty_pair.h"

#include "common/open_boxes.h"
#include "common/unexpected_boxes.h"
#include "common/print_qstring.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace ventolux;

namespace {

const QString kAprsBox = "APRS: Fehler beim Erstellen der APRS-Datei";
const QString kLogBox = "Wetterlog: Fehler beim erstellen oder beim Anhängen von Daten des Wetterlogs";

QDateTime At(int h, int m, int s)
{
    return QDateTime(QDate(2026, 12, 16), QTime(h, m, s));
}

// "Aktiv" from 17:59 with the APRS file due every minute in a folder that cannot be made, the
// bulletin four a day (due at 18 UTC) and a daily profile file at 18:05; the minute timer
// ticks fast.
class ScheduledBoxes : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        folder = dir.path() + "/";
        QFile blocker(folder + "kein-ordner");
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly)); // a file where the writers expect a folder
        ASSERT_TRUE(pair.IsReady()) << pair.ErrorText().toStdString();
        platform::SetClock(At(17, 59, 30));
        settings = ProgramSettings::Defaults(folder);
        form = std::make_unique<TForm1>(data, settings);
        form->StartFolder = folder;
        form->FormCreate();
        TheProfileTable().Clear();
        TheProfileTable().Add("Rundspruch");
        TheProfileTable().Add("DB0ABC");
        TheProfileTable().Profile(2).Uhrzeit = "18:05";
        settings.autoImport = settings.autoRead = settings.autoLog = settings.autoAPRS = false;
        settings.APRSIntervall = 1;
        settings.APRSDatei = folder + "kein-ordner/aprs.txt";
        settings.ASYNOPIntervall = true;
        settings.Zeitzone = 0;
        settings.ASYNOPDatei = folder + "asynop.txt";
        settings.WinGTImport = folder;
        form->ComPort1->SetPort(pair.First());
        form->C1Click();
        ASSERT_TRUE(form->C1->isChecked());
        form->minutencount->SetInterval(40);
    }

    void TearDown() override
    {
        StopTicks();
        CloseAllBoxes();
        form.reset();
        TheProfileTable().Clear();
        platform::ResetClock();
    }

    void StopTicks()
    {
        if (!form)
            return;
        form->tmrSekunden->SetEnabled(false);
        form->minutencount->SetEnabled(false);
        form->logtimer->SetEnabled(false);
    }

    // Ticks that stand still in a box never come back here: after a while the ticks are
    // stopped and the boxes closed, so that the test ends and tells it.
    void Watchdog()
    {
        QTimer::singleShot(20000, form.get(), [this] {
            stoodStill = true;
            StopTicks();
            auto* closer = new QTimer(form.get());
            QObject::connect(closer, &QTimer::timeout, [] {
                for (QMessageBox* box : OpenBoxes())
                    box->buttons().first()->click();
            });
            closer->start(10);
        });
    }

    bool Wait(const std::function<bool()>& done) { return QTest::qWaitFor([&] { return stoodStill || done(); }, 15000); }

    RealBoxesExpected realBoxes;
    QTemporaryDir dir;
    QString folder;
    sim::PtyPair pair;
    station::StationData data;
    ProgramSettings settings;
    std::unique_ptr<TForm1> form;
    bool stoodStill = false;
};

} // namespace

TEST_F(ScheduledBoxes, TheTickRunsToItsEndBeforeTheWritersBoxIsShown)
{
    platform::MessageBoxRecorder boxes;
    platform::SetClock(At(18, 0, 5));
    TheProfileTable().Profile(2).Uhrzeit = "18:00";
    bool bulletinThere = false, profileThere = false;
    boxes.SetWhileOpen([&](const platform::RecordedBox& box) {
        if (box.caption != "APRS")
            return;
        bulletinThere = QFile::exists(folder + "asynop.txt");
        profileThere = QFile::exists(folder + "DB0ABC.txt");
        StopTicks();
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return !boxes.Empty(); }, 15000));
    ASSERT_EQ(boxes.Boxes().size(), 1);
    EXPECT_EQ(boxes.Last().caption + ": " + boxes.Last().text, kAprsBox);
    EXPECT_TRUE(bulletinThere) << "the bulletin of 18 UTC waited for the APRS box";
    EXPECT_TRUE(profileThere) << "the profile file of 18:00 waited for the APRS box";
}

TEST_F(ScheduledBoxes, EveryStepRunsOnItsScheduleWhileTheBoxesStayOpenOnce)
{
    Watchdog();
    settings.LogOrdner = folder + "kein-ordner/";
    form->logtimer->SetInterval(40);
    QSignalSpy minuteTicks(form->minutencount, &platform::TTimer::Timer);
    QSignalSpy logTicks(form->logtimer, &platform::TTimer::Timer);

    ASSERT_TRUE(Wait([&] { return OpenTexts().size() == 2 && minuteTicks.size() > 10 && logTicks.size() > 10; }));
    EXPECT_FALSE(stoodStill) << "the ticks stood still in a box";
    EXPECT_EQ(OpenTexts(), (QStringList{kAprsBox, kLogBox}));

    platform::SetClock(At(18, 0, 10));
    EXPECT_TRUE(Wait([&] { return QFile::exists(folder + "asynop.txt"); })) << "no bulletin of 18 UTC";
    platform::SetClock(At(18, 5, 10));
    EXPECT_TRUE(Wait([&] { return QFile::exists(folder + "DB0ABC.txt"); })) << "no profile file of 18:05";
    EXPECT_FALSE(stoodStill) << "the ticks stood still in a box";
    EXPECT_EQ(OpenTexts(), (QStringList{kAprsBox, kLogBox}));

    // The box closed while the failure goes on: it is told again.
    for (QMessageBox* box : OpenBoxes())
        if (box->windowTitle() == "APRS")
            box->buttons().first()->click();
    EXPECT_TRUE(Wait([&] { return OpenTexts().size() == 2 && !stoodStill; }));
    EXPECT_EQ(OpenTexts(), (QStringList{kAprsBox, kLogBox}));

    // The folder back: the file is written at the next tick, and no further box comes.
    ASSERT_TRUE(QFile::remove(folder + "kein-ordner"));
    ASSERT_TRUE(QDir().mkdir(folder + "kein-ordner"));
    CloseAllBoxes();
    EXPECT_TRUE(Wait([&] { return QFile::exists(folder + "kein-ordner/aprs.txt"); }));
    const int ticks = int(minuteTicks.size());
    EXPECT_TRUE(Wait([&] { return minuteTicks.size() > ticks + 3; }));
    EXPECT_TRUE(OpenTexts().isEmpty()) << OpenTexts().join('|').toStdString();
}
