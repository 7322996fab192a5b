/*
 * Decodes the payloads of the five station data groups into StationData. Bytes gives 1-based reads
 * of a payload (0 past its end) as nibbles, two-digit values and bits, plus the time and min/max
 * layouts the groups share. Per-sensor helpers take a start byte, so one layout serves both the
 * inside and outside sensors. DecodeGroup picks the decoder by group kind.
 */
#include "station/decoders.h"

#include "station/digits.h"

namespace station {

namespace {

// Byte k of the group as the station counts it (B1 is the first payload byte).
class Bytes {
public:
    // Keeps a reference to the payload, so each Bytes must not outlive it; every decoder builds
    // its own locally.
    explicit Bytes(const QByteArray& payload) : p(payload) {}

    // B(0) and B(size + 1) both read 0, so a short payload decodes its missing fields as zeros.
    quint8 B(int k) const { return k >= 1 && k <= p.size() ? static_cast<quint8>(p.at(k - 1)) : 0; }
    int Hi(int k) const { return SplitNibbles(B(k)).High; }
    int Lo(int k) const { return SplitNibbles(B(k)).Low; }
    // Bit 0 is the least significant bit.
    bool Bit(int k, int j) const { return (B(k) >> j) & 1; }
    // The byte read as two decimal digits, low 8 bits kept.
    int Dec(int k) const
    {
        const Nibbles n = SplitNibbles(B(k));
        // Only the low 8 bits of the result are kept.
        return NibblesToDecimal(n.High, n.Low) & 0xFF;
    }
    // Magnitude, negated when the sign bit is set.
    static int Signed(int magnitude, bool negative) { return negative ? -magnitude : magnitude; }

    // Minute, hour and day as Dec bytes from k on, month as the low nibble of byte k + 3.
    void PlainTime(int k, StationTime& t) const
    {
        t.Minute = static_cast<quint8>(Dec(k));
        t.Hour = static_cast<quint8>(Dec(k + 1));
        t.Day = static_cast<quint8>(Dec(k + 2));
        t.Month = static_cast<quint8>(Lo(k + 3));
    }

    // Two digits shifted by one nibble: units from HI(Bk), tens from LO(Bk+1).
    int Shifted(int k) const { return Hi(k) + 10 * Lo(k + 1); }

    // Minimum in the shifted layout: value from k, minute, hour, day from k+1 on, month HI(Bk+4).
    void ShiftedMin(int k, MinMaxEntry& e) const
    {
        e.Value = Shifted(k);
        e.Time.Minute = static_cast<quint8>(Shifted(k + 1));
        e.Time.Hour = static_cast<quint8>(Shifted(k + 2));
        e.Time.Day = static_cast<quint8>(Shifted(k + 3));
        e.Time.Month = static_cast<quint8>(Hi(k + 4));
    }

