/*
 * Tests the writer of report files. The fixture holds a fixed clock, a temporary folder with
 * default settings for it, fixed station data and profiles, and a recorder that catches message
 * boxes instead of showing them. Number 1 writes Wetter.txt, the Read file, and leaves
 * "wetter.txt" in previous; number 2 writes a file named after its profile and leaves previous
 * empty. Tests compare whole files with golden files, check single blocks of ReportFileLines, and
 * force failures on Linux: a file in place of a folder, links to /dev/full, read-only folders and
 * a folder that cannot be listed.
 */
#include "report_fixture.h"

#include "common/read_only_folder.h"

#include "platform/clock.h"
#include "platform/message_box.h"
#include "platform/text_file.h"
#include "reports/profiles.h"
#include "reports/program_settings.h"
#include "reports/report_common.h"
#include "reports/report_file.h"
#include "station/station_data.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

using namespace ventolux;

namespace {

QString GoldenFile(const QString& name)
{
    // The golden files sit in a folder next to this source file, found through the path __FILE__
    // holds at compile time.
    return QFileInfo(QStringLiteral(__FILE__)).absolutePath() + "/golden/" + name;
}

class ReportFileTest : public ::testing::Test {
protected:
    // clock is declared first, so the fixed time holds while the other members are built. The
    // trailing slash lets tests add file names directly, and the files appear in this folder
    // because of the default settings.
    ReportFileTest() : clock(GoldenClock())
    {
        folder = dir.path() + "/";
        settings = ProgramSettings::Defaults(folder);
    }

    QStringList Lines(quint8 k = 2) const
    {
        // Builds the lines for profile k without writing a file, so tests can check single blocks.
        return ReportFileLines(k, data, settings, profiles.Profile(k));
    }
    // The line that follows the first line starting with `label`.
    qsizetype IndexOf(const QStringList& lines, const QString& label) const
    {
        for (qsizetype i = 0; i < lines.size(); ++i)
            if (lines[i].startsWith(label))
                return i;
        // The result is -1 when no line starts with label.
        return -1;
    }

