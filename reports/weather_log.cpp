#include "reports/weather_log.h"

#include "platform/clock.h"
#include "platform/locale.h"
#include "platform/message_box.h"
#include "platform/text_file.h"
#include "platform/whole_append.h"
#include "reports/program_settings.h"
#include "reports/report_common.h"
#include "station/station_data.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace ventolux {

namespace {

QString IntField(qint64 value, int width)
{
    return QString::number(value).rightJustified(width, u' ');
}

// Tenths as a number with one decimal and "." whatever the locale.
QString TenthsField(qint64 tenths, int width)
{
    const qint64 magnitude = tenths < 0 ? -tenths : tenths;
    QString text = QString::number(magnitude / 10) + u'.' + QString::number(magnitude % 10);
    if (tenths < 0)
        text.prepend(u'-');
    return text.rightJustified(width, u' ');
}

// A field right-justified to `width` characters, of blanks and `chars` (a character class's
// content); a value wider than the field stands whole, without blanks.
QString FieldPattern(const QString& chars, int width)
{
    return QStringLiteral("(?:[ %1]{%2}|[%1]{%3,})").arg(chars).arg(width).arg(width + 1);
}

// One of the texts of a table, padded to `width`.
QString TextPattern(const QStringList& texts, int width)
{
    QStringList choices;
    for (const QString& text : texts)
        choices << platform::LiteralText(text.leftJustified(width, u' '));
    choices.removeDuplicates();
    return "(?:" + choices.join(u'|') + u')';
}

// The log's lines as WeatherLogHeader and WeatherLogLine write them: a value line has every
// field at its full width.
QRegularExpression WeatherLogLines()
{
    const QString i = QStringLiteral(R"(\d-)"), t = QStringLiteral(R"(\d.-)");
    const QString value = DatePattern + "   " + TimePattern + FieldPattern(i, 9) + FieldPattern(i, 9)
        + FieldPattern(t, 7) + FieldPattern(t, 7) + "  " + FieldPattern(i, 5) + FieldPattern(i, 7)
        + FieldPattern(i, 7) + FieldPattern(t, 8) + "  " + TextPattern(station::TrendTexts, 14) + "  "
        + TextPattern(station::ForecastTexts, 10) + FieldPattern(i, 7) + FieldPattern(t, 7) + FieldPattern(i, 7)
        + FieldPattern(i, 7);
    return platform::OwnLines({platform::LiteralText(WeatherLogHeader()), value});
}

} // namespace

int FileWeekNumber(const QDate& date)
{
    return (date.month() - 1) * 4 + date.day() / 7 + 1;
}

QString WeatherLogPath(const ProgramSettings& settings, const QDate& today)
{
    const int week = FileWeekNumber(today);
    const QDateTime day(today, QTime(0, 0));
    QString file;
    switch (settings.LogUpdate) {
    case 0:
        file = "/t" + platform::DateToStr(today) + ".txt";
        break;
    case 1:
        file = "/w" + QString::number(week) + "." + QString::number(today.year()) + ".txt";
        break;
    case 2:
        file = "/" + platform::FormatDateTime("mmmm\".\"yyyy", day) + ".txt";
        break;
    default:
        break;
    }
    if (settings.LogWochenordner)
        file.prepend("/Woche " + QString::number(week));
    if (settings.LogMonatsordner)
        file.prepend("/" + platform::FormatDateTime("mmmm yyyy", day));
    return settings.LogOrdner + file;
}

QString WeatherLogHeader()
{
    return QStringLiteral("   Datum    Uhrzeit  FeuchtO  FeuchtI  TempI  TempO  TaupI  TaupO  BaroL   BaroS  "
                          "Trend           Vorher      Regen  WindS  WindR  Chill");
}

QString WeatherLogLine(const station::StationData& d, const QDateTime& now)
{
    QDateTime stamp = now;
    if (d.Clock.Month != 0 && d.Clock.Day != 0) {
        const QDate date(now.date().year(), d.Clock.Month, d.Clock.Day);
        const QTime time(d.Clock.Hour, d.Clock.Minute, d.Clock.Second);
        if (date.isValid() && time.isValid())
            stamp = QDateTime(date, time);
    }
    QString line = platform::DateToStr(stamp.date());
    line += platform::TimeToStr(stamp.time()).rightJustified(11, u' ');
    line += IntField(d.HumOut.Current, 9);
    line += IntField(d.HumIn.Current, 9);
    line += TenthsField(d.TempIn.Current, 7);
    line += TenthsField(d.TempOut.Current, 7);
    line += "  ";
    line += IntField(d.DewIn.Current, 5);
    line += IntField(d.DewOut.Current, 7);
    line += IntField(d.Baro.LocalMb, 7);
    line += TenthsField(d.Baro.SeaLevel, 8);
    line += "  ";
    line += station::TrendTexts.value(d.Baro.Trend).leftJustified(14, u' ');
    line += "  ";
    line += station::ForecastTexts.value(d.Baro.Forecast).leftJustified(10, u' ');
    line += IntField(d.Rain.Rate, 7);
    line += TenthsField(d.Wind.GustSpeed, 7);
    line += IntField(d.Wind.GustDir, 7);
    line += IntField(d.Chill.Current, 7);
    return line;
}

void AppendWeatherLog(const station::StationData& data, const ProgramSettings& settings)
{
    const QDateTime now = platform::Now();
    const QString path = WeatherLogPath(settings, now.date());
    QDir().mkpath(QFileInfo(path).path());

    // A call that cannot write whole lines leaves the file as it found it, so that every line
    // in it is whole and the next one starts on a line of its own (a new file that did not get
    // its header is not left behind).
    bool opened = false;
    try {
        platform::WholeAppend whole(path, WeatherLogLines());
        platform::TextFileWriter file(path, whole.Existed() ? platform::TextFileWriter::Mode::Append
                                                            : platform::TextFileWriter::Mode::Rewrite);
        if (!whole.Existed())
            file.WriteLine(WeatherLogHeader());
        opened = true;
        file.WriteLine(WeatherLogLine(data, now));
        file.Close();
        whole.Done();
    } catch (const platform::Exception&) {
        // The file is closed and put back here. A failure of the value line goes to the
        // caller's error box.
        if (opened)
            throw;
        platform::MessageBox("Fehler beim erstellen oder beim Anhängen von Daten des Wetterlogs", "Wetterlog",
                             platform::Buttons::OKCancel, platform::Icon::None);
    }
}

} // namespace ventolux
