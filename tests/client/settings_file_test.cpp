/*
 * Tests reading and writing the program's INI settings file, rorav.ini, along two paths.
 * ReadSettingsFile and WriteSettingsFile work key by key on a TIniFile, while LoadSettingsFile and
 * SaveSettingsFile work on a path in one batch. SettingsFileTest gives each test a fresh temporary
 * folder and the three structures the calls fill or write: ProgramSettings, ProfileTable and
 * WindowSettings. The tests cover defaults, the exact bytes of a first save and of a hand-made
 * fixture, how the profile count and odd values are read, and that the batch path gives the same
 * bytes as the key by key path. The last group saves onto read-only folders and files, onto a full
 * file system in a forked child, and at window close, where the old file must stay whole.
 */
#include "client/settings_file.h"

#include "client/main_window.h"
#include "common/file_size_limit.h"
#include "common/read_only_file.h"
#include "common/read_only_folder.h"
#include "platform/exception.h"
#include "platform/message_box.h"
#include "station/station_data.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <optional>
#include <string_view>

#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

using namespace ventolux;
using platform::TIniFile;

namespace {

// Program folder handed to every load. Defaults that name files or folders are built from it, as
// the first tests show, and it is never written.
const QString kFolder = QStringLiteral("/opt/ventolux/");

// Returns an empty array when the file cannot be opened, so a missing file compares equal to an
// empty one.
QByteArray ReadBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// ASSERT in a void helper ends only this helper on failure; the caller's test goes on, but the
// failure is recorded.
void WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// The hand-made settings file kept with the sources. VENTOLUX_SOURCE_DIR is joined to the path as
// adjacent string literals, and an empty result means the file could not be read.
QByteArray Fixture()
{
    return ReadBytes(QStringLiteral(VENTOLUX_SOURCE_DIR "/tests/client/fixtures/rorav.ini"));
}

// Fixture for one settings file in a fresh QTemporaryDir. Load and Save each open their own
// TIniFile on it, so every call reads or writes the file as it stands at that moment.
class SettingsFileTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    // Appends the trailing slash that SettingsFileName expects after the folder, as kFolder also
    // ends in one.
    QString Path() const { return SettingsFileName(dir.path() + u'/'); }
    void Load()
    {
        TIniFile ini(Path());
        ReadSettingsFile(ini, kFolder, settings, profiles, window);
    }
    void Save()
    {
        TIniFile ini(Path());
        WriteSettingsFile(ini, settings, profiles, window);
    }

    QTemporaryDir dir;
    ProgramSettings settings;
    ProfileTable profiles;
    WindowSettings window;
};

TEST_F(SettingsFileTest, FileNameIsRoravIniInTheProgramFolder)
{
    EXPECT_EQ(SettingsFileName(kFolder), QStringLiteral("/opt/ventolux/rorav.ini"));
}

// Each structure first gets a stale value, so the test shows that a load without a file overwrites
// everything rather than leaving old values.
TEST_F(SettingsFileTest, NoFileGivesEveryDefault)
{
    settings.MyLocator = QStringLiteral("stale");
    profiles.Add(QStringLiteral("stale"));
    window.Height = 1;
    Load();
    EXPECT_EQ(settings, ProgramSettings::Defaults(kFolder));
    EXPECT_EQ(settings.APRSDatei, QStringLiteral("/opt/ventolux/aprs.txt"));
    EXPECT_EQ(settings.ASYNOPDatei, QStringLiteral("/opt/ventolux/asynoptmp.txt"));
    EXPECT_EQ(settings.WinGTImport, kFolder);
    EXPECT_EQ(settings.WinGTRead, kFolder);
    EXPECT_EQ(settings.LogOrdner, kFolder);
    EXPECT_EQ(window, WindowSettings());
    // Index 3 is Group5, because the keys Group2 to Group11 fill indices 0 to 9.
    EXPECT_EQ(window.GroupColor[3], -2147483633);
    EXPECT_EQ(window.GroupFontColor[3], 8);
    EXPECT_EQ(profiles.ProfileCount, 0);
    EXPECT_EQ(profiles.Profile(1), ProfileRecord());
    // Loading never creates the file.
    EXPECT_FALSE(QFile::exists(Path()));
}

