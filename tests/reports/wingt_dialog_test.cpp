/*
 * Drives the WinGT settings dialog Twingtprop through its widgets, key and input-method events,
 * and the RunWinGTDialog and StoreWinGTDialog entry points. It checks both the screen and what
 * reaches ProgramSettings, the two next-time strings and rorav.ini. The fixture seeds rorav.ini in
 * a temporary folder with two Import and two Read times, holds the clock at 10:00 and records
 * message boxes instead of showing them. Tests either show the dialog non-modally and work its
 * controls, or use RunWith, which queues a script to run inside the modal loop; every script here
 * ends by clicking Button3 or Button4. The Pages table lets one test body cover the Import tab and
 * the Read tab alike.
 */
#include "reports/wingt_dialog.h"

#include "common/print_qstring.h"
#include "common/read_only_file.h"
#include "common/read_only_folder.h"
#include "platform/clock.h"
#include "platform/exception.h"
#include "platform/ini_file.h"
#include "platform/message_box.h"
#include "reports/ordner_dialog.h"
#include "reports/program_settings.h"
#include "reports/schedule.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFileSystemModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

using namespace ventolux;

namespace {

// Reads a whole file for a byte-for-byte comparison. An absent or unreadable file yields the
// marker "<missing>" rather than an empty array, so a deleted file does not look like an emptied
// one.
QByteArray FileBytes(const QString& name)
{
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Members are built in declaration order, so dir exists before folder takes its path. The dialog
// is declared last, so it is built after the settings, time strings and Tordner it is given, and
// it is destroyed before them.
class WinGTDialogTest : public ::testing::Test {
protected:
    // The settings are the defaults for the temporary folder. The schedules are written only after
    // the dialog is built; this works because the lists are loaded when the dialog is shown, as
    // ShowingFillsEveryControl confirms.
    WinGTDialogTest()
        : clock(QDateTime(QDate(2002, 12, 14), QTime(10, 0, 0)))
        , folder(dir.path() + "/")
        , settings(ProgramSettings::Defaults(folder))
        , dialog(settings, folder, nextImportTime, nextReadTime, ordner)
    {
        platform::TIniFile ini(folder + "rorav.ini");
        // Both lists are stored in time order. 12:00 and 18:45 are also the starting next-time
        // strings below.
        SaveScheduleList(ini, {"06:00", "12:00"}, "Import");
        SaveScheduleList(ini, {"08:15", "18:45"}, "Read");
    }
    // A test may end with the dialog still shown, so it is hidden before the members are
    // destroyed.
    ~WinGTDialogTest() override { dialog.hide(); }

    void Show()
    {
        dialog.show();
        // Qt gives keyboard focus only inside the active window, so the setFocus and hasFocus
        // checks in the tests need this.
        QApplication::setActiveWindow(&dialog);
    }
    // Runs `script` while the dialog is shown modally by the menu command.
    void RunWith(const std::function<void()>& script)
    {
        // A zero-delay timer fires only once an event loop runs, that is inside RunWinGTDialog, so
        // the script sees the dialog as the menu command set it up. The script is captured by
        // reference, so it has to live until the timer fires.
        QTimer::singleShot(0, &dialog, [&] {
            // Activated again inside the modal loop, for the same focus reasons as in Show.
            QApplication::setActiveWindow(&dialog);
            script();
        });
        // The read time comes before the import time here and in StoreWinGTDialog, the reverse of
        // the dialog constructor's order.
        RunWinGTDialog(dialog, nextReadTime, nextImportTime);
    }
    QStringList Schedule(const QString& name) const
    {
        // Reads the list back through a new TIniFile, so it reports what is in rorav.ini and not
        // what the dialog shows.
        return LoadScheduleList(platform::TIniFile(folder + "rorav.ini"), name);
    }

    // Holds the current time at 10:00, which OkStoresEverythingAndTheSchedulesAtOnce relies on
    // when it picks the next import time.
    platform::ClockFixture clock;
    // Collects the message boxes the dialog raises. Tests read them with Empty, Boxes and Last,
    // and reset them with Clear.
    platform::MessageBoxRecorder boxes;
    // Removed with its contents when the fixture ends, so no test sees another test's rorav.ini.
    QTemporaryDir dir;
    // The temporary path with a trailing slash, so a file name can be appended directly, as in
    // folder + "rorav.ini".
    QString folder;
    ProgramSettings settings;
    // Shown by the dialog in Label2 and Label5; tests check whether Cancel or OK changes them.
    QString nextImportTime = "12:00";
    QString nextReadTime = "18:45";
    Tordner ordner;
    Twingtprop dialog;
};

// One tab's controls as pointers to members, so one test body reaches Edit1 or Edit2 through
// dialog.*page.edit.
struct Page {
    const char* name;
    QLineEdit* Twingtprop::*edit;
    QPushButton* Twingtprop::*add;
    QListWidget* Twingtprop::*list;
    QPushButton* Twingtprop::*remove;
};
// The Import tab comes first (index 0) and the Read tab second. Tests that need the tab index
// derive it from which edit the row holds.
const Page Pages[] = {
    {"Import", &Twingtprop::Edit1, &Twingtprop::Button5, &Twingtprop::ListBox1, &Twingtprop::Button7},
    {"Read", &Twingtprop::Edit2, &Twingtprop::Button6, &Twingtprop::ListBox2, &Twingtprop::Button8},
};

TEST_F(WinGTDialogTest, ShowingFillsEveryControl)
{
    settings.WinGTImport = "/daten/import/";
    settings.WinGTRead = "/daten/read/";
    settings.ImportManuell = false;
    settings.ReadManuell = true;
    settings.ReadMinute = true; // stored values are shown as they are
    // Text typed before showing must be cleared by the showing, as checked below.
    dialog.Edit1->setText("12");
    Show();
    EXPECT_EQ(dialog.windowTitle(), "WinGT Einstellungen");
    EXPECT_EQ(dialog.Label4->text(), "/daten/import/");
    EXPECT_EQ(dialog.Label6->text(), "/daten/read/");
    EXPECT_TRUE(dialog.Edit1->text().isEmpty());
    EXPECT_FALSE(dialog.CheckBox1->isChecked());
    EXPECT_TRUE(dialog.CheckBox2->isChecked());
    EXPECT_TRUE(dialog.CheckBox3->isChecked());
    // Label2 and Label5 show the next-time strings passed to the dialog, not entries from the
    // lists.
    EXPECT_EQ(dialog.Label2->text(), "12:00");
    EXPECT_EQ(dialog.Label5->text(), "18:45");
    EXPECT_EQ(ListEntries(*dialog.ListBox1), QStringList({"06:00", "12:00"}));
    EXPECT_EQ(ListEntries(*dialog.ListBox2), QStringList({"08:15", "18:45"}));
    EXPECT_EQ(dialog.PageControl1->tabText(0), "Importdatei");
    EXPECT_EQ(dialog.PageControl1->tabText(1), "Readdatei");
    // With no time edit focused, Button3 is the default button and takes Enter.
    EXPECT_TRUE(dialog.Button3->isDefault());
}

TEST_F(WinGTDialogTest, EnterInTheTimeEditAddsTheTimeInOrder)
{
    for (const Page& page : Pages) {
        Show();
        // Edit1 belongs to tab 0 and Edit2 to tab 1. The edit must be on the visible tab to take
        // focus.
        dialog.PageControl1->setCurrentIndex(page.edit == &Twingtprop::Edit1 ? 0 : 1);
        QLineEdit* edit = dialog.*page.edit;
        edit->setFocus();
        // While a time edit has focus, its add button is the default, so Return adds the time
        // instead of closing the dialog through Button3.
        EXPECT_TRUE((dialog.*page.add)->isDefault()) << page.name;
        EXPECT_FALSE(dialog.Button3->isDefault()) << page.name;
        // "0730" followed by Return is stored as "07:30" in time order: between 06:00 and 12:00 on
        // Import, and ahead of 08:15 on Read.
        QTest::keyClicks(edit, "0730");
        QTest::keyClick(edit, Qt::Key_Return);
        const QStringList expected = page.edit == &Twingtprop::Edit1 ? QStringList{"06:00", "07:30", "12:00"}
                                                                      : QStringList{"07:30", "08:15", "18:45"};
        EXPECT_EQ(ListEntries(*(dialog.*page.list)), expected) << page.name;
        EXPECT_TRUE(dialog.isVisible()) << page.name;
        // A result of 0 means the Return neither accepted nor rejected the dialog.
        EXPECT_EQ(dialog.result(), 0) << page.name;
        // The edit is emptied and keeps focus, so the next time can be typed at once.
        EXPECT_TRUE(edit->text().isEmpty()) << page.name;
        EXPECT_TRUE(edit->hasFocus()) << page.name;
        EXPECT_TRUE(boxes.Empty());

        // Leaving the edit gives Enter back to "OK" (a focused button takes Enter for itself).
        (dialog.*page.list)->setFocus();
        EXPECT_TRUE(dialog.Button3->isDefault()) << page.name;
        EXPECT_FALSE((dialog.*page.add)->isDefault()) << page.name;
        // Hidden so that the next page starts from a new showing.
        dialog.hide();
    }
}

// Only exactly four digits forming an hour 00-23 and a minute 00-59 are added. Each refusal shows
// one warning and leaves the list as it was.
TEST_F(WinGTDialogTest, TimesOtherThanFourDigitsOfADayAreRefused)
{
    struct Case {
        QString typed;
        bool added;
    };
    // "730", "" and "07300" fail on length, "2400" and "2599" on the hour, and "0760" on the
    // minute. "2359" and "0000" are the accepted extremes.
    const Case cases[] = {
        {"730", false}, {"", false},    {"07300", false}, {"2400", false}, {"2599", false},
        {"0760", false}, {"2359", true}, {"0000", true},   {"1200", true},
    };
    // Shown only once, so accepted times accumulate; each case compares against the list as it
    // stood just before it.
    Show();
    for (const Page& page : Pages) {
        for (const Case& c : cases) {
            // Cleared for each case, so Boxes counts only this case's warnings.
            boxes.Clear();
            QLineEdit* edit = dialog.*page.edit;
            QListWidget* list = dialog.*page.list;
            const QStringList before = ListEntries(*list);
            edit->setText(c.typed);
            (dialog.*page.add)->click();
            // The edit is emptied whether or not the time was taken.
            EXPECT_TRUE(edit->text().isEmpty());
            if (c.added) {
                EXPECT_TRUE(boxes.Empty());
                EXPECT_EQ(list->count(), before.size() + 1) << qPrintable(c.typed);
                // The stored form puts a colon after the hour, so "2359" is expected as "23:59".
                EXPECT_TRUE(ListEntries(*list).contains(c.typed.left(2) + ":" + c.typed.mid(2)));
            } else {
                // ASSERT, so that Last() below is never read from an empty recorder.
                ASSERT_EQ(boxes.Boxes().size(), 1) << qPrintable(c.typed);
                EXPECT_EQ(boxes.Last().text, "Bitte die Zeiten im Format hhmm angeben");
                EXPECT_EQ(boxes.Last().caption, "Warnung");
                EXPECT_EQ(boxes.Last().buttons, platform::Buttons::OK);
                EXPECT_EQ(ListEntries(*list), before) << qPrintable(c.typed);
            }
        }
    }
}

TEST_F(WinGTDialogTest, TimeEditsTakeDigitsAndBackspaceOnly)
{
    Show();
    for (const Page& page : Pages) {
        QLineEdit* edit = dialog.*page.edit;
        edit->setFocus();
        // Only digits survive the filter, so "0a7: 3x-09" leaves "07309". Five digits are accepted
        // while typing and refused only when added.
        QTest::keyClicks(edit, "0a7: 3x-09");
        EXPECT_EQ(edit->text(), "07309");
        // Backspace passes the filter and removes one digit.
        QTest::keyClick(edit, Qt::Key_Backspace);
        EXPECT_EQ(edit->text(), "0730");
        edit->clear();

        // Ctrl+V arrives as the control character 0x16 and is discarded like any other.
        QApplication::clipboard()->setText("ab:1");
        QKeyEvent paste(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier, QString(QChar(0x16)));
        QApplication::sendEvent(edit, &paste);
        // An empty edit shows that the paste was dropped.
        EXPECT_TRUE(edit->text().isEmpty()) << page.name;
    }
}

// The Ctrl keys arrive as control characters and are discarded: no select-all, cut, copy,
// undo or redo.
TEST_F(WinGTDialogTest, TimeEditsDiscardTheCtrlKeys)
{
    Show();
    // Builds a Ctrl key press whose text is the given control character and delivers it
    // synchronously to the edit.
    const auto ctrl = [](QLineEdit* e, Qt::Key key, char character) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::ControlModifier, QString(QChar(character)));
        QApplication::sendEvent(e, &press);
    };
    for (const Page& page : Pages) {
        QLineEdit* edit = dialog.*page.edit;
        edit->setFocus();
        edit->clear();
        QTest::keyClicks(edit, "12");
        ctrl(edit, Qt::Key_Z, 0x1a);
        EXPECT_EQ(edit->text(), "12") << page.name << ": Ctrl+Z";
        ctrl(edit, Qt::Key_Y, 0x19);
        EXPECT_EQ(edit->text(), "12") << page.name << ": Ctrl+Y";
        // If Ctrl+A had selected "12", typing 3 would replace it with "3". Getting "123" shows
        // that no selection was made.
        ctrl(edit, Qt::Key_A, 0x01);
        QTest::keyClicks(edit, "3");
        EXPECT_EQ(edit->text(), "123") << page.name << ": Ctrl+A selects nothing";

        // The selection is made in code, so Ctrl+C and Ctrl+X would have something to act on.
        edit->selectAll();
        // A known clipboard text shows whether Ctrl+C or Ctrl+X replaced it.
        QApplication::clipboard()->setText("Ablage");
        ctrl(edit, Qt::Key_C, 0x03);
        EXPECT_EQ(QApplication::clipboard()->text(), "Ablage") << page.name << ": Ctrl+C";
        // A cut would have emptied the edit and filled the clipboard; neither happens.
        ctrl(edit, Qt::Key_X, 0x18);
        EXPECT_EQ(edit->text(), "123") << page.name << ": Ctrl+X";
        EXPECT_EQ(QApplication::clipboard()->text(), "Ablage") << page.name << ": Ctrl+X";
        edit->clear();
    }
}

