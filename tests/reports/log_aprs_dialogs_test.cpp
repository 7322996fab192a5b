/*
 * Tests the weather-log and APRS settings dialogs. Each fixture holds the settings and the object
 * the dialog changes, either the log timer or a callback that counts its calls and writes the APRS
 * file, and builds the dialog from them. Tests call FormShow to check how controls are filled,
 * send keys and input-method text to the interval edit, or pass edits and a closing button to
 * WhenOpen and run the dialog with RunLogDialog or RunAprsDialog to check what OK and Cancel
 * store. A conversion failure on OK keeps what was stored before it.
 */
#include "platform/exception.h"
#include "common/when_open.h"
#include "platform/message_box.h"
#include "platform/timer.h"
#include "reports/aprsprop_dialog.h"
#include "reports/logprop_dialog.h"
#include "reports/program_settings.h"

#include <QApplication>
#include <QButtonGroup>
#include <QKeyEvent>
#include <QCheckBox>
#include <QFile>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

using namespace ventolux;

class LogDialogTest : public ::testing::Test {
protected:
    ProgramSettings settings = ProgramSettings::Defaults("/prog/");
    platform::TTimer logtimer;
    // Declared last, so the settings and timer it is built from already exist.
    Tlogprop dialog{settings, logtimer};
};

TEST_F(LogDialogTest, ShowFillsFromSettingsAndTimer)
{
    settings.LogOrdner = "/data/Wetter";
    settings.LogUpdate = 5;
    settings.LogWochenordner = true;
    settings.LogUnterordner = false;
    // 90000 ms is one and a half minutes; the edit shows whole minutes, so 1.
    logtimer.SetInterval(90000);
    dialog.FormShow();
    EXPECT_EQ(dialog.Label3->text(), "/data/Wetter");
    EXPECT_EQ(dialog.RadioGroup1Items->checkedId(), 2);
    EXPECT_TRUE(dialog.CheckBox1->isChecked());
    EXPECT_FALSE(dialog.CheckBox1->isEnabled());
    EXPECT_FALSE(dialog.CheckBox2->isEnabled());
    EXPECT_EQ(dialog.Edit1->text(), "1");

    // Clicking CheckBox3 enables CheckBox1 and keeps its check.
    dialog.CheckBox3->click();
    EXPECT_TRUE(dialog.CheckBox1->isEnabled());
    EXPECT_TRUE(dialog.CheckBox1->isChecked());
}

TEST_F(LogDialogTest, IntervalEditTakesOnlyDigitsAndBackspace)
{
    dialog.Edit1->clear();
    // keyClicks sends each character as a key; the letter, minus, blank and comma are dropped.
    QTest::keyClicks(dialog.Edit1, "1a2-3 ,4");
    EXPECT_EQ(dialog.Edit1->text(), "1234");
    QTest::keyClick(dialog.Edit1, Qt::Key_Backspace);
    EXPECT_EQ(dialog.Edit1->text(), "123");
}

// A character that the input method types (a dead key's ^, a composed é) is a typed character
// too: only digits are taken, also from a longer text.
TEST_F(LogDialogTest, IntervalEditTakesOnlyDigitsFromTheInputMethod)
{
    dialog.Edit1->clear();
    // Each text arrives as one input-method commit; only its digits survive, so a3 adds 3.
    for (const char* text : {"1", "^", "\xc3\xa9", "2", "a3"}) {
        QInputMethodEvent input;
        input.setCommitString(QString::fromUtf8(text));
        QApplication::sendEvent(dialog.Edit1, &input);
    }
    EXPECT_EQ(dialog.Edit1->text(), "123");
}