// Checks the exact bytes of a save after a default load: section order, key order and case, and
// CRLF line ends.
TEST_F(SettingsFileTest, FirstSaveWritesEverySectionUpToProfile)
{
    Load();
    Save();
    QByteArray expected = "[WindowPos]\nHeight=600\nWidth=800\nTop=0\nLeft=0\n"
                          "[Alles]\nComport=COM2\nMyLocator=JO30XN\nAPRSDatei=/opt/ventolux/aprs.txt\n"
                          "APRSIntervall=1\nZeitzone=1\nZeitzoneIndex=11\nCatchPeak=0\nActiveAtStartup=0\n"
                          "NormalRegen=1\nregnBeheizt=0\nAPRSRechnerZeit=1\nautoImport=1\nautoRead=1\n"
                          "autoLog=1\nautoAPRS=1\nEOFKennung=0\n"
                          "[WinGT]\nReadMinute=0\nReadManuell=1\nImportManuell=1\n"
                          "WinGTImport=/opt/ventolux/\nWinGTRead=/opt/ventolux/\n"
                          "[ClientServer]\nClientActive=0\nRemotePort=6980\nRemoteIP=127.0.0.1\n"
                          "[Wetterlog]\nLogUpdate=0\nLogWochenordner=0\nLogMonatsordner=0\nLogUnterordner=0\n"
                          "LogInterval=0\nLogOrdner=/opt/ventolux/\n"
                          "[ASYNOP]\nASYNOPArchiv=0\nASYNOPIntervall=0\nASYNOPMonatsordner=0\n"
                          "ASYNOPWochenordner=0\nASYNOPErdquadrant=1\nASYNOPDatei=/opt/ventolux/asynoptmp.txt\n"
                          "ASYNOPAbsender=QQ0QQ\nASYNOPEmpf=ASYNOP@DL\nASYNOPvor=Wetterdaten WMR918\n"
                          "ASYNOPnach=\nASYNOPLat=505\nASYNOPLong=080\n"
                          "[Farben]\n";
    // Group2 to Group11 give ten keys per loop, matching the ten array entries.
    for (int n = 2; n <= 11; ++n)
        expected += "Group" + QByteArray::number(n) + "=-2147483633\n";
    expected += "[Schriften]\n";
    for (int n = 2; n <= 11; ++n)
        expected += "Group" + QByteArray::number(n) + "Size=8\n";
    for (int n = 2; n <= 11; ++n)
        expected += "Group" + QByteArray::number(n) + "Color=8\n";
    expected += "[Profile]\nMaxProfil=0\n";
    // Lines are built with LF and turned into CRLF only here, so the literal stays readable.
    expected.replace("\n", "\r\n");
    EXPECT_EQ(ReadBytes(Path()), expected);

    // The state after such a first run: the section exists, so one empty profile comes back.
    Load();
    EXPECT_EQ(profiles.ProfileCount, 1);
    EXPECT_EQ(profiles.Profile(1), ProfileRecord());
}

// Sets every member away from its default, including negative zones and positions, high-bit
// colours, non-ASCII text and comma-text items that hold commas. A save and a load into cleared
// structures must give them all back.
TEST_F(SettingsFileTest, EverySettingSurvivesSaveAndLoad)
{
    settings = ProgramSettings::Defaults(kFolder);
    settings.MyLocator = QStringLiteral("JN58TD");
    settings.APRSDatei = QStringLiteral("/srv/aprs wx.txt");
    settings.APRSIntervall = 10;
    settings.Zeitzone = -11;
    settings.ZeitzoneIndex = 0;
    settings.CatchPeak = true;
    settings.NormalRegen = false;
    settings.regnBeheizt = true;
    settings.APRSRechnerZeit = false;
    settings.autoImport = false;
    settings.autoRead = false;
    settings.autoLog = false;
    settings.autoAPRS = false;
    settings.EOFKennung = true;
    settings.ReadMinute = true;
    settings.ReadManuell = false;
    settings.ImportManuell = false;
    settings.WinGTImport = QStringLiteral("/srv/import/");
    settings.WinGTRead = QStringLiteral("/srv/read/");
    settings.ClientActive = true;
    settings.LogUpdate = 2;
    settings.LogWochenordner = true;
    settings.LogMonatsordner = true;
    settings.LogUnterordner = true;
    settings.LogOrdner = QStringLiteral("/srv/log/");
    settings.ASYNOPArchiv = true;
    settings.ASYNOPIntervall = true;
    settings.ASYNOPMonatsordner = true;
    settings.ASYNOPWochenordner = true;
    settings.ASYNOPErdquadrant = 7;
    settings.ASYNOPDatei = QStringLiteral("/srv/asynop.txt");
    settings.ASYNOPAbsender = QStringLiteral("DL1ABC");
    settings.ASYNOPEmpf = QStringLiteral("ASYNOP@DB0ZZZ");
    settings.ASYNOPVor = QStringLiteral("Grüße aus dem Süden");
    settings.ASYNOPNach = QStringLiteral("73");
    settings.ASYNOPLat = QStringLiteral("-335");
    settings.ASYNOPLong = QStringLiteral("1512");
    window.Height = 480;
    window.Width = 640;
    window.Top = -20;
    window.Left = 1700;
    window.Comport = QStringLiteral("COM1");
    window.ActiveAtStartup = true;
    window.RemotePort = 6981;
    window.RemoteIP = QStringLiteral("10.0.0.7");
    window.LogInterval = 90000;
    for (int i = 0; i < 10; ++i) {
        window.GroupColor[size_t(i)] = 0x010203 * (i + 1);
        window.GroupSize[size_t(i)] = 6 + i;
        // For i = 3 the value has its top bit set; the others are 0xFF shifted left by i, so i = 2
        // gives 0x3FC.
        window.GroupFontColor[size_t(i)] = i == 3 ? int(0x80000008) : 0x0000FF << i;
    }
    profiles.Add(QStringLiteral("Read"));
    profiles.Add(QStringLiteral("DB0ABC"));
    ProfileRecord& p = profiles.Profile(2);
    p.Empfaenger = QStringLiteral("WX@DL");
    p.Absender = QStringLiteral("DL1ABC");
    p.Betreff = QStringLiteral("Wetter, aktuell");
    // The second item holds a comma, so the check at the end shows that a comma inside an item
    // survives the round trip.
    p.Vor = ToCommaText({"Hallo Welt", "zweite, Zeile"});
    p.Nach = ToCommaText({"73"});
    p.WieWinGT = false;
    p.Uhrzeit = QStringLiteral("7:30");
    profiles.Profile(1).WieWinGT = true;

    const ProgramSettings savedSettings = settings;
    const ProfileTable savedProfiles = profiles;
    WindowSettings savedWindow = window;
    Save();

    // Reset to the types' own defaults, not the program defaults, so any member the load skipped
    // would show up.
    settings = ProgramSettings();
    profiles.Clear();
    window = WindowSettings();
    Load();
    EXPECT_EQ(settings, savedSettings);
    EXPECT_EQ(window, savedWindow);
    EXPECT_EQ(profiles.ProfileCount, 2);
    EXPECT_EQ(profiles.Profile(1), savedProfiles.Profile(1));
    EXPECT_EQ(profiles.Profile(2), savedProfiles.Profile(2));
    EXPECT_EQ(FromCommaText(profiles.Profile(2).Vor), QStringList({"Hallo Welt", "zweite, Zeile"}));
}

