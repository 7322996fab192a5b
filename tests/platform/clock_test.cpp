/*
 * Checks the fixed clock: after SetClock, Now, Date and Time report that moment and AdvanceClock
 * moves it, until ResetClock goes back to system time; ClockFixture fixes a moment for its scope,
 * even nested, and restores the state before it.
 */
#include "platform/clock.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(Clock, FixedMomentUntilReset)
{
    const QDateTime moment(QDate(2002, 12, 14), QTime(14, 22, 5));
    SetClock(moment);
    EXPECT_TRUE(ClockIsFixed());
    EXPECT_EQ(Now(), moment);
    EXPECT_EQ(Date(), QDate(2002, 12, 14));
    EXPECT_EQ(Time(), QTime(14, 22, 5));

    AdvanceClock(3 * 60 * 1000);
    EXPECT_EQ(Now(), moment.addSecs(180));
    AdvanceClock(10 * 3600 * 1000LL); // over midnight
    EXPECT_EQ(Date(), QDate(2002, 12, 15));
    // 14:22:05 plus 3 minutes plus 10 hours gives 00:25:05 on the next day.
    EXPECT_EQ(Time(), QTime(0, 25, 5));

    ResetClock();
    EXPECT_FALSE(ClockIsFixed());
    // The system time is read just before and just after, so Now is only expected to fall between
    // the two.
    const QDateTime before = QDateTime::currentDateTime();
    const QDateTime now = Now();
    const QDateTime after = QDateTime::currentDateTime();
    EXPECT_LE(before, now);
    EXPECT_LE(now, after);
}

TEST(Clock, FixtureRestoresThePreviousState)
{
    const QDateTime outer(QDate(2003, 6, 1), QTime(12, 0));
    {
        ClockFixture fixture(outer);
        {
            ClockFixture inner(QDateTime(QDate(2003, 6, 2), QTime(0, 0)));
            EXPECT_EQ(Date(), QDate(2003, 6, 2));
        }
        EXPECT_EQ(Now(), outer);
    }
    EXPECT_FALSE(ClockIsFixed());
}
