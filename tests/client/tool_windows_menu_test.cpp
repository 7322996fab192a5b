// The main window's commands for the gauge, the calculators, the About box and the explorer.
#include "client/about_box.h"
#include "client/analog.h"
#include "client/explorer.h"
#include "client/locator.h"
#include "client/main_window.h"
#include "client/sonne.h"
#include "platform/message_box.h"
#include "reports/program_settings.h"
#include "station/station_data.h"

#include "view_windows.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>

using namespace ventolux;

namespace {

// Builds the main window and every tool window parented to it, then points the globals the menu
// commands use at them.
struct ToolWindows : ::testing::Test
{
    station::StationData data;
    ProgramSettings settings;
    std::unique_ptr<TForm1> form;
    std::unique_ptr<ViewWindows> views;
    std::unique_ptr<Tabout> aboutBox;
    std::unique_ptr<Tanalog> gauge;
    std::unique_ptr<TfrmExplorer> explorer;
    std::unique_ptr<TLocator> locator;
    std::unique_ptr<TfrmSonne> sun;

    void SetUp() override
    {
        form = std::make_unique<TForm1>(data, settings);
        aboutBox = std::make_unique<Tabout>(form.get(), "0.2.1b");
        views = std::make_unique<ViewWindows>(*form, data);
        gauge = std::make_unique<Tanalog>(form.get(), data);
        explorer = std::make_unique<TfrmExplorer>(form.get());
        locator = std::make_unique<TLocator>(settings, form.get());
        sun = std::make_unique<TfrmSonne>(form.get());
        // The commands reach the tool windows through these globals, so they are set before any
        // command runs.
        about = aboutBox.get();
        analog = gauge.get();
        frmExplorer = explorer.get();
        Locator = locator.get();
        frmSonne = sun.get();
        form->show();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        // Reset so that no global points at a window the fixture's pointers are about to destroy.
        about = nullptr;
        analog = nullptr;
        frmExplorer = nullptr;
        Locator = nullptr;
        frmSonne = nullptr;
    }
};

} // namespace

TEST_F(ToolWindows, QuecksilberTogglesTheGaugeWithItsMark)
{
    EXPECT_FALSE(gauge->isVisible());
    // The menu item toggles the gauge and its check mark together.
    form->Quecksilber1->trigger();
    EXPECT_TRUE(gauge->isVisible());
    EXPECT_TRUE(form->Quecksilber1->isChecked());
    form->Quecksilber1->trigger();
    EXPECT_FALSE(gauge->isVisible());
    EXPECT_FALSE(form->Quecksilber1->isChecked());
}

TEST_F(ToolWindows, GraphischeAnzeigeOnTheBoxesOfTheWindow)
{
    data.DewOut.Current = 4;
    // Opens the widget's context menu, closes it, then triggers the item, so the item acts on that
    // widget.
    form->PopupFor(form->Label46, QPoint(0, 0)); // a label of "Taupunkt aussen"
    form->PopupMenu1->hide();
    form->qsthermo->trigger();
    EXPECT_TRUE(gauge->isVisible());
    EXPECT_EQ(gauge->windowTitle(), "Aussentaupunkt");
    EXPECT_FALSE(form->Quecksilber1->isChecked());

    gauge->hide();
    form->PopupFor(form->GroupBox9, QPoint(0, 0));
    form->PopupMenu1->hide();
    form->qsthermo->trigger();
    EXPECT_FALSE(gauge->isVisible());
    // For GroupBox9 the gauge stays hidden, and GaugeQuantity is 4.
    EXPECT_EQ(GaugeQuantity, 4);

    form->PopupFor(form->GroupBox10, QPoint(0, 0));
    form->PopupMenu1->hide();
    form->qsthermo->trigger();
    // For GroupBox10 the item opens the wind rose instead and checks its menu item.
    EXPECT_TRUE(views->rose->isVisible());
    EXPECT_TRUE(form->Windrose1->isChecked());
    EXPECT_FALSE(gauge->isVisible());
}

TEST_F(ToolWindows, SonneAndExplorerAreShownWithoutBlocking)
{
    form->Sonne1->trigger();
    EXPECT_TRUE(sun->isVisible());
    EXPECT_FALSE(sun->isModal());
    form->Explorer1->trigger();
    EXPECT_TRUE(explorer->isVisible());
    // A second trigger leaves the explorer shown, so this command is not a toggle.
    form->Explorer1->trigger();
    EXPECT_TRUE(explorer->isVisible());
    explorer->close();
    EXPECT_FALSE(explorer->isVisible());
}

TEST_F(ToolWindows, AboutIsModal)
{
    bool modal = false;
    // Runs once the About box's modal loop has started. It checks that the box is the active modal
    // widget and closes it by its button, so trigger() returns.
    QTimer::singleShot(0, aboutBox.get(), [&] {
        modal = aboutBox->isVisible() && QApplication::activeModalWidget() == aboutBox.get();
        aboutBox->Button1->click();
    });
    form->About2->trigger();
    EXPECT_TRUE(modal);
    // The version passed to the constructor appears in the label.
    EXPECT_EQ(aboutBox->Label11->text(), "Version 0.2.1b");
}

TEST_F(ToolWindows, LocatorOkTakesTheSettingsOver)
{
    platform::MessageBoxRecorder boxes;
    EXPECT_EQ(settings.ASYNOPLong, "080");
    // Clicks OK once the locator dialog is running.
    QTimer::singleShot(0, locator.get(), [&] { locator->Button1->click(); });
    form->Locator1->trigger();
    // OK writes the locator and the ASYNOP position into the settings shared with the main window;
    // the longitude changes from "080" to "0079".
    EXPECT_EQ(settings.MyLocator, "JO30XN");
    EXPECT_EQ(settings.ASYNOPLat, "505");
    EXPECT_EQ(settings.ASYNOPLong, "0079");
    EXPECT_EQ(settings.ASYNOPErdquadrant, 1);
    EXPECT_TRUE(boxes.Empty());
}
