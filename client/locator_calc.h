#pragma once

#include <QString>
#include <QtGlobal>

namespace ventolux {

// The letters of a locator, numbered by their place in this text.
extern const QString LocatorAlphabet;

// 1-based place of c (a to z folded to upper case) in alphabet; its length + 1 when absent.
int LetterIndex(const QString& alphabet, QChar c);

struct LonLat {
    double lon; // degrees, east positive
    double lat; // degrees, north positive
};

// Centre of the sub-square named by the first six characters (the caller guarantees six).
// Places 3 and 4 are read as integers: EConvertError for a non-digit there.
LonLat LocatorToLonLat(const QString& locator);

struct DmsTexts {
    QString lon;
    QString lat;
};

// |lon| and |lat| of the same centre as "degrees.minutes.seconds" (7.57.30), no leading zeros.
DmsTexts LocatorToDms(const QString& locator);
// The degree.minute.second text of |v|, minutes and seconds sexagesimal.
QString DmsText(double v);

// Sine and cosine of an angle in degrees.
double SinDeg(double x);
double CosDeg(double x);

// Distance on the earth ellipsoid in km (Andoyer's approximation in Meeus' form); 0 for one
// point, half the ellipsoid's circumference through the poles for two antipodal points.
double LocatorDistanceKm(double lon1, double lat1, double lon2, double lat2);

// Half the circumference of the ellipsoid through both poles, in km.
double HalfMeridianKm();

// The ASYNOP position settings of a converted locator: the whole tenths of |lat| (3 digits
// at least) and |lon| (4 digits at least), cut, not rounded.
QString AsynopLatText(double lat);
QString AsynopLongText(double lon);
// The globe quadrant from the first two characters by their codes: after 'I' means east
// (first) and north (second). 1 north-east, 3 south-east, 5 south-west, 7 north-west.
quint8 AsynopQuadrant(const QString& locator);

} // namespace ventolux
