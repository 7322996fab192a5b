/*
 * Turns a six-character locator into the longitude and latitude of its sub-square centre, formats
 * these as degree.minute.second texts, measures the ellipsoid distance between two points and
 * derives the ASYNOP position fields. LocatorToLonLat is the base: LocatorToDms and the ASYNOP
 * texts work on its result, and LocatorDistanceKm on two such results. None of the functions keeps
 * state.
 */
#include "client/locator_calc.h"

#include "platform/locale.h"
#include "platform/rounding.h"
#include "reports/aprs_file.h"

#include <cmath>
#include <numbers>

namespace ventolux {

const QString LocatorAlphabet = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ");

namespace {

constexpr double kEquatorKm = 6378.14;
constexpr double kFlattening = 1.0 / 298.257;

double Square(double x)
{
    return x * x;
}

} // namespace

int LetterIndex(const QString& alphabet, QChar c)
{
    // Lower case is folded first, so 'j' and 'J' both give 10. A character outside the alphabet
    // gives its length + 1, 27 here, which LocatorToLonLat turns into index 26.
    if (c >= u'a' && c <= u'z')
        c = QChar(c.unicode() - u'a' + u'A');
    const qsizetype at = alphabet.indexOf(c);
    return at < 0 ? int(alphabet.size()) + 1 : int(at) + 1;
}

LonLat LocatorToLonLat(const QString& locator)
{
    const int i1 = LetterIndex(LocatorAlphabet, locator.at(0)) - 1;
    const int i2 = LetterIndex(LocatorAlphabet, locator.at(1)) - 1;
    const int i5 = LetterIndex(LocatorAlphabet, locator.at(4)) - 1;
    const int i6 = LetterIndex(LocatorAlphabet, locator.at(5)) - 1;
    const int d3 = platform::StrToInt(locator.mid(2, 1));
    const int d4 = platform::StrToInt(locator.mid(3, 1));
    // The whole degrees first: 187.958... - 180 would lose the last digits of the fraction.
    LonLat at;
    // Example "JO62QM": J, O, Q and M give 9, 14, 16 and 12, so lon = (180 + 12 - 180) + 16.5 / 12
    // = 13.375 and lat = (140 + 2 - 90) + 12.5 / 24 = 52.5208. The + 0.5 moves from the
    // sub-square's corner to its centre.
    at.lon = (20 * i1 + 2 * d3 - 180) + (i5 + 0.5) / 12;
    at.lat = (10 * i2 + d4 - 90) + (i6 + 0.5) / 24;
    return at;
}

QString DmsText(double v)
{
    v = std::fabs(v);
    qint64 degrees = platform::Trunc(v);
    // Example 7.958333: 0.958333 * 3600 rounds to 3450 seconds, giving "7.57.30". For 7.99999 the
    // rounding reaches 3600, which gives "8.0.0".
    qint64 seconds = platform::Round(platform::Frac(v) * 3600);
    if (seconds == 3600) {
        ++degrees;
        seconds = 0;
    }
    return QStringLiteral("%1.%2.%3").arg(degrees).arg(seconds / 60).arg(seconds % 60);
}

DmsTexts LocatorToDms(const QString& locator)
{
    const LonLat at = LocatorToLonLat(locator);
    return {DmsText(at.lon), DmsText(at.lat)};
}

double SinDeg(double x)
{
    // The divisor converts degrees to radians.
    return std::sin(x / 57.29577951308232);
}

double CosDeg(double x)
{
    return std::cos(x / 57.29577951308232);
}

double HalfMeridianKm()
{
    const double b = kEquatorKm * (1 - kFlattening);
    const double n = (kEquatorKm - b) / (kEquatorKm + b);
    return std::numbers::pi * (kEquatorKm + b) / 2 * (1 + n * n / 4 + n * n * n * n / 64);
}

double LocatorDistanceKm(double lon1, double lat1, double lon2, double lat2)
{
    // S and C are the squared sine and cosine of half the central angle on the sphere, so S + C is
    // 1 up to rounding.
    const double F = (lat1 + lat2) / 2;
    const double G = (lat1 - lat2) / 2;
    const double lambda = (lon1 - lon2) / 2;
    const double S = Square(SinDeg(G)) * Square(CosDeg(lambda)) + Square(CosDeg(F)) * Square(SinDeg(lambda));
    const double C = Square(CosDeg(G)) * Square(CosDeg(lambda)) + Square(SinDeg(F)) * Square(SinDeg(lambda));
    if (S == 0)
        return 0;
    // Antipodes make C zero (here up to the rounding of sine and cosine); the shortest way
    // between them runs over the poles.
    if (C < 1e-20)
        return HalfMeridianKm();
    // omega is half the central angle, so D is the spherical distance on the equatorial radius;
    // the H1 and H2 terms correct it for the flattening.
    const double omega = std::atan(std::sqrt(S / C));
    const double R = std::sqrt(S * C) / omega;
    const double D = 2 * omega * kEquatorKm;
    const double H1 = (3 * R - 1) / (2 * C);
    const double H2 = (3 * R + 1) / (2 * S);
    return D * (1 + kFlattening * H1 * Square(SinDeg(F)) * Square(CosDeg(G))
                - kFlattening * H2 * Square(CosDeg(F)) * Square(SinDeg(G)));
}

QString AsynopLatText(double lat)
{
    // Example: lat 52.5208 gives 525.208, cut to 525; lon 13.375 gives 133, padded to four digits.
    return ZeroPad(3, float(platform::Trunc(10 * std::fabs(lat))));
}

QString AsynopLongText(double lon)
{
    return ZeroPad(4, float(platform::Trunc(10 * std::fabs(lon))));
}

quint8 AsynopQuadrant(const QString& locator)
{
    // The size checks send a locator that is too short to the south and west, quadrant 5. For
    // "JO62QM", J and O both come after I, giving quadrant 1.
    const bool east = locator.size() > 0 && locator.at(0) > u'I';
    const bool north = locator.size() > 1 && locator.at(1) > u'I';
    if (east)
        return north ? 1 : 3;
    return north ? 7 : 5;
}

} // namespace ventolux
