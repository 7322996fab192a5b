#include "platform/packet_reader.h"
#include "common/byte_list.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

#include <random>
#include <vector>

using platform::TComDataPacket;

namespace {


QByteArray Repeat(int value, int count)
{
    return QByteArray(count, char(value));
}

// A group of the given start byte and size: data bytes 1, 2, 3, ... and a correct checksum.
QByteArray Group(int start, int size)
{
    QByteArray g(1, char(start));
    int sum = start;
    for (int i = 1; i < size - 1; ++i) {
        g.append(char(i));
        sum += i;
    }
    g.append(char(sum & 0xFF));
    return g;
}

// A group whose data bytes all hold fill, with a correct checksum.
QByteArray Filled(int start, int size, int fill)
{
    QByteArray g(1, char(start));
    g.append(QByteArray(size - 2, char(fill)));
    g.append(char((start + (size - 2) * fill) & 0xFF));
    return g;
}

struct ReaderCase {
    const char* name;
    QByteArray start;
    int size;
    int maxBuffer;
    std::vector<QByteArray> chunks;
    std::vector<QByteArray> packets;  // expected, in order
    QByteArray bufferAfter;           // expected buffer after the last chunk
};

std::vector<QByteArray> FeedAll(TComDataPacket& reader, const std::vector<QByteArray>& chunks)
{
    std::vector<QByteArray> got;
    QObject::connect(&reader, &TComDataPacket::Packet,
                     [&](const QByteArray& payload) { got.push_back(payload); });
    for (const QByteArray& c : chunks)
        reader.Feed(c);
    return got;
}

class ReaderRules : public ::testing::TestWithParam<ReaderCase> {};

TEST_P(ReaderRules, CutsTheStream)
{
    const ReaderCase& c = GetParam();
    TComDataPacket reader;
    reader.SetStartString(c.start);
    reader.SetSize(c.size);
    reader.SetMaxBufferSize(c.maxBuffer);
    const std::vector<QByteArray> got = FeedAll(reader, c.chunks);
    ASSERT_EQ(got.size(), c.packets.size());
    for (size_t i = 0; i < got.size(); ++i)
        EXPECT_EQ(got[i].toHex(' '), c.packets[i].toHex(' ')) << "packet " << i;
    EXPECT_EQ(reader.Buffer().toHex(' '), c.bufferAfter.toHex(' '));
}

const QByteArray kBF = Group(0xBF, 14);
const QByteArray k8F = Group(0x8F, 35);

INSTANTIATE_TEST_SUITE_P(
    Table, ReaderRules,
    ::testing::Values(
        ReaderCase{"BytesBeforeStartAreDropped", Bytes({0xBF}), 14, 1024,
                   {Bytes({0x11, 0x22, 0x33}) + kBF}, {kBF.mid(1)}, {}},
        ReaderCase{"WithoutStartTheBufferIsKept", Bytes({0xBF}), 14, 1024,
                   {Bytes({0x11, 0x22, 0x33})}, {}, Bytes({0x11, 0x22, 0x33})},
        ReaderCase{"KeptBytesAreDroppedWhenTheStartComes", Bytes({0xBF}), 14, 1024,
                   {Bytes({0x11, 0x22}), Bytes({0x33}) + kBF}, {kBF.mid(1)}, {}},
        ReaderCase{"TwoPacketsInOneChunkInOrder", Bytes({0x8F}), 35, 1024,
                   {k8F + Bytes({0x8F, 0x55}) + k8F.mid(2)},
                   {k8F.mid(1), Bytes({0x55}) + k8F.mid(2)}, {}},
        ReaderCase{"PacketSplitOverChunks", Bytes({0xBF}), 14, 1024,
                   {Bytes({0x01, 0xBF}), kBF.mid(1, 5), kBF.mid(6, 7), kBF.mid(13) + Bytes({0x44})},
                   {kBF.mid(1)}, Bytes({0x44})},
        ReaderCase{"RestAfterAPacketStartsTheNextSearch", Bytes({0xBF}), 14, 1024,
                   {kBF + Bytes({0x01, 0x02}) + kBF.left(4)}, {kBF.mid(1)}, kBF.left(4)},
        // Once a start byte is found the reader waits inside the packet: a start byte in the
        // next bytes is data of that packet, not a new start.
        ReaderCase{"StartByteInsideAnOpenPacketIsData", Bytes({0xAA}), 4, 1024,
                   {Bytes({0xAA, 0x01}), Bytes({0xAA, 0x02, 0x03})}, {Bytes({0x01, 0xAA, 0x02})},
                   Bytes({0x03})},
        // An 8F group whose data hold 0x9F opens a false 9F packet there; the real 9F group
        // that begins among the 33 bytes taken is lost to the reader.
        ReaderCase{"StartByteInOtherDataOpensAFalsePacket", Bytes({0x9F}), 34, 1024,
                   {Bytes({0x8F, 0x01, 0x9F, 0x02, 0x03}) + Repeat(0x00, 29) + Group(0x9F, 34)},
                   {Bytes({0x02, 0x03}) + Repeat(0x00, 29) + Group(0x9F, 34).left(2)},
                   Group(0x9F, 34).mid(2)},
        ReaderCase{"BufferEmptiedAt1024Bytes", Bytes({0xCF}), 27, 1024,
                   {Repeat(0x00, 1000), Repeat(0x01, 24)}, {}, {}},
        ReaderCase{"BufferKeptBelow1024Bytes", Bytes({0xCF}), 27, 1024,
                   {Repeat(0x00, 1000), Repeat(0x01, 23)}, {}, Repeat(0x00, 1000) + Repeat(0x01, 23)},
        ReaderCase{"StartAfterEmptyingIsFoundAgain", Bytes({0xCF}), 27, 1024,
                   {Repeat(0x00, 1030), Group(0xCF, 27)}, {Group(0xCF, 27).mid(1)}, {}},
        // The limit is checked after cutting: a packet taken out of a large chunk keeps the rest.
        ReaderCase{"LimitCountsTheBufferAfterCutting", Bytes({0xBF}), 14, 1024,
                   {kBF + Repeat(0x00, 1010)}, {kBF.mid(1)}, Repeat(0x00, 1010)},
        ReaderCase{"LimitIsSettable", Bytes({0xBF}), 14, 16,
                   {Repeat(0x00, 15), Repeat(0x00, 1)}, {}, {}},
        ReaderCase{"MultiByteStartString", QByteArray("AB"), 5, 1024,
                   {QByteArray("xxAB"), QByteArray("cdeA"), QByteArray("Bf")}, {QByteArray("cde")},
                   QByteArray("ABf")},
        ReaderCase{"EmptyStartStringCutsAtTheSize", QByteArray(), 3, 1024,
                   {QByteArray("abcdefg")}, {QByteArray("abc"), QByteArray("def")}, QByteArray("g")}),
    [](const ::testing::TestParamInfo<ReaderCase>& info) { return std::string(info.param.name); });

// Every reader keeps its own buffer, so each sees the whole stream, the other kinds included.
TEST(PacketReader, ReadersOnOneStreamEachFindTheirKind)
{
    // Fill 2 keeps every checksum clear of the five start bytes.
    const QByteArray stream = Filled(0x8F, 35, 2) + Filled(0x9F, 34, 2) + Filled(0xAF, 31, 2)
                              + Filled(0xBF, 14, 2) + Filled(0xCF, 27, 2);
    const int starts[] = {0x8F, 0x9F, 0xAF, 0xBF, 0xCF};
    const int sizes[] = {35, 34, 31, 14, 27};
    for (int k = 0; k < 5; ++k) {
        TComDataPacket reader;
        reader.SetStartString(Bytes({starts[k]}));
        reader.SetSize(sizes[k]);
        const std::vector<QByteArray> got = FeedAll(reader, {stream.left(50), stream.mid(50)});
        ASSERT_EQ(got.size(), 1u) << std::hex << starts[k];
        EXPECT_EQ(got[0], Filled(starts[k], sizes[k], 2).mid(1));
    }
}

// A handler that waits in a modal box lets the event loop deliver further chunks into the
// reader; packets must still come out once each and in stream order.
TEST(PacketReader, ChunkFedFromInsideAHandlerKeepsStreamOrder)
{
    TComDataPacket reader;
    reader.SetStartString(Bytes({0xBF}));
    reader.SetSize(4);
    std::vector<QByteArray> got;
    bool nested = false;
    QObject::connect(&reader, &TComDataPacket::Packet, [&](const QByteArray& payload) {
        got.push_back(payload);
        if (!nested) {
            nested = true;
            reader.Feed(Bytes({0xBF, 0x07, 0x08, 0x09}));
            // The nested chunk waits until the running chunk is done.
            EXPECT_EQ(got.size(), 1u);
        }
    });
    reader.Feed(Bytes({0xBF, 0x01, 0x02, 0x03, 0xBF, 0x04, 0x05, 0x06}));
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0], Bytes({0x01, 0x02, 0x03}));
    EXPECT_EQ(got[1], Bytes({0x04, 0x05, 0x06}));
    EXPECT_EQ(got[2], Bytes({0x07, 0x08, 0x09}));
    EXPECT_TRUE(reader.Buffer().isEmpty());
}

