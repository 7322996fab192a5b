/*
 * Tests how the main window writes report files on the first complete data set and how its WinGT
 * and Allgemein menu commands store what their dialogs set. Each test gets a fresh TForm1 on its
 * own temporary program folder with default settings, a fixed clock and a message box recorder.
 * The two dialogs are created on the same settings object and published through the global
 * pointers Algprop and wingtprop, which TearDown clears before destroying them. The global profile
 * table is cleared and refilled with three profiles in SetUp and cleared again in TearDown, so no
 * test sees another's profiles.
 */
#include "client/main_window.h"
#include "platform/clock.h"
#include "platform/ini_file.h"
#include "platform/message_box.h"
#include "reports/algprop_dialog.h"
#include "reports/ordner_dialog.h"
#include "reports/profiles.h"
#include "reports/program_settings.h"
#include "reports/schedule.h"
#include "reports/wingt_dialog.h"
#include "station/station_data.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

using namespace ventolux;

namespace {

// The main window on a record, settings and program folder of its own, with the report dialogs.
class ReportCommands : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        folder = dir.path() + "/";
        settings = ProgramSettings::Defaults(folder);
        form = std::make_unique<TForm1>(data, settings);
        form->StartFolder = folder;
        form->FormCreate();
        // FormCreate loads the settings; the log and APRS files are not what is looked at here.
        settings.autoLog = false;
        settings.autoAPRS = false;
        general = std::make_unique<TAlgprop>(settings, form.get());
        Algprop = general.get();
        folders = std::make_unique<Tordner>();
        wingt = std::make_unique<Twingtprop>(settings, form->ProgramFolder, form->NextImportTime, form->NextReadTime,
                                             *folders);
        wingtprop = wingt.get();

        // The cases below expect a file DB0ABC.txt from profile 2 and none from profile 3, whose
        // WieWinGT mark is off.
        ProfileTable& profiles = TheProfileTable();
        profiles.Clear();
        for (const char* name : {"Rundspruch", "DB0ABC", "DB0XYZ"})
            profiles.Add(name);
        profiles.Profile(1).WieWinGT = true;
        profiles.Profile(2).WieWinGT = true;
        profiles.Profile(3).WieWinGT = false;
    }
    void TearDown() override
    {
        // The global table and pointers are reset before the objects go, so nothing global is left
        // pointing at a destroyed dialog; wingt goes before folders because it was built on
        // *folders.
        TheProfileTable().Clear();
        wingtprop = nullptr;
        Algprop = nullptr;
        wingt.reset();
        folders.reset();
        general.reset();
        form.reset();
    }
    // Only .txt files, sorted by name, so expected lists must be written in alphabetical order.
    QStringList Files() const { return QDir(folder).entryList({"*.txt"}, QDir::Files, QDir::Name); }

    // The fixed time 10:00 on 2002-12-14 is what makes the 09:30 Read time in the WinGT test fall
    // on the next day.
    platform::ClockFixture clock{QDateTime(QDate(2002, 12, 14), QTime(10, 0, 0))};
    platform::MessageBoxRecorder boxes;
    QTemporaryDir dir;
    QString folder;
    station::StationData data;
    ProgramSettings settings;
    std::unique_ptr<TForm1> form;
    std::unique_ptr<TAlgprop> general;
    std::unique_ptr<Tordner> folders;
    std::unique_ptr<Twingtprop> wingt;
};

