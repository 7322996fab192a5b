#pragma once

#include "station/groups.h"
#include "station/station_data.h"

#include <QByteArray>

namespace sim {

// The group's payload (data bytes and a correct checksum, no start byte) that decodes into
// the fields of `data` that the kind carries. Values are written in the station's digits:
// each field keeps what its digits can hold (a humidity of 0 to 99, a temperature of -79.9
// to 79.9 degC, ...). A temperature of 0 is marked negative when its Positive flag is false.
// Ignored bits are 0.
QByteArray BuildPayload(station::StationGroup kind, const station::StationData& data);

// The whole group: start byte followed by BuildPayload.
QByteArray BuildGroup(station::StationGroup kind, const station::StationData& data);

// A group of the kind with its checksum made wrong (one more than the right one).
QByteArray BuildCorruptGroup(station::StationGroup kind, const station::StationData& data);

// Whether a byte after the start byte of the group is the start byte of another kind. The
// reader of that kind takes it for a start and cuts a false packet there, which can hold the
// real group of that kind when it follows on the line.
bool HoldsForeignStartByte(const QByteArray& group);

} // namespace sim
