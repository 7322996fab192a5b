/*
 * Checks the locale conversion helpers against fixed expectations: number texts with a decimal
 * comma, integer parsing with hex prefixes, time parsing, date and time formatting with German
 * month and day names, and the day-count value of a moment. Each table-driven test walks an array
 * of cases and streams the failing input into the gtest message. Rejection tests call the
 * converter, fail if nothing is thrown, and compare the EConvertError message, which quotes the
 * input, word for word. No test depends on another's state; Sample is the only moment shared
 * between tests.
 */
#include "platform/exception.h"
#include "platform/locale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace platform;

namespace {

// Converts to std::string so expectations can be written and compared as plain char literals.
std::string S(const QString& text)
{
    return text.toStdString();
}

// Shared moment for the pattern tests; its 30 milliseconds appear as 030 under "zzz", and hour 14
// gives 2 pm in the am/pm cases.
const QDateTime Sample(QDate(2002, 12, 14), QTime(14, 22, 5, 30)); // a Saturday

} // namespace

TEST(FloatToStr, GeneralFormatWithDecimalComma)
{
    struct Case {
        double value;
        const char* text;
    };
    // The cases fix fifteen significant digits: 1/3 gives fifteen 3s, 2/3 rounds its last digit up
    // to 7, and 0.1+0.2 rounds back to 0,3. Exponent form begins at 1E15, which 999999999999999.9
    // rounds up to, and below 0.0001 on the small side. Negative zero prints as 0.
    const Case cases[] = {
        {21.5, "21,5"},
        {20.0, "20"},
        {95.5 / 12, "7,95833333333333"},
        {-5.3, "-5,3"},
        {0.0, "0"},
        {-0.0, "0"},
        {-3 / 10.0, "-0,3"},
        {125 / 10.0, "12,5"},
        {100.0, "100"},
        {0.1 + 0.2, "0,3"},
        {1.0 / 3, "0,333333333333333"},
        {2.0 / 3, "0,666666666666667"},
        {double(0.1f), "0,100000001490116"},
        {123456789012345.0, "123456789012345"},
        {1e14, "100000000000000"},
        {999999999999999.9, "1E15"},
        {1e15, "1E15"},
        {1234567890123456.0, "1,23456789012346E15"},
        {-2.5e20, "-2,5E20"},
        {1e100, "1E100"},
        {0.0001, "0,0001"},
        {0.000123, "0,000123"},
        {1e-5, "1E-5"},
        {-1.5e-7, "-1,5E-7"},
        {std::numeric_limits<double>::infinity(), "INF"},
        {-std::numeric_limits<double>::infinity(), "-INF"},
        {std::nan(""), "NAN"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(S(FloatToStr(c.value)), c.text) << "for " << c.value;
}

TEST(FloatToStr, OtherSeparatorForReportFiles)
{
    // The separator argument replaces the comma in fixed and exponent form alike.
    EXPECT_EQ(S(FloatToStr(21.5, u'.')), "21.5");
    EXPECT_EQ(S(FloatToStr(-1.5e-7, u'.')), "-1.5E-7");
}

TEST(IntToStr, Decimal)
{
    EXPECT_EQ(S(IntToStr(0)), "0");
    EXPECT_EQ(S(IntToStr(-3)), "-3");
    // The most negative value has no positive counterpart in qint64, yet must print in full.
    EXPECT_EQ(S(IntToStr(std::numeric_limits<qint64>::min())), "-9223372036854775808");
}

TEST(StrToInt, AcceptedForms)
{
    struct Case {
        const char* text;
        int value;
    };
    // Hex input may start with $, 0x, 0X or a bare x, in either letter case, and a sign may
    // precede $. Hex texts wrap into the signed 32-bit range, so $FFFFFFFF is -1 and $80000000 is
    // the minimum, while decimal text must lie inside that range.
    const Case cases[] = {
        {"0", 0},          {"42", 42},
        {"-17", -17},      {"+5", 5},
        {"007", 7},        {"  12", 12}, // leading blanks are skipped
        {"$1F", 31},       {"$1f", 31},
        {"0x1f", 31},      {"0X10", 16},
        {"x10", 16},       {"-$10", -16},
        {"$FFFFFFFF", -1}, {"$80000000", std::numeric_limits<int>::min()},
        {"2147483647", std::numeric_limits<int>::max()},
        {"-2147483648", std::numeric_limits<int>::min()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StrToInt(QString::fromUtf8(c.text)), c.value) << "for '" << c.text << "'";
}

TEST(StrToInt, RejectedFormsNameTheText)
{
    // Trailing blanks, a leading tab, fullwidth digits, inner spaces, a lone sign or prefix, and
    // values one past either end of int are all refused. $100000000 needs 33 bits, and in "4x" the
    // x is not at the start, so it is no prefix.
    const char* cases[] = {"",    " ",          "12 ",         "1.5",   "abc", "2147483648",
                           "-2147483649", "$", "0x", "$100000000", "1e3",  "+",   "--1",
                           "1 000", "\t12", "１２", "4x"};
    for (const char* text : cases) {
        const QString input = QString::fromUtf8(text);
        try {
            StrToInt(input);
            ADD_FAILURE() << "accepted '" << text << "'";
        } catch (const EConvertError& e) {
            EXPECT_EQ(S(e.Message()), "'" + std::string(text) + "' ist kein gültiger Integerwert");
        }
        // The default variant must return the fallback for every text the throwing variant
        // rejects.
        EXPECT_EQ(StrToIntDef(input, -99), -99) << text;
    }
}

TEST(StrToInt, SixtyFourBits)
{
    EXPECT_EQ(StrToInt64("9223372036854775807"), std::numeric_limits<qint64>::max());
    EXPECT_EQ(StrToInt64("-9223372036854775808"), std::numeric_limits<qint64>::min());
    EXPECT_EQ(StrToInt64("2147483648"), 2147483648LL);
    // One past the 64-bit maximum must throw rather than wrap.
    EXPECT_THROW(StrToInt64("9223372036854775808"), EConvertError);
}

TEST(StrToFloat, AcceptedForms)
{
    struct Case {
        const char* text;
        double value;
    };
    // Unlike StrToInt, blanks are accepted on both sides, a leading comma starts a fraction, and
    // the exponent may carry a sign.
    const Case cases[] = {
        {"21,5", 21.5}, {"-0,3", -0.3},   {"+1,5", 1.5},       {"1", 1.0},
        {",5", 0.5},    {"1E3", 1000.0},  {"1,5e-2", 0.015},   {" 2,5 ", 2.5},
        {"007", 7.0},   {"-1e+2", -100.0}, {"7,95833333333333", 7.95833333333333},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(StrToFloat(QString::fromUtf8(c.text)), c.value) << c.text;
}

TEST(StrToFloat, RejectedFormsNameTheText)
{
    // A dot is never a decimal separator, so 13.4 and 1.000,5 fail. An exponent that overflows is
    // refused, and so are INF and NAN, even though FloatToStr produces them.
    const char* cases[] = {"13.4", "", "abc", "1,5,5", "1E", "1 000", "e5",  ",",
                           "-",    "1e999", "INF", "NAN", "1,5x", "1.000,5"};
    for (const char* text : cases) {
        try {
            StrToFloat(QString::fromUtf8(text));
            ADD_FAILURE() << "accepted '" << text << "'";
        } catch (const EConvertError& e) {
            EXPECT_EQ(S(e.Message()),
                      "'" + std::string(text) + "' ist kein gültiger Gleitkommawert");
        }
    }
}

TEST(StrToTime, AcceptedForms)
{
    struct Case {
        const char* text;
        QTime time;
    };
    // A lone hour means the full hour. The 12-hour suffix ignores case: PM adds twelve, and 12 am
    // maps to midnight.
    const Case cases[] = {
        {"7:30", QTime(7, 30)},          {"07:30", QTime(7, 30)},
        {"07:30:15", QTime(7, 30, 15)},  {"0:00", QTime(0, 0)},
        {"23:59:59", QTime(23, 59, 59)}, {"12", QTime(12, 0)},
        {" 7:30 ", QTime(7, 30)},        {"16:57", QTime(16, 57)},
        {"7:30 PM", QTime(19, 30)},      {"12:00 am", QTime(0, 0)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StrToTime(QString::fromUtf8(c.text)), c.time) << c.text;
}

TEST(StrToTime, RejectedFormsNameTheText)
{
    // Hour 24 is refused, and 13:00 PM fails because a suffix needs an hour of at most 12; a dot
    // does not separate hour and minute.
    const char* cases[] = {"25:00", "24:00", "12:60", "12:30:60", "abc",  "",      "7:",
                           "7:30x", "12.30", ":30",   "7:30:15:00", "-1:00", "13:00 PM"};
    for (const char* text : cases) {
        try {
            StrToTime(QString::fromUtf8(text));
            ADD_FAILURE() << "accepted '" << text << "'";
        } catch (const EConvertError& e) {
            EXPECT_EQ(S(e.Message()), "'" + std::string(text) + "' ist keine gültige Uhrzeit");
        }
    }
}

TEST(FormatDateTime, Patterns)
{
    struct Case {
        const char* pattern;
        const char* text;
    };
    // Pattern letters ignore case, m or mm right after an hour means minutes, and / prints the
    // date separator, here a dot. Quoted text is copied as is. In Woche, W, o and e are copied, c
    // expands to "14.12.2002 14:22:05" and h to 14, giving the last expected text.
    const Case cases[] = {
        {"dd.mm.yyyy", "14.12.2002"},
        {"d.m.yy", "14.12.02"},
        {"dd.mm.yy", "14.12.02"},
        {"hh:nn", "14:22"},
        {"hh:nn:ss", "14:22:05"},
        {"h:n:s", "14:22:5"},
        {"hhnn", "1422"},
        {"hh:mm", "14:22"}, // m right after an hour means minutes
        {"hh-mm", "14-22"},
        {"mm hh", "12 14"},
        {"mmmm yyyy", "Dezember 2002"},
        {"mmmm\".\"yyyy", "Dezember.2002"},
        {"mmm dd yyyy hh:nn", "Dez 14 2002 14:22"},
        {"yyyy.mm.dd. - hh-nn", "2002.12.14. - 14-22"},
        {"MMMM YYYY", "Dezember 2002"},
        {"ddd dddd", "Sa Samstag"},
        {"dd/mm/yyyy", "14.12.2002"},
        {"'hh' \"nn\" hh", "hh nn 14"},
        {"yyyy", "2002"},
        {"zzz", "030"},
        {"t", "14:22"},
        {"tt", "14:22:05"},
        {"ddddd", "14.12.2002"},
        {"dddddd", "Samstag, 14. Dezember 2002"},
        {"c", "14.12.2002 14:22:05"},
        {"h:nn am/pm", "2:22 pm"},
        {"hh:nn A/P", "02:22 P"},
        {"\"Woche\" x", "Woche x"},
        {"Woche", "Wo14.12.2002 14:22:0514e"}, // unquoted letters are specifiers
    };
    for (const Case& c : cases)
        EXPECT_EQ(S(FormatDateTime(QString::fromUtf8(c.pattern), Sample)), c.text) << c.pattern;
}

TEST(FormatDateTime, MonthAndDayNamesFromTheTable)
{
    const char* longNames[] = {"Januar", "Februar", "März",      "April",   "Mai",      "Juni",
                               "Juli",   "August",  "September", "Oktober", "November", "Dezember"};
    const char* shortNames[] = {"Jan", "Feb", "Mrz", "Apr", "Mai", "Jun",
                                "Jul", "Aug", "Sep", "Okt", "Nov", "Dez"};
    // Each month of 2003 indexes both tables by month - 1.
    for (int month = 1; month <= 12; ++month) {
        const QDate date(2003, month, 1);
        EXPECT_EQ(S(FormatDateTime("mmmm", date)), longNames[month - 1]);
        EXPECT_EQ(S(FormatDateTime("mmm", date)), shortNames[month - 1]);
    }
    // 15.12.2002 was a Sunday.
    const char* days[] = {"Sonntag", "Montag", "Dienstag", "Mittwoch", "Donnerstag", "Freitag",
                          "Samstag"};
    const char* shortDays[] = {"So", "Mo", "Di", "Mi", "Do", "Fr", "Sa"};
    // DayOfWeek counts Sunday as 1, so i days after a Sunday must give i + 1.
    for (int i = 0; i < 7; ++i) {
        const QDate date = QDate(2002, 12, 15).addDays(i);
        EXPECT_EQ(DayOfWeek(date), i + 1);
        EXPECT_EQ(S(FormatDateTime("dddd", date)), days[i]);
        EXPECT_EQ(S(FormatDateTime("ddd", date)), shortDays[i]);
    }
}

TEST(FormatDateTime, MidnightAndEarlyYears)
{
    const QDateTime midnight(QDate(2003, 1, 5), QTime(0, 0));
    // The c specifier drops the time part at midnight, and hour 0 shows as 12 am.
    EXPECT_EQ(S(FormatDateTime("c", midnight)), "05.01.2003");
    EXPECT_EQ(S(FormatDateTime("h:nn am/pm", midnight)), "12:00 am");
    // Years below 1000 are padded to four digits, while yy keeps the last two.
    EXPECT_EQ(S(FormatDateTime("yyyy yy", QDate(987, 3, 1))), "0987 87");
    // Invalid parts stand for day 0 (30.12.1899) and midnight instead of failing.
    EXPECT_EQ(S(FormatDateTime("dd.mm.yyyy hh:nn mmm", QDateTime())), "30.12.1899 00:00 Dez");
    // A null QTime formats as midnight as well.
    EXPECT_EQ(S(FormatDateTime("hh:nn", QTime())), "00:00");
}

TEST(DateAndTimeTexts, GermanShortDateAndLongTime)
{
    EXPECT_EQ(S(DateToStr(QDate(2002, 12, 14))), "14.12.2002");
    EXPECT_EQ(S(DateToStr(QDate(2003, 1, 5))), "05.01.2003");
    EXPECT_EQ(S(TimeToStr(QTime(14, 22, 5))), "14:22:05");
    EXPECT_EQ(S(TimeToStr(QTime(7, 3, 0))), "07:03:00");
    EXPECT_EQ(S(DateTimeToStr(Sample)), "14.12.2002 14:22:05");
}

TEST(DateTimeValue, DaysAndFractionRoundTrip)
{
    // Values count days from 30.12.1899, with the time as a fraction of a day: 1.1.1900 06:00 is
    // two days on plus 0.25.
    EXPECT_DOUBLE_EQ(DateTimeToValue(QDateTime(QDate(1899, 12, 30), QTime(0, 0))), 0.0);
    EXPECT_DOUBLE_EQ(DateTimeToValue(QDateTime(QDate(1900, 1, 1), QTime(6, 0))), 2.25);
    // Before the epoch the fraction still counts forward from midnight.
    EXPECT_DOUBLE_EQ(DateTimeToValue(QDateTime(QDate(1899, 12, 29), QTime(6, 0))), -1.25);
    // Going back, -1.25 is read as day -1 plus six hours, not as 1.25 days before the epoch.
    EXPECT_EQ(ValueToDateTime(-1.25), QDateTime(QDate(1899, 12, 29), QTime(6, 0)));
    const QDateTime moment(QDate(2002, 12, 14), QTime(14, 22, 5, 30));
    // The round trip must keep the 30 milliseconds of the moment.
    EXPECT_EQ(ValueToDateTime(DateTimeToValue(moment)), moment);

    // A duration of three days, four hours, five minutes and six seconds.
    const double span = 3 + (4 * 3600 + 5 * 60 + 6) / 86400.0;
    // Only the time of day is formatted, so the three whole days of the span do not appear.
    EXPECT_EQ(S(FormatDateTime("hh:nn:ss", span)), "04:05:06");
    // NaN names no moment and raises EInvalidOp, not EConvertError.
    EXPECT_THROW(ValueToDateTime(std::nan("")), EInvalidOp);
}
