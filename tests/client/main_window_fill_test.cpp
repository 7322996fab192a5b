/*
 * Checks that FillMainWindow turns one station record into the main window's label texts, bars,
 * trend and forecast pictures, battery shape, wind list rows and wind rose. Each test lets
 * FillFixture build the form, the wind list and the rose. It then writes fields of the fixture's
 * StationData and of form-side counters such as RainSinceRollover and MinuteGustRing, calls Fill,
 * and reads labels back by object name. The PC clock is pinned for the whole test, so the fallback
 * time and date are fixed, and so is the year used to validate extreme dates. Several tests fill
 * the same form repeatedly, which is how the redraw rule of the pictures and the rose's visibility
 * rule show up; TenthsText and CurrentYear are also checked directly.
 */
#include "client/alarm_list.h"
#include "client/main_window.h"
#include "client/main_window_fill.h"
#include "client/string_grid.h"
#include "client/wind_list.h"
#include "client/wind_rose.h"
#include "platform/clock.h"
#include "station/station_data.h"

#include <QApplication>
#include <QImage>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace ventolux;

namespace {

// Decodes expected texts explicitly as UTF-8, which matters for captions holding ° or ö such as
// "ZeitBöe" and "Aktuell 0 °C".
QString U(const char* text)
{
    return QString::fromUtf8(text);
}

// The main window with its wind list and wind rose, filled from a record of the test's own,
// with the PC's clock standing at 10 June 2026 14:22:05.
struct FillFixture : ::testing::Test
{
    // Declared first, so it is constructed before the form and torn down after it; the PC-clock
    // texts "14:22:05" and "10.06.2026" and the year 2026 appended to station dates all come from
    // this value.
    platform::ClockFixture clock{QDateTime(QDate(2026, 6, 10), QTime(14, 22, 5))};
    station::StationData data;
    // Members are destroyed in reverse declaration order, so rose and windList go before the form
    // whose pointer they received, and all of them go before data.
    std::unique_ptr<TForm1> form;
    std::unique_ptr<Twindx5> windList;
    std::unique_ptr<TWindrose> rose;

    // The form is created first because the wind list and the rose both take its pointer; the rose
    // also takes data by reference, so later writes to data are what it sees on the next fill.
    void SetUp() override
    {
        form = std::make_unique<TForm1>();
        windList = std::make_unique<Twindx5>(form.get());
        rose = std::make_unique<TWindrose>(form.get(), data);
    }
    // Each call stands for one received record and nothing is reset between calls, so a second
    // Fill works on whatever state the first one left on the form.
    void Fill() { FillMainWindow(*form, data, windList.get(), rose.get()); }
    // Looks the label up among the form's children; a missing name records a non-fatal failure
    // naming the label and yields null instead of aborting the test.
    QLabel* L(const char* name) const
    {
        auto* label = form->findChild<QLabel*>(name);
        EXPECT_TRUE(label) << name;
        return label;
    }
    // A missing label reads as an empty string, so the comparison fails rather than dereferencing
    // null.
    QString Text(const char* name) const { return L(name) ? L(name)->text() : QString(); }
    // Reads column 0 of grid rows 1 to 5; row 0 holds the "5x Wind" header checked in the wind
    // list test.
    QStringList WindRows() const
    {
        QStringList rows;
        for (int row = 1; row <= 5; ++row)
            rows << windList->StringGrid1->Cells(0, row);
        return rows;
    }
};

// Object name and expected UTF-8 text of one label.
struct LabelText
{
    const char* label;
    const char* text;
};

// Streams the label name into each failure, so a mismatch in a long list says which label it was.
void ExpectTexts(const FillFixture& f, std::initializer_list<LabelText> expected)
{
    for (const LabelText& e : expected)
        EXPECT_EQ(f.Text(e.label), U(e.text)) << e.label;
}

// The labels of the times of extremes, with their design captions.
const LabelText kTimeLabels[] = {
    {"Label7", "ZeitHi"},  {"Label13", "ZeitLo"}, {"Label18", "ZeitHi"}, {"Label19", "ZeitLo"},
    {"Label27", "ZeitHi"}, {"Label28", "ZeitLo"}, {"Label34", "ZeitHi"}, {"Label35", "ZeitLo"},
    {"Label47", "ZeitHi"}, {"Label48", "ZeitLo"}, {"Label52", "ZeitHi"}, {"Label53", "ZeitLo"},
    {"Label58", "seit"},   {"Label71", "ZeitBöe"}, {"Label74", "ZeitLo"},
};

// Every time stamp of the record, in the order of kTimeLabels.
std::vector<station::StationTime*> TimeStamps(station::StationData& d)
{
    // Pointers into d, so writing through them changes the record Fill reads; entry 0 (HumIn
    // maximum) pairs with Label7 "ZeitHi" and entry 12 (Rain.TotalSince) with Label58 "seit".
    return {&d.HumIn.Max.Time,  &d.HumIn.Min.Time,  &d.HumOut.Max.Time,  &d.HumOut.Min.Time,
            &d.TempIn.Max.Time, &d.TempIn.Min.Time, &d.TempOut.Max.Time, &d.TempOut.Min.Time,
            &d.DewIn.Max.Time,  &d.DewIn.Min.Time,  &d.DewOut.Max.Time,  &d.DewOut.Min.Time,
            &d.Rain.TotalSince, &d.Wind.MaxTime,    &d.Chill.MinTime};
}

// The fifteen labels that read "Alarm: n/a" whenever their switch is off; both the zero record and
// the reset record expect that text on each of them.
const char* const kAlarmLabels[] = {"Label6",  "Label11", "Label12", "Label16", "Label17",
                                    "Label25", "Label26", "Label32", "Label33", "Label41",
                                    "Label45", "Label51", "Label64", "Label69", "Label75"};

} // namespace

