#pragma once

#include "station/station_data.h"

#include <QString>

#include <optional>

namespace ventolux {

class TForm1;
class Twindx5;
class TWindrose;

// The PC's current calendar year; the station sends none.
int CurrentYear();

// A value held in tenths as a real text: 215 gives 21,5, 200 gives 20, -3 gives -0,3.
QString TenthsText(qint64 value);

// "hh:nn" (zero-padded below 10), two blanks and the date of the current year; nothing when
// month and day do not form a date.
std::optional<QString> ExtremeTimeText(const station::StationTime& time);

// Rewrites the main window from the record, the form's gust ring and its rain since rollover;
// writes the value rows of the wind list and, while it is visible, updates the wind rose.
void FillMainWindow(TForm1& form, const station::StationData& data, Twindx5* windList,
                    TWindrose* rose);
// The same with the program's wind list `windx5` and wind rose `Windrose`.
void FillMainWindow(TForm1& form, const station::StationData& data);

} // namespace ventolux
