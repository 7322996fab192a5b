#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <array>
#include <optional>

#include "station/groups.h"

namespace portello {

// Last valid payload of each group kind, in the order 8F, 9F, AF, BF, CF; empty until the
// first valid group of that kind.
using GroupStores = std::array<QByteArray, 5>;

// Position of a kind in GroupStores and among the packet readers (0 for 8F ... 4 for CF).
int GroupIndex(station::StationGroup kind);

// What the relay does with one message from a client.
struct RelayAnswer {
    QByteArray Bytes;                           // sent in one piece; empty: nothing is sent
    bool CloseConnection = false;               // close this connection after sending
    std::optional<station::StationGroup> Group; // set for a group answer
};

// The answer to one read of a client connection; only its first byte selects the answer.
RelayAnswer AnswerClientMessage(const GroupStores& stores, const QByteArray& message);

// Checks a payload delivered by a packet reader and, when its checksum is right, makes it the
// stored payload of its kind. Returns whether it was right.
bool AcceptGroup(GroupStores& stores, station::StationGroup kind, const QByteArray& payload);

// Status list lines: 0 to 4 checksum results, 5 to 9 answered requests.
int ChecksumLine(station::StationGroup kind);
int RequestLine(station::StationGroup kind);

// "14:22:05 -> ChkSum 8F OK!" or "14:22:05 -> ChkSum 8F Error!"
QString ChecksumStatusText(station::StationGroup kind, bool ok, const QDateTime& at);
// "14:22:07 -> 8F"
QString RequestStatusText(station::StationGroup kind, const QDateTime& at);

} // namespace portello
