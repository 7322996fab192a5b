/*
 * Reads and writes the time lists kept in ini sections named after a schedule plus "Schedule", and
 * finds the next time due.
 */
#include "reports/schedule.h"

#include "platform/clock.h"
#include "platform/locale.h"

namespace ventolux {

namespace {

QString SectionName(const QString& name) { return name + QStringLiteral("Schedule"); }

} // namespace

QString NextScheduleTime(const platform::TIniFile& ini, const QString& name)
{
    return NextScheduleTime(ini, name, platform::Time());
}

QString NextScheduleTime(const platform::TIniFile& ini, const QString& name, const QTime& now)
{
    QStringList lines = ini.ReadSectionValues(SectionName(name));
    if (lines.isEmpty())
        lines.append(QStringLiteral("00:00"));
    for (const QString& line : lines) {
        // The last five characters of each line, its "hh:nn".
        const QString x = line.right(5);
        // The comparison is strict: with entries 06:00 and 18:00, at 12:30 the result is "18:00",
        // and at 18:00 or later it is "06:00".
        if (platform::StrToTime(x) > now)
            return x;
    }
    return lines.front().right(5);
}

QStringList LoadScheduleList(const platform::TIniFile& ini, const QString& name)
{
    QStringList list;
    const QString section = SectionName(name);
    // Keys are read as Time0 upward by count, so a section with keys Time0 and Time5 yields Time0
    // and a default "12:00" for Time1.
    const qsizetype count = qMin<qsizetype>(ini.ReadSection(section).size(), MaxScheduleEntries);
    for (qsizetype i = 0; i < count; ++i)
        list.append(ini.ReadString(section, QStringLiteral("Time%1").arg(i), QStringLiteral("12:00")));
    return list;
}

void SaveScheduleList(platform::TIniFile& ini, const QStringList& list, const QString& name)
{
    const QString section = SectionName(name);
    // Erasing first drops the keys of a longer old list, and skipping empty entries keeps the
    // numbers without gaps.
    ini.EraseSection(section);
    int number = 0;
    for (const QString& entry : list) {
        if (entry.isEmpty())
            continue;
        if (number >= MaxScheduleEntries)
            break;
        ini.WriteString(section, QStringLiteral("Time%1").arg(number), entry);
        ++number;
    }
}

} // namespace ventolux
