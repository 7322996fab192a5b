/*
 * Tests two helpers of the report code while a fixed clock supplies the current time.
 * MailboxHeaderLine pads the recipient to 17 characters. A recipient of 18 or 19 characters is
 * kept whole and runs straight into the text that follows. StationTimeToDateTime turns a station's
 * day, month, hour and minute into a date in the current year. If those values give no valid date,
 * the clock's current time is returned.
 */
#include "common/print_qstring.h"
#include "platform/clock.h"
#include "reports/report_common.h"

#include <QDateTime>

#include <gtest/gtest.h>

#include <ostream>

using namespace ventolux;

namespace {

TEST(MailboxHeaderLine, PadsTheRecipientTo17)
{
    platform::ClockFixture clock(QDateTime(QDate(2002, 12, 14), QTime(14, 25, 30)));
    struct Case {
        QString recipient;
        QString expected;
    };
    // The part after the recipient, built from the sender argument and the time of the clock
    // fixture.
    const QString rest = "de:DL1ABC 14.12.2002 14:25:30   10        0 Bytes";
    const Case cases[] = {
        {"WETTER", "WETTER           " + rest},
        {"", QString(17, u' ') + rest},
        {"ABCDEFGHIJKLMNOPQ", "ABCDEFGHIJKLMNOPQ" + rest},
        {"WETTER@DB0ABC.DEU", "WETTER@DB0ABC.DEU" + rest},
        {"WX@DB0ABC.#NRW.DE", "WX@DB0ABC.#NRW.DE" + rest},
        {"WETTER@DB0ABC.#NRW", "WETTER@DB0ABC.#NRW" + rest},
        {"WETTER@DB0ABC.#NRW1", "WETTER@DB0ABC.#NRW1" + rest},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MailboxHeaderLine(c.recipient, "DL1ABC"), c.expected) << c.recipient.size();
}

TEST(StationTimeToDateTime, CurrentYearOrThePcClock)
{
    const QDateTime golden(QDate(2002, 12, 14), QTime(14, 25, 30));
    platform::ClockFixture clock(golden);
    struct Case {
        QDateTime now;
        int day, month, hour, minute;
        QDateTime expected;
    };
    const QDateTime newYear(QDate(2003, 1, 1), QTime(0, 3, 17));
    // At 00:03 on 1 January 2003 a station value of 31.12 23:59 gives 31.12.2003, not the previous
    // year. 29.2 has no date in 2003 and falls back to the clock, but it is valid in 2004. Hour
    // 24, minute 60, 31 November, month 13 and day 0 also fall back.
    const Case cases[] = {
        {golden, 14, 12, 14, 22, QDateTime(QDate(2002, 12, 14), QTime(14, 22, 0))},
        {newYear, 31, 12, 23, 59, QDateTime(QDate(2003, 12, 31), QTime(23, 59, 0))},
        {newYear, 29, 2, 10, 0, newYear},
        {QDateTime(QDate(2004, 3, 1), QTime(8, 0, 5)), 29, 2, 10, 0, QDateTime(QDate(2004, 2, 29), QTime(10, 0, 0))},
        {golden, 0, 0, 0, 0, golden},
        {golden, 14, 12, 24, 0, golden},
        {golden, 14, 12, 23, 60, golden},
        {golden, 31, 11, 12, 0, golden},
        {golden, 1, 13, 12, 0, golden},
    };
    for (const Case& c : cases) {
        // Each case moves the clock, so the year used comes from c.now rather than the fixture's
        // start time.
        platform::SetClock(c.now);
        EXPECT_EQ(StationTimeToDateTime(c.day, c.month, c.hour, c.minute), c.expected)
            << c.day << "." << c.month << " " << c.hour << ":" << c.minute;
    }
}

} // namespace
