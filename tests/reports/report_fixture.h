/*
 * Builds the fixed station record, two-profile table and clock moment that the report tests check
 * golden files against, plus a reader for those files' bytes. Each builder returns a new value, so
 * a test can change its copy without affecting other tests.
 */
#pragma once

#include "common/print_qstring.h"
#include "platform/clock.h"
#include "reports/profiles.h"
#include "reports/program_settings.h"
#include "station/station_data.h"

#include <QDateTime>
#include <QFile>
#include <QString>

#include <ostream>

// The station values, profiles and settings of the golden report files.
inline station::StationData GoldenStationData()
{
    // Only the fields set below carry golden values; every other field keeps what a
    // default-constructed StationData holds.
    station::StationData d;
    d.Clock = {5, 22, 14, 14, 12};
    d.TempOut.Current = -35;
    d.TempOut.Min = {{0, 10, 6, 14, 12}, -82};
    d.TempOut.Max = {{0, 45, 13, 13, 12}, 41};
    d.TempIn.Current = 215;
    d.TempIn.Min = {{0, 0, 5, 14, 12}, 198};
    d.TempIn.Max = {{0, 15, 20, 13, 12}, 224};
    d.Chill.Current = -7;
    d.HumOut.Current = 87;
    d.HumIn.Current = 45;
    d.DewOut.Current = 3;
    d.DewIn.Current = 11;
    d.Baro.SeaLevel = 10132;
    d.Baro.LocalMb = 1008;
    d.Baro.Trend = 4;
    d.Baro.Forecast = 2;
    d.Rain.Rate = 10;
    d.Rain.Yesterday = 5;
    d.Rain.Total = 1234;
    d.Wind.GustSpeed = 53;
    d.Wind.GustDir = 270;
    d.Wind.MaxSpeed = 187;
    d.Wind.MaxDir = 225;
    d.Wind.MaxTime = {0, 52, 11, 14, 12};
    d.Wind.AvgSpeed = 31;
    d.Wind.AvgDir = 248;
    return d;
}

inline ventolux::ProfileTable GoldenProfiles()
{
    ventolux::ProfileTable t;
    t.ProfileCount = 2;
    // Profiles 1 and 2 are filled to match the ProfileCount of 2 set just before; Profile returns
    // a reference, so the fields are set inside the table itself.
    ventolux::ProfileRecord& read = t.Profile(1);
    read.Name = "Rundspruch";
    read.Betreff = "Wetter aus Dortmund";
    // Vor and Nach join several lines with ToCommaText here, while the second profile gives them
    // as plain strings, one of them empty.
    read.Vor = ventolux::ToCommaText({"Hallo zusammen,", "hier das aktuelle Wetter:"});
    read.Nach = ventolux::ToCommaText({"Viele Grüße", "DL1ABC"});
    read.WieWinGT = true;
    ventolux::ProfileRecord& box = t.Profile(2);
    box.Name = "DB0XYZ";
    box.Empfaenger = "WETTER@DB0XYZ";
    box.Absender = "DL1ABC";
    box.Betreff = "Wetterbericht DL1ABC";
    box.Vor = "";
    box.Nach = "nix";
    box.WieWinGT = true;
    return t;
}

inline QDateTime GoldenClock()
{
    return QDateTime(QDate(2002, 12, 14), QTime(14, 25, 30));
}

inline QByteArray ReadBytes(const QString& fileName)
{
    QFile f(fileName);
    // A file that can't be opened gives the marker bytes <missing> rather than an empty array, so
    // a missing file can't pass against an empty expected output.
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray("<missing>");
    return f.readAll();
}