// A character that the input method types (a dead key's ^, a composed é) is discarded too.
TEST_F(WinGTDialogTest, TimeEditsTakeOnlyDigitsFromTheInputMethod)
{
    Show();
    for (const Page& page : Pages) {
        QLineEdit* edit = dialog.*page.edit;
        edit->clear();
        // Each string arrives as one committed input-method text. "^", "é" and ":" are dropped,
        // and the two-character "30" keeps both digits, giving "0730".
        for (const char* text : {"0", "^", "\xc3\xa9", "7", ":", "30"}) {
            QInputMethodEvent input;
            input.setCommitString(QString::fromUtf8(text));
            QApplication::sendEvent(edit, &input);
        }
        EXPECT_EQ(edit->text(), "0730") << page.name;
        edit->clear();
    }
}

TEST_F(WinGTDialogTest, EnterOnAFocusedButtonPressesThatButton)
{
    RunWith([&] {
        // Tab 1 is the Read page, whose row 0 is 08:15.
        dialog.PageControl1->setCurrentIndex(1);
        dialog.ListBox2->setCurrentRow(0);
        dialog.Button8->setFocus();
        // Return on the focused Button8 removes the selected time, as a click would.
        QTest::keyClick(dialog.Button8, Qt::Key_Return);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(ListEntries(*dialog.ListBox2), QStringList({"18:45"}));
        dialog.Button4->setFocus();
        // If this Return did not close the dialog, the click below closes it so RunWinGTDialog
        // returns. Either way the result must be Rejected.
        QTest::keyClick(dialog.Button4, Qt::Key_Return);
        if (dialog.isVisible())
            dialog.Button4->click();
    });
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    // The removal happened only on screen: cancelling leaves both Read times in rorav.ini.
    EXPECT_EQ(Schedule("Read"), QStringList({"08:15", "18:45"}));
}

