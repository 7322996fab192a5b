/*
 * German-locale texts for dates, times and numbers, and their parsing back from text. The pattern
 * strings and name lists feed AppendFormat, which walks a pattern run by run and expands the named
 * sub-formats (ddddd, t, c and the like) by calling itself one level deeper. DateTimeToValue and
 * ValueToDateTime convert between QDateTime and a day count from 30.12.1899 with the time of day
 * as the fraction. StrToInt, StrToIntDef and StrToInt64 share ParseInteger, while the float and
 * time parsers scan by hand and reject any text left over. Failures throw EConvertError with the
 * offending text put into the message.
 */
#include "platform/locale.h"

#include "platform/exception.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace platform {

const QString ShortDateFormat = QStringLiteral("dd.mm.yyyy");
const QString LongDateFormat = QStringLiteral("dddd, d. mmmm yyyy");
const QString ShortTimeFormat = QStringLiteral("hh:nn");
const QString LongTimeFormat = QStringLiteral("hh:nn:ss");

const QStringList LongMonthNames = {
    QStringLiteral("Januar"), QStringLiteral("Februar"), QStringLiteral("März"),
    QStringLiteral("April"), QStringLiteral("Mai"), QStringLiteral("Juni"),
    QStringLiteral("Juli"), QStringLiteral("August"), QStringLiteral("September"),
    QStringLiteral("Oktober"), QStringLiteral("November"), QStringLiteral("Dezember")};
const QStringList ShortMonthNames = {
    QStringLiteral("Jan"), QStringLiteral("Feb"), QStringLiteral("Mrz"), QStringLiteral("Apr"),
    QStringLiteral("Mai"), QStringLiteral("Jun"), QStringLiteral("Jul"), QStringLiteral("Aug"),
    QStringLiteral("Sep"), QStringLiteral("Okt"), QStringLiteral("Nov"), QStringLiteral("Dez")};
const QStringList LongDayNames = {
    QStringLiteral("Sonntag"), QStringLiteral("Montag"), QStringLiteral("Dienstag"),
    QStringLiteral("Mittwoch"), QStringLiteral("Donnerstag"), QStringLiteral("Freitag"),
    QStringLiteral("Samstag")};
const QStringList ShortDayNames = {
    QStringLiteral("So"), QStringLiteral("Mo"), QStringLiteral("Di"), QStringLiteral("Mi"),
    QStringLiteral("Do"), QStringLiteral("Fr"), QStringLiteral("Sa")};