// A zero clock has day 0 and month 0, which counts as no station date, so Label1 and Label2 show
// the pinned PC clock; zero trend and forecast codes have no name, so Label39, Label40 and both
// pictures stay as designed.
TEST_F(FillFixture, AZeroRecordShowsZerosThePcClockAndKeepsTheDesignCaptions)
{
    Fill();
    // The spacing before °C differs from label to label ("Aktuell 0 °C" on Label22, "Aktuell 0°C"
    // on Label29) and is part of each expected text.
    ExpectTexts(*this, {
        {"Label1", "14:22:05"},
        {"Label2", "10.06.2026"},
        {"Label8", "Aktuell 0%"},
        {"Label5", "Aktuell 0%"},
        {"Label9", "Hi 0%"},
        {"Label10", "Lo 0%"},
        {"Label22", "Aktuell 0 °C"},
        {"Label29", "Aktuell 0°C"},
        {"Label23", "Hi 0°C"},
        {"Label30", "Hi 0 °C"},
        {"Label37", "Local: 0 mb"},
        {"Label38", "Sealevel: 0 mb"},
        {"Label39", "Trend"},
        {"Label40", "Vorhersage"},
        {"Label42", "Aktuell 0°C"},
        {"Label43", "Hi 0 °C"},
        {"Label55", "Rate: 0 mm/h"},
        {"Label79", "Seit 24h: 0 mm"},
        {"Label66", "Aktuell: 0 m/s - 0°"},
        {"Label78", "Max seit 5min: 0 m/s"},
        {"Label72", "Aktuell: 0°C"},
        {"Label73", "Lo: 0°C"},
        {"Label80", "AC"},
        {"Label83", "Zeit"},
    });
    for (const char* alarm : kAlarmLabels)
        EXPECT_EQ(Text(alarm), "Alarm: n/a") << alarm;
    // Every zero stamp has day 0 and month 0, which is not a date of the current year, so each
    // time label keeps its design caption.
    for (const LabelText& t : kTimeLabels)
        EXPECT_EQ(Text(t.label), U(t.text)) << t.label;
    EXPECT_TRUE(form->Image1->Picture().isNull());
    EXPECT_TRUE(form->Image2->Picture().isNull());
    // A zero record has no battery flag, so the shape is green; the realistic record sets the flag
    // and expects blue.
    EXPECT_EQ(form->Shape1->BrushColor(), QColor(0, 255, 0));
    EXPECT_EQ(WindRows(), QStringList({"0", "0", "0", "0", "0"}));
    // ProgressBar3 runs from -60 to 60, so 0 lies inside its range just as it is the minimum of
    // the others.
    const QProgressBar* bars[] = {form->ProgressBar1, form->ProgressBar2, form->ProgressBar3,
                                  form->ProgressBar4, form->ProgressBar5};
    for (const QProgressBar* bar : bars)
        EXPECT_EQ(bar->value(), 0) << bar->objectName().toStdString();
}