// Runs both modes, so a load that only sets or only clears the flag would fail.
TEST_F(SettingsFileTest, ClientActiveIsSavedFromTheModeAndLoadedIntoIt)
{
    for (const bool mode : {true, false}) {
        settings.ClientActive = mode;
        Save();
        settings.ClientActive = !mode;
        Load();
        EXPECT_EQ(settings.ClientActive, mode);
    }
}

// One parameter set: the raw file bytes, plus the count and names expected after a load.
struct ProfileCase {
    const char* name;
    QByteArray file;
    int profileCount;
    QStringList names; // of profiles 1 .. profileCount
};

class ProfileLoadTest : public SettingsFileTest, public ::testing::WithParamInterface<ProfileCase> {};

// Besides the count and names, every record above the count must equal a fresh one; ASSERT stops
// at the first record that does not.
TEST_P(ProfileLoadTest, Loads)
{
    const ProfileCase& c = GetParam();
    WriteBytes(Path(), c.file);
    Load();
    EXPECT_EQ(profiles.ProfileCount, c.profileCount);
    QStringList names;
    for (int k = 1; k <= profiles.ProfileCount; ++k)
        names.append(profiles.Profile(k).Name);
    EXPECT_EQ(names, c.names);
    for (int k = profiles.ProfileCount + 1; k <= MaxProfiles; ++k)
        ASSERT_EQ(profiles.Profile(k), ProfileRecord()) << "record " << k << " must be empty";
}

// Builds a [Profile] section with MaxProfil given as raw text, so invalid and out-of-range values
// can be tested, plus keys Profil1 to Profil<keys> named P1 onward.
QByteArray ManyProfiles(const QByteArray& maxProfil, int keys)
{
    QByteArray f = "[Profile]\r\nMaxProfil=" + maxProfil + "\r\n";
    for (int k = 1; k <= keys; ++k)
        f += "Profil" + QByteArray::number(k) + "=P" + QByteArray::number(k) + "\r\n";
    return f;
}

QStringList ManyNames(int count)
{
    QStringList names;
    for (int k = 1; k <= count; ++k)
        names.append(QStringLiteral("P%1").arg(k));
    return names;
}

// The cases show the count rule. Without a [Profile] section there are no profiles. With one, the
// count is the highest k up to the limit whose Profilk key exists, but at least 1. MaxProfil keeps
// only its low byte, may be hex, is capped at 100, and counts as 0 when missing or not a number.
// For example, 300 keeps 300 - 256 = 44, so 44 of 50 keys are read.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProfileLoadTest,
    ::testing::Values(
        ProfileCase{"no_profile_section", "[Alles]\r\nMaxProfil=3\r\n", 0, {}},
        ProfileCase{"max_0_no_keys", "[Profile]\r\nMaxProfil=0\r\n", 1, {""}},
        ProfileCase{"max_3_with_1_and_3", "[Profile]\r\nMaxProfil=3\r\nProfil1=A\r\nProfil3=C\r\n", 3, {"A", "", "C"}},
        ProfileCase{"max_3_only_1", "[Profile]\r\nMaxProfil=3\r\nProfil1=A\r\n", 1, {"A"}},
        ProfileCase{"max_3_no_keys", "[Profile]\r\nMaxProfil=3\r\nFremd=x\r\n", 1, {""}},
        ProfileCase{"keys_above_max_not_read", "[Profile]\r\nMaxProfil=1\r\nProfil1=A\r\nProfil2=B\r\n", 1, {"A"}},
        ProfileCase{"no_max_key", "[Profile]\r\nProfil1=A\r\n", 1, {""}},
        ProfileCase{"odd_case", "[pRoFiLe]\r\nmaxprofil=2\r\nPROFIL1=A\r\nprofil2=B\r\n", 2, {"A", "B"}},
        ProfileCase{"max_hex", "[Profile]\r\nMaxProfil=0x2\r\nProfil1=A\r\nProfil2=B\r\n", 2, {"A", "B"}},
        ProfileCase{"max_not_a_number", "[Profile]\r\nMaxProfil=zwei\r\nProfil1=A\r\n", 1, {""}},
        ProfileCase{"max_100", ManyProfiles("100", 101), 100, ManyNames(100)},
        ProfileCase{"max_above_100_reads_100", ManyProfiles("150", 150), 100, ManyNames(100)},
        ProfileCase{"max_above_100_gaps", ManyProfiles("120", 40), 40, ManyNames(40)},
        ProfileCase{"max_300_keeps_low_byte", ManyProfiles("300", 50), 44, ManyNames(44)},
        ProfileCase{"max_minus_1_is_255", ManyProfiles("-1", 5), 5, ManyNames(5)}),
    [](const auto& info) { return std::string(info.param.name); });