TEST_F(WinGTDialogTest, TheSameTimeTwiceGivesTwoEntries)
{
    Show();
    for (int i = 0; i < 2; ++i) {
        // Adding 12:00 twice keeps both copies, each placed in time order.
        dialog.Edit2->setText("1200");
        dialog.Button6->click();
    }
    EXPECT_EQ(ListEntries(*dialog.ListBox2), QStringList({"08:15", "12:00", "12:00", "18:45"}));
}

TEST_F(WinGTDialogTest, AListTakes255Times)
{
    platform::TIniFile ini(folder + "rorav.ini");
    QStringList full;
    // Builds MaxScheduleEntries distinct times minute by minute from 00:00; for example, i = 75
    // gives "01:15".
    for (int i = 0; i < MaxScheduleEntries; ++i)
        full << QString("%1:%2").arg(i / 60, 2, 10, QChar('0')).arg(i % 60, 2, 10, QChar('0'));
    // Stores all but the first entry, leaving room for exactly one more.
    SaveScheduleList(ini, full.mid(1), "Import");
    Show();
    // "0000" fills the last place and sorts to the front, so the list then equals full.
    dialog.Edit1->setText("0000");
    dialog.Button5->click();
    EXPECT_TRUE(boxes.Empty());
    // The count of 255 here, together with ListEntries equalling full below, ties
    // MaxScheduleEntries to 255.
    ASSERT_EQ(dialog.ListBox1->count(), 255);
    // A valid time is refused with a warning once the list is full.
    dialog.Edit1->setText("2300");
    dialog.Button5->click();
    ASSERT_EQ(boxes.Boxes().size(), 1);
    EXPECT_EQ(boxes.Last().caption, "Warnung");
    EXPECT_EQ(dialog.ListBox1->count(), 255);
    EXPECT_EQ(ListEntries(*dialog.ListBox1), full);
}

