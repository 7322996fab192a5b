// stationsim: writes station groups built from chosen values to a serial device.

#include "group_builder.h"
#include "serial_writer.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDateTime>
#include <QThread>

#include <cmath>
#include <cstdio>
#include <optional>

using station::StationData;
using station::StationGroup;

namespace {

// Thrown for any bad option or failed write; main prints its message and exits with 2.
struct Fail {
    QString message;
};

// Returns fallback when the option is absent; text that does not parse, or that parses to infinity
// or NaN, throws Fail.
double Number(const QCommandLineParser& p, const QString& name, double fallback)
{
    if (!p.isSet(name))
        return fallback;
    bool ok = false;
    const double v = p.value(name).toDouble(&ok);
    if (!ok || !std::isfinite(v))
        throw Fail{QStringLiteral("--%1: not a number: %2").arg(name, p.value(name))};
    return v;
}

// Rounds half away from zero: 2.5 gives 3 and -2.5 gives -3.
int Whole(const QCommandLineParser& p, const QString& name, int fallback)
{
    return static_cast<int>(std::lround(Number(p, name, fallback)));
}

// Rounds to tenths as an integer: 1013.2 gives 10132 and 8.3 gives 83.
int Tenths(const QCommandLineParser& p, const QString& name, double fallback)
{
    return static_cast<int>(std::lround(Number(p, name, fallback) * 10));
}

// The name is read as hexadecimal, so 8F means byte 0x8F; a value above one byte, or a byte that
// names no group, gives nullopt.
std::optional<StationGroup> KindFromName(const QString& name)
{
    bool ok = false;
    const uint b = name.trimmed().toUInt(&ok, 16);
    if (!ok || b > 0xFF)
        return std::nullopt;
    return station::GroupFromStartByte(static_cast<quint8>(b));
}

// An empty list text gives an empty list, as for --corrupt when it is unset; repeated names stay,
// so 9F,9F sends that group twice per round.
QList<StationGroup> Kinds(const QCommandLineParser& p, const QString& name, const QString& fallback)
{
    const QString text = p.isSet(name) ? p.value(name) : fallback;
    QList<StationGroup> kinds;
    for (const QString& part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const auto kind = KindFromName(part);
        if (!kind)
            throw Fail{QStringLiteral("--%1: unknown group %2 (8F, 9F, AF, BF or CF)").arg(name, part)};
        kinds << *kind;
    }
    return kinds;
}

// Stamps of minima, maxima and the record gust use the clock with its seconds set to 0.
station::StationTime StampOf(const station::StationTime& clock)
{
    station::StationTime t = clock;
    t.Second = 0;
    return t;
}

// Without --time or --date, the PC's time or date is kept, so either one can be set alone.
void SetClock(StationData& d, const QDateTime& now, const QCommandLineParser& p)
{
    QTime time = now.time();
    QDate date = now.date();
    if (p.isSet(QStringLiteral("time"))) {
        time = QTime::fromString(p.value(QStringLiteral("time")), QStringLiteral("HH:mm:ss"));
        if (!time.isValid())
            time = QTime::fromString(p.value(QStringLiteral("time")), QStringLiteral("HH:mm"));
        if (!time.isValid())
            throw Fail{QStringLiteral("--time: expected HH:MM:SS, got %1").arg(p.value(QStringLiteral("time")))};
    }
    if (p.isSet(QStringLiteral("date"))) {
        // A fixed leap year is appended so that 29.02 parses; only the day and month are used
        // afterwards.
        date = QDate::fromString(p.value(QStringLiteral("date")) + QStringLiteral(".2000"),
                                 QStringLiteral("dd.MM.yyyy"));
        if (!date.isValid())
            throw Fail{QStringLiteral("--date: expected DD.MM, got %1").arg(p.value(QStringLiteral("date")))};
    }
    // The clock carries no year, only second to month.
    d.Clock = station::StationTime{quint8(time.second()), quint8(time.minute()), quint8(time.hour()),
                                   quint8(date.day()), quint8(date.month())};
}

// The record one round is built from.
StationData Values(const QCommandLineParser& p, const QDateTime& now)
{
    StationData d;
    SetClock(d, now, p);
    // The stamp is taken once, so every extreme of a round carries the same time.
    const station::StationTime stamp = StampOf(d.Clock);
    const bool alarmsOn = p.isSet(QStringLiteral("alarms-on"));

    // Only the Enabled flag of the alarm time follows --alarms-on.
    d.AlarmTime = station::TimeAlarm{.Minute = 30, .Hour = 6, .Enabled = alarmsOn}; // 06:30

    // Min and max default to the current value, so without their options a sensor reports no
    // spread; the alarm limits are fixed.
    auto humidity = [&](station::HumiditySensor& h, const QString& name, int current) {
        h.Current = static_cast<quint8>(Whole(p, name, current));
        h.Min = station::MinMaxEntry{stamp, Whole(p, name + QStringLiteral("-min"), h.Current)};
        h.Max = station::MinMaxEntry{stamp, Whole(p, name + QStringLiteral("-max"), h.Current)};
        h.AlarmLo = 20;
        h.AlarmHi = 90;
        h.AlarmLoOn = h.AlarmHiOn = alarmsOn;
    };
    humidity(d.HumIn, QStringLiteral("hum-in"), 45);
    humidity(d.HumOut, QStringLiteral("hum-out"), 80);

    auto temperature = [&](station::TemperatureSensor& t, const QString& name, double current) {
        // Temperatures are kept in tenths. Positive follows the rounded value, so an input of
        // -0.04 rounds to 0 and counts as positive.
        t.Current = Tenths(p, name, current);
        t.Positive = t.Current >= 0;
        // Defaults go back through tenths: 83 becomes 8.3, and Tenths turns it into 83 again.
        t.Min = station::MinMaxEntry{stamp, Tenths(p, name + QStringLiteral("-min"), t.Current / 10.0)};
        t.Max = station::MinMaxEntry{stamp, Tenths(p, name + QStringLiteral("-max"), t.Current / 10.0)};
        t.AlarmLo = 32;
        t.AlarmHi = 86;
        t.AlarmLoOn = t.AlarmHiOn = alarmsOn;
    };
    temperature(d.TempIn, QStringLiteral("temp-in"), 21.5);
    temperature(d.TempOut, QStringLiteral("temp-out"), 8.3);

    d.Baro.LocalMb = static_cast<quint16>(Whole(p, QStringLiteral("pressure"), 1005));
    // Sea level is in tenths of a millibar, while local pressure is in whole millibars.
    d.Baro.SeaLevel = static_cast<quint16>(Tenths(p, QStringLiteral("sea-level"), 1013.2));
    // The builder writes the trend as Trend % 8 and the forecast as its low nibble.
    d.Baro.Trend = static_cast<quint8>(Whole(p, QStringLiteral("trend"), 2));
    d.Baro.Forecast = static_cast<quint8>(Whole(p, QStringLiteral("forecast"), 4));
    d.Baro.Alarm = 5;
    d.Baro.AlarmOn = alarmsOn;

    auto dew = [&](station::DewPointSensor& s, const QString& name, int current) {
        // Dew points take no min or max options, so both extremes equal the current value.
        s.Current = Whole(p, name, current);
        s.Min = station::MinMaxEntry{stamp, s.Current};
        s.Max = station::MinMaxEntry{stamp, s.Current};
        s.Alarm = 5;
        s.AlarmOn = alarmsOn;
    };
    dew(d.DewIn, QStringLiteral("dew-in"), 9);
    dew(d.DewOut, QStringLiteral("dew-out"), 5);

    d.Rain.Rate = static_cast<quint16>(Whole(p, QStringLiteral("rain-rate"), 0));
    d.Rain.Yesterday = static_cast<quint16>(Whole(p, QStringLiteral("rain-yesterday"), 2));
    d.Rain.Total = static_cast<quint16>(Whole(p, QStringLiteral("rain-total"), 120));
    // The start stamp of the rain total is fixed and is not taken from the clock.
    d.Rain.TotalSince = station::StationTime{0, 0, 0, 1, 1};
    d.Rain.Alarm = 50;
    d.Rain.AlarmOn = alarmsOn;

    // Wind speeds are in tenths and directions in whole degrees; the average direction defaults to
    // the gust direction.
    d.Wind.GustSpeed = static_cast<quint16>(Tenths(p, QStringLiteral("gust"), 3.4));
    d.Wind.GustDir = static_cast<quint16>(Whole(p, QStringLiteral("dir"), 270));
    d.Wind.AvgSpeed = static_cast<quint16>(Tenths(p, QStringLiteral("avg"), 2.1));
    d.Wind.AvgDir = static_cast<quint16>(Whole(p, QStringLiteral("avg-dir"), d.Wind.GustDir));
    d.Wind.MaxSpeed = static_cast<quint16>(Tenths(p, QStringLiteral("max-gust"), 15.2));
    d.Wind.MaxDir = static_cast<quint16>(Whole(p, QStringLiteral("max-dir"), 250));
    d.Wind.MaxTime = stamp;
    d.Wind.Alarm = 20;
    d.Wind.AlarmOn = alarmsOn;

    // The default chill is the outdoor temperature rounded to whole degrees: 83 tenths give 8, and
    // -25 tenths give -3.
    d.Chill.Current = Whole(p, QStringLiteral("chill"), std::lround(d.TempOut.Current / 10.0));
    d.Chill.Min = Whole(p, QStringLiteral("chill-min"), d.Chill.Current);
    d.Chill.MinTime = stamp;
    // The builder writes this alarm as the digits 10 with a sign bit set.
    d.Chill.Alarm = -10;
    d.Chill.AlarmOn = alarmsOn;

    d.Power.DC = p.isSet(QStringLiteral("dc"));
    d.Power.BatteryFlag = p.isSet(QStringLiteral("battery"));
    // The builder keeps DisplaySection % 8.
    d.DisplaySection = static_cast<quint8>(Whole(p, QStringLiteral("display"), 0));

    // The option may repeat, and each value may hold a comma list; any unknown sensor name throws.
    for (const QString& name : p.values(QStringLiteral("out-of-range"))) {
        for (const QString& sensor : name.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            if (sensor == QLatin1String("hum-in"))
                d.HumIn.OutOfRange = true;
            else if (sensor == QLatin1String("hum-out"))
                d.HumOut.OutOfRange = true;
            else if (sensor == QLatin1String("dew-in"))
                d.DewInOutOfRange = true;
            else if (sensor == QLatin1String("dew-out"))
                d.DewOutOutOfRange = true;
            else if (sensor == QLatin1String("rain"))
                d.Rain.OutOfRange = true;
            else
                throw Fail{QStringLiteral("--out-of-range: unknown sensor %1").arg(sensor)};
        }
    }
    return d;
}

void AddOptions(QCommandLineParser& p)
{
    p.setApplicationDescription(QStringLiteral(
        "Writes weather-station groups (8F, 9F, AF, BF, CF) with chosen values to a serial device.\n"
        "Without --time/--date the station clock is the PC's clock at each round; minima, maxima\n"
        "and the record gust carry the clock's time and default to the current values."));
    p.addHelpOption();
    // Each entry becomes an option that takes a value; the four flags added after the loop take
    // none.
    struct Opt {
        const char* name;
        const char* value;
        const char* help;
    };
    const Opt opts[] = {
        {"device", "path", "serial device or pseudo-terminal to write to (required)"},
        {"count", "n", "rounds of groups to send, 0 = forever (default 1)"},
        {"interval-ms", "ms", "pause after each round (default 1000)"},
        {"kinds", "list", "groups of a round in this order (default 8F,9F,AF,BF,CF)"},
        {"corrupt", "list", "groups sent with a wrong checksum, e.g. 9F or 9F,CF"},
        {"time", "hh:mm:ss", "station clock time"},
        {"date", "dd.mm", "station clock day and month"},
        {"temp-in", "degC", "indoor temperature (default 21.5), -79.9 to 79.9"},
        {"temp-in-min", "degC", "indoor minimum (default: current)"},
        {"temp-in-max", "degC", "indoor maximum (default: current)"},
        {"temp-out", "degC", "outdoor temperature (default 8.3)"},
        {"temp-out-min", "degC", "outdoor minimum (default: current)"},
        {"temp-out-max", "degC", "outdoor maximum (default: current)"},
        {"hum-in", "%", "indoor humidity (default 45)"},
        {"hum-in-min", "%", "indoor humidity minimum (default: current)"},
        {"hum-in-max", "%", "indoor humidity maximum (default: current)"},
        {"hum-out", "%", "outdoor humidity (default 80)"},
        {"hum-out-min", "%", "outdoor humidity minimum (default: current)"},
        {"hum-out-max", "%", "outdoor humidity maximum (default: current)"},
        {"pressure", "mb", "local air pressure, whole mb (default 1005)"},
        {"sea-level", "mb", "sea-level pressure, 0.1 mb (default 1013.2)"},
        {"trend", "code", "pressure trend 1 rising, 2 steady, 4 falling (default 2)"},
        {"forecast", "code", "forecast 1 sunny, 2 cloudy, 4 overcast, 8 rainy (default 4)"},
        {"dew-in", "degC", "indoor dew point, 0 to 99 (default 9)"},
        {"dew-out", "degC", "outdoor dew point, 0 to 99 (default 5)"},
        {"rain-rate", "mm/h", "rain rate (default 0)"},
        {"rain-yesterday", "mm", "rain of the previous day (default 2)"},
        {"rain-total", "mm", "rain total (default 120)"},
        {"gust", "m/s", "current wind speed, 0.1 m/s (default 3.4)"},
        {"dir", "deg", "current wind direction (default 270)"},
        {"avg", "m/s", "average wind speed (default 2.1)"},
        {"avg-dir", "deg", "average wind direction (default: --dir)"},
        {"max-gust", "m/s", "record gust (default 15.2)"},
        {"max-dir", "deg", "direction of the record gust (default 250)"},
        {"chill", "degC", "wind chill, -99 to 99 (default: outdoor temperature)"},
        {"chill-min", "degC", "lowest wind chill (default: --chill)"},
        {"display", "n", "display section 0 to 7 (default 0)"},
        {"out-of-range", "list", "sensors reported out of range: hum-in,hum-out,dew-in,dew-out,rain"},
    };
    for (const Opt& o : opts)
        p.addOption(QCommandLineOption(QString::fromLatin1(o.name), QString::fromLatin1(o.help),
                                       QString::fromLatin1(o.value)));
    p.addOption(QCommandLineOption(QStringLiteral("dc"), QStringLiteral("station on DC power (default AC)")));
    p.addOption(QCommandLineOption(QStringLiteral("battery"), QStringLiteral("set the battery flag")));
    p.addOption(QCommandLineOption(QStringLiteral("alarms-on"), QStringLiteral("switch every alarm on")));
    p.addOption(QCommandLineOption(QStringLiteral("dump"), QStringLiteral("print each group sent as hex")));
}

int Run(const QCommandLineParser& p)
{
    // --device is the only required option.
    if (!p.isSet(QStringLiteral("device")))
        throw Fail{QStringLiteral("--device is required (see --help)")};
    // Count and interval go through Whole, so a count of 2.6 runs 3 rounds.
    const int count = Whole(p, QStringLiteral("count"), 1);
    const int interval = Whole(p, QStringLiteral("interval-ms"), 1000);
    if (count < 0 || interval < 0)
        throw Fail{QStringLiteral("--count and --interval-ms take 0 or more")};
    const QList<StationGroup> kinds = Kinds(p, QStringLiteral("kinds"), QStringLiteral("8F,9F,AF,BF,CF"));
    // Kinds listed in --corrupt but not in --kinds are never sent.
    const QList<StationGroup> corrupt = Kinds(p, QStringLiteral("corrupt"), QString());
    Values(p, QDateTime::currentDateTime()); // reject bad values before opening the device

    sim::SerialWriter writer;
    if (!writer.Open(p.value(QStringLiteral("device"))))
        throw Fail{writer.ErrorText()};

    // A count of 0 runs until the process is stopped or a write fails.
    for (int round = 0; count == 0 || round < count; ++round) {
        // Values are rebuilt each round, so an unset clock follows the PC's clock.
        const StationData data = Values(p, QDateTime::currentDateTime());
        for (StationGroup kind : kinds) {
            // A corrupt group differs from a correct one only in a checksum raised by one.
            const QByteArray group =
                corrupt.contains(kind) ? sim::BuildCorruptGroup(kind, data) : sim::BuildGroup(kind, data);
            // A failed write ends the run with the writer's error text.
            if (!writer.Write(group))
                throw Fail{writer.ErrorText()};
            if (p.isSet(QStringLiteral("dump"))) {
                // Bytes print as hex pairs separated by spaces, and the flush makes each group
                // visible at once to a reader of the pipe.
                std::printf("%s\n", group.toHex(' ').constData());
                std::fflush(stdout);
            }
        }
        // No pause follows the last round of a finite run.
        if (count == 0 || round + 1 < count)
            QThread::msleep(static_cast<unsigned long>(interval));
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("stationsim"));
    QCommandLineParser parser;
    AddOptions(parser);
    // process() handles --help and rejects unknown options before Run is reached.
    parser.process(app);
    try {
        return Run(parser);
    } catch (const Fail& f) {
        std::fprintf(stderr, "stationsim: %s\n", qPrintable(f.message));
        // Option and device errors exit with 2.
        return 2;
    }
}
