// Takes the pictures of the README: the main window filled from the station simulator over a
// pseudo-terminal, the wind rose, the thermometer gauge and the locator dialog. Run it on a
// display (Xvfb): screenshots STATIONSIM OUTDIR.
#include "client/alarm_list.h"
#include "client/analog.h"
#include "client/locator.h"
#include "client/main_window.h"
#include "client/wind_list.h"
#include "client/wind_rose.h"
#include "platform/clock.h"
#include "platform/serial_port.h"
#include "reports/program_settings.h"
#include "station/station_data.h"
#include "tools/pty_pair.h"

#include "minute_tick.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <memory>

using namespace ventolux;

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: screenshots STATIONSIM OUTDIR\n");
        return 2;
    }
    const QString stationsim = QString::fromLocal8Bit(argv[1]);
    const QDir out(QString::fromLocal8Bit(argv[2]));

    sim::PtyPair pair;
    if (!pair.IsReady()) {
        std::fprintf(stderr, "%s\n", qPrintable(pair.ErrorText()));
        return 1;
    }
    QTemporaryDir folder;
    station::StationData data;
    ProgramSettings settings;
    // The program's clock runs on minute by minute as the pictures need it.
    platform::SetClock(QDateTime(QDate::currentDate(), QTime(7, 0, 0)));
    TForm1 form(data, settings);
    form.StartFolder = folder.path() + "/";
    form.FormCreate();
    Talarmfrm alarms(&form);
    TWindrose rose(&form, data);
    Twindx5 wind(&form);
    alarmfrm = &alarms;
    Windrose = &rose;
    windx5 = &wind;
    form.show();
    form.move(0, 0);
    form.ComPort1->SetPort(pair.First());
    form.C1->trigger();
    form.Windrose1->trigger();
    QApplication::processEvents();

    auto simulate = [&](const QString& gust, const QString& rainTotal) {
        QProcess sim;
        sim.start(stationsim, {"--device", pair.Second(), "--count", "1", "--interval-ms", "0",
                               "--temp-in", "21.5", "--temp-in-min", "19.8", "--temp-in-max", "22.4",
                               "--temp-out", "-3.7", "--temp-out-min", "-6.2", "--temp-out-max", "1.9",
                               "--hum-in", "43", "--hum-out", "87", "--hum-out-min", "71",
                               "--pressure", "1002", "--sea-level", "1019.6", "--trend", "4",
                               "--forecast", "4", "--dew-in", "8", "--dew-out", "1",
                               "--rain-rate", "0", "--rain-yesterday", "3", "--rain-total", rainTotal,
                               "--gust", gust, "--dir", "237", "--avg", "5.8", "--avg-dir", "240",
                               "--max-gust", "19.3", "--max-dir", "250", "--chill", "-8",
                               "--chill-min", "-11", "--display", "1"});
        sim.waitForFinished(30000);
    };
    // Two minutes of a station: the status bar counts down, and the day's rain has grown.
    simulate("14.1", "417");
    if (!QTest::qWaitFor([&] { return form.Label66->text().startsWith("Aktuell: 14,1"); }, 20000))
        std::fprintf(stderr, "no wind group arrived\n");
    platform::AdvanceClock(60000);
    MinuteTick(form);
    simulate("12.6", "419");
    if (!QTest::qWaitFor([&] { return form.Label66->text().startsWith("Aktuell: 12,6"); }, 20000))
        std::fprintf(stderr, "no second wind group arrived\n");
    platform::AdvanceClock(60000);
    MinuteTick(form);
    simulate("12.6", "419");
    if (!QTest::qWaitFor([&] { return form.Label79->text() == "Seit 24h: 2 mm"; }, 20000))
        std::fprintf(stderr, "no rain since the start\n");
    platform::AdvanceClock(17000);
    form.tmrSekundenTimer();
    rose.move(form.frameGeometry().right() + 10, 0);
    QTest::qWait(300); // let the windows paint
    bool ok = form.grab().save(out.filePath("main_window.png")) &&
              rose.grab().save(out.filePath("wind_rose.png"));

    // The gauge on the indoor temperature, opened as "graphische Anzeige..." on its box.
    Tanalog gauge(&form, data);
    analog = &gauge;
    form.PopupFor(form.GroupBox4, QPoint(0, 0));
    form.PopupMenu1->hide();
    form.qsthermo->trigger();
    gauge.move(rose.frameGeometry().right() + 10, 0);
    // The locator dialog as "Locator..." opens it, on the default own locator.
    TLocator locator(settings, &form);
    locator.show();
    locator.move(rose.frameGeometry().left(), rose.frameGeometry().bottom() + 10);
    QTest::qWait(300);
    ok = gauge.grab().save(out.filePath("thermometer.png")) && ok;
    ok = locator.grab().save(out.filePath("locator.png")) && ok;
    locator.hide();
    analog = nullptr;
    if (form.C1->isChecked())
        form.C1Click();
    alarmfrm = nullptr;
    Windrose = nullptr;
    windx5 = nullptr;
    return ok ? 0 : 1;
}
