/*
 * Reads and writes the program's text files as Windows-1252 bytes through plain file descriptors.
 * Failures are reported as EInOutError with numeric codes and German texts, and
 * InOutErrorFromErrno maps errno to those codes. ToAnsi and FromAnsi convert using HighTable for
 * the bytes 0x80 to 0x9F. TextFileWriter writes through an open descriptor, while TextFileReader
 * loads the whole file in its constructor and then splits lines from memory. TextFile holds at
 * most one of the two at a time.
 */
#include "platform/text_file.h"

#include "platform/exception.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace platform {

namespace {

// Characters of the bytes 0x80 to 0x9F; 0 marks the five bytes without one.
constexpr char16_t HighTable[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

char EncodeChar(char32_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return char(c);
    // A code point from 0x80 to 0x9F keeps its byte only where the table slot is 0, so a byte
    // decoded by FromAnsi encodes back to the same byte; U+0081 gives 0x81. The other code points
    // in that range become '?'.
    if (c >= 0x80 && c <= 0x9F)
        return HighTable[c - 0x80] == 0 ? char(c) : '?';
    // Any other character is looked up in the table. A miss, such as a code point above 0xFF that
    // is not listed, becomes '?'.
    for (int i = 0; i < 32; ++i)
        if (HighTable[i] == c)
            return char(0x80 + i);
    return '?';
}

QString MessageFor(int code)
{
    switch (code) {
    case 2:
        return QStringLiteral("Datei nicht gefunden");
    case 3:
        return QStringLiteral("Ungültiger Dateiname");
    case 4:
        return QStringLiteral("Zu viele geöffnete Dateien");
    case 5:
        return QStringLiteral("Zugriff verweigert");
    case 100:
        return QStringLiteral("Lesen über Dateiende hinaus");
    case 101:
        return QStringLiteral("Disk voll");
    default:
        // Codes without their own text, including 103 to 105 and passed-on errno values, read as
        // "E/A-Fehler" followed by the number.
        return QStringLiteral("E/A-Fehler %1").arg(code);
    }
}

bool ParentExists(const QString& fileName)
{
    return QFileInfo(QFileInfo(fileName).absolutePath()).isDir();
}

} // namespace

QByteArray ToAnsi(const QString& text)
{
    QByteArray out;
    out.reserve(text.size());
    for (char32_t c : text.toUcs4())
        out.append(EncodeChar(c));
    return out;
}

QString FromAnsi(const QByteArray& bytes)
{
    QString out;
    out.reserve(bytes.size());
    for (char b : bytes) {
        const auto u = static_cast<unsigned char>(b);
        if (u >= 0x80 && u <= 0x9F && HighTable[u - 0x80] != 0)
            out.append(QChar(HighTable[u - 0x80]));
        else
            out.append(QChar(char16_t(u)));
    }
    return out;
}

EInOutError InOutErrorFromErrno(int error, const QString& fileName)
{
    int code;
    switch (error) {
    case ENOENT:
        // A missing file in an existing folder gives code 2, and a missing folder gives code 3.
        code = ParentExists(fileName) ? 2 : 3;
        break;
    case ENOTDIR:
    case ENAMETOOLONG:
    case EINVAL:
        code = 3;
        break;
    case EMFILE:
    case ENFILE:
        code = 4;
        break;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY:
        code = 5;
        break;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        code = 101;
        break;
    default:
        // An errno value that is not mapped becomes the code itself.
        code = error;
        break;
    }
    return EInOutError(MessageFor(code), code);
}

TextFileWriter::TextFileWriter(const QString& fileName, Mode mode) : fileName_(fileName)
{
    const QByteArray path = QFile::encodeName(fileName);
    const int flags = mode == Mode::Rewrite ? (O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC)
                                            : (O_WRONLY | O_APPEND | O_CLOEXEC);
    if (fileName.isEmpty())
        throw InOutErrorFromErrno(ENOENT, fileName);
    fd_ = ::open(path.constData(), flags, 0666);
    if (fd_ < 0)
        throw InOutErrorFromErrno(errno, fileName);
}

TextFileWriter::~TextFileWriter()
{
    if (fd_ >= 0)
        ::close(fd_);
}

void TextFileWriter::WriteBytes(const QByteArray& bytes)
{
    if (fd_ < 0)
        throw EInOutError(MessageFor(103), 103); // file not open
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        // The loop runs until every byte is written: a partial write advances data, and an
        // interrupted one is retried.
        const ssize_t written = ::write(fd_, data, size_t(left));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            throw InOutErrorFromErrno(errno, fileName_);
        }
        if (written == 0)
            throw InOutErrorFromErrno(ENOSPC, fileName_);
        data += written;
        left -= written;
    }
}