TEST_F(FillFixture, EveryLabelOfARealisticRecordWithItsBlanksAndUnits)
{
    // Station times are read as {second, minute, hour, day, month}: {9, 5, 7, 3, 6} gives
    // "07:05:09" and "03.06.2026", with the year taken from the PC clock.
    data.Clock = {9, 5, 7, 3, 6};
    // Shown as hour then minute without padding: "Alarm um 7:5".
    data.AlarmTime = {5, 7, true};
    // Read against the expected texts, the fields are: current 45, low alarm 30, high alarm 70,
    // minimum 38 at 04:12 on 2 June, maximum 52 at 23:45 on 1 June, not out of range, and both
    // alarms on. So Label11 reads "Alarm bei 70%" and Label12 "Alarm bei 30%".
    data.HumIn = {45, 30, 70, {{0, 12, 4, 2, 6}, 38}, {{0, 45, 23, 1, 6}, 52}, false, true, true};
    // Only the high alarm is on here, so Label17 falls back to "Alarm: n/a".
    data.HumOut = {81, 20, 90, {{0, 0, 15, 9, 6}, 40}, {{0, 30, 5, 8, 6}, 97}, false, true, false};
    // Temperatures are in tenths: 215 gives "21,5 °C", 189 gives "18,9°C" and 243 gives "24,3°C";
    // the alarm values 86 and 50 are printed as they are, with °F.
    data.TempIn = {215, 50, 86, {{0, 1, 3, 1, 6}, 189}, {{0, 2, 16, 2, 6}, 243}, true, true, true};
    // Negative tenths keep their sign (-53 gives "-5,3", -112 gives "-11,2") and 200 drops the
    // ",0" to "20"; both alarm switches are off.
    data.TempOut = {-53, 14, 95, {{0, 3, 5, 3, 6}, -112}, {{0, 4, 14, 4, 6}, 200}, false, false, false};
    // Local pressure 1003 is printed whole and sea level 10134 in tenths as "1013,4"; trend code 2
    // names "gleichbleibend" and forecast code 4 "bedeckt".
    data.Baro = {1003, 10134, 4, true, 2, 4};
    // Dew points are whole degrees: 9 gives "Aktuell 9°C" and the alarm 3 gives "Alarm bei 3°C".
    data.DewIn = {9, 3, {{0, 5, 6, 5, 6}, 2}, {{0, 6, 7, 6, 6}, 12}, true};
    data.DewOut = {7, 16, {{0, 7, 8, 7, 6}, 0}, {{0, 8, 9, 8, 6}, 15}, false};
    // Rate 3, yesterday 12 and total 1234 are whole millimetres; the rain alarm 5 is printed as
    // "5inches/h"; the since-stamp is 00:00 on 1 January.
    data.Rain = {3, 12, 1234, 5, {0, 0, 0, 1, 1}, true, false};
    // GustSpeed 134 at 237° gives "13,4 m/s - 237°" and bar 13; the average 52 at 225° gives
    // "5,2"; the maximum 255 at 270° gives "25,5"; the wind alarm 30 is printed whole.
    data.Wind = {134, 237, 140, 52, 225, 255, 270, {0, 59, 23, 2, 6}, 30, true};
    data.Chill = {-7, -12, {0, 10, 6, 30, 5}, -10, true};
    // Power is {dc, battery}; both are set, so Label80 reads "DC" and Shape1 turns blue.
    data.Power = {true, true};
    data.DisplaySection = 5;
    // Kept on the form, not in the record; Label79 prints it as "Seit 24h: 17 mm".
    form->RainSinceRollover = 17;
    // The grid rows hold the running maximum in tenths: 31 first, then max(31, 54) = 54 for the
    // rest, giving "3,1" and four "5,4"; Label78 shows the overall maximum 5,4.
    form->MinuteGustRing = {31, 54, 40, 12, 0};
    Fill();
    ExpectTexts(*this, {
        {"Label1", "07:05:09"},
        {"Label2", "03.06.2026"},
        {"Label6", "Alarm um 7:5"},
        {"Label8", "Aktuell 45%"},
        {"Label9", "Hi 52%"},
        {"Label7", "23:45  01.06.2026"},
        {"Label10", "Lo 38%"},
        {"Label13", "04:12  02.06.2026"},
        {"Label11", "Alarm bei 70%"},
        {"Label12", "Alarm bei 30%"},
        {"Label5", "Aktuell 81%"},
        {"Label14", "Hi 97%"},
        {"Label18", "05:30  08.06.2026"},
        {"Label15", "Lo 40%"},
        {"Label19", "15:00  09.06.2026"},
        {"Label16", "Alarm bei 90%"},
        {"Label17", "Alarm: n/a"},
        {"Label22", "Aktuell 21,5 °C"},
        {"Label23", "Hi 24,3°C"},
        {"Label27", "16:02  02.06.2026"},
        {"Label24", "Lo 18,9°C"},
        {"Label28", "03:01  01.06.2026"},
        {"Label25", "Alarm bei 86°F"},
        {"Label26", "Alarm bei 50°F"},
        {"Label29", "Aktuell -5,3°C"},
        {"Label30", "Hi 20 °C"},
        {"Label34", "14:04  04.06.2026"},
        {"Label31", "Lo -11,2 °C"},
        {"Label35", "05:03  03.06.2026"},
        {"Label32", "Alarm: n/a"},
        {"Label33", "Alarm: n/a"},
        {"Label37", "Local: 1003 mb"},
        {"Label38", "Sealevel: 1013,4 mb"},
        {"Label39", "Trend: gleichbleibend"},
        {"Label40", "Vorhersage: bedeckt"},
        {"Label41", "Alarm bei 4 mb"},
        {"Label42", "Aktuell 9°C"},
        {"Label43", "Hi 12 °C"},
        {"Label47", "07:06  06.06.2026"},
        {"Label44", "Lo 2 °C"},
        {"Label48", "06:05  05.06.2026"},
        {"Label45", "Alarm bei 3°C"},
        {"Label46", "Aktuell 7°C"},
        {"Label49", "Hi 15 °C"},
        {"Label52", "09:08  08.06.2026"},
        {"Label50", "Lo 0 °C"},
        {"Label53", "08:07  07.06.2026"},
        {"Label51", "Alarm: n/a"},
        {"Label55", "Rate: 3 mm/h"},
        {"Label56", "Gestern: 12 mm"},
        {"Label57", "Total: 1234 mm"},
        {"Label79", "Seit 24h: 17 mm"},
        {"Label58", "00:00  01.01.2026"},
        {"Label64", "Alarm bei 5inches/h"},
        {"Label66", "Aktuell: 13,4 m/s - 237°"},
        {"Label67", "Durchschnitt: 5,2 m/s - 225°"},
        {"Label68", "Böe: 25,5 m/s - 270°"},
        {"Label78", "Max seit 5min: 5,4 m/s"},
        {"Label71", "23:59  02.06.2026"},
        {"Label69", "Alarm bei 30 m/s"},
        {"Label72", "Aktuell: -7°C"},
        {"Label73", "Lo: -12°C"},
        {"Label74", "06:10  30.05.2026"},
        {"Label75", "Alarm bei -10°C"},
        {"Label80", "DC"},
        {"Label83", "Wind"},
    });
    // Humidity bars take the percentage as it is, temperature bars drop the tenths toward zero
    // (215 gives 21, -53 gives -5), and the gust bar rounds 13,4 to 13.
    EXPECT_EQ(form->ProgressBar1->value(), 45);
    EXPECT_EQ(form->ProgressBar2->value(), 81);
    EXPECT_EQ(form->ProgressBar4->value(), 21);
    EXPECT_EQ(form->ProgressBar3->value(), -5);
    EXPECT_EQ(form->ProgressBar5->value(), 13);
    EXPECT_EQ(form->Shape1->BrushColor(), QColor(0, 0, 255));
    EXPECT_EQ(WindRows(), QStringList({"3,1", "5,4", "5,4", "5,4", "5,4"}));
}

