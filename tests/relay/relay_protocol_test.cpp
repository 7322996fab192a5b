/*
 * Checks the relay's protocol functions directly, with no sockets involved. AnswerClientMessage
 * takes a client's message and the per-kind group stores and returns the answer bytes, a close
 * flag and the requested kind. AcceptGroup replaces a kind's store only when the payload is whole
 * and its checksum holds. The status helpers build the line numbers and texts for checksum results
 * and requests. The stores hold each group without its start byte, and a full answer puts that
 * byte back in front.
 */
#include <gtest/gtest.h>

#include <QDateTime>

#include "relay/relay_protocol.h"
#include "relay_test_support.h"

using portello::AcceptGroup;
using portello::AnswerClientMessage;
using portello::GroupStores;
using station::StationGroup;

namespace {

// Fills every kind's store with the seed-3 payload, minus its leading start byte (mid(1)), which
// is why a full answer compares equal to the whole MakeGroup(kind, 3).
GroupStores FullStores()
{
    GroupStores stores;
    for (StationGroup kind : station::AllStationGroups)
        stores[portello::GroupIndex(kind)] = relaytest::MakeGroup(kind, 3).mid(1);
    return stores;
}

} // namespace

TEST(RelayProtocol, GroupRequestAnswersStartByteAndStoredPayload)
{
    const GroupStores full = FullStores();
    const GroupStores empty;
    for (StationGroup kind : station::AllStationGroups) {
        // The group length tells the kinds apart in a failure message, because each kind has a
        // different length.
        SCOPED_TRACE(station::GroupLength(kind));
        const QByteArray request(1, char(station::GroupStartByte(kind)));

        const auto answer = AnswerClientMessage(full, request);
        EXPECT_EQ(answer.Bytes, relaytest::MakeGroup(kind, 3));
        EXPECT_EQ(answer.Bytes.size(), station::GroupLength(kind));
        EXPECT_FALSE(answer.CloseConnection);
        ASSERT_TRUE(answer.Group.has_value());
        EXPECT_EQ(*answer.Group, kind);

        // With nothing stored, the answer is the start byte echoed back alone, yet the kind is
        // still reported so that a request can be logged for it.
        const auto none = AnswerClientMessage(empty, request);
        EXPECT_EQ(none.Bytes, request);
        EXPECT_FALSE(none.CloseConnection);
        ASSERT_TRUE(none.Group.has_value());
        EXPECT_EQ(*none.Group, kind);
    }
}

