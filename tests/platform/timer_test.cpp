/*
 * Checks that TTimer keeps its enabled flag and interval apart, runs only when it is enabled with
 * a nonzero interval, and emits Timer again after each interval until it is disabled.
 */
#include "platform/timer.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using platform::TTimer;

TEST(TTimer, EnabledAndIntervalAreSeparate)
{
    struct Case { bool enabled; quint32 interval; bool running; };
    // 4000000000 is above the largest signed 32-bit value, so this case shows that the whole
    // quint32 range is kept and still runs.
    const Case cases[] = {{true, 1000, true}, {false, 1000, false}, {true, 0, false}, {false, 0, false},
                          {true, 4000000000u, true}};
    for (const Case& c : cases) {
        TTimer t;
        t.SetInterval(c.interval);
        t.SetEnabled(c.enabled);
        EXPECT_EQ(t.Running(), c.running) << c.enabled << " " << c.interval;
        EXPECT_EQ(t.Interval(), c.interval);
        EXPECT_EQ(t.Enabled(), c.enabled);
    }
}

TEST(TTimer, IntervalZeroWhileEnabledGivesNoEvents)
{
    TTimer t;
    QSignalSpy spy(&t, &TTimer::Timer);
    t.SetInterval(0);
    t.SetEnabled(true);
    // Two passes of the event loop give any queued emission time to arrive before the count is
    // checked.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(spy.count(), 0);
    t.SetInterval(1);
    EXPECT_TRUE(spy.wait(1000));
}

TEST(TTimer, FiresAgainAfterEachInterval)
{
    TTimer t;
    QSignalSpy spy(&t, &TTimer::Timer);
    // SetEnabled is never called here, so a newly made timer must already be enabled.
    t.SetInterval(5);
    EXPECT_TRUE(spy.wait(1000));
    EXPECT_TRUE(spy.wait(1000));
    EXPECT_TRUE(t.Running());
    t.SetEnabled(false);
    EXPECT_FALSE(t.Running());
}
