/*
 * Drives the main window's three ASYNOP menu commands, its status panel and its ASYNOP settings
 * dialog against a temporary program folder and a fixed clock. The fixture sets the bulletin
 * record once in SetUp. Each test then calls Start, which builds a fresh form over the fixture's
 * own data and settings objects. Message boxes are recorded instead of shown, so each test can
 * assert on their texts. After each test, TearDown clears the global dialog pointer and then
 * destroys the form.
 */
#include "client/main_window.h"
#include "platform/clock.h"
#include "platform/message_box.h"
#include "platform/text_file.h"
#include "reports/asynop_bulletin.h"
#include "reports/asynopprop_dialog.h"
#include "reports/program_settings.h"
#include "station/station_data.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include "asynop_record.h"

#include <memory>

using namespace ventolux;

namespace {

// The main window in a program folder of its own, inactive, on its own record and settings.
class AsynopCommands : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Stops here if no temporary folder could be made, before any path is built from it.
        ASSERT_TRUE(dir.isValid());
        // The trailing slash lets later paths be built by plain concatenation, such as folder +
        // "ziel.txt".
        folder = dir.path() + "/";
        SetAsynopRecord(data);
    }
    void TearDown() override
    {
        // The settings-dialog test publishes a stack dialog through this global, so it is cleared
        // before that dialog is gone.
        asynopprop = nullptr;
        form.reset();
    }
    void Start()
    {
        // The form keeps working on this very object: the start test reads the sender that the
        // form loaded back from settings.
        settings = ProgramSettings();
        form = std::make_unique<TForm1>(data, settings);
        // Must be set before FormCreate, so that startup finds rorav.ini and the working file in
        // the temporary folder.
        form->StartFolder = folder;
        form->FormCreate();
    }
    void WriteFile(const QString& path, const QByteArray& bytes)
    {
        // Truncate ensures a file left from earlier content holds only the given bytes.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    QString Work() const { return AsynopWorkFile(folder); }
    QString Panel0() const { return form->StatusBar1->PanelText(0); }

    // Every bulletin date and time expected below derives from this moment, 14.12.2002 13:05:10.
    platform::ClockFixture clock{QDateTime(QDate(2002, 12, 14), QTime(13, 5, 10))};
    platform::MessageBoxRecorder boxes;
    QTemporaryDir dir;
    QString folder;
    station::StationData data;
    ProgramSettings settings;
    std::unique_ptr<TForm1> form;
};

} // namespace

TEST_F(AsynopCommands, TheThreeMenuItemsBuildABulletinInTheProgramFolder)
{
    Start();
    EXPECT_EQ(Panel0(), "ASYNOP:") << "no working file yet";
    // The target file and the archive are set only so their absence afterwards proves the menu
    // commands neither copy nor archive.
    settings.ASYNOPDatei = folder + "ziel.txt";
    settings.ASYNOPArchiv = true;
    ASSERT_FALSE(form->C1->isChecked());

    QMenu* file = form->D1->menu();
    ASSERT_TRUE(file->actions().contains(form->JETZTASYNOPerstellen1));
    QMenu* asynop = form->JETZTASYNOPerstellen1->menu();
    ASSERT_TRUE(asynop);
    // The submenu must hold exactly these three actions, in this order.
    EXPECT_EQ(asynop->actions(), QList<QAction*>({form->NeueDatei, form->ZeileAnh, form->Dateieende}));

    form->JETZTASYNOPerstellen1->trigger(); // the parent item carries no command
    EXPECT_FALSE(QFile::exists(Work()));
    form->NeueDatei->trigger();
    form->ZeileAnh->trigger();
    // Moving the clock six hours changes only the day-hour group of the second report, from 14121
    // to 14181.
    platform::AdvanceClock(6 * 3600 * 1000);
    form->ZeileAnh->trigger();
    form->Dateieende->trigger();

    // The heading carries the start time and the short and long dates; the two report lines differ
    // only in their hour group, then the end block follows.
    const QStringList expected = {
        "ASYNOP@DL        de:QQ0QQ 14.12.2002 13:05:10   10        0 Bytes",
        "ASYNOP QQ0QQ 14.12.02",
        "",
        "Wetterdaten WMR918",
        "",
        "ASYNOP 021214",
        "SXSX",
        "QQ0QQ  14121 99505 10080 16/// /2705 10215 29065 49987 52/// 6002=",
        "QQ0QQ  14181 99505 10080 16/// /2705 10215 29065 49987 52/// 6002=",
        "/QAM/",
        "",
        "",
    };
    EXPECT_EQ(platform::ReadTextLines(Work()), expected);
    EXPECT_TRUE(boxes.Empty());
    EXPECT_FALSE(QFile::exists(settings.ASYNOPDatei)) << "the commands copy nothing";
    EXPECT_FALSE(QFile::exists(folder + "ASYNOP-Archiv"));

    // The status panel read "ASYNOP:" while no working file existed, and it now shows the marker
    // for an existing one.
    form->ShowAsynopStatus();
    EXPECT_EQ(Panel0(), "ASYNOP: XXX");
}