TEST(RelayProtocol, OnlyTheFirstByteSelectsTheAnswer)
{
    const GroupStores full = FullStores();
    struct Case {
        QByteArray message;
        QByteArray answer;
        bool close;
    };
    // Only byte 0 decides the answer. "\x8F\x9F" gets the 8F group alone, and any message starting
    // with '-' gets "+Disconnect" and a close, whatever follows. A NUL first byte is unknown, and
    // its expected answer is 11 bytes long: the 9 bytes of "Unknown: " plus the 2-byte message.
    // Both are built with explicit lengths so the NUL does not end them.
    const Case cases[] = {
        {QByteArray("\x8F\x9F"), relaytest::MakeGroup(StationGroup::G8F, 3), false},
        {QByteArray("\xCF-Disconnect"), relaytest::MakeGroup(StationGroup::GCF, 3), false},
        {QByteArray("-Disconnect"), QByteArray("+Disconnect"), true},
        {QByteArray("-"), QByteArray("+Disconnect"), true},
        {QByteArray("-x"), QByteArray("+Disconnect"), true},
        {QByteArray("-\x8F"), QByteArray("+Disconnect"), true},
        {QByteArray("Hallo"), QByteArray("Unknown: Hallo"), false},
        {QByteArray("\x8E"), QByteArray("Unknown: \x8E"), false},
        {QByteArray("+Disconnect"), QByteArray("Unknown: +Disconnect"), false},
        {QByteArray("x-"), QByteArray("Unknown: x-"), false},
        {QByteArray("\x00\x8F", 2), QByteArray("Unknown: \x00\x8F", 11), false},
        {QByteArray("\xFF"), QByteArray("Unknown: \xFF"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.toHex().toStdString());
        const auto answer = AnswerClientMessage(full, c.message);
        EXPECT_EQ(answer.Bytes, c.answer);
        EXPECT_EQ(answer.CloseConnection, c.close);
    }
}

TEST(RelayProtocol, EmptyMessageGetsNoAnswer)
{
    const auto answer = AnswerClientMessage(FullStores(), QByteArray());
    EXPECT_TRUE(answer.Bytes.isEmpty());
    EXPECT_FALSE(answer.CloseConnection);
    // Unlike a one-byte unknown message, an empty one gets no "Unknown: " reply at all.
    EXPECT_FALSE(answer.Group.has_value());
}

TEST(RelayProtocol, UnknownAnswerCarriesTheWholeMessage)
{
    QByteArray message;
    // The message is 70000 bytes, more than a 16-bit length could count. A reply of 70009 bytes (9
    // for "Unknown: ") shows the message is echoed uncut.
    for (int i = 0; i < 70000; ++i)
        message.append(char('A' + i % 26));
    const auto answer = AnswerClientMessage(GroupStores{}, message);
    EXPECT_EQ(answer.Bytes.size(), 9 + message.size());
    EXPECT_EQ(answer.Bytes, QByteArray("Unknown: ") + message);
}

TEST(RelayProtocol, OnlyValidGroupsReplaceTheStore)
{
    GroupStores stores;
    for (StationGroup kind : station::AllStationGroups) {
        SCOPED_TRACE(station::GroupLength(kind));
        const int index = portello::GroupIndex(kind);
        const QByteArray first = relaytest::MakeGroup(kind, 1).mid(1);
        const QByteArray second = relaytest::MakeGroup(kind, 2).mid(1);
        ASSERT_NE(first, second);

        QByteArray damaged = second;
        // Raising the last byte, the checksum, breaks only the check. An 0xFF byte becomes 0x00,
        // so the value still differs.
        damaged[damaged.size() - 1] = char(quint8(damaged.back()) + 1);
        EXPECT_FALSE(AcceptGroup(stores, kind, damaged));
        // A rejected group leaves an empty store empty; it does not clear or fill it.
        EXPECT_TRUE(stores[index].isEmpty());

        EXPECT_TRUE(AcceptGroup(stores, kind, first));
        EXPECT_EQ(stores[index], first);

        QByteArray damagedData = second;
        // Flipping bit 0 of the first data byte keeps the old checksum, which then no longer
        // matches the data.
        damagedData[0] = char(quint8(damagedData[0]) ^ 0x01);
        EXPECT_FALSE(AcceptGroup(stores, kind, damagedData));
        // A payload one byte short and an empty one are both refused, and first stays in the
        // store.
        EXPECT_FALSE(AcceptGroup(stores, kind, second.left(second.size() - 1)));
        EXPECT_FALSE(AcceptGroup(stores, kind, QByteArray()));
        EXPECT_EQ(stores[index], first);

        EXPECT_TRUE(AcceptGroup(stores, kind, second));
        EXPECT_EQ(stores[index], second);
    }
    // Each kind has its own store.
    for (StationGroup kind : station::AllStationGroups)
        EXPECT_EQ(stores[portello::GroupIndex(kind)], relaytest::MakeGroup(kind, 2).mid(1));
}

TEST(RelayProtocol, RainGroupOfZerosWithChecksumBF)
{
    GroupStores stores;
    // Twelve zero data bytes plus the checksum byte make a 13-byte payload. With the start byte
    // added, the answer is 14 bytes long, the length of the BF group.
    QByteArray payload(12, '\0');
    payload.append(char(0xBF));
    EXPECT_TRUE(AcceptGroup(stores, StationGroup::GBF, payload));
    // 0xC0 is one above the accepted checksum, so only the exact value passes.
    payload[12] = char(0xC0);
    EXPECT_FALSE(AcceptGroup(stores, StationGroup::GBF, payload));
    payload[12] = char(0xBF);
    // After the byte is set back, the answer must be the start byte followed by the payload
    // accepted first.
    EXPECT_EQ(AnswerClientMessage(stores, QByteArray("\xBF")).Bytes, QByteArray("\xBF") + payload);
}

TEST(RelayProtocol, StatusTexts)
{
    const QDateTime at(QDate(2002, 12, 14), QTime(14, 22, 5));
    const char* names[] = {"8F", "9F", "AF", "BF", "CF"};
    for (int i = 0; i < 5; ++i) {
        const StationGroup kind = station::AllStationGroups[i];
        EXPECT_EQ(portello::ChecksumLine(kind), i);
        EXPECT_EQ(portello::RequestLine(kind), 5 + i);
        EXPECT_EQ(portello::ChecksumStatusText(kind, true, at), QStringLiteral("14:22:05 -> ChkSum %1 OK!").arg(names[i]));
        EXPECT_EQ(portello::ChecksumStatusText(kind, false, at), QStringLiteral("14:22:05 -> ChkSum %1 Error!").arg(names[i]));
        EXPECT_EQ(portello::RequestStatusText(kind, at.addSecs(2)), QStringLiteral("14:22:07 -> %1").arg(names[i]));
    }
    // Single-digit fields are zero-padded to two digits, and the date plays no part in the text.
    EXPECT_EQ(portello::RequestStatusText(StationGroup::G8F, QDateTime(QDate(2002, 1, 2), QTime(3, 4, 9))),
              QStringLiteral("03:04:09 -> 8F"));
}
