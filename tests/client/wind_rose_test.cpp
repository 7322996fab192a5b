/*
 * Tests the wind rose window against a station record the fixture owns: its starting size and
 * texts, where the dot sits for a gust direction, which colour and text a speed gives, how a new
 * size is squared, what showing redraws, and that closing clears the menu's check mark. The
 * fixture builds a parent widget holding a checkable action before it makes the rose. Each test
 * changes data.Wind and then calls UpdateRose, show or a resize to see the result.
 */
#include "client/wind_rose.h"

#include "station/station_data.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <gtest/gtest.h>

using namespace ventolux;

namespace {

struct RoseFixture : ::testing::Test
{
    QWidget main;
    QAction* windrose1 = nullptr;
    station::StationData data;
    std::unique_ptr<TWindrose> rose;

    void SetUp() override
    {
        // The action exists under the name "Windrose1" before the rose is built, and the close
        // test expects the rose to uncheck it.
        windrose1 = new QAction("Windrose", &main);
        windrose1->setObjectName("Windrose1");
        windrose1->setCheckable(true);
        main.resize(615, 523);
        rose = std::make_unique<TWindrose>(&main, data);
    }
    // The dot's centre comes from Shape1's geometry with integer halving, so odd sizes round down.
    QPoint DotCentre() const
    {
        const QRect g = rose->Shape1->geometry();
        return {g.x() + g.width() / 2, g.y() + g.height() / 2};
    }
};

} // namespace

TEST_F(RoseFixture, StartsSquareWithTheDotAtNorthAndCalmTexts)
{
    EXPECT_EQ(rose->windowTitle(), "Windrose");
    EXPECT_TRUE(rose->windowFlags() & Qt::Tool);
    EXPECT_EQ(rose->size(), QSize(260, 260));
    EXPECT_EQ(rose->Image1->geometry(), QRect(0, 0, 260, 260));
    EXPECT_EQ(rose->Image1->pixmap().size(), QSize(260, 260));
    EXPECT_EQ(DotCentre(), QPoint(130, 40));
    EXPECT_EQ(rose->Label1->text(), "0 m/s");
    EXPECT_EQ(rose->Label2->text(), QString::fromUtf8("0°"));
}

TEST_F(RoseFixture, DotCirclesAtRadius90AroundTheCentre)
{
    struct Case
    {
        quint16 dir;
        QPoint centre;
        const char* label;
    };
    // The dot circles (130, 130) at radius 90; for 45° that gives 130 + 90·sin45 ≈ 193.6 → 194 and
    // 130 − 90·cos45 ≈ 66.4 → 66. 360 lands on north like 0 but keeps its own label.
    const Case cases[] = {
        {0, {130, 40}, "0°"},     {90, {220, 130}, "90°"},   {180, {130, 220}, "180°"},
        {270, {40, 130}, "270°"}, {360, {130, 40}, "360°"},  {45, {194, 66}, "45°"},
        {237, {55, 179}, "237°"},  {359, {128, 40}, "359°"},
    };
    rose->show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dir);
        data.Wind.GustDir = c.dir;
        // The speed comes in as the argument, while the direction is read from data.Wind.GustDir.
        rose->UpdateRose(100);
        EXPECT_EQ(DotCentre(), c.centre);
        EXPECT_EQ(rose->Label2->text(), QString::fromUtf8(c.label));
    }
}