// Profile 2 names a section that is absent, so it takes the per-profile defaults. Profile 1 has
// its section, where even empty values replace the defaults and NACH keeps its quotes.
TEST_F(SettingsFileTest, MissingProfileSectionGivesTheProfileDefaults)
{
    WriteBytes(Path(), "[Profile]\r\nMaxProfil=2\r\nProfil1=Read\r\nProfil2=Fehlt\r\n"
                       "[Read]\r\nVOR=\r\nNACH=\"a b\"\r\nWieWinGT=0\r\nUhrzeit=\r\nBetreff=B\r\n");
    Load();
    ProfileRecord fehlt;
    fehlt.Name = QStringLiteral("Fehlt");
    fehlt.Vor = QStringLiteral("nix");
    fehlt.Nach = QStringLiteral("nix");
    fehlt.WieWinGT = true;
    fehlt.Uhrzeit = QStringLiteral("16:57");
    EXPECT_EQ(profiles.Profile(2), fehlt);
    EXPECT_EQ(FromCommaText(profiles.Profile(2).Vor), QStringList({"nix"}));
    ProfileRecord read;
    read.Name = QStringLiteral("Read");
    read.Betreff = QStringLiteral("B");
    read.Nach = QStringLiteral("\"a b\"");
    EXPECT_EQ(profiles.Profile(1), read) << "present keys win over the defaults, empty ones included";
}

// The profile's section name and its umlaut key come out as single-byte Windows-1252 text, not
// UTF-8.
TEST_F(SettingsFileTest, ProfileKeysUseTheUmlautKeyInWindows1252)
{
    profiles.Add(QStringLiteral("Bü"));
    profiles.Profile(1).Empfaenger = QStringLiteral("ALLE");
    Save();
    EXPECT_TRUE(ReadBytes(Path()).contains("[B\xfc]\r\nEmpf\xe4nger=ALLE\r\n"));
}

// Section names match in any case. Profile "alles" therefore writes into [Alles] beside Comport,
// and "X" and "x" share one section in which the later profile's write wins, so both read back the
// last value.
TEST_F(SettingsFileTest, ProfilesNamedLikeAnotherSectionShareIt)
{
    profiles.Add(QStringLiteral("alles"));
    profiles.Add(QStringLiteral("X"));
    profiles.Add(QStringLiteral("x"));
    profiles.Profile(1).Betreff = QStringLiteral("im Abschnitt Alles");
    profiles.Profile(2).Betreff = QStringLiteral("zuerst");
    profiles.Profile(3).Betreff = QStringLiteral("zuletzt");
    Save();
    TIniFile ini(Path());
    EXPECT_EQ(ini.ReadString("Alles", "Betreff", ""), QStringLiteral("im Abschnitt Alles"));
    EXPECT_EQ(ini.ReadString("Alles", "Comport", ""), QStringLiteral("COM2"));
    Load();
    EXPECT_EQ(profiles.Profile(1).Betreff, QStringLiteral("im Abschnitt Alles"));
    EXPECT_EQ(profiles.Profile(2).Betreff, QStringLiteral("zuletzt"));
    EXPECT_EQ(profiles.Profile(3).Betreff, QStringLiteral("zuletzt"));
}

// A save rewrites the keys it writes but deletes none. After profile 3 is removed, MaxProfil drops
// to 2 while Profil3 and the [C] section remain, and the next load stops at 2.
TEST_F(SettingsFileTest, SaveKeepsKeysAndSectionsItDoesNotWrite)
{
    WriteBytes(Path(), "[Profile]\r\nMaxProfil=3\r\nProfil1=A\r\nProfil2=B\r\nProfil3=C\r\n[C]\r\nBetreff=alt\r\n");
    Load();
    profiles.Delete(3);
    Save();
    const TIniFile ini(Path());
    EXPECT_EQ(ini.ReadInteger("Profile", "MaxProfil", -1), 2);
    EXPECT_EQ(ini.ReadString("Profile", "Profil3", ""), QStringLiteral("C")) << "nothing is deleted";
    EXPECT_EQ(ini.ReadString("C", "Betreff", ""), QStringLiteral("alt"));
    Load();
    EXPECT_EQ(profiles.ProfileCount, 2);
}

// The check gets the loaded settings and window, so each case tests only the members its file
// sets.
struct ValueCase {
    const char* name;
    QByteArray file;
    std::function<bool(const ProgramSettings&, const WindowSettings&)> check;
};

class ValueLoadTest : public SettingsFileTest, public ::testing::WithParamInterface<ValueCase> {};

TEST_P(ValueLoadTest, Loads)
{
    WriteBytes(Path(), GetParam().file);
    Load();
    EXPECT_TRUE(GetParam().check(settings, window));
}

