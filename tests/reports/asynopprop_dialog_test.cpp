/*
 * Drives the ASYNOP settings dialog through a fixture that gives each test a fresh temporary
 * program folder, default settings for it, a clock fixed at 14.12.2002 14:22:40 and a recorder of
 * message boxes. Tests either call FormShow to fill the controls from the settings and the working
 * file, or hand edits and a closing button to WhenOpen and run the dialog with RunAsynopDialog,
 * then check what reached the settings. The browse test also points the global ordner at a local
 * chooser while Button3 is clicked.
 */
#include "common/read_only_folder.h"
#include "common/when_open.h"
#include "platform/clock.h"
#include "platform/exception.h"
#include "platform/message_box.h"
#include "platform/text_file.h"
#include "reports/asynop_bulletin.h"
#include "reports/asynopprop_dialog.h"
#include "reports/ordner_dialog.h"
#include "reports/program_settings.h"
#include "station/station_data.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QFileSystemModel>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTreeView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

using namespace ventolux;

namespace {

// The clock and the box recorder are members, so they stay in effect for the whole test; the
// dialog is made in SetUp only after the folder and the settings exist.
class AsynopDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The trailing separator matters: expected paths are built as folder plus a file name, and
        // the folder label is compared against this exact string.
        folder = dir.path() + "/";
        settings = ProgramSettings::Defaults(folder);
        // The dialog works on this settings object, not a copy: tests change settings and see the
        // next FormShow follow, and OK writes back into it.
        dialog = std::make_unique<Tasynopprop>(settings, folder);
    }
    // Every control set to something other than the defaults.
    void EditAll()
    {
        dialog->Label3->setText("/daten/wetter");
        dialog->Edit1->setText("asynop.txt");
        // Button 1 is the four-times-a-day choice, which OK stores as ASYNOPIntervall true.
        dialog->IntervallItems->button(1)->setChecked(true);
        dialog->CheckBox1->setChecked(true);
        dialog->CheckBox2->setChecked(true);
        dialog->CheckBox3->setChecked(true);
        dialog->Absender->setText("DL1ABC");
        dialog->Empf->setText("ASYNOP@DB0XYZ");
        dialog->Edit2->setText("Wetter aus Köln");
        dialog->Edit3->setText("73");
        dialog->Edit4->setText("482");
        dialog->Edit5->setText("113");
        dialog->Edit6->setText("3");
    }

    // This time appears in the working file's header line and as 14.12.02 in the subject.
    platform::ClockFixture clock{QDateTime(QDate(2002, 12, 14), QTime(14, 22, 40))};
    platform::MessageBoxRecorder boxes;
    QTemporaryDir dir;
    QString folder;
    ProgramSettings settings;
    std::unique_ptr<Tasynopprop> dialog;
};

} // namespace

// Checks captions, tabs and flags straight after construction; Edit1 holds asynop.txt here, while
// a later FormShow puts the default asynoptmp.txt in it.
TEST_F(AsynopDialogTest, ControlsAndCaptions)
{
    EXPECT_EQ(dialog->windowTitle(), "ASYNOP");
    EXPECT_EQ(dialog->PageControl1->tabText(0), "Datei");
    EXPECT_EQ(dialog->PageControl1->tabText(1), "Daten");
    EXPECT_EQ(dialog->Edit1->text(), "asynop.txt");
    EXPECT_EQ(dialog->Intervall->title(), "Intervall");
    EXPECT_EQ(dialog->Intervall->toolTip(), "Um 00:00, 06:00, 12:00, 18:00 Uhr wird eine Datenzeile an die ASYNOP- "
                                            "Datei angehängt oder eine Datei erstellt");
    EXPECT_EQ(dialog->IntervallItems->button(0)->text(), "Tageszusammenfassung");
    EXPECT_EQ(dialog->IntervallItems->button(1)->text(), "4x pro Tag");
    EXPECT_EQ(dialog->Button3->text(), "Durchsuchen...");
    EXPECT_EQ(dialog->CheckBox1->text(), "ASYNOP Dateien archivieren");
    EXPECT_EQ(dialog->CheckBox2->text(), "Einen Ordner für jeden Monat anlegen");
    EXPECT_EQ(dialog->CheckBox3->text(), "Einen Ordner für jede Woche anlegen");
    EXPECT_TRUE(dialog->Memo1->isReadOnly());
    EXPECT_FALSE(dialog->Betreff->isEnabled());
    EXPECT_EQ(dialog->Label2->text(), "Änderungen werden erst beim Erstellen der nächsten ASYNOP-Datei sichtbar");
    EXPECT_EQ(dialog->Label10->text(), "wird aus Locator ermittelt oder 3 bzw. 4 stellige Angaben in 1/10 Grad");
    // 32767 is QLineEdit's own default maximum length, so none of these fields has a tighter
    // limit.
    for (const char* name : {"Absender", "Empf", "Betreff", "Edit2", "Edit3", "Edit4", "Edit5", "Edit6", "Edit1"})
        EXPECT_EQ(dialog->findChild<QLineEdit*>(name)->maxLength(), 32767) << name;
    EXPECT_EQ(dialog->OKButton->text(), "OK");
    EXPECT_TRUE(dialog->OKButton->isDefault());
    EXPECT_EQ(dialog->CancelButton->text(), "Abbrechen");
}

