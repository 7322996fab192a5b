#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTime>

// The German (Germany) locale of the program: date, time and number texts and the
// conversions from text, with the German error messages.
namespace platform {

inline constexpr QChar DecimalSeparator = u',';
inline constexpr QChar DateSeparator = u'.';
inline constexpr QChar TimeSeparator = u':';
extern const QString ShortDateFormat; // "dd.mm.yyyy"
extern const QString LongDateFormat;  // "dddd, d. mmmm yyyy"
extern const QString ShortTimeFormat; // "hh:nn"
extern const QString LongTimeFormat;  // "hh:nn:ss"

// Index 0 is January.
extern const QStringList LongMonthNames;  // Januar ... Dezember
extern const QStringList ShortMonthNames; // Jan Feb Mrz Apr Mai Jun Jul Aug Sep Okt Nov Dez
// Index 0 is Sunday, as DayOfWeek() counts.
extern const QStringList LongDayNames;  // Sonntag ... Samstag
extern const QStringList ShortDayNames; // So Mo Di Mi Do Fr Sa

// 1 for Sunday ... 7 for Saturday.
int DayOfWeek(const QDate& date);

// Day count since 30.12.1899 with the time of day as the fraction, the form in which
// durations and moments are added and subtracted.
double DateTimeToValue(const QDateTime& dateTime);
QDateTime ValueToDateTime(double value);

// Date and time by pattern:
//   d dd ddd dddd   day, two-digit day, short and long day name; ddddd/dddddd short/long date
//   m mm mmm mmmm   month, two-digit month, short and long month name; m or mm right
//                   after an hour specifier (h, hh) are the minutes
//   yy yyyy         two-digit and four-digit year
//   h hh n nn s ss  hours, minutes, seconds, without and with a leading zero
//   z zzz           milliseconds; t tt short/long time; c short date and long time
//   am/pm a/p ampm  12-hour clock with that marker
//   / :             the date and time separators
//   "..." '...'     literal text
// Letters are matched without regard to case; every other character stands for itself.
QString FormatDateTime(const QString& pattern, const QDateTime& dateTime);
QString FormatDateTime(const QString& pattern, const QDate& date);
QString FormatDateTime(const QString& pattern, const QTime& time);
QString FormatDateTime(const QString& pattern, double value);

QString DateToStr(const QDate& date);       // 14.12.2002
QString TimeToStr(const QTime& time);       // 14:22:05
QString DateTimeToStr(const QDateTime& dt); // 14.12.2002 14:22:05 (no time at midnight)

// General format: at most 15 significant digits, no trailing zeros, the decimal comma;
// exponent form ("1E15", "1,5E-5") when the decimal exponent is 15 or more or below -4.
QString FloatToStr(double value);
// The same with another decimal separator (the report files use ".").
QString FloatToStr(double value, QChar decimalSeparator);
QString IntToStr(qint64 value);

// Leading blanks, an optional sign, then decimal digits or "$", "x" or "0x" and hexadecimal
// digits; nothing may follow. Hexadecimal texts take the 32-bit pattern ("$FFFFFFFF" is -1).
// EConvertError "'%s' ist kein gültiger Integerwert" otherwise or outside the 32-bit range.
int StrToInt(const QString& text);
int StrToIntDef(const QString& text, int defaultValue);
// The same range rules for 64 bits.
qint64 StrToInt64(const QString& text);

// Blanks around, sign, digits with the decimal comma, optional exponent "E[+-]n".
// EConvertError "'%s' ist kein gültiger Gleitkommawert" otherwise.
double StrToFloat(const QString& text);
bool TryStrToFloat(const QString& text, double& value);

// Hours, optionally ":" minutes and ":" seconds (7, 7:30, 07:30:15), blanks around, an
// optional AM/PM marker. EConvertError "'%s' ist keine gültige Uhrzeit" otherwise
// (hour 24 or more, minutes or seconds 60 or more, anything else in the text).
QTime StrToTime(const QString& text);
bool TryStrToTime(const QString& text, QTime& time);

} // namespace platform