// Section and key names match in any case, and numbers may be hex. A value that is not a number
// leaves the default, any nonzero number makes a bool true, and a number stored in a narrow member
// keeps only its low bits.
INSTANTIATE_TEST_SUITE_P(
    Cases, ValueLoadTest,
    ::testing::Values(
        ValueCase{"asynop_texts_as_written", "[ASYNOP]\r\nASYNOPvor=oben\r\nASYNOPnach=unten\r\n",
                  [](const auto& s, const auto&) { return s.ASYNOPVor == "oben" && s.ASYNOPNach == "unten"; }},
        ValueCase{"asynop_texts_other_case", "[ASYNOP]\r\nASYNOPVor=oben\r\nASYNOPNach=unten\r\n",
                  [](const auto& s, const auto&) { return s.ASYNOPVor == "oben" && s.ASYNOPNach == "unten"; }},
        ValueCase{"section_and_keys_any_case", "[alles]\r\nmylocator=JO62QM\r\nAPRSINTERVALL=10\r\n[CLIENTSERVER]\r\nremoteip=::1\r\n",
                  [](const auto& s, const auto& w) {
                      return s.MyLocator == "JO62QM" && s.APRSIntervall == 10 && w.RemoteIP == "::1";
                  }},
        ValueCase{"button_face_colour", "[Farben]\r\nGroup5=-2147483633\r\nGroup6=255\r\n",
                  [](const auto&, const auto& w) {
                      // Group5 fills index 3, and -2147483633 has the same bits as 0x8000000F. The
                      // font colour of a group without a key keeps its default 8.
                      return w.GroupColor[3] == int(0x8000000F) && w.GroupColor[4] == 255 && w.GroupFontColor[3] == 8;
                  }},
        ValueCase{"hex_colour", "[Farben]\r\nGroup5=0x8000000F\r\n[Schriften]\r\nGroup5Color=0xFF\r\n",
                  [](const auto&, const auto& w) { return w.GroupColor[3] == int(0x8000000F) && w.GroupFontColor[3] == 255; }},
        ValueCase{"narrow_members_keep_low_bits",
                  "[Alles]\r\nAPRSIntervall=65537\r\nZeitzoneIndex=267\r\nZeitzone=-70000\r\n"
                  "[Wetterlog]\r\nLogUpdate=258\r\n[ASYNOP]\r\nASYNOPErdquadrant=-1\r\n",
                  [](const auto& s, const auto&) {
                      // 65537 keeps its low 16 bits, giving 1; 267 and 258 keep their low byte,
                      // giving 11 and 2; -1 becomes 255; Zeitzone keeps -70000 whole.
                      return s.APRSIntervall == 1 && s.ZeitzoneIndex == 11 && s.Zeitzone == -70000 &&
                             s.LogUpdate == 2 && s.ASYNOPErdquadrant == 255;
                  }},
        ValueCase{"bools_any_nonzero", "[Alles]\r\nCatchPeak=7\r\nautoLog=0\r\nNormalRegen=nein\r\n",
                  [](const auto& s, const auto&) { return s.CatchPeak && !s.autoLog && s.NormalRegen; }},
        ValueCase{"numbers_that_are_none", "[WindowPos]\r\nHeight=groß\r\nWidth=\r\n[ClientServer]\r\nRemotePort=x\r\n",
                  [](const auto&, const auto& w) { return w.Height == 600 && w.Width == 800 && w.RemotePort == 6980; }},
        ValueCase{"folders_as_stored", "[WinGT]\r\nWinGTRead=/x\r\n[Wetterlog]\r\nLogOrdner=\r\n",
                  [](const auto& s, const auto&) {
                      // Folders are kept exactly as stored, even without a trailing slash or when
                      // empty; only a missing key gives the program folder.
                      return s.WinGTRead == "/x" && s.LogOrdner.isEmpty() && s.WinGTImport == kFolder;
                  }}),
    [](const auto& info) { return std::string(info.param.name); });

// Saves a Vor text longer than 2047 characters; the load gives back only its first 2047.
TEST_F(SettingsFileTest, LongProfileTextReadsBackAs2047Characters)
{
    QStringList lines;
    for (int i = 0; i < 300; ++i)
        lines.append(QStringLiteral("Zeile %1").arg(i));
    profiles.Add(QStringLiteral("Lang"));
    profiles.Profile(1).Vor = ToCommaText(lines);
    // Guards the premise, since with a shorter text the test would prove nothing.
    ASSERT_GT(profiles.Profile(1).Vor.size(), 2047);
    const QString full = profiles.Profile(1).Vor;
    Save();
    Load();
    EXPECT_EQ(profiles.Profile(1).Vor, full.left(2047));
}

// Loads the hand-made fixture and checks a sample of values, including non-ASCII text, a high-bit
// colour and comma text with quotes. It then saves unchanged and expects the same bytes back.
TEST_F(SettingsFileTest, HandMadeFileSurvivesLoadAndSaveByteForByte)
{
    const QByteArray fixture = Fixture();
    ASSERT_FALSE(fixture.isEmpty());
    WriteBytes(Path(), fixture);
    Load();
    EXPECT_EQ(settings.MyLocator, QStringLiteral("JO31AB"));
    EXPECT_FALSE(settings.autoImport);
    EXPECT_EQ(settings.WinGTImport, QStringLiteral("/daten/wetter/Übergabe/"));
    EXPECT_EQ(settings.ASYNOPVor, QStringLiteral("Wetterdaten aus Kärnten"));
    EXPECT_EQ(settings.ASYNOPNach, QStringLiteral("73 de DL1ABC – bis später"));
    EXPECT_EQ(window.Height, 700);
    EXPECT_EQ(window.LogInterval, 300000);
    EXPECT_EQ(window.GroupColor[7], int(0x80000005));
    EXPECT_EQ(profiles.ProfileCount, 2);
    EXPECT_EQ(profiles.Profile(2).Name, QStringLiteral("DB0XYZ-Bü"));
    EXPECT_EQ(profiles.Profile(2).Empfaenger, QStringLiteral("ALLE@DL"));
    EXPECT_FALSE(profiles.Profile(2).WieWinGT);
    EXPECT_EQ(FromCommaText(profiles.Profile(2).Vor), QStringList({"Hallo zusammen,", "hier", "das \"Wetter\":"}));
    EXPECT_EQ(FromCommaText(profiles.Profile(2).Nach), QStringList({"73 de DL1ABC"}));

    Save();
    EXPECT_EQ(ReadBytes(Path()), fixture);

    // A changed value replaces its own line only.
    settings.MyLocator = QStringLiteral("JN58TD");
    profiles.Profile(2).Betreff = QStringLiteral("Neu: Wetter");
    Save();
    QByteArray expected = fixture;
    // The key keeps the case it has in the file, myLOCATOR, rather than the MyLocator a first save
    // writes.
    expected.replace("myLOCATOR=JO31AB\r\n", "myLOCATOR=JN58TD\r\n");
    // The old Betreff line is matched with its raw single-byte text from the fixture.
    expected.replace("Betreff=Wetter in K\xe4rnten\r\n", "Betreff=Neu: Wetter\r\n");
    EXPECT_EQ(ReadBytes(Path()), expected);
}