// Keys pressed in the interval edit while the dialog runs modally: Enter presses OK, Esc
// cancels, Tab moves on, Delete and the cursor keys edit, Ctrl keys type nothing.
TEST_F(LogDialogTest, DialogAndEditingKeysWorkInTheIntervalEdit)
{
    struct Case {
        const char* name;
        std::function<void(QLineEdit*)> keys;
        int result;          // of exec(), -1: still open after the keys
        QString text;        // of the edit after the keys
        bool focusMovedOn;
    };
    // Builds key events with an explicit text, so Delete and the Ctrl keys carry the control
    // characters a keyboard sends.
    const auto send = [](QLineEdit* e, Qt::Key key, Qt::KeyboardModifiers modifiers, const QString& text) {
        QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
        QApplication::sendEvent(e, &press);
        QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
        QApplication::sendEvent(e, &release);
    };
    const Case cases[] = {
        {"enter_presses_ok", [](QLineEdit* e) { QTest::keyClick(e, Qt::Key_Return); }, QDialog::Accepted, "12", false},
        {"keypad_enter_presses_ok", [](QLineEdit* e) { QTest::keyClick(e, Qt::Key_Enter, Qt::KeypadModifier); },
         QDialog::Accepted, "12", false},
        {"esc_cancels", [](QLineEdit* e) { QTest::keyClick(e, Qt::Key_Escape); }, QDialog::Rejected, "12", false},
        {"tab_moves_on", [](QLineEdit* e) { QTest::keyClick(e, Qt::Key_Tab); }, -1, "12", true},
        {"delete_and_cursor_keys",
         [&](QLineEdit* e) {
             QTest::keyClick(e, Qt::Key_Home);
             send(e, Qt::Key_Delete, Qt::NoModifier, QString(QChar(0x7f)));
             QTest::keyClick(e, Qt::Key_End);
             QTest::keyClicks(e, "5");
         },
         -1, "25", false},
        {"ctrl_keys_type_nothing",
         [&](QLineEdit* e) {
             send(e, Qt::Key_A, Qt::ControlModifier, QString(QChar(0x01)));
             send(e, Qt::Key_X, Qt::ControlModifier, QString(QChar(0x18)));
             QTest::keyClicks(e, "3");
         },
         -1, "123", false},
    };
    for (const Case& c : cases) {
        // Reset before each case; 12 minutes makes the edit show 12 once the dialog opens.
        logtimer.SetInterval(12 * 60000);
        QString text;
        bool focusMovedOn = false;
        // Queued so that it runs inside exec's event loop, after the dialog is shown.
        QTimer::singleShot(0, &dialog, [&] {
            dialog.Edit1->setFocus();
            c.keys(dialog.Edit1);
            text = dialog.Edit1->text();
            // Checked only while the dialog is open, so the Enter and Esc cases report false.
            focusMovedOn = dialog.isVisible() && QApplication::focusWidget() != dialog.Edit1;
            if (dialog.isVisible())
                dialog.done(-1);
        });
        const int result = dialog.exec();
        EXPECT_EQ(result, c.result) << c.name;
        EXPECT_EQ(text, c.text) << c.name;
        EXPECT_EQ(focusMovedOn, c.focusMovedOn) << c.name;
    }
}

TEST_F(LogDialogTest, OkTakesIntervalAndOptions)
{
    struct Case { QString text; bool enabled; quint32 interval; QString shownAfter; };
    // Empty and 0 switch the timer off and show 0; 00 keeps it on with interval 0 and its own
    // text; 71582 minutes is 4294920000 ms, which fits in 32 bits, and 99999 gives the same
    // interval.
    const Case cases[] = {
        {"", false, 0, "0"},
        {"0", false, 0, "0"},
        {"00", true, 0, "00"},
        {"5", true, 300000, "5"},
        {"71582", true, 71582u * 60000u, "71582"},
        {"99999", true, 71582u * 60000u, "99999"},
    };
    for (const Case& c : cases) {
        WhenOpen(dialog, [&] {
            dialog.Edit1->setText(c.text);
            dialog.RadioGroup1Items->button(1)->setChecked(true);
            dialog.CheckBox4->setChecked(true);
        }, dialog.OKButton);
        RunLogDialog(dialog);
        EXPECT_EQ(logtimer.Enabled(), c.enabled) << c.text.toStdString();
        EXPECT_EQ(logtimer.Interval(), c.interval) << c.text.toStdString();
        EXPECT_EQ(dialog.Edit1->text(), c.shownAfter);
        // Radio button 1 stores LogUpdate 1 and CheckBox4 stores CatchPeak in each case.
        EXPECT_EQ(settings.LogUpdate, 1);
        EXPECT_TRUE(settings.CatchPeak);
    }
}

