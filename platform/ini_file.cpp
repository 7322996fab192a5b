#include "platform/ini_file.h"

#include "platform/locale.h"

#include "platform/exception.h"
#include "platform/text_file.h"

#include <QFile>
#include <QSaveFile>

#include <utility>
#include <vector>

namespace platform {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

QByteArrayView TrimBlanks(QByteArrayView b)
{
    qsizetype from = 0;
    qsizetype to = b.size();
    while (from < to && IsBlank(b[from]))
        ++from;
    while (to > from && IsBlank(b[to - 1]))
        --to;
    return b.sliced(from, to - from);
}

QString TrimBlanks(const QString& s)
{
    qsizetype from = 0;
    qsizetype to = s.size();
    while (from < to && (s[from] == u' ' || s[from] == u'\t'))
        ++from;
    while (to > from && (s[to - 1] == u' ' || s[to - 1] == u'\t'))
        --to;
    return s.mid(from, to - from);
}

// Windows-1252 letters in lower case, for names compared without regard to case.
uchar Lower(uchar c)
{
    if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7))
        return uchar(c + 32);
    switch (c) {
    case 0x8A: return 0x9A; // Š
    case 0x8C: return 0x9C; // Œ
    case 0x8E: return 0x9E; // Ž
    case 0x9F: return 0xFF; // Ÿ
    default: return c;
    }
}

// A name in the file against a name asked for, both in Windows-1252.
bool SameName(QByteArrayView a, QByteArrayView b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (Lower(uchar(a[i])) != Lower(uchar(b[i])))
            return false;
    return true;
}

// Line breaks inside a name or value would break the file's structure.
QString OneLine(const QString& s)
{
    QString r = s;
    r.replace(u'\r', u' ');
    r.replace(u'\n', u' ');
    return r;
}

struct Line {
    enum Kind { Other, Section, Key };
    qsizetype begin = 0;   // first byte of the line
    qsizetype end = 0;     // end of its text, line end excluded
    qsizetype next = 0;    // first byte after its line end
    Kind kind = Other;
    QByteArrayView rawName;  // section or key name as it stands in the file
    QByteArrayView rawValue; // key value as it stands in the file
    QString Name() const { return FromAnsi(rawName.toByteArray()); }
    QString Value() const { return FromAnsi(rawValue.toByteArray()); }
};

struct Document {
    QByteArray bytes;
    std::vector<Line> lines;

    // The line end the file uses first: CR LF (also for a new file), LF or CR.
    QByteArray LineEnd() const
    {
        for (qsizetype i = 0; i < bytes.size(); ++i) {
            if (bytes[i] == '\n')
                return "\n";
            if (bytes[i] == '\r')
                return (i + 1 < bytes.size() && bytes[i + 1] == '\n') ? "\r\n" : "\r";
        }
        return "\r\n";
    }

    bool EndsWithLineEnd() const { return bytes.endsWith('\n') || bytes.endsWith('\r'); }

    // Index of the header of the first section of that name, or -1.
    int FindSection(QByteArrayView section) const
    {
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i].kind == Line::Section && SameName(lines[i].rawName, section))
                return int(i);
        return -1;
    }

    // One past the last line of the section whose header is at index header.
    int SectionEnd(int header) const
    {
        size_t i = size_t(header) + 1;
        while (i < lines.size() && lines[i].kind != Line::Section)
            ++i;
        return int(i);
    }

    int FindKey(int header, QByteArrayView key) const
    {
        const int end = SectionEnd(header);
        for (int i = header + 1; i < end; ++i)
            if (lines[size_t(i)].kind == Line::Key && SameName(lines[size_t(i)].rawName, key))
                return i;
        return -1;
    }
};