TEST_F(WinGTDialogTest, DeletingSelectsTheFollowingEntry)
{
    platform::TIniFile ini(folder + "rorav.ini");
    // Three times on each page, so a first, a middle and a last removal can be tried.
    SaveScheduleList(ini, {"06:00", "12:00", "18:00"}, "Import");
    SaveScheduleList(ini, {"06:00", "12:00", "18:00"}, "Read");
    for (const Page& page : Pages) {
        Show();
        QListWidget* list = dialog.*page.list;
        QPushButton* remove = dialog.*page.remove;

        // With nothing selected, the remove button does nothing.
        remove->click(); // nothing selected
        EXPECT_EQ(ListEntries(*list), QStringList({"06:00", "12:00", "18:00"})) << page.name;

        // Removing row 0 selects the entry that moves into its place, 12:00.
        list->setCurrentRow(0);
        remove->click();
        EXPECT_EQ(ListEntries(*list), QStringList({"12:00", "18:00"})) << page.name;
        ASSERT_EQ(list->selectedItems().size(), 1) << page.name;
        EXPECT_EQ(list->selectedItems().front()->text(), "12:00") << page.name;

        // Removing the last row leaves nothing selected, since no entry follows it.
        list->setCurrentRow(1);
        remove->click();
        EXPECT_EQ(ListEntries(*list), QStringList({"12:00"})) << page.name;
        EXPECT_TRUE(list->selectedItems().isEmpty()) << page.name;

        // A further click has no selection to act on.
        remove->click();
        EXPECT_EQ(ListEntries(*list), QStringList({"12:00"})) << page.name;
        dialog.hide();
    }
}

