#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <array>

namespace ventolux {

// One mailbox profile. Profile 1 frames the Read file, every further one gives an Import file.
struct ProfileRecord {
    QString Name;
    QString Empfaenger;
    QString Absender;
    QString Betreff;
    QString Vor;      // lines before the data, as comma text
    QString Uhrzeit;  // daily time "hh:nn", used when WieWinGT is false
    QString Nach;     // lines after the data, as comma text
    bool WieWinGT = false;

    bool operator==(const ProfileRecord&) const = default;
};

inline constexpr int MaxProfiles = 100;

// The profile table: records 1 to ProfileCount are in use, every record above is empty.
struct ProfileTable {
    std::array<ProfileRecord, MaxProfiles> Profiles{}; // Profiles[k - 1] is profile k
    quint8 ProfileCount = 0;

    // Profile k, 1 <= k <= MaxProfiles; any other k throws std::out_of_range.
    ProfileRecord& Profile(int k);
    const ProfileRecord& Profile(int k) const;

    // Empties every record and sets ProfileCount to 0.
    void Clear();
    // A new last profile with only its name; false (and nothing changed) when all are in use.
    bool Add(const QString& name);
    // Removes profile k (1 .. ProfileCount): the later ones move down, the last one in use
    // becomes empty.
    void Delete(int k);
};

// The one profile table of the program.
ProfileTable& TheProfileTable();

// Lines joined by ","; a line with a blank, a control character, a comma or a double quote
// goes in double quotes with its quotes doubled; one empty line gives "\"\"".
QString ToCommaText(const QStringList& lines);
// The lines of a comma text.
QStringList FromCommaText(const QString& text);

} // namespace ventolux