TEST_F(FillFixture, TemperatureTextsAndBars)
{
    struct Case
    {
        qint32 in, out;
        const char *inText, *outText;
        int inBar, outBar;
    };
    // Temperature bars take the whole part toward zero and clamp to the bar's range. For example,
    // -599 gives -59 on the -60..60 outside bar, -59 gives 0 on the 0..50 inside bar, and -3 shows
    // "-0,3" while both bars read 0.
    const Case cases[] = {
        {200, -53, "Aktuell 20 °C", "Aktuell -5,3°C", 20, -5},
        {215, 53, "Aktuell 21,5 °C", "Aktuell 5,3°C", 21, 5},
        {-3, -3, "Aktuell -0,3 °C", "Aktuell -0,3°C", 0, 0},
        {-59, -599, "Aktuell -5,9 °C", "Aktuell -59,9°C", 0, -59},
        // Beyond a bar's range the bar stands at its end.
        {999, -700, "Aktuell 99,9 °C", "Aktuell -70°C", 50, -60},
        {-100, 650, "Aktuell -10 °C", "Aktuell 65°C", 0, 60},
    };
    // Only Current changes between cases; everything else in the record stays at its zero start.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.inText);
        data.TempIn.Current = c.in;
        data.TempOut.Current = c.out;
        Fill();
        EXPECT_EQ(Text("Label22"), U(c.inText));
        EXPECT_EQ(Text("Label29"), U(c.outText));
        EXPECT_EQ(form->ProgressBar4->value(), c.inBar);
        EXPECT_EQ(form->ProgressBar3->value(), c.outBar);
    }
}