    platform::ClockFixture clock;
    QTemporaryDir dir;
    QString folder;
    station::StationData data = GoldenStationData();
    ProgramSettings settings;
    ProfileTable profiles = GoldenProfiles();
    QString previous;
    platform::MessageBoxRecorder boxes;
};

TEST_F(ReportFileTest, ReadFileEqualsTheGoldenFile)
{
    settings.NormalRegen = true;
    settings.regnBeheizt = true;
    settings.EOFKennung = false;
    // NormalRegen on and the end marker off must match the golden Read file byte for byte.
    WriteReportFile(1, data, settings, profiles, previous);
    EXPECT_TRUE(boxes.Empty());
    EXPECT_EQ(ReadBytes(folder + "Wetter.txt"), ReadBytes(GoldenFile("Wetter.txt")));
    EXPECT_EQ(previous, "wetter.txt");
}

TEST_F(ReportFileTest, ImportFileEqualsTheGoldenFile)
{
    // Import file with converted rain values and the end marker. Writing it creates no Read file
    // and leaves previous empty.
    settings.NormalRegen = false;
    settings.regnBeheizt = true; // no note on the converted gauge
    settings.EOFKennung = true;
    WriteReportFile(2, data, settings, profiles, previous);
    EXPECT_TRUE(boxes.Empty());
    EXPECT_EQ(ReadBytes(folder + "DB0XYZ.txt"), ReadBytes(GoldenFile("DB0XYZ.txt")));
    EXPECT_TRUE(previous.isEmpty());
    EXPECT_FALSE(QFile::exists(folder + "Wetter.txt"));
}

TEST_F(ReportFileTest, RainBlock)
{
    struct Case {
        bool normal;
        bool heated;
        qint32 tempOut;
        quint16 rate;
        bool outOfRange;
        QStringList expected;
    };
    const QString note = "(Beheizter Regenmesser: Wert entspricht geschmolzenem Schnee!)";
    const QStringList normalAmounts = {" Regenmenge seit 0 Uhr     : 5 mm", " Regenmenge TOTAL          : 1234 mm"};
    const QStringList convertedAmounts = {" Regenmenge seit 0 Uhr     : 0.9 mm (5 mm /5,5225)",
                                          " Regenmenge TOTAL          : 223.4 mm (1234 mm /5,5225)"};
    // tempOut is in tenths of a degree, as 123 prints as 12.3 later on. The note follows the rate
    // only if NormalRegen and regnBeheizt are set, the temperature is below zero and the rate is
    // not zero. Converted values are divided by 5.5225: 5 gives 0.905, shown as 0.9; 1234 gives
    // 223.45, shown as 223.4; 300 gives 54.32, shown as 54.3. Out of range replaces only the rate
    // line.
    const Case cases[] = {
        {true, true, -1, 2, false, QStringList{" Regenrate                 : 2 mm/h" + note} + normalAmounts},
        {true, true, 0, 2, false, QStringList{" Regenrate                 : 2 mm/h"} + normalAmounts},
        {true, true, -1, 0, false, QStringList{" Regenrate                 : 0 mm/h"} + normalAmounts},
        {true, false, -1, 2, false, QStringList{" Regenrate                 : 2 mm/h"} + normalAmounts},
        {true, true, -1, 2, true, QStringList{" Regenrate                 : Out of Range / Fehler"} + normalAmounts},
        {false, true, -1, 10, false,
         QStringList{" Regenrate                 : 1.8 mm/h (10 mm /5,5225 per hour)"} + convertedAmounts},
        {false, false, 50, 300, false,
         QStringList{" Regenrate                 : 54.3 mm/h (300 mm /5,5225 per hour)"} + convertedAmounts},
        {false, true, -1, 10, true,
         QStringList{" Regenrate                 : Out of Range / Fehler"} + convertedAmounts},
    };
    for (const Case& c : cases) {
        settings.NormalRegen = c.normal;
        settings.regnBeheizt = c.heated;
        data.TempOut.Current = c.tempOut;
        data.Rain.Rate = c.rate;
        data.Rain.OutOfRange = c.outOfRange;
        const QStringList lines = Lines();
        const qsizetype at = IndexOf(lines, " Luftdruck-Tendenz");
        ASSERT_GE(at, 0);
        // The rain block is the three lines after the pressure trend, and the wind line comes
        // straight after it.
        EXPECT_EQ(lines.mid(at + 1, 3), c.expected) << "rate " << c.rate << " temp " << c.tempOut;
        EXPECT_TRUE(lines[at + 4].startsWith(" Windgeschwindigkeit       : "));
    }
}

TEST_F(ReportFileTest, TrendAndForecastNames)
{
    struct Case {
        quint8 code;
        QString trend;
        QString forecast;
    };
    // Trend names exist only for codes 1, 2 and 4, and forecast names for 1, 2, 4 and 8. Every
    // other code, 0 and 255 included, gives empty text.
    const Case cases[] = {
        {0, "", ""},         {1, "steigend", "sonnig"},    {2, "gleichbleibend", "bewölkt"},
        {3, "", ""},         {4, "fallend", "bedeckt"},    {5, "", ""},
        {7, "", ""},         {8, "", "regnerisch"},        {15, "", ""},
        {255, "", ""},
    };
    for (const Case& c : cases) {
        data.Baro.Trend = c.code;
        data.Baro.Forecast = c.code;
        const QStringList lines = Lines();
        EXPECT_EQ(lines[IndexOf(lines, " Luftdruck-Tendenz")], " Luftdruck-Tendenz         : " + c.trend) << c.code;
        EXPECT_EQ(lines[IndexOf(lines, " Vorhersage")], " Vorhersage                : " + c.forecast) << c.code;
    }
}

TEST_F(ReportFileTest, TextsBeforeAndAfterTheData)
{
    struct Case {
        QString vor;
        QString nach;
        QStringList head; // lines between the subject and item 5
        QStringList tail; // lines between "Huger WM918/WX200" and the banner
    };
    // Vor and Nach are comma text, and each item becomes one line. The head is one empty line, the
    // Vor lines and two empty lines. The tail is an empty line, the Nach lines and an empty line.
    // Two quotes are one empty item, so that case gives four empty head lines.
    const Case cases[] = {
        {"", "", {"", "", ""}, {"", ""}},
        {"Servus", "Ende", {"", "Servus", "", ""}, {"", "Ende", ""}},
        {"\"Guten Tag, alle\",zweite", "\"a,b\",\"\"\"x\"\"\"", {"", "Guten Tag, alle", "zweite", "", ""},
         {"", "a,b", "\"x\"", ""}},
        {"\"\"", "", {"", "", "", ""}, {"", ""}},
    };
    for (const Case& c : cases) {
        profiles.Profile(2).Vor = c.vor;
        profiles.Profile(2).Nach = c.nach;
        const QStringList lines = Lines();
        ASSERT_EQ(lines[1], "Wetterbericht DL1ABC");
        const qsizetype item5 = IndexOf(lines, "Aktuelle Wetterwerte vom ");
        EXPECT_EQ(lines.mid(2, item5 - 2), c.head) << qPrintable(c.vor);
        const qsizetype huger = lines.indexOf("Huger WM918/WX200");
        const qsizetype banner = IndexOf(lines, "[Ventolux 0.2.1b");
        EXPECT_EQ(lines.mid(huger + 1, banner - huger - 1), c.tail) << qPrintable(c.nach);
    }
}

TEST_F(ReportFileTest, EndMarker)
{
    settings.EOFKennung = false;
    // With EOFKennung off the banner is the last line; with it on, "***END" follows the banner.
    EXPECT_EQ(Lines().last(), "[Ventolux 0.2.1b" + BannerTail + "]");
    settings.EOFKennung = true;
    const QStringList lines = Lines();
    EXPECT_EQ(lines.last(), "***END");
    EXPECT_EQ(lines[lines.size() - 2], "[Ventolux 0.2.1b" + BannerTail + "]");
}

TEST_F(ReportFileTest, NineteenCharacterRecipientInTheImportFile)
{
    profiles.Profile(2).Empfaenger = "WETTER@DB0ABC.#NRW1";
    ASSERT_EQ(profiles.Profile(2).Empfaenger.size(), 19);
    WriteReportFile(2, data, settings, profiles, previous);
    const QByteArray bytes = ReadBytes(folder + "DB0XYZ.txt");
    // Like MailboxHeaderLine, the header does not cut a 19-character recipient, and "de:" follows
    // with no blank. Lines end with CR LF.
    EXPECT_TRUE(bytes.startsWith("WETTER@DB0ABC.#NRW1de:DL1ABC 14.12.2002 14:25:30   10        0 Bytes\r\n"));
}

TEST_F(ReportFileTest, ProfileWithAnEmptyNameGivesDotTxt)
{
    // Profile 2 of a table with one profile is the empty record.
    profiles = ProfileTable{};
    profiles.ProfileCount = 1;
    profiles.Profile(1).Name = "Rundspruch";
    // Profile 2 lies beyond ProfileCount but within the table, so it is the default record, and
    // its empty name gives the file name ".txt". The header then has 17 blanks and no sender text.
    WriteReportFile(2, data, settings, profiles, previous);
    EXPECT_TRUE(boxes.Empty());
    ASSERT_TRUE(QFile::exists(folder + ".txt"));
    const QByteArray bytes = ReadBytes(folder + ".txt");
    EXPECT_TRUE(bytes.startsWith(QByteArray(17, ' ') + "de: 14.12.2002 14:25:30   10        0 Bytes\r\n\r\n"));
}

TEST_F(ReportFileTest, ReadFileWithoutAProfileStartsWithAnEmptyLine)
{
    profiles = ProfileTable{};
    WriteReportFile(1, data, settings, profiles, previous);
    const QByteArray bytes = ReadBytes(folder + "Wetter.txt");
    // With an empty table the Read file's header lines are empty. The time shown comes from the
    // station data, 14:22:00, not from the clock.
    EXPECT_TRUE(bytes.startsWith("\r\n\r\n\r\n\r\nAktuelle Wetterwerte vom 14.12.2002 um 14:22:00 UTC\r\n"));
}

TEST_F(ReportFileTest, BeforeTheFirstClockGroupThePcClockStandsIn)
{
    data = station::StationData{};
    const QStringList lines = Lines();
    // Default station data holds zeros and no station time, so the clock time 14:25:30 appears
    // wherever a station time would be.
    EXPECT_EQ(lines[IndexOf(lines, "Aktuelle")], "Aktuelle Wetterwerte vom 14.12.2002 um 14:25:30 UTC");
    EXPECT_EQ(lines[IndexOf(lines, " Aussentemperatur Minimum")],
              " Aussentemperatur Minimum  : 0.0 Grad C am 14.12.2002 um 14:25:30");
    EXPECT_EQ(lines[IndexOf(lines, " Luftdruck QNH")], " Luftdruck QNH             :  0.0 mb (sealevel)");
    EXPECT_EQ(lines[IndexOf(lines, " Windböe")], " Windböe                   : 0.0 m/s aus 0 Grad am 14.12.2002 um 14:25:30");
}

TEST_F(ReportFileTest, ASecondReadFileReplacesTheFirst)
{
    // The first Read file of a run deletes nothing: an existing file is emptied and rewritten.
    platform::WriteTextLines(folder + "Wetter.txt", {"alt"});
    // Hard links show how the file was written. A link to a file that was rewritten in place sees
    // the new content; a link to a file that was deleted and created anew keeps the old one.
    ASSERT_EQ(::link(QFile::encodeName(folder + "Wetter.txt").constData(),
                     QFile::encodeName(folder + "first.lnk").constData()), 0);
    WriteReportFile(1, data, settings, profiles, previous);
    const QByteArray first = ReadBytes(folder + "Wetter.txt");
    EXPECT_EQ(ReadBytes(folder + "first.lnk"), first);

    // The second one deletes the file written before and creates it anew.
    ASSERT_EQ(::link(QFile::encodeName(folder + "Wetter.txt").constData(),
                     QFile::encodeName(folder + "second.lnk").constData()), 0);
    data.TempOut.Current = 123;
    // previous now holds "wetter.txt", so this call deletes the old file first, and second.lnk
    // keeps the first content.
    WriteReportFile(1, data, settings, profiles, previous);
    EXPECT_TRUE(boxes.Empty());
    EXPECT_EQ(ReadBytes(folder + "second.lnk"), first);
    const QByteArray second = ReadBytes(folder + "Wetter.txt");
    EXPECT_NE(second, first);
    EXPECT_TRUE(second.contains(" Aussentemperatur          : 12.3 Grad  C\r\n"));
}

TEST_F(ReportFileTest, FailuresShowTheirBoxAndTheWriterGoesOn)
{
    QFile plain(folder + "plain");
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    ASSERT_TRUE(QDir(folder).mkdir("good"));
    ASSERT_TRUE(QDir(folder).mkdir("full"));
    // Opening /dev/full for writing succeeds but every write fails, which makes the error appear
    // while data is written rather than when the file is created.
    ASSERT_EQ(::symlink("/dev/full", QFile::encodeName(folder + "full/Wetter.txt").constData()), 0);
    ASSERT_EQ(::symlink("/dev/full", QFile::encodeName(folder + "full/DB0XYZ.txt").constData()), 0);

    struct Case {
        quint8 k;
        QString folder;
        QString text;
        QString caption;
    };
    // "plain" is a file used as a folder and "missing" does not exist, so both make creating the
    // file fail. The box texts must match exactly, with their spacing.
    const Case cases[] = {
        {1, folder + "plain/", "Fehler beim Erstellen der Read-Datei", "Read"},
        {1, folder + "missing/", "Fehler beim Erstellen der Read-Datei", "Read"},
        {2, folder + "plain/", "Fehler beim  Erstellen der Datei für Profil DB0XYZ", "Import"},
        {2, folder + "missing/", "Fehler beim  Erstellen der Datei für Profil DB0XYZ", "Import"},
        {1, folder + "full/", "Fehler beim Einfügen von Daten in die Datei für Profil Rundspruch", "Import"},
        {2, folder + "full/", "Fehler beim Einfügen von Daten in die Datei für Profil DB0XYZ", "Import"},
    };
    for (const Case& c : cases) {
        boxes.Clear();
        previous.clear();
        // Both folders are set so that each case hits the chosen folder whichever one number k
        // uses.
        settings.WinGTRead = c.folder;
        settings.WinGTImport = c.folder;
        WriteReportFile(c.k, data, settings, profiles, previous);
        ASSERT_EQ(boxes.Boxes().size(), 1) << qPrintable(c.folder);
        EXPECT_EQ(boxes.Last().text, c.text);
        EXPECT_EQ(boxes.Last().caption, c.caption);
        EXPECT_EQ(boxes.Last().buttons, platform::Buttons::OKCancel);
        EXPECT_EQ(boxes.Last().icon, platform::Icon::None);
        // A failed Read file still leaves its name in previous.
        EXPECT_EQ(previous, c.k == 1 ? "wetter.txt" : "");

        // The next call to a good folder writes its file as usual.
        boxes.Clear();
        settings.WinGTRead = settings.WinGTImport = folder + "good/";
        // A write to a good folder right after a failure must work, so no failure blocks later
        // calls.
        WriteReportFile(c.k, data, settings, profiles, previous);
        EXPECT_TRUE(boxes.Empty());
        EXPECT_TRUE(QFile::exists(folder + (c.k == 1 ? "good/Wetter.txt" : "good/DB0XYZ.txt")));
    }
}

TEST_F(ReportFileTest, ReadOnlyFolders)
{
    ASSERT_TRUE(QDir(folder).mkdir("locked"));
    ReadOnlyFolder locked(folder + "locked");
    // The helper's check fails when the process may write to a read-only folder anyway, as root
    // may; the test is then skipped.
    if (!locked.Refuses())
        GTEST_SKIP() << "the file system accepts files in a read-only folder";
    settings.WinGTRead = settings.WinGTImport = folder + "locked/";

    WriteReportFile(1, data, settings, profiles, previous);
    WriteReportFile(2, data, settings, profiles, previous);
    // One box for each call, in call order, each with the caption of its kind of file.
    ASSERT_EQ(boxes.Boxes().size(), 2);
    EXPECT_EQ(boxes.Boxes()[0].text, "Fehler beim Erstellen der Read-Datei");
    EXPECT_EQ(boxes.Boxes()[0].caption, "Read");
    EXPECT_EQ(boxes.Boxes()[1].text, "Fehler beim  Erstellen der Datei für Profil DB0XYZ");
    EXPECT_EQ(boxes.Boxes()[1].caption, "Import");
}

TEST_F(ReportFileTest, ARefusedDeletionIsNotReported)
{
    ASSERT_TRUE(QDir(folder).mkdir("locked"));
    settings.WinGTRead = folder + "locked/";
    // Written while the folder is still writable, so a Read file and a non-empty previous exist
    // before the folder is locked.
    WriteReportFile(1, data, settings, profiles, previous);
    ReadOnlyFolder locked(folder + "locked");
    if (!locked.Refuses())
        GTEST_SKIP() << "the file system accepts files in a read-only folder";

    // The old file stays (the folder refuses the deletion) and is rewritten in place.
    data.TempOut.Current = 123;
    // The refused deletion shows no box. Reopening the existing file works because that needs
    // write permission on the file, not on the folder.
    WriteReportFile(1, data, settings, profiles, previous);
    EXPECT_TRUE(boxes.Empty());
    EXPECT_TRUE(ReadBytes(folder + "locked/Wetter.txt").contains(" Aussentemperatur          : 12.3 Grad  C\r\n"));
}

// Makes a folder refuse the listing of its entries while files in it can still be opened and
// created: the mode goes to 0300 and this thread gives up the capabilities with which root
// ignores the mode bits. Undone on destruction.
class UnlistableFolder {
public:
    // Mode 0300 gives the owner write and search but no read, so entries can be opened by name but
    // not listed.
    explicit UnlistableFolder(const QString& path) : path_(QFile::encodeName(path))
    {
        ::chmod(path_.constData(), 0300);
        // Version 3 of the capability interface uses two data structs to cover 64 capabilities,
        // hence the arrays of two.
        header_.version = _LINUX_CAPABILITY_VERSION_3;
        if (::syscall(SYS_capget, &header_, saved_) == 0) {
            __user_cap_data_struct reduced[2] = {saved_[0], saved_[1]};
            // Only the effective set is lowered; the permitted set stays, so the destructor can
            // raise the capabilities again.
            reduced[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
            // Recorded so that the destructor restores the capabilities only if this call changed
            // them.
            capsChanged_ = ::syscall(SYS_capset, &header_, reduced) == 0;
        }
    }
    ~UnlistableFolder()
    {
        if (capsChanged_)
            ::syscall(SYS_capset, &header_, saved_);
        ::chmod(path_.constData(), 0755);
    }
    UnlistableFolder(const UnlistableFolder&) = delete;
    UnlistableFolder& operator=(const UnlistableFolder&) = delete;

    // Whether listing the folder now fails.
    bool Refuses() const { return QDir(QFile::decodeName(path_)).entryList(QDir::AllEntries | QDir::System).isEmpty(); }

private:
    QByteArray path_;
    __user_cap_header_struct header_{};
    __user_cap_data_struct saved_[2]{};
    bool capsChanged_ = false;
};

TEST_F(ReportFileTest, AFailingLookUpOfThePreviousReadFileIsReportedAndWritingGoesOn)
{
    ASSERT_TRUE(QDir(folder).mkdir("unlisted"));
    settings.WinGTRead = folder + "unlisted/";
    WriteReportFile(1, data, settings, profiles, previous);
    ASSERT_EQ(previous, "wetter.txt");
    ASSERT_TRUE(boxes.Empty());

    data.TempOut.Current = 123;
    {
        // The block ends the helper's lifetime before the checks, so the mode and capabilities are
        // back when the file is read.
        UnlistableFolder unlisted(folder + "unlisted");
        if (!unlisted.Refuses())
            GTEST_SKIP() << "the folder can still be listed";
        // "wetter.txt" is not there as spelt, so the writer lists the folder to find it.
        WriteReportFile(1, data, settings, profiles, previous);
    }
    ASSERT_EQ(boxes.Boxes().size(), 1);
    EXPECT_EQ(boxes.Last().text, "Fehler beim Löschen der (veralteten) Read-Datei.");
    EXPECT_EQ(boxes.Last().caption, "Read");
    EXPECT_EQ(boxes.Last().buttons, platform::Buttons::OKCancel);
    EXPECT_EQ(boxes.Last().icon, platform::Icon::None);
    // previous is unchanged, and the Read file is still written, so the failed look-up only adds
    // one box.
    EXPECT_EQ(previous, "wetter.txt");
    EXPECT_TRUE(ReadBytes(folder + "unlisted/Wetter.txt").contains(" Aussentemperatur          : 12.3 Grad  C\r\n"))
        << "the Read file is written after the box";
}

TEST_F(ReportFileTest, NumbersOutsideTheTableAreNotWritten)
{
    WriteReportFile(0, data, settings, profiles, previous);
    // 0 and 101 lie outside the table and are skipped without a box. Hidden files are listed as
    // well so that a stray ".txt" would be caught.
    WriteReportFile(101, data, settings, profiles, previous);
    EXPECT_TRUE(boxes.Empty());
    EXPECT_TRUE(QDir(folder).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

} // namespace
