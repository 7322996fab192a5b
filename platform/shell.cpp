/*
 * Turns a name into something the desktop can open and starts it. ShellOpenUrl chooses between a
 * URL with a scheme, an existing local file, a case-insensitive match in the same folder, or an
 * empty URL, and ShellExecuteOpen hands any non-empty result to QDesktopServices. Printing builds
 * an lp command with an absolute path and starts it detached.
 */
#include "platform/shell.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace platform {

namespace {

bool HasScheme(const QString& target)
{
    const QUrl url(target);
    // A one-letter scheme is not counted, so a name such as "C:foo" is looked up as a file.
    return url.isValid() && url.scheme().size() > 1;
}

QString FindFile(const QString& target)
{
    const QFileInfo info(QDir::current(), target);
    if (info.exists())
        return info.absoluteFilePath();
    const QDir folder = info.absoluteDir();
    // Only the name's own folder is searched, and the first listed entry that matches wins.
    const QStringList entries = folder.entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& entry : entries)
        if (entry.compare(info.fileName(), Qt::CaseInsensitive) == 0)
            return folder.absoluteFilePath(entry);
    return QString();
}

} // namespace

QUrl ShellOpenUrl(const QString& target)
{
    if (target.trimmed().isEmpty())
        return QUrl();
    if (HasScheme(target))
        return QUrl(target);
    const QString file = FindFile(target);
    return file.isEmpty() ? QUrl() : QUrl::fromLocalFile(file);
}

void ShellExecuteOpen(const QString& target)
{
    const QUrl url = ShellOpenUrl(target);
    if (url.isValid() && !url.isEmpty())
        QDesktopServices::openUrl(url);
}

QStringList ShellPrintCommand(const QString& fileName)
{
    return {QStringLiteral("lp"), QFileInfo(QDir::current(), fileName).absoluteFilePath()};
}

void ShellExecutePrint(const QString& fileName)
{
    QStringList command = ShellPrintCommand(fileName);
    const QString program = command.takeFirst();
    QProcess::startDetached(program, command);
}

} // namespace platform