TEST_F(ReportCommands, FirstCompleteDataSetWritesTheChosenReportFiles)
{
    struct Case {
        bool autoImport;
        bool autoRead;
        QStringList files;
    };
    // Import alone still yields Wetter.txt because profile 1 is marked like WinGT; Read alone
    // yields only Wetter.txt; with neither set, no file is written.
    const Case cases[] = {
        {true, true, {"DB0ABC.txt", "Wetter.txt"}},
        {true, false, {"DB0ABC.txt", "Wetter.txt"}}, // profile 1 gives the Read file
        {false, true, {"Wetter.txt"}},
        {false, false, {}},
    };
    for (const Case& c : cases) {
        for (const QString& file : Files())
            QFile::remove(folder + file);
        settings.autoImport = c.autoImport;
        settings.autoRead = c.autoRead;
        // Both all groups received and the pending flag are needed before FirstCompleteDataSet
        // writes anything.
        form->GroupReceived.fill(true);
        form->FirstDataSetPending = true;
        form->FirstCompleteDataSet();
        EXPECT_EQ(Files(), c.files) << c.autoImport << c.autoRead;
        // The name is remembered in lower case, "wetter.txt", whenever the Read file was written;
        // clearing it gives the next case an empty start.
        EXPECT_EQ(form->PreviousReadFileName, c.files.contains("Wetter.txt") ? "wetter.txt" : "");
        form->PreviousReadFileName.clear();

        // Once per activation only.
        for (const QString& file : Files())
            QFile::remove(folder + file);
        // FirstDataSetPending is not set again here, so this second call must write nothing.
        form->FirstCompleteDataSet();
        EXPECT_TRUE(Files().isEmpty());
    }
    EXPECT_TRUE(boxes.Empty());
}

TEST_F(ReportCommands, ImportAndReadTogetherWriteTheReadFileTwice)
{
    // Profile 1 is marked like the WinGT import: the import loop writes the Read file, and the
    // Read step writes it again. A Read folder that does not exist shows each of the two writes.
    settings.WinGTRead = folder + "kein-ordner/";
    settings.autoImport = true;
    settings.autoRead = true;
    form->GroupReceived.fill(true);
    form->FirstDataSetPending = true;
    form->FirstCompleteDataSet();
    ASSERT_EQ(boxes.Boxes().size(), 2);
    for (const auto& box : boxes.Boxes()) {
        EXPECT_EQ(box.caption, "Read");
        EXPECT_EQ(box.text, "Fehler beim Erstellen der Read-Datei");
    }
    // Only the Read file goes to the missing folder; the profile file still lands in the program
    // folder.
    EXPECT_EQ(Files(), QStringList{"DB0ABC.txt"});
}

TEST_F(ReportCommands, WithoutAllGroupsNothingIsWritten)
{
    // The fourth flag is false, so one missing group is enough to hold back every report file.
    form->GroupReceived = {true, true, true, false, true};
    form->FirstDataSetPending = true;
    form->FirstCompleteDataSet();
    EXPECT_TRUE(Files().isEmpty());
}

TEST_F(ReportCommands, WinGTMenuStoresTheDialog)
{
    // Queued so that it runs from the event loop the menu command enters while the dialog is open;
    // Button3 ends the dialog so trigger returns.
    QTimer::singleShot(0, wingt.get(), [&] {
        wingt->Edit1->setText("1130");
        wingt->Button5->click();
        wingt->Edit2->setText("0930");
        wingt->Button6->click();
        wingt->Button3->click();
    });
    form->WinGT1->trigger();
    const platform::TIniFile ini(folder + "rorav.ini");
    // The dialog stores "1130" as "11:30", in the rorav.ini of the test folder.
    EXPECT_EQ(LoadScheduleList(ini, "Import"), QStringList({"11:30"}));
    EXPECT_EQ(LoadScheduleList(ini, "Read"), QStringList({"09:30"}));
    EXPECT_EQ(form->NextImportTime, "11:30");
    EXPECT_EQ(form->NextReadTime, "09:30"); // due tomorrow at 10:00
    EXPECT_TRUE(boxes.Empty());
}

TEST_F(ReportCommands, AllgemeinMenuStoresTheDialog)
{
    QTimer::singleShot(0, general.get(), [&] {
        general->UTCdelta->setCurrentIndex(general->UTCdelta->findText("-05"));
        general->Button1->click();
    });
    form->Allgemein1->trigger();
    // The "-05" entry sits at index 17 of the UTCdelta list and gives a time zone of -5.
    EXPECT_EQ(settings.ZeitzoneIndex, 17);
    EXPECT_EQ(settings.Zeitzone, -5);
}

} // namespace
