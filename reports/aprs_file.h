#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <array>

namespace station { struct StationData; }

namespace ventolux {

struct ProgramSettings;

// Nearest integer (halves to even), left-padded with "0" to `width`; never cut.
QString ZeroPad(int width, float x);

float MmToInch(float x);
float CelsiusToFahrenheit(float x);
float MpsToMph(float x);

// The two lines of the APRS file, without line ends.
QStringList AprsLines(const station::StationData& data, const ProgramSettings& settings,
                      const std::array<quint8, 5>& minuteGustRing, quint16 rainSinceRollover,
                      const QDateTime& now);

// Rewrites the APRS file; any failure shows the "APRS" box and the call ends.
void WriteAprsFile(const station::StationData& data, const ProgramSettings& settings,
                   const std::array<quint8, 5>& minuteGustRing, quint16 rainSinceRollover);

} // namespace ventolux
