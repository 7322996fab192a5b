// The thermometer gauge: column geometry, quantity menu, show and resize layouts, and the two
// main-window commands that open it.
#include "client/analog.h"

#include "client/thermometer_board.h"
#include "client/wind_rose.h"
#include "platform/rounding.h"
#include "platform/timer.h"
#include "station/station_data.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace ventolux;

namespace {

// Gives each test a main window, a local StationData that the gauge reads, and a gauge built over
// both in SetUp.
struct Gauge : ::testing::Test
{
    QWidget main;
    station::StationData data;
    std::unique_ptr<Tanalog> gauge;

    void SetUp() override
    {
        main.resize(615, 523);
        // Writes to data after construction are seen by the gauge at its next update, as the tests
        // rely on.
        gauge = std::make_unique<Tanalog>(&main, data);
    }
    // Height of the picture below the caption bar Panel1.
    int PictureHeight() const { return gauge->height() - gauge->Panel1->height(); }
    // The row of the client area on which the column stands.
    int Foot() const { return gauge->balken->y() + gauge->balken->height(); }
};

} // namespace

TEST(GaugeColumn, WorkedExample)
{
    struct Case
    {
        double celsius;
        int top, height;
    };
    // H = 616 below a caption bar of 17: the column runs from row 220 to row 559 at 21.5 degC.
    const Case cases[] = {{21.5, 220, 339}, {0, 361, 198}, {-30, 559, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.celsius);
        const GaugeColumn column = GaugeColumnFor(616, 17, c.celsius);
        EXPECT_EQ(column.top, c.top);
        EXPECT_EQ(column.height, c.height);
    }
    // These match the bore, pixels 105 to 124 of the 230-wide board, stretched to 243: 243*105/230
    // is 110.9 and 243*19/230 is 20.1.
    EXPECT_EQ(GaugeBarWidth(243), 20);
    EXPECT_EQ(GaugeBarLeft(243), 111);
}

TEST(GaugeColumn, BelowTheScaleIsAnEmptyColumnOnTheMinus30Mark)
{
    // Any temperature under -30, even just under, gives height 0 with the top on the -30 row
    // rather than a negative height.
    for (double celsius : {-30.4, -31.0, -45.0, -120.0}) {
        SCOPED_TRACE(celsius);
        const GaugeColumn column = GaugeColumnFor(616, 17, celsius);
        EXPECT_EQ(column.height, 0);
        EXPECT_EQ(column.top, 559);
    }
}

TEST(GaugeColumn, Plus50ReachesRow17Of720AtAnyHeight)
{
    // At H 720, the board's own height, the +50 tick is exactly row 17 of the picture, hence 17 +
    // 17.
    EXPECT_EQ(GaugeColumnFor(720, 17, 50).top, 17 + 17);
    // For other heights the +50 mark scales to H*17/720 and may be a row off through rounding.
    for (int H = 60; H <= 1600; ++H) {
        const GaugeColumn column = GaugeColumnFor(H, 17, 50);
        const double mark = H * 17.0 / 720.0;
        EXPECT_LE(std::fabs(column.top - 17 - mark), 1.0) << H;
        // The foot is the -30 degC mark, 211/240 of the picture down (to the nearest row).
        EXPECT_LE(std::fabs(column.top + column.height - (H * 211.0 / 240.0 + 17)), 0.5) << H;
    }
}

