#pragma once

#include "client/alarm_list.h"
#include "client/main_window.h"
#include "client/wind_list.h"
#include "client/wind_rose.h"
#include "station/station_data.h"

// The alarm list, the wind rose and the five-minute wind list of a main window, made in the
// program's order and known to its menu through their globals while they live.
struct ViewWindows {
    ViewWindows(ventolux::TForm1& form, const station::StationData& data)
        : alarms(new ventolux::Talarmfrm(&form))
        , rose(new ventolux::TWindrose(&form, data))
        , wind(new ventolux::Twindx5(&form))
    {
        ventolux::alarmfrm = alarms;
        ventolux::Windrose = rose;
        ventolux::windx5 = wind;
    }
    ~ViewWindows()
    {
        ventolux::alarmfrm = nullptr;
        ventolux::Windrose = nullptr;
        ventolux::windx5 = nullptr;
        delete wind;
        delete rose;
        delete alarms;
    }
    ViewWindows(const ViewWindows&) = delete;
    ViewWindows& operator=(const ViewWindows&) = delete;

    ventolux::Talarmfrm* alarms;
    ventolux::TWindrose* rose;
    ventolux::Twindx5* wind;
};
