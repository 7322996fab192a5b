#include "platform/exception.h"
#include "platform/message_box.h"
#include "platform/timer.h"
#include "reports/aprsprop_dialog.h"
#include "reports/logprop_dialog.h"
#include "reports/program_settings.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFile>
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

namespace {

// Runs `whileOpen` once the modal dialog is up, then presses `button`.
void WhenOpen(QDialog& dialog, std::function<void()> whileOpen, QPushButton* button)
{
    QTimer::singleShot(0, &dialog, [&dialog, whileOpen, button] {
        if (!dialog.isVisible())
            return;
        if (whileOpen)
            whileOpen();
        button->click();
    });
}

} // namespace

class LogDialogTest : public ::testing::Test {
protected:
    ProgramSettings settings = ProgramSettings::Defaults("/prog/");
    platform::TTimer logtimer;
    Tlogprop dialog{settings, logtimer};
};

TEST_F(LogDialogTest, ShowFillsFromSettingsAndTimer)
{
    settings.LogOrdner = "/data/Wetter";
    settings.LogUpdate = 5;
    settings.LogWochenordner = true;
    settings.LogUnterordner = false;
    logtimer.SetInterval(90000);
    dialog.FormShow();
    EXPECT_EQ(dialog.Label3->text(), "/data/Wetter");
    EXPECT_EQ(dialog.RadioGroup1Items->checkedId(), 2);
    EXPECT_TRUE(dialog.CheckBox1->isChecked());
    EXPECT_FALSE(dialog.CheckBox1->isEnabled());
    EXPECT_FALSE(dialog.CheckBox2->isEnabled());
    EXPECT_EQ(dialog.Edit1->text(), "1");

    dialog.CheckBox3->click();
    EXPECT_TRUE(dialog.CheckBox1->isEnabled());
    EXPECT_TRUE(dialog.CheckBox1->isChecked());
}

TEST_F(LogDialogTest, IntervalEditTakesOnlyDigitsAndBackspace)
{
    dialog.Edit1->clear();
    QTest::keyClicks(dialog.Edit1, "1a2-3 ,4");
    EXPECT_EQ(dialog.Edit1->text(), "1234");
    QTest::keyClick(dialog.Edit1, Qt::Key_Backspace);
    EXPECT_EQ(dialog.Edit1->text(), "123");
}

TEST_F(LogDialogTest, OkTakesIntervalAndOptions)
{
    struct Case { QString text; bool enabled; quint32 interval; QString shownAfter; };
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
        EXPECT_EQ(settings.LogUpdate, 1);
        EXPECT_TRUE(settings.CatchPeak);
    }
}

TEST_F(LogDialogTest, CancelAndPastedTextChangeNoSettings)
{
    logtimer.SetInterval(600000);
    WhenOpen(dialog, [&] { dialog.Edit1->setText("3"); dialog.CheckBox4->setChecked(true); }, dialog.CancelButton);
    RunLogDialog(dialog);
    EXPECT_EQ(logtimer.Interval(), 600000u);
    EXPECT_FALSE(settings.CatchPeak);

    logtimer.SetEnabled(false);
    WhenOpen(dialog, [&] { dialog.Edit1->setText("1x"); dialog.CheckBox4->setChecked(true); }, dialog.OKButton);
    EXPECT_THROW(RunLogDialog(dialog), platform::EConvertError);
    EXPECT_TRUE(logtimer.Enabled()); // switched on before the number failed
    EXPECT_EQ(logtimer.Interval(), 600000u);
    EXPECT_FALSE(settings.CatchPeak);
}

class AprsDialogTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    ProgramSettings settings = ProgramSettings::Defaults("/prog/");
    int writes = 0;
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
    dialog.FormShow();
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(dialog.Label3->text(), dir.path() + "/");
    EXPECT_EQ(dialog.Edit1->text(), "aprs.txt");
    EXPECT_EQ(dialog.Edit2->text(), "7");
    EXPECT_EQ(dialog.RadioGroup2Items->checkedId(), 0);
    EXPECT_EQ(dialog.Memo1->toPlainText(),
              QString::fromUtf8("Dez 14 2002 14:22\n270/005g012t050h65b10132r000P004p012m/bewölkt"));
    EXPECT_EQ(dialog.windowTitle(), "APRS ");
}

TEST_F(AprsDialogTest, UnreadableFileStillOpensWithEmptyFrame)
{
    settings.APRSDatei = dir.path() + "/missing/aprs.txt";
    dialog.FormShow();
    EXPECT_TRUE(dialog.Memo1->toPlainText().isEmpty());
    EXPECT_EQ(dialog.Label3->text(), dir.path() + "/missing/");
}

TEST_F(AprsDialogTest, OkJoinsFolderAndNameAndWrapsInterval)
{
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
        settings.APRSDatei = dir.path() + "/aprs.txt";
    }

    WhenOpen(dialog, [&] { dialog.Edit2->setText("abc"); dialog.Label3->setText("/x"); }, dialog.OKButton);
    EXPECT_THROW(RunAprsDialog(dialog), platform::EConvertError);
    EXPECT_EQ(settings.APRSDatei, "/x/aprs.txt");
    EXPECT_EQ(settings.APRSIntervall, 65535);
}
