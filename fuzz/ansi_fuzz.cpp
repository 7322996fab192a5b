// Windows-1252 conversion both ways.
//
// Input: bytes taken once as Windows-1252 text and once as UTF-16 text.

#include "fuzz/fuzz_check.h"
#include "platform/text_file.h"

#include <QByteArray>
#include <QSet>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// The characters that have a byte.
const QSet<char32_t>& Representable()
{
    static const QSet<char32_t> set = [] {
        QSet<char32_t> s;
        for (int b = 0; b < 256; ++b)
            s.insert(platform::FromAnsi(QByteArray(1, char(b))).at(0).unicode());
        return s;
    }();
    return set;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));

    // Every byte has a character of its own: one character per byte, and back unchanged.
    const QString text = platform::FromAnsi(bytes);
    FUZZ_CHECK(text.size() == bytes.size());
    FUZZ_CHECK(platform::ToAnsi(text) == bytes);

    // Any text: one byte per code point, the character itself when it has a byte, else "?".
    std::vector<char16_t> units(size / 2);
    if (!units.empty())
        std::memcpy(units.data(), data, units.size() * sizeof(char16_t));
    const QString wide(reinterpret_cast<const QChar*>(units.data()), qsizetype(units.size()));
    const QList<uint> points = wide.toUcs4();
    const QByteArray encoded = platform::ToAnsi(wide);
    FUZZ_CHECK(encoded.size() == points.size());
    const QString decoded = platform::FromAnsi(encoded);
    for (qsizetype i = 0; i < points.size(); ++i) {
        if (Representable().contains(points[i]))
            FUZZ_CHECK(decoded.at(i).unicode() == points[i]);
        else
            FUZZ_CHECK(encoded.at(i) == '?');
    }
    return 0;
}
