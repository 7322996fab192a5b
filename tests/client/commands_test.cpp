// The main menu's commands that write a report file at once, print the Read file and open the
// read-me page; end to end, the simulator's values through a pseudo-terminal into the files.
#include "client/main_window.h"
#include "common/wait_until.h"
#include "platform/clock.h"
#include "platform/message_box.h"
#include "platform/serial_port.h"
#include "platform/text_file.h"
#include "reports/profiles.h"
#include "reports/program_settings.h"
#include "station/station_data.h"
#include "tools/pty_pair.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

#include <memory>

using namespace ventolux;

namespace {


// An "lp" early on PATH that records each call's arguments, one line per call.
class StandInLp {
public:
    // The constructor writes an executable `lp` shell script into its own temporary folder and
    // puts that folder at the front of PATH, so any later lookup of `lp` finds the script first.
    // The script appends all its arguments, joined by spaces through `"$*"`, as one line to the
    // `calls` file. Calls() therefore cannot tell one argument with a space from two arguments.
    StandInLp()
    {
        record_ = bin_.path() + "/calls";
        QFile script(bin_.path() + "/lp");
        script.open(QIODevice::WriteOnly);
        script.write("#!/bin/sh\nprintf '%s\\n' \"$*\" >> '" + QFile::encodeName(record_) + "'\n");
        script.close();
        // Without the owner's execute bit the shell would not run the script, and the print
        // command would find no usable `lp`.
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        oldPath_ = qgetenv("PATH");
        qputenv("PATH", QFile::encodeName(bin_.path()) + ":" + oldPath_);
    }
    // PATH is restored in the destructor body, which runs before the member `bin_` is destroyed
    // and its folder removed, so PATH never points at a removed folder while this object lives.
    ~StandInLp() { qputenv("PATH", oldPath_); }
    StandInLp(const StandInLp&) = delete;
    StandInLp& operator=(const StandInLp&) = delete;

    // An empty list comes back while the script has not yet run, because the record file does not
    // exist until the first call. SkipEmptyParts drops the empty piece after the trailing newline,
    // so two calls give two entries.
    QStringList Calls() const
    {
        QFile file(record_);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromLocal8Bit(file.readAll()).split('\n', Qt::SkipEmptyParts);
    }
    // Waits until `count` calls are recorded.
    QStringList WaitForCalls(int count) const
    {
        // The script runs as a process of its own, so its line can appear after trigger() has
        // returned. This polls Calls() until it holds at least `count` lines, then returns
        // whatever is recorded at that point; a short list shows up as a mismatch in the caller's
        // expectation.
        WaitUntil([&] { return Calls().size() >= count; });
        return Calls();
    }

private:
    QTemporaryDir bin_;
    QString record_;
    QByteArray oldPath_;
};

// Records what QDesktopServices is asked to open.
class OpenRecorder : public QObject {
    Q_OBJECT
public:
    // While this handler is registered, QDesktopServices hands each file URL to Open() instead of
    // starting a program. The destructor unregisters it so that no later call reaches a destroyed
    // object.
    OpenRecorder() { QDesktopServices::setUrlHandler("file", this, "Open"); }
    ~OpenRecorder() override { QDesktopServices::unsetUrlHandler("file"); }
    QList<QUrl> urls;
public slots:
    void Open(const QUrl& url) { urls << url; }
};

// The main window on a record, settings and program folder of its own, with three profiles.
class Commands : public ::testing::Test {
protected:
    // StartFolder is set before FormCreate() so the form works in the temporary folder. The
    // automatic import, read, log and APRS switches are turned off after FormCreate(), so the only
    // files in the folder are those the triggered command writes. Profiles are numbered from 1 in
    // the order added: Profile(2) is DB0ABC and Profile(3) is DB0XYZ.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        folder = dir.path() + "/";
        settings = ProgramSettings::Defaults(folder);
        form = std::make_unique<TForm1>(data, settings);
        form->StartFolder = folder;
        form->FormCreate();
        settings.autoImport = settings.autoRead = settings.autoLog = settings.autoAPRS = false;
        ProfileTable& profiles = TheProfileTable();
        profiles.Clear();
        for (const char* name : {"Rundspruch", "DB0ABC", "DB0XYZ"})
            profiles.Add(name);
        profiles.Profile(2).WieWinGT = false; // a daily profile: the command writes it all the same
        profiles.Profile(3).WieWinGT = true;
        // The temperature is held in tenths of a degree: -53 appears in the report as "-5.3 Grad
        // C".
        data.TempOut.Current = -53;
    }
    void TearDown() override
    {
        // If a test switched the port active (C1 checked), C1Click() switches it off before the
        // form goes. The form is reset before the profile table is cleared.
        if (form && form->C1->isChecked())
            form->C1Click();
        form.reset();
        TheProfileTable().Clear();
    }
    QStringList Files() const { return QDir(folder).entryList({"*.txt"}, QDir::Files, QDir::Name); }
    QStringList Lines(const QString& name) const { return platform::ReadTextLines(folder + name); }
    // The window is made active first because Qt fires window shortcuts only in the active window;
    // the Ctrl+key press would otherwise reach no menu action.
    void PressOnWindow(int key)
    {
        form->activateWindow();
        QApplication::setActiveWindow(form.get());
        QTest::keyClick(form.get(), Qt::Key(key), Qt::ControlModifier);
    }

