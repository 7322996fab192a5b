#pragma once

#include "station/station_data.h"

// The record that the bulletin tests of the main window report: 21.5 °C, 65 %, 998.7 mb,
// forecast 2, 2 mm/h of rain, 5.3 m/s from 275°.
inline void SetAsynopRecord(station::StationData& data)
{
    data.TempOut.Current = 215;
    data.TempOut.Positive = true;
    data.HumOut.Current = 65;
    data.Baro.SeaLevel = 9987;
    data.Baro.Forecast = 2;
    data.Rain.Rate = 2;
    data.Wind.GustSpeed = 53;
    data.Wind.GustDir = 275;
}
