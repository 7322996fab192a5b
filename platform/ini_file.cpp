#include "platform/ini_file.h"

#include "platform/locale.h"

#include "platform/exception.h"
#include "platform/file_copy.h"
#include "platform/text_file.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <utility>
#include <vector>

namespace platform {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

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

QByteArray Lowered(QByteArrayView name)
{
    QByteArray out(name.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < name.size(); ++i)
        out[i] = char(Lower(uchar(name[i])));
    return out;
}

// A UTF-8 byte order mark, as some editors begin a file with it.
constexpr QByteArrayView kByteOrderMark = "\xEF\xBB\xBF";

enum class LineEnd : quint8 { None, CrLf, Lf, Cr };

QByteArrayView LineEndBytes(LineEnd e)
{
    switch (e) {
    case LineEnd::CrLf: return "\r\n";
    case LineEnd::Lf: return "\n";
    case LineEnd::Cr: return "\r";
    case LineEnd::None: break;
    }
    return {};
}

struct Line {
    enum Kind : quint8 { Other, Section, Key };
    QByteArray text;                // the line without its line end
    LineEnd end = LineEnd::None;    // None only on the file's last line
    Kind kind = Other;
    qsizetype nameFrom = 0, nameSize = 0;   // section or key name as it stands in text
    qsizetype valueFrom = 0, valueSize = 0; // key value as it stands in text
    QByteArrayView RawName() const { return QByteArrayView(text).sliced(nameFrom, nameSize); }
    QByteArrayView RawValue() const { return QByteArrayView(text).sliced(valueFrom, valueSize); }
    QString Name() const { return FromAnsi(RawName().toByteArray()); }
    QString Value() const { return FromAnsi(RawValue().toByteArray()); }
};

// The blanks around [from, to) of text dropped.
void Trim(const QByteArray& text, qsizetype& from, qsizetype& to)
{
    while (from < to && IsBlank(text[from]))
        ++from;
    while (to > from && IsBlank(text[to - 1]))
        --to;
}

// What the line is, as the reader sees it; inSection: a section header comes before it.
void Classify(Line& line, bool inSection)
{
    line.kind = Line::Other;
    const QByteArray& t = line.text;
    qsizetype from = 0;
    qsizetype to = t.size();
    Trim(t, from, to);
    const QByteArrayView text = QByteArrayView(t).sliced(from, to - from);
    if (text.startsWith('[')) {
        const qsizetype close = text.lastIndexOf(']');
        if (close > 0) {
            qsizetype a = from + 1;
            qsizetype b = from + close;
            Trim(t, a, b);
            line.kind = Line::Section;
            line.nameFrom = a;
            line.nameSize = b - a;
        }
    } else if (inSection && !text.startsWith(';')) {
        const qsizetype eq = text.indexOf('=');
        if (eq > 0) {
            qsizetype a = from;
            qsizetype b = from + eq;
            Trim(t, a, b);
            if (b > a) {
                qsizetype va = from + eq + 1;
                qsizetype vb = to;
                Trim(t, va, vb);
                line.kind = Line::Key;
                line.nameFrom = a;
                line.nameSize = b - a;
                line.valueFrom = va;
                line.valueSize = vb - va;
            }
        }
    }
}

} // namespace

namespace detail {

// The file as lines: the lines before the first section, then one block per section header,
// the header first. A byte order mark at the start of the file stands before the first line.
struct IniDocument {
    bool byteOrderMark = false;
    std::vector<std::vector<Line>> blocks{1};
    QHash<QByteArray, int> firstBlock; // section name in lower case -> its first block

    // A line at the end of the file.
    void Append(Line line)
    {
        Classify(line, blocks.size() > 1);
        if (line.kind == Line::Section) {
            blocks.emplace_back();
            const QByteArray name = Lowered(line.RawName());
            if (!firstBlock.contains(name))
                firstBlock.insert(name, int(blocks.size() - 1));
        }
        blocks.back().push_back(std::move(line));
    }

    Line* LastLine() { return blocks.back().empty() ? nullptr : &blocks.back().back(); }

    // The line end the file uses first: CR LF (also for a new file), LF or CR.
    LineEnd FileLineEnd() const
    {
        const Line* first = !blocks[0].empty() ? &blocks[0][0] : blocks.size() > 1 ? &blocks[1][0] : nullptr;
        return first && first->end != LineEnd::None ? first->end : LineEnd::CrLf;
    }

    int FindSection(QByteArrayView section) const { return firstBlock.value(Lowered(section), -1); }

    int FindKey(int block, QByteArrayView key) const
    {
        const std::vector<Line>& lines = blocks[size_t(block)];
        for (size_t i = 1; i < lines.size(); ++i)
            if (lines[i].kind == Line::Key && SameName(lines[i].RawName(), key))
                return int(i);
        return -1;
    }

    QByteArray Bytes() const
    {
        qsizetype size = kByteOrderMark.size();
        for (const auto& block : blocks)
            for (const Line& line : block)
                size += line.text.size() + 2;
        QByteArray out;
        out.reserve(size);
        if (byteOrderMark)
            out.append(kByteOrderMark);
        for (const auto& block : blocks)
            for (const Line& line : block) {
                out.append(line.text);
                out.append(LineEndBytes(line.end));
            }
        return out;
    }
};

} // namespace detail

