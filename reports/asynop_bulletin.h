#pragma once

#include <QDateTime>
#include <QString>

namespace station { struct StationData; }

namespace ventolux {

struct ProgramSettings;

// The fixed working file of the ASYNOP bulletin: programFolder + "asynoptmp.txt".
QString AsynopWorkFile(const QString& programFolder);

// The PC's local moment less `zeitzone` hours: its hour is the synoptic hour GG, its date the
// day YY of the report line and the date of the "ASYNOP YYMMDD" line.
QDateTime AsynopUtc(const QDateTime& now, qint32 zeitzone);

// One report line, without its line end, from the station values at `now` (PC local time).
QString AsynopReportLine(const station::StationData& data, const ProgramSettings& settings,
                         const QDateTime& now);

// Starts a new bulletin: creates or empties the working file and writes lines 1 to 7; sets
// ASYNOPBetreff. The heading goes in whole or not at all: a write that fails part way leaves no
// working file (or an empty one). A failure shows its "Fehler" box; the result says whether the
// file was written.
bool AsynopNewFile(ProgramSettings& settings, const QString& programFolder, const QDateTime& now);

// Appends one report line to the existing working file; never creates it. The line goes in
// whole or not at all: a failure leaves the file as it was, shows its "Fehler" box, and the
// result says whether the line was written. A last line that a program ended part way through a
// step left cut is taken back first (a file of nothing but such a line counts as none); any
// other last line without its line end (a remark typed at the end) stays and is ended.
bool AsynopAppendReport(const station::StationData& data, const ProgramSettings& settings,
                        const QString& programFolder, const QDateTime& now);

// Appends the end block "/QAM/", an empty line and ASYNOPNach, as AsynopAppendReport appends its
// line. The block goes in whole or not at all: a failure leaves the file as it was, shows its
// "Fehler" box, and the result says whether the block was written.
bool AsynopCloseFile(const ProgramSettings& settings, const QString& programFolder);

// "ASYNOP: " and one "X" more than the report lines before the file's last line; the panel's
// design text "ASYNOP:" while the working file is missing or cannot be read.
QString AsynopStatusText(const ProgramSettings& settings, const QString& programFolder);

// What the scheduler keeps between calls: the synoptic hour (UTC) it handled last, so that a
// second call within the same minute 0 does nothing.
struct AsynopTickState {
    QDateTime HandledHour;
};

// The scheduler of the 60-second timer: at minute 0 of the synoptic hours 00, 06, 12 and 18
// UTC it builds the bulletin, and copies each finished one to ASYNOPDatei and the archive. In
// the day summary (ASYNOPIntervall 0) the 00 UTC round starts the day's bulletin, and so does a
// round at 06, 12 or 18 UTC whose working file holds no bulletin of that UTC day (its heading
// names another day or is not whole, or there is none). A round whose heading could not be
// written whole writes nothing more into the file, and a round in which a step could not write
// the working file makes no copies.
void AsynopTick(const station::StationData& data, ProgramSettings& settings, const QString& programFolder,
                const QDateTime& now, AsynopTickState& state);

} // namespace ventolux
