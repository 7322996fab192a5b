#pragma once

#include <QString>
#include <QtGlobal>

namespace station {

// Eight characters "0"/"1", bit 7 first.
QString ByteToBitString(quint8 value);

struct Nibbles {
    quint8 High = 0; // value div 16
    quint8 Low = 0;  // value mod 16
    bool operator==(const Nibbles&) const = default;
};

Nibbles SplitNibbles(quint8 value);

// The number written as the decimal text of high followed by the decimal text of low:
// 4,2 -> 42; 1,10 -> 110; 15,15 -> 1515. Callers keep the low 8 bits where they need a byte.
int NibblesToDecimal(quint8 high, quint8 low);

} // namespace station
