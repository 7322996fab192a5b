#pragma once

#include <QByteArray>

namespace station {
struct StationData;
}

namespace ventolux {

// One answer of the relay (all bytes of one read): when its first byte is a start byte and a
// whole group of that kind with a correct checksum stands at its front, that group is decoded
// into `data`. Bytes behind the group are ignored. Returns whether a group was decoded.
bool DecodeRelayAnswer(const QByteArray& message, station::StationData& data);

} // namespace ventolux
