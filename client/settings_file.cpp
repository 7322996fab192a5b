/*
 * Maps the program settings, the profile table and the main window's component values to the
 * sections and keys of rorav.ini, and back again. Reading takes each field from its key, or else
 * from ProgramSettings::Defaults or a default WindowSettings. Writing puts every field back under
 * the same section. TakeWindowSettings and ApplyWindowSettings move window values between the
 * form's components and a WindowSettings. At apply time each value box gets dynamic properties, so
 * a colour or size the user left alone is saved in its loaded form. LoadSettings reads, applies
 * and may then trigger C1, while SaveSettings takes the window values and writes everything in one
 * committed batch.
 */
#include "client/settings_file.h"

#include "client/main_window.h"
#include "platform/serial_port.h"
#include "platform/timer.h"
#include "platform/window_size.h"

#include <QAction>
#include <QApplication>
#include <QFontInfo>
#include <QGroupBox>
#include <QPalette>

namespace ventolux {

using platform::TIniFile;

namespace {

// Section names of the file; each read and its matching write use the same constant, so a section
// is renamed in one place.
const QString kWindowPos = QStringLiteral("WindowPos");
const QString kAlles = QStringLiteral("Alles");
const QString kWinGT = QStringLiteral("WinGT");
const QString kClientServer = QStringLiteral("ClientServer");
const QString kWetterlog = QStringLiteral("Wetterlog");
const QString kASYNOP = QStringLiteral("ASYNOP");
const QString kFarben = QStringLiteral("Farben");
const QString kSchriften = QStringLiteral("Schriften");
const QString kProfile = QStringLiteral("Profile");

// Key of value box n in the Farben and Schriften sections: GroupKey(3, "Size") gives "Group3Size",
// and GroupKey(3) gives "Group3".
QString GroupKey(int n, const char* suffix = "")
{
    return QStringLiteral("Group%1").arg(n) + QLatin1String(suffix);
}

// Key in the Profile section that holds the name of profile k, e.g. "Profil2"; that name is in
// turn the section holding the profile's own keys.
QString ProfilKey(int k) { return QStringLiteral("Profil%1").arg(k); }

// Each profile's fields live in a section named after the profile, so two profiles with the same
// name read and write the same section.
void ReadProfiles(const TIniFile& ini, ProfileTable& profiles)
{
    // Cleared first, so a profile absent from the file keeps no values from an earlier load.
    profiles.Clear();
    // The quint8 cast keeps only the low byte: a stored 300 gives 44.
    const quint8 maxProfil = quint8(ini.ReadInteger(kProfile, QStringLiteral("MaxProfil"), 0));
    profiles.ProfileCount = maxProfil;
    // Without the Profile section, MaxProfil was read as its default 0, so the table stays empty
    // with a count of 0.
    if (!ini.SectionExists(kProfile))
        return;
    // last starts at 1, so when the section exists but no ProfilK key does, ProfileCount ends as
    // 1.
    int last = 1;
    // Indexes above MaxProfiles are never read, whatever MaxProfil says.
    const int count = qMin<int>(maxProfil, MaxProfiles);
    for (int k = 1; k <= count; ++k) {
        // A missing ProfilK key leaves profile k as Clear left it, but the count below still
        // covers it when a later index is found.
        if (!ini.ValueExists(kProfile, ProfilKey(k)))
            continue;
        ProfileRecord& p = profiles.Profile(k);
        p.Name = ini.ReadString(kProfile, ProfilKey(k), QString());
        p.Empfaenger = ini.ReadString(p.Name, QStringLiteral("Empfänger"), QString());
        p.Absender = ini.ReadString(p.Name, QStringLiteral("Absender"), QString());
        p.Betreff = ini.ReadString(p.Name, QStringLiteral("Betreff"), QString());
        p.Vor = ini.ReadString(p.Name, QStringLiteral("VOR"), QStringLiteral("nix"));
        p.Nach = ini.ReadString(p.Name, QStringLiteral("NACH"), QStringLiteral("nix"));
        p.WieWinGT = ini.ReadBool(p.Name, QStringLiteral("WieWinGT"), true);
        p.Uhrzeit = ini.ReadString(p.Name, QStringLiteral("Uhrzeit"), QStringLiteral("16:57"));
        last = k;
    }
    // The count becomes the highest index that had a name key: MaxProfil 5 with only Profil1 and
    // Profil3 present gives 3.
    profiles.ProfileCount = quint8(last);
}

// Writes profiles 1 to ProfileCount in order, gaps included, so a later read finds each index
// again; MaxProfil is written as the count itself.
void WriteProfiles(TIniFile& ini, const ProfileTable& profiles)
{
    ini.WriteInteger(kProfile, QStringLiteral("MaxProfil"), profiles.ProfileCount);
    for (int k = 1; k <= profiles.ProfileCount; ++k) {
        const ProfileRecord& p = profiles.Profile(k);
        ini.WriteString(kProfile, ProfilKey(k), p.Name);
        ini.WriteString(p.Name, QStringLiteral("Empfänger"), p.Empfaenger);
        ini.WriteString(p.Name, QStringLiteral("Absender"), p.Absender);
        ini.WriteString(p.Name, QStringLiteral("Betreff"), p.Betreff);
        ini.WriteString(p.Name, QStringLiteral("VOR"), p.Vor);
        ini.WriteString(p.Name, QStringLiteral("NACH"), p.Nach);
        ini.WriteBool(p.Name, QStringLiteral("WieWinGT"), p.WieWinGT);
        ini.WriteString(p.Name, QStringLiteral("Uhrzeit"), p.Uhrzeit);
    }
}

} // namespace

// The folder is prefixed as given, with no separator added: "C:/wx/" gives "C:/wx/rorav.ini", but
// "C:/wx" would give "C:/wxrorav.ini".
QString SettingsFileName(const QString& programFolder)
{
    return programFolder + QStringLiteral("rorav.ini");
}

void ReadSettingsFile(const TIniFile& ini, const QString& programFolder, ProgramSettings& s,
                      ProfileTable& profiles, WindowSettings& w)
{
    // Settings defaults are built from programFolder; window defaults are those of a
    // default-constructed WindowSettings.
    const ProgramSettings d = ProgramSettings::Defaults(programFolder);
    const WindowSettings wd;

    w.Height = ini.ReadInteger(kWindowPos, QStringLiteral("Height"), wd.Height);
    w.Width = ini.ReadInteger(kWindowPos, QStringLiteral("Width"), wd.Width);
    w.Top = ini.ReadInteger(kWindowPos, QStringLiteral("Top"), wd.Top);
    w.Left = ini.ReadInteger(kWindowPos, QStringLiteral("Left"), wd.Left);

    w.RemotePort = ini.ReadInteger(kClientServer, QStringLiteral("RemotePort"), wd.RemotePort);
    w.RemoteIP = ini.ReadString(kClientServer, QStringLiteral("RemoteIP"), wd.RemoteIP);
    s.ClientActive = ini.ReadBool(kClientServer, QStringLiteral("ClientActive"), d.ClientActive);

    s.WinGTImport = ini.ReadString(kWinGT, QStringLiteral("WinGTImport"), d.WinGTImport);
    s.WinGTRead = ini.ReadString(kWinGT, QStringLiteral("WinGTRead"), d.WinGTRead);
    s.ReadManuell = ini.ReadBool(kWinGT, QStringLiteral("ReadManuell"), d.ReadManuell);
    s.ImportManuell = ini.ReadBool(kWinGT, QStringLiteral("ImportManuell"), d.ImportManuell);
    s.ReadMinute = ini.ReadBool(kWinGT, QStringLiteral("ReadMinute"), d.ReadMinute);

    s.LogMonatsordner = ini.ReadBool(kWetterlog, QStringLiteral("LogMonatsordner"), d.LogMonatsordner);
    s.LogWochenordner = ini.ReadBool(kWetterlog, QStringLiteral("LogWochenordner"), d.LogWochenordner);
    s.LogUnterordner = ini.ReadBool(kWetterlog, QStringLiteral("LogUnterordner"), d.LogUnterordner);
    // Integer keys are cast to the fields' narrower types, which keeps only the low bits of values
    // that do not fit.
    s.LogUpdate = quint8(ini.ReadInteger(kWetterlog, QStringLiteral("LogUpdate"), d.LogUpdate));
    s.LogOrdner = ini.ReadString(kWetterlog, QStringLiteral("LogOrdner"), d.LogOrdner);
    w.LogInterval = ini.ReadInteger(kWetterlog, QStringLiteral("LogInterval"), wd.LogInterval);

    s.ASYNOPArchiv = ini.ReadBool(kASYNOP, QStringLiteral("ASYNOPArchiv"), d.ASYNOPArchiv);
    s.ASYNOPErdquadrant = quint8(ini.ReadInteger(kASYNOP, QStringLiteral("ASYNOPErdquadrant"), d.ASYNOPErdquadrant));
    s.ASYNOPIntervall = ini.ReadBool(kASYNOP, QStringLiteral("ASYNOPIntervall"), d.ASYNOPIntervall);
    s.ASYNOPAbsender = ini.ReadString(kASYNOP, QStringLiteral("ASYNOPAbsender"), d.ASYNOPAbsender);
    s.ASYNOPEmpf = ini.ReadString(kASYNOP, QStringLiteral("ASYNOPEmpf"), d.ASYNOPEmpf);
    s.ASYNOPVor = ini.ReadString(kASYNOP, QStringLiteral("ASYNOPVor"), d.ASYNOPVor);
    s.ASYNOPNach = ini.ReadString(kASYNOP, QStringLiteral("ASYNOPNach"), d.ASYNOPNach);
    s.ASYNOPDatei = ini.ReadString(kASYNOP, QStringLiteral("ASYNOPDatei"), d.ASYNOPDatei);
    s.ASYNOPLat = ini.ReadString(kASYNOP, QStringLiteral("ASYNOPLat"), d.ASYNOPLat);
    s.ASYNOPLong = ini.ReadString(kASYNOP, QStringLiteral("ASYNOPLong"), d.ASYNOPLong);
    s.ASYNOPMonatsordner = ini.ReadBool(kASYNOP, QStringLiteral("ASYNOPMonatsordner"), d.ASYNOPMonatsordner);
    s.ASYNOPWochenordner = ini.ReadBool(kASYNOP, QStringLiteral("ASYNOPWochenordner"), d.ASYNOPWochenordner);

    // Boxes 2 to 11 go to array indexes 0 to 9: Group2 fills index 0 and Group11 fills index 9.
    for (int n = 2; n <= 11; ++n)
        w.GroupColor[size_t(n - 2)] = ini.ReadInteger(kFarben, GroupKey(n), WindowSettings::ButtonFace);
    for (int n = 2; n <= 11; ++n)
        w.GroupSize[size_t(n - 2)] = ini.ReadInteger(kSchriften, GroupKey(n, "Size"), 8);
    for (int n = 2; n <= 11; ++n)
        w.GroupFontColor[size_t(n - 2)] = ini.ReadInteger(kSchriften, GroupKey(n, "Color"), 8);

    ReadProfiles(ini, profiles);

    w.Comport = ini.ReadString(kAlles, QStringLiteral("Comport"), wd.Comport);
    s.MyLocator = ini.ReadString(kAlles, QStringLiteral("MyLocator"), d.MyLocator);
    s.APRSDatei = ini.ReadString(kAlles, QStringLiteral("APRSDatei"), d.APRSDatei);
    s.APRSIntervall = quint16(ini.ReadInteger(kAlles, QStringLiteral("APRSIntervall"), d.APRSIntervall));
    s.Zeitzone = ini.ReadInteger(kAlles, QStringLiteral("Zeitzone"), d.Zeitzone);
    s.ZeitzoneIndex = quint8(ini.ReadInteger(kAlles, QStringLiteral("ZeitzoneIndex"), d.ZeitzoneIndex));
    s.CatchPeak = ini.ReadBool(kAlles, QStringLiteral("CatchPeak"), d.CatchPeak);
    s.EOFKennung = ini.ReadBool(kAlles, QStringLiteral("EOFKennung"), d.EOFKennung);
    s.NormalRegen = ini.ReadBool(kAlles, QStringLiteral("NormalRegen"), d.NormalRegen);
    s.APRSRechnerZeit = ini.ReadBool(kAlles, QStringLiteral("APRSRechnerZeit"), d.APRSRechnerZeit);
    s.autoImport = ini.ReadBool(kAlles, QStringLiteral("autoImport"), d.autoImport);
    s.autoRead = ini.ReadBool(kAlles, QStringLiteral("autoRead"), d.autoRead);
    s.autoLog = ini.ReadBool(kAlles, QStringLiteral("autoLog"), d.autoLog);
    s.autoAPRS = ini.ReadBool(kAlles, QStringLiteral("autoAPRS"), d.autoAPRS);
    s.regnBeheizt = ini.ReadBool(kAlles, QStringLiteral("regnBeheizt"), d.regnBeheizt);
    w.ActiveAtStartup = ini.ReadBool(kAlles, QStringLiteral("ActiveAtStartup"), wd.ActiveAtStartup);
}

void WriteSettingsFile(TIniFile& ini, const ProgramSettings& s, const ProfileTable& profiles,
                       const WindowSettings& w)
{
    ini.WriteInteger(kWindowPos, QStringLiteral("Height"), w.Height);
    ini.WriteInteger(kWindowPos, QStringLiteral("Width"), w.Width);
    ini.WriteInteger(kWindowPos, QStringLiteral("Top"), w.Top);
    ini.WriteInteger(kWindowPos, QStringLiteral("Left"), w.Left);

    ini.WriteString(kAlles, QStringLiteral("Comport"), w.Comport);
    ini.WriteString(kAlles, QStringLiteral("MyLocator"), s.MyLocator);
    ini.WriteString(kAlles, QStringLiteral("APRSDatei"), s.APRSDatei);
    ini.WriteInteger(kAlles, QStringLiteral("APRSIntervall"), s.APRSIntervall);
    ini.WriteInteger(kAlles, QStringLiteral("Zeitzone"), s.Zeitzone);
    ini.WriteInteger(kAlles, QStringLiteral("ZeitzoneIndex"), s.ZeitzoneIndex);
    ini.WriteBool(kAlles, QStringLiteral("CatchPeak"), s.CatchPeak);
    ini.WriteBool(kAlles, QStringLiteral("ActiveAtStartup"), w.ActiveAtStartup);
    ini.WriteBool(kAlles, QStringLiteral("NormalRegen"), s.NormalRegen);
    ini.WriteBool(kAlles, QStringLiteral("regnBeheizt"), s.regnBeheizt);
    ini.WriteBool(kAlles, QStringLiteral("APRSRechnerZeit"), s.APRSRechnerZeit);
    ini.WriteBool(kAlles, QStringLiteral("autoImport"), s.autoImport);
    ini.WriteBool(kAlles, QStringLiteral("autoRead"), s.autoRead);
    ini.WriteBool(kAlles, QStringLiteral("autoLog"), s.autoLog);
    ini.WriteBool(kAlles, QStringLiteral("autoAPRS"), s.autoAPRS);
    ini.WriteBool(kAlles, QStringLiteral("EOFKennung"), s.EOFKennung);

    ini.WriteBool(kWinGT, QStringLiteral("ReadMinute"), s.ReadMinute);
    ini.WriteBool(kWinGT, QStringLiteral("ReadManuell"), s.ReadManuell);
    ini.WriteBool(kWinGT, QStringLiteral("ImportManuell"), s.ImportManuell);
    ini.WriteString(kWinGT, QStringLiteral("WinGTImport"), s.WinGTImport);
    ini.WriteString(kWinGT, QStringLiteral("WinGTRead"), s.WinGTRead);

    ini.WriteBool(kClientServer, QStringLiteral("ClientActive"), s.ClientActive);
    ini.WriteInteger(kClientServer, QStringLiteral("RemotePort"), w.RemotePort);
    ini.WriteString(kClientServer, QStringLiteral("RemoteIP"), w.RemoteIP);

    ini.WriteInteger(kWetterlog, QStringLiteral("LogUpdate"), s.LogUpdate);
    ini.WriteBool(kWetterlog, QStringLiteral("LogWochenordner"), s.LogWochenordner);
    ini.WriteBool(kWetterlog, QStringLiteral("LogMonatsordner"), s.LogMonatsordner);
    ini.WriteBool(kWetterlog, QStringLiteral("LogUnterordner"), s.LogUnterordner);
    ini.WriteInteger(kWetterlog, QStringLiteral("LogInterval"), w.LogInterval);
    ini.WriteString(kWetterlog, QStringLiteral("LogOrdner"), s.LogOrdner);

    ini.WriteBool(kASYNOP, QStringLiteral("ASYNOPArchiv"), s.ASYNOPArchiv);
    ini.WriteBool(kASYNOP, QStringLiteral("ASYNOPIntervall"), s.ASYNOPIntervall);
    ini.WriteBool(kASYNOP, QStringLiteral("ASYNOPMonatsordner"), s.ASYNOPMonatsordner);
    ini.WriteBool(kASYNOP, QStringLiteral("ASYNOPWochenordner"), s.ASYNOPWochenordner);
    ini.WriteInteger(kASYNOP, QStringLiteral("ASYNOPErdquadrant"), s.ASYNOPErdquadrant);
    ini.WriteString(kASYNOP, QStringLiteral("ASYNOPDatei"), s.ASYNOPDatei);
    ini.WriteString(kASYNOP, QStringLiteral("ASYNOPAbsender"), s.ASYNOPAbsender);
    ini.WriteString(kASYNOP, QStringLiteral("ASYNOPEmpf"), s.ASYNOPEmpf);
    ini.WriteString(kASYNOP, QStringLiteral("ASYNOPvor"), s.ASYNOPVor);
    ini.WriteString(kASYNOP, QStringLiteral("ASYNOPnach"), s.ASYNOPNach);
    ini.WriteString(kASYNOP, QStringLiteral("ASYNOPLat"), s.ASYNOPLat);
    ini.WriteString(kASYNOP, QStringLiteral("ASYNOPLong"), s.ASYNOPLong);

    // Same mapping as in ReadSettingsFile: index n - 2 goes under key Groupn.
    for (int n = 2; n <= 11; ++n)
        ini.WriteInteger(kFarben, GroupKey(n), w.GroupColor[size_t(n - 2)]);
    for (int n = 2; n <= 11; ++n)
        ini.WriteInteger(kSchriften, GroupKey(n, "Size"), w.GroupSize[size_t(n - 2)]);
    for (int n = 2; n <= 11; ++n)
        ini.WriteInteger(kSchriften, GroupKey(n, "Color"), w.GroupFontColor[size_t(n - 2)]);

    // Profiles come last; each one writes its own section, named after it, besides its name key in
    // Profile.
    WriteProfiles(ini, profiles);
}

namespace {

// The stored forms of a value box's colours as loaded, to be saved again while unchanged.
const char* const kLoadedColor = "roravColor";
const char* const kLoadedFontColor = "roravFontColor";
const char* const kLoadedSize = "roravSize";
// The point size the box showed right after ApplyWindowSettings; StoredSize compares it with the
// current size.
const char* const kShownSize = "roravShownSize";

// Maps the low byte of a system colour to a palette role of the running application; any index
// without a case gives QPalette::Window.
QPalette::ColorRole SystemColorRole(int index)
{
    switch (index) {
    case 1: case 12: case 16: return QPalette::Dark;
    case 2: case 13: case 27: case 29: return QPalette::Highlight;
    case 3: case 28: return QPalette::Mid;
    case 5: return QPalette::Base;
    case 6: case 21: return QPalette::Shadow;
    case 7: case 19: return QPalette::WindowText;
    case 8: return QPalette::Text;
    case 9: case 14: return QPalette::HighlightedText;
    case 17: return QPalette::PlaceholderText;
    case 18: return QPalette::ButtonText;
    case 20: return QPalette::Light;
    case 22: return QPalette::Midlight;
    case 23: return QPalette::ToolTipText;
    case 24: return QPalette::ToolTipBase;
    case 26: return QPalette::Link;
    default: return QPalette::Window; // 15 button face, 4 menu, 0 scroll bar, 10/11 borders, ...
    }
}

// Keeps the stored form while it still gives the colour shown. A loaded 0x8000000F resolves to the
// palette's Window colour and is saved as 0x8000000F as long as the box shows that colour. Once
// the box shows pure red, it is saved as ColorToWindows(red), 0x000000FF. A box without the
// property is compared with defaultValue.
int StoredColor(const QGroupBox* box, const char* property, const QColor& current, int defaultValue)
{
    const QVariant loaded = box->property(property);
    const int stored = loaded.isValid() ? loaded.toInt() : defaultValue;
    return ColorFromWindows(stored) == current ? stored : ColorToWindows(current);
}

// pointSize() is -1 for a font set in pixels; QFontInfo then gives the point size that font
// resolves to.
int FontSize(const QFont& font)
{
    return font.pointSize() > 0 ? font.pointSize() : QFontInfo(font).pointSize();
}

// The loaded size while the box still shows the size it had after loading, so that a stored
// size of 0 or below, which leaves the font as it is, is saved back as it was.
int StoredSize(const QGroupBox* box, int current)
{
    // For example, a loaded 0 leaves the font at 9 points, so kShownSize is 9. While the box still
    // shows 9, 0 is saved; after a change to 12, 12 is saved.
    const QVariant loaded = box->property(kLoadedSize);
    return loaded.isValid() && box->property(kShownSize).toInt() == current ? loaded.toInt() : current;
}

} // namespace

// A top byte of 0x80 marks a system colour, whose low byte picks a palette role through
// SystemColorRole. Any other value is read as 0x00BBGGRR and its top byte is ignored: 0x00FF8000
// gives red 0x00, green 0x80 and blue 0xFF. A system colour follows the current application
// palette, not a fixed RGB value.
QColor ColorFromWindows(int color)
{
    const quint32 c = quint32(color);
    if ((c & 0xFF000000u) == 0x80000000u)
        return QApplication::palette().color(QPalette::Active, SystemColorRole(int(c & 0xFFu)));
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

// Red goes into the low byte and blue into the third; alpha is dropped and the top byte stays 0,
// so pure blue gives 0x00FF0000 and a system colour never comes out.
int ColorToWindows(const QColor& color)
{
    const QColor rgb = color.toRgb();
    return rgb.red() | (rgb.green() << 8) | (rgb.blue() << 16);
}

WindowSettings TakeWindowSettings(const TForm1& form)
{
    WindowSettings w;
    // OuterSize includes the frame, matching SetOuterSize in ApplyWindowSettings, so a save
    // followed by a load keeps the outer size; x() and y() pair with move() there.
    w.Height = platform::OuterSize(&form).height();
    w.Width = platform::OuterSize(&form).width();
    w.Top = form.y();
    w.Left = form.x();
    w.Comport = form.ComPort1->Port();
    w.ActiveAtStartup = form.C1->isChecked();
    w.RemotePort = form.ClientSocket1->Port();
    w.RemoteIP = form.ClientSocket1->Address();
    // The timer interval is cast to int for the file; ApplyWindowSettings casts it back to
    // quint32.
    w.LogInterval = int(form.logtimer->Interval());
    for (int n = 2; n <= 11; ++n) {
        const QGroupBox* box = form.ValueBox(n);
        const size_t i = size_t(n - 2);
        // The defaults here match the ReadSettingsFile defaults, so a box still showing the
        // default colour without a loaded property is saved in the default form.
        w.GroupColor[i] = StoredColor(box, kLoadedColor, form.BoxColor(box), WindowSettings::ButtonFace);
        w.GroupSize[i] = StoredSize(box, FontSize(form.BoxFont(box)));
        w.GroupFontColor[i] = StoredColor(box, kLoadedFontColor, form.BoxFontColor(box), 8);
    }
    return w;
}

void ApplyWindowSettings(TForm1& form, const WindowSettings& w)
{
    // Frame-included geometry, the same that TakeWindowSettings reads.
    platform::SetOuterSize(&form, QSize(w.Width, w.Height));
    form.move(w.Left, w.Top);
    form.ClientSocket1->SetPort(w.RemotePort);
    form.ClientSocket1->SetAddress(w.RemoteIP);
    form.logtimer->SetInterval(quint32(w.LogInterval));
    for (int n = 2; n <= 11; ++n) {
        QGroupBox* box = form.ValueBox(n);
        const size_t i = size_t(n - 2);
        form.SetBoxColor(box, ColorFromWindows(w.GroupColor[i]));
        // The stored form is kept on the box so TakeWindowSettings can save it again unchanged
        // while the colour shown still matches it.
        box->setProperty(kLoadedColor, w.GroupColor[i]);
        // A size of 0 or below leaves the box's current font as it is.
        if (w.GroupSize[i] > 0) {
            QFont font = form.BoxFont(box);
            font.setPointSize(w.GroupSize[i]);
            form.SetBoxFont(box, font);
        }
        box->setProperty(kLoadedSize, w.GroupSize[i]);
        // Recorded after any font change, so it is the size actually shown, which StoredSize
        // compares against.
        box->setProperty(kShownSize, FontSize(form.BoxFont(box)));
        form.SetBoxFontColor(box, ColorFromWindows(w.GroupFontColor[i]));
        box->setProperty(kLoadedFontColor, w.GroupFontColor[i]);
    }
    // ComPort1 gets its port name here, but C1 is not triggered; LoadSettings does that
    // afterwards.
    form.ComPort1->SetPort(w.Comport);
}

void LoadSettingsFile(const QString& fileName, const QString& programFolder, ProgramSettings& settings,
                      ProfileTable& profiles, WindowSettings& window)
{
    TIniFile ini(fileName);
    platform::IniFileBatch held(ini); // left without Commit: nothing is written
    ReadSettingsFile(ini, programFolder, settings, profiles, window);
}

void SaveSettingsFile(const QString& fileName, const ProgramSettings& settings, const ProfileTable& profiles,
                      const WindowSettings& window)
{
    TIniFile ini(fileName);
    // Every key goes into the batch's copy in memory. Commit is reached only if WriteSettingsFile
    // returns, so an exception skips it.
    platform::IniFileBatch batch(ini);
    WriteSettingsFile(ini, settings, profiles, window);
    batch.Commit();
}

void LoadSettings(TForm1& form, ProgramSettings& settings, ProfileTable& profiles)
{
    // A default WindowSettings, so every window value missing from the file takes its default.
    WindowSettings window;
    LoadSettingsFile(SettingsFileName(form.ProgramFolder), form.ProgramFolder, settings, profiles, window);
    ApplyWindowSettings(form, window);
    // Last, so that the activation sees the port, the client mode and the intervals just loaded.
    if (window.ActiveAtStartup)
        form.C1->trigger();
}

void SaveSettings(TForm1& form, const ProgramSettings& settings, const ProfileTable& profiles)
{
    // Window values are taken at the moment of saving, with unchanged box colours and sizes in
    // their loaded form.
    SaveSettingsFile(SettingsFileName(form.ProgramFolder), settings, profiles, TakeWindowSettings(form));
}

void LoadSettings(TForm1& form)
{
    // Fills form.Settings in place and uses the table returned by TheProfileTable.
    LoadSettings(form, form.Settings, TheProfileTable());
}

void SaveSettings(TForm1& form)
{
    SaveSettings(form, form.Settings, TheProfileTable());
}

} // namespace ventolux