TEST_F(FillFixture, TimeOfAnExtremeIsWrittenOnlyForADateOfTheCurrentYear)
{
    struct Case
    {
        station::StationTime time;
        const char* text; // nullptr: the label keeps its text
    };
    // The stamp carries no year; the PC's 2026 is appended and day and month are checked against
    // it. Day 0, month 0, month 13, 31 April and 29 February are rejected and the label keeps its
    // text, while hour 25 and minute 61 are printed unchecked.
    const Case cases[] = {
        {{0, 5, 7, 3, 6}, "07:05  03.06.2026"},
        {{0, 0, 0, 31, 4}, nullptr},  // no 31 April
        {{0, 5, 7, 0, 6}, nullptr},
        {{0, 5, 7, 3, 0}, nullptr},
        {{0, 5, 7, 29, 2}, nullptr},  // 2026 is no leap year
        {{0, 5, 7, 3, 13}, nullptr},
        {{0, 61, 25, 31, 12}, "25:61  31.12.2026"}, // hour and minute as they are
        {{0, 10, 10, 1, 1}, "10:10  01.01.2026"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text ? c.text : "unchanged");
        // Seeds a marker text, so an untouched label can be told apart from one rewritten with its
        // design caption.
        for (const LabelText& t : kTimeLabels)
            L(t.label)->setText("before");
        // The same stamp goes into all fifteen stamps, so every time label is checked against each
        // case.
        for (station::StationTime* stamp : TimeStamps(data))
            *stamp = c.time;
        Fill();
        for (const LabelText& t : kTimeLabels)
            EXPECT_EQ(Text(t.label), c.text ? U(c.text) : QString("before")) << t.label;
    }
}

TEST_F(FillFixture, LeapDayIsADateInALeapYear)
{
    // Created after the fixture's own clock; the last check shows CurrentYear then reports 2028,
    // so 29 February passes validation.
    platform::ClockFixture leapYear(QDateTime(QDate(2028, 1, 5), QTime(9, 0)));
    data.Wind.MaxTime = {0, 30, 12, 29, 2};
    Fill();
    EXPECT_EQ(Text("Label71"), "12:30  29.02.2028");
    EXPECT_EQ(CurrentYear(), 2028);
}

TEST_F(FillFixture, StationClockLabels)
{
    struct Case
    {
        station::StationTime clock;
        const char *time, *date; // texts after the fill; the labels start as "T" and "D"
    };
    // The time labels need an hour below 24 and a second below 60, and an invalid time suppresses
    // the date as well. A day or month of 0 means the station has no date yet, so both labels show
    // the PC clock even with a valid hour such as 12.
    const Case cases[] = {
        {{9, 5, 7, 3, 6}, "07:05:09", "03.06.2026"},
        {{59, 59, 23, 31, 12}, "23:59:59", "31.12.2026"},
        {{0, 0, 0, 31, 4}, "00:00:00", "D"},   // the date alone is invalid
        {{0, 0, 24, 3, 6}, "T", "D"},          // no valid time: neither label
        {{60, 0, 12, 3, 6}, "T", "D"},
        {{0, 0, 12, 3, 0}, "14:22:05", "10.06.2026"}, // no station date yet: the PC's clock
        {{0, 0, 12, 0, 6}, "14:22:05", "10.06.2026"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.time) + " " + c.date);
        // Marker texts, so a label the fill leaves alone still reads "T" or "D".
        form->Label1->setText("T");
        form->Label2->setText("D");
        data.Clock = c.clock;
        Fill();
        EXPECT_EQ(Text("Label1"), c.time);
        EXPECT_EQ(Text("Label2"), c.date);
    }
}

