/*
 * Builds the default settings for a program folder and holds the program's one settings object,
 * created on first use.
 */
#include "reports/program_settings.h"

namespace ventolux {

ProgramSettings ProgramSettings::Defaults(const QString& programFolder)
{
    ProgramSettings s;
    s.APRSDatei = programFolder + QStringLiteral("aprs.txt");
    s.WinGTImport = programFolder;
    s.WinGTRead = programFolder;
    s.LogOrdner = programFolder;
    s.ASYNOPDatei = programFolder + QStringLiteral("asynoptmp.txt");
    return s;
}

ProgramSettings& TheProgramSettings()
{
    // Starts from the member defaults, with empty folder texts.
    static ProgramSettings settings;
    return settings;
}

} // namespace ventolux
