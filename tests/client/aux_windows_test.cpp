// The auxiliary windows together with the real main window: menu items with their check marks,
// and the alarm list showing the main window's alarm labels.
#include "client/alarm_list.h"
#include "client/debug_comport_input.h"
#include "client/main_window.h"
#include "client/main_window_fill.h"
#include "client/string_grid.h"
#include "client/wind_list.h"
#include "client/wind_rose.h"
#include "platform/clock.h"
#include "platform/message_box.h"
#include "platform/serial_port.h"
#include "platform/terminal_view.h"
#include "reports/program_settings.h"
#include "station/station_data.h"
#include "tools/group_builder.h"
#include "tools/pty_pair.h"

#include "view_windows.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QDialog>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTimer>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

using namespace ventolux;

namespace {

// The main window and the three windows, created in the program's order and known to the
// main window's menu through their globals.
struct AuxWindows : ::testing::Test
{
    // The station record that the auxiliary windows and FillMainWindow read.
    station::StationData data;
    std::unique_ptr<TForm1> form;
    // Declared after the form, so the windows it creates are destroyed first.
    std::unique_ptr<ViewWindows> views;

    void SetUp() override
    {
        form = std::make_unique<TForm1>();
        views = std::make_unique<ViewWindows>(*form, data);
        // The window is shown and events are processed, so it is mapped before any test asks to
        // activate it.
        form->show();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        // Drops the auxiliary windows explicitly while the main window still exists.
        views.reset();
    }
};

// Makes a window the active one and waits until the application says so (a tool window counts
// as active already while its main window is).
bool Activate(QWidget* window)
{
    // activateWindow only requests activation; qWaitFor polls until the application reports it or
    // its timeout ends, and then returns false.
    window->activateWindow();
    return QTest::qWaitFor([window] { return QApplication::activeWindow() == window; });
}

} // namespace

TEST_F(AuxWindows, AllStartHidden)
{
    EXPECT_FALSE(views->alarms->isVisible());
    EXPECT_FALSE(views->rose->isVisible());
    EXPECT_FALSE(views->wind->isVisible());
    EXPECT_FALSE(form->Alarme1->isChecked());
    EXPECT_FALSE(form->Windrose1->isChecked());
    EXPECT_FALSE(form->N5xWind1->isChecked());
}

