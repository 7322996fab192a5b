/*
 * Turns a byte into bit text or its two base-16 digits, and joins two numbers by their decimal
 * text.
 */
#include "station/digits.h"

namespace station {

QString ByteToBitString(quint8 value)
{
    QString bits(8, QLatin1Char('0'));
    for (int i = 0; i < 8; ++i) {
        if (value & (0x80 >> i))
            bits[i] = QLatin1Char('1');
    }
    return bits;
}

Nibbles SplitNibbles(quint8 value)
{
    return Nibbles{static_cast<quint8>(value / 16), static_cast<quint8>(value % 16)};
}

int NibblesToDecimal(quint8 high, quint8 low)
{
    int factor = 10;
    // Ten per digit of low: low 10 gives factor 100.
    for (int rest = low / 10; rest > 0; rest /= 10)
        factor *= 10;
    return high * factor + low;
}

} // namespace station
