#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

namespace station { struct StationData; }

namespace ventolux {

struct ProgramSettings;

// Week of the weekly log files and week folders: (month - 1) * 4 + day div 7 + 1.
int FileWeekNumber(const QDate& date);

// Full path of the log file for the PC's date `today`.
QString WeatherLogPath(const ProgramSettings& settings, const QDate& today);

// First line of every new log file (136 characters).
QString WeatherLogHeader();

// One value line; `now` stands in where the station clock gives no valid date and time.
QString WeatherLogLine(const station::StationData& data, const QDateTime& now);

// Appends one line to the current log file, creating folders and file (with header) as needed.
// An open or create failure shows the "Wetterlog" box; a failure while the line is written throws.
// A call that fails leaves the file as it was before it: no cut line, no new file without header.
// A last line that a program ended part way through a call left cut is taken back first; any
// other last line without its line end (a note typed at the end) stays and is ended.
void AppendWeatherLog(const station::StationData& data, const ProgramSettings& settings);

} // namespace ventolux
