#include "reports/asynop_bulletin.h"

#include "platform/file_copy.h"
#include "platform/locale.h"
#include "platform/message_box.h"
#include "platform/text_file.h"
#include "platform/whole_append.h"
#include "reports/aprs_file.h"
#include "reports/program_settings.h"
#include "reports/report_common.h"
#include "reports/weather_log.h"
#include "station/station_data.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <cstdlib>
#include <exception>
#include <functional>

namespace ventolux {

namespace {

const QString EndOfHeading = QStringLiteral("SXSX");
const QString EndOfBulletin = QStringLiteral("/QAM/");

const QString ReportFailedText = QStringLiteral("Konnte Zeile nicht in ASYNOP-Datei einfügen");
const QString CloseFailedText = QStringLiteral("ASYNOP-Datei konnte nicht beendet werden");

void ShowFailure(const QString& text)
{
    platform::MessageBox(text, QStringLiteral("Fehler"), platform::Buttons::OK, platform::Icon::Error);
}

// A step that is not taken, told as failed.
bool Refused(const QString& failure)
{
    ShowFailure(failure);
    return false;
}

// "ASYNOP " + YY MM DD of the UTC date.
QString DateLine(const QDate& date)
{
    return "ASYNOP " + ZeroPad(2, float(date.year() - 2000)) + ZeroPad(2, float(date.month()))
        + ZeroPad(2, float(date.day()));
}

// The subject line up to its date: "ASYNOP ", the sender and a blank.
QString SubjectStart(const ProgramSettings& s)
{
    return "ASYNOP " + s.ASYNOPAbsender + u' ';
}

// The report line's first group: the sender, padded.
QString SenderGroup(const ProgramSettings& s)
{
    return s.ASYNOPAbsender.leftJustified(6, u' ') + u' ';
}

// The position groups; shorter positions get leading zeros, so that the default "080" gives a
// valid 0080.
QString PositionGroups(const ProgramSettings& s)
{
    return " 99" + s.ASYNOPLat.rightJustified(3, u'0') + u' ' + QString::number(s.ASYNOPErdquadrant)
        + s.ASYNOPLong.rightJustified(4, u'0') + u' ';
}

// The report line's groups in their order; the last one carries the "=".
QStringList ReportGroups(const station::StationData& d, const ProgramSettings& s, const QDateTime& now)
{
    const QDateTime utc = AsynopUtc(now, s.Zeitzone);
    const int iR = d.Rain.OutOfRange ? 4 : (d.Rain.Rate != 0 ? 1 : 3);
    QStringList groups;
    groups << SenderGroup(s);
    groups << ZeroPad(2, float(utc.date().day())) + ZeroPad(2, float(utc.time().hour())) + u'1';
    groups << PositionGroups(s);
    groups << QString::number(iR) + "6///";
    // ff in whole metres per second, as the indicator 1 of group 2 declares.
    groups << " /" + ZeroPad(2, float(d.Wind.GustDir / 10)) + ZeroPad(2, float(d.Wind.GustSpeed) / 10.0f);
    groups << QStringLiteral(" 1") + (d.TempOut.Positive ? u'0' : u'1')
            + ZeroPad(3, float(std::abs(qint64(d.TempOut.Current))));
    groups << " 29" + ZeroPad(3, float(d.HumOut.Current));
    groups << " 4" + ZeroPad(4, float(d.Baro.SeaLevel % 10000));
    groups << " 5" + QString::number(d.Baro.Forecast) + "///";
    if (iR == 1)
        groups << " 6" + ZeroPad(3, float(d.Rain.Rate));
    groups << QStringLiteral("=");
    return groups;
}

// A report line as ReportGroups writes it, whatever the values.
QString ReportPattern(const ProgramSettings& s)
{
    return platform::LiteralText(SenderGroup(s)) + QStringLiteral(R"(\d{4}1)")
        + platform::LiteralText(PositionGroups(s))
        + QStringLiteral(R"([134]6/// /[\d-]{4,} 1[01][\d-]{3,} 29[\d-]{3,} 4[\d-]{4,} 5[\d-]+///(?: 6[\d-]{3,})?=)");
}

// Every line of the working file as this program writes it: the heading, the report lines and
// the end block.
QRegularExpression WorkFileLines(const ProgramSettings& s)
{
    using platform::LiteralText;
    return platform::OwnLines({
        MailboxHeaderPattern(s.ASYNOPEmpf, s.ASYNOPAbsender),
        LiteralText(SubjectStart(s)) + QStringLiteral(R"(\d\d\.\d\d\.\d\d)"),
        QString(), // the empty lines
        LiteralText(s.ASYNOPVor),
        QStringLiteral(R"(ASYNOP [\d-]{6,})"),
        LiteralText(EndOfHeading),
        ReportPattern(s),
        LiteralText(EndOfBulletin),
        LiteralText(s.ASYNOPNach),
    });
}

// Appends what `write` writes to the existing working file, whole or not at all; a failure shows
// its box with `failure`. The result says whether it was written.
bool AppendWhole(const ProgramSettings& settings, const QString& fileName, const QString& failure,
                 const std::function<void(platform::TextFileWriter&)>& write)
{
    try {
        platform::WholeAppend whole(fileName, WorkFileLines(settings));
        if (!whole.Existed())
            throw platform::InOutErrorFromErrno(ENOENT, fileName);
        platform::TextFileWriter file(fileName, platform::TextFileWriter::Mode::Append);
        write(file);
        file.Close();
        whole.Done();
        return true;
    } catch (const std::exception&) {
        ShowFailure(failure);
        return false;
    }
}

// Whether both names lead to one existing file.
bool SameFile(const QString& a, const QString& b)
{
    const QFileInfo x(a), y(b);
    return x.exists() && y.exists() && x.canonicalFilePath() == y.canonicalFilePath();
}

void CopyFinishedBulletin(const ProgramSettings& s, const QString& programFolder, const QDateTime& now)
{
    const QString work = AsynopWorkFile(programFolder);
    if (!SameFile(work, s.ASYNOPDatei))
        platform::CopyFile(work, s.ASYNOPDatei);
    if (!s.ASYNOPArchiv)
        return;
    QString folder = programFolder + "ASYNOP-Archiv/";
    if (s.ASYNOPMonatsordner)
        folder += platform::FormatDateTime(QStringLiteral("mmmm yyyy"), now) + u'/';
    if (s.ASYNOPWochenordner)
        folder += "Woche " + QString::number(FileWeekNumber(now.date())) + u'/';
    if (!platform::DirectoryExists(folder))
        platform::ForceDirectories(folder);
    platform::CopyFile(work, folder + platform::FormatDateTime(QStringLiteral("yyyy.mm.dd. - hh-nn"), now) + ".txt");
}

// Whether the working file begins with the whole heading of a bulletin of the UTC day `utcDay`:
// seven lines, each ended by CR LF, the sixth naming that day and the seventh "SXSX". A missing
// or unreadable file holds none, and neither does one whose heading was cut part way.
bool HoldsBulletinOf(const QString& programFolder, const QDate& utcDay)
{
    QFile file(AsynopWorkFile(programFolder));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QByteArrayList heading;
    while (heading.size() < 7) {
        const QByteArray line = file.readLine();
        if (!line.endsWith("\r\n"))
            return false;
        heading << line.chopped(2);
    }
    return heading[5] == platform::ToAnsi(DateLine(utcDay)) && heading[6] == platform::ToAnsi(EndOfHeading);
}

} // namespace

QString AsynopWorkFile(const QString& programFolder)
{
    return programFolder + QStringLiteral("asynoptmp.txt");
}

QDateTime AsynopUtc(const QDateTime& now, qint32 zeitzone)
{
    // Whole hours on the wall-clock time, free of the PC's own time-zone rules.
    const qint64 hours = qint64(now.time().hour()) - zeitzone;
    qint64 days = hours / 24;
    qint64 hour = hours % 24;
    if (hour < 0) {
        hour += 24;
        --days;
    }
    return QDateTime(now.date().addDays(days), QTime(int(hour), now.time().minute(), now.time().second()), Qt::UTC);
}

QString AsynopReportLine(const station::StationData& data, const ProgramSettings& settings, const QDateTime& now)
{
    return ReportGroups(data, settings, now).join(QString());
}

bool AsynopNewFile(ProgramSettings& settings, const QString& programFolder, const QDateTime& now)
{
    // The heading goes in whole or not at all: a file left with part of it would pass for the
    // day's bulletin.
    const QString work = AsynopWorkFile(programFolder);
    try {
        platform::TextFileWriter file(work, platform::TextFileWriter::Mode::Rewrite);
        platform::WholeRewrite whole(work);
        file.WriteLine(MailboxHeaderLine(settings.ASYNOPEmpf, settings.ASYNOPAbsender, now));
        settings.ASYNOPBetreff = SubjectStart(settings) + platform::FormatDateTime(QStringLiteral("dd.mm.yy"), now);
        file.WriteLine(settings.ASYNOPBetreff);
        file.WriteLine();
        file.WriteLine(settings.ASYNOPVor);
        file.WriteLine();
        file.WriteLine(DateLine(AsynopUtc(now, settings.Zeitzone).date()));
        file.WriteLine(EndOfHeading);
        file.Close();
        whole.Done();
        return true;
    } catch (const std::exception&) {
        ShowFailure(QStringLiteral("ASYNOP-Datei konnte nicht eröffnet werden"));
        return false;
    }
}

bool AsynopAppendReport(const station::StationData& data, const ProgramSettings& settings,
                        const QString& programFolder, const QDateTime& now)
{
    // The line goes in whole or not at all: a write that fails part way leaves the file as it
    // was, so that the box stands for a missing report, never for a broken one.
    return AppendWhole(settings, AsynopWorkFile(programFolder), ReportFailedText, [&](platform::TextFileWriter& file) {
        const QStringList groups = ReportGroups(data, settings, now);
        for (qsizetype i = 0; i + 1 < groups.size(); ++i)
            file.Write(groups[i]);
        file.WriteLine(groups.last());
    });
}

bool AsynopCloseFile(const ProgramSettings& settings, const QString& programFolder)
{
    return AppendWhole(settings, AsynopWorkFile(programFolder), CloseFailedText, [&](platform::TextFileWriter& file) {
        file.WriteLine(EndOfBulletin);
        file.WriteLine();
        file.WriteLine(settings.ASYNOPNach);
    });
}

QString AsynopStatusText(const ProgramSettings& settings, const QString& programFolder)
{
    try {
        platform::TextFileReader file(AsynopWorkFile(programFolder));
        while (!file.Eof())
            if (file.ReadLine() == EndOfHeading)
                break;
        QString line = file.ReadLine();
        int n = 1; // not held in 8 bits: a long bulletin shows its true count
        while (!file.Eof()) {
            if (line.startsWith(settings.ASYNOPAbsender))
                ++n;
            line = file.ReadLine();
        }
        return "ASYNOP: " + QString(n, u'X');
    } catch (const std::exception&) {
        return QStringLiteral("ASYNOP:");
    }
}

void AsynopTick(const station::StationData& data, ProgramSettings& settings, const QString& programFolder,
                const QDateTime& now, AsynopTickState& state)
{
    if (now.time().minute() != 0)
        return;
    const QDateTime utc = AsynopUtc(now, settings.Zeitzone);
    const int h = utc.time().hour();
    if (h != 18 && h != 12 && h != 6 && h != 0)
        return;
    // Marked before the work, so that a call nested in one of its boxes does not repeat it.
    const QDateTime hour(utc.date(), QTime(h, 0), Qt::UTC);
    if (state.HandledHour == hour)
        return;
    state.HandledHour = hour;

    // Every step runs and shows its own failure; a round that could not write the working file
    // copies nothing, so that no earlier bulletin goes out under this round's time. In the day
    // summary the first round of the UTC day starts the day's bulletin: the 00 UTC round, or a
    // later one that finds no bulletin of this day (the 00 UTC round did not run or could not
    // write its whole heading), so that the bulletin of 18 UTC holds this day's reports alone.
    // After a heading that could not be written whole the round writes nothing more into the
    // file: its report line and end block fail with their boxes, as without a working file.
    bool started = true;
    if (settings.ASYNOPIntervall || h == 0 || !HoldsBulletinOf(programFolder, utc.date()))
        started = AsynopNewFile(settings, programFolder, now);
    bool written = started ? AsynopAppendReport(data, settings, programFolder, now) : Refused(ReportFailedText);
    if (!settings.ASYNOPIntervall && h != 18)
        return;
    written = (started ? AsynopCloseFile(settings, programFolder) : Refused(CloseFailedText)) && written;
    if (written)
        CopyFinishedBulletin(settings, programFolder, now);
}

} // namespace ventolux
