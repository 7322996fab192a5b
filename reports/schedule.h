#pragma once

#include "platform/ini_file.h"

#include <QString>
#include <QStringList>
#include <QTime>

namespace ventolux {

// The Read and Import schedules live in rorav.ini, sections "ReadSchedule" and
// "ImportSchedule", keys Time0, Time1, ... with times "hh:nn". They are read from the file
// whenever they are needed.

inline constexpr int MaxScheduleEntries = 255;

// The schedule's next due time "hh:nn" after the clock's time of day: the first entry (in file
// order) strictly later than now, else the first entry (due tomorrow); "00:00" without entries.
// An entry that is no time of day throws EConvertError.
QString NextScheduleTime(const platform::TIniFile& ini, const QString& name);
QString NextScheduleTime(const platform::TIniFile& ini, const QString& name, const QTime& now);

// The entries Time0 .. Time(c-1) for a section of c keys; "12:00" for each missing number.
// At most 255 entries.
QStringList LoadScheduleList(const platform::TIniFile& ini, const QString& name);

// Replaces the section by the non-empty entries of the list, numbered from Time0; entries past
// the 255th are not written.
void SaveScheduleList(platform::TIniFile& ini, const QStringList& list, const QString& name);

} // namespace ventolux
