/*
 * Tests the TAlgprop dialog against a ProgramSettings built from defaults. The fixture owns both,
 * and the dialog is made from the settings. RunWith queues a script on a zero-delay timer and then
 * runs the dialog through RunAlgpropDialog; the script acts on the controls and ends the modal run
 * by clicking Button1 (OK) or Button2 (Abbrechen). Each test then checks what reached the
 * settings. The settings are stored only on OK, and every showing fills the controls from them
 * again.
 */
#include "reports/algprop_dialog.h"

#include "reports/program_settings.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

using namespace ventolux;

namespace {

class AlgpropTest : public ::testing::Test {
protected:
    // Members are built in declaration order, so settings exists before the dialog made from it.
    AlgpropTest() : settings(ProgramSettings::Defaults("/prog/")), dialog(settings) {}
    // Hidden on teardown because some tests show the dialog without running it modally.
    ~AlgpropTest() override { dialog.hide(); }

    void RunWith(const std::function<void()>& script)
    {
        // The dialog is the timer's context, so the script runs in the dialog's thread once its
        // modal loop processes events, and it is dropped if the dialog is gone.
        QTimer::singleShot(0, &dialog, script);
        RunAlgpropDialog(dialog);
    }

    ProgramSettings settings;
    TAlgprop dialog;
};

TEST_F(AlgpropTest, DefaultsAreShown)
{
    // show alone, with no modal run, is enough to fill the controls from the settings.
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "Allgemein");
    for (QCheckBox* box : {dialog.CheckBox1, dialog.CheckBox2, dialog.CheckBox3, dialog.CheckBox4})
        EXPECT_TRUE(box->isChecked()) << qPrintable(box->text());
    EXPECT_FALSE(dialog.CheckBox5->isChecked());
    EXPECT_TRUE(dialog.RadioButtonNormal->isChecked());
    EXPECT_EQ(dialog.RadioButtonNormal->text(), "Normal ");
    EXPECT_FALSE(dialog.CheckBox6->isChecked());
    EXPECT_EQ(dialog.UTCdelta->currentText(), "+01");
    // The 25 items cover +12 down to -12, one per hour.
    EXPECT_EQ(dialog.UTCdelta->count(), 25);
}

TEST_F(AlgpropTest, EveryTimeZoneItemStoresItsIndexAndNumber)
{
    const struct {
        QString item;
        int index;
        int zone;
    } examples[] = {{"-05", 17, -5}, {"0", 12, 0}, {"+12", 0, 12}, {"-12", 24, -12}, {"+01", 11, 1}};
    for (const auto& e : examples) {
        RunWith([&] {
            dialog.UTCdelta->setCurrentIndex(dialog.UTCdelta->findText(e.item));
            dialog.Button1->click();
        });
        EXPECT_EQ(settings.ZeitzoneIndex, e.index) << qPrintable(e.item);
        EXPECT_EQ(settings.Zeitzone, e.zone) << qPrintable(e.item);
    }
    // The loop checks that same rule for every index, from 0 (+12) to 24 (-12).
    for (int i = 0; i < 25; ++i) {
        RunWith([&] {
            dialog.UTCdelta->setCurrentIndex(i);
            dialog.Button1->click();
        });
        EXPECT_EQ(settings.ZeitzoneIndex, i);
        EXPECT_EQ(settings.Zeitzone, 12 - i);
    }
}

TEST_F(AlgpropTest, TypingAnItemIntoTheEditFieldChoosesIt)
{
    RunWith([&] {
        dialog.UTCdelta->lineEdit()->clear();
        // Keys typed into the edit select the item whose text matches, just as a selection would.
        QTest::keyClicks(dialog.UTCdelta->lineEdit(), "-05");
        dialog.Button1->click();
    });
    EXPECT_EQ(settings.ZeitzoneIndex, 17);
    EXPECT_EQ(settings.Zeitzone, -5);
}

