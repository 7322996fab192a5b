#include "platform/whole_append.h"

#include "platform/text_file.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <unistd.h>

namespace platform {

namespace {

// Where the last whole line of a file of `size` bytes ends: just after its last LF (the CR LF
// of this program's lines, or the LF of a file edited elsewhere), 0 without one. A file that
// cannot be read counts as whole.
qint64 EndOfLastWholeLine(const QString& fileName, qint64 size)
{
    QFile file(fileName);
    if (size <= 0 || !file.open(QIODevice::ReadOnly))
        return size;
    constexpr qint64 Chunk = 4096;
    for (qint64 end = size; end > 0;) {
        const qint64 start = qMax<qint64>(0, end - Chunk);
        if (!file.seek(start))
            return size;
        const QByteArray bytes = file.read(end - start);
        if (bytes.size() != end - start)
            return size;
        const qsizetype lf = bytes.lastIndexOf('\n');
        if (lf >= 0)
            return start + lf + 1;
        end = start;
    }
    return 0;
}

} // namespace

WholeAppend::WholeAppend(const QString& fileName) : fileName_(fileName)
{
    const QFileInfo file(fileName);
    existed_ = file.exists();
    size_ = existed_ ? file.size() : 0;
    const qint64 whole = existed_ ? EndOfLastWholeLine(fileName, size_) : size_;
    if (whole == size_)
        return;
    if (whole == 0 && QFile::remove(fileName)) {
        existed_ = false;
        size_ = 0;
        return;
    }
    if (::truncate(QFile::encodeName(fileName).constData(), off_t(whole)) != 0)
        throw InOutErrorFromErrno(errno, fileName);
    size_ = whole;
}

WholeAppend::~WholeAppend()
{
    if (done_)
        return;
    if (existed_)
        QFile::resize(fileName_, size_);
    else if (QFileInfo::exists(fileName_)) // made by the step
        QFile::remove(fileName_);
}

WholeRewrite::~WholeRewrite()
{
    if (!done_ && !QFile::remove(fileName_))
        QFile::resize(fileName_, 0);
}

} // namespace platform