// CheckBox2 shows ReadManuell and CheckBox3 shows ReadMinute. Only one of them may be checked at a
// time, and the rule blocks only the click that would check a box, never one that unchecks it.
TEST_F(WinGTDialogTest, ReadPageCannotHaveBothManualAndEveryMinute)
{
    settings.ReadManuell = false;
    settings.ReadMinute = true;
    Show();
    // Checking CheckBox2 is refused while CheckBox3 is checked.
    dialog.CheckBox2->click();
    EXPECT_FALSE(dialog.CheckBox2->isChecked());
    EXPECT_TRUE(dialog.CheckBox3->isChecked());

    dialog.CheckBox3->click(); // unchecking is always allowed
    EXPECT_FALSE(dialog.CheckBox3->isChecked());
    dialog.CheckBox2->click();
    EXPECT_TRUE(dialog.CheckBox2->isChecked());
    // The reverse holds too: CheckBox3 cannot be checked while CheckBox2 is.
    dialog.CheckBox3->click();
    EXPECT_FALSE(dialog.CheckBox3->isChecked());
    EXPECT_TRUE(dialog.CheckBox2->isChecked());

    // The Import page's box has no such rule.
    dialog.CheckBox2->click();
    dialog.CheckBox3->click();
    ASSERT_TRUE(dialog.CheckBox3->isChecked());
    // CheckBox1 shows ImportManuell and can be checked whatever the Read page holds.
    dialog.CheckBox1->setChecked(false);
    dialog.CheckBox1->click();
    EXPECT_TRUE(dialog.CheckBox1->isChecked());
}

