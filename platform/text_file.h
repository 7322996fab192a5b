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

// What one step adds to the end of a text file goes in whole or not at all. Made before the
// file is opened, it remembers the file's size, or that there is no such file; unless Done()
// is called, its end puts the file back to that: cut back to the size, or removed. So a write
// that fails part way (a full disk) leaves no piece of a line behind, and the next one starts
// on a line of its own. Made inside the try block before the writer, the writer is closed and
// the file put back before the handler runs (and before its box is shown).
//
// A last line without its line end is what a program that ended part way through a step left
// (a crash, a power cut): that cut part is taken back first, so that nothing of it stays before
// the step's own lines; a file that holds nothing but it is removed, as that step would have
// removed it. When it cannot be taken back, this throws EInOutError and the file stays as it is.
class WholeAppend {
public:
    explicit WholeAppend(const QString& fileName);
    ~WholeAppend();
    WholeAppend(const WholeAppend&) = delete;
    WholeAppend& operator=(const WholeAppend&) = delete;

    // Whether there is a file to append to: it was there when this was made, and not only with a
    // cut line that could be removed.
    bool Existed() const { return existed_; }
    // The step is written: the file stays as it is.
    void Done() { done_ = true; }

private:
    QString fileName_;
    bool existed_;
    qint64 size_;
    bool done_ = false;
};

// What one step writes into a file that it has just emptied or made (a Rewrite) goes in whole or
// not at all: unless Done() is called, its end removes the file, or empties it where it cannot be
// removed. Made once the writer has opened the file, so that a file that could not be opened stays
// as it was.
class WholeRewrite {
public:
    explicit WholeRewrite(const QString& fileName) : fileName_(fileName) {}
    ~WholeRewrite();
    WholeRewrite(const WholeRewrite&) = delete;
    WholeRewrite& operator=(const WholeRewrite&) = delete;

    void Done() { done_ = true; }

private:
    QString fileName_;
    bool done_ = false;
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
