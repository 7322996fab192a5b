#pragma once

#include "station/groups.h"
#include "station/station_data.h"

#include <QByteArray>

namespace station {

// Each decoder takes the group without its start byte (data bytes and checksum, the checksum
// is never read) and overwrites exactly the fields its group carries. Missing bytes read as 0.

void DecodeTimeHumidity(const QByteArray& payload, StationData& data);      // 8F
void DecodeTemperature(const QByteArray& payload, StationData& data);       // 9F
void DecodeBarometerDewPoint(const QByteArray& payload, StationData& data); // AF
void DecodeRain(const QByteArray& payload, StationData& data);              // BF
// Also raises Wind.MinuteMax to Wind.GustSpeed when that is greater.
void DecodeWind(const QByteArray& payload, StationData& data);              // CF

// Calls the decoder of `kind`.
void DecodeGroup(StationGroup kind, const QByteArray& payload, StationData& data);

} // namespace station
