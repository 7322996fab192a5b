/*
 * Tests the text-file layer. ToAnsi and FromAnsi convert between QString and single-byte code-page
 * text. TextFileWriter writes CR LF lines, and TextFileReader reads lines ending in CR LF, LF or
 * CR. TextFile is one object that is rewritten, appended to or reset for reading in turn. Failures
 * are checked through EInOutError, by numeric code and message text. Put writes raw bytes, so
 * reader tests control their exact input.
 */
#include "platform/exception.h"
#include "platform/text_file.h"

#include "common/file_bytes.h"

#include <QFile>
#include <QStringDecoder>
#include <QTemporaryDir>

#include <functional>

#include <gtest/gtest.h>

using namespace platform;

namespace {

void Put(const QString& fileName, const QByteArray& bytes)
{
    QFile file(fileName);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Bytes land exactly as given, with no conversion and no added line end.
    file.write(bytes);
}

} // namespace

TEST(Ansi, UmlautsDegreeAndEuroRoundTrip)
{
    const QString text = QString::fromUtf8("äöüßÄÖÜ°€");
    const QByteArray bytes = ToAnsi(text);
    EXPECT_EQ(bytes, QByteArray("\xE4\xF6\xFC\xDF\xC4\xD6\xDC\xB0\x80"));
    EXPECT_EQ(FromAnsi(bytes), text);
    EXPECT_EQ(ToAnsi(QString::fromUtf8("Empfänger")), QByteArray("Empf\xE4nger"));
    EXPECT_EQ(FromAnsi("bew\xF6lkt"), QString::fromUtf8("bewölkt"));
}

TEST(Ansi, EveryByteSurvivesAndTheHighRangeUsesTheTable)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    // All 256 bytes survive the round trip, including bytes with no assigned character.
    EXPECT_EQ(ToAnsi(FromAnsi(all)), all);

    struct Case {
        unsigned char byte;
        char16_t character;
    };
    // Each row pairs a byte with the character it must map to, in both directions. Some rows map a
    // byte to the character with the same number.
    const Case cases[] = {{0x80, 0x20AC}, {0x84, 0x201E}, {0x85, 0x2026}, {0x8A, 0x0160},
                          {0x93, 0x201C}, {0x96, 0x2013}, {0x99, 0x2122}, {0x9F, 0x0178},
                          {0x81, 0x0081}, {0x9D, 0x009D}, {0xA0, 0x00A0}, {0xFF, 0x00FF}};
    for (const Case& c : cases) {
        EXPECT_EQ(FromAnsi(QByteArray(1, char(c.byte))), QString(QChar(c.character))) << int(c.byte);
        EXPECT_EQ(ToAnsi(QString(QChar(c.character))), QByteArray(1, char(c.byte))) << int(c.byte);
    }
}

TEST(Ansi, TableAgreesWithQtsOwnConverter)
{
    QStringDecoder decoder("Windows-1252");
    // Qt may lack this codec; the test then skips instead of failing.
    if (!decoder.isValid())
        GTEST_SKIP() << "Qt built without a Windows-1252 converter";
    // These five are left out here; the round-trip test above covers them.
    const QByteArray unassigned("\x81\x8D\x8F\x90\x9D");
    for (int b = 0x80; b < 0x100; ++b) {
        const QByteArray byte(1, char(b));
        if (unassigned.contains(char(b)))
            continue;
        const QString expected = decoder.decode(byte);
        EXPECT_EQ(FromAnsi(byte), expected) << "byte " << b;
    }
}

TEST(Ansi, CharactersWithoutAByteBecomeQuestionMarks)
{
    // Characters outside the code page each become '?' while their neighbours convert normally.
    EXPECT_EQ(ToAnsi(QString::fromUtf8("a\u0394b\u2603")), QByteArray("a?b?"));
    EXPECT_EQ(ToAnsi(QString::fromUtf8("\U0001F600")), QByteArray("?")); // one per character
    EXPECT_EQ(ToAnsi(QString(QChar(0x0085))), QByteArray("?"));          // a control with no byte
}