TEST_F(AuxWindows, MenuItemsShowAndHideWithTheirCheckMarks)
{
    struct Step
    {
        const char* what;
        std::function<void(AuxWindows&)> act;
        bool alarmsShown, alarmsMark, roseShown, roseMark, windShown, windMark;
    };
    // Each row gives the action, then the expected visibility and check mark of the alarm list,
    // the rose and the wind list after it; closing a window also clears its mark.
    const Step steps[] = {
        {"Alarme", [](AuxWindows& t) { t.form->Alarme1->trigger(); }, true, true, false, false, false, false},
        {"Windrose", [](AuxWindows& t) { t.form->Windrose1->trigger(); }, true, true, true, true, false, false},
        {"5x Wind", [](AuxWindows& t) { t.form->N5xWind1->trigger(); }, true, true, true, true, true, true},
        {"Alarme again", [](AuxWindows& t) { t.form->Alarme1->trigger(); }, false, false, true, true, true, true},
        {"rose closed", [](AuxWindows& t) { t.views->rose->close(); }, false, false, false, false, true, true},
        {"wind list closed", [](AuxWindows& t) { t.views->wind->close(); }, false, false, false, false, false, false},
        {"5x Wind after close", [](AuxWindows& t) { t.form->N5xWind1->trigger(); }, false, false, false, false, true, true},
        {"5x Wind once more", [](AuxWindows& t) { t.form->N5xWind1->trigger(); }, false, false, false, false, false, false},
        {"alarm list shown", [](AuxWindows& t) { t.form->Alarme1->trigger(); }, true, true, false, false, false, false},
        {"alarm list closed", [](AuxWindows& t) { t.views->alarms->close(); }, false, false, false, false, false, false},
        // The rose shown from elsewhere: the menu item inverts mark and visibility each on its own.
        {"rose shown without the menu", [](AuxWindows& t) { t.views->rose->show(); }, false, false, true, false, false, false},
        {"Windrose then", [](AuxWindows& t) { t.form->Windrose1->trigger(); }, false, false, false, true, false, false},
        {"Windrose again", [](AuxWindows& t) { t.form->Windrose1->trigger(); }, false, false, true, false, false, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        // Events are processed after each action so that visibility and marks settle before they
        // are checked.
        s.act(*this);
        QApplication::processEvents();
        EXPECT_EQ(views->alarms->isVisible(), s.alarmsShown);
        EXPECT_EQ(form->Alarme1->isChecked(), s.alarmsMark);
        EXPECT_EQ(views->rose->isVisible(), s.roseShown);
        EXPECT_EQ(form->Windrose1->isChecked(), s.roseMark);
        EXPECT_EQ(views->wind->isVisible(), s.windShown);
        EXPECT_EQ(form->N5xWind1->isChecked(), s.windMark);
    }
}

TEST_F(AuxWindows, F3OpensAndClosesTheRose)
{
    // The main window is activated again before each key, because showing the rose may take
    // activation away from it.
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    QTest::keyClick(form.get(), Qt::Key_F3);
    EXPECT_TRUE(views->rose->isVisible());
    EXPECT_TRUE(form->Windrose1->isChecked());
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    QTest::keyClick(form.get(), Qt::Key_F3);
    EXPECT_FALSE(views->rose->isVisible());
    EXPECT_FALSE(form->Windrose1->isChecked());
}

// The main menu's keys also act while another window of the program is the active one.
TEST_F(AuxWindows, F3ClosesTheRoseWhileTheRoseIsActive)
{
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    QTest::keyClick(form.get(), Qt::Key_F3);
    ASSERT_TRUE(views->rose->isVisible());
    ASSERT_TRUE(Activate(views->rose));
    // F3 is sent to the rose itself and still reaches the main menu's action.
    QTest::keyClick(views->rose, Qt::Key_F3);
    EXPECT_FALSE(views->rose->isVisible());
    EXPECT_FALSE(form->Windrose1->isChecked());
}

TEST_F(AuxWindows, MenuKeysActWhileTheAlarmListIsActive)
{
    QTemporaryDir logFolder;
    ASSERT_TRUE(logFolder.isValid());
    const QString savedLogFolder = form->Settings.LogOrdner;
    // Ctrl+L writes a log, so the log folder is pointed at a temporary one and restored at the
    // end.
    form->Settings.LogOrdner = logFolder.path();
    platform::MessageBoxRecorder boxes;
    form->Alarme1->trigger();
    ASSERT_TRUE(views->alarms->isVisible());
    ASSERT_TRUE(Activate(views->alarms));
    struct Case {
        QAction* item;
        QKeyCombination key;
    };
    // Each key, pressed while the alarm list is active, must trigger its action exactly once.
    const Case cases[] = {{form->C1, Qt::Key_F2},
                          {form->Windrose1, Qt::Key_F3},
                          {form->Quecksilber1, Qt::Key_F4},
                          {form->JETZTLogupdaten1, Qt::CTRL | Qt::Key_L}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item->objectName().toStdString());
        QSignalSpy triggered(c.item, &QAction::triggered);
        QTest::keyClick(views->alarms, c.key.key(), c.key.keyboardModifiers());
        EXPECT_EQ(triggered.size(), 1);
        // Undoes what the key showed, so every case starts from the same state.
        if (c.item == form->Windrose1 && views->rose->isVisible()) {
            views->rose->hide();
            form->Windrose1->setChecked(false);
        }
        // A checked item is triggered once more to undo it, so no case leaves it on for the next.
        if (c.item == form->C1 && form->C1->isChecked())
            form->C1->trigger();
        // The actions can move activation, so the alarm list is activated again before the next
        // key.
        ASSERT_TRUE(Activate(views->alarms));
    }
    EXPECT_FALSE(QDir(logFolder.path()).isEmpty()) << "Strg+L wrote the log";
    form->Settings.LogOrdner = savedLogFolder;
}