TEST_F(AlgpropTest, WithoutASelectedItemTheTimeZoneStays)
{
    settings.ZeitzoneIndex = 14;
    settings.Zeitzone = -2;
    RunWith([&] {
        // "MEZ" matches no item, so no index is selected; the zone stays at 14/-2, while CheckBox5
        // is still stored.
        dialog.UTCdelta->lineEdit()->setText("MEZ");
        dialog.CheckBox5->setChecked(true);
        dialog.Button1->click();
    });
    EXPECT_EQ(settings.ZeitzoneIndex, 14);
    EXPECT_EQ(settings.Zeitzone, -2);
    EXPECT_TRUE(settings.EOFKennung);

    // An index from the file outside the items selects nothing; OK keeps both values.
    settings.ZeitzoneIndex = 30;
    settings.Zeitzone = 7;
    RunWith([&] {
        EXPECT_EQ(dialog.UTCdelta->currentIndex(), -1);
        dialog.Button1->click();
    });
    EXPECT_EQ(settings.ZeitzoneIndex, 30);
    EXPECT_EQ(settings.Zeitzone, 7);
}

TEST_F(AlgpropTest, OkStoresEveryControl)
{
    // From the defaults, each click flips one control: the four checked boxes become unchecked,
    // CheckBox5 and CheckBox6 become checked, and Umbau replaces Normal.
    RunWith([&] {
        dialog.RadioButtonUmbau->click();
        dialog.CheckBox1->click();
        dialog.CheckBox2->click();
        dialog.CheckBox3->click();
        dialog.CheckBox4->click();
        dialog.CheckBox5->click();
        dialog.CheckBox6->click();
        dialog.Button1->click();
    });
    EXPECT_FALSE(settings.NormalRegen);
    EXPECT_FALSE(settings.autoImport);
    EXPECT_FALSE(settings.autoRead);
    EXPECT_FALSE(settings.autoLog);
    EXPECT_FALSE(settings.autoAPRS);
    EXPECT_TRUE(settings.EOFKennung);
    EXPECT_TRUE(settings.regnBeheizt);

    // The next showing shows what was stored; OK without a change keeps it.
    RunWith([&] {
        // A second run shows the stored state, so clicking OK without changes writes back the same
        // values.
        EXPECT_TRUE(dialog.RadioButtonUmbau->isChecked());
        EXPECT_TRUE(dialog.CheckBox6->isChecked());
        EXPECT_FALSE(dialog.CheckBox2->isChecked());
        dialog.Button1->click();
    });
    EXPECT_FALSE(settings.NormalRegen);
    EXPECT_TRUE(settings.regnBeheizt);
}

TEST_F(AlgpropTest, EnterOnAFocusedAbbrechenCancels)
{
    RunWith([&] {
        dialog.CheckBox5->click();
        dialog.Button2->setFocus();
        QTest::keyClick(dialog.Button2, Qt::Key_Return);
        // If Return left the dialog open, the click ends the run so the test cannot hang. A
        // Rejected result with EOFKennung still false shows that Return did not accept.
        if (dialog.isVisible())
            dialog.Button2->click();
    });
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_FALSE(settings.EOFKennung);
}

TEST_F(AlgpropTest, CancelChangesNothing)
{
    // A copy taken before the run, to compare each field after Abbrechen.
    const ProgramSettings before = settings;
    RunWith([&] {
        dialog.RadioButtonUmbau->click();
        for (QCheckBox* box : {dialog.CheckBox1, dialog.CheckBox2, dialog.CheckBox3, dialog.CheckBox4,
                               dialog.CheckBox5, dialog.CheckBox6})
            box->click();
        dialog.UTCdelta->setCurrentIndex(17);
        dialog.Button2->click();
    });
    EXPECT_EQ(settings.NormalRegen, before.NormalRegen);
    EXPECT_EQ(settings.autoImport, before.autoImport);
    EXPECT_EQ(settings.autoRead, before.autoRead);
    EXPECT_EQ(settings.autoLog, before.autoLog);
    EXPECT_EQ(settings.autoAPRS, before.autoAPRS);
    EXPECT_EQ(settings.EOFKennung, before.EOFKennung);
    EXPECT_EQ(settings.regnBeheizt, before.regnBeheizt);
    EXPECT_EQ(settings.ZeitzoneIndex, before.ZeitzoneIndex);
    EXPECT_EQ(settings.Zeitzone, before.Zeitzone);

    // The next showing fills the controls from the settings again.
    dialog.show();
    // After the cancelled run, showing again restores the controls from the unchanged settings:
    // Normal, CheckBox1 checked and zone +01.
    EXPECT_TRUE(dialog.RadioButtonNormal->isChecked());
    EXPECT_TRUE(dialog.CheckBox1->isChecked());
    EXPECT_EQ(dialog.UTCdelta->currentText(), "+01");
}

} // namespace