TEST_F(LogDialogTest, CancelAndPastedTextChangeNoSettings)
{
    logtimer.SetInterval(600000);
    // Cancel leaves both the timer interval and CatchPeak untouched.
    WhenOpen(dialog, [&] { dialog.Edit1->setText("3"); dialog.CheckBox4->setChecked(true); }, dialog.CancelButton);
    RunLogDialog(dialog);
    EXPECT_EQ(logtimer.Interval(), 600000u);
    EXPECT_FALSE(settings.CatchPeak);

    // The timer is off first, so finding it on after the failed OK shows it was enabled before the
    // number was read.
    logtimer.SetEnabled(false);
    WhenOpen(dialog, [&] { dialog.Edit1->setText("1x"); dialog.CheckBox4->setChecked(true); }, dialog.OKButton);
    // 1x is not a number, so the run throws and the interval and CatchPeak keep their earlier
    // values.
    EXPECT_THROW(RunLogDialog(dialog), platform::EConvertError);
    EXPECT_TRUE(logtimer.Enabled()); // switched on before the number failed
    EXPECT_EQ(logtimer.Interval(), 600000u);
    EXPECT_FALSE(settings.CatchPeak);
}

// Minimises the open dialog and brings it back, as the window manager does.
void MinimiseAndRestore(QDialog& dialog)
{
    // Events are processed after each state change, so the minimise is handled before the restore.
    dialog.setWindowState(Qt::WindowMinimized);
    QApplication::processEvents();
    dialog.setWindowState(Qt::WindowNoState);
    QApplication::processEvents();
}

// Edits made while the dialog is open survive a minimise and restore, and OK then stores them.
TEST_F(LogDialogTest, ComingBackFromMinimisedKeepsWhatWasTyped)
{
    logtimer.SetInterval(600000);
    settings.LogOrdner = "/data/Wetter";
    bool shownAgain = false;
    QTimer::singleShot(0, &dialog, [&] {
        dialog.Edit1->setText("25");
        dialog.Label3->setText("/anders/");
        dialog.CheckBox4->setChecked(true);
        MinimiseAndRestore(dialog);
        shownAgain = dialog.isVisible() && !dialog.isMinimized();
        EXPECT_EQ(dialog.Edit1->text(), "25");
        EXPECT_EQ(dialog.Label3->text(), "/anders/");
        dialog.OKButton->click();
    });
    RunLogDialog(dialog);
    EXPECT_TRUE(shownAgain);
    EXPECT_EQ(logtimer.Interval(), 25u * 60000u);
    EXPECT_EQ(settings.LogOrdner, "/anders/");
    EXPECT_TRUE(settings.CatchPeak);

    // Typed while the dialog is closed, so the next run's refill from the 25-minute timer replaces
    // it.
    dialog.Edit1->setText("99");
    WhenOpen(dialog, nullptr, dialog.CancelButton);
    RunLogDialog(dialog);
    EXPECT_EQ(dialog.Edit1->text(), "25") << "the command's showing refills the controls";
}

class AprsDialogTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    ProgramSettings settings = ProgramSettings::Defaults("/prog/");
    int writes = 0;
    // Counts its calls and writes a two-line file with CRLF line ends to the current APRSDatei; if
    // the file cannot be opened nothing is written.
    Taprsprop dialog{settings, [this] {
                         ++writes;
                         QFile f(settings.APRSDatei);
                         if (f.open(QIODevice::WriteOnly))
                             f.write("Dez 14 2002 14:22\r\n270/005g012t050h65b10132r000P004p012m/bew\xF6lkt\r\n");
                     }};
};

TEST_F(AprsDialogTest, ShowWritesFileFirstAndSplitsPath)
{
    settings.APRSDatei = dir.path() + "/aprs.txt";
    settings.APRSRechnerZeit = false;
    settings.APRSIntervall = 7;
    // FormShow calls the callback once, splits APRSDatei into folder and name and loads the file
    // into the memo with its line ends turned into newlines.
    dialog.FormShow();
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(dialog.Label3->text(), dir.path() + "/");
    EXPECT_EQ(dialog.Edit1->text(), "aprs.txt");
    EXPECT_EQ(dialog.Edit2->text(), "7");
    // APRSRechnerZeit false selects radio button 0.
    EXPECT_EQ(dialog.RadioGroup2Items->checkedId(), 0);
    EXPECT_EQ(dialog.Memo1->toPlainText(),
              QString::fromUtf8("Dez 14 2002 14:22\n270/005g012t050h65b10132r000P004p012m/bewölkt"));
    EXPECT_EQ(dialog.windowTitle(), "APRS ");
}

