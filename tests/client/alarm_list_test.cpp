/*
 * Tests the alarm list and the five-wind list against a bare window that carries the labels and
 * checkable menu items the lists read and clear. The alarm list copies label captions into its
 * second column each time it is shown. It keeps its two columns at half the grid, scrolls its
 * twenty rows, centres only its first showing and unchecks its item when hidden. The wind list is
 * a fixed one-column grid that writes only its header on showing.
 */
#include "client/alarm_list.h"
#include "client/string_grid.h"
#include "client/wind_list.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

using namespace ventolux;

namespace {

// The labels and menu items of the main window that the two lists read and follow.
struct MainWindowStandIn
{
    // Owns every label and action, so they go with the struct.
    QWidget window;
    QAction* alarme1;
    QAction* n5xWind1;

    MainWindowStandIn()
    {
        // Each caption is "caption of " plus the label's name, so a row's text shows which label
        // filled it.
        const char* labels[] = {"Label6", "Label16", "Label17", "Label11", "Label12", "Label32",
                                "Label33", "Label25", "Label26", "Label51", "Label45", "Label75",
                                "Label41", "Label69", "Label64"};
        for (const char* name : labels) {
            auto* label = new QLabel(QString("caption of ") + name, &window);
            label->setObjectName(name);
        }
        alarme1 = new QAction("Alarme", &window);
        alarme1->setObjectName("Alarme1");
        // Checkable, since both lists are tested for clearing the check when they hide.
        alarme1->setCheckable(true);
        n5xWind1 = new QAction("5x Wind", &window);
        n5xWind1->setObjectName("N5xWind1");
        n5xWind1->setCheckable(true);
        window.resize(615, 523);
    }
    // name must be one of the labels created above; findChild returns null otherwise.
    void SetCaption(const char* name, const QString& text) { window.findChild<QLabel*>(name)->setText(text); }
};

// One expected alarm-list row: its index, the text of column 0, and the label whose caption fills
// column 1.
struct ExpectedRow
{
    int row;
    const char* col0;
    const char* label; // nullptr: column 1 empty
};

} // namespace

// Row 0 is the header; each humidity and temperature section is a title row with an empty column
// 1, then indented Max and Min rows.
TEST(AlarmList, RowsShowTheirTextsAndTheCaptionsOfTheMainWindowLabels)
{
    MainWindowStandIn main;
    Talarmfrm list(&main.window);
    list.show();
    QApplication::processEvents();
    TStringGrid* grid = list.StringGrid1;
    ASSERT_EQ(grid->RowCount(), 20);
    ASSERT_EQ(grid->ColCount(), 2);
    EXPECT_EQ(grid->DefaultRowHeight(), 15);
    EXPECT_EQ(grid->Cells(0, 0), "Alarm");
    EXPECT_EQ(grid->Cells(1, 0), "Wert");

    const ExpectedRow rows[] = {
        {1, "Wecker", "Label6"},
        {2, "Luftfeuchte aussen", nullptr},
        {3, " Max", "Label16"},
        {4, " Min", "Label17"},
        {5, "Luftfeuchte innen", nullptr},
        {6, " Max", "Label11"},
        {7, " Min", "Label12"},
        {8, "Temperatur aussen", nullptr},
        {9, " Max", "Label32"},
        {10, " Min", "Label33"},
        {11, "Temperatur innen", nullptr},
        {12, " Max", "Label25"},
        {13, " Min", "Label26"},
        {14, "Taupunkt aussen", "Label51"},
        {15, "Taupnkt innen", "Label45"},
        {16, "Windchill", "Label75"},
        {17, "Luftdruck", "Label41"},
        {18, "Windgeschwindigkeit", "Label69"},
        {19, "Regenrate", "Label64"},
    };
    for (const ExpectedRow& r : rows) {
        SCOPED_TRACE(r.row);
        EXPECT_EQ(grid->Cells(0, r.row), QString::fromUtf8(r.col0));
        // No label means column 1 must be empty, not merely any text.
        EXPECT_EQ(grid->Cells(1, r.row), r.label ? QString("caption of ") + r.label : QString());
    }
}