TEST_F(WinGTDialogTest, CancelChangesNothing)
{
    // A byte snapshot of rorav.ini and a copy of the settings, compared after the cancel.
    const QByteArray ini = FileBytes(folder + "rorav.ini");
    const ProgramSettings before = settings;
    RunWith([&] {
        // Every kind of change is made: an added Import time, a removed Read time, a new folder
        // and flipped options, then Button4.
        dialog.Edit1->setText("0900");
        dialog.Button5->click();
        dialog.ListBox2->setCurrentRow(0);
        dialog.Button8->click();
        dialog.Label4->setText("/anders");
        dialog.CheckBox1->click();
        dialog.CheckBox3->click();
        dialog.Button4->click();
    });
    // Neither the added nor the removed time reaches rorav.ini.
    EXPECT_EQ(FileBytes(folder + "rorav.ini"), ini);
    EXPECT_EQ(settings.WinGTImport, before.WinGTImport);
    EXPECT_EQ(settings.ImportManuell, before.ImportManuell);
    EXPECT_EQ(settings.ReadMinute, before.ReadMinute);
    EXPECT_EQ(nextImportTime, "12:00");
    EXPECT_EQ(nextReadTime, "18:45");

    // The next showing shows the stored lists again.
    Show();
    EXPECT_EQ(ListEntries(*dialog.ListBox1), QStringList({"06:00", "12:00"}));
    EXPECT_EQ(ListEntries(*dialog.ListBox2), QStringList({"08:15", "18:45"}));
    EXPECT_EQ(dialog.Label4->text(), before.WinGTImport);
}

// The check boxes are set from the settings at each showing, so flips made before a cancel are
// gone at the next run.
TEST_F(WinGTDialogTest, TheNextShowingShowsTheStoredOptionsWhateverTheLastCancelLeft)
{
    settings.ImportManuell = false;
    settings.ReadManuell = true;
    settings.ReadMinute = false;
    RunWith([&] {
        // Starting from unchecked, checked, unchecked, each click flips one box. None is blocked,
        // because CheckBox2 is cleared before CheckBox3 is checked.
        dialog.CheckBox1->click();
        dialog.CheckBox2->click();
        dialog.CheckBox3->click();
        EXPECT_TRUE(dialog.CheckBox1->isChecked());
        EXPECT_FALSE(dialog.CheckBox2->isChecked());
        EXPECT_TRUE(dialog.CheckBox3->isChecked());
        dialog.Button4->click();
    });
    RunWith([&] {
        EXPECT_FALSE(dialog.CheckBox1->isChecked());
        EXPECT_TRUE(dialog.CheckBox2->isChecked());
        EXPECT_FALSE(dialog.CheckBox3->isChecked());
        dialog.Button4->click();
    });
}

TEST_F(WinGTDialogTest, OkStoresEverythingAndTheSchedulesAtOnce)
{
    // Both manual options start on and every-minute starts off, so each click below flips one of
    // them.
    settings.ImportManuell = true;
    settings.ReadManuell = true;
    settings.ReadMinute = false;
    RunWith([&] {
        dialog.Edit1->setText("1130");
        dialog.Button5->click();
        // Removes row 0 until the Read list is empty.
        while (dialog.ListBox2->count() > 0) {
            dialog.ListBox2->setCurrentRow(0);
            dialog.Button8->click();
        }
        // No trailing slash is given; storing adds one.
        dialog.Label4->setText(folder + "import");
        dialog.Label6->setText("/");
        dialog.CheckBox1->click();
        // CheckBox2 is cleared before CheckBox3 is checked, so the Read page rule does not block
        // the check.
        dialog.CheckBox2->click();
        dialog.CheckBox3->click();
        dialog.Button3->click();
    });
    EXPECT_EQ(Schedule("Import"), QStringList({"06:00", "11:30", "12:00"}));
    // An empty Read list leaves no ReadSchedule section in rorav.ini.
    EXPECT_FALSE(platform::TIniFile(folder + "rorav.ini").SectionExists("ReadSchedule"));
    EXPECT_EQ(settings.WinGTImport, folder + "import/");
    EXPECT_EQ(settings.WinGTRead, "/");
    EXPECT_FALSE(settings.ImportManuell);
    EXPECT_FALSE(settings.ReadManuell);
    EXPECT_TRUE(settings.ReadMinute);
    // The next time is taken from the new list: of 06:00, 11:30 and 12:00, the first after the
    // clock is the time just added.
    EXPECT_EQ(nextImportTime, "11:30"); // the clock stands at 10:00
    // With no Read times left, the next read time becomes "00:00".
    EXPECT_EQ(nextReadTime, "00:00");
}

