/*
 * Checks that a default StationData is all zero and false, that TheStationData always returns the
 * same object, and that the trend and forecast text tables leave the unnamed codes empty.
 */
#include "station/station_data.h"

#include <gtest/gtest.h>

using namespace station;

TEST(StationData, EveryFieldIsZeroBeforeAnyGroup)
{
    const StationData d;
    EXPECT_EQ(d.DisplaySection, 0);
    EXPECT_EQ(d.Baro.Trend, 0);
    EXPECT_EQ(d.Baro.Forecast, 0);
    EXPECT_EQ(d.Clock.Month, 0);
    EXPECT_FALSE(d.TempIn.Positive);
    EXPECT_FALSE(d.Power.DC);
    EXPECT_FALSE(d.Rain.OutOfRange);
    EXPECT_FALSE(d.AlarmTime.Enabled);
    EXPECT_EQ(d.Wind.MinuteMax, 0);
    EXPECT_EQ(d.Chill.Alarm, 0);
    // The program's own record starts out the same.
    EXPECT_EQ(TheStationData(), StationData{});
}

TEST(StationData, TheRecordIsOneInstance)
{
    EXPECT_EQ(&TheStationData(), &TheStationData());
}

TEST(TrendTexts, NamesCodesOneTwoAndFourOnly)
{
    // Codes 0 to 4 have entries, but only 1, 2 and 4 have a text; value() past the end gives an
    // empty text, as the loop up to 15 checks.
    ASSERT_EQ(TrendTexts.size(), 5);
    const QString expected[] = {"", "steigend", "gleichbleibend", "", "fallend"};
    for (int code = 0; code < 5; ++code)
        EXPECT_EQ(TrendTexts.value(code), expected[code]) << code;
    for (int code = 5; code < 16; ++code)
        EXPECT_TRUE(TrendTexts.value(code).isEmpty()) << code;
}

TEST(ForecastTexts, NamesCodesOneTwoFourAndEightOnly)
{
    ASSERT_EQ(ForecastTexts.size(), 9);
    const QString expected[] = {"", "sonnig", QString::fromUtf8("bewölkt"), "", "bedeckt", "", "", "",
                                "regnerisch"};
    for (int code = 0; code < 9; ++code)
        EXPECT_EQ(ForecastTexts.value(code), expected[code]) << code;
    for (int code = 9; code < 16; ++code)
        EXPECT_TRUE(ForecastTexts.value(code).isEmpty()) << code;
}
