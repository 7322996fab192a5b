/*
 * Holds the one shared StationData record, created on first use, and the German names of the trend
 * and forecast codes, indexed by code with empty gaps.
 */
#include "station/station_data.h"

namespace station {

StationData& TheStationData()
{
    static StationData data;
    return data;
}

const QStringList TrendTexts = {
    QString(), QStringLiteral("steigend"), QStringLiteral("gleichbleibend"), QString(),
    QStringLiteral("fallend"),
};

const QStringList ForecastTexts = {
    QString(), QStringLiteral("sonnig"), QStringLiteral("bewölkt"), QString(),
    QStringLiteral("bedeckt"), QString(), QString(), QString(), QStringLiteral("regnerisch"),
};

} // namespace station