TEST_F(AsynopCommands, AppendAndEndWithoutWorkFile)
{
    // With no NeueDatei first, each command fails on its own: one box each, and neither creates
    // the working file.
    Start();
    form->ZeileAnh->trigger();
    form->Dateieende->trigger();
    ASSERT_EQ(boxes.Boxes().size(), 2);
    EXPECT_EQ(boxes.Boxes()[0].text, "Konnte Zeile nicht in ASYNOP-Datei einfügen");
    EXPECT_EQ(boxes.Boxes()[1].text, "ASYNOP-Datei konnte nicht beendet werden");
    EXPECT_EQ(boxes.Boxes()[1].caption, "Fehler");
    EXPECT_FALSE(QFile::exists(Work()));
}

TEST_F(AsynopCommands, StartShowsTheStatusWithTheLoadedSenderAlsoWhenTheActivationFails)
{
    // The ini uses CRLF lines and names a port path inside the empty folder, so the activation
    // asked for at startup fails with one box.
    WriteFile(folder + "rorav.ini", "[Alles]\r\nActiveAtStartup=1\r\nComport=" + QFile::encodeName(folder)
                                        + "kein-port\r\n[ASYNOP]\r\nASYNOPAbsender=DL1ABC\r\n");
    // A working file that already holds report lines, so the status at startup has a bulletin to
    // show.
    WriteFile(Work(), "kopf\r\nSXSX\r\nDL1ABC 14001 x=\r\nDL1ABC 14061 x=\r\nDL1ABC 14121 x=\r\n");
    Start();
    EXPECT_TRUE(form->C1->isChecked());
    ASSERT_EQ(boxes.Boxes().size(), 1) << "the port that cannot be opened";
    EXPECT_EQ(settings.ASYNOPAbsender, "DL1ABC");
    EXPECT_EQ(Panel0(), "ASYNOP: XXX");
}

TEST_F(AsynopCommands, SettingsDialogWithALetterInTheQuadrant)
{
    Start();
    // Built on the stack and published through the global, so the menu action shows this instance.
    Tasynopprop dialog(settings, form->ProgramFolder, form.get());
    asynopprop = &dialog;
    settings.ASYNOPWochenordner = true;
    // A zero-delay single shot runs only once the dialog's own modal loop turns, so the fields are
    // filled while it is shown.
    QTimer::singleShot(0, &dialog, [&dialog] {
        dialog.Absender->setText("DL1ABC");
        dialog.Edit4->setText("482");
        dialog.Edit6->setText("x");
        dialog.CheckBox3->setChecked(false);
        dialog.OKButton->click();
    });
    form->ASYNOP1->trigger();
    EXPECT_TRUE(QFile::exists(Work())) << "the showing started a bulletin";
    ASSERT_EQ(boxes.Boxes().size(), 1);
    // The non-integer field raises one box, yet the other fields are still taken, as the checks
    // that follow show.
    EXPECT_EQ(boxes.Last().text, "'x' ist kein gültiger Integerwert");
    EXPECT_EQ(boxes.Last().caption, platform::ApplicationTitle());
    EXPECT_EQ(settings.ASYNOPAbsender, "DL1ABC");
    EXPECT_EQ(settings.ASYNOPLat, "482");
    EXPECT_EQ(settings.ASYNOPDatei, folder + "asynoptmp.txt");
    EXPECT_EQ(settings.ASYNOPErdquadrant, 1);
    EXPECT_TRUE(settings.ASYNOPWochenordner);
}