namespace {

// Milliseconds in one day: the unit DateTimeToValue divides by and ValueToDateTime splits on.
constexpr qint64 MSecsPerDay = 86400000;
// Day 0 of the day count.
QDate ValueEpoch()
{
    return QDate(1899, 12, 30);
}

QChar Upper(QChar c)
{
    // Only a to z are raised, so pattern letters match without regard to case just for ASCII; a
    // non-ASCII letter keeps its case and later falls to the default branch.
    return (c >= u'a' && c <= u'z') ? QChar(c.unicode() - 32) : c;
}

bool IsAsciiLetter(QChar c)
{
    // Decides whether a pattern character updates lastToken in AppendFormat; quotes, separators
    // and blanks leave it alone.
    const QChar u = Upper(c);
    return u >= u'A' && u <= u'Z';
}

QString Number(int value, int digits)
{
    // The magnitude is padded and the sign put in front of the padding, e.g. Number(-5, 2) gives
    // "-05"; qint64 negation keeps the lowest int from overflowing. Padding never cuts: Number(12,
    // 1) gives "12".
    QString text = QString::number(value < 0 ? -qint64(value) : qint64(value));
    if (text.size() < digits)
        text.prepend(QString(digits - text.size(), u'0'));
    if (value < 0)
        text.prepend(u'-');
    return text;
}

bool StartsWithNoCase(const QString& text, qsizetype at, const char* what)
{
    return QStringView(text).mid(at).startsWith(QLatin1String(what), Qt::CaseInsensitive);
}

// True when an am/pm marker follows outside quotes: the hours then count 1 to 12.
bool UsesTwelveHourClock(const QString& pattern, qsizetype from)
{
    // Holds the open quote character, null outside quotes, so an "am/pm" inside literal text does
    // not switch the clock.
    QChar quote;
    for (qsizetype i = from; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (Upper(c) == u'A' &&
                   (StartsWithNoCase(pattern, i, "am/pm") || StartsWithNoCase(pattern, i, "a/p") ||
                    StartsWithNoCase(pattern, i, "ampm"))) {
            return true;
        }
    }
    return false;
}

void AppendFormat(QString& out, const QString& pattern, const QDate& date, const QTime& time,
                  int level)
{
    // Sub-formats are expanded with level + 1; below two levels of nesting nothing more is
    // appended.
    if (level > 2)
        return;
    // The last letter token seen; separators do not reset it, so in "hh:mm" the m run follows H
    // and becomes minutes, while "h d m" gives the month.
    QChar lastToken;
    qsizetype i = 0;
    const qsizetype n = pattern.size();
    while (i < n) {
        const QChar starter = pattern[i];
        ++i;
        // Runs count repetitions of the very same character.
        auto count = [&]() {
            int c = 1;
            while (i < n && pattern[i] == starter) {
                ++i;
                ++c;
            }
            return c;
        };
        QChar token = Upper(starter);
        if (IsAsciiLetter(starter)) {
            if (token == u'M' && lastToken == u'H')
                token = u'N';
            lastToken = token;
        }
        switch (token.unicode()) {
        case u'Y': {
            const int c = count();
            // One or two y give the year modulo 100 padded to two digits (2005 gives "05"); three
            // or more give four digits.
            out += c <= 2 ? Number(date.year() % 100, 2) : Number(date.year(), 4);
            break;
        }
        case u'M': {
            const int c = count();
            // One m is unpadded, two padded; three and four or more select the name lists, indexed
            // by month - 1 because index 0 is January.
            if (c <= 2)
                out += Number(date.month(), c);
            else if (c == 3)
                out += ShortMonthNames.at(date.month() - 1);
            else
                out += LongMonthNames.at(date.month() - 1);
            break;
        }
        case u'D': {
            // Runs of five give the short date and six or more the long date, each expanded one
            // level deeper.
            const int c = count();
            if (c <= 2)
                out += Number(date.day(), c);
            else if (c == 3)
                out += ShortDayNames.at(DayOfWeek(date) - 1);
            else if (c == 4)
                out += LongDayNames.at(DayOfWeek(date) - 1);
            else if (c == 5)
                AppendFormat(out, ShortDateFormat, date, time, level + 1);
            else
                AppendFormat(out, LongDateFormat, date, time, level + 1);
            break;
        }
        case u'H': {
            const int c = count();
            int hour = time.hour();
            // Only a marker after the hour run counts; 0 becomes 12 and 13 to 23 become 1 to 11,
            // so 0:30 with "h:nn a/p" gives "12:30 a". Runs longer than two still pad to two
            // digits.
            if (UsesTwelveHourClock(pattern, i)) {
                if (hour == 0)
                    hour = 12;
                else if (hour > 12)
                    hour -= 12;
            }
            out += Number(hour, qMin(c, 2));
            break;
        }
        case u'N':
            out += Number(time.minute(), qMin(count(), 2));
            break;
        case u'S':
            out += Number(time.second(), qMin(count(), 2));
            break;
        case u'Z':
            // One or two z give the milliseconds unpadded, three or more pad to three: 7 ms gives
            // "7" or "007".
            out += Number(time.msec(), count() <= 2 ? 1 : 3);
            break;
        case u'T':
            // A single t gives the short time; any longer run gives the long time.
            AppendFormat(out, count() == 1 ? ShortTimeFormat : LongTimeFormat, date, time,
                         level + 1);
            break;
        case u'C':
            // The run is only consumed; the time follows the date unless hour, minute and second
            // are all zero, so milliseconds alone do not print it.
            count();
            AppendFormat(out, ShortDateFormat, date, time, level + 1);
            if (time.hour() != 0 || time.minute() != 0 || time.second() != 0) {
                out += u' ';
                AppendFormat(out, LongTimeFormat, date, time, level + 1);
            }
            break;
        case u'A': {
            // i is already past the starter, so at points at the a itself. The markers copy their
            // letters from the pattern, so the case written is the case shown: "AM/PM" at 13:00
            // gives "PM". When no form matches, only that one character is written and consumed.
            const qsizetype at = i - 1;
            const bool pm = time.hour() >= 12;
            if (StartsWithNoCase(pattern, at, "am/pm")) {
                out += pattern.mid(pm ? at + 3 : at, 2);
                i = at + 5;
            } else if (StartsWithNoCase(pattern, at, "a/p")) {
                out += pattern.mid(pm ? at + 2 : at, 1);
                i = at + 3;
            } else if (StartsWithNoCase(pattern, at, "ampm")) {
                // The German locale has empty morning and afternoon markers.
                i = at + 4;
            } else if (StartsWithNoCase(pattern, at, "aaaa")) {
                out += LongDayNames.at(DayOfWeek(date) - 1);
                i = at + 4;
            } else if (StartsWithNoCase(pattern, at, "aaa")) {
                out += ShortDayNames.at(DayOfWeek(date) - 1);
                i = at + 3;
            } else {
                out += starter;
            }
            break;
        }
        case u'/':
            // The pattern characters stand for the locale separators, not for themselves.
            out += DateSeparator;
            break;
        case u':':
            out += TimeSeparator;
            break;
        case u'"':
        case u'\'': {
            // Literal text runs to the matching quote, which is skipped; an unclosed quote takes
            // the rest of the pattern.
            const qsizetype start = i;
            while (i < n && pattern[i] != starter)
                ++i;
            out += pattern.mid(start, i - start);
            if (i < n)
                ++i;
            break;
        }
        default:
            // Any other character, non-ASCII letters included, is copied as it is.
            out += starter;
            break;
        }
    }
}

[[noreturn]] void ThrowConvert(const char* format, const QString& text)
{
    // The message carries %1, which arg replaces with the text.
    throw EConvertError(QString::fromUtf8(format).arg(text));
}

// Parses the integer forms of StrToInt into a 64-bit value; bits is 32 or 64.
bool ParseInteger(const QString& text, int bits, qint64& result)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    // Only blanks are skipped, and only in front; a tab or a trailing blank makes the text fail in
    // the digit loop.
    while (i < n && text[i] == u' ')
        ++i;
    bool negative = false;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    bool hex = false;
    // "$" or a bare "x" also marks hexadecimal, after the sign: "-$10" is -16. "0x" with nothing
    // after it fails at the next check.
    if (i < n && (text[i] == u'$' || text[i] == u'x' || text[i] == u'X')) {
        hex = true;
        ++i;
    } else if (i + 1 < n && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X')) {
        hex = true;
        i += 2;
    }
    // Nothing left after the blanks, sign or prefix, as in "", "-" or "$", is no number.
    if (i >= n)
        return false;
    // Hexadecimal takes the full unsigned width, so "$FFFFFFFF" is accepted and becomes -1 at the
    // 32-bit cast; decimal takes the signed maximum, one more when negative, so "-2147483648" fits
    // and "2147483648" does not.
    const quint64 hexLimit = bits == 32 ? 0xFFFFFFFFULL : ~0ULL;
    const quint64 decLimit = (bits == 32 ? 0x7FFFFFFFULL : 0x7FFFFFFFFFFFFFFFULL) + (negative ? 1 : 0);
    quint64 value = 0;
    for (; i < n; ++i) {
        const char16_t c = text[i].unicode();
        int digit;
        if (c >= u'0' && c <= u'9')
            digit = c - u'0';
        else if (hex && c >= u'a' && c <= u'f')
            digit = c - u'a' + 10;
        else if (hex && c >= u'A' && c <= u'F')
            digit = c - u'A' + 10;
        else
            return false;
        const quint64 base = hex ? 16 : 10;
        const quint64 limit = hex ? hexLimit : decLimit;
        // value * base + digit stays within limit exactly when value <= (limit - digit) / base.
        // With the 32-bit decimal limit and value 214748364, digit 7 gives (2147483647 - 7) / 10 =
        // 214748364 and passes; digit 8 gives 214748363 and fails.
        if (value > (limit - digit) / base)
            return false;
        value = value * base + digit;
    }
    if (negative)
        value = 0ULL - value;
    if (bits == 32)
        result = static_cast<qint32>(static_cast<quint32>(value));
    else
        result = static_cast<qint64>(value);
    return true;
}

} // namespace