// A program folder that takes no new file: a settings file that may be written is saved in
// place, with the bytes an ordinary save gives; one that may not throws and stays as it was.
TEST_F(SettingsFileTest, SaveIntoReadOnlyFolderWritesInPlaceOrKeepsTheOldFile)
{
    const QByteArray fixture = Fixture();
    WriteBytes(Path(), fixture);
    Load();
    settings.MyLocator = QStringLiteral("JN58TD");
    window.Height = 300;
    QTemporaryDir writable;
    const QString ordinary = SettingsFileName(writable.path() + u'/');
    WriteBytes(ordinary, fixture);
    // The reference: the same modified settings saved over a copy of the fixture, in a folder that
    // takes new files.
    SaveSettingsFile(ordinary, settings, profiles, window);

    // ReadOnlyFolder stays in scope to the end of the test, so the read-only file part below also
    // runs in the read-only folder. GTEST_SKIP returns from the test on file systems that ignore
    // the restriction.
    ReadOnlyFolder readOnly(dir.path());
    if (!readOnly.Refuses())
        GTEST_SKIP() << "this file system lets the folder be written";
    SaveSettingsFile(Path(), settings, profiles, window);
    EXPECT_EQ(ReadBytes(Path()), ReadBytes(ordinary));
    // No other file, hidden ones included, may be left beside the settings file.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"rorav.ini"}));

    WriteBytes(Path(), fixture);
    ReadOnlyFile readOnlyFile(Path());
    if (!readOnlyFile.Refuses())
        GTEST_SKIP() << "this file system lets a read-only file be written";
    // Both save paths must throw EIniFileException with this message and leave the fixture bytes
    // untouched; ADD_FAILURE marks a save that returned normally.
    for (const bool batch : {false, true}) {
        SCOPED_TRACE(batch ? "in one batch" : "key by key");
        try {
            if (batch)
                SaveSettingsFile(Path(), settings, profiles, window);
            else
                Save();
            ADD_FAILURE() << "no exception";
        } catch (const platform::EIniFileException& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("In %1 kann nicht geschrieben werden").arg(Path()));
        }
        EXPECT_EQ(ReadBytes(Path()), fixture);
    }
}

} // namespace