// The grid holds a copy: a caption changed while shown changes nothing until the list is hidden
// and shown again.
TEST(AlarmList, IsASnapshotThatShowingAgainBringsUpToDate)
{
    MainWindowStandIn main;
    Talarmfrm list(&main.window);
    main.SetCaption("Label64", "Alarm bei 3inches/h");
    list.show();
    QApplication::processEvents();
    EXPECT_EQ(list.StringGrid1->Cells(1, 19), "Alarm bei 3inches/h");

    main.SetCaption("Label64", "Alarm: n/a");
    EXPECT_EQ(list.StringGrid1->Cells(1, 19), "Alarm bei 3inches/h");
    list.hide();
    list.show();
    QApplication::processEvents();
    EXPECT_EQ(list.StringGrid1->Cells(1, 19), "Alarm: n/a");
}

// Cells written before showing in rows without a label are blanked, so showing rewrites whole
// rows, not only the caption cells.
TEST(AlarmList, ShowingRebuildsWholeRowsSoStrayCellTextsGo)
{
    MainWindowStandIn main;
    Talarmfrm list(&main.window);
    list.StringGrid1->SetCells(1, 2, "stray");
    list.StringGrid1->SetCells(1, 11, "stray");
    list.show();
    QApplication::processEvents();
    EXPECT_EQ(list.StringGrid1->Cells(1, 2), "");
    EXPECT_EQ(list.StringGrid1->Cells(1, 11), "");
}

TEST(AlarmList, ColumnsStayHalfTheClientWidthAcrossResizes)
{
    MainWindowStandIn main;
    Talarmfrm list(&main.window);
    list.show();
    QApplication::processEvents();
    // 120 x 90 is smaller than the design, and the last size repeats the first, so a resize back
    // must give the same halves.
    const QSize sizes[] = {{201, 213}, {400, 213}, {333, 500}, {120, 90}, {201, 213}};
    for (const QSize& size : sizes) {
        SCOPED_TRACE(QString("%1x%2").arg(size.width()).arg(size.height()).toStdString());
        list.resize(size);
        QApplication::processEvents();
        // With an odd client width both columns get the rounded-down half, e.g. 185 gives 92 and
        // 92.
        const int half = list.StringGrid1->ClientWidth() / 2;
        EXPECT_EQ(list.StringGrid1->ColWidths(0), half);
        EXPECT_EQ(list.StringGrid1->ColWidths(1), half);
        // The grid never reaches past the width the window was given.
        EXPECT_LE(list.StringGrid1->ClientWidth(), size.width());
    }
}

TEST(AlarmList, EveryRowCanBeScrolledToAndRegenrateIsTheLast)
{
    MainWindowStandIn main;
    Talarmfrm list(&main.window);
    list.show();
    QApplication::processEvents();
    TStringGrid* grid = list.StringGrid1;
    // 20 rows of 15 pixels do not fit into the window: the grid scrolls.
    EXPECT_FALSE(grid->RowFullyVisible(19));
    // Row 0 is the fixed header, so scrolling starts at row 1, and the header must stay visible at
    // every step.
    for (int row = 1; row < grid->RowCount(); ++row) {
        grid->ScrollToRow(row);
        QApplication::processEvents();
        EXPECT_TRUE(grid->RowFullyVisible(row)) << row;
        EXPECT_TRUE(grid->RowFullyVisible(0)) << "header row stays in place";
    }
    // After scrolling to the last row the bar is at its end, which shows row 19 is the last one.
    EXPECT_EQ(grid->verticalScrollBar()->value(), grid->verticalScrollBar()->maximum());
    EXPECT_EQ(grid->Cells(0, grid->RowCount() - 1), "Regenrate");
}

TEST(AlarmList, CloseButtonHidesAndClearsTheCheckMark)
{
    MainWindowStandIn main;
    Talarmfrm list(&main.window);
    main.alarme1->setChecked(true);
    list.show();
    QApplication::processEvents();
    // The close must be accepted, hide the list and clear the Alarme1 check, yet leave the object
    // ready for another showing.
    EXPECT_TRUE(list.close());
    EXPECT_FALSE(list.isVisible());
    EXPECT_FALSE(main.alarme1->isChecked());
    // Still there to be shown again.
    list.show();
    EXPECT_TRUE(list.isVisible());
}

