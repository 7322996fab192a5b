/*
 * Tests that a main window loads its settings file when created and writes it back when closed.
 * SettingsWindowTest gives each test its own temporary folder, station data, settings object and
 * message-box recorder. Start builds a fresh window on them and Close saves. The tests check the
 * values that reach the components, byte-for-byte round trips of a hand-made fixture, font sizes,
 * the window's outer size, the check action run at startup, schedule errors, the relay mode and
 * read-only folders. ColorFormTest checks the mapping between stored colour integers and QColor.
 */
#include "client/main_window.h"
#include "client/settings_file.h"

#include "common/read_only_file.h"
#include "common/read_only_folder.h"
#include "platform/message_box.h"
#include "platform/serial_port.h"
#include "platform/timer.h"
#include "reports/mailprop_dialog.h"
#include "reports/profiles.h"
#include "reports/program_settings.h"
#include "station/station_data.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QComboBox>
#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

using namespace ventolux;

namespace {

// Returns an empty array when the file cannot be opened, so a missing settings file compares equal
// to no bytes rather than failing here.
QByteArray ReadBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Truncate replaces the whole file, so a test's bytes never mix with those of a previous loop pass
// or window.
void WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// The hand-made settings file with CRLF line ends; several tests edit exact lines of it with
// replace, so those lines must stay as they are.
QByteArray Fixture()
{
    return ReadBytes(QStringLiteral(VENTOLUX_SOURCE_DIR "/tests/client/fixtures/rorav.ini"));
}

// Palette colours stand for the system colour codes, so expectations follow whatever palette the
// test platform supplies.
QColor Palette(QPalette::ColorRole role)
{
    return QApplication::palette().color(QPalette::Active, role);
}

// A main window started in a folder of its own, with its own record and settings.
class SettingsWindowTest : public ::testing::Test {
protected:
    // Every path helper builds on this folder, so a failed temporary folder stops the test before
    // any file is touched.
    void SetUp() override { ASSERT_TRUE(folder.isValid()); }
    // Destroys the window while the message-box recorder still exists; members are destroyed in
    // reverse order, so without this the window would go after boxes.
    void TearDown() override { form.reset(); }

    // The trailing slash is part of the folder string that SettingsFileName and StartFolder take.
    QString Folder() const { return folder.path() + u'/'; }
    QString IniPath() const { return SettingsFileName(Folder()); }

    // A new window: its FormCreate loads rorav.ini.
    void Start()
    {
        // The old window goes first, and settings is emptied before the new window is given data
        // and settings, so nothing carries over from the previous window.
        form.reset();
        settings = ProgramSettings();
        form = std::make_unique<TForm1>(data, settings);
        // StartFolder has to be set before FormCreate, because that is where FormCreate looks for
        // rorav.ini.
        form->StartFolder = Folder();
        form->FormCreate();
    }
    // Closing the window runs FormClose, which saves rorav.ini.
    void Close() { form->close(); }

    // Index n selects group boxes 2 to 11, the range the default test walks.
    QGroupBox* Box(int n) const { return form->ValueBox(n); }