int DayOfWeek(const QDate& date)
{
    // Qt counts Monday 1 to Sunday 7; % 7 turns Sunday into 0, so after + 1 Sunday is 1 and
    // Saturday 7.
    return date.dayOfWeek() % 7 + 1;
}

double DateTimeToValue(const QDateTime& dateTime)
{
    const double days = double(ValueEpoch().daysTo(dateTime.date()));
    const double fraction = double(dateTime.time().msecsSinceStartOfDay()) / double(MSecsPerDay);
    // Before the epoch the time is subtracted as well: 29.12.1899 06:00 gives -1 - 0.25 = -1.25.
    return days >= 0 ? days + fraction : days - fraction;
}

QDateTime ValueToDateTime(double value)
{
    if (!std::isfinite(value) || std::fabs(value) > 1e9)
        throw EInvalidOp();
    // Rounded to whole milliseconds; the division truncates toward zero and the time comes from
    // the magnitude, so -1.25 gives -108000000 ms, day -1 and 21600000 ms, that is 29.12.1899
    // 06:00 again.
    const qint64 msecs = qint64(std::nearbyint(value * double(MSecsPerDay)));
    const qint64 days = msecs / MSecsPerDay;
    const int time = int((msecs < 0 ? -msecs : msecs) % MSecsPerDay);
    return QDateTime(ValueEpoch().addDays(days), QTime::fromMSecsSinceStartOfDay(time));
}

