// The relay's answers to arbitrary client messages, between arbitrary groups from the line.
//
// Input: steps, each a header byte, a length byte and that many bytes:
//   header bit 0 clear: a payload from the packet reader of kind (header >> 1) % 5; with
//   header bit 7 set its last byte is first made the right checksum;
//   header bit 0 set: a message from a client.

#include "fuzz/fuzz_check.h"
#include "relay/relay_protocol.h"
#include "station/groups.h"

#include <QByteArray>

#include <algorithm>
#include <cstddef>
#include <cstdint>

using station::StationGroup;

namespace {

// Start byte plus data bytes, modulo 256, against the last byte.
bool ChecksumRight(quint8 startByte, const QByteArray& payload)
{
    if (payload.isEmpty())
        return false;
    unsigned sum = startByte;
    for (qsizetype i = 0; i + 1 < payload.size(); ++i)
        sum += quint8(payload.at(i));
    return quint8(sum) == quint8(payload.back());
}

void CheckGroup(portello::GroupStores& stores, StationGroup kind, QByteArray payload, bool fixChecksum)
{
    const quint8 startByte = station::GroupStartByte(kind);
    if (fixChecksum && !payload.isEmpty()) {
        unsigned sum = startByte;
        for (qsizetype i = 0; i + 1 < payload.size(); ++i)
            sum += quint8(payload.at(i));
        payload[payload.size() - 1] = char(quint8(sum));
    }
    const bool valid = payload.size() == station::PayloadLength(kind) && ChecksumRight(startByte, payload);

    const portello::GroupStores before = stores;
    FUZZ_CHECK(portello::AcceptGroup(stores, kind, payload) == valid);
    for (StationGroup other : station::AllStationGroups) {
        const int i = portello::GroupIndex(other);
        if (other == kind && valid)
            FUZZ_CHECK(stores[size_t(i)] == payload);
        else
            FUZZ_CHECK(stores[size_t(i)] == before[size_t(i)]);
    }
}

void CheckAnswer(const portello::GroupStores& stores, const QByteArray& message)
{
    const portello::RelayAnswer answer = portello::AnswerClientMessage(stores, message);
    if (message.isEmpty()) {
        FUZZ_CHECK(answer.Bytes.isEmpty() && !answer.CloseConnection && !answer.Group);
        return;
    }
    const quint8 first = quint8(message.at(0));
    if (first == '-') {
        FUZZ_CHECK(answer.Bytes == "+Disconnect");
        FUZZ_CHECK(answer.CloseConnection && !answer.Group);
        return;
    }
    for (StationGroup kind : station::AllStationGroups) {
        if (first != station::GroupStartByte(kind))
            continue;
        // The start byte alone before the first valid group, else the whole group as it came.
        const QByteArray& stored = stores[size_t(portello::GroupIndex(kind))];
        FUZZ_CHECK(answer.Bytes == char(first) + stored);
        FUZZ_CHECK(answer.Bytes.size() == 1 || answer.Bytes.size() == station::GroupLength(kind));
        if (answer.Bytes.size() > 1)
            FUZZ_CHECK(ChecksumRight(first, answer.Bytes.mid(1)));
        FUZZ_CHECK(answer.Group == kind && !answer.CloseConnection);
        return;
    }
    FUZZ_CHECK(answer.Bytes == "Unknown: " + message);
    FUZZ_CHECK(!answer.CloseConnection && !answer.Group);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    portello::GroupStores stores;
    size_t pos = 0;
    while (pos + 2 <= size) {
        const uint8_t header = data[pos];
        const size_t length = std::min<size_t>(data[pos + 1], size - pos - 2);
        // A view of the input itself: a read past the message's end is caught.
        const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data + pos + 2),
                                                         qsizetype(length));
        pos += 2 + length;
        if (header & 1)
            CheckAnswer(stores, bytes);
        else
            CheckGroup(stores, station::AllStationGroups[(header >> 1) % 5], bytes, (header & 0x80) != 0);
    }
    return 0;
}
