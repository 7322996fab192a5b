/*
 * Turns a decoded station record into the texts, bar positions and pictures of the main window's
 * value boxes, and into the band labels for clock, battery and display section. FillMainWindow
 * walks the sensors in a fixed order. Small local tables pair each sensor of the record with its
 * labels, so the indoor and outdoor boxes share one loop. The helpers above it format tenths,
 * alarm limits and extreme timestamps. It also reads two things the form keeps outside the record,
 * the five-minute gust ring and the rain since rollover, and when given it writes the wind list's
 * rows and updates a visible wind rose.
 */
#include "client/main_window_fill.h"

#include "client/main_window.h"
#include "client/string_grid.h"
#include "client/wind_list.h"
#include "client/wind_rose.h"
#include "platform/clock.h"
#include "platform/locale.h"
#include "platform/rounding.h"

#include <QPainter>

#include <algorithm>

namespace ventolux {

namespace {

// Shown for every alarm whose enable flag is off, the station time alarm included.
const QString kAlarmOff = QStringLiteral("Alarm: n/a");
// Replaces only the current-value text when a sensor flags its reading; the extremes and alarms
// below it are still written.
const QString kOutOfRange = QStringLiteral("Out of Range!");
const QString kDegC = QString::fromUtf8("°C");
const QString kDegF = QString::fromUtf8("°F");
const QString kDeg = QString::fromUtf8("°");
// Unit after the wind alarm limit, as the other wind texts show speeds.
const QString kWindAlarmUnit = QStringLiteral(" m/s");

QString Num(qint64 value)
{
    return QString::number(value);
}

// With on true, limit 80 and unit "%" this gives "Alarm bei 80%". The unit follows the number with
// no blank, so a caller that wants one passes it with a leading blank, as the barometer's " mb"
// does.
QString AlarmText(bool on, qint64 limit, const QString& unit)
{
    return on ? "Alarm bei " + Num(limit) + unit : kAlarmOff;
}

// 7 gives "07" and 12 gives "12".
QString TwoDigits(int value)
{
    return value < 10 ? "0" + Num(value) : Num(value);
}

// When the time forms no date, the label keeps whatever text it had, so a missing extreme never
// blanks it.
void SetExtremeTime(QLabel* label, const station::StationTime& time)
{
    if (const auto text = ExtremeTimeText(time))
        label->setText(*text);
}

// A bar takes a position outside its range as its nearest end.
void SetPosition(QProgressBar* bar, qint64 position)
{
    // The clamp is done in 64 bits before narrowing to int. For example, the outdoor bar's range
    // is -60..60, so 75 is shown as 60 and -80 as -60.
    bar->setValue(int(std::clamp<qint64>(position, bar->minimum(), bar->maximum())));
}

// Writes caption and picture only when the name of the code differs from the caption's tail.
void SetNamedPicture(QLabel* label, const QString& prefix, const QString& name, TImage* image,
                     const TImageList& list, int code)
{
    // Only the part after the prefix is compared. A caption "Trend: X" with name X returns at
    // once, so repeated fills with an unchanged code do not repaint the image.
    if (label->text().mid(prefix.size()) == name)
        return;
    label->setText(prefix + name);
    image->SetPicture(QPixmap());
    // The pixmap has the list's cell size and starts transparent, so the parts of the cell that
    // the entry does not cover stay see-through.
    QPixmap picture(list.Width(), list.Height());
    picture.fill(Qt::transparent);
    {
        // The painter lives in its own block so that painting has ended before the pixmap is
        // handed to the image.
        QPainter painter(&picture);
        list.Draw(painter, 0, 0, code);
    }
    image->SetPicture(picture);
}

QString DisplaySectionName(quint8 section)
{
    static const char* const names[] = {"Zeit",     "Temperatur", "Feuchtigkeit", "Taupunkt",
                                        "Barometer", "Wind",      "Windchill",    "Regen"};
    // Sections 0 to 7 get names; any other number is shown as its digits, so 9 gives "9".
    return section < 8 ? QString::fromLatin1(names[section]) : Num(section);
}

} // namespace

// The year is found by formatting today's date as "yyyy" and parsing the text back into a number.
int CurrentYear()
{
    return platform::StrToInt(platform::FormatDateTime("yyyy", platform::Date()));
}

QString TenthsText(qint64 value)
{
    // Divides as a double, so the decimal separator is the one platform::FloatToStr writes.
    return platform::FloatToStr(value / 10.0);
}

std::optional<QString> ExtremeTimeText(const station::StationTime& time)
{
    // A zero month or day means the station holds no time for this extreme.
    if (time.Month == 0 || time.Day == 0)
        return std::nullopt;
    // QDate rejects impossible dates in the current year, such as month 13 or 29 February in a
    // non-leap year. Either gives nullopt.
    const QDate date(CurrentYear(), time.Month, time.Day);
    if (!date.isValid())
        return std::nullopt;
    // Hour 7 and minute 5 give "07:05", then two blanks, then the date text.
    return TwoDigits(time.Hour) + ":" + TwoDigits(time.Minute) + "  " + platform::DateToStr(date);
}

// Only sets texts, bar positions, pictures and one brush colour, so it can run after every decoded
// group. windList and rose may be null; the steps that use them are then skipped.
void FillMainWindow(TForm1& f, const station::StationData& d, Twindx5* windList, TWindrose* rose)
{
    // Step 1: clock.
    if (d.Clock.Month != 0 && d.Clock.Day != 0) {
        // The time is checked first. If it is invalid, both the time label and the date label keep
        // their old texts.
        const QTime time(d.Clock.Hour, d.Clock.Minute, d.Clock.Second);
        if (time.isValid()) {
            f.Label1->setText(platform::TimeToStr(time));
            const QDate date(CurrentYear(), d.Clock.Month, d.Clock.Day);
            if (date.isValid())
                f.Label2->setText(platform::DateToStr(date));
        }
    } else {
        // When the station has sent no clock yet (month or day is zero), the PC's own time and
        // date are shown instead.
        f.Label1->setText(platform::TimeToStr(platform::Time()));
        f.Label2->setText(platform::DateToStr(platform::Date()));
    }
    // Hour and minute are not zero-padded here, so 6 and 5 show as "Alarm um 6:5".
    f.Label6->setText(d.AlarmTime.Enabled
                          ? "Alarm um " + Num(d.AlarmTime.Hour) + ":" + Num(d.AlarmTime.Minute)
                          : kAlarmOff);

    // Step 2: humidity, indoors then outdoors.
    struct HumidityBox
    {
        const station::HumiditySensor& s;
        QLabel *current;
        QProgressBar* bar;
        QLabel *max, *maxTime, *min, *minTime, *alarmHi, *alarmLo;
    };
    // Each row pairs a sensor with its labels in this field order: current, bar, max, max time,
    // min, min time, alarm hi, alarm lo. The humidity bars run 0..100, so the percentage goes
    // straight into SetPosition.
    const HumidityBox humidity[] = {
        {d.HumIn, f.Label8, f.ProgressBar1, f.Label9, f.Label7, f.Label10, f.Label13, f.Label11, f.Label12},
        {d.HumOut, f.Label5, f.ProgressBar2, f.Label14, f.Label18, f.Label15, f.Label19, f.Label16, f.Label17},
    };
    for (const HumidityBox& b : humidity) {
        b.current->setText(b.s.OutOfRange ? kOutOfRange : "Aktuell " + Num(b.s.Current) + "%");
        SetPosition(b.bar, b.s.Current);
        b.max->setText("Hi " + Num(b.s.Max.Value) + "%");
        SetExtremeTime(b.maxTime, b.s.Max.Time);
        b.min->setText("Lo " + Num(b.s.Min.Value) + "%");
        SetExtremeTime(b.minTime, b.s.Min.Time);
        b.alarmHi->setText(AlarmText(b.s.AlarmHiOn, b.s.AlarmHi, "%"));
        b.alarmLo->setText(AlarmText(b.s.AlarmLoOn, b.s.AlarmLo, "%"));
    }

    // Step 3: temperature. Indoors the current value has the blank before the unit, outdoors
    // the extremes have it.
    struct TemperatureBox
    {
        const station::TemperatureSensor& s;
        QLabel* current;
        QString currentUnit;
        QProgressBar* bar;
        QLabel *max, *maxTime, *min, *minTime;
        QString extremeUnit;
        QLabel *alarmHi, *alarmLo;
    };
    const TemperatureBox temperature[] = {
        {d.TempIn, f.Label22, " " + kDegC, f.ProgressBar4, f.Label23, f.Label27, f.Label24, f.Label28, kDegC, f.Label25, f.Label26},
        {d.TempOut, f.Label29, kDegC, f.ProgressBar3, f.Label30, f.Label34, f.Label31, f.Label35, " " + kDegC, f.Label32, f.Label33},
    };
    for (const TemperatureBox& b : temperature) {
        b.current->setText("Aktuell " + TenthsText(b.s.Current) + b.currentUnit);
        // Current is in tenths, and integer division truncates toward zero: 215 gives 21 and -35
        // gives -3. The result is then clamped to the bar's range, 0..50 indoors and -60..60
        // outdoors.
        SetPosition(b.bar, b.s.Current / 10);
        b.max->setText("Hi " + TenthsText(b.s.Max.Value) + b.extremeUnit);
        SetExtremeTime(b.maxTime, b.s.Max.Time);
        b.min->setText("Lo " + TenthsText(b.s.Min.Value) + b.extremeUnit);
        SetExtremeTime(b.minTime, b.s.Min.Time);
        b.alarmHi->setText(AlarmText(b.s.AlarmHiOn, b.s.AlarmHi, kDegF));
        b.alarmLo->setText(AlarmText(b.s.AlarmLoOn, b.s.AlarmLo, kDegF));
    }

    // Step 4: barometer.
    f.Label37->setText("Local: " + Num(d.Baro.LocalMb) + " mb");
    f.Label38->setText("Sealevel: " + TenthsText(d.Baro.SeaLevel) + " mb");
    SetNamedPicture(f.Label39, "Trend: ", station::TrendTexts.value(d.Baro.Trend), f.Image1,
                    *f.PicTrend, d.Baro.Trend);
    SetNamedPicture(f.Label40, "Vorhersage: ", station::ForecastTexts.value(d.Baro.Forecast),
                    f.Image2, *f.PicVorhersage, d.Baro.Forecast);
    f.Label41->setText(AlarmText(d.Baro.AlarmOn, d.Baro.Alarm, " mb"));

    // Step 5: dew point.
    struct DewBox
    {
        const station::DewPointSensor& s;
        bool outOfRange;
        QLabel *current, *max, *maxTime, *min, *minTime, *alarm;
    };
    // The out-of-range flags of the dew points are fields of the record, not of the sensor, so
    // each row carries its flag separately.
    const DewBox dew[] = {
        {d.DewIn, d.DewInOutOfRange, f.Label42, f.Label43, f.Label47, f.Label44, f.Label48, f.Label45},
        {d.DewOut, d.DewOutOutOfRange, f.Label46, f.Label49, f.Label52, f.Label50, f.Label53, f.Label51},
    };
    for (const DewBox& b : dew) {
        // Dew-point values are whole numbers, not tenths, so Num is used here rather than
        // TenthsText.
        b.current->setText(b.outOfRange ? kOutOfRange : "Aktuell " + Num(b.s.Current) + kDegC);
        b.max->setText("Hi " + Num(b.s.Max.Value) + " " + kDegC);
        SetExtremeTime(b.maxTime, b.s.Max.Time);
        b.min->setText("Lo " + Num(b.s.Min.Value) + " " + kDegC);
        SetExtremeTime(b.minTime, b.s.Min.Time);
        b.alarm->setText(AlarmText(b.s.AlarmOn, b.s.Alarm, kDegC));
    }

    // Step 6: rain.
    f.Label55->setText(d.Rain.OutOfRange ? kOutOfRange : "Rate: " + Num(d.Rain.Rate) + " mm/h");
    f.Label56->setText("Gestern: " + Num(d.Rain.Yesterday) + " mm");
    f.Label57->setText("Total: " + Num(d.Rain.Total) + " mm");
    // This value comes from the form, which keeps it up to date as rain groups are decoded. It is
    // not taken from the record.
    f.Label79->setText("Seit 24h: " + Num(f.RainSinceRollover) + " mm");
    SetExtremeTime(f.Label58, d.Rain.TotalSince);
    f.Label64->setText(AlarmText(d.Rain.AlarmOn, d.Rain.Alarm, "inches/h"));

    // Step 7: wind.
    SetPosition(f.ProgressBar5, platform::Round(d.Wind.GustSpeed / 10.0));
    f.Label66->setText("Aktuell: " + TenthsText(d.Wind.GustSpeed) + " m/s - " + Num(d.Wind.GustDir) + kDeg);
    // The rose is updated only while it is visible.
    if (rose && rose->isVisible())
        rose->UpdateRose(d.Wind.GustSpeed);
    f.Label67->setText("Durchschnitt: " + TenthsText(d.Wind.AvgSpeed) + " m/s - " + Num(d.Wind.AvgDir) + kDeg);
    f.Label68->setText(QString::fromUtf8("Böe: ") + TenthsText(d.Wind.MaxSpeed) + " m/s - " + Num(d.Wind.MaxDir) + kDeg);
    // Running maximum over the ring, oldest entry first; row i of the wind list gets the maximum
    // of the first i entries. For the ring {3, 8, 5, 0, 2}, rows 1 to 5 show 0,3, 0,8, 0,8, 0,8
    // and 0,8.
    int m = 0;
    for (int i = 1; i <= 5; ++i) {
        m = std::max<int>(m, f.MinuteGustRing[i - 1]);
        if (windList)
            windList->StringGrid1->SetCells(0, i, TenthsText(m));
    }
    // After the loop, m is the maximum of all five entries.
    f.Label78->setText("Max seit 5min: " + TenthsText(m) + " m/s");
    SetExtremeTime(f.Label71, d.Wind.MaxTime);
    f.Label69->setText(AlarmText(d.Wind.AlarmOn, d.Wind.Alarm, kWindAlarmUnit));

    // Step 8: wind chill.
    f.Label72->setText("Aktuell: " + Num(d.Chill.Current) + kDegC);
    f.Label73->setText("Lo: " + Num(d.Chill.Min) + kDegC);
    SetExtremeTime(f.Label74, d.Chill.MinTime);
    f.Label75->setText(AlarmText(d.Chill.AlarmOn, d.Chill.Alarm, kDegC));

    // Step 9: power and display section.
    f.Shape1->SetBrushColor(d.Power.BatteryFlag ? QColor(0, 0, 255) : QColor(0, 255, 0));
    f.Label80->setText(d.Power.DC ? "DC" : "AC");
    f.Label83->setText(DisplaySectionName(d.DisplaySection));
}

void FillMainWindow(TForm1& form, const station::StationData& data)
{
    // Passes the program-wide wind list and wind rose pointers. Either may be null, and the
    // four-argument version then skips it.
    FillMainWindow(form, data, windx5, Windrose);
}

} // namespace ventolux