QString FormatDateTime(const QString& pattern, const QDateTime& dateTime)
{
    QString out;
    // An empty pattern formats as "c".
    const QString& effective = pattern.isEmpty() ? QStringLiteral("c") : pattern;
    // An invalid part counts as day 0 or midnight, as a day count of 0 would.
    const QDate date = dateTime.date().isValid() ? dateTime.date() : ValueEpoch();
    const QTime time = dateTime.time().isValid() ? dateTime.time() : QTime(0, 0);
    AppendFormat(out, effective, date, time, 0);
    return out;
}

QString FormatDateTime(const QString& pattern, const QDate& date)
{
    // At midnight, so "c" prints the date alone.
    return FormatDateTime(pattern, QDateTime(date, QTime(0, 0)));
}

QString FormatDateTime(const QString& pattern, const QTime& time)
{
    // The time on day 0, which counts as the date for date specifiers.
    return FormatDateTime(pattern, QDateTime(ValueEpoch(), time));
}

QString FormatDateTime(const QString& pattern, double value)
{
    return FormatDateTime(pattern, ValueToDateTime(value));
}

QString DateToStr(const QDate& date)
{
    return FormatDateTime(ShortDateFormat, date);
}

QString TimeToStr(const QTime& time)
{
    return FormatDateTime(LongTimeFormat, time);
}

QString DateTimeToStr(const QDateTime& dt)
{
    return FormatDateTime(QStringLiteral("c"), dt);
}

QString FloatToStr(double value)
{
    return FloatToStr(value, DecimalSeparator);
}