TEST_F(FillFixture, AlarmTextsFollowTheirSwitches)
{
    // Every switch is on, so each alarm label shows its value: humidity with %, inside and outside
    // temperature as °F, pressure in mb, dew point and wind chill in °C, rain as inches/h and wind
    // in m/s.
    data.AlarmTime = {5, 7, true};
    data.HumIn.AlarmHiOn = data.HumIn.AlarmLoOn = true;
    data.HumIn.AlarmHi = 80;
    data.HumIn.AlarmLo = 25;
    data.HumOut.AlarmHiOn = data.HumOut.AlarmLoOn = true;
    data.HumOut.AlarmHi = 99;
    data.HumOut.AlarmLo = 1;
    data.TempIn.AlarmHiOn = data.TempIn.AlarmLoOn = true;
    data.TempIn.AlarmHi = 90;
    data.TempIn.AlarmLo = 41;
    data.TempOut.AlarmHiOn = data.TempOut.AlarmLoOn = true;
    data.TempOut.AlarmHi = 104;
    data.TempOut.AlarmLo = 0;
    data.Baro.AlarmOn = true;
    data.Baro.Alarm = 16;
    data.DewIn.AlarmOn = data.DewOut.AlarmOn = true;
    data.DewIn.Alarm = 1;
    data.DewOut.Alarm = 16;
    data.Rain.AlarmOn = true;
    data.Rain.Alarm = 999;
    data.Wind.AlarmOn = true;
    data.Wind.Alarm = 199;
    data.Chill.AlarmOn = true;
    data.Chill.Alarm = -40;
    Fill();
    ExpectTexts(*this, {
        {"Label6", "Alarm um 7:5"},
        {"Label11", "Alarm bei 80%"},     {"Label12", "Alarm bei 25%"},
        {"Label16", "Alarm bei 99%"},     {"Label17", "Alarm bei 1%"},
        {"Label25", "Alarm bei 90°F"},    {"Label26", "Alarm bei 41°F"},
        {"Label32", "Alarm bei 104°F"},   {"Label33", "Alarm bei 0°F"},
        {"Label41", "Alarm bei 16 mb"},
        {"Label45", "Alarm bei 1°C"},     {"Label51", "Alarm bei 16°C"},
        {"Label64", "Alarm bei 999inches/h"},
        {"Label69", "Alarm bei 199 m/s"},
        {"Label75", "Alarm bei -40°C"},
    });
    // Value-initialises the whole record; the next fill has to rewrite each alarm label back to
    // "Alarm: n/a" instead of leaving the earlier texts.
    data = {};
    Fill();
    for (const char* alarm : kAlarmLabels)
        EXPECT_EQ(Text(alarm), "Alarm: n/a") << alarm;
}

TEST_F(FillFixture, OutOfRangeSensorsShowTheFixedText)
{
    // The sixth humidity field is the out-of-range flag; dew points use flags of their own in the
    // record, and rain uses the one inside Rain.
    data.HumIn = {55, 0, 0, {}, {}, true, false, false};
    data.HumOut = {66, 0, 0, {}, {}, true, false, false};
    data.DewIn.Current = 5;
    data.DewOut.Current = 6;
    data.DewInOutOfRange = data.DewOutOutOfRange = true;
    data.Rain.Rate = 7;
    data.Rain.OutOfRange = true;
    Fill();
    for (const char* label : {"Label8", "Label5", "Label42", "Label46", "Label55"})
        EXPECT_EQ(Text(label), "Out of Range!") << label;
    // The bars still show the humidity the station sent.
    EXPECT_EQ(form->ProgressBar1->value(), 55);
    EXPECT_EQ(form->ProgressBar2->value(), 66);
}

