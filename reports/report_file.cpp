/*
 * Writes the weather report files. ReportFileLines turns the station readings, the settings and
 * one profile into lines. WriteReportFile picks the file name by profile number, deletes the
 * previous Read file first for profile 1, and writes the lines. Station values held in tenths are
 * divided by 10 on output. Every file error is caught and shown in a message box.
 */
#include "reports/report_file.h"

#include "platform/exception.h"
#include "platform/locale.h"
#include "platform/message_box.h"
#include "platform/text_file.h"
#include "reports/profiles.h"
#include "reports/program_settings.h"
#include "reports/report_common.h"
#include "station/station_data.h"

#include <QFile>

#include <filesystem>
#include <optional>
#include <system_error>

namespace ventolux {

const QString BannerTail = QStringLiteral(" für Linux");

namespace {

const QString RainOutOfRangeLine = QStringLiteral(" Regenrate                 : Out of Range / Fehler");
const QString HeatedGaugeNote = QStringLiteral("(Beheizter Regenmesser: Wert entspricht geschmolzenem Schnee!)");
constexpr double ConvertedGaugeFactor = 5.5225;

QString N(qint64 x)
{
    return QString::number(x);
}

// To the nearest tenth with a point, right-aligned in at least w characters.
QString F(double x, int w)
{
    // F(21.5, 3) gives "21.5" and F(7.0, 4) gives " 7.0"; a wider number is not cut.
    return QString::number(x, 'f', 1).rightJustified(w, u' ');
}

QString DateAndTime(const station::StationTime& t, const QString& between)
{
    // An invalid station date shows the PC's current date and time instead.
    const QDateTime stamp = StationTimeToDateTime(t.Day, t.Month, t.Hour, t.Minute);
    return platform::DateToStr(stamp.date()) + between + platform::TimeToStr(stamp.time());
}

QString Extreme(const QString& label, const station::MinMaxEntry& entry)
{
    // Value is in tenths: 215 prints as "21.5".
    return label + F(entry.Value / 10.0, 3) + " Grad C am " + DateAndTime(entry.Time, " um ");
}

void AppendRainBlock(QStringList& lines, const station::StationData& d, const ProgramSettings& settings)
{
    const station::RainData& rain = d.Rain;
    if (settings.NormalRegen) {
        if (rain.OutOfRange) {
            lines << RainOutOfRangeLine;
        } else {
            QString line = " Regenrate                 : " + N(rain.Rate) + " mm/h";
            // The note is added only when rain falls (rate above 0) while the outside temperature,
            // in tenths, is below 0 and the gauge is marked heated.
            if (rain.Rate > 0 && d.TempOut.Current < 0 && settings.regnBeheizt)
                line += HeatedGaugeNote;
            lines << line;
        }
        lines << " Regenmenge seit 0 Uhr     : " + N(rain.Yesterday) + " mm";
        lines << " Regenmenge TOTAL          : " + N(rain.Total) + " mm";
        return;
    }
    // With NormalRegen off, the raw counts are divided by ConvertedGaugeFactor and shown beside
    // the result: a rate of 11 prints as "2.0 mm/h (11 mm /5,5225 per hour)".
    if (rain.OutOfRange)
        lines << RainOutOfRangeLine;
    else
        lines << " Regenrate                 : " + F(rain.Rate / ConvertedGaugeFactor, 3) + " mm/h (" + N(rain.Rate)
                + " mm /5,5225 per hour)";
    lines << " Regenmenge seit 0 Uhr     : " + F(rain.Yesterday / ConvertedGaugeFactor, 3) + " mm (" + N(rain.Yesterday)
            + " mm /5,5225)";
    lines << " Regenmenge TOTAL          : " + F(rain.Total / ConvertedGaugeFactor, 3) + " mm (" + N(rain.Total)
            + " mm /5,5225)";
}

void ShowFailure(const QString& text, const QString& caption)
{
    platform::MessageBox(text, caption, platform::Buttons::OKCancel, platform::Icon::None);
}

// Deletes the file `name` in `folder`, found without regard to case as on the file system the
// Read file's name was made for. A deletion that the file system refuses is ignored; only a
// failing look-up throws.
void DeletePreviousReadFile(const QString& folder, const QString& name)
{
    namespace fs = std::filesystem;
    if (name.isEmpty())
        return;
    const fs::path dir(QFile::encodeName(folder).toStdString());
    std::error_code ec;
    if (!fs::is_directory(dir, ec))
        return;
    fs::path victim;
    const fs::path exact = dir / QFile::encodeName(name).toStdString();
    // The exact name is tried first so the directory is scanned only when the case differs;
    // symlink_status counts a link as present even when its target is gone, and neither a
    // directory nor a link to one is taken.
    if (fs::exists(fs::symlink_status(exact, ec)) && !fs::is_directory(exact, ec)) {
        victim = exact;
    } else {
        // The first entry equal to name, ignoring case, is taken, so "wetter.txt" finds
        // "Wetter.txt".
        for (const fs::directory_entry& entry : fs::directory_iterator(dir)) {
            const QString entryName = QFile::decodeName(entry.path().filename().string().c_str());
            if (entryName.compare(name, Qt::CaseInsensitive) == 0 && !entry.is_directory(ec)) {
                victim = entry.path();
                break;
            }
        }
    }
    // The error code absorbs a refused removal.
    if (!victim.empty())
        fs::remove(victim, ec);
}

} // namespace

QStringList ReportFileLines(quint8 k, const station::StationData& d, const ProgramSettings& settings,
                            const ProfileRecord& profile)
{
    const QString dashes(78, u'-');
    QStringList lines;
    // Only Import files (k of 2 or more) start with the mailbox header.
    if (k >= 2)
        lines << MailboxHeaderLine(profile.Empfaenger, profile.Absender);
    lines << profile.Betreff;
    lines << QString();
    // Vor is stored as comma text, and each of its lines becomes one file line, so an empty Vor
    // adds no line.
    lines << FromCommaText(profile.Vor);
    lines << QString() << QString();
    lines << "Aktuelle Wetterwerte vom " + DateAndTime(d.Clock, " um ") + " UTC";
    lines << dashes;
    lines << " Aussentemperatur          : " + F(d.TempOut.Current / 10.0, 3) + " Grad  C";
    lines << Extreme(" Aussentemperatur Minimum  : ", d.TempOut.Min);
    lines << Extreme(" Aussentemperatur Maximum  : ", d.TempOut.Max);
    lines << " Innentemperatur           : " + F(d.TempIn.Current / 10.0, 3) + " Grad  C";
    lines << Extreme(" Innentemperatur Minimum   : ", d.TempIn.Min);
    lines << Extreme(" Innentemperatur Maximum   : ", d.TempIn.Max);
    lines << " Fuehlbare Temperatur      : " + N(d.Chill.Current) + " Grad  C";
    lines << " Aussenfeuchte             : " + N(d.HumOut.Current) + "%";
    lines << " Innenfeuchte              : " + N(d.HumIn.Current) + "%";
    lines << " Aussentaupunkt-Temperatur : " + N(d.DewOut.Current) + " Grad  C";
    lines << " Innentaupunkt-Temperatur  : " + N(d.DewIn.Current) + " Grad  C";
    lines << " Luftdruck QNH             : " + F(d.Baro.SeaLevel / 10.0, 4) + " mb (sealevel)";
    lines << " Luftdruck QFE             : " + N(d.Baro.LocalMb) + " mb (local)";
    lines << " Luftdruck-Tendenz         : " + station::TrendTexts.value(d.Baro.Trend);
    AppendRainBlock(lines, d, settings);
    lines << " Windgeschwindigkeit       : " + F(d.Wind.GustSpeed / 10.0, 2) + " m/s";
    lines << " Windrichtung              : " + N(d.Wind.GustDir) + " Grad  ";
    lines << " Windböe                   : " + F(d.Wind.MaxSpeed / 10.0, 2) + " m/s aus " + N(d.Wind.MaxDir)
            + " Grad am " + DateAndTime(d.Wind.MaxTime, " um ");
    lines << " Windgeschwindigkeit (avg) : " + F(d.Wind.AvgSpeed / 10.0, 2) + " m/s (gemittelt)";
    lines << " Windrichtung (avg)        : " + N(d.Wind.AvgDir) + " Grad   (gemittelt)";
    lines << " Vorhersage                : " + station::ForecastTexts.value(d.Baro.Forecast);
    lines << dashes;
    lines << "Huger WM918/WX200";
    lines << QString();
    lines << FromCommaText(profile.Nach);
    lines << QString();
    lines << "[Ventolux " + ProgramVersion + BannerTail + "]";
    if (settings.EOFKennung)
        lines << "***END";
    return lines;
}

void WriteReportFile(quint8 k, const station::StationData& data, const ProgramSettings& settings,
                     const ProfileTable& profiles, QString& previousReadFileName)
{
    // Checked here because Profile throws for a number past MaxProfiles; the number is not
    // compared with ProfileCount.
    if (k < 1 || k > MaxProfiles)
        return;
    const ProfileRecord& profile = profiles.Profile(k);

    QString fileName;
    if (k == 1) {
        try {
            // A failed look-up only shows a box, and the new Read file is written anyway.
            DeletePreviousReadFile(settings.WinGTRead, previousReadFileName);
        } catch (const std::exception&) {
            ShowFailure("Fehler beim Löschen der (veralteten) Read-Datei.", "Read");
        }
        // The stored name is lower case, but the case-insensitive search still finds the
        // "Wetter.txt" written below, so the next call deletes it before writing it again.
        previousReadFileName = "wetter.txt";
        fileName = settings.WinGTRead + "Wetter.txt";
    } else {
        // Example: profile "DL" with WinGTImport "/x/" gives "/x/DL.txt", so the folder text must
        // end in "/".
        fileName = settings.WinGTImport + profile.Name + ".txt";
    }

    const QStringList lines = ReportFileLines(k, data, settings, profile);

    // optional moves the construction into the try block and lets the writer be destroyed after a
    // write error, before the box appears.
    std::optional<platform::TextFileWriter> file;
    try {
        file.emplace(fileName, platform::TextFileWriter::Mode::Rewrite);
    } catch (const platform::Exception&) {
        if (k == 1)
            ShowFailure("Fehler beim Erstellen der Read-Datei", "Read");
        else
            ShowFailure("Fehler beim  Erstellen der Datei für Profil " + profile.Name, "Import");
        return;
    }
    try {
        for (const QString& line : lines)
            file->WriteLine(line);
        file->Close();
    } catch (const platform::Exception&) {
        file.reset();
        ShowFailure("Fehler beim Einfügen von Daten in die Datei für Profil " + profile.Name, "Import");
    }
}

} // namespace ventolux