namespace {

// A folder in memory where there is a tmpfs: the key by key saves sync the file per key.
QString FastTempBase()
{
    // QTemporaryDir replaces the XXXXXX suffix of the template with a unique part.
    return QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm/settings_file_test-XXXXXX")
                                                     : QDir::tempPath() + QStringLiteral("/settings_file_test-XXXXXX");
}

// A file grown over years: 100 profiles and one deleted, the profile sections edited by hand
// (names and keys in other case, comments, foreign keys, blanks around "=", LF line ends,
// missing keys and sections), after the other sections of the hand-made fixture.
QByteArray HundredProfiles()
{
    QByteArray f = Fixture();
    // Keeps the fixture's sections before its [Profile] section and builds a new one in its place.
    f.truncate(f.indexOf("[Profile]\r\n"));
    f += "[Profile]\r\nMaxProfil=100\r\n";
    for (int k = 1; k <= 100; ++k)
        f += "Profil" + QByteArray::number(k) + "=Bake " + QByteArray::number(k) + (k % 4 == 0 ? " \xfc" : "") + "\r\n";
    // A key above MaxProfil=100, with its own section at the end, that no load reads.
    f += "Profil101=Gel\xf6scht\r\n";
    // The index picks the oddities. Multiples of 11 get no section, of 7 an upper-case section
    // name, of 5 lower-case first keys, of 9 a comment and a foreign key, of 13 no Uhrzeit, of 17
    // LF line ends, and of 10 an extra blank line. For example, k = 35 gives "[BAKE 35]" with
    // lower-case keys and CRLF ends.
    for (int k = 1; k <= 100; ++k) {
        if (k % 11 == 0)
            continue; // no section of its own
        const QByteArray n = QByteArray::number(k);
        const QByteArray eol = k % 17 == 0 ? "\n" : "\r\n";
        f += (k % 7 == 0 ? "[BAKE " : "[Bake ") + n + (k % 4 == 0 ? (k % 7 == 0 ? " \xdc" : " \xfc") : "") + "]" + eol;
        f += (k % 5 == 0 ? "empf\xe4nger" : "Empf\xe4nger") + QByteArray("=WX@DB0") + n + eol;
        // Blanks around the equals sign and after the value.
        f += "Absender = DL" + n + "ABC " + eol;
        if (k % 9 == 0)
            f += "; von Hand" + eol + "Notiz=bleibt" + eol;
        f += (k % 5 == 0 ? "betreff" : "Betreff") + QByteArray("=Wetter ") + n + eol;
        f += "VOR=\"Zeile 1 vor " + n + "\",\"Zeile, 2\"" + eol;
        f += "NACH=73" + eol;
        f += "WieWinGT=" + QByteArray(k % 2 ? "1" : "0") + eol;
        if (k % 13 != 0)
            f += "Uhrzeit=" + QByteArray(k % 3 ? "16:57" : "06:05") + eol;
        if (k % 10 == 0)
            f += eol;
    }
    f += "[Gel\xf6scht]\r\nBetreff=alt\r\n";
    return f;
}

// Every kind of change a run may bring: values changed and kept, a long text, a profile
// removed, one renamed onto another section, one added.
void ChangeEverything(ProgramSettings& s, ProfileTable& profiles, WindowSettings& w)
{
    s.MyLocator = QStringLiteral("JN58TD");
    s.ASYNOPNach = QStringLiteral("Grüße");
    s.autoLog = !s.autoLog;
    w.Height += 10;
    w.GroupColor[3] = 0x00FF00;
    // Changes profiles 1, 4, 7 and so on, and leaves the others as loaded.
    for (int k = 1; k <= profiles.ProfileCount; k += 3)
        profiles.Profile(k).Betreff = QStringLiteral("Neu %1 – jetzt").arg(k);
    // 300 items make a text far longer than the 2047 characters a load gives back, so the reload
    // below also meets the length limit.
    profiles.Profile(2).Vor = ToCommaText(QStringList(300, QStringLiteral("lange Zeile")));
    profiles.Profile(2).WieWinGT = !profiles.Profile(2).WieWinGT;
    // Deleting profile 1 moves every later profile down by one, so the old profile 2 becomes
    // profile 1.
    profiles.Delete(1);
    // The last profile is renamed onto the [Alles] section, which matches section names in any
    // case.
    profiles.Profile(profiles.ProfileCount).Name = QStringLiteral("alles");
    profiles.Add(QStringLiteral("Neu"));
    profiles.Profile(profiles.ProfileCount).Uhrzeit = QStringLiteral("12:00");
}

// One load's three structures. ExpectSame compares every record up to MaxProfiles, not just up to
// the count, so a stale record left above the count also fails.
struct Loaded {
    ProgramSettings settings;
    ProfileTable profiles;
    WindowSettings window;
    void ExpectSame(const Loaded& o) const
    {
        EXPECT_EQ(settings, o.settings);
        EXPECT_EQ(window, o.window);
        EXPECT_EQ(profiles.ProfileCount, o.profiles.ProfileCount);
        for (int k = 1; k <= MaxProfiles; ++k)
            ASSERT_EQ(profiles.Profile(k), o.profiles.Profile(k)) << "profile " << k;
    }
};

// The parameter picks the file: the fixture, or HundredProfiles built on it.
class SettingsBatchTest : public ::testing::TestWithParam<const char*> {};

TEST_P(SettingsBatchTest, LoadAndSaveGiveWhatKeyByKeyGives)
{
    const QByteArray file = std::string_view(GetParam()) == "fixture" ? Fixture() : HundredProfiles();
    ASSERT_FALSE(file.isEmpty());
    QTemporaryDir dir(FastTempBase());
    ASSERT_TRUE(dir.isValid());
    const QString oneByOne = dir.filePath(QStringLiteral("key_by_key.ini"));
    const QString batch = dir.filePath(QStringLiteral("rorav.ini"));
    WriteBytes(oneByOne, file);
    WriteBytes(batch, file);

    // a goes through TIniFile key by key and serves as the reference; b goes through the batch
    // calls on its own copy of the same bytes.
    Loaded a, b;
    TIniFile reference(oneByOne);
    ReadSettingsFile(reference, kFolder, a.settings, a.profiles, a.window);
    LoadSettingsFile(batch, kFolder, b.settings, b.profiles, b.window);
    b.ExpectSame(a);
    // The fixture holds two profiles; the hundred-profile file gives 100 and leaves Profil101
    // unread.
    EXPECT_EQ(b.profiles.ProfileCount, file.contains("MaxProfil=100") ? 100 : 2);

    // With nothing changed, both saves must give the same bytes.
    WriteSettingsFile(reference, a.settings, a.profiles, a.window);
    SaveSettingsFile(batch, b.settings, b.profiles, b.window);
    EXPECT_EQ(ReadBytes(batch), ReadBytes(oneByOne)) << "saved as loaded";

    ChangeEverything(a.settings, a.profiles, a.window);
    ChangeEverything(b.settings, b.profiles, b.window);
    WriteSettingsFile(reference, a.settings, a.profiles, a.window);
    SaveSettingsFile(batch, b.settings, b.profiles, b.window);
    const QByteArray saved = ReadBytes(batch);
    EXPECT_EQ(saved, ReadBytes(oneByOne)) << "saved with changes";
    // Keys the save does not write, such as the hand-added Notiz, survive in files that have them.
    EXPECT_TRUE(saved.contains("Notiz=bleibt") || !file.contains("Notiz=bleibt"));
    // The 120 bytes from the [Fremd] section on must appear unchanged after the save.
    EXPECT_TRUE(saved.contains(file.mid(file.indexOf("[Fremd]"), 120))) << "a foreign section stays as it was";
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList({"key_by_key.ini", "rorav.ini"})) << "no temporary file left behind";

    // A fresh batch load of the saved file must give the changed data, except that the long text
    // is cut to TIniFile::MaxValueLength.
    Loaded c;
    LoadSettingsFile(batch, kFolder, c.settings, c.profiles, c.window);
    b.profiles.Profile(1).Vor.truncate(TIniFile::MaxValueLength); // profile 2 moved to 1
    c.ExpectSame(b);
}

INSTANTIATE_TEST_SUITE_P(Files, SettingsBatchTest, ::testing::Values("fixture", "hundred_profiles"),
                         [](const auto& info) { return std::string(info.param); });

} // namespace