// The packet signal carries the bytes after the start byte for a real group, as a handler
// that checks the checksum expects them.
TEST(PacketReader, DeliversTheGroupPayload)
{
    TComDataPacket reader;
    reader.SetStartString(Bytes({0xBF}));
    reader.SetSize(14);
    QSignalSpy spy(&reader, &TComDataPacket::Packet);
    const QByteArray group = Bytes({0xBF}) + Repeat(0, 12) + Bytes({0xBF});
    reader.Feed(group);
    ASSERT_EQ(spy.count(), 1);
    const QByteArray payload = spy.at(0).at(0).toByteArray();
    EXPECT_EQ(payload.size(), 13);
    EXPECT_EQ(payload, Repeat(0, 12) + Bytes({0xBF}));
}

}  // namespace

namespace {

int GroupChecksumOf(const QByteArray& bytes)
{
    int sum = 0;
    for (char c : bytes)
        sum += quint8(c);
    return sum & 0xFF;
}

// Packets of one reader for a stream handed over in the given chunk lengths.
std::vector<QByteArray> PacketsOf(int start, int size, const QByteArray& stream, const std::vector<int>& cuts)
{
    TComDataPacket reader;
    reader.SetStartString(Bytes({start}));
    reader.SetSize(size);
    std::vector<QByteArray> chunks;
    int at = 0;
    for (int length : cuts) {
        chunks.push_back(stream.mid(at, length));
        at += length;
    }
    chunks.push_back(stream.mid(at));
    return FeedAll(reader, chunks);
}

}  // namespace