namespace {

using Document = detail::IniDocument;

Document Parse(const QByteArray& bytes)
{
    Document doc;
    doc.byteOrderMark = bytes.startsWith(kByteOrderMark);
    qsizetype pos = doc.byteOrderMark ? kByteOrderMark.size() : 0;
    while (pos < bytes.size()) {
        Line line;
        qsizetype e = pos;
        while (e < bytes.size() && bytes[e] != '\n' && bytes[e] != '\r')
            ++e;
        line.text = bytes.mid(pos, e - pos);
        if (e == bytes.size()) {
            pos = e;
        } else if (bytes[e] == '\r' && e + 1 < bytes.size() && bytes[e + 1] == '\n') {
            line.end = LineEnd::CrLf;
            pos = e + 2;
        } else {
            line.end = bytes[e] == '\n' ? LineEnd::Lf : LineEnd::Cr;
            pos = e + 1;
        }
        doc.Append(std::move(line));
    }
    return doc;
}

// The file's lines; a missing file reads as empty. A file that exists but cannot be read whole
// reads as empty too, with readable false: a write must not replace it.
Document Load(const QString& fileName, bool* readable = nullptr)
{
    QFile file(fileName);
    QByteArray bytes;
    bool ok = false;
    if (file.open(QIODevice::ReadOnly)) {
        bytes = file.readAll();
        ok = file.error() == QFileDevice::NoError;
    } else {
        ok = !QFileInfo::exists(fileName);
    }
    if (readable)
        *readable = ok;
    return Parse(ok ? bytes : QByteArray());
}

[[noreturn]] void ThrowWriteError(const QString& fileName)
{
    throw EIniFileException(QStringLiteral("In %1 kann nicht geschrieben werden").arg(fileName));
}

void Store(const QString& fileName, const QByteArray& bytes)
{
    if (!ReplaceOrOverwriteFile(fileName, bytes))
        ThrowWriteError(fileName);
}

Line MakeLine(QByteArray text, LineEnd end)
{
    Line line;
    line.text = std::move(text);
    line.end = end;
    return line;
}

// Sets the key; false when it holds that value already and nothing changed.
bool WriteValue(Document& doc, const QByteArray& section, const QByteArray& key, const QByteArray& value)
{
    const LineEnd eol = doc.FileLineEnd();
    const int block = doc.FindSection(section);
    if (block < 0) {
        if (Line* last = doc.LastLine(); last && last->end == LineEnd::None)
            last->end = eol;
        doc.Append(MakeLine('[' + section + ']', eol));
        doc.Append(MakeLine(key + '=' + value, eol));
        return true;
    }

    std::vector<Line>& lines = doc.blocks[size_t(block)];
    const int found = doc.FindKey(block, key);
    if (found >= 0) {
        Line& line = lines[size_t(found)];
        if (line.RawValue() == value)
            return false;
        line.text = line.RawName().toByteArray() + '=' + value; // keeps its own line end
        Classify(line, true);
        return true;
    }

    // New key after the last key of the section, or right after its header.
    size_t after = 0;
    for (size_t i = 1; i < lines.size(); ++i)
        if (lines[i].kind == Line::Key)
            after = i;
    if (lines[after].end == LineEnd::None) // the file's last line has no line end yet
        lines[after].end = eol;
    Line line = MakeLine(key + '=' + value, eol);
    Classify(line, true);
    const bool opensSection = line.kind == Line::Section;
    const size_t at = after + 1;
    lines.insert(lines.begin() + qsizetype(at), std::move(line));
    // The lines as the file reads back: a key name in brackets makes the lines after it a new
    // section; an empty line ending in LF after the new line's lone CR joins it as one CR LF.
    const bool joinsNext = eol == LineEnd::Cr && at + 1 < lines.size() && lines[at + 1].text.isEmpty()
        && lines[at + 1].end == LineEnd::Lf;
    if (opensSection || joinsNext)
        doc = Parse(doc.Bytes());
    return true;
}

// Keeps the lines for which keep(block, index) holds.
template <class Keep>
Document Filtered(const Document& doc, Keep keep)
{
    QByteArray out;
    if (doc.byteOrderMark)
        out.append(kByteOrderMark);
    for (size_t b = 0; b < doc.blocks.size(); ++b)
        for (size_t i = 0; i < doc.blocks[b].size(); ++i)
            if (keep(b, i)) {
                out.append(doc.blocks[b][i].text);
                out.append(LineEndBytes(doc.blocks[b][i].end));
            }
    return Parse(out);
}

} // namespace

TIniFile::TIniFile(const QString& fileName) : m_fileName(fileName) {}
TIniFile::~TIniFile() = default;