void TextFileWriter::Write(const QString& text)
{
    WriteBytes(ToAnsi(text));
}

void TextFileWriter::WriteLine(const QString& line)
{
    WriteBytes(ToAnsi(line) + "\r\n");
}

void TextFileWriter::Close()
{
    if (fd_ < 0)
        return;
    const int fd = fd_;
    // fd_ is cleared before the close, so a failed close throws once and the destructor does not
    // close the descriptor again.
    fd_ = -1;
    if (::close(fd) != 0)
        throw InOutErrorFromErrno(errno, fileName_);
}

TextFileReader::TextFileReader(const QString& fileName)
{
    const QByteArray path = QFile::encodeName(fileName);
    if (fileName.isEmpty())
        throw InOutErrorFromErrno(ENOENT, fileName);
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw InOutErrorFromErrno(errno, fileName);
    // The whole file is read into bytes_ here in 64 KiB pieces; ReadLine and Eof only walk this
    // buffer.
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            // errno is saved because the close below may overwrite it.
            const int error = errno;
            ::close(fd);
            throw InOutErrorFromErrno(error, fileName);
        }
        if (got == 0)
            break;
        bytes_.append(buffer, got);
    }
    ::close(fd);
}

QString TextFileReader::ReadLine()
{
    const qsizetype start = pos_;
    while (pos_ < bytes_.size() && bytes_[pos_] != '\r' && bytes_[pos_] != '\n')
        ++pos_;
    const QByteArray line = bytes_.mid(start, pos_ - start);
    if (pos_ < bytes_.size()) {
        // CR LF counts as one line end, so "a\r\nb\rc\n" gives "a", "b" and "c" and then Eof. A
        // file that ends in a line end gives no empty last line.
        if (bytes_[pos_] == '\r' && pos_ + 1 < bytes_.size() && bytes_[pos_ + 1] == '\n')
            pos_ += 2;
        else
            ++pos_;
    }
    return FromAnsi(line);
}

TextFile::TextFile() = default;
TextFile::~TextFile() = default;

void TextFile::Rewrite(const QString& fileName)
{
    // Each opening closes first, so at most one of writer_ and reader_ is set. If the new open
    // throws, the file stays closed.
    Close();
    writer_ = std::make_unique<TextFileWriter>(fileName, TextFileWriter::Mode::Rewrite);
}

void TextFile::Append(const QString& fileName)
{
    Close();
    writer_ = std::make_unique<TextFileWriter>(fileName, TextFileWriter::Mode::Append);
}

void TextFile::Reset(const QString& fileName)
{
    Close();
    reader_ = std::make_unique<TextFileReader>(fileName);
}

namespace {

[[noreturn]] void ThrowNotOpen(int code)
{
    // 103: file not open; 104: not open for input; 105: not open for output.
    throw EInOutError(MessageFor(code), code);
}

} // namespace

void TextFile::Write(const QString& text)
{
    if (!writer_)
        ThrowNotOpen(reader_ ? 105 : 103);
    writer_->Write(text);
}

void TextFile::WriteLine(const QString& line)
{
    if (!writer_)
        ThrowNotOpen(reader_ ? 105 : 103);
    writer_->WriteLine(line);
}

QString TextFile::ReadLine()
{
    if (!reader_)
        ThrowNotOpen(writer_ ? 104 : 103);
    return reader_->ReadLine();
}

bool TextFile::Eof() const
{
    if (!reader_)
        ThrowNotOpen(writer_ ? 104 : 103);
    return reader_->Eof();
}

void TextFile::Close()
{
    reader_.reset();
    if (writer_) {
        // The writer is moved out first, so the TextFile is already closed even when the writer's
        // Close throws.
        std::unique_ptr<TextFileWriter> writer = std::move(writer_);
        writer->Close();
    }
}

bool TextFile::IsOpen() const
{
    return writer_ || reader_;
}

QStringList ReadTextLines(const QString& fileName)
{
    TextFileReader reader(fileName);
    QStringList lines;
    while (!reader.Eof())
        lines.append(reader.ReadLine());
    return lines;
}

void WriteTextLines(const QString& fileName, const QStringList& lines)
{
    TextFileWriter writer(fileName, TextFileWriter::Mode::Rewrite);
    for (const QString& line : lines)
        writer.WriteLine(line);
    // Closed explicitly so that a failing close throws; the destructor would close without
    // reporting.
    writer.Close();
}

} // namespace platform