    // Maximum stored plainly: Dec value at k, its time from k + 1.
    void PlainMax(int k, MinMaxEntry& e) const
    {
        e.Value = Dec(k);
        PlainTime(k + 1, e.Time);
    }

private:
    const QByteArray& p;
};

// Uses bytes first to first+11. Byte first+5 is shared: its low nibble is the maximum's month and
// its high nibble is the minimum's units digit.
void DecodeHumidity(const Bytes& b, int first, HumiditySensor& h)
{
    h.Current = static_cast<quint8>(b.Dec(first));
    b.PlainMax(first + 1, h.Max);
    b.ShiftedMin(first + 5, h.Min);
    h.AlarmHi = static_cast<quint8>(b.Dec(first + 10));
    h.AlarmLo = static_cast<quint8>(b.Dec(first + 11));
}

void DecodeTemperatureSensor(const Bytes& b, int first, TemperatureSensor& t)
{
    const int k = first;
    const bool negative = b.Bit(k + 1, 3);
    // Three digits, with the hundreds taken from Lo(k+1) after its sign bit is dropped by % 8. For
    // example, Lo(k+1)=2, Hi(k)=3, Lo(k)=4 gives 234, and Lo(k+1)=10 (sign bit set) gives -234.
    t.Current = Bytes::Signed(100 * (b.Lo(k + 1) % 8) + 10 * b.Hi(k) + b.Lo(k), negative);
    t.Positive = !negative;
    t.Max.Value = Bytes::Signed(100 * (b.Hi(k + 2) % 8) + 10 * b.Lo(k + 2) + b.Hi(k + 1), b.Bit(k + 2, 7));
    b.PlainTime(k + 3, t.Max.Time);
    t.Min.Value = Bytes::Signed(100 * (b.Hi(k + 7) % 8) + 10 * b.Lo(k + 7) + b.Hi(k + 6), b.Bit(k + 7, 7));
    b.PlainTime(k + 8, t.Min.Time);
    // The alarm hundreds digit is a single bit, so it is either 0 or 100.
    t.AlarmHi = 100 * b.Bit(k + 12, 4) + 10 * b.Lo(k + 12) + b.Hi(k + 11);
    t.AlarmLo = 100 * b.Bit(k + 14, 0) + 10 * b.Hi(k + 13) + b.Lo(k + 13);
}

void DecodeDewPoint(const Bytes& b, int first, DewPointSensor& d)
{
    // Uses bytes first to first+9, with the same layout as humidity but without alarm bytes.
    d.Current = b.Dec(first);
    b.PlainMax(first + 1, d.Max);
    b.ShiftedMin(first + 5, d.Min);
}

// Speed from Dec(Bk) and LO(Bk+1); direction from HI(Bk+1) and Dec(Bk+2).
void DecodeSpeedDir(const Bytes& b, int k, quint16& speed, quint16& dir)
{
    // For example, Dec(k)=45 and Lo(k+1)=1 give speed 145; Hi(k+1)=5 and Dec(k+2)=27 give
    // direction 275.
    speed = static_cast<quint16>(b.Dec(k) + 100 * b.Lo(k + 1));
    dir = static_cast<quint16>(b.Hi(k + 1) + 10 * b.Dec(k + 2));
}

} // namespace

void DecodeTimeHumidity(const QByteArray& payload, StationData& data)
{
    const Bytes b(payload);
    data.Clock.Second = static_cast<quint8>(b.Dec(1));
    data.Clock.Minute = static_cast<quint8>(b.Dec(2));
    data.Clock.Hour = static_cast<quint8>(b.Dec(3));
    data.Clock.Day = static_cast<quint8>(b.Dec(4));
    // Only the low nibble of byte 5 holds the month.
    data.Clock.Month = static_cast<quint8>(b.Lo(5));
    data.AlarmTime.Minute = static_cast<quint8>(b.Dec(6));
    data.AlarmTime.Hour = static_cast<quint8>(b.Dec(7));
    // The two sensors take bytes 8 to 19 and 20 to 31, and their flags follow in bytes 32 and 33.
    DecodeHumidity(b, 8, data.HumIn);
    DecodeHumidity(b, 20, data.HumOut);
    data.HumIn.OutOfRange = b.Bit(32, 7);
    data.HumOut.OutOfRange = b.Bit(32, 4);
    data.HumIn.AlarmLoOn = b.Bit(33, 7);
    data.HumIn.AlarmHiOn = b.Bit(33, 6);
    data.HumOut.AlarmHiOn = b.Bit(33, 5);
    data.HumOut.AlarmLoOn = b.Bit(33, 4);
    data.AlarmTime.Enabled = b.Bit(33, 3);
}

void DecodeTemperature(const QByteArray& payload, StationData& data)
{
    const Bytes b(payload);
    // The two sensors take bytes 1 to 15 and 16 to 30.
    DecodeTemperatureSensor(b, 1, data.TempIn);
    DecodeTemperatureSensor(b, 16, data.TempOut);
    data.TempIn.AlarmLoOn = b.Bit(32, 7);
    data.TempIn.AlarmHiOn = b.Bit(32, 6);
    data.TempOut.AlarmLoOn = b.Bit(32, 5);
    data.TempOut.AlarmHiOn = b.Bit(32, 4);
}

void DecodeBarometerDewPoint(const QByteArray& payload, StationData& data)
{
    const Bytes b(payload);
    // Nibbles are read low first. For example, byte 1 with low 3 and high 1, and byte 2 with low 0
    // and high 1, give 3 + 10 + 0 + 1000 = 1013.
    data.Baro.LocalMb = static_cast<quint16>(b.Lo(1) + 10 * b.Hi(1) + 100 * b.Lo(2) + 1000 * b.Hi(2));
    data.Baro.SeaLevel = static_cast<quint16>(b.Lo(3) + 10 * b.Hi(3) + 100 * b.Lo(4) + 1000 * b.Hi(4)
                                              + 10000 * b.Lo(5));
    data.Baro.Trend = static_cast<quint8>(b.Hi(6) % 8);
    data.Baro.Forecast = static_cast<quint8>(b.Lo(6));
    DecodeDewPoint(b, 7, data.DewIn);
    // Each alarm nibble is stored as one less than its value, so nibbles 0 to 15 become 1 to 16.
    data.DewIn.Alarm = b.Lo(17) + 1;
    data.DewOut.Alarm = b.Hi(17) + 1;
    DecodeDewPoint(b, 18, data.DewOut);
    data.DewInOutOfRange = b.Bit(28, 6);
    data.DewOutOutOfRange = b.Bit(28, 1);
    data.Baro.Alarm = static_cast<quint16>(b.Lo(29) + 1);
    data.Baro.AlarmOn = b.Bit(29, 7);
    data.DewOut.AlarmOn = b.Bit(29, 6);
    data.DewIn.AlarmOn = b.Bit(29, 5);
}

void DecodeRain(const QByteArray& payload, StationData& data)
{
    const Bytes b(payload);
    data.Rain.Rate = static_cast<quint16>(b.Dec(1) + 100 * b.Lo(2));
    data.Rain.Yesterday = static_cast<quint16>(b.Dec(3) + 100 * b.Dec(4));
    data.Rain.Total = static_cast<quint16>(b.Dec(5) + 100 * b.Dec(6));
    b.PlainTime(7, data.Rain.TotalSince);
    data.Rain.Alarm = static_cast<quint16>(b.Dec(11) + 100 * b.Lo(12));
    data.Rain.AlarmOn = b.Bit(12, 4);
    data.Rain.OutOfRange = b.Bit(12, 7);
}

void DecodeWind(const QByteArray& payload, StationData& data)
{
    const Bytes b(payload);
    WindData& w = data.Wind;
    DecodeSpeedDir(b, 1, w.GustSpeed, w.GustDir);
    // MinuteMax is only ever raised here, never lowered.
    if (w.GustSpeed > w.MinuteMax)
        w.MinuteMax = w.GustSpeed;
    DecodeSpeedDir(b, 4, w.AvgSpeed, w.AvgDir);
    DecodeSpeedDir(b, 7, w.MaxSpeed, w.MaxDir);
    b.PlainTime(10, w.MaxTime);
    // Three digits, with the hundreds digit taken from a single bit.
    w.Alarm = static_cast<quint8>(b.Hi(13) + 10 * b.Lo(14) + 100 * b.Bit(14, 4));

    WindChillData& c = data.Chill;
    c.Current = Bytes::Signed(b.Dec(16), b.Bit(21, 5));
    c.Min = Bytes::Signed(b.Dec(17), b.Bit(21, 4));
    b.PlainTime(18, c.MinTime);
    // Bit 4 of byte 23 gives the hundreds and bit 3 the sign.
    c.Alarm = Bytes::Signed(b.Dec(22) + 100 * b.Bit(23, 4), b.Bit(23, 3));

    data.Power.BatteryFlag = b.Bit(23, 7);
    data.Power.DC = b.Bit(23, 6);
    data.DisplaySection = static_cast<quint8>(b.Hi(24) % 8);
    w.AlarmOn = b.Bit(25, 2);
    c.AlarmOn = b.Bit(25, 1);
}

void DecodeGroup(StationGroup kind, const QByteArray& payload, StationData& data)
{
    // A kind not listed here leaves data unchanged.
    switch (kind) {
    case StationGroup::G8F:
        DecodeTimeHumidity(payload, data);
        break;
    case StationGroup::G9F:
        DecodeTemperature(payload, data);
        break;
    case StationGroup::GAF:
        DecodeBarometerDewPoint(payload, data);
        break;
    case StationGroup::GBF:
        DecodeRain(payload, data);
        break;
    case StationGroup::GCF:
        DecodeWind(payload, data);
        break;
    }
}

} // namespace station