namespace {

// Runs read on the batch's copy, or on the file as it is now.
template <class Read>
auto Reading(const QString& fileName, const Document* batch, Read read)
{
    if (batch)
        return read(*batch);
    const Document doc = Load(fileName);
    return read(doc);
}

// Runs change on the batch's copy, or on the file as it is now and stores the file when change
// says it changed the document.
template <class Change>
void Changing(const QString& fileName, Document* batch, bool& batchChanged, Change change)
{
    if (batch) {
        if (change(*batch))
            batchChanged = true;
        return;
    }
    bool readable = true;
    Document doc = Load(fileName, &readable);
    if (!change(doc))
        return;
    if (!readable)
        ThrowWriteError(fileName);
    Store(fileName, doc.Bytes());
}

} // namespace

QString TIniFile::ReadString(const QString& section, const QString& key, const QString& defaultValue) const
{
    return Reading(m_fileName, m_batch.get(), [&](const Document& doc) {
        const int block = doc.FindSection(ToAnsi(section));
        const int line = block < 0 ? -1 : doc.FindKey(block, ToAnsi(key));
        const QString value = line < 0 ? defaultValue : doc.blocks[size_t(block)][size_t(line)].Value();
        return value.left(MaxValueLength);
    });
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
    const QByteArray sectionName = ToAnsi(TrimBlanks(OneLine(section)));
    const QByteArray keyName = ToAnsi(TrimBlanks(OneLine(key)));
    const QByteArray encodedValue = ToAnsi(OneLine(value));
    Changing(m_fileName, m_batch.get(), m_batchChanged,
             [&](Document& doc) { return WriteValue(doc, sectionName, keyName, encodedValue); });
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
    return Reading(m_fileName, m_batch.get(), [&](const Document& doc) {
        const int block = doc.FindSection(ToAnsi(section));
        return block >= 0 && doc.FindKey(block, ToAnsi(key)) >= 0;
    });
}

QStringList TIniFile::ReadSection(const QString& section) const
{
    return Reading(m_fileName, m_batch.get(), [&](const Document& doc) {
        QStringList keys;
        const int block = doc.FindSection(ToAnsi(section));
        if (block < 0)
            return keys;
        for (const Line& line : doc.blocks[size_t(block)])
            if (line.kind == Line::Key)
                keys.append(line.Name());
        return keys;
    });
}

QStringList TIniFile::ReadSectionValues(const QString& section) const
{
    return Reading(m_fileName, m_batch.get(), [&](const Document& doc) {
        QStringList result;
        const int block = doc.FindSection(ToAnsi(section));
        if (block < 0)
            return result;
        const std::vector<Line>& lines = doc.blocks[size_t(block)];
        for (const Line& line : lines) {
            if (line.kind != Line::Key)
                continue;
            // A repeated key shows the value of its first line, as a lookup by name does.
            const Line& first = lines[size_t(doc.FindKey(block, line.RawName()))];
            result.append(line.Name() + u'=' + first.Value().left(MaxValueLength));
        }
        return result;
    });
}

QStringList TIniFile::ReadSections() const
{
    return Reading(m_fileName, m_batch.get(), [&](const Document& doc) {
        QStringList names;
        for (size_t b = 1; b < doc.blocks.size(); ++b)
            names.append(doc.blocks[b][0].Name());
        return names;
    });
}

void TIniFile::EraseSection(const QString& section)
{
    const QByteArray encodedSection = ToAnsi(TrimBlanks(OneLine(section)));
    Changing(m_fileName, m_batch.get(), m_batchChanged, [&](Document& doc) {
        if (doc.FindSection(encodedSection) < 0)
            return false;
        doc = Filtered(doc, [&](size_t block, size_t) {
            return block == 0 || !SameName(doc.blocks[block][0].RawName(), encodedSection);
        });
        return true;
    });
}

void TIniFile::DeleteKey(const QString& section, const QString& key)
{
    const QByteArray encodedSection = ToAnsi(TrimBlanks(OneLine(section)));
    const QByteArray encodedKey = ToAnsi(TrimBlanks(OneLine(key)));
    Changing(m_fileName, m_batch.get(), m_batchChanged, [&](Document& doc) {
        const int found = doc.FindSection(encodedSection);
        if (found < 0 || doc.FindKey(found, encodedKey) < 0)
            return false;
        doc = Filtered(doc, [&](size_t block, size_t i) {
            const Line& line = doc.blocks[block][i];
            return int(block) != found || line.kind != Line::Key || !SameName(line.RawName(), encodedKey);
        });
        return true;
    });
}

void TIniFile::BeginUpdate()
{
    if (m_batchDepth++ > 0)
        return; // within a batch: the copy held stays
    m_batch = std::make_unique<Document>(Load(m_fileName, &m_batchReadable));
    m_batchChanged = false;
}

void TIniFile::EndUpdate()
{
    if (m_batchDepth == 0 || --m_batchDepth > 0)
        return;
    const std::unique_ptr<Document> doc = std::move(m_batch);
    const bool changed = std::exchange(m_batchChanged, false);
    if (changed && !m_batchReadable)
        ThrowWriteError(m_fileName);
    if (changed)
        Store(m_fileName, doc->Bytes());
}

void TIniFile::CancelUpdate()
{
    m_batch.reset();
    m_batchChanged = false;
    m_batchDepth = 0;
}

} // namespace platform
