// The sun calculator: the worked example, other places and days, failures that add no rows.
#include "client/sonne.h"

#include "client/sun_calc.h"
#include "platform/clock.h"
#include "platform/message_box.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

using namespace ventolux;

namespace {

// Each test builds a fresh TfrmSonne as a child of `main`. `boxes` records the message boxes shown
// in the meantime, and the tests read it through Empty, Boxes and Last.
struct Sun : ::testing::Test
{
    QWidget main;
    // Declared after `main`, so it is destroyed first and leaves its parent before `main` deletes
    // its own children.
    std::unique_ptr<TfrmSonne> sun;
    platform::MessageBoxRecorder boxes;

    void SetUp() override { sun = std::make_unique<TfrmSonne>(&main); }

    // Fills the four inputs in the order the labels give: east longitude, latitude, day of the
    // year, UTC difference. Numbers take a decimal comma; FailuresAddNoRows shows a point being
    // refused.
    void Inputs(const char* lon, const char* lat, const char* day, const char* zone)
    {
        sun->Edit1->setText(lon);
        sun->Edit2->setText(lat);
        sun->Edit3->setText(day);
        sun->Edit4->setText(zone);
    }
    // Key and Value dereference the pointer item() returns, so the row must be below Rows().
    int Rows() const { return sun->ValueListEditor1->rowCount(); }
    QString Key(int row) const { return sun->ValueListEditor1->item(row, 0)->text(); }
    QString Value(int row) const { return sun->ValueListEditor1->item(row, 1)->text(); }
    // The value of the first row with that key, from the top.
    QString ValueOf(const QString& key) const
    {
        // Searching from row 0 finds the newest calculation, since each click puts its rows on
        // top. For "Zeitgleichung", which each block holds twice, it finds the minutes row.
        for (int row = 0; row < Rows(); ++row)
            if (Key(row) == key)
                return Value(row);
        // No row holds this text, so a missing key fails the comparison with a readable value.
        return "(none)";
    }
};

} // namespace

// 571 x 297 is the window's outer size, frame included.
TEST_F(Sun, WindowIsFiveHundredAndSeventyOneByTwoHundredAndNinetySevenFrameIncluded)
{
    // The frame size is only known once the window is shown and exposed, hence the wait and the
    // pass through the event queue.
    sun->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(sun.get()));
    QApplication::processEvents();
    EXPECT_EQ(sun->frameGeometry().size(), QSize(571, 297));
    // The client size is the outer size less what the frame adds.
    EXPECT_EQ(sun->size(), QSize(571, 297) - (sun->frameGeometry().size() - sun->size()));
}

// The form as created, before any click: German captions, the default inputs of the worked example
// and an empty result list.
TEST_F(Sun, DesignTexts)
{
    EXPECT_EQ(sun->windowTitle(), "Sonne");
    EXPECT_EQ(sun->size(), QSize(571, 297));
    EXPECT_EQ(sun->Label1->text(), QString::fromUtf8("östl. geogr. Länge"));
    EXPECT_EQ(sun->Label2->text(), "geogr. Breite");
    EXPECT_EQ(sun->Label4->text(), "UTC-Differenz");
    EXPECT_EQ(sun->Edit1->text(), "13,4");
    EXPECT_EQ(sun->Edit2->text(), "52,5");
    EXPECT_EQ(sun->Edit3->text(), "30");
    EXPECT_EQ(sun->Edit4->text(), "1");
    EXPECT_EQ(sun->Button1->text(), "Berechnen");
    // The result list is disabled, so it shows results but takes no edits.
    EXPECT_FALSE(sun->ValueListEditor1->isEnabled());
    EXPECT_EQ(sun->ValueListEditor1->horizontalHeaderItem(0)->text(), QString::fromUtf8("Schlüssel"));
    EXPECT_EQ(sun->ValueListEditor1->horizontalHeaderItem(1)->text(), "Wert");
    EXPECT_EQ(sun->ValueListEditor1->columnWidth(0), 150);
    EXPECT_EQ(sun->ValueListEditor1->columnWidth(1), 254);
    EXPECT_EQ(Rows(), 0);
}

TEST_F(Sun, DayLabelIsCompletedAtCreation)
{
    // The clock fixture sets the test's clock for this scope. 14 December 2002 is day 334 + 14 =
    // 348, since 2002 is no leap year.
    platform::ClockFixture clock(QDateTime(QDate(2002, 12, 14), QTime(10, 0)));
    TfrmSonne created(&main);
    EXPECT_EQ(created.Label3->text(), "Tag im Jahr (Heute: 348)");
    // A later clock and a click leave the label as it was, so the day is filled in once, when the
    // form is built.
    platform::SetClock(QDateTime(QDate(2002, 12, 15), QTime(10, 0)));
    created.Button1->click();
    EXPECT_EQ(created.Label3->text(), "Tag im Jahr (Heute: 348)");
}

