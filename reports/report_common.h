#pragma once

#include <QDateTime>
#include <QString>

namespace ventolux {

// Version text of the About box and of the banner line of the Read and Import files.
extern const QString ProgramVersion;

// The station's day, month, hour and minute as a date in the PC's current year with 0 seconds;
// the PC's current date and time when they make no valid date or time.
QDateTime StationTimeToDateTime(int day, int month, int hour, int minute);

// First line of an Import file and of the ASYNOP bulletin: the recipient padded to 17 characters,
// "de:", the sender, the PC's date and time, "   10" and "        0 Bytes".
QString MailboxHeaderLine(const QString& recipient, const QString& sender);
// The same with the date and time of `now`.
QString MailboxHeaderLine(const QString& recipient, const QString& sender, const QDateTime& now);
// That line as a line pattern, whatever its date and time.
QString MailboxHeaderPattern(const QString& recipient, const QString& sender);

// The texts of DateToStr and TimeToStr as pieces of a line pattern.
extern const QString DatePattern;
extern const QString TimePattern;

} // namespace ventolux
