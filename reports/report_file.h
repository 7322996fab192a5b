#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace station { struct StationData; }

namespace ventolux {

struct ProfileRecord;
struct ProfileTable;
struct ProgramSettings;

// Tail of the banner line of the Read and Import files, after the version.
extern const QString BannerTail;

// The lines of the report file of profile k (k = 1: the Read file, without a header line).
QStringList ReportFileLines(quint8 k, const station::StationData& data, const ProgramSettings& settings,
                            const ProfileRecord& profile);

// Writes the Read file "Wetter.txt" in WinGTRead for k = 1, the Import file Name + ".txt" of
// profile k in WinGTImport for k of 2 to 100. `previousReadFileName` names the Read file written
// last (empty at start). Every failure is shown in a box; nothing reaches the caller.
void WriteReportFile(quint8 k, const station::StationData& data, const ProgramSettings& settings,
                     const ProfileTable& profiles, QString& previousReadFileName);

} // namespace ventolux
