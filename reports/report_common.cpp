/*
 * Builds the mailbox header line of generated files and a matching line pattern, and turns station
 * times into date-times.
 */
#include "reports/report_common.h"

#include "platform/clock.h"
#include "platform/locale.h"
#include "platform/whole_append.h"

namespace ventolux {

const QString ProgramVersion = QStringLiteral("0.2.1b");

const QString DatePattern = QStringLiteral(R"(\d\d\.\d\d\.\d{4})"); // "dd.mm.yyyy"
const QString TimePattern = QStringLiteral(R"(\d\d:\d\d:\d\d)");     // "hh:nn:ss"

namespace {

QString MailboxHeaderStart(const QString& recipient, const QString& sender)
{
    // leftJustified pads but never cuts: "ALL" gets 14 blanks, and a recipient of 20 characters
    // stays whole.
    return recipient.leftJustified(17, u' ') + "de:" + sender + " ";
}

const QString MailboxHeaderEnd = QStringLiteral("   10        0 Bytes");

} // namespace

QDateTime StationTimeToDateTime(int day, int month, int hour, int minute)
{
    // The station gives no year, so the PC's current year is used; 29.02 in a non-leap year is
    // invalid and yields the PC's current time.
    const QDate date(platform::Date().year(), month, day);
    const QTime time(hour, minute, 0);
    if (!date.isValid() || !time.isValid())
        return platform::Now();
    return QDateTime(date, time);
}

QString MailboxHeaderLine(const QString& recipient, const QString& sender)
{
    return MailboxHeaderLine(recipient, sender, platform::Now());
}

QString MailboxHeaderLine(const QString& recipient, const QString& sender, const QDateTime& now)
{
    return MailboxHeaderStart(recipient, sender) + platform::DateToStr(now.date()) + " "
        + platform::TimeToStr(now.time()) + MailboxHeaderEnd;
}

QString MailboxHeaderPattern(const QString& recipient, const QString& sender)
{
    // The fixed start and end are taken as literal text while the date and time become DatePattern
    // and TimePattern, so a line written on any day matches.
    return platform::LiteralText(MailboxHeaderStart(recipient, sender)) + DatePattern + " " + TimePattern
        + platform::LiteralText(MailboxHeaderEnd);
}

} // namespace ventolux
