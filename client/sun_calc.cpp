/*
 * Computes the sun's rising and setting for one day and place and turns the results into the
 * key/value rows of a list. SunCalculation fills a SunTimes in hours from the equation of time and
 * the declination. Fixed and ClockText turn those hours into text, and SunRows puts both together.
 */
#include "client/sun_calc.h"

#include "platform/locale.h"
#include "platform/rounding.h"

#include <cmath>
#include <numbers>

namespace ventolux {

namespace {

constexpr double pi = std::numbers::pi;
// Altitude of the sun at rising and setting: -50 arc minutes.
constexpr double h0 = -0.01454441043328608;

} // namespace

SunTimes SunCalculation(quint16 T, double latitude, double longitude, int Z)
{
    // Degrees to radians, as the functions of <cmath> expect.
    const double B = latitude * pi / 180;
    const double L = longitude * pi / 180;
    SunTimes s;
    s.ZG = -0.1752 * std::sin(0.03343 * T + 0.5474) - 0.134 * std::sin(0.018234 * T - 0.1939);
    s.delta = 0.40954 * std::sin(0.0172 * (T - 79.34974));
    // x is the cosine of the hour angle at which the sun stands at h0. It lies outside -1..1 on
    // days without a sunrise or a sunset.
    const double x = (std::sin(h0) - std::sin(B) * std::sin(s.delta)) / (std::cos(B) * std::cos(s.delta));
    // Pi radians of hour angle are 12 hours, so x = 0 gives pi/2, that is 6 h.
    s.ZD = 12 * platform::ArcCos(x) / pi;
    // With ZD 6 and ZG 0.1, AO is 5.9 and UO is 18.1.
    s.AO = 12 - s.ZD - s.ZG;
    s.UO = 12 + s.ZD - s.ZG;
    // The longitude goes back to degrees at 15 degrees an hour. At 15 degrees east with Z = 1, AR
    // equals AO.
    s.AR = s.AO - (L * 180 / pi) / 15 + Z;
    s.UR = s.UO - (L * 180 / pi) / 15 + Z;
    return s;
}

QString Fixed(double v)
{
    QString text = QString::number(v, 'f', 4);
    // QString::number always writes '.', whatever the locale.
    text.replace(QLatin1Char('.'), platform::DecimalSeparator);
    return text;
}

QString ClockText(double t)
{
    const double a = std::fabs(t);
    qint64 hours = platform::Trunc(a);
    qint64 minutes = platform::Round(platform::Frac(a) * 60);
    // Rounding the minutes can reach 60: 5.999 h gives 59.94, which rounds to 60 and becomes 6:0.
    if (minutes == 60) {
        ++hours;
        minutes = 0;
    }
    // There is no sign when everything rounds to zero, so -0.001 gives "0:0" and not "-0:0".
    const QString sign = t < 0 && (hours != 0 || minutes != 0) ? QStringLiteral("-") : QString();
    return sign + QString::number(hours) + QLatin1Char(':') + QString::number(minutes);
}

QList<SunRow> SunRows(const SunTimes& s)
{
    const QString dashes = QStringLiteral("------------------");
    return {
        {dashes, dashes},
        {QStringLiteral("Zeitgleichung"), Fixed(s.ZG) + QStringLiteral(" h")},
        {QStringLiteral("Zeitgleichung"), Fixed(s.ZG * 60) + QStringLiteral(" m")},
        {QStringLiteral("Deklination"), Fixed(s.delta / pi * 180) + QStringLiteral(" °")},
        {QStringLiteral("Zeitdifferenz"), Fixed(s.ZD) + QStringLiteral(" h")},
        {QStringLiteral("Aufgang Ortszeit"), Fixed(s.AO) + QStringLiteral(" h")},
        {QStringLiteral("Untergang Ortszeit"), Fixed(s.UO) + QStringLiteral(" h")},
        {QStringLiteral("Aufgang Real"), ClockText(s.AR)},
        {QStringLiteral("Untergang Real"), ClockText(s.UR)},
    };
}

} // namespace ventolux
