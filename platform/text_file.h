#pragma once

#include "platform/exception.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>

// Text files of the program: Windows-1252 bytes, lines ended by CR LF.
namespace platform {

// Characters without a Windows-1252 byte become "?".
QByteArray ToAnsi(const QString& text);
// Every byte has a character; the five unassigned bytes keep their own code points.
QString FromAnsi(const QByteArray& bytes);

// Writes a text file line by line. Every failure (the file cannot be created, opened or
// written) throws EInOutError with the German text of the error.
class TextFileWriter {
public:
    enum class Mode {
        Rewrite, // create the file, or empty an existing one
        Append,  // add to the end of an existing file; a missing file is an error
    };

    TextFileWriter(const QString& fileName, Mode mode);
    ~TextFileWriter(); // closes without reporting
    TextFileWriter(const TextFileWriter&) = delete;
    TextFileWriter& operator=(const TextFileWriter&) = delete;

    void Write(const QString& text);
    void WriteLine(const QString& line = QString()); // text and CR LF
    void Close();
    bool IsOpen() const { return fd_ >= 0; }
    const QString& FileName() const { return fileName_; }

private:
    void WriteBytes(const QByteArray& bytes);

    QString fileName_;
    int fd_ = -1;
};

// Reads a text file line by line; lines end with CR LF, LF or CR. A missing or unreadable
// file throws EInOutError.
class TextFileReader {
public:
    explicit TextFileReader(const QString& fileName);

    bool Eof() const { return pos_ >= bytes_.size(); }
    // The next line without its end; the empty text at the end of the file.
    QString ReadLine();

private:
    QByteArray bytes_;
    qsizetype pos_ = 0;
};

// A text file variable in the manner of AssignFile/Rewrite/Append/Reset: opened for writing
// or reading, or closed. Every failure throws EInOutError; Close() of a closed file does
// nothing.
class TextFile {
public:
    TextFile();
    ~TextFile();
    TextFile(const TextFile&) = delete;
    TextFile& operator=(const TextFile&) = delete;

    void Rewrite(const QString& fileName);
    void Append(const QString& fileName);
    void Reset(const QString& fileName);

    void Write(const QString& text);
    void WriteLine(const QString& line = QString());
    QString ReadLine();
    bool Eof() const;

    void Close();
    bool IsOpen() const;

private:
    std::unique_ptr<TextFileWriter> writer_;
    std::unique_ptr<TextFileReader> reader_;
};

// Whole files at once.
QStringList ReadTextLines(const QString& fileName);
void WriteTextLines(const QString& fileName, const QStringList& lines);

// The error for a failed file operation, from errno (ENOENT, EACCES, ENOSPC, ...).
EInOutError InOutErrorFromErrno(int error, const QString& fileName);

} // namespace platform
