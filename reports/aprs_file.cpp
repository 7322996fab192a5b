/*
 * Builds and writes the two-line APRS weather file. AprsLines turns a station reading, the gust
 * ring and the rain since rollover into a date line and one line of fixed-width fields in
 * Fahrenheit, mph and hundredths of an inch. WriteAprsFile writes both lines to the configured
 * file and shows a box if writing fails.
 */
#include "reports/aprs_file.h"

#include "platform/clock.h"
#include "platform/locale.h"
#include "platform/message_box.h"
#include "platform/rounding.h"
#include "platform/text_file.h"
#include "reports/program_settings.h"
#include "reports/report_common.h"
#include "station/station_data.h"

#include <algorithm>
#include <cmath>

namespace ventolux {

namespace {

// Codes other than 1, 2, 4 and 8 give an empty word, which leaves the line ending in "m/".
QString ForecastWord(quint8 code)
{
    switch (code) {
    case 1: return QStringLiteral("sunny");
    case 2: return QStringLiteral("wolkig");
    case 4: return QStringLiteral("bewölkt");
    case 8: return QStringLiteral("Regen");
    default: return QString();
    }
}

// Rain in mm to hundredths of an inch, through the single-precision chain.
QString RainField(quint16 mm, bool normalGauge)
{
    float v = float(mm);
    if (!normalGauge)
        v = float(double(v) / 5.5225);
    // For example, 12 mm on the normal gauge gives 12 × 0.04 × 100 = 48, written as "048".
    return ZeroPad(3, float(double(MmToInch(v)) * 100.0));
}

} // namespace

QString ZeroPad(int width, float x)
{
    // Rounds first, so the width counts digits of the rounded whole number: ZeroPad(3, 7.6) gives
    // "008". Wider numbers are not cut, so ZeroPad(3, 1234) gives "1234".
    const qint64 n = platform::Round(double(x));
    QString text = QString::number(n);
    if (text.size() < width)
        text = QString(width - text.size(), u'0') + text;
    return text;
}

float MmToInch(float x) { return float(double(x) * 0.04); }
float CelsiusToFahrenheit(float x) { return float(double(x) * 9.0 / 5.0 + 32.0); }
float MpsToMph(float x) { return float(double(x) * 2.23694); }

QStringList AprsLines(const station::StationData& d, const ProgramSettings& settings,
                      const std::array<quint8, 5>& minuteGustRing, quint16 rainSinceRollover,
                      const QDateTime& now)
{
    const QDateTime stamp = settings.APRSRechnerZeit
        ? now
        : StationTimeToDateTime(d.Clock.Day, d.Clock.Month, d.Clock.Hour, d.Clock.Minute);

    quint8 gust = 0;
    // The gust is the largest ring value; it is divided by 10 below, on the same scale as
    // AvgSpeed.
    for (quint8 v : minuteGustRing)
        gust = std::max(gust, v);

    const float fahrenheit = CelsiusToFahrenheit(float(d.TempOut.Current / 10.0));
    QString temperature;
    // Below zero the field is a minus and two digits, so -4.6 °F gives "-05". Otherwise it has
    // three digits, so 50 °F gives "050".
    if (platform::Round(double(fahrenheit)) < 0)
        temperature = "-" + ZeroPad(2, std::fabs(fahrenheit));
    else
        temperature = ZeroPad(3, fahrenheit);

    QString weather = ZeroPad(3, float(d.Wind.AvgDir));
    weather += "/" + ZeroPad(3, MpsToMph(float(d.Wind.AvgSpeed / 10.0)));
    weather += "g" + ZeroPad(3, MpsToMph(float(gust / 10.0)));
    weather += "t" + temperature;
    weather += "h" + ZeroPad(2, float(d.HumOut.Current));
    weather += "b" + ZeroPad(5, float(d.Baro.SeaLevel));
    // An out-of-range rate is sent as zero rain.
    weather += "r" + RainField(d.Rain.OutOfRange ? 0 : d.Rain.Rate, settings.NormalRegen);
    weather += "P" + RainField(d.Rain.Yesterday, settings.NormalRegen);
    weather += "p" + RainField(rainSinceRollover, settings.NormalRegen);
    weather += "m/" + ForecastWord(d.Baro.Forecast);

    return {platform::FormatDateTime("mmm dd yyyy hh:nn", stamp), weather};
}

void WriteAprsFile(const station::StationData& data, const ProgramSettings& settings,
                   const std::array<quint8, 5>& minuteGustRing, quint16 rainSinceRollover)
{
    const QStringList lines = AprsLines(data, settings, minuteGustRing, rainSinceRollover, platform::Now());
    try {
        platform::WriteTextLines(settings.APRSDatei, lines);
    } catch (const platform::Exception&) {
        // The failure only shows a box; the button pressed is not used.
        platform::MessageBox("Fehler beim Erstellen der APRS-Datei", "APRS", platform::Buttons::OKCancel,
                             platform::Icon::None);
    }
}

} // namespace ventolux