// The column starts at 145 on every day, and the day label reads whole there, closing bracket
// included, on the days with the longest numbers too; the splitter widens and narrows it.
TEST_F(Sun, InputColumnStartsAt145WhateverTheDayLabel)
{
    // Drags the splitter's handle by dx pixels, as the mouse does.
    auto drag = [](QSplitter* splitter, int dx) {
        // Handle 1 lies between the splitter's first and second widget. Press, move and release
        // all use handle coordinates, so the release lands where the move went.
        QWidget* handle = splitter->handle(1);
        const QPoint grip = handle->rect().center();
        QTest::mousePress(handle, Qt::LeftButton, {}, grip);
        QTest::mouseMove(handle, grip + QPoint(dx, 0));
        QTest::mouseRelease(handle, Qt::LeftButton, {}, grip + QPoint(dx, 0));
    };
    // Days 1, 30, 100, 348, 350, 365 and, in the leap year 2004, 366, so labels with one, two and
    // three digits are all checked.
    for (const QDate& day : {QDate(2002, 1, 1), QDate(2002, 1, 30), QDate(2002, 4, 10), QDate(2002, 12, 14),
                             QDate(2002, 12, 16), QDate(2002, 12, 31), QDate(2004, 12, 31)}) {
        SCOPED_TRACE(day.toString(Qt::ISODate).toStdString());
        // Each day gets its own clock and form, because the label is filled at creation.
        platform::ClockFixture clock(QDateTime(day, QTime(10, 0)));
        TfrmSonne created(&main);
        created.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&created));
        QApplication::processEvents();
        EXPECT_EQ(created.Label3->text(), QString("Tag im Jahr (Heute: %1)").arg(day.dayOfYear()));
        EXPECT_EQ(created.Bevel1->width(), 145);
        const QLabel* label = created.Label3;
        const QRect shown = label->contentsRect();
        // Uses the label's own alignment and wrap flags, so boundingRect lays the text out as the
        // label does.
        const int flags = int(label->alignment()) | (label->wordWrap() ? int(Qt::TextWordWrap) : 0);
        const QRect needed = label->fontMetrics().boundingRect(shown, flags, label->text());
        // Containment means no part of the text, the closing bracket included, falls outside the
        // label's contents rectangle.
        EXPECT_TRUE(shown.contains(needed))
            << label->text().toStdString() << " needs " << needed.width() << "x" << needed.height() << " at "
            << needed.x() << "," << needed.y() << ", shown in " << shown.width() << "x" << shown.height();
        // 145 + 60 = 205, then 205 - 85 = 120: the column follows the handle both ways.
        drag(created.Splitter1, 60);
        EXPECT_EQ(created.Bevel1->width(), 205);
        drag(created.Splitter1, -85);
        EXPECT_EQ(created.Bevel1->width(), 120);
    }
}

TEST_F(Sun, WorkedExampleWithTheDefaultInputs)
{
    sun->Button1->click();
    // Nine rows per calculation: eight values and a separator row.
    ASSERT_EQ(Rows(), 9);
    // The rows agree with one another. Zeitdifferenz is half the local day: (16,6970 - 7,7460) / 2
    // = 4,4755. -13,2902 m is the -0,2215 h below times 60. Aufgang Real 7:51 is the 7,8527 h of
    // WorkedExampleQuantities, whose 0,8527 h make 51 minutes.
    const char* const expected[9][2] = {
        {"Untergang Real", "16:48"},
        {"Aufgang Real", "7:51"},
        {"Untergang Ortszeit", "16,6970 h"},
        {"Aufgang Ortszeit", "7,7460 h"},
        {"Zeitdifferenz", "4,4755 h"},
        {"Deklination", "-17,6104 °"},
        {"Zeitgleichung", "-13,2902 m"},
        {"Zeitgleichung", "-0,2215 h"},
        {"------------------", "------------------"},
    };
    for (int row = 0; row < 9; ++row) {
        EXPECT_EQ(Key(row), QString::fromUtf8(expected[row][0])) << row;
        EXPECT_EQ(Value(row), QString::fromUtf8(expected[row][1])) << row;
    }
    // A calculation that succeeds shows no box.
    EXPECT_TRUE(boxes.Empty());
}

TEST_F(Sun, OtherPlacesAndDays)
{
    struct Case
    {
        const char *lon, *lat, *day, *zone;
        const char *sunrise, *sunset;
    };
    const Case cases[] = {
        {"13,4", "52,5", "24", "1", "8:0", "16:38"},   // sunrise 7.9924 h rounds up to the hour
        {"-74", "40,7", "172", "-4", "5:25", "20:31"}, // New York at midsummer
        {"13,4", "52,5", "268", "1", "6:5", "17:50"},  // a minute below 10 has one digit
        {"13,4", "52,5", "-1", "1", "(any)", "(any)"}, // -1 counts as day 65535
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.day);
        Inputs(c.lon, c.lat, c.day, c.zone);
        sun->Button1->click();
        // No case fails, the odd day number included.
        EXPECT_TRUE(boxes.Empty());
        if (QString(c.sunrise) == "(any)") {
            // The form must show what SunCalculation and ClockText give for day 65535 at the
            // default place.
            const SunTimes expected = SunCalculation(65535, 52.5, 13.4, 1);
            EXPECT_EQ(ValueOf("Aufgang Real"), ClockText(expected.AR));
            continue;
        }
        EXPECT_EQ(ValueOf("Aufgang Real"), c.sunrise);
        EXPECT_EQ(ValueOf("Untergang Real"), c.sunset);
    }
}