namespace {

// Forty profiles with long texts: the saved file grows far past the fixture's size.
void AddLongProfiles(ProfileTable& profiles)
{
    for (int i = 1; i <= 40; ++i) {
        profiles.Add(QStringLiteral("Lang %1").arg(i));
        profiles.Profile(profiles.ProfileCount).Vor = ToCommaText(QStringList(60, QStringLiteral("Zeile vor")));
    }
}

// Reports a failed condition on stderr and returns it, because the checks run in a forked child
// where a gtest failure would not reach the parent. Callers write Check(...) && ok, so every check
// runs and prints even after an earlier failure.
bool Check(bool ok, const char* what)
{
    if (!ok)
        std::fprintf(stderr, "check failed: %s\n", what);
    return ok;
}

// Runs check in a child process on a small file system in folder: a tmpfs of 16 KB mounted in
// a mount namespace of the child's own, or where mounting is refused, a file size limit of
// 16 KB. The result of check; false when the child ends otherwise.
bool OnSmallFileSystem(const QString& folder, const std::function<bool()>& check)
{
    // Everything the check changes stays in the child, whose memory is a copy of the parent's.
    const pid_t child = ::fork();
    if (child == 0) {
        const QByteArray path = QFile::encodeName(folder);
        // Sets up a new mount namespace, with / made recursively private so the tmpfs mount does
        // not reach the parent's namespace; each step runs only if the one before succeeded.
        const bool mounted = ::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0
            && ::mount("tmpfs", path.constData(), "tmpfs", 0, "size=16k") == 0;
        // Falls back to a 16 KB file size limit for the child, held until the child exits.
        std::optional<FileSizeLimit> limit;
        if (!mounted)
            limit.emplace(16 * 1024);
        // Reports which mode applies. _exit then leaves without running exit handlers copied from
        // the parent, returning 0 only when the check passed.
        std::fprintf(stderr, "small file system: %s\n", mounted ? "tmpfs of 16 KB" : "file size limit of 16 KB");
        ::_exit(check() ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child killed by a signal or ending with a nonzero code counts as false.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST_F(SettingsFileTest, SaveOntoAFullFileSystemKeepsTheOldFileWhole)
{
    const QByteArray fixture = Fixture();
    const QString folder = dir.path() + u'/';
    // The files are written inside the check, after the mount, because a tmpfs over the folder
    // hides whatever it held before.
    EXPECT_TRUE(OnSmallFileSystem(dir.path(), [&] {
        bool ok = true;
        const QString oneByOne = folder + QStringLiteral("key_by_key.ini");
        const QString path = SettingsFileName(folder);
        WriteBytes(oneByOne, fixture);
        WriteBytes(path, fixture);
        LoadSettingsFile(path, kFolder, settings, profiles, window);
        settings.MyLocator = QStringLiteral("JN58TD");
        // Forty long profiles make the saved file too big for 16 KB, so every save below runs out
        // of space.
        AddLongProfiles(profiles);

        // Key by key the file system fills up half-way: the first keys are new, the rest old.
        try {
            TIniFile ini(oneByOne);
            WriteSettingsFile(ini, settings, profiles, window);
            ok = Check(false, "key by key: no exception") && ok;
        } catch (const platform::EIniFileException&) {
        }
        const QByteArray halfWay = ReadBytes(oneByOne);
        // The locator, written early, is new, while the last long profile never made it in.
        ok = Check(halfWay.contains("myLOCATOR=JN58TD") && !halfWay.contains("Lang 40"), "key by key: half-way") && ok;
        // Removed so the folder holds only the batch file for the later check.
        QFile::remove(oneByOne);

        try {
            SaveSettingsFile(path, settings, profiles, window);
            ok = Check(false, "no exception") && ok;
        } catch (const platform::EIniFileException& e) {
            ok = Check(e.Message() == QStringLiteral("In %1 kann nicht geschrieben werden").arg(path), "message") && ok;
        }
        // The batch save must throw and leave the original bytes and no temporary file.
        ok = Check(ReadBytes(path) == fixture, "the old file whole") && ok;
        ok = Check(QDir(folder).entryList(QDir::Files | QDir::Hidden) == QStringList({"rorav.ini"}),
                   "no temporary file left behind") && ok;
        return ok;
    }));
}

// The shut-down save onto a full disk: the application's error box, and the old file.
TEST_F(SettingsFileTest, CloseOntoAFullDiskShowsTheErrorBoxAndKeepsTheOldFile)
{
    const QByteArray fixture = Fixture();
    WriteBytes(Path(), fixture);
    station::StationData data{};
    ProgramSettings formSettings;
    platform::MessageBoxRecorder boxes;
    TForm1 form(data, formSettings);
    form.StartFolder = dir.path() + u'/';
    // FormCreate runs after StartFolder points at the test folder, and must raise no message box.
    form.FormCreate();
    ASSERT_TRUE(boxes.Empty());
    formSettings.MyLocator = QStringLiteral("JN58TD");
    // The form saves the table returned by TheProfileTable(), which outlives the form. It is
    // cleared right after the close, before any ASSERT can end the test.
    AddLongProfiles(TheProfileTable());
    {
        // The 16 KB limit holds only within this block, around the close; later reads and writes
        // in the test run without it.
        const FileSizeLimit full(16 * 1024);
        ASSERT_TRUE(full.Active());
        form.close();
    }
    TheProfileTable().Clear();
    // Exactly one box, so the close reports the failed save once.
    ASSERT_EQ(boxes.Boxes().size(), 1);
    EXPECT_EQ(boxes.Last().text, QStringLiteral("In %1 kann nicht geschrieben werden").arg(Path()));
    EXPECT_EQ(boxes.Last().caption, platform::ApplicationTitle());
    EXPECT_EQ(boxes.Last().icon, platform::Icon::Error);
    // The old file stays whole, and no other file is left in the folder.
    EXPECT_EQ(ReadBytes(Path()), fixture);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"rorav.ini"}));
}

} // namespace
