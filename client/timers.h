#pragma once

#include <QDateTime>
#include <QString>
#include <QTime>

namespace ventolux {

// The run time from `start` to `now`: whole days, ":", and the time of day of the difference
// as "hh:nn:ss" (3:04:05:06).
QString RunTimeText(const QDateTime& start, const QDateTime& now);

// The time from `now` until the schedule time `next` ("hh:nn"), today or else tomorrow, as
// "hh:nn:ss"; "00:00:00" for a text shorter than five characters.
QString TimeUntilText(const QString& next, const QTime& now);

} // namespace ventolux
