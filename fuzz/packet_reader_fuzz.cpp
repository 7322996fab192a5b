// Serial stream through the five packet readers, every packet through its decoder.
//
// Input: one configuration byte, then chunks, each a header byte and up to 63 bytes:
//   configuration bit 7 set: buffer limit 1024 (the program's), else 16 + (bits 0-5);
//   chunk header bits 0-5: the chunk's length; bit 6: the chunk is fed from inside the packet
//   handler that the chunk before raises, when it raises one.

#include "fuzz/fuzz_check.h"
#include "platform/packet_reader.h"
#include "station/decoders.h"
#include "station/groups.h"
#include "station/station_data.h"

#include <QByteArray>
#include <QList>
#include <QObject>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

using station::StationData;
using station::StationGroup;
using station::StationTime;

namespace {

struct Chunk {
    QByteArray bytes;
    bool nested = false;
};

// What one reader must do, counted in positions of the whole stream: where its buffer begins
// and whether it stands at a start byte waiting for the rest of a packet.
struct ReaderModel {
    QByteArray start;
    qsizetype size = 0;
    qsizetype maxBuffer = 0;
    qsizetype bufferStart = 0;
    bool inside = false;

    // stream: everything received so far, the new chunk included.
    void Received(const QByteArray& stream, QList<QByteArray>& packets)
    {
        const qsizetype end = stream.size();
        while (size > start.size()) {
            if (!inside) {
                const qsizetype at = stream.indexOf(start, bufferStart);
                if (at < 0)
                    break;
                bufferStart = at;
                inside = true;
            }
            if (end - bufferStart < size)
                break;
            packets.append(stream.mid(bufferStart + start.size(), size - start.size()));
            bufferStart += size;
            inside = false;
        }
        if (end - bufferStart >= maxBuffer) {
            bufferStart = end;
            inside = false;
        }
    }
};

// Copies the fields that the group `kind` carries.
void CopyGroupFields(StationGroup kind, const StationData& from, StationData& to)
{
    switch (kind) {
    case StationGroup::G8F:
        to.Clock = from.Clock;
        to.AlarmTime = from.AlarmTime;
        to.HumIn = from.HumIn;
        to.HumOut = from.HumOut;
        break;
    case StationGroup::G9F:
        to.TempIn = from.TempIn;
        to.TempOut = from.TempOut;
        break;
    case StationGroup::GAF:
        to.Baro = from.Baro;
        to.DewIn = from.DewIn;
        to.DewOut = from.DewOut;
        to.DewInOutOfRange = from.DewInOutOfRange;
        to.DewOutOutOfRange = from.DewOutOutOfRange;
        break;
    case StationGroup::GBF:
        to.Rain = from.Rain;
        break;
    case StationGroup::GCF:
        to.Wind = from.Wind;
        to.Chill = from.Chill;
        to.Power = from.Power;
        to.DisplaySection = from.DisplaySection;
        break;
    }
}

// The group's fields of a, the rest zero; MinuteMax left out (it is raised, not written).
StationData GroupFields(StationGroup kind, const StationData& a)
{
    StationData out;
    CopyGroupFields(kind, a, out);
    out.Wind.MinuteMax = 0;
    return out;
}

// Decodes from a buffer of exactly the payload's size, so that a read past its end is caught.
void DecodeExact(StationGroup kind, const QByteArray& payload, StationData& data)
{
    const std::unique_ptr<char[]> bytes(new char[size_t(payload.size())]);
    std::memcpy(bytes.get(), payload.constData(), size_t(payload.size()));
    station::DecodeGroup(kind, QByteArray::fromRawData(bytes.get(), payload.size()), data);
}

StationData Decoded(StationGroup kind, const QByteArray& payload)
{
    StationData d;
    DecodeExact(kind, payload, d);
    return d;
}

bool InRange(qint64 v, qint64 lo, qint64 hi)
{
    return v >= lo && v <= hi;
}

// A time stamp of an extreme: two-digit fields of at most 255 (plain) or 165 (shifted),
// a month nibble, never a second.
void CheckStamp(const StationTime& t, int maxField)
{
    FUZZ_CHECK(t.Second == 0);
    FUZZ_CHECK(t.Minute <= maxField && t.Hour <= maxField && t.Day <= maxField);
    FUZZ_CHECK(t.Month <= 15);
}

void CheckHumidity(const station::HumiditySensor& h)
{
    FUZZ_CHECK(InRange(h.Max.Value, 0, 255));
    FUZZ_CHECK(InRange(h.Min.Value, 0, 165));
    CheckStamp(h.Max.Time, 255);
    CheckStamp(h.Min.Time, 165);
}

void CheckTemperature(const station::TemperatureSensor& t)
{
    constexpr int kMaxMagnitude = 7 * 100 + 15 * 10 + 15;
    FUZZ_CHECK(InRange(t.Current, -kMaxMagnitude, kMaxMagnitude));
    FUZZ_CHECK(t.Positive ? t.Current >= 0 : t.Current <= 0);
    FUZZ_CHECK(InRange(t.Max.Value, -kMaxMagnitude, kMaxMagnitude));
    FUZZ_CHECK(InRange(t.Min.Value, -kMaxMagnitude, kMaxMagnitude));
    FUZZ_CHECK(InRange(t.AlarmHi, 0, 100 + 150 + 15));
    FUZZ_CHECK(InRange(t.AlarmLo, 0, 100 + 150 + 15));
    CheckStamp(t.Max.Time, 255);
    CheckStamp(t.Min.Time, 255);
}

void CheckDewPoint(const station::DewPointSensor& d)
{
    FUZZ_CHECK(InRange(d.Current, 0, 255));
    FUZZ_CHECK(InRange(d.Alarm, 1, 16));
    FUZZ_CHECK(InRange(d.Max.Value, 0, 255));
    FUZZ_CHECK(InRange(d.Min.Value, 0, 165));
    CheckStamp(d.Max.Time, 255);
    CheckStamp(d.Min.Time, 165);
}

// Value ranges that the decoders guarantee for every byte value.
void CheckRanges(StationGroup kind, const StationData& d, const StationData& before)
{
    switch (kind) {
    case StationGroup::G8F:
        FUZZ_CHECK(d.Clock.Month <= 15);
        CheckHumidity(d.HumIn);
        CheckHumidity(d.HumOut);
        break;
    case StationGroup::G9F:
        CheckTemperature(d.TempIn);
        CheckTemperature(d.TempOut);
        break;
    case StationGroup::GAF:
        FUZZ_CHECK(d.Baro.LocalMb <= 15 + 150 + 1500 + 15000);
        FUZZ_CHECK(d.Baro.Trend <= 7);
        FUZZ_CHECK(d.Baro.Forecast <= 15);
        FUZZ_CHECK(InRange(d.Baro.Alarm, 1, 16));
        CheckDewPoint(d.DewIn);
        CheckDewPoint(d.DewOut);
        break;
    case StationGroup::GBF:
        FUZZ_CHECK(d.Rain.Rate <= 255 + 1500);
        FUZZ_CHECK(d.Rain.Yesterday <= 255 + 25500);
        FUZZ_CHECK(d.Rain.Total <= 255 + 25500);
        FUZZ_CHECK(d.Rain.Alarm <= 255 + 1500);
        CheckStamp(d.Rain.TotalSince, 255);
        break;
    case StationGroup::GCF:
        for (quint16 speed : {d.Wind.GustSpeed, d.Wind.AvgSpeed, d.Wind.MaxSpeed})
            FUZZ_CHECK(speed <= 255 + 1500);
        for (quint16 dir : {d.Wind.GustDir, d.Wind.AvgDir, d.Wind.MaxDir})
            FUZZ_CHECK(dir <= 15 + 2550);
        CheckStamp(d.Wind.MaxTime, 255);
        FUZZ_CHECK(d.Wind.MinuteMax == std::max(before.Wind.MinuteMax, d.Wind.GustSpeed));
        FUZZ_CHECK(InRange(d.Chill.Current, -255, 255));
        FUZZ_CHECK(InRange(d.Chill.Min, -255, 255));
        FUZZ_CHECK(InRange(d.Chill.Alarm, -355, 355));
        CheckStamp(d.Chill.MinTime, 255);
        FUZZ_CHECK(d.DisplaySection <= 7);
        break;
    }
}

void CheckDecode(StationGroup kind, const QByteArray& payload, StationData& data)
{
    FUZZ_CHECK(payload.size() == station::PayloadLength(kind));

    const StationData before = data;
    DecodeExact(kind, payload, data);

    // Only the group's own fields change.
    StationData rest = data;
    CopyGroupFields(kind, before, rest);
    FUZZ_CHECK(rest == before);

    CheckRanges(kind, data, before);

    // Every field of the group is written, whatever the record held.
    const StationData fresh = GroupFields(kind, Decoded(kind, payload));
    FUZZ_CHECK(GroupFields(kind, data) == fresh);

    // The checksum and bytes past the group are never read.
    QByteArray longer = payload;
    longer[longer.size() - 1] = char(~longer.at(longer.size() - 1));
    longer.append("\xff\x5a\xa5", 3);
    FUZZ_CHECK(GroupFields(kind, Decoded(kind, longer)) == fresh);

    // Missing bytes read as 0.
    const qsizetype keep = quint8(payload.at(0)) % payload.size();
    QByteArray padded = payload.left(keep);
    padded.append(QByteArray(payload.size() - keep, '\0'));
    FUZZ_CHECK(GroupFields(kind, Decoded(kind, payload.left(keep)))
               == GroupFields(kind, Decoded(kind, padded)));
}

std::vector<Chunk> SplitChunks(const uint8_t* data, size_t size)
{
    std::vector<Chunk> chunks;
    size_t pos = 0;
    while (pos < size) {
        const uint8_t header = data[pos++];
        const size_t length = std::min<size_t>(header & 0x3F, size - pos);
        chunks.push_back({QByteArray(reinterpret_cast<const char*>(data + pos), qsizetype(length)),
                          (header & 0x40) != 0});
        pos += length;
    }
    return chunks;
}

void RunReader(StationGroup kind, int maxBuffer, const std::vector<Chunk>& chunks, StationData& data)
{
    platform::TComDataPacket reader;
    reader.SetStartString(QByteArray(1, char(station::GroupStartByte(kind))));
    reader.SetSize(station::GroupLength(kind));
    reader.SetMaxBufferSize(maxBuffer);

    ReaderModel model{reader.StartString(), reader.Size(), maxBuffer};
    QByteArray stream;
    QList<QByteArray> expected;
    QList<QByteArray> got;

    std::vector<bool> fed(chunks.size(), false);
    size_t nestedCandidate = chunks.size();
    QObject::connect(&reader, &platform::TComDataPacket::Packet, [&](const QByteArray& payload) {
        got.append(payload);
        CheckDecode(kind, payload, data);
        // A chunk that comes while a handler runs waits until the current one is cut up.
        if (nestedCandidate < chunks.size()) {
            const size_t i = nestedCandidate;
            nestedCandidate = chunks.size();
            fed[i] = true;
            const qsizetype buffered = reader.Buffer().size();
            reader.Feed(chunks[i].bytes);
            FUZZ_CHECK(reader.Buffer().size() == buffered);
        }
    });

    for (size_t i = 0; i < chunks.size(); ++i) {
        stream += chunks[i].bytes;
        model.Received(stream, expected);
        if (fed[i])
            continue;
        nestedCandidate = i + 1 < chunks.size() && chunks[i + 1].nested ? i + 1 : chunks.size();
        reader.Feed(chunks[i].bytes);
        nestedCandidate = chunks.size();
        if (i + 1 < chunks.size() && fed[i + 1]) {
            // The waiting chunk has been cut up too before Feed returned.
            stream += chunks[i + 1].bytes;
            model.Received(stream, expected);
            ++i;
        }
        FUZZ_CHECK(got == expected);
        FUZZ_CHECK(reader.Buffer() == stream.mid(model.bufferStart));
        FUZZ_CHECK(reader.InsidePacket() == model.inside);
        FUZZ_CHECK(reader.Buffer().size() < maxBuffer);
    }

    // Below the buffer limit, how the stream is cut into chunks does not matter.
    if (stream.size() < maxBuffer) {
        platform::TComDataPacket whole;
        whole.SetStartString(reader.StartString());
        whole.SetSize(reader.Size());
        whole.SetMaxBufferSize(maxBuffer);
        QList<QByteArray> once;
        QObject::connect(&whole, &platform::TComDataPacket::Packet,
                         [&](const QByteArray& payload) { once.append(payload); });
        whole.Feed(stream);
        FUZZ_CHECK(once == got);
        FUZZ_CHECK(whole.Buffer() == reader.Buffer());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const uint8_t config = data[0];
    const int maxBuffer = (config & 0x80) ? 1024 : 16 + (config & 0x3F);
    const std::vector<Chunk> chunks = SplitChunks(data + 1, size - 1);

    // One record for all five readers, as in the program.
    StationData record;
    for (StationGroup kind : station::AllStationGroups)
        RunReader(kind, maxBuffer, chunks, record);
    return 0;
}