TEST(GaugeBoard, MarksAndTubeWhereTheGeometryExpectsThem)
{
    // The board is the unstretched 230 x 720 picture whose rows the geometry uses.
    const QImage board = ThermometerBoardPicture();
    ASSERT_EQ(board.size(), QSize(230, 720));
    const QImage strip = MercuryColumnPicture();
    EXPECT_EQ(strip.size(), QSize(19, 3));
    // A grey level under 80 counts as a tick.
    auto dark = [&](int x, int y) { return qGray(board.pixel(x, y)) < 80; };
    // The 10-degree ticks of both scales, -30 on row 633, +50 on row 17, a row of plate between.
    for (int t = -30; t <= 50; t += 10) {
        // BoardRow gives the unrounded board row of a temperature; ticks are checked at the
        // rounded row on both scales, and three rows lower must be plate.
        const int row = int(std::lround(BoardRow(t)));
        SCOPED_TRACE(t);
        EXPECT_TRUE(dark(92, row));
        EXPECT_TRUE(dark(132, row));
        EXPECT_FALSE(dark(92, row + 3));
    }
    EXPECT_EQ(std::lround(BoardRow(-30)), 633);
    EXPECT_EQ(std::lround(BoardRow(50)), 17);
    // The bore is clear glass from pixel 105 over 19 pixels above the -30 mark, mercury below.
    for (int x = 105; x < 124; ++x) {
        const QColor glass = board.pixelColor(x, 300);
        EXPECT_GT(glass.lightness(), 190) << x;
        const QColor mercury = board.pixelColor(x, 645);
        EXPECT_GT(mercury.red(), mercury.blue() + 60) << x;
    }
    // Darker at the left edge of the strip, lighter towards the right.
    EXPECT_LT(QColor(strip.pixel(0, 1)).lightness(), QColor(strip.pixel(13, 1)).lightness());
    EXPECT_GT(QColor(strip.pixel(0, 1)).red(), QColor(strip.pixel(0, 1)).blue());
}

// GaugeQuantity is the shared selector, 1 to 5 in menu order; the gauge starts on 2.
TEST_F(Gauge, DesignAndStartQuantity)
{
    EXPECT_EQ(gauge->objectName(), "analog");
    EXPECT_TRUE(gauge->windowFlags() & Qt::Tool);
    EXPECT_EQ(gauge->size(), QSize(235, 627));
    EXPECT_EQ(gauge->Panel1->height(), 17);
    EXPECT_FALSE(gauge->Timer1->Enabled());
    EXPECT_EQ(gauge->Timer1->Interval(), 1000u);
    QStringList items;
    for (QAction* item : gauge->PopupMenu1->actions())
        items << item->objectName() + "=" + item->text();
    EXPECT_EQ(items, QStringList({"Innentemperatur1=Innentemperatur", "Aussentemperatur1=Aussentemperatur",
                                  "Innentaupunkt1=Innentaupunkt", "Aussentaupunkt1=Aussentaupunkt",
                                  "Windchill1=Windchill"}));
    // Outdoor temperature, and caption and caption bar say so before the first showing.
    EXPECT_EQ(GaugeQuantity, 2);
    EXPECT_EQ(gauge->windowTitle(), "Aussentemperatur");
    EXPECT_EQ(gauge->Panel1->text(), "Aussentemperatur");
    data.TempIn.Current = 215;
    data.TempOut.Current = -50;
    // With outdoor at -50 tenths, the column on showing is that of -5 degC.
    gauge->show();
    EXPECT_EQ(gauge->windowTitle(), "Aussentemperatur");
    EXPECT_EQ(gauge->Panel1->text(), "Aussentemperatur");
    EXPECT_EQ(gauge->balken->geometry(),
              QRect(GaugeBarLeft(gauge->width()), GaugeColumnFor(PictureHeight(), 17, -5).top,
                    GaugeBarWidth(gauge->width()), GaugeColumnFor(PictureHeight(), 17, -5).height));
}

TEST_F(Gauge, WorkedExampleInTheWindow)
{
    data.TempIn.Current = 215;
    gauge->show();
    // 633 less the 17-pixel caption bar leaves the 616 of the worked example.
    gauge->resize(gauge->width(), 633); // picture height 616
    gauge->Innentemperatur1->trigger();
    EXPECT_EQ(PictureHeight(), 616);
    EXPECT_EQ(gauge->Image1->geometry(), QRect(0, 17, gauge->width(), 616));
    EXPECT_EQ(gauge->balken->y(), 220);
    EXPECT_EQ(gauge->balken->height(), 339);
    data.TempIn.Current = 0;
    // Timer1Timer is called directly to redraw from the data without waiting a second.
    gauge->Timer1Timer();
    EXPECT_EQ(gauge->balken->y(), 361);
    EXPECT_EQ(gauge->balken->height(), 198);
    // -300 tenths is -30 degC: an empty column on the mark.
    data.TempIn.Current = -300;
    gauge->Timer1Timer();
    EXPECT_EQ(gauge->balken->height(), 0);
    EXPECT_EQ(gauge->balken->y(), 559);
}

