#include "platform/exception.h"
#include "platform/text_file.h"
#include "platform/whole_append.h"

#include "common/file_bytes.h"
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

// The file of one case, in a folder of its own; that folder keeps its files (lets none be
// removed or made) where the case asks for it, until Release().
struct CaseFile {
    CaseFile(const QByteArray& bytes, bool folderKeepsFiles)
    {
        WriteFile(name, bytes);
        if (folderKeepsFiles)
            keeps.emplace(dir.path());
    }
    // False where this file system cannot make a folder keep its files.
    bool Usable() const { return !keeps || keeps->Refuses(); }
    void Release() { keeps.reset(); }

    QTemporaryDir dir;
    QString name = dir.filePath("asynoptmp.txt");
    std::optional<ReadOnlyFolder> keeps;
};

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
        CaseFile file("the old bulletin\r\n", c.folderRefuses);
        if (!file.Usable())
            continue;
        const QString& name = file.name;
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
        file.Release();
        switch (c.outcome) {
        case Kept:
            EXPECT_EQ(FileBytes(name), "ASYNOP 261217\r\nSXSX\r\n");
            break;
        case Removed:
            EXPECT_FALSE(QFile::exists(name)) << FileBytes(name).toStdString();
            break;
        case Emptied:
            EXPECT_EQ(FileBytes(name), "");
            break;
        }
    }
}

// The lines of the writer in these cases.
QRegularExpression Lines()
{
    return OwnLines({LiteralText("eins"), LiteralText("zwei"), LiteralText(QString::fromUtf8("Grüße (73)")),
                     R"(ASYNOP \d{6})", "x{6000}"});
}

// A file whose last line lacks its line end. When it is the beginning of one of the writer's
// own lines, short of the whole line (a program ended part way through a step), it is taken
// back before the next step appends; anything else stays byte for byte and is ended first. A
// step that fails in turn puts the file back as it was found, but for the cut part. A file that
// held nothing but a cut line is no file to append to: the step makes it anew, as the log does.
TEST(WholeAppend, ACutOwnLineIsTakenBackAndAnyOtherLastLineIsEnded)
{
    const QByteArray longCut(5000, 'x'), longNote(5000, 'y'); // more than one read from the end
    struct Case {
        const char* what;
        QByteArray left;
        bool stepFails;
        bool folderKeepsFiles; // the folder lets no file be removed or made
        bool existed;
        std::optional<QByteArray> after; // none: no file
    };
    const Case cases[] = {
        {"whole lines", "eins\r\nzwei\r\n", false, false, true, "eins\r\nzwei\r\nneu\r\n"},
        {"an own line cut part way", "eins\r\nzw", false, false, true, "eins\r\nneu\r\n"},
        {"an own line cut inside an umlaut's line", "eins\r\nGr\xFC", false, false, true, "eins\r\nneu\r\n"},
        {"an own line cut, longer than one read", "eins\r\n" + longCut, false, false, true, "eins\r\nneu\r\n"},
        {"an own line whole but for its line end", "eins\r\nzwei", false, false, true,
         "eins\r\nzwei\r\nneu\r\n"},
        {"an own line whole but for its LF", "eins\r\nzwei\r", false, false, true, "eins\r\nzwei\r\nneu\r\n"},
        {"a note typed at the end", "eins\r\nNotiz: Regenmesser gereinigt", false, false, true,
         "eins\r\nNotiz: Regenmesser gereinigt\r\nneu\r\n"},
        {"a note longer than one read", "eins\r\n" + longNote, false, false, true,
         "eins\r\n" + longNote + "\r\nneu\r\n"},
        {"a note that begins like an own line", "eins\r\neinsam", false, false, true,
         "eins\r\neinsam\r\nneu\r\n"},
        {"the beginning of an own line with a CR", "eins\r\nzw\r", false, false, true, "eins\r\nzw\r\nneu\r\n"},
        {"lines ended by LF alone, edited elsewhere", "eins\nzwei\n", false, false, true, "eins\nzwei\nneu\r\n"},
        {"lines ended by CR alone", "eins\rzwei\r", false, false, true, "eins\rzwei\r\nneu\r\n"},
        {"no LF at all", "Notiz", false, false, true, "Notiz\r\nneu\r\n"},
        {"nothing but a cut own line", "ASYN", false, false, false, "neu\r\n"},
        {"an empty file", "", false, false, true, "neu\r\n"},
        {"cut, and the step fails too", "eins\r\nzw", true, false, true, "eins\r\n"},
        {"a note, and the step fails", "eins\r\nNotiz", true, false, true, "eins\r\nNotiz"},
        {"nothing but a cut own line, and the step fails", "ASYN", true, false, false, std::nullopt},
        {"nothing but a cut own line in a folder that keeps its files", "ASYN", false, true, false, "neu\r\n"},
        {"the same, and the step fails", "ASYN", true, true, false, "ASYN"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CaseFile file(c.left, c.folderKeepsFiles);
        if (!file.Usable())
            continue;
        const QString& name = file.name;
        try {
            WholeAppend whole(name, Lines());
            EXPECT_EQ(whole.Existed(), c.existed);
            TextFileWriter writer(name, whole.Existed() ? TextFileWriter::Mode::Append : TextFileWriter::Mode::Rewrite);
            writer.WriteLine("neu");
            writer.Close();
            if (!c.stepFails)
                whole.Done();
        } catch (const EInOutError& e) {
            ADD_FAILURE() << e.Message().toStdString();
        }
        file.Release();
        if (c.after)
            EXPECT_EQ(FileBytes(name), *c.after);
        else
            EXPECT_FALSE(QFile::exists(name)) << FileBytes(name).toStdString();
    }
}

// A last line that cannot be taken back or ended (an append-only or write-protected file) fails
// the step before it writes: the file stays as it is.
TEST(WholeAppend, ALastLineThatCannotBeChangedFailsTheStep)
{
    enum class Guard { AppendOnly, WriteProtected };
    struct Case {
        const char* what;
        QByteArray left;
        Guard guard;
    };
    const Case cases[] = {
        {"a cut own line, append-only", "eins\r\nzw", Guard::AppendOnly},
        {"a cut own line, write-protected", "eins\r\nzw", Guard::WriteProtected},
        {"a note, write-protected", "eins\r\nNotiz", Guard::WriteProtected},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CaseFile file(c.left, false);
        const QString& name = file.name;
        {
            std::optional<AppendOnlyFlag> appendOnly;
            std::optional<WriteProtection> protection;
            if (c.guard == Guard::AppendOnly) {
                appendOnly.emplace(name);
                if (!appendOnly->Set())
                    continue; // the append-only flag needs root and a file system that has it
            } else {
                protection.emplace(name, 0444, 0644);
            }
            try {
                WholeAppend whole(name, Lines());
                ADD_FAILURE() << "the last line was changed in a file that refuses it";
            } catch (const EInOutError& e) {
                EXPECT_EQ(e.Message().toStdString(), "Zugriff verweigert");
            }
        }
        EXPECT_EQ(FileBytes(name), c.left);
    }
}
