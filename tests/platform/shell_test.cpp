/*
 * Tests the shell helpers that open files and addresses and build a print command. CurrentDir
 * switches the working directory for one scope, so relative names resolve inside a temporary
 * folder. UrlCatcher stands in for the desktop's handler of a URL scheme, so opened addresses are
 * recorded instead of launched.
 */
#include "platform/shell.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace platform;

namespace {

// Makes a folder the current directory while it lives.
class CurrentDir {
public:
    // The old directory is restored in the destructor, so it comes back even when an assertion
    // leaves the test early.
    explicit CurrentDir(const QString& path) : saved_(QDir::currentPath()) { QDir::setCurrent(path); }
    ~CurrentDir() { QDir::setCurrent(saved_); }

private:
    QString saved_;
};

void Touch(const QString& name)
{
    QFile file(name);
    // Opening for writing creates an empty file, which closes at the end of scope.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl& url) { urls << url; }
};

} // namespace

TEST(ShellOpen, RelativeNamesResolveAgainstTheCurrentDirectory)
{
    QTemporaryDir dir;
    Touch(dir.filePath("readme.htm"));
    CurrentDir cd(dir.path());
    const QString expected = QDir(dir.path()).canonicalPath() + "/readme.htm";
    // Both sides are canonicalised, so symlinks in the temporary path cannot break the comparison.
    EXPECT_EQ(QFileInfo(ShellOpenUrl("readme.htm").toLocalFile()).canonicalFilePath(), expected);
    // The About box asks for "Readme.htm": found without regard to case.
    EXPECT_EQ(QFileInfo(ShellOpenUrl("Readme.htm").toLocalFile()).canonicalFilePath(), expected);
}

TEST(ShellOpen, AMissingFileOpensNothing)
{
    QTemporaryDir dir;
    CurrentDir cd(dir.path());
    EXPECT_TRUE(ShellOpenUrl("readme.htm").isEmpty());
    EXPECT_TRUE(ShellOpenUrl("").isEmpty());
    // Opening a missing file must quietly do nothing.
    EXPECT_NO_THROW(ShellExecuteOpen("readme.htm"));
}

TEST(ShellOpen, AddressesGoToTheirHandler)
{
    UrlCatcher catcher;
    // The handler is called through the slot's name, which is why open is a slot and the moc
    // output is included at the end.
    QDesktopServices::setUrlHandler("https", &catcher, "open");
    QDesktopServices::setUrlHandler("mailto", &catcher, "open");
    ShellExecuteOpen("https://example.org/wetter");
    ShellExecuteOpen("mailto:station@example.org");
    // Handlers are removed before the assertions, so a failure cannot leave them set for later
    // tests.
    QDesktopServices::unsetUrlHandler("https");
    QDesktopServices::unsetUrlHandler("mailto");
    ASSERT_EQ(catcher.urls.size(), 2);
    EXPECT_EQ(catcher.urls[0], QUrl("https://example.org/wetter"));
    EXPECT_EQ(catcher.urls[1], QUrl("mailto:station@example.org"));
}

TEST(ShellPrint, HandsTheAbsoluteFileToLp)
{
    QTemporaryDir dir;
    CurrentDir cd(dir.path());
    const QStringList command = ShellPrintCommand("Wetter.txt");
    ASSERT_EQ(command.size(), 2);
    EXPECT_EQ(command[0].toStdString(), "lp");
    EXPECT_EQ(command[1], QDir(QDir::currentPath()).absoluteFilePath("Wetter.txt"));
    // A path with a space stays a single argument, unchanged.
    EXPECT_EQ(ShellPrintCommand("/tmp/a b/Wetter.txt")[1].toStdString(), "/tmp/a b/Wetter.txt");
}

#include "shell_test.moc"