TEST_F(FillFixture, TrendAndForecastAreRedrawnOnlyWhenTheirNameChanges)
{
    // Both images are converted to one format before comparing, so a pixmap stored in another
    // format still matches the list slot pixel for pixel.
    auto same = [](const QPixmap& shown, const QImage& slot) {
        return shown.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied) ==
               slot.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    };
    // Codes without a name leave the design captions and the empty pictures.
    for (quint8 code : {0, 3, 5, 7}) {
        data.Baro.Trend = code;
        data.Baro.Forecast = code;
        Fill();
        EXPECT_EQ(Text("Label39"), "Trend");
        EXPECT_EQ(Text("Label40"), "Vorhersage");
        EXPECT_TRUE(form->Image1->Picture().isNull());
        EXPECT_TRUE(form->Image2->Picture().isNull());
    }

    data.Baro.Trend = 1;
    data.Baro.Forecast = 1;
    Fill();
    EXPECT_EQ(Text("Label39"), "Trend: steigend");
    EXPECT_EQ(Text("Label40"), "Vorhersage: sonnig");
    // Slot 1 of each picture list is shown at the list's size: 32x24 for the trend and 55x44 for
    // the forecast.
    EXPECT_EQ(form->Image1->Picture().size(), QSize(32, 24));
    EXPECT_EQ(form->Image2->Picture().size(), QSize(55, 44));
    EXPECT_TRUE(same(form->Image1->Picture(), form->PicTrend->Image(1)));
    EXPECT_TRUE(same(form->Image2->Picture(), form->PicVorhersage->Image(1)));
    // cacheKey changes when a pixmap is replaced, so equal keys after five more fills show that
    // the pictures were not redrawn while the names stayed the same.
    const qint64 trendKey = form->Image1->Picture().cacheKey();
    const qint64 forecastKey = form->Image2->Picture().cacheKey();
    for (int i = 0; i < 5; ++i)
        Fill();
    EXPECT_EQ(form->Image1->Picture().cacheKey(), trendKey) << "an unchanged trend is not redrawn";
    EXPECT_EQ(form->Image2->Picture().cacheKey(), forecastKey);

    data.Baro.Trend = 4;
    data.Baro.Forecast = 8;
    Fill();
    EXPECT_EQ(Text("Label39"), "Trend: fallend");
    EXPECT_EQ(Text("Label40"), "Vorhersage: regnerisch");
    // A new name redraws: the key differs, and the pictures match slot 4 of the trend list and
    // slot 8 of the forecast list.
    EXPECT_NE(form->Image1->Picture().cacheKey(), trendKey);
    EXPECT_TRUE(same(form->Image1->Picture(), form->PicTrend->Image(4)));
    EXPECT_TRUE(same(form->Image2->Picture(), form->PicVorhersage->Image(8)));
    const qint64 fallingKey = form->Image1->Picture().cacheKey();
    Fill();
    EXPECT_EQ(form->Image1->Picture().cacheKey(), fallingKey);

    // A code without a name after a named one: prefix alone and an empty picture; codes
    // beyond the picture lists are empty too.
    struct Case
    {
        quint8 trend, forecast;
        const char *trendText, *forecastText;
    };
    // Trend code 7 and forecast code 15 lie beyond the 5 trend and 9 forecast slots. Codes 2 and 4
    // name different things for trend and forecast ("gleichbleibend" and "bewölkt", "fallend" and
    // "bedeckt").
    const Case cases[] = {
        {3, 3, "Trend: ", "Vorhersage: "},
        {2, 2, "Trend: gleichbleibend", "Vorhersage: bewölkt"},
        {7, 15, "Trend: ", "Vorhersage: "},
        {4, 4, "Trend: fallend", "Vorhersage: bedeckt"},
        {0, 0, "Trend: ", "Vorhersage: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.trendText);
        data.Baro.Trend = c.trend;
        data.Baro.Forecast = c.forecast;
        Fill();
        EXPECT_EQ(Text("Label39"), U(c.trendText));
        EXPECT_EQ(Text("Label40"), U(c.forecastText));
        // A case is named when its trend text has more than the bare prefix; an unnamed case has
        // to leave a full-size trend picture whose every pixel has alpha 0.
        const bool named = QString(c.trendText) != "Trend: ";
        QImage trend = form->Image1->Picture().toImage();
        EXPECT_EQ(trend.size(), QSize(32, 24));
        bool blank = true;
        for (int y = 0; y < trend.height(); ++y)
            for (int x = 0; x < trend.width(); ++x)
                blank = blank && qAlpha(trend.pixel(x, y)) == 0;
        EXPECT_EQ(blank, !named);
    }
}

TEST_F(FillFixture, WindListRowsHoldTheRunningMaximumOfTheGustRing)
{
    struct Case
    {
        std::array<quint8, 5> ring;
        QStringList rows;
        const char* label78;
    };
    // Row i holds the maximum of ring entries 1 to i in tenths: {10, 30, 20, 0, 125} gives 1, 3,
    // 3, 3 and 12,5, and a large first value such as 200 fills every row with 20. Label78 shows
    // the overall maximum.
    const Case cases[] = {
        {{10, 30, 20, 0, 125}, {"1", "3", "3", "3", "12,5"}, "Max seit 5min: 12,5 m/s"},
        {{0, 0, 0, 0, 0}, {"0", "0", "0", "0", "0"}, "Max seit 5min: 0 m/s"},
        {{200, 0, 0, 0, 5}, {"20", "20", "20", "20", "20"}, "Max seit 5min: 20 m/s"},
        {{1, 2, 3, 4, 255}, {"0,1", "0,2", "0,3", "0,4", "25,5"}, "Max seit 5min: 25,5 m/s"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label78);
        form->MinuteGustRing = c.ring;
        Fill();
        EXPECT_EQ(WindRows(), c.rows);
        EXPECT_EQ(Text("Label78"), c.label78);
    }
    // The list follows every fill whether it is shown or not, and shows the rows at once.
    EXPECT_FALSE(windList->isVisible());
    windList->show();
    QApplication::processEvents();
    EXPECT_EQ(windList->StringGrid1->Cells(0, 0), "5x Wind");
    EXPECT_EQ(WindRows(), QStringList({"0,1", "0,2", "0,3", "0,4", "25,5"}));
}