TEST_F(WinGTDialogTest, FoldersAreStoredWithATrailingSlash)
{
    struct Case {
        QString shown;
        QString stored;
    };
    // A slash is appended only when missing, and "/" stays as it is. An empty label falls back to
    // the folder the dialog was given.
    const Case cases[] = {
        {"/daten/wetter", "/daten/wetter/"},
        {"/daten/wetter/", "/daten/wetter/"},
        {"/", "/"},
        {"", folder},
    };
    for (const Case& c : cases) {
        dialog.Label4->setText(c.shown);
        dialog.Label6->setText(c.shown);
        // Stored again for each case, so each case's settings come from its own labels.
        StoreWinGTDialog(dialog, nextReadTime, nextImportTime);
        EXPECT_EQ(settings.WinGTImport, c.stored) << qPrintable(c.shown);
        EXPECT_EQ(settings.WinGTRead, c.stored) << qPrintable(c.shown);
    }
}

// Button1 browses for Label4 and Button2 for Label6. Each opens the Tordner dialog, where its
// Button1 takes the chosen folder and its Button2 leaves the label alone.
TEST_F(WinGTDialogTest, BrowseReplacesTheFolderOnOkOnly)
{
    // The subfolder to pick, below the folder that both labels start in.
    ASSERT_TRUE(QDir(folder).mkpath("a/b"));
    settings.WinGTImport = folder + "a/";
    settings.WinGTRead = folder + "a/";
    Show();
    struct Case {
        QPushButton* Twingtprop::*browse;
        QLabel* Twingtprop::*label;
        QPushButton* Tordner::*answer;
        QString expected;
    };
    const Case cases[] = {
        {&Twingtprop::Button1, &Twingtprop::Label4, &Tordner::Button2, folder + "a/"},
        {&Twingtprop::Button1, &Twingtprop::Label4, &Tordner::Button1, folder + "a/b"},
        {&Twingtprop::Button2, &Twingtprop::Label6, &Tordner::Button1, folder + "a/b"},
    };
    for (const Case& c : cases) {
        QString startedAt;
        // The browse click runs Tordner modally. This timer fires inside that loop, records where
        // the dialog started, picks a/b and answers.
        QTimer::singleShot(0, &ordner, [&] {
            // Tordner starts in the label's folder without its trailing slash.
            startedAt = ordner.Directory();
            QFileSystemModel* model = qobject_cast<QFileSystemModel*>(ordner.DirectoryListBox1->model());
            // The choice is made through the file-system model's index for the path.
            ordner.DirectoryListBox1->setCurrentIndex(model->index(folder + "a/b"));
            (ordner.*c.answer)->click();
        });
        (dialog.*c.browse)->click();
        EXPECT_EQ(startedAt, folder + "a");
        // A picked folder is shown without a trailing slash; it gains one only when stored.
        EXPECT_EQ((dialog.*c.label)->text(), c.expected);
        (dialog.*c.label)->setText(folder + "a/");
    }
}

TEST_F(WinGTDialogTest, AScheduleThatCannotBeSavedGoesToTheCaller)
{
    // Both the folder and the file are made read-only, because a writable file would be rewritten
    // in place even inside a locked folder.
    ReadOnlyFolder locked(dir.path());
    ReadOnlyFile lockedFile(folder + "rorav.ini"); // a settings file that may be written is written in place
    // Skipped rather than failed where the file system does not enforce the locks.
    if (!locked.Refuses() || !lockedFile.Refuses())
        GTEST_SKIP() << "the file system accepts files in a read-only folder";
    dialog.Label4->setText("/neu");
    // The failed write throws EIniFileException out of StoreWinGTDialog to the caller.
    EXPECT_THROW(StoreWinGTDialog(dialog, nextReadTime, nextImportTime), platform::EIniFileException);
    // The folder was already stored, with its slash, before the schedule write failed.
    EXPECT_EQ(settings.WinGTImport, "/neu/");
}

} // namespace
