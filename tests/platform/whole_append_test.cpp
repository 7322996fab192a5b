#include "platform/exception.h"
#include "platform/text_file.h"
#include "platform/whole_append.h"

#include "common/file_size_limit.h"
#include "common/immutable_flag.h"
#include "common/read_only_folder.h"
#include "common/write_file.h"

#include <QFile>
#include <QTemporaryDir>

#include <optional>

#include <gtest/gtest.h>

using namespace platform;

namespace {

QByteArray Bytes(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return "<missing>";
    return file.readAll();
}

} // namespace

// A rewrite cut part way by a full disk leaves nothing of itself: the file is removed, or
// emptied where its folder does not let it be removed. A finished one stays as written.
TEST(WholeRewrite, ACutRewriteLeavesNothingOfItselfBehind)
{
    enum Outcome { Kept, Removed, Emptied };
    struct Case {
        const char* what;
        bool cut;
        bool folderRefuses;
        Outcome outcome;
    };
    const Case cases[] = {
        {"written whole", false, false, Kept},
        {"cut by a full disk", true, false, Removed},
        {"cut in a folder that keeps its files", true, true, Emptied},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString name = dir.filePath("asynoptmp.txt");
        WriteFile(name, "the old bulletin\r\n");
        std::optional<ReadOnlyFolder> keeps;
        if (c.folderRefuses) {
            keeps.emplace(dir.path());
            if (!keeps->Refuses())
                continue; // this file system cannot make a folder keep its files
        }
        try {
            std::optional<FileSizeLimit> full;
            if (c.cut) {
                full.emplace(6);
                ASSERT_TRUE(full->Active());
            }
            TextFileWriter writer(name, TextFileWriter::Mode::Rewrite);
            WholeRewrite whole(name);
            writer.WriteLine("ASYNOP 261217");
            writer.WriteLine("SXSX");
            writer.Close();
            whole.Done();
            EXPECT_FALSE(c.cut) << "a write past the room went through";
        } catch (const EInOutError&) {
            EXPECT_TRUE(c.cut);
        }
        keeps.reset();
        switch (c.outcome) {
        case Kept:
            EXPECT_EQ(Bytes(name), "ASYNOP 261217\r\nSXSX\r\n");
            break;
        case Removed:
            EXPECT_FALSE(QFile::exists(name)) << Bytes(name).toStdString();
            break;
        case Emptied:
            EXPECT_EQ(Bytes(name), "");
            break;
        }
    }
}

// A file left ending in a cut line by a program that ended part way through a step: the cut part
// is taken back before the next step appends, so that the step's line starts a line of its own,
// also when that step fails in turn. Whole lines stay, and a file with nothing but a cut line
// is no file to append to.
TEST(WholeAppend, ALastLineWithoutItsEndIsTakenBackBeforeTheStep)
{
    const QByteArray longCut(5000, 'x'); // more than one read from the end
    struct Case {
        const char* what;
        QByteArray left;
        bool stepFails;
        std::optional<QByteArray> after; // none: no file
    };
    const Case cases[] = {
        {"whole lines", "eins\r\nzwei\r\n", false, "eins\r\nzwei\r\nneu\r\n"},
        {"cut part way through a line", "eins\r\nzw", false, "eins\r\nneu\r\n"},
        {"a CR without its LF", "eins\r\nzwei\r", false, "eins\r\nneu\r\n"},
        {"a cut line longer than one read", "eins\r\n" + longCut, false, "eins\r\nneu\r\n"},
        {"lines ended by LF alone, edited elsewhere", "eins\nzwei\n", false, "eins\nzwei\nneu\r\n"},
        {"nothing but a cut line", "ASYN", false, std::nullopt},
        {"an empty file", "", false, "neu\r\n"},
        {"cut, and the step fails too", "eins\r\nzw", true, "eins\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString name = dir.filePath("asynoptmp.txt");
        WriteFile(name, c.left);
        try {
            WholeAppend whole(name);
            EXPECT_EQ(whole.Existed(), c.after.has_value());
            TextFileWriter writer(name, TextFileWriter::Mode::Append);
            writer.WriteLine("neu");
            writer.Close();
            if (!c.stepFails)
                whole.Done();
        } catch (const EInOutError& e) {
            EXPECT_FALSE(c.after) << e.Message().toStdString();
        }
        if (c.after)
            EXPECT_EQ(Bytes(name), *c.after);
        else
            EXPECT_FALSE(QFile::exists(name)) << Bytes(name).toStdString();
    }
}

// A cut part that cannot be taken back (an append-only file) fails the step before it writes:
// the file stays as it is.
TEST(WholeAppend, ACutPartThatCannotBeTakenBackFailsTheStep)
{
    QTemporaryDir dir;
    const QString name = dir.filePath("asynoptmp.txt");
    WriteFile(name, "eins\r\nzw");
    {
        AppendOnlyFlag appendOnly(name);
        if (!appendOnly.Set())
            GTEST_SKIP() << "the append-only flag needs root and a file system that has it";
        try {
            WholeAppend whole(name);
            ADD_FAILURE() << "the cut part was taken back from an append-only file";
        } catch (const EInOutError& e) {
            EXPECT_EQ(e.Message().toStdString(), "Zugriff verweigert");
        }
    }
    EXPECT_EQ(Bytes(name), "eins\r\nzw");
}