TEST(TextFileWriter, RewriteWritesCrLfLinesAndEmptiesAnOldFile)
{
    QTemporaryDir dir;
    const QString name = dir.filePath("Wetter.txt");
    // The old content is longer than the new, so a leftover tail would show if Rewrite did not
    // empty the file.
    Put(name, "old content that is longer than the new one\r\n");
    TextFileWriter writer(name, TextFileWriter::Mode::Rewrite);
    writer.WriteLine(QString::fromUtf8("Temperatur 21,5 °C"));
    // WriteLine with no argument writes only CR LF. Write adds no line end, so the file ends
    // without one.
    writer.WriteLine();
    writer.Write("ohne");
    writer.Write(" Ende");
    writer.Close();
    EXPECT_EQ(FileBytes(name), QByteArray("Temperatur 21,5 \xB0" "C\r\n\r\nohne Ende"));
}

TEST(TextFileWriter, AppendAddsAtTheEnd)
{
    QTemporaryDir dir;
    const QString name = dir.filePath("log.txt");
    // WriteTextLines starts the file; each Append writer then adds after the bytes already there.
    WriteTextLines(name, {"Kopf"});
    {
        TextFileWriter writer(name, TextFileWriter::Mode::Append);
        writer.WriteLine("Zeile 1");
    } // the destructor closes
    TextFileWriter writer(name, TextFileWriter::Mode::Append);
    writer.WriteLine(QString::fromUtf8("Zeile 2 ä"));
    writer.Close();
    EXPECT_EQ(FileBytes(name), QByteArray("Kopf\r\nZeile 1\r\nZeile 2 \xE4\r\n"));
}

TEST(TextFileWriter, FailuresThrowInOutErrors)
{
    QTemporaryDir dir;
    struct Case {
        QString name;
        TextFileWriter::Mode mode;
        int code;
        const char* text;
    };
    // Each row pairs a path and mode with the code and message expected. An existing directory
    // fails in both modes, and a missing file fails in Append.
    const Case cases[] = {
        {dir.filePath("fehlt.txt"), TextFileWriter::Mode::Append, 2, "Datei nicht gefunden"},
        {dir.filePath("kein/Ordner.txt"), TextFileWriter::Mode::Rewrite, 3, "Ungültiger Dateiname"},
        {dir.filePath("kein/Ordner.txt"), TextFileWriter::Mode::Append, 3, "Ungültiger Dateiname"},
        {dir.path(), TextFileWriter::Mode::Rewrite, 5, "Zugriff verweigert"},
        {dir.path(), TextFileWriter::Mode::Append, 5, "Zugriff verweigert"},
        {QString(), TextFileWriter::Mode::Rewrite, 3, "Ungültiger Dateiname"},
    };
    for (const Case& c : cases) {
        try {
            TextFileWriter writer(c.name, c.mode);
            ADD_FAILURE() << "opened " << c.name.toStdString();
        } catch (const EInOutError& e) {
            EXPECT_EQ(e.ErrorCode(), c.code) << c.name.toStdString();
            EXPECT_EQ(e.Message().toStdString(), c.text);
        }
    }
    // Append on a missing file must fail without creating it.
    EXPECT_FALSE(QFile::exists(dir.filePath("fehlt.txt"))) << "append must not create the file";
}