TEST_F(Sun, TwoClicksStackEighteenRowsTheNewerOnTop)
{
    // The first click computes the defaults (day 30), and the second, day 24, goes above it. Rows
    // 0-8 are the newer block and 9-17 the older, each ending in its separator.
    sun->Button1->click();
    Inputs("13,4", "52,5", "24", "1");
    sun->Button1->click();
    ASSERT_EQ(Rows(), 18);
    // Row 1 of each block is Aufgang Real: 8:0 for day 24 and 7:51 for day 30.
    EXPECT_EQ(Value(1), "8:0");
    EXPECT_EQ(Key(8), "------------------");
    EXPECT_EQ(Value(10), "7:51");
    EXPECT_EQ(Key(17), "------------------");
}

TEST_F(Sun, FailuresAddNoRows)
{
    // One successful click comes first, so each failure can be seen to leave the nine rows alone.
    sun->Button1->click();
    struct Case
    {
        const char *lon, *lat, *day, *zone;
        const char* message;
    };
    const Case cases[] = {
        {"13,4", "70", "172", "1", "Ungültige Gleitkommaoperation"}, // polar day
        {"13,4", "70", "355", "1", "Ungültige Gleitkommaoperation"}, // polar night
        {"13.4", "52,5", "30", "1", "'13.4' ist kein gültiger Gleitkommawert"},
        {"13,4", "52.5", "30", "1", "'52.5' ist kein gültiger Gleitkommawert"},
        {"13,4", "52,5", "30,5", "1", "'30,5' ist kein gültiger Integerwert"},
        {"13,4", "52,5", "30", "", "'' ist kein gültiger Integerwert"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // Cleared for each case, so exactly one box is counted per failing input.
        boxes.Clear();
        Inputs(c.lon, c.lat, c.day, c.zone);
        sun->Button1->click();
        ASSERT_EQ(boxes.Boxes().size(), 1);
        EXPECT_EQ(boxes.Last().text, QString::fromUtf8(c.message));
        // Error boxes carry the application title as their caption.
        EXPECT_EQ(boxes.Last().caption, platform::ApplicationTitle());
        // Still the nine rows of the first click: a failed calculation adds nothing, not even a
        // separator.
        EXPECT_EQ(Rows(), 9);
    }
}

TEST_F(Sun, EnterInAnInputCalculates)
{
    // Return in an input field starts the same calculation as the button, and one calculation
    // gives nine rows.
    sun->Edit2->setFocus();
    emit sun->Edit2->returnPressed();
    EXPECT_EQ(Rows(), 9);
}

TEST(SunCalc, FixedAndClockText)
{
    // Four decimals with a decimal comma: -0,22150401... rounds to -0,2215, and whole numbers get
    // four zeros.
    EXPECT_EQ(Fixed(-0.22150401544604673), "-0,2215");
    EXPECT_EQ(Fixed(1234.5), "1234,5000");
    EXPECT_EQ(Fixed(0), "0,0000");
    struct Case
    {
        double t;
        const char* text;
    };
    // ClockText rounds to the whole minute and writes the minute without a leading zero. 7,99238 h
    // is 7 h 59,54 min, which rounds to 8:0. 23,999 h becomes 24:0, and -0,004 h, under half a
    // minute, gives 0:0 with no sign.
    const Case cases[] = {{7.852671345332084, "7:51"}, {7.992385476124045, "8:0"}, {6.0772, "6:5"},
                          {0.004, "0:0"},              {23.999, "24:0"},           {24.25, "24:15"},
                          {-0.5, "-0:30"},             {-1.25, "-1:15"},           {-0.004, "0:0"}};
    for (const Case& c : cases)
        EXPECT_EQ(ClockText(c.t), c.text) << c.t;
}

TEST(SunCalc, WorkedExampleQuantities)
{
    // Day 30 at 52,5 N, 13,4 E, UTC+1: the raw hour values behind the rows of the worked example,
    // to nine decimals.
    const SunTimes s = SunCalculation(30, 52.5, 13.4, 1);
    EXPECT_NEAR(s.ZG, -0.2215040154, 1e-9);
    EXPECT_NEAR(s.ZD, 4.4754993368, 1e-9);
    EXPECT_NEAR(s.AR, 7.8526713453, 1e-9);
    EXPECT_NEAR(s.UR, 16.8036700189, 1e-9);
}
