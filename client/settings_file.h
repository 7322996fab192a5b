#pragma once

#include "platform/ini_file.h"
#include "reports/profiles.h"
#include "reports/program_settings.h"

#include <QColor>
#include <QString>

#include <array>

namespace ventolux {

class TForm1;

// The settings of rorav.ini that the main window's components hold.
struct WindowSettings {
    // WindowPos
    int Height = 600;
    int Width = 800;
    int Top = 0;
    int Left = 0;
    // Alles
    QString Comport = QStringLiteral("COM2");  // port name of ComPort1
    bool ActiveAtStartup = false;              // check mark of C1
    // ClientServer
    int RemotePort = 6980;
    QString RemoteIP = QStringLiteral("127.0.0.1");
    // Wetterlog
    int LogInterval = 0;                       // interval of logtimer in ms, 0 = off
    // Farben and Schriften of the group boxes 2 .. 11 (index N - 2), colours in the Windows
    // form 0x00BBGGRR or 0x80000000 + system colour index
    static constexpr int ButtonFace = int(0x8000000F);
    std::array<int, 10> GroupColor = Filled(ButtonFace);
    std::array<int, 10> GroupSize = Filled(8);
    std::array<int, 10> GroupFontColor = Filled(8);

    bool operator==(const WindowSettings&) const = default;

private:
    static constexpr std::array<int, 10> Filled(int v)
    {
        std::array<int, 10> a{};
        a.fill(v);
        return a;
    }
};

// The settings file in the program folder.
QString SettingsFileName(const QString& programFolder);

// Reads every section but the schedules: settings, profile table and window values, each key
// with its default. The profile table is emptied first.
void ReadSettingsFile(const platform::TIniFile& ini, const QString& programFolder,
                      ProgramSettings& settings, ProfileTable& profiles, WindowSettings& window);

// Writes every section but the schedules, key by key; a write error (EIniFileException) goes
// to the caller, the keys written before it stay written. In a batch of ini the keys go to its
// copy in memory.
void WriteSettingsFile(platform::TIniFile& ini, const ProgramSettings& settings,
                       const ProfileTable& profiles, const WindowSettings& window);

// ReadSettingsFile on the file read once.
void LoadSettingsFile(const QString& fileName, const QString& programFolder, ProgramSettings& settings,
                      ProfileTable& profiles, WindowSettings& window);
// WriteSettingsFile in one batch: the file is replaced once, with the bytes the key by key writes
// would give. A refused write throws EIniFileException and leaves the old file whole.
void SaveSettingsFile(const QString& fileName, const ProgramSettings& settings,
                      const ProfileTable& profiles, const WindowSettings& window);

// Colours of the settings file: 0x00BBGGRR, or 0x80000000 + a system colour index (the
// palette's colour of that kind: 0x8000000F, button face, is the window background).
QColor ColorFromWindows(int color);
int ColorToWindows(const QColor& color);

// The values of the window's components: geometry, ComPort1's port, ClientSocket1's address
// and port, logtimer's interval, C1's check mark, the value boxes' colours and fonts. A
// box colour that is still the one loaded keeps its stored form (a system colour stays one).
WindowSettings TakeWindowSettings(const TForm1& form);
// Gives the components the values; does not click C1.
void ApplyWindowSettings(TForm1& form, const WindowSettings& window);

// Loads form.ProgramFolder + "rorav.ini" into the settings, the profile table and the window's
// components, and last clicks C1 when ActiveAtStartup is set.
void LoadSettings(TForm1& form, ProgramSettings& settings, ProfileTable& profiles);
// Saves them all in one replacement of the file; a write error (EIniFileException) goes to the
// caller, the old file stays whole.
void SaveSettings(TForm1& form, const ProgramSettings& settings, const ProfileTable& profiles);
// The same with the form's settings and the program's one profile table.
void LoadSettings(TForm1& form);
void SaveSettings(TForm1& form);

} // namespace ventolux