// With no working file, the first FormShow creates it from the default settings and shows its
// seven lines.
TEST_F(AsynopDialogTest, FirstShowingCreatesTheWorkFileAndShowsItsLines)
{
    ASSERT_FALSE(QFile::exists(AsynopWorkFile(folder)));
    dialog->FormShow();
    const QStringList lines = platform::ReadTextLines(AsynopWorkFile(folder));
    ASSERT_EQ(lines.size(), 7);
    EXPECT_EQ(lines[0], "ASYNOP@DL        de:QQ0QQ 14.12.2002 14:22:40   10        0 Bytes");
    EXPECT_EQ(lines[6], "SXSX");
    // The memo holds exactly the file's lines joined with newlines, with no trailing newline.
    EXPECT_EQ(dialog->Memo1->toPlainText(), lines.join(u'\n'));
    // The default file lies in the program folder, so the label shows that folder with its
    // separator.
    EXPECT_EQ(dialog->Label3->text(), folder);
    EXPECT_EQ(dialog->Edit1->text(), "asynoptmp.txt");
    EXPECT_EQ(dialog->Absender->text(), "QQ0QQ");
    // The subject is ASYNOP, the sender and the clock's date with a two-digit year; the field is
    // disabled, so only the sender changes it.
    EXPECT_EQ(dialog->Betreff->text(), "ASYNOP QQ0QQ 14.12.02");
    EXPECT_EQ(dialog->Empf->text(), "ASYNOP@DL");
    EXPECT_EQ(dialog->IntervallItems->checkedId(), 0);
    EXPECT_EQ(dialog->Edit2->text(), "Wetterdaten WMR918");
    EXPECT_EQ(dialog->Edit3->text(), "");
    EXPECT_EQ(dialog->Edit4->text(), "505");
    EXPECT_EQ(dialog->Edit5->text(), "080");
    EXPECT_EQ(dialog->Edit6->text(), "1");
    // Creating the file succeeded, so no message box came up.
    EXPECT_TRUE(boxes.Empty());

    // An existing working file is shown as it is, not started anew.
    AsynopAppendReport({}, settings, folder, platform::Now());
    settings.ASYNOPIntervall = true;
    settings.ASYNOPArchiv = true;
    settings.ASYNOPWochenordner = true;
    settings.ASYNOPDatei = "/daten/wetter/asynop.txt";
    dialog->FormShow();
    EXPECT_EQ(dialog->Memo1->toPlainText().split(u'\n').size(), 8);
    EXPECT_EQ(dialog->IntervallItems->checkedId(), 1);
    EXPECT_TRUE(dialog->CheckBox1->isChecked());
    // ASYNOPMonatsordner was never set here, so its box stays unchecked while the week box follows
    // ASYNOPWochenordner.
    EXPECT_FALSE(dialog->CheckBox2->isChecked());
    EXPECT_TRUE(dialog->CheckBox3->isChecked());
    // The stored path is split at its last separator: the folder with its slash goes to the label,
    // the name to Edit1.
    EXPECT_EQ(dialog->Label3->text(), "/daten/wetter/");
    EXPECT_EQ(dialog->Edit1->text(), "asynop.txt");
}

TEST_F(AsynopDialogTest, WorkFileThatCannotBeMadeLeavesTheMemoEmpty)
{
    ReadOnlyFolder readOnly(dir.path());
    // Where the folder still accepts new files, the failure cannot be produced, so the test is
    // skipped.
    if (!readOnly.Refuses())
        GTEST_SKIP() << "the folder accepts new files";
    dialog->FormShow();
    ASSERT_EQ(boxes.Boxes().size(), 1);
    EXPECT_EQ(boxes.Last().text, "ASYNOP-Datei konnte nicht eröffnet werden");
    // Only the memo is left empty; the other controls are filled as usual.
    EXPECT_TRUE(dialog->Memo1->toPlainText().isEmpty());
    EXPECT_EQ(dialog->Absender->text(), "QQ0QQ");
}

