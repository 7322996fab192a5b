/*
 * Keeps the mailbox profiles in a fixed array addressed by 1-based number, with the ProfileCount
 * records in use at the front. It also converts lists of lines to and from one comma-separated
 * text with double-quote quoting, the form of the Vor and Nach fields.
 */
#include "reports/profiles.h"

#include <stdexcept>

namespace ventolux {

ProfileRecord& ProfileTable::Profile(int k)
{
    // Checks against MaxProfiles, not ProfileCount, so an unused record can be read.
    if (k < 1 || k > MaxProfiles)
        throw std::out_of_range("profile number out of range");
    return Profiles[size_t(k - 1)];
}

const ProfileRecord& ProfileTable::Profile(int k) const
{
    return const_cast<ProfileTable*>(this)->Profile(k);
}

void ProfileTable::Clear()
{
    Profiles.fill(ProfileRecord());
    ProfileCount = 0;
}

bool ProfileTable::Add(const QString& name)
{
    if (ProfileCount >= MaxProfiles)
        return false;
    // The count goes up first so Profile accepts the new number; the record is reset before the
    // name is set.
    ++ProfileCount;
    Profile(ProfileCount) = ProfileRecord();
    Profile(ProfileCount).Name = name;
    return true;
}

void ProfileTable::Delete(int k)
{
    if (k < 1 || k > ProfileCount)
        return;
    // Shifts later records down: with 3 in use, deleting 1 copies 2 to 1 and 3 to 2, then empties
    // 3 and leaves 2 in use.
    for (int i = k; i < ProfileCount; ++i)
        Profile(i) = Profile(i + 1);
    Profile(ProfileCount) = ProfileRecord();
    --ProfileCount;
}

ProfileTable& TheProfileTable()
{
    static ProfileTable table;
    return table;
}

namespace {

bool NeedsQuotes(const QString& line)
{
    for (QChar c : line)
        if (c.unicode() <= u' ' || c == u',' || c == u'"')
            return true;
    return false;
}

bool IsBlankOrControl(QChar c) { return c.unicode() >= 1 && c.unicode() <= u' '; }

} // namespace

QString ToCommaText(const QStringList& lines)
{
    // Without this, one empty line would give an empty text, which FromCommaText reads as no lines
    // at all.
    if (lines.size() == 1 && lines.front().isEmpty())
        return QStringLiteral("\"\"");
    QStringList items;
    items.reserve(lines.size());
    for (const QString& line : lines) {
        // Example: the lines a b and x give "a b",x.
        if (NeedsQuotes(line)) {
            QString quoted = line;
            quoted.replace(u'"', QStringLiteral("\"\""));
            items.append(u'"' + quoted + u'"');
        } else {
            items.append(line);
        }
    }
    return items.join(u',');
}

QStringList FromCommaText(const QString& text)
{
    // A NUL character ends the text.
    const qsizetype nul = text.indexOf(QChar(0));
    const QString s = nul < 0 ? text : text.left(nul);
    const qsizetype n = s.size();
    QStringList lines;
    qsizetype p = 0;
    // Blanks and control characters around items and commas are skipped; inside quotes they are
    // kept.
    while (p < n && IsBlankOrControl(s[p]))
        ++p;
    while (p < n) {
        QString item;
        // Quoted item: a doubled quote gives one quote, and a single quote ends the item.
        if (s[p] == u'"') {
            ++p;
            while (p < n) {
                if (s[p] == u'"') {
                    if (p + 1 < n && s[p + 1] == u'"') {
                        item.append(u'"');
                        p += 2;
                        continue;
                    }
                    ++p;
                    break;
                }
                item.append(s[p++]);
            }
        } else {
            const qsizetype from = p;
            while (p < n && s[p].unicode() > u' ' && s[p] != u',')
                ++p;
            item = s.mid(from, p - from);
        }
        lines.append(item);
        while (p < n && IsBlankOrControl(s[p]))
            ++p;
        // A comma at the very end yields a last empty item: a, "b""c", reads as a, b"c and an
        // empty line, while a,,b gives a, an empty line and b.
        if (p < n && s[p] == u',') {
            if (p + 1 == n)
                lines.append(QString());
            ++p;
            while (p < n && IsBlankOrControl(s[p]))
                ++p;
        }
    }
    return lines;
}

} // namespace ventolux
