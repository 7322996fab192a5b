#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace ventolux {

// The quantities of one sun calculation, all hours except the declination (radians).
struct SunTimes {
    double ZG;    // equation of time
    double delta; // declination
    double ZD;    // half day arc
    double AO, UO; // sunrise and sunset in local mean time
    double AR, UR; // sunrise and sunset in zone time
};

// From day of the year T, latitude and longitude in degrees (north and east positive) and the
// zone's difference from UTC in hours. EInvalidOp when the sun does not rise or set that day.
SunTimes SunCalculation(quint16 T, double latitude, double longitude, int Z);

// v with exactly 4 decimals and the decimal comma, no thousands separator.
QString Fixed(double v);
// Whole hours ":" minutes, both without leading zeros (7:51, 6:5); a time before 0:00 is
// written as its distance from 0:00 behind a minus sign (-0:30).
QString ClockText(double t);

struct SunRow {
    QString key;
    QString value;
};
// The nine rows of one calculation, in the order they are inserted on top of the list.
QList<SunRow> SunRows(const SunTimes& sun);

} // namespace ventolux