TEST(TextFileWriter, AFullDiskFailsTheWrite)
{
    // /dev/full accepts an open but fails writes, so the error must come from writing.
    if (!QFile::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    TextFileWriter writer("/dev/full", TextFileWriter::Mode::Rewrite);
    try {
        writer.WriteLine("Zeile");
        ADD_FAILURE() << "wrote to a full device";
    } catch (const EInOutError& e) {
        EXPECT_EQ(e.ErrorCode(), 101);
        EXPECT_EQ(e.Message().toStdString(), "Disk voll");
    }
}

TEST(TextFileReader, LinesEndWithCrLfLfOrCr)
{
    QTemporaryDir dir;
    const QString name = dir.filePath("asynoptmp.txt");
    // The double CR gives an empty line after SXSX, and the last line counts even without an
    // ending.
    Put(name, "eins\r\nzwei\nSXSX\r\rf\xFCnf\r\nletzte ohne Ende");
    TextFileReader reader(name);
    QStringList lines;
    while (!reader.Eof())
        lines << reader.ReadLine();
    EXPECT_EQ(lines, QStringList({"eins", "zwei", "SXSX", "", QString::fromUtf8("fünf"),
                                  "letzte ohne Ende"}));
    // Reading past the end returns an empty string instead of throwing.
    EXPECT_EQ(reader.ReadLine(), QString());

    Put(name, "a\r\n\r\n");
    // A final CR LF adds no extra line: two line ends give two lines.
    EXPECT_EQ(ReadTextLines(name), QStringList({"a", ""}));
    Put(name, "");
    EXPECT_TRUE(TextFileReader(name).Eof());
}

TEST(TextFileReader, MissingOrUnreadableFileThrows)
{
    QTemporaryDir dir;
    try {
        TextFileReader reader(dir.filePath("asynoptmp.txt"));
        ADD_FAILURE();
    } catch (const EInOutError& e) {
        EXPECT_EQ(e.ErrorCode(), 2);
    }
    // A directory path also throws.
    EXPECT_THROW(TextFileReader{dir.path()}, EInOutError);
}

TEST(TextFiles, WrittenLinesReadBack)
{
    QTemporaryDir dir;
    const QString name = dir.filePath("rund.txt");
    const QStringList lines = {QString::fromUtf8("äöüßÄÖÜ°€"), "", "ASYNOP 021214", "/QAM/"};
    WriteTextLines(name, lines);
    EXPECT_EQ(ReadTextLines(name), lines);
    // The bytes on disk are checked as well, so a writer and reader that were both wrong in the
    // same way could not pass the round trip.
    EXPECT_TRUE(FileBytes(name).startsWith("\xE4\xF6\xFC\xDF\xC4\xD6\xDC\xB0\x80\r\n\r\n"));
}

TEST(TextFile, RewriteAppendResetAndClose)
{
    QTemporaryDir dir;
    const QString name = dir.filePath("asynoptmp.txt");
    TextFile file;
    EXPECT_FALSE(file.IsOpen());
    // Closing a file that was never opened is allowed.
    file.Close(); // closing a closed file does nothing

    file.Rewrite(name);
    file.WriteLine("SXSX");
    file.Write(QString::fromUtf8("DL0XYZ 1412"));
    file.WriteLine("1=");
    file.Close();
    file.Append(name);
    file.WriteLine("/QAM/");
    // Reset opens the same file again for reading from its start.
    file.Reset(name); // closes the appended file first
    EXPECT_EQ(FileBytes(name), QByteArray("SXSX\r\nDL0XYZ 14121=\r\n/QAM/\r\n"));
    QStringList lines;
    while (!file.Eof())
        lines << file.ReadLine();
    file.Close();
    EXPECT_EQ(lines, QStringList({"SXSX", "DL0XYZ 14121=", "/QAM/"}));
}

TEST(TextFile, WrongUseAndFailedOpensThrow)
{
    QTemporaryDir dir;
    const QString name = dir.filePath("log.txt");
    TextFile file;
    struct Case {
        std::function<void()> step;
        int code;
    };
    // A new TextFile can neither write nor read, and Append or Reset on a missing file fails.
    // After each failure the file stays closed and Close still works.
    const Case cases[] = {
        {[&] { file.WriteLine("x"); }, 103},
        {[&] { file.ReadLine(); }, 103},
        {[&] { file.Append(name); }, 2},
        {[&] { file.Reset(name); }, 2},
    };
    for (const Case& c : cases) {
        try {
            c.step();
            ADD_FAILURE() << "no error, expected " << c.code;
        } catch (const EInOutError& e) {
            EXPECT_EQ(e.ErrorCode(), c.code);
        }
        EXPECT_FALSE(file.IsOpen());
        EXPECT_NO_THROW(file.Close());
    }
    file.Rewrite(name);
    // Reading from a file opened by Rewrite throws, and so does writing to one opened by Reset.
    EXPECT_THROW(file.ReadLine(), EInOutError);
    file.Reset(name);
    EXPECT_THROW(file.WriteLine("x"), EInOutError);
}
