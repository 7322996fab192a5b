#pragma once

#include <QStringList>
#include <QtGlobal>

namespace station {

// A time of the station's clock or of one of its extremes; the station sends no year.
struct StationTime {
    quint8 Second = 0; // set only in the station clock
    quint8 Minute = 0;
    quint8 Hour = 0;
    quint8 Day = 0;
    quint8 Month = 0; // 1 to 12
    bool operator==(const StationTime&) const = default;
};

struct MinMaxEntry {
    StationTime Time;
    qint32 Value = 0; // in the unit of its sensor
    bool operator==(const MinMaxEntry&) const = default;
};

struct TimeAlarm {
    quint8 Minute = 0;
    quint8 Hour = 0;
    bool Enabled = false;
    bool operator==(const TimeAlarm&) const = default;
};

// Relative humidity in percent.
struct HumiditySensor {
    quint8 Current = 0;
    quint8 AlarmLo = 0;
    quint8 AlarmHi = 0;
    MinMaxEntry Min;
    MinMaxEntry Max;
    bool OutOfRange = false;
    bool AlarmHiOn = false;
    bool AlarmLoOn = false;
    bool operator==(const HumiditySensor&) const = default;
};

// Temperatures in 0.1 degC (signed), alarm limits in whole degF.
struct TemperatureSensor {
    qint32 Current = 0;
    qint32 AlarmLo = 0;
    qint32 AlarmHi = 0;
    MinMaxEntry Min;
    MinMaxEntry Max;
    bool AlarmHiOn = false;
    bool AlarmLoOn = false;
    bool Positive = false; // false exactly when the station marked Current negative
    bool operator==(const TemperatureSensor&) const = default;
};

// Dew point in whole degC, never negative.
struct DewPointSensor {
    qint32 Current = 0;
    qint32 Alarm = 0; // 1 to 16
    MinMaxEntry Min;
    MinMaxEntry Max;
    bool AlarmOn = false;
    bool operator==(const DewPointSensor&) const = default;
};

struct BarometerData {
    quint16 LocalMb = 0;  // whole mb
    quint16 SeaLevel = 0; // 0.1 mb
    quint16 Alarm = 0;    // whole mb, 1 to 16
    bool AlarmOn = false;
    quint8 Trend = 0;    // 1 rising, 2 steady, 4 falling
    quint8 Forecast = 0; // 1 sunny, 2 cloudy, 4 overcast, 8 rainy
    bool operator==(const BarometerData&) const = default;
};

struct RainData {
    quint16 Rate = 0;      // mm/h
    quint16 Yesterday = 0; // mm
    quint16 Total = 0;     // mm
    quint16 Alarm = 0;
    StationTime TotalSince;
    bool AlarmOn = false;
    bool OutOfRange = false;
    bool operator==(const RainData&) const = default;
};

// Speeds in 0.1 m/s, directions in whole degrees.
struct WindData {
    quint16 GustSpeed = 0;
    quint16 GustDir = 0;
    quint16 MinuteMax = 0; // highest GustSpeed since the last minute tick
    quint16 AvgSpeed = 0;
    quint16 AvgDir = 0;
    quint16 MaxSpeed = 0;
    quint16 MaxDir = 0;
    StationTime MaxTime;
    quint8 Alarm = 0;
    bool AlarmOn = false;
    bool operator==(const WindData&) const = default;
};

// Whole degC, signed.
struct WindChillData {
    qint32 Current = 0;
    qint32 Min = 0;
    StationTime MinTime;
    qint32 Alarm = 0;
    bool AlarmOn = false;
    bool operator==(const WindChillData&) const = default;
};

struct PowerFlags {
    bool DC = false;
    bool BatteryFlag = false;
    bool operator==(const PowerFlags&) const = default;
};

// What the station last reported; all zero until the first group of each kind.
struct StationData {
    StationTime Clock;
    TimeAlarm AlarmTime;
    HumiditySensor HumIn;
    HumiditySensor HumOut;
    TemperatureSensor TempIn;
    TemperatureSensor TempOut;
    BarometerData Baro;
    DewPointSensor DewIn;
    DewPointSensor DewOut;
    bool DewInOutOfRange = false;
    bool DewOutOutOfRange = false;
    RainData Rain;
    WindData Wind;
    WindChillData Chill;
    PowerFlags Power;
    quint8 DisplaySection = 0; // 0 to 7
    bool operator==(const StationData&) const = default;
};

// The program's one record.
StationData& TheStationData();

// Names of the trend codes, indices 0 to 4 ("" for 0 and 3). Use value(code): a code above
// the last index gives "" as well.
extern const QStringList TrendTexts;

// Names of the forecast codes, indices 0 to 8 ("" for 0, 3, 5, 6, 7); value(code) as above.
extern const QStringList ForecastTexts;

} // namespace station
