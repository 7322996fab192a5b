#include "reports/report_common.h"

#include "platform/clock.h"
#include "platform/locale.h"

namespace ventolux {

const QString ProgramVersion = QStringLiteral("0.2.1b");

QDateTime StationTimeToDateTime(int day, int month, int hour, int minute)
{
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
    return recipient.leftJustified(17, u' ') + "de:" + sender + " " + platform::DateToStr(now.date()) + " "
        + platform::TimeToStr(now.time()) + "   10" + "        0 Bytes";
}

} // namespace ventolux