    platform::ClockFixture clock{QDateTime(QDate(2002, 12, 14), QTime(10, 0, 0))};
    platform::MessageBoxRecorder boxes;
    QTemporaryDir dir;
    QString folder;
    station::StationData data;
    ProgramSettings settings;
    std::unique_ptr<TForm1> form;
};

TEST_F(Commands, ImportNowWritesProfileTwoWhateverItsInterval)
{
    // Each pass removes the written file at its end, so Files() in the next pass sees only that
    // pass's output.
    for (bool wieWinGT : {false, true}) {
        TheProfileTable().Profile(2).WieWinGT = wieWinGT;
        form->JETZTerstellen1->trigger();
        EXPECT_EQ(Files(), QStringList{"DB0ABC.txt"}) << wieWinGT;
        EXPECT_TRUE(Lines("DB0ABC.txt").contains(" Aussentemperatur          : -5.3 Grad  C"));
        QFile::remove(folder + "DB0ABC.txt");
    }
    EXPECT_TRUE(boxes.Empty());
}

TEST_F(Commands, ReadNowWritesTheReadFileWhetherOrNotActive)
{
    ASSERT_FALSE(form->C1->isChecked());
    form->JETZTReaderstellen1->trigger();
    EXPECT_EQ(Files(), QStringList{"Wetter.txt"});
    EXPECT_TRUE(Lines("Wetter.txt").contains(" Aussentemperatur          : -5.3 Grad  C"));
    EXPECT_TRUE(boxes.Empty());
}

TEST_F(Commands, PrintWritesTheReadFileAndHandsItToLp)
{
    StandInLp lp;
    form->Drucken1->trigger();
    EXPECT_EQ(Files(), QStringList{"Wetter.txt"});
    // `lp` gets exactly one argument: the full path of the Read file in the program folder.
    EXPECT_EQ(lp.WaitForCalls(1), QStringList{folder + "Wetter.txt"});
    EXPECT_TRUE(boxes.Empty());
}

TEST_F(Commands, PrintWithoutLpShowsNothing)
{
    const QByteArray path = qgetenv("PATH");
    // PATH holds only the empty temporary folder until the command returns, so no `lp` can be
    // found. The file is still written and no box is shown.
    qputenv("PATH", QFile::encodeName(dir.path()));
    form->Drucken1->trigger();
    qputenv("PATH", path);
    EXPECT_EQ(Files(), QStringList{"Wetter.txt"});
    EXPECT_TRUE(boxes.Empty());
}

