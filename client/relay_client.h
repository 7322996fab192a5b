#pragma once

#include "station/groups.h"

#include <QByteArray>

#include <optional>

namespace station {
struct StationData;
}

namespace ventolux {

// One answer of the relay (all bytes of one read): when its first byte is a start byte and a
// whole group of that kind with a correct checksum stands at its front, that group is decoded
// into `data`. Bytes behind the group are ignored. Returns the kind decoded, if any.
std::optional<station::StationGroup> DecodeRelayAnswer(const QByteArray& message, station::StationData& data);

} // namespace ventolux