    QTemporaryDir folder;
    station::StationData data{};
    ProgramSettings settings;
    std::unique_ptr<TForm1> form;
    platform::MessageBoxRecorder boxes;
};

TEST_F(SettingsWindowTest, NoFileGivesTheDefaultsToTheComponents)
{
    Start();
    // With no file, the window gets 800 by 600, COM2 and the local relay on 6980, and a log timer
    // that has a zero interval and is not running.
    EXPECT_EQ(form->width(), 800);
    EXPECT_EQ(form->height(), 600);
    EXPECT_EQ(form->ComPort1->Port(), QStringLiteral("COM2"));
    EXPECT_EQ(form->ClientSocket1->Address(), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(form->ClientSocket1->Port(), 6980);
    EXPECT_EQ(form->logtimer->Interval(), 0u);
    EXPECT_FALSE(form->logtimer->Running());
    for (int n = 2; n <= 11; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(form->BoxColor(Box(n)), Palette(QPalette::Window)) << "button face";
        EXPECT_EQ(form->BoxFont(Box(n)).pointSize(), 8);
        // Stored colours are 0x00BBGGRR, so the default font value 8 comes out as red 8, green 0,
        // blue 0.
        EXPECT_EQ(form->BoxFontColor(Box(n)), QColor(8, 0, 0));
    }
    EXPECT_FALSE(form->C1->isChecked());
    EXPECT_EQ(settings, ProgramSettings::Defaults(Folder()));
    EXPECT_EQ(TheProfileTable().ProfileCount, 0);
    EXPECT_EQ(form->NextReadTime, QStringLiteral("00:00"));
    EXPECT_EQ(form->NextImportTime, QStringLiteral("00:00"));
    EXPECT_TRUE(boxes.Empty());
    // Loading alone never creates the settings file; only a close writes it.
    EXPECT_FALSE(QFile::exists(IniPath()));
}

TEST_F(SettingsWindowTest, FirstCloseWritesTheDefaults)
{
    Start();
    Close();
    EXPECT_TRUE(boxes.Empty());

    // The same bytes as the defaults written without a window.
    QTemporaryDir other;
    platform::TIniFile expected(SettingsFileName(other.path() + u'/'));
    // The reference file is written straight from the default settings with an empty profile table
    // and default window settings, so the window must add nothing of its own.
    WriteSettingsFile(expected, ProgramSettings::Defaults(Folder()), ProfileTable(), WindowSettings());
    EXPECT_EQ(ReadBytes(IniPath()), ReadBytes(expected.FileName()));
    EXPECT_TRUE(ReadBytes(IniPath()).contains("Group5=-2147483633\r\n"));
    // The file ends with the profile section, here with zero profiles.
    EXPECT_TRUE(ReadBytes(IniPath()).endsWith("[Profile]\r\nMaxProfil=0\r\n"));
}

TEST_F(SettingsWindowTest, HandMadeFileFeedsTheComponentsAndSurvivesByteForByte)
{
    const QByteArray fixture = Fixture();
    // The fixture has to be in place before Start, since FormCreate reads it.
    WriteBytes(IniPath(), fixture);
    Start();
    EXPECT_EQ(form->width(), 900);
    EXPECT_EQ(form->height(), 700);
    EXPECT_EQ(form->ComPort1->Port(), QStringLiteral("/dev/ttyUSB0"));
    EXPECT_EQ(form->ClientSocket1->Address(), QStringLiteral("192.168.1.5"));
    EXPECT_EQ(form->ClientSocket1->Port(), 7000);
    EXPECT_EQ(form->logtimer->Interval(), 300000u);
    EXPECT_TRUE(form->logtimer->Running());
    EXPECT_EQ(form->BoxColor(form->GroupBox5), Palette(QPalette::Window)) << "-2147483633 is button face";
    EXPECT_EQ(form->BoxColor(form->GroupBox3), QColor(255, 255, 255));
    EXPECT_EQ(form->BoxColor(form->GroupBox6), QColor(192, 192, 192));
    // Stored in BBGGRR order, red and green at 255 with blue 0 give yellow.
    EXPECT_EQ(form->BoxColor(form->GroupBox8), QColor(255, 255, 0)) << "0x00BBGGRR";
    EXPECT_EQ(form->BoxColor(form->GroupBox9), Palette(QPalette::Base)) << "system colour 5, window";
    EXPECT_EQ(form->BoxColor(form->GroupBox10), QColor(0, 0, 0));
    EXPECT_EQ(form->BoxFont(form->GroupBox5).pointSize(), 12);
    EXPECT_EQ(form->BoxFont(form->GroupBox11).pointSize(), 14);
    EXPECT_EQ(form->BoxFontColor(form->GroupBox5), QColor(0, 0, 255));
    EXPECT_EQ(form->BoxFontColor(form->GroupBox10), QColor(0, 128, 0));
    EXPECT_EQ(form->NextReadTime.size(), 5);
    EXPECT_EQ(settings.MyLocator, QStringLiteral("JO31AB"));
    // With ProfileCount 2, Profile(2) is the last entry; its name holds a non-ASCII letter that
    // has to survive both reading and writing.
    EXPECT_EQ(TheProfileTable().ProfileCount, 2);
    EXPECT_EQ(TheProfileTable().Profile(2).Name, QStringLiteral("DB0XYZ-Bü"));

    Close();
    EXPECT_TRUE(boxes.Empty());
    // A load followed by a save must reproduce every byte, including order, line ends and
    // unchanged values.
    EXPECT_EQ(ReadBytes(IniPath()), fixture);
}

TEST_F(SettingsWindowTest, ChangedBoxesAreSavedAndOnlySizeAndColourOfTheFontReturn)
{
    Start();
    // Red is saved as 255, because red sits in the lowest byte of the stored value.
    form->SetBoxColor(form->GroupBox5, QColor(255, 0, 0));
    QFont font(QStringLiteral("DejaVu Serif"), 14);
    font.setBold(true);
    form->SetBoxFont(form->GroupBox5, font);
    form->SetBoxFontColor(form->GroupBox5, QColor(0, 128, 0));
    // The family of an untouched box is the family every box gets on load, since family is not
    // stored.
    const QString defaultFamily = form->BoxFont(form->GroupBox4).family();
    Close();
    const platform::TIniFile ini(IniPath());
    EXPECT_EQ(ini.ReadInteger("Farben", "Group5", 0), 255);
    EXPECT_EQ(ini.ReadInteger("Farben", "Group4", 0), -2147483633) << "an unchanged box keeps the system colour";
    EXPECT_EQ(ini.ReadInteger("Schriften", "Group5Size", 0), 14);
    // The font colour uses the same byte order: green 128 gives 0x008000.
    EXPECT_EQ(ini.ReadInteger("Schriften", "Group5Color", 0), 0x008000);

    Start();
    EXPECT_EQ(form->BoxColor(form->GroupBox5), QColor(255, 0, 0));
    EXPECT_EQ(form->BoxFont(form->GroupBox5).pointSize(), 14);
    EXPECT_EQ(form->BoxFontColor(form->GroupBox5), QColor(0, 128, 0));
    EXPECT_EQ(form->BoxFont(form->GroupBox5).family(), defaultFamily);
    // After the restart only size and colour come back; the serif family and bold were never
    // saved.
    EXPECT_FALSE(form->BoxFont(form->GroupBox5).bold());
}

// Height and Width are the window's outer size, frame included, as a file from the desktop the
// program comes from has them.
TEST_F(SettingsWindowTest, HeightAndWidthAreTheFramedSizeOfTheWindow)
{
    const QByteArray fixture = Fixture();
    WriteBytes(IniPath(), fixture);
    Start();
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    QApplication::processEvents();
    // Width and Height from the file set the framed size, so the client area is smaller by the
    // frame.
    EXPECT_EQ(form->frameGeometry().size(), QSize(900, 700));
    EXPECT_EQ(form->size(), QSize(900, 700) - (form->frameGeometry().size() - form->size()));
    Close();
    {
        const platform::TIniFile ini(IniPath());
        EXPECT_EQ(ini.ReadInteger("WindowPos", "Width", 0), 900) << "saved as the same outer size";
        EXPECT_EQ(ini.ReadInteger("WindowPos", "Height", 0), 700);
    }

    Start();
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    // resize sets the client area, so the saved size is that area plus the frame as measured after
    // processEvents.
    form->resize(640, 480); // by the user: the client area
    QApplication::processEvents();
    const QSize outer = form->frameGeometry().size();
    Close();
    const platform::TIniFile ini(IniPath());
    EXPECT_EQ(ini.ReadInteger("WindowPos", "Width", 0), outer.width());
    EXPECT_EQ(ini.ReadInteger("WindowPos", "Height", 0), outer.height());
}

TEST_F(SettingsWindowTest, FontSizesOfZeroOrBelowAreSavedAsStored)
{
    QByteArray file = Fixture();
    // Each replace must hit an exact fixture line; the assertion below proves all four were found
    // before the file is used.
    file.replace("Group3Size=8\r\n", "Group3Size=0\r\n");
    file.replace("Group4Size=10\r\n", "Group4Size=-12\r\n");
    file.replace("Group6Size=8\r\n", "Group6Size=-2147483648\r\n");
    file.replace("Group7Size=8\r\n", "Group7Size=0\r\n");
    ASSERT_TRUE(file.contains("Group3Size=0\r\n") && file.contains("Group4Size=-12\r\n") &&
                file.contains("Group6Size=-2147483648\r\n") && file.contains("Group7Size=0\r\n"));
    WriteBytes(IniPath(), file);
    Start();
    // A size of zero or below is not applied, so the box keeps the 8-point default even where the
    // fixture had 10.
    EXPECT_EQ(form->BoxFont(form->GroupBox3).pointSize(), 8) << "the font stays as it is";
    EXPECT_EQ(form->BoxFont(form->GroupBox4).pointSize(), 8);
    QFont font = form->BoxFont(form->GroupBox7);
    font.setPointSize(11);
    form->SetBoxFont(form->GroupBox7, font); // changed by the user
    Close();
    EXPECT_TRUE(boxes.Empty());
    QByteArray expected = file;
    // Only the size the user changed is written anew; the other values of zero or below are
    // written back as they were read.
    expected.replace("Group7Size=0\r\n", "Group7Size=11\r\n");
    EXPECT_EQ(ReadBytes(IniPath()), expected);
}

TEST_F(SettingsWindowTest, ActiveAtStartupClicksC1AfterEverythingIsLoaded)
{
    QByteArray file = Fixture();
    file.replace("ActiveAtStartup=0", "ActiveAtStartup=1");
    // The port is a path that does not exist inside the temporary folder, so opening it fails on
    // any machine.
    file.replace("Comport=/dev/ttyUSB0", "Comport=" + QFile::encodeName(folder.filePath("kein-port")));
    WriteBytes(IniPath(), file);

    form.reset();
    settings = ProgramSettings();
    form = std::make_unique<TForm1>(data, settings);
    form->StartFolder = Folder();
    QString portAtClick;
    quint32 logIntervalAtClick = 0;
    quint16 aprsAtClick = 0;
    int profilesAtClick = -1;
    // The handler is connected before FormCreate, so it records the state at the moment of the
    // startup click; it sees the port, the 300000 ms log interval, the APRS interval of 10 and
    // both profiles already loaded.
    QObject::connect(form->C1, &QAction::triggered, form.get(), [&] {
        portAtClick = form->ComPort1->Port();
        logIntervalAtClick = form->logtimer->Interval();
        aprsAtClick = settings.APRSIntervall;
        profilesAtClick = TheProfileTable().ProfileCount;
    });
    form->FormCreate();

    EXPECT_EQ(portAtClick, folder.filePath("kein-port"));
    EXPECT_EQ(logIntervalAtClick, 300000u);
    EXPECT_EQ(aprsAtClick, 10);
    EXPECT_EQ(profilesAtClick, 2);
    EXPECT_TRUE(form->C1->isChecked()) << "the check mark stays set when the port fails to open";
    // The failed port opening gives exactly one error box and leaves the check mark set, so the
    // saved ActiveAtStartup stays true.
    ASSERT_EQ(boxes.Boxes().size(), 1) << "the port that cannot be opened is reported";
    EXPECT_EQ(boxes.Last().icon, platform::Icon::Error);

    Close();
    EXPECT_TRUE(platform::TIniFile(IniPath()).ReadBool("Alles", "ActiveAtStartup", false));
}

TEST_F(SettingsWindowTest, ScheduleEntryThatIsNoTimeIsReportedAndTheSettingsStillLoad)
{
    QByteArray file = Fixture();
    // Only the read schedule gets the time without a leading zero; the import schedule stays
    // valid.
    file.replace("[ReadSchedule]\r\nTime0=07:00\r\n", "[ReadSchedule]\r\nTime0=7:00\r\n");
    WriteBytes(IniPath(), file);
    Start();
    ASSERT_EQ(boxes.Boxes().size(), 1);
    EXPECT_EQ(boxes.Last().text, QStringLiteral("'=7:00' ist keine gültige Uhrzeit"));
    EXPECT_EQ(boxes.Last().icon, platform::Icon::Error);
    EXPECT_EQ(form->NextImportTime.size(), 5) << "the other schedule is still read";
    EXPECT_EQ(settings.MyLocator, QStringLiteral("JO31AB"));
    EXPECT_EQ(TheProfileTable().ProfileCount, 2);
    Close();
    // The close writes back the bytes that were loaded, including the rejected entry.
    EXPECT_EQ(ReadBytes(IniPath()), file) << "the close does not write the defaults over the file";
}

// Loading never opens the relay connection; the mode read stays the mode saved.
TEST_F(SettingsWindowTest, ClientActiveIsReadIntoTheMemberAndTheConnectionStaysClosed)
{
    QTcpServer relay;
    // The server listens on a free local port, so any connection attempt the window makes would
    // show up as pending.
    ASSERT_TRUE(relay.listen(QHostAddress::LocalHost));
    for (const bool clientActive : {true, false}) {
        SCOPED_TRACE(clientActive);
        WriteBytes(IniPath(), "[ClientServer]\r\nClientActive=" + QByteArray::number(int(clientActive)) +
                                  "\r\nRemotePort=" + QByteArray::number(relay.serverPort()) + "\r\nRemoteIP=127.0.0.1\r\n");
        Start();
        EXPECT_EQ(settings.ClientActive, clientActive);
        // The 200 ms wait gives a connection started during load time to arrive before the checks.
        QTest::qWait(200);
        EXPECT_FALSE(form->ClientSocket1->Trying());
        EXPECT_FALSE(relay.hasPendingConnections());
        Close();
        // The default passed is the opposite value, so a missing key would fail the check.
        EXPECT_EQ(platform::TIniFile(IniPath()).ReadBool("ClientServer", "ClientActive", !clientActive), clientActive);
    }
}

// "Beenden" with the program folder read-only: a settings file that may be written is written in
// place; one that may not gets the error box and stays as it was.
TEST_F(SettingsWindowTest, CloseIntoReadOnlyFolderSavesInPlaceOrShowsTheError)
{
    const QByteArray fixture = Fixture();
    for (const bool fileReadOnly : {false, true}) {
        SCOPED_TRACE(fileReadOnly ? "file read-only" : "file writable");
        boxes.Clear();
        WriteBytes(IniPath(), fixture);
        Start();
        // The new size and locator make a saved file differ from the fixture, so an in-place save
        // can be told apart from no save.
        form->resize(300, 200);
        settings.MyLocator = QStringLiteral("JN58TD");
        ReadOnlyFolder readOnly(folder.path());
        // Where the file system still lets the folder be written, for example with elevated
        // rights, the case cannot be tested and is skipped.
        if (!readOnly.Refuses())
            GTEST_SKIP() << "this file system lets the folder be written";
        std::optional<ReadOnlyFile> readOnlyFile;
        if (fileReadOnly) {
            readOnlyFile.emplace(IniPath());
            if (!readOnlyFile->Refuses())
                GTEST_SKIP() << "this file system lets a read-only file be written";
        }
        QSignalSpy closed(form.get(), &TForm1::Closed);
        Close();
        EXPECT_EQ(closed.count(), 1) << "the window closes all the same";
        if (!fileReadOnly) {
            EXPECT_TRUE(boxes.Empty());
            const platform::TIniFile ini(IniPath());
            EXPECT_EQ(ini.ReadString("Alles", "MyLocator", ""), QStringLiteral("JN58TD"));
            EXPECT_EQ(ini.ReadInteger("WindowPos", "Height", 0), form->height());
            EXPECT_NE(form->height(), 700) << "the fixture's height";
            // The folder holds only rorav.ini afterwards, so the save left no other file behind in
            // the read-only folder.
            EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"rorav.ini"}));
            continue;
        }
        ASSERT_EQ(boxes.Boxes().size(), 1);
        EXPECT_EQ(boxes.Last().text, QStringLiteral("In %1 kann nicht geschrieben werden").arg(IniPath()));
        EXPECT_EQ(boxes.Last().caption, platform::ApplicationTitle());
        EXPECT_EQ(boxes.Last().buttons, platform::Buttons::OK);
        EXPECT_EQ(boxes.Last().icon, platform::Icon::Error);
        // Once writing is refused, the file keeps the fixture's bytes and the new locator is lost.
        EXPECT_EQ(ReadBytes(IniPath()), fixture);
    }
}

