/*
 * Exercises TIniFile, which reads and writes INI files while keeping every line it does not change
 * byte for byte. Reads match section and key names in any case, Windows-1252 letters included, and
 * take the first of duplicate sections and keys. A missing or unreadable file reads as empty, yet
 * an unreadable file is never overwritten. Writes encode text as Windows-1252 and keep the file's
 * line ends, byte order mark, link and mode; where a write is refused or cut short,
 * EIniFileException is thrown, and the batch tests show the old bytes staying whole with no
 * temporary file left. BeginUpdate/EndUpdate, or IniFileBatch with Commit, read the file once,
 * collect changes in memory and write once at the outermost end.
 */
#include "platform/ini_file.h"

#include "common/file_size_limit.h"
#include "common/read_only_file.h"
#include "common/read_only_folder.h"
#include "platform/exception.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <functional>
#include <optional>
#include <stdexcept>
#include <vector>

#include <sys/stat.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

using platform::TIniFile;

namespace {

// Returns an empty array when the file cannot be opened, so here a missing file and an empty file
// read the same.
QByteArray ReadBytes(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

// An ASSERT failure inside this void helper ends only the helper; the calling test carries on.
void WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// Each test gets a fresh temporary folder, and Path names test.ini inside it; each test either
// creates that file or leaves it missing.
class IniFileTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QString Path() const { return dir.filePath(QStringLiteral("test.ini")); }
    QTemporaryDir dir;
};

// With no file, every read returns the default it was given, and the lists and existence checks
// come back empty or false.
TEST_F(IniFileTest, MissingFileReadsAsEmpty)
{
    const TIniFile ini(Path());
    EXPECT_EQ(ini.ReadString("A", "k", "def"), "def");
    EXPECT_EQ(ini.ReadInteger("A", "k", 42), 42);
    EXPECT_TRUE(ini.ReadBool("A", "k", true));
    EXPECT_FALSE(ini.ReadBool("A", "k", false));
    EXPECT_FALSE(ini.SectionExists("A"));
    EXPECT_FALSE(ini.ValueExists("A", "k"));
    EXPECT_TRUE(ini.ReadSection("A").isEmpty());
    EXPECT_TRUE(ini.ReadSections().isEmpty());
    EXPECT_FALSE(QFile::exists(Path())) << "reading must not create the file";
}

// Holds one file's raw bytes and one lookup on them. The name becomes the test's name through the
// lambda at the end of the instantiation.
struct ReadCase {
    const char* name;
    QByteArray file;
    const char* section;
    const char* key;
    QString expected; // "<default>" when the default is to come back
};

class IniReadTest : public IniFileTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(IniReadTest, ReadsValue)
{
    const ReadCase& c = GetParam();
    WriteBytes(Path(), c.file);
    const TIniFile ini(Path());
    EXPECT_EQ(ini.ReadString(QString::fromUtf8(c.section), QString::fromUtf8(c.key), "<default>"), c.expected);
}

// Blanks around names and values are trimmed while inner blanks and quotes are kept. CR, LF and
// CRLF each end a line, and text after a closing bracket is ignored. Lines before the first
// header, lines with no "=" or an empty key, and ";" lines give no key. The first of duplicate
// keys or sections wins, and the keys of a later duplicate section are not seen. A NUL byte stays
// inside the value.
INSTANTIATE_TEST_SUITE_P(
    Syntax, IniReadTest,
    ::testing::Values(
        ReadCase{"plain", "[A]\r\nk=v\r\n", "A", "k", "v"},
        ReadCase{"blanks_around_equals", "[A]\r\n  k \t=  v w \t\r\n", "A", "k", "v w"},
        ReadCase{"blanks_around_section_name", "[ A ]\r\nk=v\r\n", "A", "k", "v"},
        ReadCase{"text_after_bracket", "[A] ; note\r\nk=v\r\n", "A", "k", "v"},
        ReadCase{"section_case", "[wInDoWpOs]\r\nHeight=700\r\n", "WindowPos", "Height", "700"},
        ReadCase{"key_case", "[ASYNOP]\r\nASYNOPvor=Text\r\n", "ASYNOP", "ASYNOPVor", "Text"},
        ReadCase{"umlaut_key_1252", "[P]\r\nEmpf\xe4nger=DB0XYZ\r\n", "P", "Empfänger", "DB0XYZ"},
        ReadCase{"umlaut_key_any_case", "[P]\r\nEMPF\xc4NGER=x\r\n", "P", "empfänger", "x"},
        ReadCase{"cp1252_letters_any_case", "[\xc4RGER]\r\n\x8aKODA\x9f=x\r\n", "ärger", "škodaÿ", "x"},
        ReadCase{"no_case_pair_for_times_sign", "[A]\r\n\xd7=x\r\n", "A", "÷", "<default>"},
        ReadCase{"umlaut_value", "[P]\r\nk=Gr\xfc\xdf" "e \x80\r\n", "P", "k", "Grüße €"},
        ReadCase{"quotes_are_kept", "[P]\r\nVOR=\"a b\",c\r\n", "P", "VOR", "\"a b\",c"},
        ReadCase{"single_quoted_value_kept", "[P]\r\nk=\"x y\"\r\n", "P", "k", "\"x y\""},
        ReadCase{"equals_in_value", "[A]\r\nk=a=b\r\n", "A", "k", "a=b"},
        ReadCase{"empty_value", "[A]\r\nk=\r\n", "A", "k", ""},
        ReadCase{"comment_is_no_key", "[A]\r\n;k=v\r\n", "A", ";k", "<default>"},
        ReadCase{"comment_hides_nothing", "[A]\r\n;k=v\r\nk=w\r\n", "A", "k", "w"},
        ReadCase{"line_without_equals", "[A]\r\nk\r\n", "A", "k", "<default>"},
        ReadCase{"empty_key_name", "[A]\r\n=v\r\n", "A", "", "<default>"},
        ReadCase{"key_before_first_section", "k=v\r\n[A]\r\n", "A", "k", "<default>"},
        ReadCase{"duplicate_key_first_wins", "[A]\r\nk=1\r\nk=2\r\n", "A", "k", "1"},
        ReadCase{"duplicate_section_first_wins", "[A]\r\nk=1\r\n[B]\r\n[a]\r\nk=2\r\nj=3\r\n", "A", "k", "1"},
        ReadCase{"duplicate_section_keys_unseen", "[A]\r\nk=1\r\n[a]\r\nj=3\r\n", "A", "j", "<default>"},
        ReadCase{"lf_line_ends", "[A]\nk=v\nj=w\n", "A", "j", "w"},
        ReadCase{"no_final_line_end", "[A]\r\nk=v", "A", "k", "v"},
        ReadCase{"cr_line_ends", "[A]\rk=v\rj=w\r", "A", "j", "w"},
        ReadCase{"lone_cr_ends_a_line", "[A]\r\nk=v\r[B]\r\nj=w\r\n", "B", "j", "w"},
        ReadCase{"key_in_other_section", "[A]\r\nk=v\r\n[B]\r\n", "B", "k", "<default>"},
        ReadCase{"empty_section_name", "[]\r\nk=v\r\n", "", "k", "v"},
        ReadCase{"unclosed_bracket_is_no_section", "[A]\r\n[B\r\nk=v\r\n", "A", "k", "v"},
        ReadCase{"nul_byte_in_value", QByteArray("[A]\r\nk=a\0b\r\n", 12), "A", "k", QString::fromUtf16(u"a\0b", 3)}),
    [](const auto& info) { return std::string(info.param.name); });

// Takes decimal with an optional sign, and hex with a 0x, 0X or $ prefix. Hex of up to 32 bits
// wraps into int: 0x8000000F is 2147483663, and minus 2^32 gives -2147483633. A decimal outside
// int, hex over 32 bits, an empty value or any stray character gives the default 77.
struct IntegerCase {
    const char* text;
    int expected; // with the default 77
};

class IniIntegerTest : public IniFileTest, public ::testing::WithParamInterface<IntegerCase> {};

TEST_P(IniIntegerTest, ReadsInteger)
{
    // The value line is built into the file as given, so an empty text gives "k=" and still counts
    // as no integer.
    WriteBytes(Path(), QByteArray("[A]\r\nk=") + GetParam().text + "\r\n");
    EXPECT_EQ(TIniFile(Path()).ReadInteger("A", "k", 77), GetParam().expected) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(
    Forms, IniIntegerTest,
    ::testing::Values(IntegerCase{"12", 12}, IntegerCase{"-5", -5}, IntegerCase{"+3", 3},
                      IntegerCase{"0", 0}, IntegerCase{"0x1F", 31}, IntegerCase{"0X1f", 31},
                      IntegerCase{"$10", 16}, IntegerCase{"-2147483633", -2147483633},
                      IntegerCase{"0x8000000F", -2147483633}, IntegerCase{"0xFFFFFFFF", -1},
                      IntegerCase{"2147483647", 2147483647}, IntegerCase{"-2147483648", -2147483647 - 1},
                      IntegerCase{"2147483648", 77}, IntegerCase{"0x100000000", 77},
                      IntegerCase{"", 77}, IntegerCase{"abc", 77}, IntegerCase{"12abc", 77},
                      IntegerCase{"1 2", 77}, IntegerCase{"0x", 77}, IntegerCase{"-", 77},
                      IntegerCase{"1.5", 77}, IntegerCase{"0x1G", 77}));

// ReadBool reads the value as an integer: any nonzero number (2, -1) is true and 0 or 0x0 is
// false. Text that is no integer, such as "yes" or an empty value, gives the default, just as a
// missing key does.
struct BoolCase {
    const char* line; // nullptr: no key at all
    bool defaultValue;
    bool expected;
};

class IniBoolTest : public IniFileTest, public ::testing::WithParamInterface<BoolCase> {};

TEST_P(IniBoolTest, ReadsBoolAsInteger)
{
    const BoolCase& c = GetParam();
    WriteBytes(Path(), QByteArray("[A]\r\n") + (c.line ? QByteArray(c.line) + "\r\n" : QByteArray()));
    EXPECT_EQ(TIniFile(Path()).ReadBool("A", "k", c.defaultValue), c.expected) << (c.line ? c.line : "(none)");
}

INSTANTIATE_TEST_SUITE_P(
    Forms, IniBoolTest,
    ::testing::Values(BoolCase{"k=1", false, true}, BoolCase{"k=0", true, false},
                      BoolCase{"k=2", false, true}, BoolCase{"k=-1", false, true},
                      BoolCase{"k=0x0", true, false}, BoolCase{"k=yes", false, false},
                      BoolCase{"k=yes", true, true}, BoolCase{"k=", true, true},
                      BoolCase{nullptr, true, true}, BoolCase{nullptr, false, false}));

// Rebuilds the whole expected file after each step. A new key of an existing section goes after
// that section's last key, and a new section goes at the end. "windowpos" finds [WindowPos]
// instead of adding a second header. Integers are written in decimal, and bools as 1 and 0.
TEST_F(IniFileTest, WritesIntoNewFileWithCrLf)
{
    TIniFile ini(Path());
    ini.WriteString("WindowPos", "Height", "600");
    EXPECT_EQ(ReadBytes(Path()), QByteArray("[WindowPos]\r\nHeight=600\r\n"));
    ini.WriteInteger("WindowPos", "Width", -800);
    ini.WriteBool("Alles", "CatchPeak", true);
    ini.WriteBool("Alles", "autoRead", false);
    ini.WriteString("windowpos", "Top", "0");
    EXPECT_EQ(ReadBytes(Path()), QByteArray("[WindowPos]\r\nHeight=600\r\nWidth=-800\r\nTop=0\r\n"
                                            "[Alles]\r\nCatchPeak=1\r\nautoRead=0\r\n"));
}

// Only the replaced line changes. Its blanks go, and the key keeps the file's spelling ASYNOPVor
// instead of the caller's ASYNOPvor. The comment, the blank line and the other section keep their
// bytes.
TEST_F(IniFileTest, WriteReplacesOnlyTheKeyWritten)
{
    const QByteArray before = "; hand-made\r\n"
                              "[ASYNOP]\r\n"
                              "  ASYNOPVor = alt \r\n"
                              "Fremd=bleibt\r\n"
                              "\r\n"
                              "[Unbekannt]\r\n"
                              "Empf\xe4nger=\"x, y\"\r\n";
    WriteBytes(Path(), before);
    TIniFile ini(Path());
    ini.WriteString("asynop", "ASYNOPvor", "neu");
    EXPECT_EQ(ReadBytes(Path()), QByteArray("; hand-made\r\n"
                                            "[ASYNOP]\r\n"
                                            "ASYNOPVor=neu\r\n"
                                            "Fremd=bleibt\r\n"
                                            "\r\n"
                                            "[Unbekannt]\r\n"
                                            "Empf\xe4nger=\"x, y\"\r\n"))
        << "the key keeps the spelling it has in the file";
    // The new key goes after Fremd, the last key, and so before the blank line that ends the
    // section.
    ini.WriteString("ASYNOP", "ASYNOPnach", "n");
    EXPECT_EQ(ReadBytes(Path()), QByteArray("; hand-made\r\n"
                                            "[ASYNOP]\r\n"
                                            "ASYNOPVor=neu\r\n"
                                            "Fremd=bleibt\r\n"
                                            "ASYNOPnach=n\r\n"
                                            "\r\n"
                                            "[Unbekannt]\r\n"
                                            "Empf\xe4nger=\"x, y\"\r\n"))
        << "a new key goes after the last key of its section";
}

// One file before a single WriteString of value "v", and the bytes expected after it.
struct LineEndCase {
    const char* name;
    QByteArray before;
    const char* section;
    const char* key;
    QByteArray after;
};

class IniLineEndTest : public IniFileTest, public ::testing::WithParamInterface<LineEndCase> {};

TEST_P(IniLineEndTest, KeepsTheFilesLineEnds)
{
    const LineEndCase& c = GetParam();
    WriteBytes(Path(), c.before);
    TIniFile(Path()).WriteString(c.section, c.key, "v");
    EXPECT_EQ(ReadBytes(Path()), c.after);
}

// New lines take the file's own line end: LF, CR or CRLF. A last line without an end is ended
// before anything is added after it, but keeps having no end when it is itself replaced. A file
// with no line end at all, such as "[A]", gets CRLF. A new key goes before a comment that follows
// the last key. Writes change the first of duplicate sections and keys.
INSTANTIATE_TEST_SUITE_P(
    Files, IniLineEndTest,
    ::testing::Values(
        LineEndCase{"lf_new_key", "[A]\nk=1\n", "A", "j", "[A]\nk=1\nj=v\n"},
        LineEndCase{"lf_new_section", "[A]\nk=1\n", "B", "j", "[A]\nk=1\n[B]\nj=v\n"},
        LineEndCase{"lf_replace", "[A]\nk=1\nx=2\n", "A", "k", "[A]\nk=v\nx=2\n"},
        LineEndCase{"cr_new_key", "[A]\rk=1\r", "A", "j", "[A]\rk=1\rj=v\r"},
        LineEndCase{"cr_new_section", "[A]\rk=1", "B", "j", "[A]\rk=1\r[B]\rj=v\r"},
        LineEndCase{"no_final_end_new_key", "[A]\r\nk=1", "A", "j", "[A]\r\nk=1\r\nj=v\r\n"},
        LineEndCase{"no_final_end_replace", "[A]\r\nk=1", "A", "k", "[A]\r\nk=v"},
        LineEndCase{"no_final_end_new_section", "[A]\r\nk=1", "B", "j", "[A]\r\nk=1\r\n[B]\r\nj=v\r\n"},
        LineEndCase{"header_only", "[A]\r\n", "A", "j", "[A]\r\nj=v\r\n"},
        LineEndCase{"header_only_no_end", "[A]", "A", "j", "[A]\r\nj=v\r\n"},
        LineEndCase{"comment_after_last_key", "[A]\r\nk=1\r\n; about B\r\n[B]\r\n", "A", "j",
                    "[A]\r\nk=1\r\nj=v\r\n; about B\r\n[B]\r\n"},
        LineEndCase{"into_first_of_duplicate_sections", "[A]\r\nk=1\r\n[a]\r\nk=2\r\n", "A", "k",
                    "[A]\r\nk=v\r\n[a]\r\nk=2\r\n"},
        LineEndCase{"first_of_duplicate_keys", "[A]\r\nk=1\r\nk=2\r\n", "A", "K", "[A]\r\nk=v\r\nk=2\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// Text goes out as Windows-1252 and comes back the same through a read whose section and key are
// in other case, Ä included.
TEST_F(IniFileTest, WritesWindows1252)
{
    TIniFile ini(Path());
    ini.WriteString("Profil", "Empfänger", "Grüße € ß");
    EXPECT_EQ(ReadBytes(Path()), QByteArray("[Profil]\r\nEmpf\xe4nger=Gr\xfc\xdf" "e \x80 \xdf\r\n"));
    EXPECT_EQ(ini.ReadString("PROFIL", "EMPFÄNGER", ""), "Grüße € ß");
}

// A read returns at most 2047 characters, while the file keeps all 3000. A value of exactly 2047
// comes back whole, so the cut only touches longer values.
TEST_F(IniFileTest, ReadsAtMost2047Characters)
{
    QString longValue;
    for (int i = 0; i < 3000; ++i)
        longValue.append(QChar(u'a' + i % 26));
    TIniFile ini(Path());
    ini.WriteString("P", "VOR", longValue);
    EXPECT_EQ(ini.ReadString("P", "VOR", ""), longValue.left(2047));
    EXPECT_EQ(ini.ReadString("P", "VOR", "").size(), 2047);
    EXPECT_TRUE(ReadBytes(Path()).contains(longValue.toLatin1())) << "the file keeps the whole value";
    ini.WriteString("P", "Exact", longValue.left(2047));
    EXPECT_EQ(ini.ReadString("P", "Exact", ""), longValue.left(2047));
}

// Each CR and LF in a written value becomes one blank, so "\r\n" gives two blanks. The value stays
// on one line and cannot start an [Alles] section of its own.
TEST_F(IniFileTest, LineBreaksInWrittenTextStayOnOneLine)
{
    TIniFile ini(Path());
    ini.WriteString("A", "k", "x\r\n[Alles]\r\nComport=COM9");
    EXPECT_EQ(ini.ReadString("A", "k", ""), "x  [Alles]  Comport=COM9");
    EXPECT_FALSE(ini.SectionExists("Alles"));
}

// ReadSection lists each key line of the first matching section in file order, duplicates
// included, and skips lines without "=". ReadSectionValues pairs each listed key with the value a
// read gives, so the second Time0 shows 07:00, the first one's value. ReadSections keeps each
// header's spelling, duplicates included. SectionExists needs at least one key, so [Leer] does not
// count.
TEST_F(IniFileTest, ListsSectionsAndKeys)
{
    WriteBytes(Path(), "top=1\r\n[ReadSchedule]\r\nTime0=07:00\r\n; c\r\nstray line\r\ntime2 = 19:00\r\n"
                       "Time0=08:00\r\n[Leer]\r\n; nur Kommentar\r\n[readschedule]\r\nTime5=01:00\r\n");
    const TIniFile ini(Path());
    EXPECT_EQ(ini.ReadSection("READSCHEDULE"), QStringList({"Time0", "time2", "Time0"}));
    EXPECT_EQ(ini.ReadSectionValues("ReadSchedule"),
              QStringList({"Time0=07:00", "time2=19:00", "Time0=07:00"}));
    EXPECT_EQ(ini.ReadSections(), QStringList({"ReadSchedule", "Leer", "readschedule"}));
    EXPECT_TRUE(ini.SectionExists("readSCHEDULE"));
    EXPECT_FALSE(ini.SectionExists("Leer")) << "a section without keys does not exist";
    EXPECT_FALSE(ini.SectionExists("Nirgends"));
    EXPECT_TRUE(ini.ValueExists("ReadSchedule", "TIME2"));
    EXPECT_FALSE(ini.ValueExists("ReadSchedule", "Time5"));
    EXPECT_FALSE(ini.ValueExists("ReadSchedule", "stray line"));
}

// Every section of that name goes, from its header to the line before the next header, with its
// comment and blank line. Erasing a section that is not there changes nothing, and erasing the
// last two leaves no bytes.
TEST_F(IniFileTest, EraseSectionRemovesEverySectionOfThatName)
{
    WriteBytes(Path(), "[A]\r\nk=1\r\n[ImportSchedule]\r\nTime0=07:00\r\n; c\r\n\r\n[B]\r\nj=2\r\n"
                       "[importschedule]\r\nTime1=08:00\r\n");
    TIniFile ini(Path());
    ini.EraseSection("IMPORTSCHEDULE");
    EXPECT_EQ(ReadBytes(Path()), QByteArray("[A]\r\nk=1\r\n[B]\r\nj=2\r\n"));
    EXPECT_FALSE(ini.SectionExists("ImportSchedule"));
    ini.EraseSection("Nirgends");
    EXPECT_EQ(ReadBytes(Path()), QByteArray("[A]\r\nk=1\r\n[B]\r\nj=2\r\n"));
    ini.EraseSection("B");
    ini.EraseSection("A");
    EXPECT_EQ(ReadBytes(Path()), QByteArray());
}

// Every line of that key in the matching section goes, in any case, so k=1 and K=3 both go; keys
// in other sections stay. Removing B's unended last line keeps the header's CRLF.
TEST_F(IniFileTest, DeleteKeyRemovesOnlyThatKey)
{
    WriteBytes(Path(), "[A]\r\nk=1\r\nj=2\r\nK=3\r\n[B]\r\nk=4");
    TIniFile ini(Path());
    ini.DeleteKey("a", "k");
    EXPECT_EQ(ReadBytes(Path()), QByteArray("[A]\r\nj=2\r\n[B]\r\nk=4"));
    ini.DeleteKey("B", "k");
    EXPECT_EQ(ReadBytes(Path()), QByteArray("[A]\r\nj=2\r\n[B]\r\n"));
}

// A folder that takes no new file: the file is written in place where it may be written; where
// it may not, or the disk runs full on the way, the write throws and the old file stays whole.
TEST_F(IniFileTest, ReadOnlyFolderGetsTheFileWrittenInPlaceOrKeepsItWhole)
{
    // Crosses key-by-key and batch writes with a writable file, a read-only file and a size limit.
    // A writable file gets both changes written in place. A read-only file throws and keeps the
    // old bytes. Under the limit, a batch keeps the old bytes whole, while key by key keeps the
    // first write and throws on the second.
    enum Refusal { None, ReadOnly, DiskFull };
    struct Case { const char* what; bool batch; Refusal file; };
    const Case cases[] = {
        {"key by key, file writable", false, None},
        {"batch, file writable", true, None},
        {"key by key, file read-only", false, ReadOnly},
        {"batch, file read-only", true, ReadOnly},
        {"key by key, disk full", false, DiskFull},
        {"batch, disk full", true, DiskFull},
    };
    const QByteArray before = "[Alles]\r\nComport=COM1\r\n[P]\r\nVOR=alt\r\n";
    // Every refused write carries this one message, naming the file.
    const QString message = QStringLiteral("In %1 kann nicht geschrieben werden").arg(Path());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteBytes(Path(), before);
        ReadOnlyFolder readOnly(dir.path());
        // GTEST_SKIP here ends the whole test, not just this case.
        if (!readOnly.Refuses())
            GTEST_SKIP() << "this file system lets the folder be written";
        std::optional<ReadOnlyFile> readOnlyFile;
        std::optional<FileSizeLimit> full;
        if (c.file == ReadOnly) {
            readOnlyFile.emplace(Path());
            if (!readOnlyFile->Refuses())
                GTEST_SKIP() << "this file system lets a read-only file be written";
        } else if (c.file == DiskFull) {
            // The limit of 4096 bytes lies far below the 8000-character VOR value set below, so
            // the new file cannot be written whole.
            full.emplace(4096);
            ASSERT_TRUE(full->Active());
        }
        // The new file is much longer than the old: on a full disk it breaks off on the way.
        const QString vor = c.file == DiskFull ? QString(8000, u'x') : QStringLiteral("neu");
        TIniFile ini(Path());
        try {
            if (c.batch) {
                platform::IniFileBatch batch(ini);
                ini.WriteString("Alles", "Comport", "COM2");
                ini.WriteString("P", "VOR", vor);
                batch.Commit();
            } else {
                ini.WriteString("Alles", "Comport", "COM2");
                ini.WriteString("P", "VOR", vor);
            }
            EXPECT_EQ(c.file, None) << "no exception";
        } catch (const platform::EIniFileException& e) {
            EXPECT_NE(c.file, None) << e.Message().toStdString();
            EXPECT_EQ(e.Message(), message);
        }
        full.reset();
        if (c.file == None)
            EXPECT_EQ(ReadBytes(Path()), QByteArray("[Alles]\r\nComport=COM2\r\n[P]\r\nVOR=neu\r\n"));
        else if (c.batch || c.file == ReadOnly)
            EXPECT_EQ(ReadBytes(Path()), before);
        else // key by key: the first key went in before the disk ran full
            EXPECT_EQ(ReadBytes(Path()), QByteArray("[Alles]\r\nComport=COM2\r\n[P]\r\nVOR=alt\r\n"));
        // Hidden entries are listed too, so a dot-named temporary file would also show up.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"test.ini"}))
            << "no temporary file left behind";
        // With the file read-only, an erase is refused the same way and leaves the file as it was.
        if (c.file == ReadOnly) {
            EXPECT_THROW(ini.EraseSection("Alles"), platform::EIniFileException);
            EXPECT_EQ(ReadBytes(Path()), before);
        }
    }
}

// A missing folder is not created. The write throws with the same message, naming the full path.
TEST_F(IniFileTest, WriteIntoMissingFolderThrows)
{
    const QString path = dir.filePath(QStringLiteral("fehlt/rorav.ini"));
    TIniFile ini(path);
    try {
        ini.WriteBool("Alles", "autoLog", true);
        FAIL() << "no exception";
    } catch (const platform::EIniFileException& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("In %1 kann nicht geschrieben werden").arg(path));
    }
}

} // namespace

namespace {

// A write whose text equals what a read already returns, after trimming and with names in any
// case, writes nothing, so the read-only folder and file raise no error. WriteInteger(16) writes
// "16", which differs from the text "0x10", so it must write and throws where writing is refused.
TEST_F(IniFileTest, WritingTheValueAlreadyThereLeavesTheFileAlone)
{
    const QByteArray before = "[A]\r\n  k = v \r\nn=0x10\r\n";
    WriteBytes(Path(), before);
    ReadOnlyFolder readOnly(dir.path());
    ReadOnlyFile readOnlyFile(Path()); // a write of any kind would throw
    TIniFile ini(Path());
    EXPECT_NO_THROW(ini.WriteString("a", "K", "v"));
    EXPECT_NO_THROW(ini.WriteString("A", "n", "0x10"));
    EXPECT_EQ(ReadBytes(Path()), before);
    if (readOnly.Refuses() && readOnlyFile.Refuses()) {
        EXPECT_THROW(ini.WriteInteger("A", "n", 16), platform::EIniFileException) << "same number, other text";
    }
}

} // namespace

namespace {

// Runs check as an ordinary user (root may read anything); its result, false when it ends otherwise.
bool AsUser(const std::function<bool()>& check)
{
    // Without root the check runs in this process. As root, a forked child switches group and user
    // id before running it; it exits 0 on success, 1 on failure and 2 if the ids cannot be set.
    // Only a normal exit with 0 gives true.
    if (::geteuid() != 0)
        return check();
    const pid_t child = ::fork();
    if (child == 0) {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(2);
        ::_exit(check() ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Whether writing a key into the file throws, run as an ordinary user (root may write anything).
bool WriteThrowsAsUser(const QString& path)
{
    // Gives true only when the write throws EIniFileException.
    const auto attempt = [&] {
        try {
            TIniFile(path).WriteString("Alles", "Comport", "COM9");
        } catch (const platform::EIniFileException&) {
            return true;
        }
        return false;
    };
    return AsUser(attempt);
}

// The folder is open to all (0777) while the file is read-only (0444), so only the file's own mode
// stands in the way. The write must throw instead of putting a new file in its place.
TEST_F(IniFileTest, ReadOnlyFileIsNotReplaced)
{
    const QByteArray before = "[Alles]\r\nComport=COM1\r\n";
    WriteBytes(Path(), before);
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0777), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(Path()).constData(), 0444), 0);
    EXPECT_TRUE(WriteThrowsAsUser(Path()));
    EXPECT_EQ(ReadBytes(Path()), before);
}

} // namespace

namespace {

// One call of a sequence, made key by key on one file and in a batch on another.
struct IniOp {
    // Write uses section, key and value; Erase only section; Delete section and key.
    enum Kind { Write, Erase, Delete } kind;
    QString section;
    QString key;
    QString value;
};

IniOp W(const QString& section, const QString& key, const QString& value)
{
    return {IniOp::Write, section, key, value};
}

void Apply(TIniFile& ini, const IniOp& op)
{
    switch (op.kind) {
    case IniOp::Write: ini.WriteString(op.section, op.key, op.value); break;
    case IniOp::Erase: ini.EraseSection(op.section); break;
    case IniOp::Delete: ini.DeleteKey(op.section, op.key); break;
    }
}

// Everything the reading calls show of the file.
QStringList Contents(const TIniFile& ini)
{
    // Each name from ReadSections is followed by that section's values. A duplicate name repeats
    // its first section's values, since ReadSectionValues reads only the first.
    QStringList out = ini.ReadSections();
    for (const QString& section : ini.ReadSections())
        out += ini.ReadSectionValues(section);
    return out;
}

struct BatchCase {
    const char* name;
    std::optional<QByteArray> file; // none: no file yet
    std::vector<IniOp> ops;
};

// Lets gtest print a case by its name instead of its bytes.
void PrintTo(const BatchCase& c, std::ostream* os)
{
    *os << c.name;
}

class IniBatchTest : public IniFileTest, public ::testing::WithParamInterface<BatchCase> {};

// The same ops run key by key on one_by_one.ini and inside BeginUpdate/EndUpdate on test.ini.
// During the batch, reads must already see its writes while the file stays untouched. Afterwards
// both files must hold the same bytes, and both must exist or neither.
TEST_P(IniBatchTest, GivesTheBytesOfKeyByKeyCalls)
{
    const BatchCase& c = GetParam();
    const QString oneByOne = dir.filePath(QStringLiteral("one_by_one.ini"));
    if (c.file) {
        WriteBytes(oneByOne, *c.file);
        WriteBytes(Path(), *c.file);
    }
    TIniFile reference(oneByOne);
    for (const IniOp& op : c.ops)
        Apply(reference, op);

    TIniFile ini(Path());
    ini.BeginUpdate();
    for (const IniOp& op : c.ops)
        Apply(ini, op);
    EXPECT_EQ(Contents(ini), Contents(reference)) << "reads in the batch see its writes";
    EXPECT_EQ(ReadBytes(Path()), c.file.value_or(QByteArray())) << "nothing written before EndUpdate";
    ini.EndUpdate();
    EXPECT_FALSE(ini.Updating());
    EXPECT_EQ(ReadBytes(Path()), ReadBytes(oneByOne));
    EXPECT_EQ(QFile::exists(Path()), QFile::exists(oneByOne));
}

// At 3000 characters this is longer than the 2047 a read returns, so it also checks that a batch
// compares against the full value.
const QString kLong(3000, u'l');

// Several cases use names and values that no plain line can hold, such as an empty key, "a=b",
// "[x]", ";c", a blank-padded name and a value with a line break. The test asks only that the
// batch give the same bytes as the key-by-key calls.
INSTANTIATE_TEST_SUITE_P(
    Files, IniBatchTest,
    ::testing::Values(
        BatchCase{"new_file", std::nullopt,
                  {W("A", "k", "1"), W("B", "j", "2"), W("a", "K", "3"), W("A", "x", "4"), W("b", "j", "2")}},
        BatchCase{"only_unchanged_values", QByteArray("[A]\r\n  k = 1 \r\nn=0x10\r\n"),
                  {W("a", "K", "1"), W("A", "n", "0x10")}},
        BatchCase{"hand_made", QByteArray("; oben\r\n[A]\r\n  k = 1 \r\n; c\r\n\r\n[B]\r\nj=2"),
                  {W("A", "k", "1"), W("A", "n", "neu"), W("B", "j2", "x"), W("C", "z", "y"), W("B", "q", "z"),
                   W("b", "J", "3"), W("A", "k", "längerer Wert"), W("a", "K", "längerer Wert"), W("A", "n", "")}},
        BatchCase{"mixed_line_ends", QByteArray("[A]\nk=1\r[B]\rj=2\r\n"),
                  {W("A", "x", "1"), W("B", "y", "2"), W("C", "z", "3"), W("A", "k", "9")}},
        BatchCase{"cr_no_final_end", QByteArray("[A]\rk=1"), {W("A", "k", "2"), W("A", "j", "3"), W("B", "m", "4")}},
        BatchCase{"duplicate_sections_and_keys", QByteArray("[A]\r\nk=1\r\nk=2\r\n[a]\r\nk=3\r\nm=4\r\n"),
                  {W("A", "k", "5"), W("A", "m", "6"), W("a", "K", "7"), IniOp{IniOp::Delete, "A", "k", ""},
                   W("A", "k", "8")}},
        BatchCase{"names_that_are_no_keys", QByteArray("[A]\r\nk=1\r\n[C]\r\nc=1\r\n"),
                  {W("A", "[x]", "v"), W("A", "after", "1"), W("x", "y", "2"), W("A", "", "e"), W("A", "", "f"),
                   W("A", "a=b", "c"), W("A", "a=b", "d"), W("A", ";c", "d"), W("A", "[y", "z"),
                   W("A", " blank ", " v "), W("x]y", "k", "1"), W("", "leer", "1"), W("N", "[z]", "1"),
                   W("N", "z2", "2"), W("z", "q", "3")}},
        BatchCase{"values_that_need_care", QByteArray("[P]\r\nt=x\r\n"),
                  {W("P", "t", "x "), W("P", "t", "x "), W("P", "z", "zwei\r\nZeilen"), W("P", "l", kLong),
                   W("P", "l", kLong), W("P", "u", "Grüße € ß"), W("P", "e", ""), W("P", "e", "")}},
        BatchCase{"erase_and_delete_between_writes", QByteArray("[A]\rk=1\n\nb=2\r\n[B]\r\nj=1\r\n[b]\r\nj=2"),
                  {IniOp{IniOp::Delete, "A", "k", ""}, W("A", "n", "1"), IniOp{IniOp::Erase, "B", "", ""},
                   W("B", "j", "3"), IniOp{IniOp::Delete, "b", "J", ""}, W("A", "k", "4"),
                   IniOp{IniOp::Erase, "A", "", ""}, IniOp{IniOp::Erase, "nirgends", "", ""}, W("A", "k", "5")}},
        BatchCase{"cr_line_end_before_an_empty_lf_line", QByteArray("[A]\rk=1\n\n; Ende\r"),
                  {W("A", "neu", "1"), W("A", "zwei", "2"), IniOp{IniOp::Delete, "A", "neu", ""}}},
        BatchCase{"lines_before_any_section", QByteArray("oben\r\nk=v"), {W("A", "k", "1"), W("A", "j", "2")}},
        BatchCase{"erase_everything", QByteArray("[A]\r\nk=1\r\n"),
                  {IniOp{IniOp::Erase, "a", "", ""}, W("B", "j", "1"), IniOp{IniOp::Erase, "B", "", ""}}}),
    [](const auto& info) { return std::string(info.param.name); });

// A file that begins with a UTF-8 byte order mark, as some editors write it.
const QByteArray kMark("\xEF\xBB\xBF");
// The mark sits directly before the first header on the same line, so a reader that kept it would
// miss [Alles].
const QByteArray kMarked = kMark + "[Alles]\r\nComport=COM1\r\n[WinGT]\r\nReadMinute=1\r\n";

// The mark is not taken as part of the first header, so [Alles] is found, listed under its own
// spelling, and its key is read.
TEST_F(IniFileTest, FirstSectionAfterAByteOrderMarkIsRead)
{
    WriteBytes(Path(), kMarked);
    const TIniFile ini(Path());
    EXPECT_EQ(ini.ReadString("alles", "Comport", "COM2"), "COM1");
    EXPECT_EQ(ini.ReadSections(), QStringList({"Alles", "WinGT"}));
    EXPECT_EQ(ini.ReadSection("Alles"), QStringList({"Comport"}));
    EXPECT_TRUE(ini.ValueExists("Alles", "Comport"));
}

struct MarkCase {
    const char* name;
    QByteArray file;
    std::vector<IniOp> ops;
    QByteArray expected;
};

void PrintTo(const MarkCase& c, std::ostream* os)
{
    *os << c.name;
}

class IniByteOrderMarkTest : public IniFileTest, public ::testing::WithParamInterface<MarkCase> {};

// Each change finds the first section and keeps the mark where it is, key by key and in a batch.
TEST_P(IniByteOrderMarkTest, ChangesKeepTheMarkAndTheFirstSection)
{
    // The same ops run on the same starting bytes twice, first key by key and then inside an
    // IniFileBatch, and both must give the expected bytes.
    const MarkCase& c = GetParam();
    WriteBytes(Path(), c.file);
    TIniFile ini(Path());
    for (const IniOp& op : c.ops)
        Apply(ini, op);
    EXPECT_EQ(ReadBytes(Path()), c.expected) << "key by key";

    WriteBytes(Path(), c.file);
    {
        platform::IniFileBatch batch(ini);
        for (const IniOp& op : c.ops)
            Apply(ini, op);
        batch.Commit();
    }
    EXPECT_EQ(ReadBytes(Path()), c.expected) << "in a batch";
}

// The mark stays at the start in every case. It stays even after every section is erased, when the
// new section follows it directly, and after lines that come before the first section.
INSTANTIATE_TEST_SUITE_P(
    Files, IniByteOrderMarkTest,
    ::testing::Values(
        MarkCase{"write_existing_key", kMarked, {W("Alles", "Comport", "COM3")},
                 kMark + "[Alles]\r\nComport=COM3\r\n[WinGT]\r\nReadMinute=1\r\n"},
        MarkCase{"write_new_key", kMarked, {W("ALLES", "MyLocator", "JO30XN")},
                 kMark + "[Alles]\r\nComport=COM1\r\nMyLocator=JO30XN\r\n[WinGT]\r\nReadMinute=1\r\n"},
        MarkCase{"delete_key", kMarked, {IniOp{IniOp::Delete, "Alles", "comport", ""}},
                 kMark + "[Alles]\r\n[WinGT]\r\nReadMinute=1\r\n"},
        MarkCase{"erase_first_section", kMarked, {IniOp{IniOp::Erase, "Alles", "", ""}},
                 kMark + "[WinGT]\r\nReadMinute=1\r\n"},
        MarkCase{"erase_all_then_write", kMarked,
                 {IniOp{IniOp::Erase, "Alles", "", ""}, IniOp{IniOp::Erase, "WinGT", "", ""}, W("A", "k", "1")},
                 kMark + "[A]\r\nk=1\r\n"},
        MarkCase{"mark_alone", kMark, {W("Alles", "Comport", "COM3")}, kMark + "[Alles]\r\nComport=COM3\r\n"},
        MarkCase{"lines_before_the_first_section", kMark + "; Kommentar\n[Alles]\nComport=COM1\n",
                 {W("Alles", "Comport", "COM3"), W("Alles", "neu", "1")},
                 kMark + "; Kommentar\n[Alles]\nComport=COM3\nneu=1\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// BeginUpdate reads the file once. A change made to the file from outside is neither seen by reads
// nor kept, because EndUpdate writes the batch's own copy over it. Once the batch ends, each write
// and read goes to the file again.
TEST_F(IniFileTest, BatchHoldsTheFileFromBeginToEndUpdate)
{
    WriteBytes(Path(), "[A]\r\nk=1\r\n");
    TIniFile ini(Path());
    ini.BeginUpdate();
    EXPECT_TRUE(ini.Updating());
    WriteBytes(Path(), "[A]\r\nk=von aussen\r\n");
    EXPECT_EQ(ini.ReadString("A", "k", ""), "1") << "the file is read once, at BeginUpdate";
    ini.WriteString("A", "j", "2");
    EXPECT_EQ(ReadBytes(Path()), QByteArray("[A]\r\nk=von aussen\r\n"));
    ini.EndUpdate();
    EXPECT_EQ(ReadBytes(Path()), QByteArray("[A]\r\nk=1\r\nj=2\r\n")) << "the batch writes over the change";

    ini.WriteString("A", "k", "3");
    EXPECT_EQ(ReadBytes(Path()), QByteArray("[A]\r\nk=3\r\nj=2\r\n")) << "after the batch a write goes at once";
    WriteBytes(Path(), "[A]\r\nk=4\r\n");
    EXPECT_EQ(ini.ReadString("A", "k", ""), "4") << "and a read reads the file";
}

// A batch with only reads on a missing file creates no file. Writes of values the file already
// holds leave nothing to write, so EndUpdate does not touch the read-only file and throws nothing.
TEST_F(IniFileTest, BatchThatChangesNothingWritesNothing)
{
    {
        TIniFile ini(Path());
        platform::IniFileBatch batch(ini);
        EXPECT_EQ(ini.ReadString("A", "k", "def"), "def");
        batch.Commit();
        EXPECT_FALSE(QFile::exists(Path())) << "reading must not create the file";
    }
    const QByteArray before = "[A]\r\n  k = v \r\nn=0x10\r\n";
    WriteBytes(Path(), before);
    ReadOnlyFolder readOnly(dir.path());
    ReadOnlyFile readOnlyFile(Path()); // a write of any kind would throw
    TIniFile ini(Path());
    ini.BeginUpdate();
    ini.WriteString("a", "K", "v");
    ini.WriteString("A", "n", "0x10");
    EXPECT_NO_THROW(ini.EndUpdate());
    EXPECT_EQ(ReadBytes(Path()), before);
}

// The batch is destroyed without Commit while the exception passes, which drops its write and ends
// the update. CancelUpdate does the same explicitly below.
TEST_F(IniFileTest, BatchLeftWithoutCommitWritesNothing)
{
    WriteBytes(Path(), "[A]\r\nk=1\r\n");
    TIniFile ini(Path());
    try {
        platform::IniFileBatch batch(ini);
        ini.WriteString("A", "k", "2");
        throw std::runtime_error("unterwegs");
    } catch (const std::runtime_error&) {
    }
    EXPECT_FALSE(ini.Updating());
    EXPECT_EQ(ReadBytes(Path()), QByteArray("[A]\r\nk=1\r\n"));
    ini.BeginUpdate();
    ini.WriteString("A", "k", "3");
    ini.CancelUpdate();
    EXPECT_EQ(ReadBytes(Path()), QByteArray("[A]\r\nk=1\r\n"));
}

// The inner Commit only closes its own level, so the update goes on and no file exists yet, though
// reads see the inner write. The file is written once, at the outer Commit.
TEST_F(IniFileTest, NestedBatchWritesAtTheOutermostEnd)
{
    TIniFile ini(Path());
    platform::IniFileBatch outer(ini);
    ini.WriteString("A", "k", "1");
    {
        platform::IniFileBatch inner(ini);
        ini.WriteString("A", "j", "2");
        inner.Commit();
    }
    EXPECT_TRUE(ini.Updating());
    EXPECT_FALSE(QFile::exists(Path()));
    EXPECT_EQ(ini.ReadString("A", "j", ""), "2");
    outer.Commit();
    EXPECT_EQ(ReadBytes(Path()), QByteArray("[A]\r\nk=1\r\nj=2\r\n"));
}

// The refused end of a batch: the message, the old file whole, no temporary file, no batch.
void ExpectRefused(TIniFile& ini, const QString& folder, const QByteArray& before)
{
    // A refused EndUpdate must throw the message naming the file and still end the batch. It must
    // also leave the old bytes and no temporary file in the folder.
    try {
        ini.EndUpdate();
        ADD_FAILURE() << "no exception";
    } catch (const platform::EIniFileException& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("In %1 kann nicht geschrieben werden").arg(ini.FileName()));
    }
    EXPECT_FALSE(ini.Updating());
    EXPECT_EQ(ReadBytes(ini.FileName()), before);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList({"test.ini"}))
        << "no temporary file left behind";
}

// Each refused EndUpdate ends its batch, so the second block can begin a new one. Once nothing
// refuses, the final write goes through on the same object.
TEST_F(IniFileTest, RefusedBatchKeepsTheOldFileWhole)
{
    const QByteArray before = "[Alles]\r\nComport=COM1\r\n[P]\r\nVOR=alt\r\n";
    WriteBytes(Path(), before);
    TIniFile ini(Path());
    {
        ReadOnlyFolder readOnly(dir.path());
        ReadOnlyFile readOnlyFile(Path());
        if (!readOnly.Refuses() || !readOnlyFile.Refuses())
            GTEST_SKIP() << "this file system lets the folder or the file be written";
        ini.BeginUpdate();
        ini.WriteString("Alles", "Comport", "COM2");
        ini.WriteString("P", "VOR", "neu");
        SCOPED_TRACE("read-only folder and file");
        ExpectRefused(ini, dir.path(), before);
    }
    // A full disk: the new file, much longer than the old, breaks off while being written.
    {
        // Exists only for this block, so the write at the end of the test runs without the limit.
        const FileSizeLimit full(4096);
        ASSERT_TRUE(full.Active());
        ini.BeginUpdate();
        ini.WriteString("Alles", "Comport", "COM2");
        ini.WriteString("P", "VOR", QString(8000, u'x'));
        SCOPED_TRACE("full disk");
        ExpectRefused(ini, dir.path(), before);
    }
    ini.WriteString("Alles", "Comport", "COM3");
    EXPECT_EQ(ini.ReadString("Alles", "Comport", ""), "COM3");
}

// A key-by-key write that runs out of room throws, keeps the old bytes, and leaves no cut-short
// copy beside the file.
TEST_F(IniFileTest, WriteOntoAFullDiskKeepsTheOldFile)
{
    const QByteArray before = "[P]\r\nVOR=alt\r\n";
    WriteBytes(Path(), before);
    TIniFile ini(Path());
    {
        const FileSizeLimit full(4096);
        ASSERT_TRUE(full.Active());
        EXPECT_THROW(ini.WriteString("P", "VOR", QString(8000, u'x')), platform::EIniFileException);
    }
    EXPECT_EQ(ReadBytes(Path()), before) << "the cut new file does not replace the old one";
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"test.ini"}));
}

// Same as ReadOnlyFileIsNotReplaced, but through a batch's Commit. It runs through AsUser because
// root could write the file anyway.
TEST_F(IniFileTest, BatchDoesNotReplaceAReadOnlyFile)
{
    const QByteArray before = "[Alles]\r\nComport=COM1\r\n";
    WriteBytes(Path(), before);
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0777), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(Path()).constData(), 0444), 0);
    const auto attempt = [&] {
        try {
            TIniFile ini(Path());
            platform::IniFileBatch batch(ini);
            ini.WriteString("Alles", "Comport", "COM9");
            batch.Commit();
        } catch (const platform::EIniFileException&) {
            return true;
        }
        return false;
    };
    EXPECT_TRUE(AsUser(attempt));
    EXPECT_EQ(ReadBytes(Path()), before);
}

} // namespace

