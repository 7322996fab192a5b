// Groups per second through the five packet readers, the checksum check and the decoders,
// over a long recorded stream fed in chunks as the serial port delivers them.
#include "platform/packet_reader.h"
#include "station/decoders.h"
#include "station/groups.h"
#include "station/station_data.h"
#include "tools/group_builder.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <random>

namespace {

// Rounds of all five groups with changing values, as a station sends them.
QByteArray RecordedStream(int rounds)
{
    // A fixed seed produces the same stream on every run, so results can be compared between runs.
    std::mt19937 rng(4711);
    QByteArray stream;
    station::StationData d{};
    for (int i = 0; i < rounds; ++i) {
        // The clock is derived from the round index. For example, i = 3725 gives second 5, minute
        // 2 and hour 1.
        d.Clock.Second = quint8(i % 60);
        d.Clock.Minute = quint8(i / 60 % 60);
        d.Clock.Hour = quint8(i / 3600 % 24);
        d.Clock.Day = 14;
        d.Clock.Month = 12;
        d.HumIn.Current = quint8(30 + rng() % 40);
        d.HumOut.Current = quint8(40 + rng() % 59);
        d.TempIn.Current = qint32(180 + rng() % 60);
        d.TempOut.Current = qint32(int(rng() % 400) - 200);
        d.Baro.LocalMb = quint16(990 + rng() % 40);
        d.Baro.SeaLevel = quint16(10000 + rng() % 400);
        d.Rain.Total = quint16(i / 100);
        d.Wind.GustSpeed = quint16(rng() % 300);
        d.Wind.GustDir = quint16(rng() % 360);
        // Each round appends one group of every kind, in AllStationGroups order.
        for (station::StationGroup kind : station::AllStationGroups)
            stream += sim::BuildGroup(kind, d);
    }
    return stream;
}

void BM_Reception(benchmark::State& state)
{
    const int chunkSize = int(state.range(0));
    // Built once, outside the timed loop. Each iteration feeds the whole 20000-round stream.
    const QByteArray stream = RecordedStream(20000);
    station::StationData data{};
    std::array<std::unique_ptr<platform::TComDataPacket>, 5> readers;
    qint64 good = 0;
    qint64 bad = 0;
    for (station::StationGroup kind : station::AllStationGroups) {
        // Each reader is stored at the index equal to its kind's enum value.
        auto& reader = readers[size_t(kind)];
        reader = std::make_unique<platform::TComDataPacket>();
        // Each reader gets one start byte and its kind's group length. All five readers are then
        // fed every chunk of the mixed stream.
        reader->SetStartString(QByteArray(1, char(station::GroupStartByte(kind))));
        reader->SetSize(station::GroupLength(kind));
        // data, good and bad are captured by reference and accumulate across all iterations; kind
        // is copied per reader. A payload that fails its checksum is counted but not decoded.
        QObject::connect(reader.get(), &platform::TComDataPacket::Packet, [&, kind](const QByteArray& payload) {
            if (station::PayloadChecksumOk(kind, payload)) {
                station::DecodeGroup(kind, payload, data);
                ++good;
            } else {
                ++bad;
            }
        });
    }
    for (auto _ : state) {
        // The last chunk may be shorter, because mid returns only what is left of the stream. With
        // Arg(1) the stream is fed one byte at a time, as a slow serial port might deliver it.
        for (qsizetype at = 0; at < stream.size(); at += chunkSize) {
            const QByteArray chunk = stream.mid(at, chunkSize);
            for (auto& reader : readers)
                reader->Feed(chunk);
        }
        // Keeps the decoded record alive, so the decoding work cannot be optimised away.
        benchmark::DoNotOptimize(data);
    }
    // good is a total over all iterations, and kIsRate divides it by the total measured time.
    state.counters["groups/s"] = benchmark::Counter(double(good), benchmark::Counter::kIsRate);
    state.counters["bytes/s"] =
        benchmark::Counter(double(stream.size()) * double(state.iterations()), benchmark::Counter::kIsRate);
    // bad is summed over all iterations, so dividing by the iteration count gives false packets
    // per pass over the stream.
    state.counters["false packets"] = double(bad) / double(state.iterations());
}
BENCHMARK(BM_Reception)->Arg(1)->Arg(32)->Arg(512)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