TEST_F(AprsDialogTest, UnreadableFileStillOpensWithEmptyFrame)
{
    // The folder does not exist, so the write fails and the memo stays empty, yet the folder is
    // still split off.
    settings.APRSDatei = dir.path() + "/missing/aprs.txt";
    dialog.FormShow();
    EXPECT_TRUE(dialog.Memo1->toPlainText().isEmpty());
    EXPECT_EQ(dialog.Label3->text(), dir.path() + "/missing/");
}

TEST_F(AprsDialogTest, OkJoinsFolderAndNameAndWrapsInterval)
{
    // 70000 - 65536 = 4464 and -1 becomes 65535: the interval is kept in 16 bits.
    struct Case { QString folder, name, interval; QString path; quint16 minutes; };
    const Case cases[] = {
        {"/data/aprs", "aprs.txt", "5", "/data/aprs/aprs.txt", 5},
        {"/data/aprs/", "wx.txt", "70000", "/data/aprs/wx.txt", 4464},
        {"/", "aprs.txt", "-1", "/aprs.txt", 65535},
    };
    settings.APRSDatei = dir.path() + "/aprs.txt";
    for (const Case& c : cases) {
        WhenOpen(dialog, [&] {
            dialog.Label3->setText(c.folder);
            dialog.Edit1->setText(c.name);
            dialog.Edit2->setText(c.interval);
            dialog.RadioGroup2Items->button(1)->setChecked(true);
        }, dialog.OKButton);
        RunAprsDialog(dialog);
        EXPECT_EQ(settings.APRSDatei, c.path);
        EXPECT_EQ(settings.APRSIntervall, c.minutes);
        EXPECT_TRUE(settings.APRSRechnerZeit);
        // Reset after each run, so every case starts from the same file.
        settings.APRSDatei = dir.path() + "/aprs.txt";
    }

    // The folder lacks a trailing slash but is still joined with one, and it is stored before the
    // interval text fails, which leaves 65535 from the last case.
    WhenOpen(dialog, [&] { dialog.Edit2->setText("abc"); dialog.Label3->setText("/x"); }, dialog.OKButton);
    EXPECT_THROW(RunAprsDialog(dialog), platform::EConvertError);
    EXPECT_EQ(settings.APRSDatei, "/x/aprs.txt");
    EXPECT_EQ(settings.APRSIntervall, 65535);
}

TEST_F(AprsDialogTest, ComingBackFromMinimisedKeepsWhatWasTypedAndWritesNothing)
{
    settings.APRSDatei = dir.path() + "/aprs.txt";
    settings.APRSIntervall = 7;
    // Minimising and restoring while open must neither refill the edits nor call the callback
    // again.
    QTimer::singleShot(0, &dialog, [&] {
        dialog.Edit1->setText("wx.txt");
        dialog.Edit2->setText("15");
        MinimiseAndRestore(dialog);
        EXPECT_EQ(dialog.Edit1->text(), "wx.txt");
        EXPECT_EQ(dialog.Edit2->text(), "15");
        dialog.OKButton->click();
    });
    RunAprsDialog(dialog);
    EXPECT_EQ(writes, 1) << "the file is written once, when the command shows the dialog";
    EXPECT_EQ(settings.APRSDatei, dir.path() + "/wx.txt");
    EXPECT_EQ(settings.APRSIntervall, 15);

    WhenOpen(dialog, nullptr, dialog.CancelButton);
    RunAprsDialog(dialog);
    // Each run shows the dialog, so the callback runs once more, and the edit is refilled with the
    // 15 stored before.
    EXPECT_EQ(writes, 2);
    EXPECT_EQ(dialog.Edit2->text(), "15");
}