// However the line cuts the stream into chunks, every reader gives the same packets: groups of
// every kind, start bytes inside data and checksums, noise, and a stretch of more than 1024
// bytes without a start byte.
TEST(PacketReader, AnyChunkingGivesTheSamePackets)
{
    std::mt19937 rng(14122002);
    const int starts[] = {0x8F, 0x9F, 0xAF, 0xBF, 0xCF};
    const int sizes[] = {35, 34, 31, 14, 27};
    QByteArray stream;
    for (int round = 0; round < 12; ++round) {
        for (int k = 0; k < 5; ++k) {
            QByteArray g(1, char(starts[k]));
            for (int i = 1; i < sizes[k] - 1; ++i)
                g.append(char(rng() % 7 == 0 ? starts[rng() % 5] : rng() & 0xFF));
            g.append(char(GroupChecksumOf(g)));
            stream += g;
            if (rng() % 3 == 0)
                stream += QByteArray(int(rng() % 9), char(rng() & 0x7F));
        }
        if (round == 5)
            stream += Repeat(0x11, 1500);
    }

    for (int k = 0; k < 5; ++k) {
        SCOPED_TRACE(testing::Message() << std::hex << starts[k]);
        const std::vector<QByteArray> whole = PacketsOf(starts[k], sizes[k], stream, {});
        ASSERT_GE(whole.size(), 6u);

        EXPECT_EQ(PacketsOf(starts[k], sizes[k], stream, std::vector<int>(stream.size(), 1)), whole)
            << "byte by byte";
        for (int cut = 1; cut < stream.size(); cut += 7)
            EXPECT_EQ(PacketsOf(starts[k], sizes[k], stream, {cut}), whole) << "cut at " << cut;
        for (int trial = 0; trial < 50; ++trial) {
            std::vector<int> cuts;
            for (int n = 0; n < stream.size();) {
                const int length = int(rng() % 1200);
                cuts.push_back(length);
                n += length;
            }
            EXPECT_EQ(PacketsOf(starts[k], sizes[k], stream, cuts), whole) << "trial " << trial;
        }
    }
}
