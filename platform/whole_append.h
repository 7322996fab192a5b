#pragma once

#include <QString>

// Steps that write lines into a text file go in whole or not at all.
namespace platform {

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

} // namespace platform