TEST_F(AsynopDialogTest, TypingInAbsenderChangesBetreffAtEveryKey)
{
    dialog->FormShow();
    dialog->Absender->clear();
    // The cleared sender still takes its place, leaving two blanks between ASYNOP and the date.
    EXPECT_EQ(dialog->Betreff->text(), "ASYNOP  14.12.02");
    const QString typed = "DL1ABC";
    for (int i = 0; i < typed.size(); ++i) {
        // keyClick sends real key events, so Betreff is checked after each single character.
        QTest::keyClick(dialog->Absender, typed[i].toLatin1());
        EXPECT_EQ(dialog->Betreff->text(), "ASYNOP " + typed.left(i + 1) + " 14.12.02");
    }
    QTest::keyClick(dialog->Absender, Qt::Key_Backspace);
    EXPECT_EQ(dialog->Betreff->text(), "ASYNOP DL1AB 14.12.02");
}

TEST_F(AsynopDialogTest, OkTakesEveryControl)
{
    // The edits and the OK click handed to WhenOpen are what RunAsynopDialog must copy into the
    // settings, joining label and Edit1 into ASYNOPDatei.
    WhenOpen(*dialog, [&] { EditAll(); }, dialog->OKButton);
    RunAsynopDialog(*dialog);
    EXPECT_EQ(settings.ASYNOPDatei, "/daten/wetter/asynop.txt");
    EXPECT_TRUE(settings.ASYNOPIntervall);
    EXPECT_TRUE(settings.ASYNOPArchiv);
    EXPECT_TRUE(settings.ASYNOPMonatsordner);
    EXPECT_TRUE(settings.ASYNOPWochenordner);
    EXPECT_EQ(settings.ASYNOPAbsender, "DL1ABC");
    EXPECT_EQ(settings.ASYNOPEmpf, "ASYNOP@DB0XYZ");
    EXPECT_EQ(settings.ASYNOPVor, "Wetter aus Köln");
    EXPECT_EQ(settings.ASYNOPNach, "73");
    EXPECT_EQ(settings.ASYNOPLat, "482");
    EXPECT_EQ(settings.ASYNOPLong, "113");
    EXPECT_EQ(settings.ASYNOPErdquadrant, 3);

    // A leading blank in " 5" is accepted; 300 exceeds eight bits and becomes 300 - 256 = 44.
    struct Case { QString folder, quadrant; QString path; quint8 stored; };
    const Case cases[] = {
        {"/daten/wetter/", "7", "/daten/wetter/asynop.txt", 7},
        {"/", " 5", "/asynop.txt", 5},
        {"", "300", folder + "asynop.txt", 44}, // an empty folder is the program folder; 8 bits kept
    };
    // The same dialog is reused, so each run starts from what the previous OK stored.
    for (const Case& c : cases) {
        WhenOpen(*dialog, [&] {
            dialog->Label3->setText(c.folder);
            dialog->Edit1->setText("asynop.txt");
            dialog->Edit6->setText(c.quadrant);
        }, dialog->OKButton);
        RunAsynopDialog(*dialog);
        EXPECT_EQ(settings.ASYNOPDatei, c.path) << c.folder.toStdString();
        EXPECT_EQ(settings.ASYNOPErdquadrant, c.stored) << c.quadrant.toStdString();
    }
}

TEST_F(AsynopDialogTest, CancelChangesNothing)
{
    dialog->FormShow();
    const ProgramSettings before = settings;
    // Whatever is typed, Cancel must leave the settings equal to the copy taken before the run.
    WhenOpen(*dialog, [&] { EditAll(); }, dialog->CancelButton);
    RunAsynopDialog(*dialog);
    EXPECT_EQ(settings, before);
    // The next showing shows the stored settings again.
    dialog->FormShow();
    EXPECT_EQ(dialog->Absender->text(), "QQ0QQ");
    EXPECT_EQ(dialog->Label3->text(), folder);
    EXPECT_EQ(dialog->Edit6->text(), "1");
    EXPECT_FALSE(dialog->CheckBox1->isChecked());
    EXPECT_EQ(dialog->IntervallItems->checkedId(), 0);
}

