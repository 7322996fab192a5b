// Time of one main window fill on a realistic record, with the wind list and the open rose.
#include "client/main_window.h"
#include "client/main_window_fill.h"
#include "client/wind_list.h"
#include "client/wind_rose.h"
#include "station/station_data.h"

#include <QApplication>
#include <benchmark/benchmark.h>

namespace {

// Each brace list fills its group's members in declaration order. The aim is a record where every
// field of every group has a plausible, mostly non-zero value to display.
station::StationData RealisticRecord()
{
    station::StationData d;
    d.Clock = {9, 5, 7, 3, 6};
    d.AlarmTime = {30, 6, true};
    d.HumIn = {45, 30, 70, {{0, 12, 4, 2, 6}, 38}, {{0, 45, 23, 1, 6}, 52}, false, true, true};
    d.HumOut = {81, 20, 90, {{0, 0, 15, 9, 6}, 40}, {{0, 30, 5, 8, 6}, 97}, false, true, false};
    d.TempIn = {215, 50, 86, {{0, 1, 3, 1, 6}, 189}, {{0, 2, 16, 2, 6}, 243}, true, true, true};
    d.TempOut = {-53, 14, 95, {{0, 3, 5, 3, 6}, -112}, {{0, 4, 14, 4, 6}, 200}, false, false, false};
    d.Baro = {1003, 10134, 4, true, 2, 4};
    d.DewIn = {9, 3, {{0, 5, 6, 5, 6}, 2}, {{0, 6, 7, 6, 6}, 12}, true};
    d.DewOut = {7, 16, {{0, 7, 8, 7, 6}, 0}, {{0, 8, 9, 8, 6}, 15}, false};
    d.Rain = {3, 12, 1234, 5, {0, 0, 0, 1, 1}, true, false};
    d.Wind = {134, 237, 140, 52, 225, 255, 270, {0, 59, 23, 2, 6}, 30, true};
    d.Chill = {-7, -12, {0, 10, 6, 30, 5}, -10, true};
    d.Power = {false, false};
    d.DisplaySection = 1;
    return d;
}

struct Windows
{
    // Must stay declared before rose, because members are built in declaration order and rose is
    // constructed from data.
    station::StationData data = RealisticRecord();
    ventolux::TForm1 form;
    ventolux::Twindx5 windList{&form};
    ventolux::TWindrose rose{&form, data};
    Windows()
    {
        // These form values are set once and never changed, so every iteration fills against the
        // same form state.
        form.MinuteGustRing = {31, 54, 40, 12, 0};
        form.RainSinceRollover = 17;
        form.show();
        windList.show();
        rose.show();
        // Shows all three windows and runs the pending layout and paint events once, so the first
        // timed iteration does not also pay for the initial display.
        QApplication::processEvents();
    }
};

// The record stays the same: labels get equal texts, the trend pictures are not redrawn.
void BM_FillUnchangedRecord(benchmark::State& state)
{
    Windows w;
    for (auto _ : state)
        ventolux::FillMainWindow(w.form, w.data, &w.windList, &w.rose);
}
BENCHMARK(BM_FillUnchangedRecord)->Unit(benchmark::kMicrosecond);

// Every fill brings new values, with a trend and forecast change on every call.
void BM_FillChangingRecord(benchmark::State& state)
{
    Windows w;
    // quint16 wraps after 65535. Every value below is taken modulo a range, so it stays valid
    // across the wrap.
    quint16 n = 0;
    for (auto _ : state) {
        ++n;
        w.data.Wind.GustSpeed = n % 600;
        w.data.Wind.GustDir = n % 360;
        // Gives outdoor temperatures from -200 up to 299.
        w.data.TempOut.Current = -200 + n % 500;
        w.data.Clock.Second = n % 60;
        // With odd n the trend is 1 and the forecast 2; with even n they are 4 and 8. Consecutive
        // calls therefore always differ.
        w.data.Baro.Trend = n % 2 ? 1 : 4;
        w.data.Baro.Forecast = n % 2 ? 2 : 8;
        ventolux::FillMainWindow(w.form, w.data, &w.windList, &w.rose);
    }
}
BENCHMARK(BM_FillChangingRecord)->Unit(benchmark::kMicrosecond);

// The fill and the repaint of every window it touched.
void BM_FillAndRepaint(benchmark::State& state)
{
    Windows w;
    quint16 n = 0;
    for (auto _ : state) {
        ++n;
        w.data.Wind.GustSpeed = n % 600;
        w.data.TempIn.Current = 150 + n % 100;
        ventolux::FillMainWindow(w.form, w.data, &w.windList, &w.rose);
        // Runs the repaints queued by the fill inside the timed loop, so each iteration includes
        // the cost of drawing.
        QApplication::processEvents();
    }
}
BENCHMARK(BM_FillAndRepaint)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    // Uses the offscreen platform so the benchmark runs without a display, unless the caller has
    // already chosen a platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Runs after QApplication, which removes Qt's own options from argv; the benchmark library
    // then parses what remains.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