TEST(AlarmList, FirstShowingIsCentredOnTheMainWindowLaterOnesKeepThePlace)
{
    MainWindowStandIn main;
    // A shown main window at a known place gives the centring a real frame to compare with.
    main.window.setGeometry(300, 200, 615, 523);
    main.window.show();
    Talarmfrm list(&main.window);
    list.show();
    QApplication::processEvents();
    // One pixel of slack allows for rounding half the size difference.
    EXPECT_LE(std::abs(list.frameGeometry().center().x() - main.window.frameGeometry().center().x()), 1);
    EXPECT_LE(std::abs(list.frameGeometry().center().y() - main.window.frameGeometry().center().y()), 1);
    // A moved list keeps its place on the next showing; centring happens only on the first.
    list.move(20, 30);
    list.hide();
    list.show();
    QApplication::processEvents();
    EXPECT_EQ(list.pos(), QPoint(20, 30));
}

TEST(AlarmList, WindowIsTwoHundredAndOneByTwoHundredAndThirteenFrameIncluded)
{
    MainWindowStandIn main;
    Talarmfrm list(&main.window);
    list.show();
    // Waiting for exposure makes the frame part of frameGeometry real.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    QApplication::processEvents();
    EXPECT_EQ(list.frameGeometry().size(), QSize(201, 213));
    EXPECT_EQ(list.size(), QSize(201, 213) - (list.frameGeometry().size() - list.size()));
}

TEST(WindList, GridHeaderSizeAndWidths)
{
    MainWindowStandIn main;
    Twindx5 list(&main.window);
    TStringGrid* grid = list.StringGrid1;
    EXPECT_EQ(grid->RowCount(), 6);
    EXPECT_EQ(grid->ColCount(), 1);
    EXPECT_EQ(grid->ColWidths(0), 103);
    EXPECT_EQ(grid->DefaultRowHeight(), 15);
    EXPECT_EQ(grid->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(grid->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    // The size is set before any showing and must survive the showing unchanged.
    EXPECT_EQ(list.size(), QSize(104, 108));
    // Before any fill and before the first showing everything is empty.
    for (int row = 0; row < 6; ++row)
        EXPECT_EQ(grid->Cells(0, row), "") << row;
    list.show();
    QApplication::processEvents();
    EXPECT_EQ(grid->Cells(0, 0), "5x Wind");
    // Rows 1 to 5 stay empty after showing and all fit without scroll bars.
    for (int row = 1; row < 6; ++row) {
        EXPECT_EQ(grid->Cells(0, row), "") << row;
        EXPECT_TRUE(grid->RowFullyVisible(row)) << row;
    }
    EXPECT_EQ(list.size(), QSize(104, 108));
}

TEST(WindList, ShowingLeavesTheValueRowsAsWritten)
{
    MainWindowStandIn main;
    Twindx5 list(&main.window);
    // Values written by a caller before showing; showing must not touch rows 1 to 5.
    const char* values[] = {"1", "3", "3", "3", "12,5"};
    for (int row = 1; row <= 5; ++row)
        list.StringGrid1->SetCells(0, row, values[row - 1]);
    list.show();
    QApplication::processEvents();
    for (int row = 1; row <= 5; ++row)
        EXPECT_EQ(list.StringGrid1->Cells(0, row), values[row - 1]) << row;
}

TEST(WindList, HidingClearsTheCheckMark)
{
    MainWindowStandIn main;
    Twindx5 list(&main.window);
    main.n5xWind1->setChecked(true);
    list.show();
    QApplication::processEvents();
    list.close();
    EXPECT_FALSE(list.isVisible());
    EXPECT_FALSE(main.n5xWind1->isChecked());
    // A plain hide clears the check too, not only a close.
    list.show();
    list.hide();
    EXPECT_FALSE(main.n5xWind1->isChecked());
}
