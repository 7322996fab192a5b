#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

// Hands files and addresses to the desktop; the results are not examined.
namespace platform {

// Opens an address with a scheme (https:, mailto:, ...) or a file, a relative name being
// resolved against the current directory, with the desktop's program for it. A file that
// does not exist is looked up once more without regard to case; if none is found nothing
// happens.
void ShellExecuteOpen(const QString& target);

// Prints a file with the "lp" command, started detached.
void ShellExecutePrint(const QString& fileName);

// What ShellExecuteOpen hands to the desktop: an empty URL when nothing is opened.
QUrl ShellOpenUrl(const QString& target);
// The program and arguments ShellExecutePrint starts.
QStringList ShellPrintCommand(const QString& fileName);

} // namespace platform
