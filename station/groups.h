#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <array>
#include <optional>

namespace station {

// The five data groups of the station's serial protocol, named after their start bytes.
enum class StationGroup { G8F, G9F, GAF, GBF, GCF };

// All kinds in the order 8F, 9F, AF, BF, CF.
inline constexpr std::array<StationGroup, 5> AllStationGroups = {
    StationGroup::G8F, StationGroup::G9F, StationGroup::GAF, StationGroup::GBF, StationGroup::GCF};

// Start byte B0 of a kind: 0x8F, 0x9F, 0xAF, 0xBF, 0xCF.
quint8 GroupStartByte(StationGroup kind);

// Whole group: start byte, data bytes and checksum (35, 34, 31, 14, 27).
int GroupLength(StationGroup kind);

// Group without its start byte: data bytes and checksum (34, 33, 30, 13, 26).
int PayloadLength(StationGroup kind);

// Data bytes only (33, 32, 29, 12, 25).
int DataLength(StationGroup kind);

// Short name of a kind as the station's format writes it: "8F" ... "CF".
const char* GroupName(StationGroup kind);

std::optional<StationGroup> GroupFromStartByte(quint8 startByte);

// Low 8 bits of the unsigned sum of the given bytes (start byte and data bytes of a group).
quint8 GroupChecksum(const QByteArray& bytesBeforeChecksum);

// True when the payload has the kind's length and its last byte is the checksum of the
// start byte and the data bytes.
bool PayloadChecksumOk(StationGroup kind, const QByteArray& payload);

} // namespace station