TEST_F(Gauge, QuantityChangeUpdatesCaptionBarAndColumnAtOnce)
{
    data.TempIn.Current = 215;
    // TempOut is in tenths, dew points and chill in whole degrees, as the celsius column of the
    // cases shows.
    data.TempOut.Current = -37;
    data.DewIn.Current = 8;
    data.DewOut.Current = 1;
    data.Chill.Current = -8;
    gauge->show();
    struct Case
    {
        QAction* item;
        quint8 quantity;
        const char* caption;
        double celsius;
    };
    const Case cases[] = {
        {gauge->Innentemperatur1, 1, "Innentemperatur", 21.5}, {gauge->Aussentemperatur1, 2, "Aussentemperatur", -3.7},
        {gauge->Innentaupunkt1, 3, "Innentaupunkt", 8},        {gauge->Aussentaupunkt1, 4, "Aussentaupunkt", 1},
        {gauge->Windchill1, 5, "Windchill", -8},
    };
    // Each item must change selector, caption and column together, without waiting for a timer
    // tick.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        c.item->trigger();
        EXPECT_EQ(GaugeQuantity, c.quantity);
        EXPECT_EQ(gauge->windowTitle(), c.caption);
        EXPECT_EQ(gauge->Panel1->text(), c.caption);
        const GaugeColumn column = GaugeColumnFor(PictureHeight(), 17, c.celsius);
        EXPECT_EQ(gauge->balken->y(), column.top);
        EXPECT_EQ(gauge->balken->height(), column.height);
    }
}

TEST_F(Gauge, ColumnAboveTheScaleRunsUnderTheCaptionBar)
{
    data.TempOut.Current = 600; // 60 degC, past the picture's top edge
    gauge->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(gauge.get()));
    QApplication::processEvents();
    // The column's top lies above the client area, behind the caption bar.
    ASSERT_LT(gauge->balken->y(), 0);
    const QImage window = gauge->grab().toImage();
    // The caption bar reads as it does on its own, name and all; below it the column shows.
    const QImage bar = gauge->Panel1->grab().toImage();
    // The caption bar must be painted over the column, pixel for pixel as when grabbed alone.
    EXPECT_TRUE(window.copy(gauge->Panel1->geometry()) == bar.convertToFormat(window.format()))
        << "the column is drawn over the caption bar";
    // Two rows under the caption bar the column shows mercury red.
    const QColor mercury = window.pixelColor(gauge->balken->geometry().center().x(), gauge->Panel1->height() + 2);
    EXPECT_GT(mercury.red(), mercury.blue() + 60);
}

TEST_F(Gauge, ShowLayoutEndsWithTheResizeRuleWidth)
{
    gauge->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(gauge.get()));
    QApplication::processEvents();
    // 627 is the outer height: the client height h is 627 less the frame. The show rule asks for
    // Round(h / 2.25), the resize rule it raises gives Round((h - 17) / 2.4).
    EXPECT_EQ(gauge->frameGeometry().height(), 627);
    // The frame's extra height is the outer height less the client height.
    const int h = 627 - (gauge->frameGeometry().height() - gauge->height());
    const int w = int(platform::Round((h - 17) / 2.4));
    EXPECT_EQ(gauge->size(), QSize(w, h));
    // Bar position and width follow the final width.
    EXPECT_EQ(gauge->balken->x(), GaugeBarLeft(w));
    EXPECT_EQ(gauge->balken->width(), GaugeBarWidth(w));
    EXPECT_EQ(gauge->Panel1->geometry(), QRect(0, 0, w, 17));
}

