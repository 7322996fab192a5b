// Time of the shut-down save and the start-up load of rorav.ini with all 100 profiles in use,
// each with a full subject and several lines before and after the data. A save is one
// replacement of the file, a load reads it once, as SaveSettings and LoadSettings do.
#include "client/settings_file.h"
#include "reports/profiles.h"
#include "reports/program_settings.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

using namespace ventolux;

ProfileTable FullTable()
{
    ProfileTable t;
    for (int k = 1; k <= MaxProfiles; ++k) {
        t.Add(QStringLiteral("Profil Nr. %1").arg(k));
        ProfileRecord& p = t.Profile(k);
        p.Empfaenger = QStringLiteral("WETTER@DB0ABC");
        p.Absender = QStringLiteral("DL1ABC");
        p.Betreff = QStringLiteral("Wetterbericht aus Kärnten, Profil %1").arg(k);
        QStringList vor, nach;
        for (int i = 0; i < 8; ++i) {
            vor.append(QStringLiteral("Zeile %1 vor den Daten, mit Komma und \"Zitat\"").arg(i));
            nach.append(QStringLiteral("Zeile %1 nach den Daten: 73 de DL1ABC").arg(i));
        }
        p.Vor = ToCommaText(vor);
        p.Nach = ToCommaText(nach);
        p.WieWinGT = k % 2 == 0;
        p.Uhrzeit = QStringLiteral("16:57");
    }
    return t;
}

struct Setup {
    QTemporaryDir dir;
    QString folder = dir.path() + u'/';
    ProgramSettings settings = ProgramSettings::Defaults(folder);
    ProfileTable profiles = FullTable();
    WindowSettings window;
};

// The first save: no file yet.
void BM_SaveSettingsNewFile(benchmark::State& state)
{
    Setup s;
    const QString path = SettingsFileName(s.folder);
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(path);
        state.ResumeTiming();
        SaveSettingsFile(path, s.settings, s.profiles, s.window);
    }
    state.counters["file_bytes"] = double(QFileInfo(path).size());
}
BENCHMARK(BM_SaveSettingsNewFile)->Unit(benchmark::kMillisecond)->Iterations(3);

// A later save in which every value has changed: each key replaced in place.
void BM_SaveSettingsAllChanged(benchmark::State& state)
{
    Setup s;
    const QString path = SettingsFileName(s.folder);
    SaveSettingsFile(path, s.settings, s.profiles, s.window);
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ++round;
        s.window.Height = 600 + round;
        for (int k = 1; k <= MaxProfiles; ++k) {
            ProfileRecord& p = s.profiles.Profile(k);
            for (QString* text : {&p.Empfaenger, &p.Absender, &p.Betreff, &p.Vor, &p.Nach, &p.Uhrzeit})
                *text = text->left(text->size() - 1) + QString::number(round % 10);
            p.WieWinGT = !p.WieWinGT;
        }
        state.ResumeTiming();
        SaveSettingsFile(path, s.settings, s.profiles, s.window);
    }
}
BENCHMARK(BM_SaveSettingsAllChanged)->Unit(benchmark::kMillisecond)->Iterations(3);

// The usual shut-down: a few values changed, the rest already in the file.
void BM_SaveSettingsFewChanged(benchmark::State& state)
{
    Setup s;
    const QString path = SettingsFileName(s.folder);
    SaveSettingsFile(path, s.settings, s.profiles, s.window);
    int round = 0;
    for (auto _ : state) {
        ++round;
        s.window.Height = 600 + round;
        s.window.Width = 800 + round;
        s.profiles.Profile(2).Betreff = QStringLiteral("Betreff %1").arg(round);
        SaveSettingsFile(path, s.settings, s.profiles, s.window);
    }
}
BENCHMARK(BM_SaveSettingsFewChanged)->Unit(benchmark::kMillisecond);

void BM_LoadSettings(benchmark::State& state)
{
    Setup s;
    const QString path = SettingsFileName(s.folder);
    SaveSettingsFile(path, s.settings, s.profiles, s.window);
    ProgramSettings settings;
    ProfileTable profiles;
    WindowSettings window;
    for (auto _ : state) {
        LoadSettingsFile(path, s.folder, settings, profiles, window);
        benchmark::DoNotOptimize(profiles.ProfileCount);
    }
}
BENCHMARK(BM_LoadSettings)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