TEST_F(RoseFixture, SpeedGivesTheDotColourAndTheSpeedText)
{
    struct Case
    {
        quint16 speed;
        QColor colour;
        const char* label;
    };
    // Speeds are tenths of m/s, shown with a comma. The colour runs from blue through cyan, green
    // and yellow to red, with band edges at 140, 280, 420 and 560. For example 281 gives red
    // 255·1/140 ≈ 1.8 → 2.
    const Case cases[] = {
        {140, QColor(0, 255, 255), "14 m/s"},  // cyan
        {280, QColor(0, 255, 0), "28 m/s"},    // green
        {420, QColor(255, 255, 0), "42 m/s"},  // yellow
        {560, QColor(255, 0, 0), "56 m/s"},    // red
        {1, QColor(0, 2, 255), "0,1 m/s"},
        {421, QColor(255, 253, 0), "42,1 m/s"},
        {141, QColor(0, 255, 253), "14,1 m/s"},
        {281, QColor(2, 255, 0), "28,1 m/s"},
        {14, QColor(0, 26, 255), "1,4 m/s"},   // 25,5 rounds to the even 26
        {42, QColor(0, 76, 255), "4,2 m/s"},   // 76,5 rounds to the even 76
        {125, QColor(0, 228, 255), "12,5 m/s"},
        {0, QColor(0, 0, 255), "0 m/s"},       // calm: blue
        {561, QColor(255, 0, 0), "56,1 m/s"},  // above the bands: red
        {65535, QColor(255, 0, 0), "6553,5 m/s"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        rose->UpdateRose(c.speed);
        EXPECT_EQ(rose->Shape1->BrushColor(), c.colour);
        EXPECT_EQ(WindSpeedColour(c.speed), c.colour);
        EXPECT_EQ(rose->Label1->text(), QString::fromUtf8(c.label));
    }
}

TEST_F(RoseFixture, NewSizeIsSquaredAndTheDotFollowsInTheSameUpdate)
{
    rose->show();
    data.Wind.GustDir = 90;
    data.Wind.GustSpeed = 280;
    // The width wins: 390×300 becomes 390×390. Shape1 is sized from the outer frame divided by 15.
    rose->setFixedSize(390, 300);
    // The handler squares the client area and redraws from the record.
    EXPECT_EQ(rose->size(), QSize(390, 390));
    const int outerW = rose->frameGeometry().width(), outerH = rose->frameGeometry().height();
    EXPECT_EQ(rose->Shape1->size(), QSize(outerW / 15, outerH / 15));
    // radius 390 div 2 - Round(60) = 135 around (195, 195)
    EXPECT_EQ(DotCentre(), QPoint(330, 195));
    EXPECT_EQ(rose->Shape1->BrushColor(), QColor(0, 255, 0));
    EXPECT_EQ(rose->Image1->geometry(), QRect(0, 0, 390, 390));
    // The labels keep to the lower corners.
    EXPECT_LE(rose->Label1->geometry().bottom(), 389);
    EXPECT_GE(rose->Label1->geometry().bottom(), 370);
    EXPECT_LE(rose->Label1->x(), 10);
    EXPECT_GE(rose->Label2->geometry().right(), 370);
}

TEST_F(RoseFixture, ShowingPlacesTheDotForTheDirectionButLeavesTextsAndColour)
{
    // Showing the window moves the dot to GustDir 180, but the texts and colour stay from
    // UpdateRose(560). The direction label keeps its starting "0°", and GustSpeed 140 is not used.
    rose->UpdateRose(560);
    data.Wind.GustDir = 180;
    data.Wind.GustSpeed = 140;
    rose->show();
    QApplication::processEvents();
    EXPECT_EQ(DotCentre(), QPoint(130, 220));
    EXPECT_EQ(rose->Label1->text(), "56 m/s");
    EXPECT_EQ(rose->Label2->text(), QString::fromUtf8("0°"));
    EXPECT_EQ(rose->Shape1->BrushColor(), QColor(255, 0, 0));
}

TEST_F(RoseFixture, CloseButtonHidesAndClearsTheMenuCheckMark)
{
    windrose1->setChecked(true);
    rose->show();
    QApplication::processEvents();
    // close() returns true, so the close is accepted, yet it only hides the window and unchecks
    // the action.
    EXPECT_TRUE(rose->close());
    EXPECT_FALSE(rose->isVisible());
    EXPECT_FALSE(windrose1->isChecked());
}