TEST_F(Gauge, ResizeKeepsTheColumnOverTheTubeWithItsFootOnTheMinus30Mark)
{
    data.TempOut.Current = 123;
    gauge->show();
    // Widths passed to resize are ignored: the resize rule sets the width from the picture height,
    // e.g. 633 gives H 616 and width Round(616/2.4) = 257.
    for (int height : {200, 333, 480, 633, 777, 1000}) {
        SCOPED_TRACE(height);
        gauge->resize(400, height);
        const int H = height - 17;
        EXPECT_EQ(gauge->width(), platform::Round(H / 2.4));
        EXPECT_LE(std::fabs(Foot() - (H * 211.0 / 240.0 + 17)), 0.5);
        EXPECT_EQ(gauge->balken->x(), GaugeBarLeft(gauge->width()));
        EXPECT_EQ(gauge->balken->width(), GaugeBarWidth(gauge->width()));
        // Over the tube: the stretched bore is 105/230 to 124/230 of the width.
        const double bore = gauge->width() * 105.0 / 230.0;
        // One pixel of slack allows for rounding the stretched bore position.
        EXPECT_LE(std::fabs(gauge->balken->x() - bore), 1.0);
        // 12.3 degC is TempOut's 123 tenths.
        EXPECT_EQ(gauge->balken->height(), GaugeColumnFor(H, 17, 12.3).height);
    }
}

TEST_F(Gauge, ShrunkByHandItStaysOnTheScreen)
{
    gauge->show();
    QApplication::processEvents();
    // Dragged down to its caption bar: the resize rule would make it 0 pixels wide, and a
    // window that narrow leaves the screen for good, also after F4 twice.
    for (int height : {18, 17, 1}) {
        SCOPED_TRACE(height);
        gauge->resize(gauge->width(), height);
        QApplication::processEvents();
        EXPECT_GT(gauge->width(), 0);
        // Even at the smallest heights the width still follows Round(H/2.4) and stays above zero,
        // so the window stays visible.
        EXPECT_EQ(gauge->width(), platform::Round(PictureHeight() / 2.4));
        ASSERT_TRUE(gauge->windowHandle());
        EXPECT_TRUE(gauge->windowHandle()->isVisible());
        EXPECT_LE(std::fabs(Foot() - (PictureHeight() * 211.0 / 240.0 + 17)), 0.5);
    }
    // Hiding and showing again must also bring it back visible.
    gauge->hide();
    gauge->show();
    QApplication::processEvents();
    EXPECT_TRUE(gauge->windowHandle()->isVisible());
}

TEST_F(Gauge, TimerRunsExactlyWhileShownAndKeepsTheQuantity)
{
    gauge->show();
    gauge->Innentaupunkt1->trigger();
    // The timer was started by the showing.
    EXPECT_TRUE(gauge->Timer1->Enabled());
    data.DewIn.Current = 12;
    // Quantity 3 reads the indoor dew point.
    gauge->Timer1Timer();
    EXPECT_EQ(gauge->balken->height(), GaugeColumnFor(PictureHeight(), 17, 12).height);
    gauge->hide();
    EXPECT_FALSE(gauge->Timer1->Enabled());
    // Changed while hidden; the showing itself must redraw with the new value before any tick.
    data.DewIn.Current = 20;
    gauge->show();
    EXPECT_TRUE(gauge->Timer1->Enabled());
    // The quantity chosen before hiding survives the hide.
    EXPECT_EQ(GaugeQuantity, 3);
    EXPECT_EQ(gauge->windowTitle(), "Innentaupunkt");
    EXPECT_EQ(gauge->balken->height(), GaugeColumnFor(PictureHeight(), 17, 20).height);
}

TEST_F(Gauge, QuecksilberTogglesAndMarksTheVisibility)
{
    QAction quecksilber1("Quecksilber", &main);
    quecksilber1.setCheckable(true);
    // Quecksilber1Click toggles the gauge and sets the action's check to match.
    Quecksilber1Click(quecksilber1, *gauge);
    EXPECT_TRUE(gauge->isVisible());
    EXPECT_TRUE(quecksilber1.isChecked());
    Quecksilber1Click(quecksilber1, *gauge);
    EXPECT_FALSE(gauge->isVisible());
    EXPECT_FALSE(quecksilber1.isChecked());
    // Closed by its close button: the next F4 shows it again and marks it.
    gauge->show();
    gauge->close();
    EXPECT_FALSE(gauge->isVisible());
    Quecksilber1Click(quecksilber1, *gauge);
    EXPECT_TRUE(gauge->isVisible());
    EXPECT_TRUE(quecksilber1.isChecked());
}

