#pragma once

#include <QRegularExpression>
#include <QString>
#include <QStringList>

// Steps that write lines into a text file go in whole or not at all.
namespace platform {

// A fixed text as a piece of a line pattern, as it stands in the file (a character without a
// Windows-1252 byte as "?").
QString LiteralText(const QString& text);
// The lines that a writer writes into its file: each pattern a regular expression of one whole
// line, without its line end.
QRegularExpression OwnLines(const QStringList& patterns);

// What one step adds to the end of a text file goes in whole or not at all. Made before the
// file is opened, it remembers the file's size, or that there is no such file; unless Done()
// is called, its end puts the file back to that: cut back to the size, or removed. So a write
// that fails part way (a full disk) leaves no piece of a line behind, and the next one starts
// on a line of its own. Made inside the try block before the writer, the writer is closed and
// the file put back before the handler runs (and before its box is shown).
//
// A last line without its line end that begins like one of the writer's `ownLines`, short of the
// whole line, is what a program that ended part way through a step left (a crash, a power cut):
// it is taken back first, so that nothing of it stays before the step's lines; a file that holds
// nothing but it is removed, as that step would have removed it. Where it cannot be removed, it
// is emptied and counts as no file; a step that fails then puts the cut line back, so that the
// next one finds the file as this one did.
// Any other last line without its end (a note typed at the end, a whole line saved without its
// end, a file with CR line ends) stays as it is and gets its line end first: CR LF, or the LF
// alone after a CR. When the file cannot be changed so, this throws EInOutError and the file
// stays as it is.
class WholeAppend {
public:
    WholeAppend(const QString& fileName, const QRegularExpression& ownLines);
    ~WholeAppend();
    WholeAppend(const WholeAppend&) = delete;
    WholeAppend& operator=(const WholeAppend&) = delete;

    // Whether there is a file to append to: it was there when this was made, and not only with a
    // cut line.
    bool Existed() const { return present_ && cut_.isEmpty(); }
    // The step is written: the file stays as it is.
    void Done() { done_ = true; }

private:
    void TakeBack(qint64 start, const QByteArray& cut);
    void EndLastLine(const QByteArray& lineEnd);

    QString fileName_;
    bool present_;
    qint64 size_;
    QByteArray cut_; // what a file emptied here held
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

} // namespace platform