Document Parse(const QByteArray& bytes)
{
    Document doc;
    doc.bytes = bytes;
    bool inSection = false;
    qsizetype pos = 0;
    while (pos < bytes.size()) {
        Line line;
        line.begin = pos;
        qsizetype e = pos;
        while (e < bytes.size() && bytes[e] != '\n' && bytes[e] != '\r')
            ++e;
        line.end = e;
        if (e + 1 < bytes.size() && bytes[e] == '\r' && bytes[e + 1] == '\n')
            line.next = e + 2;
        else
            line.next = qMin(e + 1, bytes.size());
        pos = line.next;

        const QByteArrayView text = TrimBlanks(QByteArrayView(std::as_const(doc.bytes)).sliced(line.begin, line.end - line.begin));
        if (text.startsWith('[')) {
            const qsizetype close = text.lastIndexOf(']');
            if (close > 0) {
                line.kind = Line::Section;
                line.rawName = TrimBlanks(text.sliced(1, close - 1));
                inSection = true;
            }
        } else if (inSection && !text.startsWith(';')) {
            const qsizetype eq = text.indexOf('=');
            if (eq > 0) {
                const QByteArrayView rawName = TrimBlanks(text.first(eq));
                if (!rawName.isEmpty()) {
                    line.kind = Line::Key;
                    line.rawName = rawName;
                    line.rawValue = TrimBlanks(text.sliced(eq + 1));
                }
            }
        }
        doc.lines.push_back(std::move(line));
    }
    return doc;
}

Document Load(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return Parse(QByteArray());
    return Parse(file.readAll());
}

[[noreturn]] void ThrowWriteError(const QString& fileName)
{
    throw EIniFileException(QStringLiteral("In %1 kann nicht geschrieben werden").arg(fileName));
}

void Store(const QString& fileName, const QByteArray& bytes)
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        ThrowWriteError(fileName);
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        ThrowWriteError(fileName);
    }
    if (!file.commit())
        ThrowWriteError(fileName);
}

// Bytes of the document with the lines [from, to) replaced by replacement.
QByteArray Splice(const Document& doc, int from, int to, const QByteArray& replacement)
{
    const qsizetype a = from < int(doc.lines.size()) ? doc.lines[size_t(from)].begin : doc.bytes.size();
    const qsizetype b = to < int(doc.lines.size()) ? doc.lines[size_t(to)].begin : doc.bytes.size();
    QByteArray out;
    out.reserve(doc.bytes.size() + replacement.size());
    out.append(doc.bytes.constData(), a);
    out.append(replacement);
    out.append(doc.bytes.constData() + b, doc.bytes.size() - b);
    return out;
}


} // namespace

TIniFile::TIniFile(const QString& fileName) : m_fileName(fileName) {}

QString TIniFile::ReadString(const QString& section, const QString& key, const QString& defaultValue) const
{
    const Document doc = Load(m_fileName);
    const int header = doc.FindSection(ToAnsi(section));
    const int line = header < 0 ? -1 : doc.FindKey(header, ToAnsi(key));
    const QString value = line < 0 ? defaultValue : doc.lines[size_t(line)].Value();
    return value.left(MaxValueLength);
}

int TIniFile::ReadInteger(const QString& section, const QString& key, int defaultValue) const
{
    return StrToIntDef(ReadString(section, key, QString()), defaultValue);
}