// A quadrant that is not a number throws EConvertError out of the run after earlier settings were
// already written.
TEST_F(AsynopDialogTest, LetterInQuadrantStopsAfterThePositions)
{
    // Set beforehand so that the unchecked CheckBox3 would visibly clear it if the week option
    // were stored before the failure.
    settings.ASYNOPWochenordner = true;
    WhenOpen(*dialog, [&] {
        EditAll();
        dialog->CheckBox3->setChecked(false);
        dialog->Edit6->setText("x");
    }, dialog->OKButton);
    try {
        RunAsynopDialog(*dialog);
        FAIL() << "no conversion error";
    } catch (const platform::EConvertError& e) {
        EXPECT_EQ(e.Message(), "'x' ist kein gültiger Integerwert");
    }
    // Steps 1 to 6 taken ...
    EXPECT_EQ(settings.ASYNOPDatei, "/daten/wetter/asynop.txt");
    EXPECT_EQ(settings.ASYNOPEmpf, "ASYNOP@DB0XYZ");
    EXPECT_EQ(settings.ASYNOPAbsender, "DL1ABC");
    EXPECT_TRUE(settings.ASYNOPIntervall);
    EXPECT_EQ(settings.ASYNOPNach, "73");
    EXPECT_EQ(settings.ASYNOPVor, "Wetter aus Köln");
    EXPECT_TRUE(settings.ASYNOPArchiv);
    EXPECT_EQ(settings.ASYNOPLat, "482");
    EXPECT_EQ(settings.ASYNOPLong, "113");
    // ... the rest unchanged.
    EXPECT_EQ(settings.ASYNOPErdquadrant, 1);
    EXPECT_TRUE(settings.ASYNOPWochenordner);
    // CheckBox2 was checked by EditAll, yet the month setting stays off, so it too comes after the
    // quadrant.
    EXPECT_FALSE(settings.ASYNOPMonatsordner);
}

TEST_F(AsynopDialogTest, BrowseWithTheFolderChooserAndOkAppendsTheSeparator)
{
    ASSERT_TRUE(QDir(folder).mkpath("ziel/unter"));
    Tordner chooser;
    // The dialog reaches the chooser through this pointer, so it must point at a live chooser
    // while Button3 is clicked.
    ordner = &chooser;
    settings.ASYNOPDatei = folder + "ziel/asynop.txt";
    dialog->FormShow();
    // Each case names the chooser button to press, through a member pointer, and the label text
    // expected afterwards.
    struct Case { QPushButton* Tordner::*answer; QString label; };
    const Case cases[] = {
        {&Tordner::Button2, folder + "ziel/"},
        {&Tordner::Button1, folder + "ziel/unter"},
    };
    for (const Case& c : cases) {
        QString startedAt;
        // The chooser runs modally inside the click, so its inspection and answer are queued to
        // run once its event loop starts.
        QTimer::singleShot(0, &chooser, [&] {
            startedAt = chooser.Directory();
            auto* model = qobject_cast<QFileSystemModel*>(chooser.DirectoryListBox1->model());
            chooser.DirectoryListBox1->setCurrentIndex(model->index(folder + "ziel/unter"));
            (chooser.*c.answer)->click();
        });
        dialog->Button3->click();
        // The chooser opens at the folder of the stored path, without a trailing separator.
        EXPECT_EQ(startedAt, folder + "ziel");
        // Button2 leaves the label as it was; Button1 takes the selected subfolder, without a
        // trailing separator.
        EXPECT_EQ(dialog->Label3->text(), c.label);
    }
    // The chooser is a local destroyed at the end of the test, so the pointer is cleared before
    // that.
    ordner = nullptr;

    WhenOpen(*dialog, [&] { dialog->Label3->setText(folder + "ziel/unter"); }, dialog->OKButton);
    RunAsynopDialog(*dialog);
    // OK adds the separator missing from the label before joining it with the file name.
    EXPECT_EQ(settings.ASYNOPDatei, folder + "ziel/unter/asynop.txt");
}

TEST_F(AsynopDialogTest, RestoringTheMinimizedDialogKeepsTheEditsAndTheMemo)
{
    dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    const QString memo = dialog->Memo1->toPlainText();
    dialog->Absender->setText("DL1ABC");
    dialog->Edit6->setText("3");
    // The report changes the working file, so an unchanged memo shows the file was not read again
    // while the dialog stayed open.
    AsynopAppendReport({}, settings, folder, platform::Now());
    dialog->setWindowState(Qt::WindowMinimized);
    dialog->setWindowState(Qt::WindowNoState);
    EXPECT_EQ(dialog->Absender->text(), "DL1ABC");
    EXPECT_EQ(dialog->Edit6->text(), "3");
    EXPECT_EQ(dialog->Memo1->toPlainText(), memo) << "not refreshed while open";
    dialog->hide();
}