QString FloatToStr(double value, QChar decimalSeparator)
{
    constexpr int precision = 15;
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    // Also catches -0.0, which compares equal to 0.0.
    if (value == 0.0)
        return QStringLiteral("0");

    // d.dddddddddddddde[+-]x: the value rounded to 15 significant digits.
    char buffer[64];
    // Fourteen digits after the point give fifteen significant digits, rounded: 0.1 gives
    // "1.00000000000000e-01".
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value,
                                      std::chars_format::scientific, precision - 1);
    const std::string text(buffer, result.ptr);
    const bool negative = text[0] == '-';
    const std::size_t mantissaStart = negative ? 1 : 0;
    const std::size_t e = text.find('e');
    std::string digits;
    // The mantissa digits without the point, trailing zeros dropped: for 0.1 digits is "1" and the
    // exponent -1.
    for (std::size_t k = mantissaStart; k < e; ++k)
        if (text[k] != '.')
            digits += text[k];
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    const int exponent = std::stoi(text.substr(e + 1)); // value = d.ddd * 10^exponent

    QString out;
    if (negative)
        out += u'-';
    // Exponent form, with no plus sign and unpadded exponent: 1e15 gives "1E15", 1.5e-5 gives
    // "1,5E-5".
    if (exponent >= precision || exponent < -4) {
        out += QChar(digits[0]);
        if (digits.size() > 1) {
            out += decimalSeparator;
            out += QString::fromLatin1(digits.substr(1));
        }
        out += u'E';
        if (exponent < 0)
            out += u'-';
        out += QString::number(std::abs(exponent));
    } else if (exponent < 0) {
        // Exponents -1 to -4 get -exponent - 1 zeros after "0,": 0.00123 has exponent -3 and gives
        // "0,00123".
        out += u'0';
        out += decimalSeparator;
        out += QString(-exponent - 1, u'0');
        out += QString::fromLatin1(digits);
    } else {
        // exponent + 1 digits stand before the separator: 1234.5 gives "1234,5"; 1200 has digits
        // "12" and is padded to "1200".
        const std::size_t whole = std::size_t(exponent) + 1;
        if (digits.size() <= whole) {
            out += QString::fromLatin1(digits);
            out += QString(int(whole - digits.size()), u'0');
        } else {
            out += QString::fromLatin1(digits.substr(0, whole));
            out += decimalSeparator;
            out += QString::fromLatin1(digits.substr(whole));
        }
    }
    return out;
}

QString IntToStr(qint64 value)
{
    return QString::number(value);
}

int StrToInt(const QString& text)
{
    qint64 value = 0;
    if (!ParseInteger(text, 32, value))
        ThrowConvert("'%1' ist kein gültiger Integerwert", text);
    return int(value);
}

int StrToIntDef(const QString& text, int defaultValue)
{
    qint64 value = 0;
    return ParseInteger(text, 32, value) ? int(value) : defaultValue;
}

qint64 StrToInt64(const QString& text)
{
    qint64 value = 0;
    if (!ParseInteger(text, 64, value))
        ThrowConvert("'%1' ist kein gültiger Integerwert", text);
    return value;
}

