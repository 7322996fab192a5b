#include "platform/file_copy.h"

#include "common/file_size_limit.h"
#include "common/read_only_folder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include <dlfcn.h>

using namespace platform;

namespace {

// A rename onto this path is refused as a sticky folder refuses it for a target of another
// owner; empty: every rename goes through.
std::string refusedRenameTarget;

} // namespace

// Stands in for the C library's rename in this test program.
extern "C" int rename(const char* from, const char* to)
{
    using Rename = int (*)(const char*, const char*);
    static const Rename real = reinterpret_cast<Rename>(::dlsym(RTLD_NEXT, "rename"));
    if (!refusedRenameTarget.empty() && refusedRenameTarget == to) {
        errno = EPERM;
        return -1;
    }
    return real(from, to);
}

namespace {

void Put(const QString& name, const QByteArray& bytes)
{
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray Bytes(const QString& name)
{
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

} // namespace

TEST(CopyFile, CopiesAndReplacesAnExistingTarget)
{
    QTemporaryDir dir;
    const QString from = dir.filePath("asynoptmp.txt");
    const QString to = dir.filePath("bulletin.txt");
    Put(from, "kurz\r\n");
    Put(to, "eine viel laengere alte Datei\r\n");
    EXPECT_TRUE(CopyFile(from, to));
    EXPECT_EQ(Bytes(to), QByteArray("kurz\r\n"));
    EXPECT_TRUE(CopyFile(from, dir.filePath("neu.txt")));
    EXPECT_EQ(Bytes(dir.filePath("neu.txt")), QByteArray("kurz\r\n"));
}

TEST(CopyFile, FailuresReturnFalseAndThrowNothing)
{
    QTemporaryDir dir;
    const QString from = dir.filePath("a.txt");
    Put(from, "x");
    EXPECT_FALSE(CopyFile(dir.filePath("fehlt.txt"), dir.filePath("b.txt")));
    EXPECT_FALSE(QFile::exists(dir.filePath("b.txt")));
    EXPECT_FALSE(CopyFile(from, dir.filePath("kein/Ordner/b.txt")));
    EXPECT_FALSE(CopyFile(from, ""));
    EXPECT_FALSE(CopyFile(from, from));
    EXPECT_EQ(Bytes(from), QByteArray("x"));
}

TEST(CopyFile, ACopyCutShortLeavesTheTargetAsItWas)
{
    QTemporaryDir dir;
    const QString from = dir.filePath("asynoptmp.txt");
    const QString to = dir.filePath("bulletin.txt");
    Put(from, QByteArray(64 * 1024, 'x'));
    Put(to, "alt\r\n");
    {
        FileSizeLimit full(16 * 1024);
        ASSERT_TRUE(full.Active());
        EXPECT_FALSE(CopyFile(from, to));
    }
    EXPECT_EQ(Bytes(to), QByteArray("alt\r\n"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2) << "no temporary file is left";
}

// A folder that takes no new files (one shared with a mailbox program can be set up so) with a
// target in it that may be written: the copy writes the target in place.
TEST(CopyFile, WritesAWritableTargetInPlaceWhereTheFolderTakesNoNewFiles)
{
    struct Case {
        QByteArray old, copy;
    };
    const Case cases[] = {
        {"eine viel laengere alte Datei\r\n", "kurz\r\n"},
        {"alt\r\n", QByteArray(64 * 1024, 'x')},
        {"alt\r\n", ""},
    };
    QTemporaryDir program;
    QTemporaryDir shared;
    const QString from = program.filePath("asynoptmp.txt");
    const QString to = shared.filePath("bulletin.txt");
    for (const Case& c : cases) {
        Put(from, c.copy);
        Put(to, c.old);
        ReadOnlyFolder readOnly(shared.path());
        if (!readOnly.Refuses())
            GTEST_SKIP() << "this file system lets the folder be written";
        EXPECT_TRUE(CopyFile(from, to)) << c.copy.size() << " bytes";
        EXPECT_EQ(Bytes(to), c.copy);
        EXPECT_EQ(QDir(shared.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"bulletin.txt"}));
        EXPECT_FALSE(CopyFile(from, shared.filePath("neu.txt"))) << "no new file in that folder";
        EXPECT_FALSE(QFile::exists(shared.filePath("neu.txt")));
    }
}

TEST(Folders, ForceDirectoriesCreatesEveryMissingParent)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QString::fromUtf8("ASYNOP-Archiv/Dezember 2002/Woche 48"));
    EXPECT_FALSE(DirectoryExists(folder));
    EXPECT_TRUE(ForceDirectories(folder));
    EXPECT_TRUE(DirectoryExists(folder));
    EXPECT_TRUE(ForceDirectories(folder)); // already there
    EXPECT_FALSE(FileExists(folder));
    Put(dir.filePath("datei"), "x");
    EXPECT_TRUE(FileExists(dir.filePath("datei")));
    EXPECT_FALSE(ForceDirectories(dir.filePath("datei/unter")));
    EXPECT_FALSE(ForceDirectories(""));
}

// A shared folder with the sticky bit, whose target belongs to another user and may be written by
// all: a new file can be made beside the target but cannot take its place. The copy writes the
// target in place.
TEST(CopyFile, WritesAWritableTargetInPlaceWhereTheRenameIsRefused)
{
    QTemporaryDir program;
    QTemporaryDir shared;
    const QString from = program.filePath("asynoptmp.txt");
    const QString to = shared.filePath("bulletin.txt");
    Put(from, "neues Bulletin\r\n");
    Put(to, "eine viel laengere alte Datei\r\n");
    refusedRenameTarget = QFile::encodeName(to).toStdString();
    EXPECT_TRUE(CopyFile(from, to));
    EXPECT_EQ(Bytes(to), QByteArray("neues Bulletin\r\n"));
    EXPECT_EQ(QDir(shared.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"bulletin.txt"}))
        << "no temporary file is left";

    EXPECT_FALSE(ReplaceFile(to, "anders\r\n")) << "the settings file is only ever replaced whole";
    EXPECT_EQ(Bytes(to), QByteArray("neues Bulletin\r\n"));
    refusedRenameTarget.clear();
}
