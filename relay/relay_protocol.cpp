/*
 * Maps group kinds to store positions and status lines, answers client messages from the stored
 * payloads, takes checksummed payloads into the stores and formats the status-list texts.
 */
#include "relay/relay_protocol.h"

#include "platform/locale.h"

namespace portello {

using station::StationGroup;

namespace {

const QByteArray kDisconnectAnswer = QByteArrayLiteral("+Disconnect");
const QByteArray kUnknownPrefix = QByteArrayLiteral("Unknown: ");

const char* const kGroupNames[5] = {"8F", "9F", "AF", "BF", "CF"};

QString TimeOfDay(const QDateTime& at)
{
    return platform::FormatDateTime(QStringLiteral("hh:nn:ss"), at);
}

} // namespace

int GroupIndex(StationGroup kind)
{
    for (int i = 0; i < int(station::AllStationGroups.size()); ++i)
        if (station::AllStationGroups[i] == kind)
            return i;
    // A kind not in AllStationGroups falls back to 0, the 8F store and line.
    return 0;
}

RelayAnswer AnswerClientMessage(const GroupStores& stores, const QByteArray& message)
{
    RelayAnswer answer;
    if (message.isEmpty())
        return answer;
    const quint8 first = quint8(message.at(0));
    // A leading '-' answers "+Disconnect" and closes the connection, whatever follows it.
    if (first == '-') {
        answer.Bytes = kDisconnectAnswer;
        answer.CloseConnection = true;
        return answer;
    }
    // A group request answers with its start byte followed by the stored payload; before the first
    // valid group of that kind, only the start byte goes out.
    if (const auto kind = station::GroupFromStartByte(first)) {
        answer.Bytes.reserve(station::GroupLength(*kind));
        answer.Bytes.append(char(first));
        answer.Bytes.append(stores[GroupIndex(*kind)]);
        answer.Group = kind;
        return answer;
    }
    // Any other first byte echoes the whole message: "x1" gives "Unknown: x1".
    answer.Bytes = kUnknownPrefix + message;
    return answer;
}

bool AcceptGroup(GroupStores& stores, StationGroup kind, const QByteArray& payload)
{
    // A payload of the wrong length or with a wrong checksum leaves the store unchanged.
    if (payload.size() != station::PayloadLength(kind) || !station::PayloadChecksumOk(kind, payload))
        return false;
    stores[GroupIndex(kind)] = payload;
    return true;
}

int ChecksumLine(StationGroup kind)
{
    return GroupIndex(kind);
}

int RequestLine(StationGroup kind)
{
    return 5 + GroupIndex(kind);
}

QString ChecksumStatusText(StationGroup kind, bool ok, const QDateTime& at)
{
    return TimeOfDay(at) + QStringLiteral(" -> ChkSum ") + QLatin1String(kGroupNames[GroupIndex(kind)])
        + (ok ? QStringLiteral(" OK!") : QStringLiteral(" Error!"));
}

QString RequestStatusText(StationGroup kind, const QDateTime& at)
{
    return TimeOfDay(at) + QStringLiteral(" -> ") + QLatin1String(kGroupNames[GroupIndex(kind)]);
}

} // namespace portello