TEST_F(Gauge, GraphischeAnzeigeActsByTheBoxUnderThePopup)
{
    TWindrose rose(&main, data);
    QAction windrose1("Windrose", &main);
    windrose1.setCheckable(true);
    data.Chill.Current = -11;
    struct Case
    {
        const char* box;
        bool gaugeShown;
        quint8 quantity; // after the command
        const char* caption;
        bool roseShown;
    };
    // The cases run in order and state carries over. Unknown names, GroupBox2 and the lower-case
    // groupbox4 leave the gauge as it is. GroupBox4, 7, 8, 11 and 5 show it with quantities 1, 3,
    // 4, 5 and 2. GroupBox10 shows the wind rose and checks its item.
    const Case cases[] = {
        {"GroupBox3", false, 2, "Aussentemperatur", false},  {"GroupBox2", false, 2, "Aussentemperatur", false},
        {"GroupBox6", false, 2, "Aussentemperatur", false},  {"GroupBox9", false, 2, "Aussentemperatur", false},
        {"Form1", false, 2, "Aussentemperatur", false},      {"groupbox4", false, 2, "Aussentemperatur", false},
        {"GroupBox4", true, 1, "Innentemperatur", false},    {"GroupBox7", true, 3, "Innentaupunkt", false},
        {"GroupBox2", true, 3, "Innentaupunkt", false},      {"GroupBox8", true, 4, "Aussentaupunkt", false},
        {"GroupBox11", true, 5, "Windchill", false},         {"GroupBox5", true, 2, "Aussentemperatur", false},
        {"GroupBox10", true, 2, "Aussentemperatur", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        QObject component;
        component.setObjectName(c.box);
        // The component is a bare QObject, so only its name matters to the command.
        qsthermoClick(&component, *gauge, &rose, &windrose1);
        EXPECT_EQ(gauge->isVisible(), c.gaugeShown);
        EXPECT_EQ(GaugeQuantity, c.quantity);
        EXPECT_EQ(gauge->windowTitle(), c.caption);
        EXPECT_EQ(gauge->Panel1->text(), c.caption);
        EXPECT_EQ(rose.isVisible(), c.roseShown);
        EXPECT_EQ(windrose1.isChecked(), c.roseShown);
    }
    // Quantity 2 now reads TempOut, still 0 in data.
    EXPECT_EQ(gauge->balken->height(), GaugeColumnFor(PictureHeight(), 17, 0).height);
    // Already visible: only the quantity changes.
    const QRect before = gauge->geometry();
    QObject chill;
    chill.setObjectName("GroupBox11");
    qsthermoClick(&chill, *gauge, &rose, &windrose1);
    EXPECT_TRUE(gauge->isVisible());
    // Already shown, its geometry stays as it was.
    EXPECT_EQ(gauge->geometry(), before);
    EXPECT_EQ(gauge->balken->height(), GaugeColumnFor(PictureHeight(), 17, -11).height);
}

TEST_F(Gauge, CaptionBarClickAndRightClickOnThePictureOpenTheQuantityMenu)
{
    gauge->show();
    QApplication::processEvents();
    QTest::mouseClick(gauge->Panel1, Qt::LeftButton);
    EXPECT_TRUE(gauge->PopupMenu1->isVisible());
    gauge->PopupMenu1->hide();
    // The signal is emitted directly, as a right click on the picture would.
    emit gauge->Image1->customContextMenuRequested(QPoint(40, 300));
    EXPECT_TRUE(gauge->PopupMenu1->isVisible());
    gauge->PopupMenu1->hide();
    // This policy is what makes the picture emit that request signal.
    EXPECT_EQ(gauge->Image1->contextMenuPolicy(), Qt::CustomContextMenu);
    // The column lets the clicks through to the picture.
    EXPECT_TRUE(gauge->balken->testAttribute(Qt::WA_TransparentForMouseEvents));
}