bool TryStrToFloat(const QString& text, double& value)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && text[i] == u' ')
        ++i;
    // A C-locale copy for from_chars: the decimal comma becomes ".", a "+" is dropped since
    // from_chars does not take it.
    std::string plain;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) {
        if (text[i] == u'-')
            plain += '-';
        ++i;
    }
    auto isDigit = [&](qsizetype k) { return k < n && text[k] >= u'0' && text[k] <= u'9'; };
    // Digits on either side of the comma count, so "5," and ",5" parse while "," or "E5" alone do
    // not.
    int mantissaDigits = 0;
    while (isDigit(i)) {
        plain += char(text[i++].unicode());
        ++mantissaDigits;
    }
    if (i < n && text[i] == DecimalSeparator) {
        plain += '.';
        ++i;
        while (isDigit(i)) {
            plain += char(text[i++].unicode());
            ++mantissaDigits;
        }
    }
    if (mantissaDigits == 0)
        return false;
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        plain += 'e';
        ++i;
        if (i < n && (text[i] == u'+' || text[i] == u'-')) {
            if (text[i] == u'-')
                plain += '-';
            ++i;
        }
        // An exponent needs at least one digit after its sign.
        if (!isDigit(i))
            return false;
        while (isDigit(i))
            plain += char(text[i++].unicode());
    }
    while (i < n && text[i] == u' ')
        ++i;
    if (i != n)
        return false;
    double parsed = 0;
    const char* first = plain.data();
    const char* last = first + plain.size();
    const auto result = std::from_chars(first, last, parsed);
    // Overflow such as "1E400" reports an error from from_chars and gives false, leaving value
    // untouched.
    if (result.ec != std::errc() || result.ptr != last || !std::isfinite(parsed))
        return false;
    value = parsed;
    return true;
}

double StrToFloat(const QString& text)
{
    double value = 0;
    if (!TryStrToFloat(text, value))
        ThrowConvert("'%1' ist kein gültiger Gleitkommawert", text);
    return value;
}

bool TryStrToTime(const QString& text, QTime& time)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    auto skipBlanks = [&]() {
        while (i < n && text[i] == u' ')
            ++i;
    };
    auto scanChar = [&](QChar c) {
        skipBlanks();
        if (i < n && text[i] == c) {
            ++i;
            return true;
        }
        return false;
    };
    auto scanNumber = [&](int& number) {
        skipBlanks();
        const qsizetype start = i;
        qint64 value = 0;
        // At most five digits are read; a sixth fails the number instead of being cut off, which
        // keeps it within int.
        while (i < n && text[i] >= u'0' && text[i] <= u'9' && i - start < 5)
            value = value * 10 + (text[i++].unicode() - u'0');
        if (i == start || (i < n && text[i] >= u'0' && text[i] <= u'9'))
            return false;
        number = int(value);
        return true;
    };
    // baseHour stays -1 without a marker and becomes 0 for am, 12 for pm; the marker is found
    // without regard to case.
    auto scanMarker = [&](int& baseHour) {
        skipBlanks();
        if (StartsWithNoCase(text, i, "am")) {
            baseHour = 0;
        } else if (StartsWithNoCase(text, i, "pm")) {
            baseHour = 12;
        } else {
            return;
        }
        i += 2;
    };

    int baseHour = -1;
    scanMarker(baseHour);
    int hour = 0, minute = 0, second = 0, msec = 0;
    if (!scanNumber(hour))
        return false;
    if (scanChar(TimeSeparator)) {
        if (!scanNumber(minute))
            return false;
        if (scanChar(TimeSeparator)) {
            if (!scanNumber(second))
                return false;
            // Milliseconds follow a decimal comma only after seconds; the digits are a whole
            // count, so ",5" gives 5 and ",500" gives 500.
            if (scanChar(DecimalSeparator) && !scanNumber(msec))
                return false;
        }
    }
    if (baseHour < 0)
        scanMarker(baseHour);
    if (baseHour >= 0) {
        // With a marker the hour must be 1 to 12; hour % 12 maps 12 to 0, so "12 am" is 0, "12 pm"
        // is 12 and "1 pm" is 13.
        if (hour == 0 || hour > 12)
            return false;
        hour = hour % 12 + baseHour;
    }
    // scanChar skips blanks too, so "7 : 30" is accepted; only blanks may end the text.
    skipBlanks();
    if (i != n)
        return false;
    // Ranges are checked after the marker has been applied.
    if (hour >= 24 || minute >= 60 || second >= 60 || msec >= 1000)
        return false;
    time = QTime(hour, minute, second, msec);
    return true;
}

QTime StrToTime(const QString& text)
{
    QTime time;
    if (!TryStrToTime(text, time))
        ThrowConvert("'%1' ist keine gültige Uhrzeit", text);
    return time;
}

} // namespace platform
