// The simulator writes station groups to a pseudo-terminal; the main window, switched active on
// the other end, shows its values, as do the wind list and the open wind rose.
#include "client/alarm_list.h"
#include "client/main_window.h"
#include "client/string_grid.h"
#include "client/wind_list.h"
#include "client/wind_rose.h"
#include "platform/clock.h"
#include "platform/serial_port.h"
#include "reports/program_settings.h"
#include "station/station_data.h"
#include "tools/pty_pair.h"

#include "minute_tick.h"

#include "view_windows.h"

#include <QApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

using namespace ventolux;

namespace {

QString U(const char* text)
{
    return QString::fromUtf8(text);
}

QString Stationsim()
{
    return qEnvironmentVariable("TOOLS_DIR") + "/stationsim";
}

struct EndToEnd : ::testing::Test
{
    // A moment at which the minute's steps are due with nothing of their own (no bulletin hour),
    // so that the run does not depend on the time of day.
    platform::ClockFixture clock{QDateTime(QDate(2026, 6, 3), QTime(10, 17, 30))};
    QTemporaryDir folder;
    station::StationData data;
    ProgramSettings settings;
    std::unique_ptr<TForm1> form;
    std::unique_ptr<ViewWindows> views;

    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        form = std::make_unique<TForm1>(data, settings);
        form->StartFolder = folder.path() + "/";
        form->FormCreate();
        views = std::make_unique<ViewWindows>(*form, data);
        form->show();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        if (form && form->C1->isChecked())
            form->C1Click();
        views.reset();
    }
    // Runs the simulator once with the given values and waits for it to finish.
    void Simulate(const QString& device, const QStringList& values)
    {
        QProcess sim;
        sim.start(Stationsim(), QStringList{"--device", device, "--count", "1", "--interval-ms", "0"} + values);
        ASSERT_TRUE(sim.waitForFinished(30000)) << sim.errorString().toStdString();
        ASSERT_EQ(sim.exitCode(), 0) << sim.readAllStandardError().toStdString();
    }
    QString Text(const char* label) const
    {
        const auto* l = form->findChild<QLabel*>(label);
        return l ? l->text() : QString("no label ") + label;
    }
};

} // namespace

TEST_F(EndToEnd, SimulatorValuesReachTheMainWindowTheWindListAndTheOpenRose)
{
    sim::PtyPair pair;
    ASSERT_TRUE(pair.IsReady()) << pair.ErrorText().toStdString();
    const int year = platform::Date().year();

    form->ComPort1->SetPort(pair.First());
    form->C1->trigger();
    ASSERT_TRUE(form->C1->isChecked());
    ASSERT_TRUE(form->ComPort1->Connected());
    form->Windrose1->trigger();
    form->N5xWind1->trigger();
    QApplication::processEvents();
    ASSERT_TRUE(views->rose->isVisible());

    const QStringList values = {
        "--time", "07:05:09", "--date", "03.06", "--temp-in", "21.5", "--temp-out", "-5.3",
        "--hum-in", "45", "--hum-out", "81", "--pressure", "1003", "--sea-level", "1013.4",
        "--trend", "1", "--forecast", "8", "--dew-in", "9", "--dew-out", "7",
        "--rain-rate", "3", "--rain-yesterday", "12", "--rain-total", "1234",
        "--gust", "13.4", "--dir", "237", "--avg", "5.2", "--avg-dir", "225",
        "--max-gust", "25.5", "--max-dir", "270", "--chill", "-7", "--display", "5",
        "--dc", "--battery"};
    Simulate(pair.Second(), values);
    // The wind group comes last in a round: once it is shown, all five are.
    EXPECT_TRUE(QTest::qWaitFor([&] { return Text("Label66") == U("Aktuell: 13,4 m/s - 237°"); }, 20000))
        << Text("Label66").toStdString();

    const QString date = QString("03.06.%1").arg(year);
    struct Expected
    {
        const char* label;
        QString text;
    };
    const Expected expected[] = {
        {"Label1", "07:05:09"},
        {"Label2", date},
        {"Label8", "Aktuell 45%"},
        {"Label5", "Aktuell 81%"},
        {"Label9", "Hi 45%"},
        {"Label7", "07:05  " + date},
        {"Label22", U("Aktuell 21,5 °C")},
        {"Label29", U("Aktuell -5,3°C")},
        {"Label30", U("Hi -5,3 °C")},
        {"Label34", "07:05  " + date},
        {"Label37", "Local: 1003 mb"},
        {"Label38", "Sealevel: 1013,4 mb"},
        {"Label39", "Trend: steigend"},
        {"Label40", "Vorhersage: regnerisch"},
        {"Label42", U("Aktuell 9°C")},
        {"Label46", U("Aktuell 7°C")},
        {"Label55", "Rate: 3 mm/h"},
        {"Label56", "Gestern: 12 mm"},
        {"Label57", "Total: 1234 mm"},
        {"Label67", U("Durchschnitt: 5,2 m/s - 225°")},
        {"Label68", U("Böe: 25,5 m/s - 270°")},
        {"Label72", U("Aktuell: -7°C")},
        {"Label80", "DC"},
        {"Label83", "Wind"},
    };
    for (const Expected& e : expected)
        EXPECT_EQ(Text(e.label), e.text) << e.label;
    EXPECT_EQ(form->ProgressBar3->value(), -5);
    EXPECT_EQ(form->ProgressBar4->value(), 21);
    EXPECT_EQ(form->ProgressBar5->value(), 13);
    EXPECT_EQ(form->Shape1->BrushColor(), QColor(0, 0, 255));
    EXPECT_FALSE(form->Image1->Picture().isNull());
    EXPECT_FALSE(form->Image2->Picture().isNull());

    // The open rose shows the simulator's wind.
    EXPECT_EQ(views->rose->Label1->text(), "13,4 m/s");
    EXPECT_EQ(views->rose->Label2->text(), U("237°"));
    EXPECT_EQ(views->rose->Shape1->BrushColor(), QColor(0, 244, 255));
    const QRect dot = views->rose->Shape1->geometry();
    EXPECT_EQ(QPoint(dot.x() + dot.width() / 2, dot.y() + dot.height() / 2), QPoint(55, 179));

    // A minute passes: its highest gust goes into the ring, and the next groups show it in the list.
    MinuteTick(*form);
    Simulate(pair.Second(), QStringList(values).replaceInStrings("13.4", "9.8"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return Text("Label66") == U("Aktuell: 9,8 m/s - 237°"); }, 20000))
        << Text("Label66").toStdString();
    for (int row = 1; row <= 4; ++row)
        EXPECT_EQ(views->wind->StringGrid1->Cells(0, row), "0") << row;
    EXPECT_EQ(views->wind->StringGrid1->Cells(0, 5), "13,4");
    EXPECT_EQ(Text("Label78"), "Max seit 5min: 13,4 m/s");
    EXPECT_EQ(views->rose->Label1->text(), "9,8 m/s");
}