bool TIniFile::ReadBool(const QString& section, const QString& key, bool defaultValue) const
{
    return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

void TIniFile::WriteString(const QString& section, const QString& key, const QString& value)
{
    const QString sectionName = TrimBlanks(OneLine(section));
    const QString keyName = TrimBlanks(OneLine(key));
    const QByteArray encodedValue = ToAnsi(OneLine(value));
    const Document doc = Load(m_fileName);
    const QByteArray eol = doc.LineEnd();

    const int header = doc.FindSection(ToAnsi(sectionName));
    if (header < 0) {
        QByteArray tail;
        if (!doc.bytes.isEmpty() && !doc.EndsWithLineEnd())
            tail += eol;
        tail += '[' + ToAnsi(sectionName) + ']' + eol + ToAnsi(keyName) + '=' + encodedValue + eol;
        Store(m_fileName, doc.bytes + tail);
        return;
    }

    const int found = doc.FindKey(header, ToAnsi(keyName));
    if (found >= 0) {
        const Line& line = doc.lines[size_t(found)];
        if (line.rawValue == encodedValue)
            return; // the file holds this value already
        QByteArray replacement = line.rawName.toByteArray() + '=' + encodedValue;
        replacement += doc.bytes.mid(line.end, line.next - line.end); // its own line end
        Store(m_fileName, Splice(doc, found, found + 1, replacement));
        return;
    }

    // New key after the last key of the section, or right after its header.
    int after = header;
    const int end = doc.SectionEnd(header);
    for (int i = header + 1; i < end; ++i)
        if (doc.lines[size_t(i)].kind == Line::Key)
            after = i;
    const Line& prev = doc.lines[size_t(after)];
    QByteArray insert;
    if (prev.next == prev.end) // the file's last line has no line end yet
        insert += eol;
    insert += ToAnsi(keyName) + '=' + encodedValue + eol;
    Store(m_fileName, Splice(doc, after + 1, after + 1, insert));
}

void TIniFile::WriteInteger(const QString& section, const QString& key, int value)
{
    WriteString(section, key, QString::number(value));
}

void TIniFile::WriteBool(const QString& section, const QString& key, bool value)
{
    WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool TIniFile::SectionExists(const QString& section) const
{
    return !ReadSection(section).isEmpty();
}

bool TIniFile::ValueExists(const QString& section, const QString& key) const
{
    const Document doc = Load(m_fileName);
    const int header = doc.FindSection(ToAnsi(section));
    return header >= 0 && doc.FindKey(header, ToAnsi(key)) >= 0;
}

QStringList TIniFile::ReadSection(const QString& section) const
{
    const Document doc = Load(m_fileName);
    QStringList keys;
    const int header = doc.FindSection(ToAnsi(section));
    if (header < 0)
        return keys;
    const int end = doc.SectionEnd(header);
    for (int i = header + 1; i < end; ++i)
        if (doc.lines[size_t(i)].kind == Line::Key)
            keys.append(doc.lines[size_t(i)].Name());
    return keys;
}

QStringList TIniFile::ReadSectionValues(const QString& section) const
{
    const Document doc = Load(m_fileName);
    QStringList result;
    const int header = doc.FindSection(ToAnsi(section));
    if (header < 0)
        return result;
    const int end = doc.SectionEnd(header);
    for (int i = header + 1; i < end; ++i) {
        const Line& line = doc.lines[size_t(i)];
        if (line.kind != Line::Key)
            continue;
        // A repeated key shows the value of its first line, as a lookup by name does.
        const int first = doc.FindKey(header, line.rawName);
        result.append(line.Name() + u'=' + doc.lines[size_t(first)].Value().left(MaxValueLength));
    }
    return result;
}

QStringList TIniFile::ReadSections() const
{
    const Document doc = Load(m_fileName);
    QStringList names;
    for (const Line& line : doc.lines)
        if (line.kind == Line::Section)
            names.append(line.Name());
    return names;
}

void TIniFile::EraseSection(const QString& section)
{
    const QString sectionName = TrimBlanks(OneLine(section));
    const Document doc = Load(m_fileName);
    const QByteArray encodedSection = ToAnsi(sectionName);
    if (doc.FindSection(encodedSection) < 0)
        return;
    QByteArray out;
    out.reserve(doc.bytes.size());
    bool skipping = false;
    for (const Line& line : doc.lines) {
        if (line.kind == Line::Section)
            skipping = SameName(line.rawName, encodedSection);
        if (!skipping)
            out.append(doc.bytes.constData() + line.begin, line.next - line.begin);
    }
    Store(m_fileName, out);
}

void TIniFile::DeleteKey(const QString& section, const QString& key)
{
    const QString sectionName = TrimBlanks(OneLine(section));
    const QString keyName = TrimBlanks(OneLine(key));
    const Document doc = Load(m_fileName);
    const QByteArray encodedKey = ToAnsi(keyName);
    const int header = doc.FindSection(ToAnsi(sectionName));
    if (header < 0 || doc.FindKey(header, encodedKey) < 0)
        return;
    const int end = doc.SectionEnd(header);
    QByteArray out;
    out.reserve(doc.bytes.size());
    for (int i = 0; i < int(doc.lines.size()); ++i) {
        const Line& line = doc.lines[size_t(i)];
        const bool drop = i > header && i < end && line.kind == Line::Key && SameName(line.rawName, encodedKey);
        if (!drop)
            out.append(doc.bytes.constData() + line.begin, line.next - line.begin);
    }
    Store(m_fileName, out);
}

} // namespace platform