TEST_F(Commands, ReadMeOpensReadmeHtmOfTheCurrentFolderOrNothing)
{
    OpenRecorder opened;
    const QString previous = QDir::currentPath();
    QTemporaryDir current;
    // The current folder is a fresh empty one, so the first trigger finds no readme.htm and opens
    // nothing.
    ASSERT_TRUE(QDir::setCurrent(current.path()));

    form->ReadMe1->trigger();
    EXPECT_TRUE(opened.urls.isEmpty());

    QFile page(current.path() + "/readme.htm");
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.close();
    form->ReadMe1->trigger();
    QDir::setCurrent(previous);
    EXPECT_EQ(opened.urls, QList<QUrl>{QUrl::fromLocalFile(current.path() + "/readme.htm")});
    EXPECT_TRUE(boxes.Empty());
}

TEST_F(Commands, EndToEndKeysWriteFromReceivedValuesAndPrintAfterAFailedWrite)
{
    // The form listens on the pair's first end and the simulator writes to the second.
    sim::PtyPair pair;
    ASSERT_TRUE(pair.IsReady()) << pair.ErrorText().toStdString();
    StandInLp lp;
    form->show();
    form->ComPort1->SetPort(pair.First());
    form->C1->trigger();
    ASSERT_TRUE(form->C1->isChecked());
    ASSERT_TRUE(form->ComPort1->Connected());

    // A fixed station clock: with the PC's clock some seconds give an 8F group whose checksum is
    // the 9F start byte, and the 9F reader cuts a false packet over the real 9F group.
    QProcess sim;
    sim.start(qEnvironmentVariable("TOOLS_DIR") + "/stationsim",
              {"--device", pair.Second(), "--count", "1", "--interval-ms", "0", "--time", "07:05:09", "--date",
               "03.06", "--temp-out", "12.7", "--hum-out", "64", "--gust", "8.4", "--dir", "225"});
    ASSERT_TRUE(sim.waitForFinished(30000)) << sim.errorString().toStdString();
    ASSERT_EQ(sim.exitCode(), 0) << sim.readAllStandardError().toStdString();
    // The gust is stored in tenths: the simulator's 8.4 m/s arrives as 84. Waiting for it means
    // the round has been taken into `data` before the keys are pressed.
    ASSERT_TRUE(WaitUntil([&] { return data.Wind.GustSpeed == 84; }));

    // Together, the two key presses must produce both the profile file and the Read file from the
    // received values.
    PressOnWindow(Qt::Key_R);
    PressOnWindow(Qt::Key_I);
    EXPECT_EQ(Files(), (QStringList{"DB0ABC.txt", "Wetter.txt"}));
    for (const char* file : {"DB0ABC.txt", "Wetter.txt"}) {
        const QStringList lines = Lines(file);
        EXPECT_TRUE(lines.contains(" Aussentemperatur          : 12.7 Grad  C")) << file;
        EXPECT_TRUE(lines.contains(" Aussenfeuchte             : 64%")) << file;
        EXPECT_TRUE(lines.contains(" Windgeschwindigkeit       : 8.4 m/s")) << file;
    }
    EXPECT_TRUE(boxes.Empty());

    // The Read folder cannot take the file: the Read writer's box, and the print command all the same.
    settings.WinGTRead = folder + "kein-ordner/";
    PressOnWindow(Qt::Key_P);
    ASSERT_EQ(boxes.Boxes().size(), 1);
    EXPECT_EQ(boxes.Last().caption, "Read");
    EXPECT_EQ(boxes.Last().text, "Fehler beim Erstellen der Read-Datei");
    EXPECT_EQ(lp.WaitForCalls(1), QStringList{folder + "kein-ordner/Wetter.txt"});
}

} // namespace

#include "commands_test.moc"
