/*
 * Holds start byte, length and name of each of the five station groups in one table indexed by the
 * enum's value. From that table it derives payload and data lengths, the lookup from a start byte,
 * and the checksum test. The checksum is an 8-bit sum that wraps and covers the start byte and the
 * data bytes.
 */
#include "station/groups.h"

namespace station {

namespace {

struct GroupInfo {
    quint8 startByte;
    int length;
    const char* name;
};

// Keep rows in StationGroup order, since InfoOf uses the enum value as the index.
constexpr GroupInfo Info[] = {
    {0x8F, 35, "8F"}, {0x9F, 34, "9F"}, {0xAF, 31, "AF"}, {0xBF, 14, "BF"}, {0xCF, 27, "CF"},
};

const GroupInfo& InfoOf(StationGroup kind)
{
    return Info[static_cast<int>(kind)];
}

} // namespace

quint8 GroupStartByte(StationGroup kind)
{
    return InfoOf(kind).startByte;
}

int GroupLength(StationGroup kind)
{
    return InfoOf(kind).length;
}

int PayloadLength(StationGroup kind)
{
    return InfoOf(kind).length - 1;
}

int DataLength(StationGroup kind)
{
    return InfoOf(kind).length - 2;
}

const char* GroupName(StationGroup kind)
{
    return InfoOf(kind).name;
}

std::optional<StationGroup> GroupFromStartByte(quint8 startByte)
{
    for (StationGroup kind : AllStationGroups) {
        if (GroupStartByte(kind) == startByte)
            return kind;
    }
    return std::nullopt;
}

quint8 GroupChecksum(const QByteArray& bytesBeforeChecksum)
{
    quint8 sum = 0;
    for (char c : bytesBeforeChecksum)
        sum = static_cast<quint8>(sum + static_cast<quint8>(c));
    return sum;
}

bool PayloadChecksumOk(StationGroup kind, const QByteArray& payload)
{
    if (payload.size() != PayloadLength(kind))
        return false;
    const int n = DataLength(kind);
    // The payload lacks the start byte, so it is added to the data-byte sum here.
    const quint8 sum = static_cast<quint8>(GroupStartByte(kind) + GroupChecksum(payload.left(n)));
    return sum == static_cast<quint8>(payload.at(n));
}

} // namespace station