// In the raw input view the main menu's keys act as in the other windows and do not go out on
// the line; the other Ctrl keys do.
TEST_F(AuxWindows, MenuKeysInTheRawInputViewActOnceAndSendNothing)
{
    sim::PtyPair pty;
    ASSERT_TRUE(pty.IsReady()) << pty.ErrorText().toStdString();
    QTemporaryDir logFolder;
    ASSERT_TRUE(logFolder.isValid());
    const QString savedLogFolder = form->Settings.LogOrdner;
    form->Settings.LogOrdner = logFolder.path();
    platform::MessageBoxRecorder boxes;
    // The form's port opens one end of the pseudo-terminal and far opens the other, so every byte
    // the view sends ends up in received.
    form->ComPort1->SetPort(pty.First());
    form->ComPort1->Open();
    ASSERT_TRUE(form->ComPort1->Connected());
    platform::TComPort far;
    far.SetPort(pty.Second());
    far.Open();
    QByteArray received;
    QObject::connect(&far, &platform::TComPort::RxChunk, [&](const QByteArray& bytes) { received += bytes; });

    TdebugComportInput view(form.get(), form->ComPort1);
    view.show();
    ASSERT_TRUE(Activate(&view));
    QPlainTextEdit* terminal = view.ComTerminal1->View();
    terminal->setFocus();
    QSignalSpy log(form->JETZTLogupdaten1, &QAction::triggered);
    QSignalSpy rose(form->Windrose1, &QAction::triggered);
    // Ctrl+L and F3 must go to the menu actions; Ctrl+B is an ordinary control key and must go out
    // as byte 0x02.
    QTest::keyClick(terminal, Qt::Key_L, Qt::ControlModifier);
    QTest::keyClick(terminal, Qt::Key_F3);
    QTest::keyClick(terminal, Qt::Key_B, Qt::ControlModifier);
    EXPECT_EQ(log.size(), 1);
    EXPECT_EQ(rose.size(), 1);
    // Ctrl+B was pressed last, so once its byte arrives the earlier keys have had their chance to
    // send too.
    ASSERT_TRUE(QTest::qWaitFor([&] { return received.contains('\x02'); }, 10000));
    // Exactly one byte arrived, so neither Ctrl+L nor F3 put anything on the line.
    EXPECT_EQ(received, QByteArray("\x02")) << "Strg+L went to the menu, not to the line";
    form->ComPort1->Close();
    form->Settings.LogOrdner = savedLogFolder;
}

TEST_F(AuxWindows, MenuKeysDoNothingWhileAModalDialogIsOpen)
{
    platform::MessageBoxRecorder boxes;
    form->Alarme1->trigger();
    QDialog dialog(form.get());
    QList<QAction*> items = {form->C1, form->Windrose1, form->Quecksilber1, form->About2,
                             form->JETZTLogupdaten1};
    std::vector<std::unique_ptr<QSignalSpy>> spies;
    for (QAction* item : items)
        spies.push_back(std::make_unique<QSignalSpy>(item, &QAction::triggered));
    bool ran = false;
    // With the dialog as context, the single shot runs inside exec's loop, while the dialog is
    // modal.
    QTimer::singleShot(0, &dialog, [&] {
        ran = Activate(&dialog);
        // The keys are sent to the dialog, the main window and the alarm list alike; none of them
        // may trigger an item.
        for (QWidget* target : {static_cast<QWidget*>(&dialog), static_cast<QWidget*>(form.get()),
                                static_cast<QWidget*>(views->alarms)}) {
            for (Qt::Key key : {Qt::Key_F1, Qt::Key_F2, Qt::Key_F3, Qt::Key_F4})
                QTest::keyClick(target, key);
            QTest::keyClick(target, Qt::Key_L, Qt::ControlModifier);
        }
        // Ends exec so the test goes on; ran is checked only after exec returns.
        dialog.reject();
    });
    dialog.exec();
    ASSERT_TRUE(ran);
    for (size_t i = 0; i < spies.size(); ++i)
        EXPECT_EQ(spies[i]->size(), 0) << items[int(i)]->objectName().toStdString();
    EXPECT_FALSE(views->rose->isVisible());
    EXPECT_FALSE(form->C1->isChecked());

    // Once the dialog is closed the keys work again.
    ASSERT_TRUE(Activate(form.get()));
    QTest::keyClick(form.get(), Qt::Key_F3);
    EXPECT_TRUE(views->rose->isVisible());
}

TEST_F(AuxWindows, AlarmListBeforeAnyFillShowsTheDesignCaptions)
{
    form->Alarme1->trigger();
    QApplication::processEvents();
    const TStringGrid* grid = views->alarms->StringGrid1;
    const QString hi = "Alarm Hi", lo = "Alarm Lo";
    // Twenty rows of column 1 as designed: Hi and Lo captions, blank title rows and the plain
    // Alarm rows at the end.
    const QString expected[20] = {"Wert", "Alarm", "", hi, lo, "", hi, lo, "", hi,
                                  lo,     "",      hi, lo, hi, hi, "Alarm", "Alarm", "Alarm", "Alarm"};
    for (int row = 0; row < 20; ++row)
        EXPECT_EQ(grid->Cells(1, row), expected[row]) << row;
}