namespace {

// A file that exists but cannot be read is no empty file: a write would replace it by its one key.
TEST_F(IniFileTest, UnreadableFileIsNotReplaced)
{
    // Mode 0222 lets the file be written but not read. It reads as empty, and a write must throw
    // instead of replacing the whole file with one holding only the written key.
    const QByteArray before = "[ReadSchedule]\r\nTime0=07:00\r\n[Alles]\r\nComport=COM1\r\n";
    WriteBytes(Path(), before);
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0777), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(Path()).constData(), 0222), 0);
    // Read back by its owner, who may not read it either while it is write-only.
    const auto contents = [&] {
        ::chmod(QFile::encodeName(Path()).constData(), 0644);
        // The contents lambda opens the file for reading just long enough to take its bytes, then
        // sets 0222 again.
        const QByteArray bytes = ReadBytes(Path());
        ::chmod(QFile::encodeName(Path()).constData(), 0222);
        return bytes;
    };
    const auto refused = [](const std::function<void()>& write) {
        try {
            write();
        } catch (const platform::EIniFileException&) {
            return true;
        }
        return false;
    };
    EXPECT_TRUE(AsUser([&] {
        TIniFile ini(Path());
        // If the read gave anything but the default, the file was not unreadable for this user and
        // the check fails.
        if (ini.ReadString("Alles", "Comport", "COM2") != "COM2")
            return false; // reads as empty: every key gives its default
        return refused([&] { ini.WriteString("Alles", "Comport", "COM9"); });
    })) << "key by key";
    EXPECT_EQ(contents(), before);
    EXPECT_TRUE(AsUser([&] {
        TIniFile ini(Path());
        platform::IniFileBatch batch(ini);
        ini.WriteString("Alles", "Comport", "COM9");
        // A refused Commit must also end the update.
        return refused([&] { batch.Commit(); }) && !ini.Updating();
    })) << "in a batch";
    EXPECT_EQ(contents(), before);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"test.ini"}));
}

} // namespace