TEST_F(FillFixture, GustBarIsTheRoundedSpeed)
{
    struct Case
    {
        quint16 gust;
        int bar;
        const char* label66;
    };
    // The bar rounds tenths to whole m/s with halves to even: 125 gives 12, 135 gives 14, 5 gives
    // 0 and 15 gives 2. Values past 60 stay at the bar's end.
    const Case cases[] = {
        {125, 12, "Aktuell: 12,5 m/s - 90°"}, // halves to even
        {135, 14, "Aktuell: 13,5 m/s - 90°"},
        {134, 13, "Aktuell: 13,4 m/s - 90°"},
        {5, 0, "Aktuell: 0,5 m/s - 90°"},
        {15, 2, "Aktuell: 1,5 m/s - 90°"},
        {604, 60, "Aktuell: 60,4 m/s - 90°"},
        {999, 60, "Aktuell: 99,9 m/s - 90°"}, // beyond the range: the bar's end
    };
    data.Wind.GustDir = 90;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gust);
        data.Wind.GustSpeed = c.gust;
        Fill();
        EXPECT_EQ(form->ProgressBar5->value(), c.bar);
        EXPECT_EQ(Text("Label66"), U(c.label66));
    }
}

TEST_F(FillFixture, TheRoseIsUpdatedOnlyWhileItIsVisible)
{
    data.Wind.GustSpeed = 280;
    data.Wind.GustDir = 90;
    // While hidden, the rose keeps "0 m/s", "0°" and Shape1's geometry even though the record
    // holds 28 m/s at 90°; its shape is blue at that point.
    ASSERT_FALSE(rose->isVisible());
    const QRect before = rose->Shape1->geometry();
    Fill();
    EXPECT_EQ(rose->Label1->text(), "0 m/s");
    EXPECT_EQ(rose->Label2->text(), U("0°"));
    EXPECT_EQ(rose->Shape1->geometry(), before);
    EXPECT_EQ(rose->Shape1->BrushColor(), QColor(0, 0, 255));

    // Shown with events processed, so the next fill updates it: 420 tenths give "42 m/s", the
    // shape turns yellow, and its centre moves to (220, 130).
    rose->show();
    QApplication::processEvents();
    data.Wind.GustSpeed = 420;
    Fill();
    EXPECT_EQ(rose->Label1->text(), "42 m/s");
    EXPECT_EQ(rose->Label2->text(), U("90°"));
    EXPECT_EQ(rose->Shape1->BrushColor(), QColor(255, 255, 0));
    const QRect g = rose->Shape1->geometry();
    EXPECT_EQ(QPoint(g.x() + g.width() / 2, g.y() + g.height() / 2), QPoint(220, 130));
}

TEST_F(FillFixture, PowerAndDisplaySection)
{
    struct Case
    {
        quint8 section;
        bool battery, dc;
        const char* name;
    };
    // Sections 0 to 7 have names, while 9 and 255 are shown as their number; Label80 depends only
    // on dc and Shape1 only on battery.
    const Case cases[] = {
        {0, false, false, "Zeit"},       {1, true, false, "Temperatur"},
        {2, false, true, "Feuchtigkeit"}, {3, true, true, "Taupunkt"},
        {4, false, false, "Barometer"},  {5, false, false, "Wind"},
        {6, false, false, "Windchill"},  {7, false, false, "Regen"},
        {9, false, false, "9"},          {255, false, false, "255"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        data.DisplaySection = c.section;
        data.Power = {c.dc, c.battery};
        Fill();
        EXPECT_EQ(Text("Label83"), c.name);
        EXPECT_EQ(Text("Label80"), c.dc ? "DC" : "AC");
        EXPECT_EQ(form->Shape1->BrushColor(), c.battery ? QColor(0, 0, 255) : QColor(0, 255, 0));
    }
}

TEST_F(FillFixture, RainSinceRolloverIsUnsigned)
{
    // The largest 16-bit value is printed as unsigned "65535", not as -1.
    form->RainSinceRollover = 65535;
    Fill();
    EXPECT_EQ(Text("Label79"), "Seit 24h: 65535 mm");
}

TEST_F(FillFixture, TenthsTextExamples)
{
    struct Case
    {
        qint64 value;
        const char* text;
    };
    // Tenths are printed with a decimal comma and ",0" dropped: 200 gives "20", 7 gives "0,7", and
    // -3 keeps its sign as "-0,3" although its whole part is 0.
    const Case cases[] = {{215, "21,5"}, {200, "20"}, {-3, "-0,3"}, {0, "0"}, {7, "0,7"},
                          {-53, "-5,3"}, {65535, "6553,5"}, {10134, "1013,4"}};
    for (const Case& c : cases)
        EXPECT_EQ(TenthsText(c.value), c.text) << c.value;
}
