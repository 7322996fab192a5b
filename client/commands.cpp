// Commands of the main menu that call a writer or the shell.
#include "client/main_window.h"

#include "platform/shell.h"
#include "reports/profiles.h"
#include "reports/program_settings.h"
#include "reports/report_file.h"
#include "reports/weather_log.h"

namespace ventolux {

// Same writer and arguments as JETZTReaderstellen1Click, except that the first argument is 2
// instead of 1.
void TForm1::JETZTerstellen1Click()
{
    WriteReportFile(2, Data, Settings, TheProfileTable(), PreviousReadFileName);
}

void TForm1::JETZTReaderstellen1Click()
{
    WriteReportFile(1, Data, Settings, TheProfileTable(), PreviousReadFileName);
}

void TForm1::JETZTLogupdaten1Click()
{
    AppendWeatherLog(Data, Settings);
}

void TForm1::JETZTAPRSerstellen1Click()
{
    WriteAprsFileNow();
}

// The report is written first, then handed to the shell for printing; the path is a plain
// concatenation, so WinGTRead needs its trailing separator.
void TForm1::Drucken1Click()
{
    WriteReportFile(1, Data, Settings, TheProfileTable(), PreviousReadFileName);
    platform::ShellExecutePrint(Settings.WinGTRead + QStringLiteral("Wetter.txt"));
}

void TForm1::ReadMe1Click()
{
    // A relative path, resolved against the working directory.
    platform::ShellExecuteOpen(QStringLiteral("readme.htm"));
}

} // namespace ventolux