namespace {

// The new file takes the old one's place: a link stays a link to the file it names, the mode stays.
TEST_F(IniFileTest, ReplacementKeepsTheLinkAndTheMode)
{
    // Path is a relative symbolic link to daten/rorav.ini, which has mode 0640. Writes key by key
    // and in a batch must change the target's bytes while the link stays a link and the target
    // keeps its mode.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("daten")));
    const QString target = dir.filePath(QStringLiteral("daten/rorav.ini"));
    WriteBytes(target, "[A]\r\nk=1\r\n");
    ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), 0640), 0);
    ASSERT_TRUE(QFile::link(QStringLiteral("daten/rorav.ini"), Path()));
    const auto mode = [&] {
        struct stat st {};
        return ::stat(QFile::encodeName(target).constData(), &st) == 0 ? st.st_mode & 07777 : 0u;
    };

    TIniFile ini(Path());
    ini.WriteString("A", "k", "2");
    EXPECT_TRUE(QFileInfo(Path()).isSymLink());
    EXPECT_EQ(ReadBytes(target), QByteArray("[A]\r\nk=2\r\n"));
    EXPECT_EQ(mode(), 0640u);

    ini.BeginUpdate();
    ini.WriteString("A", "k", "3");
    ini.EndUpdate();
    EXPECT_TRUE(QFileInfo(Path()).isSymLink());
    EXPECT_EQ(ReadBytes(target), QByteArray("[A]\r\nk=3\r\n"));
    EXPECT_EQ(mode(), 0640u);
}

} // namespace
