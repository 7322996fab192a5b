#include "platform/whole_append.h"

#include "platform/text_file.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <unistd.h>

namespace platform {

namespace {

// Where the file's last line begins: just after its last LF (the CR LF of this program's lines,
// or the LF of a file edited elsewhere), 0 without one; -1 when the file cannot be read.
qint64 LastLineStart(QFile& file, qint64 size)
{
    constexpr qint64 Chunk = 4096;
    for (qint64 end = size; end > 0;) {
        const qint64 start = qMax<qint64>(0, end - Chunk);
        if (!file.seek(start))
            return -1;
        const QByteArray bytes = file.read(end - start);
        if (bytes.size() != end - start)
            return -1;
        const qsizetype lf = bytes.lastIndexOf('\n');
        if (lf >= 0)
            return start + lf + 1;
        end = start;
    }
    return 0;
}

// A write of this program's own that was cut: the beginning of one of its lines, short of the
// whole line. Its cut never ends in a CR, which stands only after a whole line.
bool IsCutOwnLine(const QByteArray& line, const QRegularExpression& ownLines)
{
    return !line.endsWith('\r')
        && ownLines.match(FromAnsi(line), 0, QRegularExpression::PartialPreferCompleteMatch).hasPartialMatch();
}

} // namespace

QString LiteralText(const QString& text)
{
    return QRegularExpression::escape(FromAnsi(ToAnsi(text)));
}

QRegularExpression OwnLines(const QStringList& patterns)
{
    return QRegularExpression(QRegularExpression::anchoredPattern(patterns.join(u'|')));
}

WholeAppend::WholeAppend(const QString& fileName, const QRegularExpression& ownLines) : fileName_(fileName)
{
    const QFileInfo info(fileName);
    present_ = info.exists();
    size_ = present_ ? info.size() : 0;
    if (size_ <= 0)
        return;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return; // the writer tells why
    const qint64 start = LastLineStart(file, size_);
    if (start < 0 || start == size_)
        return;
    if (!file.seek(start))
        return;
    const QByteArray last = file.read(size_ - start);
    file.close();
    if (last.size() != size_ - start)
        return;
    if (IsCutOwnLine(last, ownLines))
        TakeBack(start, last);
    else
        EndLastLine(last.endsWith('\r') ? "\n" : "\r\n");
}

void WholeAppend::TakeBack(qint64 start, const QByteArray& cut)
{
    if (start == 0 && QFile::remove(fileName_)) {
        present_ = false;
        size_ = 0;
        return;
    }
    if (::truncate(QFile::encodeName(fileName_).constData(), off_t(start)) != 0)
        throw InOutErrorFromErrno(errno, fileName_);
    size_ = start;
    if (start == 0)
        cut_ = cut;
}

void WholeAppend::EndLastLine(const QByteArray& lineEnd)
{
    try {
        TextFileWriter file(fileName_, TextFileWriter::Mode::Append);
        file.Write(QString::fromLatin1(lineEnd));
        file.Close();
    } catch (const EInOutError&) {
        QFile::resize(fileName_, size_);
        throw;
    }
}

WholeAppend::~WholeAppend()
{
    if (done_)
        return;
    if (!cut_.isEmpty()) {
        QFile file(fileName_);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(cut_);
    } else if (present_) {
        QFile::resize(fileName_, size_); // with the line end added here taken off again
    } else if (QFileInfo::exists(fileName_)) { // made by the step
        QFile::remove(fileName_);
    }
}

WholeRewrite::~WholeRewrite()
{
    if (!done_ && !QFile::remove(fileName_))
        QFile::resize(fileName_, 0);
}

} // namespace platform
