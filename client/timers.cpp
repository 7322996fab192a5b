// The 1-second, 60-second and log timers of the main window, its caption and status panels.
#include "client/timers.h"

#include "client/main_window.h"
#include "client/settings_file.h"
#include "platform/clock.h"
#include "platform/ini_file.h"
#include "platform/locale.h"
#include "reports/profiles.h"
#include "reports/program_settings.h"
#include "reports/report_file.h"
#include "reports/schedule.h"
#include "reports/weather_log.h"
#include "station/station_data.h"

#include <algorithm>
#include <cmath>

namespace ventolux {

namespace {

constexpr qint64 MSecsPerDay = 86400000;

QString HourMinute(const QDateTime& moment)
{
    return platform::FormatDateTime(QStringLiteral("hh:nn"), moment);
}

// The minute a schedule compares with: the date and "hh:nn".
QString MinuteKey(const QDateTime& moment)
{
    return platform::FormatDateTime(QStringLiteral("yyyy-mm-dd "), moment.date()) + HourMinute(moment);
}

QString TwoDigits(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

} // namespace

QString RunTimeText(const QDateTime& start, const QDateTime& now)
{
    const double difference = platform::DateTimeToValue(now) - platform::DateTimeToValue(start);
    const qint64 msecs = qint64(std::nearbyint(std::fabs(difference) * double(MSecsPerDay)));
    const QTime time = QTime::fromMSecsSinceStartOfDay(int(msecs % MSecsPerDay));
    return QString::number(msecs / MSecsPerDay) + QLatin1Char(':')
        + platform::FormatDateTime(QStringLiteral("hh:nn:ss"), time);
}

QString TimeUntilText(const QString& next, const QTime& now)
{
    if (next.size() < 5)
        return QStringLiteral("00:00:00");
    const int v = platform::StrToTime(next).msecsSinceStartOfDay();
    const int n = now.msecsSinceStartOfDay();
    const int remaining = v >= n ? v - n : int(MSecsPerDay) - (n - v);
    return platform::FormatDateTime(QStringLiteral("hh:nn:ss"), QTime::fromMSecsSinceStartOfDay(remaining));
}

void TForm1::tmrSekundenTimer()
{
    SecondsCounter = SecondsCounter == 0 ? 59 : quint8(SecondsCounter - 1);
    RelayRequestStep();

    // Each schedule writes at most once in a minute, counted from the start of the write, so
    // that a tick while the writer's box is open does not write again.
    const QDateTime now = platform::Now();
    const QString t = HourMinute(now);
    const QString minute = MinuteKey(now);
    if (NextReadTime == t && !Settings.ReadManuell && readScheduleMinute_ != minute) {
        readScheduleMinute_ = minute;
        WriteReportFile(1, Data, Settings, TheProfileTable(), PreviousReadFileName);
        const platform::TIniFile ini(SettingsFileName(ProgramFolder));
        NextReadTime = NextScheduleTime(ini, QStringLiteral("Read"));
    }
    if (NextImportTime == t && !Settings.ImportManuell && importScheduleMinute_ != minute) {
        importScheduleMinute_ = minute;
        WriteReportFile(2, Data, Settings, TheProfileTable(), PreviousReadFileName);
        const platform::TIniFile ini(SettingsFileName(ProgramFolder));
        NextImportTime = NextScheduleTime(ini, QStringLiteral("Import"));
    }
    Titelleiste();
}

void TForm1::minutencountTimer()
{
    // The ring keeps the highest gust of each of the last five minutes, the newest last; a
    // gust above what an entry holds keeps the highest entry.
    std::rotate(MinuteGustRing.begin(), MinuteGustRing.begin() + 1, MinuteGustRing.end());
    MinuteGustRing[4] = quint8(std::min<quint16>(Data.Wind.MinuteMax, 255));
    Data.Wind.MinuteMax = 0;

    if (platform::FormatDateTime(QStringLiteral("hhnn"), platform::Now()) == RolloverTime)
        RainRolloverBase = Data.Rain.Total;
    // A total below the base: the station's total was reset, and the day's rain starts anew.
    if (Data.Rain.Total < RainRolloverBase)
        RainRolloverBase = Data.Rain.Total;
    RainSinceRollover = quint16(Data.Rain.Total - RainRolloverBase);

    if (LogCountdown > 0)
        --LogCountdown;
    if (LogCountdown == 0)
        LogCountdown = quint16(logtimer->Interval() / 60000u);

    if (AprsCountdown > 0)
        --AprsCountdown;
    if (C1->isChecked() && AprsCountdown == 0 && Settings.APRSIntervall != 0) {
        WriteAprsFileNow();
        AprsCountdown = Settings.APRSIntervall;
    }

    // Profiles written once a day at their own time.
    const QString t = HourMinute(platform::Now());
    const ProfileTable& profiles = TheProfileTable();
    for (int k = 2; k <= profiles.ProfileCount; ++k) {
        const ProfileRecord& profile = profiles.Profile(k);
        if (!profile.WieWinGT && profile.Uhrzeit == t)
            WriteReportFile(quint8(k), Data, Settings, profiles, PreviousReadFileName);
    }

    if (Settings.ReadMinute)
        WriteReportFile(1, Data, Settings, profiles, PreviousReadFileName);

    AsynopTick(Data, Settings, ProgramFolder, platform::Now(), AsynopState);
    ShowAsynopStatus();

    Titelleiste();
}

void TForm1::logtimerTimer()
{
    AppendWeatherLog(Data, Settings);
}

void TForm1::Titelleiste()
{
    setWindowTitle(C1->isChecked() ? QStringLiteral("Ventolux - Aktiv") : QStringLiteral("Ventolux - Inaktiv"));
    const QString ss = TwoDigits(SecondsCounter);
    const QDateTime now = platform::Now();

    StatusBar1->SetPanelText(1, Settings.ImportManuell
                                    ? QStringLiteral("Import: manuell")
                                    : QStringLiteral("Import: ") + TimeUntilText(NextImportTime, now.time()));
    if (Settings.ReadMinute || Settings.ReadManuell)
        StatusBar1->SetPanelText(2, Settings.ReadManuell ? QStringLiteral("Read: manuell") : QStringLiteral("Read: ") + ss);
    else
        StatusBar1->SetPanelText(2, QStringLiteral("Read: ") + TimeUntilText(NextReadTime, now.time()));
    // The countdowns are shown one less, so that minutes and seconds read as the time left.
    StatusBar1->SetPanelText(3, QStringLiteral("Wetterlog: %1:%2").arg(int(LogCountdown) - 1).arg(ss));
    StatusBar1->SetPanelText(4, QStringLiteral("APRS: %1:%2").arg(int(AprsCountdown) - 1).arg(ss));
    StatusBar1->SetPanelText(5, QStringLiteral("Laufzeit: ") + RunTimeText(ActivationTime, now));
    if (logtimer->Interval() == 0)
        StatusBar1->SetPanelText(3, QStringLiteral("Kein Log"));
    if (Settings.APRSIntervall == 0)
        StatusBar1->SetPanelText(4, QStringLiteral("Kein APRS"));
}

} // namespace ventolux