TEST_F(AuxWindows, AlarmListAfterAFillFollowsTheAlarmLabels)
{
    platform::ClockFixture clock(QDateTime(QDate(2026, 6, 10), QTime(14, 22, 5)));
    FillMainWindow(*form, data);
    form->Alarme1->trigger();
    QApplication::processEvents();
    const TStringGrid* grid = views->alarms->StringGrid1;
    for (int row = 1; row < 20; ++row) {
        // Rows 2, 5, 8 and 11 stay blank; every other row from 1 to 19 shows n/a after a fill.
        const bool title = row == 2 || row == 5 || row == 8 || row == 11;
        EXPECT_EQ(grid->Cells(1, row), title ? "" : "Alarm: n/a") << row;
    }

    // Switched on, the limits appear the next time the list is shown.
    data.AlarmTime = {5, 7, true};
    data.HumOut.AlarmHiOn = true;
    data.HumOut.AlarmHi = 90;
    data.TempIn.AlarmLoOn = true;
    data.TempIn.AlarmLo = 41;
    data.Wind.AlarmOn = true;
    data.Wind.Alarm = 20;
    data.Rain.AlarmOn = true;
    data.Rain.Alarm = 2;
    FillMainWindow(*form, data);
    // A fill while the list is hidden does not change its cells.
    EXPECT_EQ(grid->Cells(1, 1), "Alarm: n/a");
    // Hiding and showing the list again makes it copy the current labels.
    form->Alarme1->trigger();
    form->Alarme1->trigger();
    QApplication::processEvents();
    // The time alarm {5, 7, true} is shown as 7:5, the second value first and neither padded.
    EXPECT_EQ(grid->Cells(1, 1), "Alarm um 7:5");
    EXPECT_EQ(grid->Cells(1, 3), "Alarm bei 90%");
    EXPECT_EQ(grid->Cells(1, 13), QString::fromUtf8("Alarm bei 41°F"));
    EXPECT_EQ(grid->Cells(1, 18), "Alarm bei 20 m/s");
    EXPECT_EQ(grid->Cells(1, 19), "Alarm bei 2inches/h");
}

TEST_F(AuxWindows, FillWithTheProgramsWindowsWritesTheWindListAndTheOpenRose)
{
    platform::ClockFixture clock(QDateTime(QDate(2026, 6, 10), QTime(14, 22, 5)));
    // The fifth ring entry, 125, appears in row 5 of the wind list as 12,5, a tenth with a decimal
    // comma.
    form->MinuteGustRing = {10, 30, 20, 0, 125};
    data.Wind.GustSpeed = 140;
    data.Wind.GustDir = 270;
    // The rose is opened before the fill, because the fill writes the rose only while it is open.
    form->Windrose1->trigger();
    QApplication::processEvents();
    FillMainWindow(*form, data);
    EXPECT_EQ(views->wind->StringGrid1->Cells(0, 5), "12,5");
    // A gust speed of 140 is shown as 14 m/s, which is one tenth of the stored value.
    EXPECT_EQ(views->rose->Label1->text(), "14 m/s");
    EXPECT_EQ(views->rose->Label2->text(), QString::fromUtf8("270°"));
    EXPECT_EQ(views->rose->Shape1->BrushColor(), QColor(0, 255, 255));
}

TEST(PacketFill, OnlyAGroupWithAGoodChecksumFillsTheWindow)
{
    station::StationData data;
    ProgramSettings settings;
    TForm1 form(data, settings);
    Twindx5 wind(&form);
    // Without a fixture, the global is pointed at this local wind list so the fill writes into it;
    // it is cleared at the end, before the local is destroyed.
    windx5 = &wind;
    station::StationData sent;
    sent.TempIn.Current = 215;
    sent.TempOut.Current = -53;
    sent.TempIn.Positive = true;

    // A group with a bad checksum is passed the same way as the good one below, from its second
    // byte on; it must leave the labels at their design text and the wind list empty.
    form.Packet9FPacket(sim::BuildCorruptGroup(station::StationGroup::G9F, sent).mid(1));
    EXPECT_EQ(form.Label22->text(), "Aktuell");
    EXPECT_EQ(form.Label29->text(), "Aktuell");
    EXPECT_EQ(wind.StringGrid1->Cells(0, 1), "");

    form.Packet9FPacket(sim::BuildGroup(station::StationGroup::G9F, sent).mid(1));
    // 215 is shown as 21,5 °C; -53 is shown as -5,3°C without the space, as the fill writes it.
    EXPECT_EQ(form.Label22->text(), QString::fromUtf8("Aktuell 21,5 °C"));
    EXPECT_EQ(form.Label29->text(), QString::fromUtf8("Aktuell -5,3°C"));
    // The whole window is written, the other kinds from their zero fields.
    EXPECT_EQ(form.Label8->text(), "Aktuell 0%");
    EXPECT_EQ(wind.StringGrid1->Cells(0, 1), "0");
    windx5 = nullptr;
}