struct ColorCase {
    const char* name;
    int stored;
    // The stored value and the QColor are compared both ways only when expected is valid;
    // otherwise role names the palette colour.
    QColor expected; // invalid: the palette's colour of `role`
    QPalette::ColorRole role;
};

class ColorFormTest : public ::testing::TestWithParam<ColorCase> {};

TEST_P(ColorFormTest, FromWindows)
{
    const ColorCase& c = GetParam();
    EXPECT_EQ(ColorFromWindows(c.stored), c.expected.isValid() ? c.expected : Palette(c.role));
    if (c.expected.isValid()) {
        // The round trip drops the top byte, which is how a plain colour like 8 or 0x123456 comes
        // back unchanged.
        EXPECT_EQ(ColorToWindows(c.expected), c.stored & 0x00FFFFFF);
    }
}

// The four high-bit values map to palette roles; the rest are BBGGRR colours, where 0x123456 gives
// red 0x56, green 0x34 and blue 0x12.
INSTANTIATE_TEST_SUITE_P(
    Forms, ColorFormTest,
    ::testing::Values(ColorCase{"button_face", -2147483633, QColor(), QPalette::Window},
                      ColorCase{"window", int(0x80000005), QColor(), QPalette::Base},
                      ColorCase{"window_text", int(0x80000008), QColor(), QPalette::Text},
                      ColorCase{"highlight", int(0x8000000D), QColor(), QPalette::Highlight},
                      ColorCase{"default_font_colour_8", 8, QColor(8, 0, 0), QPalette::NoRole},
                      ColorCase{"red", 0x0000FF, QColor(255, 0, 0), QPalette::NoRole},
                      ColorCase{"blue", 0xFF0000, QColor(0, 0, 255), QPalette::NoRole},
                      ColorCase{"mixed", 0x123456, QColor(0x56, 0x34, 0x12), QPalette::NoRole},
                      ColorCase{"white", 0xFFFFFF, QColor(255, 255, 255), QPalette::NoRole}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace

namespace {

TEST_F(SettingsWindowTest, ProfileMenuItemShowsTheProfileDialog)
{
    Start();
    // The profile table outlives the window, so the test clears it before and after using it.
    TheProfileTable().Clear();
    TheProfileTable().Add(QStringLiteral("Read"));
    TPasswordDlg prompt;
    Tmailprop dialog(TheProfileTable(), prompt, form.get());
    // The menu action uses the dialog mailprop points at; it is set back to null before the stack
    // dialog is destroyed.
    mailprop = &dialog;
    bool shownModal = false;
    QStringList entries;
    // The zero-time timer fires only once the event loop runs, which is inside the modal dialog
    // opened by trigger; it records the state and then closes the dialog with Button2.
    QTimer::singleShot(0, &dialog, [&] {
        shownModal = dialog.isVisible() && dialog.isModal();
        for (int i = 0; i < dialog.ComboBox1->count(); ++i)
            entries.append(dialog.ComboBox1->itemText(i));
        dialog.Button2->click();
    });
    EXPECT_EQ(form->Mailbox1->text(), QStringLiteral("Profile..."));
    // trigger returns only after the dialog has been closed, so the values recorded inside the
    // dialog are ready to check.
    form->Mailbox1->trigger();
    mailprop = nullptr;
    EXPECT_TRUE(shownModal);
    EXPECT_EQ(entries, QStringList({"Read"}));
    EXPECT_FALSE(dialog.isVisible());
    TheProfileTable().Clear();
}

} // namespace
