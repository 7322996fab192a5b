// An arbitrary settings file: read every section and key, change one key or section, and check
// that the change reads back and nothing else changed. Then three changes made key by key and
// the same three made in one batch: the batch reads what the file reads, and writes the same
// bytes.
//
// Input: the file's bytes, then four control bytes: the operation, which section, which key,
// which value (see below); the three changes take the control bytes rotated.

#include "fuzz/fuzz_check.h"
#include "platform/ini_file.h"
#include "platform/text_file.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstring>

using platform::TIniFile;

namespace {

// Sections and keys compared at most, to keep one run short on large inputs.
constexpr int kMaxSections = 64;
constexpr int kMaxKeyReads = 64;

const QString kDefault = QStringLiteral("\x01<default>");

bool SameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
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

// A name that a write keeps as it is and that reads back as the same name.
bool Writable(const QString& name)
{
    return !name.contains(u'\r') && !name.contains(u'\n') && TrimBlanks(name) == name;
}

bool WritableKey(const QString& name)
{
    return Writable(name) && !name.isEmpty() && !name.contains(u'=') && !name.startsWith(u'[')
        && !name.startsWith(u';');
}

// The section names, each once (first spelling), as far as they are compared.
QStringList DistinctSections(const TIniFile& ini)
{
    QStringList out;
    for (const QString& name : ini.ReadSections()) {
        bool seen = false;
        for (const QString& o : out)
            seen = seen || SameName(o, name);
        if (!seen && out.size() < kMaxSections)
            out.append(name);
    }
    return out;
}

struct Snapshot {
    QStringList sections;         // ReadSections
    QStringList distinct;         // compared sections
    QList<QStringList> values;    // ReadSectionValues of each compared section
};

Snapshot Take(const TIniFile& ini)
{
    Snapshot s;
    s.sections = ini.ReadSections();
    s.distinct = DistinctSections(ini);
    for (const QString& name : s.distinct)
        s.values.append(ini.ReadSectionValues(name));
    return s;
}

QString EntryName(const QString& entry)
{
    return entry.left(entry.indexOf(u'='));
}

QStringList WithoutKey(const QStringList& entries, const QString& key)
{
    QStringList out;
    for (const QString& e : entries)
        if (!SameName(EntryName(e), key))
            out.append(e);
    return out;
}

// Every key of the file reads as its section's list shows it.
void CheckReads(const TIniFile& ini, const Snapshot& snap)
{
    int reads = 0;
    for (qsizetype i = 0; i < snap.distinct.size(); ++i) {
        const QStringList keys = ini.ReadSection(snap.distinct[i]);
        FUZZ_CHECK(keys.size() == snap.values[i].size());
        FUZZ_CHECK(ini.SectionExists(snap.distinct[i]) == !keys.isEmpty());
        for (qsizetype k = 0; k < keys.size(); ++k) {
            const QString& entry = snap.values[i][k];
            FUZZ_CHECK(EntryName(entry) == keys[k]);
            if (reads++ >= kMaxKeyReads)
                continue;
            FUZZ_CHECK(ini.ValueExists(snap.distinct[i], keys[k]));
            const QString value = ini.ReadString(snap.distinct[i], keys[k], kDefault);
            FUZZ_CHECK(value.size() <= TIniFile::MaxValueLength);
            FUZZ_CHECK(entry.mid(keys[k].size() + 1) == value);
        }
    }
}

// The value to write, by the control byte: a few fixed texts or a piece of the file.
QString PickValue(uint8_t pick, const QByteArray& file)
{
    switch (pick) {
    case 0: return QString();
    case 1: return QStringLiteral("1");
    case 2: return QStringLiteral("  Wert mit Blanks\t ");
    case 3: return QStringLiteral("äöüß€ƒ");
    case 4: return QStringLiteral("a=b;c[d]");
    case 5: return QString(TIniFile::MaxValueLength + 5, u'x');
    case 6: return QStringLiteral("zwei\r\nZeilen");
    case 7: return QStringLiteral("[Alles]");
    default:
        break;
    }
    if (file.isEmpty())
        return QStringLiteral("leer");
    const qsizetype from = (qsizetype(pick) * 131) % file.size();
    return platform::FromAnsi(file.mid(from, pick % 48));
}

QString Expected(const QString& written)
{
    QString v = written;
    v.replace(u'\r', u' ');
    v.replace(u'\n', u' ');
    return TrimBlanks(v).left(TIniFile::MaxValueLength);
}

const QStringList kFreshSections = {QStringLiteral("Neu"), QStringLiteral("alles"),
                                    QStringLiteral("ALLES"), QStringLiteral("Über uns"),
                                    QStringLiteral("x]y")};
const QStringList kFreshKeys = {QStringLiteral("Comport"), QStringLiteral("neu"),
                                QStringLiteral("Schlüssel mit Blanks"), QStringLiteral("LOGINTERVAL"),
                                QStringLiteral("k]")};

// In memory where there is a tmpfs: every write syncs the file to disk.
const QTemporaryDir& Folder()
{
    static QTemporaryDir dir(QDir(QStringLiteral("/dev/shm")).exists()
                                 ? QStringLiteral("/dev/shm/ini_edit_fuzz-XXXXXX")
                                 : QDir::tempPath() + QStringLiteral("/ini_edit_fuzz-XXXXXX"));
    return dir;
}

const QString& FilePath()
{
    static const QString path = Folder().filePath(QStringLiteral("fuzz.ini"));
    return path;
}

const QString& BatchPath()
{
    static const QString path = Folder().filePath(QStringLiteral("batch.ini"));
    return path;
}

void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    FUZZ_CHECK(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    FUZZ_CHECK(f.write(bytes) == bytes.size());
}

QByteArray ReadFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Fresh keys of the batch's changes, also names that make no key or open a section.
const QStringList kBatchKeys = kFreshKeys + QStringList{QStringLiteral("[neu]"), QString(), QStringLiteral("a=b"),
                                                        QStringLiteral(";c")};

// One change picked by the control bytes from the names the file shows now.
void Change(TIniFile& ini, const uint8_t control[4], const QByteArray& file)
{
    const QStringList sections = ini.ReadSections();
    const QString section = (control[1] & 0x80) || sections.isEmpty()
        ? kFreshSections[control[1] % kFreshSections.size()]
        : sections[control[1] % sections.size()];
    const QStringList keys = ini.ReadSection(section);
    const QString key = (control[2] & 0x80) || keys.isEmpty() ? kBatchKeys[control[2] % kBatchKeys.size()]
                                                             : keys[control[2] % keys.size()];
    switch (control[0] % 4) {
    case 0: ini.WriteString(section, key, PickValue(control[3], file)); break;
    case 1: {
        qint32 number = 0;
        std::memcpy(&number, control, sizeof number);
        ini.WriteInteger(section, key, number);
        break;
    }
    case 2: ini.DeleteKey(section, key); break;
    case 3: ini.EraseSection(section); break;
    }
}

void CheckBatch(const QByteArray& file, const uint8_t control[4])
{
    WriteFile(FilePath(), file);
    WriteFile(BatchPath(), file);
    TIniFile oneByOne(FilePath());
    TIniFile batch(BatchPath());
    batch.BeginUpdate();
    for (int r = 0; r < 3; ++r) {
        const uint8_t rotated[4] = {control[r % 4], control[(r + 1) % 4], control[(r + 2) % 4], control[(r + 3) % 4]};
        Change(oneByOne, rotated, file);
        Change(batch, rotated, file);
    }
    const Snapshot a = Take(oneByOne);
    const Snapshot b = Take(batch);
    FUZZ_CHECK(a.sections == b.sections);
    FUZZ_CHECK(a.values == b.values);
    FUZZ_CHECK(ReadFile(BatchPath()) == file);
    batch.EndUpdate();
    FUZZ_CHECK(ReadFile(BatchPath()) == ReadFile(FilePath()));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    uint8_t control[4] = {0, 0, 0, 0};
    const size_t fileSize = size >= 4 ? size - 4 : size;
    if (size >= 4)
        std::memcpy(control, data + fileSize, 4);
    const QByteArray file(reinterpret_cast<const char*>(data), qsizetype(fileSize));
    WriteFile(FilePath(), file);

    TIniFile ini(FilePath());
    const Snapshot before = Take(ini);
    CheckReads(ini, before);

    // The section: one of the file's or a fresh name.
    QStringList writableSections;
    for (const QString& s : before.distinct)
        if (Writable(s))
            writableSections.append(s);
    const QString section = (control[1] & 0x80) || writableSections.isEmpty()
        ? kFreshSections[control[1] % kFreshSections.size()]
        : writableSections[control[1] % writableSections.size()];

    // The key: one of the section's or a fresh name.
    QStringList writableKeys;
    for (const QString& k : ini.ReadSection(section))
        if (WritableKey(k))
            writableKeys.append(k);
    const QString key = (control[2] & 0x80) || writableKeys.isEmpty()
        ? kFreshKeys[control[2] % kFreshKeys.size()]
        : writableKeys[control[2] % writableKeys.size()];

    bool sectionKnown = false;
    for (const QString& s : before.sections)
        sectionKnown = sectionKnown || SameName(s, section);
    const bool keyKnown = ini.ValueExists(section, key);
    const QStringList keysBefore = ini.ReadSection(section);

    const int op = control[0] % 4;
    switch (op) {
    case 0: {
        const QString value = PickValue(control[3], file);
        ini.WriteString(section, key, value);
        FUZZ_CHECK(ini.ReadString(section, key, kDefault) == Expected(value));
        break;
    }
    case 1: {
        qint32 number = 0;
        std::memcpy(&number, control, sizeof number);
        ini.WriteInteger(section, key, number);
        FUZZ_CHECK(ini.ReadInteger(section, key, ~number) == number);
        FUZZ_CHECK(ini.ReadBool(section, key, number == 0) == (number != 0));
        break;
    }
    case 2:
        ini.DeleteKey(section, key);
        FUZZ_CHECK(!ini.ValueExists(section, key));
        FUZZ_CHECK(ini.ReadString(section, key, kDefault) == kDefault);
        break;
    case 3:
        ini.EraseSection(section);
        FUZZ_CHECK(!ini.SectionExists(section));
        FUZZ_CHECK(ini.ReadSection(section).isEmpty());
        break;
    }

    const Snapshot after = Take(ini);
    CheckReads(ini, after);

    // The list of sections: a write may add the section at the end, an erase drops it.
    QStringList sections = before.sections;
    if (op <= 1 && !sectionKnown)
        sections.append(section);
    if (op == 3)
        sections.removeIf([&](const QString& s) { return SameName(s, section); });
    FUZZ_CHECK(after.sections == sections);

    // The changed section: its keys in order, a new key last.
    const QStringList keysAfter = ini.ReadSection(section);
    if (op <= 1)
        FUZZ_CHECK(keysAfter == (keyKnown ? keysBefore : keysBefore + QStringList{key}));
    if (op == 2) {
        QStringList kept = keysBefore;
        kept.removeIf([&](const QString& k) { return SameName(k, key); });
        FUZZ_CHECK(keysAfter == kept);
    }

    // Every other key keeps its value.
    for (qsizetype i = 0; i < before.distinct.size(); ++i) {
        const QString& name = before.distinct[i];
        const QStringList now = ini.ReadSectionValues(name);
        if (!SameName(name, section))
            FUZZ_CHECK(now == before.values[i]);
        else if (op != 3)
            FUZZ_CHECK(WithoutKey(now, key) == WithoutKey(before.values[i], key));
    }

    CheckBatch(file, control);
    return 0;
}
